/*
 * Checks the colour, spherical harmonic, name, text and time helpers against values worked out by
 * hand. The table-driven tests run each row through one helper, and the colour and calendar tests
 * also convert back to recover the input. Several checks stream the row's input or the coefficient
 * index so that a failing case can be found. The tests keep no state of their own, but the last
 * one relies on what the time accessors retain between calls.
 */
#include "ZeHsl.h"
#include "ZeNames.h"
#include "ZeSphericalHarmonics.h"
#include "ZeTime.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Hsl, rgbToHslCases) {
    const struct {
        f32 mRgb[3];
        // Hue counts sixths of a turn: 0 is red, 2 green, 4 blue. For {0.2, 0.4, 0.3} green is
        // largest, so h = 2 + (0.3 - 0.2) / 0.2 = 2.5, l = (0.2 + 0.4) / 2 = 0.3 and s = 0.2 / 0.6
        // = 1/3. A negative hue wraps: {1, 0.8, 0.9} gives -0.5 + 6 = 5.5.
        f32 mHsl[3];
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0.5f}},
        {{0, 1, 0}, {2, 1, 0.5f}},
        {{0, 0, 1}, {4, 1, 0.5f}},
        {{1, 0, 1}, {5, 1, 0.5f}},
        {{0.5f, 0.5f, 0.5f}, {0, 0, 0.5f}},
        {{1, 1, 0}, {1, 1, 0.5f}},
        {{0.2f, 0.4f, 0.3f}, {2.5f, 1.0f / 3.0f, 0.3f}},
        {{1, 0.8f, 0.9f}, {5.5f, 1, 0.9f}},
    };
    for (const auto& c : cases) {
        ZeHsl hsl;
        rgbToHsl(hsl, c.mRgb[0], c.mRgb[1], c.mRgb[2], 0.25f);
        EXPECT_NEAR(hsl.h, c.mHsl[0], 1e-5f) << c.mRgb[0] << " " << c.mRgb[1] << " " << c.mRgb[2];
        EXPECT_NEAR(hsl.s, c.mHsl[1], 1e-5f) << c.mRgb[0] << " " << c.mRgb[1] << " " << c.mRgb[2];
        EXPECT_NEAR(hsl.l, c.mHsl[2], 1e-6f);
        EXPECT_EQ(hsl.a, 0.25f);
        const ZeColorF back = hslToRgb(hsl);
        EXPECT_NEAR(back.r, c.mRgb[0], 1e-5f);
        EXPECT_NEAR(back.g, c.mRgb[1], 1e-5f);
        EXPECT_NEAR(back.b, c.mRgb[2], 1e-5f);
        EXPECT_EQ(back.a, 0.25f);
    }
}

TEST(Hsl, greyIgnoresTheHue) {
    for (const f32 hue : {0.0f, 2.7f, 5.9f}) {
        const ZeColorF rgb = hslToRgb({hue, 0.0f, 0.3f, 1.0f});
        EXPECT_EQ(rgb.r, 0.3f);
        EXPECT_EQ(rgb.g, 0.3f);
        EXPECT_EQ(rgb.b, 0.3f);
    }
}

TEST(SphericalHarmonics, directionalLightAlongZ) {
    ZeShColor sh;
    directionalLightToSH({0, 0, 1}, 1.0f, 2.0f, 0.0f, sh);
    const f32 k = 2.956793f;
    const f32 expected[kZeShCoefNum] = {0.8340965f, 0, 0.488603f * k, 0, 0, 0, 0.630784f * k, 0, 0};
    for (u32 i = 0; i < kZeShCoefNum; ++i) {
        EXPECT_NEAR(sh.r[i], expected[i], 1e-5f) << i;
        EXPECT_NEAR(sh.g[i], 2.0f * expected[i], 2e-5f) << i;
        EXPECT_EQ(sh.b[i], 0.0f) << i;
    }
    // The direction is used at the length given. Normalising (1, 1, 0) would halve the xy product
    // behind coefficient 4 and shrink coefficients 1 and 3 by about 0.707.
    directionalLightToSH({1, 1, 0}, 1.0f, 1.0f, 1.0f, sh);
    EXPECT_NEAR(sh.r[1], -0.488603f * k, 1e-5f);
    EXPECT_NEAR(sh.r[3], -0.488603f * k, 1e-5f);
    EXPECT_NEAR(sh.r[4], 1.092548f * k, 1e-5f);
    EXPECT_NEAR(sh.r[6], -0.315392f * k, 1e-5f);
    EXPECT_NEAR(sh.r[8], 0.0f, 1e-6f);
}

TEST(SphericalHarmonics, hemisphereLight) {
    ZeShColor sh;
    // Filled with a stale value so that the zero checks below prove every coefficient is
    // overwritten, not added to.
    for (f32& v : sh.b)
        v = 9.0f;
    // Coefficient 0 takes the mean of the two colours, and 1 to 3 take half of second minus first:
    // for red, 0.6 and 0.4. Blue is equal in both, so its directional part vanishes.
    hemisphereLightToSH({0.2f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1, 2, 3}, sh);
    EXPECT_NEAR(sh.r[0], 0.6f * 5.317363f, 1e-5f);
    EXPECT_NEAR(sh.r[1], 0.4f * 3.0699797f * -2.0f, 1e-5f);
    EXPECT_NEAR(sh.r[2], 0.4f * 3.0699797f * 3.0f, 1e-5f);
    EXPECT_NEAR(sh.r[3], 0.4f * 3.0699797f * -1.0f, 1e-5f);
    EXPECT_NEAR(sh.b[0], 5.317363f, 1e-5f);
    for (u32 i = 1; i < kZeShCoefNum; ++i) {
        EXPECT_EQ(sh.g[i], 0.0f) << i;
        EXPECT_EQ(sh.b[i], 0.0f) << i;
    }
}

TEST(Names, stripNamePrefixCases) {
    const struct {
        const char* mName;
        const char* mDisplay;
    } cases[] = {
        {"", ""},
        {"m", "m"},
        {"mx", "mx"},
        {"abc", "abc"},
        {"MPos", "MPos"},
        {"mPos", "Pos"},
        {"cUnit", "Unit"},
        {"sUnit::MoveLine", "MoveLine"},
        {"uModel::Joint", "Joint"},
        {"tCvSky", "CvSky"},
        {"mpModel", "Model"},
        {"mp", "mp"},
        {"mpx", "mpx"},
        {"aArea::Sub", "Area::Sub"},
        {"mIsHiDef", "IsHiDef"},
    };
    for (const auto& c : cases) {
        const char* display = stripNamePrefix(c.mName);
        EXPECT_STREQ(display, c.mDisplay) << c.mName;
        // The result must point into the input string itself, so it lives only as long as that
        // string does.
        EXPECT_GE(display, c.mName);
        EXPECT_LE(display, c.mName + std::strlen(c.mName));
    }
}

TEST(Names, textComparison) {
    const ZeText abc("abc"), abd("abd"), ab("ab"), high("ab\xF0");
    EXPECT_EQ(compareText(abc, abc), 0);
    EXPECT_EQ(compareText(abc, abd), 'c' - 'd');
    EXPECT_EQ(compareText(ab, abc), 0);  // only the first text's length is compared
    EXPECT_EQ(compareText(abc, ab), 'c');
    EXPECT_EQ(compareText(high, abc), 0xF0 - 'c');  // unsigned bytes
    EXPECT_EQ(compareText(ZeText(), abc), 0);
    EXPECT_TRUE(equalText(abc, ZeText("abc")));
    // Unlike compareText, equality also needs equal lengths, so a prefix does not match.
    EXPECT_FALSE(equalText(ab, abc));
    EXPECT_FALSE(equalText(abc, abd));
    EXPECT_TRUE(equalText(ZeText(), ZeText("")));
}

TEST(Time, makeTimeAndTheCalendarAccessorsRoundTrip) {
    const struct {
        s32 mFields[6];
    } cases[] = {{{2000, 1, 1, 0, 0, 0}},
                 {{1999, 12, 31, 23, 59, 59}},
                 {{2038, 2, 3, 4, 5, 6}},
                 {{2100, 1, 15, 12, 30, 45}}};
    for (const auto& c : cases) {
        const s32* f = c.mFields;
        const ZeTime time = makeTime(f[0], f[1], f[2], f[3], f[4], f[5]);
        EXPECT_EQ(time.year(), f[0]);
        EXPECT_EQ(time.month(), f[1]);
        EXPECT_EQ(time.day(), f[2]);
        EXPECT_EQ(time.hour(), f[3]);
        EXPECT_EQ(time.minute(), f[4]);
        EXPECT_EQ(time.second(), f[5]);
    }
    const ZeTime next = makeTime(2000, 1, 2, 0, 0, 0);
    EXPECT_EQ(next.mValue - makeTime(2000, 1, 1, 0, 0, 0).mValue, 86400);
}

TEST(Time, anUnconvertibleValueGivesTheLastConvertedFields) {
    const ZeTime good = makeTime(2001, 5, 6, 7, 8, 9);
    EXPECT_EQ(good.day(), 6);
    // About 32 billion years back, a year that no 32-bit field can hold. The failed conversion
    // leaves the fields of good in place, so another successful conversion in between would change
    // the expected answers.
    const ZeTime bad{-1000000000000000000LL};
    EXPECT_EQ(bad.year(), 2001);
    EXPECT_EQ(bad.day(), 6);
}
