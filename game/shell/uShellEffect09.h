#pragma once
// The swarm missile: an effect-only homing shell flown in timed phases that ramp its speed and turn limit,
// drawn by itself as a curved ribbon of sprites through the last positions it passed.
#include "cShellResSets.h"
#include "uShellEffect.h"

class rEffectAnimation;
class rTexture;

/// A row of the missile's table: the shell values, then the top speed and the first phase's homing.
struct cShell09Param : cShellParam {
    f32 mMaxSpeed;          // centimetres a frame after the ramp
    f32 mTurnRate;          // degrees a frame at full ramp
    f32 mConeAngle;         // degrees
    f32 mRetargetInterval;  // frames
    f32 mHomingDelay;       // frames
    f32 mRampTime;          // frames
};

/// The odd-numbered extra phases of a type.
struct cSwarmPhaseParam {
    f32 mAddFrames;
    f32 mTurnRate;
    f32 mConeAngle;
    f32 mAddRetargetInterval;
};

/// How a trail looks and fades.
struct cTrailStyleParam {
    f32 mFadeRate;     // opacity a frame
    f32 mEffectTimer;  // the engine effect timer at the start
    u32 mAnimEntry;
    f32 mSpriteSize;
    f32 mFifth;
};

class uShellEffect09 : public uShellEffect {
    ZE_CLASS(uShellEffect09, uShellEffect)
public:
    static constexpr u32 kTypeNum = 4;
    static constexpr u32 kTrailNum = 20;
    static constexpr const char* kTrailTexture = "effect\\hv81\\hv8100_BM";
    static constexpr const char* kTrailAnim = "effect\\hv81\\hv8100";
    enum MoveState : u8 { MoveStart, MoveFlight, MoveHit, MoveSpent };

    /// A type-0 missile at the origin along +Z aimed at (0, 0, 1).
    uShellEffect09();
    /// A missile of `type` from `start` along `dir` toward `target` or joint `targetJoint` of `targetUnit`;
    /// kills itself when the set-up fails (a type past the table included).
    uShellEffect09(const ZeVector3& start, const ZeVector3& target, const ZeVector3& dir, cUnit* targetUnit,
                   s32 targetJoint, cUnit* owner, cUnit* group, u8 type);
    /// Stops the loop sound and lets go of the trail's texture and animation.
    ~uShellEffect09() override;

    /// The one set of types 0-3; true and nothing loaded for another type.
    static bool requestResources(u8 type);
    static void releaseResources(u8 type);
    static const cShell09Param& getRow(u8 type);
    static const cSwarmPhaseParam& getPhase(u8 type);
    static const cTrailStyleParam& getStyle(u8 style);
    /// ARGB of a trail colour; the first past the table.
    static u32 getTrailColor(u8 color);

    /// The base's, a dead target dropped, then the shot report while flying offline.
    void move3() override;
    /// The ribbon through the trail points.
    void draw(cTrans* context) override;
    void fetchForce() override;
    bool isReady() override;
    bool moveShell() override;
    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override;
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override;

    MoveState getMoveState() const { return MoveState((getRno() >> 8) & 0xFF); }
    /// Calls `sprite` (from, to) for every sprite of the ribbon; the number placed.
    template <class F>
    u32 forEachSprite(F&& sprite) const;

    rTexture* mpTrailTexture = nullptr;  // one reference each
    rEffectAnimation* mpTrailAnim = nullptr;
    u8 mTrailStyle = 0;
    u8 mTrailColor = 0;
    f32 mMoveTimer = 0.0f;
    f32 mRampTimer = 0.0f;
    f32 mFade = 1.0f;
    u32 mPointCount = 0;
    cUnit* mpTarget = nullptr;  // not owned
    s32 mTargetJoint = 0;
    ZeVector3 mTargetPos;
    bool mIsHoming = false;
    f32 mRetargetTimer = 0.0f;
    f32 mHomingDelay = 0.0f;
    f32 mWobbleTimer = 0.0f;
    u8 mPhaseCount = 0;
    f32 mTurnRate = 0.0f;
    f32 mConeAngle = 0.0f;
    f32 mRetargetInterval = 0.0f;
    ZeVector3 mTrailPoints[kTrailNum];  // newest first
    f32 mPointTimer = 0.0f;

private:
    bool setup(const ZeVector3& start, const ZeVector3& target, const ZeVector3& dir, cUnit* targetUnit,
               s32 targetJoint, cUnit* owner, cUnit* group, u8 type);
    void setMoveState(MoveState state) { setRno((getRno() & ~0xFF00u) | u32(state) << 8); }
    void flyStep();
    /// Out of the hit system and spent.
    void endFlight();
    /// Starts the next phase; false when none is left.
    bool nextPhase();
    void veer(const ZeVector3& around);
    void pushTrailPoint();
    void dropDeadTarget();
    void refreshTarget();
    /// False once the fade has run out.
    bool fadeTrail();
    void stopLoopSound();
    void playImpactSound(const ZeVector3& pos);

    cShellResHold mHold;
};

template <class F>
u32 uShellEffect09::forEachSprite(F&& sprite) const {
    const u32 n = mPointCount < kTrailNum ? mPointCount : kTrailNum;
    u32 placed = 0;
    for (u32 i = 0; i + 1 < n; ++i) {
        // A window of four points around the segment; with three points the last segment's window starts at
        // point 0 instead of before it. Slots past the count hold older positions.
        u32 a = i == 0 ? 0 : (i == n - 2 ? 2 : 1);
        if (a > i)
            a = i;
        const ZeVector3* p = &mTrailPoints[i - a];
        const ZeVector3 c1 = p[0] * (-11.0f / 6.0f) + p[1] * 3.0f + p[2] * -1.5f + p[3] * (1.0f / 3.0f);
        const ZeVector3 c2 = p[0] + p[1] * -2.5f + p[2] * 2.0f + p[3] * -0.5f;
        const ZeVector3 c3 = p[0] * (-1.0f / 6.0f) + p[1] * 0.5f + p[2] * -0.5f + p[3] * (1.0f / 6.0f);
        ZeVector3 last = mTrailPoints[i];
        for (f32 b = 0.1f; b < 1.0f; b += 0.1f) {
            const f32 t = f32(a) + b;
            const ZeVector3 next = p[0] + c1 * t + c2 * (t * t) + c3 * (t * t * t);
            sprite(last, next);
            last = next;
            ++placed;
        }
        sprite(last, mTrailPoints[i + 1]);
        ++placed;
    }
    return placed;
}
