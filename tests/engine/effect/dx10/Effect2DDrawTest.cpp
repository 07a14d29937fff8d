/*
 * Plays small 2D effects and checks the sprite records that drawing them adds: corners, texels,
 * colour, sort key and order. A test describes its entries, play writes them to a file, loads it
 * and steps a unit once, and draw returns the records which that draw appended to batch 0. The
 * sprite and bounds helpers are also called directly for clamping, rotation and empty cells. All
 * records go into one context over the fixture's own memory.
 */
#include "Effect2DDraw.h"
#include "EffectVFRFixture.h"
#include "RecordingContext.h"
#include "rEffect2D.h"
#include "rTexture.h"
#include "sShader.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace effect_test;
using namespace effect_file;
using U2 = uEffect2D;

namespace {

/// Sprites recorded into one context over plain memory; the pattern animation "cell16" holds one 16 x 16
/// cell at texel (32, 48) of nominal size 16 x 16.
class Effect2DDrawTest : public EffectVFRTest {
protected:
    void SetUp() override {
        // The shader system is created before the base fixture and destroyed after it in TearDown.
        mpShader = std::make_unique<sShader>();
        EffectVFRTest::SetUp();
        DataBlock cells;
        // The first word gives byte 32 as the place of the cell, whose four s16 values are x, y,
        // width and height.
        cells.put<u32>(0, 32);
        cells.put<u16>(4, 1);
        cells.put<u16>(6, 16);
        cells.put<u16>(8, 16);
        const s16 cell[4] = {32, 48, 16, 16};
        for (u32 i = 0; i < 4; ++i)
            cells.put<s16>(32 + 2 * i, cell[i]);
        write("cell16", "ean", buildAnim(cells.mBytes, 0));
        mpPrim = std::make_unique<sPrim>();
        mMemory.assign(0x20000, 0);
        // The context gets a raw pointer into mMemory, so the vector must not be resized from here
        // on.
        mTrans.setCommandMemory(mMemory.data(), u32(mMemory.size()), mMemory.data(), nullptr, nullptr, 0, 0,
                                nullptr, nullptr, 0, 0);
        mTrans.resetScene(2, 0);
        mTrans.setCamera(ZeMatrix::identity(), ZeMatrix::identity(), {0, 0, 640, 480});
        mpPrim->resetFrame();
    }
    void TearDown() override {
        // These slots point at the fixture's own texture, which no effect loaded. They are cleared
        // while the effects are still held, before the base TearDown lets them go.
        for (const rEffect2D::Effect2DRefs* refs : mTextured)
            const_cast<rEffect2D::Effect2DRefs*>(refs)->mpTexture[0] = nullptr;
        mpPrim.reset();
        EffectVFRTest::TearDown();
        mpShader.reset();
    }
    /// An entry of one particle at (`x`, `y`) of size `size` over "cell16" with pivot (8, 8).
    static E2dEntry sprite(f32 x, f32 y, f32 size = 2.0f) {
        E2dEntry e;
        e.mKind[0] = 0;
        // Together with the pivot and size below, these values place the rectangle: at size 2 the
        // pivot (8, 8) lies 16 pixels inside a 32 x 32 sprite, so its top-left corner is (x - 16,
        // y - 16).
        e.emitter<f32>(16, x).emitter<f32>(20, y).emitter<f32>(24, 0.25f);
        e.sprite<f32>(48, size).sprite<s32>(80, 8).sprite<s32>(84, 8).sprite<s32>(24, 7);
        e.sprite<u32>(32, 0x80402010).sprite<f32>(40, 1.0f);
        e.mBlock[1].name(288, "cell16");
        return e;
    }
    /// A unit playing `entries` with the wrap flags and area of `wrap` (flags, width, height), its first
    /// textures standing in for loaded ones, after one step.
    U2* play(const std::vector<E2dEntry>& entries, const std::array<u16, 3>& wrap = {}) {
        DataBlock head;
        head.put<u16>(386, wrap[0]);
        head.put<u16>(388, wrap[1]);
        head.put<u16>(390, wrap[2]);
        // The running number gives each call a file name of its own, so a test can play several
        // effects without replacing an earlier file.
        rEffect2D* e = hold<rEffect2D>("draw" + std::to_string(mNo++), "e2d",
                                       build2D(layout2D(head, entries), u32(entries.size()), 60.0f));
        // A failed load gives null, which callers must check before they use the unit.
        if (!e)
            return nullptr;
        for (u32 i = 0; i < entries.size(); ++i) {
            // Has to happen before the unit is set up and drawn. The refs are remembered so that
            // TearDown can clear the slot again.
            const_cast<rEffect2D::Effect2DRefs*>(e->getRefs(i))->mpTexture[0] = &mTexture;
            mTextured.push_back(e->getRefs(i));
        }
        U2* unit = new U2;
        mpUnits->addUnit(8, unit);
        unit->setState(cUnit::StateAlive);
        unit->setEffect2D(e);
        // This one step emits the particle; without it there would be nothing to draw.
        unit->move();
        return unit;
    }
    /// The records a draw of `unit` adds.
    std::vector<const sPrim::Record*> draw(U2& unit) {
        sPrim::Batch& batch = mpPrim->getBatch(0);
        // The batch keeps the records of earlier draws, so the count taken here marks where this
        // draw's own records start.
        const u32 before = batch.getCount();
        unit.draw(&mTrans);
        return queuedRecords(mTrans, batch, before);
    }
    /// Top-left corner of every record, in order.
    static std::vector<std::pair<f32, f32>> corners(const std::vector<const sPrim::Record*>& records) {
        std::vector<std::pair<f32, f32>> out;
        for (const sPrim::Record* r : records)
            out.push_back({r->getVertices()[0].x, r->getVertices()[0].y});
        return out;
    }
    // The depth key is the 12 bits from bit 8 up, so it ranges from 0 to 4095. The index counts
    // from the start of the batch, not from the last draw.
    u32 keyOf(u32 index) { return (mpPrim->getBatch(0).getItems()[index].mKey >> 8) & 0xFFF; }

    std::unique_ptr<sShader> mpShader;
    std::unique_ptr<sPrim> mpPrim;
    cTrans mTrans;
    std::vector<u8> mMemory;
    rTexture mTexture;
    std::vector<const rEffect2D::Effect2DRefs*> mTextured;
    u32 mNo = 0;
};

TEST_F(Effect2DDrawTest, aSpriteIsOneRectangleOfItsCellAroundThePivot) {
    U2* unit = play({sprite(100.0f, 80.0f)});
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->getGeneratorNum(), 1u);
    const std::vector<const sPrim::Record*> records = draw(*unit);
    ASSERT_EQ(records.size(), 1u);
    const sPrim::Record& r = *records[0];
    EXPECT_EQ(r.mFlags & 0x1F, 13u);
    EXPECT_EQ(r.mCount, 1u);
    EXPECT_EQ(keyOf(0), 7u);
    // The pivot at 100 less 16 gives the left edge 84, and 32 more the right edge 116; 80 gives 64
    // and 96 in the same way. Vertices run top left, top right, bottom left, bottom right.
    const f32 x[4] = {84, 116, 84, 116}, y[4] = {64, 64, 96, 96};
    // Texel edges come straight from the cell, (32, 48) plus 16 each way, and are not scaled by
    // the sprite's size.
    const s16 u[4] = {32, 48, 32, 48}, v[4] = {48, 48, 64, 64};
    for (u32 i = 0; i < 4; ++i) {
        const sPrim::Vertex& vertex = r.getVertices()[i];
        EXPECT_FLOAT_EQ(vertex.x, x[i]) << i;
        EXPECT_FLOAT_EQ(vertex.y, y[i]) << i;
        EXPECT_FLOAT_EQ(vertex.z, 0.25f);
        EXPECT_EQ(vertex.mColour, 0x80102040u) << "bytes 0 and 2 exchanged";
        EXPECT_EQ(vertex.mUV[0], u[i]) << i;
        EXPECT_EQ(vertex.mUV[1], v[i]) << i;
        EXPECT_EQ(vertex.mUV[3], 256) << "intensity 1.0 in 8.8";
        const u8 tail[8] = {0, 1, 0, 0, 128, 128, 16, 0};
        EXPECT_EQ(std::memcmp(vertex.mOptions, tail, 8), 0);
    }
}

TEST_F(Effect2DDrawTest, addSpriteKeepsDepthsInRangeAndTurnsAboutThePivot) {
    sPrim::Batch* batch = mpPrim->begin(&mTrans, 6, this);
    ASSERT_NE(batch, nullptr);
    const s32 pivot[2] = {0, 0};
    const s16 cell[4] = {0, 0, 10, 20};
    const struct {
        s32 mDepth;
        bool mIsAdded;
        u32 mKey;
    } cases[] = {{-1, true, 0}, {-2, false, 0}, {5000, true, 4095}, {4095, true, 4095}, {12, true, 12}};
    // A depth of -1 is accepted and becomes key 0, while -2 is refused. Depths above 4095 are
    // clamped: 5000 gives key 4095.
    for (const auto& c : cases) {
        const u32 before = batch->getCount();
        EXPECT_EQ(e2dAddSprite(*batch, c.mDepth, 0, 0, 10, 20, 0, pivot, cell, 0, 0x12, 0, 0), c.mIsAdded)
            << c.mDepth;
        // A refused sprite adds no item, so there is nothing at this index to look at.
        if (c.mIsAdded) {
            EXPECT_EQ(keyOf(before), c.mKey) << c.mDepth;
            const auto* r = static_cast<const sPrim::Record*>(mTrans.getRecord(batch->getItems()[before]));
            EXPECT_EQ(r->mFlags, 0x0Du) << "bits 1 and 4 cleared, 0, 2 and 3 set";
        }
    }
    // A quarter turn about the pivot (5, 10) of a 10 x 20 rectangle at the origin.
    const s32 centre[2] = {5, 10};
    const u32 before = batch->getCount();
    ASSERT_TRUE(e2dAddSprite(*batch, 0, 0, 0, 10, 20, 0, centre, cell, 0, 0, 1024, 0));
    const auto* r = static_cast<const sPrim::Record*>(mTrans.getRecord(batch->getItems()[before]));
    // The corner (0, 0) lies at (-5, -10) from the pivot. The quarter turn maps (x, y) to (-y, x),
    // giving (10, -5), and adding the pivot back gives (15, 5).
    EXPECT_NEAR(r->getVertices()[0].x, 15.0f, 1e-4f);
    EXPECT_NEAR(r->getVertices()[0].y, 5.0f, 1e-4f);
    EXPECT_NEAR(r->getVertices()[3].x, -5.0f, 1e-4f);
    EXPECT_NEAR(r->getVertices()[3].y, 15.0f, 1e-4f);
    // The bounds cover the turned rectangle: 20 wide and 10 high around the same pivot, so x runs
    // from -5 to 15 and y from 5 to 15.
    const E2dBounds b = e2dWrapBounds(centre, cell, 1.0f, 5.0f, 10.0f, 1.0f, 1024);
    EXPECT_NEAR(b.mMinX, -5.0f, 1e-4f);
    EXPECT_NEAR(b.mMaxX, 15.0f, 1e-4f);
    EXPECT_NEAR(b.mMinY, 5.0f, 1e-4f);
    EXPECT_NEAR(b.mMaxY, 15.0f, 1e-4f);
    EXPECT_FALSE(e2dAddSprite(*batch, 0, 0, 0, 10, 20, 0, centre, {0, 0, 0, 20}, 0, 0, 0, 0))
        << "an empty cell";
}

TEST_F(Effect2DDrawTest, wrappedSpritesReappearAcrossTheEdges) {
    // The corners are listed in draw order, the wrapped copies first and the sprite itself last.
    // At x = 630 the sprite spans 614 to 646 and crosses 640, so a copy at 614 - 640 = -26 comes
    // before the one at 614.
    const struct {
        const char* mName;
        f32 x, y;
        u16 mFlags;
        std::vector<std::pair<f32, f32>> mCorners;  // top-left corners (pivot 16 px in)
    } cases[] = {
        {"x = -3 wraps to 637 and its right half shows at the left edge",
         -3.0f,
         200.0f,
         1,
         {{637.0f - 640.0f - 16.0f, 184.0f}, {621.0f, 184.0f}}},
        {"reaching past the right edge", 630.0f, 200.0f, 1, {{614.0f - 640.0f, 184.0f}, {614.0f, 184.0f}}},
        {"inside draws once", 300.0f, 200.0f, 3, {{284.0f, 184.0f}}},
        {"without the flag nothing moves", -3.0f, 200.0f, 0, {{-19.0f, 184.0f}}},
        {"a corner with both wraps draws four",
         5.0f,
         470.0f,
         3,
         {{5.0f + 640.0f - 16.0f, 454.0f}, {-11.0f, 454.0f - 480.0f}, {629.0f, -26.0f}, {-11.0f, 454.0f}}},
    };
    for (const auto& c : cases) {
        // Flag bit 0 wraps along x and bit 1 along y, over an area of 640 x 480.
        U2* unit = play({sprite(c.x, c.y)}, {c.mFlags, 640, 480});
        ASSERT_NE(unit, nullptr) << c.mName;
        // The comparison is exact, which works because the expected corners are whole numbers that
        // f32 holds without rounding.
        EXPECT_EQ(corners(draw(*unit)), c.mCorners) << c.mName;
    }
}

TEST_F(Effect2DDrawTest, theStepFractionMovesSpritesTowardTheNewestStep) {
    E2dEntry e = sprite(100.0f, 80.0f);
    // The value 10 moves the particle along x by 10 per step.
    e.motion(1, {0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    U2* unit = play({e});
    ASSERT_NE(unit, nullptr);
    unit->move();
    ASSERT_EQ(unit->getControl() & U2::ControlInterpolate, 0u);
    // The newest step is at 120 but the one before it is drawn: 110 - 16 = 94.
    EXPECT_EQ(corners(draw(*unit)), (std::vector<std::pair<f32, f32>>{{94.0f, 64.0f}}))
        << "the previous step: emitted at 100, moved to 110 then 120";
    // The effect is built for 60 steps a second, so at 120 frames a second one move advances it by
    // half a step.
    mpMain->setFps(120.0f);
    unit->move();
    ASSERT_NE(unit->getControl() & U2::ControlInterpolate, 0u);
    ASSERT_FLOAT_EQ(unit->getTimeInterpolationRate(), 0.5f);
    // Halfway between 110 and 120 is 115, less 16 gives 99.
    EXPECT_EQ(corners(draw(*unit)), (std::vector<std::pair<f32, f32>>{{99.0f, 64.0f}}));
}

TEST_F(Effect2DDrawTest, cellsBeyondTheAnimationDrawNothing) {
    const struct {
        const char* mName;
        u8 mPattern, mCell;
        const char* mAnim;
    } cases[] = {
        {"pattern 5 of one", 5, 0, "cell16"}, {"cell 3 of one", 0, 3, "cell16"}, {"no animation", 0, 0, ""}};
    for (const auto& c : cases) {
        E2dEntry e = sprite(100.0f, 80.0f);
        e.sprite<u8>(64, c.mPattern).sprite<u8>(66, c.mCell);
        // Clears the whole name field first, so that nothing of the default "cell16" is left
        // behind a shorter or empty name.
        e.mBlock[1].name(288, std::string(64, '\0'));
        e.mBlock[1].name(288, c.mAnim);
        U2* unit = play({e});
        ASSERT_NE(unit, nullptr) << c.mName;
        // The particle must exist all the same, so that an empty result comes from the draw and
        // not from a missing emission.
        ASSERT_EQ(unit->getGeneratorNum(), 1u) << c.mName;
        EXPECT_TRUE(draw(*unit).empty()) << c.mName;
    }
}

}  // namespace
