#include "ZeHeapAllocator.h"

#include "ZeOs.h"
#include "ZeProperty.h"

#include <algorithm>
#include <cstring>

ZE_CLASS_DEFINE(ZeHeapAllocator, ZeAllocator, Static)

ZeHeapAllocator::ZeHeapAllocator() : ZeAllocator(nullptr, 0) {
    for (u32 i = 0; i < kSentinelNum; ++i) {
        mSentinel[i].mListPrev = i ? kSentinelRef + i - 1 : kNull;
        mSentinel[i].mListNext = i + 1 < kSentinelNum ? kSentinelRef + i + 1 : kNull;
    }
}

ZeHeapAllocator::ZeHeapAllocator(const char* name, u16 type, u32 size) : ZeHeapAllocator() {
    mpName = name;
    mType = type;
    mTotalSize = size;
    if (type > 6 || size < 2 * kUnit)
        return;
    {
        ZeScopedLock lock(listLock());
        mpRegion = static_cast<u8*>(zeOsCommit(size));
    }
    if (!mpRegion)
        return;
    mIndex.reset(mpRegion, size);
    setRegion(mpRegion, size);
    Block* block = at(0);
    *block = Block{kNull, kNull, kNull, kNull, 2, (size - 2 * kUnit) / kUnit, 0, 0, 0};
    if (block->mFreeUnits)
        insert(block);
}

void ZeHeapAllocator::registerProperties(ZePropertyList& list) {
    ZeAllocator::registerProperties(list);
    list.add(ZeProperty("mRealSize", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mRealSize));
    list.add(ZeProperty("mBreakNo", ZeProperty::TypeU32, 0, this, &mBreakNo));
    list.add(ZeProperty("CalledNo", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this,
                        zePropertyGetter<&ZeHeapAllocator::getCalledNo>, nullptr));
}

ZeHeapAllocator::~ZeHeapAllocator() {
    if (mpRegion) {
        ZeScopedLock lock(listLock());
        zeOsRelease(mpRegion);
    }
}

void ZeHeapAllocator::unlink(Block* block) {
    const u32 cls = sizeClass(block->mFreeUnits);
    mIndex.remove(tailOf(block), refOf(block), block->mFreeUnits);
    at(block->mListPrev)->mListNext = block->mListNext;
    at(block->mListNext)->mListPrev = block->mListPrev;
    block->mListPrev = kNull;
    block->mListNext = kNull;
    if (mSentinel[cls].mListNext == kSentinelRef + cls + 1)
        mClassMask &= ~(1u << cls);
}

void ZeHeapAllocator::insert(Block* block) {
    const u32 cls = sizeClass(block->mFreeUnits);
    const u32 self = refOf(block);
    const u32 below = mIndex.add(tailOf(block), self, block->mFreeUnits);
    // Small tails queue at the end of their class; larger classes stay in ascending address order, so a
    // block follows the block of its class just below it, which the index knows.
    u32 after = mSentinel[cls + 1].mListPrev;
    if (cls > 4 && mIndex.isOn()) {
        after = below != ZeHeapIndex::kNull ? below : kSentinelRef + cls;
    } else if (cls > 4) {
        while (after < kSentinelRef && after > self)
            after = at(after)->mListPrev;
    }
    Block* previous = at(after);
    block->mListPrev = after;
    block->mListNext = previous->mListNext;
    at(previous->mListNext)->mListPrev = self;
    previous->mListNext = self;
    mClassMask |= 1u << cls;
}

[[gnu::flatten]] void* ZeHeapAllocator::alloc(u32 size, u32 alignment) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    const u64 wanted = (u64(size) + alignment + 47) / kUnit;
    if (!mpRegion || wanted > mTotalSize / kUnit)
        return nullptr;
    const u32 units = u32(wanted);

    ZeScopedLock lock(mLock, needsLock());
    // The first fit of the request's class, else the first block of the next class that has any: every
    // tail of a higher class is large enough.
    u32 ref = mIndex.isOn() ? mIndex.find(units) : firstFitInClass(units);
    if (ref == ZeHeapIndex::kNull) {
        const u32 higher = mClassMask & ~((2u << sizeClass(units)) - 1);
        if (!higher)
            return nullptr;
        ref = mSentinel[std::countr_zero(higher)].mListNext;
    }

    Block* owner = at(ref);
    u8* natural = naturalStart(owner) + size_t(owner->mUnits) * kUnit;
    // The payload follows the header and must land on the alignment.
    const uintptr_t payload =
        (reinterpret_cast<uintptr_t>(natural) + sizeof(Block) + alignment - 1) & ~uintptr_t(alignment - 1);
    Block* block = reinterpret_cast<Block*>(payload - sizeof(Block));
    const u32 self = refOf(block);
    const u32 freeUnits = owner->mFreeUnits - units;
    const u32 ownerTail = tailOf(owner);
    const u32 tail = ownerTail + units;

    // The new block's header overwrites the owner's index record, so the index is updated first. A large
    // tail that keeps its class keeps the owner's place in the list: no block of the class lies between.
    const u32 ownerClass = sizeClass(owner->mFreeUnits);
    const bool samePlace = ownerClass > 4 && freeUnits && sizeClass(freeUnits) == ownerClass;
    u32 listPrev = kNull;
    u32 listNext = kNull;
    if (samePlace) {
        mIndex.move(ownerTail, tail, self, freeUnits);
        listPrev = owner->mListPrev;
        listNext = owner->mListNext;
        owner->mListPrev = kNull;
        owner->mListNext = kNull;
    } else {
        unlink(owner);
    }
    owner->mFreeUnits = 0;

    block->mPrev = ref;
    block->mNext = owner->mNext;
    if (owner->mNext != kNull)
        at(owner->mNext)->mPrev = self;
    owner->mNext = self;
    block->mUnits = units;
    block->mFreeUnits = freeUnits;
    block->mPadding = u16(reinterpret_cast<u8*>(block) - natural);
    block->mSlack = u16(units * kUnit - size);
    block->mCallCount = 0;
    block->mListPrev = listPrev;
    block->mListNext = listNext;
    if (samePlace) {
        at(listPrev)->mListNext = self;
        at(listNext)->mListPrev = self;
    } else if (freeUnits) {
        insert(block);
    }

    mUsedSize += units * kUnit;
    void* result = reinterpret_cast<void*>(payload);
    if (mAttr & AttrZeroFill)
        std::memset(result, 0, size);
    return result;
}

[[gnu::flatten]] void ZeHeapAllocator::free(void* payload) {
    if (!payload)
        return;
    ZeScopedLock lock(mLock, needsLock());
    Block* block = const_cast<Block*>(blockOf(payload));
    // The headers this free touches are far apart: their loads start together.
    Block* previous = at(block->mPrev);
    __builtin_prefetch(previous);
    if (block->mNext != kNull)
        __builtin_prefetch(at(block->mNext));
    if (block->mListPrev != kNull) {
        __builtin_prefetch(at(block->mListPrev));
        __builtin_prefetch(at(block->mListNext));
        __builtin_prefetch(mpRegion + size_t(tailOf(block)) * kUnit);
    }
    mUsedSize -= block->mUnits * kUnit;

    if (block->mListPrev != kNull)
        unlink(block);
    const bool listed = previous->mListPrev != kNull;
    const u32 oldClass = sizeClass(previous->mFreeUnits);
    const u32 freeUnits = previous->mFreeUnits + block->mUnits + block->mFreeUnits;
    previous->mNext = block->mNext;
    if (block->mNext != kNull)
        at(block->mNext)->mPrev = block->mPrev;
    // An address-ordered class keeps a block that stays in it where it is: re-inserting would put it back
    // in the same place.
    if (listed && oldClass == sizeClass(freeUnits) && oldClass > 4) {
        previous->mFreeUnits = freeUnits;
        mIndex.grow(tailOf(previous), freeUnits);
        return;
    }
    if (listed)
        unlink(previous);
    // The previous block's index record may now lie where this block's header was.
    previous->mFreeUnits = freeUnits;
    insert(previous);
}

u32 ZeHeapAllocator::firstFitInClass(u32 units) {
    const u32 cls = sizeClass(units);
    for (u32 ref = mSentinel[cls].mListNext; ref != kSentinelRef + cls + 1; ref = at(ref)->mListNext) {
        if (at(ref)->mFreeUnits >= units)
            return ref;
    }
    return kNull;
}

u32 ZeHeapAllocator::getSize(void* payload) {
    if (!payload)
        return 0;
    ZeScopedLock lock(mLock, needsLock());
    const Block* block = blockOf(payload);
    return block->mUnits * kUnit - block->mSlack;
}
