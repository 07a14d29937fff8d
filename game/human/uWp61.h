#pragma once
// The missile pod: four missiles a launch.
#include "uWeapon.h"

class uWp61 : public uWeapon {
    ZE_CLASS(uWp61, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp61();
    ~uWp61() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    u32 getHeldEffectId() const override { return 0x05000199; }

    static cResMan sResMan;
};
