#pragma once
// A sound system for the tests: its main system with a settable frame rate, and samples bound straight to
// a voice's chain and mix record.
#include "FwTestMain.h"
#include "SampleDescriptor.h"
#include "SoundBuilder.h"
#include "sSoundN.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

class SoundTestMain : public FwTestMain {
public:
    void setActualFps(f32 fps) { mActualFps = fps; }
};

/// A sample as a package would hold it, from an FWSE file built by the test.
class TestSample {
public:
    explicit TestSample(const std::string& fwse) : mBytes(fwse) {
        const u8* bytes = reinterpret_cast<const u8*>(mBytes.data());
        u32 headerSize = 0;
        std::memcpy(&headerSize, bytes + 12, 4);
        mDescriptor.set(bytes, headerSize, bytes + headerSize, u32(mBytes.size()) - headerSize);
    }
    const SampleDescriptor* descriptor() const { return &mDescriptor; }

private:
    std::string mBytes;
    SampleDescriptor mDescriptor;
};

/// Holds both worker threads outside their steps, so that a test can run the mix on its own thread.
void holdWorkers(sSoundN& sound);

/// Binds a sample to effect voice `index`, playing, with `gains` on bus channels of its first channel.
void bindSample(sSoundN& sound, u32 index, const TestSample& sample, const f32 (&gains)[6]);

/// Reads `size` bytes of the output buffer at `offset` (wrapping).
std::string readOutput(sSoundN& sound, u32 offset, u32 size);

/// Runs the workers' steps on the test's thread with the workers held, and counts the time late steps
/// dropped: a step mixes up to 20 ms owed, so a gap over 15 ms (a frame may be owed already) loses the rest.
class PacedSteps {
public:
    explicit PacedSteps(sSoundN& sound);
    ~PacedSteps();
    /// Sleeps a millisecond, mixes what is owed and fills the streams' rings.
    void step();
    /// Milliseconds from the start to the last step, and those dropped meanwhile.
    f64 elapsed() const;
    f64 dropped() const { return mDropped; }

private:
    using Clock = std::chrono::steady_clock;
    sSoundN& mSound;
    Clock::time_point mStart;
    Clock::time_point mLast;
    f64 mDropped = 0.0;
};
