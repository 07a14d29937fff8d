/*
 * Checks a thread's life from creation through running and suspension to its end, and the event
 * and system thread classes on their own. Small thread classes report what their run did through
 * atomics and events, which the test then reads. Each calls stop in its destructor, because run
 * may use members that are gone by the time the base class destructor begins. Where a test must
 * know that run has got going, it waits for an event that run sets or for a counter to move.
 */
#include "ZeThread.h"
#include "ZeEvent.h"

#include <gtest/gtest.h>

namespace {

// Records its run and then waits for the stop request, or returns at once when told to.
class RecordingThread : public ZeThread {
public:
    using ZeThread::ZeThread;
    ~RecordingThread() override { stop(); }

    void run(u32 argument) override {
        mArgument = argument;
        ++mRunCount;
        // Set after the argument and the count are stored, so a test that has waited for it can
        // read both.
        mStarted.set();
        while (mWaitForStop && !isStopRequested())
            ZeOsThread::sleep(1);
    }

    std::atomic<u32> mRunCount = 0;
    std::atomic<u32> mArgument = 0;
    std::atomic<bool> mWaitForStop = true;
    ZeEvent mStarted{true};
};

}  // namespace

namespace {

class CountingThread : public ZeThread {
public:
    // The count belongs to the caller, so it can still be read after the thread object is gone.
    explicit CountingThread(std::atomic<u32>& runs) : mRuns(runs) {}
    ~CountingThread() override { stop(); }
    void run(u32) override { ++mRuns; }

private:
    std::atomic<u32>& mRuns;
};

}  // namespace

TEST(Thread, aThreadThatNeverStartedEndsWithoutRunning) {
    std::atomic<u32> runs = 0;
    {
        // Destroyed without a start: the stop in the destructor has to end it without letting run
        // happen.
        CountingThread thread(runs);
        EXPECT_EQ(thread.getState(), ZeThread::StateCreated);
    }
    CountingThread stopped(runs);
    stopped.stop();
    EXPECT_EQ(stopped.getState(), ZeThread::StateFinished);
    EXPECT_EQ(runs, 0u);
}

TEST(Thread, startRunsTheWorkWithTheArgumentUntilStopped) {
    RecordingThread thread(0x4000, "Worker");
    EXPECT_STREQ(thread.getName(), "Worker");
    thread.setArgument(42);
    thread.start();
    ASSERT_TRUE(thread.mStarted.wait(5000));
    EXPECT_EQ(thread.getState(), ZeThread::StateRunning);
    EXPECT_EQ(thread.mArgument, 42u);
    thread.stop();
    EXPECT_TRUE(thread.isStopRequested());
    EXPECT_EQ(thread.getState(), ZeThread::StateFinished);
    EXPECT_EQ(thread.mRunCount, 1u);
}

TEST(Thread, aWorkThatReturnsLeavesTheThreadFinished) {
    RecordingThread thread;
    EXPECT_STREQ(thread.getName(), "ZeThread");
    // Has to be cleared before the start, or run could enter its loop and wait for a stop.
    thread.mWaitForStop = false;
    thread.start();
    ASSERT_TRUE(thread.mStarted.wait(5000));
    // mStarted is set inside run, before it returns, so the thread may not be finished yet.
    while (thread.getState() != ZeThread::StateFinished)
        ZeOsThread::sleep(1);
    thread.stop();
    EXPECT_EQ(thread.mRunCount, 1u);
}

namespace {

// Pauses briefly, then for good: only a stop ends the second pause.
class PausingThread : public ZeThread {
public:
    ~PausingThread() override { stop(); }
    void run(u32) override {
        // The result tells whether a stop ended the pause: false when the millisecond ran out,
        // true for the endless one.
        mIsShortPauseStopped = pauseUntilStop(1);
        mPaused.set();
        mIsEndlessPauseStopped = pauseUntilStop(ZeEvent::kInfinite);
    }

    // Both flags start at the opposite of the expected value, so a run that left one unwritten
    // fails the test.
    std::atomic<bool> mIsShortPauseStopped = true;
    std::atomic<bool> mIsEndlessPauseStopped = false;
    ZeEvent mPaused{true};
};

}  // namespace

TEST(Thread, aPauseLastsItsTimeUnlessAStopEndsItEarly) {
    PausingThread thread;
    thread.start();
    ASSERT_TRUE(thread.mPaused.wait(5000));
    // The stop may arrive before the endless pause has begun; a request already made has to end it
    // too.
    thread.stop();
    EXPECT_FALSE(thread.mIsShortPauseStopped);
    EXPECT_TRUE(thread.mIsEndlessPauseStopped);
    EXPECT_EQ(thread.getState(), ZeThread::StateFinished);
}

TEST(Thread, secondStopReturnsAtOnceAndStartAfterStopDoesNothing) {
    RecordingThread thread;
    thread.start();
    ASSERT_TRUE(thread.mStarted.wait(5000));
    thread.stop();
    thread.stop();
    thread.start();
    EXPECT_EQ(thread.getState(), ZeThread::StateFinished);
    EXPECT_EQ(thread.mRunCount, 1u);
}

TEST(Event, autoResetLetsOneWaitThroughPerSet) {
    ZeEvent event;
    EXPECT_FALSE(event.wait(0));
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, manualResetStaysSetUntilReset) {
    ZeEvent event(true, true);
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.wait(0));
    event.reset();
    EXPECT_FALSE(event.wait(10));
}

namespace {

// Sets its events from its own thread, one per millisecond.
class SignallingThread : public ZeThread {
public:
    // The array is kept by pointer, so it and its events must outlive the thread.
    SignallingThread(ZeEvent* const* events, u32 count) : mpEvents(events), mCount(count) {}
    ~SignallingThread() override { stop(); }
    void run(u32) override {
        for (u32 i = 0; i < mCount; ++i) {
            ZeOsThread::sleep(1);
            mpEvents[i]->set();
        }
    }

private:
    ZeEvent* const* mpEvents;
    u32 mCount;
};

}  // namespace

TEST(Event, waitAllReturnsOnceEveryEventIsSetFromAnotherThread) {
    ZeEvent first;
    ZeEvent second;
    ZeEvent* events[] = {&first, &second};
    SignallingThread signaller(events, 2);
    signaller.start();
    EXPECT_TRUE(ZeEvent::waitAll(events, 2, 5000));

    // The wait above used up both auto-reset events, so setting one of them again is not enough.
    first.set();
    EXPECT_FALSE(ZeEvent::waitAll(events, 2, 10));
    EXPECT_FALSE(ZeEvent::waitAll(events, 0, 0));
}

namespace {

u32 finishLate(void* param) {
    // The delay gives the test's wait(0) time to find the thread still running.
    ZeOsThread::sleep(30);
    static_cast<std::atomic<bool>*>(param)->store(true);
    return 7;
}

}  // namespace

TEST(OsThread, waitReturnsOnceTheThreadHasEnded) {
    ZeOsThread none;
    // With no thread created there is nothing to wait for, and the wait succeeds.
    EXPECT_TRUE(none.wait(0));

    std::atomic<bool> isFinished = false;
    ZeOsThread thread;
    ASSERT_TRUE(thread.createSuspended(finishLate, &isFinished, 0));
    thread.resume();
    EXPECT_FALSE(thread.wait(0));
    EXPECT_TRUE(thread.wait(ZeEvent::kInfinite));
    EXPECT_TRUE(isFinished);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.getExitCode(), 7u);
}

namespace {

// Counts its loops until the stop request.
class LoopingThread : public ZeThread {
public:
    ~LoopingThread() override { stop(); }
    void run(u32) override {
        while (!isStopRequested()) {
            ++mLoops;
            ZeOsThread::sleep(1);
        }
    }

    std::atomic<u32> mLoops = 0;
};

}  // namespace

TEST(Thread, aSuspendedThreadStandsStillResumesAndStillEndsOnStop) {
    LoopingThread thread;
    // A resume alone gets a thread going that was never started.
    thread.resume();
    // The limit of 2000 sleeps makes a thread that never runs fail the next check instead of
    // hanging the test.
    for (u32 i = 0; i < 2000 && thread.mLoops == 0; ++i)
        ZeOsThread::sleep(1);
    ASSERT_GT(thread.mLoops.load(), 0u);
    thread.suspend();
    thread.suspend();  // a second suspension changes nothing
    const u32 held = thread.mLoops;
    ZeOsThread::sleep(30);
    EXPECT_EQ(thread.mLoops.load(), held);  // held once the suspension returns
    // Suspensions are not counted, so one resume undoes both.
    thread.resume();
    for (u32 i = 0; i < 2000 && thread.mLoops == held; ++i)
        ZeOsThread::sleep(1);
    EXPECT_GT(thread.mLoops.load(), held);

    // A suspension asked for right after a resumption, before the thread has woken, still holds it.
    for (u32 i = 0; i < 500; ++i) {
        thread.suspend();
        thread.resume();
    }

    // Suspended, then stopped: the stop lets it run to its end.
    thread.suspend();
    // The stop has to wake the thread, since run must execute to see the request and return.
    thread.stop();
    EXPECT_EQ(thread.getState(), ZeThread::StateFinished);
}
