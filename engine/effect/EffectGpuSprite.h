#pragma once
// The particle part of the GPU sprites (type 9) and the points they write into their GPU particle list.
#include "EffectPrim.h"

#include <cstddef>

namespace EffectGpuSprite {

/// The curve randoms of the larger layout.
struct Stored {
    f32 mValue;
    f32 mColor;
    f32 mSize;
    f32 mRate;
};

struct Part {
    u32 mColor[2];
    f32 mSize[2];
    f32 mValue[2];
    EffectPatternCursor mCursor;
    u32 mKey[2];
    u32 mBaseColor;
    f32 mSizeRate;   // per step
    Stored mStored;  // the larger layout only
};
static_assert(offsetof(Part, mStored) <= 48 && sizeof(Part) <= 64);  // the type part of rows 0 and 1

enum Flag : u32 {
    FlagSizeMoves = 0x1,
    FlagValueCurve = 0x4,
    FlagColorCurve = 0x8,
    FlagRateCurve = 0x20,
    FlagSizeCurve = 0x40,
};

// Block offsets.
constexpr u32 kPatternList = 288;
constexpr u32 kSize = 304;
constexpr u32 kSizeRate = 312;

/// The 16-byte pattern list record the GPU sprites read.
struct PatternList {
    s32 mX, mY;  // origin, texels
    u16 mPerRow;
    u16 mCellNum;
    u16 mCellSize;  // texels, square cells
    u16 mFirstPattern;
};
static_assert(sizeof(PatternList) == 16);

/// Bytes one particle takes in a list's slice: one point, or four corner vertices in Direct3D 9.
#if ZE_DX10
constexpr u32 kSlotSize = 32;
#else
constexpr u32 kSlotSize = 128;
#endif

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }
inline const Part& part(const uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

}  // namespace EffectGpuSprite

/// The element's pattern list record; false when the element has no pattern table or the list number is
/// beyond its lists.
bool effectGpuPatternList(const uEffectEdit::Element& element, EffectGpuSprite::PatternList& list);
/// Writes the points of at most `capacity` live particles into `out` in list order (the previous state,
/// or with `lerp` moved toward the current one by the unit's fraction); the number written.
u32 effectWriteGpuPoints(const uEffectEdit& unit, const uEffectEdit::Element& element, u16 firstPattern,
                         u8* out, u32 capacity, bool lerp);
