// Without DirectSound there is no sound device: the system mixes by the clock and writes nothing.
#include "SoundOutput.h"

#include <time.h>

namespace {

// Requests are answered false without touching their out-parameters, so a caller must test the
// result before it uses caps, positions or lock pointers.
class SoundOutputNone : public SoundOutput {
public:
    bool createDevice() override { return false; }
    bool getCaps(Caps&) override { return false; }
    bool getSpeakerConfig(u32&) override { return false; }
    bool setPrimaryFormat(u32) override { return false; }
    bool createBuffer(u32, u32, bool) override { return false; }
    bool getStatus(u32&) override { return false; }
    bool getCurrentPosition(u32&, u32&) override { return false; }
    bool lock(u32, u32, void**, u32*, void**, u32*) override { return false; }
    void unlock(void*, u32, void*, u32) override {}
    bool play() override { return false; }
    bool stop() override { return false; }
    bool restore() override { return false; }
    void releaseBuffer() override {}
    void releaseDevice() override {}
    bool hasDevice() const override { return false; }
    bool hasBuffer() const override { return false; }
};

}  // namespace

SoundOutput* SoundOutput::createDefault() { return new SoundOutputNone; }

// The monotonic clock does not jump when the wall time is set. Seconds widen to 64 bits before the
// multiplication, and the sum is then cut to 32 bits: 3 s and 250000000 ns give 3250. The result
// wraps to 0 after about 49.7 days.
u32 soundMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return u32(u64(now.tv_sec) * 1000u + u64(now.tv_nsec) / 1000000u);
}
