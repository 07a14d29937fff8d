#pragma once
// The game settings screen: the option page edits the option record through the game info's setters, live;
// the key page edits the PC key bindings of the three assignment sets and the mouse speed, written back
// when the screen leaves.
#include "uSprLayout.h"

class cInfoConfig;
class rTexture;
class uFade;

/// The settings flow's step-done flag: a settings screen raises it once it has closed.
inline u8 gSettingStepDone = 0;

class uIdOption00 : public uSprLayout {
    ZE_CLASS(uIdOption00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 27;
    static constexpr u32 kRowNum = 12;
    static constexpr s32 kRestoreRow = 11;
    static constexpr u32 kGridNum = 60;
    static constexpr u32 kGroupNum = 3;
    static constexpr u32 kSetNum = 3;
    static constexpr u32 kGroupRowMax = 11;
    static constexpr u8 kMouseSpeedRow = 13;
    static constexpr u8 kKeyDefaultRow = 14;
    static constexpr u32 kNoName = 191;
    static constexpr s32 kNoNameMessage = 72;

    /// Bits of the first pad's words and the virtual keys the screen reads.
    enum Input : u32 {
        PadDecide = 0x4000,
        PadCancel = 0x2008,
        PadX = 0x8000,
        PadUp = 0x10010,
        PadDown = 0x40040,
        PadLeft = 0x80080,
        PadRight = 0x20020,
        KeyBack = 8,
        KeyEnter = 13,
        KeyLeft = 37,
        KeyUp = 38,
        KeyRight = 39,
        KeyDown = 40,
        KeyX = 88,
    };
    /// One option row: its place, range and texts.
    struct Row {
        s32 mY;
        s32 mMin, mMax;
        bool mIsHeld;  // stops at the ends (volumes and brightness); the others wrap
        s32 mLabel;
        s32 mHelp;
        const char* mpMeter;  // the meter's frame item, null for rows shown by a message
    };
    static const Row kRowTable[kRowNum];

    /// Row 1, blink 191 / 8, the layout loaded at once and the grid copied from "000_koushiBG".
    uIdOption00();
    /// Both textures, then the grid items.
    ~uIdOption00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets a fade that is gone; the requested key commits.
    void move3() override;
    void kill() override;
    bool setup() override;
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// The message the value of `row` shows (rows 1-6 and 10); -1 for the others.
    s32 getValueMessage(u32 row) const;
    /// The help line of the current row; -1 for row 0.
    s32 getHelpMessage() const;
    /// The message naming an input code: message 72 for a code without a name or outside the table.
    static s32 getKeyNameMessage(u32 code);
    /// Action `row` of `group` can be rebound in `set`; false outside the tables.
    static bool isKeyEditable(u32 group, u32 row, u32 set);
    static u32 getGroupRowNum(u32 group) { return group < kGroupNum ? kGroupRows[group] : 0; }
    /// True when no code occurs twice among the editable cells of any one set; otherwise the first pair
    /// found raises the warning.
    bool checkKeyConflict();
    /// The key table: each group's codes by set and row.
    using KeyWork = s32[kGroupNum][kSetNum][kGroupRowMax];
    /// As `checkKeyConflict` over `work`, the pairs of groups taken in the order of `pairs`: true when
    /// there is no conflict, else `conflict` raised with the first pair's code and set.
    static bool isConflictFree(const KeyWork& work, const u32 (&pairs)[6][2], u8& conflict, s32& code,
                               u8& set);
    /// The code a capture takes this frame: the mouse actions first, then the first key down; 0 for none.
    static u32 readCapturedInput();
    static bool isCapturedInputDown();
    /// The record's word of action `row` of `group` in `set` (the PDA's key page shares the bindings).
    static u32* recordWord(cInfoConfig& config, u32 group, u32 set, u32 row);
    /// The pad system's assignment entry of action `row` of `group`.
    static u32 getKeyEntry(u32 group, u32 row);
    /// The label message of action `row` of `group`; -1 outside the tables.
    static s32 getKeyLabel(u32 group, u32 row);
    /// The game's mouse-speed setting item set to `speed`.
    static void setMouseSpeedItem(s32 speed);

    s32 mItemNo = 1;
    s32 mItemValue[kRowNum] = {};
    s32 mItemValueOrigin[kRowNum] = {};
    s32 mBlinkAlpha = 191;
    s8 mBlinkVal = 8;
    bool mIsCtrlHM = true;
    bool mIsEnd = false;
    rTexture* mpTexBG = nullptr;
    rTexture* mpTexCtrl = nullptr;
    uFade* mpFade = nullptr;
    uSprMap mDataBG[kGridNum];

    u8 mPageNo = 0;  // 0 option page, 1 key page
    u8 mKeyFocus = 0;
    u8 mKeyPageNo = 0;
    u8 mKeySetNo = 0;
    u8 mKeyRow[kGroupNum] = {};
    s32 mKeyWork[kGroupNum][kSetNum][kGroupRowMax] = {};
    u8 mKeyDirty[kGroupNum][kSetNum][kGroupRowMax] = {};
    u8 mIsKeyConflict = 0;
    s32 mConflictCode = -1;
    u8 mConflictSet = 0;
    u8 mKeyCapture = 0;
    f32 mCaptureTimer = 0.0f;
    u8 mKeyCommitReq[kGroupNum] = {};
    s32 mMouseSpeed = 2;

private:
    static constexpr u32 kGroupRows[kGroupNum] = {11, 11, 8};

    void readOptions();
    void writeOption(u32 row, s32 value);
    void loadKeys(u32 group, u32 set);
    void writeBackKeys(u32 group, u32 set);
    void resetKeys(u32 group, u32 set);
    void writeBackMouseSpeed();
    void resetMouseSpeed();
    /// Occurrences of `code` among the editable cells of `set`.
    u32 countKeyCode(u32 set, s32 code) const;

    void updateInput();
    /// The option page's row and value step.
    void updateOptionPage();
    void updatePageChange();
    void updateKeyPage();
    void updateKeyGrid();
    void updateCursor();
    void updateBlink();
    void leave();
    bool changePage(u8 page);

    void drawOptionTexts(cTrans* context);
    void drawKeyTexts(cTrans* context);
    /// The text box of a tab message drawn at (x, y) and `w` x 24, grown by 4 and 2.
    bool isMouseOnText(s32 message, f32 x, f32 y, f32 w) const;

    uSprMap* item(const char* name) const { return name ? findItem(ZeText(name)) : nullptr; }
    /// The layout's own copy of an item (its authored size).
    const sprMap* authoredItem(const char* name) const;
};
