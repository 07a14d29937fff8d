#pragma once
// The PC settings screen: 28 rows over the application's settings items and three options of the option
// record, edited in a working copy and applied after a confirmation when leaving; a new screen resolution
// is put back unless it is confirmed within 15 seconds. While it exists only move lines 26 and 27 draw.
#include "sApp.h"
#include "uSprLayout.h"

class rTexture;
class uFade;

class uIdOption01 : public uSprLayout {
    ZE_CLASS(uIdOption01, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 105;
    /// The Direct3D 9 program has no "FurQuality" row: every later row one lower.
    static constexpr u32 kRowNum = ZE_DX10 ? 28 : 27;
    static constexpr u32 kLeftRowNum = kRowNum - 4;
    static constexpr s32 kVisibleRows = 11;
    static constexpr s32 kScrollMax = s32(kLeftRowNum) - kVisibleRows;
    static constexpr u32 kResolutionRow = 13;
    static constexpr u32 kLimitBreakRow = kLeftRowNum - 1;
    static constexpr u32 kSeVolumeRow = kLeftRowNum;
    static constexpr u32 kBgmVolumeRow = kLeftRowNum + 1;
    static constexpr u32 kVoiceNumRow = kLeftRowNum + 2;
    static constexpr f32 kModeTestSeconds = 15.0f;

    /// One row: the settings item's name and config group (none for the option rows) and its label.
    struct Row {
        const char* mpName;
        u16 mGroup;
        s32 mLabel;
    };
    static const Row kRowTable[kRowNum];

    /// Open kind 0 from the front end, 1 from the pause menu (restricted rows).
    explicit uIdOption01(u8 openKind = 0);
    /// Releases the background and lets the move lines draw again.
    ~uIdOption01() override;

    /// Restore-defaults and commit requests.
    void move3() override;
    void kill() override;
    bool setup() override;
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    using uSprLayout::findItem;
    /// The first settings item named `name` (whole name) whose first group, in the order GRAPHICS,
    /// DISPLAY, SOUNDS, CPU, is `group`; null when none.
    static sApp::Item* findItem(const char* name, u16 group);
    /// The settings item of an item row; null for the option rows and missing items.
    static sApp::Item* getRowItem(u32 row);
    /// The row's current value: a choice index, an integer, a truncated float or 0/1; 0 for a missing or
    /// disabled item.
    static s32 readRow(u32 row);
    /// The row can be stepped now.
    bool isRowEditable(u32 row) const;
    /// The message a choice name is shown as; -1 for a name shown as its text.
    static s32 getChoiceMessage(const char* name);

    u8 mOpenKind = 0;
    u8 mFocus = 2;  // 2 rows, 3 buttons
    u8 mButtonNo = 0;
    s32 mRowNo = 0;
    s32 mScrollTop = 0;
    f32 mScrollY = 0.0f;
    s32 mRowValue[kRowNum] = {};
    s32 mRowValueOrigin[kRowNum] = {};
    u8 mRowDirty[kRowNum] = {};
    s32 mBlinkAlpha = 191;
    s8 mBlinkVal = 8;
    u8 mIsResetAsk = 0;
    u8 mIsApplyAsk = 0;
    u8 mIsModeTest = 0;
    f32 mModeTestTime = 0.0f;
    s32 mOldResolution = 0;
    u8 mIsLeaving = 0;
    u8 mIsReloadReq = 0;
    u8 mCommitReq = 0;
    u8 mIsDecideSeReq = 0;
    u8 mIsOnYes = 0;
    u8 mIsOnNo = 0;
    rTexture* mpTexBG = nullptr;
    uFade* mpFade = nullptr;
    u8 mIsEnd = 0;

private:
    /// Stops (false) or lets (true) every move line but 26 and 27 draw.
    static void setLinesDrawn(bool drawn);
    void applyRow(u32 row);
    void reloadRow(u32 row);
    /// The row's stepping range; false for a row that does not step.
    bool getRange(u32 row, s32& min, s32& max) const;
    bool isValueAllowed(u32 row, s32 value) const;
    void stepRow(s32 direction);
    void updateRunning();
    void updateRows();
    void updateButtons();
    void leave();
    void setRow(s32 row);
    /// Mouse over the dialog choices 751 and 752 drawn at y.
    void updateDialogChoices(f32 y);
    void updateItems();
    f32 rowX(u32 row) const { return row < kLeftRowNum ? 128.0f : 696.0f; }
    f32 rowY(u32 row) const;
    void drawRow(cTrans* context, u32 row);
};
