#pragma once
// The pause screen of a mission: it waits for the start button, a lost window focus or a pause request,
// freezes the game and offers back, PC settings, restart and quit; restart and quit end in state 3 with
// `mSelect` set for the mission to act on. It also takes a hidden input sequence.
#include "uSprLayout.h"

class uIdOption01;

class uIdPause00 : public uSprLayout {
    ZE_CLASS(uIdPause00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 48;
    static constexpr u32 kGridNum = 60;
    static constexpr f32 kCloseFrames = 20.0f;
    static constexpr f32 kInputDelay = 10.0f;
    /// `mStatus` values.
    enum Status : s8 {
        StatusWaiting = 0,
        StatusMenu = 1,
        StatusConfirm = 2,
        StatusClosed = 3,
        StatusSettings = 5,
        StatusClosing = 6,
    };
    /// `mStatus` once the player has chosen.
    static constexpr s8 kStatusChosen = StatusClosed;
    /// `mSelect` choices; the mission acts on restart and quit.
    enum Select : s8 { SelectBack = 0, SelectSettings = 1, SelectRestart = 2, SelectQuit = 3 };
    /// Bits of the main object's words used here.
    enum Flag : u32 {
        SystemRestartDenied = 0x8,
        SystemExposition = 0x80000,
        SystemPauseBlocked = 0x2000000,
        SystemPaused = 0x4000000,
        StatusPauseA = 0x400000,
        StatusPauseB = 0x200000,
        StatusLeave = 0x80000000,
        StatusLeaveB = 0x4000,
    };

    /// The layout and the grid at once; waiting.
    uIdPause00();
    /// The grid, the pause step off with the sound effects resumed, the paused bit cleared.
    ~uIdPause00() override;

    void registerProperties(ZePropertyList& list) override;
    /// Forgets the settings screen once it is gone.
    void move3() override;
    void kill() override;
    bool setup() override;
    bool canDraw(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    /// Freezes (or lets go) the game's move lines and sound effects.
    void pauseGame(bool on, bool keepSound);
    /// The help line's message for `mShownSelect`.
    s32 getHelpMessage() const;
    /// The confirmation question of the current choice.
    s32 getQuestionMessage() const;

    s8 mStatus = StatusWaiting;
    s8 mSelect = SelectBack;
    f32 mFTimer0 = 0.0f;
    f32 mFTimer1 = 0.0f;
    s8 mBlinkVal = 8;
    bool mIsYes = false;
    uSprMap* mpDataBG = nullptr;  // kGridNum items, owned

    u8 mShownSelect = 0;
    f32 mInputDelay = 0.0f;
    uIdOption01* mpOption01 = nullptr;
    u8 mCodeStep = 0;
    u8 mCodeNo = 0;
    u8 mIsCodeStarted = 0;
    u8 mIsCodeArmed = 0;
    u8 mIsCodeApplied = 0;
    u8 mIsCodeFailed = 0;
    f32 mCodeTimer = 0.0f;

    /// The hidden sequences: pad masks (three, none of the menu's decide, cancel or start buttons) and
    /// virtual keys (three), each ending with 0.
    static const u32 kCodePad[3][27];
    static const u32 kCodeKey[3][6];
    static constexpr u32 kCodeChord = 0x0300;  // both shoulder buttons held
    static constexpr u32 kCodeConfirmKey = 'Z';

private:
    void showMenu();
    void hideMenu();
    void updateItems();
    void updateWaiting();
    void updateMenu();
    void updateConfirm();
    void closeStep();
    void clearCode();
    void updateCode();
    void applyCode();
    /// The layout item of entry `entry`: 0 first label, 1 second label, 2 bar.
    uSprMap* entryItem(u32 entry, u32 part) const;
    const sprMap* authored(const uSprMap* item) const;
};
