#pragma once
// Buffers and a source unit for driving DSP units block by block in the tests.
#include "sSoundNDsp.h"

#include <random>
#include <vector>

/// The block length of the DSP tests, in sample frames.
constexpr u32 kFrames = 240;

/// A SampleBufferList over its own storage: `channels` buffers of `samples` floats.
class TestBuffers {
public:
    TestBuffers(u32 channels, u32 samples) : mStorage(channels, std::vector<f32>(samples)) {
        mList.mNum = channels;
        for (u32 c = 0; c < channels; ++c)
            mList.mBuffer[c] = {mStorage[c].data(), samples * u32(sizeof(f32))};
    }
    SampleBufferList* list() { return &mList; }
    f32* data(u32 channel) { return mStorage[channel].data(); }
    s32* ints(u32 channel) { return reinterpret_cast<s32*>(mStorage[channel].data()); }

private:
    std::vector<std::vector<f32>> mStorage;
    SampleBufferList mList;
};

/// A source unit that plays given samples as a reader does: two history samples, then the next `frames`
/// samples of each channel's signal (zeros past its end); floats, or integers when asked.
class TestSignalUnit : public sSoundN::DSPUnit {
public:
    TestSignalUnit(std::vector<std::vector<f32>> signal, bool isInteger = false)
        : mSignal(std::move(signal)), mBuffers(u32(mSignal.size()), 8192), mHistory(mSignal.size(), {0, 0}) {
        mSampleKind = isInteger ? SampleInteger : SampleFloat;
        setOutput(mBuffers.list());
    }
    u32 getChannelNum() const override { return u32(mSignal.size()); }
    SampleBufferList* process(u32 frames) override {
        for (u32 c = 0; c < mSignal.size(); ++c) {
            std::vector<f32> block = {mHistory[c][0], mHistory[c][1]};
            for (u32 i = 0; i < frames; ++i)
                block.push_back(mAt + i < mSignal[c].size() ? mSignal[c][mAt + i] : 0.0f);
            for (size_t i = 0; i < block.size(); ++i) {
                if (mSampleKind == SampleInteger)
                    mBuffers.ints(c)[i] = s32(block[i]);
                else
                    mBuffers.data(c)[i] = block[i];
            }
            mHistory[c] = {block[frames], block[frames + 1]};
        }
        mAt += frames;
        mPulled.push_back(frames);
        return mpOutput;
    }

    std::vector<u32> mPulled;  // frames asked of each process

private:
    std::vector<std::vector<f32>> mSignal;
    TestBuffers mBuffers;
    std::vector<std::vector<f32>> mHistory;
    u32 mAt = 0;
};

/// Uniform noise in -1..1.
inline std::vector<f32> testNoise(u32 count, u32 seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<f32> uniform(-1.0f, 1.0f);
    std::vector<f32> out(count);
    for (f32& value : out)
        value = uniform(random);
    return out;
}

/// A port serving plain blocks of one signal per channel, for units that read blocks without history.
class TestPort {
public:
    explicit TestPort(std::vector<std::vector<f32>> signal)
        : mSignal(std::move(signal)), mBuffers(u32(mSignal.size()), 4096) {
        mUnit.setOutput(mBuffers.list());
    }
    /// Puts the next `frames` samples of each channel in the port's buffers.
    void next(u32 frames) {
        for (u32 c = 0; c < mSignal.size(); ++c) {
            for (u32 i = 0; i < frames; ++i)
                mBuffers.data(c)[i] = mAt + i < mSignal[c].size() ? mSignal[c][mAt + i] : 0.0f;
        }
        mAt += frames;
    }
    sSoundN::DSPUnit* unit() { return &mUnit; }

private:
    std::vector<std::vector<f32>> mSignal;
    TestBuffers mBuffers;
    sSoundN::DSPUnit mUnit;
    u32 mAt = 0;
};

/// Runs a unit for `blocks` frames of `frames` samples, the port stepping first, collecting `channel` of the
/// output (zeros for a block that gives nothing).
inline std::vector<f32> testRun(sSoundN::DSPUnit& unit, TestPort* port, u32 blocks, u32 frames,
                                u32 channel = 0) {
    std::vector<f32> out;
    for (u32 b = 0; b < blocks; ++b) {
        if (port)
            port->next(frames);
        unit.beginFrame();
        const SampleBufferList* list = sSoundN::DSPUnit::getOutput(&unit, frames);
        for (u32 i = 0; i < frames; ++i)
            out.push_back(list ? list->mBuffer[channel].mpData[i] : 0.0f);
        unit.endFrame();
    }
    return out;
}
