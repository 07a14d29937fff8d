#pragma once
// The vulcan: spinning barrels, continuous effect bullets.
#include "uWeapon.h"

class uWp41 : public uWeapon {
    ZE_CLASS(uWp41, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp41();
    ~uWp41() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x05000159; }

    static cResMan sResMan;
};
