#include "SoundKernels.h"
#include "sSoundN.h"
#include "sSoundNEqualizer.h"
#include "sSoundNReverb.h"
#include "sSoundNThreads.h"
#include "sSoundNVoice.h"

#include <xmmintrin.h>

#include <cstring>

namespace {

constexpr u32 kFlushToZero = 0x8000;
constexpr u32 kCatchUpFrames = 4;
constexpr u32 kClockLagMax = 5 * kCatchUpFrames;                  // ms
constexpr u32 kFrameBytesPerChannel = sSoundN::kBlockFrames * 2;  // one frame of 16-bit samples

}  // namespace

// Workers.

void sSoundN::MixThread::run(u32) {
    _mm_setcsr(_mm_getcsr() | kFlushToZero);
    while (!isStopRequested()) {
        {
            // The hold is set under this lock, so a step never starts once it is.
            ZeScopedLock lock(mOwner.mChannelLock);
            if (!mOwner.mIsWorkersHeld)
                mOwner.mixStep();
        }
        ZeOsThread::sleep(1);
    }
}

// Refills the stream voices' rings about every 50 ms under the stream lock, except while the workers
// are held.
void sSoundN::StreamThread::run(u32) {
    while (!isStopRequested()) {
        {
            ZeScopedLock lock(mOwner.mStreamLock);
            if (!mOwner.mIsWorkersHeld)
                mOwner.decodeStreams();
        }
        pauseUntilStop(50);
    }
}

// The mix step.

void sSoundN::mixStep() {
    ZeScopedLock lock(mChannelLock);
    if (mIsShuttingDown || !mpMainBusBlock)
        return;
    if (!isFrameDue())
        return;
    mixFrame();
    // Without a device the clock paces the frames: a thread that woke late mixes the frames it owes, up to
    // 20 ms of them, so voices keep real time.
    for (u32 frame = 1; frame < kCatchUpFrames && !hasDevice() && isFrameDue(); ++frame)
        mixFrame();
}

bool sSoundN::isFrameDue() {
    if (hasDevice() && mpOutput->hasBuffer() && !mIsDeviceLost) {
        u32 status = 0;
        if (!mpOutput->getStatus(status)) {
            mIsDeviceLost = true;
        } else if (mIsRecovering) {
            if (!mpOutput->restore())
                return false;
            mpOutput->stop();
            clearBuffer();
            mpOutput->play();
            mWriteCursor = 4800;
            mIsRecovering = false;
        } else if (status & SoundOutput::StatusBufferLost) {
            mIsRecovering = true;
        }
    }
    const u32 now = soundMilliseconds();
    if (!hasDevice() || !mpOutput->hasBuffer() || mIsDeviceLost || mIsRecovering) {
        // Paced by the clock: the time moves on by exactly one frame, so the voices keep real time.
        if (now - mLastFrameTime <= 4)
            return false;
        // Time owed past the catch-up window is dropped, so no voice runs ahead of real time by more.
        if (now - mLastFrameTime > kClockLagMax)
            mLastFrameTime = now - kClockLagMax;
        mLastFrameTime += 5;
        return true;
    }
    u32 play = 0;
    u32 write = 0;
    if (!mpOutput->getCurrentPosition(play, write)) {
        mIsDeviceLost = true;
        return false;
    }
    // The write cursor is never more than 50 ms and one block ahead; farther ahead means the play cursor has
    // passed it, and the writer then moves it on (else the mixer would wait for the play cursor to come
    // round the whole buffer).
    const u32 ahead = (mWriteCursor + mBufferSize - play) % mBufferSize;
    if (ahead > mChannelNum * 4800 && ahead <= mChannelNum * (4800 + 480))
        return false;
    mLastPlayCursor = play;
    mLastFrameTime = now;
    return true;
}

// Mixes one block of `kBlockFrames` frames on the mix thread and writes it to the output buffer. Voices mix
// into the main bus or their category's bus and sends; the category equalizers' output joins the main bus,
// then each reverb's mono output is added to every channel at its gain, and the master equalizer runs last.
void sSoundN::mixFrame() {
    for (u32 c = 0; c < kChannelMax; ++c)
        std::memset(mMainBus.mBuffer[c].mpData, 0, kBusBytes);
    std::memset(mpMainSend, 0, kBusBytes);
    for (u32 i = 0; i < kCategoryNum; ++i) {
        if (mpCategoryEq[i].isActive()) {
            for (u32 c = 0; c < kChannelMax; ++c)
                std::memset(mCategoryBus[i].mBuffer[c].mpData, 0, kBusBytes);
            mpCategoryEq[i].beginFrame();
        }
        if (mpCategorySendEq[i].isActive()) {
            std::memset(mpCategorySend[i], 0, kBusBytes);
            mpCategorySendEq[i].beginFrame();
        }
    }
    for (ReverbUnit* unit : mpReverb)
        unit->beginFrame();

    // The voices, then the movie.
    for (u32 i = 0; i < mSeVoiceNum; ++i) {
        if (mpMixRecord[i].mState == 1 && mpSeVoice[i].hasSource())
            mixVoice(mpSeVoice[i], mpSeVoice[i].mChain, mpMixRecord[i]);
    }
    {
        ZeScopedLock ring(mRingLock);
        for (u32 i = 0; i < mStreamVoiceNum; ++i) {
            const MixRecord& record = mpMixRecord[kSeVoiceMax + i];
            if (record.mState == 1 && mpStreamVoice[i].hasSource())
                mixVoice(mpStreamVoice[i], mpStreamVoice[i].mChain, record);
        }
    }
    if (mpMovieVoice->mState == MovieVoice::StatePlaying)
        mixMovie();

    // Through their equalizers the category buses join the main bus and the category sends the main send;
    // then the reverbs add to the main bus.
    for (u32 i = 0; i < kCategoryNum; ++i) {
        if (mpCategoryEq[i].isActive()) {
            mpCategoryEq[i].endFrame();
            if (const SampleBufferList* out = DSPUnit::getOutput(&mpCategoryEq[i], kBlockFrames)) {
                for (u32 c = 0; c < kChannelMax; ++c)
                    soundAccumulate(mMainBus.mBuffer[c].mpData, out->mBuffer[c].mpData, kBlockFrames, 1.0f);
            }
        }
        if (mpCategorySendEq[i].isActive()) {
            mpCategorySendEq[i].endFrame();
            if (const SampleBufferList* out = DSPUnit::getOutput(&mpCategorySendEq[i], kBlockFrames))
                soundAccumulate(mpMainSend, out->mBuffer[0].mpData, kBlockFrames, 1.0f);
        }
    }
    for (ReverbUnit* unit : mpReverb)
        unit->endFrame();
    for (ReverbUnit* unit : mpReverb) {
        if (!unit->isOn())
            continue;
        const SampleBufferList* out = DSPUnit::getOutput(unit, kBlockFrames);
        for (u32 c = 0; out && c < kChannelMax; ++c)
            soundAccumulate(mMainBus.mBuffer[c].mpData, out->mBuffer[0].mpData, kBlockFrames,
                            unit->getOutputGain(c));
    }
    if (mpMasterEq->isActive()) {
        mpMasterEq->beginFrame();
        DSPUnit::getOutput(mpMasterEq, kBlockFrames);
        mpMasterEq->endFrame();
    }
    writeBlock();
}

void sSoundN::mixVoice(Voice& voice, VoiceChain& chain, const MixRecord& record) {
    chain.getPitch().setPitch(record.mPitch);
    chain.beginFrame();
    if (const SampleBufferList* out = DSPUnit::getOutput(&chain, kBlockFrames)) {
        addReverbSend(voice, record, *out);
        addDry(voice.mEqNo, voice.mIsMatrix, voice.mLinearVolume, record, *out);
    }
    chain.endFrame();
}

// The movie's audio goes dry to the main bus with no reverb send: mono by the record's speaker gains,
// stereo and six channels channel for channel at the record's first gain.
void sSoundN::mixMovie() {
    f32* channels[kChannelMax];
    for (u32 c = 0; c < kChannelMax; ++c)
        channels[c] = mChainBuffers.mBuffer[c].mpData;
    mpMovieVoice->readBlock(channels);
    const MixRecord& record = mpMixRecord[kMovieRecord];
    SampleBufferList source = mChainBuffers;
    source.mNum = mpMovieVoice->mChannelNum;
    addDry(-1, false, record.mGain[0][0], record, source);
}

// Adds a voice to its category's send when that send's equalizer is on, else to the main send. A matrix
// voice sends each channel at its own level; otherwise the channels share the first level evenly.
void sSoundN::addReverbSend(const Voice& voice, const MixRecord& record, const SampleBufferList& source) {
    const s32 category = voice.mEqReverbNo;
    f32* target = category >= 0 && category < s32(kCategoryNum) && mpCategorySendEq[category].isActive()
                      ? mpCategorySend[category]
                      : mpMainSend;
    if (voice.mIsMatrix) {
        for (u32 c = 0; c < source.mNum; ++c)
            soundAccumulate(target, source.mBuffer[c].mpData, kBlockFrames, record.mSend[c]);
        return;
    }
    if (record.mSend[0] <= 0.0f)
        return;
    const f32 share =
        source.mNum == 1 ? 1.0f : (source.mNum == 2 ? 0.5f : (source.mNum == 6 ? 0.16667f : 0.0f));
    if (share == 0.0f)
        return;
    for (u32 c = 0; c < source.mNum; ++c)
        soundAccumulate(target, source.mBuffer[c].mpData, kBlockFrames, record.mSend[0] * share);
}

// Adds a block to its category's bus when that bus's equalizer is on, else to the main bus. Matrix and
// mono sources spread over the speakers by the record's gains; stereo and six-channel sources go channel
// for channel at `linearVolume`. Other channel counts are not mixed.
void sSoundN::addDry(s32 category, bool isMatrix, f32 linearVolume, const MixRecord& record,
                     const SampleBufferList& source) {
    const SampleBufferList& target =
        category >= 0 && category < s32(kCategoryNum) && mpCategoryEq[category].isActive()
            ? mCategoryBus[category]
            : mMainBus;
    if (isMatrix) {
        for (u32 i = 0; i < source.mNum; ++i) {
            for (u32 j = 0; j < kChannelMax; ++j)
                soundAccumulate(target.mBuffer[j].mpData, source.mBuffer[i].mpData, kBlockFrames,
                                record.mGain[i][j]);
        }
    } else if (source.mNum == 1) {
        for (u32 j = 0; j < kChannelMax; ++j)
            soundAccumulate(target.mBuffer[j].mpData, source.mBuffer[0].mpData, kBlockFrames,
                            record.mGain[0][j]);
    } else if (source.mNum == 2 || source.mNum == 6) {
        for (u32 k = 0; k < source.mNum; ++k)
            soundAccumulate(target.mBuffer[k].mpData, source.mBuffer[k].mpData, kBlockFrames, linearVolume);
    }
}

// The output writer.

void sSoundN::foldToStereo(const f32* const* bus, f32* left, f32* right, u32 frames) {
    for (u32 i = 0; i < frames; ++i) {
        left[i] = bus[0][i] + 0.7f * bus[2][i] + 0.87f * bus[4][i] + 0.49f * bus[5][i];
        right[i] = bus[1][i] + 0.7f * bus[2][i] + 0.49f * bus[4][i] + 0.87f * bus[5][i];
    }
}

void sSoundN::writeBlock() {
    if (!hasDevice() || !mpOutput->hasBuffer() || mIsDeviceLost || mIsRecovering)
        return;
    // Where the play cursor should be by now; a write cursor under 10 ms or over 50 ms ahead of it moves
    // to 50 ms ahead, on a block boundary.
    const u32 now = soundMilliseconds();
    const u32 estimate =
        (mLastPlayCursor + (now - mLastFrameTime) * mChannelNum * 96000 / 1000) % mBufferSize;
    const u32 ahead = (mWriteCursor + mBufferSize - estimate) % mBufferSize;
    const u32 blockBytes = mChannelNum * kFrameBytesPerChannel;
    if (ahead < mChannelNum * 960 || ahead > mChannelNum * 4800)
        mWriteCursor =
            ((estimate + blockBytes - 1) / blockBytes * blockBytes + mChannelNum * 4800) % mBufferSize;

    void* region = nullptr;
    u32 regionSize = 0;
    if (!mpOutput->lock(mWriteCursor, blockBytes, &region, &regionSize, nullptr, nullptr)) {
        mIsDeviceLost = true;
    } else {
        const f32* sources[kChannelMax];
        if (mChannelNum == 2) {
            const f32* bus[kChannelMax];
            for (u32 c = 0; c < kChannelMax; ++c)
                bus[c] = mMainBus.mBuffer[c].mpData;
            foldToStereo(bus, mpStereo, mpStereo + kBlockFrames, kBlockFrames);
            sources[0] = mpStereo;
            sources[1] = mpStereo + kBlockFrames;
        } else {
            for (u32 c = 0; c < kChannelMax; ++c)
                sources[c] = mMainBus.mBuffer[c].mpData;
        }
        f32 peak = 0.0f;
        for (u32 c = 0; c < mChannelNum; ++c) {
            const f32 channelPeak = soundPeak(sources[c], kBlockFrames);
            peak = channelPeak > peak ? channelPeak : peak;
        }
        const f32 previous = mCurrentLimitterScale;
        const f32 scale = peak > mLimitterThreshold ? mLimitterThreshold / peak : 1.0f;
        mCurrentLimitterScale = scale;
        const u32 ramp =
            previous * 32767.0f == scale * 32767.0f ? 0 : u32((1.0f - mLimitterResponseRate) * 240.0f);
        auto* out = static_cast<s16*>(region);
        const u32 frames =
            regionSize / (mChannelNum * 2) < kBlockFrames ? regionSize / (mChannelNum * 2) : kBlockFrames;
        for (u32 i = 0; i < frames; ++i) {
            const f32 factor =
                i < ramp ? previous * 32767.0f + f32(i + 1) * (scale - previous) * 32767.0f / f32(ramp)
                         : scale * 32767.0f;
            for (u32 c = 0; c < mChannelNum; ++c) {
                f32 value = sources[c][i] * factor;
                value = value > 32767.0f ? 32767.0f : (value < -32767.0f ? -32767.0f : value);
                out[i * mChannelNum + c] = s16(value);
            }
        }
        mpOutput->unlock(region, regionSize, nullptr, 0);
    }
    mWriteCursor = (mWriteCursor + blockBytes) % mBufferSize;
}
