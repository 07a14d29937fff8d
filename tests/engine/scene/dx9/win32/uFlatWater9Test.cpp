// The Direct3D 9 program's flat water: the grid's buffers and its strip counted in primitives, and the
// refraction target without a depth copy.
#include "FilterTestContext.h"
#include "ZeProperty.h"
#include "cTransBuffer.h"
#include "sShaderNames.h"
#include "uFlatWater.h"

class FlatWater9Test : public FilterTest {};

TEST_F(FlatWater9Test, theGridBuffersAndTheStripFollowTheDivision) {
    struct Case {
        s32 mX, mZ;
        u32 mCellsX, mCellsZ;
        u32 mPrimitives;
    };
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
        const u32 vertices = (c.mCellsX + 1) * (c.mCellsZ + 1);
        ASSERT_NE(grid.getVertexBuffer(), nullptr);
        ASSERT_NE(grid.getIndexBuffer(), nullptr);
        EXPECT_EQ(grid.getVertexBuffer()->getSize(), vertices * 56) << c.mX << " x " << c.mZ;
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
    EXPECT_EQ(water->getDepthTex(), nullptr);
    ZePropertyList list;
    water->registerProperties(list);
    EXPECT_NE(list.find("mpSceneTex"), nullptr);
    EXPECT_EQ(list.find("mpDepthTex"), nullptr) << "data naming it changes nothing";
}
