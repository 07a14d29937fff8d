/*
 * Exercises the allocators together with the process-wide state they share: the heap slots, the
 * list of live allocators, the lock switch and the record of released regions. Tests that change a
 * slot or the list work on state that other tests also see, so they compare with a count taken
 * beforehand or empty the slot again. The rest covers single allocators: sizes, alignment, null
 * arguments, and the objects that class records create.
 */
#include "ZeBlockAllocator.h"
#include "ZeDefaultAllocator.h"
#include "ZeHeapAllocator.h"
#include "ZeLocalBlockAllocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(DefaultAllocator, blocksCarryTheirSizeAndHonourAlignment) {
    ZeDefaultAllocator allocator("Test", 0);
    void* block = allocator.alloc(1000, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    // The size reported is the one asked for, 1000, without header or padding, and the used size
    // counts the same way.
    EXPECT_EQ(allocator.getSize(block), 1000u);
    EXPECT_EQ(allocator.getUsedSize(), 1000u);
    // This allocator has no fixed capacity: its total equals what is in use, 1000 after one block
    // of 1000.
    EXPECT_EQ(allocator.getTotalSize(), 1000u);
    void* aligned = allocator.alloc(10, 256);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    allocator.free(block);
    allocator.free(aligned);
    // Freeing null is allowed and leaves the used size alone, just as the size of null is 0.
    allocator.free(nullptr);
    EXPECT_EQ(allocator.getUsedSize(), 0u);
    EXPECT_EQ(allocator.getSize(nullptr), 0u);
}

// A record creates without arguments, so the name and the attributes checked here are the class's
// own defaults.
TEST(DefaultAllocator, factoryRecordMakesTheLockedDefaultAllocator) {
    std::unique_ptr<ZeObject> object(ZeDefaultAllocator::sClassRecord.create());
    auto* allocator = zeCast<ZeDefaultAllocator>(object.get());
    ASSERT_NE(allocator, nullptr);
    EXPECT_STREQ(allocator->getName(), "Default");
    EXPECT_EQ(allocator->getAttr(), ZeAllocator::AttrLock | ZeAllocator::AttrSwitchLock);
}

TEST(Allocators, staticDefaultServesTheSlotsUntilHeapsExist) {
    // Emptied as they stand before any heap (the Windows tests' rig points them at a heap of its own).
    for (ZeHeapSlot slot :
         {ZeHeapSlot::Default, ZeHeapSlot::Temp, ZeHeapSlot::Text, ZeHeapSlot::Unit, ZeHeapSlot::Geom})
        zeSetSlot(slot, nullptr);
    ZeAllocator* fallback = zeGetSlot(ZeHeapSlot::Static);
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->getName(), "Default");
    EXPECT_EQ(fallback->getType(), 0u);
    // These five slots fall back to the static default allocator while empty; the five in the next
    // loop read as null instead, so their callers must be ready for that.
    for (ZeHeapSlot slot :
         {ZeHeapSlot::Default, ZeHeapSlot::Temp, ZeHeapSlot::Text, ZeHeapSlot::Unit, ZeHeapSlot::Geom})
        EXPECT_EQ(zeGetSlot(slot), fallback);
    for (ZeHeapSlot slot : {ZeHeapSlot::Resource, ZeHeapSlot::System, ZeHeapSlot::Area, ZeHeapSlot::Effect,
                            ZeHeapSlot::Material})
        EXPECT_EQ(zeGetSlot(slot), nullptr);
    void* block = allocStatic(64);
    EXPECT_EQ(fallback->getSize(block), 64u);
    zeFree(block);
}

TEST(Allocators, everyAllocatorIsListedUntilDestroyed) {
    // Other allocators may already be listed, so the test works relative to this count. A new one
    // is appended, which puts it at index `before`.
    const u32 before = ZeAllocator::getListCount();
    auto heap = std::make_unique<ZeHeapAllocator>("Listed", 3, 0x10000);
    EXPECT_EQ(ZeAllocator::getListCount(), before + 1);
    EXPECT_EQ(ZeAllocator::getListEntry(before), heap.get());
    EXPECT_EQ(heap->getAttr(), ZeAllocator::AttrSwitchLock);
    heap.reset();
    EXPECT_EQ(ZeAllocator::getListCount(), before);
}

// An object made while a heap served the default slot and deleted after the heap went (a test fixture's
// container, a static) gives back nothing: the memory went with the heap, and no allocator owns it.
TEST(Allocators, aBlockFreedAfterItsHeapIsGoneIsLetGoUntilTheMemoryIsTakenAgain) {
    auto* heap = new ZeHeapAllocator("Gone", 3, 0x10000);
    zeSetSlot(ZeHeapSlot::Default, heap);
    auto* outliving = new u32[64];
    auto* kept = new u32[4];
    // The slot must let go of the heap before the heap is deleted, or the next default allocation
    // would go to a destroyed allocator.
    zeSetSlot(ZeHeapSlot::Default, nullptr);
    ASSERT_TRUE(heap->ownsRegion(outliving));
    // A region counts as released only once its heap is destroyed, not while the heap merely
    // serves no slot.
    EXPECT_FALSE(ZeAllocator::isInReleasedRegion(outliving));
    delete heap;
    EXPECT_TRUE(ZeAllocator::isInReleasedRegion(outliving));
    delete[] outliving;
    // The same range given out by the system again is its new owner's: a block there is freed as usual.
    ZeAllocator::claimMemory(kept, sizeof(u32) * 4);
    // `kept` lay in the same released heap; claiming its 16 bytes takes that address out of the
    // released regions again. It is not deleted, since its memory went with the heap.
    EXPECT_FALSE(ZeAllocator::isInReleasedRegion(kept));
}

TEST(Allocators, theListHoldsAtMost1024Allocators) {
    std::vector<std::unique_ptr<ZeBlockAllocator>> pools;
    while (ZeAllocator::getListCount() < ZeAllocator::kListMax)
        pools.push_back(std::make_unique<ZeBlockAllocator>());
    // Constructed with the list full: it works as an object but gets no entry, and the count stays
    // at the maximum.
    ZeBlockAllocator unlisted;
    EXPECT_EQ(ZeAllocator::getListCount(), ZeAllocator::kListMax);
    // Unregistering an allocator that has no entry must not remove another one's.
    unlisted.unregister();
    EXPECT_EQ(ZeAllocator::getListCount(), ZeAllocator::kListMax);
    pools.clear();
    EXPECT_LT(ZeAllocator::getListCount(), ZeAllocator::kListMax);
}

TEST(Allocators, lockSwitchDecidesForSwitchLockedAllocators) {
    ZeHeapAllocator heap("Switch", 3, 0x10000);
    ZeAllocator::setLockSwitch(true);
    EXPECT_TRUE(ZeAllocator::isLockSwitch());
    // Allocates with the lock switch on and frees before it is turned off, so both calls of the
    // pair run under the same setting.
    void* block = heap.alloc(32, 16);
    heap.free(block);
    ZeAllocator::setLockSwitch(false);
    EXPECT_FALSE(ZeAllocator::isLockSwitch());
    EXPECT_EQ(heap.getUsedSize(), 0u);
}

TEST(BlockAllocator, factoryPoolHandsOutNothing) {
    ZeBlockAllocator pool;
    // A pool made without any blocks answers even a request for 0 bytes with null.
    EXPECT_EQ(pool.alloc(0, 16), nullptr);
    pool.free(nullptr);
    EXPECT_EQ(pool.getSize(nullptr), 0u);
    EXPECT_EQ(pool.getEmptyPt(), 0u);
}

#if ZE_DX10
TEST(LocalBlockAllocator, factoryRecordMakesAnEmptyRecord) {
    std::unique_ptr<ZeObject> object(ZeLocalBlockAllocator::sClassRecord.create());
    auto* local = zeCast<ZeLocalBlockAllocator>(object.get());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->getBuffer(), nullptr);
    // A fresh record has no buffer, yet its counts can be read and give 0.
    EXPECT_EQ(local->getCount(0), 0u);
}
#endif
