#pragma once
// Packed colours 0xAARRGGBB, their float conversions and the named colour constants.
#include "ZeTypes.h"

using ZeColor = u32;

struct ZeColorF {
    f32 r = 0, g = 0, b = 0, a = 0;
};

/// Channels above 1 give 255; others are scaled by 255 and truncated toward zero (low 8 bits kept).
ZeColor packColor(f32 r, f32 g, f32 b, f32 a);
ZeColor packColor(const ZeColorF& color);
/// Each channel times the float nearest 1/255.
ZeColorF unpackColor(ZeColor color);

// Named colours, opaque from the start of the program.
extern ZeColor gZeColorRed, gZeColorGreen, gZeColorBlue, gZeColorMagenta, gZeColorMagenta2, gZeColorCyan,
    gZeColorYellow, gZeColorWhite, gZeColorBlack, gZeColorGray, gZeColorSilver, gZeColorDarkGray,
    gZeColorDarkGreen, gZeColorDarkBlue, gZeColorDarkRed, gZeColorDarkOrange, gZeColorDarkCyan,
    gZeColorOrange, gZeColorDeepPink, gZeColorSkyBlue, gZeColorRoyalBlue, gZeColorMidnightBlue,
    gZeColorIndigo, gZeColorNavy, gZeColorBrown, gZeColorCrimson, gZeColorForestGreen, gZeColorSeaGreen;

/// Limit vectors that bounding boxes start from: every component the largest finite float, and its negative.
extern const f32 gZeVectorMax[3];
extern const f32 gZeVectorMin[3];
