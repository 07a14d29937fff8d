#pragma once
// The mech cannon: one shell a shot, reloaded in two stages.
#include "uWeapon.h"

class uWp50 : public uWeapon {
    ZE_CLASS(uWp50, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp50();
    ~uWp50() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onDrop() override;
    void updateHeld() override;
    void onEquip() override;
    void startReload() override;
    void updateReload() override;
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override;
    void startCartridge() override;
    void playReloadSound() override;
    void playSoundHookD() override { playClassSe(4); }
    void playMotion(u32 motion) override;
    bool isCartridgeMoment(u32 moment) const override { return moment == 1; }
    bool ejectsOnReload() const override { return getMotion(0).mFrame >= 25.0f; }
    /// Shows or hides both loaded shells of the weapon's side.
    void setShellParts(bool show);
    /// The shot sound: 0 for a holder that is no local player, else 17 in the main hand and 16 otherwise.
    s32 getShotSeNo() const;

    static cResMan sResMan;

    u8 mReloadStep = 0;  // the reload motion's phase, 0 to 4
};
