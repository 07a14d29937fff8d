#pragma once
// Piecewise-linear curves over a fraction 0..1, as the distance, directional and speaker curves store them.
#include "ZeTypes.h"

/// One point: the fraction (of the maximum distance, or of half a turn) and the value there.
struct SoundCurvePoint {
    f32 mFraction;
    f32 mValue;
};
static_assert(sizeof(SoundCurvePoint) == 8);

/// The value at fraction `t`, walking from (0, `startValue`) over the points (ascending fractions) towards
/// (1, `endValue`). A point whose fraction equals `t` is passed over, so the value comes from it towards the
/// next one.
f32 soundCurveWalk(const SoundCurvePoint* points, u32 count, f32 startValue, f32 endValue, f32 t);

/// Whether a point moves the curve enough to keep when baking: at least `step` away along the curve (the
/// fraction difference times `scale`) or 0.00001 in value from the last kept point.
bool soundCurveKeeps(const SoundCurvePoint& last, f32 fraction, f32 value, f32 scale, f32 step);
