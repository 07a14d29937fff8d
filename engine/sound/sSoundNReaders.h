#pragma once
// The source readers (ADPCM samples and stream rings) and the voice chains built on them.
#include "AdpcmDecoder.h"
#include "sSoundNDsp.h"

class SampleDescriptor;

/// Decodes an ADPCM sample of a package, serving the frames stored in its loop record at the loop end and
/// going on from the saved decoder state after them. Integer output (kind 1) with two history samples in
/// front of each block.
class sSoundN::AdpcmReadUnit : public DSPUnit {
public:
    static constexpr u32 kLoopFrames = 32;

    AdpcmReadUnit() { mSampleKind = SampleInteger; }

    void reset() override;
    u32 getChannelNum() const override { return mChannelNum; }
    SampleBufferList* process(u32 frames) override;
    /// The sample to read; takes effect at the next reset.
    void setDescriptor(const SampleDescriptor* descriptor) { mpDescriptor = descriptor; }

    const SampleDescriptor* getDescriptor() const { return mpDescriptor; }
    u32 getPosition() const { return mPosition; }
    bool isFinished() const { return mIsFinished; }

private:
    /// Decodes `count` frames into the block from `at` on.
    void decode(u32 at, u32 count);
    /// Serves `count` stored loop frames into the block from `at` on.
    void serveLoop(u32 at, u32 count);
    /// Continues after the stored frames: position, byte offset and decoder state from the loop record.
    void leaveLoop();

    const SampleDescriptor* mpDescriptor = nullptr;
    u32 mPosition = 0;  // frames
    u32 mLength = 0;
    s32 mLoopStart = -1;
    s32 mLoopEnd = -1;
    u32 mChannelNum = 0;
    bool mIsFinished = false;
    u32 mByteOffset = 0;
    AdpcmDecoder mDecoder;
    s32 mHistory[kChannelMax][kHistory] = {};
};

/// Reads a stream voice's rings: per channel a ring of two halves that the stream thread fills. A block
/// that needs a half not filled yet gives nothing (a silent block) until the thread marks it ready. Float
/// output with two history samples in front of each block.
class sSoundN::StreamReadUnit : public DSPUnit {
public:
    static constexpr u32 kNoRequest = 0xFFFFFFFFu;

    void reset() override;
    u32 getChannelNum() const override { return mChannelNum; }
    SampleBufferList* process(u32 frames) override;
    /// The rings (one per channel, each `ringSamples` floats) and the stream's facts; loop end
    /// kNoRequest plays unlooped. Takes effect at the next reset.
    void configure(f32* const* rings, u32 channelNum, u32 ringSamples, u32 length, u32 loopStart,
                   u32 loopEnd);

    /// Shared with the stream thread under the ring-position lock.
    bool isReady() const { return mIsReady; }
    void setReady(bool ready) { mIsReady = ready; }
    u32 getRefillRequest() const { return mRefillRequest; }
    void clearRefillRequest() { mRefillRequest = kNoRequest; }
    u32 getPosition() const { return mPosition; }
    u32 getCurrentHalf() const { return mCurrentHalf; }
    bool isFinished() const { return mIsFinished; }
    f32* getRing(u32 channel) const { return mRing[channel].mpData; }

private:
    SampleBuffer mRing[kChannelMax];
    u32 mRingSamples = 0;
    u32 mReadOffset = 0;  // bytes
    u32 mCurrentHalf = 1;
    u32 mNextHalf = 0;
    bool mIsReady = false;
    u32 mRefillRequest = 0;
    u32 mPosition = 0;
    u32 mLength = 0;
    u32 mLoopStart = 0;
    u32 mLoopEnd = kNoRequest;
    u32 mChannelNum = 0;
    bool mIsFinished = false;
    f32 mHistory[kChannelMax][kHistory] = {};
};

/// A voice's chain: source reader → pitch → low-pass (which filters the chain's buffers in place).
class sSoundN::VoiceChain : public DSPUnit {
public:
    void reset() override;
    void beginFrame() override;
    void endFrame() override;
    u32 getChannelNum() const override { return mpEntry ? mpEntry->getChannelNum() : 0; }
    /// The exit unit's output.
    SampleBufferList* process(u32 frames) override;
    void setInput(DSPUnit* input) override;
    void clearInput() override;
    /// The chain's buffers, shared by the pitch and the low-pass unit.
    void setOutput(SampleBufferList* output) override;

    PitchUnit& getPitch() { return mPitch; }
    LowPassUnit& getLowPass() { return mLowPass; }
    DSPUnit* getEntry() const { return mpEntry; }

protected:
    /// Wires reader → pitch → low-pass; the low-pass stage passes through unless "VoiceLPF" clears its
    /// second bypass flag.
    explicit VoiceChain(DSPUnit* reader);

private:
    DSPUnit* mpEntry = nullptr;
    DSPUnit* mpExit = nullptr;
    PitchUnit mPitch;
    LowPassUnit mLowPass;
};

class sSoundN::AdpcmVoiceChain : public VoiceChain {
public:
    AdpcmVoiceChain() : VoiceChain(&mReader) {}
    AdpcmReadUnit& getReader() { return mReader; }
    const AdpcmReadUnit& getReader() const { return mReader; }

private:
    AdpcmReadUnit mReader;
};

class sSoundN::StreamVoiceChain : public VoiceChain {
public:
    StreamVoiceChain() : VoiceChain(&mReader) {}
    StreamReadUnit& getReader() { return mReader; }
    const StreamReadUnit& getReader() const { return mReader; }

private:
    StreamReadUnit mReader;
};
