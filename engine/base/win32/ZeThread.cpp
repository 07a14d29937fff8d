/*
 * Runs one Win32 thread behind a handle that the object owns. The thread is created suspended, so
 * its priority, ideal processor and affinity can be set before resume lets it run. Without a
 * handle the calls on the thread do nothing or return a default, and wait counts it as already
 * finished.
 */
#include "ZeThread.h"

#include <windows.h>

#include <bit>

bool ZeOsThread::createSuspended(Entry entry, void* param, u32 stackSize) {
    close();
    mpEntry = entry;
    mpParam = param;
    // The new thread gets this object's address and reads both fields through it, so they are set
    // before CreateThread, and the object must stay in place until the thread has read them.
    const LPTHREAD_START_ROUTINE start = [](LPVOID self) -> DWORD {
        const auto* thread = static_cast<const ZeOsThread*>(self);
        return thread->mpEntry(thread->mpParam);
    };
    mpHandle = CreateThread(nullptr, stackSize, start, this, CREATE_SUSPENDED, nullptr);
    return mpHandle != nullptr;
}

void ZeOsThread::resume() {
    if (mpHandle)
        ResumeThread(mpHandle);
}

void ZeOsThread::suspend() {
    if (!mpHandle || SuspendThread(mpHandle) == DWORD(-1))
        return;
    // The suspension may take effect later; reading the context waits until the thread has stopped.
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(mpHandle, &context);
}

bool ZeOsThread::isRunning() const {
    DWORD code = 0;
    return mpHandle && GetExitCodeThread(mpHandle, &code) && code == STILL_ACTIVE;
}

bool ZeOsThread::wait(u32 milliseconds) {
    return !mpHandle || WaitForSingleObject(mpHandle, milliseconds) == WAIT_OBJECT_0;
}

u32 ZeOsThread::getExitCode() const {
    DWORD code = 0;
    if (!mpHandle || !GetExitCodeThread(mpHandle, &code) || code == STILL_ACTIVE)
        return 0;
    return code;
}

void ZeOsThread::setPriority(ZeThreadPriority priority) {
    if (mpHandle)
        SetThreadPriority(mpHandle, s32(priority));
}

void ZeOsThread::setIdealProcessor(u32 processor) {
    if (mpHandle)
        SetThreadIdealProcessor(mpHandle, processor);
}

void ZeOsThread::setProcessors(u32 index, u32 stride) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!mpHandle || stride == 0 || !GetProcessAffinityMask(GetCurrentProcess(), &process, &system) ||
        process == 0)
        return;
    const u32 count = u32(std::popcount(u64(process)));
    DWORD_PTR share = 0;
    u32 place = 0;
    // Each pass takes the lowest set bit of the process mask, so place counts usable processors
    // and skips gaps. With mask 1111, index 1 and stride 2 give 1010; index 5 is beyond the four
    // processors and wraps to place 1, giving 0010.
    for (DWORD_PTR rest = process; rest != 0; rest &= rest - 1, ++place) {
        if (count > index ? place % stride == index % stride : place == index % count)
            share |= rest & (~rest + 1);
    }
    SetThreadAffinityMask(mpHandle, share);
}

void ZeOsThread::close() {
    if (mpHandle)
        CloseHandle(mpHandle);
    mpHandle = nullptr;
}

void ZeOsThread::sleep(u32 milliseconds) { Sleep(milliseconds); }
