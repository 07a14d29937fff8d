/*
 * Plays trail and lens flare blocks and checks the records their draw queues. Ribbon and line
 * trails take one point per step from the particle's path and need a scratch buffer to be drawn,
 * whereas flares are placed from the particle's position on the screen and do without. The tests
 * walk the unit to spread a trail out, then compare positions, widths, colours and texture
 * coordinates along it, and check when nothing may be drawn.
 */
#include "EffectTrailDraw.h"
#include "EffectDrawFixture.h"

#include <cmath>

using namespace effect_test;

namespace {

class EffectTrailDraw : public EffectDrawTest {
protected:
    /// A trail of four points over "cells"; ribbons of head width 1.
    static std::string trail(u8 type) {
        std::string b = block(type);
        b[ElementParam::kTrailPointNum] = 4;
        if (type == 1 || type == 13)
            putValue<f32>(b, 0x130, 1.0f);
        return b;
    }
    /// A lens flare block with `records` 32-byte flare records in section E, each of colour `colour` at
    /// `place`, the flare count byte `count`.
    std::string flare(u32 records, u8 count, u32 colour, f32 place) {
        // The flare records are appended to the end of the block, so their start is the block size
        // less 32 bytes each. The count byte is set apart from them, which lets a test make the
        // two disagree.
        std::string b = block(7, 32 * records);
        b[0x100] = char(count);
        const u32 e = u32(b.size()) - 32 * records;
        for (u32 k = 0; k < records; ++k) {
            putValue<u32>(b, e + 32 * k, colour);
            putValue<s16>(b, e + 32 * k + 6, 33);
            putValue<f32>(b, e + 32 * k + 8, 1.5f);
            putValue<f32>(b, e + 32 * k + 12, place);
        }
        return b;
    }
    /// The records of one draw with a scratch (or none).
    std::vector<const sPrim::Record*> drawTrail(uEffectEdit& unit, bool lerp = false, bool scratch = true) {
        sPrim::Batch& batch = mpPrim->getBatch(0);
        // Earlier draws stay in the batch, so only the records queued after this count are
        // returned.
        const u32 before = batch.getCount();
        mDraw.drawElement(unit, &mTrans, *unit.getElement(0), scratch ? mScratch : nullptr, lerp);
        return queuedRecords(mTrans, batch, before);
    }
    /// Moves the unit along x to 1, 2, ... `steps`, one frame each.
    static void walk(uEffectEdit& unit, u32 steps) {
        for (u32 k = 1; k <= steps; ++k) {
            // The position is set before the move, so that the step already sees it. Trail points
            // end up one unit apart.
            unit.setPos({f32(k), 0, 0});
            unit.move();
        }
    }
    // Undoes the packing of the ribbon's side offset, 32768 + 16 x width, and is positive for the
    // odd vertices on side B.
    static f32 halfWidth(const sPrim::Vertex& v) {
        u16 offset;
        std::memcpy(&offset, v.mOptions, 2);
        return (f32(offset) - 32768.0f) / 16.0f;
    }

    alignas(16) u8 mScratch[4096] = {};
};

TEST_F(EffectTrailDraw, ribbonsDrawThePreviousStepsTrailWithItsGradients) {
    std::string b = trail(1);
    b[0x120] = 1;  // tail colour mode: a ramp
    putValue<u32>(b, 0x128, 0xFF0000FF);
    putValue<u32>(b, 0x12C, 0xFF0000FF);
    b[0x124] = 1;  // tail width mode: a ramp to 0
    uTestLerpEffect& unit = play(b);
    // Four steps are enough to spread all four points, so none of them still coincide.
    walk(unit, 4);
    std::vector<const sPrim::Record*> drawn = drawTrail(unit);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0]->mCount, 8u);
    const sPrim::Vertex* v = drawn[0]->getVertices();
    const f32 x0 = v[0].x;
    // Each channel runs from the head colour to the tail colour in thirds and is truncated. At
    // point 1 red is 32 x 2/3 = 21 (0x15), green 64 x 2/3 = 42 (0x2A) and blue 96 + 159/3 = 149
    // (0x95).
    const u32 colours[4] = {0xFF204060, 0xFE152A95, 0xFF0A15CA, 0xFF0000FF};
    for (u32 k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(v[2 * k].x, x0 - f32(k)) << "the trail behind the head " << k;
        EXPECT_EQ(v[2 * k].mColour, recordColour(colours[k])) << k;
        // The width falls by a third per point down to 0 at the tail. Offsets are stored in
        // sixteenths, hence the tolerance.
        EXPECT_NEAR(halfWidth(v[2 * k + 1]), 1.0f - f32(k) / 3.0f, 1.0f / 16.0f) << k;
    }
    unit.setRate(0.0f);
    drawn = drawTrail(unit, true);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(std::memcmp(drawn[0]->getVertices(), v, 8 * sizeof(sPrim::Vertex)), 0)
        << "interpolating at fraction 0 draws the previous step";
    // mPos holds two positions, and the low bit of mCur picks the one to change. Moving that one
    // alone by 1 shows that fraction 1 draws from it, while the plain draw started at x0.
    unit.getElement(0)->mpActiveTop->mPos[unit.getElement(0)->mpActiveTop->mCur & 1].x += 1.0f;
    unit.setRate(1.0f);
    drawn = drawTrail(unit, true);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0]->getVertices()[0].x, x0 + 1.0f) << "fraction 1: the current step";
    EXPECT_TRUE(drawTrail(unit, false, false).empty()) << "no scratch";

    // With fewer than two points there is no segment to draw, but the particle must survive.
    for (const char count : {0, 1}) {
        std::string shortTrail = trail(1);
        shortTrail[ElementParam::kTrailPointNum] = count;
        uTestLerpEffect& bare = play(shortTrail);
        walk(bare, 2);
        EXPECT_NE(bare.getElement(0)->mpActiveTop, nullptr);
        EXPECT_TRUE(drawTrail(bare).empty()) << "a trail of " << s32(count) << " points";
    }
}

TEST_F(EffectTrailDraw, theVisibleSpanLeavesOutNewTrails) {
    std::string b = trail(1);
    // 0x28 adds bit 0x8, the visible span, to the fixed key bit 0x20.
    putValue<u32>(b, ElementParam::kDrawFlag, 0x28);
    uTestLerpEffect& unit = play(b);
    EXPECT_TRUE(drawTrail(unit).empty()) << "a new trail has no span";
    walk(unit, 2);
    const std::vector<const sPrim::Record*> drawn = drawTrail(unit);
    ASSERT_EQ(drawn.size(), 1u);
    // Two steps give a span of two points with two vertices each, not the full trail of four
    // points.
    EXPECT_EQ(drawn[0]->mCount, 4u) << "two points apart";
    unit.setRate(0.5f);
    ASSERT_EQ(drawTrail(unit, true).size(), 1u);
}

TEST_F(EffectTrailDraw, facingRibbonsFadeByDistanceAndAngle) {
    // The attitude is +x; the eye on +x looks straight at it, the eye on +y from the side.
    const ViewFadeCase cases[] = {
        {"a quarter of the fade distance", {25, 0, 0}, 0.0f, 100.0f, 191},
        {"at the fade distance", {100, 0, 0}, 0.0f, 100.0f, -1},
        {"facing the eye", {25, 0, 0}, 1.0f, 0.0f, 255},
        {"sideways", {0, 25, 0}, 3.14159265f, 0.0f, -1},
    };
    ASSERT_NO_FATAL_FAILURE(expectViewFades(
        trail(13), 0x150, 0x154, cases, [&](uEffectEdit& u) { return drawTrail(u); }, true));

    std::string hidden = trail(13);
    hidden[0x158] = 1;
    mpEffect->setOcclusionParticleTrans(false);
    uTestLerpEffect& unit = play(hidden);
    EXPECT_TRUE(drawTrail(unit).empty()) << "the occlusion switch is off";
    const u32 age = unit.getElement(0)->mpActiveTop->mWork;
    unit.move();
    EXPECT_EQ(unit.getElement(0)->mpActiveTop->mWork, age + 1) << "its particles still move";
    // The same unit draws again without being replayed, so the switch is read when drawing and not
    // when the effect starts.
    mpEffect->setOcclusionParticleTrans(true);
    EXPECT_EQ(drawTrail(unit).size(), 1u);
}

TEST_F(EffectTrailDraw, lineTrailsSpreadTheCellAlongTheStripAndPlainOnesTheirColours) {
    // The 8 x 16 cell at (0, 0): U scale 1/8, V scale 1/16.
    for (const u8 mode : {u8(0), u8(2)}) {
        std::string b = trail(3);
        putValue<f32>(b, 0x100, 1.0f / 8.0f);
        putValue<f32>(b, 0x104, 1.0f / 16.0f);
        b[0x114] = char(mode);
        uTestLerpEffect& unit = play(b);
        const std::vector<const sPrim::Record*> drawn = drawTrail(unit);
        ASSERT_EQ(drawn.size(), 1u);
        ASSERT_EQ(drawn[0]->mCount, 4u) << "all N points, even coinciding";
        // Stored times 4096, the values are 0, 1/4, 1/2 and 1: the last point takes the far edge
        // of the cell instead of 3/4. Mode 0 runs them along V and mode 2 along U, with the other
        // coordinate staying 0.
        const s16 along[4] = {0, 1024, 2048, 4096};
        for (u32 k = 0; k < 4; ++k) {
            const sPrim::Vertex& v = drawn[0]->getVertices()[k];
            EXPECT_EQ(v.mUV[mode ? 0 : 1], along[k]) << "mode " << u32(mode) << " point " << k;
            EXPECT_EQ(v.mUV[mode ? 1 : 0], 0) << "mode " << u32(mode) << " point " << k;
        }
    }

    for (const u8 tailMode : {u8(0), u8(1)}) {
        std::string b = trail(4);
        b[0xC0] = char(tailMode);
        putValue<u32>(b, 0xC8, 0xFF0000FF);
        putValue<u32>(b, 0xCC, 0xFF0000FF);
        uTestLerpEffect& unit = play(b);
        const std::vector<const sPrim::Record*> drawn = drawTrail(unit);
        ASSERT_EQ(drawn.size(), 1u);
        ASSERT_EQ(drawn[0]->mCount, 4u);
        EXPECT_EQ(drawn[0]->mTextureSet, 0u);
        EXPECT_EQ(drawn[0]->getVertices()[0].mColour, recordColour(0xFF204060));
        // Tail mode 1 reaches the tail colour at the last point; mode 0 keeps the head colour
        // throughout.
        EXPECT_EQ(drawn[0]->getVertices()[3].mColour, recordColour(tailMode ? 0xFF0000FF : 0xFF204060))
            << "tail mode " << u32(tailMode);
    }
}

TEST_F(EffectTrailDraw, lensFlaresPlaceTheirRectanglesOnTheLineThroughTheCentre) {
    // A 64 x 64 viewport, identity projection: world x -1.3125 is 10 pixels left of the viewport.
    struct Case {
        const char* mName;
        ZeVector3 mPos;
        f32 mPlace, mEdge, mDistance;
        s32 mAlpha;  // -1: nothing drawn
        f32 mX, mY;
    } cases[] = {
        {"at the centre", {0, 0, 0}, 0.0f, 0.0f, 0.0f, 255, 32, 32},
        {"half way: the centre", {0.5f, 0.25f, 0}, 0.5f, 0.0f, 0.0f, 255, 32, 32},
        {"mirrored", {0.5f, 0.25f, 0}, 1.0f, 0.0f, 0.0f, 255, 16, 40},
        {"10 pixels out of 40", {-1.3125f, 0, 0}, 0.0f, 40.0f / 64.0f, 0.0f, 191, -10, 32},
        {"40 pixels out", {-2.25f, 0, 0}, 0.0f, 40.0f / 64.0f, 0.0f, -1, 0, 0},
        {"half the fade distance", {0, 0, 0}, 0.0f, 0.0f, 20.0f, 127, 32, 32},
    };
    for (const Case& k : cases) {
        std::string b = flare(1, 1, 0xFF112233, k.mPlace);
        putValue<f32>(b, 0x104, k.mEdge);
        putValue<f32>(b, 0x114, k.mDistance);
        uTestLerpEffect& unit = play(b);
        // Both stored positions are set, so the result does not depend on which step the draw
        // reads.
        unit.getElement(0)->mpActiveTop->mPos[0] = unit.getElement(0)->mpActiveTop->mPos[1] = k.mPos;
        const std::vector<const sPrim::Record*> drawn = drawTrail(unit, false, false);
        if (k.mAlpha < 0) {
            EXPECT_TRUE(drawn.empty()) << k.mName;
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u) << k.mName;
        const sPrim::Vertex& v = drawn[0]->getVertices()[0];
        EXPECT_EQ(v.mColour, recordColour(u32(k.mAlpha) << 24 | 0x112233)) << k.mName;
        EXPECT_NEAR(v.x, k.mX, 1e-3f) << k.mName;
        EXPECT_NEAR(v.y, k.mY, 1e-3f) << k.mName;
    }

    uTestLerpEffect& none = play(flare(1, 0, 0xFF112233, 0.0f));
    EXPECT_TRUE(drawTrail(none).empty()) << "flare count 0";
    none.move();
    EXPECT_NE(none.getElement(0)->mpActiveTop, nullptr) << "the particle lives on";
    // A count byte of 3 with a single record must stop at the end of the section instead of
    // reading past it.
    EXPECT_EQ(drawTrail(play(flare(1, 3, 0xFF112233, 0.0f))).size(), 1u) << "only the records in section E";
    EXPECT_EQ(drawTrail(play(flare(2, 2, 0xFF112233, 0.0f))).size(), 2u);
}

}  // namespace
