/*
 * Declares a uWeapon subclass that mostly overrides the base's firing, reload, cartridge and sound
 * hooks, and whose instances share one static resource manager.
 */
#pragma once
// The rifle: single effect bullets, with a scope.
#include "uWeapon.h"

class uWp02 : public uWeapon {
    ZE_CLASS(uWp02, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp02();
    ~uWp02() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override { ejectDebris(0); }
    void playReloadSound() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    void startCartridge() override;
    void playMotion(u32 motion) override;
    // Only moment 0 counts as a cartridge moment; any other value is refused.
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    bool ejectsOnReload() const override { return true; }
    // The mode is ignored, so each caller switches the same kInfantryAttack hits on or off
    // whatever mode it passes.
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x05000199; }

    static cResMan sResMan;
};
