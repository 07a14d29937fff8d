/*
 * Holds a Windows semaphore through one handle; create and open drop the old handle first, and
 * wait and release fail without one.
 */
#include "ZeSemaphore.h"

#include <windows.h>

bool ZeSemaphore::create(const char* name, s32 initial, s32 maximum) {
    close();
    // If the name already exists, that semaphore is opened and both counts are ignored.
    mpHandle = CreateSemaphoreA(nullptr, initial, maximum, name);
    return mpHandle != nullptr;
}

bool ZeSemaphore::open(const char* name) {
    close();
    mpHandle = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name);
    return mpHandle != nullptr;
}

bool ZeSemaphore::wait(u32 milliseconds) {
    return mpHandle && WaitForSingleObject(mpHandle, milliseconds) == WAIT_OBJECT_0;
}

bool ZeSemaphore::release() { return mpHandle && ReleaseSemaphore(mpHandle, 1, nullptr); }

void ZeSemaphore::close() {
    if (mpHandle)
        CloseHandle(mpHandle);
    mpHandle = nullptr;
}
