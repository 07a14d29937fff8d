#pragma once
// The plasma gun: single energy bolts at the holder's lock target.
#include "uWeapon.h"

class uWp06 : public uWeapon {
    ZE_CLASS(uWp06, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp06();
    ~uWp06() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    /// A bolt at the holder's lock target, unless the holder's energy is spent.
    void fire() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x0500019D; }

    static cResMan sResMan;
};
