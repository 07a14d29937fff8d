#pragma once
// The PDA of the local player: the mission, message and configuration pages behind three tabs, opened
// during play while the game runs on without the player's pad input.
#include "uSprLayout.h"

#include <span>

class cPlayer;
class rTexture;

class uIdPda00 : public uSprLayout {
    ZE_CLASS(uIdPda00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 15;
    static constexpr u32 kGridNum = 54;
    static constexpr u32 kLogNum = 64;
    static constexpr u32 kLogRows = 5;
    static constexpr u32 kOptionNum = 9;
    static constexpr u32 kStatusIconNum = 16;
    static constexpr u32 kMapNum = 16;
    static constexpr u32 kFaceNum = 13;
    static constexpr u32 kExpositionIdNum = 8;
    static constexpr u32 kKeyGroupNum = 3;
    static constexpr u32 kKeySetNum = 3;
    static constexpr u32 kKeyRowMax = 11;

    /// Bits of `mStatus`.
    enum Status : u32 {
        StatusOpen = 0x1,
        StatusAnim = 0x2,     // a page animation runs
        StatusOpening = 0x4,  // the current page opens
        StatusSwitch = 0x8,   // the current page closes for another
        StatusMissionText = 0x10000,
        StatusMessageText = 0x20000,
        StatusConfigText = 0x40000,
        StatusTextMask = 0x70000,
    };
    enum Menu : u32 { MenuOpening, MenuTabs, MenuPage, MenuClosing };
    enum Page : u32 { PageMission, PageMessage, PageConfig };

    /// A log entry.
    struct MessData {
        s16 MessId = -1;  // -1 empty
        u8 ListNo = 0;
        s8 FaceType = -1;  // -1 no sender
    };
    struct UvRect {
        f32 fx = 0.0f, fy = 0.0f;
        f32 fw = 259.2f, fh = 153.6f;  // map pixels
    };

    /// The class record's PDA: no owner, so it neither updates nor draws.
    uIdPda00();
    explicit uIdPda00(cPlayer* owner);
    /// Releases the map texture and the copies' names and clears the exposition request.
    ~uIdPda00() override;

    void registerProperties(ZePropertyList& list) override;
    /// The grid flash while open.
    void move3() override;
    bool setup() override;
    /// False while paused, under a puppet demo's screen, with status bit 31 or closed; else the map, the
    /// grid and the pages' texts, then true so the items go on top.
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// The PDA's sounds of "SYSTEM\SYSTEM_00\SYSTEM_00".
    enum Sound : s32 { SoundOpen = 3, SoundEnter = 4, SoundClose = 5, SoundCursor = 17 };
    /// A sound of "SYSTEM\SYSTEM_00\SYSTEM_00".
    virtual void playSound(s32 number);
    /// A plain string of the player list at (x, y) with characters 20 x 20.
    virtual void drawListText(cTrans* context, const char* text, f32 x, f32 y, u32 colour);
    /// Design sprite `sprite` of the message system at (x, y), 32 x 24.
    virtual void drawListSprite(cTrans* context, u32 sprite, f32 x, f32 y);
    /// Message `number` of `set` at (x, y) with characters `width` x 24; nothing when the set lacks it.
    virtual void drawText(cTrans* context, u32 set, s32 number, f32 x, f32 y, f32 width, u32 flags,
                          u32 colour);

    bool isOpen() const { return (mStatus & StatusOpen) != 0; }
    u32 getMenu() const { return getRnoByte(1); }
    u32 getPage() const { return getRnoByte(2); }
    u32 getAnimStep() const { return getRnoByte(3); }

    /// Entry 0 is the newest; a full log drops its oldest.
    void addMessage(s16 messId, u8 listNo, s8 faceType);
    bool hasMessage(s16 messId, u8 listNo, s8 faceType) const;
    /// Kinds 1-9, each logged once among the messages, highest kind index first.
    void addExposition(s32 kind);
    const MessData& getMessData(u32 index) const { return mMessData[index % kLogNum]; }
    s32 getMessNum() const { return mMessNum; }

    /// The map of a stage number; 0 for a stage not in the table.
    static s32 findMapNo(u32 stage);
    /// The map's size in map pixels: the texture's own when it has one, else the table's.
    void getMapSize(f32& width, f32& height) const;
    /// The exposition kind an entry's id opens; 0 for a message entry.
    static s32 findExpositionKind(s16 messId);
    /// The sender name of set 2 of a face type; -1 outside the table.
    static s32 getFaceName(s32 faceType);

    void close();
    void hideAll();
    void openSingle();
    void openOnline();
    void openTrialBattle();
    /// The page animations by `mRno3`; true when finished.
    bool openPage(u32 page);
    bool closePage(u32 page);
    /// One step by the pad's right and left bits or a click on an arrow, wrapping.
    s32 stepTab(s32 value, s32 max, s32 min, bool sound);
    /// As `stepTab` with the value bits only.
    s32 stepValueWrap(s32 value, s32 max, s32 min, bool sound);
    /// The value bits only, held at the ends.
    s32 stepValueClamp(s32 value, s32 max, s32 min);
    /// All three bit groups, held at the ends.
    s32 stepValueClamp3(s32 value, s32 max, s32 min);
    /// `value` moved by `step` (-1, 0 or 1), past an end to the other; the cursor sound on a move when
    /// `sound`.
    s32 wrapStep(s32 value, s32 step, s32 max, s32 min, bool sound);
    /// `value` moved by `step`, held at the ends; the cursor sound when it moved.
    s32 clampStep(s32 value, s32 step, s32 max, s32 min);
    /// Entries 0-7 from the option block, 8 as 0.
    void loadConfigValues();
    /// The option record's bindings of set `column` + 1 into the working copy, editable cells only.
    void loadKeyColumn(u32 column);
    /// The changed cells of a column back into the option record.
    void storeKeyColumn(u32 column);
    void storeMouseSpeed();
    /// Every column's keys and the mouse speed back to their defaults.
    void resetAllKeys();
    /// True when no code occurs twice in one column; otherwise the warning comes up for the first pair.
    bool checkKeyConflict();
    /// Rows 0-7 through the game info's option setters.
    void applyOption(s32 row, s32 value);
    /// The options back to their defaults of kind 5, then reloaded.
    void resetOptions();
    /// The player list's colour of a player slot: by team, white without teams, orange for the own row.
    static u32 getPlayerColour(u32 slot);
    /// The grey level of the connection mark: 255 for the own row, falling to 0 at a round trip of 1 s.
    static u32 getConnectionGrey(u32 slot);
    /// The auto-lock row is offered (not online, not in score attack).
    static bool isAutoLockOffered();

    u32 mStatus = 0;
    f32 mFTimer = 0.0f;     // frames
    f32 mFDmgTimer = 0.0f;  // frames
    f32 mMenuScale = 0.0f;
    f32 mMapScale = 0.0f;
    u8 mNextMenuNo = 0;
    s32 mConfigNo = 0;
    s32 mConfigValue[kOptionNum] = {};
    MessData mMessData[kLogNum];
    s32 mMessNum = 0;
    s32 mLogNo = 0;
    s32 mLogDispNo = 0;
    s32 mBlinkAlpha = 191;
    s8 mBlinkVal = 8;
    rTexture* mpMapTex = nullptr;  // one reference
    f32 mMapWidth = 0.0f;          // layout units
    f32 mMapHeight = 0.0f;
    UvRect mMapUVRect;
    bool mIsMapDraw = false;
    s32 mMapNo = 0;
    f32 mWaitTimer = 0.0f;       // frames
    f32 mMouseWaitTimer = 0.0f;  // frames
    bool mIsExitCursorOff = false;
    bool mIsSuspended = false;
    s32 mStatusIconCount[kStatusIconNum] = {};
    cPlayer* mpPlayer = nullptr;
    uSprMap mDataLineBG[kGridNum];
    uSprMap mCircle[3];
    uSprMap mPlayerBar;
    u8 mIsHeaderFocus = 0;
    s32 mIsPcConfig = 0;
    s32 mConfigSwitchStep = 0;
    s32 mPlayerCursor = 0;
    u8 mKeyFocus = 0;  // 0 group row, 1 column row, 2 key grid, 3 mouse speed, 4 restore defaults
    u8 mKeyPageNo = 0;
    u8 mKeySetNo = 0;  // column: assignment set 1-3
    u8 mLastKeyFocus = 0;
    s32 mKeyRow[kKeyGroupNum] = {};
    s32 mKeyWork[kKeyGroupNum][kKeySetNum][kKeyRowMax] = {};
    u8 mKeyDirty[kKeyGroupNum][kKeySetNum][kKeyRowMax] = {};
    u8 mKeyCapture = 0;  // non-zero while a key is awaited
    u8 mIsKeyConflict = 0;
    s32 mConflictCode = -1;
    u8 mConflictSet = 0;
    s32 mCaptureAlpha = 191;
    s8 mCaptureBlinkVal = 8;
    s32 mCaptureRow = -1;  // the grid row the capture routine last ran with
    s32 mMouseSpeed = 2;   // 1-8
    u8 mPauseKeyLatch = 0;
    u8 mPdaKeyLatch = 0;

private:
    void setMenu(u32 menu) { setRnoByte(1, menu); }
    void setPage(u32 page) { setRnoByte(2, page); }
    void setAnimStep(u32 step) { setRnoByte(3, step); }
    uSprMap* item(const char* name) const;
    bool isCursorOn(const char* name) const;

    void updateLatches();
    void updateMenu();
    void updateMenuOnline();
    void updateMenuTrialBattle();
    /// States 2 and 3 of the online and trial-battle routines.
    void updateMenuConfigOnly(bool online);
    /// Cancel or a right click on a page that is not animating.
    bool isPageCancelled() const;
    /// The page's shared update; the closing wait of 10 once it asks to close.
    void updateCommonOrClose();
    /// Counts the closing wait down, holding the menu's input; closes with its sound at the end.
    void updateClosing();
    bool testMouseEntry();
    bool isMouseOnLogRow(s32 row, f32 width, f32 left) const;
    /// False while a key is captured or shared; else the key tables committed.
    bool tryCommitKeys();
    void commitKeys();
    bool updateCommon();
    void updatePageAnim();
    void updateTabs(u32 page);
    void updateBlink();
    void setSystemPadOff(bool on);
    void showOpenFrame(bool exitItem);
    void loadMapTexture();
    void releaseMapTexture();
    void flashDataLines();
    /// The current page's grow or shrink step; true when done.
    bool growPage(u32 page);
    bool shrinkPage(u32 page);
    bool growMissionPage();
    /// One step of `mMenuScale`'s shrinking with `panels` drawn at it and hidden at its end; true then.
    bool shrinkPanels(std::span<const char* const> panels);
    bool shrinkMissionPage();
    bool growMessagePage();
    bool shrinkMessagePage();
    bool growConfigPage();
    bool shrinkConfigPage();
    bool growMap();
    bool shrinkMap();
    void updateMapMarkers();
    void drawMap(cTrans* context);
    void placeScrollThumb();
    void updateMessagePage();
    bool updateMessageList();
    void updateMoreMarks();
    void updateConfigPage();
    void updateConfigHeader();
    void updatePlayerList();
    void updatePcKeys();
    void updateKeyGroupCursor(bool online);
    void updateKeyCapture();
    /// Back to the header row unless a key is shared.
    void leaveKeysToHeader();
    bool growPcKeys();
    bool shrinkPcKeys();
    void drawPcKeys(cTrans* context);
    void drawPlayerList(cTrans* context);
    /// The status sprite of a slot, its counter held 3 updates after the peer stops talking.
    u32 updateStatusIcon(u32 slot);
    void updatePadOptions();
    // The pad option row under the mouse, -1 for none; the auto-lock row only where it is offered.
    s32 optionRowUnderMouse() const;
    /// The row one step on by the pad, held at 8 and -1, over the auto-lock row when it is not offered.
    s32 stepRow(s32 row);
    void updateVolumeGauges(bool shown);
    void updateConfigSwitch();
    bool growPadOptions();
    bool shrinkPadOptions();
    void drawConfigText(cTrans* context);
    void drawPadOptions(cTrans* context);
    void backToTabs();
    void resetBlink();
    void drawMissionText(cTrans* context);
    void drawMessageText(cTrans* context);
    /// Shown, at its base scale times `scale`.
    void showScaled(const char* name, f32 scale);
};
