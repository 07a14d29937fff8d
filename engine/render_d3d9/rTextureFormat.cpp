// Texture file format codes on the Direct3D 9 device: the codes are device formats as they stand.
#include "rTexture.h"

u32 rTexture::texelBits(u32 format) {
    switch (format) {
    case 116:
        return 128;
    case 36:
    case 110:
    case 113:
    case 115:
        return 64;
    case 23:
    case 25:
    case 26:  // A4R4G4B4
    case 60:
    case 80:
    case 81:
    case 111:
        return 16;
    case 28:
    case kDXT3:
    case kDXT5:
        return 8;
    case kDXT1:
        return 4;
    default:
        return 32;
    }
}

u32 rTexture::blockBytes(u32 format) {
    switch (format) {
    case kDXT1:
        return 8;
    case kDXT3:
    case kDXT5:
        return 16;
    default:
        return 0;
    }
}

u32 rTexture::mapFormat(u32 code) {
    // Other four-character codes have layouts the row rules do not know.
    return code > 0xFFFF && blockBytes(code) == 0 ? 0 : code;
}
