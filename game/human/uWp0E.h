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
    u32 getHeldEffectId() const override { return 0x05000199; }

    static cResMan sResMan;
};
