#pragma once
// The particle part of the ribbon elements (types 1, 6 and 13): two state slots with widths, head and tail
// colours, the pattern cursor, the key pair, the width speeds and, in the larger layout, the curve seeds.
#include "EffectPrim.h"

#include <cstddef>

namespace EffectRibbon {

/// Block offset of the tail colour mode, shape, peak, width fields and tail colour pair.
constexpr u32 kTailColor = 0x120;

struct State {
    f32 mWave;
    f32 mHeadWidth;
    f32 mTailWidth;
    f32 mUnused;
};

/// Seeds and bases of the curves a particle reads again every step.
struct Seeds {
    f32 mWave;
    f32 mColor;
    f32 mWidth;
    f32 mWidthSpeed;
    f32 mHeadWidth;
    f32 mHeadSpeed;
    f32 mTailWidth;
    f32 mTailSpeed;
};

struct Part {
    State mState[2];
    u32 mColor[2][2];  // per slot: head, tail
    EffectPatternCursor mCursor;
    u32 mKey[2];
    u32 mHeadColor;
    u32 mTailColor;
    f32 mHeadSpeed;
    f32 mTailSpeed;
    Seeds mSeeds;  // the larger layout only
};
static_assert(offsetof(Part, mSeeds) == 80 && sizeof(Part) == 112);  // the type part of rows 0 and 1

// Particle flag bits.
enum Flag : u32 {
    FlagWaveCurve = 0x4,
    FlagHeadColorCurve = 0x8,
    FlagTailColorCurve = 0x10,
    FlagSpeedCurve = 0x20,
    FlagWidthCurve = 0x40,
    FlagHeadMoves = 0x1000,
    FlagTailMoves = 0x2000,
    FlagCurves = 0x7C,
    FlagWidthsMove = 0x3060,
};

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

}  // namespace EffectRibbon
