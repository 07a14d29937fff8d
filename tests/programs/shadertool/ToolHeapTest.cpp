#include "ToolHeap.h"
#include "ZeAllocator.h"
#include "ZeMemory.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

// Installed, the tool's heap serves the slots that the tools' own code and the engine's allocate through,
// and global allocations come from its region instead of a reservation of their own. It stays for the rest
// of the process; the test gives the slots back, and the blocks the heap handed out still go back to it.
TEST(ToolHeap, servesTheDefaultTemporaryAndTextSlotsAndTheGlobalAllocations) {
    constexpr ZeHeapSlot kSlots[] = {ZeHeapSlot::Default, ZeHeapSlot::Temp, ZeHeapSlot::Text};
    ZeAllocator* outside[std::size(kSlots)];
    for (size_t i = 0; i < std::size(kSlots); ++i)
        outside[i] = zeGetSlot(kSlots[i]);
    installToolHeap();
    ZeAllocator* heap = zeGetSlot(ZeHeapSlot::Default);
    ASSERT_NE(heap, outside[0]);
    EXPECT_STREQ(heap->getName(), "Tool");
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Temp), heap);
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Text), heap);
    const u32 used = heap->getUsedSize();
    auto text = std::make_unique<std::string>(1000, 'x');
    EXPECT_TRUE(heap->ownsRegion(text.get()));
    EXPECT_TRUE(heap->ownsRegion(text->data()));
    EXPECT_GT(heap->getUsedSize(), used);
    for (size_t i = 0; i < std::size(kSlots); ++i)
        zeSetSlot(kSlots[i], outside[i]);
    EXPECT_EQ(zeGetSlot(ZeHeapSlot::Default), outside[0]);
    text.reset();
    EXPECT_EQ(heap->getUsedSize(), used);
}
