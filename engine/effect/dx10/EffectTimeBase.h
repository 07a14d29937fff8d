#pragma once
// The time base of the frame-rate-free effect units: steps owed per frame at the effect's own rate.
#if ZE_DX10
#include "ZeTypes.h"

/// The main system's frame rate; 60 without one.
f32 effectGameFps();
/// Steps per frame of an effect stepping at `baseFps`: `baseFps` / the game's rate × `coef` × `deltaTime`.
f32 effectStepRate(f32 baseFps, f32 coef, f32 deltaTime);

struct EffectTimeStep {
    u64 mSteps = 0;        // whole steps of this frame, before the caller narrows them to its counter
    f32 mFraction = 0.0f;  // what is left of the accumulator: the drawing's interpolation fraction
};

/// One frame of the accumulator `acc`. With a restart pending the frame runs its whole steps plus
/// `loopFrame` − 1; otherwise `rate` is added, and at a rate of exactly 1 a fraction is pulled back toward 1
/// by `restoration` without passing it. A negative or broken accumulator owes nothing.
EffectTimeStep effectAdvanceTime(f32 acc, f32 rate, f32 restoration, bool isRestartPending, u32 loopFrame);
#endif
