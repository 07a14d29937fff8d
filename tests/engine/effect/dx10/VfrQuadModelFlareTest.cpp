/*
 * Runs the draw functions for plane quads, models and lens flares on small hand-made generators
 * and checks the records they queue. A test writes a type block through a callback, adds a
 * particle, sets its slots, then calls draw() and reads vertices, colours and texture coordinates
 * from the result. Particles keep two slots of state: the plain draws read slot 1, the previous
 * one, and the Lerp draws blend from it towards slot 0 by the fraction set on the fixture. Camera
 * and fraction therefore have to be set before the draw call. The two flare helpers for position
 * and edge fade are also tested alone, with plain numbers.
 */
#include "VfrDrawFixture.h"
#include "VfrLensFlareDraw.h"
#include "VfrModelDraw.h"
#include "VfrPlaneQuadDraw.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

ZeVector3 pos(const sPrim::Record& r, u32 i) {
    const sPrim::Vertex& v = r.getVertices()[i];
    return {v.x, v.y, v.z};
}

class VfrQuadTest : public VfrDrawTest {
protected:
    /// A plane quad particle at `at`, its frame the identity, half sizes 20 x 10, cell 0 of set 0.
    U::PolygonParticle& quad(U::Generator& g, const ZeVector3& at, u32 colour = 0xFFFFFFFF) {
        auto& p = particle<U::PolygonParticle>(g, at);
        // Both slots get the same state, so plain and interpolated draws agree until a test
        // changes one of them.
        for (u32 s = 0; s < 2; ++s) {
            p.mOrient[s][0] = {1, 0, 0};
            p.mOrient[s][1] = {0, 1, 0};
            p.mOrient[s][2] = {0, 0, 1};
            p.mDraw[s] = {1.0f, 20.0f, 10.0f, 0.0f};
            p.mColor[s] = colour;
        }
        p.mPattern = {0, 0, 8, 7, 0.0f, 0.0f};
        // The low five bits come back in the record's mFlags, where the first test looks for 3.
        p.mKey[0] = 0x3;
        return p;
    }
    static std::function<void(VfrEntry&)> layout(u32 word, u32 option = 0) {
        // Captures by value, because the callback is run after layout() has returned. The offsets
        // are those of a plane quad's block: layout word at 400, option value at 8, four corner
        // scales from 448.
        return [word, option](VfrEntry& e) {
            e.type<u32>(400, word).type<u32>(8, option);
            for (u32 i = 0; i < 4; ++i)
                e.type<f32>(448 + 4 * i, 1.0f);
        };
    }
};

TEST_F(VfrQuadTest, planeQuadsLieInTheirPlaneAtTheParticle) {
    U::Generator& g = generator(2, layout(4));
    EXPECT_TRUE(draw(&vfrDrawPlaneQuads, g).empty()) << "no particle, nothing queued";
    EXPECT_EQ(mpPrim->getBatch(0).getTrans(), &mTrans) << "but the batch is open";
    // The particle's x is added to the plain corners: -20 + 5 = -15 on the left and 20 + 5 = 25 on
    // the right.
    quad(g, {5, 0, 0});
    auto records = draw(&vfrDrawPlaneQuads, g);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->mFlags & 0x1F, 3u);
    EXPECT_EQ(pos(*records[0], 0), ZeVector3(-15, 10, 0));
    EXPECT_EQ(pos(*records[0], 3), ZeVector3(25, -10, 0));
    EXPECT_EQ(records[0]->getVertices()[0].mUV[3], 256) << "the vertex value in 8.8";
    EXPECT_EQ(records[0]->mOptions, 0u) << "option value 0: no option record";

    // Subdivision 2 in the bits from 24 gives 3 x 3 quads, and the nonzero option value makes them
    // lit.
    U::Generator& grid = generator(2, layout(4 | 2u << 24, 5));
    auto& p = quad(grid, {0, 0, 0});
    p.mKey[0] = 0x2003;
    records = draw(&vfrDrawPlaneQuads, grid);
    ASSERT_EQ(records.size(), 9u) << "subdivision 2";
    EXPECT_NE(records[0]->mOptions, 0u) << "a lit quad takes the light record";
    EXPECT_EQ(records[0]->getVertices()[0].mOptions[2], 255) << "the normal +Z as a byte";
}

TEST_F(VfrQuadTest, fadedQuadsAtTheCameraFadeAtDistanceZero) {
    // An angle fade of limit pi, per particle: the direction from a particle at the camera stays zero, a
    // quarter turn from any axis, so half the factor.
    U::Generator& g = generator(2, [](VfrEntry& e) {
        // The layout has to go first: 0x1C0 is 448, the place of the first corner scale, and the
        // fade flags written next must be what remains there. Only the colour is checked below.
        layout(4)(e);
        e.type<u8>(2, 1).type<u16>(0x36, 0x1C0).type<u32>(0x1C0, 0x24).type<f32>(0x1E0, 3.14159265f);
    });
    // The fade fields must have led the setup to the faded draw type; otherwise the draw below
    // would be tested on the wrong kind of generator.
    ASSERT_EQ(g.mDrawType, 18);
    quad(g, {0, 0, 10});
    const auto records = draw(&vfrDrawFadedPlaneQuads, g);
    ASSERT_EQ(records.size(), 1u);
    // A quarter turn out of a limit of half a turn leaves 0.5, and 255 x 0.5 = 127.5 is truncated.
    EXPECT_EQ(records[0]->getVertices()[0].mColour >> 24, 127u);
}

TEST_F(VfrQuadTest, interpolatedQuadsBlendPlaceSizesColourAndCellFromThePreviousSlot) {
    // Halfway, x is 5 and the half sizes are 30 x 15, so corner 0 lies at 5 - 30 = -25 and 15. The
    // cell blends from 0 to 4 into 2, whose right edge is 8 x 3 = 24 texels.
    const struct {
        const char* mName;
        VfrDraw mDraw;
        f32 mFraction;
        ZeVector3 mCorner0;
        u32 mColour;
        s16 mU1;  // right edge of the cell in texels: 8 x (cell + 1)
    } cases[] = {
        {"the step path draws the previous slot", &vfrDrawPlaneQuads, 0.0f, {-20, 10, 0}, 0xFFFFFFFF, 8},
        {"halfway",
         &vfrDrawPlaneQuadsLerp,
         0.5f,
         {-25, 15, 0},
         effectLerpColor(0xFFFFFFFF, 0xFF000000, 0.5f),
         24},
    };
    for (const auto& c : cases) {
        U::Generator& g = generator(2, layout(4));
        // A 64 x 64 texture.
        auto& refs = const_cast<rEffectList::EffectListRefs&>(*g.mpEntryRes);
        refs.mTexelSize[0] = refs.mTexelSize[1] = 1.0f / 64.0f;
        // The step row leaves the fraction alone and comes first, so the 0.5 of the later row
        // can't reach it.
        if (c.mFraction != 0.0f)
            fraction(c.mFraction);
        // Slot 1 is the previous one: at the origin, 20 x 10, white, cell 0; slot 0 at x 10, 40 x 20, black,
        // cell 4.
        auto& p = quad(g, {0, 0, 0});
        p.mPattern = {0x8001, 0, 8, 7, 0.0f, 0.0f};
        p.mPos[0] = {10, 0, 0, 0};
        p.mDraw[0] = {1.0f, 40.0f, 20.0f, 4.0f};
        p.mColor[0] = 0xFF000000;
        const auto records = draw(c.mDraw, g);
        ASSERT_EQ(records.size(), 1u) << c.mName;
        EXPECT_EQ(pos(*records[0], 0), c.mCorner0) << c.mName;
        EXPECT_EQ(records[0]->getVertices()[0].mColour, sPrim::packColour(vfrVertexColour(c.mColour)))
            << c.mName;
        // On a 64-texel texture one texel is 4096 / 64 = 64 steps of 4.12: 24 texels give 1536.
        EXPECT_EQ(records[0]->getVertices()[1].mUV[0], s16(c.mU1 * 64)) << c.mName << ": U in 4.12";
    }
}

TEST_F(VfrQuadTest, modelParticlesNeedTheirModel) {
    // A generator whose resource slot holds pattern data, not a model.
    U::Generator& g = generator(0);
    // With a live particle in place, the empty result can only come from the model that is not
    // there. Unlike the plane quads, this draw leaves the batch closed.
    particle<U::Particle>(g, {0, 0, 0});
    EXPECT_TRUE(draw(&vfrDrawModels, g).empty());
    EXPECT_EQ(mpPrim->getBatch(0).getTrans(), nullptr) << "no model: no batch opened";
}

TEST(VfrLensFlare, elementsLieOnTheLineThroughTheCentre) {
    // The factor runs from the light at 0 through the centre at 0.5 to the mirrored point at 1: 10
    // + 2 x 1 x (32 - 10) = 54. A light at the centre stays there for any factor.
    const struct {
        f32 mK, mX, mY, mExpectedX, mExpectedY;
    } points[] = {
        {0.5f, 10, 20, 32, 32}, {1.0f, 10, 20, 54, 44}, {0.0f, 10, 20, 10, 20}, {0.75f, 32, 32, 32, 32}};
    for (const auto& c : points) {
        f32 x, y;
        vfrFlarePoint(c.mK, c.mX, c.mY, 64, 64, x, y);
        EXPECT_EQ(x, c.mExpectedX) << c.mK;
        EXPECT_EQ(y, c.mExpectedY) << c.mK;
    }
    // With a margin of 16, a point 8 beyond an edge keeps 1 - 8 / 16 = 0.5. The diagonal is the
    // mean of x / 64 and y / 64, each held to 0 to 1: for (72, 32) that is (1 + 0.5) / 2 = 0.75.
    const struct {
        const char* mName;
        f32 mX, mY, mFade, mDiagonal;
    } edges[] = {
        {"inside", 16, 48, 1.0f, 0.5f},
        {"half a margin beyond the right edge", 72, 32, 0.5f, 0.75f},
        {"a full margin beyond", 80, 32, 0.0f, 0.75f},
        {"beyond two edges: the factors multiply", -8, 72, 0.25f, 0.5f},
    };
    for (const auto& c : edges) {
        // The start value can't be a valid diagonal, so a call that leaves it unwritten fails,
        // even where the fade is 0.
        f32 q = -1.0f;
        EXPECT_EQ(vfrFlareEdgeFade(c.mX, c.mY, 64, 64, 16, q), c.mFade) << c.mName;
        EXPECT_EQ(q, c.mDiagonal) << c.mName;
    }
}

TEST_F(VfrDrawTest, lensFlaresQueueTheirVisibleElements) {
    // Two elements of cell 0: the second one's colour has alpha 0.
    U::Generator& g = generator(7, [](VfrEntry& e) {
        e.mTypeBlock.name(144, "cells");
        e.type<u8>(48, 2).type<u16>(50, 16);
        for (u32 j = 0; j < 2; ++j)
            e.type<f32>(256 + 32 * j + 16, 1.0f).type<f32>(256 + 32 * j + 20, 0.5f * f32(j));
    });
    const struct {
        const char* mName;
        ZeVector3 mAt;
        u32 mRects;
        u32 mAlpha;
    } cases[] = {
        {"on the screen", {0, 0, 0}, 1, 255},
        {"half a margin beyond the right edge", {1.25f, 0, 0}, 1, 127},
        {"a full margin beyond", {1.5f, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        // The generator is shared by the cases, so the particle of the previous case must go or it
        // would be drawn again.
        while (g.mpActiveHead)
            vfrFreeParticle(g, g.mpActiveHead);
        auto& p = particle<U::ScreenRectParticle>(g, c.mAt);
        p.mFade[0] = p.mFade[1] = 1.0f;
        p.mSize[0] = p.mSize[1] = 1.0f;
        // The element colours lie mTypeOfs bytes into the particle, slot after slot: with two
        // elements, entries 0 and 1 belong to slot 0, entries 2 and 3 to slot 1.
        auto* colours = reinterpret_cast<u32*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        colours[0] = colours[2] = 0xFFFFFFFF;
        colours[1] = colours[3] = 0x00FFFFFF;
        p.mKey[0] = 0x1;
        camera({0, 0, 10});
        const auto records = draw(&vfrDrawLensFlares, g);
        ASSERT_EQ(records.size(), c.mRects) << c.mName;
        // A flare faded out completely queues nothing, so there is no first record to read.
        if (c.mRects) {
            EXPECT_EQ(records[0]->getVertices()[0].mColour >> 24, c.mAlpha) << c.mName;
        }
    }
}

TEST_F(VfrDrawTest, interpolatedLensFlaresBlendPlaceIntensityAndColoursFromThePreviousSlot) {
    const struct {
        const char* mName;
        VfrDraw mDraw;
        f32 mFraction;
        ZeVector3 mLight;
        u32 mColour;
    } cases[] = {
        {"the step path draws the previous slot", &vfrDrawLensFlares, 0.0f, {0, 0, 0}, 0xFFFFFFFF},
        // Intensity 1 to 0 halfway is 0.5: alpha 255 x 0.5, truncated.
        {"halfway",
         &vfrDrawLensFlaresLerp,
         0.5f,
         {0.25f, 0.5f, 0},
         (effectLerpColor(0xFFFFFFFF, 0xFF000000, 0.5f) & 0x00FFFFFF) | 127u << 24},
    };
    // The single element has factor 0 on the line through the centre, so it sits on the light
    // itself and its first vertex can be compared with the light's screen position.
    for (const auto& c : cases) {
        U::Generator& g = generator(7, [](VfrEntry& e) {
            e.mTypeBlock.name(144, "cells");
            e.type<u8>(48, 1).type<u16>(50, 16).type<f32>(256 + 16, 1.0f);
        });
        if (c.mFraction != 0.0f)
            fraction(c.mFraction);
        // Slot 1 is the previous one: at the origin, intensity 1, white; slot 0 at (0.5, 1, 0), intensity 0,
        // black.
        auto& p = particle<U::ScreenRectParticle>(g, {0, 0, 0});
        p.mPos[0] = {0.5f, 1.0f, 0, 0};
        p.mFade[1] = 1.0f;
        p.mFade[0] = 0.0f;
        p.mSize[0] = p.mSize[1] = 1.0f;
        auto* colours = reinterpret_cast<u32*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        // With one element, entry 1 is the colour of slot 1 and entry 0 that of slot 0.
        colours[1] = 0xFFFFFFFF;
        colours[0] = 0xFF000000;
        p.mKey[0] = 0x1;
        camera({0, 0, 10});
        // Taken after the camera is placed, since the projection depends on it; the light is the
        // blended position, (0.25, 0.5, 0) for the halfway row.
        const ZeVector4 screen = mTrans.worldToScreenF(c.mLight);
        const auto records = draw(c.mDraw, g);
        ASSERT_EQ(records.size(), 1u) << c.mName;
        const sPrim::Vertex& v = records[0]->getVertices()[0];
        EXPECT_EQ(v.x, screen.x) << c.mName;
        EXPECT_EQ(v.y, screen.y) << c.mName;
        EXPECT_EQ(v.mColour, sPrim::packColour(vfrVertexColour(c.mColour))) << c.mName;
    }
}

TEST_F(VfrDrawTest, lensFlareElementFlagsMirrorAndTurnTheCellAndTheAngleFollowsTheDiagonal) {
    // Each element flag sets one header bit of its own: 0x100 gives 0x200000, 0x200 gives 0x400000
    // and 0x1000 gives 0x800000. The last row sets all three, which add up to 0xE00000.
    const struct {
        u16 mFlags;
        u32 mHeaderBits;  // what the flags add to the particle's header
        f32 mBase, mPerDiagonal;
    } cases[] = {
        {0x0000, 0x000000, 1.5707964f, 0.0f}, {0x0100, 0x200000, 0.0f, 1.0f},
        {0x0200, 0x400000, 0.5f, -2.0f},      {0x1000, 0x800000, -1.0f, 0.5f},
        {0x1300, 0xE00000, 0.25f, 0.25f},
    };
    for (const auto& c : cases) {
        U::Generator& g = generator(7, [&c](VfrEntry& e) {
            e.mTypeBlock.name(144, "cells");
            e.type<u8>(48, 1).type<u16>(50, 16).type<u16>(258, c.mFlags);
            e.type<f32>(256 + 16, 1.0f).type<f32>(256 + 24, c.mBase).type<f32>(256 + 28, c.mPerDiagonal);
        });
        auto& p = particle<U::ScreenRectParticle>(g, {0.25f, -0.5f, 0});
        p.mFade[0] = p.mFade[1] = 1.0f;
        p.mSize[0] = p.mSize[1] = 1.0f;
        auto* colours = reinterpret_cast<u32*>(reinterpret_cast<u8*>(&p) + g.mTypeOfs);
        colours[0] = colours[1] = 0xFFFFFFFF;
        p.mKey[0] = 0x1;
        camera({0, 0, 10});
        const ZeVector4 screen = mTrans.worldToScreenF({0.25f, -0.5f, 0});
        const cTrans::Rect& rect = mTrans.getBlock().mViewportRect;
        // The same mean of the two screen shares as in the edge fade test, without the limits,
        // which holds while the light is on the screen.
        const f32 q = (screen.x / f32(rect.x1 - rect.x0) + screen.y / f32(rect.y1 - rect.y0)) * 0.5f;
        const auto records = draw(&vfrDrawLensFlares, g);
        ASSERT_EQ(records.size(), 1u) << c.mFlags;
        // The expected corners come from the batch's own class, so the loop checks which header
        // bits the flags become, not the texel arithmetic. Adding works like OR here, as none of
        // the bits overlap 0x1.
        const sPrim::Batch::CornerTexels texels({0, 0, 8, 8}, 0x1 + c.mHeaderBits);
        const sPrim::Vertex* v = records[0]->getVertices();
        const s16 expected[4][2] = {
            {texels.u0, texels.v0}, {texels.u1, texels.v1}, {texels.u2, texels.v2}, {texels.u3, texels.v3}};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].mUV[0], expected[i][0]) << "flags " << c.mFlags << " corner " << i;
            EXPECT_EQ(v[i].mUV[1], expected[i][1]) << "flags " << c.mFlags << " corner " << i;
        }
        // The angle fills two neighbouring option bytes and is truncated towards zero: with q at
        // 0.5, the 0x1000 row gives -0.75 x 651.8986 = -488.9, stored as -488.
        s16 angle;
        std::memcpy(&angle, &v[0].mOptions[2], 2);
        EXPECT_EQ(angle, s16(s32((c.mPerDiagonal * q + c.mBase) * 651.8986f))) << "flags " << c.mFlags;
    }
}

TEST_F(VfrQuadTest, anAxisModeTurnsQuadsInTheCameraFrame) {
    // The camera turned a quarter about y: its rows x -> -z, z -> x.
    const struct {
        u32 mAxis;
        ZeVector3 mCorner0;
    } cases[] = {{0, {-20, 10, 0}}, {9, {0, 10, 20}}, {3, {0, 10, 20}}};
    for (const auto& c : cases) {
        U::Generator& g = generator(2, layout(4 | c.mAxis << 20));
        quad(g, {0, 0, 0});
        camera({0, 0, 10});
        // Written after camera(), so that these rows are the ones in place when the quad is drawn.
        ZeMatrix& viewI = mTrans.getBlock().mViewI;
        viewI.setRow(0, {0, 0, -1}, 0.0f);
        viewI.setRow(2, {1, 0, 0}, 0.0f);
        const auto records = draw(&vfrDrawPlaneQuads, g);
        ASSERT_EQ(records.size(), 1u) << c.mAxis;
        const ZeVector3 got = pos(*records[0], 0);
        for (u32 k = 0; k < 3; ++k)
            EXPECT_NEAR(got[k], c.mCorner0[k], 1e-4f) << "axis mode " << c.mAxis << " component " << k;
    }
}

}  // namespace
