#pragma once
// The fixed beam gun: mounted beside its mech, one long laser swept down and up.
#include "uWeapon.h"

class uWp4A : public uWeapon {
    ZE_CLASS(uWp4A, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp4A();
    ~uWp4A() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
};
