#include "ZeOs.h"

#include <windows.h>

void* zeOsCommit(size_t size, size_t) {
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void zeOsRelease(void* base) { VirtualFree(base, 0, MEM_RELEASE); }

u32 zeOsThreadId() { return GetCurrentThreadId(); }

void zeOsDebugOutput(const char* text) { OutputDebugStringA(text); }
