#pragma once
// The cluster bomb: a carrier that flies straight for its lifetime and bursts into swarms of falling,
// bouncing and homing bomblets of the same class; every member explodes into a blast at its first contact.
#include "cShellResSets.h"
#include "uShellEffect.h"

/// The carrier's flight and its swarms.
struct cShellA8BurstParam {
    u8 mReserved[2];  // the creator's own bytes
    u16 mBurstAngle;  // degrees of the cone around straight down
    u8 mFallNum;
    u8 mBounceNum;
    u8 mHomingNum;  // only with a target record
    f32 mCarrierLife;
    f32 mCarrierSpeed;
    f32 mCarrierAccel;
    f32 mCarrierRadius;
    u16 mChildLifeMin;
    u16 mChildLifeMax;
    f32 mChildSpeedMin;
    f32 mChildSpeedMax;
    f32 mChildAccel;
    f32 mChildRadius;
    f32 mBounceGap;
};

/// What the homing bomblets home on.
struct cShellA8TargetParam {
    ZeVector3 mHomingPos;
    cUnit* mpTargetUnit;  // not owned; dropped once neither created nor alive
    u8 mTargetJoint;
    u8 mTurnRate;     // degrees a homing step
    u8 mConeAngle;    // degrees
    u8 mAimInterval;  // frames between updates of the target point
    u16 mHomingDelayMin;
    u16 mHomingDelayMax;
    f32 mUnused;
};

class uShellEffectA8 : public uShellEffect {
    ZE_CLASS(uShellEffectA8, uShellEffect)
public:
    enum Type : u8 { TypeCarrier = 0, TypeBounce = 2, TypeHoming = 3, TypeFall = 5 };
    static constexpr u32 kHitEffect = 0x0300002A;
    static constexpr u32 kBurstEffect = 0x0500004E;
    static constexpr s32 kBurstSound = 2;
    static constexpr s32 kFlightSound = 3;
    static constexpr s32 kImpactSound = 4;
    static constexpr f32 kSecondBlastLift = 30.0f;
    static const cShellA8BurstParam kDefaultBurst;
    static const cShellA8TargetParam kDefaultTarget;

    /// The record constructor's steps with the default records at (0, 1, 0) along (0, 3, 1).
    uShellEffectA8();
    /// A carrier (type 0) with copies of the records; without a burst record the set-up fails.
    uShellEffectA8(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group,
                   const cShellA8BurstParam* burst, const cShellA8TargetParam* target);
    /// A shot of `type` without records, playing its flight sound; a carrier (type 0) fails its set-up.
    uShellEffectA8(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group, f32 radius,
                   f32 life, f32 speed, f32 acceleration, bool isEffect, u8 type);
    /// A bouncing bomblet (type 2) keeping `radius` + `gap` from the surfaces.
    uShellEffectA8(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group, f32 radius,
                   f32 life, f32 speed, f32 acceleration, f32 gap, bool isEffect);
    /// A homing bomblet (type 3) with a copy of `target`; without one the set-up fails.
    uShellEffectA8(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group, f32 radius,
                   f32 life, f32 speed, f32 acceleration, const cShellA8TargetParam* target, bool isEffect);
    /// Frees the record copies and stops the flight sound.
    ~uShellEffectA8() override;

    static bool requestResources();
    static void releaseResources();

    void move3() override;
    void fetchForce() override;
    bool isReady() override;
    bool moveShell() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    cShellA8BurstParam* mpBurst = nullptr;    // owned work block, the carrier's
    cShellA8TargetParam* mpHoming = nullptr;  // in the carrier's block, or a block of its own
    f32 mLifeTimer = 0.0f;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
    f32 mBounceReach = 0.0f;
    f32 mHomingDelay = 0.0f;
    f32 mAimTimer = 0.0f;
    bool mIsHoming = false;

private:
    bool setup(const ZeVector3& pos, const ZeVector3& dir, cUnit* owner, cUnit* group, f32 radius, f32 life,
               f32 speed, f32 acceleration, bool isEffect);
    bool copyRecords(const cShellA8BurstParam* burst, const cShellA8TargetParam* target);
    void clearMotion(bool keepReach);
    void dropDeadTarget();
    void updateTargetPoint();
    void homingStep();
    ZeVector3 bounce(const ZeVector3& from, const ZeVector3& to);
    void burst();
    void spawnBlast(const ZeVector3& pos);
    rSoundRequest* getSound() const;

    cShellResHold mHold;
};
