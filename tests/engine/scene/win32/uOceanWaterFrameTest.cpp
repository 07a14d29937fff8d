// The ocean water on the device through real frames: the floor seen through the surface with refraction,
// the surface's colour blended over it without, and the underwater filter that tints only what lies below
// the surface.
#include "OceanWaterFrame.h"

TEST_F(OceanWaterFrame, refractionShowsTheFloorThroughTheSurfaceAndWithoutItTheSurfaceIsBlendedOver) {
    mpWater->setRefractEnable(true);
    show();
    const Rgb refracted = at(320, 180), floor = at(600, 180);
    EXPECT_GT(floor.r, 250) << "the floor beside the water";
    // Three quarters of the refracted floor, a quarter of the water's green.
    EXPECT_NEAR(refracted.r, 191, 12);
    EXPECT_NEAR(refracted.g, 64, 12);
    mpWater->setRefractEnable(false);
    EXPECT_EQ(mpWater->getSceneTexture(), nullptr);
    show();
    // Half of the water's green over half of the floor.
    const Rgb blended = at(320, 180);
    EXPECT_NEAR(blended.r, 128, 12);
    EXPECT_NEAR(blended.g, 128, 12);
    EXPECT_GT(at(600, 180).r, 250) << "the floor beside the water unchanged";
}

TEST_F(OceanWaterFrame, theFilterTintsWhatLiesBelowTheSurfaceAndLeavesTheSurfaceAlone) {
    lookFrom({0.0f, -50.0f, 0.0f}, {0.0f, -80.0f, -1000.0f});
    mpFloor->mNearZ = -100.0f;
    show();
    const Rgb floor = at(320, 240), surface = at(320, 40);
    EXPECT_GT(floor.r, 250) << "the floor under the water, untinted";
    mpWater->setFilterEnable(true);
    show();
    const Rgb tinted = at(320, 240), kept = at(320, 40);
    EXPECT_NEAR(tinted.r, 128, 6) << "the floor halfway toward the deep colour, at display scale";
    EXPECT_NEAR(tinted.g, 64, 6);
    EXPECT_NEAR(kept.r, surface.r, 3) << "the surface is marked and not tinted";
    EXPECT_NEAR(kept.g, surface.g, 3);
    EXPECT_NEAR(kept.b, surface.b, 3);
}
