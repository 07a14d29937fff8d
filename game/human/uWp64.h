#pragma once
// The team egg of the online egg matches.
#include "uWeapon.h"

class uWp64 : public uWeapon {
    ZE_CLASS(uWp64, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp64();
    ~uWp64() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;

    static cResMan sResMan;

    f32 mKeepTime = 0.0f;  // frames lying online
    u8 mIsAltForm = 0;     // the egg in its other form: a pick-up change keeps the reserve
};
