#include "ZeRandom.h"
#include "rSoundPackage.h"
#include "sMain.h"
#include "sSoundN.h"
#include "sSoundNVoice.h"
#include "uCoord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

ZeCriticalSection& channelLock() { return sSoundN::spInstance->getChannelLock(); }

}  // namespace

// What every voice shares.

void sSoundN::Voice::clearFields() {
    MixRecord* record = mpRecord;
    const u32 index = mIndex;
    const u32 kind = mKind;
    const Callback none = nullptr;
    mCategory = 0;
    mRequestNo = mAnswerNo = -1;
    mpOwner = nullptr;
    mpRequest = nullptr;
    mGlobal = 0;
    mID[0] = mID[1] = mID[2] = 0;
    mPriority = mPrioMode = 0;
    mLimit = 0;
    mLink = -1;
    mStartSerial = 0;
    mState = StateIdle;
    mPending = PendingNone;
    mStartDelay = mBookingTimer = 0.0f;
    mIsPausedWhileDelayed = false;
    mVolume = 0;
    mPan = -1;
    mPitch = 0;
    mReverbSend = mLFESend = 0;
    mReverbGain = 0.0f;
    mCenterVolume = 127;
    mVolumeScale = 1.0f;
    mVolumeCurve = mReverbCurve = mLFECurve = mDirectionalCurve = -1;
    mEqNo = mEqReverbNo = mListener = -1;
    mDopplerScaler = mInteriorDistance = 0.0f;
    mPositionMode = PositionNone;
    mPosition = ZeVector3();
    mpAttach = nullptr;
    mAttachValue = 0;
    mEmitter = ZeMatrix::identity();
    mChannelNum = 0;
    mpSpeakerTables = nullptr;
    mSpeakerSet = SoundSpeakerTables::kNone;
    for (ChannelSpace& channel : mChannel)
        channel = ChannelSpace();
    mCurve[0] = mCurve[1] = mCurve[2] = 1.0f;
    mDirectional = 1.0f;
    mDistance = mPreviousDistance = 0.0f;
    mDopplerPitch = mSourcePitch = 0;
    for (f32& gain : mGain)
        gain = 0.0f;
    mLinearVolume = 0.0f;
    mpCallback = none;
    mArgument = 0;
    mpRecord = record;
    mIndex = index;
    mKind = kind;
}

// After a parameter command and when a voice starts: volume and sends 0-127, pan at most 255, pitch within
// 2400 either way, the Doppler scaler 0-40, and listener and equalizer numbers 0-3 or -1 for none.
void sSoundN::Voice::clampLevels() {
    mVolume = std::clamp(mVolume, 0, 127);
    if (mPan > 255)
        mPan = 255;
    mPitch = std::clamp(mPitch, -2400, 2400);
    mReverbSend = std::clamp(mReverbSend, 0, 127);
    mLFESend = std::clamp(mLFESend, 0, 127);
    for (s32* number : {&mListener, &mEqNo, &mEqReverbNo}) {
        if (*number < 0 || *number > 3)
            *number = -1;
    }
    mDopplerScaler = mDopplerScaler < 0.0f ? 0.0f : (mDopplerScaler > 40.0f ? 40.0f : mDopplerScaler);
}

// Hands the gains worked out on the move to the voice's mix record, under the channel lock the mixer
// reads it with: per channel for a voice with a speaker set, else one row of speaker gains.
void sSoundN::Voice::commitOutput() {
    ZeScopedLock lock(channelLock());
    mIsMatrix = hasSpeakerSet();
    if (mIsMatrix) {
        for (u32 c = 0; c < mChannelNum && c < kChannelMax; ++c) {
            std::memcpy(mpRecord->mGain[c], mChannel[c].mOutput, sizeof(mChannel[c].mOutput));
            mpRecord->mSend[c] = mChannel[c].mSend;
        }
        return;
    }
    std::memcpy(mpRecord->mGain[0], mGain, sizeof(mGain));
    mpRecord->mSend[0] = mReverbGain;
}

void sSoundN::Voice::commitPitch() {
    ZeScopedLock lock(channelLock());
    mpRecord->mPitch = mSourcePitch + mDopplerPitch + mPitch;
}

void sSoundN::Voice::setRecordState(s32 state) {
    ZeScopedLock lock(channelLock());
    mpRecord->mState = state;
}

// An idle voice first hands its gains and pitch to its mix record; then the record plays.
void sSoundN::Voice::playState() {
    if (mState == StateIdle) {
        mState = StatePlaying;
        commitOutput();
        commitPitch();
    } else if (mState == StatePaused) {
        mState = StatePlaying;
    }
    setRecordState(StatePlaying);
}

// A voice still in its start delay pauses or resumes the delay; a playing voice pauses and a paused one
// plays on; an idle voice with a request starts paused.
void sSoundN::Voice::togglePauseState() {
    if (mStartDelay > 0.0f) {
        mIsPausedWhileDelayed = !mIsPausedWhileDelayed;
    } else if (mState == StatePlaying) {
        mState = StatePaused;
        setRecordState(StatePaused);
    } else if (mState == StatePaused) {
        setRecordState(StatePlaying);
        play();
    } else if (mState == StateIdle && mpRequest) {
        play();
        mState = StatePaused;
        setRecordState(StatePaused);
    }
}

void sSoundN::Voice::runPending() {
    const s32 pending = mPending;
    mPending = PendingNone;
    if (pending == PendingPlay)
        play();
    else if (pending == PendingStop)
        stop();
    else if (pending == PendingPause)
        togglePause();
}

// Sound-effect voices.

void sSoundN::SeVoice::play() { playState(); }

void sSoundN::SeVoice::togglePause() { togglePauseState(); }

// Stops at once: the mix record goes idle and the reader drops its sample under the channel lock, then
// the references, the sample and the envelope are cleared.
void sSoundN::SeVoice::stop() {
    {
        ZeScopedLock lock(channelLock());
        mpRecord->mState = StateIdle;
        mChain.getReader().setDescriptor(nullptr);
        mChain.reset();
    }
    releaseRefs();
    clearFields();
    mpSource = nullptr;
    mpSplit = nullptr;
    mProgramNo = mSplitNo = 0;
    mFlangingTimer = 0.0f;
    mEnvelopeState = 0;
    mEnvelopeLevel = mEnvelopeRate = 0.0f;
}

void sSoundN::SeVoice::releaseRefs() {
    cResource::replaceRef(mpRequest);
    cResource::replaceRef(mpPackage);
}

f32 sSoundN::SeVoice::getVolume() const {
    const sSoundN* sound = sSoundN::spInstance;
    const f32 master = sound && mCategory < kCategoryNum ? f32(sound->getMasterVolume(mCategory)) : 0.0f;
    return mEnvelopeLevel * master / 127.0f * f32(mVolume) / 127.0f;
}

// Advances the split's envelope by `ms` milliseconds each move. States: 1 and 2 attack to full level, 3
// and 4 decay to the sustain level, 5 and 6 sustain, 7 and 8 release (a release command or a steal sets 7).
// The odd states set up a stage and fall through to the next in the same step. Reaching silence in sustain or
// release stops the voice.
void sSoundN::SeVoice::stepEnvelope(f32 ms) {
    const auto* split = static_cast<const rSoundPackage::Split*>(mpSplit);
    if (!split)
        return;
    // The sustain level counts from -100 (silence) to 0 (full level).
    const f32 sustain = f32(split->mSustainLevel + 100) * 0.01f;
    for (bool isNext = true; isNext;) {
        isNext = false;
        switch (mEnvelopeState) {
        case 1:
            mEnvelopeLevel = split->mAttackTime == 0 ? 1.0f : 0.0f;
            mEnvelopeRate = split->mAttackTime == 0 ? 1.0f : 1.0f / f32(split->mAttackTime);
            mEnvelopeState = 2;
            isNext = true;
            break;
        case 2:
            mEnvelopeLevel += mEnvelopeRate * ms;
            isNext = mEnvelopeLevel >= 1.0f;
            mEnvelopeState = isNext ? 3 : 2;
            break;
        case 3:
            mEnvelopeLevel = 1.0f;
            mEnvelopeRate = split->mDecayTime == 0 ? 1.0f : 1.0f / f32(split->mDecayTime);
            mEnvelopeState = 4;
            isNext = true;
            break;
        case 4:
            mEnvelopeLevel -= mEnvelopeRate * ms;
            isNext = mEnvelopeLevel < sustain;
            mEnvelopeState = isNext ? 5 : 4;
            break;
        case 5: {
            mEnvelopeLevel = sustain;
            const s32 time = split->mSustainTime;
            mEnvelopeRate =
                time == 0 ? 0.0f
                          : (time < 0 ? mEnvelopeLevel / f32(time) : (1.0f - mEnvelopeLevel) / f32(time));
            mEnvelopeState = 6;
            isNext = true;
            break;
        }
        case 6:
            mEnvelopeLevel += mEnvelopeRate * ms;
            break;
        case 7:
            if (split->mReleaseTime > 0)
                mEnvelopeRate = mEnvelopeLevel / f32(split->mReleaseTime);
            else
                mEnvelopeLevel = 0.0f;
            mEnvelopeState = 8;
            isNext = true;
            break;
        case 8:
            mEnvelopeLevel -= mEnvelopeRate * ms;
            break;
        default:
            break;
        }
    }
    if ((mEnvelopeState == 6 || mEnvelopeState == 8) && mEnvelopeLevel <= 0.0f) {
        mEnvelopeLevel = 0.0f;
        mPending = PendingStop;
    } else {
        mEnvelopeLevel = mEnvelopeLevel < 0.0f ? 0.0f : (mEnvelopeLevel > 1.0f ? 1.0f : mEnvelopeLevel);
    }
}

// Each move after the levels: a playing voice stops once its sample ends and its booking and flanging
// times are over; a delayed voice starts when its delay runs out; then the pending command runs.
void sSoundN::SeVoice::update(f32 ms) {
    if (mState == StatePlaying) {
        mBookingTimer = mBookingTimer - ms > 0.0f ? mBookingTimer - ms : 0.0f;
        mFlangingTimer = mFlangingTimer - ms > 0.0f ? mFlangingTimer - ms : 0.0f;
        const bool isEnded = !hasSource() || mChain.getReader().isFinished();
        if (isEnded && mBookingTimer == 0.0f && mFlangingTimer == 0.0f)
            mPending = PendingStop;
        commitOutput();
        commitPitch();
    }
    if (mStartDelay > 0.0f && !mIsPausedWhileDelayed) {
        mStartDelay -= ms;
        if (mStartDelay <= 0.0f) {
            mStartDelay = 0.0f;
            play();
        }
    }
    runPending();
}

// Starting and choosing voices.

// `base` plus a draw from `low` to `high` inclusive; a range the wrong way round adds nothing.
s32 sSoundN::withRandom(s32 base, s32 low, s32 high) {
    if (low < high)
        return base + low + s32(gZeRandom.next() % u32(high - low + 1));
    return low == high ? base + low : base;
}

sSoundN::SeVoice* sSoundN::findSeVictim(s32 id3, cResource* request, u8 global, s32 id1, s32 id2,
                                        const void* owner, bool isReleasingIncluded) {
    const s16 id[3] = {s16(id1), s16(id2), s16(id3)};
    SeVoice* victim = nullptr;
    for (u32 v = 0; v < mSeVoiceNum; ++v) {
        SeVoice& voice = mpSeVoice[v];
        if (!voice.isAlive() || (!isReleasingIncluded && voice.isReleasing()) ||
            !matchesIdentifiers(voice, request, global, id, owner))
            continue;
        if (!victim || voice.mPriority < victim->mPriority ||
            (voice.mPriority == victim->mPriority && s32(voice.mStartSerial - victim->mStartSerial) < 0))
            victim = &voice;
    }
    return victim;
}

void sSoundN::runStartCallback(Voice& voice, Callback callback, uintptr_t argument) {
    voice.mpCallback = callback;
    voice.mArgument = argument;
    mpCurrentVoice = &voice;
    if (voice.mpCallback)
        voice.mpCallback(voice.mArgument);
    mpCurrentVoice = nullptr;
}

s32 sSoundN::startSeVoice(const Request& command, rSoundRequest* request, const rSoundRequest::Record& entry,
                          const rSoundRequest::Record* answer) {
    rSoundPackage* package = request ? request->getPackage(entry) : nullptr;
    if (!package)
        return -1;
    // The program is the record the split was found under: a repeated program id names several.
    const rSoundPackage::Program* program = nullptr;
    const rSoundPackage::Split* split =
        package->findSplit(u32(s32(entry.mProgramNo)), u32(s32(entry.mSplitNo)), &program);
    if (!split)
        return -2;
    const SampleDescriptor* wave = package->getDescriptor(split);
    if (!wave)
        return -3;
    if (!program || program->mProgramID != split->mProgramID)
        return -4;
    if (wave->isEmpty() || wave->mSampleNum == 0)
        return -5;

    u32 count = 0;
    for (u32 v = 0; v < mSeVoiceNum; ++v) {
        const SeVoice& voice = mpSeVoice[v];
        if (voice.mpSource == wave && voice.mFlangingTimer > 0.0f)
            return -6;
        if (!voice.isAlive() ||
            !matchesIdentifiers(voice, request, entry.mGlobal, entry.mID, command.mpOwner))
            continue;
        if (voice.mBookingTimer > 0.0f)
            return -7;
        if (!voice.isReleasing())
            ++count;
    }
    if (entry.mLimit != 0 && count >= entry.mLimit) {
        for (;;) {
            SeVoice* victim = findSeVictim(entry.mID[2], request, entry.mGlobal, entry.mID[0], entry.mID[1],
                                           command.mpOwner, false);
            if (!victim)
                break;
            if (victim->outranks(entry))
                return -8;
            victim->mEnvelopeState = 7;
            if (--count < entry.mLimit)
                break;
        }
    }

    SeVoice* voice = soundClaimVoice(
        mpSeVoice, mSeVoiceNum, [](const SeVoice& candidate) { return candidate.isFree(); },
        [&] { return findSeVictim(-1, nullptr, 0, -1, -1, anyOwner(), true); }, entry);
    if (!voice)
        return -10;

    // Setup.
    voice->stop();
    if (request)
        request->addRef();
    voice->mpRequest = request;
    package->addRef();
    voice->mpPackage = package;
    {
        ZeScopedLock lock(mChannelLock);
        voice->mChain.getReader().setDescriptor(wave);
        voice->mChain.reset();
    }
    u32 rate = 0;
    if (wave->mpHeader && wave->mHeaderSize >= 28)
        std::memcpy(&rate, wave->mpHeader + 24, 4);
    voice->mSourcePitch =
        rate == 0 || rate == kSampleRate ? 0 : s32(1200.0 * std::log2(f64(rate) / kSampleRate));

    voice->takeRecord(entry, answer, *request);
    voice->mStartDelay = f32(entry.mDelayTimer);
    voice->mProgramNo = entry.mProgramNo;
    voice->mSplitNo = entry.mSplitNo;
    voice->mFlangingTimer = f32(split->mFlangingTimer);
    voice->mChannelNum = wave->mChannelNum;
    voice->mpOwner = command.mpOwner;
    voice->mpSource = wave;
    voice->mpSplit = split;

    voice->mEnvelopeState = 1;
    voice->mEnvelopeLevel = split->mAttackTime == 0 ? 1.0f : 0.0f;
    voice->mEnvelopeRate = 0.0f;
    voice->mPending = entry.mDelayTimer == 0 ? Voice::PendingPlay : Voice::PendingNone;
    voice->mCategory = entry.mCategory == 1 ? 2 : (entry.mCategory == 2 ? 3 : 0);

    if (voice->mChannelNum == 1) {
        const RequestParam& param = command.mParam;
        if (command.mKind == 0) {
            voice->mPositionMode = Voice::PositionNone;
        } else if (command.mKind == 2) {
            voice->mPositionMode = Voice::PositionAttached;
            voice->mpAttach = param.mAttach.mpObject;
            voice->mAttachValue = param.mAttach.mValue;
            if (const ZeMatrix* joint =
                    voice->mpAttach ? voice->mpAttach->getWorldMatrix(voice->mAttachValue) : nullptr) {
                voice->mEmitter = *joint;
                voice->mPosition = joint->translation();
            }
        } else {
            voice->mPositionMode = Voice::PositionFixed;
            voice->mPosition = {param.mPosition[0], param.mPosition[1], param.mPosition[2]};
        }
    }

    runStartCallback(*voice, command.mpCallback, command.mArgument);

    s32 volume = withRandom(entry.mVol, entry.mRandomVolumeMin, entry.mRandomVolumeMax);
    volume = volume < 0 ? 0 : volume;
    voice->mPitch = withRandom(entry.mPitchShift, entry.mRandomPitchMin, entry.mRandomPitchMax);
    voice->mPan = entry.mPan != -1 ? entry.mPan : (voice->mPositionMode != Voice::PositionNone ? -1 : 64);
    voice->mVolume = s32(f32(program->mVolume) / 127.0f * f32(split->mVolume) / 127.0f * f32(volume));
    voice->mPitch += program->mPitch + split->mPitch;
    voice->clampLevels();

    updateVoiceDistance(*voice);
    if (voice->hasSpeakerSet())
        updateChannelPans(*voice);
    else
        updateVoicePan(*voice);
    updateVoiceGains(*voice, voice->mEnvelopeLevel);

    applyQueuedParams(mpSeQueue, mSeDispatchPos, mSeQueueNum, *voice);
    voice->mStartSerial = ++mStartSerial;
    return 0;
}

// The frame.

void sSoundN::voiceJob(void* object, uintptr_t, uintptr_t) {
    auto& voice = *static_cast<SeVoice*>(object);
    sSoundN& sound = *spInstance;
    if (!voice.isActive())
        return;
    sound.updateVoiceDistance(voice);
    if (voice.hasSpeakerSet())
        sound.updateChannelPans(voice);
    else
        sound.updateVoicePan(voice);
    if (voice.mState == Voice::StatePlaying)
        voice.stepEnvelope(sound.mMsPerFrame);
    sound.updateVoiceGains(voice, voice.mEnvelopeLevel);
}

// Each move, after the queued effect commands: the voices' callbacks run one at a time under the system
// lock, then the voices' spaces and envelopes as jobs (in turn without the main system), then each voice's
// own update.
void sSoundN::updateSeVoices() {
    for (u32 v = 0; v < mSeVoiceNum; ++v) {
        cSystemLock system(*this);
        SeVoice& voice = mpSeVoice[v];
        mpCurrentVoice = &voice;
        if (voice.isActive() && voice.mpCallback)
            voice.mpCallback(voice.mArgument);
    }
    if (sMain* main = sMain::spInstance) {
        for (u32 v = 0; v < mSeVoiceNum; ++v)
            main->addJob(&mpSeVoice[v], voiceJob);
        main->runJobs(sMain::JobPlain);
    } else {
        for (u32 v = 0; v < mSeVoiceNum; ++v)
            voiceJob(&mpSeVoice[v], 0, 0);
    }
    for (u32 v = 0; v < mSeVoiceNum; ++v)
        mpSeVoice[v].update(mMsPerFrame);
    mpCurrentVoice = nullptr;
}
