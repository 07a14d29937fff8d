// Built into both renderers' tests: the render quality control is shared code.
#include "RenderTestDevice.h"

namespace {

class RenderQuality : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        create();
    }
};

TEST_F(RenderQuality, theQualityLevelFollowsTheRenderTimeWithItsWaitsAndMargins) {
    // A counter of 6,000,000 per second at 60 frames: a budget of 100,000; 2 ms are 12,000, 1 ms 6,000.
    constexpr s64 kFrequency = 6000000;
    struct Step {
        s64 mTime;
        u32 mQuality;
        s64 mMargin;
        u32 mWait;
    };
    const Step steps[] = {
        {50000, 3, 0, 3},  // below the budget: up one, then three frames of waiting
        {900000, 3, 0, 2},      {900000, 3, 0, 1}, {900000, 3, 0, 0},
        {150000, 2, 100000, 3},  // above budget + 1 ms: down one; the margin is the rise since the last
        {0, 2, 100000, 2},      {0, 2, 100000, 1}, {0, 2, 100000, 0},
        {95000, 2, 100000, 0},  // within the margin: nothing
        {50000, 2, 99962, 0},   // well below: the margin shrinks by a thousandth of the room
        {60000, 2, 99934, 0},   // the median of the last three samples
    };
    mpRender->setQualityControl(1);
    for (const Step& step : steps) {
        mpRender->controlQuality(step.mTime, kFrequency);
        EXPECT_EQ(mpRender->getQuality(), step.mQuality) << step.mTime;
        EXPECT_EQ(mpRender->getQualityMargin(), step.mMargin) << step.mTime;
        EXPECT_EQ(mpRender->getQualityWait(), step.mWait) << step.mTime;
    }
}

TEST_F(RenderQuality, aFixedQualityRangeKeepsTheLevelButMovesTheMargin) {
    constexpr s64 kFrequency = 6000000;
    mpRender->setQualityControl(1);
    mpRender->setQualityRange(2, 2);
    const s64 times[3][2] = {{1000, 0}, {300000, 299000}, {50000, 298962}};
    for (const auto& [time, margin] : times) {
        mpRender->controlQuality(time, kFrequency);
        EXPECT_EQ(mpRender->getQuality(), 2u) << time;
        EXPECT_EQ(mpRender->getQualityMargin(), margin) << time;
        EXPECT_EQ(mpRender->getQualityWait(), 0u) << time;
    }
    mpRender->setQualityControl(0);
    mpRender->controlQuality(1000, kFrequency);
    EXPECT_EQ(mpRender->getQualityMargin(), 298962) << "off: nothing";
}

}  // namespace
