#pragma once
// Block kernels of the mixer and the DSP units: four floats at a time on aligned data, scalar tails,
// unaligned data handled.
#include "ZeTypes.h"

/// The largest magnitude in `count` samples.
f32 soundPeak(const f32* source, u32 count);
/// destination = source × gain (a plain copy for gain 1).
void soundScaledCopy(f32* destination, const f32* source, u32 count, f32 gain);
/// destination += source × gain (nothing for gain 0, a plain add for gain 1).
void soundAccumulate(f32* destination, const f32* source, u32 count, f32 gain);
/// Copies `count` samples into a ring of `ringSize` samples from `at` on, split at its end.
void soundRingCopyIn(f32* ring, u32 ringSize, u32 at, const f32* source, u32 count);
/// destination = ring × gain, reading `count` samples from `at` on, split at the ring's end.
void soundRingCopyOut(f32* destination, const f32* ring, u32 ringSize, u32 at, u32 count, f32 gain);
/// destination += ring × gain, reading `count` samples from `at` on, split at the ring's end.
void soundRingAccumulate(f32* destination, const f32* ring, u32 ringSize, u32 at, u32 count, f32 gain);

/// Decoded ADPCM values to floats (× 1/491520): the vector path when the main system found SSE2, else the
/// scalar one. Both give the same results.
void soundIntToFloat(f32* destination, const s32* source, u32 count);
void soundIntToFloatScalar(f32* destination, const s32* source, u32 count);
void soundIntToFloatSse2(f32* destination, const s32* source, u32 count);
