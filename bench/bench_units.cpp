// Times the unit manager's first move pass over units on one parallel line, with 1 and 4 threads, in
// microseconds per frame: trivial units (10,000 and 100,000) and units with about 600 ns of work, once
// the line has timed its moves and a dispatch.
#include "BenchClock.h"
#include "BenchScratch.h"
#include "ZeHeapAllocator.h"
#include "cUnit.h"
#include "sMain.h"
#include "sUnit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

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

/// Microseconds per frame of `frames` frames of the line on `threads` threads.
double blockPerFrame(sMain& main, sUnit& units, u32 threads, u32 frames) {
    main.setJobThreadNum(threads);
    main.move();  // takes the thread count for the frame
    // The first frames on a new thread count wake the threads and time a dispatch again.
    units.move();
    units.move();
    const auto start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < frames; ++frame)
        units.move();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e6 / frames;
}

template <class Unit>
void report(sMain& main, const char* name, u32 count, u32 frames) {
    sUnit units;
    for (u32 i = 0; i < count; ++i)
        units.addUnit(10, new Unit);
    // The first frames touch every unit. Then the line times its moves on the calling thread and one
    // dispatch to the 4 threads, and from then on chooses its way from those costs.
    blockPerFrame(main, units, 1, 6);
    blockPerFrame(main, units, 4, 6);
    // Short blocks of 1 and 4 threads take turns on the same units (1 4 4 1 1 4 ...), so that other
    // programs' bursts and the machine's drift over the run fall on both alike. The figures are the medians
    // of each case's blocks and of the ratios of the pairs, each pair's two blocks run next to each other.
    constexpr u32 kPairs = 200;
    std::vector<double> one, four, ratio;
    for (u32 pair = 0; pair < kPairs; ++pair) {
        for (u32 turn = 0; turn < 2; ++turn) {
            if ((pair + turn) % 2 == 0)
                one.push_back(blockPerFrame(main, units, 1, frames));
            else
                four.push_back(blockPerFrame(main, units, 4, frames));
        }
        ratio.push_back(one.back() / four.back());
    }
    const double oneUs = median(one), fourUs = median(four);
    std::printf(
        "%6u %s units: 1 thread %9.1f us per frame (%6.1f ns per unit), 4 threads %9.1f us (%6.1f ns per "
        "unit), 1 thread / 4 threads %.3f\n",
        count, name, oneUs, oneUs * 1000.0 / count, fourUs, fourUs * 1000.0 / count, median(ratio));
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
    report<TrivialUnit>(main, "trivial", 10000, 20);
    report<TrivialUnit>(main, "trivial", 100000, 3);
    report<WorkUnit>(main, "working", 10000, 2);
    zeSetSlot(ZeHeapSlot::Unit, nullptr);
    return 0;
}
