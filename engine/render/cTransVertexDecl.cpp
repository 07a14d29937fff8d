/*
 * Converts four-component float vectors into the packed formats of a vertex buffer, guided by a
 * declaration's element words. A word gives the slot, offset and format code; the code selects
 * both the byte size, which getStride adds up, and the conversion in writeElement. Conversions go
 * through truncate or toHalf, and neither rounds to nearest.
 */
#include "cTransVertexDecl.h"

#include "ZeProperty.h"
#include "ZeVector.h"

#include <cstring>

ZE_CLASS_DEFINE(cTrans::VertexDecl, cTrans::Element, Resource)

namespace {

// Indexed by format code, so the order of the entries must match the cases in writeElement.
constexpr u32 kFormatSizes[cVertexWord::kFormatCodeNum] = {0, 4, 8, 12, 16, 4, 4, 4, 4, 4, 4, 4, 4,
                                                           8, 8, 8, 8,  4,  8, 4, 8, 8, 8, 8, 8};

/// Float to integer truncating toward zero; values beyond the integer range saturate and NaN gives 0.
s32 truncate(f32 value) {
    // NaN is the one value that differs from itself. It and out-of-range values are caught first
    // because converting them to an integer is undefined in C++.
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return 0x7FFFFFFF;
    if (value <= -2147483648.0f)
        return s32(0x80000000u);
    return s32(value);
}

void put16(u8* at, s32 value) {
    // Keeps the low 16 bits, which serves signed and unsigned formats alike: -1 and 65535 both
    // store 0xFFFF.
    const u16 bits = u16(value);
    std::memcpy(at, &bits, 2);
}

void putHalf(u8* at, f32 value) {
    const u16 bits = cTrans::VertexDecl::toHalf(value);
    std::memcpy(at, &bits, 2);
}

}  // namespace

u32 cVertexWord::formatSize(u32 code) { return code < kFormatCodeNum ? kFormatSizes[code] : 0; }

void cTrans::VertexDecl::registerProperties(ZePropertyList& list) {
    Element::registerProperties(list);
    list.add(ZeProperty("mElementNum", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mElementNum));
}

u32 cTrans::VertexDecl::getStride(u32 slot) const {
    u32 stride = 0;
    for (u32 i = 0; i < mElementNum; ++i) {
        // Offsets play no part, only the sizes of the slot's formats: codes 3 and 5 give 12 + 4 =
        // 16 bytes.
        if (wordSlot(mpWords[i]) == slot)
            stride += formatSize(wordFormat(mpWords[i]));
    }
    return stride;
}

u16 cTrans::VertexDecl::toHalf(f32 value) {
    u32 bits = 0;
    std::memcpy(&bits, &value, 4);
    const u16 sign = u16((bits >> 16) & 0x8000);
    const u32 exponent = (bits >> 23) & 0xFF;
    u32 mantissa = bits & 0x7FFFFF;
    if (exponent == 0xFF) {
        if (mantissa == 0)
            return sign | 0x7C00;
        // The shift can drop every set bit of a NaN's mantissa; the 1 then keeps it from turning
        // into infinity.
        const u16 kept = u16(mantissa >> 13);
        return sign | 0x7C00 | (kept != 0 ? kept : 1);
    }
    // Below 2^-25 nothing is left, and the sign goes too.
    if (exponent < 127 - 25)
        return 0;
    // Moves the exponent from the float bias of 127 to the half bias of 15. From 65536 up the
    // result no longer fits and becomes infinity.
    const s32 halfExponent = s32(exponent) - 127 + 15;
    if (halfExponent >= 31)
        return sign | 0x7C00;
    if (halfExponent <= 0) {
        // Denormal halves have no implied leading 1, so it is made explicit before the shift:
        // 2^-15 has half exponent 0 and gives 0x800000 >> 14 = 0x200.
        mantissa |= 0x800000;
        return sign | u16(mantissa >> (14 - halfExponent));
    }
    return sign | u16(halfExponent << 10) | u16(mantissa >> 13);
}

void cTrans::VertexDecl::writeElement(const ZeVector4& value, const VertexDecl& decl, void* base, u32 vertex,
                                      u32 element) {
    if (element >= decl.mElementNum)
        return;
    const u32 word = decl.mpWords[element];
    const u32 code = wordFormat(word);
    // An upper element carries its pair in x and y, but they land in the second half of the packed
    // element; the first half is left untouched.
    const bool upper = wordSemantic(word) == SemanticTexCoordUpper;
    u8* at = static_cast<u8*>(base) + vertex * decl.getStride(wordSlot(word)) + wordOffset(word);
    const f32 v[4] = {value.x, value.y, value.z, value.w};
    auto putBytes = [&](auto convert) {
        if (upper) {
            at[2] = u8(convert(v[0]));
            at[3] = u8(convert(v[1]));
            return;
        }
        for (u32 i = 0; i < 4; ++i)
            at[i] = u8(convert(v[i]));
    };
    auto put16s = [&](f32 scale, u32 count, u32 shift) {
        for (u32 i = 0; i < count; ++i)
            put16(at + shift + 2 * i, truncate(v[i] * scale));
    };
    switch (code) {
    case 1:
    case 2:
    case 3:
        // For codes 1 to 3 the code is also the number of floats.
        std::memcpy(at, v, code * 4);
        break;
    case 4:
        if (upper)
            std::memcpy(at + 8, v, 8);
        else
            std::memcpy(at, v, 16);
        break;
    case 5:
        // Maps -1..1 to 0..255: -1 gives 0, 0 gives 127 and 1 gives 255.
        putBytes([](f32 x) { return truncate((x + 1.0f) * 0.5f * 255.0f); });
        break;
    case 6:
        putBytes([](f32 x) { return truncate(x + 128.0f); });
        break;
    case 7:
        putBytes([](f32 x) { return truncate(x * 255.0f); });
        break;
    case 8:
        putBytes([](f32 x) { return truncate(x); });
        break;
    case 9:
        put16s(1.0f, 2, 0);
        break;
    case 10:
        put16s(32767.0f, 2, 0);
        break;
    case 12:
        put16s(65535.0f, 2, 0);
        break;
    case 14:
        put16s(32767.0f, upper ? 2 : 4, upper ? 4 : 0);
        break;
    case 16:
        put16s(65535.0f, upper ? 2 : 4, upper ? 4 : 0);
        break;
    case 17:
        putHalf(at, v[0]);
        putHalf(at + 2, v[1]);
        break;
    case 18:
        for (u32 i = 0; i < (upper ? 2u : 4u); ++i)
            putHalf(at + (upper ? 4 : 0) + 2 * i, v[i]);
        break;
    case 19: {
        // Red goes to bits 16-23, green to 8-15, blue to 0-7 and alpha to the top byte, so opaque
        // red (1, 0, 0, 1) packs to 0xFFFF0000.
        const u32 packed = u32(u8(truncate(v[0] * 255.0f))) << 16 | u32(u8(truncate(v[1] * 255.0f))) << 8 |
                           u32(u8(truncate(v[2] * 255.0f))) | u32(u8(truncate(v[3] * 255.0f))) << 24;
        std::memcpy(at, &packed, 4);
        break;
    }
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
        put16s(32767.0f, 4, 0);
        break;
    default:  // 0, 11, 13, 15: nothing is written
        break;
    }
}
