// The water units, the screen map and the light shaft under the settings this program starts with: the
// 10-bit screen (A2B10G10R10) it picks where the device renders to one, and the rendering thread. The
// pictures are those of the 8-bit screen without the thread.
#include "WaterFrame.h"
#include "cTransTexture.h"
#include "uFlatWater.h"
#include "uInteractiveWater.h"
#include "uLightShaft.h"
#include "uOceanWater.h"
#include "uScreenMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Puts water, screen map and light shaft units in a small scene, draws frames on the device and
// checks single pixels against expected colours. Tests place and set up a unit, call showTenBit to
// step the frames and turn the 10-bit screen into the 8-bit mPicture, then sample that picture. A
// later showTenBit overwrites mPicture, so a test comparing two views copies its pixel out first.
// The rendering thread runs throughout, which is why the size-change test waits for it before
// touching the display mode or reading a map.
class DefaultSettingsFrame : public WaterFrame {
protected:
    s32 hdrLevel() const override { return 1; }
    void SetUp() override {
        WaterFrame::SetUp();
        // The screen texture can be asked for its format only after the base SetUp has run.
        // GTEST_SKIP returns from here, so a skipped test does not reach the line that starts the
        // thread.
        if (mpRender->getScreenTexture()->getFormat() != 31)  // A2B10G10R10
            GTEST_SKIP() << "the device renders to no 10-bit target: the program keeps the 8-bit screen";
        mpRender->setRenderingThread(true);
    }
    /// A frame recorded and submitted; the screen's 10-bit channels read back at 8-bit scale.
    void showTenBit() {
        step();
        step();
        const std::vector<u8> bytes =
            readBack(mpRender->getScreenTexture()->getTexture(0), 0, u32(kWidth) * 4, u32(kHeight));
        // ASSERT_EQ leaves just this helper, before mPicture is touched.
        ASSERT_EQ(bytes.size(), size_t(kWidth) * kHeight * 4);
        mPicture.assign(bytes.size(), 0);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            u32 texel;
            std::memcpy(&texel, &bytes[i], 4);
            // Red sits in the low ten bits, then green, then blue, so the picture is stored as R,
            // G, B with its fourth byte left 0. Adding 511 rounds to nearest: 512 gives (130560 +
            // 511) / 1023 = 128, and 1023 gives 255.
            for (u32 c = 0; c < 3; ++c)
                mPicture[i + c] = u8((((texel >> (10 * c)) & 0x3FF) * 255 + 511) / 1023);
        }
    }
    /// The camera under the water looking down at the floor in front of it.
    void lookUnder() {
        // The eye is 50 below the water plane at height 0 and the view drops only 30 in 1000, so
        // high rows such as 40 still see the surface while row 240 sees the floor.
        lookFrom({0.0f, -50.0f, 0.0f}, {0.0f, -80.0f, -1000.0f});
        mpFloor->mNearZ = -100.0f;
    }
    /// No floor in the picture.
    void dropFloor() { mpFloor->mHeight = -100000.0f; }
};

TEST_F(DefaultSettingsFrame, theFlatWaterShowsItsRefractionAndTintsTheViewUnderWater) {
    uFlatWater* water = place(new uFlatWater);
    water->mPos = {-400.0f, 0.0f, -400.0f};
    water->mSize_X = water->mSize_Z = 800.0f;
    water->mWaterFogEnd = 1e9f;
    water->mWaterAmount = 0.5f;
    water->init();
    water->move();
    showTenBit();
    // A full red floor of 255 times the water amount of 0.5 is 127.5.
    EXPECT_NEAR(at(320, 180).r, 128, 6) << "half of the refracted floor";
    EXPECT_GT(at(600, 180).r, 250) << "the floor beside the water";
    lookUnder();
    // The camera stays put between the two pictures, so the filter alone accounts for the
    // difference.
    water->setFilterEnable(false);
    showTenBit();
    const Rgb plain = at(320, 240);
    water->setFilterEnable(true);
    showTenBit();
    const Rgb tinted = at(320, 240);
    EXPECT_GT(tinted.g, plain.g + 40) << "the fog colour's green added";
    EXPECT_GT(tinted.b, plain.b + 40) << "and its blue";
}

TEST_F(DefaultSettingsFrame, theOceanShowsItsRefractionAndItsFilterTintsOnlyWhatLiesBelow) {
    uOceanWater* water = place(new uOceanWater);
    water->mPos = {-400.0f, 0.0f, -400.0f};
    water->mSize_X = water->mSize_Z = 800.0f;
    water->mWaveAmp = 0.0f;
    water->mShallowColor = water->mDeepColor = 0xFF008000;
    water->mOutScattering = 4.0f * 781.0f;
    water->mTransparency = 2.0f * 781.0f;
    water->init();
    water->move();
    water->setRefractEnable(true);
    showTenBit();
    EXPECT_NEAR(at(320, 180).r, 191, 12) << "three quarters of the refracted floor";
    EXPECT_NEAR(at(320, 180).g, 64, 12) << "a quarter of the water's green";
    water->setRefractEnable(false);
    lookUnder();
    showTenBit();
    // Kept from before the filter is switched on, as the reference for the last check.
    const Rgb surface = at(320, 40);
    water->setFilterEnable(true);
    showTenBit();
    // Halfway from the red floor (255, 0) to the deep colour (0, 128) is about 128 red and 64
    // green.
    EXPECT_NEAR(at(320, 240).r, 128, 6) << "the floor halfway toward the deep colour";
    EXPECT_NEAR(at(320, 240).g, 64, 6);
    EXPECT_NEAR(at(320, 40).g, surface.g, 3) << "the surface is marked and not tinted";
}

TEST_F(DefaultSettingsFrame, theInteractiveWaterDrawsItsSurfaceAndTheScreenMapCopiesTheScene) {
    dropFloor();
    mpScene->mQuads = {{{0, 0, kWidth, kHeight / 4}, 0xFF0000FF, 1000.0f}};  // blue over the top rows
    uScreenMap* map = place(new uScreenMap);
    uInteractiveWater* water = place(new uInteractiveWater);
    water->mPos = {0.0f, 0.0f, 0.0f};
    water->mWaterColor = {0.5f, 0.0f, 0.0f, 1.0f};
    water->mWaterFogFar = 1.0f;
    // The test calls move itself ahead of each step; the two steps inside showTenBit run without
    // it.
    for (u32 i = 0; i < 3; ++i) {
        water->move();
        step();
    }
    showTenBit();
    EXPECT_GT(at(kWidth / 2, kHeight / 2).r, 40) << "the surface in its colour";
    const cTrans::TextureBase* copy = map->getScreenMap()->getTexture();
    const std::vector<u8> bytes = readBack(copy->getTexture(0), 0, u32(kWidth) * 4, u32(kHeight));
    ASSERT_EQ(bytes.size(), size_t(kWidth) * kHeight * 4);
    // Row 10 lies inside the top quarter covered by the quad. Byte 2 carries the blue, where 255
    // at half scale is 128, and byte 0 has to stay 0.
    const u8* top = &bytes[(size_t(10) * kWidth + 100) * 4];
    EXPECT_NEAR(top[2], 128, 2) << "the blue quad at the surface's scale";
    EXPECT_NEAR(top[0], 0, 2);
}

TEST_F(DefaultSettingsFrame, aLightShaftBrightensItsAxisAndLeavesTheRestAtTheClearColour) {
    dropFloor();
    lookFrom({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    uLightShaft* shaft = place(new uLightShaft);
    // The shaft starts 300 in front of the camera and points the same way, so its axis projects
    // onto the middle of the picture.
    shaft->mPosition = ZeVector3(0.0f, 0.0f, -300.0f);
    shaft->mLookAt = ZeVector3(0.0f, 0.0f, -2000.0f);
    shaft->mLSNear = 10.0f;
    shaft->mLSFar = 1000.0f;
    shaft->mLSFov = 20.0f;
    shaft->mDecayAlpha = 0.0f;
    shaft->mNumPlane = 16;
    shaft->mDeltaAlpha = 0.00025f;
    showTenBit();
    // The device rounds each of the 16 blends down: a little under the 8-bit screen's 64.
    EXPECT_NEAR(at(kWidth / 2, kHeight / 2).r, 60, 6) << "the axis is brightened";
    expectAt(2, 2, {0, 0, 0}, "outside the shaft's projection", 0);
    expectAt(kWidth - 3, kHeight / 2, {0, 0, 0}, "outside the shaft's projection", 0);
}

TEST_F(DefaultSettingsFrame, aSizeChangeInTheMiddleOfARunLeavesTheInteractiveWaterDrawing) {
    dropFloor();
    uInteractiveWater* water = place(new uInteractiveWater);
    water->mPos = {0.0f, 0.0f, 0.0f};
    water->mWaterColor = {0.5f, 0.0f, 0.0f, 1.0f};
    water->mWaterFogFar = 1.0f;
    water->mWaveHeight = 2.0f;
    const auto run = [&](u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            water->move();
            step();
        }
    };
    run(3);
    const u32 resets = mpRender->getResetCount();
    // The second change goes back to the fixture's size, which showTenBit relies on when it reads
    // kWidth by kHeight texels.
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{kWidth, kHeight}}) {
        // The rendering thread must be done with submitted work before the display mode changes
        // under it.
        mpRender->waitRender();
        mpRender->changeDisplayMode(false, width, height, true);
        reset();
        run(1);
    }
    // Without a counted device reset the checks below would pass without having tested anything.
    ASSERT_GT(mpRender->getResetCount(), resets);
    EXPECT_TRUE(mpRender->isRenderingThread());
    run(10);
    showTenBit();
    EXPECT_GT(at(kWidth / 2, kHeight / 2).r, 40) << "the surface drawn from its refilled buffers";
    mpRender->waitRender();
    const std::vector<u8> bytes = readBack(water->getHeightTexture()->getTexture(0), 0, 512 * 4, 512);
    ASSERT_EQ(bytes.size(), 512u * 512 * 4);
    f32 border = 0.0f;
    // Takes the largest height, up or down, over 50 texels of row 3, each a 32-bit float. One
    // non-zero texel is enough, and a NaN cannot replace border because it compares false inside
    // std::max.
    for (u32 x = 40; x < 90; ++x) {
        f32 h;
        std::memcpy(&h, &bytes[(3 * 512 + x) * 4], 4);
        border = std::max(border, std::fabs(h));
    }
    EXPECT_GT(border, 0.0f) << "the simulation runs on in the re-created maps";
}
