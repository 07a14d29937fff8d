#pragma once
// The game-over menu of single-player play: a red banner, then Retry, Restart and Quit (Restart and Quit
// in trial battle), Restart and Quit confirmed by a Yes / No warning outside trial battle. The mission reads
// the choice: `mStatus` 1 with `mSelect` 0 Retry, 1 Restart, 2 Quit.
#include "uSprLayout.h"

class uIdContinue00 : public uSprLayout {
    ZE_CLASS(uIdContinue00, uSprLayout)
public:
    static constexpr u32 kLayoutNumber = 45;
    static constexpr u32 kBgNum = 60;
    static constexpr u32 kRowNum = 3;

    enum Phase : u32 { PhaseBanner, PhaseWait, PhaseMenu, PhaseWarning, PhaseDone = 10 };

    /// Layout 45 and the grid copies; the cursor on Restart in trial battle, else on Retry.
    uIdContinue00();
    /// Releases the grid copies' names.
    ~uIdContinue00() override;

    void registerProperties(ZePropertyList& list) override;
    bool setup() override;
    /// The dark red cover, the grid, the help text and the warning; true, so the items go on top.
    bool canDraw(cTrans* context) override;
    /// `menu::fillScreen`.
    void drawExtra(cTrans* context) override;
    void onFirstFrame() override;
    void update() override;

    virtual void playSound(s32 number);

    u32 getPhase() const { return getRnoByte(1); }
    /// The warning's message and its y for the choice and the game mode; -1 for none.
    static s32 warningMessage(u32 select, s32 gameMode, bool noSave, f32& y);

    u8 mStatus = 0;
    u8 mSelect = 0;
    f32 mTimer = 0.0f;  // frames
    s8 mBlinkVal = 8;
    f32 mBlackAlpha = 0.0f;
    bool mIsMessDisp = false;
    bool mIsWarningDisp = false;
    bool mIsYes = false;
    uSprMap mDataBG[kBgNum];

private:
    void setPhase(u32 phase) { setRnoByte(1, phase); }
    bool isTrialBattle() const;
    void showMenu();
    void updateMenu();
    void updateWarning();
    void updateMenuLook();
    /// Every effect stopped, the choice made and the sound of the game muted for the flow.
    void finish();
    uSprMap* item(const char* name) const;
};
