// 2D screen effects: an effect read from the input (its names resolved through the resource manager, whose
// folder holds no file) is set up in a unit at the game's own frame rate, stepped for 64 frames and
// released.
#include "FuzzEffect.h"
#include "FuzzEffectPlay.h"
#include "FuzzResources.h"
#include "rEffect2D.h"
#include "uEffect2D.h"

constexpr u32 kFrameRateAt = 16;  // where the header holds the frame rate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    fuzzResourceManager();
    fuzzEffectWorld();
    // One step a frame: the effect's rate is the game's.
    std::vector<uint8_t> bytes = fuzzAtGameRate(data, size, kFrameRateAt);
    ZeMemoryStream in = fuzzEffectInput(bytes.data(), bytes.size());
    auto* effect = new rEffect2D;
    if (effect->load(in)) {
        auto* unit = new uEffect2D;
        unit->setState(cUnit::StateAlive);
        unit->setEffect2D(effect);
        // A budget of particle steps keeps one input within the time limit under the sanitizers.
        u64 particleSteps = 0;
        for (u32 frame = 0; frame < 64 && unit->isEnable() && particleSteps < kFuzzParticleStepBudget;
             ++frame) {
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
