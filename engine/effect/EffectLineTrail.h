#pragma once
// The particle parts of the line trails: textured (type 3, with the pattern cursor) and plain (type 4).
#include "EffectPrim.h"

#include <cstddef>

namespace EffectLineTrail {

/// Block offsets of the tail colour mode, shape, peak and pair.
constexpr u32 kTexturedTail = 0x120;
constexpr u32 kPlainTail = 0xC0;
/// Type 3's U and V scale of the cell.
constexpr u32 kUScale = 0x100;
constexpr u32 kVScale = 0x104;

struct Seeds {
    f32 mWave;
    f32 mColor;
};

struct TexturedPart {
    u32 mColor[2][2];  // per slot: head, tail
    f32 mWave[2];
    EffectPatternCursor mCursor;
    u32 mKey[2];
    u32 mHeadColor;
    u32 mTailColor;
    Seeds mSeeds;  // the larger layout only
};
static_assert(offsetof(TexturedPart, mSeeds) == 48 && sizeof(TexturedPart) <= 64);

struct PlainPart {
    u32 mColor[2][2];
    f32 mWave[2];
    u32 mKey[2];
    u32 mHeadColor;
    u32 mTailColor;
    Seeds mSeeds;
};
static_assert(sizeof(PlainPart) == 48);

// Particle flag bits.
enum Flag : u32 { FlagWave = 0x4, FlagCurves = 0x1C };

}  // namespace EffectLineTrail
