#include "ZeThread.h"

#include <pthread.h>
#include <time.h>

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
};

void release(ThreadBlock* block) {
    if (--block->mRefs == 0)
        delete block;
}

void* threadMain(void* param) {
    auto* block = static_cast<ThreadBlock*>(param);
    bool run = false;
    {
        std::unique_lock<std::mutex> lock(block->mLock);
        block->mResumed.wait(lock, [block] { return block->mIsResumed || block->mIsAbandoned; });
        run = block->mIsResumed;
    }
    const u32 code = run ? block->mpEntry(block->mpParam) : 0;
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
    auto* block = new ThreadBlock;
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
        delete block;
        return false;
    }
    mpHandle = block;
    return true;
}

void ZeOsThread::resume() {
    if (ThreadBlock* block = blockOf(mpHandle)) {
        std::lock_guard<std::mutex> lock(block->mLock);
        block->mIsResumed = true;
        block->mResumed.notify_all();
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
