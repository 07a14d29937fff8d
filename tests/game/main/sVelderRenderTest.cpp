/*
 * Compares the p1 and p2 that brightnessCurve returns with a table of brightness and curve
 * selection pairs.
 */
#include "sVelderRender.h"

#include <gtest/gtest.h>

TEST(VelderRender, brightnessGivesTheGammaCurveOfEachCurveSelection) {
    struct Case {
        u32 mBrightness, mCurveSelect;
        f32 mLow, mHigh;
    } const cases[] = {
        {50, 0, 0.33333334f, 0.6666667f},  // the default is the straight line
        {0, 0, 0.16666667f, 0.33333334f},
        {100, 0, 0.5f, 1.0f},
        {250, 0, 1.0f, 1.0f},
        {50, 1, 0.65f, 0.95f},
        {0, 1, 0.15f, 0.45f},
        {100, 1, 1.0f, 1.0f},
    };
    // The selection 1 rows fit p1 = 0.15 + brightness / 100 and p2 = 0.3 above that, each capped
    // at 1: brightness 50 gives 0.65 and 0.95.
    for (const Case& c : cases) {
        const ZeEaseCurve curve = sVelderRender::brightnessCurve(c.mBrightness, c.mCurveSelect);
        EXPECT_NEAR(curve.p1, c.mLow, 1e-6f) << c.mBrightness << " " << c.mCurveSelect;
        EXPECT_NEAR(curve.p2, c.mHigh, 1e-6f) << c.mBrightness << " " << c.mCurveSelect;
    }
}
