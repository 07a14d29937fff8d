#include "SoundCurve.h"

#include <cmath>

// Linear between the points around `t`, with the start value standing at 0 and the end value at 1. The
// points are in rising order of fraction; callers give a `t` below 1.
f32 soundCurveWalk(const SoundCurvePoint* points, u32 count, f32 startValue, f32 endValue, f32 t) {
    SoundCurvePoint previous{0.0f, startValue};
    SoundCurvePoint next{1.0f, endValue};
    for (u32 i = 0; i < count; ++i) {
        if (points[i].mFraction > t) {
            next = points[i];
            break;
        }
        previous = points[i];
    }
    return previous.mValue +
           (t - previous.mFraction) / (next.mFraction - previous.mFraction) * (next.mValue - previous.mValue);
}

bool soundCurveKeeps(const SoundCurvePoint& last, f32 fraction, f32 value, f32 scale, f32 step) {
    return std::fabs(fraction - last.mFraction) * scale >= step || std::fabs(value - last.mValue) >= 0.00001f;
}
