#pragma once
// The mech claw: a melee weapon that strikes and grabs with its holder's claw motions.
#include "uWeapon.h"

class uWp4f : public uWeapon {
    ZE_CLASS(uWp4f, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp4f();
    ~uWp4f() override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
    u8 mOpenReq = 0;  // the holder asks the claw to open
};
