#pragma once
// The online result screen: the match snapshot taken from the rule mediator and the game info, the ranking
// list by category, the medals of every listed player, the class-point gauge, the award window and the
// browsing of the ranking and titles pages.
#include "cGameEnvironment.h"
#include "cPersonalRule.h"
#include "uSprLayout.h"

class uIdNetResult00 : public uSprLayout {
    ZE_CLASS(uIdNetResult00, uSprLayout)
public:
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kMedalNum = 20;
    static constexpr u32 kWeaponKillNum = 13;
    static constexpr u32 kMaxClassRank = 199;
    static constexpr s32 kCreditSound = 26;
    static constexpr const char* kSystemBank = "SYSTEM\\SYSTEM_01\\SYSTEM_01";
    enum GaugeStep : s32 { GaugeIdle, GaugeStart, GaugeCrediting, GaugeDone };

    /// One row of the ranking list; the rank is 0-based.
    struct ResultEntry {
        s32 mRank = 0;
        s32 mSlot = 0;
        s32 mValue = 0;
    };

    static constexpr u32 kLayoutNumber = 60;
    static constexpr u32 kAwardNum = 11;
    static constexpr u32 kLatticeNum = 60;
    static constexpr u32 kButtonNum = 5;
    static constexpr u32 kRankingRows = 12;
    static constexpr f32 kWait = 29.9699f, kHostWait = 44.95485f, kAwardWait = 59.9398f;
    enum Status : u8 { StatusRunning, StatusLeave, StatusContinue };
    enum Step : u8 { StepWait, StepWaitGauge, StepGauge, StepAward, StepWaitBrowse, StepBrowse };
    enum Page : s8 { PageRanking = 0, PageTitles = 3 };
    /// The buttons of the browsing step.
    enum Button : u32 { ButtonContinue, ButtonLeave, ButtonGamerCard, ButtonReview, ButtonPage };
    /// Main object status bits: the cockpit hidden, player control and the PDA held.
    static constexpr u32 kRankedStageMaskOffset = 1300;  // the game info's mask of stages played ranked
    static constexpr u32 kStatusHideCockpit = 0x400000, kStatusHoldControl = 0x80000000;

    /// Built by the class registry: as by the chapter but without awards, nothing played after sound 19 is
    /// stopped.
    uIdNetResult00();
    /// The eleven special win awards of the match; sound 21 when any is set, else 23.
    explicit uIdNetResult00(const bool (&awards)[kAwardNum]);
    /// Sounds 21 and 23 stopped; the cockpit shown again (control stays held).
    ~uIdNetResult00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Layout 60.
    bool setup() override;
    /// The snapshot, the ranking, the match's bookkeeping and the medals; the items set up.
    void onFirstFrame() override;
    void update() override;
    /// The dimmed cover, the lattice, the prompts, the rows and the buttons; always true.
    bool canDraw(cTrans* context) override;
    /// The screen texture once over the whole screen.
    void drawExtra(cTrans* context) override;

    virtual void playSound(const char* bank, s32 number);
    /// A ranked match (the layer's match type 1).
    static bool isRankedMatch();
    /// The network system's flag word gives the LIVE player screens.
    static bool isLiveAvailable();
    /// The button's text box, padded; false when the button is not offered.
    bool getButtonRect(u32 button, f32 (&rect)[4]) const;
    /// The row colour of `slot`: its team's, the own row's pulse, dimmed for a player who left.
    u32 getRowColour(s32 slot) const;
    /// The rows of the shown page: rank, name, class and the category value.
    void drawRows(cTrans* context);
    void drawButtons(cTrans* context);
    /// The own name and class rank.
    void drawOwnPanel(cTrans* context);
    /// The medal name and description under the titles cursor.
    void drawTitleTexts(cTrans* context);
    /// The rule name; on the ranking page the categories with the chosen one's title and help, on the
    /// titles page its heading.
    void drawRightPanel(cTrans* context);
    /// The medal name and description under the titles cursor.
    /// The class meter's fraction of the own player (1 at rank 199).
    f32 getClassMeter() const;
    /// The character mark of `record`: by `modelNo`, the fox forms for the fox team under rule 7; 0 when
    /// unknown.
    static u16 getCharacterMark(const cPersonalRule& record, s32 gameRule, s32 foxTeam);
    /// The won medal kinds of `slot` in medal order; their number.
    u32 getWonMedals(s32 slot, u8 (&kinds)[kMedalNum]) const;
    /// The first of its won medals a titles row of `medals` shows: the view's first column once the row has
    /// more than 11, else its first.
    s32 firstTitleColumn(u32 medals) const;
    /// The glow's alpha at the main object's frame count.
    static u32 getGlowAlpha(u32 frame);

    /// Stable sort of `count` entries by their value, ascending when `ascending` is 1, else descending.
    static void sortResultEntries(ResultEntry* entries, u32 count, u32 ascending);

    /// Copies the environment block, the player records (valid ones marked as joined at start) and the
    /// weapon-kill counters.
    void takeSnapshot();
    /// The ranking list of the listed players by `mRankType`, ranks shared on ties; empty above rule 11.
    void buildRankList();
    /// The twenty medals of every listed player.
    void decideMedals();

    /// One frame of the class-point credit in a ranked match: a point a frame (all at once with
    /// `mIsCancelGaugeEvent`), rank-ups at each threshold, rank 199 at most with the rest dropped.
    void creditClassPoints();

    /// The online achievements the game info's lifetime counters reach, queued and flushed; only for a user
    /// signed in to LIVE with the online privilege (sign-in state 3).
    void awardAchievements();

    /// The value of `slot` under `mRankType`; 0 outside the tables.
    s32 getRankValue(u32 slot) const;
    bool isListed(u32 slot) const { return slot < kPlayerNum && mRecord[slot].isJoinedAtStart != 0; }

    cGameEnvironment mEnvironment;
    cPersonalRule mRecord[kPlayerNum];
    u8 mWeaponKill[kPlayerNum][kWeaponKillNum] = {};
    s32 mGameRule = 0;
    s8 mRankType = 0;
    ResultEntry mRankList[kPlayerNum];
    u32 mRankNum = 0;
    u8 mMedal[kPlayerNum][kMedalNum] = {};
    s32 mMedalNum[kPlayerNum] = {};
    s32 mPointsToCredit = 0;
    s32 mGaugeUpRno = GaugeIdle;
    s32 mRankUpRno = 0;
    bool mIsCancelGaugeEvent = false;

    u8 mStatus = StatusRunning;
    f32 mTimer = 0.0f;
    s8 mResultMode = PageRanking;
    bool mIsTeamBattle = false;
    s32 mPageTop = 0;
    s32 mCursor = 0;
    s32 mTitlePageTopX = 0;
    s32 mTitlePageTopY = 0;
    s32 mTitleCursorX = 0;
    s32 mTitleCursorY = 0;
    bool mIsGetMedal[kAwardNum] = {};
    bool mIsAnyAward = false;
    uSprMap mDataBG[kLatticeNum];
    u8 mStep = StepWait;
    bool mIsExiting = false;
    bool mIsHover = false;
    bool mButtonHover[kButtonNum] = {};
    u32 mSlideFrames = 0;  // frames of the running page slide
    bool mIsAwardShown = false;
    // The rank-up effect: eight ghosts of the banner, the banner and its zoom copy.
    static constexpr u32 kGhostNum = 8;
    uSprMap mGhost[kGhostNum];
    uSprMap mZoom;
    f32 mGhostX[kGhostNum] = {};
    f32 mGhostAlpha[kGhostNum] = {};
    f32 mBannerAlpha = 0.0f;
    f32 mZoomScale = 0.0f;
    f32 mZoomAlpha = 0.0f;
    f32 mHoldTimer = 0.0f;
    // The titles grid: 10 rows of 12 medal cells.
    static constexpr u32 kTitleRows = 10, kTitleColumns = 12;
    uSprMap mMedalCell[kTitleRows * kTitleColumns];
    uSprMap mAwardIcon[kAwardNum];
    // The per-team win or lose banners.
    static constexpr u32 kTeamNum = 4;
    uSprMap mTeamWin[kTeamNum];
    uSprMap mTeamLose[kTeamNum];
    u16 mWinSprite[2] = {};  // the layout's sprites of "065_you_win0" and "066_you_win1"
    // Per list row: the character and country marks and the voice icon, with the voice hold counters.
    uSprMap mRowCharacter[kRankingRows];
    uSprMap mRowCountry[kRankingRows];
    uSprMap mRowVoice[kRankingRows];
    u8 mVoiceHold[kPlayerNum] = {};
    bool mIsGlow = false;
    f32 mGlowRect[4] = {};

private:
    /// Either way of building: the team flag from the rule, layout 60, the cockpit hidden and control held,
    /// sound 19 stopped.
    void begin();
    /// `mTimer` over `wait`, and on the host over the host's wait too.
    bool isWaitOver(f32 wait) const;
    void nextStep(u8 step);
    bool isDecideInput() const;
    bool isCancelInput() const;
    void hoverButtons();
    void browse();
    /// The ranking category by the mouse or the right stick; the list rebuilt, the cursors on the own entry.
    void switchCategory();
    /// The ranking cursor, the list kept in view, the cursor item and the scroll gauge with its arrows.
    void moveRankingCursor();
    /// The ranking rows under the mouse, the scroll gauge dragged with the left button and the arrows.
    void mouseRankingList();
    /// The titles cursors by the mouse over rows and cells and by the pad; the view kept on the cursors and
    /// the ranking cursor on the same player.
    void moveTitleCursor();
    /// The titles page's gauges dragged with the left button and their arrows clicked.
    void mouseTitleGauges(s32 count);
    /// The titles page's scroll gauges and arrows, shown only when there is more to see.
    void showTitleGauges();
    /// One frame of the rank-up effect by `mRankUpRno` (1 start, 2 banner in, 3 hold and zoom, 4 fade, 5
    /// end).
    void runRankUp();
    /// One frame of the page slides between the ranking and the titles page.
    void slidePages();
    void moveSet(const char* const* names, u32 count, s32 dx);
    /// The ranking page's item sets or the titles page's, by the page state.
    void showPageSets();
    void showAwardWindow(bool shown);
    /// The copies of the medal grid, the award icons and the team banners; the own marks.
    void setupCopies();
    /// The medal cells, the cell and row cursors of the titles page.
    void layoutTitleGrid();
    /// The own team and player icons and the class meter.
    void showOwnPanel();
    /// The personal or team win and lose banners, on the ranking page only.
    void showWinBanners();
    /// The marks and voice icons of the shown rows.
    void layoutRowMarks();
    /// "063_sentaku_result" on the chosen category's row, on the ranking page only.
    void placeCategoryMarker();
    void hideAll();

    /// The own slot's new rank and the others' after a ranked match; the ranked-stage mask.
    void bookMatch();
};
