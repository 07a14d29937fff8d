// The Direct3D 9 program's ocean water: the refraction target that follows its two switches, and the
// filter's stencil-only clear and stencil as device render states, and the surface, its refraction and its
// filter through a device reset.
#include "FilterTestContext.h"
#include "OceanWaterFrame.h"
#include "ResizeAndBack.h"
#include "sCamera.h"
#include "uFreeCamera.h"
#include "uOceanWater.h"

#include <utility>

// Checks the ocean water in two ways: this fixture reads the state and commands of a water made by
// makeFilter(), while the frame fixture further down renders and reads pixels. The stencil test
// depends on the camera being below the surface when draw() records. The reset test runs one set
// of absolute colour checks before and after the reset, so both phases must meet the same numbers.
class OceanWater9Test : public FilterTest {};

TEST_F(OceanWater9Test, theRefractionTargetIsAnA8R8G8B8TextureWhileEitherSwitchIsOn) {
    auto water = makeFilter<uOceanWater>("uOceanWater");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getSceneTexture(), nullptr);
    // The filter switch alone creates the target, and turning it off drops it again.
    water->setFilterEnable(true);
    ASSERT_NE(water->getSceneTexture(), nullptr);
    EXPECT_EQ(water->getSceneTexture()->getFormat(), 21u);
    water->setFilterEnable(false);
    EXPECT_EQ(water->getSceneTexture(), nullptr);
}

TEST_F(OceanWater9Test, theFilterClearsTheStencilAloneAndLeavesTheStencilStatesAsTheyWere) {
    sCamera cameras;
    uFreeCamera eye;
    cameras.setCamera(0, &eye);
    auto ocean = makeFilter<uOceanWater>("uOceanWater");
    ASSERT_NE(ocean, nullptr);
    ocean->mPos = {0.0f, 0.0f, 0.0f};
    ocean->mFilterStencilBit = 3;
    ocean->setFilterEnable(true);
    ocean->init();
    ocean->move();
    // Eye and target are both at y = -200, under the surface at 0, so the view is level and under
    // water.
    eye.mCameraPos = {800.0f, -200.0f, 800.0f};
    eye.mTargetPos = {1800.0f, -200.0f, 800.0f};
    cTrans& trans = seenThrough(scene(), eye);
    ocean->draw(&trans);

    const std::vector<u32> clears = itemsOf(cTrans::CommandClear);
    ASSERT_EQ(clears.size(), 2u);
    const auto& stencilClear = record<cTrans::ClearRecord>(clears[1]);
    EXPECT_EQ(stencilClear.mFlags, u32(cTrans::ClearStencil));
    EXPECT_EQ(stencilClear.mColour, 0xFF000000u);
    EXPECT_EQ(stencilClear.mDepth, 1.0f);
    EXPECT_EQ(stencilClear.mStencil, 0u);
    // D3DRS_STENCILENABLE 52, PASS 55, FUNC 56, REF 57, MASK 58, WRITEMASK 59; the bit 1 << 3 marks and
    // tests.
    using Item = std::pair<u32, u32>;
    // Marking writes 255 through write mask 8, which sets the bit. The second group compares with
    // 6, D3DCMP_NOTEQUAL, under mask 8: an unmarked pixel gives 8 against 0 and passes, a marked
    // one fails. Its replace operation then sets the bit, so no pixel passes twice. The first
    // group leaves function 8, D3DCMP_ALWAYS, in place; the second has to restore it along with
    // the read mask.
    const std::vector<Item> expected = {
        {52, 1}, {57, 255},        {56, 8}, {55, 3},   {59, 8}, {52, 0},          {57, 0},
        {55, 1}, {59, 0xFFFFFFFF}, {52, 1}, {57, 255}, {56, 6}, {55, 3},          {58, 8},
        {59, 8}, {52, 0},          {57, 0}, {56, 8},   {55, 1}, {58, 0xFFFFFFFF}, {59, 0xFFFFFFFF}};
    std::vector<Item> items;
    for (u32 item : itemsOf(cTrans::CommandStencil))
        items.push_back(
            {record<cTrans::StencilRecord>(item).mField, record<cTrans::StencilRecord>(item).mValue});
    EXPECT_EQ(items, expected);
}

class OceanWater9Frame : public OceanWaterFrame {};

TEST_F(OceanWater9Frame, aDeviceResetLeavesTheGridTheRefractionAndTheFilterDrawing) {
    mpWater->setRefractEnable(true);
    mpWater->setFilterEnable(true);
    const auto expectDrawn = [&](const char* phase) {
        SCOPED_TRACE(phase);
        lookFrom({0.0f, 500.0f, 600.0f});
        mpFloor->mNearZ = 300.0f;
        show();
        const Rgb refracted = at(320, 180);
        // Full red and full green mix three to one: 255 x 3/4 is about 191 and 255 / 4 about 64.
        EXPECT_NEAR(refracted.r, 191, 12) << "three quarters of the refracted floor";
        EXPECT_NEAR(refracted.g, 64, 12) << "a quarter of the water's green";
        EXPECT_GT(at(600, 180).r, 250) << "the floor beside the water";
        lookFrom({0.0f, -50.0f, 0.0f}, {0.0f, -80.0f, -1000.0f});
        mpFloor->mNearZ = -100.0f;
        show();
        const Rgb tinted = at(320, 240);
        EXPECT_NEAR(tinted.r, 128, 6) << "the floor under the water tinted halfway toward the deep colour";
        EXPECT_NEAR(tinted.g, 64, 6);
    };
    expectDrawn("before the reset");
    ASSERT_TRUE(resizeAndBack(*mpRender, kWidth, kHeight, [this] {
        reset();
        step();
    }));
    expectDrawn("after the reset");
}
