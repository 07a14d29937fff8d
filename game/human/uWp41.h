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
    void onDrop() override;
    void onEquip() override;
    /// The barrels, then their sound.
    void updateHeldIdle() override;
    void updateReload() override;
    void fire() override;
    void fireMuzzle() override;
    void ejectCartridge() override;
    void playReloadSound() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    void onResetStart() override { stopClassSe(1); }
    void startMuzzle() override;
    void startCartridge() override;
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kVulcanAttack, enable, mode); }
    u32 getHeldEffectId() const override { return 0x05000159; }
    /// The barrels stop: the spin-down sound once.
    virtual void stopSpin();

    static constexpr f32 kCyclingSpeed = 2048.0f;  // radians a frame
    static constexpr f32 kSpinDownSpeed = 2000.0f;
    static constexpr f32 kSlowDown = 10.0f;  // a frame step
    static constexpr f32 kPairVolume = 0.7f;

    static cResMan sResMan;

    u8 mIsSpin = 0;
    u8 mBarrelJntNo = 0;
    f32 mSpinSpeed = 0.0f;

private:
    void applyHoldSet();
    void startSpin();
    void updateBarrel();
    void updateSpinSound();
};
