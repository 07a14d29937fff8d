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
    /// The settings item of row `id`; null for the option rows, missing items and ids past the table.
    static sApp::Item* findItem(u32 id);
    /// The row's current value: a choice index, an integer, a truncated float or 0/1; 0 for a missing or
    /// disabled item.
    static s32 readRow(u32 row);
    /// The row can be stepped now.
    bool isRowEditable(u32 row) const;
    /// The message a choice name is shown as; -1 for a name shown as its text.
    static s32 getChoiceMessage(const char* name);
    /// False when a row is changed (the leave-blocked mark is set) or a display mode waits for its
    /// confirmation: the options page cannot be left yet.
    bool checkItemsUnchanged();
    /// Closes the screen with the commits of the page it is on; the page.
    u8 leavePage();

#if !ZE_DX10
    /// This program edits the key bindings on two pages of this screen as well.
    static constexpr u32 kDeviceNum = 3;
    static constexpr u32 kActionNum = 22;
    static constexpr u32 kFurtherNum = 8;
    static constexpr u32 kControlNum = 5;
    static constexpr u8 kPageKeys = 0;
    static constexpr u8 kPageFurther = 1;
    static constexpr u8 kPageOptions = 2;
    /// Control settings 0-3 have rows below the further actions; the limit-break one is edited as an option.
    static constexpr u32 kControlRowNum = 4;
    static constexpr f32 kCaptureFrames = 15.0f;

    /// Rows of key page `page` before its restore-defaults row: the actions, or the further actions and
    /// the control settings.
    static u32 getKeyRowNum(u8 page) { return page == kPageKeys ? kActionNum : kFurtherNum + kControlRowNum; }
    /// The binding of `row` of key page `page` for `device`; null for a control row or outside the page.
    s32* getKeyCell(u8 page, u32 row, u32 device);
    /// The device binds the entry of `row` of key page `page`.
    static bool isKeyCellBindable(u8 page, u32 row, u32 device);
    /// To `page` (0-2): refused while a key is bound twice on a key page or an option row is changed;
    /// leaving a key page requests its commits.
    bool changePage(u8 page);

    /// Whether `device` binds action `action` (0-21) or further action `action` (0-7).
    static bool isActionBindable(u32 device, u32 action);
    static bool isFurtherBindable(u32 device, u32 action);
    /// The device's bindable actions from the option record (the low byte of `device` picks 0-2).
    void loadKeyBindings(u32 device);
    /// The device's bindable further actions, then the five control settings.
    void loadControlSettings(u32 device);
    /// The changed bindings into the option record (low 16 bits), each under the lock.
    void storeKeyBindings(u32 device);
    /// The changed further bindings, then the changed control settings.
    void storeControlSettings(u32 device);
    /// False when a key is bound twice on a device (its key and device in the conflict fields).
    bool findKeyConflict();
    bool isKeyUsedTwice(s32 key, u32 device) const;

    u8 mPageNo = kPageOptions;
    s32 mKeyBind[kDeviceNum][kActionNum] = {};
    u8 mKeyBindDirty[kDeviceNum][kActionNum] = {};
    s32 mFurtherBind[kDeviceNum][kFurtherNum] = {};
    u8 mFurtherBindDirty[kDeviceNum][kFurtherNum] = {};
    /// Camera speed, camera type, brightness, subtitles and the inverse of limit-break cancel.
    s32 mControl[kControlNum] = {};
    u8 mControlDirty[kControlNum] = {};
    u8 mKeyCommitReq = 0;
    u8 mControlCommitReq = 0;
    u8 mIsKeyConflict = 0;
    s32 mConflictKey = -1;
    u8 mConflictDevice = 0;
    u8 mKeyRow[2] = {};
    u8 mKeyDevice = 0;
    u8 mKeyCapture = 0;
    f32 mCaptureTimer = 0.0f;
#endif

    u8 mOpenKind = 0;
    u8 mFocus = 2;  // 1 page tabs, 2 rows, 3 buttons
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
    u8 mIsLeaveBlocked = 0;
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
#if !ZE_DX10
    void updateTabs();
    void updateKeyPage();
    void updateKeyCapture();
    /// The pad system's default bindings of the page's entries for every device, read back as changed.
    void restoreKeyDefaults(u8 page);
    void stepControl(u32 setting, s32 direction);
    void updateKeyItems();
    void drawTabs(cTrans* context);
    void drawKeyPage(cTrans* context);
#endif
};
