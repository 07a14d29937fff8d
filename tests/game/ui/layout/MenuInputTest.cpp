/*
 * Checks the alpha blink of menu items on two levels. The first test drives bounce alone, which
 * holds a value between two bounds and turns its rate; the second drives blinkItem, where the
 * alpha byte of an item's colour moves by rate times frames between 64 and the alpha of its base
 * colour.
 */
#include "MenuInput.h"

#include <gtest/gtest.h>

TEST(MenuBlink, aValueOutsideItsBoundsIsHeldThereAndItsRateTurnsRound) {
    const struct {
        s32 mValue;
        s8 mRate;
        s32 mHeld;
        s8 mRateAfter;
    } cases[] = {
        {100, 8, 100, 8},  {64, -8, 64, -8},  {255, 8, 255, 8},  // within, the bounds themselves included
        {63, -8, 64, 8},   {-20, -8, 64, 8},                     // below
        {256, 8, 255, -8}, {300, 8, 255, -8},                    // above
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.mValue << " rate " << s32(c.mRate));
        // bounce changes both arguments in place, so each row is copied first: 300 with rate 8
        // comes back as 255 with rate -8.
        s32 value = c.mValue;
        s8 rate = c.mRate;
        menu::bounce(value, rate, 64, 255);
        EXPECT_EQ(value, c.mHeld);
        EXPECT_EQ(rate, c.mRateAfter);
    }
}

TEST(MenuBlink, anItemBlinksBetween64AndItsOwnAlphaKeepingItsColour) {
    // The step is rate times frames, so 128 becomes 128 + 8 x 2.5 = 148; 196 + 8 passes the base
    // alpha of 200, is held there and turns the rate.
    const struct {
        u32 mAlpha;
        u32 mBaseAlpha;
        s8 mRate;
        f32 mFrames;
        u32 mAlphaAfter;
        s8 mRateAfter;
    } cases[] = {
        {128, 200, 8, 1.0f, 136, 8},   {128, 200, 8, 2.5f, 148, 8}, {196, 200, 8, 1.0f, 200, -8},
        {200, 200, -8, 1.0f, 192, -8}, {68, 200, -8, 1.0f, 64, 8},  {64, 64, 8, 1.0f, 64, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.mAlpha << " base " << c.mBaseAlpha << " rate "
                                        << s32(c.mRate) << " frames " << c.mFrames);
        uSprMap item;
        // The low 24 bits differ between the two colours, so a blink that copied more than the
        // alpha from the base would show.
        item.mColor = c.mAlpha << 24 | 0x123456;
        item.mBaseColor = c.mBaseAlpha << 24 | 0xABCDEF;
        s8 rate = c.mRate;
        menu::blinkItem(item, rate, c.mFrames);
        EXPECT_EQ(item.mColor, c.mAlphaAfter << 24 | 0x123456);
        EXPECT_EQ(item.mBaseColor, c.mBaseAlpha << 24 | 0xABCDEF);
        EXPECT_EQ(rate, c.mRateAfter);
    }
}
