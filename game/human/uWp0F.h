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
    /// Flame start, the flame kept while shots refresh it, and its end.
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override;
    void cancelCharge() override;
    /// One flame bullet; no sound.
    void fire() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookC() override { playClassSe(7); }
    void playSoundHookD() override { playClassSe(4); }
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    bool ejectsOnReload() const override { return true; }
    void playMotion(u32 motion) override { setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0); }
    void setHitEnable(bool enable, u32 /*mode*/) override { setHitEnableFrom(kInfantryAttack, enable); }
    u32 getHeldEffectId() const override { return 0x05000199; }

    static constexpr f32 kLocalFlameTime = 19.979933f;  // frames after the last shot
    static constexpr f32 kPuppetFlameTime = 29.9699f;
    static constexpr u32 kTriggerStatus = 0x400;  // the holder's `mStatus` bit while the trigger is held

    static cResMan sResMan;

    s32 mFlameStep = 0;
    f32 mFlameTime = 0.0f;  // frames since the last shot

private:
    static constexpr u32 kFlameSynchro = 1u << 1;  // the flame effect lives while this bit is set

    /// The loop sound of the parent's kind: 0 for a local, non-puppet parent, else 1; the end sound is 2
    /// more.
    s32 getLoopSound() const;
};
