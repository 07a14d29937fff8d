/*
 * Checks that packEffectIds() turns 32-bit ids into bytes, lowest byte first, for whole arrays and
 * for a list with a count.
 */
#include "GameShared.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr u32 kIds[] = {0x12, 0x05000189, effectId(7, 0x0C), 0xFFFFFFFF};
// For example 0x05000189 becomes 89 01 00 05, and effectId(7, 0x0C) puts the 7 into the last byte.
constexpr u8 kBytes[] = {0x12, 0x00, 0x00, 0x00, 0x89, 0x01, 0x00, 0x05,
                         0x0C, 0x00, 0x00, 0x07, 0xFF, 0xFF, 0xFF, 0xFF};

static_assert(packEffectIds(kIds)[7] == 0x05, "the array forms pack at compile time");

TEST(PackEffectIds, eachIdOfAnArrayTakesFourBytesLowestFirst) {
    const auto bytes = packEffectIds(kIds);
    ASSERT_EQ(bytes.size(), sizeof(kBytes));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), std::begin(kBytes)));
    EXPECT_EQ(packEffectIds(std::to_array(kIds)), bytes);
}

TEST(PackEffectIds, aCountPacksNoMoreIdsThanTheListHoldsAndZeroesTheRest) {
    struct Case {
        u32 mCount;
        u32 mPacked;
    };
    // Twelve bytes hold three ids, so a count of 4 still packs 3. The 0xAA fill makes any byte
    // left unwritten visible.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{4, 3}}) {
        u8 list[12];
        std::fill(std::begin(list), std::end(list), u8(0xAA));
        packEffectIds(list, kIds, c.mCount);
        for (u32 i = 0; i < sizeof(list); ++i)
            EXPECT_EQ(list[i], i < c.mPacked * 4 ? kBytes[i] : 0) << "count " << c.mCount << ", byte " << i;
    }
}

}  // namespace
