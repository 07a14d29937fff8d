// The flowing water on the device through real frames: the model's primitive drawn in the water colour, and
// nothing once the model's sphere leaves the view.
#include "ModelSquare.h"
#include "uFlowingWater.h"

class FlowingWaterFrame : public ModelSquareFrame {
protected:
    void SetUp() override {
        ModelSquareFrame::SetUp();
        mpWater = new uFlowingWater();
        mpWater->setModel(mpModel);
        // Green at a quarter of the surface's scale, opaque, without the Fresnel reflection.
        mpWater->mWaterColor = {0.0f, 0.25f, 0.0f, 1.0f};
        mpUnits->addUnit(10, mpWater);
    }
    uFlowingWater* mpWater = nullptr;
};

TEST_F(FlowingWaterFrame, thePrimitiveIsDrawnInTheWaterColourAndNothingWhenCulled) {
    const std::vector<u8> seen = show();
    ASSERT_FALSE(seen.empty());
    const Rgb water = pixel(seen, 0.0f, 0.0f), beside = pixel(seen, -0.8f, 0.8f);
    EXPECT_LT(water.r, 3);
    EXPECT_NEAR(water.g, 128, 3) << "the water colour, shown at display scale";
    EXPECT_LT(water.b, 3);
    EXPECT_NEAR(beside.g, 64, 3) << "the clear colour beside the square";

    mpWater->mPos = {5.0f, 0.0f, 0.0f};
    const std::vector<u8> culled = show();
    ASSERT_FALSE(culled.empty());
    EXPECT_NEAR(pixel(culled, 0.0f, 0.0f).g, beside.g, 2) << "the sphere out of view: nothing drawn";
}
