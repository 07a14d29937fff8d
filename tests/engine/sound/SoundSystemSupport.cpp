/*
 * Lets a test drive the sound system's mixing from its own thread. The worker threads are
 * suspended first, at a moment when neither holds its lock; then samples can be bound to voices,
 * mix and decode steps are paced by the clock, and the mixed bytes are read back. The workers run
 * again when the pacing object is destroyed.
 */
#include "SoundSystemSupport.h"

#include "sSoundNVoice.h"

#include <algorithm>
#include <cstring>

void holdWorkers(sSoundN& sound) {
    // A worker held inside its step keeps its lock: let it finish the step and try again.
    for (;;) {
        sound.suspendWorkers();
        const bool isChannelFree = sound.getChannelLock().tryEnter();
        const bool isStreamFree = sound.getStreamLock().tryEnter();
        // The locks are only probed and given back at once, because the test's own calls, such as
        // binding a sample, take them again.
        if (isChannelFree)
            sound.getChannelLock().leave();
        if (isStreamFree)
            sound.getStreamLock().leave();
        if (isChannelFree && isStreamFree)
            return;
        sound.resumeWorkers();
        ZeOsThread::sleep(1);
    }
}

void bindSample(sSoundN& sound, u32 index, const TestSample& sample, const f32 (&gains)[6]) {
    ZeScopedLock lock(sound.getChannelLock());
    sSoundN::SeVoice& voice = sound.getSeVoice(index);
    voice.mChain.getReader().setDescriptor(sample.descriptor());
    voice.mChain.reset();
    sSoundN::MixRecord& record = sound.getMixRecord(index);
    // Starting from a default record keeps no gain or state of a sample bound earlier.
    record = sSoundN::MixRecord();
    for (u32 j = 0; j < 6; ++j)
        record.mGain[0][j] = gains[j];
    record.mState = 1;
}

std::string readOutput(sSoundN& sound, u32 offset, u32 size) {
    std::string bytes;
    void* first = nullptr;
    void* second = nullptr;
    u32 firstSize = 0;
    u32 secondSize = 0;
    if (!sound.getOutput().lock(offset, size, &first, &firstSize, &second, &secondSize))
        return bytes;
    bytes.append(static_cast<const char*>(first), firstSize);
    // A range that passes the buffer's end comes as two pieces, joined here in order.
    if (second)
        bytes.append(static_cast<const char*>(second), secondSize);
    sound.getOutput().unlock(first, firstSize, second, secondSize);
    return bytes;
}

PacedSteps::PacedSteps(sSoundN& sound) : mSound(sound) {
    holdWorkers(mSound);
    mStart = Clock::now();
    mLast = mStart;
}

PacedSteps::~PacedSteps() { mSound.resumeWorkers(); }

void PacedSteps::step() {
    ZeOsThread::sleep(1);
    const auto now = Clock::now();
    // A gap of 18 ms adds 3 ms; one of 10 ms adds nothing.
    mDropped += std::max(0.0, std::chrono::duration<f64, std::milli>(now - mLast).count() - 15.0);
    mLast = now;
    mSound.mixStep();
    mSound.decodeStreams();
}

f64 PacedSteps::elapsed() const { return std::chrono::duration<f64, std::milli>(mLast - mStart).count(); }
