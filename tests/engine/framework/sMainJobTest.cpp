/*
 * Checks the job dispatcher of sMain. addJob fills a list, and runJobs shares it among the frame
 * threads, the calling thread included, and returns when the jobs are done and the list is empty.
 * The jobs record how they were called in atomics, which the tests read after runJobs returns. The
 * later tests cover thread indices, the limits on the thread count, the lifetime of the global
 * pointer and the claim word that guards a thread's share.
 */
#include "FwTestMain.h"
#include "ZeAllocator.h"
#include "ZeOs.h"
#include "ZeRandom.h"
#include "ZeThread.h"
#include "cSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

struct JobRecord {
    std::atomic<u32> mRuns = 0;
    // Starts at -2 because -1 is the index of a thread outside the dispatch, so a job that never
    // ran can be told from both kinds of thread.
    std::atomic<s32> mThread = -2;
    std::atomic<uintptr_t> mArgument = 0;
    std::atomic<uintptr_t> mExtra = 0;
    std::atomic<bool> mSystemSwitch = false;
    std::atomic<bool> mHeapSwitch = false;
};

void recordJob(void* object, uintptr_t argument, uintptr_t extra) {
    auto* record = static_cast<JobRecord*>(object);
    // Counted rather than set, so a job that runs twice shows up as 2.
    ++record->mRuns;
    record->mThread = sMain::spInstance->getJobIndex();
    record->mArgument = argument;
    record->mExtra = extra;
    record->mSystemSwitch = cSystem::isLockSwitch();
    record->mHeapSwitch = ZeAllocator::isLockSwitch();
}

void zeroCpuid(u32, u32, sMain::CpuidRegs& out) { out = {}; }

void countJob(void* object, uintptr_t, uintptr_t) { ++*static_cast<std::atomic<u32>*>(object); }

/// Outlasts the main thread's spin when a job thread runs it.
void slowOffTheMainThreadJob(void* object, uintptr_t, uintptr_t) {
    // The main thread has index 0 and does not sleep, so it finishes its share early and has to
    // wait for the job threads.
    if (sMain::spInstance->getJobIndex() > 0)
        ZeOsThread::sleep(1);
    countJob(object, 0, 0);
}

}  // namespace

TEST(MainJobs, everyJobRunsExactlyOnceOnOneToEightThreadsForEveryKind) {
    FwTestMain main;
    // Thread arguments begin at 100 and job extras at 7000, so a mixed-up value cannot pass for
    // the right one.
    for (u32 i = 0; i < sMain::kJobThreadMax; ++i)
        main.setJobArgument(i, 100 + i);
    constexpr u32 kJobs = 500;
    for (u32 threads = 1; threads <= sMain::kJobThreadMax; ++threads) {
        // Kind 9, for example, calls kind 1 with static scheduling forced, so its jobs still get
        // the thread argument but must land on fixed threads.
        for (u32 kind = 0; kind < sMain::JobKindNum + sMain::JobStatic; ++kind) {
            // Kinds 8-11 stand for the dynamic kinds with static scheduling switched on.
            const bool forceStatic = kind >= sMain::JobKindNum;
            const u32 called = forceStatic ? kind - sMain::JobKindNum : kind;
            SCOPED_TRACE("threads " + std::to_string(threads) + " kind " + std::to_string(kind));
            main.setFrameThreads(threads);
            main.setStaticJobScheduling(forceStatic);
            std::vector<JobRecord> records(kJobs);
            for (u32 j = 0; j < kJobs; ++j)
                main.addJob(&records[j], recordJob, 7000 + j);
            main.runJobs(called);
            EXPECT_EQ(main.getJobNum(), 0u);
            u32 wrong = 0;
            for (u32 j = 0; j < kJobs; ++j) {
                // Bit 0 of the kind passes the thread's argument and bit 1 the job's extra;
                // without the bit the job gets 0. A static job 5 on three threads runs on thread 5
                // % 3 = 2, with 102 if bit 0 is set and 7005 if bit 1 is set.
                const JobRecord& r = records[j];
                const bool withArgument = (called & 1) != 0;
                const bool withExtra = (called & 2) != 0;
                const bool isStatic = forceStatic || called >= sMain::JobStatic;
                wrong += r.mRuns != 1 || r.mThread < 0 || r.mThread >= s32(threads) ||
                         r.mArgument != (withArgument ? 100u + r.mThread : 0u) ||
                         r.mExtra != (withExtra ? 7000u + j : 0u) ||
                         (isStatic && r.mThread != s32(j % threads));
            }
            EXPECT_EQ(wrong, 0u);
        }
    }
}

TEST(MainJobs, dispatchesBackToBackRunEveryJobExactlyOnce) {
    FwTestMain main;
    std::vector<std::atomic<u32>> runs(sMain::kJobMax);
    // A fixed seed repeats the same rounds in every run, so a failing round can be reproduced.
    ZeRandom random(17);
    for (u32 round = 0; round < 400; ++round) {
        const u32 threads = 1 + random.next() % sMain::kJobThreadMax;
        // The edge sizes: no job, fewer jobs than threads, one for each thread and a full list.
        const u32 counts[] = {0, 1, 2, threads, sMain::kJobMax};
        const u32 count = counts[random.next() % 5];
        const u32 kind = random.next() % sMain::JobKindNum;
        main.setFrameThreads(threads);
        for (std::atomic<u32>& run : runs)
            run = 0;
        for (u32 j = 0; j < count; ++j)
            main.addJob(&runs[j], countJob);
        main.runJobs(kind);
        u32 wrong = 0;
        // Slots past count are checked too: a 1 there would mean that a job from an earlier round
        // ran again.
        for (u32 j = 0; j < sMain::kJobMax; ++j)
            wrong += runs[j] != (j < count ? 1u : 0u);
        ASSERT_EQ(wrong, 0u) << "round " << round << ": " << count << " jobs of kind " << kind << " on "
                             << threads << " threads";
        // Now and then the threads outwait their spin and go to sleep before the next dispatch.
        if (round % 64 == 63)
            ZeOsThread::sleep(2);
    }
}

TEST(MainJobs, threadsAsleepBeforeADispatchAndTheMainThreadAsleepAfterItsShareAreWoken) {
    FwTestMain main;
    std::vector<std::atomic<u32>> runs(16);
    for (u32 round = 0; round < 24; ++round) {
        // Thread counts cycle through seven values and kinds through eight, so the pairing shifts:
        // round 0 has kind 0 on two threads, round 7 has kind 7 on two.
        const u32 threads = 2 + round % (sMain::kJobThreadMax - 1);
        const u32 kind = round % sMain::JobKindNum;
        main.setFrameThreads(threads);
        for (std::atomic<u32>& run : runs)
            run = 0;
        // Longer than the spin: every job thread has gone to sleep.
        ZeOsThread::sleep(2);
        for (std::atomic<u32>& run : runs)
            main.addJob(&run, slowOffTheMainThreadJob);
        main.runJobs(kind);
        u32 wrong = 0;
        for (const std::atomic<u32>& run : runs)
            wrong += run != 1u;
        ASSERT_EQ(wrong, 0u) << "round " << round << ": kind " << kind << " on " << threads << " threads";
    }
}

TEST(MainJobs, staticJobsGoToThreadsByIndexModuloTheThreadCount) {
    FwTestMain main;
    main.setFrameThreads(3);
    std::vector<JobRecord> records(7);
    for (JobRecord& record : records)
        main.addJob(&record, recordJob);
    main.runJobs(sMain::JobStatic);
    std::vector<s32> threads;
    for (const JobRecord& record : records)
        threads.push_back(record.mThread);
    EXPECT_EQ(threads, (std::vector<s32>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(MainJobs, theLockSwitchesAreOnOnlyWhileSeveralThreadsRun) {
    FwTestMain main;
    struct Case {
        u32 threads;
        u32 jobs;
        bool switched;
    };
    // A single job on four threads counts as single-threaded: it runs on thread 0 and the switches
    // stay off.
    for (const Case& c : {Case{1, 20, false}, Case{4, 20, true}, Case{4, 1, false}}) {
        SCOPED_TRACE(c.threads * 100 + c.jobs);
        main.setFrameThreads(c.threads);
        std::vector<JobRecord> records(c.jobs);
        for (JobRecord& record : records)
            main.addJob(&record, recordJob);
        main.runJobs(sMain::JobPlain);
        for (const JobRecord& record : records) {
            EXPECT_EQ(record.mSystemSwitch, c.switched);
            EXPECT_EQ(record.mHeapSwitch, c.switched);
            if (!c.switched) {
                EXPECT_EQ(record.mThread, 0);
            }
        }
        EXPECT_FALSE(cSystem::isLockSwitch());
        EXPECT_FALSE(ZeAllocator::isLockSwitch());
    }
}

TEST(MainJobs, anEmptyListWakesNoThread) {
    FwTestMain main;
    main.setFrameThreads(4);
    main.runJobs(sMain::JobPlain);
    EXPECT_TRUE(main.isJobThreadIdle());
}

TEST(MainJobs, jobIndexIsMinusOneOutsideTheDispatchThreads) {
    FwTestMain main;
    EXPECT_EQ(main.getJobIndex(), 0);
    s32 other = 0;
    // The index belongs to the calling thread, not to the object. The join makes the write to
    // other visible before it is checked.
    std::thread([&] { other = main.getJobIndex(); }).join();
    EXPECT_EQ(other, -1);
}

TEST(MainJobs, threadCountIsKeptBetweenOneAndTheProcessorCount) {
    FwTestMain main;
    // The last argument is the processor count that limits the thread count, so the results do not
    // depend on the machine running the test.
    main.detectProcessor(zeroCpuid, "", 4);
    struct Case {
        u32 requested;
        u32 expected;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{4, 4}, Case{12, 4}}) {
        main.setJobThreadNum(c.requested);
        EXPECT_EQ(main.getJobThreadNum(), c.expected) << c.requested;
    }
    main.detectProcessor(zeroCpuid, "", 16);
    main.setJobThreadNum(12);
    // With sixteen processors the limit is kJobThreadMax, so 12 becomes 8.
    EXPECT_EQ(main.getJobThreadNum(), 8u);
}

TEST(MainJobs, theMainSystemPointerFollowsItsLifetime) {
    EXPECT_EQ(sMain::spInstance, nullptr);
    {
        FwTestMain main;
        EXPECT_EQ(sMain::spInstance, &main);
        EXPECT_EQ(main.getMainThreadId(), zeOsThreadId());
    }
    EXPECT_EQ(sMain::spInstance, nullptr);
}

namespace {

// Makes the inherited claimDispatch callable from the test; no object of this type is created.
struct ClaimProbe : sMain {
    using sMain::claimDispatch;
};

}  // namespace

TEST(MainJobs, aThreadHeldUpPastALaterWithdrawalClaimsNothing) {
    sMain::JobThread record;
    // The dispatch number sits above the low four bits, so later words are larger: 0x14, 0x24,
    // 0x34. In the calls below a claim succeeds when its word is larger than mClaim, and the word
    // is then stored.
    const u32 first = 1u << 4 | 4, second = 2u << 4 | 4, third = 3u << 4 | 4;
    EXPECT_TRUE(ClaimProbe::claimDispatch(record, first));
    EXPECT_FALSE(ClaimProbe::claimDispatch(record, first)) << "a share is claimed once";
    // The main thread withdrew the share of the next dispatch while this thread was held up before claiming
    // the first one: the thread must not run the later dispatch's list under the first one's word.
    record.mClaim = second;
    EXPECT_FALSE(ClaimProbe::claimDispatch(record, first));
    // A refused claim must leave mClaim alone. Were it set back to first, the withdrawn second
    // share could be claimed after all.
    EXPECT_EQ(record.mClaim.load(), second);
    EXPECT_FALSE(ClaimProbe::claimDispatch(record, second)) << "withdrawn";
    EXPECT_TRUE(ClaimProbe::claimDispatch(record, third));
    EXPECT_EQ(record.mClaim.load(), third);
}
