#pragma once
// The energy bolt: an effect-only shot at a target unit's joint.
#include "cShellResSets.h"
#include "uShellEffect.h"

/// A row of the bolt's table: the shell values, then how it turns toward its target.
struct cShell04Param : cShellParam {
    f32 mTurnRate;          // degrees a flight step
    f32 mConeAngle;         // degrees
    f32 mRetargetInterval;  // frames
};

class uShellEffect04 : public uShellEffect {
    ZE_CLASS(uShellEffect04, uShellEffect)
public:
    static constexpr u32 kTypeNum = 9;
    static constexpr u8 kLoopTypeFirst = 6;  // types 6 to 8 carry a looping sound

    /// A type-0 shot from the origin toward (0, 0, 1) without a target.
    uShellEffect04();
    /// A shot of `type` from `start` toward `target`, chasing joint `targetJoint` of `targetUnit`.
    uShellEffect04(const ZeVector3& start, const ZeVector3& target, cUnit* targetUnit, s32 targetJoint,
                   cUnit* owner, cUnit* group, u8 type);
    /// Stops the loop sound of types 6 to 8.
    ~uShellEffect04() override;

    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    /// The row of `type`; the first row past the table.
    static const cShell04Param& getRow(u8 type);

    /// The base's, then a target that is neither created nor alive is dropped.
    void move3() override;
    void fetchForce() override;
    bool isReady() override;
    /// The first frame waits; then `moveHoming`.
    bool moveShell() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;
    /// The flight step: the time, the hit of the last pass, the turn toward the target, the move and water.
    virtual bool moveHoming();

    cUnit* mpTarget = nullptr;  // not owned
    s32 mTargetJoint = 0;
    ZeVector3 mTargetPos;
    f32 mMoveTimer = 0.0f;
    bool mIsHoming = false;
    f32 mRetargetTimer = 0.0f;
    u8 mFlightState = 0;

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, cUnit* targetUnit, s32 targetJoint,
               cUnit* owner, cUnit* group, u8 type);
    void dropDeadTarget();
    void refreshTarget();
    void stopLoopSound();
    /// The impact's water sound, then the group's impact sound.
    void playImpact(const ZeVector3& pos, bool underWater);

    cShellResHold mHold;
};
