/*
 * Arithmetic on sample blocks with SSE intrinsics: peak search, scaled copy, mixing, ring buffer
 * access and integer-to-float conversion. The copy and mix kernels share one loop that takes a
 * vector operation for groups of four and a scalar one for the rest. The ring functions cut a span
 * into at most two linear pieces and hand these to those kernels. Nothing is kept between calls,
 * so the caller holds the ring position.
 */
#include "SoundKernels.h"

#include "AdpcmDecoder.h"
#include "sMain.h"

#include <emmintrin.h>

#include <cmath>
#include <cstring>

namespace {

// The aligned SSE loads and stores fault unless the address is a multiple of 16, so its low four
// bits must be zero.
bool isAligned(const void* pointer) { return (reinterpret_cast<uintptr_t>(pointer) & 15) == 0; }

/// Runs `vector(a, b)` over the groups of four and `scalar(i)` over the tail; the loads and stores pick the
/// aligned forms when both pointers allow.
template <class Vector, class Scalar>
void forEachGroup(f32* destination, const f32* source, u32 count, Vector vector, Scalar scalar) {
    // Clears the two low bits: a count of 10 gives 8, so two groups run and the scalar tail takes
    // samples 8 and 9.
    const u32 groups = count & ~3u;
    // In both branches a group is read in full before it is written, so destination and source may
    // be the same block.
    if (isAligned(destination) && isAligned(source)) {
        for (u32 i = 0; i < groups; i += 4)
            _mm_store_ps(destination + i, vector(_mm_load_ps(destination + i), _mm_load_ps(source + i)));
    } else {
        for (u32 i = 0; i < groups; i += 4)
            _mm_storeu_ps(destination + i, vector(_mm_loadu_ps(destination + i), _mm_loadu_ps(source + i)));
    }
    for (u32 i = groups; i < count; ++i)
        scalar(i);
}

}  // namespace

f32 soundPeak(const f32* source, u32 count) {
    const __m128 signMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 peak = _mm_setzero_ps();
    const u32 groups = count & ~3u;
    for (u32 i = 0; i < groups; i += 4) {
        const __m128 value = isAligned(source + i) ? _mm_load_ps(source + i) : _mm_loadu_ps(source + i);
        // Masking off the sign bit gives the magnitude, so -0.75 counts as 0.75. Each lane keeps
        // its own maximum until the four are compared below.
        peak = _mm_max_ps(peak, _mm_and_ps(value, signMask));
    }
    alignas(16) f32 lanes[4];
    _mm_store_ps(lanes, peak);
    f32 result = lanes[0];
    for (f32 lane : {lanes[1], lanes[2], lanes[3]})
        result = lane > result ? lane : result;
    for (u32 i = groups; i < count; ++i)
        result = std::fabs(source[i]) > result ? std::fabs(source[i]) : result;
    return result;
}

void soundScaledCopy(f32* destination, const f32* source, u32 count, f32 gain) {
    // Gain 0 has no shortcut here: the destination must still be overwritten, whereas
    // soundAccumulate can leave it alone.
    if (gain == 1.0f) {
        std::memmove(destination, source, count * sizeof(f32));
        return;
    }
    const __m128 g = _mm_set1_ps(gain);
    forEachGroup(
        destination, source, count, [g](__m128, __m128 s) { return _mm_mul_ps(s, g); },
        [&](u32 i) { destination[i] = source[i] * gain; });
}

void soundAccumulate(f32* destination, const f32* source, u32 count, f32 gain) {
    if (gain == 0.0f)
        return;
    if (gain == 1.0f) {
        forEachGroup(
            destination, source, count, [](__m128 d, __m128 s) { return _mm_add_ps(d, s); },
            [&](u32 i) { destination[i] += source[i]; });
        return;
    }
    const __m128 g = _mm_set1_ps(gain);
    forEachGroup(
        destination, source, count, [g](__m128 d, __m128 s) { return _mm_add_ps(d, _mm_mul_ps(s, g)); },
        [&](u32 i) { destination[i] += source[i] * gain; });
}

void soundRingCopyIn(f32* ring, u32 ringSize, u32 at, const f32* source, u32 count) {
    // With ringSize 100, at 90 and count 30, the first 10 samples go to 90..99 and the other 20 to
    // 0..19. The subtraction is unsigned, so at must not exceed ringSize; a count above ringSize
    // would make the second piece overwrite the first.
    const u32 first = count < ringSize - at ? count : ringSize - at;
    soundScaledCopy(ring + at, source, first, 1.0f);
    soundScaledCopy(ring, source + first, count - first, 1.0f);
}

void soundRingCopyOut(f32* destination, const f32* ring, u32 ringSize, u32 at, u32 count, f32 gain) {
    const u32 first = count < ringSize - at ? count : ringSize - at;
    soundScaledCopy(destination, ring + at, first, gain);
    soundScaledCopy(destination + first, ring, count - first, gain);
}

void soundRingAccumulate(f32* destination, const f32* ring, u32 ringSize, u32 at, u32 count, f32 gain) {
    const u32 first = count < ringSize - at ? count : ringSize - at;
    soundAccumulate(destination, ring + at, first, gain);
    soundAccumulate(destination + first, ring, count - first, gain);
}

void soundIntToFloatScalar(f32* destination, const s32* source, u32 count) {
    for (u32 i = 0; i < count; ++i)
        destination[i] = f32(source[i]) * AdpcmDecoder::kScale;
}

void soundIntToFloatSse2(f32* destination, const s32* source, u32 count) {
    const __m128 scale = _mm_set1_ps(AdpcmDecoder::kScale);
    const u32 groups = count & ~3u;
    for (u32 i = 0; i < groups; i += 4) {
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // Converts first and multiplies second, as the scalar loop does, so both paths round at
        // the same steps.
        _mm_storeu_ps(destination + i, _mm_mul_ps(_mm_cvtepi32_ps(value), scale));
    }
    soundIntToFloatScalar(destination + groups, source + groups, count - groups);
}

void soundIntToFloat(f32* destination, const s32* source, u32 count) {
    if (sMain::spInstance && (sMain::spInstance->getCPUCaps() & sMain::CapSse2))
        soundIntToFloatSse2(destination, source, count);
    else
        soundIntToFloatScalar(destination, source, count);
}
