// Where the system allocator's blocks lie on a system with a 64 KB allocation granularity.
#include "ZeDefaultAllocator.h"

#include <gtest/gtest.h>

TEST(DefaultAllocator, eachBlockFollowsItsHeaderAtAGranularityBoundary) {
    ZeDefaultAllocator allocator("Test", 0);
    for (const u32 alignment : {16u, 256u, 4096u}) {
        void* block = allocator.alloc(1000, alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 0x10000, alignment) << alignment;
        allocator.free(block);
    }
}
