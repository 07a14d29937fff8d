#pragma once
// The engine's main system: frame timing and pacing, processor facts, pause and the job threads.
#include "ZeEvent.h"
#include "ZeThread.h"
#include "cSystem.h"

#include <atomic>

class ZeStream;

class sMain : public cSystem {
    ZE_CLASS(sMain, cSystem)
public:
    /// A job's work on its object. `argument` is the dispatching thread's per-thread argument (kinds 1,
    /// 3, 5, 7) and `extra` the job's extra word (kinds 2, 3, 6, 7); for the other kinds they are 0.
    using JobRoutine = void (*)(void* object, uintptr_t argument, uintptr_t extra);
    /// Kinds 0-3 are taken dynamically, 4-7 are the same calls taken statically (job j on thread j mod n).
    enum JobKind : u32 {
        JobPlain,
        JobArgument,
        JobExtra,
        JobArgumentExtra,
        JobStatic = 4,
        JobKindNum = 8,
    };
    static constexpr u32 kJobThreadMax = 8;  // record 0 is the main thread
    static constexpr u32 kJobMax = 8192;

    /// A job thread that finds no dispatch within this time goes to sleep on its sleep word, and the
    /// main thread sleeps on the others' waited-for words once its share has run for this long without
    /// them.
    static constexpr u32 kJobSpinMicroseconds = 100;

    /// One thread taking part in dispatches.
    struct JobThread {
        ZeOsThread mThread;  // records 1-7
        std::atomic<u32> mThreadId = 0;
        ZeEvent mDone;            // auto-reset, set once the thread runs
        uintptr_t mArgument = 0;  // per-thread argument, set before a dispatch
        u32 mIndex = 0;
        u8 mIsEnabled = 0;
        sMain* mpMain = nullptr;
        std::atomic<u32> mClaim = 0;  // the last dispatch word claimed, by the thread or withdrawn for it
        std::atomic<u32> mDoneDispatch = 0;  // the last dispatch word whose share this thread finished
        /// While it sleeps on this word: the last dispatch word it saw, << 1 | 1; else 0.
        std::atomic<u64> mSleep = 0;
        std::atomic<u32> mWaitedFor = 0;  // dispatch word for which the main thread sleeps on this word
    };

    /// One CPUID reading.
    struct CpuidRegs {
        u32 mEax = 0;
        u32 mEbx = 0;
        u32 mEcx = 0;
        u32 mEdx = 0;
    };
    using CpuidFunc = void (*)(u32 leaf, u32 subLeaf, CpuidRegs& out);

    enum CpuCaps : u32 {
        CapMmx = 0x01,
        CapMmxExt = 0x02,
        CapSse = 0x04,
        CapSse2 = 0x08,
        CapSse3 = 0x10,
        Cap3DNow = 0x20,
        Cap3DNowExt = 0x40,
    };

    sMain();
    ~sMain() override;

    /// Frame timing: once per update step.
    void move() override;
    void registerProperties(ZePropertyList& list) override;
    /// "mPause", "Skip", the application's "Config" page and "Exit".
    void registerSystemMenu(ZePropertyList& list) override;

    /// Whether the window may close; asked on a close request.
    virtual bool onCloseRequest() { return true; }
    /// True while the game holds the pads' input back.
    virtual bool isInputBlocked() const { return false; }
    /// This object as the XML object document "Corvane Scene 1.0" (every property).
    virtual bool saveScene(ZeStream& stream);
    /// False for a stream that cannot be read, else whether the document was read.
    virtual bool loadScene(ZeStream& stream);
    /// "Corvane Config 1.0": only the properties selected for configuration documents.
    virtual bool saveConfig(ZeStream& stream);
    virtual bool loadConfig(ZeStream& stream);
    /// The body of every job thread.
    virtual void jobThreadMain(JobThread& record);

    /// Marks the exit and destroys the main window's loop through its destroy message.
    void requestExit();
    void setFrameWait(bool on);
    /// Restarts the frame timing from the current clock.
    void resetFrameTiming();
    /// Makes the "Resource", "System", "Temp" and "Array" heaps lock always.
    static void setHeapsThreadSafe();

    /// Appends a job for the next dispatch; main thread only. A full list is a fatal error.
    void addJob(void* object, JobRoutine routine, uintptr_t extra = 0);
    /// Runs every queued job on the calling thread and the frame's job threads, then empties the list.
    void runJobs(u32 kind);
    /// Runs every queued job on the calling thread alone, in list order, then empties the list.
    void runJobsHere(u32 kind);
    /// The calling thread's job index: 0 for the main thread, 1-7 for the job threads, −1 otherwise.
    s32 getJobIndex() const;
    /// 0 becomes 1, above 8 becomes 8, then at most the logical processor count.
    void setJobThreadNum(u32 count);
    u32 getJobThreadNum() const { return mJobThreadNum; }
    u32 getJobThreadNumFrame() const { return mJobThreadNumFrame; }
    u32 getJobNum() const { return mJobNum; }
    void setJobArgument(u32 index, uintptr_t argument) { mJobThread[index].mArgument = argument; }
    void setStaticJobScheduling(bool on) { mStaticJobScheduling = on; }

    /// Fills the processor fields from CPUID readings, the registry's processor name and the logical
    /// processor count.
    void detectProcessor(CpuidFunc cpuid, const char* registryName, u32 logicalNum);
    /// The "CPU" section's variant text: the name, a label for 1, 2, 4 or 8 logical processors and " HT".
    void makeCpuVariant(char* buffer, u32 size) const;

    f32 getDeltaTime() const { return mDeltaTime; }
    f32 getFps() const { return mFps; }
    void setFps(f32 fps) { mFps = fps; }
    f32 getMaxFps() const { return mMaxFps; }
    void setMaxFps(f32 fps) { mMaxFps = fps; }
    f32 getSpeed() const { return mSpeed; }
    void setSpeed(f32 speed) { mSpeed = speed; }
    f32 getDelayFrame() const { return mDelayFrame; }
    f32 getActualFps() const { return mActualFps; }
    u64 getTimer() const { return mTimer; }
    u32 getFrameTimer() const { return mFrameTimer; }
    bool isFrameWait() const { return mFrameWait != 0; }
    bool isPause() const { return mPause != 0; }
    void setPause(bool on) { mPause = on; }
    /// Frames still to run while paused; units move while this is not 0 or the pause is off.
    u32 getStepFrame() const { return mStepFrame; }
    /// "Skip": lets exactly one frame of unit moves run while paused.
    void skipFrame() { mStepFrame = 2; }
    bool isExit() const { return mIsExit != 0; }
    u32 getMainThreadId() const { return mMainThreadId; }
    u32 getCPUCaps() const { return mCPUCaps; }
    u32 getCPUCoreNum() const { return mCPUCoreNum; }
    u32 getCPULogicalProcessorNum() const { return mCPULogicalProcessorNum; }
    bool isHyperThreading() const { return mIsHyperThreading != 0; }
    const char* getCPUName() const { return mCPUName; }

    /// The main system; set by the constructor, cleared by the destructor.
    static sMain* spInstance;

protected:
    /// The build's date and time; defined in a source of its own, the one that changes with every build.
    static const char* const spBuildVersion;

    // The clock; tests stand in their own.
    virtual u64 readCounter() const;
    virtual u64 readFrequency() const;
    virtual void sleepFor(u32 milliseconds);

    /// Real-time measurement behind `mActualFps`.
    struct FrameClock {
        f32 mSecondsPerTick = 0.0f;
        f32 mNow = 0.0f;  // seconds
        f32 mInterval = 0.0f;
        f32 mTotal = 0.0f;
        f32 mIntervalCopy = 0.0f;
        f32 mRateTime = 0.0f;  // seconds at the last rate update
        f32 mRate = 0.0f;
        u32 mFrames = 0;  // since the last rate update
        u64 mFrequency = 0;
        u64 mCounterNow = 0;
        u64 mCounterLast = 0;
        u64 mTicks = 0;
        u64 mTotalTicks = 0;
        u64 mTicksCopy = 0;
    };

    /// Adds the counter time since `mClockLast` to `mFrameClock`; a counter that went back adds nothing.
    void advanceFrameClock(u64 now);
    void measureRate();
    void createJobThreads();
    void startJobThreads();
    void stopJobThreads();
    /// The job counter and the kind (static when static scheduling is switched on) for a dispatch.
    void beginJobs(u32 kind);
    /// Runs the current dispatch's share of `record`'s thread.
    void runJobList(JobThread& record);
    /// Spins, then sleeps, until a dispatch after `seen` that `record`'s thread takes part in; its word.
    u32 waitForDispatch(JobThread& record, u32 seen);
    /// A job thread's claim of its share of dispatch `word`: false when the main thread withdrew it, or a
    /// later dispatch's share, already.
    static bool claimDispatch(JobThread& record, u32 word);
    /// Publishes a dispatch word for the first `threads` threads and wakes the sleeping ones among them.
    void startDispatch(u32 threads);
    /// Spins, then sleeps on the waited-for words, until the job threads of dispatch `word` that took part
    /// have finished.
    void waitForJobThreads(u32 word);
    static u32 jobThreadEntry(void* param);

    struct Job {
        void* mpObject = nullptr;
        JobRoutine mpRoutine = nullptr;
        uintptr_t mExtra = 0;
    };

    u64 mTimer = 0;      // milliseconds of real time
    u64 mTimerLast = 0;  // counter value of the last mTimer update
    u32 mFrameTimer = 0;
    u8 mIsExit = 0;
    f32 mFps = 60.0f;
    f32 mMaxFps = 120.0f;
    u8 mFrameWait = 0;
    f32 mActualFps = 0.0f;
    u64 mFrameClock = 0;  // counter ticks × mFps; one frame is the counter frequency
    u64 mFrameDone = 0;   // same unit
    u64 mClockLast = 0;
    u32 mStepFrame = 0;
    u8 mPause = 0;
    u8 mIsJobThreadIdle = 1;
    f32 mDeltaTime = 1.0f;  // target frames
    f32 mDeltaTimeBorder = 100.0f;
    f32 mDeltaTimeLimite = 16.0f;
    f32 mSpeed = 1.0f;
    f32 mDelayFrame = 0.0f;
    u32 mMainThreadId = 0;
    u32 mJobNum = 0;
    std::atomic<u32> mJobNext = 0;
    u32 mJobKind = 0;
    u32 mJobThreadNumFrame = 1;
    u8 mStaticJobScheduling = 0;
    std::atomic<bool> mIsJobThreadQuit = false;  // asks the job threads to end
    u32 mJobThreadNum = 1;
    u32 mJobRun = 1;         // jobs taken by one interlocked add (dynamic kinds)
    u32 mJobSerial = 0;      // dispatches published
    u32 mJobDoneTarget = 0;  // mDoneNum once every job thread is done with the current dispatch
    u64 mJobSpinTicks = 0;   // kJobSpinMicroseconds in counter ticks
    /// Polled by spinning threads; kept on a cache line of its own, away from the fields the main thread
    /// writes while it fills the job list.
    struct JobSignal {
        u8 mGuard[64] = {};
        std::atomic<u32> mDispatch = 0;  // serial << 4 | threads taking part, the main thread included
        std::atomic<u32> mDoneNum = 0;   // shares finished by job threads, over all dispatches
        u8 mGuardAfter[56] = {};
    } mJobSignal;
    Job mJobList[kJobMax];
    JobThread mJobThread[kJobThreadMax];
    FrameClock mClock;
    u32 mCPUCaps = 0;
    u32 mCPUCoreNum = 1;
    u32 mCPULogicalProcessorNum = 1;
    u8 mIsHyperThreading = 0;
    char mCPUName[256] = {};
};
