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
    void onNetCreate() override;
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kMechAttack, enable, mode); }
    void playReloadSound() override { playClassSe(5); }
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    bool ejectsOnReload() const override { return true; }
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    void startCartridge() override {}
    void playMotion(u32 motion) override { setMotion(0, motion, 0.0f, 0.0f, mBaseMotSpd, 0); }
    void onEquip() override;
    void onDrop() override;
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override;
    void fire() override;
    void cancelCharge() override;

    /// Frames of charge before the beam, and of beam after the last `fire`.
    static constexpr f32 kChargeFrames = 14.98495f;
    static constexpr f32 kBeamFrames = 14.98495f;

    static cResMan sResMan;

    u32 mBeamStep = 0;  // 0 to 4
    f32 mChargeTime = 0.0f;
    f32 mBeamTime = 0.0f;  // frames since the last `fire`
    u8 mIsBeam = 0;        // the beam is out
};
