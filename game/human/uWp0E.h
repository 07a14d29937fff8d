#pragma once
// The hand cannon: a half-size ball a shot.
#include "uWeapon.h"

class uWp0E : public uWeapon {
    ZE_CLASS(uWp0E, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp0E();
    ~uWp0E() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack record of its balls known to the other machines.
    void onNetCreate() override;
    /// One half-size ball without a network id.
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override { ejectDebris(0); }
    void playReloadSound() override { playClassSe(5); }
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    void playMotion(u32 /*motion*/) override { setMotion(0, 1, 0.0f, 0.0f, mBaseMotSpd, 0); }
    bool ejectsOnReload() const override { return true; }
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x05000199; }

    static constexpr u8 kBallType = 6;

    static cResMan sResMan;
};
