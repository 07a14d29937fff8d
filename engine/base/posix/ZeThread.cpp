#include "ZeThread.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Shared by the handle and the thread: the thread may outlive its handle, as a system thread does.
struct ThreadBlock {
    std::mutex mLock;
    std::condition_variable mResumed;
    std::condition_variable mEnded;
    bool mIsResumed = false;
    bool mIsAbandoned = false;  // closed before it was resumed: it ends without running
    std::atomic<bool> mIsRunning = true;
    u32 mExitCode = 0;
    std::atomic<int> mRefs = 2;
    ZeOsThread::Entry mpEntry = nullptr;
    void* mpParam = nullptr;
    pthread_t mThread = {};
    std::atomic<bool> mIsHeld = false;   // a suspension is asked for
    std::atomic<u32> mHoldAsked = 0;     // suspensions asked for so far
    std::atomic<u32> mHoldStanding = 0;  // the last of them the thread stands still for
    sem_t mHeldSignal;                   // posted by the thread whenever it stands still for a new one
};

// A suspension is a signal whose handler stands still, with every other signal blocked, until the release
// signal finds the hold cleared. Both are real-time signals, which the sanitizers and the fuzzer leave alone.
int holdSignal() { return SIGRTMIN + 4; }
int releaseSignal() { return SIGRTMIN + 5; }

thread_local ThreadBlock* tpBlock = nullptr;

void onHold(int) {
    const int saved = errno;
    ThreadBlock* block = tpBlock;
    if (block) {
        sigset_t wait;
        sigfillset(&wait);
        sigdelset(&wait, releaseSignal());
        // A suspension asked for while the thread still stands here for the previous one (released but not
        // yet awake) is acknowledged here too; its own signal then finds the hold cleared and returns.
        while (block->mIsHeld) {
            const u32 asked = block->mHoldAsked;
            if (block->mHoldStanding != asked) {
                block->mHoldStanding = asked;
                sem_post(&block->mHeldSignal);
            }
            sigsuspend(&wait);
        }
    }
    errno = saved;
}

void onRelease(int) {}

void installHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        action.sa_handler = onRelease;
        sigaction(releaseSignal(), &action, nullptr);
        // The release stays pending until the handler waits for it.
        sigaddset(&action.sa_mask, releaseSignal());
        action.sa_handler = onHold;
        sigaction(holdSignal(), &action, nullptr);
    });
}

void release(ThreadBlock* block) {
    if (--block->mRefs == 0) {
        sem_destroy(&block->mHeldSignal);
        delete block;
    }
}

void* threadMain(void* param) {
    auto* block = static_cast<ThreadBlock*>(param);
    tpBlock = block;
    bool run = false;
    {
        std::unique_lock<std::mutex> lock(block->mLock);
        block->mResumed.wait(lock, [block] { return block->mIsResumed || block->mIsAbandoned; });
        run = block->mIsResumed;
    }
    const u32 code = run ? block->mpEntry(block->mpParam) : 0;
    // An ending thread is no longer held: a suspension asked for now finds it ended.
    sigset_t hold;
    sigemptyset(&hold);
    sigaddset(&hold, holdSignal());
    pthread_sigmask(SIG_BLOCK, &hold, nullptr);
    {
        std::lock_guard<std::mutex> lock(block->mLock);
        block->mExitCode = code;
        block->mIsRunning = false;
        block->mEnded.notify_all();
    }
    release(block);
    return nullptr;
}

ThreadBlock* blockOf(void* handle) { return static_cast<ThreadBlock*>(handle); }

}  // namespace

bool ZeOsThread::createSuspended(Entry entry, void* param, u32 stackSize) {
    close();
    mpEntry = entry;
    mpParam = param;
    installHandlers();
    auto* block = new ThreadBlock;
    sem_init(&block->mHeldSignal, 0, 0);
    block->mpEntry = entry;
    block->mpParam = param;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    size_t defaultSize = 0;
    pthread_attr_getstacksize(&attr, &defaultSize);
    if (stackSize > defaultSize)
        pthread_attr_setstacksize(&attr, stackSize);
    pthread_t thread;
    const bool created = pthread_create(&thread, &attr, threadMain, block) == 0;
    pthread_attr_destroy(&attr);
    if (!created) {
        sem_destroy(&block->mHeldSignal);
        delete block;
        return false;
    }
    block->mThread = thread;
    mpHandle = block;
    return true;
}

void ZeOsThread::resume() {
    if (ThreadBlock* block = blockOf(mpHandle)) {
        if (block->mIsHeld.exchange(false)) {
            pthread_kill(block->mThread, releaseSignal());
            return;
        }
        std::lock_guard<std::mutex> lock(block->mLock);
        block->mIsResumed = true;
        block->mResumed.notify_all();
    }
}

void ZeOsThread::suspend() {
    ThreadBlock* block = blockOf(mpHandle);
    if (!block || block->mIsHeld)
        return;
    const u32 asked = ++block->mHoldAsked;
    block->mIsHeld = true;
    if (!block->mIsRunning || pthread_kill(block->mThread, holdSignal()) != 0) {
        block->mIsHeld = false;
        return;
    }
    // Returns once the thread stands still, as reading a suspended thread's context does on Windows, or
    // once it has ended.
    for (;;) {
        timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_nsec += 1000000;
        if (deadline.tv_nsec >= 1000000000) {
            deadline.tv_nsec -= 1000000000;
            ++deadline.tv_sec;
        }
        sem_timedwait(&block->mHeldSignal, &deadline);
        if (s32(block->mHoldStanding - asked) >= 0)
            return;
        if (!block->mIsRunning) {
            block->mIsHeld = false;
            return;
        }
    }
}

bool ZeOsThread::isRunning() const { return mpHandle && blockOf(mpHandle)->mIsRunning; }

bool ZeOsThread::wait(u32 milliseconds) {
    ThreadBlock* block = blockOf(mpHandle);
    if (!block)
        return true;
    std::unique_lock<std::mutex> lock(block->mLock);
    const auto ended = [block] { return !block->mIsRunning; };
    if (milliseconds == 0xFFFFFFFFu) {
        block->mEnded.wait(lock, ended);
        return true;
    }
    return block->mEnded.wait_for(lock, std::chrono::milliseconds(milliseconds), ended);
}

u32 ZeOsThread::getExitCode() const {
    ThreadBlock* block = blockOf(mpHandle);
    if (!block)
        return 0;
    std::lock_guard<std::mutex> lock(block->mLock);
    return block->mIsRunning ? 0 : block->mExitCode;
}

void ZeOsThread::setPriority(ZeThreadPriority) {}

void ZeOsThread::setIdealProcessor(u32) {}

void ZeOsThread::setProcessors(u32, u32) {}

void ZeOsThread::close() {
    if (ThreadBlock* block = blockOf(mpHandle)) {
        {
            std::lock_guard<std::mutex> lock(block->mLock);
            block->mIsAbandoned = true;
            block->mResumed.notify_all();
        }
        release(block);
    }
    mpHandle = nullptr;
}

void ZeOsThread::sleep(u32 milliseconds) {
    timespec time{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&time, &time) != 0) {
    }
}
