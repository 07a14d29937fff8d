#pragma once
// The mech rifle: single effect bullets from a mech arm.
#include "uWeapon.h"

class uWp63 : public uWeapon {
    ZE_CLASS(uWp63, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp63();
    ~uWp63() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    u32 getHeldEffectId() const override { return 0x05000199; }

    static cResMan sResMan;
};
