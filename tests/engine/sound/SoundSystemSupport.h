#pragma once
// A sound system for the tests: its main system with a settable frame rate, and samples bound straight to
// a voice's chain and mix record.
#include "FwTestMain.h"
#include "SampleDescriptor.h"
#include "SoundFixtures.h"
#include "sSoundN.h"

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
