#pragma once
// The game's main object on a simulated clock, and a unit that records its moves.
#include "GameTestRig.h"
#include "cUnit.h"
#include "sUnit.h"
#include "sVelderMain.h"

#include <initializer_list>

class VelderTestMain : public sVelderMain {
public:
    static constexpr u64 kFrequency = 60000;

    /// The tests move and replace the network system themselves, which the network thread would race.
    VelderTestMain() { stopNetworkThread(); }

    /// Every counter reading moves the clock on by one tick; sleeping moves it by the time slept.
    u64 readCounter() const override { return ++mNow; }
    u64 readFrequency() const override { return kFrequency; }
    void sleepFor(u32 milliseconds) override { mNow += milliseconds * kFrequency / 1000; }

    /// Moves the clock on by `frames` frames of the frame rate.
    void advanceFrames(f64 frames) { mNow += u64(frames * f64(kFrequency) / f64(mFps)); }
    /// One frame after `frames` frames of time.
    void frame(f64 frames) {
        advanceFrames(frames);
        move();
    }
    void setFrameThreads(u32 count) { mJobThreadNumFrame = count; }
    /// The frame delta the systems step by until the next frame.
    void setDelta(f32 frames) { mDeltaTime = frames; }
    /// Forgets an exit request.
    void clearExit() { mIsExit = 0; }

private:
    mutable u64 mNow = 1000000;
};

/// The units of `lines` stand still, so a screen there keeps what the test sets and never ends by itself,
/// as one without its layout would.
inline void holdUnitLines(std::initializer_list<u32> lines) {
    for (const u32 line : lines)
        sUnit::spInstance->getLine(line).setPause(true);
}

/// A unit on a line of its own that records the main object's remaining turbo time at each move.
class RecordingUnit : public cUnit {
    ZE_CLASS(RecordingUnit, cUnit)
public:
    static constexpr u32 kRecordMax = 8;

    void move() override {
        if (mMoves < kRecordMax)
            mRemainRate[mMoves] = sVelderMain::getInstance()->mRemainRate;
        ++mMoves;
    }

    u32 mMoves = 0;
    f32 mRemainRate[kRecordMax] = {};
};
