#pragma once
// The rocket launcher: one rocket loaded in its tube at a time.
#include "uWeapon.h"

class uWp04 : public uWeapon {
    ZE_CLASS(uWp04, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp04();
    ~uWp04() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    u32 getHeldEffectId() const override { return 0x0500019B; }

    static cResMan sResMan;
};
