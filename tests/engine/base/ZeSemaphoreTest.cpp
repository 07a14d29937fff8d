/*
 * Checks named semaphores through several handles to one name: how they share a count, when the
 * name disappears, and how a blocked wait ends. Waits of 0 poll the count without blocking; the
 * blocking case needs a second thread, which reports its progress through two events.
 */
#include "ZeSemaphore.h"
#include "ZeEvent.h"
#include "ZeThread.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(Semaphore, handlesOfOneNameShareItsCountsUpToTheMaximum) {
    ZeSemaphore first;
    ASSERT_TRUE(first.create("ZeSemaphoreTest shared", 1, 1));
    ZeSemaphore second;
    ASSERT_TRUE(second.open("ZeSemaphoreTest shared"));
    ZeSemaphore again;
    ASSERT_TRUE(again.create("ZeSemaphoreTest shared", 1, 1)) << "creating an existing name opens it";

    EXPECT_TRUE(second.wait(0));
    EXPECT_FALSE(first.wait(0)) << "the one count is taken through another handle";
    EXPECT_FALSE(again.wait(10)) << "opening it again did not add a count";
    EXPECT_TRUE(first.release());
    EXPECT_FALSE(second.release()) << "a release past the maximum is refused";
    EXPECT_TRUE(again.wait(0));
    EXPECT_TRUE(again.release());
}

TEST(Semaphore, aNameIsGoneWithItsLastHandle) {
    ZeSemaphore missing;
    EXPECT_FALSE(missing.open("ZeSemaphoreTest never made"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_FALSE(missing.wait(0));
    EXPECT_FALSE(missing.release());
    {
        ZeSemaphore made;
        ASSERT_TRUE(made.create("ZeSemaphoreTest passing", 0, 2));
        EXPECT_TRUE(missing.open("ZeSemaphoreTest passing"));
        // Both handles must be gone before the last check: this one closes here and `made` at the
        // end of the block. Left open, it would keep the name alive and the final open would
        // succeed.
        missing.close();
    }
    EXPECT_FALSE(missing.open("ZeSemaphoreTest passing"));
}

namespace {

// Takes the semaphore without a time limit, then says so.
class TakingThread : public ZeThread {
public:
    // Stopping here, not in the base class, matters because run() uses the events and the flag,
    // which are destroyed before the base destructor starts.
    ~TakingThread() override { stop(); }

    void run(u32) override {
        ZeSemaphore semaphore;
        if (!semaphore.open("ZeSemaphoreTest waited"))
            return;
        // Set after the open succeeded and just before blocking. If the open fails, run() returns
        // without it and the test fails on its timed wait for mWaiting.
        mWaiting.set();
        // The result is stored before mDone is set, so a test that has seen mDone reads the final
        // value.
        mTaken = semaphore.wait();
        mDone.set();
    }

    ZeEvent mWaiting{true};
    ZeEvent mDone{true};
    std::atomic<bool> mTaken = false;
};

}  // namespace

TEST(Semaphore, aWaitWithoutLimitEndsWhenACountIsGivenBack) {
    ZeSemaphore semaphore;
    ASSERT_TRUE(semaphore.create("ZeSemaphoreTest waited", 1, 1));
    ASSERT_TRUE(semaphore.wait(0));
    TakingThread thread;
    thread.start();
    ASSERT_TRUE(thread.mWaiting.wait(10000));
    EXPECT_FALSE(thread.mDone.wait(50)) << "the count is still held";
    EXPECT_TRUE(semaphore.release());
    // The limit turns a wait that never wakes into a failed check instead of leaving the test
    // hanging here.
    EXPECT_TRUE(thread.mDone.wait(10000));
    EXPECT_TRUE(thread.mTaken);
}
