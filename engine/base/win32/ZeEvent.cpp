/*
 * Wraps a Windows event, created by the constructor and closed by the destructor. Waits give true
 * only for a signalled event, so a timeout and a failure look the same.
 */
#include "ZeEvent.h"

#include <windows.h>

ZeEvent::ZeEvent(bool manualReset, bool signalled)
    : mpHandle(CreateEventA(nullptr, manualReset, signalled, nullptr)) {}

ZeEvent::~ZeEvent() {
    if (mpHandle)
        CloseHandle(mpHandle);
}

void ZeEvent::set() { SetEvent(mpHandle); }

void ZeEvent::reset() { ResetEvent(mpHandle); }

bool ZeEvent::wait(u32 milliseconds) { return WaitForSingleObject(mpHandle, milliseconds) == WAIT_OBJECT_0; }

bool ZeEvent::waitAll(ZeEvent* const* events, u32 count, u32 milliseconds) {
    if (count == 0 || count > kWaitAllMax)
        return false;
    HANDLE handles[kWaitAllMax];
    for (u32 i = 0; i < count; ++i)
        handles[i] = events[i]->mpHandle;
    const DWORD result = WaitForMultipleObjects(count, handles, TRUE, milliseconds);
    // A completed wait gives a value below WAIT_OBJECT_0 + count; timeout and failure codes lie
    // above.
    return result < WAIT_OBJECT_0 + count;
}
