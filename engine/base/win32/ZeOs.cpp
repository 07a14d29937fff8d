/*
 * Supplies basic Windows services: memory pages, ids, debug text, text conversion and sleeping on
 * an atomic word. A thread sleeps while the word holds a given value, and whoever changes the word
 * calls zeOsWake afterwards.
 */
#include "ZeOs.h"

#include <windows.h>

void* zeOsCommit(size_t size, size_t) {
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// MEM_RELEASE requires a size of 0 and frees the whole reservation.
void zeOsRelease(void* base) { VirtualFree(base, 0, MEM_RELEASE); }

u32 zeOsThreadId() { return GetCurrentThreadId(); }

// WaitOnAddress may return with the value unchanged, so a caller tests the word again.
void zeOsWaitWhile(std::atomic<u32>& word, u32 value) { WaitOnAddress(&word, &value, sizeof(u32), INFINITE); }

void zeOsWaitWhile(std::atomic<u64>& word, u64 value) { WaitOnAddress(&word, &value, sizeof(u64), INFINITE); }

void zeOsWake(std::atomic<u32>& word) { WakeByAddressAll(&word); }

void zeOsWake(std::atomic<u64>& word) { WakeByAddressAll(&word); }

u32 zeOsProcessId() { return GetCurrentProcessId(); }

void zeOsDebugOutput(const char* text) { OutputDebugStringA(text); }

bool zeOsWideToAnsi(const u16* text, u32 length, char* out, u32 size) {
    u32 count = 0;
    while (count < length && text[count] != 0)
        ++count;
    if (size == 0)
        return false;
    if (count == 0) {
        out[0] = 0;
        return true;
    }
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(text);
    const int needed = WideCharToMultiByte(CP_ACP, 0, wide, int(count), nullptr, 0, nullptr, nullptr);
    // The count excludes the closing zero: 8 bytes need a `size` of at least 9.
    if (needed <= 0 || u32(needed) >= size)
        return false;
    WideCharToMultiByte(CP_ACP, 0, wide, int(count), out, needed, nullptr, nullptr);
    out[needed] = 0;
    return true;
}
