#pragma once
// The missile launcher: model missiles loaded in view.
#include "uWeapon.h"

class uWp43 : public uWeapon {
    ZE_CLASS(uWp43, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp43();
    ~uWp43() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    u32 getHeldEffectId() const override { return 0x0500015B; }

    static cResMan sResMan;
};
