/*
 * Turns directions between axis codes, Euler angles, quaternions and matrices, and packs blend
 * settings into one word. An axis code becomes a vector, that vector and a target direction become
 * a quaternion, and its matrix does the turning. Nothing keeps state, and directions must come in
 * at unit length, as they are not normalised here.
 */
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

ZeQuaternion effectAlignQuat(const ZeVector3& a, const ZeVector3& d) {
    const f32 h = dot(a, d);
    // Toward h = -1 the divisor s below goes to 0. The helper axis u is chosen so that a does not
    // lie along it, or the cross product would vanish.
    if (h < -0.999f) {
        // Nearly opposite: a half turn about an axis across a.
        const ZeVector3 u = std::fabs(a.x) < 0.01f   ? ZeVector3(1, 0, 0)
                            : std::fabs(a.y) < 0.01f ? ZeVector3(0, 1, 0)
                                                     : ZeVector3(0, 0, 1);
        const ZeVector3 axis = normalize(cross(a, u));
        const f32 s = std::sin(kZePi * 0.5f);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(kZePi * 0.5f)};
    }
    // s is twice the cosine of the half angle, so the cross product over s has the half angle's
    // sine as its length: a quarter turn has h = 0, s = 1.414, w = 0.707.
    const f32 s = std::sqrt(2.0f * (h + 1.0f));
    const ZeVector3 c = cross(a, d) * (1.0f / s);
    return {c.x, c.y, c.z, s * 0.5f};
}

ZeMatrix effectAlignMatrix(u32 code, const ZeVector3& d) {
    return quatToMatrix(effectAlignQuat(effectAxisVector(code), d));
}

ZeVector3 effectQuatToEuler(const ZeQuaternion& q, u32 order) { return quatToMatrix(q).getEuler(order); }

ZeMatrix effectEulerToMatrix(u32 order, const ZeVector3& angles) {
    ZeMatrix m;
    m.setRotation(order, angles);
    return m;
}

ZeQuaternion effectEulerToQuat(const ZeVector3& angles, u32 order) {
    const ZeQuaternion q = matrixToQuat(effectEulerToMatrix(order, angles));
    // Negating all four components leaves the rotation the same.
    return q.w < 0.0f ? ZeQuaternion(-q.x, -q.y, -q.z, -q.w) : q;
}

ZeVector3 effectRotateByAxis(u32 code, const ZeVector3& d, const ZeVector3& v) {
    return transformVector(v, effectAlignMatrix(code, d));
}

ZeVector3 effectEulerDir(const ZeVector3& angles, const EffectEulerRecord& record, bool align,
                         const ZeVector3& alignDir, const ZeVector3* v) {
    ZeMatrix r = ZeMatrix::identity();
    if (record.mOrder < 6)
        r.setRotation(record.mOrder, angles);
    // The left factor acts first, so the Euler turn comes before the alignment.
    if (align && record.mAlign != 0)
        r = r * effectAlignMatrix(record.mAlignAxis, alignDir);
    return transformVector(v ? *v : effectAxisVector(record.mBaseAxis), r);
}

u32 effectPackKey(u32 word, u32 source, u32 destination, u32 operation, u32 flags, u32 flagBits) {
    u32 bits = flagBits;
    bits |= (flags & 2) ? 0x8000 : 0;
    bits |= (flags & 4) ? 0x2000 : 0;
    bits |= (flags & 8) ? 0x4000 : 0;
    // Each field is cut to its width: source 4, destination 5, operation 1 and flags 2 over a zero
    // word give 0x54800020.
    return (word & 0x1F) | ((operation << 5) & 0xE0) | ((bits << 8) & 0xFFFF00) |
           ((source << 24) & 0x0F000000) | (destination << 28);
}
