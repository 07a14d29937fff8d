#include "ZeHeapAllocator.h"

#include "ZeOs.h"
#include "ZeProperty.h"

#include <algorithm>
#include <bit>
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
    setRegion(mpRegion, size);
    Block* block = at(0);
    *block = Block{kNull, kNull, kNull, kNull, 2, (size - 2 * kUnit) / kUnit, 0, 0, 0};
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

u32 ZeHeapAllocator::sizeClass(u32 units) { return units >= 65536 ? 16 : u32(std::bit_width(units)) - 1; }

const ZeHeapAllocator::Block* ZeHeapAllocator::blockAt(u32 ref) const {
    if (ref >= kSentinelRef)
        return &mSentinel[ref - kSentinelRef];
    return reinterpret_cast<const Block*>(mpRegion + size_t(ref) * kUnit);
}

ZeHeapAllocator::Block* ZeHeapAllocator::at(u32 ref) { return const_cast<Block*>(blockAt(ref)); }

u32 ZeHeapAllocator::refOf(const Block* block) const {
    if (block >= mSentinel && block < mSentinel + kSentinelNum)
        return kSentinelRef + u32(block - mSentinel);
    return u32((reinterpret_cast<const u8*>(block) - mpRegion) / kUnit);
}

void ZeHeapAllocator::unlink(Block* block) {
    if (block->mListPrev == kNull)
        return;
    at(block->mListPrev)->mListNext = block->mListNext;
    at(block->mListNext)->mListPrev = block->mListPrev;
    block->mListPrev = kNull;
    block->mListNext = kNull;
}

void ZeHeapAllocator::insert(Block* block) {
    const u32 cls = sizeClass(block->mFreeUnits);
    const u32 self = refOf(block);
    mClassMax[cls] = std::max(mClassMax[cls], block->mFreeUnits);
    u32 after = mSentinel[cls + 1].mListPrev;
    // Small tails queue at the end of their class; larger classes stay in ascending address order.
    if (cls > 4) {
        while (after < kSentinelRef && after > self)
            after = at(after)->mListPrev;
    }
    Block* previous = at(after);
    block->mListPrev = after;
    block->mListNext = previous->mListNext;
    at(previous->mListNext)->mListPrev = self;
    previous->mListNext = self;
}

void* ZeHeapAllocator::alloc(u32 size, u32 alignment) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return nullptr;
    const u64 wanted = (u64(size) + alignment + 47) / kUnit;
    if (!mpRegion || wanted > mTotalSize / kUnit)
        return nullptr;
    const u32 units = u32(wanted);

    ZeScopedLock lock(mLock, needsLock());
    const u32 end = kSentinelRef + kClassNum;
    const u32 cls = sizeClass(units);
    u32 ref = mSentinel[cls].mListNext;
    if (units > mClassMax[cls]) {
        // No tail of this class is large enough: the walk would pass over all of them.
        ref = kSentinelRef + cls + 1;
    } else {
        u32 largest = 0;
        const u32 classEnd = kSentinelRef + cls + 1;
        while (ref != classEnd && at(ref)->mFreeUnits < units) {
            largest = std::max(largest, at(ref)->mFreeUnits);
            ref = at(ref)->mListNext;
        }
        if (ref == classEnd)
            mClassMax[cls] = largest;
    }
    while (ref != end && at(ref)->mFreeUnits < units)
        ref = at(ref)->mListNext;
    if (ref == end)
        return nullptr;

    Block* owner = at(ref);
    u8* natural = naturalStart(owner) + size_t(owner->mUnits) * kUnit;
    // The payload follows the header and must land on the alignment.
    const uintptr_t payload =
        (reinterpret_cast<uintptr_t>(natural) + sizeof(Block) + alignment - 1) & ~uintptr_t(alignment - 1);
    Block* block = reinterpret_cast<Block*>(payload - sizeof(Block));
    const u32 self = refOf(block);

    block->mPrev = ref;
    block->mNext = owner->mNext;
    if (owner->mNext != kNull)
        at(owner->mNext)->mPrev = self;
    owner->mNext = self;
    block->mUnits = units;
    block->mFreeUnits = owner->mFreeUnits - units;
    block->mPadding = u16(reinterpret_cast<u8*>(block) - natural);
    block->mSlack = u16(units * kUnit - size);
    block->mCallCount = 0;
    block->mListPrev = kNull;
    block->mListNext = kNull;
    owner->mFreeUnits = 0;
    unlink(owner);
    if (block->mFreeUnits)
        insert(block);

    mUsedSize += units * kUnit;
    void* result = reinterpret_cast<void*>(payload);
    if (mAttr & AttrZeroFill)
        std::memset(result, 0, size);
    return result;
}

void ZeHeapAllocator::free(void* payload) {
    if (!payload)
        return;
    ZeScopedLock lock(mLock, needsLock());
    Block* block = const_cast<Block*>(blockOf(payload));
    Block* previous = at(block->mPrev);
    mUsedSize -= block->mUnits * kUnit;

    const u32 oldClass = previous->mListPrev != kNull ? sizeClass(previous->mFreeUnits) : kClassNum;
    previous->mFreeUnits += block->mUnits + block->mFreeUnits;
    previous->mNext = block->mNext;
    if (block->mNext != kNull)
        at(block->mNext)->mPrev = block->mPrev;
    unlink(block);
    // An address-ordered class keeps a block that stays in it where it is: re-inserting would put it back
    // in the same place.
    const u32 newClass = sizeClass(previous->mFreeUnits);
    if (oldClass == newClass && newClass > 4) {
        mClassMax[newClass] = std::max(mClassMax[newClass], previous->mFreeUnits);
        return;
    }
    unlink(previous);
    insert(previous);
}

u32 ZeHeapAllocator::getSize(void* payload) {
    if (!payload)
        return 0;
    ZeScopedLock lock(mLock, needsLock());
    const Block* block = blockOf(payload);
    return block->mUnits * kUnit - block->mSlack;
}
