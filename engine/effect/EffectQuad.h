#pragma once
// The particle part of the oriented and glare quads (types 2 and 14) and the quad pass that places their
// corners every frame.
#include "EffectPrim.h"

#include <cstddef>

namespace EffectQuad {

/// The curve randoms and unscaled sizes of the larger layout.
struct Stored {
    f32 mValue;
    f32 mColor;
    f32 mSize;
    f32 mRate;
    u32 mAngle[3];
    f32 mBaseWidth, mBaseHeight;
    f32 mBaseWidthRate, mBaseHeightRate;
};

struct Part {
    ZeFloat3 mCorner[4];  // world corners in strip order (the quad pass)
    ZeFloat3 mNormal;
    ZeFloat3 mTangent;
    u32 mColor[2];
    ZeFloat3 mAngle[2];  // radians
    f32 mValue[2];
    f32 mWidth[2];
    f32 mHeight[2];
    EffectPatternCursor mCursor;
    u32 mKey[2];
    ZeFloat3 mAngularVelocity;  // radians per step
    u32 mBaseColor;
    f32 mWidthRate, mHeightRate;
    Stored mStored;  // the larger layout only
};
static_assert(offsetof(Part, mStored) <= 176 && sizeof(Part) <= 224);  // the type part of rows 0 and 1

enum Flag : u32 {
    FlagValueCurve = 0x4,
    FlagColorCurve = 0x8,
    FlagRateCurve = 0x20,
    FlagSizeCurve = 0x40,
    FlagAngleCurve = 0x80,
    FlagWidthRate = 0x1000,
    FlagHeightRate = 0x2000,
    FlagCurves = FlagValueCurve | FlagColorCurve | FlagRateCurve | FlagSizeCurve | FlagAngleCurve,
};

// Block offsets.
constexpr u32 kUScale = 256;
constexpr u32 kVScale = 260;
constexpr u32 kAttitude = 320;
constexpr u32 kAxisMode = 332;
constexpr u32 kOrder = 333;
constexpr u32 kReferenceAxis = 334;
constexpr u32 kReference = 335;
constexpr u32 kPivot = 348;
constexpr u32 kCornerScale = 352;
constexpr u32 kViewAngleRange = 368;
constexpr u32 kDistanceRange = 372;
constexpr u32 kOcclusionFlag = 376;
constexpr u32 kOcclusionRadius = 380;

inline ZeVector3 toVector(const ZeFloat3& v) { return {v.x, v.y, v.z}; }
inline ZeFloat3 toFloat3(const ZeVector3& v) { return {v.x, v.y, v.z}; }

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }
inline const Part& part(const uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

}  // namespace EffectQuad

/// The pattern animation, start frame, cursor, mode byte and key pair of a new particle of a type 2, 9 or
/// 14 element (block offsets 272-278 and 172-174).
void effectQuadPatternStart(uEffectEdit& unit, const uEffectEdit::Element& element,
                            EffectPatternCursor& cursor, u32 (&key)[2]);
/// The local corners (pivot, axis mode, corner scales) and the rotation of one quad particle at the frame's
/// fraction.
void effectQuadFrame(const uEffectEdit& unit, const uEffectEdit::Element& element,
                     const uEffectEdit::Particle& particle, ZeVector3 (&corners)[4], ZeMatrix& rotation);
/// The normal and tangent of an axis code; `flags` bit 0x02 turns the tangent a quarter.
void effectAxisFrame(u32 code, u32 flags, ZeVector3& normal, ZeVector3& tangent);
/// The world corners, normal and tangent of every live particle of a type 2 or 14 element.
void effectQuadPass(const uEffectEdit::Element& element, const uEffectEdit& unit);
