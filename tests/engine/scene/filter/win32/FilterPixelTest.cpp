// The single-pass filters on the device, each in the filter stage of a real frame of either program.
#include "FilterFrame.h"
#include "uColorFogFilter.h"
#include "uColorSpaceFilter.h"
#include "uContrastFilter.h"
#include "uCrossFadeFilter.h"
#include "uDirectionalGlowFilter.h"
#include "uFeedbackBlurFilter.h"
#include "uFishEyeFilter.h"
#include "uHSVFilter.h"
#include "uHazeFilter.h"
#include "uImagePlaneFilter.h"
#include "uLevelCorrectFilter.h"
#include "uRadialBlurFilter.h"
#include "uTVNoiseFilter.h"
#include "uToneCurveFilter.h"
#include "uVolumeNoiseFilter.h"

#include <cmath>

// The plain scene is checked first, so a failure there points at the frame and not at a filter.
// Each filter is then switched off with setTrans(false) before the next is placed; otherwise their
// effects would stack.
TEST_F(FilterFrame, theColourCorrectionsRecolourThePicture) {
    bars();
    show();
    // The last entry has no alpha, which makes no difference because rgb() reads just the three
    // colour bytes.
    const u32 colours[8] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                            0xFF404040, 0xFF808080, 0xFFC0C0C0, 0};
    for (s32 i = 0; i < 8; ++i)
        expectAt(bar(i), kHeight / 2, rgb(colours[i]), "the scene as drawn");

    auto* hsv = place(new uHSVFilter);
    hsv->mShiftHue = 180.0f;
    show();
    expectAt(bar(0), kHeight / 2, {0, 255, 255}, "red turned half a turn");
    expectAt(bar(1), kHeight / 2, {255, 0, 255}, "green turned half a turn");
    expectAt(bar(5), kHeight / 2, {128, 128, 128}, "grey has no hue");
    hsv->setTrans(false);

    auto* level = place(new uLevelCorrectFilter);
    // Input 0.5 becomes black and the rest is stretched over the full range: 192 / 255 is 0.753,
    // less 0.5 and doubled is 0.506, which gives 129. By the same sum 128 gives about 1, within
    // the tolerance of 0.
    level->mInBlack = {0.5f, 0.5f, 0.5f, 1.0f};
    show();
    expectAt(bar(5), kHeight / 2, {0, 0, 0}, "128 at the black point");
    expectAt(bar(3), kHeight / 2, {255, 255, 255}, "255 stays");
    expectAt(bar(6), kHeight / 2, {129, 129, 129}, "192 stretched");
    level->setTrans(false);

    // Both stay at their defaults and run together, so this checks that the two in a row leave the
    // bars as they were.
    place(new uToneCurveFilter);
    place(new uColorSpaceFilter);
    show();
    for (s32 i = 0; i < 8; ++i)
        expectAt(bar(i), kHeight / 2, rgb(colours[i]), "the identity curve and no rotation");
}

TEST_F(FilterFrame, theContrastSpreadsTheGreysAboutTheMiddle) {
    bars();
    auto* contrast = place(new uContrastFilter);
    // The expected values amount to a slope of 2 about 128: 64 goes to 128 - 2 x 64 = 0, and 192
    // goes to 256, which is held at 255.
    contrast->mContrast = 0.5f;
    show();
    expectAt(bar(4), kHeight / 2, {0, 0, 0}, "64");
    expectAt(bar(5), kHeight / 2, {128, 128, 128}, "128");
    expectAt(bar(6), kHeight / 2, {255, 255, 255}, "192");
}

TEST_F(FilterFrame, theTelevisionBandDarkensItsRowsAndLeavesTheRest) {
    bars();
    auto* tv = place(new uTVNoiseFilter);
    // Noise and mask are both taken away, so any change in the picture comes from the band alone.
    tv->mNoisePower = 0.0f;
    cResource::replaceRef(tv->mpTVMaskTexture);
    tv->mBlankPos = 100.0f;  // the core from 100 to 280 pixels above the bottom
    show();
    // The band is black with the filter's default alpha, which is expected to be 32, so the rows
    // keep 1 - 32 / 255 = 0.875 of their colour: 255 becomes 223 and 192 becomes 168. Changing
    // that default changes these numbers.
    const f32 keep = 1.0f - 32.0f / 255.0f;
    const struct {
        s32 mBar;
        Rgb mColour;
    } seen[] = {{0, {255, 0, 0}}, {3, {255, 255, 255}}, {6, {192, 192, 192}}};
    for (const auto& [i, c] : seen) {
        // Rows count from the top while the band's position counts from the bottom. Row kHeight -
        // 190 is 190 pixels up, inside the core of 100 to 280; kHeight - 50 lies well below it.
        expectAt(bar(i), kHeight - 190,
                 {s32(c.r * keep + 0.5f), s32(c.g * keep + 0.5f), s32(c.b * keep + 0.5f)}, "inside the band");
        expectAt(bar(i), kHeight - 50, c, "below the band");
    }
}

TEST_F(FilterFrame, theImagePlaneShowsItsPictureScaledAndTurned) {
    mpScene->mQuads = {{{0, 0, kWidth, kHeight}, 0xFF000000, 1000.0f}};
    auto* texels = new cTrans::Texture(2, 2, 1, uFilter::kTargetFormat, cTrans::Element::FlagManaged, 0);
    u32 pitch = 0;
    auto* bytes = static_cast<u8*>(texels->lock(pitch));
    ASSERT_NE(bytes, nullptr);
    // Red, green, blue and white in the format's byte order (blue first in Direct3D 9).
    constexpr u8 r = ZE_DX10 ? 0 : 2, b = ZE_DX10 ? 2 : 0;
    u8 four[2][2][4] = {};
    const Rgb colours[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
    for (u32 y = 0; y < 2; ++y) {
        for (u32 x = 0; x < 2; ++x) {
            four[y][x][r] = u8(colours[y][x].r);
            four[y][x][1] = u8(colours[y][x].g);
            four[y][x][b] = u8(colours[y][x].b);
            four[y][x][3] = 255;
        }
    }
    // Rows are copied one by one at the locked pitch, which may be larger than the 8 bytes of two
    // texels. The upload must be finished before unlock.
    for (u32 y = 0; y < 2; ++y)
        std::memcpy(bytes + y * pitch, four[y], 8);
    texels->unlock();
    auto* picture = new HeldTexture(texels);
    auto* plane = place(new uImagePlaneFilter);
    plane->setTexture(picture);
    // Drops the test's own reference, and only after setTexture; the plane draws the picture in
    // all the frames that follow.
    picture->release();
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    show();
    expectAt(kWidth / 4, kHeight / 4, red, "top left");
    expectAt(kWidth * 3 / 4, kHeight / 4, green, "top right");
    expectAt(kWidth / 4, kHeight * 3 / 4, blue, "bottom left");
    expectAt(kWidth * 3 / 4, kHeight * 3 / 4, white, "bottom right");

    // Twice the size: the quadrants' corners fill the screen, the centres of the old quadrants blend in
    // their neighbours (3/4 x 3/4 of their own colour).
    plane->mScale = {2.0f, 2.0f};
    show();
    expectAt(0, 0, red, "the corner", 4);
    // Bilinear weights for a point a quarter texel from a texel's centre in both directions: 0.75
    // x 0.75, twice 0.75 x 0.25, and 0.25 x 0.25, which add up to 1.
    auto mix = [](f32 own, f32 across, f32 down, f32 diagonal) {
        return s32(255.0f * (own * 0.5625f + across * 0.1875f + down * 0.1875f + diagonal * 0.0625f) + 0.5f);
    };
    // Red is this quadrant's own colour and white, the diagonal one, feeds every channel: red is
    // 0.5625 + 0.0625 = 0.625, or 159, while green and blue are each 0.1875 + 0.0625 = 0.25, or
    // 64.
    expectAt(kWidth / 4, kHeight / 4, {mix(1, 0, 0, 1), mix(0, 1, 0, 1), mix(0, 0, 1, 1)}, "the centre cross",
             4);

    plane->mScale = {1.0f, 1.0f};
    // The colours move anticlockwise: green goes from top right to top left, and red from top left
    // to bottom left. The scale is put back to 1 first so that quadrant centres again show pure
    // colours.
    plane->mAngle = 90.0f;
    show();
    expectAt(kWidth / 4, kHeight / 4, green, "top left after a quarter turn");
    expectAt(kWidth * 3 / 4, kHeight / 4, white, "top right");
    expectAt(kWidth / 4, kHeight * 3 / 4, red, "bottom left");
    expectAt(kWidth * 3 / 4, kHeight * 3 / 4, blue, "bottom right");
}

TEST_F(FilterFrame, theCrossFadeShowsTheFrozenFrameOverTheLiveOne) {
    mpScene->mQuads = {{{0, 0, kWidth, kHeight}, 0xFFC04000, 1000.0f}};
    auto* fade = place(new uCrossFadeFilter);
    // Must run before the quad changes, because this is where the filter captures frame A. The
    // capture then stays while the scene behind it moves on to frame B.
    show();
    expectAt(kWidth / 2, kHeight / 2, {192, 64, 0}, "frame A captured and shown");
    mpScene->mQuads = {{{0, 0, kWidth, kHeight}, 0xFF0040C0, 1000.0f}};
    fade->mBlend = 0.5f;
    show();
    // Per channel at blend 0.5: (192 + 0) / 2 = 96, (64 + 64) / 2 = 64 and (0 + 192) / 2 = 96. A
    // fresh capture would give B itself, with red at 0.
    expectAt(kWidth / 2, kHeight / 2, {96, 64, 96}, "the mean of A and B");
}

TEST_F(FilterFrame, theFogsPaintOnlyWithinTheirDepthRanges) {
    // The two halves share one colour and differ just in depth, so any difference between them
    // comes from the fog's range.
    mpScene->mQuads = {{{0, 0, kWidth / 2, kHeight}, 0xFF204060, 500.0f},
                       {{kWidth / 2, 0, kWidth, kHeight}, 0xFF204060, 40000.0f}};
    auto* fog = place(new uColorFogFilter);
    show();
    expectAt(kWidth / 4, kHeight / 2, {0x20, 0x40, 0x60}, "nearer than the fog's start");
    expectAt(kWidth * 3 / 4, kHeight / 2, {255, 255, 255}, "past its end: the fog's colour");
    fog->setTrans(false);

    // The noise fog, every height inside its range: the far half changes, the near half does not.
    mpScene->mQuads[1].mDepth = 20000.0f;
    auto* noise = place(new uNoiseFogFilter);
    noise->mHeightStart = 1e6f;
    noise->mHeightEnd = 0.0f;
    show();
    s32 changed = 0;
    for (s32 y = 10; y < kHeight; y += 20) {
        for (s32 x = 10; x < kWidth / 2; x += 20)
            expectAt(x, y, {0x20, 0x40, 0x60}, "outside the noise fog's range");
        // The grid has 18 rows and 16 columns in this half, hence 288 samples. Noise may leave
        // some of them unchanged, so they are counted rather than compared one by one, and a rise
        // of more than 4 in red counts as a change.
        for (s32 x = kWidth / 2 + 10; x < kWidth; x += 20)
            changed += at(x, y).r > 0x20 + 4;
    }
    EXPECT_GT(changed, 100) << "of 288 pixels inside the range";
}

TEST_F(FilterFrame, theHazeDisplacesThePictureOnlyWithinItsDepthRange) {
    // Thin bars of two colours, near on the left and in range on the right.
    for (s32 x = 0; x < kWidth; x += 8) {
        // Depth is the one thing that differs between the halves. The stripes repeat every 8
        // pixels, so even a shift of a few pixels turns white to black or the reverse.
        const f32 depth = x < kWidth / 2 ? 500.0f : 20000.0f;
        mpScene->mQuads.push_back({{x, 0, x + 4, kHeight}, 0xFFFFFFFF, depth});
        mpScene->mQuads.push_back({{x + 4, 0, x + 8, kHeight}, 0xFF000000, depth});
    }
    auto* haze = place(new uHazeFilter);
    haze->mSrcZ = true;
    haze->mHeightStart = 1e6f;
    haze->mHeightEnd = 0.0f;
    haze->mHazeScale = 0.1f;
    show();
    s32 changed = 0;
    for (s32 y = 5; y < kHeight; y += 10) {
        // Starting at 1 in steps of 4 takes the second column of each stripe, away from its left
        // edge. The 16 pixels next to the middle are left out on both sides, to keep clear of the
        // change in depth.
        for (s32 x = 1; x < kWidth / 2 - 16; x += 4) {
            const bool white = (x % 8) < 4;
            expectAt(x, y, white ? Rgb{255, 255, 255} : Rgb{0, 0, 0}, "outside the haze's range");
        }
        // 337 is 1 more than a multiple of 8, so the samples fall on the same stripe columns as on
        // the left and the same test tells white from black.
        for (s32 x = kWidth / 2 + 17; x < kWidth; x += 4) {
            const bool white = (x % 8) < 4;
            changed += std::abs(at(x, y).r - (white ? 255 : 0)) > 8;
        }
    }
    EXPECT_GT(changed, 200) << "of the pixels inside the range";
}

TEST_F(FilterFrame, theFishEyePushesAnOffCentreMarkerOutward) {
    mpScene->mQuads = {{{556, 176, 564, 184}, 0xFFFFFFFF, 1000.0f}};
    // Scans the middle row and keeps the last column brighter than 128. With no bright pixel it
    // returns -1, which would fail both checks that use it.
    auto rightmost = [&] {
        s32 last = -1;
        for (s32 x = 0; x < kWidth; ++x)
            last = at(x, 180).r > 128 ? x : last;
        return last;
    };
    auto* fish = place(new uFishEyeFilter);
    fish->mCurvature = 0.0f;
    show();
    // The quad's right edge, 564, is exclusive, so 563 is its last lit column.
    EXPECT_EQ(rightmost(), 563) << "curvature 0 changes nothing";
    expectAt(560, 180, {255, 255, 255}, "the marker");
    // 240 pixels right of the centre is 0.67 screen heights: shown at 0.67 (1 + 0.5 x 0.67^2), 53 pixels out.
    fish->mCurvature = 0.5f;
    show();
    // The marker's centre is expected near 560 + 53 = 613, so 600 leaves room for its width and
    // for filtering.
    EXPECT_GT(rightmost(), 600) << "bent outward";
    expectAt(560, 180, {0, 0, 0}, "no longer at its place", 16);
}

TEST_F(FilterFrame, theRadialBlurSmearsAlongTheRayAndKeepsTheCentre) {
    mpScene->mQuads = {{{318, 178, 322, 182}, 0xFFFFFFFF, 1000.0f},
                       {{518, 178, 522, 182}, 0xFFFFFFFF, 1000.0f}};
    auto* blur = place(new uRadialBlurFilter);
    // At the centre the ray has no length, so all samples fall on one spot and the dot there stays
    // sharp. The smear grows with distance, which is why the second dot sits 200 pixels to the
    // right.
    blur->mBlurWidth = 0.1f;  // samples away from the centre: the smear reaches toward it
    show();
    expectAt(320, 180, {255, 255, 255}, "the centre dot");
    expectAt(314, 180, {0, 0, 0}, "around the centre dot");
    expectAt(320, 174, {0, 0, 0}, "around the centre dot");
    // Column 505 is 13 pixels inside the dot's left edge at 518, while 530 lies past its right
    // edge at 522. The pair tells an inward smear from an outward or two-sided one.
    EXPECT_GT(at(505, 180).r, 8) << "toward the centre";
    EXPECT_EQ(at(530, 180).r, 0) << "not away from it";
    EXPECT_EQ(at(520, 170).r, 0) << "not across the row";
}

TEST_F(FilterFrame, theGlowSpreadsFromBrightPatchesOnly) {
    mpScene->mQuads = {{{400, 170, 420, 190}, 0xFFFFFFFF, 1000.0f},
                       {{200, 170, 220, 190}, 0xFF4D4D4D, 1000.0f}};
    auto* glow = place(new uDirectionalGlowFilter);
    glow->mPos = {0.0f, 0.0f, -1000.0f, 0.0f};  // straight ahead: the centre of the screen
    // The patches lie on either side of the threshold: white is 1.0 and 0x4D is 77 / 255, about
    // 0.30.
    glow->mGlowThreshold = 0.5f;
    glow->mAlpha = 1.0f;
    glow->mColor = {2.0f, 2.0f, 2.0f, 1.0f};
    show();
    // Both probes are 20 pixels beyond their patch as seen from the centre at 320: 440 past the
    // edge at 420, and 180 past the edge at 200. Distance is thus equal and brightness decides.
    EXPECT_GT(at(440, 180).r, 10) << "beyond the bright patch";
    expectAt(180, 180, {0, 0, 0}, "beyond the dim patch");
    expectAt(210, 180, {0x4D, 0x4D, 0x4D}, "the dim patch");
}

// The square moves by its own width each step, so the four positions touch without overlapping and
// each probe column shows the white of a single step.
TEST_F(FilterFrame, theTrailFallsByTheFeedbackAlphaPerStep) {
    auto* feedback = place(new uFeedbackBlurFilter);
    feedback->mReset = false;
    for (s32 n = 0; n < 4; ++n) {
        const s32 x = 100 + 20 * n;
        mpScene->mQuads = {{{x, 170, x + 20, 190}, 0xFFFFFFFF, 1000.0f}};
        // One step per position, not show(), which records two frames and would fade the trail
        // twice for each move.
        step();
    }
    // The last step is submitted by a frame that draws no trail of its own.
    feedback->setTrans(false);
    // A step submits the frame recorded before it, so without this one the fourth position would
    // never reach the screen texture that read() copies.
    step();
    read();
    // The picture is mixed with the kept one by alpha: the square shows 1 - alpha of its white, and each
    // step behind it alpha of the step before.
    const s32 square = at(170, 180).r, one = at(150, 180).r, two = at(130, 180).r;
    // The numbers imply a default alpha of 0.7: the newest square shows 0.3 x 255, about 77, the
    // one behind it 0.7 of that, about 54, and the next 0.49 of it, about 37. The tolerance is
    // wider for the older two, which have been rounded more than once.
    EXPECT_NEAR(square, 0.3f * 255.0f, 2);
    EXPECT_NEAR(one, 0.7f * 0.3f * 255.0f, 3) << "one step behind";
    EXPECT_NEAR(two, 0.49f * 0.3f * 255.0f, 3) << "two steps behind";
    expectAt(170, 150, {0, 0, 0}, "above the trail");
}
