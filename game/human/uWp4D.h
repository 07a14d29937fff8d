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
    void onNetCreate() override;
    void onEquip() override;
    void updateSustainedShot() override { mRno3 = StepSustainEnd; }
    void fire() override;

    static cResMan sResMan;

    u8 mBarrelNo = 0;  // the barrel that fires next, 0 to 2
};
