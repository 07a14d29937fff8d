#pragma once
// The element parameter block of the effect files: the common header's offsets, the main size by element
// type and the trailing sections A to E that follow it.
#include "ZeOffset.h"

#include <cstring>

namespace ElementParam {

constexpr u32 kTypeNum = 16;
constexpr u32 kKindANum = 5;  // kinds 3 and 4 fade by curve and have no section in the file
constexpr u32 kShapeKindNum = 11;
constexpr u32 kHeaderSize = 192;
constexpr u32 kTextureSetSize = 192;  // three 64-byte names
constexpr u32 kOffsetRecordSize = 16;

// Common-header offsets.
constexpr u32 kType = 0;               // u8, 0-15
constexpr u32 kKindA = 1;              // u8, section A
constexpr u32 kShapeKind = 2;          // u8, 0-10, section B
constexpr u32 kVertexMode = 3;         // u8, picks the draw kind
constexpr u32 kLayoutRow = 4;          // u8, particle base-size row
constexpr u32 kShapeRow = 6;           // u8, shape-part size row
constexpr u32 kPassMask = 7;           // u8
constexpr u32 kRandomSeed = 8;         // s32, negative: random
constexpr u32 kOffsetNum = 12;         // u8, 16-byte records of section C
constexpr u32 kTrailPointNum = 13;     // u8
constexpr u32 kParticleMax = 14;       // u16
constexpr u32 kSpreadExtents = 16;     // f32 x 6
constexpr u32 kSpreadShape = 40;       // u8
constexpr u32 kAlignAxis = 41;         // u8
constexpr u32 kSpawnDirMode = 42;      // u8
constexpr u32 kSpawnDirFlags = 43;     // u8
constexpr u32 kSpreadCount = 44;       // u16
constexpr u32 kSpawnPathName = 48;     // char[64], the strip
constexpr u32 kSpawnPart = 112;        // u8
constexpr u32 kSpawnPathMode = 113;    // u8
constexpr u32 kSpawnPathFlags = 114;   // u8
constexpr u32 kDirAxisDefault = 115;   // u8
constexpr u32 kPrimitiveWord = 116;    // s16
constexpr u32 kFixedDepthKey = 118;    // u16
constexpr u32 kDrawFlag = 120;         // u32
constexpr u32 kRadius = 124;           // f32
constexpr u32 kBurstRange = 128;       // u16 x 2
constexpr u32 kRepeatRange = 132;      // u16 x 2
constexpr u32 kPeriodRange = 136;      // u16 x 2
constexpr u32 kPauseRange = 140;       // u16 x 2
constexpr u32 kPeriodRate = 144;       // f32
constexpr u32 kPauseRate = 148;        // f32
constexpr u32 kKeyTableSize = 152;     // u32, section D
constexpr u32 kSectionESize = 156;     // u32
constexpr u32 kColorPair = 160;        // u32 x 2
constexpr u32 kColorRandomMask = 168;  // u8
constexpr u32 kHookNo = 169;           // u8
constexpr u32 kLightMask = 170;        // u16
constexpr u32 kKeyBytes = 172;         // u8 x 3: source, destination, operation
constexpr u32 kPrimitiveByte = 175;    // u8
constexpr u32 kTextureSetNum = 176;    // u8
constexpr u32 kTrailMode = 177;        // u8
constexpr u32 kWindMode = 178;         // u8
constexpr u32 kWaveInput = 179;        // u8
constexpr u32 kWaveFrequency = 180;    // s16 x 2
constexpr u32 kWaveValue = 184;        // f32 x 2

/// `n` rounded up to a multiple of 16.
constexpr u64 align16(u64 n) { return (n + 15) & ~u64(15); }

// The curves of section D that every type numbers alike.
constexpr u32 kColorCurve = 2;
constexpr u32 kAnimCurve = 3;

/// Where a block's sections lie, from its start; a section of size 0 is absent but C always has a place.
struct Layout {
    u32 mMain = 0;
    u32 mA = 0, mSizeA = 0;
    u32 mB = 0, mSizeB = 0;
    u32 mC = 0, mSizeC = 0;
    u32 mTextures = 0;  // the texture-name sets inside section C
    u32 mD = 0, mSizeD = 0;
    u32 mE = 0, mSizeE = 0;
    u32 mTotal = 0;
};

/// The header bytes that decide a layout.
struct Shape {
    u32 mType = 0;
    u32 mKindA = 0;
    u32 mShapeKind = 0;
    u32 mOffsetNum = 0;
    u32 mTextureSetNum = 0;
    u32 mSizeD = 0;
    u32 mSizeE = 0;
};

/// The value at `offset` of a block (or record) whose size has been checked.
template <class T>
T read(const void* base, u32 offset) {
    T value;
    std::memcpy(&value, static_cast<const u8*>(base) + offset, sizeof(T));
    return value;
}

u32 mainSize(u32 type);
u32 sectionASize(u32 kindA);
u32 shapeSize(u32 shapeKind);
/// False for a type above 15, a section A kind above 4, a shape kind above 10 or a total beyond 32 bits.
bool layout(const Shape& shape, Layout& out);
/// The layout-deciding bytes of a block; false when the block is shorter than its header.
bool readShape(const ZeByteSpan& block, Shape& shape);

}  // namespace ElementParam
