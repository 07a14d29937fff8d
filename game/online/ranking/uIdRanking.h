#pragma once
// The leaderboard screen: ten rows of a LIVE board a page with the player's own row, from the top, among
// the friends or around the player, and the difficulty and mission pickers of the trial and score boards.
#include "FwLiveNet.h"
#include "uSprLayout.h"

class rTexture;

class uIdRanking : public uSprLayout {
    ZE_CLASS(uIdRanking, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 54;
    static constexpr u32 kPageRowNum = 10;
    static constexpr u32 kFriendMax = 100;
    static constexpr u32 kFriendBufferSize = kFriendMax * sizeof(FwLiveFriend);
    static constexpr u32 kColumnNum = 19;
    static constexpr u32 kTileNum = 60;
    static constexpr s32 kLastPageTop = 9999990;
    static constexpr f32 kRequestSpacing = 30.0f;  // frames between statistics requests

    enum Status : u32 { StatusNew = 0, StatusPassing = 1, StatusRunning = 3, StatusClosed = 5 };
    enum Mode : u32 { ModeLoad = 0, ModeBrowse = 1, ModeFailed = 2, ModeLeave = 4 };
    enum View : s32 { ViewTop = 0, ViewFriends = 1, ViewAroundPlayer = 2 };
    enum Area : u32 {
        AreaPickerDecide,
        AreaPickerBack,
        AreaDecide,
        AreaBack,
        AreaGamerCard,
        AreaView0,
        AreaNum = 8
    };

    /// One row of a board; all zero when empty.
    struct RankRow {
        s32 rank = 0;
        u32 country = 0;
        char tag[16] = {};
        u32 value = 0;
        u32 level = 0;
        u32 character = 0;
        u32 percent = 0;
        u32 combo = 0;
        f64 ratio = 0.0;
        u64 xuid = 0;
        bool isValid = false;
    };
    struct Rect {
        f32 fx = 0, fy = 0, fw = 0, fh = 0;
    };

    /// Factory form: board type 0 without a board.
    uIdRanking() : uIdRanking(0, 0, 0) {}
    /// Board `type` 0-4; `a` is the board of types 0-2, the difficulty + 1 of types 3 and 4 and `b` the
    /// mission + 1 of type 4 (0: the picker opens).
    uIdRanking(u32 type, s32 a, s32 b);
    /// Releases the background and both statistics buffers.
    ~uIdRanking() override;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    /// The tiles, the background and the board or picker texts; true, so the layout's items go on top.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    /// One frame of the page loader.
    void loadStep();
    /// Row `index` of the last result into `row` (255: the result's first row as the own row); true when
    /// the row holds LIVE data.
    bool readRow(RankRow& row, u32 index);
    /// Into the friends table by rank; dropped when it has no place among the 100 rows.
    void insertFriendRow(const RankRow& row);
    /// Empty page rows numbered from `mPageTop` + 1.
    void resetPageRows();
    /// The picker frame while a picker of type 3 or 4 is open, else the board frame.
    void setBarsVisible(u32 type);
    /// The board's LIVE view id.
    u32 viewId() const;

    bool pickTrialDiff();
    bool pickScoreMission();
    bool pickScoreDiff();
    bool browse();
    /// The row under a mouse that moved this frame becomes the cursor's.
    void hoverRow();
    /// The cursor's and the page's moves by pad, keys and wheel, and the end of a held scroll; false when
    /// the frame's browsing ends here.
    bool scrollBoard(u32 trigger, u32 held, u32 repeat);
    /// The view tabs, the choice of a view and the gamer card.
    void browseViews(u32 trigger, u32 repeat);

    u32 getMode() const { return getRnoByte(1); }
    u32 getStep() const { return getRnoByte(2); }
    void setMode(u32 mode, u32 step = 0);
    void setStep(u32 step) { setRnoByte(2, step); }
    bool isPickerOpen() const;
    bool isBoardShown() const { return !isPickerOpen(); }
    uSprMap* pickerItem(u32 picker, u32 index) { return &mPickerItem[picker % 3][index % 3]; }

    u32 mType = 0;
    u32 mStatus = StatusNew;
    s32 mBoardNo = 0;
    s32 mCursor = 0;
    s32 mPageTop = 0;
    s32 mView = ViewTop;
    s32 mViewTab = ViewTop;
    s32 mFriendNum = 0;
    s32 mTotalRows = 0;
    s32 mLoadResult = 0;  // 0 loading, 1 page ready, 2 failed
    f32 mRequestWait = 0.0f;
    s32 mArrowAlpha = 192;
    s32 mArrowStep = 8;
    f32 mScrollClock = 0.0f;
    bool mIsBusy = false;
    bool mIsViewChanged = false;
    bool mIsPreset = false;
    s32 mTrialDiff = 0;
    s32 mScoreMission = 0;
    s32 mScoreDiff = 0;
    u8 mTrialPicker = 0;  // 0 none, 1 choosing, 2 board shown, 4 leaving
    u8 mScorePicker = 0;  // 0 none, 1 mission, 2 difficulty, 3 board shown, 4 leaving
    s32 mRepeatCount = 0;
    s32 mRepeatDir = 0;  // 1 up, 2 down, 3 page back, 4 page forward
    FwLiveStatsSpec mStatsSpec;
    const FwLiveStatsResults* mpStatsResult = nullptr;  // the network layer's
    u8 mFriendBuffer[kFriendBufferSize] = {};
    u64 mXuidList[kFriendMax] = {};
    u32 mXuidNum = 0;
    RankRow mOwnRow;
    RankRow mPageRows[kPageRowNum];
    RankRow mFriendRows[kFriendMax];
    uSprMap mTile[kTileNum];
    uSprMap mPickerItem[3][3];
    rTexture* mpTexBG = nullptr;

    // Mouse and keys of the frame.
    bool mIsHover = false;
    bool mIsOnArea[AreaNum] = {};
    Rect mHoverRect;
    u32 mHoverArea = 0;
    bool mIsLeftClick = false;
    bool mIsRightClick = false;
    bool mIsWheelUp = false;
    bool mIsWheelDown = false;
    bool mIsEnter = false;
    bool mIsBackspace = false;
    bool mWasWheelUp = false;
    bool mWasWheelDown = false;
    bool mIsCardActive = false;  // the cursor row was valid when last drawn

private:
    void readFriends(s32& result);
    void readFriendStats(s32& result);
    void gatherInput();
    /// The areas under the mouse; `hovered` is the area hovered the frame before, -1 for none.
    void checkAreas(s32 hovered);
    Rect areaRect(u32 area) const;
    bool isAreaActive(u32 area) const;
    bool pick(s32& choice, s32 count, u32 picker, f32 x, f32 y, f32 w);
    void choosePickedBoard();
    void chooseView();
    void clearRepeat();
    void pageChange(s32 direction);
    void blinkArrows(bool shown);
    void showGamerCard();
    void moveUp();
    void moveDown();

    void drawBoard(cTrans* context);
    void drawRow(cTrans* context, const RankRow& row, f32 y, bool own);
    void drawTitle(cTrans* context);
    void drawPicker(cTrans* context);
    void drawHighlight(cTrans* context) const;
    void drawItem(cTrans* context, sprMap& item);

    s32 mFriendState = 0;  // shared by the friend list and the friend statistics
    intptr_t mFriendHandle = kFwLiveNoHandle;
    FwLiveOverlapped mFriendRead;
};
