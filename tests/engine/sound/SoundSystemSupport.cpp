#include "SoundSystemSupport.h"

#include "sSoundNVoice.h"

#include <cstring>

void holdWorkers(sSoundN& sound) {
    // A worker held inside its step keeps its lock: let it finish the step and try again.
    for (;;) {
        sound.suspendWorkers();
        const bool isChannelFree = sound.getChannelLock().tryEnter();
        const bool isStreamFree = sound.getStreamLock().tryEnter();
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
    if (second)
        bytes.append(static_cast<const char*>(second), secondSize);
    sound.getOutput().unlock(first, firstSize, second, secondSize);
    return bytes;
}
