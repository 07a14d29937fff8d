#pragma once
// The mech laser rifle: normal or charged beams that heat its gauge.
#include "sNetwork.h"
#include "uWeapon.h"

class uWp42 : public uWeapon {
    ZE_CLASS(uWp42, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp42();
    ~uWp42() override;
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    /// Makes the attack records of its online shots known to the other machines.
    void onNetCreate() override;
    void onDrop() override;
    void onEquip() override;
    /// Charge start, the charge while the trigger is held, and the release and recovery after the shot.
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override;
    /// A normal or charged beam; its heat is added also when no beam could be made.
    void fire() override;
    void fireMuzzle() override;
    void onChargeCancel() override;
    void cancelCharge() override;
    void playSoundHookA() override { playClassSe(8); }
    void playSoundHookB() override { playClassSe(9); }
    void playSoundHookD() override { playClassSe(4); }
    void setHitEnable(bool enable, u32 mode) override { setMechHitEnable(kMechAttack, enable, mode); }
    bool isOverHeat() const override { return mIsOverHeat; }
    void coolDown() override { coolGauge(mOverHeatGage, mIsOverHeat); }
    u32 getHeldEffectId() const override { return 0x0500015A; }

    enum ShotState : u8 { ShotIdle, ShotReleased, ShotRecovering };
    static constexpr f32 kChargedTime = 60.0f;  // frames of `mFTimer1`
    static constexpr f32 kRecoverTime = 60.0f;

    static cResMan sResMan;

    u8 mShotState = ShotIdle;
    bool mIsOverHeat = false;
    u8 mIsChargeSe = 0;      // sounds 11 and 12 play
    u8 mIsFullChargeSe = 0;  // sounds 13, 14 and 21 play
    f32 mRecoverTimer = 0.0f;
    f32 mOverHeatGage = 0.0f;

private:
    /// The effect variant of the charge start: not local or not a soldier's.
    bool isNotLocalSoldier() const { return mControlStatus != ControlPlayer || mOwnerKind != OwnerHuman; }
    /// The effect variant of the full charge and the muzzle flash: online as well.
    bool isChargeRemote() const { return sNetwork::isOnlinePlay() || isNotLocalSoldier(); }
    void startMotion(u32 motion, f32 blend = 0.0f) { setMotion(0, motion, blend, 0.0f, mBaseMotSpd, 0); }
};
