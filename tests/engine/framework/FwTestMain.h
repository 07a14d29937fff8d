#pragma once
// A main system on a simulated clock, with its job-thread count open to tests.
#include "sMain.h"

class FwTestMain : public sMain {
public:
    static constexpr u64 kFrequency = 60000;  // one frame at 60 fps is 1000 ticks

    /// Every counter reading moves the clock on by one tick; sleeping moves it by the time slept.
    u64 readCounter() const override { return ++mNow; }
    u64 readFrequency() const override { return kFrequency; }
    void sleepFor(u32 milliseconds) override { mNow += milliseconds * kFrequency / 1000; }

    void advance(u64 ticks) { mNow += ticks; }
    u64 now() const { return mNow; }
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
    bool isJobThreadIdle() const { return mIsJobThreadIdle != 0; }

private:
    mutable u64 mNow = 1000000;
};
