/*
 * Converts colours between four floats and one 32-bit word with alpha in the top byte, then red,
 * green and blue. Both packing overloads end in packChannel, which turns one float into one byte.
 * The file also defines the named colours and the largest and lowest float triples.
 */
#include "ZeColor.h"

#include <limits>

namespace {

u32 packChannel(f32 value) {
    // Only the upper end is clamped: 0.5 gives 127, while -0.5 gives -127, whose low 8 bits are
    // 129.
    if (value > 1.0f)
        return 255u;
    // Truncation toward zero keeps its low 8 bits; values no integer can hold (and NaN) give 0.
    const f32 scaled = value * 255.0f;
    // The test comes before the cast because converting an out-of-range float to an integer is
    // undefined; NaN fails the comparison too.
    return scaled > -2147483648.0f ? u32(s32(scaled)) & 0xFFu : 0u;
}

constexpr f32 kInv255 = 0.003921569f;

}  // namespace

ZeColor packColor(f32 r, f32 g, f32 b, f32 a) {
    // For example, (1, 0.5, 0, 1) packs to 0xFFFF7F00.
    return (packChannel(a) << 24) | (packChannel(r) << 16) | (packChannel(g) << 8) | packChannel(b);
}

ZeColor packColor(const ZeColorF& color) { return packColor(color.r, color.g, color.b, color.a); }

// Each byte is scaled by about 1/255, so 0xFFFF8C00 gives red 1, green about 0.549, blue 0 and
// alpha 1.
ZeColorF unpackColor(ZeColor color) {
    return ZeColorF{f32((color >> 16) & 0xFF) * kInv255, f32((color >> 8) & 0xFF) * kInv255,
                    f32(color & 0xFF) * kInv255, f32(color >> 24) * kInv255};
}

// Opaque from the first instruction on, so static initialisers of other files may read them.
#define ZE_NAMED_COLOR(name, rgb) constinit ZeColor name = 0xFF000000u | (rgb);

// The macro adds the alpha byte, so 0xFF0000 is stored as 0xFFFF0000.
ZE_NAMED_COLOR(gZeColorRed, 0xFF0000)
ZE_NAMED_COLOR(gZeColorGreen, 0x00FF00)
ZE_NAMED_COLOR(gZeColorBlue, 0x0000FF)
ZE_NAMED_COLOR(gZeColorMagenta, 0xFF00FF)
ZE_NAMED_COLOR(gZeColorMagenta2, 0xFF00FF)
ZE_NAMED_COLOR(gZeColorCyan, 0x00FFFF)
ZE_NAMED_COLOR(gZeColorYellow, 0xFFFF00)
ZE_NAMED_COLOR(gZeColorWhite, 0xFFFFFF)
ZE_NAMED_COLOR(gZeColorBlack, 0x000000)
ZE_NAMED_COLOR(gZeColorGray, 0x808080)
ZE_NAMED_COLOR(gZeColorSilver, 0xC0C0C0)
ZE_NAMED_COLOR(gZeColorDarkGray, 0x404040)
ZE_NAMED_COLOR(gZeColorDarkGreen, 0x006400)
ZE_NAMED_COLOR(gZeColorDarkBlue, 0x00008B)
ZE_NAMED_COLOR(gZeColorDarkRed, 0x8B0000)
ZE_NAMED_COLOR(gZeColorDarkOrange, 0xFF8C00)
ZE_NAMED_COLOR(gZeColorDarkCyan, 0x008B8B)
ZE_NAMED_COLOR(gZeColorOrange, 0xFFA500)
ZE_NAMED_COLOR(gZeColorDeepPink, 0xFF1493)
ZE_NAMED_COLOR(gZeColorSkyBlue, 0x87CEEB)
ZE_NAMED_COLOR(gZeColorRoyalBlue, 0x4169E1)
ZE_NAMED_COLOR(gZeColorMidnightBlue, 0x191970)
ZE_NAMED_COLOR(gZeColorIndigo, 0x4B0082)
ZE_NAMED_COLOR(gZeColorNavy, 0x000080)
ZE_NAMED_COLOR(gZeColorBrown, 0xA52A2A)
ZE_NAMED_COLOR(gZeColorCrimson, 0xDC143C)
ZE_NAMED_COLOR(gZeColorForestGreen, 0x228B22)
ZE_NAMED_COLOR(gZeColorSeaGreen, 0x2E8B57)

#undef ZE_NAMED_COLOR

const f32 gZeVectorMax[3] = {std::numeric_limits<f32>::max(), std::numeric_limits<f32>::max(),
                             std::numeric_limits<f32>::max()};
// Negated max, because numeric_limits min() for floats is the smallest positive normal value, not
// the lowest.
const f32 gZeVectorMin[3] = {-std::numeric_limits<f32>::max(), -std::numeric_limits<f32>::max(),
                             -std::numeric_limits<f32>::max()};
