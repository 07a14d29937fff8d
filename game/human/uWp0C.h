#pragma once
// The hand gun: single bullets; its reload drops the magazine.
#include "uWeapon.h"

class uWp0C : public uWeapon {
    ZE_CLASS(uWp0C, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp0C();
    ~uWp0C() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    void startReload() override;
    void updateReload() override;
    void endReload() override { mRno3 = StepIdle; }
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override;
    void playReloadSound() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    void startCartridge() override;
    void playMotion(u32 motion) override;
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    bool ejectsOnReload() const override { return true; }
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x05000199; }

    f32 mDropTime = 0.0f;  // frames since the reload started
    s32 mCasingKind = 23;  // the debris kind of the next ejected piece
    u8 mDropStep = 0;

    static cResMan sResMan;
};
