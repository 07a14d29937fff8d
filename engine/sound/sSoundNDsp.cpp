/*
 * Runs a graph of audio processing units by pulling: the last unit asks its input for a block, and
 * the request travels upstream until a unit without an input hands back its own output buffer. A
 * block is computed once per frame and then served from a cache, so several consumers can share
 * one unit. The expected order is reset once the rings and delays are set, then for every block
 * beginFrame, getOutput and endFrame. Filters, delays and reverb parts keep their history in the
 * unit or in rings supplied from outside. A null block means no output and is passed down the
 * chain.
 */
#include "sSoundNDsp.h"

#include "SoundKernels.h"

#include <xmmintrin.h>

#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(sSoundN::DSPUnit, ZeObject, Default)

namespace {

constexpr f32 kCentsToOctaves = 0.00083333335f;  // 1/1200

u32 sampleCount(const SampleBuffer& buffer) { return buffer.mSize / u32(sizeof(f32)); }

}  // namespace

// DSPUnit

void sSoundN::DSPUnit::reset() {
    if (mpInput)
        mpInput->reset();
}

// Marks the cached block stale all the way upstream. Without this call getOutput would keep
// returning the previous frame's block.
void sSoundN::DSPUnit::beginFrame() {
    mIsDirty = 1;
    mIsEnded = 0;
    if (mpInput)
        mpInput->beginFrame();
}

void sSoundN::DSPUnit::endFrame() {
    // A unit feeding several consumers is reached more than once; the flag ends the second visit
    // before it walks the upstream chain again.
    if (mIsEnded)
        return;
    if (mpInput)
        mpInput->endFrame();
    mIsEnded = 1;
}

u32 sSoundN::DSPUnit::getChannelNum() const {
    if (mpInput)
        return mpInput->getChannelNum();
    return mpOutput ? mpOutput->mNum : 0;
}

SampleBufferList* sSoundN::DSPUnit::process(u32 frames) {
    return mpInput ? getOutput(mpInput, frames) : mpOutput;
}

// The first request in a frame fixes the block: later ones get the cached list even if they ask
// for another frame count. A null result is cached as well, so a failed unit is not run again
// until the next beginFrame.
SampleBufferList* sSoundN::DSPUnit::getOutput(DSPUnit* unit, u32 frames) {
    if (!unit)
        return nullptr;
    if (unit->mIsDirty) {
        unit->mpCachedOutput = unit->process(frames);
        unit->mIsDirty = 0;
    }
    return unit->mpCachedOutput;
}

// The input is pulled before `ready` is tested, so the upstream units still advance when this one
// has no ring to work with. A non-null result also guarantees that mpOutput is set, which lets the
// callers write to it unchecked.
const SampleBufferList* sSoundN::DSPUnit::monoInput(u32 frames, bool ready) {
    const SampleBufferList* input = mpInput ? getOutput(mpInput, frames) : nullptr;
    if (!input || !mpOutput || !ready)
        return nullptr;
    mpOutput->mNum = 1;
    return input;
}

// Returns the ring length in samples, or 0 if nothing was written. The write position is left to
// the caller to advance, since the taps are measured from its old value.
u32 sSoundN::DSPUnit::writeMonoRing(const SampleBuffer& ring, u32 writePosition, u32 frames) {
    const u32 length = sampleCount(ring);
    const SampleBufferList* input = monoInput(frames, length != 0);
    if (!input)
        return 0;
    soundRingCopyIn(ring.mpData, length, writePosition, input->mBuffer[0].mpData, frames);
    return length;
}

// PitchUnit

void sSoundN::PitchUnit::reset() {
    mFraction = 0;
    DSPUnit::reset();
}

void sSoundN::PitchUnit::setPitch(s32 cents) {
    mPitch = cents < -kCentsMax ? -kCentsMax : (cents > kCentsMax ? kCentsMax : cents);
    // 16.16 fixed point, input frames per output frame: 0 cents gives 65536, 1200 cents gives
    // 131072, which is two input frames for each output frame.
    mStep = u32(std::exp2(f64(mPitch) * f64(kCentsToOctaves)) * 65536.0);
}

// Resamples by the pitch: pulls as many input frames as `frames` output frames cover at the 16.16 step and
// interpolates linearly between neighbours; the fraction carries over to the next block. Bypassed or at
// pitch 0 it copies, and the fraction restarts.
SampleBufferList* sSoundN::PitchUnit::process(u32 frames) {
    if (!mpOutput || !mpInput)
        return nullptr;
    const bool isCopy = mIsBypass || mPitch == 0;
    // The product is 64-bit because frames times step can exceed 32 bits. With 256 frames, a step
    // of 98304 (1.5) and a fraction of 32768, the sum is 384.5 in 16.16, so 384 frames are pulled
    // and the half is carried over.
    const u32 pulled = isCopy ? frames : u32((u64(frames) * mStep + mFraction) >> 16);
    const SampleBufferList* input = getOutput(mpInput, pulled);
    if (!input)
        return nullptr;
    const bool isInteger = mpInput->getSampleKind() == SampleInteger;
    mpOutput->mNum = input->mNum;
    if (isCopy) {
        mFraction = 0;
        for (u32 c = 0; c < input->mNum; ++c) {
            if (isInteger)
                soundIntToFloat(mpOutput->mBuffer[c].mpData, input->mBuffer[c].ints(), frames);
            else
                soundScaledCopy(mpOutput->mBuffer[c].mpData, input->mBuffer[c].mpData, frames, 1.0f);
        }
        return mpOutput;
    }
    // All channels start from the same fraction, and the member changes only after the last one;
    // updating it inside the loop would put the channels out of phase.
    const u32 start = mFraction;
    for (u32 c = 0; c < input->mNum; ++c) {
        f32* out = mpOutput->mBuffer[c].mpData;
        u32 fraction = start;
        u32 index = 0;
        if (isInteger) {
            const s32* source = input->mBuffer[c].ints();
            // The output buffer doubles as scratch space for the interpolated integers, which are
            // then converted to float in place.
            s32* values = reinterpret_cast<s32*>(out);
            for (u32 k = 0; k < frames; ++k) {
                const u32 t = fraction + mStep;
                index += t >> 16;
                fraction = t & 0xFFFF;
                const s32 d = source[index + 1] - source[index];
                // Multiplies by the fraction in two parts, high byte and low byte. For d = 1000
                // and fraction 0x8080 the high part gives 500 and the low part 1, so 501 is added
                // to the source sample.
                values[k] = source[index] + s32((s64(d) * (fraction >> 8)) >> 8) +
                            s32((s64(d) * (fraction & 0xFF)) >> 16);
            }
            soundIntToFloat(out, values, frames);
        } else {
            const f32* source = input->mBuffer[c].mpData;
            for (u32 k = 0; k < frames; ++k) {
                const u32 t = fraction + mStep;
                index += t >> 16;
                fraction = t & 0xFFFF;
                out[k] = source[index] + (source[index + 1] - source[index]) * (f32(fraction) / 65536.0f);
            }
        }
    }
    // Equals the fraction each channel loop ended on, because the low 16 bits of the sum don't
    // depend on how the steps were carried.
    mFraction = u32((start + u64(frames) * mStep) & 0xFFFF);
    return mpOutput;
}

// LowPassUnit

void sSoundN::LowPassUnit::setCoefficient(f32 a) {
    mCoefficient = a;
    const f32 c = 1.0f - a;
    f32 power[5] = {1.0f, c, c * c, c * c * c, c * c * c * c};
    for (u32 out = 0; out < 4; ++out) {
        for (u32 in = 0; in < 4; ++in)
            mInputWeight[out][in] = in <= out ? a * power[out - in] : 0.0f;
        mStateWeight[out] = power[out + 1];
    }
}

void sSoundN::LowPassUnit::reset() {
    for (f32& state : mState)
        state = 0.0f;
    // Rebuilds the weight tables from the stored coefficient, which process reads instead of the
    // coefficient itself.
    if (!isBypass())
        setCoefficient(mCoefficient);
    DSPUnit::reset();
}

SampleBufferList* sSoundN::LowPassUnit::process(u32 frames) {
    SampleBufferList* input = mpInput ? getOutput(mpInput, frames) : nullptr;
    // Bypass returns the input's own list, not a copy, so the consumer then reads the upstream
    // unit's buffer. The filter state stays as it was.
    if (isBypass() || !input || !mpOutput)
        return input;
    // Column j of the block matrix: the weights of input j on the four outputs.
    __m128 column[4];
    for (u32 in = 0; in < 4; ++in)
        column[in] =
            _mm_setr_ps(mInputWeight[0][in], mInputWeight[1][in], mInputWeight[2][in], mInputWeight[3][in]);
    // The aligned load requires mStateWeight to lie on a 16-byte boundary; the output is stored
    // unaligned and has no such need.
    const __m128 stateColumn = _mm_load_ps(mStateWeight);
    mpOutput->mNum = input->mNum;
    for (u32 c = 0; c < input->mNum; ++c) {
        const f32* x = input->mBuffer[c].mpData;
        f32* y = mpOutput->mBuffer[c].mpData;
        f32 state = mState[c];
        // Works in whole groups of four, so frames is expected to be a multiple of four.
        for (u32 i = 0; i + 4 <= frames; i += 4) {
            __m128 sum = _mm_mul_ps(stateColumn, _mm_set1_ps(state));
            for (u32 in = 0; in < 4; ++in)
                sum = _mm_add_ps(sum, _mm_mul_ps(column[in], _mm_set1_ps(x[i + in])));
            _mm_storeu_ps(y + i, sum);
            // The group's last output is the state for the next group, and after the loop for the
            // next block.
            state = y[i + 3];
        }
        mState[c] = state;
    }
    return mpOutput;
}

// MixUnit

void sSoundN::MixUnit::setMixInput(u32 index, DSPUnit* input, f32 gain) {
    if (index >= kInputMax)
        return;
    mpMixInput[index] = input;
    mGain[index] = gain;
    // The count covers the highest slot ever set, so slots below it may be null; the loops over
    // the inputs check for that. Setting a slot to null doesn't lower the count.
    if (index >= mInputNum)
        mInputNum = index + 1;
}

void sSoundN::MixUnit::reset() {
    for (u32 i = 0; i < mInputNum; ++i) {
        if (mpMixInput[i])
            mpMixInput[i]->reset();
    }
}

// Replaces the base version, which follows mpInput, with a walk over all the mix slots. Inputs at
// gain 0 are included, so they are ready once their gain is raised.
void sSoundN::MixUnit::beginFrame() {
    mIsDirty = 1;
    mIsEnded = 0;
    for (u32 i = 0; i < mInputNum; ++i) {
        if (mpMixInput[i])
            mpMixInput[i]->beginFrame();
    }
}

void sSoundN::MixUnit::endFrame() {
    if (mIsEnded)
        return;
    for (u32 i = 0; i < mInputNum; ++i) {
        if (mpMixInput[i])
            mpMixInput[i]->endFrame();
    }
    mIsEnded = 1;
}

// Sums the inputs with a gain other than 0, each at its gain times the master gain; silence when none
// counts. An input that gives no block makes the mix give none.
SampleBufferList* sSoundN::MixUnit::process(u32 frames) {
    if (!mpOutput)
        return nullptr;
    mpOutput->mNum = mChannelNum;
    bool isFirst = true;
    for (u32 i = 0; i < mInputNum; ++i) {
        // An input at gain 0 isn't pulled here, so unless another consumer pulls it, its delays
        // and filters stand still. A master gain of 0 still pulls the inputs.
        if (mGain[i] == 0.0f || !mpMixInput[i])
            continue;
        const SampleBufferList* input = getOutput(mpMixInput[i], frames);
        if (!input)
            return nullptr;
        const f32 gain = mMasterGain * mGain[i];
        for (u32 c = 0; c < mChannelNum && c < input->mNum; ++c) {
            // The first input overwrites the old block and the others add to it, which saves
            // clearing the buffer beforehand.
            if (isFirst)
                soundScaledCopy(mpOutput->mBuffer[c].mpData, input->mBuffer[c].mpData, frames, gain);
            else
                soundAccumulate(mpOutput->mBuffer[c].mpData, input->mBuffer[c].mpData, frames, gain);
        }
        isFirst = false;
    }
    if (isFirst) {
        for (u32 c = 0; c < mChannelNum; ++c)
            std::memset(mpOutput->mBuffer[c].mpData, 0, frames * sizeof(f32));
    }
    return mpOutput;
}

// DelayUnit

void sSoundN::DelayUnit::setRing(f32* ring, u32 size) { mRing = {ring, size}; }

// The gap between the two positions is the delay, and it is set only here, so a new mDelay takes
// effect at the next reset. A delay of 5000 in a ring of 4800 samples becomes 200. The cleared
// ring makes the first samples read silent.
void sSoundN::DelayUnit::reset() {
    const u32 length = sampleCount(mRing);
    mReadPosition = 0;
    mWritePosition = length ? mDelay % length : 0;
    if (mRing.mpData)
        std::memset(mRing.mpData, 0, mRing.mSize);
    DSPUnit::reset();
}

SampleBufferList* sSoundN::DelayUnit::process(u32 frames) {
    const u32 length = writeMonoRing(mRing, mWritePosition, frames);
    if (length == 0)
        return nullptr;
    // Reading follows writing, so with a gap of 0 the block just written comes straight out.
    soundRingCopyOut(mpOutput->mBuffer[0].mpData, mRing.mpData, length, mReadPosition, frames, 1.0f);
    mWritePosition = (mWritePosition + frames) % length;
    mReadPosition = (mReadPosition + frames) % length;
    return mpOutput;
}

// EarlyReflectionUnit

void sSoundN::EarlyReflectionUnit::setRing(f32* ring, u32 size) { mRing = {ring, size}; }

void sSoundN::EarlyReflectionUnit::setTap(u32 index, s32 delay, f32 gain) {
    if (index >= kTapNum)
        return;
    mTapDelay[index] = delay;
    mTapGain[index] = gain;
}

void sSoundN::EarlyReflectionUnit::reset() {
    mWritePosition = 0;
    if (mRing.mpData)
        std::memset(mRing.mpData, 0, mRing.mSize);
    DSPUnit::reset();
}

// Writes the mono block into the delay ring, then sums the taps with a gain, each read its delay behind
// the write position; silence when no tap has a gain.
SampleBufferList* sSoundN::EarlyReflectionUnit::process(u32 frames) {
    const u32 length = writeMonoRing(mRing, mWritePosition, frames);
    if (length == 0)
        return nullptr;
    f32* out = mpOutput->mBuffer[0].mpData;
    bool isFirst = true;
    for (u32 k = 0; k < kTapNum; ++k) {
        if (mTapGain[k] == 0.0f)
            continue;
        const u32 delay = u32(mTapDelay[k]) % length;
        // Adding the length first keeps the unsigned subtraction from wrapping: length 1000, write
        // position 100 and delay 300 give 800. Positions are worked out per block, so a changed
        // tap applies without a reset.
        const u32 at = (mWritePosition + length - delay) % length;
        if (isFirst)
            soundRingCopyOut(out, mRing.mpData, length, at, frames, mTapGain[k]);
        else
            soundRingAccumulate(out, mRing.mpData, length, at, frames, mTapGain[k]);
        isFirst = false;
    }
    if (isFirst)
        std::memset(out, 0, frames * sizeof(f32));
    mWritePosition = (mWritePosition + frames) % length;
    return mpOutput;
}

// CombBankUnit

void sSoundN::CombBankUnit::setRing(f32* ring, u32 size) {
    mpRing = ring;
    const u32 framesInRing = size / (kLineNum * u32(sizeof(f32)));
    mFrameMask = framesInRing ? framesInRing - 1 : 0;
}

void sSoundN::CombBankUnit::setLine(u32 index, u32 delay, f32 gain) {
    if (index >= kLineNum)
        return;
    mDelay[index] = delay;
    mGain[index] = gain;
}

// Call after setRing and setLine: the write positions come from both the mask and the delays. A
// gain changed later applies at once, a delay only after another reset.
void sSoundN::CombBankUnit::reset() {
    mReadPosition = 0;
    for (u32 k = 0; k < kLineNum; ++k) {
        mWritePosition[k] = mDelay[k] & mFrameMask;
        mDampState[k] = 0.0f;
    }
    if (mpRing)
        std::memset(mpRing, 0, (mFrameMask + 1) * kLineNum * sizeof(f32));
    DSPUnit::reset();
}

// Four damped feedback lines in one interleaved ring. Each sample's output is the mean of the four lines
// at the shared read position; each line then writes the input plus its damped value at its gain at its
// own write position, which sets its delay.
SampleBufferList* sSoundN::CombBankUnit::process(u32 frames) {
    const SampleBufferList* input = monoInput(frames, mpRing != nullptr);
    if (!input)
        return nullptr;
    const f32* x = input->mBuffer[0].mpData;
    f32* y = mpOutput->mBuffer[0].mpData;
    for (u32 i = 0; i < frames; ++i) {
        const f32* line = mpRing + mReadPosition * kLineNum;
        // All four lines are read before any is written. A delay equal to the ring length masks to
        // 0, and the old value is then still read before it is replaced, giving a delay of the
        // full ring.
        const f32 m[kLineNum] = {line[0], line[1], line[2], line[3]};
        const f32 in = x[i];
        y[i] = (m[0] + m[1] + m[2] + m[3]) * 0.25f;
        for (u32 k = 0; k < kLineNum; ++k) {
            // One-pole smoothing inside the feedback path only; the output uses the undamped
            // values. With mDamping at 1 the state follows the line exactly, and smaller values
            // dull the repeats more.
            mDampState[k] += mDamping * (m[k] - mDampState[k]);
            mpRing[mWritePosition[k] * kLineNum + k] = mGain[k] * mDampState[k] + in;
            mWritePosition[k] = (mWritePosition[k] + 1) & mFrameMask;
        }
        mReadPosition = (mReadPosition + 1) & mFrameMask;
    }
    return mpOutput;
}

// AllPassUnit

void sSoundN::AllPassUnit::setRing(f32* ring, u32 size) {
    mpRing = ring;
    const u32 length = size / u32(sizeof(f32));
    mMask = length ? length - 1 : 0;
}

void sSoundN::AllPassUnit::reset() {
    mReadPosition = 0;
    mWritePosition = mDelay & mMask;
    if (mpRing)
        std::memset(mpRing, 0, (mMask + 1) * sizeof(f32));
    DSPUnit::reset();
}

// An all-pass over the ring's delay: the delayed signal passes at 1 - gain squared, the input at -gain,
// and the ring takes the input plus the delayed signal at the gain.
SampleBufferList* sSoundN::AllPassUnit::process(u32 frames) {
    const SampleBufferList* input = monoInput(frames, mpRing != nullptr);
    if (!input)
        return nullptr;
    const f32* x = input->mBuffer[0].mpData;
    f32* y = mpOutput->mBuffer[0].mpData;
    // At gain 0.5 this is 0.75. An impulse of 1 into a cleared ring gives -0.5 at once, 0.75 after
    // the delay, then 0.375, each later echo being half the one before.
    const f32 through = 1.0f - mGain * mGain;
    for (u32 i = 0; i < frames; ++i) {
        const f32 in = x[i];
        // Read before the write below, since both positions may name the same slot.
        const f32 e = mpRing[mReadPosition];
        mpRing[mWritePosition] = in + mGain * e;
        y[i] = through * e - mGain * in;
        mReadPosition = (mReadPosition + 1) & mMask;
        mWritePosition = (mWritePosition + 1) & mMask;
    }
    return mpOutput;
}
