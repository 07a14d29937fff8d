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
    mThread.resume();
}

void ZeThread::stop() {
    {
        ZeScopedLock lock(mLock);
        if (mIsStopRequested)
            return;
        mIsStopRequested = true;
        // A thread that never started is let go so that it can end at once.
        if (mState == StateCreated) {
            mState = StateRunning;
            mThread.resume();
        }
    }
    while (mThread.isRunning())
        ZeOsThread::sleep(1);
    ZeScopedLock lock(mLock);
    mState = StateFinished;
}

u32 ZeThread::getState() {
    ZeScopedLock lock(mLock);
    return mState;
}

u32 ZeThread::entry(void* param) {
    auto* self = static_cast<ZeThread*>(param);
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
