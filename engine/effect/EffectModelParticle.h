#pragma once
// The particle part of the model particles (type 5): per state slot the angles, scale, colour, wave, size
// and the rotation rows built in the update; the key pair, the primitive and the speeds.
#include "uEffectEdit.h"

#include <cstddef>

class cResource;

namespace EffectModelParticle {

/// The seeds of the curves a particle reads again every step.
struct Seeds {
    f32 mWave;
    f32 mColor;
    f32 mSize;
    f32 mSizeSpeed;
    u32 mRotation[3];
};

struct Part {
    f32 mAngle[2][4];  // radians; the fourth component is not used
    f32 mScale[2][4];
    u32 mColor[2];  // after fading
    f32 mWave[2];
    f32 mSize[2];
    f32 mRow[2][3][3];  // rotation rows with the size and scale applied
    u32 mKey[2];
    u32 mBaseColor;
    u32 mPrimitive;
    f32 mSizeSpeed;
    f32 mRotationSpeed[3];
    f32 mScaleSpeed[3];
    Seeds mSeeds;  // the larger layout only
};
static_assert(offsetof(Part, mSeeds) <= 208 && sizeof(Part) <= 240);  // the type part of rows 0 and 1

// Block offsets.
constexpr u32 kSize = 0xC0;
constexpr u32 kSizeSpeed = 0xC8;
constexpr u32 kScale = 0xD0;       // x; y at 0xE0, z at 0xF0
constexpr u32 kScaleSpeed = 0xD8;  // x; y at 0xE8, z at 0xF8
constexpr u32 kAttitude = 0x100;   // angles and ranges, then the rotation record at 0x10C
constexpr u32 kRotationSpeed = 0x110;
constexpr u32 kPrimitiveNo = 0x11C;
constexpr u32 kTurnKeyFlag = 0x40;  // in the draw flag word: turned toward the eye

// Particle flag bits.
enum Flag : u32 {
    FlagSizeMoves = 0x1,
    FlagWaveCurve = 0x4,
    FlagColorCurve = 0x8,
    FlagSizeSpeedCurve = 0x20,
    FlagSizeCurve = 0x40,
    FlagRotationCurve = 0x80,
};

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }
inline const Part& part(const uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

}  // namespace EffectModelParticle

/// Builds the rotation rows of state slot `slot` from its angles, size and scale.
void effectModelParticleMatrix(const uEffectEdit& unit, const uEffectEdit::Element& element,
                               uEffectEdit::Particle& particle, u32 slot);
/// The refresh of a model-particle element: each live particle placed again, then both slots' rows built.
void effectModelParticleRefresh(uEffectEdit& unit, const uEffectEdit::Element& element);
/// The world matrix of a particle between its slots: rows 0-2 the stored rows moved by `t` (fourth column
/// 0, not renormalised), row 3 the position between the slots (fourth column 1).
ZeMatrix effectParticleMatrixLerp(const uEffectEdit::Particle& particle, f32 t);
/// Index of the first primitive of `model` (a model data resource) numbered `number`; 0 when none is.
u32 effectModelPrimitive(const cResource* model, u32 number);
