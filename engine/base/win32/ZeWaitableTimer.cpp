/*
 * Owns a Win32 waitable timer that start arms and wait consumes; being auto-reset, it goes back to
 * unsignalled once a wait has been satisfied.
 */
#include "ZeWaitableTimer.h"

#include <windows.h>

ZeWaitableTimer::ZeWaitableTimer() : mpHandle(CreateWaitableTimerA(nullptr, FALSE, nullptr)) {}

ZeWaitableTimer::~ZeWaitableTimer() { close(); }

bool ZeWaitableTimer::start(u32 dueMs, u32 periodMs) {
    if (!mpHandle)
        return false;
    // Negative due times are relative, in 100 ns units; 0 is already past, so due at once.
    LARGE_INTEGER due;
    // Widening to s64 before the minus lets the value go negative: 5 ms becomes -50000.
    due.QuadPart = -s64(dueMs) * 10000;
    return SetWaitableTimer(mpHandle, &due, LONG(periodMs), nullptr, nullptr, FALSE) != 0;
}

ZeWaitableTimer::WaitResult ZeWaitableTimer::wait(u32 milliseconds) {
    switch (WaitForSingleObject(mpHandle, milliseconds)) {
    case WAIT_OBJECT_0:
        return WaitSignalled;
    case WAIT_TIMEOUT:
        return WaitTimeout;
    default:
        GetLastError();
        return WaitFailed;
    }
}

void ZeWaitableTimer::close() {
    if (mpHandle)
        CloseHandle(mpHandle);
    mpHandle = nullptr;
}
