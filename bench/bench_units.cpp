// Times the unit manager's first move pass over 10,000 and 100,000 trivial units on one parallel line,
// with 1 and 4 threads, in microseconds per frame.
#include "BenchScratch.h"
#include "ZeHeapAllocator.h"
#include "cUnit.h"
#include "sMain.h"
#include "sUnit.h"

#include <chrono>
#include <cstdio>

namespace {

class BenchUnit : public cUnit {
    ZE_CLASS(BenchUnit, cUnit)
public:
    void move() override { mValue += getDeltaTime(); }

    f32 mValue = 0;
};

double usPerFrame(sUnit& units, u32 frames) {
    units.move();  // the first frame starts the units and the job threads
    const auto start = std::chrono::steady_clock::now();
    for (u32 frame = 0; frame < frames; ++frame)
        units.move();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds * 1e6 / frames;
}

}  // namespace

ZE_CLASS_DEFINE(BenchUnit, cUnit, Unit)

int main() {
    BenchScratch scratch;
    // Units come from a "Unit" heap as in the game, so they lie packed together.
    ZeHeapAllocator unitHeap("Unit", 3, 0x1400000);
    unitHeap.setAttr(unitHeap.getAttr() | ZeAllocator::AttrZeroFill);
    zeSetSlot(ZeHeapSlot::Unit, &unitHeap);
    sMain main;
    main.setMaxFps(1e6f);  // no frame pacing in the timing step below
    std::printf("logical processors: %u\n", main.getCPULogicalProcessorNum());
    for (u32 count : {10000u, 100000u}) {
        for (u32 threads : {1u, 4u}) {
            sUnit units;
            for (u32 i = 0; i < count; ++i)
                units.addUnit(10, new BenchUnit);
            main.setJobThreadNum(threads);
            main.move();  // takes the thread count for the frame
            const double us = usPerFrame(units, count >= 100000 ? 50 : 300);
            std::printf("%6u units, %u thread%s: %9.1f us per frame (%.1f ns per unit)\n", count,
                        main.getJobThreadNumFrame(), threads > 1 ? "s" : " ", us, us * 1000.0 / count);
        }
    }
    zeSetSlot(ZeHeapSlot::Unit, nullptr);
    return 0;
}
