#pragma once
// The spread beam gun: mounted beside its mech, five short beams a volley.
#include "uWeapon.h"

class uWp49 : public uWeapon {
    ZE_CLASS(uWp49, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp49();
    ~uWp49() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;
};
