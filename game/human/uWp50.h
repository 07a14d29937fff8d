#pragma once
// The mech cannon: one shell a shot, reloaded in two stages.
#include "uWeapon.h"

class uWp50 : public uWeapon {
    ZE_CLASS(uWp50, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp50();
    ~uWp50() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
};
