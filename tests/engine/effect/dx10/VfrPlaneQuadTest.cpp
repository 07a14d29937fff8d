/*
 * Checks the geometry of plane quads by handing hand-packed parameter blocks to vfrBuildPlaneQuad
 * and comparing the vertices it fills in. QuadBlock lays out the bytes, corners() turns one block
 * into four positions, and the tests hold these against tables or against each other. The last
 * test carries the vertices on to vfrEmitQuadGrid and reads the queued records back from the
 * batch, which is why it runs on the drawing fixture. The half sizes stay 20 x 10 throughout, so
 * an unturned quad spans 40 x 20 units.
 */
#include "VfrDrawFixture.h"
#include "VfrPlaneQuadDraw.h"

#include <gtest/gtest.h>

using namespace effect_test;

namespace {

/// A parameter block with the layout word, the corner scales 1, the pivot point and the option value.
struct QuadBlock {
    // Zeroed first, so a field that nothing puts reads 0. The size is 448 plus four floats: the
    // corner scales end exactly where the block ends.
    alignas(16) u8 mBytes[464] = {};
    // The layout word holds the plane in its low bits, the pivot from bit 16 and the grid from bit
    // 24: plane 4 with pivot 9 gives 0x00090004. A pivot has to stay below 16, because the quad
    // draw tests place the axis mode from bit 20.
    QuadBlock(u32 plane, u32 pivot, u32 option = 0, s32 pivotX = 0, s32 pivotY = 0, u32 grid = 0) {
        put(400, plane | pivot << 16 | grid << 24);
        put(8, option);
        put(80, pivotX);
        put(84, pivotY);
        for (u32 i = 0; i < 4; ++i)
            put(448 + 4 * i, 1.0f);
    }
    template <class T>
    void put(u32 at, T value) {
        // The argument's type sets how many bytes are written, so it must match the field's width;
        // `at` plus that width must stay within the 464 bytes.
        std::memcpy(mBytes + at, &value, sizeof(T));
    }
    ZeByteSpan span() const { return ZeByteSpan(mBytes, sizeof(mBytes)); }
};

// Left 8, top 16, width 8 and height 4 in texels, so the right edge is at 16 and the bottom edge
// at 20.
constexpr s16 kCell[4] = {8, 16, 8, 4};

std::array<ZeVector3, 4> corners(const QuadBlock& block, u32 orientation = 0, u16 flags = 0,
                                 const ZeMatrix& m = ZeMatrix::identity()) {
    // Starts from zeros, which is also what the table expects for a degenerate pivot or plane.
    EffectPrimVertex v[4] = {};
    vfrBuildPlaneQuad(m, v, block.span(), 20.0f, 10.0f, 1.0f, 1.0f, kCell, flags, orientation);
    return {v[0].mPos, v[1].mPos, v[2].mPos, v[3].mPos};
}

}  // namespace

TEST(VfrPlaneQuad, pivotsAndPlanesPlaceTheCorners) {
    using C = std::array<ZeVector3, 4>;
    // Corners are listed top left, top right, bottom left, bottom right. The pivot is the point of
    // the quad that lands on the origin: with texel (2, 1) it is 10 of 40 across and 5 of 20 down,
    // so X runs from -10 to 30 and Y from 5 to -15. Mirroring in U moves the pivot to three
    // quarters across, giving -30 to 10.
    const struct {
        const char* mName;
        u32 mPlane, mPivot;
        s32 mPivotX, mPivotY;
        u16 mFlags;
        C mCorners;
    } cases[] = {
        {"centre, plane +Z", 4, 0, 0, 0, 0, C{{{-20, 10, 0}, {20, 10, 0}, {-20, -10, 0}, {20, -10, 0}}}},
        {"top left, plane +Z", 4, 1, 0, 0, 0, C{{{0, 0, 0}, {40, 0, 0}, {0, -20, 0}, {40, -20, 0}}}},
        {"bottom right, plane +Z", 4, 4, 0, 0, 0, C{{{-40, 20, 0}, {0, 20, 0}, {-40, 0, 0}, {0, 0, 0}}}},
        {"top right", 4, 2, 0, 0, 0, C{{{-40, 0, 0}, {0, 0, 0}, {-40, -20, 0}, {0, -20, 0}}}},
        {"bottom left", 4, 3, 0, 0, 0, C{{{0, 20, 0}, {40, 20, 0}, {0, 0, 0}, {40, 0, 0}}}},
        {"top centre", 4, 5, 0, 0, 0, C{{{-20, 0, 0}, {20, 0, 0}, {-20, -20, 0}, {20, -20, 0}}}},
        {"bottom centre", 4, 6, 0, 0, 0, C{{{-20, 20, 0}, {20, 20, 0}, {-20, 0, 0}, {20, 0, 0}}}},
        {"left centre", 4, 7, 0, 0, 0, C{{{0, 10, 0}, {40, 10, 0}, {0, -10, 0}, {40, -10, 0}}}},
        {"right centre", 4, 8, 0, 0, 0, C{{{-40, 10, 0}, {0, 10, 0}, {-40, -10, 0}, {0, -10, 0}}}},
        {"centre, plane -X", 1, 0, 0, 0, 0, C{{{0, 20, 10}, {0, -20, 10}, {0, 20, -10}, {0, -20, -10}}}},
        {"centre, plane +Y", 2, 0, 0, 0, 0, C{{{20, 0, 10}, {-20, 0, 10}, {20, 0, -10}, {-20, 0, -10}}}},
        {"centre, plane -Z", 5, 0, 0, 0, 0, C{{{20, 10, 0}, {-20, 10, 0}, {20, -10, 0}, {-20, -10, 0}}}},
        {"centre, plane +X", 0, 0, 0, 0, 0, C{{{0, -20, 10}, {0, 20, 10}, {0, -20, -10}, {0, 20, -10}}}},
        {"centre, plane -Y", 3, 0, 0, 0, 0, C{{{-20, 0, 10}, {20, 0, 10}, {-20, 0, -10}, {20, 0, -10}}}},
        {"centre, plane 6 as +Z", 6, 0, 0, 0, 0, C{{{-20, 10, 0}, {20, 10, 0}, {-20, -10, 0}, {20, -10, 0}}}},
        // The cell is 8 x 4: pivot texel (2, 1) is a quarter across and down.
        {"cell pixel", 4, 9, 2, 1, 0, C{{{-10, 5, 0}, {30, 5, 0}, {-10, -15, 0}, {30, -15, 0}}}},
        {"cell pixel, mirrored in U", 4, 9, 2, 1, 0x100,
         C{{{-30, 5, 0}, {10, 5, 0}, {-30, -15, 0}, {10, -15, 0}}}},
        {"cell pixel, mirrored in V", 4, 9, 2, 1, 0x200,
         C{{{-10, 15, 0}, {30, 15, 0}, {-10, -5, 0}, {30, -5, 0}}}},
        // Texel (2, 2) lies at (1/4, 1/2); turned it moves to (1/2, 3/4).
        {"cell pixel, turned", 4, 9, 2, 2, 0x1000, C{{{-20, 15, 0}, {20, 15, 0}, {-20, -5, 0}, {20, -5, 0}}}},
        {"degenerate pivot", 4, 12, 0, 0, 0, C{}},
        {"degenerate plane", 9, 0, 0, 0, 0, C{}},
    };
    for (const auto& c : cases) {
        const C got = corners(QuadBlock(c.mPlane, c.mPivot, 0, c.mPivotX, c.mPivotY), 0, c.mFlags);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], c.mCorners[i]) << c.mName << " corner " << i;
    }
}

TEST(VfrPlaneQuad, cornerOrdersTurnThePictureAndLitQuadsCarryTheirNormal) {
    const QuadBlock block(4, 0);
    const auto plain = corners(block, 0), halfTurn = corners(block, 6);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(halfTurn[i], plain[3 - i]) << "order 6 is half a turn from order 0: slot " << i;
    EXPECT_EQ(corners(block, 200), plain) << "orders past 7 as order 0";
    // The vertex slot each corner takes, by order.
    const u32 slots[8][4] = {{0, 1, 2, 3}, {1, 3, 0, 2}, {2, 3, 0, 1}, {3, 1, 2, 0},
                             {1, 0, 3, 2}, {0, 2, 1, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}};
    // Corner i of the plain quad must turn up in slot slots[order][i]: in order 1 the top left
    // corner sits in slot 1. Orders 0, 1, 6 and 7 are the turns, 2 to 5 the mirrored pictures.
    for (u32 order = 0; order < 8; ++order) {
        const auto got = corners(block, order);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(got[slots[order][i]], plain[i]) << "order " << order << " corner " << i;
    }

    ZeMatrix m = ZeMatrix::identity();
    m.setRow(3, {5, 0, 0}, 1.0f);
    EffectPrimVertex v[4] = {};
    // Option value 3 makes the quad lit. The second byte of 0x7700 comes back in mByte, while the
    // corners stay as in order 0: slot 0 at (0, 20, 10) and slot 1 at (0, -20, 10) before the
    // move, hence the tangent -Y.
    vfrBuildPlaneQuad(m, v, QuadBlock(1, 0, 3).span(), 20.0f, 10.0f, 0.5f, 0.25f, kCell, 0, 0x7700);
    EXPECT_EQ(v[0].mNormal, ZeVector3(-1, 0, 0)) << "plane -X";
    EXPECT_EQ(v[0].mTangent, ZeVector3(0, -1, 0)) << "from slot 0 to slot 1";
    EXPECT_EQ(v[0].mByte, 0x77);
    EXPECT_EQ(v[0].mPos.x, 5.0f) << "the particle's position";
    EXPECT_EQ(v[1].mU, 8.0f) << "(8 + 8) x 0.5";
    EXPECT_EQ(v[2].mV, 5.0f) << "(16 + 4) x 0.25";
    // A fresh array, so that no normal or byte of the lit quad can be left in it.
    EffectPrimVertex unlit[4] = {};
    vfrBuildPlaneQuad(m, unlit, QuadBlock(1, 0, 0).span(), 20.0f, 10.0f, 1.0f, 1.0f, kCell, 0, 0x7700);
    EXPECT_EQ(unlit[0].mNormal, ZeVector3()) << "option value 0: no normal";
    EXPECT_EQ(unlit[0].mByte, 0);
}

TEST_F(VfrDrawTest, quadGridsKeepTheirOuterCornersExact) {
    EffectPrimVertex v[4] = {};
    ZeMatrix m = ZeMatrix::identity();
    // Fractions that binary floats can't hold exactly: an outer corner reached by summing steps
    // could differ in its last bit, and the comparisons below allow no tolerance.
    m.setRow(0, {0.3f, 0.1f, 0.7f}, 0.0f);
    m.setRow(3, {1.7f, -3.1f, 0.3f}, 1.0f);
    vfrBuildPlaneQuad(m, v, QuadBlock(4, 0).span(), 20.0f, 10.0f, 1.0f / 64, 1.0f / 64, kCell, 0, 0);
    sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, this);
    vfrEmitQuadGrid(v, batch, 0x3, 0x11, 0x22, 0, 3);
    ASSERT_EQ(batch.getCount(), 16u) << "subdivision 3: 4 x 4 quads";
    // Quad index is column x 4 + row, so 12 is the top of the last column, 3 the bottom of the
    // first and 15 the far corner.
    const auto vertexAt = [&](u32 quad, u32 corner) {
        const auto* r = static_cast<const sPrim::Record*>(mTrans.getRecord(batch.getItems()[quad]));
        const sPrim::Vertex& p = r->getVertices()[corner];
        return ZeVector3(p.x, p.y, p.z);
    };
    EXPECT_EQ(vertexAt(0, 0), v[0].mPos);
    EXPECT_EQ(vertexAt(12, 1), v[1].mPos) << "the last column";
    EXPECT_EQ(vertexAt(3, 2), v[2].mPos) << "the last row";
    EXPECT_EQ(vertexAt(15, 3), v[3].mPos);
    EXPECT_EQ(vertexAt(4, 0), vertexAt(0, 1)) << "columns form the outer loop and join";
}
