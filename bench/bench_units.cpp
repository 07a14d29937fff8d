// Times the unit manager's first move pass over units on one parallel line, with 1 and 4 threads, in
// microseconds per frame: trivial units (10,000 and 100,000) and units with about 600 ns of work.
#include "BenchScratch.h"
#include "ZeHeapAllocator.h"
#include "cUnit.h"
#include "sMain.h"
#include "sUnit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

class TrivialUnit : public cUnit {
    ZE_CLASS(TrivialUnit, cUnit)
public:
    void move() override { mValue += getDeltaTime(); }

    f32 mValue = 0;
};

/// About 600 ns of arithmetic per move.
class WorkUnit : public cUnit {
    ZE_CLASS(WorkUnit, cUnit)
public:
    void move() override {
        u32 x = mValue;
        for (u32 i = 0; i < 560; ++i)
            x = x * 1664525u + 1013904223u;
        mValue = x;
    }

    u32 mValue = 0;
};

/// Microseconds per frame of the line of `units` on `threads` threads: the best of the blocks of `frames`.
double blockPerFrame(sMain& main, sUnit& units, u32 threads, u32 frames, double best) {
    main.setJobThreadNum(threads);
    main.move();  // takes the thread count for the frame
    // The first frames time both ways of running the line for this thread count.
    for (u32 frame = 0; frame < 6; ++frame)
        units.move();
    const auto start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < frames; ++frame)
        units.move();
    const double us = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e6;
    return std::min(best, us / frames);
}

template <class Unit>
void report(sMain& main, const char* name, u32 count, u32 frames) {
    sUnit units;
    for (u32 i = 0; i < count; ++i)
        units.addUnit(10, new Unit);
    // Blocks of 1 and 4 threads take turns on the same units, each pair in the other order than the one
    // before, so other programs' bursts and any drift over the run fall on both alike; each keeps its best
    // block.
    double one = 1e30, four = 1e30;
    for (u32 pair = 0; pair < 6; ++pair) {
        for (u32 turn = 0; turn < 2; ++turn) {
            if ((pair + turn) % 2 == 0)
                one = blockPerFrame(main, units, 1, frames, one);
            else
                four = blockPerFrame(main, units, 4, frames, four);
        }
    }
    std::printf(
        "%6u %s units: 1 thread %9.1f us per frame (%6.1f ns per unit), 4 threads %9.1f us (%6.1f ns per "
        "unit), 1 thread / 4 threads %.2f\n",
        count, name, one, one * 1000.0 / count, four, four * 1000.0 / count, one / four);
}

}  // namespace

ZE_CLASS_DEFINE(TrivialUnit, cUnit, Unit)
ZE_CLASS_DEFINE(WorkUnit, cUnit, Unit)

int main() {
    BenchScratch scratch;
    // Units come from a "Unit" heap as in the game, so they lie packed together.
    ZeHeapAllocator unitHeap("Unit", 3, 0x1400000);
    unitHeap.setAttr(unitHeap.getAttr() | ZeAllocator::AttrZeroFill);
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);
    sMain main;
    main.setMaxFps(1e6f);  // no frame pacing in the timing step below
    std::printf("logical processors: %u\n", main.getCPULogicalProcessorNum());
    report<TrivialUnit>(main, "trivial", 10000, 300);
    report<TrivialUnit>(main, "trivial", 100000, 50);
    report<WorkUnit>(main, "working", 10000, 50);
    zeSetSlot(ZeHeapSlot::Unit, nullptr);
    return 0;
}
