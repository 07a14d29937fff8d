#pragma once
// Send buses and the reverb units built on them: early reflections and a late tail of a pre-delay, four
// damped comb lines and two all-pass sections.
#include "sSoundNDsp.h"

/// The reverb parameter record (52 bytes); the DSP command copies it whole.
struct sSoundN::ReverbParam {
    s32 mKind = 0;
    f32 mInitialDelayTime = 0.03f;  // seconds
    f32 mReverbDelayTime = 0.01f;   // seconds
    f32 mReverbTime = 1.0f;         // seconds
    f32 mRoomSize = 30.0f;
    f32 mDensity = 0.99f;
    f32 mERFRBalance = 0.5f;
    f32 mHighDamp = 0.6f;
    u32 mDiffusion = 5;  // milliseconds
    f32 mDryLevel = 0.0f;
    f32 mWetLevel = 1.0f;
    f32 mOutputLevel = 1.0f;
    u32 mReserved = 0;
};
static_assert(sizeof(sSoundN::ReverbParam) == 52);

/// A bus that reads a send's buffers through an entry port and mixes what its members make of them; the
/// sound system adds the mono result to the bus channels of its mask.
class sSoundN::SendBusUnit : public DSPUnit {
public:
    static constexpr u32 kDefaultMask = 55;  // every channel but the LFE

    SendBusUnit();

    /// Resets the members and spreads the level over the channels of the mask.
    void reset() override;
    void beginFrame() override;
    void endFrame() override;
    u32 getChannelNum() const override { return 1; }
    /// The mixer's output while the bus is on, else null.
    SampleBufferList* process(u32 frames) override;
    void setOutput(SampleBufferList* output) override { mMix.setOutput(output); }
    void updateParameters() override { reset(); }
    /// The buffers the bus reads.
    void setSourceBuffers(SampleBufferList* source) override { mPort.setOutput(source); }

    void setOn(bool on) { mIsOn = on; }
    bool isOn() const { return mIsOn; }
    void setLevel(f32 level) { mLevel = level; }
    f32 getLevel() const { return mLevel; }
    void setMask(u32 mask) { mMask = mask; }
    u32 getMask() const { return mMask; }
    /// The gain the bus output gets on bus channel `channel`.
    f32 getOutputGain(u32 channel) const { return mOutputGain[channel]; }
    /// The dry level is the port's gain in the mixer, the wet level every other input's.
    void setLevels(f32 dry, f32 wet);
    MixUnit& getMix() { return mMix; }

protected:
    DSPUnit mPort;
    MixUnit mMix;
    bool mIsOn = false;
    f32 mLevel = 1.0f;
    u32 mMask = kDefaultMask;
    f32 mOutputGain[kChannelMax] = {};
    f32 mDryLevel = 1.0f;
    f32 mWetLevel = 1.0f;
};

class sSoundN::ReverbUnit : public SendBusUnit {
public:
    static constexpr u32 kDelayRingBytes = 96000;
    static constexpr u32 kBlockBytes = kBlockFrames * sizeof(f32);
    static constexpr u32 kCombRingBytes = 131072;
    static constexpr u32 kAllPassRingBytes = 2048;
    static constexpr u32 kAllPassDelay[2] = {208, 240};  // 211 and 241 down to a multiple of 4

    /// Builds the members and their buffers (from the "System" heap) and wires them.
    ReverbUnit();
    ~ReverbUnit() override;
    ReverbUnit(const ReverbUnit&) = delete;
    ReverbUnit& operator=(const ReverbUnit&) = delete;

    /// Tap delays, gains and damping at once; the late pre-delay, comb and all-pass delays at the next reset.
    void updateParameters() override;
    /// Takes a record's values, spread by (a, b) and clamped, into the working parameters.
    void configure(const ReverbParam& param, f32 spreadA, f32 spreadB);

    f32 getPreDelay() const { return mPreDelay; }  // milliseconds
    f32 getReverbDelay() const { return mReverbDelay; }
    f32 getReverbTime() const { return mReverbTime; }
    f32 getRoomSize() const { return mRoomSize; }
    f32 getDensity() const { return mDensity; }
    f32 getERFRBalance() const { return mERFRBalance; }
    f32 getHighDamp() const { return mHighDamp; }
    const EarlyReflectionUnit& getEarlyReflections() const { return mEarly; }
    const DelayUnit& getLatePreDelay() const { return mPreDelayLine; }
    const CombBankUnit& getCombBank() const { return mComb; }
    const AllPassUnit& getAllPass(u32 index) const { return mAllPass[index]; }

private:
    enum Block : u32 {
        BlockPreDelayRing,
        BlockPreDelayOut,
        BlockEarlyRing,
        BlockCombRing,
        BlockAllPass0,
        BlockAllPass1,
        BlockWork,
        BlockNum
    };

    f32 mPreDelay = 30.0f;      // milliseconds
    f32 mReverbDelay = 10.0f;   // milliseconds
    f32 mReverbTime = 1000.0f;  // milliseconds
    f32 mRoomSize = 50.0f;
    f32 mDensity = 0.99f;
    f32 mERFRBalance = 0.5f;
    f32 mHighDamp = 0.8f;
    f32* mpBlock[BlockNum] = {};  // each 32-byte aligned from the "System" heap
    DelayUnit mPreDelayLine;
    EarlyReflectionUnit mEarly;
    u32 mEarlyInput = 1;  // the early reflections' input in the mixer
    CombBankUnit mComb;
    AllPassUnit mAllPass[2];
    u32 mLateInput = 2;  // the late tail's input in the mixer
    SampleBufferList mPreDelayOutput;
    SampleBufferList mWorkOutput;
};
