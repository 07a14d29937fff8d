// Texture file format codes on the Direct3D 10 device: Direct3D 9 codes mapped to DXGI numbers.
#include "rTexture.h"

namespace {

/// The bits a DXGI format really stores per texel, outside the block formats; 0 for formats whose texels
/// are not stored one by one (packed pairs, one bit per texel, blocks) and for unknown numbers.
u32 realBitsPerPixel(u32 format) {
    if (format >= 1 && format <= 4)
        return 128;
    if (format >= 5 && format <= 8)
        return 96;
    if (format >= 9 && format <= 22)
        return 64;
    if ((format >= 23 && format <= 47) || format == 67 || (format >= 87 && format <= 93))
        return 32;
    if ((format >= 48 && format <= 59) || format == 85 || format == 86)
        return 16;
    if (format >= 60 && format <= 65)
        return 8;
    return 0;
}

}  // namespace

u32 rTexture::texelBits(u32 format) {
    switch (format) {
    case 2:
        return 128;
    case 10:
    case 12:
    case 13:
    case 16:
        return 64;
    case 51:
    case 54:
    case 55:
    case 56:
    case 85:
    case 86:
        return 16;
    case 65:
    case 74:
    case 77:
    case 83:
        return 8;
    case 71:
    case 80:
        return 4;
    default:
        return 32;
    }
}

u32 rTexture::blockBytes(u32 format) {
    switch (format) {
    case 71:
    case 80:
        return 8;
    case 74:
    case 77:
    case 83:
        return 16;
    default:
        return 0;
    }
}

u32 rTexture::mapFormat(u32 code) {
    switch (code) {
    case 21:
        return 28;
    case 23:
        return 85;
    case 26:
        return 0;
    case 28:
        return 65;
    case 113:
        return 10;
    case 116:
        return 2;
    case kDXT1:
        return 71;
    case kDXT3:
        return 74;
    case kDXT5:
        return 77;
    default:
        // A DXGI number, when the row rules give its texels the bytes the device reads for them.
        return blockBytes(code) != 0 ||
                       (realBitsPerPixel(code) != 0 && realBitsPerPixel(code) == texelBits(code))
                   ? code
                   : 0;
    }
}
