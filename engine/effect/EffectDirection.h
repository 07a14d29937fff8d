#pragma once
// Direction routines of the effects: axis codes, turning an axis onto a direction, directions from Euler
// angles, and the packing of blend settings and flag bits into a primitive flag word.
#include "ZeMatrix.h"

/// The unit vector of an axis code: 0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z, 6 +Z; the zero vector otherwise.
ZeVector3 effectAxisVector(u32 code);
/// The shortest rotation from the unit axis `a` onto the unit direction `d`; a half turn about an axis across
/// `a` when they are nearly opposite (cosine below -0.999).
ZeQuaternion effectAlignQuat(const ZeVector3& a, const ZeVector3& d);
/// The rotation that turns the axis of `code` onto the unit direction `d`; zero translation.
ZeMatrix effectAlignMatrix(u32 code, const ZeVector3& d);
/// Euler angles (radians) of the quaternion in rotation order `order`; zero angles above order 5.
ZeVector3 effectQuatToEuler(const ZeQuaternion& q, u32 order);
/// The rotation matrix of the angles in `order`; the identity above order 5.
ZeMatrix effectEulerToMatrix(u32 order, const ZeVector3& angles);
/// The quaternion of `effectEulerToMatrix`, w kept non-negative.
ZeQuaternion effectEulerToQuat(const ZeVector3& angles, u32 order);
/// `v` turned by `effectAlignMatrix(code, d)`.
ZeVector3 effectRotateByAxis(u32 code, const ZeVector3& d, const ZeVector3& v);

/// The four bytes of an attitude sub-record that `effectEulerDir` reads.
struct EffectEulerRecord {
    u8 mBaseAxis;   // axis code of the vector turned when none is given
    u8 mOrder;      // rotation order 0-5; 6 and above no rotation
    u8 mAlignAxis;  // axis code turned onto the align direction
    u8 mAlign;      // nonzero: align
};
static_assert(sizeof(EffectEulerRecord) == 4);

/// `v` (or the record's base axis when null) turned by the Euler angles (radians) in the record's order,
/// then, when `align` and the record's switch are set, by the record's axis turned onto `alignDir`.
ZeVector3 effectEulerDir(const ZeVector3& angles, const EffectEulerRecord& record, bool align,
                         const ZeVector3& alignDir, const ZeVector3* v);
/// The primitive flag word with the blend factors (4 bits each, in bits 24-27 and 28-31), the blend
/// operation (bits 5-7) and the flag bits (bits 8-23, with 0x8000 / 0x2000 / 0x4000 added for flags 2 / 4 /
/// 8); the low 5 bits of `word` survive.
u32 effectPackKey(u32 word, u32 source, u32 destination, u32 operation, u32 flags, u32 flagBits);
