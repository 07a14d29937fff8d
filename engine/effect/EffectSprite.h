#pragma once
// The particle part of the sprite elements (types 0 and 12): two state slots, colours, the pattern cursor,
// the key pair, the speeds and, in the larger layout, the curve seeds.
#include "EffectPrim.h"

#include <cstddef>

namespace EffectSprite {

struct State {
    f32 mWave;
    f32 mScale;
    f32 mAngle;      // 1/4096 turns, not wrapped
    f32 mIntensity;  // (0, 15.9375] after every update
};

/// The seeds of the curves a particle reads again every step.
struct Seeds {
    f32 mWave;
    f32 mColor;
    f32 mScale;
    f32 mScaleSpeed;
    u16 mAngle;
    u16 mAngleSpeed;
};

struct Part {
    State mState[2];
    u32 mColor[2];
    EffectPatternCursor mCursor;
    u32 mKey[2];
    u32 mBaseColor;
    f32 mScaleSpeed;
    f32 mAngleSpeed;
    f32 mIntensitySpeed;
    Seeds mSeeds;  // the larger layout only
};
static_assert(offsetof(Part, mSeeds) <= 80 && sizeof(Part) <= 96);  // the type part of rows 0 and 1

// Particle flag bits.
enum Flag : u32 {
    FlagScaleMoves = 0x1,
    FlagWaveCurve = 0x4,
    FlagColorCurve = 0x8,
    FlagScaleSpeedCurve = 0x20,
    FlagScaleCurve = 0x40,
    FlagAngleCurve = 0x2000,
    FlagAngleSpeedCurve = 0x4000,
    FlagCurves = 0x64FC,
};

constexpr f32 kIntensityMax = 15.9375f;

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

}  // namespace EffectSprite
