/*
 * Converts colours between RGB and HSL. The way back to RGB reads one piecewise curve three times,
 * shifted by two sextants per channel, and both directions share one hue wrap.
 */
#include "ZeHsl.h"

namespace {

f32 sextantValue(f32 m1, f32 m2, f32 h) {
    if (h < 1.0f)
        return m1 + (m2 - m1) * h;
    if (h < 3.0f)
        return m2;
    if (h < 4.0f)
        return m1 + (m2 - m1) * (4.0f - h);
    return m1;
}

// Corrects by a single turn, so h must lie in [-6, 12).
f32 wrapSextant(f32 h) {
    if (h < 0.0f)
        return h + 6.0f;
    if (h >= 6.0f)
        return h - 6.0f;
    return h;
}

}  // namespace

void rgbToHsl(ZeHsl& out, f32 r, f32 g, f32 b, f32 alpha) {
    const f32 hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const f32 lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
    out.a = alpha;
    out.l = (hi + lo) * 0.5f;
    // Greys leave here because delta would be 0, and for white so would 2 - hi - lo.
    if (hi == lo) {
        out.s = 0.0f;
        out.h = 0.0f;
        return;
    }
    const f32 delta = hi - lo;
    out.s = out.l < 0.5f ? delta / (hi + lo) : delta / (2.0f - hi - lo);
    f32 h;
    // With red highest the hue can be negative: magenta (1, 0, 1) gives -1, which wraps to 5.
    if (r == hi)
        h = (g - b) / delta;
    else if (g != hi)
        h = (r - g) / delta + 4.0f;
    else
        h = (b - r) / delta + 2.0f;
    out.h = wrapSextant(h);
}

ZeColorF hslToRgb(const ZeHsl& hsl) {
    if (hsl.s == 0.0f)
        return {hsl.l, hsl.l, hsl.l, hsl.a};
    const f32 m2 = hsl.l <= 0.5f ? hsl.l * (1.0f + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
    const f32 m1 = 2.0f * hsl.l - m2;
    // For h = 0, red reads the curve at 2 and gets m2; green at 0 and blue at 4 get m1.
    return {sextantValue(m1, m2, wrapSextant(hsl.h + 2.0f)), sextantValue(m1, m2, hsl.h),
            sextantValue(m1, m2, wrapSextant(hsl.h - 2.0f)), hsl.a};
}
