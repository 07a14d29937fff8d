#pragma once
// 12-bit angles: 4096 units per turn, read through the 4096-entry sine table.
#include "ZeTypes.h"

#include <array>
#include <bit>
#include <cmath>

constexpr u32 kZeAngleNum = 4096;
constexpr u32 kZeAngleMask = 0xFFF;
constexpr u32 kZeAngleQuarter = 0x400;
constexpr f32 kZeAngleStep = 0.0015339808f;  // 2 pi / 4096, radians per unit
constexpr f32 kZeAnglePerRadian = 651.8986f;

/// Entry i is sin(i * kZeAngleStep); constant from the start of the program.
extern const std::array<f32, kZeAngleNum> gZeSinTable;

/// Only the low 12 bits of the angle count.
inline f32 zeSinAngle(s32 angle) { return gZeSinTable[u32(angle) & kZeAngleMask]; }
inline f32 zeCosAngle(s32 angle) { return gZeSinTable[(u32(angle) + kZeAngleQuarter) & kZeAngleMask]; }

/// Radians to 12-bit units, rounded to the nearest integer (not masked).
inline s32 radianToAngle(f32 radians) { return s32(std::lrint(radians * kZeAnglePerRadian)); }

/// Per-particle form: rounds by adding 1.5 * 2^23 and reading the low bits, then masks to 0-4095.
/// Exact for |radians * kZeAnglePerRadian| below 2^22.
inline u32 radianToAngleFast(f32 radians) {
    const f32 biased = radians * kZeAnglePerRadian + 12582912.0f;
    return std::bit_cast<u32>(biased) & kZeAngleMask;
}
