#pragma once
// The mech's three-barrel laser rifle.
#include "uWeapon.h"

class uWp4D : public uWeapon {
    ZE_CLASS(uWp4D, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp4D();
    ~uWp4D() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
};
