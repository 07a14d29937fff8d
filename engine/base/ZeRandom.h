#pragma once
// MT19937 with the 1998 seeding, and the 4096-entry name-hash table drawn from it.
#include "ZeTypes.h"

#include <array>

class ZeRandom {
public:
    static constexpr u32 kStateSize = 624;
    static constexpr u32 kDefaultSeed = 4357;

    constexpr ZeRandom() { seed(kDefaultSeed); }
    constexpr explicit ZeRandom(u32 value) { seed(value); }

    constexpr void seed(u32 value) {
        u32 x = value;
        for (u32& word : mState) {
            word = x & 0xFFFF0000u;
            x = x * 69069u + 1u;
            word |= x >> 16;
            x = x * 69069u + 1u;
        }
        mIndex = kStateSize;
    }

    constexpr u32 next() {
        if (mIndex >= kStateSize)
            twist();
        return temper(mState[mIndex++]);
    }

    /// Uniform draw in [0, 1).
    constexpr f32 nextFloat() { return toUnitFloat(next()); }

    /// `word` x 2^-32. The words from 0xFFFFFF80 up round to 2^32 as floats; they give the largest float
    /// below 1, as the words just under them do.
    static constexpr f32 toUnitFloat(u32 word) {
        const f32 value = static_cast<f32>(word) * 2.3283064e-10f;
        return value < 1.0f ? value : 0x1.fffffep-1f;
    }

    constexpr void twist() {
        for (u32 i = 0; i < kStateSize; ++i) {
            const u32 y = (mState[i] & 0x80000000u) | (mState[(i + 1) % kStateSize] & 0x7FFFFFFFu);
            mState[i] = mState[(i + 397) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
        }
        mIndex = 0;
    }

    static constexpr u32 temper(u32 y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    u32 mState[kStateSize] = {};
    u32 mIndex = kStateSize;  // 624: the next draw twists first
};

/// The engine's global generator, seeded with 4357.
extern ZeRandom gZeRandom;

/// First 4096 outputs of a generator seeded with 321654; feeds the resource-key and shader-name hashes.
extern const std::array<u32, 4096> gZeRandomHashTable;
