/*
 * Implements manual-reset and auto-reset events as flags guarded by one process-wide mutex and
 * condition variable. Setting an event wakes all waiters; each checks its own condition under the
 * lock, and a successful wait lowers the auto-reset events it waited for. An event must outlive
 * the waits on it, since they use its state directly.
 */
#include "ZeEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// Every event shares one lock and one condition, so a wait for several events sees them change together.
// Both live for the whole process: threads may still wait on them while the program exits.
namespace {

struct EventState {
    bool mManualReset;
    bool mSignalled;
};

std::mutex& eventLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::condition_variable& eventChanged() {
    static std::condition_variable* changed = new std::condition_variable;
    return *changed;
}

template <class Ready>
bool waitUntil(std::unique_lock<std::mutex>& lock, u32 milliseconds, Ready ready) {
    if (milliseconds == ZeEvent::kInfinite) {
        eventChanged().wait(lock, ready);
        return true;
    }
    // The condition is tested before sleeping, so 0 milliseconds only polls, and its last value is
    // the result, so a signal arriving just at the timeout still counts.
    return eventChanged().wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
}

EventState* stateOf(void* handle) { return static_cast<EventState*>(handle); }

}  // namespace

ZeEvent::ZeEvent(bool manualReset, bool signalled) : mpHandle(new EventState{manualReset, signalled}) {}

ZeEvent::~ZeEvent() { delete stateOf(mpHandle); }

void ZeEvent::set() {
    {
        std::lock_guard<std::mutex> lock(eventLock());
        stateOf(mpHandle)->mSignalled = true;
    }
    // Waiters for different events share the condition, so waking just one could pick a thread
    // that waits for another event.
    eventChanged().notify_all();
}

void ZeEvent::reset() {
    std::lock_guard<std::mutex> lock(eventLock());
    stateOf(mpHandle)->mSignalled = false;
}

bool ZeEvent::wait(u32 milliseconds) {
    EventState* state = stateOf(mpHandle);
    std::unique_lock<std::mutex> lock(eventLock());
    if (!waitUntil(lock, milliseconds, [state] { return state->mSignalled; }))
        return false;
    // The lock is still held, so one set lets a single waiter through an auto-reset event.
    if (!state->mManualReset)
        state->mSignalled = false;
    return true;
}

bool ZeEvent::waitAll(ZeEvent* const* events, u32 count, u32 milliseconds) {
    if (count == 0 || count > kWaitAllMax)
        return false;
    std::unique_lock<std::mutex> lock(eventLock());
    const auto allSet = [events, count] {
        for (u32 i = 0; i < count; ++i) {
            if (!stateOf(events[i]->mpHandle)->mSignalled)
                return false;
        }
        return true;
    };
    if (!waitUntil(lock, milliseconds, allSet))
        return false;
    // Flags are lowered only after all were seen set together; a timeout consumes none.
    for (u32 i = 0; i < count; ++i) {
        EventState* state = stateOf(events[i]->mpHandle);
        if (!state->mManualReset)
            state->mSignalled = false;
    }
    return true;
}
