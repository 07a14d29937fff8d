/*
 * Checks the sine table and the angle conversions, where a full turn is 4096 units and a quarter
 * turn 1024. The table is compared exactly with the run-time sine, the lookups at the quadrant
 * boundaries and outside one turn, and the fast radian conversion against the exact one reduced to
 * a single turn.
 */
#include "ZeAngle.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Angle, everyTableEntryEqualsTheRunTimeSine) {
    for (u32 i = 0; i < kZeAngleNum; ++i) {
        // Volatile makes the product a stored f32 before the sine is taken; extra precision or
        // folding by the compiler could change the last bit and break the exact comparison.
        volatile f32 angle = f32(i) * kZeAngleStep;
        ASSERT_EQ(gZeSinTable[i], f32(std::sin(f64(angle)))) << "entry " << i;
    }
}

TEST(Angle, quadrantBoundariesOfTheTable) {
    const struct {
        s32 mAngle;
        f32 mSin;
        f32 mCos;
    } cases[] = {
        {0, 0.0f, 1.0f},           {1024, 1.0f, 0.0f},    {2048, 0.0f, -1.0f},
        {3072, -1.0f, 0.0f},       {4096, 0.0f, 1.0f},    {-1024, -1.0f, 0.0f},
        {4096 + 1024, 1.0f, 0.0f}, {1023, 1.0f, 0.0015f}, {-1, -0.0015f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(zeSinAngle(c.mAngle), c.mSin, 1e-4f) << c.mAngle;
        EXPECT_NEAR(zeCosAngle(c.mAngle), c.mCos, 1e-4f) << c.mAngle;
    }
    EXPECT_EQ(gZeSinTable[0], 0.0f);
    EXPECT_EQ(gZeSinTable[1024], 1.0f);
    EXPECT_EQ(gZeSinTable[3072], -1.0f);
    EXPECT_EQ(zeCosAngle(0), 1.0f);
}

TEST(Angle, onlyTheLowTwelveBitsCount) {
    for (const s32 k : {0, 1, 700, 2047, 4095}) {
        EXPECT_EQ(zeSinAngle(4096 + k), zeSinAngle(k));
        EXPECT_EQ(zeSinAngle(-4096 * 3 + k), zeSinAngle(k));
    }
    EXPECT_EQ(zeSinAngle(-5), gZeSinTable[u32(-5) & 0xFFF]);
    // Cosine is the sine a quarter turn on: 4096 - 5 + 1024 = 5115, whose low twelve bits are
    // 1019.
    EXPECT_EQ(zeCosAngle(-5), gZeSinTable[(4096 - 5 + 1024) & 0xFFF]);
}

TEST(Angle, radiansRoundToTheNearestUnit) {
    const struct {
        f32 mRadians;
        s32 mAngle;
    } cases[] = {
        {0.0f, 0},           {kZeAngleStep, 1},          {kZeAngleStep * 0.49f, 0}, {kZeAngleStep * 0.51f, 1},
        {-kZeAngleStep, -1}, {3.14159265f, 2048},        {-1.5707964f, -1024},      {6.2831855f, 4096},
        {100.0f, 65190},     {-kZeAngleStep * 2.6f, -3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(radianToAngle(c.mRadians), c.mAngle) << c.mRadians;
        // The exact conversion keeps sign and full turns, as in 65190 for 100 radians; the fast
        // one gives only the part within one turn.
        EXPECT_EQ(radianToAngleFast(c.mRadians), u32(c.mAngle) & kZeAngleMask) << c.mRadians;
    }
}

TEST(Angle, fastConversionAgreesWithTheExactOneAcrossItsRange) {
    for (f32 r = -6000.0f; r < 6000.0f; r += 0.37f)
        ASSERT_EQ(radianToAngleFast(r), u32(radianToAngle(r)) & kZeAngleMask) << r;
}
