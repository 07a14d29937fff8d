#pragma once
// The game's heaps in the allocator slots for one benchmark run, made and released as the game does.
#include "sVelderMain.h"

/// Declared before anything that allocates, so that everything made after it goes before the heaps do.
class BenchGameHeaps {
public:
    BenchGameHeaps() { sVelderMain::createHeaps(); }
    ~BenchGameHeaps() { sVelderMain::releaseHeaps(); }
    BenchGameHeaps(const BenchGameHeaps&) = delete;
    BenchGameHeaps& operator=(const BenchGameHeaps&) = delete;
};
