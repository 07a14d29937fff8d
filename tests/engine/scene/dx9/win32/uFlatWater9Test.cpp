// The Direct3D 9 program's flat water: the grid's buffers and its strip counted in primitives, the
// refraction target without a depth copy, the surface's depth drawn twice around the opaque groups, and
// the surface through a device reset.
#include "ClippedQuad.h"
#include "ResizeAndBack.h"
#include "WaterFrame.h"
#include "ZeProperty.h"
#include "cTransBuffer.h"
#include "sCamera.h"
#include "sShaderNames.h"
#include "uFlatWater.h"
#include "uFreeCamera.h"

#include <memory>

// Checks the flat water in two ways. The tests on this fixture record commands and look at
// buffers, passes, sort keys and properties; those on the frame fixture further down render whole
// frames and read pixels back. The water is set up in the same order in both: position and
// settings first, then init, then move, and only then a draw. The frame tests place coloured quads
// or use the floor, so a wrong clip side or a lost target shows as a wrong colour.
class FlatWater9Test : public FreeEyeFilterTest {
protected:
    void SetUp() override {
        FreeEyeFilterTest::SetUp();
        // Set after the base class's SetUp so that it is the value in force. The pass test puts
        // the eye at height 0 and 40 units to either side of the surface.
        mEye.mNearPlane = 16.0f;
    }
};

TEST_F(FlatWater9Test, theGridBuffersAndTheStripFollowTheDivision) {
    struct Case {
        s32 mX, mZ;
        u32 mCellsX, mCellsZ;
        u32 mPrimitives;
    };
    // Requests are clamped to 1 to 96 cells per axis: 0 and the negatives become 1, 500 becomes
    // 96. The strip has 2 x (cellsX + 2) indices per row, and the last row's two joining indices
    // are not drawn, so the count is indices - 4: 16 x 18 x 2 - 4 = 572, and for one cell 6 - 4 =
    // 2.
    const Case kCases[] = {
        {16, 16, 16, 16, 572},
        {96, 96, 96, 96, 18812},
        {0, 500, 1, 96, 2 * 96 * 3 - 4},
        {-4, -1, 1, 1, 2},
    };
    auto water = makeFilter<uFlatWater>("uFlatWater");
    ASSERT_NE(water, nullptr);
    for (const Case& c : kCases) {
        water->setDivideNum(c.mX, c.mZ);
        const cWaterGrid& grid = water->getGrid();
        // Cells share their corners, so each axis has one vertex more than cells: 16 x 16 cells
        // need 17 x 17 = 289 vertices.
        const u32 vertices = (c.mCellsX + 1) * (c.mCellsZ + 1);
        ASSERT_NE(grid.getVertexBuffer(), nullptr);
        ASSERT_NE(grid.getIndexBuffer(), nullptr);
        EXPECT_EQ(grid.getVertexBuffer()->getSize(), vertices * 56) << c.mX << " x " << c.mZ;
        // Four bytes are two 16-bit indices. The largest grid has 97 x 97 = 9409 vertices, well
        // within their range.
        EXPECT_EQ(grid.getIndexBuffer()->getSize(), c.mCellsZ * (c.mCellsX + 2) * 4) << c.mX << " x " << c.mZ;

        cTrans& trans = start();
        trans.setTechnique(tCvScreenClear, 0);
        grid.bind(trans);
        grid.draw(trans);
        const std::vector<u32> draws = itemsOf(cTrans::CommandDrawIndexed);
        ASSERT_EQ(draws.size(), 1u);
        const auto& draw = record<cTrans::DrawRecord>(draws[0]);
        EXPECT_EQ(draw.mTopologyCount & 0xFF, u32(cTrans::TopologyTriangleStrip));
        EXPECT_EQ(draw.mTopologyCount >> 8, c.mPrimitives) << c.mX << " x " << c.mZ;
        EXPECT_EQ(draw.mStartIndex, 0u);
        EXPECT_EQ(draw.mBaseVertex, 0);
    }
}

TEST_F(FlatWater9Test, theRefractionTargetFollowsTheBackBufferWithoutADepthCopy) {
    auto water = makeFilter<uFlatWater>("uFlatWater");
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->getSceneTex(), nullptr);
    EXPECT_EQ(water->getSceneTex()->getFormat(), 21u) << "A8R8G8B8";
    // No depth texture is made and, as checked below, none is offered as a property either.
    EXPECT_EQ(water->getDepthTex(), nullptr);
    ZePropertyList list;
    water->registerProperties(list);
    EXPECT_NE(list.find("mpSceneTex"), nullptr);
    EXPECT_EQ(list.find("mpDepthTex"), nullptr) << "data naming it changes nothing";
}

TEST_F(FlatWater9Test, theCameraHeightPicksThePassesAfterTheTwoDepthDraws) {
    auto water = makeFilter<uFlatWater>("uFlatWater");
    ASSERT_NE(water, nullptr);
    water->mPos = {0.0f, 0.0f, 0.0f};
    water->init();
    water->move();
    // Pass 3 is the depth draw, made twice, pass 0 the surface from above and pass 1 from below.
    // At height 0 both surface passes are drawn. The filter is pass 2; it is counted apart because
    // it is not an indexed draw.
    struct Case {
        const char* mWhat;
        f32 mEyeY;
        std::vector<s32> mPasses;
        size_t mFilters;
    } const cases[] = {
        {"at the surface", 0.0f, {3, 3, 0, 1}, 1},
        {"40 above", 40.0f, {3, 3, 0}, 0},
        {"40 below", -40.0f, {3, 3, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mWhat);
        water->draw(&seenFrom(c.mEyeY));
        std::vector<s32> passes;
        std::vector<u32> keys;
        for (u32 item : itemsOf(cTrans::CommandDrawIndexed)) {
            passes.push_back(passOf(record<cTrans::DrawRecord>(item), water->getTechnique()));
            keys.push_back(mTrans.getItems()[item].mKey);
        }
        EXPECT_EQ(passes, c.mPasses);
        // Stops here if a draw is missing, since the next lines index the first three keys.
        ASSERT_GE(keys.size(), 3u);
        EXPECT_EQ(keys[0] & 0xFFFFFF, 0x700000u) << "layer 7, order 0";
        EXPECT_EQ(keys[1] & 0xFFFFFF, 0x800000u) << "layer 8, order 0";
        EXPECT_EQ(keys[2] & 0xFFFFFF, 0x208000u) << "the surface in layer 2";
        EXPECT_EQ(drawsOf(water->getTechnique(), 2).size(), c.mFilters);
        EXPECT_EQ(itemsOf(cTrans::CommandResolve).size(), c.mFilters) << "only the filter's copy back";
    }
}

class FlatWater9Frame : public WaterFrame {
protected:
    /// (-400, -400)-(400, 400) at height 0: half of the refraction, no fog.
    uFlatWater* halfWater() {
        // The position is the corner with the lowest x and z, so -400 plus a size of 800 reaches
        // to 400.
        uFlatWater* water = place(new uFlatWater);
        water->mPos = {-400.0f, 0.0f, -400.0f};
        water->mSize_X = water->mSize_Z = 800.0f;
        water->mWaterFogEnd = 1e9f;
        water->mWaterAmount = 0.5f;
        water->init();
        water->move();
        return water;
    }
};

TEST_F(FlatWater9Frame, theUserClipPlaneKeepsTheRefractionToTheFarSideOfTheSurface) {
    // Drawn in the refraction alone: blue above the surface and green below it, both past the clip margin.
    ClippedQuad* above = place(new ClippedQuad(100.0f, 0xFF000080));
    ClippedQuad* below = place(new ClippedQuad(-50.0f, 0xFF008000));
    above->setTransMode(2);
    below->setTransMode(2);
    uFlatWater* water = halfWater();
    const struct {
        const char* mpWhat;
        f32 mEyeY;
        Rgb mKept;
    } kCases[] = {
        {"from above: the green quad below", 500.0f, {0, 128, 0}},
        {"from below: the blue quad above", -500.0f, {0, 0, 128}},
    };
    // The same two quads stay in place while the eye changes sides, so the clip plane has to flip
    // with the eye: the quad on the eye's own side must vanish from the refraction.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        lookFrom({0.0f, c.mEyeY, 600.0f});
        show();
        const Rgb refracted = texel(water->getSceneTex(), 320, 180);
        EXPECT_NEAR(refracted.r, c.mKept.r, 3);
        EXPECT_NEAR(refracted.g, c.mKept.g, 3);
        EXPECT_NEAR(refracted.b, c.mKept.b, 3);
    }
    lookFrom({0.0f, 500.0f, 600.0f});
    show();
    EXPECT_NEAR(at(320, 180).g, 128, 6) << "half of the refracted green on the surface";
    EXPECT_LT(at(320, 180).b, 5);
}

TEST_F(FlatWater9Frame, aDeviceResetLeavesTheGridAndTheRefractionDrawing) {
    halfWater();
    show();
    EXPECT_NEAR(at(320, 180).r, 128, 6) << "half of the refracted floor";
    // The reset itself is done by the helper. The callback resets the fixture's state and runs a
    // frame, so that the water is also drawn along the way.
    ASSERT_TRUE(resizeAndBack(*mpRender, kWidth, kHeight, [this] {
        reset();
        step();
    }));
    show();
    EXPECT_NEAR(at(320, 180).r, 128, 6) << "the managed grid and the re-created refraction";
    // This pixel misses the water and shows the floor at full red. Beside the 128 on the surface
    // it proves that the halving comes from the water and not from a dimmed picture.
    EXPECT_GT(at(600, 180).r, 250) << "the floor beside the water";
}
