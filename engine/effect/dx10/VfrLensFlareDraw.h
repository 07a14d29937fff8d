#pragma once
// Lens flare generators of the variable-frame-rate effects (draw code 7): each live particle projected to the
// screen and drawn as a chain of screen rectangles along the line through the screen centre, faded by
// distance, view angle and the screen's edges.
#if ZE_DX10
#include "uEffectVFR.h"

/// The flare element position along the line from the light (x, y) through the centre of a w x h screen:
/// 0 at the light, 0.5 at the centre, 1 at the mirrored point.
inline void vfrFlarePoint(f32 k, f32 x, f32 y, f32 w, f32 h, f32& outX, f32& outY) {
    outX = k * (w - x) + (1.0f - k) * x;
    outY = k * (h - y) + (1.0f - k) * y;
}
/// The fade of a light at (x, y) on a w x h screen by its overshoot past the edges within `margin` pixels,
/// the two directions multiplied; its diagonal position (the mean of the two screen fractions) in `q`.
f32 vfrFlareEdgeFade(f32 x, f32 y, f32 w, f32 h, f32 margin, f32& q);

void vfrDrawLensFlares(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawLensFlaresLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
#endif
