#include "ZeOs.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// Regions come from the C library rather than straight from the system, so that the sanitizers see every
// region's bounds; they start on the system's 64 KB granularity all the same.
void* zeOsCommit(size_t size) {
    constexpr size_t kGranularity = 0x10000;
    void* base = nullptr;
    if (size == 0 || posix_memalign(&base, kGranularity, size) != 0)
        return nullptr;
    // Committed system memory reads as zero.
    std::memset(base, 0, size);
    return base;
}

void zeOsRelease(void* base) { std::free(base); }

u32 zeOsThreadId() { return u32(syscall(SYS_gettid)); }

void zeOsDebugOutput(const char*) {}
