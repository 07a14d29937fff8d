/*
 * Declares the missile launcher and the state that carries one volley across frames, from the
 * points stored by `fire` to the step and countdown used by `updateHeldIdle`.
 */
#pragma once
// The missile pod: four missiles a launch.
#include "uWeapon.h"

class uWp61 : public uWeapon {
    ZE_CLASS(uWp61, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp61();
    ~uWp61() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void onNetCreate() override;
    u32 getHeldEffectId() const override { return 0x05000199; }
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kMechAttack, enable, mode); }
    void playReloadSound() override { playClassSe(5); }
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    bool ejectsOnReload() const override { return true; }
    bool isCartridgeMoment(u32 moment) const override { return moment == 0; }
    // Keeps the case count at zero, so starting a shot queues none.
    void startCartridge() override { mCartridgeNum = 0; }
    void onEquip() override;
    void onDrop() override;
    void fire() override;
    void fireMuzzle() override;
    void playMotion(u32 motion) override;
    void updateHeldIdle() override;

    static constexpr u32 kMissileNum = 4;
    /// One missile's flight.
    struct Launch {
        // Already includes the missile's corner offset, so it is used as it stands at launch.
        ZeVector3 mStart;
        ZeVector3 mEnd;
    };

    static cResMan sResMan;

    Launch mLaunch[kMissileNum];
    u32 mLaunchStep = 0;  // 0 waiting, 1-4 the next missile, 5 the motion's end
    // Frames left until the next missile: 4 before the first, then 3 between missiles.
    f32 mLaunchTime = 0.0f;
    // Raised by `fire`, lowered by `onEquip` or at the end of the launch motion.
    u8 mIsLaunchReq = 0;
};
