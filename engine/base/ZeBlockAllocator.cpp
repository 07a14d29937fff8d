/*
 * Serves requests from a stack of free block pointers: alloc pops the top one and free pushes a
 * block back, so the block freed last goes out first. Both take the allocator's lock only when
 * needsLock asks for it.
 */
#include "ZeBlockAllocator.h"

#include "ZeOs.h"
#include "ZeProperty.h"

#include <cstring>

ZE_CLASS_DEFINE(ZeBlockAllocator, ZeAllocator, Static)

ZeBlockAllocator::ZeBlockAllocator() : ZeAllocator(nullptr, 0) {}

ZeBlockAllocator::~ZeBlockAllocator() {
    if (mpRegion) {
        ZeScopedLock lock(listLock());
        zeOsRelease(mpRegion);
    }
}

void* ZeBlockAllocator::alloc(u32 size, u32) {
    ZeScopedLock lock(mLock, needsLock());
    if (size > mBlockSize || mEmptyPt == 0)
        return nullptr;
    void* block = mppEmpty[--mEmptyPt];
    // Clears just the bytes asked for, not the rest of the block.
    if (mAttr & AttrZeroFill)
        std::memset(block, 0, size);
    return block;
}

void ZeBlockAllocator::free(void* block) {
    if (!block)
        return;
    ZeScopedLock lock(mLock, needsLock());
    // A full stack takes no further pointers.
    if (mEmptyPt < mBlockNum)
        mppEmpty[mEmptyPt++] = block;
}

u32 ZeBlockAllocator::getSize(void*) { return mBlockSize; }

void ZeBlockAllocator::registerProperties(ZePropertyList& list) {
    ZeAllocator::registerProperties(list);
    list.add(ZeProperty("mBlockNum", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mBlockNum));
    list.add(ZeProperty("mBlockSize", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mBlockSize));
    list.add(ZeProperty("mEmptyPt", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mEmptyPt));
}
