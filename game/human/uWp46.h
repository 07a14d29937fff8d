#pragma once
// The overheating laser rifle: normal or charged bolts that heat its gauge.
#include "uWeapon.h"

class uWp46 : public uWeapon {
    ZE_CLASS(uWp46, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp46();
    ~uWp46() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x0500015E; }

    static cResMan sResMan;
};
