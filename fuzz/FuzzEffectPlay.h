#pragma once
// What the effect play targets share: the effect system with a "Unit" heap of the game's size, so that the
// pools an effect asks for meet the same limit as in the game, and the input with the game's frame rate
// written over the one it holds.
#include "ZeHeapAllocator.h"
#include "sEffectVFR.h"

#include <cstdint>
#include <cstring>
#include <vector>

/// A budget of particle steps keeps one input within the time limit under the sanitizers.
constexpr u64 kFuzzParticleStepBudget = 1 << 18;

struct FuzzEffectWorld {
    static constexpr u32 kUnitHeapSize = 20 << 20;

    FuzzEffectWorld() : mUnitHeap("Unit", 3, kUnitHeapSize) {
        zeSetSlot(ZeHeapSlot::Unit, &mUnitHeap);
        mSystem.setTempBuffSize(8192);
    }

    ZeHeapAllocator mUnitHeap;
    sEffectVFR mSystem;
};

inline FuzzEffectWorld& fuzzEffectWorld() {
    static FuzzEffectWorld* const world = new FuzzEffectWorld;
    return *world;
}

/// The input with 60 frames a second at `rateAt`, so that one step is one frame.
inline std::vector<uint8_t> fuzzAtGameRate(const uint8_t* data, size_t size, u32 rateAt) {
    constexpr f32 kFrameRate = 60.0f;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= rateAt + 4)
        std::memcpy(bytes.data() + rateAt, &kFrameRate, 4);
    return bytes;
}
