#pragma once
// The mech's four-tube missile launcher.
#include "uWeapon.h"

class uWp4E : public uWeapon {
    ZE_CLASS(uWp4E, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp4E();
    ~uWp4E() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onNetCreate() override;
    void onEquip() override;
    void fire() override;
    void playReloadSound() override { playClassSe(5); }
    void playSoundHookD() override { playClassSe(4); }
    void playReloadEffect() override;
    /// The shot sound: 16 for a holder that is no local player, else 0 in the main hand and 1 otherwise.
    s32 getShotSeNo() const;

    static cResMan sResMan;

    u8 mTubeNo = 0;  // the tube that fires next, 0 to 3
};
