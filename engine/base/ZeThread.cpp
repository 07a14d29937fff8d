#include "ZeThread.h"

ZeThread::ZeThread(u32 stackSize, const char* name) : mName(name ? name : "ZeThread") {
    mThread.createSuspended(entry, this, stackSize);
}

ZeThread::~ZeThread() { stop(); }

void ZeThread::run(u32) {}

void ZeThread::start() {
    ZeScopedLock lock(mLock);
    if (mState != StateCreated)
        return;
    mState = StateRunning;
    mIsResumed = true;
    mThread.resume();
}

void ZeThread::resume() {
    ZeScopedLock lock(mLock);
    if (mIsResumed)
        return;
    mIsResumed = true;
    mThread.resume();
}

void ZeThread::suspend() {
    // A thread still starting inside the system holds the system's loader lock: held there, it would hold
    // up every thread that starts or ends. It is let reach its own code first.
    for (;;) {
        {
            ZeScopedLock lock(mLock);
            if (!mIsResumed)
                return;
            if (mHasEntered || !mThread.isRunning()) {
                mIsResumed = false;
                mThread.suspend();
                return;
            }
        }
        ZeOsThread::sleep(1);
    }
}

void ZeThread::stop() {
    {
        ZeScopedLock lock(mLock);
        if (mIsStopRequested)
            return;
        mIsStopRequested = true;
        mStopSignal.set();
        // A thread that never started, or was suspended, is let go so that it can end.
        if (!mIsResumed) {
            mIsResumed = true;
            mThread.resume();
        }
    }
    mThread.wait(ZeEvent::kInfinite);
    ZeScopedLock lock(mLock);
    mState = StateFinished;
}

u32 ZeThread::getState() {
    ZeScopedLock lock(mLock);
    return mState;
}

u32 ZeThread::entry(void* param) {
    auto* self = static_cast<ZeThread*>(param);
    self->mHasEntered = true;
    if (self->mIsStopRequested)
        return 0;
    {
        ZeScopedLock lock(self->mLock);
        self->mState = StateRunning;
    }
    self->run(self->mArgument);
    ZeScopedLock lock(self->mLock);
    self->mState = StateFinished;
    return 0;
}
