#pragma once
// The blast: an explosion shell with one attack shape from a row of its creator's blast table.
#include "cHitParam.h"
#include "uShellEffect.h"

/// A blast row: the attack values, then the blast's frames, radius, speed and acceleration.
struct cShellA3Param {
    cHitParamRecord mParam;
    f32 mMoveTimer;  // frames
    f32 mHitRadius;  // centimetres, unless the constructor overrides it
    f32 mSpeed;      // centimetres a frame
    f32 mAcceleration;
    u32 mSoundLevel;  // not read by the blast
};
static_assert(sizeof(cShellA3Param) == 64, "the blast row's sixteen words");

class uShellEffectA3 : public uShellEffect {
    ZE_CLASS(uShellEffectA3, uShellEffect)
public:
    static constexpr f32 kOwnRadius = -1.0f;

    uShellEffectA3() = default;
    /// A blast of `type` from `start` toward `target` with the values of `row`; `radius` -1 keeps the row's.
    uShellEffectA3(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                   const cShellA3Param* row, u8 type, u8 synchroMask, u8 isChain, f32 radius);

    ZeVector3 mTarget;
    cUnit* mpGroup = nullptr;              // not owned
    const cShellA3Param* mpRow = nullptr;  // not owned
    u8 mSynchroMask = 0;
    u8 mIsChain = 0;
    f32 mRadius = 50.0f;
    f32 mMoveTimer = 60.0f;
    f32 mSpeed = 0.0f;
    f32 mAcceleration = 0.0f;
};
