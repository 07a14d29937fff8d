#pragma once
// The movie player: decodes one movie on its own thread into a ring of 16 YV12 frames with their
// presentation times, feeds the audio samples to the sound system's movie voice and keeps the clip's
// clock; the movie unit asks it for due frames on the main thread.
#include "ZeCriticalSection.h"
#include "ZeThread.h"
#include "uMovieReader.h"

#include <atomic>

class rMovie;

class uMovie::PlayerThread : public ZeThread {
public:
    PlayerThread();
    ~PlayerThread() override;
    /// COM for the reader, then one player step and a 1 ms sleep until stopped.
    void run(u32 argument) override;

    Player* mpPlayer = nullptr;  // the thread's argument
};

class uMovie::Player {
public:
    static constexpr u32 kRingNum = 16;
    static constexpr u32 kSizeMax = 8192;
    enum State : s32 {
        StateConstructed = 0,
        StateOpen = 1,
        StateBuffering = 2,
        StateReady = 3,
        StatePlaying = 4,
        StatePausing = 5,
        StatePaused = 6,
        StateShutDown = 8,
        StateClosed = 9,
    };
    /// What `getFrame` fills: the time until the frame is due and the destinations of its planes.
    struct Frame {
        s32 mDue = 0;  // milliseconds, negative when late
        u8* mpY = nullptr;
        u8* mpU = nullptr;
        u8* mpV = nullptr;
    };

    /// The lock, the thread (suspended, above-normal priority), state 0, volume 127.
    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    /// From the "Resource" heap, 16-byte aligned; null when there is no room.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block);

    /// Takes a reference to the movie, state 1, and lets the thread run (once).
    void start(bool loop, bool audioEnable, rMovie* movie);
    /// The next frame into the caller's planes with its time until due; false when none is handed out.
    bool getFrame(Frame& frame);
    /// Playing → pausing, the voice reopened empty.
    void pause();
    /// Playing or paused → buffering from the start.
    void stop();
    /// Any state but 8 and 9 becomes 8; the thread closes the player.
    void requestShutDown();
    /// Shuts down, waits for the close, stops the thread and closes once more.
    void terminate();

    /// One step of the player thread.
    void step();

    s32 getState() const { return mState.load(); }
    const ClipDesc& getDesc() const { return mDesc; }
    ZeCriticalSection& getLock() { return mLock; }
    bool hasAudio() const { return mAudioStream >= 0; }
    /// The volume, stored and handed to the voice under the player lock.
    void setVolume(s32 volume);
    s32 getVolume() const { return mVolume; }
    u32 getStartTime() const { return mStartTime; }
    u32 getLastSampleEnd() const { return mLastSampleEnd; }
    bool isEndOfStream() const { return mIsEndOfStream != 0; }
    bool isActive() const { return mIsActive != 0; }

    /// Milliseconds of the movie clock.
    static u32 now();
    /// The clock `now` reads instead of the system's (null: the system's).
    static u32 (*spClock)();
    /// Makes the reader the player thread opens (null: the media reader of the system).
    static Reader* (*spCreateReader)();

private:
    void open();
    /// The ring planes and the reset, after the reader opened the clip; false for a size it cannot take.
    bool prepare();
    void reset();
    void decode();
    /// Buffering becomes ready and pausing paused; under the player lock.
    void endBuffering();
    void storeSample(const Reader::Sample& sample, u32 time);
    void rewindForLoop(u32 resetCount);
    void close();
    /// Stops the movie voice and forgets the audio start; under the player lock.
    void stopAudio();
    /// Opens the voice for this player with the clip's format and the volume.
    void openAudio(u32 bitsPerSample);
    void freeRing();
    u32 planeSize(u32 plane) const;

    u8 mIsActive = 0;
    u8 mIsLoop = 0;
    u8 mIsAudioEnable = 0;
    rMovie* mpMovie = nullptr;
    s32 mVolume = 127;
    ClipDesc mDesc;
    std::atomic<s32> mState = StateConstructed;
    ZeCriticalSection mLock;
    u32 mStartTime = 0;
    u32 mPauseTime = 0;
    u8 mIsEndOfStream = 0;
    u32 mLastSampleEnd = 0;
    Stream* mpStream = nullptr;
    PlayerThread mThread;
    u8* mpPlane[kRingNum][3] = {};  // Y, U, V
    std::atomic<u32> mReadCount = 0;
    std::atomic<u32> mWriteCount = 0;
    u8 mIsPicture[kRingNum] = {};
    u32 mPresentTime[kRingNum] = {};
    u8 mIsAudioStarted = 0;
    s32 mFirstAudioTime = -1;
    s32 mVideoStream = -1;
    s32 mAudioStream = -1;
    u32 mLoopBase = 0;
    Reader* mpReader = nullptr;
    u8 mIsRewindPending = 0;
    u32 mResetCount = 0;  // raised by every reset: a sample read before one is dropped
    bool mIsStarted = false;
};
