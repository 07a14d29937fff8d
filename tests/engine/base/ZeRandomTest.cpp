#include "ZeRandom.h"

#include <gtest/gtest.h>

TEST(Random, defaultSeedGivesTheReferenceSequence) {
    ZeRandom seeded(4357);
    ZeRandom unseeded;
    EXPECT_EQ(seeded.next(), 0xAAE64AC3u);
    EXPECT_EQ(seeded.next(), 0x5E7C47DAu);
    EXPECT_EQ(unseeded.next(), 0xAAE64AC3u);
}
