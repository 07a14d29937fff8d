#include "ZeDefaultAllocator.h"

#include "ZeOs.h"

#include <cstring>

ZE_CLASS_DEFINE(ZeDefaultAllocator, ZeAllocator, Static)

// A block is preceded by a header of max(16, alignment) bytes whose last word holds the block's size and
// whose word before that holds the header size, so the reservation can be found again.
namespace {

struct Trailer {
    u32 mHeaderSize;
    u32 mSize;
};

Trailer* trailerOf(void* block) { return static_cast<Trailer*>(block) - 1; }

}  // namespace

ZeDefaultAllocator::ZeDefaultAllocator() : ZeAllocator("Default", 0) { mAttr = AttrLock | AttrSwitchLock; }

ZeDefaultAllocator::ZeDefaultAllocator(const char* name, u16 type) : ZeAllocator(name, type) {}

void* ZeDefaultAllocator::alloc(u32 size, u32 alignment) {
    // The reservation starts at least `header`-aligned (on Windows at the allocation granularity), so the
    // block after the header holds the alignment.
    const u32 header = alignment > 16 ? alignment : 16;
    if (alignment > 0x10000u || size_t(size) + header > 0xFFFFFFFFu)
        return nullptr;
    ZeScopedLock lock(listLock());
    u8* base = static_cast<u8*>(zeOsCommit(size_t(size) + header, header));
    if (!base)
        return nullptr;
    claimMemory(base, size_t(size) + header);
    void* block = base + header;
    *trailerOf(block) = Trailer{header, size};
    mUsedSize += size;
    mTotalSize += size;
    return block;
}

void ZeDefaultAllocator::free(void* block) {
    if (!block)
        return;
    const Trailer trailer = *trailerOf(block);
    ZeScopedLock lock(listLock());
    mUsedSize -= trailer.mSize;
    mTotalSize -= trailer.mSize;
    zeOsRelease(static_cast<u8*>(block) - trailer.mHeaderSize);
}

u32 ZeDefaultAllocator::getSize(void* block) { return block ? trailerOf(block)->mSize : 0; }
