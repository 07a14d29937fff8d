#include "ZeOs.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

// Regions come from the C library rather than straight from the system, so that the sanitizers see every
// region's bounds. Large regions start on the system's 64 KB granularity; a smaller one on its size
// rounded up to a power of two (at least a page), which still holds any alignment a block inside it asks
// for, without spending 64 KB on each small block.
void* zeOsCommit(size_t size) {
    constexpr size_t kGranularity = 0x10000;
    constexpr size_t kPage = 0x1000;
    const size_t alignment = size >= kGranularity ? kGranularity : std::max(kPage, std::bit_ceil(size));
    void* base = nullptr;
    if (size == 0 || posix_memalign(&base, alignment, size) != 0)
        return nullptr;
    // Committed system memory reads as zero.
    std::memset(base, 0, size);
    return base;
}

void zeOsRelease(void* base) { std::free(base); }

u32 zeOsThreadId() { return u32(syscall(SYS_gettid)); }

void zeOsDebugOutput(const char*) {}
