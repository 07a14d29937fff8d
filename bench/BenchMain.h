#pragma once
// The main system of a benchmark that sets its frame thread count.
#include "sMain.h"

/// Opens the frame's thread count, which otherwise follows the processor count.
class BenchMain : public sMain {
public:
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
};
