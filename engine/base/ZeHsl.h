#pragma once
// HSL colours for user-interface code; hue in sextants (0 red, 2 green, 4 blue).
#include "ZeColor.h"

struct ZeHsl {
    f32 h = 0;  // 0 <= h < 6
    f32 s = 0;
    f32 l = 0;
    f32 a = 0;
};

/// Channels in [0, 1]; alpha is copied unchanged.
void rgbToHsl(ZeHsl& out, f32 r, f32 g, f32 b, f32 alpha);
ZeColorF hslToRgb(const ZeHsl& hsl);
