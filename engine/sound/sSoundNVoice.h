#pragma once
// The voices' records: what the mix frame takes from each voice, and the voices that own the chains.
#include "SoundSpeakerTables.h"
#include "ZeVector.h"
#include "rSoundStreamRequest.h"
#include "sSoundNReaders.h"

#include <cstring>

class cResource;
class rSoundPackage;
class uCoord;
class SampleDescriptor;

/// What the mix frame reads of a voice, written by the voice under the channel lock.
struct sSoundN::MixRecord {
    s32 mState = 0;                            // 0 stopped, 1 playing, 2 paused, 3 preparing
    f32 mGain[kChannelMax][kChannelMax] = {};  // per source channel, one gain per bus channel
    f32 mSend[kChannelMax] = {};               // reverb send per source channel
    s32 mPitch = 0;                            // cents
};

/// What every voice kind shares: identity, state, levels, space and output.
class sSoundN::Voice {
public:
    enum State : s32 { StateIdle, StatePlaying, StatePaused, StatePreparing };
    enum Pending : s32 { PendingNone, PendingPlay, PendingStop, PendingPause };
    enum Kind : u32 { KindSe, KindStream };
    enum PositionMode : u32 { PositionNone, PositionFixed, PositionAttached };

    /// Where one source channel of a voice with a speaker set stands and what it gives.
    struct ChannelSpace {
        ZeVector3 mPosition;  // listener space
        f32 mDistance = 0.0f;
        f32 mPreviousDistance = 0.0f;
        f32 mGain = 1.0f;  // from the speaker set
        f32 mCurve[3] = {1.0f, 1.0f, 1.0f};
        f32 mDirectional = 1.0f;
        f32 mOutput[kChannelMax] = {};
        f32 mSend = 0.0f;
    };

    virtual ~Voice() = default;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void togglePause() = 0;
    /// Hands the gains and sends to the mix record (under the channel lock).
    virtual void commitOutput();
    /// Hands the pitch to the mix record (under the channel lock).
    virtual void commitPitch();
    virtual void releaseRefs() = 0;
    /// The voice's step of the frame, `ms` milliseconds long.
    virtual void update(f32 ms) = 0;
    virtual f32 getVolume() const = 0;

    /// Not idle with no stop pending, or a start pending, or a start delay running.
    bool isAlive() const {
        return (mState != StateIdle && mPending != PendingStop) || mPending == PendingPlay ||
               mStartDelay > 0.0f;
    }
    /// Idle with no start pending or waiting: free to take a new request.
    bool isFree() const { return mState == StateIdle && mPending != PendingPlay && mStartDelay <= 0.0f; }
    /// Whether the voice keeps its place against the request record `entry`: a higher priority, or the same
    /// one unless the record's mode lets it take the place.
    template <class Record>
    bool outranks(const Record& entry) const {
        return mPriority > entry.mPriority || (mPriority == entry.mPriority && entry.mPrioMode != 1);
    }
    /// Playing, paused or waiting for its start.
    bool isActive() const { return mState == StatePlaying || mState == StatePaused || mStartDelay > 0.0f; }
    bool hasSpeakerSet() const { return mpSpeakerTables && mSpeakerSet != SoundSpeakerTables::kNone; }
    /// Every field back to its idle value (references are the caller's to release first).
    void clearFields();
    /// Clamps the levels as every change leaves them.
    void clampLevels();
    /// The identity, levels, curves and speaker set a request record gives any voice; `answer` is the record
    /// a random request chose, if any.
    template <class Record, class Table>
    void takeRecord(const Record& entry, const Record* answer, const Table& request);

    // Identity.
    MixRecord* mpRecord = nullptr;
    u32 mIndex = 0;
    u32 mKind = KindSe;
    u32 mCategory = 0;
    s32 mRequestNo = -1;
    s32 mAnswerNo = -1;
    const void* mpOwner = nullptr;
    cResource* mpRequest = nullptr;  // counted reference
    u8 mGlobal = 0;
    s16 mID[3] = {};
    u8 mPriority = 0;
    u8 mPrioMode = 0;
    u32 mLimit = 0;
    s16 mLink = -1;
    u32 mStartSerial = 0;

    // State.
    s32 mState = StateIdle;
    s32 mPending = PendingNone;
    f32 mStartDelay = 0.0f;    // ms
    f32 mBookingTimer = 0.0f;  // ms
    bool mIsPausedWhileDelayed = false;

    // Levels.
    s32 mVolume = 0;
    s32 mPan = -1;
    s32 mPitch = 0;
    s32 mReverbSend = 0;
    f32 mReverbGain = 0.0f;
    s32 mLFESend = 0;
    s32 mCenterVolume = 127;
    f32 mVolumeScale = 1.0f;
    s32 mVolumeCurve = -1;
    s32 mReverbCurve = -1;
    s32 mLFECurve = -1;
    s32 mDirectionalCurve = -1;
    s32 mEqNo = -1;        // the category equaliser of the dry signal
    s32 mEqReverbNo = -1;  // the category equaliser of the reverb send
    s32 mListener = -1;    // -1: the active listener
    f32 mDopplerScaler = 0.0f;
    f32 mInteriorDistance = 0.0f;

    // Space.
    u32 mPositionMode = PositionNone;
    ZeVector3 mPosition;
    uCoord* mpAttach = nullptr;
    s32 mAttachValue = 0;
    ZeMatrix mEmitter = ZeMatrix::identity();  // the attached joint's matrix
    u32 mChannelNum = 0;
    const SoundSpeakerTables* mpSpeakerTables = nullptr;  // the request's tables while it is referenced
    u32 mSpeakerSet = SoundSpeakerTables::kNone;
    ChannelSpace mChannel[kChannelMax];
    f32 mCurve[3] = {1.0f, 1.0f, 1.0f};  // volume, reverb, LFE
    f32 mDirectional = 1.0f;
    f32 mDistance = 0.0f;
    f32 mPreviousDistance = 0.0f;
    s32 mDopplerPitch = 0;
    s32 mSourcePitch = 0;  // cents from the source's sample rate

    // Output.
    f32 mGain[kChannelMax] = {};  // FL, FR, C, LFE, SL, SR
    f32 mLinearVolume = 0.0f;     // from the gain step: two- and six-channel voices without a speaker set
    bool mIsMatrix = false;       // per source channel gains (a speaker set)

    // Callback.
    Callback mpCallback = nullptr;
    uintptr_t mArgument = 0;

protected:
    void setRecordState(s32 state);
    /// An idle voice starts playing with its gains and pitch handed over; a paused one plays again.
    void playState();
    /// The pause toggle: the delay's own pause while a start delay runs.
    void togglePauseState();
    /// Runs the pending command (play, stop or pause toggle) and clears it.
    void runPending();
};

template <class Record, class Table>
void sSoundN::Voice::takeRecord(const Record& entry, const Record* answer, const Table& request) {
    mAnswerNo = answer ? answer->mReqNo : entry.mReqNo;
    mRequestNo = entry.mReqNo;
    mGlobal = entry.mGlobal;
    std::memcpy(mID, entry.mID, sizeof(mID));
    mPriority = entry.mPriority;
    mPrioMode = entry.mPrioMode;
    mLimit = entry.mLimit;
    mLink = entry.mLink;
    mBookingTimer = f32(entry.mBookingTimer);
    mReverbSend = s32(entry.mReverbSend);
    mLFESend = s32(entry.mLFESend);
    mVolumeCurve = entry.mVolumeCurveID;
    mReverbCurve = entry.mReverbCurveID;
    mLFECurve = entry.mLFECurveID;
    mDirectionalCurve = entry.mDirectionalCurveID;
    mEqNo = entry.mEqNo;
    mEqReverbNo = entry.mEqReverbNo;
    mCenterVolume = s32(entry.mCenterVolume);
    const u32 speakerSet = request.getSpeakerSet(entry);
    if (speakerSet != SoundSpeakerTables::kNone) {
        mpSpeakerTables = &request.getSpeakerTables();
        mSpeakerSet = speakerSet;
    }
    mInteriorDistance = entry.mInteriorDistance;
    mDopplerScaler = entry.mDopplerScaler;
}

class sSoundN::SeVoice : public Voice {
public:
    void play() override;
    void stop() override;
    void togglePause() override;
    void releaseRefs() override;
    void update(f32 ms) override;
    f32 getVolume() const override;

    /// Back to idle at once: no sample bound, nothing referenced.
    void stopNow() { stop(); }
    bool hasSource() const { return mChain.getReader().getDescriptor() != nullptr; }
    /// One envelope step of `ms` milliseconds.
    void stepEnvelope(f32 ms);
    bool isReleasing() const { return mEnvelopeState == 7 || mEnvelopeState == 8; }

    rSoundPackage* mpPackage = nullptr;  // counted reference
    const SampleDescriptor* mpSource = nullptr;
    const void* mpSplit = nullptr;  // the package's split record
    s32 mProgramNo = 0;
    s32 mSplitNo = 0;
    f32 mFlangingTimer = 0.0f;  // ms
    u32 mEnvelopeState = 0;
    f32 mEnvelopeLevel = 0.0f;
    f32 mEnvelopeRate = 0.0f;  // per ms
    AdpcmVoiceChain mChain;
};

/// A voice that plays an Ogg Vorbis stream decoded ahead into its rings by the stream thread.
class sSoundN::StreamVoice : public Voice {
public:
    enum FadeMode : u32 { FadeNone, FadeIn, FadeTo, FadeOut };
    static constexpr s32 PendingPrepare = 4;

    StreamVoice();
    ~StreamVoice() override;
    StreamVoice(const StreamVoice&) = delete;
    StreamVoice& operator=(const StreamVoice&) = delete;

    void play() override;
    /// Stops a voice that is not idle, or that still holds a request (one waiting out its start delay).
    void stop() override;
    void togglePause() override;
    void releaseRefs() override;
    void update(f32 ms) override;
    f32 getVolume() const override;

    /// Back to idle at once: the decoder closed, nothing referenced.
    void stopNow();
    /// An idle voice starts decoding ahead without playing.
    void prepare();
    void stepFade(f32 ms);
    /// Configured rings.
    bool hasSource() const { return mChain.getReader().getChannelNum() != 0; }
    /// Channel `channel`'s ring of 48,000 samples in the voice's block.
    f32* ring(u32 channel) const;

    rSoundStreamRequest::StreamSource* mpSource = nullptr;  // opened while the voice holds it
    OggVorbis_File* mpDecoder = nullptr;
    bool mIsDecoderOpen = false;
    rSoundStreamRequest::StreamSource::Reader mReader;
    u32 mReadPosition = 0;    // bytes of the encoded source
    u32 mDecodePosition = 0;  // samples
    bool mIsEnded = false;
    u32 mFadeMode = FadeNone;
    u32 mFadeTime = 0;  // ms
    s32 mFadeTarget = 0;
    f32 mFadeLevel = 0.0f;
    f32 mFadeRate = 0.0f;  // per ms
    StreamVoiceChain mChain;
    u8* mpRingBlock = nullptr;  // six channel rings, from the "System" heap while the voice is in use

private:
    /// The state, under the stream-voice lock, and the mix record's.
    void setState(s32 state);
};

/// The movie player's audio: a ring of decoded samples the mix frame reads.
class sSoundN::MovieVoice {
public:
    enum State : u32 { StateStopped, StatePlaying, StatePaused };

    /// Idle values: no owner, 16-bit samples, gains 1.0, the ring cleared.
    void reset();
    /// Reads one block of the ring into the channel buffers (silence for an unknown sample size).
    void readBlock(f32* const* channels);
    /// Copies `size` bytes into the ring at the write position.
    void write(const void* data, u32 size);
    /// Copies up to `size` waiting bytes out of the ring at the read position; the bytes copied.
    u32 read(void* destination, u32 size);
    /// Bytes written and not yet read.
    u32 getWaiting() const { return (mWritePosition + kRingBytes - mReadPosition) % kRingBytes; }

    const void* mpOwner = nullptr;
    u32 mBitsPerSample = 16;
    u32 mChannelNum = 0;
    u32 mVolume = 0;
    u32 mState = StateStopped;
    f32 mGain[kChannelMax] = {};
    u8* mpRing = nullptr;  // kRingBytes, from the "System" heap
    u32 mReadPosition = 0;
    u32 mWritePosition = 0;
};

template <class Queued>
void sSoundN::applyQueuedParams(const Queued* queue, u32 dispatched, u32 num, Voice& voice) {
    ZeScopedLock lock(mQueueLock);
    for (u32 i = 0; i < dispatched && i < num; ++i) {
        const Queued& queued = queue[i];
        if (queued.mCommand == CommandParam &&
            matchesRequest(voice, queued.mpRequest, queued.mNumber, queued.mpOwner))
            setVoiceParam(queued.mKind, queued.mParam, voice);
    }
}

/// The first voice of the `num` in `voices` that `isFree` takes; else the victim `findVictim` names, marked
/// to stop and stopped, unless it outranks `entry`. Null when neither is had.
template <class V, class IsFree, class FindVictim, class Record>
V* soundClaimVoice(V* voices, u32 num, IsFree isFree, FindVictim findVictim, const Record& entry) {
    for (u32 v = 0; v < num; ++v) {
        if (isFree(voices[v]))
            return &voices[v];
    }
    V* victim = findVictim();
    if (!victim || victim->outranks(entry))
        return nullptr;
    victim->mPending = sSoundN::Voice::PendingStop;
    victim->stopNow();
    return victim;
}
