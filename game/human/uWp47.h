#pragma once
// The homing laser: tubes opened while the trigger is held, one missile each at its target.
#include "uWeapon.h"

class uWp47 : public uWeapon {
    ZE_CLASS(uWp47, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp47();
    ~uWp47() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    u32 getHeldEffectId() const override { return 0x0500015F; }

    static cResMan sResMan;
};
