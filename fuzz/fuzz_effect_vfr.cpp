// Variable-frame-rate effect units: a list read from the input (its names resolved through the resource
// manager, whose folder holds no file) is set up in a unit at the game's own frame rate (with one child when
// the list makes a host), stepped for 64 frames and released.
#include "FuzzEffect.h"
#include "FuzzEffectPlay.h"
#include "FuzzResources.h"
#include "rEffectList.h"
#include "uEffectVFR.h"

constexpr u32 kFrameRateAt = 24;  // where the header holds the frame rate

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16)
        return 0;
    fuzzResourceManager();
    fuzzEffectWorld();
    // One step a frame: the list's rate is the game's.
    std::vector<uint8_t> bytes = fuzzAtGameRate(data, size, kFrameRateAt);
    ZeMemoryStream in = fuzzEffectInput(bytes.data(), bytes.size());
    auto* list = new rEffectList;
    if (list->load(in)) {
        auto* unit = new uEffectVFR;
        unit->setState(cUnit::StateAlive);
        unit->setEffectList(list);
        // A host gets one child of its own (without a unit manager it makes none).
        uEffectVFR* child = nullptr;
        if (unit->isHost()) {
            child = new uEffectVFR;
            child->setState(cUnit::StateAlive);
            child->setParentEffect(unit);
            child->setEffectList(list);
        }
        // Large pools stepped for many frames are the data's right, but a fuzz input gets a budget of
        // particle steps, so that one of them stays within the time limit under the sanitizers.
        u64 particleSteps = 0;
        for (u32 frame = 0; frame < 64 && unit->isEnable() && particleSteps < kFuzzParticleStepBudget;
             ++frame) {
            unit->move();
            for (u32 i = 0; i < unit->getGeneratorNum(); ++i)
                particleSteps += unit->getGenerator(i)->mParticleNum + 1;
            if (child) {
                child->move();
                child->move3();
            }
            unit->move3();
        }
        delete child;
        delete unit;
    }
    delete list;
    return 0;
}
