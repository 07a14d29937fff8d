#pragma once
// The shotgun: fifteen pellets and a close blast a shot.
#include "uShellEffectA3.h"
#include "uWeapon.h"

class uWp05 : public uWeapon {
    ZE_CLASS(uWp05, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];
    static const cShellA3Param kBlast;

    uWp05();
    ~uWp05() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override { ejectDebris(16); }
    void playReloadSound() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    void startCartridge() override;
    void playMotion(u32 motion) override;
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x0500019C; }

    static cResMan sResMan;
};
