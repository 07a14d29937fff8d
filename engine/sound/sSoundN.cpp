/*
 * Owns the sound system's voices, queues, buses, effect units, worker threads and output device,
 * and takes them through start, restart and shutdown. The constructor makes the long-lived objects
 * once, opens the device and calls reset(), which allocates the buses and wires the units to them.
 * Cleanup and reconfiguration run stopOutput() and then reset(), in that order and under the
 * locks, since the first frees the buses the second replaces. move() runs once per frame to
 * recover the device and pass requests on to the voices.
 */
#include "sSoundN.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "rSoundCurveSet.h"
#include "rSoundDirectionalSet.h"
#include "sApp.h"
#include "sAppItem.h"
#include "sMain.h"
#include "sSoundNEqualizer.h"
#include "sSoundNReverb.h"
#include "sSoundNThreads.h"
#include "sSoundNVoice.h"
#include "uCoord.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

ZE_CLASS_DEFINE(sSoundN, cSystem, System)

sSoundN* sSoundN::spInstance = nullptr;

namespace {

constexpr u32 kReaderBytes = sSoundN::kReaderSamples * sizeof(f32);
// Reader buffer c starts at 128 + c * 15616, so buffer 1 starts at 15744. The block is exactly six
// strides long, and the leading 128 bytes come out of the last one: a sixth buffer has 15488 bytes
// before the block ends, which kReaderBytes must not exceed.
constexpr u32 kReaderStride = 15616;
constexpr u32 kReaderBlockBytes = 93696;
constexpr u32 kReaderStart = 128;

/// Objects that live with the system come from the "System" heap.
template <class T, class... Args>
T* makeSystem(u32 count, Args&&... args) {
    auto* objects = static_cast<T*>(zeAlloc(ZeHeapSlot::System, count * sizeof(T), 32));
    if (!objects)
        fatalError("ERR08 : Memory overrun.");
    // The objects are built in place in raw memory, so they must go back through destroySystem and
    // not through delete.
    for (u32 i = 0; i < count; ++i)
        new (&objects[i]) T(std::forward<Args>(args)...);
    return objects;
}

template <class T>
void destroySystem(T* objects, u32 count) {
    // A null array skips the destructor loop. The count has to be the one given to makeSystem,
    // because it is not stored with the block.
    for (u32 i = 0; objects && i < count; ++i)
        objects[i].~T();
    zeFree(objects);
}

// Buses start zeroed, which is silence for float samples.
u8* allocBus(u32 bytes) {
    auto* block = static_cast<u8*>(zeAlloc(ZeHeapSlot::System, bytes, 32));
    if (!block)
        fatalError("ERR08 : Memory overrun.");
    std::memset(block, 0, bytes);
    return block;
}

/// A list of `count` channel buffers of `bytes` each, `stride` bytes apart from `first` on.
void cutBuffers(SampleBufferList& list, u8* first, u32 count, u32 bytes, u32 stride) {
    list.mNum = count;
    // Entries past `count` are set to an empty buffer, so a list cut for one channel keeps no
    // pointers from an earlier, wider use.
    for (u32 c = 0; c < SampleBufferList::kChannelMax; ++c)
        list.mBuffer[c] =
            c < count ? SampleBuffer{reinterpret_cast<f32*>(first + c * stride), bytes} : SampleBuffer{};
}

// Enters up to four locks in the order given and leaves them in reverse. Callers here list them as
// queue, channel, stream; keeping that order everywhere prevents two threads from each waiting for
// the lock the other holds.
struct ScopedLocks {
    explicit ScopedLocks(std::initializer_list<ZeCriticalSection*> locks) {
        for (ZeCriticalSection* lock : locks)
            mLock[mNum++] = lock;
        for (u32 i = 0; i < mNum; ++i)
            mLock[i]->enter();
    }
    ~ScopedLocks() {
        while (mNum > 0)
            mLock[--mNum]->leave();
    }
    ZeCriticalSection* mLock[4] = {};
    u32 mNum = 0;
};

// Hook run when a uCoord is destroyed, so that the system can drop its pointers to the object
// before they dangle.
void onCoordDestroyed(const uCoord* unit) {
    if (sSoundN::spInstance)
        sSoundN::spInstance->detachObject(unit);
}

}  // namespace

// Construction and destruction.

sSoundN::sSoundN(bool isGlobalFocus, SoundOutput* output)
    : mpOutput(output ? output : SoundOutput::createDefault()) {
    // The output passed in becomes the property of this system, which deletes it in the
    // destructor.
    mIsMultiThread = 1;
    mpSeQueue = makeSystem<Request>(kSeQueueMax);
    mpStreamQueue = makeSystem<StreamRequest>(kStreamQueueMax);
    mpSeVoice = makeSystem<SeVoice>(kSeVoiceMax);
    mpStreamVoice = makeSystem<StreamVoice>(kStreamVoiceMax);
    mpMovieVoice = makeSystem<MovieVoice>(1);
    // The movie ring is allocated once and stays until destruction, unlike the stream rings, which
    // come and go with the buses.
    mpMovieVoice->mpRing = allocBus(kRingBytes);
    mpMixRecord = makeSystem<MixRecord>(kMixRecordNum);
    // Each voice has a fixed mix record: sound effects take the first kSeVoiceMax, and stream
    // voice i takes kSeVoiceMax + i.
    for (u32 i = 0; i < kSeVoiceMax; ++i)
        mpSeVoice[i].mpRecord = &mpMixRecord[i];
    for (u32 i = 0; i < kStreamVoiceMax; ++i) {
        mpStreamVoice[i].mKind = Voice::KindStream;
        mpStreamVoice[i].mpRecord = &mpMixRecord[kSeVoiceMax + i];
    }
    mpReverbParam = makeSystem<ReverbParam>(1);
    for (ReverbUnit*& unit : mpReverb)
        unit = makeSystem<ReverbUnit>(1);
    mpMixThread = makeSystem<MixThread>(1, *this);
    mpStreamThread = makeSystem<StreamThread>(1, *this);
    mpMasterEq = makeSystem<MultiBandEQUnit>(1);
    mpCategoryEq = makeSystem<MultiBandEQUnit>(kCategoryNum);
    mpCategorySendEq = makeSystem<MultiBandEQUnit>(kCategoryNum);

    spInstance = this;
    uCoord::setDestroyHook(onCoordDestroyed);
    mSeVoiceNum = kSeVoiceMax;
    mStreamVoiceNum = 4;
    mIsGlobalFocus = isGlobalFocus;
    mIsShuttingDown = false;
    mIsRecovering = false;
    mpMixThread->setPriority(ZeThreadPriority::TimeCritical);
    mpStreamThread->setPriority(ZeThreadPriority::AboveNormal);
    mReverbQuality = 2;
    mIsVoiceLowPass = true;
    mIsCategoryEq = true;
    mIsMasterEq = true;
    // The device is opened before reset(), which needs the channel count for the write cursor and
    // the reverb and starts the output if there is a buffer. Without a device the construction
    // still goes on.
    createDevice(false);
    mIsDeviceLost = false;
    setSpeakerAngles(0.25f, 0.25f, 0.75f, 0.75f);
    reset();
    addSettingsItems();
}

// Stops the output and the device under the locks, then the mix and stream threads before the units they
// run are destroyed.
sSoundN::~sSoundN() {
    {
        cSystemLock system(*this);
        ScopedLocks locks({&mChannelLock, &mStreamLock});
        mIsShuttingDown = true;
        stopOutput();
        releaseDevice();
    }
    // The locks are given up before this point, so a worker blocked on one of them can move on and
    // be stopped.
    mpMixThread->stop();
    mpStreamThread->stop();
    // The hook is removed only when this object is the registered instance; otherwise it belongs
    // to another one.
    if (spInstance == this) {
        spInstance = nullptr;
        uCoord::setDestroyHook(nullptr);
    }
    destroySystem(mpMasterEq, 1);
    destroySystem(mpCategoryEq, kCategoryNum);
    destroySystem(mpCategorySendEq, kCategoryNum);
    for (ReverbUnit* unit : mpReverb)
        destroySystem(unit, 1);
    destroySystem(mpMixThread, 1);
    destroySystem(mpStreamThread, 1);
    // The ring is a plain block that must be freed while the movie voice still exists to point to
    // it.
    zeFree(mpMovieVoice->mpRing);
    destroySystem(mpMovieVoice, 1);
    destroySystem(mpStreamVoice, kStreamVoiceMax);
    destroySystem(mpSeVoice, kSeVoiceMax);
    destroySystem(mpMixRecord, kMixRecordNum);
    destroySystem(mpSeQueue, kSeQueueMax);
    destroySystem(mpStreamQueue, kStreamQueueMax);
    destroySystem(mpReverbParam, 1);
    delete mpOutput;
}

void sSoundN::addSettingsItems() {
    sApp* app = sApp::spInstance;
    if (!app)
        return;
    // Static because the item receives only a pointer to the table. The null name marks its end.
    static const sApp::Item::Choice kQuality[] = {{"NONE", 0}, {"LOW", 1}, {"HIGH", 2}, {nullptr, 0}};
    ZePropertyList list;
    registerProperties(list);
    // The items keep copies of the entries (the list goes away); the settings section is the flags word.
    if (const ZeProperty* entry = list.find("SeVoiceNum")) {
        if (sApp::Item* item = app->addItem(*entry, sApp::Item::KindInteger, sApp::SectionSounds))
            item->setRange(16, 128);
    }
    if (const ZeProperty* entry = list.find("ReverbQuality")) {
        if (sApp::Item* item = app->addItem(*entry, sApp::Item::KindChoice, sApp::SectionSounds))
            item->setChoices(kQuality);
    }
    if (const ZeProperty* entry = list.find("CategoryEQ"))
        app->addItem(*entry, sApp::Item::KindOnOff, sApp::SectionSounds);
}

// Device.

bool sSoundN::hasDevice() const { return mpOutput->hasDevice(); }

// Only the low byte selects the layout; the higher bits are masked off. For example 0x00140006
// gives layout 6 and six channels, while layout 4 gives two.
u32 sSoundN::channelsForSpeakerConfig(u32 config) {
    const u32 layout = config & 0xFF;
    return layout == 3 || (layout >= 5 && layout <= 9) ? 6 : 2;
}

// Opens the output device in stereo, or with six channels when the speaker setup has them. A device
// without the required capabilities, or whose format or buffer cannot be set, is released again.
void sSoundN::createDevice(bool isFromMove) {
    // Without a device the output counts as stereo with no capabilities.
    const bool isCreated = mpOutput->createDevice();
    // Set before any early return, so the rest of the system finds a usable channel count even
    // with no device.
    mChannelNum = 2;
    mCaps = {};
    if (!isCreated)
        return;
    // The structure states its own size before it is passed to getCaps.
    mCaps.mSize = sizeof(mCaps);
    // Every required bit must be present; having only some of them counts as failure. After a
    // release hasDevice() is false, so move() tries again on a later frame.
    if (!mpOutput->getCaps(mCaps) || (mCaps.mFlags & kCapsRequired) != kCapsRequired) {
        mpOutput->releaseDevice();
        return;
    }
    u32 config = 0;
    // When the setup cannot be read, the stereo default from above stays.
    if (mpOutput->getSpeakerConfig(config))
        mChannelNum = channelsForSpeakerConfig(config);
    mBufferSize = mChannelNum * kSampleRate;
    if (!mpOutput->setPrimaryFormat(mChannelNum) ||
        !mpOutput->createBuffer(mChannelNum, mBufferSize, mIsGlobalFocus)) {
        mpOutput->releaseDevice();
        return;
    }
    // Made again during play: the buffer starts silent with the writer 50 ms ahead, and the output starts
    // if it is not playing.
    if (isFromMove) {
        // The cursor offset scales with the channels: 9600 for stereo and 28800 for six.
        clearBuffer();
        mWriteCursor = mChannelNum * 4800;
        u32 status = 0;
        if (mpOutput->getStatus(status) &&
            !(status & (SoundOutput::StatusPlaying | SoundOutput::StatusLooping)))
            mpOutput->play();
    }
}

void sSoundN::releaseDevice() { mpOutput->releaseDevice(); }

void sSoundN::clearBuffer() {
    void* region = nullptr;
    u32 size = 0;
    void* second = nullptr;
    u32 secondSize = 0;
    // The buffer is circular, so a lock can come back in two parts. The second pointer is null
    // when the range does not wrap, and both parts must be handed back to unlock.
    if (!mpOutput->hasBuffer() || !mpOutput->lock(0, mBufferSize, &region, &size, &second, &secondSize))
        return;
    std::memset(region, 0, size);
    if (second)
        std::memset(second, 0, secondSize);
    mpOutput->unlock(region, size, second, secondSize);
}

// Reset and stop.

void sSoundN::allocateBuses() {
    // The old pointers are overwritten without being freed, so freeBuses() must have run since the
    // last call.
    mpReaderBlock = allocBus(kReaderBlockBytes);
    cutBuffers(mReaderBuffers, mpReaderBlock + kReaderStart, kChannelMax, kReaderBytes, kReaderStride);
    mpMainBusBlock = allocBus(kChannelMax * kBusBytes);
    cutBuffers(mMainBus, mpMainBusBlock, kChannelMax, kBusBytes, kBusBytes);
    mpChainBlock = allocBus(kChannelMax * kBusBytes);
    cutBuffers(mChainBuffers, mpChainBlock, kChannelMax, kBusBytes, kBusBytes);
    mpMainSend = reinterpret_cast<f32*>(allocBus(kBusBytes));
    cutBuffers(mMainSendList, reinterpret_cast<u8*>(mpMainSend), 1, kBusBytes, kBusBytes);
    mpReverbOut = reinterpret_cast<f32*>(allocBus(kBusBytes));
    cutBuffers(mReverbOutList, reinterpret_cast<u8*>(mpReverbOut), 1, kBusBytes, kBusBytes);
    for (u32 i = 0; i < kCategoryNum; ++i) {
        mpCategoryBusBlock[i] = allocBus(kChannelMax * kBusBytes);
        cutBuffers(mCategoryBus[i], mpCategoryBusBlock[i], kChannelMax, kBusBytes, kBusBytes);
        mpCategorySend[i] = reinterpret_cast<f32*>(allocBus(kBusBytes));
        cutBuffers(mCategorySendList[i], reinterpret_cast<u8*>(mpCategorySend[i]), 1, kBusBytes, kBusBytes);
    }
    mpStereo = reinterpret_cast<f32*>(allocBus(2 * kBusBytes));
    // Only the stream voices in use get a ring; the others keep a null pointer.
    for (u32 i = 0; i < mStreamVoiceNum; ++i)
        mpStreamVoice[i].mpRingBlock = allocBus(kRingBytes);
}

void sSoundN::freeBuses() {
    for (u8** block : {&mpReaderBlock, &mpMainBusBlock, &mpChainBlock}) {
        zeFreeAndClear(*block);
    }
    for (f32** block : {&mpMainSend, &mpReverbOut, &mpStereo}) {
        zeFreeAndClear(*block);
    }
    for (u32 i = 0; i < kCategoryNum; ++i) {
        zeFreeAndClear(mpCategoryBusBlock[i]);
        zeFreeAndClear(mpCategorySend[i]);
    }
    // Goes over the maximum and not mStreamVoiceNum, because reconfigure() changes that count
    // before the old rings are freed. Going from 8 voices to 4 would otherwise leak four rings.
    for (u32 i = 0; i < kStreamVoiceMax; ++i) {
        zeFreeAndClear(mpStreamVoice[i].mpRingBlock);
    }
}

// Run at construction, and after `stopOutput` (which lets go of the curve and directional sets) on cleanup
// and reconfiguration: levels, voices, listeners and mix records back to their defaults, the buses
// allocated and every unit wired to them, then the output and the workers restarted.
void sSoundN::reset() {
    for (u32& volume : mMasterVolume)
        volume = 127;
    mDopplerMasterScaler = 1.0f;
    clearQueues();
    for (u32 i = 0; i < kSeVoiceMax; ++i) {
        mpSeVoice[i].stopNow();
        mpSeVoice[i].mIndex = i;
    }
    for (u32 i = 0; i < kStreamVoiceMax; ++i) {
        mpStreamVoice[i].stopNow();
        mpStreamVoice[i].mIndex = i;
    }
    mpMovieVoice->reset();
    for (Listener& listener : mListener)
        listener = Listener();
    mActiveListener = 0;
    // Plain assignment drops no reference, so the sets must have been let go of by stopOutput()
    // first.
    mpCurveSet = nullptr;
    mpDirectionalSet = nullptr;
    for (u32 i = 0; i < kMixRecordNum; ++i)
        mpMixRecord[i] = MixRecord();
    // Must follow the loop above, which would wipe it. The movie starts at full gain on each
    // channel.
    for (u32 j = 0; j < kChannelMax; ++j)
        mpMixRecord[kMovieRecord].mGain[0][j] = 1.0f;
    if (mpOutput->hasBuffer())
        clearBuffer();
    mWriteCursor = mChannelNum * 4800;

    // Wire the voices, the reverbs and the equalizers to the new buses.
    allocateBuses();
    for (u32 i = 0; i < kSeVoiceMax; ++i) {
        VoiceChain& chain = mpSeVoice[i].mChain;
        mpSeVoice[i].mChain.getReader().setOutput(&mReaderBuffers);
        chain.setOutput(&mChainBuffers);
        // The bypass flag is the opposite of the setting: a filter that is switched off passes the
        // sound through unchanged.
        chain.getLowPass().setBypass(1, !mIsVoiceLowPass);
    }
    for (u32 i = 0; i < kStreamVoiceMax; ++i) {
        VoiceChain& chain = mpStreamVoice[i].mChain;
        mpStreamVoice[i].mChain.getReader().setOutput(&mReaderBuffers);
        chain.setOutput(&mChainBuffers);
        chain.getLowPass().setBypass(1, !mIsVoiceLowPass);
    }

    *mpReverbParam = ReverbParam();
    // The reverb units share one mono input and one output list, both of which were just allocated
    // anew.
    for (ReverbUnit* unit : mpReverb) {
        unit->setSourceBuffers(&mMainSendList);
        unit->setOutput(&mReverbOutList);
    }
    applyReverb(mpReverb, *mpReverbParam, mReverbQuality, mChannelNum);
    for (ReverbUnit* unit : mpReverb)
        unit->reset();

    // Source and output are the same list, so the equalizers work in place and need no extra bus.
    // The buses have kChannelMax channels, the category sends just one.
    auto connect = [](MultiBandEQUnit& eq, SampleBufferList& buffers, u32 channels, bool isOn) {
        eq.setSourceBuffers(&buffers);
        eq.setOutput(&buffers);
        eq.setChannelNum(channels);
        eq.setBypass(!isOn);
    };
    connect(*mpMasterEq, mMainBus, kChannelMax, mIsMasterEq);
    for (u32 i = 0; i < kCategoryNum; ++i) {
        connect(mpCategoryEq[i], mCategoryBus[i], kChannelMax, mIsCategoryEq);
        connect(mpCategorySendEq[i], mCategorySendList[i], 1, mIsCategoryEq);
    }

    // The limiter, the clock and the output start again.
    mLimitterThreshold = 0.9f;
    mLimitterResponseRate = 0.8f;
    mCurrentLimitterScale = 1.0f;
    mLastFrameTime = soundMilliseconds();
    if (mpOutput->hasBuffer())
        mpOutput->play();
    // Only now, with the buses in place and the units wired, may the workers mix again.
    resumeWorkers();
    mSonicSpeed = 340029.0f;
    mpCurrentVoice = nullptr;
    mStartSerial = 0;
    mMsPerFrame = 1.0f;
    mIsCorrectVolume = true;
}

// Holds the workers before the buses they mix into are freed; every voice stops and the sets are let go.
void sSoundN::stopOutput() {
    suspendWorkers();
    if (mpOutput->hasBuffer())
        mpOutput->stop();
    // The callers hold the channel and stream locks while the buses go away; do not call this
    // without them.
    freeBuses();
    clearQueues();
    for (u32 i = 0; i < kSeVoiceMax; ++i)
        mpSeVoice[i].stopNow();
    for (u32 i = 0; i < kStreamVoiceMax; ++i)
        mpStreamVoice[i].stopNow();
    // Setting null gives up the system's reference. A caller that wants to keep a set must take
    // its own beforehand, as reconfigure() does.
    setCurveSet(nullptr);
    setDirectionalSet(nullptr);
}

// Only raises the flag and returns at once, without waiting for either thread.
void sSoundN::suspendWorkers() { mIsWorkersHeld = true; }

void sSoundN::resumeWorkers() {
    // The flag is cleared before the threads are woken, so that they do not find themselves still
    // held.
    mIsWorkersHeld = false;
    mpMixThread->resume();
    mpStreamThread->resume();
}

void sSoundN::cleanup() {
    cSystemLock system(*this);
    ScopedLocks locks({&mQueueLock, &mChannelLock, &mStreamLock});
    stopOutput();
    reset();
}

// Restarts the system with new voice counts, reverb quality and filter switches (the counts and the
// quality clamped to their maximums). The curve set, the directional set and the reverb parameters survive
// the reset; every voice stops.
void sSoundN::reconfigure(u32 seVoiceNum, u32 streamVoiceNum, u32 reverbQuality, bool isCategoryEq,
                          bool isMasterEq, bool isVoiceLowPass) {
    ScopedLocks locks({&mChannelLock, &mStreamLock});
    // A copy, because reset() puts the parameters back to their defaults.
    const ReverbParam kept = *mpReverbParam;
    rSoundCurveSet* curveSet = mpCurveSet;
    rSoundDirectionalSet* directionalSet = mpDirectionalSet;
    // The extra references keep the sets alive while stopOutput() lets go of them. They are
    // released below, once the system holds the sets again.
    if (curveSet)
        curveSet->addRef();
    if (directionalSet)
        directionalSet->addRef();
    // The new values must be stored before reset(), which sizes the stream rings and sets the
    // filters from them.
    mSeVoiceNum = seVoiceNum < kSeVoiceMax ? seVoiceNum : kSeVoiceMax;
    mStreamVoiceNum = streamVoiceNum < kStreamVoiceMax ? streamVoiceNum : kStreamVoiceMax;
    mReverbQuality = reverbQuality < kReverbQualityMax ? reverbQuality : kReverbQualityMax;
    mIsCategoryEq = isCategoryEq;
    mIsMasterEq = isMasterEq;
    mIsVoiceLowPass = isVoiceLowPass;
    stopOutput();
    reset();
    setCurveSet(curveSet);
    setDirectionalSet(directionalSet);
    if (curveSet)
        curveSet->release();
    if (directionalSet)
        directionalSet->release();
    // Enters the channel lock again while it is already held here, so the critical section must
    // allow the same thread to nest.
    applyReverbParam(kept);
}

// Per frame.

void sSoundN::move() {
    // Recovery takes at least two frames: this one releases the lost device, and a later one finds
    // no device and opens a new one.
    if (mIsDeviceLost) {
        cSystemLock system(*this);
        ScopedLocks locks({&mChannelLock});
        releaseDevice();
        mIsDeviceLost = false;
    } else if (!hasDevice()) {
        cSystemLock system(*this);
        ScopedLocks locks({&mChannelLock, &mStreamLock});
        createDevice(true);
    }
    const f32 fps = sMain::spInstance ? sMain::spInstance->getActualFps() : 0.0f;
    // At 60 frames per second this is about 16.67. Without a main system or a measured rate it
    // falls back to 1, which avoids a division by zero.
    mMsPerFrame = fps > 0.0f ? 1000.0f / fps : 1.0f;
    dispatchRequests();
    updateSeVoices();
    dispatchStreamRequests();
    updateMovieGains();
}

// Settings.

void sSoundN::setMasterVolume(u32 category, u32 volume) {
    // An unknown category is ignored and a volume above the range is cut, so 200 is stored as 127.
    if (category < kCategoryNum)
        mMasterVolume[category] = volume < 127 ? volume : 127;
}

void sSoundN::setDopplerMasterScaler(f32 scaler) {
    // Held between 0 and 1: 1.5 becomes 1 and -0.2 becomes 0.
    mDopplerMasterScaler = scaler < 0.0f ? 0.0f : (scaler > 1.0f ? 1.0f : scaler);
}

void sSoundN::setLimitter(f32 threshold, f32 responseRate) {
    mLimitterThreshold = threshold;
    mLimitterResponseRate = responseRate;
}

void sSoundN::applyReverbParam(const ReverbParam& param) {
    // Parameters and units change under one lock, so code that holds the channel lock does not see
    // the new values with the old unit settings.
    ScopedLocks locks({&mChannelLock});
    *mpReverbParam = param;
    applyReverb(mpReverb, *mpReverbParam, mReverbQuality, mChannelNum);
}

const sSoundN::ReverbParam& sSoundN::getReverbParam() const { return *mpReverbParam; }

void sSoundN::setCurveSet(rSoundCurveSet* set) { cResource::holdRef(mpCurveSet, set); }

void sSoundN::setDirectionalSet(rSoundDirectionalSet* set) { cResource::holdRef(mpDirectionalSet, set); }

// This accessor and those below do no range check; the caller must keep the index within the
// array.
sSoundN::MixRecord& sSoundN::getMixRecord(u32 index) const { return mpMixRecord[index]; }

sSoundN::SeVoice& sSoundN::getSeVoice(u32 index) const { return mpSeVoice[index]; }

sSoundN::StreamVoice& sSoundN::getStreamVoice(u32 index) const { return mpStreamVoice[index]; }

sSoundN::MultiBandEQUnit& sSoundN::getCategoryEq(u32 index) const { return mpCategoryEq[index]; }

sSoundN::MultiBandEQUnit& sSoundN::getCategorySendEq(u32 index) const { return mpCategorySendEq[index]; }
