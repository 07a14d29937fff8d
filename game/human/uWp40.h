#pragma once
// The mech anchor: a cable shot from its holder's joint; it keeps the shared weapon set.
#include "uWeapon.h"

class uWp40 : public uWeapon {
    ZE_CLASS(uWp40, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp40();
    ~uWp40() override;
    bool bindResources() override { return true; }
    void initRoutine() override;
};
