#include "ZeThread.h"

#include <windows.h>

bool ZeOsThread::createSuspended(Entry entry, void* param, u32 stackSize) {
    close();
    mpEntry = entry;
    mpParam = param;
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

void ZeOsThread::setProcessor(u32 processor) {
    if (mpHandle)
        SetThreadAffinityMask(mpHandle, DWORD_PTR(1) << (processor % (8 * sizeof(DWORD_PTR))));
}

void ZeOsThread::close() {
    if (mpHandle)
        CloseHandle(mpHandle);
    mpHandle = nullptr;
}

void ZeOsThread::sleep(u32 milliseconds) { Sleep(milliseconds); }
