#pragma once
// The drum shotgun: fifteen pellets a shot from an eight-shot drum.
#include "uWeapon.h"

class uWp44 : public uWeapon {
    ZE_CLASS(uWp44, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp44();
    ~uWp44() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x0500015C; }

    static cResMan sResMan;
};
