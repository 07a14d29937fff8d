#include "ZeOs.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Regions come from the C library rather than straight from the system, so that the sanitizers see every
// region's bounds. Large regions start on the system's 64 KB granularity; a small one only as aligned as
// asked, so small blocks do not each spend a page.
void* zeOsCommit(size_t size, size_t alignment) {
    constexpr size_t kGranularity = 0x10000;
    if (size >= kGranularity || alignment > kGranularity)
        alignment = kGranularity;
    alignment = std::max(alignment, sizeof(void*));
    void* base = nullptr;
    if (size == 0 || posix_memalign(&base, alignment, size) != 0)
        return nullptr;
    // Committed system memory reads as zero.
    std::memset(base, 0, size);
    return base;
}

void zeOsRelease(void* base) { std::free(base); }

u32 zeOsThreadId() { return u32(syscall(SYS_gettid)); }

void zeOsWaitWhile(std::atomic<u32>& word, u32 value) { word.wait(value); }

void zeOsWaitWhile(std::atomic<u64>& word, u64 value) { word.wait(value); }

void zeOsWake(std::atomic<u32>& word) { word.notify_all(); }

void zeOsWake(std::atomic<u64>& word) { word.notify_all(); }

u32 zeOsProcessId() { return u32(getpid()); }

void zeOsDebugOutput(const char*) {}

bool zeOsWideToAnsi(const u16* text, u32 length, char* out, u32 size) {
    u32 count = 0;
    while (count < length && text[count] != 0)
        ++count;
    if (count >= size)
        return false;
    for (u32 i = 0; i < count; ++i)
        out[i] = text[i] < 0x80 ? char(text[i]) : '?';
    out[count] = 0;
    return true;
}
