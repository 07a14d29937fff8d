/*
 * Evaluates a keyed float track: evalKeyTrack finds the two keys around a frame, and
 * evalKeySegment applies the earlier key's interpolation, solving Bezier segments numerically.
 */
#include "ZeKeyTrack.h"

#include "ZeCubic.h"

namespace {

f64 horner(const ZeCubic& c, f64 u) { return ((f64(c.a) * u + c.b) * u + c.c) * u + c.d; }

constexpr u32 kBisections = 21;

}  // namespace

f32 evalKeySegment(const ZeKeyRecord& k0, const ZeKeyRecord& k1, f32 frame, f32 defaultValue) {
    const f32 span = k1.frame - k0.frame;
    switch (k0.interpolation) {
    case kZeKeyDefault:
        return defaultValue;
    case kZeKeyStep:
        return k0.value;
    case kZeKeyLinear:
        return k0.value + (frame - k0.frame) / span * (k1.value - k0.value);
    case kZeKeyBezier: {
        const ZeCubic x = bezierCoefficients(k0.frame, k0.frame + k0.rtanx, k1.frame + k1.ltanx, k1.frame);
        const ZeCubic y = bezierCoefficients(k0.value, k0.value + k0.rtany, k1.value + k1.ltany, k1.value);
        // The curve is parametric, so the u where x(u) meets the frame is searched first; this
        // needs x to rise along the segment. 21 halvings leave an interval of 2^-21, whose
        // midpoint goes into y.
        f64 lo = 0.0, hi = 1.0;
        for (u32 n = 0; n < kBisections; ++n) {
            const f64 mid = (lo + hi) * 0.5;
            if (frame > horner(x, mid))
                lo = mid;
            else
                hi = mid;
        }
        return f32(horner(y, (lo + hi) * 0.5));
    }
    case kZeKeyHermite: {
        // The slopes are per frame while the parameter runs from 0 to 1, hence the scaling by
        // span.
        const ZeCubic h = hermiteCoefficients(k0.right, k0.rtany * span, k1.left, k1.ltany * span);
        return f32(horner(h, (frame - k0.frame) / span));
    }
    default:
        return 0.0f;
    }
}

f32 evalKeyTrack(const ZeKeyRecord* keys, u32 count, f32 frame, f32 defaultValue) {
    const u32 i = findKeySegment(
        count, [keys](u32 k) { return keys[k].frame; }, frame);
    // An empty track also ends here, before a key is read.
    if (i == 0)
        return defaultValue;
    if (i == count)
        return keys[count - 1].value;
    // Here keys[i - 1].frame <= frame < keys[i].frame, so the segment's span is above zero.
    return evalKeySegment(keys[i - 1], keys[i], frame, defaultValue);
}
