#pragma once
// The burner: a flame kept burning while it fires, paid from the holder's energy.
#include "uWeapon.h"

class uWp0F : public uWeapon {
    ZE_CLASS(uWp0F, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp0F();
    ~uWp0F() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x05000199; }

    static cResMan sResMan;
};
