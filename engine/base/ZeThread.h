#pragma once
// Engine worker thread with an orderly stop, and the system thread handle beneath it.
#include "ZeCriticalSection.h"
#include "ZeEvent.h"
#include "ZeText.h"

#include <atomic>

/// Scheduling priorities (the system's values).
enum class ZeThreadPriority : s32 {
    Lowest = -2,
    BelowNormal = -1,
    Normal = 0,
    AboveNormal = 1,
    Highest = 2,
    TimeCritical = 15,
};

/// One system thread. The object must stay in place while its thread runs; destroying it closes the
/// handle but does not end the thread.
class ZeOsThread {
public:
    using Entry = u32 (*)(void* param);

    ZeOsThread() = default;
    ~ZeOsThread() { close(); }
    ZeOsThread(const ZeOsThread&) = delete;
    ZeOsThread& operator=(const ZeOsThread&) = delete;

    /// Creates the thread suspended, to run `entry(param)` once resumed; false when the system refuses.
    bool createSuspended(Entry entry, void* param, u32 stackSize);
    void resume();
    void suspend();
    /// True from creation until the thread has ended.
    bool isRunning() const;
    /// Waits until the thread has ended; false when it still runs after `milliseconds`.
    bool wait(u32 milliseconds);
    /// The value the thread's entry returned; 0 while it runs or without a thread.
    u32 getExitCode() const;
    void setPriority(ZeThreadPriority priority);
    /// The processor the scheduler prefers for the thread (0-based).
    void setIdealProcessor(u32 processor);
    /// Binds the thread to a share of the processors the process may run on: those whose places in their
    /// list (0-based) are `index` modulo `stride`, or, when there are no more than `index` of them, the
    /// one at place `index` modulo their number. Threads bound with the same stride and other indices
    /// below it never share a processor while there are at least `stride` of them.
    void setProcessors(u32 index, u32 stride);
    void close();

    static void sleep(u32 milliseconds);

private:
    void* mpHandle = nullptr;
    Entry mpEntry = nullptr;
    void* mpParam = nullptr;
};

/// A long-running worker: a subclass supplies `run`, which watches `isStopRequested` and returns when it
/// is set. The thread is created suspended; `start` lets it run and `stop` asks it to end and waits.
/// A subclass calls `stop` in its own destructor, so that `run` never outlives the object's own part.
class ZeThread {
public:
    enum State : u32 { StateCreated, StateRunning, StateFinished };
    static constexpr u32 kDefaultStackSize = 4096;

    explicit ZeThread(u32 stackSize = kDefaultStackSize, const char* name = nullptr);
    virtual ~ZeThread();
    ZeThread(const ZeThread&) = delete;
    ZeThread& operator=(const ZeThread&) = delete;

    /// The work, on the thread; the base does nothing.
    virtual void run(u32 argument);

    /// Resumes a thread that was never started; nothing otherwise.
    void start();
    /// Lets the thread run: resumes it when it was not running (never started, or suspended).
    void resume();
    /// Holds the thread where it is: suspends it when it was running (a thread still starting is first let
    /// reach its own code).
    void suspend();
    /// Asks the thread to end and waits until it has, resuming a thread that is not running (never
    /// started or suspended); returns at once when a stop was asked before. Never called from the thread
    /// itself.
    void stop();
    void setPriority(ZeThreadPriority priority) { mThread.setPriority(priority); }
    void setArgument(u32 argument) { mArgument = argument; }
    bool isStopRequested() const { return mIsStopRequested; }
    /// On the thread: waits `milliseconds` or until a stop is asked, whichever comes first; true when a
    /// stop was asked.
    bool pauseUntilStop(u32 milliseconds) { return mStopSignal.wait(milliseconds) || isStopRequested(); }
    u32 getState();
    const char* getName() const { return mName.c_str(); }

private:
    static u32 entry(void* param);

    ZeCriticalSection mLock;  // guards the state and the stop flag
    ZeOsThread mThread;
    u32 mArgument = 0;
    ZeText mName;
    std::atomic<bool> mIsStopRequested = false;
    ZeEvent mStopSignal{true};  // set with the stop flag
    u32 mState = StateCreated;
    bool mIsResumed = false;                // the system thread is let run
    std::atomic<bool> mHasEntered = false;  // the system thread has reached the entry routine
};
