#pragma once
// The mech's four-tube missile launcher.
#include "uWeapon.h"

class uWp4E : public uWeapon {
    ZE_CLASS(uWp4E, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp4E();
    ~uWp4E() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
};
