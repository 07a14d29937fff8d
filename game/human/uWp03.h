#pragma once
// The energy gun: weak or charged energy bolts paid from the holder's energy.
#include "uWeapon.h"

class uWp03 : public uWeapon {
    ZE_CLASS(uWp03, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp03();
    ~uWp03() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x0500019A; }

    static cResMan sResMan;
};
