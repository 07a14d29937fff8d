// The heap of the Windows test executables: each test starts with the slots that the static default
// allocator would serve while empty pointed at it, a test folder's removal points them at it again, its
// blocks are zeroed as the system's fresh pages are, and a block too large for it comes from the static
// default allocator.
#include "ZeAllocator.h"
#include "ZeMemory.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(TestHeap, servesTheEmptySlotsAtATestsStartAndAgainWhenATestFolderGoes) {
    ZeAllocator* heap = zeGetSlot(ZeHeapSlot::Default);
    ASSERT_NE(heap, zeGetSlot(ZeHeapSlot::Static));
    EXPECT_STREQ(heap->getName(), "Test");
    for (ZeHeapSlot slot : {ZeHeapSlot::Temp, ZeHeapSlot::Text, ZeHeapSlot::Unit, ZeHeapSlot::Geom})
        EXPECT_EQ(zeGetSlot(slot), heap);
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Resource), nullptr);
    // Each block zeroed, also where a block written and freed lay.
    for (int round = 0; round < 2; ++round) {
        u8* bytes = new u8[4096];
        EXPECT_TRUE(heap->ownsRegion(bytes));
        EXPECT_TRUE(std::all_of(bytes, bytes + 4096, [](u8 b) { return b == 0; })) << round;
        std::fill(bytes, bytes + 4096, u8(0xFF));
        delete[] bytes;
    }
    // Emptied, the slot is the static default allocator's until a test folder goes.
    zeSetSlot(ZeHeapSlot::Default, nullptr);
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Default), zeGetSlot(ZeHeapSlot::Static));
    { ZeTestFolder folder; }
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Default), heap);
}

TEST(TestHeap, aBlockLargerThanItsRegionComesFromTheStaticDefaultAllocator) {
    ZeAllocator* heap = zeGetSlot(ZeHeapSlot::Default);
    constexpr u32 kSize = 0x30000000;
    void* block = heap->alloc(kSize, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(heap->ownsRegion(block));
    EXPECT_EQ(heap->getSize(block), kSize);
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Static)->getSize(block), kSize);
    heap->free(block);
}
