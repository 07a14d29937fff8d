#pragma once
// The particle part of the mesh elements (type 10): orientation, scales, mesh dimensions and two colours
// per state slot; the shape and draw matrix the mesh builders read; and the strip segments they cut.
#include "EffectPrim.h"

#include <cstddef>

namespace EffectMesh {

/// The curve seeds of the larger layout.
struct Seeds {
    u32 mRotation[3];
    f32 mWave;
    f32 mColor;
    f32 mScale;
    f32 mScaleSpeed;
};

/// Radius A, radius B, height A, height B.
struct Dimensions {
    f32 mRadiusA, mRadiusB, mHeightA, mHeightB;
};

struct Part {
    ZeFloat3 mRotation[2];   // radians
    ZeFloat3 mAxisScale[2];  // per-axis scale
    Dimensions mDimensions[2];
    u32 mColor[2][2];       // colour A, colour B after fading
    ZeFloat3x3 mMatrix[2];  // orientation rows: rotation x scale x axis scale
    f32 mWave[2];
    f32 mScale[2];  // never negative
    EffectPatternCursor mCursor;
    u32 mKey[2];
    u32 mBaseColor[2];  // colour A, colour B before fading
    f32 mRadiusSpeed[2];
    f32 mScaleSpeed;
    ZeFloat3 mAngularSpeed;  // radians per step
    ZeFloat3 mAxisScaleSpeed;
    Seeds mSeeds;  // the larger layout only
};
static_assert(offsetof(Part, mSeeds) <= 272 && sizeof(Part) <= 288);  // the type part of rows 0 and 1

enum Flag : u32 {
    FlagScaleMoves = 0x1,
    FlagWaveCurve = 0x4,
    FlagColorCurve = 0x8,
    FlagColorBCurve = 0x10,
    FlagSpeedCurve = 0x20,
    FlagScaleCurve = 0x40,
    FlagRotationCurve = 0x80,
};

// Block offsets.
constexpr u32 kAttitude = 0x100;
constexpr u32 kUScale = 0x160;
constexpr u32 kVScale = 0x164;
constexpr u32 kKind = 0x16c;
constexpr u32 kAxis = 0x16d;
constexpr u32 kColorB = 0x170;
constexpr u32 kGradientMode = 0x178;
constexpr u32 kGradientShape = 0x179;
constexpr u32 kGradientPeak = 0x17a;
constexpr u32 kDivisions = 0x180;
constexpr u32 kURepeat = 0x182;
constexpr u32 kFirstDivision = 0x184;
constexpr u32 kLastDivision = 0x186;
constexpr u32 kRows = 0x188;
constexpr u32 kVRepeat = 0x18a;
constexpr u32 kFirstRow = 0x18c;
constexpr u32 kLastRow = 0x18e;

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }
inline const Part& part(const uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

}  // namespace EffectMesh

/// What a mesh builder draws of one particle.
struct MeshShape {
    f32 mRadiusA, mRadiusB, mHeightA, mHeightB;
    u32 mColorA, mColorB;  // ARGB
    s32 mWave;             // the wave value x 256, truncated
};

/// The particle's previous slot; between its previous and current slots by `t`.
void effectMeshShape(MeshShape& shape, const uEffectEdit::Particle& particle);
void effectMeshShapeLerp(MeshShape& shape, const uEffectEdit::Particle& particle, f32 t);
/// The draw matrix (orientation rows, position row) of the previous slot; between the slots by `t`.
ZeMatrix effectMeshMatrix(const uEffectEdit::Particle& particle);
ZeMatrix effectMeshMatrixLerp(const uEffectEdit::Particle& particle, f32 t);
/// Places every live mesh particle again and rebuilds both slots' matrices (the refresh pass).
void effectMeshRefresh(uEffectEdit& unit, const uEffectEdit::Element& element);
/// The scratch bytes a mesh element's draw needs: two arrays of (last - first + 2) 16-byte points; 0 for
/// divisions 0, a sphere of fewer than two rows or a last division or row below the first minus one.
u32 effectMeshScratchSize(const u8* block);

/// Segment `k` of a strip between the point pairs (a0, a1) and (b0, b1): vertices 0 and 1 at k x step, 2 and
/// 3 at (k + 1) x step from a toward b.
void vfrStripSegment(const ZeVector3 (&ends)[4], u32 k, EffectPrimVertex (&vertices)[4], f32 step);
/// The same for the coordinate that runs across (v, or u when `turned`) between the corner records 0-2 and
/// 1-3.
void vfrStripSegmentUV(const EffectPrimVertex (&corners)[4], u32 k, EffectPrimVertex (&vertices)[4], f32 step,
                       bool turned);
