/*
 * Runs a timer without a thread of its own: start stores a due time and a period, and the waiting
 * thread works out for itself whether the timer has fired. Both use one state under its mutex, and
 * after close both fail.
 */
#include "ZeWaitableTimer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

struct TimerState {
    std::mutex mLock;
    std::condition_variable mStarted;
    bool mIsRunning = false;
    Clock::time_point mDue;
    std::chrono::milliseconds mPeriod{0};
};

TimerState* timerStateOf(void* handle) { return static_cast<TimerState*>(handle); }

}  // namespace

ZeWaitableTimer::ZeWaitableTimer() : mpHandle(new TimerState) {}

ZeWaitableTimer::~ZeWaitableTimer() { close(); }

bool ZeWaitableTimer::start(u32 dueMs, u32 periodMs) {
    TimerState* state = timerStateOf(mpHandle);
    if (!state)
        return false;
    {
        std::lock_guard<std::mutex> lock(state->mLock);
        state->mIsRunning = true;
        state->mDue = Clock::now() + std::chrono::milliseconds(dueMs);
        state->mPeriod = std::chrono::milliseconds(periodMs);
    }
    // A thread already waiting has chosen its wake-up time from the old due time and must choose
    // again.
    state->mStarted.notify_all();
    return true;
}

ZeWaitableTimer::WaitResult ZeWaitableTimer::wait(u32 milliseconds) {
    TimerState* state = timerStateOf(mpHandle);
    if (!state)
        return WaitFailed;
    std::unique_lock<std::mutex> lock(state->mLock);
    const bool forever = milliseconds == kInfinite;
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
    for (;;) {
        const Clock::time_point now = Clock::now();
        // The due time is tested before the limit, so a wait of 0 still succeeds on a timer that
        // is due.
        if (state->mIsRunning && now >= state->mDue) {
            // Each due time lets one wait through; a period of 0 fires once.
            if (state->mPeriod.count() > 0) {
                // Missed due times are skipped, not made up: due at 1000 with a period of 100, a
                // wait at 1250 succeeds once and moves the due time to 1300.
                while (state->mDue <= now)
                    state->mDue += state->mPeriod;
            } else {
                state->mIsRunning = false;
            }
            return WaitSignalled;
        }
        if (!forever && now >= limit)
            return WaitTimeout;
        // An endless wait still wakes each hour, and the loop simply goes round again.
        Clock::time_point until = forever ? now + std::chrono::hours(1) : limit;
        if (state->mIsRunning && state->mDue < until)
            until = state->mDue;
        state->mStarted.wait_until(lock, until);
    }
}

void ZeWaitableTimer::close() {
    delete timerStateOf(mpHandle);
    mpHandle = nullptr;
}
