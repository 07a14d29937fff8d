#pragma once
// The DSP unit protocol and the plain units: pitch, low-pass, summing, delay, early reflections, comb bank
// and all-pass.
#include "ZeObject.h"
#include "sSoundN.h"

/// A unit produces one block per frame into its output list and pulls its input through `getOutput`, so a
/// unit shared by two consumers runs once per frame.
class sSoundN::DSPUnit : public ZeObject {
    ZE_CLASS(DSPUnit, ZeObject)
public:
    enum SampleKind : s32 { SampleFloat = 0, SampleInteger = 1 };

    DSPUnit() = default;
    ~DSPUnit() override = default;

    /// Clears the unit's state; the base forwards to the input.
    virtual void reset();
    /// Marks the unit to run this frame; forwarded to the input.
    virtual void beginFrame();
    /// Forwarded to the input once per frame, however many consumers share it.
    virtual void endFrame();
    virtual u32 getChannelNum() const;
    virtual void setInput(DSPUnit* input) { mpInput = input; }
    virtual void clearInput() { mpInput = nullptr; }
    virtual void setOutput(SampleBufferList* output) { mpOutput = output; }
    /// Produces `frames` samples per channel and returns the output, or null when nothing could be
    /// produced. The base hands on its input's output, or its own list when it has no input (a port).
    virtual SampleBufferList* process(u32 frames);
    /// Composites: their parameters take effect.
    virtual void updateParameters() {}
    /// Composites: the buffers a bus reads.
    virtual void setSourceBuffers(SampleBufferList*) {}

    /// Runs `unit`'s `process` once per frame and hands out the cached result afterwards.
    static SampleBufferList* getOutput(DSPUnit* unit, u32 frames);

    DSPUnit* getInput() const { return mpInput; }
    SampleBufferList* getOutputList() const { return mpOutput; }
    s32 getSampleKind() const { return mSampleKind; }

protected:
    /// The input's block of `frames` for a unit of one channel, the output set to one channel; null (the
    /// output untouched) without an input block or an output, or when the unit is not `ready`.
    const SampleBufferList* monoInput(u32 frames, bool ready);
    /// The input's block of `frames` copied into the mono ring `ring` at `writePosition`, the output set to
    /// one channel; the ring's length in samples, or 0 (nothing done) without an input block, an output or
    /// a ring.
    u32 writeMonoRing(const SampleBuffer& ring, u32 writePosition, u32 frames);

    DSPUnit* mpInput = nullptr;
    SampleBufferList* mpOutput = nullptr;
    SampleBufferList* mpCachedOutput = nullptr;
    s32 mSampleKind = SampleFloat;
    u8 mIsEnded = 0;
    u8 mIsDirty = 1;
};

/// Resamples by a pitch in cents with linear interpolation, one fraction shared by every channel.
class sSoundN::PitchUnit : public DSPUnit {
public:
    static constexpr s32 kCentsMax = 2400;

    void reset() override;
    SampleBufferList* process(u32 frames) override;
    /// Clamps to ±2400 cents; the 16.16 step is trunc(2^(cents / 1200) × 65536).
    void setPitch(s32 cents);

    s32 getPitch() const { return mPitch; }
    u32 getStep() const { return mStep; }
    u32 getFraction() const { return mFraction; }
    void setBypass(bool bypass) { mIsBypass = bypass; }

private:
    u32 mFraction = 0;  // 16-bit fraction of the current source sample
    s32 mPitch = 0;
    u32 mStep = 0x10000;
    bool mIsBypass = false;
};

/// y = a·x + (1 − a)·y per channel, four samples per step from precomputed block matrices.
class sSoundN::LowPassUnit : public DSPUnit {
public:
    void reset() override;
    SampleBufferList* process(u32 frames) override;
    /// The coefficient a; the block matrices follow.
    void setCoefficient(f32 a);
    void setBypass(u32 index, bool bypass) { mIsBypass[index] = bypass; }
    bool isBypass() const { return mIsBypass[0] || mIsBypass[1]; }

private:
    f32 mState[kChannelMax] = {};  // the last output per channel
    f32 mCoefficient = 1.0f;
    bool mIsBypass[2] = {};
    alignas(16) f32 mInputWeight[4][4] = {};  // [output][input]
    alignas(16) f32 mStateWeight[4] = {};     // c, c², c³, c⁴
};

/// Sums up to four inputs with their gains, times a master gain.
class sSoundN::MixUnit : public DSPUnit {
public:
    static constexpr u32 kInputMax = 4;

    void reset() override;
    void beginFrame() override;
    void endFrame() override;
    u32 getChannelNum() const override { return mChannelNum; }
    SampleBufferList* process(u32 frames) override;

    /// Sets input `index` and its gain; the input count grows to cover it.
    void setMixInput(u32 index, DSPUnit* input, f32 gain);
    void setGain(u32 index, f32 gain) { mGain[index] = gain; }
    f32 getGain(u32 index) const { return mGain[index]; }
    void setMasterGain(f32 gain) { mMasterGain = gain; }
    void setChannelNum(u32 count) { mChannelNum = count; }
    u32 getMixInputNum() const { return mInputNum; }

private:
    u32 mInputNum = 0;
    DSPUnit* mpMixInput[kInputMax] = {};
    f32 mGain[kInputMax] = {};
    u32 mChannelNum = 1;
    f32 mMasterGain = 1.0f;
};

/// A mono delay line: the block goes in at the write position, comes out at the read position.
class sSoundN::DelayUnit : public DSPUnit {
public:
    void reset() override;
    u32 getChannelNum() const override { return 1; }
    SampleBufferList* process(u32 frames) override;
    /// The ring the line runs on (`size` bytes).
    void setRing(f32* ring, u32 size);
    /// Samples between write and read; takes effect at the next reset.
    void setDelay(u32 delay) { mDelay = delay; }
    u32 getDelay() const { return mDelay; }

private:
    SampleBuffer mRing;
    u32 mDelay = 0;
    u32 mReadPosition = 0;
    u32 mWritePosition = 0;
};

/// Four taps into a mono ring; the output is the taps' weighted sum.
class sSoundN::EarlyReflectionUnit : public DSPUnit {
public:
    static constexpr u32 kTapNum = 4;

    void reset() override;
    u32 getChannelNum() const override { return 1; }
    SampleBufferList* process(u32 frames) override;
    void setRing(f32* ring, u32 size);
    /// Tap delays in samples take effect at once.
    void setTap(u32 index, s32 delay, f32 gain);
    s32 getTapDelay(u32 index) const { return mTapDelay[index]; }

private:
    s32 mTapDelay[kTapNum] = {};
    f32 mTapGain[kTapNum] = {1.0f, 1.0f, 1.0f, 1.0f};
    SampleBuffer mRing;
    u32 mWritePosition = 0;
};

/// Four damped feedback lines on one interleaved ring (four floats per frame); the output is their mean.
class sSoundN::CombBankUnit : public DSPUnit {
public:
    static constexpr u32 kLineNum = 4;

    void reset() override;
    u32 getChannelNum() const override { return 1; }
    SampleBufferList* process(u32 frames) override;
    /// The ring: `size` bytes, a power of two frames of four floats.
    void setRing(f32* ring, u32 size);
    /// Line delays take effect at the next reset; gains at once.
    void setLine(u32 index, u32 delay, f32 gain);
    void setDamping(f32 damping) { mDamping = damping; }
    u32 getDelay(u32 index) const { return mDelay[index]; }
    f32 getGain(u32 index) const { return mGain[index]; }
    f32 getDamping() const { return mDamping; }

private:
    f32 mGain[kLineNum] = {};
    f32 mDamping = 0.0f;
    f32 mDampState[kLineNum] = {};
    f32* mpRing = nullptr;
    u32 mFrameMask = 0;
    u32 mReadPosition = 0;
    u32 mWritePosition[kLineNum] = {};
    u32 mDelay[kLineNum] = {};
};

/// A Schroeder all-pass section: e = ring[read]; ring[write] = x + g·e; y = (1 − g²)·e − g·x.
class sSoundN::AllPassUnit : public DSPUnit {
public:
    void reset() override;
    u32 getChannelNum() const override { return 1; }
    SampleBufferList* process(u32 frames) override;
    /// The ring: `size` bytes, a power of two samples.
    void setRing(f32* ring, u32 size);
    /// A multiple of 4; takes effect at the next reset.
    void setDelay(u32 delay) { mDelay = delay; }
    void setGain(f32 gain) { mGain = gain; }
    u32 getDelay() const { return mDelay; }
    f32 getGain() const { return mGain; }

private:
    f32* mpRing = nullptr;
    u32 mMask = 0;
    f32 mGain = 0.0f;
    u32 mDelay = 0;
    u32 mReadPosition = 0;
    u32 mWritePosition = 0;
};
