#pragma once
// A periodic auto-reset timer that one thread waits on.
#include "ZeTypes.h"

class ZeWaitableTimer {
public:
    static constexpr u32 kInfinite = 0xFFFFFFFFu;
    enum WaitResult : u32 { WaitSignalled, WaitTimeout, WaitFailed };

    /// Creates the timer, not yet started; `isValid` tells whether the system made one.
    ZeWaitableTimer();
    ~ZeWaitableTimer();
    ZeWaitableTimer(const ZeWaitableTimer&) = delete;
    ZeWaitableTimer& operator=(const ZeWaitableTimer&) = delete;

    bool isValid() const { return mpHandle != nullptr; }
    /// First due after `dueMs` (0: at once), then every `periodMs`; a start replaces the previous one.
    /// False when the system refuses.
    bool start(u32 dueMs, u32 periodMs);
    /// Waits until the timer is due; each due time lets one wait through.
    WaitResult wait(u32 milliseconds = kInfinite);
    void close();

private:
    void* mpHandle = nullptr;
};
