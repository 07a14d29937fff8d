// 2D screen effects: an effect read from the input (its names resolved through the resource manager, whose
// folder holds no file) is set up in a unit at the game's own frame rate, stepped for 64 frames and
// released.
#include "FuzzEffect.h"
#include "FuzzResources.h"
#include "ZeHeapAllocator.h"
#include "rEffect2D.h"
#include "sEffectVFR.h"
#include "uEffect2D.h"

#include <cstring>
#include <vector>

namespace {

constexpr u32 kFrameRateAt = 16;
constexpr f32 kFrameRate = 60.0f;
constexpr u32 kUnitHeapSize = 20 << 20;
constexpr u64 kParticleStepBudget = 1 << 18;

/// The effect system, and a "Unit" heap of the game's size, so that the pools an effect asks for meet the
/// same limit as in the game.
struct EffectWorld {
    EffectWorld() : mUnitHeap("Unit", 3, kUnitHeapSize) {
        zeSetSlot(ZeHeapSlot::Unit, &mUnitHeap);
        mSystem.setTempBuffSize(8192);
    }

    ZeHeapAllocator mUnitHeap;
    sEffectVFR mSystem;
};

EffectWorld& effectWorld() {
    static EffectWorld* const world = new EffectWorld;
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    fuzzResourceManager();
    effectWorld();
    // One step a frame: the effect's rate is the game's.
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= kFrameRateAt + 4)
        std::memcpy(bytes.data() + kFrameRateAt, &kFrameRate, 4);
    ZeMemoryStream in = fuzzEffectInput(bytes.data(), bytes.size());
    auto* effect = new rEffect2D;
    if (effect->load(in)) {
        auto* unit = new uEffect2D;
        unit->setState(cUnit::StateAlive);
        unit->setEffect2D(effect);
        // A budget of particle steps keeps one input within the time limit under the sanitizers.
        u64 particleSteps = 0;
        for (u32 frame = 0; frame < 64 && unit->isEnable() && particleSteps < kParticleStepBudget; ++frame) {
            unit->move();
            for (u32 i = 0; i < unit->getGeneratorNum(); ++i)
                particleSteps += unit->getGenerator(i)->mLiveNum + 1;
            unit->move3();
        }
        delete unit;
    }
    delete effect;
    return 0;
}
