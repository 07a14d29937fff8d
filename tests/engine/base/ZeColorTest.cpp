/*
 * Checks conversion between float channels and a packed 32-bit colour with alpha in the top byte,
 * then red, green and blue. Packing truncates, so a round trip may lose a step, and the tests pin
 * that down along with a few named constants.
 */
#include "ZeColor.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Color, packClampsAndTruncates) {
    struct Case {
        f32 r, g, b, a;
        ZeColor packed;
    };
    // Channels above 1 clamp to 255 and fractions are cut, not rounded: 0.5 * 255 = 127.5 becomes
    // 0x7F, and 0.999 * 255 = 254.7 becomes 0xFE.
    const Case cases[] = {
        {1.0f, 0.5f, 0.0f, 2.0f, 0xFFFF7F00u},    {0.0f, 0.0f, 0.0f, 0.0f, 0x00000000u},
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},    {0.999f, 0.004f, 0.002f, 0.25f, 0x3FFE0100u},
        {-0.5f, -1e20f, 0.0f, 1.0f, 0xFF810000u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packColor(c.r, c.g, c.b, c.a), c.packed) << std::hex << c.packed;
}

TEST(Color, unpackScalesEachChannel) {
    const ZeColorF white = unpackColor(0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(white.r, 1.0f);
    EXPECT_FLOAT_EQ(white.a, 1.0f);
    const ZeColorF black = unpackColor(0);
    EXPECT_EQ(black.r, 0.0f);
    EXPECT_EQ(black.a, 0.0f);
    const ZeColorF mixed = unpackColor(0x80FF4000u);
    EXPECT_FLOAT_EQ(mixed.a, 128 * 0.003921569f);
    EXPECT_FLOAT_EQ(mixed.r, 1.0f);
    EXPECT_FLOAT_EQ(mixed.g, 64 * 0.003921569f);
    EXPECT_EQ(mixed.b, 0.0f);
}

TEST(Color, roundTripLosesAtMostOneStepDownward) {
    for (u32 value = 0; value < 256; ++value) {
        // Green runs against red and blue at half speed, so mixing up those channels would show.
        const ZeColor packed = (value << 24) | (value << 16) | ((255 - value) << 8) | (value / 2);
        const ZeColor again = packColor(unpackColor(packed));
        for (u32 shift = 0; shift < 32; shift += 8) {
            const int before = (packed >> shift) & 0xFF;
            const int after = (again >> shift) & 0xFF;
            // Scaling by a rounded 1/255 can land just under a whole number, which truncation then
            // lowers by one.
            EXPECT_TRUE(after == before || after == before - 1) << value << " shift " << shift;
        }
    }
}

TEST(Color, namedColoursAreOpaque) {
    EXPECT_EQ(gZeColorWhite, 0xFFFFFFFFu);
    EXPECT_EQ(gZeColorBlack, 0xFF000000u);
    EXPECT_EQ(gZeColorDarkOrange, 0xFFFF8C00u);
    EXPECT_EQ(gZeColorMagenta2, gZeColorMagenta);
    EXPECT_EQ(gZeColorSeaGreen, 0xFF2E8B57u);
    EXPECT_EQ(gZeVectorMax[1], std::numeric_limits<f32>::max());
    EXPECT_EQ(gZeVectorMin[2], -std::numeric_limits<f32>::max());
}
