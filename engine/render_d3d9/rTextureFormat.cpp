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
    case 20:  // R8G8B8
        return 24;
    case 23:
    case 24:
    case 25:
    case 26:  // A4R4G4B4
    case 29:
    case 30:
    case 51:  // A8L8
    case 60:
    case 61:
    case 70:
    case 80:
    case 81:
    case 111:
    case 117:
        return 16;
    case 27:
    case 28:
    case 41:
    case 50:  // L8
    case 52:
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
