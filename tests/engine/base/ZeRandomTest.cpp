/*
 * Pins the generator to exact numbers: the words next() returns, the state array seeding builds,
 * the draw index and the float conversion. The tests read mState and mIndex directly, because a
 * wrong seed or block restart is easier to place there than in the output. Seeding leaves the
 * index at 624, the end of a block, so the first draw after it has to twist before it can return a
 * word.
 */
#include "ZeRandom.h"

#include <gtest/gtest.h>

TEST(Random, defaultSeedGivesTheReferenceSequence) {
    ZeRandom seeded(4357);
    ZeRandom unseeded;
    EXPECT_EQ(seeded.next(), 0xAAE64AC3u);
    EXPECT_EQ(seeded.next(), 0x5E7C47DAu);
    EXPECT_EQ(unseeded.next(), 0xAAE64AC3u);
    EXPECT_EQ(unseeded.next(), 0x5E7C47DAu);
}

TEST(Random, hashTableHoldsTheReferenceWords) {
    struct Case {
        u32 index;
        u32 value;
    };
    const Case cases[] = {{0, 0x999560DF}, {1, 0x48340C50},    {2, 0x05F624CF},
                          {3, 0x62CFDDA1}, {4064, 0x4901DDDD}, {4095, 0xEEBB6658}};
    for (const Case& c : cases)
        EXPECT_EQ(gZeRandomHashTable[c.index], c.value) << "entry " << c.index;
}

TEST(Random, seedZeroBuildsTheCongruenceAndDoesNotStall) {
    ZeRandom random(0);
    // x: 0, 1, 69070, ...: word 0 is (0 & 0xFFFF0000) | (1 >> 16) = 0.
    EXPECT_EQ(random.mState[0], 0u);
    // Word 1 joins the high halves of the third and fourth x. 69070 gives 0x00010000; 69070 *
    // 69069 + 1 wraps in 32 bits to 475628535, whose high half is 0x1C59, so the word is
    // 0x00011C59.
    EXPECT_EQ(random.mState[1], (69070u & 0xFFFF0000u) | ((69070u * 69069u + 1u) >> 16));
    u32 orred = 0;
    for (int i = 0; i < 100; ++i)
        orred |= random.next();
    EXPECT_NE(orred, 0u);
}

TEST(Random, drawsTwistEvery624AndReseedingRestartsTheBlock) {
    ZeRandom random(77);
    for (int i = 0; i < 624; ++i)
        random.next();
    EXPECT_EQ(random.mIndex, 624u);
    const u32 before = random.mState[0];
    random.next();  // the 625th draw twists again
    EXPECT_EQ(random.mIndex, 1u);
    EXPECT_NE(random.mState[0], before);

    ZeRandom reference(5);
    const u32 first = reference.next();
    random.seed(5);
    EXPECT_EQ(random.mIndex, 624u);
    EXPECT_EQ(random.next(), first);
}

TEST(Random, floatDrawCoversZeroUpToBelowOne) {
    constexpr f32 kBelowOne = 0x1.fffffep-1f;
    struct Case {
        u32 mWord;
        f32 mExpected;
    };
    // Floats just under 2^32 lie 256 apart. 0xFFFFFF7F rounds down to 0xFFFFFF00, but 0xFFFFFF80
    // is a tie that rounds up to 2^32, which would give 1.0; the expected result is held at 1 -
    // 2^-24 instead.
    const Case cases[] = {{0u, 0.0f},
                          {1u, 0x1p-32f},
                          {0x80000000u, 0.5f},
                          {0xFFFFFF00u, kBelowOne},
                          {0xFFFFFF7Fu, kBelowOne},
                          {0xFFFFFF80u, kBelowOne},
                          {0xFFFFFFFFu, kBelowOne}};
    for (const Case& c : cases)
        EXPECT_EQ(ZeRandom::toUnitFloat(c.mWord), c.mExpected) << std::hex << "word 0x" << c.mWord;
    ZeRandom random;
    for (int i = 0; i < 1000; ++i) {
        const f32 value = random.nextFloat();
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
    }
}
