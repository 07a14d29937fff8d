// The device size of a Direct3D 9 texture.
#include "cTransTexture.h"

namespace {

constexpr u32 fourCC(char a, char b, char c, char d) {
    return u32(u8(a)) | u32(u8(b)) << 8 | u32(u8(c)) << 16 | u32(u8(d)) << 24;
}

/// The smallest power of two (below 2^16) not smaller than `side`; larger sides stay.
u32 roundUpPow2(u32 side) {
    for (u32 k = 0; k < 16; ++k) {
        if ((1u << k) >= side)
            return 1u << k;
    }
    return side;
}

}  // namespace

cTrans::TextureBase::SurfaceSize cTrans::TextureBase::surfaceSize(u32 width, u32 height, u32 mipCount,
                                                                  u32 format, bool pow2) {
    const bool block = format == fourCC('D', 'X', 'T', '1') || format == fourCC('D', 'X', 'T', '3') ||
                       format == fourCC('D', 'X', 'T', '5');
    if (!pow2 || (mipCount == 1 && !block))
        return {width, height};
    return {roundUpPow2(width), roundUpPow2(height)};
}
