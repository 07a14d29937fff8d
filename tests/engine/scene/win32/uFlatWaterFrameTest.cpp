// The flat water on the device through real frames: the refraction of the floor below it, the water's
// colour over it, the underwater filter's tint and the tide moving the water's edge.
#include "WaterFrame.h"
#include "uFlatWater.h"

class FlatWaterFrame : public WaterFrame {
protected:
    void SetUp() override {
        WaterFrame::SetUp();
        mpWater = place(new uFlatWater);
        // (-400, -400)-(400, 400) at height 0: half of the refraction, no fog and no reflection.
        mpWater->mPos = {-400.0f, 0.0f, -400.0f};
        mpWater->mSize_X = mpWater->mSize_Z = 800.0f;
        mpWater->mWaterFogEnd = 1e9f;
        mpWater->mWaterAmount = 0.5f;
        mpWater->init();
        mpWater->move();
    }
    uFlatWater* mpWater = nullptr;
};

TEST_F(FlatWaterFrame, theSurfaceShowsTheRefractedFloorMixedByItsAmountAndTheFloorAroundIsUnchanged) {
    show();
    const Rgb floor = at(600, 180), water = at(320, 180);
    EXPECT_GT(floor.r, 250) << "the floor beside the water";
    EXPECT_LT(floor.g, 5);
    EXPECT_NEAR(water.r, 128, 6) << "half of the refraction";
    EXPECT_LT(water.g, 5);
    const Rgb refracted = texel(mpWater->getSceneTex(), 320, 180);
    EXPECT_NEAR(refracted.r, 128, 3) << "the floor at the surface's half scale";
    EXPECT_LT(refracted.g, 3);
}

TEST_F(FlatWaterFrame, underTheWaterTheFilterTintsTheViewTowardTheFogColour) {
    lookFrom({0.0f, -50.0f, 0.0f}, {0.0f, -80.0f, -1000.0f});
    mpFloor->mNearZ = -100.0f;
    mpWater->setFilterEnable(false);
    show();
    const Rgb plain = at(320, 240);
    mpWater->setFilterEnable(true);
    show();
    const Rgb tinted = at(320, 240);
    EXPECT_GT(plain.r, 250) << "the floor";
    EXPECT_GT(tinted.g, plain.g + 40) << "the fog colour's green added";
    EXPECT_GT(tinted.b, plain.b + 40) << "and its blue";
}

TEST_F(FlatWaterFrame, theTideMovesTheWatersFarEdgeUpThePicture) {
    mpWater->mTideAmp = 50.0f;
    mpWater->mTimer = 0.0f;
    mpWater->move();
    show();
    const s32 low = firstRowNear(320, 128, 10);
    for (u32 frame = 1; frame < 25; ++frame)
        mpWater->move();
    EXPECT_NEAR(mpWater->getWaveHeight(), 50.0f, 0.01f);
    show();
    const s32 high = firstRowNear(320, 128, 10);
    ASSERT_GT(low, 0);
    EXPECT_LT(high, low - 4) << "the far edge raised by 47 units";
}
