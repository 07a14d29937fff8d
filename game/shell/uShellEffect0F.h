#pragma once
// The homing missile drawn as an effect: a body and trail list, a looping flight sound and one capsule that
// turns toward a target at a limited rate for a fixed flight time, then flies on straight while its body
// dies out; a hit bursts into a cluster of explosions.
#include "cShellResSets.h"
#include "uShellEffect.h"

/// A row of the missile's table: the shell values, then how it turns toward its target.
struct cShell0FParam : cShellParam {
    u32 mUnused;
    f32 mTurnRate;   // degrees a turn step
    f32 mConeAngle;  // degrees
};

class uShellEffect0F : public uShellEffect {
    ZE_CLASS(uShellEffect0F, uShellEffect)
public:
    static constexpr u32 kTypeNum = 4;

    /// A type-0 missile at the origin along +Z aimed at (0, 0, 100).
    uShellEffect0F();
    /// A missile of `type` from `start` along `dir` toward `target` or joint `targetJoint` of `targetUnit`;
    /// kills itself when the set-up fails (a type past the table included).
    uShellEffect0F(const ZeVector3& start, const ZeVector3& dir, const ZeVector3& target, cUnit* targetUnit,
                   s32 targetJoint, cUnit* owner, cUnit* group, u8 type);
    /// Stops the flight sound.
    ~uShellEffect0F() override;

    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    static const cShell0FParam& getRow(u8 type);

    /// The base's, then a target that is neither created nor alive is dropped.
    void move3() override;
    void fetchForce() override;
    bool isReady() override;
    bool moveShell() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    /// Flight over: the body is finishing.
    bool isFlyEnd() const { return (getRno() >> 16 & 0xFF) != 0; }
    /// Struck something: stays where it is.
    bool isHit() const { return (getRno() >> 24 & 0xFF) != 0; }

    cUnit* mpTarget = nullptr;  // not owned
    s32 mTargetJoint = 0;
    ZeVector3 mAimPos;
    f32 mFlyTimer = 0.0f;
    ZeVector3 mFlyDir;
    f32 mTurnTimer = 1.0f;

private:
    bool setup(const ZeVector3& start, const ZeVector3& dir, const ZeVector3& target, cUnit* targetUnit,
               s32 targetJoint, cUnit* owner, cUnit* group, u8 type);
    void setFlyEnd() { setRno(getRno() | 0x00010000u); }
    void setHit() { setRno(getRno() | 0x01000000u); }
    void dropDeadTarget();
    /// The aim point from the target's joint or position.
    void aimAtTarget();
    /// Stops the flight sound and plays the impact at `pos`.
    void playImpact(const ZeVector3& pos);

    cShellResHold mHold;
};
