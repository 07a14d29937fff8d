#pragma once
// The grenade launcher: split-shot grenades from a five-shot drum.
#include "uWeapon.h"

class uWp45 : public uWeapon {
    ZE_CLASS(uWp45, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp45();
    ~uWp45() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    u32 getHeldEffectId() const override { return 0x0500015D; }

    static cResMan sResMan;
};
