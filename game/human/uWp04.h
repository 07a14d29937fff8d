#pragma once
// The rocket launcher: one rocket loaded in its tube at a time.
#include "uWeapon.h"

class uWp04 : public uWeapon {
    ZE_CLASS(uWp04, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp04();
    ~uWp04() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack record of its online rockets known to the other machines.
    void onNetCreate() override;
    void onDrop() override;
    void onEquip() override;
    /// Shows the loaded rocket while the magazine holds one.
    void updateHeld() override;
    /// One rocket of two network ids.
    void fire() override;
    void fireMuzzle() override;
    void playReloadSound() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    /// The motion, then its smoke: the wet smoke online under water.
    void playMotion(u32 motion) override;
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x0500019B; }

    static constexpr u32 kRocketPart = 9;  // part bit 0x200

    static cResMan sResMan;

private:
    /// Online, under the water of an area that has water at `origin`: true, with how deep in `depth` for the
    /// wet effects (0 when the surface is out of the probe's reach); else false and 0.
    static bool isUnderOnlineWater(const ZeVector3& origin, s32& depth);
    void startMotion(u32 motion, f32 frame = 0.0f) { setMotion(0, motion, 0.0f, frame, mBaseMotSpd, 0); }
};
