#pragma once
// The mech laser rifle: normal or charged beams that heat its gauge.
#include "uWeapon.h"

class uWp42 : public uWeapon {
    ZE_CLASS(uWp42, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp42();
    ~uWp42() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x0500015A; }

    static cResMan sResMan;
};
