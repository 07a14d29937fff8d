#include "uMoviePlayer.h"

#include "ZeMemory.h"
#include "rMovie.h"
#include "sSoundN.h"
#include "uMovieStream.h"
#include "uMovieWmReader.h"

#include <windows.h>

#include <mmsystem.h>
#include <objbase.h>

#include <cstring>

u32 (*uMovie::Player::spClock)() = nullptr;
uMovie::Reader* (*uMovie::Player::spCreateReader)() = nullptr;

namespace {

constexpr u32 kStackSize = 0x4000;

}  // namespace

uMovie::PlayerThread::PlayerThread() : ZeThread(kStackSize, "uMovie::PlayerThread") {}

uMovie::PlayerThread::~PlayerThread() { stop(); }

void uMovie::PlayerThread::run(u32) {
    const HRESULT com = CoInitialize(nullptr);
    while (!isStopRequested()) {
        if (mpPlayer)
            mpPlayer->step();
        Sleep(1);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

uMovie::Player::Player() { mThread.setPriority(ZeThreadPriority::AboveNormal); }

uMovie::Player::~Player() { terminate(); }

void* uMovie::Player::operator new(size_t size) noexcept {
    return zeAlloc(ZeHeapSlot::Resource, u32(size), 16);
}

void uMovie::Player::operator delete(void* block) { zeFree(block); }

u32 uMovie::Player::now() { return spClock ? spClock() : timeGetTime(); }

// Hands a movie to the player thread, which opens it on its next step; the thread itself starts on the
// first call only.
void uMovie::Player::start(bool loop, bool audioEnable, rMovie* movie) {
    mIsLoop = loop ? 1 : 0;
    mIsAudioEnable = audioEnable ? 1 : 0;
    mpMovie = movie;
    if (movie)
        movie->addRef();
    mIsActive = 1;
    mState = StateOpen;
    mThread.mpPlayer = this;
    if (!mIsStarted) {
        mIsStarted = true;
        mThread.start();
    }
}

// Run by the player thread about every millisecond: opens a requested movie, decodes while buffering,
// playing or pausing, and closes on shutdown (under the lock).
void uMovie::Player::step() {
    s32 state;
    {
        ZeScopedLock lock(mLock);
        state = mState;
    }
    switch (state) {
    case StateOpen:
        open();
        break;
    case StateBuffering:
    case StatePlaying:
    case StatePausing:
        decode();
        break;
    case StateShutDown: {
        ZeScopedLock lock(mLock);
        close();
        break;
    }
    default:
        break;
    }
}

// On the player thread: the stream over the movie's data in memory or its file, then the reader and
// `prepare`. Any failure closes the player, and the unit then closes the movie.
void uMovie::Player::open() {
    mpStream = new Stream();
    const void* data = mpMovie ? mpMovie->getData() : nullptr;
    bool isOpen = mpStream != nullptr;
    if (isOpen) {
        if (data)
            mpStream->openMemory(data, mpMovie->getDataSize());
        else
            isOpen = mpMovie && mpStream->openFile(mpMovie->getFilePath());
    }
    if (isOpen) {
        mpReader = spCreateReader ? spCreateReader() : new WmReader();
        isOpen = mpReader && mpReader->open(mpStream, mDesc, mVideoStream, mAudioStream) && prepare();
    }
    if (!isOpen) {
        ZeScopedLock lock(mLock);
        close();
    }
}

u32 uMovie::Player::planeSize(u32 plane) const {
    const u32 size = mDesc.mVideoWidth * mDesc.mVideoHeight;
    return plane == 0 ? size : size / 4;
}

bool uMovie::Player::prepare() {
    // YV12 planes need even sizes; the textures take at most 8,192 texels a side.
    const u32 w = mDesc.mVideoWidth, h = mDesc.mVideoHeight;
    if (mVideoStream < 0 || w == 0 || h == 0 || (w | h) & 1 || w > kSizeMax || h > kSizeMax)
        return false;
    const u32 bits = mDesc.mAudioBitsPerSample;
    if (mAudioStream >= 0 && (mDesc.mAudioSampleRate != 48000 || (bits != 16 && bits != 24 && bits != 32) ||
                              mDesc.mAudioChannels == 0)) {
        // The clip plays without sound.
        mAudioStream = -1;
        mDesc.mAudioChannels = mDesc.mAudioSampleRate = mDesc.mAudioBitsPerSample = 0;
    }
    for (auto& slot : mpPlane) {
        for (u32 plane = 0; plane < 3; ++plane) {
            slot[plane] = static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, planeSize(plane), 16));
            if (!slot[plane])
                return false;
        }
    }
    ZeScopedLock lock(mLock);
    reset();
    mIsAudioStarted = 0;
    mFirstAudioTime = -1;
    return true;
}

void uMovie::Player::openAudio(u32 bitsPerSample) {
    sSoundN* sound = sSoundN::spInstance;
    if (!sound)
        return;
    sound->openMovieAudio(this, bitsPerSample);
    sound->setMovieAudioParam(this, mDesc.mAudioChannels);
    sound->setMovieAudioVolume(this, u32(mVolume));
}

void uMovie::Player::stopAudio() {
    if (sSoundN* sound = sSoundN::spInstance)
        sound->closeMovieAudio(this);
    mIsAudioStarted = 0;
    mFirstAudioTime = -1;
}

void uMovie::Player::reset() {
    mReadCount = 0;
    mWriteCount = 0;
    mLoopBase = 0;
    mLastSampleEnd = 0;
    mIsRewindPending = 1;
    ++mResetCount;
    if (hasAudio())
        openAudio(mDesc.mAudioBitsPerSample);
    mIsEndOfStream = 0;
    // A shutdown request stays in force.
    if (mState != StateShutDown)
        mState = StateBuffering;
}

void uMovie::Player::decode() {
    sSoundN* sound = sSoundN::spInstance;
    u32 resetCount;
    bool isEnd, isRewind;
    {
        ZeScopedLock lock(mLock);
        resetCount = mResetCount;
        isEnd = mIsEndOfStream != 0;
        isRewind = mIsRewindPending != 0;
        mIsRewindPending = 0;
    }
    if (isEnd) {
        // Silence only while the queue has room, so that it never overruns unread audio; nothing more can
        // come, so buffering and pausing end even when the ring cannot fill.
        if (mIsAudioEnable && sound && sound->isMovieAudioRoom(this))
            sound->writeMovieSilence(this);
        ZeScopedLock lock(mLock);
        if (resetCount == mResetCount)
            endBuffering();
        return;
    }
    if (isRewind)
        mpReader->rewind();
    if (mWriteCount - mReadCount >= kRingNum || (mIsAudioEnable && sound && !sound->isMovieAudioRoom(this))) {
        ZeScopedLock lock(mLock);
        endBuffering();
        return;
    }
    Reader::Sample sample;
    const Reader::Result result = mpReader->next(sample);
    if (result == Reader::ResultFail) {
        ZeScopedLock lock(mLock);
        close();
        return;
    }
    if (result == Reader::ResultEnd) {
        if (mIsLoop) {
            rewindForLoop(resetCount);
        } else {
            ZeScopedLock lock(mLock);
            if (resetCount == mResetCount)
                mIsEndOfStream = 1;
        }
        return;
    }
    {
        // A sample read before a reset of the main thread never reaches the ring after it.
        ZeScopedLock lock(mLock);
        if (resetCount == mResetCount) {
            storeSample(sample, u32(sample.mTime / 10000));
            mLastSampleEnd = u32((sample.mTime + sample.mDuration) / 10000);
        }
    }
    mpReader->release(sample);
}

void uMovie::Player::endBuffering() {
    if (mState == StateBuffering)
        mState = StateReady;
    else if (mState == StatePausing)
        mState = StatePaused;
}

void uMovie::Player::storeSample(const Reader::Sample& sample, u32 time) {
    if (mVideoStream >= 0 && sample.mStream == u32(mVideoStream)) {
        const u32 slot = mWriteCount & (kRingNum - 1);
        const u32 luma = planeSize(0), chroma = planeSize(1);
        // A buffer shorter than its three planes is shown as zero planes, never read past its end.
        const bool isPicture =
            sample.mpData && !(sample.mFlags & Reader::kFlagDataLoss) && sample.mLength >= luma + 2 * chroma;
        if (isPicture) {
            std::memcpy(mpPlane[slot][0], sample.mpData, luma);
            std::memcpy(mpPlane[slot][2], sample.mpData + luma, chroma);
            std::memcpy(mpPlane[slot][1], sample.mpData + luma + chroma, chroma);
        }
        mIsPicture[slot] = isPicture ? 1 : 0;
        mPresentTime[slot] = mLoopBase + time;
        ++mWriteCount;
    } else if (hasAudio() && sample.mStream == u32(mAudioStream)) {
        if (mFirstAudioTime == -1)
            mFirstAudioTime = s32(mLoopBase + time);
        if (sSoundN* sound = sSoundN::spInstance; sound && sample.mpData)
            sound->writeMovieAudio(this, sample.mpData, sample.mLength);
    }
}

void uMovie::Player::rewindForLoop(u32 resetCount) {
    if (!mpReader->rewind()) {
        ZeScopedLock lock(mLock);
        close();
        return;
    }
    ZeScopedLock lock(mLock);
    if (resetCount != mResetCount)
        return;
    // Before the clock runs (buffering) the next pass simply follows the last sample; while it runs, the
    // start moves to now and what is still in the ring stays due at its moment.
    const s32 state = mState;
    const bool isClock = state == StatePlaying || state == StatePausing || state == StatePaused;
    const u32 t = now();
    const s64 d = isClock ? s64(s32(t - mStartTime)) : 0;
    if (isClock)
        mStartTime = t;
    const s64 base = s64(mLastSampleEnd) + s64(mLoopBase) - d;
    mLoopBase = base < 0 ? 0 : u32(base);
    for (u32 count = mReadCount; count != mWriteCount; ++count) {
        const s64 time = s64(mPresentTime[count & (kRingNum - 1)]) - d;
        mPresentTime[count & (kRingNum - 1)] = time < 0 ? 0 : u32(time);
    }
}

// Called by the unit for the next decoded frame. The first call starts the clock (a call after a pause
// moves it on by the pause), and the movie's audio starts once its first audio time has passed. Copies the
// oldest waiting frame's planes (zeros for a slot without a picture); false when the player is not
// playing or no frame is waiting.
bool uMovie::Player::getFrame(Frame& frame) {
    ZeScopedLock lock(mLock);
    const u32 t = now();
    if (mState == StateReady) {
        mState = StatePlaying;
        mStartTime = t;
    } else if (mState == StatePaused) {
        mState = StatePlaying;
        mStartTime += t - mPauseTime;
    } else if (mState != StatePlaying) {
        return false;
    }
    if (hasAudio() && !mIsAudioStarted && u32(mFirstAudioTime) < t - mStartTime) {
        if (sSoundN* sound = sSoundN::spInstance)
            sound->playMovieAudio(this);
        mIsAudioStarted = 1;
    }
    if (mReadCount >= mWriteCount)
        return false;
    const u32 slot = mReadCount & (kRingNum - 1);
    u8* const destination[3] = {frame.mpY, frame.mpU, frame.mpV};
    for (u32 plane = 0; plane < 3; ++plane) {
        if (!destination[plane])
            continue;
        if (mIsPicture[slot])
            std::memcpy(destination[plane], mpPlane[slot][plane], planeSize(plane));
        else
            std::memset(destination[plane], 0, planeSize(plane));
    }
    frame.mDue = s32(mPresentTime[slot] + mStartTime - t);
    ++mReadCount;
    return true;
}

void uMovie::Player::setVolume(s32 volume) {
    ZeScopedLock lock(mLock);
    mVolume = volume;
    if (sSoundN* sound = sSoundN::spInstance)
        sound->setMovieAudioVolume(this, u32(volume));
}

// Only a playing player pauses: its audio is stopped and opened again, and the pause time is kept so
// `getFrame` can move the clock on by the pause.
void uMovie::Player::pause() {
    ZeScopedLock lock(mLock);
    if (mState != StatePlaying)
        return;
    if (hasAudio()) {
        stopAudio();
        openAudio(mDesc.mAudioBitsPerSample);
    }
    mState = StatePausing;
    mPauseTime = now();
}

void uMovie::Player::stop() {
    ZeScopedLock lock(mLock);
    if (mState != StatePlaying && mState != StatePaused)
        return;
    if (hasAudio())
        stopAudio();
    reset();
}

void uMovie::Player::requestShutDown() {
    ZeScopedLock lock(mLock);
    if ((mState == StatePlaying || mState == StatePaused) && hasAudio())
        stopAudio();
    if (mState != StateShutDown && mState != StateClosed)
        mState = StateShutDown;
}

void uMovie::Player::freeRing() {
    for (auto& slot : mpPlane) {
        for (u8*& plane : slot) {
            zeFreeAndClear(plane);
        }
    }
}

// Called under the player's lock: stops the movie's audio, drops the reader, the stream, the frame ring
// and the movie, and leaves the player closed, which the unit reads as the movie's end.
void uMovie::Player::close() {
    if (hasAudio())
        stopAudio();
    delete mpReader;
    mpReader = nullptr;
    if (mpStream)
        mpStream->Release();
    mpStream = nullptr;
    freeRing();
    cResource::replaceRef(mpMovie);
    mDesc = ClipDesc();
    mVideoStream = mAudioStream = -1;
    mState = StateClosed;
}

void uMovie::Player::terminate() {
    if (mIsStarted) {
        requestShutDown();
        while (mState != StateClosed)
            ZeOsThread::sleep(1);
        mThread.stop();
    }
    ZeScopedLock lock(mLock);
    close();
}
