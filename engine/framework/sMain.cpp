#include "sMain.h"

#include "FwOs.h"
#include "ZeAllocator.h"
#include "ZeError.h"
#include "ZeOs.h"
#include "ZeProperty.h"
#include "ZeSerializer.h"
#include "ZeStream.h"
#include "cAppRenderer.h"
#include "sApp.h"
#include "sAppItem.h"

#include <algorithm>
#include <cpuid.h>
#include <cstdio>
#include <cstring>
#include <immintrin.h>

ZE_CLASS_DEFINE(sMain, cSystem, Static)

sMain* sMain::spInstance = nullptr;

namespace {

void hostCpuid(u32 leaf, u32 subLeaf, sMain::CpuidRegs& out) {
    __cpuid_count(leaf, subLeaf, out.mEax, out.mEbx, out.mEcx, out.mEdx);
}

bool bit(u32 word, u32 index) { return ((word >> index) & 1) != 0; }

constexpr u64 kTimerWrap = 0x00FFFFFFFFFFFFFFull;

constexpr u32 kDispatchThreadMask = 0xF;  // low bits of a dispatch word: the threads taking part
constexpr u32 kSpinCheck = 32;            // pauses between two clock readings while spinning
// A dynamic dispatch gives every thread about this many runs, so that the last runs still balance the
// threads while one interlocked add serves many small jobs.
constexpr u32 kRunsPerThread = 16;
constexpr u32 kRunMax = 32;

constexpr char kSceneDocument[] = "Corvane Scene 1.0";
constexpr char kConfigDocument[] = "Corvane Config 1.0";

}  // namespace

sMain::sMain() {
    spInstance = this;
    ZeClassInfo::top().sortChildren();
    char name[256];
    fwOsProcessorName(name, sizeof(name));
    detectProcessor(hostCpuid, name, fwOsLogicalProcessorCount());
    mMainThreadId = zeOsThreadId();
    mJobThreadNum = mCPULogicalProcessorNum < kJobThreadMax ? mCPULogicalProcessorNum : kJobThreadMax;
    mJobThreadNumFrame = mJobThreadNum;
    mClock.mFrequency = fwOsCounterFrequency();
    mClock.mSecondsPerTick = f32(1.0 / f64(mClock.mFrequency));
    mClock.mCounterNow = fwOsCounter();
    mClock.mCounterLast = mClock.mCounterNow;
    mJobSpinTicks = std::max<u64>(1, mClock.mFrequency * kJobSpinMicroseconds / 1000000);
    createJobThreads();
    if (sApp* app = sApp::spInstance) {
        char variant[sApp::kVariantMax];
        makeCpuVariant(variant, sizeof(variant));
        app->setSectionVariant(variant, sApp::SectionCpu);
        const ZeProperty jobThread("JobThread", ZeProperty::TypeU32, ZeProperty::FlagAccessor, this,
                                   zePropertyGetter<&sMain::getJobThreadNum>,
                                   zePropertySetter<&sMain::setJobThreadNum>);
        if (sApp::Item* item = app->addItem(jobThread, sApp::Item::KindInteger, sApp::SectionCpu))
            item->setRange(1, s32(mCPULogicalProcessorNum));
    }
}

sMain::~sMain() {
    stopJobThreads();
    if (spInstance == this)
        spInstance = nullptr;
}

void sMain::move() {
    mJobThreadNumFrame = mJobThreadNum;
    if (mPause && mStepFrame != 0)
        --mStepFrame;
    else
        mStepFrame = 0;
    measureRate();

    const u64 frequency = readFrequency();
    u64 now = readCounter();
    if (mClockLast == 0 || mClockLast > now)
        mClockLast = now;
    if (mTimerLast == 0)
        mTimerLast = now;
    if (now > mTimerLast)
        mTimer += (now - mTimerLast) * 1000 / frequency;
    mTimerLast = now;
    if (mTimer > kTimerWrap)
        mTimer -= kTimerWrap;
    mFrameTimer = u32(u64(s32(mFps)) * mTimer / 1000);
    advanceFrameClock(now);

    if (mFrameWait) {
        // With VSYNC on (and a rate of at least 20) presenting paces the frames.
        const cAppRenderer* renderer = cAppRenderer::spInstance;
        const bool vsync = renderer && renderer->isVSync();
        while ((!vsync || mFps < 20.0f) && mFrameClock < mFrameDone) {
            sleepFor(1);
            advanceFrameClock(readCounter());
        }
        mFrameDone += frequency;
        mDeltaTime = 1.0f;
        if (mFrameClock > mFrameDone)
            mFrameClock = mFrameDone;
    } else {
        const f32 shortest = mFps / mMaxFps;
        auto elapsed = [&] { return f32(f64(s64(mFrameClock - mFrameDone)) / f64(frequency)); };
        mDeltaTime = elapsed();
        const f32 waitMs = (shortest - mDeltaTime) * 1000.0f / mFps;
        if (waitMs >= 2.0f)
            sleepFor(u32(waitMs) - 1);
        while (mDeltaTime < shortest) {
            advanceFrameClock(readCounter());
            mDeltaTime = elapsed();
        }
        if (mDeltaTime < 0.0f)
            mDeltaTime = 0.0f;
        if (mDeltaTime > mDeltaTimeBorder) {
            mDelayFrame += mDeltaTime - 1.0f;
            mDeltaTime = 1.0f;
            mFrameDone = mFrameClock;
        }
        if (mDeltaTime > mDeltaTimeLimite)
            mDeltaTime = mDeltaTimeLimite;
        mFrameDone += u64(f64(mDeltaTime) * f64(frequency));
    }
    mDeltaTime *= mSpeed;
}

void sMain::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    constexpr u16 kKind01 = P::FlagKind1 | P::FlagKind2;
    list.addGroup(this, "Frame");
    list.add(P("mFps", P::TypeF32, kKind01, this, &mFps));
    list.add(P("mActualFps", P::TypeF32, P::FlagReadOnly, this, &mActualFps));
    list.add(P("mMaxFps", P::TypeF32, kKind01, this, &mMaxFps));
    list.add(P("mTimer", P::TypeU64, P::FlagReadOnly | P::FlagNoWrite, this, &mTimer));
    list.add(P("mFrameTimer", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mFrameTimer));
    list.add(P("mFrameWait", P::TypeBool, kKind01, this, &mFrameWait));
    list.add(P("mDeltaTime", P::TypeF32, P::FlagReadOnly, this, &mDeltaTime));
    list.add(P("mDeltaTimeLimite", P::TypeF32, P::FlagNoWrite, this, &mDeltaTimeLimite));
    list.add(P("mDeltaTimeBorder", P::TypeF32, P::FlagNoWrite, this, &mDeltaTimeBorder));
    list.add(P("mDelayFrame", P::TypeF32, P::FlagReadOnly, this, &mDelayFrame));
    list.add(P("mSpeed", P::TypeF32, kKind01, this, &mSpeed));
    list.add(P("mPause", P::TypeBool, 0, this, &mPause));
    list.addGroup(this, "System", P::FlagNoWrite);
    list.add(P("mJobThreadNum", P::TypeU32, P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&sMain::getJobThreadNum>, zePropertySetter<&sMain::setJobThreadNum>));
    list.add(P("mStaticJobScheduling", P::TypeBool, 0, this, &mStaticJobScheduling));
    list.add(P("mBuildVersion", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite, this,
               const_cast<const char**>(&spBuildVersion)));
    list.add(P("mCPUCaps", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mCPUCaps));
    list.add(P("mCPUCoreNum", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this, &mCPUCoreNum));
    list.add(P("mCPULogicalProcessorNum", P::TypeU32, P::FlagReadOnly | P::FlagNoWrite, this,
               &mCPULogicalProcessorNum));
    list.addGroupEnd(this);
}

void sMain::registerSystemMenu(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mPause", P::TypeBool, 0, this, &mPause));
    list.add(P("Skip", P::TypeEvent, P::FlagNoWrite | 0x08, this,
               [](ZeObject* owner, u32) { static_cast<sMain*>(owner)->skipFrame(); }));
    if (sApp::spInstance)
        sApp::spInstance->registerSystemMenu(list);
    list.add(P("Exit", P::TypeEvent, P::FlagNoWrite | 0x08, this,
               [](ZeObject* owner, u32) { static_cast<sMain*>(owner)->requestExit(); }));
}

bool sMain::saveScene(ZeStream& stream) {
    return ZeSerializer().saveXml(stream, kSceneDocument, this, ZeSerializer::KindDefault);
}

bool sMain::loadScene(ZeStream& stream) {
    return stream.isReadable() &&
           ZeSerializer().loadXml(stream, kSceneDocument, this, ZeSerializer::KindDefault) != nullptr;
}

bool sMain::saveConfig(ZeStream& stream) {
    return ZeSerializer().saveXml(stream, kConfigDocument, this, ZeSerializer::KindConfig);
}

bool sMain::loadConfig(ZeStream& stream) {
    return stream.isReadable() &&
           ZeSerializer().loadXml(stream, kConfigDocument, this, ZeSerializer::KindConfig) != nullptr;
}

void sMain::requestExit() {
    mIsExit = 1;
    fwOsSendDestroy(sApp::spMainWindow);
}

void sMain::jobThreadMain(JobThread& record) {
    record.mThreadId = zeOsThreadId();
    u32 seen = mJobSignal.mDispatch.load(std::memory_order_acquire);
    record.mDone.set();
    for (;;) {
        seen = waitForDispatch(record, seen);
        if (mIsJobThreadQuit)
            return;
        // The main thread withdraws the share of a thread that comes too late to find a job; a thread held
        // up past a later withdrawal finds that later word and claims nothing either.
        if (!claimDispatch(record, seen))
            continue;
        runJobList(record);
        // The count ends the main thread's spin; the main thread is woken only when it went to sleep on
        // this very dispatch.
        mJobSignal.mDoneNum.fetch_add(1);
        record.mDoneDispatch.store(seen);
        u32 waited = seen;
        if (record.mWaitedFor.compare_exchange_strong(waited, 0))
            zeOsWake(record.mWaitedFor);
    }
}

bool sMain::claimDispatch(JobThread& record, u32 word) {
    u32 claimed = record.mClaim.load();
    do {
        if (s32(claimed - word) >= 0 && claimed != 0)
            return false;
    } while (!record.mClaim.compare_exchange_weak(claimed, word));
    return true;
}

u32 sMain::waitForDispatch(JobThread& record, u32 seen) {
    const auto takesPart = [&](u32 word) { return (word & kDispatchThreadMask) > record.mIndex; };
    for (;;) {
        const u64 deadline = fwOsCounter() + mJobSpinTicks;
        for (u32 spin = 1;; ++spin) {
            const u32 word = mJobSignal.mDispatch.load(std::memory_order_acquire);
            if (word != seen) {
                if (takesPart(word))
                    return word;
                seen = word;
            }
            _mm_pause();
            if (spin % kSpinCheck == 0 && fwOsCounter() > deadline)
                break;
        }
        // Announce the sleep, then look once more: a dispatch published before the announcement was seen
        // by no waker, one published after it finds the announcement and wakes it.
        u64 sleep = u64(seen) << 1 | 1;
        record.mSleep.store(sleep);
        const u32 word = mJobSignal.mDispatch.load();
        if (word != seen && takesPart(word)) {
            // Withdrawn here or by the dispatcher, whose wake-up then finds nobody asleep.
            record.mSleep.compare_exchange_strong(sleep, 0);
            return word;
        }
        // The dispatcher clears the announcement before it wakes the thread, which then looks at the
        // dispatch word again: a held-up thread may wake when the dispatch that woke it is over and a
        // later one leaves it out.
        while (record.mSleep.load() == sleep)
            zeOsWaitWhile(record.mSleep, sleep);
    }
}

void sMain::startDispatch(u32 threads) {
    const u32 word = ++mJobSerial << 4 | threads;
    mJobSignal.mDispatch.store(word);
    for (u32 i = 1; i < threads && i < kJobThreadMax; ++i) {
        JobThread& record = mJobThread[i];
        if (!record.mIsEnabled)
            continue;
        // A thread that already took this dispatch (while this thread was held up) and went back to
        // sleep is left asleep.
        u64 sleep = record.mSleep.load();
        while (sleep && sleep >> 1 != word) {
            if (record.mSleep.compare_exchange_weak(sleep, 0)) {
                zeOsWake(record.mSleep);
                break;
            }
        }
    }
}

void sMain::waitForJobThreads(u32 word) {
    // Every job of a dynamic kind is taken once the calling thread's share ends: a thread that has not
    // claimed its share yet would find none, so the claim is withdrawn instead of waited for.
    const bool dynamic = mJobKind < JobStatic;
    JobThread* waited[kJobThreadMax];
    u32 waitedNum = 0;
    for (u32 i = 1; i < (word & kDispatchThreadMask) && i < kJobThreadMax; ++i) {
        JobThread& record = mJobThread[i];
        if (!record.mIsEnabled || (dynamic && record.mClaim.exchange(word) != word))
            continue;
        waited[waitedNum++] = &record;
    }
    mJobDoneTarget += waitedNum;
    const u64 deadline = fwOsCounter() + mJobSpinTicks;
    // The count runs on over all dispatches, so it needs no reset between two.
    for (u32 spin = 1; s32(mJobSignal.mDoneNum.load(std::memory_order_acquire) - mJobDoneTarget) < 0;
         ++spin) {
        _mm_pause();
        if (spin % kSpinCheck != 0 || fwOsCounter() <= deadline)
            continue;
        // Same hand-over as the start: a thread that finishes after the word is set clears it and wakes
        // this one.
        for (u32 i = 0; i < waitedNum; ++i) {
            JobThread& record = *waited[i];
            record.mWaitedFor.store(word);
            u32 expected = word;
            if (record.mDoneDispatch.load() == word)
                record.mWaitedFor.compare_exchange_strong(expected, 0);
            while (record.mWaitedFor.load() == word)
                zeOsWaitWhile(record.mWaitedFor, word);
        }
        return;
    }
}

void sMain::setFrameWait(bool on) {
    mFrameWait = on;
    resetFrameTiming();
}

void sMain::resetFrameTiming() {
    mFrameDone = mFrameClock;
    mDeltaTime = 1.0f;
    mClockLast = 0;
    mDelayFrame = 0.0f;
}

void sMain::setHeapsThreadSafe() {
    static const char* const kNames[] = {"Resource", "System", "Temp", "Array"};
    const u32 count = ZeAllocator::getListCount();
    for (u32 i = 0; i < count; ++i) {
        ZeAllocator* allocator = ZeAllocator::getListEntry(i);
        if (!allocator || !allocator->getName())
            continue;
        for (const char* name : kNames) {
            if (std::strcmp(allocator->getName(), name) == 0)
                allocator->setAttr(allocator->getAttr() | ZeAllocator::AttrLock);
        }
    }
}

void sMain::addJob(void* object, JobRoutine routine, uintptr_t extra) {
    if (mJobNum >= kJobMax)
        fatalError("sMain: more than %u jobs in one dispatch.\n", kJobMax);
    mJobList[mJobNum++] = Job{object, routine, extra};
}

void sMain::runJobs(u32 kind) {
    if (mJobNum == 0)
        return;
    startJobThreads();
    if (mJobNum == 1 || mJobThreadNumFrame <= 1) {
        runJobsHere(kind);
        return;
    }
    beginJobs(kind);
    cSystem::setLockSwitch(true);
    ZeAllocator::setLockSwitch(true);
    mJobRun = std::clamp(mJobNum / (mJobThreadNumFrame * kRunsPerThread), 1u, kRunMax);
    startDispatch(std::min(mJobThreadNumFrame, kJobThreadMax));
    runJobList(mJobThread[0]);
    waitForJobThreads(mJobSignal.mDispatch.load(std::memory_order_relaxed));
    cSystem::setLockSwitch(false);
    ZeAllocator::setLockSwitch(false);
    mJobNum = 0;
}

void sMain::runJobsHere(u32 kind) {
    // With a frame of one thread a static kind runs every job, and a dynamic kind takes the whole list
    // with one interlocked add.
    beginJobs(kind);
    const u32 threads = mJobThreadNumFrame;
    mJobThreadNumFrame = 1;
    mJobRun = std::max(mJobNum, 1u);
    runJobList(mJobThread[0]);
    mJobThreadNumFrame = threads;
    mJobNum = 0;
}

void sMain::beginJobs(u32 kind) {
    mJobNext = 0;
    mJobKind = (mStaticJobScheduling && kind < JobStatic) ? kind + JobStatic : kind % JobKindNum;
}

s32 sMain::getJobIndex() const {
    const u32 id = zeOsThreadId();
    for (u32 i = 0; i < kJobThreadMax; ++i) {
        if (mJobThread[i].mThreadId == id)
            return s32(i);
    }
    return -1;
}

void sMain::setJobThreadNum(u32 count) {
    if (count == 0)
        count = 1;
    if (count > kJobThreadMax)
        count = kJobThreadMax;
    if (count > mCPULogicalProcessorNum)
        count = mCPULogicalProcessorNum;
    mJobThreadNum = count;
}

void sMain::detectProcessor(CpuidFunc cpuid, const char* registryName, u32 logicalNum) {
    mCPUCaps = 0;
    mCPUCoreNum = 1;
    mIsHyperThreading = 0;
    // Leading spaces dropped, runs of spaces reduced to one.
    u32 length = 0;
    for (const char* c = registryName ? registryName : ""; *c && length < sizeof(mCPUName) - 1; ++c) {
        if (*c == ' ' && (length == 0 || mCPUName[length - 1] == ' '))
            continue;
        mCPUName[length++] = *c;
    }
    mCPUName[length] = 0;
    mCPULogicalProcessorNum = logicalNum ? logicalNum : 1;

    CpuidRegs regs;
    cpuid(0, 0, regs);
    const u32 maxLeaf = regs.mEax;
    char vendor[13] = {};
    std::memcpy(vendor, &regs.mEbx, 4);
    std::memcpy(vendor + 4, &regs.mEdx, 4);
    std::memcpy(vendor + 8, &regs.mEcx, 4);

    u32 logicalPerPackage = 1;
    u32 coresPerPackage = 1;
    if (maxLeaf >= 1) {
        cpuid(1, 0, regs);
        if (bit(regs.mEdx, 23))
            mCPUCaps |= CapMmx;
        if (bit(regs.mEdx, 25)) {
            mCPUCaps |= CapSse;
            if (bit(regs.mEdx, 26)) {
                mCPUCaps |= CapSse2;
                if (bit(regs.mEcx, 0))
                    mCPUCaps |= CapSse3;
            }
        }
        if (bit(regs.mEdx, 28)) {
            mIsHyperThreading = 1;
            logicalPerPackage = (regs.mEbx >> 16) & 0xFF;
        }
    }
    if (std::strcmp(vendor, "GenuineIntel") == 0) {
        if (maxLeaf >= 4) {
            cpuid(4, 0, regs);
            coresPerPackage = (regs.mEax >> 26) + 1;
        }
    } else if (std::strcmp(vendor, "AuthenticAMD") == 0) {
        cpuid(0x80000000u, 0, regs);
        const u32 maxExtended = regs.mEax;
        if (maxExtended != 0) {
            CpuidRegs extended;
            cpuid(0x80000001u, 0, extended);
            if (bit(extended.mEdx, 23))
                mCPUCaps |= CapMmx;
            if (bit(extended.mEdx, 22))
                mCPUCaps |= CapMmxExt;
            if (bit(extended.mEdx, 31)) {
                mCPUCaps |= Cap3DNow;
                if (bit(extended.mEdx, 30))
                    mCPUCaps |= Cap3DNowExt;
            }
            if (maxExtended >= 0x80000008u) {
                cpuid(0x80000008u, 0, regs);
                coresPerPackage = (regs.mEcx & 0xFF) + 1;
                if (bit(extended.mEcx, 0))
                    logicalPerPackage = coresPerPackage;
            }
        }
    }
    // A package count of 0 would divide by zero below; such a reading says nothing.
    if (logicalPerPackage == 0)
        logicalPerPackage = 1;
    if (logicalPerPackage == mCPULogicalProcessorNum)
        mCPUCoreNum = coresPerPackage;
    else if (mCPULogicalProcessorNum % logicalPerPackage == 0)
        mCPUCoreNum = mCPULogicalProcessorNum / logicalPerPackage * coresPerPackage;
}

void sMain::makeCpuVariant(char* buffer, u32 size) const {
    const char* label = "";
    switch (mCPULogicalProcessorNum) {
    case 1:
        label = " Single";
        break;
    case 2:
        label = " Dual";
        break;
    case 4:
        label = " Quad";
        break;
    case 8:
        label = " Oct";
        break;
    default:
        break;
    }
    std::snprintf(buffer, size, "%s%s%s", mCPUName, label, mIsHyperThreading ? " HT" : "");
}

u64 sMain::readCounter() const { return fwOsCounter(); }

u64 sMain::readFrequency() const { return fwOsCounterFrequency(); }

void sMain::sleepFor(u32 milliseconds) { ZeOsThread::sleep(milliseconds); }

void sMain::advanceFrameClock(u64 now) {
    if (now > mClockLast)
        mFrameClock += u64(f64(now - mClockLast) * f64(mFps));
    mClockLast = now;
}

void sMain::measureRate() {
    FrameClock& clock = mClock;
    clock.mCounterNow = readCounter();
    clock.mTicks = clock.mCounterNow > clock.mCounterLast ? clock.mCounterNow - clock.mCounterLast : 0;
    clock.mTicksCopy = clock.mTicks;
    clock.mCounterLast = clock.mCounterNow;
    clock.mTotalTicks += clock.mTicks;
    clock.mInterval = f32(f64(clock.mTicks) * clock.mSecondsPerTick);
    clock.mIntervalCopy = clock.mInterval;
    clock.mTotal = f32(f64(clock.mTotalTicks) * clock.mSecondsPerTick);
    clock.mNow = clock.mTotal;
    ++clock.mFrames;
    if (clock.mNow - clock.mRateTime > 1.0f) {
        clock.mRate = f32(clock.mFrames) / (clock.mNow - clock.mRateTime);
        clock.mRateTime = clock.mNow;
        clock.mFrames = 0;
    }
    mActualFps = clock.mRate;
}

void sMain::createJobThreads() {
    mJobThread[0].mThreadId = mMainThreadId;
    for (u32 i = 0; i < kJobThreadMax; ++i) {
        JobThread& record = mJobThread[i];
        record.mIndex = i;
        record.mpMain = this;
        record.mIsEnabled = 1;
    }
    // Each job thread keeps processors of its own: every eighth one, the first left to the main thread.
    // A thread woken by the system is otherwise often put where its waker ran, beside another job
    // thread, and a dispatch's static shares then wait for each other there while other processors
    // stand idle.
    for (u32 i = 1; i < kJobThreadMax; ++i) {
        if (mJobThread[i].mThread.createSuspended(jobThreadEntry, &mJobThread[i], 0))
            mJobThread[i].mThread.setProcessors(i, kJobThreadMax);
        else
            mJobThread[i].mIsEnabled = 0;
    }
    mIsJobThreadIdle = 1;
}

void sMain::startJobThreads() {
    if (!mIsJobThreadIdle)
        return;
    mIsJobThreadIdle = 0;
    // All are let go before the first is waited for: they start side by side.
    for (u32 i = 1; i < kJobThreadMax; ++i) {
        if (mJobThread[i].mIsEnabled)
            mJobThread[i].mThread.resume();
    }
    for (u32 i = 1; i < kJobThreadMax; ++i) {
        if (mJobThread[i].mIsEnabled)
            mJobThread[i].mDone.wait();
    }
}

void sMain::stopJobThreads() {
    // The threads wait for a dispatch; they see the quit request in the next one and end before the
    // records go.
    startJobThreads();
    mIsJobThreadQuit = true;
    startDispatch(kJobThreadMax);
    for (u32 i = 1; i < kJobThreadMax; ++i)
        mJobThread[i].mThread.wait(ZeEvent::kInfinite);
}

void sMain::runJobList(JobThread& record) {
    const u32 kind = mJobKind;
    const u32 jobNum = mJobNum;
    const uintptr_t argument = (kind & 1) ? record.mArgument : 0;
    const bool hasExtra = (kind & 2) != 0;
    const auto run = [&](u32 j) {
        const Job& job = mJobList[j];
        job.mpRoutine(job.mpObject, argument, hasExtra ? job.mExtra : 0);
    };
    if (kind < JobStatic) {
        // One interlocked add takes a run of consecutive jobs.
        const u32 length = mJobRun;
        for (;;) {
            const u32 first = mJobNext.fetch_add(length);
            if (first >= jobNum)
                break;
            const u32 end = std::min(first + length, jobNum);
            for (u32 j = first; j < end; ++j)
                run(j);
        }
    } else {
        for (u32 j = record.mIndex; j < jobNum; j += mJobThreadNumFrame)
            run(j);
    }
}

u32 sMain::jobThreadEntry(void* param) {
    auto* record = static_cast<JobThread*>(param);
    record->mpMain->jobThreadMain(*record);
    return 0;
}
