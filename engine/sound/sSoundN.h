#pragma once
// The sound system: the output device and its looping buffer, the voices, the mixing and stream threads,
// the buses with their equalisers and reverb units, the limiter, and the system's settings.
#include "SoundOutput.h"
#include "ZeCriticalSection.h"
#include "ZeMatrix.h"
#include "cSystem.h"
#include "rSoundRequest.h"
#include "rSoundStreamRequest.h"

#include <atomic>

class cResource;
class rSoundCurveSet;
class rSoundDirectionalSet;
class rSoundPackage;
class uCoord;

/// One channel of samples: 16-byte aligned floats (or decoded integers from an ADPCM reader).
struct SampleBuffer {
    f32* mpData = nullptr;
    u32 mSize = 0;  // bytes

    s32* ints() const { return reinterpret_cast<s32*>(mpData); }
};

/// A unit's output: one buffer per channel, at most six.
struct SampleBufferList {
    static constexpr u32 kChannelMax = 6;

    u32 mNum = 0;
    SampleBuffer mBuffer[kChannelMax];
};

class sSoundN : public cSystem {
    ZE_CLASS(sSoundN, cSystem)
public:
    static constexpr u32 kSampleRate = 48000;
    static constexpr u32 kBlockFrames = 240;  // 5 ms
    static constexpr u32 kChannelMax = 6;     // FL, FR, C, LFE, SL, SR
    static constexpr u32 kHistory = 2;        // samples a reader keeps in front of its block
    static constexpr u32 kBusBytes = kBlockFrames * sizeof(f32);  // one channel of one frame
    static constexpr u32 kSeVoiceMax = 128;
    static constexpr u32 kStreamVoiceMax = 8;
    static constexpr u32 kMixRecordNum = kSeVoiceMax + kStreamVoiceMax + 1;  // the movie voice last
    static constexpr u32 kMovieRecord = kSeVoiceMax + kStreamVoiceMax;
    static constexpr u32 kCategoryNum = 4;
    static constexpr u32 kListenerNum = 4;
    static constexpr u32 kReverbUnitNum = 3;
    static constexpr u32 kReverbQualityMax = 3;
    static constexpr u32 kRingBytes = 1152000;        // a stream voice's or the movie voice's ring
    static constexpr u32 kChannelRingBytes = 192000;  // one channel of a stream voice's ring
    static constexpr u32 kReaderSamples = 3840;       // reader scratch per channel
    static constexpr u32 kCapsRequired = 0xB0A;  // primary stereo and 16-bit, secondary mono, stereo, 16-bit
    static constexpr u32 kSeQueueMax = 1024;
    static constexpr u32 kStreamQueueMax = 128;
    static constexpr u32 kMovieRoomBytes = 864000;
    static constexpr u32 kMovieSilenceBytes = 2880;

    /// A voice callback, called with its argument.
    using Callback = void (*)(uintptr_t argument);

    /// A command's 16-byte parameter.
    union RequestParam {
        f32 mPosition[3];
        struct {
            uCoord* mpObject;
            s32 mValue;
        } mAttach;
        s32 mInt;
        f32 mFloat;
        u8 mBytes[16];
    };
    static_assert(sizeof(RequestParam) == 16);

    /// One queued command on a request table of type T.
    template <class T>
    struct Command {
        T* mpRequest = nullptr;  // counted reference
        s32 mNumber = -1;        // -1: any (stop, pause and parameter commands)
        const void* mpOwner = nullptr;
        s32 mCommand = 0;  // 1 play, 2 stop, 3 pause or resume, 4 change a parameter
        s32 mKind = 0;
        RequestParam mParam = {};
        Callback mpCallback = nullptr;
        uintptr_t mArgument = 0;
    };
    using Request = Command<rSoundRequest>;
    using StreamRequest = Command<rSoundStreamRequest>;

    enum CommandCode : s32 { CommandPlay = 1, CommandStop = 2, CommandPause = 3, CommandParam = 4 };
    enum ParamKind : s32 {
        ParamPosition,
        ParamVolume,
        ParamVolumeAdd,
        ParamVolumeScale,
        ParamPan,
        ParamPanAdd,
        ParamPitch,
        ParamPitchAdd,
        ParamPitchScale,
        ParamNone,
        ParamVolumeCurve,
        ParamListener,
        ParamEq,
        ParamEqReverb,
        ParamDoppler,
    };

    /// The equaliser and reverb command: kind 0 is a whole reverb record, kind 1 one equaliser's bands.
    struct DspCommand {
        u32 mKind;
        union {
            u32 mReverb[12];
            struct {
                u32 mUnit;  // 0-3 category, 4-7 category send, 8 master
                u32 mBandFlags;
                u32 mLowType;
                u32 mHighType;
                struct {
                    f32 mFrequency;
                    f32 mGain;
                    f32 mQ;
                } mBand[4];
            } mEq;
        };
    };
    static_assert(sizeof(DspCommand) == 68);

    /// The owner that matches every owner.
    static const void* anyOwner() { return reinterpret_cast<const void*>(~uintptr_t(0)); }

    class DSPUnit;
    class AdpcmReadUnit;
    class StreamReadUnit;
    class PitchUnit;
    class LowPassUnit;
    class MixUnit;
    class DelayUnit;
    class EarlyReflectionUnit;
    class CombBankUnit;
    class AllPassUnit;
    class VoiceChain;
    class AdpcmVoiceChain;
    class StreamVoiceChain;
    class SendBusUnit;
    class ReverbUnit;
    class MultiBandEQUnit;
    struct ReverbParam;
    struct MixRecord;
    class Voice;
    class SeVoice;
    class StreamVoice;
    class MovieVoice;
    class MixThread;
    class StreamThread;

    /// The listener's world matrix and its inverse (world into listener space).
    struct Listener {
        ZeMatrix mMatrix = ZeMatrix::identity();
        ZeMatrix mInverse = ZeMatrix::identity();
    };

    /// `isGlobalFocus`: the output plays while the window is inactive. `output` (null: DirectSound) is owned.
    explicit sSoundN(bool isGlobalFocus = true, SoundOutput* output = nullptr);
    ~sSoundN() override;

    void registerProperties(ZePropertyList& list) override;
    /// Stops everything and starts again from the reset state.
    void cleanup() override;
    /// Device upkeep, the frame's milliseconds, the voices.
    void move() override;

    /// Stores the counts (at most 128 and 8), the reverb quality (at most 3) and the three switches, and
    /// starts again from the reset state keeping the curve set, the directional set and the reverb record.
    void reconfigure(u32 seVoiceNum, u32 streamVoiceNum, u32 reverbQuality, bool isCategoryEq,
                     bool isMasterEq, bool isVoiceLowPass);
    /// The speaker layout as fractions of a half turn.
    void setSpeakerAngles(f32 leftFront, f32 rightFront, f32 leftRear, f32 rightRear);
    /// Stores a listener's matrix and its inverse; false for an index from 4 on and for scaled axes.
    bool setListenerMatrix(u32 index, const ZeMatrix& matrix);
    void setLimitter(f32 threshold, f32 responseRate);
    /// Stores a reverb record and applies it to the reverb units.
    void applyReverbParam(const ReverbParam& param);

    // Queued calls on sound requests: each appends one command for the next move.
    void play(rSoundRequest* request, s32 number, const void* owner, Callback callback = nullptr,
              uintptr_t argument = 0);
    void playAt(rSoundRequest* request, s32 number, const void* owner, const ZeVector3& position,
                Callback callback = nullptr, uintptr_t argument = 0);
    void playAttached(rSoundRequest* request, s32 number, const void* owner, uCoord* object, s32 value,
                      Callback callback = nullptr, uintptr_t argument = 0);
    void setPosition(rSoundRequest* request, s32 number, const void* owner, const ZeVector3& position);
    void setVolume(rSoundRequest* request, s32 number, const void* owner, s32 volume);
    void scaleVolume(rSoundRequest* request, s32 number, const void* owner, f32 factor);
    void setPitch(rSoundRequest* request, s32 number, const void* owner, s32 cents);
    void setFloatParam(rSoundRequest* request, s32 number, const void* owner, f32 value);
    void stop(rSoundRequest* request, s32 number, const void* owner);
    void pause(rSoundRequest* request, s32 number, const void* owner);
    void resume(rSoundRequest* request, s32 number, const void* owner);
    // Queued calls on stream requests.
    void playStream(rSoundStreamRequest* request, s32 number, const void* owner, Callback callback = nullptr,
                    uintptr_t argument = 0);
    void playStreamAt(rSoundStreamRequest* request, s32 number, const void* owner, const ZeVector3& position,
                      Callback callback = nullptr, uintptr_t argument = 0);
    void setStreamPosition(rSoundStreamRequest* request, s32 number, const void* owner,
                           const ZeVector3& position);
    void setStreamVolume(rSoundStreamRequest* request, s32 number, const void* owner, s32 volume);
    void stopStream(rSoundStreamRequest* request, s32 number, const void* owner);
    void pauseStream(rSoundStreamRequest* request, s32 number, const void* owner);
    /// Appends a command under the queue lock; a full queue drops it.
    void queueRequest(rSoundRequest* request, s32 number, const void* owner, const RequestParam& param,
                      s32 command, s32 kind, Callback callback, uintptr_t argument);
    void queueStreamRequest(rSoundStreamRequest* request, s32 number, const void* owner,
                            const RequestParam& param, s32 command, s32 kind, Callback callback,
                            uintptr_t argument);
    u32 getRequestNum() const { return mSeQueueNum; }

    // Immediate calls.
    /// Forgets `object` (a unit being destroyed): its queued attached starts play at its last world
    /// position instead, and its attached voices keep their last place.
    void detachObject(const uCoord* object);
    void stopVoicesOfRequest(cResource* request);
    void stopVoicesOfPackage(rSoundPackage* package);
    void stopStreamsOfRequest(cResource* request);
    void forEachVoice(rSoundRequest* request, s32 number, const void* owner, Callback callback,
                      uintptr_t argument);
    cResource* getCurrentResource() const;
    s32 getCurrentRequestNo() const;
    const void* getCurrentOwner() const;
    ZeVector3 getCurrentPosition() const;
    void setCurrentVolumeScale(f32 scale);
    s32 getCurrentFreeArea(u32 index) const;
    s32 getStreamVolume(rSoundStreamRequest* request, s32 number, const void* owner) const;
    s32 getStreamState(rSoundStreamRequest* request, s32 number, const void* owner) const;
    u32 setActiveListener(u32 index);
    void setDsp(const DspCommand& command);

    // The movie player's audio voice.
    void openMovieAudio(const void* player, u32 bitsPerSample);
    void setMovieAudioParam(const void* player, u32 channelNum);
    void setMovieAudioVolume(const void* player, u32 volume);
    void playMovieAudio(const void* player);
    void closeMovieAudio(const void* player);
    bool isMovieAudioRoom(const void* player);
    void writeMovieAudio(const void* player, const void* data, u32 size);
    void writeMovieSilence(const void* player);
    /// The ring's reading side: copies up to `size` waiting bytes from the read position, wrapping at the
    /// ring's end, and moves the read position on; the bytes copied.
    u32 readMovieAudio(void* destination, u32 size);

    /// Starts a sound-effect voice for `entry` of `request`: 0, or a refusal from -1 to -10.
    s32 startSeVoice(const Request& command, rSoundRequest* request, const rSoundRequest::Record& entry,
                     const rSoundRequest::Record* answer);
    /// The live effect voice in use matching the identifiers with the lowest priority, the oldest among
    /// equals; releasing voices only with `isReleasingIncluded`. `request` null with `isAny` matches every
    /// voice.
    SeVoice* findSeVictim(s32 id3, cResource* request, u8 global, s32 id1, s32 id2, const void* owner,
                          bool isReleasingIncluded);
    /// Starts a stream voice for `entry` of `request`: 0, or a refusal from -2 to -5.
    s32 startStreamVoice(const StreamRequest& command, rSoundStreamRequest* request,
                         const rSoundStreamRequest::Record& entry, const rSoundStreamRequest::Record* answer);
    /// Gives a starting voice the play command's callback and argument and runs the callback, if any, with
    /// the voice as the current voice.
    void runStartCallback(Voice& voice, Callback callback, uintptr_t argument);
    /// Commands 6 to 9: fades on the stream voices matching the entry.
    void fadeStreams(rSoundStreamRequest* request, const rSoundStreamRequest::Record& entry,
                     const void* owner, u32 command);
    /// As `findSeVictim` over the stream voices, none skipped for releasing.
    StreamVoice* findStreamVictim(s32 id3, cResource* request, u8 global, s32 id1, s32 id2,
                                  const void* owner);
    /// Fills half `half` of a voice's rings from its decoder.
    void fillStreamHalf(StreamVoice& voice, u32 half);
    /// Decodes up to `count` samples into the rings at sample `offset` (after the loop seek); the count.
    u32 decodeStream(StreamVoice& voice, u32 count, u32 offset);
    /// Applies a parameter command to a voice, then clamps its levels.
    static void setVoiceParam(s32 kind, const RequestParam& param, Voice& voice);

    // Positioning.
    /// 12-bit azimuth of `point` seen through `matrix`: 1024 ahead, 2048 right, 3072 behind, 0 left.
    static u32 azimuthOf(const ZeMatrix& matrix, const ZeVector3& point);
    /// The pan law between the two speakers around azimuth `a`; `speakers` are LF, RF, RR, LR.
    static void panGains(u32 azimuth, const u32 (&speakers)[4], f32 (&gains)[kChannelMax]);
    /// Spreads pan gains over the five main speakers for a listener `x` (0 to 1) of the way out of the
    /// interior distance.
    void spreadGains(u32 azimuth, f32 x, f32 (&gains)[kChannelMax]) const;
    /// Distance, attachment and Doppler step of a voice.
    void updateVoiceDistance(Voice& voice);
    void updateVoicePan(Voice& voice);
    void updateChannelPans(Voice& voice);
    /// The final gains from the levels, the curves and the envelope level `envelope`.
    void updateVoiceGains(Voice& voice, f32 envelope);
    /// The sound-effect voices' frame: callbacks, one job per voice on the job threads, the updates.
    void updateSeVoices();
    /// The loudness tables T and U laid end to end (256 entries).
    static const f32* getLoudnessTable();
    const ZeVector3& getSpeakerDirection(u32 index) const { return mSpeakerDirection[index]; }
    Voice* getCurrentVoice() const { return mpCurrentVoice; }

    /// One step of the mixing thread: under the channel lock, output upkeep and, while a frame is due, mix
    /// frames into the buses and the output buffer (one frame with a device; up to four (20 ms) without, for
    /// a thread that woke late).
    void mixStep();
    /// Renders one mix frame (buses, equalisers, reverb, the output writer).
    void mixFrame();
    /// The output writer: the main bus through the fold-down and the limiter into the output buffer, one
    /// block at the write cursor; nothing without a usable device.
    void writeBlock();
    /// Holds both worker threads at their next step, and lets them run again. A held worker keeps
    /// running its loop but does no work: stopping it from outside could freeze it inside a lock of the
    /// system's own that every other thread then waits for.
    void suspendWorkers();
    void resumeWorkers();
    /// The stream thread's step.
    void decodeStreams();

    /// L = FL + 0.7 C + 0.87 SL + 0.49 SR, R = FR + 0.7 C + 0.49 SL + 0.87 SR; the LFE takes no part.
    static void foldToStereo(const f32* const* bus, f32* left, f32* right, u32 frames);
    /// Channels of the output for a speaker configuration: 6 for quad, surround and 5.1 to 7.1, else 2.
    static u32 channelsForSpeakerConfig(u32 config);
    /// Applies a reverb record to the three reverb units for a quality (0 to 3) and an output of
    /// `channelNum` channels (2 or 6).
    static void applyReverb(ReverbUnit* const* units, const ReverbParam& param, u32 quality, u32 channelNum);

    bool hasDevice() const;
    SoundOutput& getOutput() const { return *mpOutput; }
    u32 getChannelNum() const { return mChannelNum; }
    u32 getBufferSize() const { return mBufferSize; }
    u32 getWriteCursor() const { return mWriteCursor; }
    u32 getLastPlayCursor() const { return mLastPlayCursor; }
    u32 getLastFrameTime() const { return mLastFrameTime; }
    bool isDeviceLost() const { return mIsDeviceLost; }
    const SoundOutput::Caps& getCaps() const { return mCaps; }
    u32 getSeVoiceNum() const { return mSeVoiceNum; }
    u32 getStreamVoiceNum() const { return mStreamVoiceNum; }
    u32 getReverbQuality() const { return mReverbQuality; }
    bool isCategoryEq() const { return mIsCategoryEq; }
    bool isVoiceLowPass() const { return mIsVoiceLowPass; }
    u32 getMasterVolume(u32 category) const { return mMasterVolume[category]; }
    void setMasterVolume(u32 category, u32 volume);
    f32 getDopplerMasterScaler() const { return mDopplerMasterScaler; }
    void setDopplerMasterScaler(f32 scaler);
    f32 getCurrentLimitterScale() const { return mCurrentLimitterScale; }
    rSoundCurveSet* getCurveSet() const { return mpCurveSet; }
    void setCurveSet(rSoundCurveSet* set);
    rSoundDirectionalSet* getDirectionalSet() const { return mpDirectionalSet; }
    void setDirectionalSet(rSoundDirectionalSet* set);
    const ReverbParam& getReverbParam() const;
    ReverbUnit& getReverbUnit(u32 index) const { return *mpReverb[index]; }
    MultiBandEQUnit& getMasterEq() const { return *mpMasterEq; }
    MultiBandEQUnit& getCategoryEq(u32 index) const;
    MultiBandEQUnit& getCategorySendEq(u32 index) const;
    MixRecord& getMixRecord(u32 index) const;
    SeVoice& getSeVoice(u32 index) const;
    StreamVoice& getStreamVoice(u32 index) const;
    MovieVoice& getMovieVoice() const { return *mpMovieVoice; }
    /// The main bus (six channels) and the main reverb send, as the mix frame leaves them.
    const SampleBufferList& getMainBus() const { return mMainBus; }
    const Listener& getListener(u32 index) const { return mListener[index]; }
    f32 getSpeakerAngle(u32 index) const { return mSpeakerAngle[index]; }
    ZeCriticalSection& getChannelLock() { return mChannelLock; }
    ZeCriticalSection& getStreamLock() { return mStreamLock; }
    ZeCriticalSection& getRingLock() { return mRingLock; }
    ZeCriticalSection& getStreamVoiceLock() { return mStreamVoiceLock; }

    /// The sound system; set by the constructor, cleared by the destructor.
    static sSoundN* spInstance;

private:
    /// Creates the device, its capabilities record, the primary format and the output buffer; with
    /// `isFromMove` the buffer is also cleared and started. Nothing is kept on any failure.
    void createDevice(bool isFromMove);
    void releaseDevice();
    /// Locks the whole output buffer and fills it with zeros.
    void clearBuffer();
    /// The numbered steps that start the system from its idle state; allocates the buses.
    void reset();
    /// Holds the workers, stops the buffer, frees the buses, empties the queues and stops every voice.
    void stopOutput();
    void allocateBuses();
    void freeBuses();
    /// Output upkeep and pacing; true when a frame is due.
    bool isFrameDue();
    void mixVoice(Voice& voice, VoiceChain& chain, const MixRecord& record);
    void mixMovie();
    void addReverbSend(const Voice& voice, const MixRecord& record, const SampleBufferList& source);
    /// Adds a source to the dry bus of category `category` (-1 none): per-channel gains with `isMatrix`,
    /// else the first channel's gains for one channel, `linearVolume` for two or six.
    void addDry(s32 category, bool isMatrix, f32 linearVolume, const MixRecord& record,
                const SampleBufferList& source);
    /// Adds the settings items to the application.
    void addSettingsItems();
    /// `base` plus a random spread: min + (draw modulo the range) when min < max, min when they are equal.
    static s32 withRandom(s32 base, s32 low, s32 high);
    /// Releases every queued command's reference and empties both queues.
    void clearQueues();
    /// The move's command steps.
    void dispatchRequests();
    void dispatchStreamRequests();
    void runStreamChain(const StreamRequest& command, s32 number);
    void runStreamEntry(const StreamRequest& command, const rSoundStreamRequest::Record& entry,
                        const rSoundStreamRequest::Record* answer);
    /// A pause toggle, or for a voice preparing for a start, the start cancelled.
    static void togglePendingPause(StreamVoice& voice);
    /// The stream voices' frame on the main thread.
    void updateStreamVoices();
    /// Distance, pan, fade and gains of a stream voice.
    void updateStreamSpace(StreamVoice& voice);
    /// Walks the request chain from `number`.
    void runRequestChain(const Request& command, s32 number);
    /// Runs one entry of a chain by its command; `answer` is the random entry a sub-chain answers to.
    void runEntry(const Request& command, const rSoundRequest::Record& entry,
                  const rSoundRequest::Record* answer);
    static void voiceJob(void* object, uintptr_t argument, uintptr_t extra);
    /// The movie voice's gains for the frame.
    void updateMovieGains();
    /// Applies to `voice`, under the queue lock, the parameter requests of `queue` before `dispatched` (and
    /// `num`) that match it.
    template <class Queued>
    void applyQueuedParams(const Queued* queue, u32 dispatched, u32 num, Voice& voice);
    /// True when `voice` is in use and matches by request.
    bool matchesRequest(const Voice& voice, const cResource* request, s32 number, const void* owner) const;
    /// True when `voice` matches an entry's identifiers.
    static bool matchesIdentifiers(const Voice& voice, const cResource* request, u8 global, const s16* id,
                                   const void* owner);
    f32 evaluateCurve(u32 kind, s32 curve, f32 distance) const;
    f32 directionalFactor(s32 curve, u32 azimuth) const;
    const Listener& listenerOf(const Voice& voice) const;

    // Property accessors.
    cResource* getCurveSetResource() const;
    cResource* getDirectionalSetResource() const;
    void setCurveSetProperty(cResource* set);
    void setDirectionalSetProperty(cResource* set);
    ZeMatrix getListeningPosition() const { return mListener[mActiveListener].mMatrix; }
    void setListeningPosition(ZeMatrix matrix) { setListenerMatrix(mActiveListener, matrix); }
    template <u32 Category>
    u32 getMasterVolumeOf() const {
        return mMasterVolume[Category];
    }
    template <u32 Category>
    void setMasterVolumeOf(u32 volume) {
        setMasterVolume(Category, volume);
    }
    bool isCorrectVolume() const { return mIsCorrectVolume; }
    void setCorrectVolume(bool on) { mIsCorrectVolume = on; }
    template <u32 Index>
    f32 getSpeakerAngleOf() const {
        return mSpeakerAngle[Index];
    }
    template <u32 Index>
    void setSpeakerAngleOf(f32 angle);
    static void onDefaultAngles(ZeObject* owner, u32);
    static void onItuAngles(ZeObject* owner, u32);
    bool isDeviceEnable() const { return hasDevice(); }
    void setDeviceEnable(bool) {}
    template <u32 Bit>
    bool getCapsBit() const {
        return (mCaps.mFlags & Bit) != 0;
    }
    template <u32 Bit>
    void setCapsBit(bool) {}
    void setSeVoiceNumProperty(u32 count);
    void setStreamVoiceNumProperty(u32 count);
    void setVoiceLowPassProperty(bool on);
    void setReverbQualityProperty(u32 quality);
    void setCategoryEqProperty(bool on);
    /// Stores one field of the reverb record and applies the record.
    template <f32 ReverbParam::*Field>
    void setReverbField(f32 value);
    f32 getReverbInitialDelayTime() const;
    f32 getReverbReverbDelayTime() const;
    f32 getReverbTime() const;
    u32 getReverbRoomSize() const;
    void setReverbRoomSize(u32 size);
    f32 getReverbDensity() const;
    f32 getReverbERFRBalance() const;
    f32 getReverbHighDamp() const;
    u32 getReverbDiffusion() const;
    void setReverbDiffusion(u32 milliseconds);
    f32 getReverbOutputLevel() const;

    // Output device.
    SoundOutput* mpOutput = nullptr;  // owned
    SoundOutput::Caps mCaps = {};
    u32 mChannelNum = 2;
    u32 mBufferSize = 2 * 48000;
    u32 mWriteCursor = 0;
    u32 mLastPlayCursor = 0;
    u32 mLastFrameTime = 0;  // milliseconds
    bool mIsGlobalFocus = true;
    volatile bool mIsDeviceLost = false;
    bool mIsRecovering = false;
    volatile bool mIsShuttingDown = false;
    std::atomic<bool> mIsWorkersHeld = true;  // until the first reset

    // Voices.
    u32 mSeVoiceNum = kSeVoiceMax;
    u32 mStreamVoiceNum = 4;
    SeVoice* mpSeVoice = nullptr;          // kSeVoiceMax, from the "System" heap
    StreamVoice* mpStreamVoice = nullptr;  // kStreamVoiceMax
    MovieVoice* mpMovieVoice = nullptr;
    MixRecord* mpMixRecord = nullptr;  // kMixRecordNum
    ZeCriticalSection mQueueLock;
    Request* mpSeQueue = nullptr;            // kSeQueueMax
    StreamRequest* mpStreamQueue = nullptr;  // kStreamQueueMax
    u32 mSeQueueNum = 0;
    u32 mStreamQueueNum = 0;
    // Commands of the queue being dispatched that come before the running one: a voice the running one
    // starts takes their parameters; the later ones reach it through the dispatch itself.
    u32 mSeDispatchPos = 0;
    u32 mStreamDispatchPos = 0;
    Voice* mpCurrentVoice = nullptr;
    u32 mStartSerial = 0;

    // Categories, space.
    u32 mMasterVolume[kCategoryNum] = {127, 127, 127, 127};
    f32 mDopplerMasterScaler = 1.0f;
    bool mIsCorrectVolume = true;
    Listener mListener[kListenerNum];
    u32 mActiveListener = 0;
    f32 mSonicSpeed = 340029.0f;
    f32 mSpeakerAngle[4] = {0.25f, 0.25f, 0.75f, 0.75f};  // left front, right front, left rear, right rear
    u32 mSpeakerAzimuth[4] = {512, 1536, 3584, 2560};     // left front, right front, left rear, right rear
    ZeVector3 mSpeakerDirection[4];
    rSoundCurveSet* mpCurveSet = nullptr;              // counted reference
    rSoundDirectionalSet* mpDirectionalSet = nullptr;  // counted reference

    // Signal processing.
    ReverbParam* mpReverbParam = nullptr;
    ReverbUnit* mpReverb[kReverbUnitNum] = {};
    MultiBandEQUnit* mpMasterEq = nullptr;
    MultiBandEQUnit* mpCategoryEq = nullptr;      // kCategoryNum in a row, as the property lists them
    MultiBandEQUnit* mpCategorySendEq = nullptr;  // kCategoryNum in a row
    f32 mLimitterThreshold = 0.9f;
    f32 mLimitterResponseRate = 0.8f;
    f32 mCurrentLimitterScale = 1.0f;
    u32 mReverbQuality = 2;
    bool mIsVoiceLowPass = true;
    bool mIsCategoryEq = true;
    bool mIsMasterEq = true;

    // Buses (allocated at reset).
    u8* mpReaderBlock = nullptr;
    u8* mpMainBusBlock = nullptr;
    u8* mpChainBlock = nullptr;
    f32* mpMainSend = nullptr;
    f32* mpReverbOut = nullptr;
    u8* mpCategoryBusBlock[kCategoryNum] = {};
    f32* mpCategorySend[kCategoryNum] = {};
    f32* mpStereo = nullptr;  // two 240-sample halves
    SampleBufferList mReaderBuffers;
    SampleBufferList mChainBuffers;
    SampleBufferList mMainBus;
    SampleBufferList mMainSendList;
    SampleBufferList mReverbOutList;
    SampleBufferList mCategoryBus[kCategoryNum];
    SampleBufferList mCategorySendList[kCategoryNum];

    // Timing.
    f32 mMsPerFrame = 1.0f;

    // Threads and locks.
    MixThread* mpMixThread = nullptr;
    StreamThread* mpStreamThread = nullptr;
    ZeCriticalSection mChannelLock;
    ZeCriticalSection mStreamLock;
    ZeCriticalSection mRingLock;
    ZeCriticalSection mStreamVoiceLock;
};
