#include "rSoundRandom.h"
#include "rSoundStreamRequest.h"
#include "sSoundN.h"
#include "sSoundNVoice.h"
#include "uCoord.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

namespace {

constexpr u32 kRingSamples = sSoundN::kChannelRingBytes / sizeof(f32);  // 48,000
constexpr u32 kHalfSamples = kRingSamples / 2;
constexpr u32 kNoLoop = 0xFFFFFFFFu;

/// The loop end the decoder and the reader use: a loop that does not fit (its end 0, at or beyond the
/// sample count, or not after its start) plays unlooped.
u32 loopEndOf(const rSoundStreamRequest::StreamSource& source) {
    const u32 start = u32(source.getLoopStart());
    const u32 end = u32(source.getLoopEnd());
    return end != 0 && end < source.getSampleNum() && start < end ? end : kNoLoop;
}

}  // namespace

// The voice.

sSoundN::StreamVoice::StreamVoice() : mpDecoder(new OggVorbis_File) {
    std::memset(mpDecoder, 0, sizeof(*mpDecoder));
}

sSoundN::StreamVoice::~StreamVoice() {
    if (mIsDecoderOpen)
        ov_clear(mpDecoder);
    delete mpDecoder;
}

f32* sSoundN::StreamVoice::ring(u32 channel) const {
    return mpRingBlock ? reinterpret_cast<f32*>(mpRingBlock + channel * kChannelRingBytes) : nullptr;
}

void sSoundN::StreamVoice::setState(s32 state) {
    {
        ZeScopedLock lock(spInstance->getStreamVoiceLock());
        mState = state;
    }
    setRecordState(state);
}

void sSoundN::StreamVoice::play() { setState(StatePlaying); }

void sSoundN::StreamVoice::prepare() {
    ZeScopedLock lock(spInstance->getStreamVoiceLock());
    if (mState == StateIdle) {
        mState = StatePreparing;
        commitOutput();
        commitPitch();
    }
    setRecordState(mState);
}

// As for an effect voice, except that a preparing voice plays and an idle one with a request prepares.
void sSoundN::StreamVoice::togglePause() {
    if (mStartDelay > 0.0f) {
        mIsPausedWhileDelayed = !mIsPausedWhileDelayed;
    } else if (mState == StatePlaying) {
        setState(StatePaused);
    } else if (mState == StatePaused || mState == StatePreparing) {
        setState(StatePlaying);
    } else if (mState == StateIdle && mpRequest) {
        prepare();
    }
}

void sSoundN::StreamVoice::stop() {
    if (mState == StateIdle && !mpRequest)
        return;
    stopNow();
}

// Stops at once: the mix record goes idle and the reader lets go of the rings under the
// channel lock before the decoder and references are dropped and the fields cleared.
void sSoundN::StreamVoice::stopNow() {
    ZeScopedLock lock(spInstance->getStreamVoiceLock());
    {
        ZeScopedLock channel(spInstance->getChannelLock());
        mpRecord->mState = StateIdle;
        f32* none[kChannelMax] = {};
        mChain.getReader().configure(none, 0, 0, 0, 0, StreamReadUnit::kNoRequest);
        mChain.reset();
    }
    releaseRefs();
    clearFields();
    mCategory = 1;
    mDecodePosition = 0;
    mIsEnded = false;
    mFadeMode = FadeNone;
    mFadeTime = 0;
    mFadeTarget = 0;
    mFadeLevel = mFadeRate = 0.0f;
}

void sSoundN::StreamVoice::releaseRefs() {
    if (mIsDecoderOpen)
        ov_clear(mpDecoder);
    mIsDecoderOpen = false;
    if (mpSource)
        mpSource->close();
    mpSource = nullptr;
    cResource::replaceRef(mpRequest);
}

f32 sSoundN::StreamVoice::getVolume() const {
    const sSoundN* sound = spInstance;
    const f32 master = sound && mCategory < kCategoryNum ? f32(sound->getMasterVolume(mCategory)) : 0.0f;
    return master / 127.0f * f32(mVolume) / 127.0f;
}

// Moves the fade level by the rate for `ms` milliseconds while the voice plays; a fade to a level stops at
// it, a fade out stops the voice at silence. The level becomes the voice's volume.
void sSoundN::StreamVoice::stepFade(f32 ms) {
    if (mFadeMode == FadeIn || mFadeMode == FadeTo) {
        mFadeLevel += mFadeRate * ms;
        const f32 target = f32(mFadeTarget) / 127.0f;
        if ((mFadeRate > 0.0f && mFadeLevel > target) || (mFadeRate <= 0.0f && mFadeLevel < target)) {
            mFadeMode = FadeNone;
            mFadeLevel = target;
        }
        mFadeLevel = mFadeLevel < 0.0f ? 0.0f : (mFadeLevel > 1.0f ? 1.0f : mFadeLevel);
    } else if (mFadeMode == FadeOut) {
        mFadeLevel += mFadeRate * ms;
        if (mFadeLevel <= 0.0f) {
            mFadeLevel = 0.0f;
            mFadeMode = FadeNone;
            mPending = PendingStop;
        }
    } else {
        return;
    }
    mVolume = s32(mFadeLevel * 127.0f);
}

// Each move, after the voice's levels: a playing voice stops once its stream is finished and its booking
// time is over; a preparing voice turns paused once its ring is filled.
void sSoundN::StreamVoice::update(f32 ms) {
    if (mState == StatePlaying) {
        mBookingTimer = mBookingTimer - ms > 0.0f ? mBookingTimer - ms : 0.0f;
        if ((!hasSource() || mChain.getReader().isFinished()) && mBookingTimer == 0.0f)
            mPending = PendingStop;
        commitOutput();
        commitPitch();
    } else if (mState == StatePreparing && mChain.getReader().isReady()) {
        ZeScopedLock lock(spInstance->getStreamLock());
        setState(StatePaused);
    }
    if (mStartDelay > 0.0f && !mIsPausedWhileDelayed) {
        mStartDelay -= ms;
        if (mStartDelay <= 0.0f) {
            mStartDelay = 0.0f;
            play();
        }
    }
    if (mPending == PendingPrepare) {
        mPending = PendingNone;
        prepare();
        return;
    }
    runPending();
}

// Starting and fading.

sSoundN::StreamVoice* sSoundN::findStreamVictim(s32 id3, cResource* request, u8 global, s32 id1, s32 id2,
                                                const void* owner) {
    const s16 id[3] = {s16(id1), s16(id2), s16(id3)};
    StreamVoice* victim = nullptr;
    for (u32 v = 0; v < mStreamVoiceNum; ++v) {
        StreamVoice& voice = mpStreamVoice[v];
        if (!voice.isAlive() || !matchesIdentifiers(voice, request, global, id, owner))
            continue;
        if (!victim || voice.mPriority < victim->mPriority ||
            (voice.mPriority == victim->mPriority && s32(voice.mStartSerial - victim->mStartSerial) < 0))
            victim = &voice;
    }
    return victim;
}

// Runs on the move for a play entry. Refusals: -2 while a matching voice is paused or preparing, -3 while
// a matching voice's booking timer runs, -4 when the entry's limit is reached and its weakest voice
// outranks the entry, -5 when no voice can be claimed. For a source without channels the matching paused
// or preparing voices toggle their pause instead, and 0 is returned.
s32 sSoundN::startStreamVoice(const StreamRequest& command, rSoundStreamRequest* request,
                              const rSoundStreamRequest::Record& entry,
                              const rSoundStreamRequest::Record* answer) {
    rSoundStreamRequest::StreamSource* source = request ? request->getStreamSource(entry) : nullptr;
    const auto isHeld = [](const Voice& voice) {
        return voice.mState == Voice::StatePaused || voice.mState == Voice::StatePreparing;
    };
    if (!source || source->getChannelNum() == 0) {
        for (u32 v = 0; v < mStreamVoiceNum; ++v) {
            StreamVoice& voice = mpStreamVoice[v];
            if (isHeld(voice) && voice.isAlive() &&
                matchesIdentifiers(voice, request, entry.mGlobal, entry.mID, command.mpOwner))
                voice.mPending = Voice::PendingPause;
        }
        return 0;
    }
    // Count the live voices with the entry's identifiers, then stop the weakest of them down to the limit.
    u32 count = 0;
    for (u32 v = 0; v < mStreamVoiceNum; ++v) {
        const StreamVoice& voice = mpStreamVoice[v];
        // Only live voices count: one with a stop pending does not, however it matches.
        if (!voice.isAlive())
            continue;
        const bool isSame = matchesIdentifiers(voice, request, entry.mGlobal, entry.mID, command.mpOwner);
        if (isHeld(voice) && (isSame || matchesRequest(voice, request, entry.mReqNo, command.mpOwner)))
            return -2;
        if (!isSame)
            continue;
        if (voice.mBookingTimer > 0.0f)
            return -3;
        ++count;
    }
    while (entry.mLimit != 0 && count >= entry.mLimit) {
        StreamVoice* victim = findStreamVictim(entry.mID[2], request, entry.mGlobal, entry.mID[0],
                                               entry.mID[1], command.mpOwner);
        if (!victim)
            break;
        if (victim->outranks(entry))
            return -4;
        victim->mPending = Voice::PendingStop;
        --count;
    }

    StreamVoice* voice = soundClaimVoice(
        mpStreamVoice, mStreamVoiceNum,
        [](const StreamVoice& candidate) {
            return candidate.isFree() && candidate.mPending != StreamVoice::PendingPrepare;
        },
        [&] { return findStreamVictim(-1, nullptr, 0, -1, -1, anyOwner()); }, entry);
    if (!voice)
        return -5;

    // Point the voice's rings and decoder at the source; decoding starts from sample 0.
    voice->stopNow();
    request->addRef();
    voice->mpRequest = request;
    voice->mpSource = source;
    const u32 channelNum = source->getChannelNum() < kChannelMax ? source->getChannelNum() : kChannelMax;
    const u32 loopEnd = loopEndOf(*source);
    {
        ZeScopedLock lock(mChannelLock);
        f32* rings[kChannelMax] = {};
        for (u32 c = 0; c < channelNum; ++c)
            rings[c] = voice->ring(c);
        voice->mChain.getReader().configure(rings, channelNum, kRingSamples, source->getSampleNum(),
                                            u32(source->getLoopStart()), loopEnd);
        voice->mChain.reset();
    }
    voice->mReader = {};
    voice->mReader.mpPosition = &voice->mReadPosition;
    voice->mIsDecoderOpen = source->openVorbis(&voice->mReader, voice->mpDecoder) == 0;
    voice->mIsEnded = !voice->mIsDecoderOpen;
    voice->mDecodePosition = 0;

    voice->takeRecord(entry, answer, *request);
    voice->mChannelNum = channelNum;
    voice->mpOwner = command.mpOwner;

    // Command 10 only prepares the voice; the others play after the entry's delay.
    if (entry.mCommand == 10) {
        voice->mPending = StreamVoice::PendingPrepare;
    } else {
        voice->mStartDelay = f32(entry.mDelayTimer);
        voice->mPending = entry.mDelayTimer == 0 ? Voice::PendingPlay : Voice::PendingNone;
    }
    voice->mCategory =
        entry.mCategory == 0 ? 0 : (entry.mCategory == 2 || entry.mCategory == 3 ? entry.mCategory : 1);
    if (channelNum == 1 && command.mKind != 0) {
        voice->mPositionMode = Voice::PositionFixed;
        voice->mPosition = {command.mParam.mPosition[0], command.mParam.mPosition[1],
                            command.mParam.mPosition[2]};
    }
    runStartCallback(*voice, command.mpCallback, command.mArgument);

    // Levels, and for command 5 a fade in from silence to the entry's own volume (no random spread) over its
    // time.
    const s32 volume = withRandom(entry.mVol, entry.mRandomVolumeMin, entry.mRandomVolumeMax);
    voice->mVolume = volume < 0 ? 0 : volume;
    voice->mPitch = withRandom(entry.mPitchShift, entry.mRandomPitchMin, entry.mRandomPitchMax);
    voice->mPan = entry.mPan != -1 ? entry.mPan : (voice->mPositionMode != Voice::PositionNone ? -1 : 64);
    voice->clampLevels();
    if (entry.mCommand == 5) {
        voice->mFadeMode = StreamVoice::FadeIn;
        voice->mFadeTime = entry.mTime;
        voice->mFadeRate = entry.mTime == 0 ? 1.0f : f32(entry.mVol) / 127.0f / f32(entry.mTime);
        voice->mFadeLevel = 0.0f;
        voice->mFadeTarget = entry.mVol;
        voice->mVolume = 0;
    }
    updateStreamSpace(*voice);
    applyQueuedParams(mpStreamQueue, mStreamDispatchPos, mStreamQueueNum, *voice);
    voice->mStartSerial = ++mStartSerial;
    return 0;
}

// Fades the live voices with the entry's identifiers over the entry's time in milliseconds: 6 out to a
// stop, 7 to the entry's volume, 8 by the entry's volume added to the current one, 9 to the entry's
// percentage of the current one. A time of 0 fades within one step.
void sSoundN::fadeStreams(rSoundStreamRequest* request, const rSoundStreamRequest::Record& entry,
                          const void* owner, u32 command) {
    for (u32 v = 0; v < mStreamVoiceNum; ++v) {
        StreamVoice& voice = mpStreamVoice[v];
        if (!voice.isAlive() || !matchesIdentifiers(voice, request, entry.mGlobal, entry.mID, owner))
            continue;
        const f32 time = f32(entry.mTime);
        const s32 volume = voice.mVolume;
        voice.mFadeTime = entry.mTime;
        voice.mFadeLevel = f32(volume) / 127.0f;
        if (command == 6) {
            voice.mFadeMode = StreamVoice::FadeOut;
            voice.mFadeRate = entry.mTime == 0 ? -1.0f : -voice.mFadeLevel / time;
            continue;
        }
        s32 target = entry.mVol;
        if (command == 8)
            target = entry.mVol + volume;
        else if (command == 9)
            target = s32(f32(entry.mVol) * 0.01f * f32(volume) + 0.5f);
        target = target < 0 ? 0 : (target > 127 ? 127 : target);
        voice.mFadeMode = StreamVoice::FadeTo;
        voice.mFadeTarget = target;
        voice.mFadeRate = entry.mTime == 0 ? 1.0f : f32(target - volume) / 127.0f / time;
    }
}

// Dispatch and the frame.

void sSoundN::runStreamEntry(const StreamRequest& command, const rSoundStreamRequest::Record& entry,
                             const rSoundStreamRequest::Record* answer) {
    rSoundStreamRequest* request = command.mpRequest;
    switch (entry.mCommand) {
    case 1:
    case 5:
    case 10:
        startStreamVoice(command, request, entry, answer);
        break;
    case 2:
    case 3:
        for (u32 v = 0; v < mStreamVoiceNum; ++v) {
            StreamVoice& voice = mpStreamVoice[v];
            if (!voice.isAlive() ||
                !matchesIdentifiers(voice, request, entry.mGlobal, entry.mID, command.mpOwner))
                continue;
            if (entry.mCommand == 2)
                voice.mPending = Voice::PendingStop;
            else
                togglePendingPause(voice);
        }
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        fadeStreams(request, entry, command.mpOwner, entry.mCommand);
        break;
    default:
        break;
    }
}

void sSoundN::togglePendingPause(StreamVoice& voice) {
    // A voice still preparing for a start loses the start instead.
    if (voice.mState == Voice::StatePreparing &&
        (voice.mPending == Voice::PendingPlay || voice.mPending == StreamVoice::PendingPrepare))
        voice.mPending = Voice::PendingNone;
    else
        voice.mPending = Voice::PendingPause;
}

void sSoundN::runStreamChain(const StreamRequest& command, s32 number) {
    rSoundStreamRequest* request = command.mpRequest;
    if (!request || number < 0)
        return;
    const rSoundStreamRequest::Record* entry = request->findRequest(u32(number));
    for (u32 step = 0; entry && step < request->getRecordNum(); ++step) {
        if (entry->mCommand == 4) {
            rSoundRandom* random = request->getRandom();
            const s32 picked = random ? random->pickRequest(entry->mRandomReqNo) : -1;
            const rSoundStreamRequest::Record* first =
                picked >= 0 ? request->findRequest(u32(picked)) : nullptr;
            // Linked entries of other commands do nothing; their links are still followed.
            const rSoundStreamRequest::Record* sub =
                first && first->mCommand != 0 && first->mCommand != 4 ? first : nullptr;
            for (u32 subStep = 0; sub && subStep < request->getRecordNum(); ++subStep) {
                runStreamEntry(command, *sub, entry);
                if (sub->mLink == -1 || sub->mLink == s16(sub->mReqNo))
                    break;
                sub = request->findRequest(u32(s32(sub->mLink)));
            }
        } else if (entry->mCommand >= 1 && entry->mCommand <= 10) {
            runStreamEntry(command, *entry, nullptr);
        } else {
            return;
        }
        if (entry->mLink == -1 || entry->mLink == s16(entry->mReqNo))
            return;
        entry = request->findRequest(u32(s32(entry->mLink)));
    }
}

// Each move, after the effect voices: runs the queued stream commands in order (stop, pause and parameter
// commands on the matching voices, play commands through the request's chain), empties the queue, then
// updates every stream voice. The queue lock is held only while a command is copied out.
void sSoundN::dispatchStreamRequests() {
    for (u32 i = 0;; ++i) {
        StreamRequest command;
        {
            ZeScopedLock lock(mQueueLock);
            if (i >= mStreamQueueNum)
                break;
            command = mpStreamQueue[i];
        }
        mStreamDispatchPos = i;
        cSystemLock system(*this);
        for (u32 v = 0; command.mCommand != CommandPlay && v < mStreamVoiceNum; ++v) {
            StreamVoice& voice = mpStreamVoice[v];
            if (!matchesRequest(voice, command.mpRequest, command.mNumber, command.mpOwner))
                continue;
            if (command.mCommand == CommandStop && command.mKind == 0)
                voice.mPending = Voice::PendingStop;
            else if (command.mCommand == CommandPause && command.mKind == 0)
                togglePendingPause(voice);
            else if (command.mCommand == CommandPause && command.mKind == 1 &&
                     (voice.mState == Voice::StatePaused || voice.mState == Voice::StatePreparing ||
                      (voice.mState == Voice::StateIdle && voice.mStartDelay > 0.0f)))
                voice.mPending = Voice::PendingPause;
            else if (command.mCommand == CommandParam)
                setVoiceParam(command.mKind, command.mParam, voice);
        }
        if (command.mCommand == CommandPlay)
            runStreamChain(command, command.mNumber);
    }
    {
        ZeScopedLock lock(mQueueLock);
        for (u32 i = 0; i < mStreamQueueNum; ++i) {
            if (mpStreamQueue[i].mpRequest)
                mpStreamQueue[i].mpRequest->release();
            mpStreamQueue[i] = StreamRequest();
        }
        mStreamQueueNum = 0;
        mStreamDispatchPos = 0;
    }
    updateStreamVoices();
}

void sSoundN::updateStreamSpace(StreamVoice& voice) {
    updateVoiceDistance(voice);
    if (voice.hasSpeakerSet())
        updateChannelPans(voice);
    else
        updateVoicePan(voice);
    if (voice.mState == Voice::StatePlaying)
        voice.stepFade(mMsPerFrame);
    updateVoiceGains(voice, 1.0f);
}

// After the queued stream commands: each voice in turn, under the system lock and as the current voice,
// runs its callback and its space and levels, then its own update.
void sSoundN::updateStreamVoices() {
    for (u32 v = 0; v < mStreamVoiceNum; ++v) {
        cSystemLock system(*this);
        StreamVoice& voice = mpStreamVoice[v];
        mpCurrentVoice = &voice;
        if (voice.isActive()) {
            if (voice.mpCallback)
                voice.mpCallback(voice.mArgument);
            updateStreamSpace(voice);
        }
        voice.update(mMsPerFrame);
    }
    mpCurrentVoice = nullptr;
}

// Decoding on the stream thread.

void sSoundN::decodeStreams() {
    ZeScopedLock stream(mStreamLock);
    if (mIsShuttingDown)
        return;
    for (u32 v = 0; v < mStreamVoiceNum; ++v) {
        ZeScopedLock voiceLock(mStreamVoiceLock);
        StreamVoice& voice = mpStreamVoice[v];
        const bool isRunning = voice.mState == Voice::StatePlaying || voice.mState == Voice::StatePreparing;
        if (!voice.mpRequest || !voice.mpSource || !isRunning || !voice.mpRingBlock)
            continue;
        u32 half = StreamReadUnit::kNoRequest;
        {
            ZeScopedLock ring(mRingLock);
            half = voice.mChain.getReader().getRefillRequest();
        }
        if (half > 1)
            continue;
        fillStreamHalf(voice, half);
        ZeScopedLock ring(mRingLock);
        voice.mChain.getReader().clearRefillRequest();
        voice.mChain.getReader().setReady(true);
    }
}

// On the stream thread, when the reader asks for a half. Decoding wraps at the loop end; at the end of the
// source the rest of the half is silence, and a short decode silences the whole ring; either marks the
// stream ended.
void sSoundN::fillStreamHalf(StreamVoice& voice, u32 half) {
    const rSoundStreamRequest::StreamSource& source = *voice.mpSource;
    const u32 channelNum = voice.mChannelNum;
    const auto clear = [&](u32 from, u32 count) {
        for (u32 c = 0; c < channelNum; ++c)
            std::memset(voice.ring(c) + from, 0, count * sizeof(f32));
    };
    u32 n = kHalfSamples;
    u32 o = half * kHalfSamples;
    if (voice.mIsEnded) {
        clear(o, n);
        return;
    }
    const u32 sampleNum = source.getSampleNum();
    const u32 loopEnd = loopEndOf(source);
    for (;;) {
        const u32 p = voice.mDecodePosition;
        const u32 d =
            p + n < loopEnd && p + n < sampleNum ? n : (p + n < loopEnd ? sampleNum - p : loopEnd - p);
        const u32 got = decodeStream(voice, d, o);
        if (got < d) {
            clear(0, kRingSamples);
            voice.mIsEnded = true;
            return;
        }
        voice.mDecodePosition += got;
        n -= got;
        o += got;
        if (voice.mDecodePosition == sampleNum) {
            clear(o, n);
            voice.mIsEnded = true;
            return;
        }
        if (n == 0)
            return;
    }
}

// At the loop end the decoder seeks back to the loop start first. The count stops at the last sample; 0
// when the decoder is not open.
u32 sSoundN::decodeStream(StreamVoice& voice, u32 count, u32 offset) {
    rSoundStreamRequest::StreamSource& source = *voice.mpSource;
    if (voice.mDecodePosition >= loopEndOf(source)) {
        if (voice.mIsDecoderOpen)
            ov_pcm_seek(voice.mpDecoder, source.getLoopStart());
        voice.mDecodePosition = u32(source.getLoopStart());
    }
    const u32 left = source.getSampleNum() - voice.mDecodePosition;
    count = count < left ? count : left;
    if (count == 0 || !voice.mIsDecoderOpen)
        return 0;
    f32* outputs[kChannelMax] = {};
    for (u32 c = 0; c < voice.mChannelNum; ++c)
        outputs[c] = voice.ring(c) + offset;
    return source.decode(voice.mpDecoder, outputs, count);
}
