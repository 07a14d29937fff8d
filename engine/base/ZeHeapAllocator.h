#pragma once
// First-fit heap carved out of one region: 16-byte units, 32-byte block headers, 17 size classes.
#include "ZeAllocator.h"
#include "ZeHeapIndex.h"

class ZeHeapAllocator : public ZeAllocator {
    ZE_CLASS(ZeHeapAllocator, ZeAllocator)
public:
    static constexpr u32 kUnit = ZeHeapIndex::kUnit;
    static constexpr u32 kClassNum = 17;

    /// Block header. Links are unit offsets from the region base, or sentinel and null codes.
    struct Block {
        u32 mPrev;      // physically preceding block
        u32 mNext;      // physically following block
        u32 mListPrev;  // free list
        u32 mListNext;
        u32 mUnits;      // units from the natural start, header included
        u32 mFreeUnits;  // free tail that follows the block
        u16 mPadding;    // bytes between the natural start and the header
        u16 mSlack;      // units * 16 - requested size
        u32 mCallCount;
    };
    static_assert(sizeof(Block) == 32);

    /// The class factory's heap: unnamed, without a region.
    ZeHeapAllocator();
    /// Types 0 to 6 commit a region of `size` bytes; other types get none and hand out nothing.
    ZeHeapAllocator(const char* name, u16 type, u32 size);
    ~ZeHeapAllocator() override;

    void* alloc(u32 size, u32 alignment) override;
    void free(void* block) override;
    u32 getSize(void* block) override;
    void registerProperties(ZePropertyList& list) override;

    /// Size class of a unit count: floor(log2(n)), and 16 from 65536 units on.
    static u32 sizeClass(u32 units) { return ZeHeapIndex::sizeClass(units); }

    /// False once the search index has turned off and the heap walks its free list.
    bool isIndexed() const { return mIndex.isOn(); }
    u32 getBreakNo() const { return mBreakNo; }
    u32 getCalledNo() const { return mpRegion ? first()->mCallCount : 0; }
    /// Walks the free list in order; `visit(block)` for every block that has a free tail.
    template <class F>
    void forEachFree(F visit) const;
    const Block* first() const { return reinterpret_cast<const Block*>(mpRegion); }
    const Block* blockAt(u32 ref) const {
        if (ref >= kSentinelRef)
            return &mSentinel[ref - kSentinelRef];
        return reinterpret_cast<const Block*>(mpRegion + size_t(ref) * kUnit);
    }
    static const Block* blockOf(const void* payload) { return static_cast<const Block*>(payload) - 1; }

private:
    static constexpr u32 kNull = 0xFFFFFFFFu;
    static constexpr u32 kSentinelRef = 0xFFFFFFE0u;  // + sentinel index
    static constexpr u32 kSentinelNum = kClassNum + 1;

    Block* at(u32 ref) { return const_cast<Block*>(blockAt(ref)); }
    /// Reference of a block in the region (not a sentinel).
    u32 refOf(const Block* block) const {
        return u32(size_t(reinterpret_cast<const u8*>(block) - mpRegion) / kUnit);
    }
    u8* naturalStart(Block* block) { return reinterpret_cast<u8*>(block) - block->mPadding; }
    /// Unit reference of the block's free tail.
    u32 tailOf(const Block* block) const { return refOf(block) - block->mPadding / kUnit + block->mUnits; }
    /// Takes a listed block out of the free list and the index; its free units are those it was listed with.
    void unlink(Block* block);
    /// Lists a block with a free tail by the class of its free units.
    void insert(Block* block);
    /// The plain walk of the request's class, for a heap whose index is off: the first block whose tail
    /// holds `units`, or kNull.
    u32 firstFitInClass(u32 units);

    u8* mpRegion = nullptr;
    Block mSentinel[kSentinelNum] = {};
    u32 mClassMask = 0;  // bit c: the free list holds blocks of class c
    ZeHeapIndex mIndex;
    u32 mRealSize = 0;
    u32 mBreakNo = 0;
};

template <class F>
void ZeHeapAllocator::forEachFree(F visit) const {
    for (u32 ref = mSentinel[0].mListNext; ref != kSentinelRef + kClassNum; ref = blockAt(ref)->mListNext) {
        if (ref < kSentinelRef)
            visit(blockAt(ref));
    }
}
