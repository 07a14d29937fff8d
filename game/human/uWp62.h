#pragma once
// The laser lance: a sustained beam after a charge.
#include "uWeapon.h"

class uWp62 : public uWeapon {
    ZE_CLASS(uWp62, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp62();
    ~uWp62() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    u32 getHeldEffectId() const override { return 0x05000199; }

    static cResMan sResMan;

    u8 mIsBeam = 0;  // the beam is out
};
