#pragma once
// The main system of a benchmark: it sets its frame thread count, and may step whole frames.
#include "sMain.h"

class BenchMain : public sMain {
public:
    /// Opens the frame's thread count, which otherwise follows the processor count.
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
    /// One update that steps one frame, as the game at its 60 Hz rate; the clock of the machine would give
    /// the benchmark's fast updates a small fraction of a frame.
    void moveOneFrame() {
        move();
        mDeltaTime = 1.0f;
    }
};
