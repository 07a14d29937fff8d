#include "VfrShapeDraw.h"
#include "VfrDrawFixture.h"

#include <gtest/gtest.h>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

/// A shape parameter block: the shape word, segments (count, first, last), rows (count, first, last).
struct ShapeBlock {
    alignas(16) u8 mBytes[560] = {};
    ShapeBlock(u32 shape, u16 segments, u16 first, u16 last, u16 rows, u16 firstRow, u16 lastRow) {
        put(352, shape);
        put(368, segments);
        put(372, first);
        put(374, last);
        put(376, rows);
        put(380, firstRow);
        put(382, lastRow);
    }
    template <class T>
    ShapeBlock& put(u32 at, T value) {
        std::memcpy(mBytes + at, &value, sizeof(T));
        return *this;
    }
    ZeByteSpan span() const { return ZeByteSpan(mBytes, sizeof(mBytes)); }
};

/// Colour A red, colour B blue (bytes red, green, blue, alpha), both opaque.
constexpr u32 kRed = 0xFF0000FF, kBlue = 0xFFFF0000;

VfrDrawState ringState(f32 size1, f32 size2, f32 height1, f32 height2) {
    VfrDrawState s;
    s.mVector = {size1, size2, height1, height2};
    s.mColor[0] = kRed;
    s.mColor[1] = kBlue;
    s.mValue = 0x180;
    return s;
}

bool vfrShapeDrawNear(const sPrim::Vertex& v, const ZeVector3& p) {
    return std::fabs(v.x - p.x) < 1e-4f && std::fabs(v.y - p.y) < 1e-4f && std::fabs(v.z - p.z) < 1e-4f;
}

class VfrShapeDraw : public VfrDrawTest {
protected:
    /// The records one emitter call adds to the context's batch: the textured ring's with a cell, the sheet's
    /// for sub-mode 4, the ring's (view-faded with an eye) otherwise.
    std::vector<const sPrim::Record*> emit(const ShapeBlock& block, const VfrDrawState& state,
                                           const ZeVector3* eye = nullptr,
                                           const ZeMatrix& m = ZeMatrix::identity(),
                                           const VfrShapeCell* cell = nullptr) {
        sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, this);
        const u32 before = batch.getCount();
        if (cell)
            vfrEmitTexturedRing(m, block.span(), batch, slice(), 100, kHeader, state, *cell);
        else if (eye)
            vfrEmitRingViewFaded(m, block.span(), batch, slice(), 100, kHeader, state, *eye);
        else if ((block.mBytes[352] & 15) == VfrShapeSheet)
            vfrEmitSheet(m, block.span(), batch, slice(), 100, kHeader, state);
        else
            vfrEmitRing(m, block.span(), batch, slice(), 100, kHeader, state);
        return queuedRecords(mTrans, batch, before);
    }
    /// The records of one sphere emitter call: textured with a cell, view-faded with an eye.
    std::vector<const sPrim::Record*> sphere(const ShapeBlock& block, const VfrDrawState& state,
                                             const ZeVector3* eye = nullptr,
                                             const ZeMatrix& m = ZeMatrix::identity(),
                                             const VfrShapeCell* cell = nullptr) {
        sPrim::Batch& batch = *mpPrim->begin(&mTrans, 6, this);
        const u32 before = batch.getCount();
        if (cell)
            vfrEmitTexturedSphere(m, block.span(), batch, slice(), 100, kHeader, state, *cell);
        else if (eye)
            vfrEmitSphereViewFaded(m, block.span(), batch, slice(), 100, kHeader, state, *eye);
        else
            vfrEmitSphere(m, block.span(), batch, slice(), 100, kHeader, state);
        return queuedRecords(mTrans, batch, before);
    }
    /// A generator of type 6 whose shape word is `shape`: eight segments 0 to 7 and one row; `more` finishes
    /// its type block.
    U::Generator& shapes(u32 shape, const std::function<void(VfrEntry&)>& more = {}) {
        return generator(6, [&](VfrEntry& e) {
            e.type<u32>(352, shape).type<u16>(368, 8).type<u16>(374, 7).type<u16>(376, 1);
            if (more)
                more(e);
        });
    }
    /// A shape particle at `pos` whose slots hold the identity frame and `values`, and colour A red with
    /// `isRed`.
    U::ShapeParticle& shapeParticle(U::Generator& g, const ZeVector4& values, bool isRed,
                                    const ZeVector3& pos = {}) {
        auto& p = particle<U::ShapeParticle>(g, pos);
        for (u32 s = 0; s < 2; ++s) {
            p.mOrient[s][0] = {1, 0, 0};
            p.mOrient[s][1] = {0, 1, 0};
            p.mOrient[s][2] = {0, 0, 1};
            p.mValues[s] = values;
            if (isRed)
                p.mColor[s][0] = p.mColor[s][1] = kRed;
        }
        return p;
    }
    static constexpr u32 kHeader = 0x01000000;  // source one, destination zero
};

TEST_F(VfrShapeDraw, aClosedBandRunsFromCircleOneToCircleTwo) {
    // Eight segments in the Z plane, two rows: an annulus from radius 10 to radius 20 at height 0.
    const auto quads = emit(ShapeBlock(0x20, 8, 0, 7, 2, 0, 1), ringState(10, 20, 0, 0));
    ASSERT_EQ(quads.size(), 16u);
    // Point 0 starts at -half x 2 pi / 8 = -pi: cosine -1 along X (the cosine slot), sine along Y.
    const sPrim::Vertex* first = quads[0]->getVertices();
    EXPECT_TRUE(vfrShapeDrawNear(first[0], {-10, 0, 0})) << first[0].x << " " << first[0].y;
    EXPECT_TRUE(vfrShapeDrawNear(first[2], {-15, 0, 0})) << "half way to circle 2 after one of two rows";
    const sPrim::Vertex* outer = quads[1]->getVertices();
    EXPECT_TRUE(vfrShapeDrawNear(outer[2], {-20, 0, 0}));
    EXPECT_EQ(quads[0]->mCount, 4u);
    EXPECT_EQ(first[0].mColour, 0xFF0000FFu) << "colour A everywhere without a gradient";
    EXPECT_EQ(u16(first[0].mUV[3]), 0x180) << "the vertex value";
    // The last segment closes the band at the first point.
    const sPrim::Vertex* last = quads[14]->getVertices();
    EXPECT_TRUE(vfrShapeDrawNear(last[1], {-10, 0, 0})) << last[1].x << " " << last[1].y;
}

TEST_F(VfrShapeDraw, planesAndHeightsPlaceTheCircles) {
    const struct {
        const char* mName;
        u32 mPlane;
        ZeVector3 mFirst;  // point 0 of circle 1: angle -pi, radius 10, height 5
    } cases[] = {
        {"plane X: the axis along X, the cosine along Y", 0x00, {5, -10, 0}},
        {"plane Y: the axis along Y, the cosine along Z", 0x10, {0, 5, -10}},
        {"plane Z: the axis along Z, the cosine along X", 0x20, {-10, 0, 5}},
        {"planes above 2 as Z", 0x70, {-10, 0, 5}},
    };
    for (const auto& c : cases) {
        const auto quads = emit(ShapeBlock(c.mPlane, 8, 0, 0, 1, 0, 0), ringState(10, 10, 5, -5));
        ASSERT_EQ(quads.size(), 1u) << c.mName;
        const sPrim::Vertex& v = quads[0]->getVertices()[0];
        EXPECT_TRUE(vfrShapeDrawNear(v, c.mFirst)) << c.mName << ": " << v.x << " " << v.y << " " << v.z;
    }
}

TEST_F(VfrShapeDraw, rangesOutsideTheGridQueueNothing) {
    const struct {
        const char* mName;
        ShapeBlock mBlock;
    } cases[] = {
        {"last below first", ShapeBlock(0x20, 8, 3, 2, 1, 0, 0)},
        {"last row below the first", ShapeBlock(0x20, 8, 0, 7, 2, 1, 0)},
        {"no segments", ShapeBlock(0x20, 0, 0, 7, 2, 0, 1)},
        {"no rows", ShapeBlock(0x20, 8, 0, 7, 0, 0, 1)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(emit(c.mBlock, ringState(10, 20, 0, 0)).empty()) << c.mName;
    // Last one below the first still writes its one ring point.
    std::memset(slice(), 0, 64);
    emit(ShapeBlock(0x20, 8, 3, 2, 1, 0, 0), ringState(10, 20, 0, 0));
    const auto* points = reinterpret_cast<const ZeVector3*>(slice());
    EXPECT_NE(points[0].x, 0.0f);
}

TEST_F(VfrShapeDraw, theBorderClearsTheCutEdgesAndTurnsItsCornerQuads) {
    // One segment of two rows with the border flag: quads (first, first row) and (last, last row).
    ShapeBlock block(0x20, 8, 2, 2, 2, 0, 1);
    block.put<u32>(4, 0x80000);
    const auto quads = emit(block, ringState(10, 20, 0, 0));
    ASSERT_EQ(quads.size(), 2u);
    const auto alphas = [](const sPrim::Record* r) {
        std::array<u32, 4> a;
        for (u32 i = 0; i < 4; ++i)
            a[i] = r->getVertices()[i].mColour >> 24;
        return a;
    };
    // Row 0: Q0, Q2 (the first side) and Q0, Q1 (the first row) cleared, queued as Q1, Q3, Q0, Q2.
    EXPECT_EQ(alphas(quads[0]), (std::array<u32, 4>{0, 255, 0, 0}));
    // Row 1: Q0, Q2 and Q2, Q3 cleared, queued as Q1, Q3, Q0, Q2.
    EXPECT_EQ(alphas(quads[1]), (std::array<u32, 4>{255, 0, 0, 0}));
    EXPECT_EQ(quads[0]->getVertices()[0].mColour & 0xFFFFFF, 0x0000FFu) << "the colour stays";
}

TEST_F(VfrShapeDraw, theRowGradientBlendsColourAToColourB) {
    // Rise (kind 1, curve 0) over four rows: row j from j / 4 to (j + 1) / 4.
    const auto quads = emit(ShapeBlock(0x10020, 8, 0, 0, 4, 0, 3), ringState(10, 20, 0, 0));
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0]->getVertices()[0].mColour, 0xFF0000FFu) << "row 0 starts at colour A";
    EXPECT_EQ(quads[3]->getVertices()[2].mColour, 0xFFFF0000u) << "the last row ends at colour B";
    const u32 middle = quads[1]->getVertices()[2].mColour;
    EXPECT_NEAR(f32(middle & 0xFF), 127.5f, 1.0f) << std::hex << middle;
    EXPECT_NEAR(f32(middle >> 16 & 0xFF), 127.5f, 1.0f) << std::hex << middle;
}

TEST_F(VfrShapeDraw, theViewFadeFollowsTheAngleOfTheNormalToTheEye) {
    // Fully visible up to 30 degrees, gone from 60; a straight ease in between.
    const f32 full = 0.5235988f, zero = 1.0471976f;
    const auto faded = [&](u32 shape, const VfrDrawState& state, const ZeVector3& eye, const ZeMatrix& m) {
        ShapeBlock block(shape, 8, 0, 0, 1, 0, 0);
        block.put(544, full).put(548, zero).put(552, 0.33333f).put(556, 0.66666f);
        const auto quads = emit(block, state, &eye, m);
        return quads.empty() ? 0u : quads[0]->getVertices()[0].mColour >> 24;
    };
    ZeMatrix away = ZeMatrix::identity();
    away.m[2][2] = -1.0f;
    const ZeMatrix id = ZeMatrix::identity();
    const VfrDrawState disc = ringState(0, 10, 0, 0), cylinder = ringState(10, 10, 0, 5);
    const struct {
        const char* mName;
        u32 mShape;
        VfrDrawState mState;
        ZeVector3 mEye;
        ZeMatrix mMatrix;
        u32 mAlpha;
    } cases[] = {
        {"a disc face-on: axial normal, angle 0", 0x10000020, disc, {0, 0, 100}, id, 255},
        {"a disc edge-on: angle 90", 0x10000020, disc, {100, 0, 0}, id, 0},
        {"a cylinder seen along its axis: radial normal, angle 90", 0x10000020, cylinder, {0, 0, 100}, id, 0},
        {"a cylinder seen from the side of point 0", 0x10000020, cylinder, {-100, 0, 0}, id, 255},
        {"two-sided: the back of a disc as its front", 0x10000020, disc, {0, 0, 100}, away, 255},
        {"one-sided: the back of a disc fades", 0x30000020, disc, {0, 0, 100}, away, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faded(c.mShape, c.mState, c.mEye, c.mMatrix), c.mAlpha) << c.mName;
}

TEST_F(VfrShapeDraw, generatorsDispatchBySubModeWithASlice) {
    U::Generator& g = shapes(0x20);
    EXPECT_TRUE(draw(&vfrDrawShapes, g, slice()).empty()) << "an empty generator";
    EXPECT_EQ(mpPrim->getBatch(0).getTrans(), &mTrans) << "opens its batch";
    fraction(0.0f);
    auto& p = shapeParticle(g, {10, 20, 0, 0}, true, {1, 2, 3});
    p.mValues[0] = {30, 40, 0, 0};  // the current slot: the step path draws the previous one
    p.mKey[0] = 0x01000000;
    const auto quads = draw(&vfrDrawShapes, g, slice());
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_TRUE(vfrShapeDrawNear(quads[0]->getVertices()[0], {1 - 10, 2, 3}))
        << "at the previous slot, moved to the particle";
    EXPECT_TRUE(draw(&vfrDrawShapes, g, nullptr).empty()) << "no slice";
    // Fraction 0 on the interpolated path is the step path.
    const auto lerp = draw(&vfrDrawShapesLerp, g, slice());
    ASSERT_EQ(lerp.size(), quads.size());
    for (u32 i = 0; i < 4; ++i) {
        const sPrim::Vertex& v = quads[0]->getVertices()[i];
        EXPECT_TRUE(vfrShapeDrawNear(lerp[0]->getVertices()[i], {v.x, v.y, v.z})) << i;
    }
}

TEST_F(VfrShapeDraw, anAxisModeTurnsTheShapeInTheCameraFrame) {
    // The camera turned a quarter about y. Axis mode 9 keeps the camera's rows, so an upright particle drawn
    // in them lies as a particle turned by those rows drawn in its own frame.
    const ZeVector3 turned[3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
    const auto drawn = [&](u32 axisMode, bool isTurned) {
        U::Generator& g = shapes(0x20 | axisMode << 24);
        auto& p = shapeParticle(g, {10, 20, 0, 0}, true, {1, 2, 3});
        for (u32 s = 0; s < 2 && isTurned; ++s)
            for (u32 r = 0; r < 3; ++r)
                p.mOrient[s][r] = turned[r];
        p.mKey[0] = 0x01000000;
        camera({0, 0, 10});
        ZeMatrix& viewI = mTrans.getBlock().mViewI;
        for (u32 r = 0; r < 3; ++r)
            viewI.setRow(r, turned[r], 0.0f);
        std::vector<ZeVector3> points;
        for (const sPrim::Record* quad : draw(&vfrDrawShapes, g, slice()))
            for (u32 i = 0; i < 4; ++i)
                points.push_back(
                    {quad->getVertices()[i].x, quad->getVertices()[i].y, quad->getVertices()[i].z});
        return points;
    };
    const auto inCamera = drawn(9, false), own = drawn(0, true), upright = drawn(0, false);
    ASSERT_EQ(inCamera.size(), 32u);
    ASSERT_EQ(own.size(), inCamera.size());
    for (u32 i = 0; i < inCamera.size(); ++i)
        for (u32 k = 0; k < 3; ++k)
            EXPECT_NEAR(inCamera[i][k], own[i][k], 1e-4f) << "point " << i << " component " << k;
    EXPECT_GT(std::fabs(upright[0].x - inCamera[0].x) + std::fabs(upright[0].z - inCamera[0].z), 1.0f)
        << "axis mode 0 keeps the particle upright";
}

TEST_F(VfrShapeDraw, theInterpolatedPathBlendsPlaceAndShapeValues) {
    U::Generator& moving = shapes(0x20);
    fraction(0.5f);
    // Slot 1 is the previous one: at the origin with sizes 10 and 20; slot 0 at x 2 with sizes 30 and 40.
    auto& p = shapeParticle(moving, {10, 20, 0, 0}, true);
    p.mPos[0] = {2, 0, 0, 0};
    p.mValues[0] = {30, 40, 0, 0};
    p.mKey[0] = 0x01000000;
    const auto halfway = draw(&vfrDrawShapesLerp, moving, slice());
    U::Generator& still = shapes(0x20);
    shapeParticle(still, {20, 30, 0, 0}, true, {1, 0, 0}).mKey[0] = 0x01000000;
    const auto expected = draw(&vfrDrawShapes, still, slice());
    ASSERT_EQ(halfway.size(), 8u);
    ASSERT_EQ(expected.size(), halfway.size());
    for (u32 q = 0; q < halfway.size(); ++q)
        for (u32 i = 0; i < 4; ++i) {
            const sPrim::Vertex& v = expected[q]->getVertices()[i];
            EXPECT_TRUE(vfrShapeDrawNear(halfway[q]->getVertices()[i], {v.x, v.y, v.z}))
                << "quad " << q << " vertex " << i;
        }
}

TEST_F(VfrShapeDraw, subModesThatDoNotDrawQueueNothing) {
    for (u32 subMode : {6u, 15u}) {
        U::Generator& g = shapes(0x20 | subMode);
        shapeParticle(g, {10, 20, 0, 0}, false);
        EXPECT_TRUE(draw(&vfrDrawShapes, g, slice()).empty()) << subMode;
    }
}

TEST_F(VfrShapeDraw, sheetsRunAlongTheSineSlotBetweenTheirHeights) {
    using C = std::array<ZeVector3, 4>;
    const struct {
        const char* mName;
        u16 mSegments;
        VfrDrawState mState;
        C mFirstQuad;  // Q0, Q1, Q2, Q3 of segment 0
    } cases[] = {
        // Plane Z: the sine slot is Y and the axis Z; two segments from -1/2 to +1/2 of the length.
        {"a rectangle", 2, ringState(12, 12, 0, 6), C{{{0, -6, 0}, {0, 0, 0}, {0, -6, 6}, {0, 0, 6}}}},
        {"a trapezoid", 2, ringState(12, 24, 0, 6), C{{{0, -6, 0}, {0, 0, 0}, {0, -12, 6}, {0, 0, 6}}}},
        {"equal heights: one line", 2, ringState(12, 24, 3, 3),
         C{{{0, -6, 3}, {0, 0, 3}, {0, -12, 3}, {0, 0, 3}}}},
        // Three segments: half 1, the points at -1/3, 0, 1/3 and 2/3 of the length.
        {"an odd count, not centred", 3, ringState(9, 9, 0, 6),
         C{{{0, -3, 0}, {0, 0, 0}, {0, -3, 6}, {0, 0, 6}}}},
    };
    for (const auto& c : cases) {
        const u16 last = u16(c.mSegments - 1);
        const auto quads = emit(ShapeBlock(0x24, c.mSegments, 0, last, 1, 0, 0), c.mState);
        ASSERT_EQ(quads.size(), c.mSegments) << c.mName;
        for (u32 i = 0; i < 4; ++i) {
            const sPrim::Vertex& v = quads[0]->getVertices()[i];
            EXPECT_TRUE(vfrShapeDrawNear(v, c.mFirstQuad[i]))
                << c.mName << " corner " << i << ": " << v.x << " " << v.y << " " << v.z;
        }
    }
    const auto* points = reinterpret_cast<const ZeVector3*>(slice());
    EXPECT_NEAR(points[3].y, 6.0f, 1e-5f) << "the last point of the odd sheet at 2/3 of 9";
}

TEST_F(VfrShapeDraw, aViewFadedShapeWordStillDrawsSheetsPlain) {
    // A view fade that hides every angle: rings vanish, sheets do not fade.
    const auto drawn = [&](u32 shape) {
        U::Generator& g = shapes(shape, [](VfrEntry& e) { e.type<f32>(544, -1.0f).type<f32>(548, -1.0f); });
        auto& p = shapeParticle(g, {10, 20, 0, 5}, true);
        p.mKey[0] = 0x01000000;
        const auto quads = draw(&vfrDrawShapes, g, slice());
        return quads.empty() ? ~0u : quads[0]->getVertices()[0].mColour >> 24;
    };
    EXPECT_EQ(drawn(0x10000020), 0u) << "a view-faded ring";
    EXPECT_EQ(drawn(0x10000024), 255u) << "a sheet";
}

TEST_F(VfrShapeDraw, texturedRingsMapTheCellOverTheirRepeats) {
    // A cell of 8 x 4 texels at (8, 16) of a 64-texel texture: U 0.125 to 0.25, V 0.25 to 0.3125, stored in
    // 4.12 fixed point.
    const auto cellOf = [](s16 x, u16 flags) {
        VfrShapeCell c;
        c.mUScale = c.mVScale = 1.0f / 64.0f;
        c.mRect[0] = x;
        c.mRect[1] = 16;
        c.mRect[2] = 8;
        c.mRect[3] = 4;
        c.mFlags = flags;
        return c;
    };
    using Q = std::array<std::array<s16, 2>, 4>;  // (U, V) of Q0-Q3 as queued
    const struct {
        const char* mName;
        u16 mFirst, mSegmentRepeat;
        s16 mX;
        u16 mFlags;
        Q mQuad;  // the first drawn quad
    } cases[] = {
        {"no repeat: the whole cell", 0, 0, 8, 0, Q{{{512, 1024}, {1024, 1024}, {512, 1280}, {1024, 1280}}}},
        {"stretched around the ring", 0, 7, 8, 0, Q{{{512, 1024}, {576, 1024}, {512, 1280}, {576, 1280}}}},
        {"an arc counts from segment 0", 2, 7, 8, 0, Q{{{640, 1024}, {704, 1024}, {640, 1280}, {704, 1280}}}},
        {"signed cell coordinates", 0, 0, -8, 0, Q{{{-512, 1024}, {0, 1024}, {-512, 1280}, {0, 1280}}}},
        // Mirrored first, then turned: the row runs from the cell's left edge to its right edge.
        {"mirror U, then turned", 0, 0, 8, 0x1100, Q{{{512, 1024}, {512, 1280}, {1024, 1024}, {1024, 1280}}}},
    };
    for (const auto& c : cases) {
        ShapeBlock block(0x21, 8, c.mFirst, 7, 1, 0, 0);
        block.put<u16>(370, c.mSegmentRepeat);
        const VfrShapeCell cell = cellOf(c.mX, c.mFlags);
        const auto quads = emit(block, ringState(10, 20, 0, 0), nullptr, ZeMatrix::identity(), &cell);
        ASSERT_EQ(quads.size(), 8u - c.mFirst) << c.mName;
        for (u32 i = 0; i < 4; ++i) {
            const sPrim::Vertex& v = quads[0]->getVertices()[i];
            EXPECT_EQ(v.mUV[0], c.mQuad[i][0]) << c.mName << " corner " << i;
            EXPECT_EQ(v.mUV[1], c.mQuad[i][1]) << c.mName << " corner " << i;
            EXPECT_EQ(v.mOptions[0], 128) << c.mName << ": a zero normal";
            EXPECT_EQ(v.mExtra[2], 128) << c.mName << ": a zero tangent";
        }
    }
}

TEST_F(VfrShapeDraw, theRowRepeatCutsTheCellAcrossTheRows) {
    VfrShapeCell cell;
    cell.mUScale = cell.mVScale = 1.0f / 64.0f;
    cell.mRect[2] = 64;
    cell.mRect[3] = 64;
    ShapeBlock block(0x21, 8, 0, 0, 4, 0, 3);
    block.put<u16>(378, 1);  // two rows per cell
    const auto quads = emit(block, ringState(10, 20, 0, 0), nullptr, ZeMatrix::identity(), &cell);
    ASSERT_EQ(quads.size(), 4u);
    const s16 top[4] = {0, 2048, 0, 2048}, bottom[4] = {2048, 4096, 2048, 4096};
    for (u32 j = 0; j < 4; ++j) {
        EXPECT_EQ(u16(quads[j]->getVertices()[0].mUV[1]), u16(top[j])) << "row " << j;
        EXPECT_EQ(u16(quads[j]->getVertices()[2].mUV[1]), u16(bottom[j])) << "row " << j;
    }
}

TEST_F(VfrShapeDraw, aClosedSphereHasPoleFansAndQuadsOnItsSurface) {
    // Radius 10, half-axis 10, centred 5 up the Z axis: four segments and four rows.
    const auto prims = sphere(ShapeBlock(0x22, 4, 0, 3, 4, 0, 3), ringState(10, 0, 10, 5));
    ASSERT_EQ(prims.size(), 16u);
    u32 triangles = 0;
    for (const sPrim::Record* r : prims) {
        triangles += r->mCount == 3;
        for (u32 i = 0; i < r->mCount; ++i) {
            const sPrim::Vertex& v = r->getVertices()[i];
            EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + (v.z - 5) * (v.z - 5)), 10.0f, 1e-3f) << i;
        }
    }
    EXPECT_EQ(triangles, 8u) << "four at each pole";
    EXPECT_TRUE(vfrShapeDrawNear(prims[0]->getVertices()[0], {0, 0, 15}))
        << "the top pole leads the first fan";
    EXPECT_TRUE(vfrShapeDrawNear(prims.back()->getVertices()[2], {0, 0, -5}))
        << "the bottom pole ends the last fan";
}

TEST_F(VfrShapeDraw, sphereCapsKeepThePolesAlphaUnderTheBorder) {
    const auto alphas = [](const sPrim::Record* r) {
        std::vector<u32> a;
        for (u32 i = 0; i < r->mCount; ++i)
            a.push_back(r->getVertices()[i].mColour >> 24);
        return a;
    };
    using A = std::vector<u32>;
    // The top cap alone: the ring side fades at the first and the last segment.
    ShapeBlock top(0x22, 4, 0, 3, 4, 0, 0);
    top.put<u32>(4, 0x80000);
    const auto caps = sphere(top, ringState(10, 0, 10, 0));
    ASSERT_EQ(caps.size(), 4u);
    EXPECT_EQ(alphas(caps[0]), (A{255, 0, 255}));
    EXPECT_EQ(alphas(caps[1]), (A{255, 255, 255}));
    EXPECT_EQ(alphas(caps[3]), (A{255, 255, 0}));
    // The bottom cap as the first drawn row: its whole upper ring fades.
    ShapeBlock bottom(0x22, 4, 0, 3, 2, 1, 1);
    bottom.put<u32>(4, 0x80000);
    const auto fans = sphere(bottom, ringState(10, 0, 10, 0));
    ASSERT_EQ(fans.size(), 4u);
    for (const sPrim::Record* r : fans)
        EXPECT_EQ(alphas(r), (A{0, 0, 255}));
}

TEST_F(VfrShapeDraw, spheresOutsideTheirBoundsQueueNothing) {
    const struct {
        const char* mName;
        ShapeBlock mBlock;
    } cases[] = {
        {"one row", ShapeBlock(0x22, 4, 0, 3, 1, 0, 0)},
        {"a last row at the bottom pole", ShapeBlock(0x22, 4, 0, 3, 4, 0, 4)},
        {"no segments", ShapeBlock(0x22, 0, 0, 3, 4, 0, 3)},
        {"last segment below the first", ShapeBlock(0x22, 4, 2, 1, 4, 0, 3)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sphere(c.mBlock, ringState(10, 0, 10, 0)).empty()) << c.mName;
}

TEST_F(VfrShapeDraw, aFlatFrameAxisStillGivesTheViewFadedSphereNormals) {
    ShapeBlock block(0x10000022, 4, 0, 3, 4, 0, 0);
    block.put(544, 0.5235988f).put(548, 1.0471976f).put(552, 0.33333f).put(556, 0.66666f);
    ZeMatrix flat = ZeMatrix::identity();
    flat.m[2][2] = 0.0f;  // the axis row of plane Z has no length
    const ZeVector3 eye(0, 0, 100);
    const auto caps = sphere(block, ringState(10, 0, 10, 0), &eye, flat);
    ASSERT_EQ(caps.size(), 4u);
    // The pole's normal is 100 x the axis: face-on, fully visible.
    EXPECT_EQ(caps[0]->getVertices()[0].mColour >> 24, 255u);
}

TEST_F(VfrShapeDraw, texturedSpheresPutThePoleMidwayAlongItsSegment) {
    VfrShapeCell cell;
    cell.mUScale = cell.mVScale = 1.0f / 64.0f;
    cell.mRect[0] = 8;
    cell.mRect[1] = 16;
    cell.mRect[2] = 8;
    cell.mRect[3] = 4;
    const auto prims = sphere(ShapeBlock(0x23, 4, 0, 3, 4, 0, 3), ringState(10, 0, 10, 0), nullptr,
                              ZeMatrix::identity(), &cell);
    ASSERT_EQ(prims.size(), 16u);
    const sPrim::Vertex* top = prims[0]->getVertices();
    EXPECT_EQ(top[0].mUV[0], 768) << "the top pole's U between U0 and U1";
    EXPECT_EQ(top[0].mUV[1], 1024) << "its V that of Q1";
    EXPECT_EQ(top[1].mUV[0], 512);
    EXPECT_EQ(top[1].mUV[1], 1280);
    const sPrim::Vertex* bottom = prims.back()->getVertices();
    EXPECT_EQ(bottom[2].mUV[0], 768) << "the bottom pole's U between U0 and U1";
    EXPECT_EQ(bottom[2].mUV[1], 1280) << "its V that of Q2";
}

TEST_F(VfrShapeDraw, fadedShapesScaleTheirAlphaAndSkipParticlesFadedOut) {
    // A vfrShapeDrawNear ramp from `start` to `end` units in the fade block at 0x1C0; the camera is 10 units
    // away.
    const auto faded = [&](f32 start, f32 end, u32 flags) {
        U::Generator& g = shapes(0x20, [&](VfrEntry& e) {
            e.type<u8>(2, 1).type<u16>(0x36, 0x1C0).type<u32>(0x1C0, flags);
            e.type<f32>(0x1D0, start).type<f32>(0x1D4, end).type<f32>(0x1D8, 100.0f).type<f32>(0x1DC, 200.0f);
        });
        EXPECT_EQ(g.mDrawType, 22);
        auto& p = shapeParticle(g, {10, 20, 0, 0}, true);
        p.mKey[0] = 0x01000000;
        const auto quads = draw(&vfrDrawFadedShapes, g, slice());
        return quads.empty() ? ~0u : quads[0]->getVertices()[0].mColour >> 24;
    };
    EXPECT_EQ(faded(0.0f, 20.0f, 0x10), 127u) << "halfway up the ramp";
    EXPECT_EQ(faded(50.0f, 60.0f, 0x10), ~0u) << "before the ramp: nothing";
    EXPECT_EQ(mpPrim->getBatch(0).getTrans(), &mTrans) << "the batch is opened all the same";
    sEffectVFR::spInstance->setOcclusionParticleTrans(false);
    const u32 before = mpPrim->getBatch(0).getCount();
    EXPECT_EQ(faded(0.0f, 20.0f, 0x12), ~0u) << "occlusion records while they are off";
    EXPECT_EQ(mpPrim->getBatch(0).getCount(), before);
    sEffectVFR::spInstance->setOcclusionParticleTrans(true);
}

TEST_F(VfrShapeDraw, everySubModeStaysWithinTheWorkSliceForAnyCount) {
    // Shape words of every sub-mode and the high bits, segment and row counts 0 and 255: the draws write only
    // the slice the setup sized for the generator, and the guard bytes after it stay.
    for (u32 subMode = 0; subMode < 16; ++subMode) {
        for (u16 count : {u16(0), u16(1), u16(255)}) {
            const u32 word = subMode | 0xF0FF0000u;
            U::Generator& g = generator(6, [&](VfrEntry& e) {
                e.type<u32>(352, word).type<u16>(368, count).type<u16>(374, u16(count - 1));
                e.type<u16>(376, count)
                    .type<u16>(382, u16(count - 1))
                    .type<u16>(370, count)
                    .type<u16>(378, count);
            });
            shapeParticle(g, {10, 20, 5, -5}, false);
            // 40 bytes per edge point of the shape's full ring, as the setup sizes the slice.
            const u32 sized = 40 * (u32(count) + 1);
            std::fill(mSlice.begin(), mSlice.end(), u8(0xA5));
            draw(&vfrDrawShapes, g, slice());
            draw(&vfrDrawFadedShapesLerp, g, slice());
            for (u32 i = sized; i < mSlice.size(); ++i)
                ASSERT_EQ(mSlice[i], 0xA5) << "sub-mode " << subMode << ", count " << count << ", byte " << i;
        }
    }
}

}  // namespace
