#pragma once
// The fixed beam gun: mounted beside its mech, one long laser swept down and up.
#include "uWeapon.h"

class uWp4A : public uWeapon {
    ZE_CLASS(uWp4A, uWeapon)
public:
    static const cWeaponParam kParam[cWeaponParam::RecordNum];

    uWp4A();
    ~uWp4A() override;
    u8 getBeamGunKind() const override { return BeamGunFixed; }
    void registerProperties(ZePropertyList& list) override;
    bool bindResources() override;
    static bool requestResources();
    void initRoutine() override;
    void update() override;
    void beforeJointUpdate() override;
    void afterTransform() override;
    void onEquip() override;
    void updateHeldIdle() override;
    void beginSustainedShot() override;
    void updateSustainedShot() override;
    void finishSustainedShot() override;
    void fire() override;

    /// The unmounted barrel: joint 2 pitched toward the holder's target within -15 to +10 degrees.
    void holdAim();
    /// One step of the cut sweep: down, up, `mTimer0` times, then back to the centre.
    void cutSweep();
    /// The mounted aim from joint 2 toward the holder's shoot target.
    void mountedAim();

    static constexpr u32 kBaseJoint = 2;
    static constexpr u32 kMuzzleJoint = 13;

    static cResMan sResMan;

    bool mIsMount = false;  // mounted beside a mech of `mId` 0x42
    u8 mChargeRno = 0;      // the shot's step, 0 to 1
    ZeQuaternion mQuatOrig = ZeQuaternion::identity();
    ZeQuaternion mAimQuatLocal = ZeQuaternion::identity();
    ZeQuaternion mCutQuatLocal = ZeQuaternion::identity();  // joint 2 during the sweep
    bool mIsCutLaser = false;
    ZeVector3 mLowerCutVec;
    ZeVector3 mUpperCutVec;
    u8 mCutRno = 0;          // the sweep's step, 0 to 3
    bool mIsMotion = false;  // the closing motion after a shot plays
};
