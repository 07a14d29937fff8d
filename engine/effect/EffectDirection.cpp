#include "EffectDirection.h"

#include <cmath>

ZeVector3 effectAxisVector(u32 code) {
    switch (code) {
    case 0:
        return {1, 0, 0};
    case 1:
        return {-1, 0, 0};
    case 2:
        return {0, 1, 0};
    case 3:
        return {0, -1, 0};
    case 4:
    case 6:
        return {0, 0, 1};
    case 5:
        return {0, 0, -1};
    default:
        return {};
    }
}

ZeMatrix effectAlignMatrix(u32 code, const ZeVector3& d) {
    const ZeVector3 a = effectAxisVector(code);
    const f32 h = dot(a, d);
    f32 x, y, z, w;
    if (h < -0.999f) {
        // Nearly opposite: a half turn about an axis across a.
        const ZeVector3 u = std::fabs(a.x) < 0.01f   ? ZeVector3(1, 0, 0)
                            : std::fabs(a.y) < 0.01f ? ZeVector3(0, 1, 0)
                                                     : ZeVector3(0, 0, 1);
        const ZeVector3 axis = normalize(cross(a, u));
        const f32 s = std::sin(kZePi * 0.5f);
        x = axis.x * s, y = axis.y * s, z = axis.z * s, w = std::cos(kZePi * 0.5f);
    } else {
        const f32 s = std::sqrt(2.0f * (h + 1.0f));
        const ZeVector3 c = cross(a, d) * (1.0f / s);
        x = c.x, y = c.y, z = c.z, w = s * 0.5f;
    }
    ZeMatrix m;
    m.m[0][0] = 1 - 2 * y * y - 2 * z * z, m.m[0][1] = 2 * x * y + 2 * w * z,
    m.m[0][2] = 2 * x * z - 2 * w * y;
    m.m[1][0] = 2 * x * y - 2 * w * z, m.m[1][1] = 1 - 2 * x * x - 2 * z * z,
    m.m[1][2] = 2 * y * z + 2 * w * x;
    m.m[2][0] = 2 * x * z + 2 * w * y, m.m[2][1] = 2 * y * z - 2 * w * x,
    m.m[2][2] = 1 - 2 * x * x - 2 * y * y;
    m.m[3][3] = 1.0f;
    return m;
}

ZeVector3 effectRotateByAxis(u32 code, const ZeVector3& d, const ZeVector3& v) {
    return transformVector(v, effectAlignMatrix(code, d));
}

ZeVector3 effectEulerDir(const ZeVector3& angles, const EffectEulerRecord& record, bool align,
                         const ZeVector3& alignDir, const ZeVector3* v) {
    ZeMatrix r = ZeMatrix::identity();
    if (record.mOrder < 6)
        r.setRotation(record.mOrder, angles);
    if (align && record.mAlign != 0)
        r = r * effectAlignMatrix(record.mAlignAxis, alignDir);
    return transformVector(v ? *v : effectAxisVector(record.mBaseAxis), r);
}

u32 effectPackKey(u32 word, u32 source, u32 destination, u32 operation, u32 flags, u32 flagBits) {
    u32 bits = flagBits;
    bits |= (flags & 2) ? 0x8000 : 0;
    bits |= (flags & 4) ? 0x2000 : 0;
    bits |= (flags & 8) ? 0x4000 : 0;
    return (word & 0x1F) | ((operation << 5) & 0xE0) | ((bits << 8) & 0xFFFF00) |
           ((source << 24) & 0x0F000000) | (destination << 28);
}
