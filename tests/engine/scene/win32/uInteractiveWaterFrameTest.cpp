// The interactive water's simulation on the device through real frames: the cleared state maps and the
// border waves spreading in from the top edge, read back from the height map.
#include "FilterFrame.h"
#include "cTransTexture.h"
#include "uInteractiveWater.h"

#include <algorithm>
#include <cmath>
#include <cstring>

class InteractiveWaterFrame : public FilterFrame {
protected:
    void SetUp() override {
        FilterFrame::SetUp();
        mpWater = place(new uInteractiveWater);
    }
    /// `frames` frames with the water's frame step before each.
    void run(u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            mpWater->move();
            step();
        }
        mpRender->waitRender();
    }
    /// The R32 map read back.
    std::vector<f32> map(const cTrans::Texture* texture) {
        const std::vector<u8> bytes = readBack(texture->getTexture(0), 0, 512 * 4, 512);
        std::vector<f32> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }

    uInteractiveWater* mpWater = nullptr;
};

TEST_F(InteractiveWaterFrame, theInitClearsTheStateAndBorderWavesStayNearTheBorder) {
    run(2);
    for (const cTrans::Texture* texture : {mpWater->getHeightTexture(), mpWater->getVelocityTexture()}) {
        const std::vector<f32> values = map(texture);
        ASSERT_EQ(values.size(), 512u * 512);
        f32 largest = 0.0f;
        for (f32 v : values)
            largest = std::max(largest, std::fabs(v));
        EXPECT_EQ(largest, 0.0f) << "cleared";
    }
    mpWater->mWaveHeight = 2.0f;
    run(10);
    const std::vector<f32> heights = map(mpWater->getHeightTexture());
    ASSERT_EQ(heights.size(), 512u * 512);
    f32 border = 0.0f;
    for (u32 x = 40; x < 90; ++x)
        border = std::max(border, std::fabs(heights[3 * 512 + x]));
    EXPECT_GT(border, 0.0f) << "the top border's waves";
    EXPECT_EQ(heights[256 * 512 + 256], 0.0f) << "the centre is still";
}
