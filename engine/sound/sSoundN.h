#pragma once
// The sound system: the output device and its looping buffer, the voices, the mixing and stream threads,
// the buses with their equalisers and reverb units, the limiter, and the system's settings.
#include "SoundOutput.h"
#include "ZeCriticalSection.h"
#include "ZeMatrix.h"
#include "cSystem.h"

class cResource;
class rSoundCurveSet;
class rSoundDirectionalSet;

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
    void setListenerMatrix(u32 index, const ZeMatrix& matrix);
    void setLimitter(f32 threshold, f32 responseRate);
    /// Stores a reverb record and applies it to the reverb units.
    void applyReverbParam(const ReverbParam& param);

    /// One step of the mixing thread: under the channel lock, output upkeep and, when a frame is due, one
    /// mix frame into the buses and the output buffer.
    void mixStep();
    /// Renders one mix frame (buses, equalisers, reverb, the output writer).
    void mixFrame();
    /// The output writer: the main bus through the fold-down and the limiter into the output buffer, one
    /// block at the write cursor; nothing without a usable device.
    void writeBlock();
    /// Holds both worker threads where they are, and lets them run again.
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
    f32 getMsPerFrame() const { return mMsPerFrame; }
    f32 getLimitterThreshold() const { return mLimitterThreshold; }
    f32 getLimitterResponseRate() const { return mLimitterResponseRate; }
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
    u32 getActiveListener() const { return mActiveListener; }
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
    void addDry(const Voice& voice, const MixRecord& record, const SampleBufferList& source);
    /// Adds the settings items to the application.
    void addSettingsItems();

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

    // Voices.
    u32 mSeVoiceNum = kSeVoiceMax;
    u32 mStreamVoiceNum = 4;
    SeVoice* mpSeVoice = nullptr;          // kSeVoiceMax, from the "System" heap
    StreamVoice* mpStreamVoice = nullptr;  // kStreamVoiceMax
    MovieVoice* mpMovieVoice = nullptr;
    MixRecord* mpMixRecord = nullptr;  // kMixRecordNum
    ZeCriticalSection mQueueLock;

    // Categories, space.
    u32 mMasterVolume[kCategoryNum] = {127, 127, 127, 127};
    f32 mDopplerMasterScaler = 1.0f;
    bool mIsCorrectVolume = true;
    Listener mListener[kListenerNum];
    u32 mActiveListener = 0;
    f32 mSonicSpeed = 340029.0f;
    f32 mSpeakerAngle[4] = {0.25f, 0.25f, 0.75f, 0.75f};  // left front, right front, left rear, right rear
    rSoundCurveSet* mpCurveSet = nullptr;                 // counted reference
    rSoundDirectionalSet* mpDirectionalSet = nullptr;     // counted reference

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
