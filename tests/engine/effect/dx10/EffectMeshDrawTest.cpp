// Mesh element draws (type 10): the ring and sphere builders' points, strips, rows, fans, colours and
// texture coordinates, the records they queue, camera facing and the interpolating draw.
#include "EffectMeshDraw.h"
#include "EffectDrawFixture.h"
#include "EffectExpect.h"

#include <cmath>

using namespace effect_test;

namespace {

using Particle = uEffectEdit::Particle;

constexpr u32 kFixedKeyFlag = 0x20, kFacingFlag = 0x40;

// Which part of the mesh is drawn. First and last are inclusive, so {8, 0, 7} is the full circle
// of eight. For a ring mRows counts the cuts between the circles, so 0 gives one strip and 3 gives
// four; for a sphere it is the number of rows itself, the pole fans included.
struct Grid {
    u16 mDivisions, mFirst, mLast, mRows, mFirstRow, mLastRow;
};

// Plays one mesh block, draws it into the scratch and reads back both the records queued and the
// circle points left in the scratch.
class EffectMeshDraw : public EffectDrawTest {
protected:
    /// A mesh block of `kind` about the z axis: scale 1, radii 2 and 4, heights 1 and 1, colour A black and
    /// colour B white, vertex word 77, vertex byte 5, wave value 0.5; textured kinds over "cells" (only they
    /// take the pattern table).
    static std::string mesh(u8 kind, const Grid& g) {
        std::string b = block(10, 0, 0x120);
        putValue<s16>(b, ElementParam::kPrimitiveWord, 77);
        b[ElementParam::kPrimitiveByte] = 5;
        // These two bytes come back in the top byte of the particle's key word as 0x32, the second
        // one in the upper half.
        b[ElementParam::kKeyBytes] = 2;
        b[ElementParam::kKeyBytes + 1] = 3;
        putValue<f32>(b, ElementParam::kWaveValue, 0.5f);
        // Both words of a pair hold the same colour, so the result does not depend on how the two
        // are mixed.
        putValue<u32>(b, ElementParam::kColorPair, 0xFF000000);
        putValue<u32>(b, ElementParam::kColorPair + 4, 0xFF000000);
        putValue<u32>(b, EffectMesh::kColorB, 0xFFFFFFFF);
        putValue<u32>(b, EffectMesh::kColorB + 4, 0xFFFFFFFF);
        putValue<f32>(b, 0xc0, 1.0f);  // scale
        for (u32 axis = 0; axis < 3; ++axis)
            putValue<f32>(b, 0xd0 + 16 * axis, 1.0f);
        b[EffectMesh::kAttitude + 13] = 6;  // no rotation order
        b[EffectMesh::kAttitude + 14] = 4;  // facing turns +z toward the eye
        putValue<f32>(b, EffectMesh::kUScale, 1.0f / 16.0f);
        putValue<f32>(b, EffectMesh::kVScale, 1.0f / 16.0f);
        // Kind 0 is the plain ring and 1 the textured one, 2 the plain sphere and 3 the textured
        // one. A kind of 4 draws nothing.
        b[EffectMesh::kKind] = char(kind);
        // The axis along which the height lies: 0 is x, 1 is y and 2 is z.
        b[EffectMesh::kAxis] = 2;
        putValue<u16>(b, EffectMesh::kDivisions, g.mDivisions);
        putValue<u16>(b, EffectMesh::kFirstDivision, g.mFirst);
        putValue<u16>(b, EffectMesh::kLastDivision, g.mLast);
        putValue<u16>(b, EffectMesh::kRows, g.mRows);
        putValue<u16>(b, EffectMesh::kFirstRow, g.mFirstRow);
        putValue<u16>(b, EffectMesh::kLastRow, g.mLastRow);
        putValue<f32>(b, 0x190, 2.0f);  // radius A
        putValue<f32>(b, 0x198, 4.0f);  // radius B
        putValue<f32>(b, 0x1b0, 1.0f);  // height A
        // Height B counts downward: circle B of a ring lies at z -1 with this value, and the
        // centre of a sphere is lowered by it.
        putValue<f32>(b, 0x1b8, 1.0f);  // height B
        return b;
    }
    /// The records of one draw with the scratch, or none.
    std::vector<const sPrim::Record*> drawMeshes(uEffectEdit& unit, bool lerp = false, bool scratch = true) {
        sPrim::Batch& batch = mpPrim->getBatch(0);
        // The batch keeps the records of earlier draws, so the count before this one marks where
        // the new records start.
        mBefore = batch.getCount();
        mDraw.drawElement(unit, &mTrans, *unit.getElement(0), scratch ? mScratch : nullptr, lerp);
        return queuedRecords(mTrans, batch, mBefore);
    }
    static ZeVector3 at(const sPrim::Record& r, u32 i) {
        const sPrim::Vertex& v = r.getVertices()[i];
        return {v.x, v.y, v.z};
    }
    /// The texture coordinates of vertex `i` in 4096ths.
    static std::pair<s32, s32> uv(const sPrim::Record& r, u32 i) {
        return {r.getVertices()[i].mUV[0], r.getVertices()[i].mUV[1]};
    }
    /// Point `i` of the scratch's first array.
    ZeVector3 circleA(u32 i) const { return reinterpret_cast<const ZeVector3*>(mScratch)[i]; }
    static void expectNear(const ZeVector3& a, const ZeVector3& b, const char* what) {
        // The qualifier is needed: this member hides the namespace's function of the same name,
        // and an unqualified call would find the member.
        effect_test::expectNear(a, b, what, 1e-3f);
    }
    // Compares the vertex bytes exactly, without a tolerance. Flags and sort keys are not part of
    // the comparison.
    static bool sameVertices(const std::vector<const sPrim::Record*>& a,
                             const std::vector<const sPrim::Record*>& b) {
        if (a.size() != b.size())
            return false;
        for (u32 i = 0; i < a.size(); ++i) {
            if (a[i]->mCount != b[i]->mCount || std::memcmp(a[i]->getVertices(), b[i]->getVertices(),
                                                            a[i]->mCount * sizeof(sPrim::Vertex)) != 0)
                return false;
        }
        return true;
    }

    // Holds the circle points of the latest draw, so a point needed after another draw has to be
    // copied first. The largest need tested here is 288 bytes.
    alignas(16) u8 mScratch[4096] = {};
    u32 mBefore = 0;
};

TEST_F(EffectMeshDraw, ringPointsCloseTheCircleAndArcsStartWhereTheirDivisionLies) {
    uTestLerpEffect& closed = play(mesh(0, {8, 0, 7, 0, 0, 0}));
    // Eight divisions need nine points, because the closing point is stored again; at 16 bytes a
    // point, two circles take 288 bytes.
    EXPECT_EQ(closed.getDrawWorkSize(), 9u * 32) << "two arrays of nine points";
    ASSERT_EQ(drawMeshes(closed).size(), 8u);
    expectNear(circleA(0), {-2, 0, 1}, "point 0 at -pi");
    expectNear(circleA(8), circleA(0), "the last point is the first");
    // Point 2 lies at -pi + 2 * (2 pi / 8) = -pi / 2, where cos is 0 and sin is -1, scaled by
    // radius 2.
    expectNear(circleA(2), {0, -2, 1}, "a quarter turn on");

    // Divisions 4 and 5 need three points. Point 0 is that of division 4, at -pi + 4 * (pi / 4) =
    // 0, and not that of division 0.
    uTestLerpEffect& arc = play(mesh(0, {8, 4, 5, 0, 0, 0}));
    ASSERT_EQ(drawMeshes(arc).size(), 2u);
    expectNear(circleA(0), {2, 0, 1}, "division 4 starts at angle 0");
    expectNear(circleA(2), {0, 2, 1}, "and the arc ends a quarter turn on");

    // The mesh axis picks the slots of sin and cos: division 1 of 4 lies at -pi / 2 (sin -1, cos 0).
    struct Case {
        // With axis 0 the height goes to x, cos to y and sin to z; with axis 1 sin goes to x, the
        // height to y and cos to z. A value of 7 gives the same point as 2.
        u8 mAxis;
        ZeVector3 mPoint;
    } cases[] = {{0, {1, 0, -2}}, {1, {-2, 1, 0}}, {2, {0, -2, 1}}, {7, {0, -2, 1}}};
    for (const Case& k : cases) {
        std::string b = mesh(0, {4, 1, 1, 0, 0, 0});
        b[EffectMesh::kAxis] = char(k.mAxis);
        ASSERT_EQ(drawMeshes(play(b)).size(), 1u);
        expectNear(circleA(0), k.mPoint, ("axis " + std::to_string(k.mAxis)).c_str());
    }
}

TEST_F(EffectMeshDraw, ringFacesCarryTheKeyPairWordByteAndWave) {
    uTestLerpEffect& unit = play(mesh(0, {4, 0, 3, 1, 0, 1}));
    const std::vector<const sPrim::Record*> drawn = drawMeshes(unit);
    ASSERT_EQ(drawn.size(), 8u) << "four divisions of two strips";
    const u32 keyPair = EffectMesh::part(*unit.getElement(0)->mpActiveTop).mKey[0];
    EXPECT_EQ(keyPair >> 24, 0x32u) << "destination 3, source 2";
    for (u32 i = 0; i < drawn.size(); ++i) {
        // The low five bits of the flags are left out of the comparison; the rest has to come from
        // the particle's key word.
        EXPECT_EQ(drawn[i]->mFlags & ~0x1Fu, keyPair & ~0x1Fu) << i;
        EXPECT_EQ(drawn[i]->mCount, 4u) << i;
        // The field tested is bits 8 to 19 of the queued item's key.
        EXPECT_EQ(mpPrim->getBatch(0).getItems()[mBefore + i].mKey >> 8 & 0xFFF, 9u) << "the fixed key";
        for (u32 v = 0; v < 4; ++v) {
            const sPrim::Vertex& vertex = drawn[i]->getVertices()[v];
            EXPECT_EQ(vertex.mUV[2], 77) << "the vertex word";
            EXPECT_EQ(vertex.mUV[3], 128) << "the wave word";
            EXPECT_EQ(vertex.mExtra[3], 5) << "the vertex byte";
            EXPECT_EQ(vertex.mColour, 0xFF000000u) << "gradient mode 0: colour A";
        }
    }
}

TEST_F(EffectMeshDraw, stripsRunFromCircleAToCircleB) {
    // Rows 0: one strip per division from circle A (radius 2, z 1) to circle B (radius 4, z -1).
    std::vector<const sPrim::Record*> drawn = drawMeshes(play(mesh(0, {4, 2, 2, 0, 0, 0})));
    // Division 2 of 4 starts at angle 0, which puts the first vertex on +x. The four vertices run
    // along circle A first and then along circle B, as a strip needs them.
    ASSERT_EQ(drawn.size(), 1u);
    expectNear(at(*drawn[0], 0), {2, 0, 1}, "vertex 0 on circle A");
    expectNear(at(*drawn[0], 1), {0, 2, 1}, "vertex 1 at the next division");
    expectNear(at(*drawn[0], 2), {4, 0, -1}, "vertex 2 on circle B");
    expectNear(at(*drawn[0], 3), {0, 4, -1}, "vertex 3 on circle B at the next division");

    // Rows 3, strips 1 and 2 drawn: from 0.25 to 0.75 of the way.
    drawn = drawMeshes(play(mesh(0, {4, 2, 2, 3, 1, 2})));
    ASSERT_EQ(drawn.size(), 2u);
    // Three cuts make four strips. Strip 1 starts at 1/4: radius 2 + 0.25 * 2 = 2.5 and height 1 -
    // 0.25 * 2 = 0.5.
    expectNear(at(*drawn[0], 0), {2.5f, 0, 0.5f}, "a quarter of the way");
    expectNear(at(*drawn[0], 2), {3, 0, 0}, "half way");
    // Strip 2 ends at 3/4: radius 2 + 0.75 * 2 = 3.5 and height 1 - 0.75 * 2 = -0.5.
    expectNear(at(*drawn[1], 2), {3.5f, 0, -0.5f}, "three quarters of the way");
}

TEST_F(EffectMeshDraw, spheresHaveFansAtThePolesOnlyForTheirEndRows) {
    struct Case {
        const char* mName;
        u16 mFirstRow;
        std::vector<u32> mCounts;  // vertices of each primitive of one division
    } cases[] = {
        {"whole", 0, {3, 4, 4, 3}},
        {"lower half", 2, {4, 3}},
    };
    for (const Case& k : cases) {
        // One division of four rows is drawn. Starting at row 2 leaves out the top fan and the
        // quad below it.
        const std::vector<const sPrim::Record*> drawn =
            drawMeshes(play(mesh(2, {4, 0, 0, 4, k.mFirstRow, 3})));
        ASSERT_EQ(drawn.size(), k.mCounts.size()) << k.mName;
        for (u32 i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i]->mCount, k.mCounts[i]) << k.mName << " " << i;
        // Radius 2 across, height 1 along z, centred at -1; division 0 at angle -pi.
        const u32 quad = k.mFirstRow == 0 ? 1 : 0;
        // Row 1 starts 45 degrees from the pole: radius 2 * sin 45 = sqrt(2) and z = cos 45 - 1.
        // Row 2 starts at the equator, with the full radius at z -1.
        expectNear(at(*drawn[quad], 0),
                   {k.mFirstRow == 0 ? -std::sqrt(2.0f) : -2.0f, 0,
                    k.mFirstRow == 0 ? std::sqrt(0.5f) - 1.0f : -1.0f},
                   k.mName);
        if (k.mFirstRow == 0)
            expectNear(at(*drawn[0], 0), {0, 0, 0}, "the top pole at height A - height B");
        // A top fan begins with its pole, while a bottom fan ends with it as vertex 2.
        expectNear(at(*drawn.back(), 2), {0, 0, -2}, "the bottom pole at -height A - height B");
    }
}

TEST_F(EffectMeshDraw, gradientsBlendFromCircleAToCircleBAndFromPoleToPole) {
    std::string ring = mesh(0, {4, 0, 0, 1, 0, 1});
    ring[EffectMesh::kGradientMode] = 1;
    std::vector<const sPrim::Record*> drawn = drawMeshes(play(ring));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->getVertices()[1].mColour, 0xFF000000u) << "colour A at circle A";
    // One cut puts the shared edge at 0.5. Between 0 and 255 that is 127.5, which becomes 0x7F,
    // and both strips must give the same colour there so that no seam shows.
    EXPECT_EQ(drawn[0]->getVertices()[2].mColour, 0xFF7F7F7Fu) << "half way";
    EXPECT_EQ(drawn[1]->getVertices()[0].mColour, 0xFF7F7F7Fu) << "half way";
    EXPECT_EQ(drawn[1]->getVertices()[3].mColour, 0xFFFFFFFFu) << "colour B at circle B";

    // A sphere of two rows has no quads: its two fans meet at the equator.
    std::string sphere = mesh(2, {4, 0, 0, 2, 0, 1});
    sphere[EffectMesh::kGradientMode] = 1;
    drawn = drawMeshes(play(sphere));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->getVertices()[0].mColour, 0xFF000000u) << "the top pole";
    EXPECT_EQ(drawn[0]->getVertices()[1].mColour, 0xFF7F7F7Fu) << "the equator";
    EXPECT_EQ(drawn[1]->getVertices()[2].mColour, 0xFFFFFFFFu) << "the bottom pole";
}

TEST_F(EffectMeshDraw, texturedMeshesCutTheCellAroundAndAcrossByTheirRepeats) {
    // The 8 x 16 cell at (0, 0) in 16ths: u from 0 to 0.5 (2048), v from 0 to 1 (4096). Two divisions of
    // two strips: faces (d0, j0), (d0, j1), (d1, j0), (d1, j1).
    using UV = std::pair<s32, s32>;
    // Expected coordinates by face and then by vertex, in the order in which the records are
    // queued.
    struct Case {
        const char* mName;
        u8 mMode;
        u16 mURepeat, mVRepeat;
        UV mFace[4][4];
    } cases[] = {
        {"whole cell on every face",
         0,
         0,
         0,
         {{{0, 0}, {2048, 0}, {0, 4096}, {2048, 4096}},
          {{0, 0}, {2048, 0}, {0, 4096}, {2048, 4096}},
          {{0, 0}, {2048, 0}, {0, 4096}, {2048, 4096}},
          {{0, 0}, {2048, 0}, {0, 4096}, {2048, 4096}}}},
        {"halves around and across",
         0,
         1,
         1,
         {{{0, 0}, {1024, 0}, {0, 2048}, {1024, 2048}},
          {{0, 2048}, {1024, 2048}, {0, 4096}, {1024, 4096}},
          {{1024, 0}, {2048, 0}, {1024, 2048}, {2048, 2048}},
          {{1024, 2048}, {2048, 2048}, {1024, 4096}, {2048, 4096}}}},
        {"turned: v around, u across",
         2,
         1,
         1,
         {{{2048, 0}, {2048, 2048}, {1024, 0}, {1024, 2048}},
          {{1024, 0}, {1024, 2048}, {0, 0}, {0, 2048}},
          {{2048, 2048}, {2048, 4096}, {1024, 2048}, {1024, 4096}},
          {{1024, 2048}, {1024, 4096}, {0, 2048}, {0, 4096}}}},
    };
    // With both repeats 1 the cell is spread once over the two drawn divisions, though the circle
    // has four: each takes 2048 / 2 = 1024 in u. With repeats of 0 each face shows the whole cell.
    // In the turned case v grows from division to division while u falls from 2048 to 0 across the
    // strips.
    for (const Case& k : cases) {
        std::string b = mesh(1, {4, 0, 1, 1, 0, 1});
        b[0x168] = char(k.mMode);
        putValue<u16>(b, EffectMesh::kURepeat, k.mURepeat);
        putValue<u16>(b, EffectMesh::kVRepeat, k.mVRepeat);
        const std::vector<const sPrim::Record*> drawn = drawMeshes(play(b));
        ASSERT_EQ(drawn.size(), 4u) << k.mName;
        for (u32 f = 0; f < 4; ++f) {
            for (u32 v = 0; v < 4; ++v)
                EXPECT_EQ(uv(*drawn[f], v), k.mFace[f][v]) << k.mName << ": face " << f << " vertex " << v;
            // A component of 0 is stored as 128, the middle of the byte's range.
            EXPECT_EQ(drawn[f]->getVertices()[0].mOptions[0], 128) << "a zero normal";
            EXPECT_EQ(drawn[f]->getVertices()[0].mExtra[0], 128) << "a zero tangent";
        }
    }

    // A textured sphere of two rows: each pole sits midway around its face.
    const std::vector<const sPrim::Record*> drawn = drawMeshes(play(mesh(3, {4, 0, 0, 2, 0, 1})));
    ASSERT_EQ(drawn.size(), 2u);
    // The pole is a single vertex for the whole width of the face, so it takes the middle of 0 to
    // 2048.
    EXPECT_EQ(uv(*drawn[0], 0), UV(1024, 0)) << "the top pole";
    EXPECT_EQ(uv(*drawn[0], 2), UV(2048, 4096));
    EXPECT_EQ(uv(*drawn[1], 0), UV(0, 0));
    EXPECT_EQ(uv(*drawn[1], 2), UV(1024, 4096)) << "the bottom pole";
}

// Separates data that is refused from ranges that are merely empty, by the scratch size asked for.
// None of them queues a record.
TEST_F(EffectMeshDraw, badDataAndMissingScratchDrawNothing) {
    struct Case {
        const char* mName;
        std::string mBlock;
        // The size is (last - first + 2) points of 32 bytes. Divisions 3 to 2 give one point and
        // no face, so 32 bytes; divisions 3 to 1 give 0. An unknown kind still asks for its points
        // and is turned down by the draw.
        u32 mNeed;  // scratch bytes
    } cases[] = {
        {"mesh kind 4", mesh(4, {4, 0, 3, 0, 0, 0}), 5 * 32},
        {"divisions 0", mesh(0, {0, 0, 3, 0, 0, 0}), 0},
        {"a sphere of one row", mesh(2, {4, 0, 3, 1, 0, 0}), 0},
        {"a sphere of no rows", mesh(3, {4, 0, 3, 0, 0, 0}), 0},
        {"last division below the first minus one", mesh(0, {4, 3, 1, 0, 0, 0}), 0},
        {"last row below the first minus one", mesh(0, {4, 0, 3, 2, 2, 0}), 0},
        {"last division the first minus one", mesh(0, {4, 3, 2, 0, 0, 0}), 32},
        {"last row the first minus one", mesh(0, {4, 0, 3, 2, 2, 1}), 5 * 32},
    };
    for (const Case& k : cases) {
        uTestLerpEffect& unit = play(k.mBlock);
        // Without a live particle the draw would be empty for another reason and the case would
        // prove nothing.
        ASSERT_NE(unit.getElement(0)->mpActiveTop, nullptr) << k.mName << ": the particle lives";
        EXPECT_EQ(unit.getDrawWorkSize(), k.mNeed) << k.mName;
        EXPECT_TRUE(drawMeshes(unit).empty()) << k.mName;
    }
    // This mesh is valid and has four divisions to draw, so the missing scratch is what stops it.
    uTestLerpEffect& unit = play(mesh(0, {4, 0, 3, 0, 0, 0}));
    EXPECT_TRUE(drawMeshes(unit, false, false).empty()) << "no scratch";
    EXPECT_TRUE(drawMeshes(unit, true, false).empty()) << "no scratch";
}

TEST_F(EffectMeshDraw, theInterpolatingDrawAtZeroIsThePlainDrawAndAtOneTheCurrentStep) {
    std::string block = mesh(0, {4, 0, 3, 1, 0, 1});
    putValue<f32>(block, 0x1a0, 0.5f);  // radius A grows
    putValue<s16>(block, 0x110, 64);    // and the mesh turns about x
    // Replaces the 6 set by mesh(), under which the turn about x would have no effect.
    block[EffectMesh::kAttitude + 13] = 0;
    uTestLerpEffect& unit = play(block);
    // After this step the particle's two stored states differ, which the comparison of rates 0 and
    // 1 relies on.
    unit.move();
    const std::vector<const sPrim::Record*> plain = drawMeshes(unit);
    // Copied now, because the next draw overwrites the scratch. The plain draw shows the previous
    // step.
    const ZeVector3 previous = circleA(1);
    unit.setRate(0.0f);
    EXPECT_TRUE(sameVertices(plain, drawMeshes(unit, true)));
    unit.setRate(1.0f);
    ASSERT_EQ(drawMeshes(unit, true).size(), plain.size());
    const ZeVector3 current = circleA(1);
    // Circle A lies at height 1: its points are hypot(radius A, 1) from the particle.
    const Particle& particle = *unit.getElement(0)->mpActiveTop;
    // The particle keeps two sets of dimensions. The low bit of mCur picks the current one, and
    // flipping it gives the previous one.
    const u32 c = particle.mCur & 1;
    const EffectMesh::Dimensions(&d)[2] = EffectMesh::part(particle).mDimensions;
    EXPECT_FLOAT_EQ(d[c].mRadiusA - d[c ^ 1].mRadiusA, 0.5f) << "radius A grew by its speed";
    // Distances are compared instead of coordinates because the turn about x moves the points but
    // leaves their distance from the particle unchanged.
    EXPECT_NEAR(std::hypot(previous.x, previous.y, previous.z), std::hypot(d[c ^ 1].mRadiusA, 1.0f), 1e-4f);
    EXPECT_NEAR(std::hypot(current.x, current.y, current.z), std::hypot(d[c].mRadiusA, 1.0f), 1e-4f);
}

TEST_F(EffectMeshDraw, facingTurnsOnlyTheRotationRowsTowardTheEye) {
    // The particle at (0, 5, 0), the eye at (10, 5, 0): +z turns onto -x, the mesh stays at the particle.
    std::string block = mesh(0, {4, 0, 0, 0, 0, 0});
    // The whole flag word is replaced, so both bits are given together.
    putValue<u32>(block, ElementParam::kDrawFlag, kFixedKeyFlag | kFacingFlag);
    camera({10, 5, 0});
    std::vector<const sPrim::Record*> drawn = drawMeshes(play(block, {0, 5, 0}));
    ASSERT_EQ(drawn.size(), 1u);
    // Unturned the point is (-2, 0, 1). The turn sends z to -x and x to z, giving (-1, 0, -2), and
    // the particle's position is added afterwards, so y stays 5.
    expectNear(at(*drawn[0], 0), {-1, 5, -2}, "circle A at -pi, turned");
    // Likewise (-4, 0, -1) becomes (1, 0, -4) before the position is added.
    expectNear(at(*drawn[0], 2), {1, 5, -4}, "circle B at -pi, turned");

    // At the eye there is no direction: the mesh keeps its orientation.
    camera({0, 5, 0});
    drawn = drawMeshes(play(block, {0, 5, 0}));
    ASSERT_EQ(drawn.size(), 1u);
    expectNear(at(*drawn[0], 0), {-2, 5, 1}, "circle A at -pi, unturned");
}

}  // namespace
