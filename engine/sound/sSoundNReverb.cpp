/*
 * Mixes a send down to one channel, either plainly or as a reverb, and works out how loud that
 * result is on the bus channels of a mask. In a reverb unit the port feeds two paths, early
 * reflections and a late tail of pre-delay, combs and two all-passes, which meet in the mixer.
 * Parameters go through configure, which clamps them, and then updateParameters, which turns them
 * into delays and gains. applyReverb drives three such units and picks how many run from the
 * quality and the channel count.
 */
#include "sSoundNReverb.h"

#include <cmath>
#include <cstring>

namespace {

// Shared by the early taps and the comb lines, so the room size scales both.
constexpr f32 kTapFactor[4] = {1.01f, 1.13f, 1.49f, 1.73f};
constexpr f32 kSamplesPerMs = 48.0f;
constexpr s32 kDelayMax = 96000;

f32 clamp(f32 value, f32 low, f32 high) { return value < low ? low : (value > high ? high : value); }

s32 clampDelay(s32 delay) { return delay < 1 ? 1 : (delay > kDelayMax ? kDelayMax : delay); }

}  // namespace

// SendBusUnit

sSoundN::SendBusUnit::SendBusUnit() {
    mMix.setMixInput(0, &mPort, 1.0f);
    mMix.setChannelNum(1);
}

void sSoundN::SendBusUnit::setLevels(f32 dry, f32 wet) {
    mDryLevel = dry;
    mWetLevel = wet;
    mMix.setGain(0, dry);
    // Input 0 is the port; whatever a derived unit adds from input 1 on counts as wet.
    for (u32 i = 1; i < mMix.getMixInputNum(); ++i)
        mMix.setGain(i, wet);
}

void sSoundN::SendBusUnit::reset() {
    mMix.reset();
    u32 channels = 0;
    for (u32 c = 0; c < kChannelMax; ++c)
        channels += (mMask >> c) & 1;
    // The level is split evenly: mask 55 has five bits set, so a level of 1 gives 0.2 on each of
    // those channels. An empty mask gives zeros and avoids dividing by zero.
    for (u32 c = 0; c < kChannelMax; ++c)
        mOutputGain[c] = channels && ((mMask >> c) & 1) ? mLevel / f32(channels) : 0.0f;
}

void sSoundN::SendBusUnit::beginFrame() {
    if (!mIsOn)
        return;
    mIsDirty = 1;
    mIsEnded = 0;
    mMix.beginFrame();
}

void sSoundN::SendBusUnit::endFrame() {
    if (!mIsOn || mIsEnded)
        return;
    mMix.endFrame();
    mIsEnded = 1;
}

SampleBufferList* sSoundN::SendBusUnit::process(u32 frames) {
    return mIsOn ? getOutput(&mMix, frames) : nullptr;
}

// ReverbUnit

sSoundN::ReverbUnit::ReverbUnit() {
    // The sizes follow the order of the Block enum, so a change to one needs the same change in
    // the other.
    const u32 sizes[BlockNum] = {kDelayRingBytes,   kBlockBytes,       kDelayRingBytes, kCombRingBytes,
                                 kAllPassRingBytes, kAllPassRingBytes, kBlockBytes};
    for (u32 i = 0; i < BlockNum; ++i) {
        mpBlock[i] = static_cast<f32*>(zeAlloc(ZeHeapSlot::System, sizes[i], 32));
        if (mpBlock[i])
            std::memset(mpBlock[i], 0, sizes[i]);
    }
    mPreDelayOutput.mNum = 1;
    mPreDelayOutput.mBuffer[0] = {mpBlock[BlockPreDelayOut], kBlockBytes};
    mWorkOutput.mNum = 1;
    mWorkOutput.mBuffer[0] = {mpBlock[BlockWork], kBlockBytes};

    // Early reflections straight from the port; the late tail through pre-delay, combs and all-passes.
    mEarly.setInput(&mPort);
    mEarly.setRing(mpBlock[BlockEarlyRing], kDelayRingBytes);
    // The early reflections, the combs and both all-passes write to the same work block, so the
    // samples of one mixer input must be used before the next input is pulled. The pre-delay has
    // its own block because the combs read it while filling the work block.
    mEarly.setOutput(&mWorkOutput);
    mPreDelayLine.setInput(&mPort);
    mPreDelayLine.setRing(mpBlock[BlockPreDelayRing], kDelayRingBytes);
    mPreDelayLine.setOutput(&mPreDelayOutput);
    mComb.setInput(&mPreDelayLine);
    mComb.setRing(mpBlock[BlockCombRing], kCombRingBytes);
    mComb.setOutput(&mWorkOutput);
    for (u32 i = 0; i < 2; ++i) {
        mAllPass[i].setInput(i == 0 ? static_cast<DSPUnit*>(&mComb) : &mAllPass[0]);
        mAllPass[i].setRing(mpBlock[BlockAllPass0 + i], kAllPassRingBytes);
        mAllPass[i].setOutput(&mWorkOutput);
        mAllPass[i].setDelay(kAllPassDelay[i]);
    }
    mMix.setMixInput(0, &mPort, 0.0f);
    mMix.setMixInput(mEarlyInput, &mEarly, 1.0f);
    mMix.setMixInput(mLateInput, &mAllPass[1], 1.0f);
    mDryLevel = 0.0f;
    mLevel = 1.0f;
    mMask = kDefaultMask;
}

sSoundN::ReverbUnit::~ReverbUnit() {
    for (f32* block : mpBlock)
        zeFree(block);
}

// The parameters' times come in seconds and are kept in milliseconds: the pre-delay 5-200 (spread by the
// diffusion), the reverb delay at most 100 and the reverb time 100-4000. The room size is spread the same
// way and kept 10-60.
void sSoundN::ReverbUnit::configure(const ReverbParam& param, f32 spreadA, f32 spreadB) {
    // With a diffusion of 5, a spread of 0.5 and an initial delay of 0.03 s this gives 2.5 + 30 =
    // 32.5 ms.
    mPreDelay = clamp(spreadA * f32(param.mDiffusion) + param.mInitialDelayTime * 1000.0f, 5.0f, 200.0f);
    const f32 reverbDelay = param.mReverbDelayTime * 1000.0f;
    mReverbDelay = reverbDelay > 100.0f ? 100.0f : reverbDelay;
    // The lower bound also keeps the divisor in the comb gain above zero.
    mReverbTime = clamp(param.mReverbTime * 1000.0f, 100.0f, 4000.0f);
    mRoomSize = clamp(spreadB * f32(param.mDiffusion) + param.mRoomSize, 10.0f, 60.0f);
    mDensity = clamp(param.mDensity, 0.0f, 0.99f);
    mERFRBalance = clamp(param.mERFRBalance, 0.0f, 1.0f);
    mHighDamp = clamp(param.mHighDamp, 0.0f, 1.0f);
    // Sets both reverb inputs to full gain; updateParameters has to follow to put the balance
    // back.
    setLevels(0.0f, 1.0f);
}

// Turns the parameters (times in milliseconds, the room size as a delay) into the units' delays and gains.
// Each comb line's feedback loses 60 dB over the reverb time, whatever its delay.
void sSoundN::ReverbUnit::updateParameters() {
    for (u32 k = 0; k < 4; ++k) {
        // For a room size of 30 and a pre-delay of 30 ms, the last tap lies at 2102 + 1440 = 3542
        // samples. At the clamped maxima of 60 and 200 ms it is 13804, within the ring's 24000
        // floats.
        const s32 spread = s32((kTapFactor[k] - 1.0f) * mRoomSize * 96.0f);
        mEarly.setTap(k, clampDelay(s32(f32(spread) + mPreDelay * kSamplesPerMs)), 1.0f);
        const u32 delay = u32(kTapFactor[k] * mRoomSize * kSamplesPerMs);
        // A gain of 0.001 is -60 dB, and the exponent is the share of the reverb time one pass
        // takes. A delay of 2491 samples at 1000 ms gives 0.001 to the power 0.052, about 0.7.
        mComb.setLine(k, delay, std::pow(0.001f, f32(delay) / (mReverbTime * kSamplesPerMs)));
    }
    mPreDelayLine.setDelay(u32(clampDelay(s32((mReverbDelay + mPreDelay) * kSamplesPerMs))));
    for (AllPassUnit& section : mAllPass)
        section.setGain(mDensity);
    // The four taps have gain 1, so a quarter keeps their sum within the input's range. A balance
    // of 0.5 gives 0.125 early and 0.5 late.
    mMix.setGain(mEarlyInput, mERFRBalance * 0.25f);
    mMix.setGain(mLateInput, 1.0f - mERFRBalance);
    mMix.setMasterGain(mLevel);
    mComb.setDamping(mHighDamp);
}

// The reverb apply of the sound system.

void sSoundN::applyReverb(ReverbUnit* const* units, const ReverbParam& param, u32 quality, u32 channelNum) {
    if (quality == 0) {
        for (u32 i = 0; i < 3; ++i)
            units[i]->setOn(false);
        for (u32 i = 0; i < 3; ++i)
            units[i]->updateParameters();
        return;
    }
    // The units get slightly different delays and room sizes: with a diffusion of 5 and an initial
    // delay of 30 ms the pre-delays are 30, 32.5 and 35 ms.
    const f32 spread[3][2] = {{0.0f, 0.0f}, {0.5f, 0.05f}, {1.0f, 0.1f}};
    for (u32 i = 0; i < 3; ++i)
        units[i]->configure(param, spread[i][0], spread[i][1]);
    const f32 level = clamp(param.mOutputLevel, 0.0f, 1.0f);
    // A unit that is already on is not reset, so a parameter change does not restart it.
    auto switchOn = [](ReverbUnit* unit) {
        if (!unit->isOn()) {
            unit->setOn(true);
            unit->reset();
        }
    };
    switchOn(units[0]);
    if (quality == 1) {
        units[0]->setLevel(level);
        units[0]->setMask(55);
        units[1]->setOn(false);
        units[2]->setOn(false);
    } else if (quality == 2) {
        const bool isStereo = channelNum == 2;
        switchOn(units[1]);
        units[0]->setLevel(level);
        units[1]->setLevel(level);
        // Stereo uses two units, on channels 0 and 4 and on 1 and 5. Otherwise three units take
        // channel 0, channel 1, and channels 4 and 5 together.
        units[0]->setMask(isStereo ? 17 : 1);
        units[1]->setMask(isStereo ? 34 : 2);
        if (isStereo) {
            units[2]->setOn(false);
        } else {
            switchOn(units[2]);
            units[2]->setLevel(level);
            units[2]->setMask(48);
        }
    }
    for (u32 i = 0; i < 3; ++i)
        units[i]->updateParameters();
}
