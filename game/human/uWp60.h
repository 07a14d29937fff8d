#pragma once
// The pile bunker: a mech arm's close-range stake.
#include "uWeapon.h"

class uWp60 : public uWeapon {
    ZE_CLASS(uWp60, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp60();
    ~uWp60() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    u32 getHeldEffectId() const override { return 0x05000199; }

    static cResMan sResMan;
};
