// The frame surfaces' rules that need no device.
#include "sRender.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Choices 0, 4 and 9 give no multisampling. Choices 5, 7 and 8 reuse the counts 4 and 8 with a
// quality above 0, so the count alone does not identify a choice.
TEST(RenderSurfaces, msaaChoicesGiveTheirSampleCountAndQuality) {
    struct Case {
        u32 choice, type, quality;
    };
    const Case cases[] = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 8, 0}, {4, 0, 0},
                          {5, 4, 2}, {6, 8, 0}, {7, 4, 4}, {8, 8, 2}, {9, 0, 0}};
    for (const Case& c : cases) {
        const sRender::Multisample sample = sRender::multisampleOf(c.choice);
        EXPECT_EQ(sample.mType, c.type) << c.choice;
        EXPECT_EQ(sample.mQuality, c.quality) << c.choice;
    }
}

// The minimum applies to each side separately: a 2560 x 1600 screen keeps its width and only the
// height is raised to 2048.
TEST(RenderSurfaces, theSharedDepthSurfaceIsAtLeast2048Square) {
    struct Case {
        sRender::Size screen, depth;
    };
    const Case cases[] = {
        {{1280, 720}, {2048, 2048}}, {{1920, 1200}, {2048, 2048}}, {{2560, 1600}, {2560, 2048}}};
    for (const Case& c : cases) {
        const sRender::Size depth = sRender::sharedDepthSize(c.screen);
        EXPECT_EQ(depth.w, c.depth.w) << c.screen.w << " x " << c.screen.h;
        EXPECT_EQ(depth.h, c.depth.h) << c.screen.w << " x " << c.screen.h;
    }
}

TEST(RenderSurfaces, gammaRampsFollowTheirCurves) {
    struct Case {
        ZeEaseCurve curve;
        u16 entry[5];  // at 0, 1, 64, 128 and 255
    };
    // Entry i is the curve at i / 256 scaled to 65535, so the last entry stays below full white.
    // The first curve is a straight line: 64 / 256 gives 16383. The second is a cube: 0.5 cubed
    // gives 8191.
    const Case cases[] = {{{0.33333f, 0.66666f}, {0, 255, 16383, 32767, 65279}},
                          {{0.0f, 0.0f}, {0, 0, 1023, 8191, 64770}},
                          {{1.0f, 1.0f}, {0, 764, 37887, 57343, 65534}}};
    const u32 at[5] = {0, 1, 64, 128, 255};
    for (const Case& c : cases) {
        // The middle channel gets a different curve, so a ramp computed once and copied to all
        // channels would fail.
        const ZeEaseCurve curves[3] = {c.curve, {0.0f, 0.0f}, c.curve};
        u16 ramp[3][256];
        sRender::computeGammaRamp(curves, ramp);
        for (u32 i = 0; i < 5; ++i) {
            // One step of tolerance absorbs rounding in the float arithmetic.
            EXPECT_LE(std::abs(ramp[0][at[i]] - c.entry[i]), 1) << c.curve.p1 << " at " << at[i];
            EXPECT_EQ(ramp[2][at[i]], ramp[0][at[i]]);
        }
        EXPECT_EQ(ramp[1][128], 8191) << "each channel its own curve";
    }
}

}  // namespace
