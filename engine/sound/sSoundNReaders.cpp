/*
 * Supplies source samples to voices, either decoded from ADPCM data or copied out of rings that a
 * stream thread fills, and wires a reader to a pitch unit and a low-pass filter. A pull on a chain
 * enters at the low-pass, whose input is the pitch unit, whose input in turn is the reader. Both
 * readers put two samples of history in front of a block and save its last two for the next, so
 * blocks depend on the order they are pulled in. A new source needs a reset before process, which
 * returns null once the source has finished.
 */
#include "sSoundNReaders.h"

#include "FwseFormat.h"
#include "SampleDescriptor.h"
#include "SoundKernels.h"

#include <cstddef>
#include <cstring>

namespace {

// The offset is in bytes. Copying the word keeps the read valid when the record is not aligned for
// s32.
s32 loopWord(const SampleDescriptor& descriptor, u32 offset) {
    s32 value = 0;
    std::memcpy(&value, descriptor.mpLoopRecord + offset, sizeof(value));
    return value;
}

}  // namespace

// AdpcmReadUnit

void sSoundN::AdpcmReadUnit::reset() {
    mPosition = 0;
    mByteOffset = 0;
    mIsFinished = false;
    mDecoder.reset();
    std::memset(mHistory, 0, sizeof(mHistory));
    // A missing or empty sample leaves zero channels, so process returns null before it reaches
    // the descriptor's data.
    const bool isUsable = mpDescriptor && !mpDescriptor->isEmpty();
    mLength = isUsable ? mpDescriptor->mSampleNum : 0;
    mChannelNum = isUsable ? mpDescriptor->mChannelNum : 0;
    mLoopStart = isUsable ? loopWord(*mpDescriptor, offsetof(FwseLoopRecord, mLoopStart)) : -1;
    mLoopEnd = isUsable ? loopWord(*mpDescriptor, offsetof(FwseLoopRecord, mLoopEnd)) : -1;
    DSPUnit::reset();
}

void sSoundN::AdpcmReadUnit::decode(u32 at, u32 count) {
    s32* targets[kChannelMax];
    for (u32 c = 0; c < mChannelNum; ++c)
        targets[c] = mpOutput->mBuffer[c].ints() + at;
    // Yields 0 once the offset has reached the data size, where the unsigned subtraction could
    // otherwise wrap to a huge count.
    const u32 left = mByteOffset < mpDescriptor->mDataSize ? mpDescriptor->mDataSize - mByteOffset : 0;
    mByteOffset += mDecoder.decode(mChannelNum, mpDescriptor->mpData + mByteOffset, left, targets, count);
}

// Past the loop end the first frames of the loop come from the loop record, already decoded, so the
// decoder does not have to go back to the loop start.
void sSoundN::AdpcmReadUnit::serveLoop(u32 at, u32 count) {
    const u32 first = mPosition - u32(mLoopEnd);
    for (u32 j = 0; j < count; ++j) {
        for (u32 c = 0; c < mChannelNum; ++c) {
            // Stored frames are interleaved by channel: three frames past the loop end, channel 1
            // of a stereo sample is word 3 * 2 + 1 = 7.
            const u32 frame = (first + j) * mChannelNum + c;
            mpOutput->mBuffer[c].ints()[at + j] =
                loopWord(*mpDescriptor, offsetof(FwseLoopRecord, mFrames) + frame * u32(sizeof(s32)));
        }
    }
}

void sSoundN::AdpcmReadUnit::leaveLoop() {
    // The stored frames stand in for the first 32 of the loop, so decoding resumes that far behind
    // the loop start.
    mPosition = u32(mLoopStart + s32(kLoopFrames));
    if (mLoopStart >= 0) {
        // At 4 bits a sample, 32 frames take 16 bytes per channel, so a stereo sample resumes 32
        // bytes into the loop's data.
        const u32 offset = mpDescriptor->mLoopDataOffset + mChannelNum * kLoopFrames / 2;
        mByteOffset = offset < mpDescriptor->mDataSize ? offset : mpDescriptor->mDataSize;
    }
    // ADPCM codes are relative to the samples before them, so the decoder needs the sample and
    // step index that belong to this byte offset; moving the offset alone would decode wrong
    // values.
    for (u32 c = 0; c < mChannelNum; ++c) {
        mDecoder.setChannel(
            c, loopWord(*mpDescriptor, offsetof(FwseLoopRecord, mSample) + c * u32(sizeof(s32))),
            loopWord(*mpDescriptor, offsetof(FwseLoopRecord, mStepIndex) + c * u32(sizeof(s32))));
    }
}

SampleBufferList* sSoundN::AdpcmReadUnit::process(u32 frames) {
    if (mIsFinished || !mpOutput || !mpDescriptor || mChannelNum == 0)
        return nullptr;
    mpOutput->mNum = mChannelNum;
    for (u32 c = 0; c < mChannelNum; ++c)
        std::memcpy(mpOutput->mBuffer[c].ints(), mHistory[c], sizeof(mHistory[c]));
    // Held in 64 bits so that adding kLoopFrames to 4294967295, the unlooped case, does not wrap
    // round.
    const u64 loopEnd = u32(mLoopEnd);  // -1 lies beyond every position
    u32 done = 0;
    // One block can be pieced together from several runs. With 64 frames wanted at position 990, a
    // loop end of 1000, a longer sample and a long loop, it decodes 10 frames, serves the 32
    // stored ones and decodes 22 more from the loop start + 32.
    while (done < frames) {
        const u32 remaining = frames - done;
        if (mPosition >= loopEnd && mPosition < loopEnd + kLoopFrames) {
            // A block may end among the stored frames; the position then stays inside the window
            // and the next block serves the rest before leaveLoop runs.
            const u32 count = remaining < loopEnd + kLoopFrames - mPosition
                                  ? remaining
                                  : u32(loopEnd + kLoopFrames - mPosition);
            serveLoop(kHistory + done, count);
            mPosition += count;
            done += count;
            if (mPosition == loopEnd + kLoopFrames)
                leaveLoop();
            continue;
        }
        if (mPosition < mLength) {
            const u64 limit =
                mPosition < loopEnd && loopEnd <= u64(mPosition) + remaining ? loopEnd : mLength;
            const u32 count = u32(limit - mPosition < remaining ? limit - mPosition : remaining);
            decode(kHistory + done, count);
            mPosition += count;
            done += count;
        }
        // Finished on the block that reaches the end: the rest of it is silence, the next pull gets nothing.
        if (mPosition >= mLength) {
            mIsFinished = true;
            for (u32 c = 0; c < mChannelNum; ++c)
                std::memset(mpOutput->mBuffer[c].ints() + kHistory + done, 0, (frames - done) * sizeof(s32));
            break;
        }
    }
    // The block begins at index kHistory, so its last two samples lie at frames and frames + 1.
    for (u32 c = 0; c < mChannelNum; ++c)
        std::memcpy(mHistory[c], mpOutput->mBuffer[c].ints() + frames, sizeof(mHistory[c]));
    return mpOutput;
}

// StreamReadUnit

void sSoundN::StreamReadUnit::configure(f32* const* rings, u32 channelNum, u32 ringSamples, u32 length,
                                        u32 loopStart, u32 loopEnd) {
    // Capped at the size of the ring and history arrays; channels beyond the count get a null
    // ring.
    mChannelNum = channelNum < kChannelMax ? channelNum : kChannelMax;
    for (u32 c = 0; c < kChannelMax; ++c)
        mRing[c] = {c < mChannelNum ? rings[c] : nullptr,
                    c < mChannelNum ? ringSamples * u32(sizeof(f32)) : 0};
    mRingSamples = ringSamples;
    mLength = length;
    mLoopStart = loopStart;
    mLoopEnd = loopEnd;
}

// Silences the rings and rewinds. Half 1 counts as current, so the first block already waits for the ring
// to be ready and then asks for half 1.
void sSoundN::StreamReadUnit::reset() {
    for (u32 c = 0; c < mChannelNum; ++c) {
        if (mRing[c].mpData)
            std::memset(mRing[c].mpData, 0, mRing[c].mSize);
    }
    std::memset(mHistory, 0, sizeof(mHistory));
    mReadOffset = 0;
    mCurrentHalf = 1;
    mNextHalf = 0;
    mRefillRequest = 0;
    mIsReady = false;
    mPosition = 0;
    mIsFinished = false;
    DSPUnit::reset();
}

// Each channel's block starts with the last two samples of the previous block, for the pitch unit's
// interpolation, then takes `frames` samples from the ring. A block that crosses into the other half of the
// ring needs that half filled: the half it leaves is then asked of the stream thread; without it the voice
// gives no block.
SampleBufferList* sSoundN::StreamReadUnit::process(u32 frames) {
    if (mIsFinished || mChannelNum == 0 || mRingSamples < 2 || !mpOutput)
        return nullptr;
    const u32 halfBytes = mRingSamples / 2 * u32(sizeof(f32));
    const u32 blockBytes = frames * u32(sizeof(f32));
    // Tests where the block ends, so one ending exactly on a boundary already switches. With 1024
    // samples a half is 2048 bytes and a block of 256 frames 1024: at offset 1024 the quotient is
    // 1, and at 3072 it is 2, which matches neither half and so also switches.
    if ((mReadOffset + blockBytes) / halfBytes != mCurrentHalf) {
        // Nothing has been changed yet, so the next pull tries the same block again.
        if (!mIsReady)
            return nullptr;
        mRefillRequest = mCurrentHalf;
        mCurrentHalf = mNextHalf;
        mNextHalf = 1 - mCurrentHalf;
        mIsReady = false;
    }
    mpOutput->mNum = mChannelNum;
    for (u32 c = 0; c < mChannelNum; ++c) {
        f32* out = mpOutput->mBuffer[c].mpData;
        out[0] = mHistory[c][0];
        out[1] = mHistory[c][1];
        soundRingCopyOut(out + kHistory, mRing[c].mpData, mRingSamples, mReadOffset / u32(sizeof(f32)),
                         frames, 1.0f);
        mHistory[c][0] = out[frames];
        mHistory[c][1] = out[frames + 1];
    }
    mReadOffset = (mReadOffset + blockBytes) % (mRingSamples * u32(sizeof(f32)));
    mPosition += frames;
    // The position is a counter and does not steer the ring read. A loop keeps the overshoot: with
    // a loop from 100 to 1000, position 1010 becomes 110.
    if (mPosition >= mLoopEnd) {
        mPosition = mLoopStart + (mPosition - mLoopEnd);
    } else if (mPosition >= mLength) {
        mPosition = mLength;
        mIsFinished = true;
    }
    return mpOutput;
}

// VoiceChain

sSoundN::VoiceChain::VoiceChain(DSPUnit* reader) : mpEntry(reader), mpExit(&mLowPass) {
    // The reader is a member of the derived chain and is not constructed yet, so it may be linked
    // here by address but not called.
    mPitch.setInput(reader);
    mLowPass.setInput(&mPitch);
    mLowPass.setCoefficient(1.0f);
    mLowPass.setBypass(0, true);
    mLowPass.setBypass(1, false);
}

void sSoundN::VoiceChain::reset() { mpExit->reset(); }

void sSoundN::VoiceChain::beginFrame() {
    mIsDirty = 1;
    mIsEnded = 0;
    mpExit->beginFrame();
}

void sSoundN::VoiceChain::endFrame() {
    // A second call in the same frame does nothing until beginFrame clears the flag.
    if (mIsEnded)
        return;
    mpExit->endFrame();
    mIsEnded = 1;
}

SampleBufferList* sSoundN::VoiceChain::process(u32 frames) { return getOutput(mpExit, frames); }

void sSoundN::VoiceChain::setInput(DSPUnit* input) { mpEntry->setInput(input); }

void sSoundN::VoiceChain::clearInput() { mpEntry->clearInput(); }

void sSoundN::VoiceChain::setOutput(SampleBufferList* output) {
    mpOutput = output;
    mPitch.setOutput(output);
    mLowPass.setOutput(output);
}
