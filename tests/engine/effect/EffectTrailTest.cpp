/*
 * Tests the trail code on elements and particle records assembled by hand in byte arrays, without
 * set data or a resource manager. A record is a Particle followed by its extra data; trail points
 * are kept relative to the particle, in two slots chosen by mCur. A step is imitated by flipping
 * mCur, writing the new position and then calling the update function for that kind of trail, in
 * this order. Separate tests cover the curve, span and texture coordinate helpers and the ribbon
 * colour and width gradients.
 */
#include "EffectTrail.h"
#include "EffectExpect.h"
#include "EffectMotion.h"
#include "EffectRibbon.h"
#include "EffectTrailStrip.h"
#include "ElementParam.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using effect_test::expectNear;

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

/// A particle with a trail of N points over an element built by hand with base points in section C.
class EffectTrailTest : public testing::Test {
protected:
    static constexpr u32 kN = 5;
    // The trail data is placed straight behind the Particle, and the offset count in the block has
    // to equal the length of mBase. The base points are (0, i, 0), so a point's height shows its
    // index.
    void SetUp() override {
        mElement.mExtOffset = sizeof(Particle);
        mElement.mWorldMat = ZeMatrix::identity();
        mElement.mpParam = mBlock;
        mElement.mpParamC = reinterpret_cast<const u8*>(mBase);
        mBlock[ElementParam::kOffsetNum] = kN;
        for (u32 i = 0; i < kN; ++i)
            mBase[i] = ZeVector3(0, f32(i), 0);
    }
    Particle& particle() { return *reinterpret_cast<Particle*>(mRecord); }
    /// The particle moved to `pos` in a new step.
    void moveTo(const ZeVector3& pos) {
        // Flipping first leaves the last step's position in the other slot.
        particle().mCur ^= 1;
        particle().mPos[particle().mCur] = pos;
    }
    EffectTrailArea area(u32 mode) { return effectTrailArea(mElement, particle(), kN, mode); }

    // The trail is given 48 bytes a point plus 16, here 256 bytes behind the Particle, and the
    // motion block starts after them so that neither overwrites the other.
    static constexpr u32 kSpawnAt = sizeof(Particle) + 48 * kN + 16;  // the motion block
    alignas(16) u8 mRecord[kSpawnAt + 64] = {};
    u8 mBlock[ElementParam::kHeaderSize] = {};
    ZeVector3 mBase[kN];
    Element mElement{};
    uEffectEdit mUnit;
};

TEST(EffectTrailHelpers, trailCurvesSpansAndStripCoordinates) {
    struct Case {
        u32 mode, shape, peak, last, i;
        f32 expected;
    };
    // Mode 1 ramps over the whole trail (5 / 10 = 0.5); mode 2 rises to the peak and falls again,
    // so point 7 with peak 4 gives (10 - 7) / (10 - 4) = 0.5; mode 4 rises to the peak and stays
    // at 1. The shape then bends the value: 0.5 becomes 0.707 with shape 1 and 0.293 with shape 2.
    // Modes 0 and 5 and shape 7 give 0.
    const Case cases[] = {
        {1, 0, 7, 10, 5, 0.5f},       {2, 0, 4, 10, 4, 1.0f}, {2, 0, 4, 10, 7, 0.5f},
        {3, 0, 4, 10, 4, 0.0f},       {4, 0, 4, 10, 2, 0.5f}, {4, 0, 4, 10, 9, 1.0f},
        {1, 2, 4, 10, 0, 0.0f},       {2, 1, 4, 10, 0, 0.0f}, {3, 3, 4, 10, 0, 0.0f},
        {4, 0, 0, 10, 0, 1.0f},       {0, 0, 4, 10, 5, 0.0f}, {5, 0, 4, 10, 5, 0.0f},
        {1, 1, 0, 2, 1, 0.70710678f}, {1, 3, 0, 2, 1, 0.5f},  {1, 2, 0, 2, 1, 0.29289322f},
        {1, 7, 0, 2, 1, 0.0f},        {1, 3, 0, 2, 2, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(effectTrailCurve(c.mode, c.shape, c.peak, c.last, c.i), c.expected, 1e-4f)
            << c.mode << " " << c.shape << " " << c.peak << " " << c.last << " " << c.i;

    u32 first = 9, last = 9;
    const ZeVector3 head[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // The first argument is the last index, not the count. Points 0 and 1 coincide, so this span
    // starts at 1; in the tail below, the two points after 5 lie within 0.1 of it, so that span
    // ends at 5.
    ASSERT_TRUE(effectFindSpan16(3, head, first, last));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 3u);
    const ZeVector3 tail[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},    {3, 0, 0},
                              {4, 0, 0}, {5, 0, 0}, {5, 0, 0.1f}, {5, 0, 0}};
    ASSERT_TRUE(effectFindSpan16(7, tail, first, last));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 5u);
    EffectPrimVertex strip[4] = {};
    for (u32 i = 0; i < 4; ++i)
        strip[i].mPos = ZeVector3(0, 0, 0.2f * f32(i));
    EXPECT_FALSE(effectFindSpan(3, strip, first, last)) << "no two points apart";
    EXPECT_FALSE(effectFindSpan16(0, head, first, last)) << "one point";

    const s16 cell[4] = {0, 64, 64, 64};
    // Scaled by 1/64, the cell starts at U 0 and V 1 and is 1 wide and high. Mode 2 runs U along
    // the strip in steps of 1/4 with the last point put at 1; mode 0 does the same with V, from 1
    // to 2.
    effectStripUV(cell, strip, 4, 1.0f / 64.0f, 1.0f / 64.0f, 2);
    const f32 along[] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(strip[i].mU, along[i]) << "U along the strip " << i;
        EXPECT_FLOAT_EQ(strip[i].mV, 1.0f) << i;
    }
    effectStripUV(cell, strip, 4, 1.0f / 64.0f, 1.0f / 64.0f, 0);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(strip[i].mU, 0.0f) << i;
        EXPECT_FLOAT_EQ(strip[i].mV, 1.0f + along[i]) << "V along the strip " << i;
    }
    strip[0].mColor = 0xFF102030;
    strip[1].mColor = 0x80000000;
    // 0xFF halves to 127.5, which is cut to 0x7F; the colour bytes stay as they were.
    effectScaleAlpha(strip, 2, 0.5f);
    EXPECT_EQ(strip[0].mColor, 0x7F102030u);
    EXPECT_EQ(strip[1].mColor, 0x40000000u);
}

TEST_F(EffectTrailTest, historyTrailsFillFromTheHeadStepByStep) {
    particle().mPos[0] = particle().mPos[1] = {10, 0, 0};
    effectTrailInitHistory(particle(), mElement, kN);
    for (u32 s = 0; s < 2; ++s)
        for (u32 i = 0; i < kN; ++i)
            expectNear(area(0).mpSlot[s][i], {}, "a new trail is one point");
    for (u32 k = 1; k < kN; ++k) {
        moveTo({10.0f + f32(k), 0, 0});
        effectTrailUpdateHistory(mElement, particle(), kN);
        const ZeVector3* points = area(0).mpSlot[particle().mCur];
        // After step 2 the points are at x = 12, 11, 10, 10, 10: those without history yet wait at
        // the start position.
        for (u32 i = 0; i < kN; ++i) {
            const ZeVector3 world = points[i] + particle().mPos[particle().mCur];
            expectNear(world, {i < k ? 10.0f + f32(k - i) : 10.0f, 0, 0},
                       "history after step " + std::to_string(k));
        }
    }
}

TEST_F(EffectTrailTest, anchoredTrailsEndOnTheAnchorAndShapeTrailsCarryTheBasePoints) {
    mElement.mWorldMat.setRow(3, ZeVector3(0, 0, 100), 1.0f);
    particle().mPos[0] = particle().mPos[1] = {0, 0, 0};
    effectTrailInitAnchored(mElement, particle(), kN, {4, 0, 0});
    for (u32 k = 1; k <= 3; ++k) {
        moveTo({0, f32(k), 0});
        effectTrailUpdateAnchored(mUnit, mElement, particle(), kN);
        const ZeVector3* points = area(2).mpSlot[particle().mCur];
        expectNear(points[0], {}, "the head");
        expectNear(points[kN - 1] + particle().mPos[particle().mCur], {4, 0, 100}, "the anchor");
        // The anchor's weight is the square of i / (kN - 1): 0 at the head, 1 at the end and 0.5 x
        // 0.5 = 0.25 at point 2.
        const ZeVector3 history = area(2).mpHistory[2];
        expectNear(points[2] + particle().mPos[particle().mCur],
                   history * 0.75f + ZeVector3(4, 0, 100) * 0.25f, "bent quadratically");
    }

    // Shape trail: raw base points with 0x1000 until the first step, then turned and moved to the anchor.
    mElement.mWorldMat = ZeMatrix::identity();
    mElement.mWorldMat.setRotation(0, ZeVector3(0, 0, 1.5707964f));
    mElement.mWorldMat.setRow(3, ZeVector3(0, 0, 100), 1.0f);
    effectTrailInitShape({0, 0, 3}, mElement, mUnit, particle(), kN, 0x1000);
    for (u32 i = 0; i < kN; ++i)
        expectNear(area(1).mpSlot[1][i], mBase[i], "raw base points");
    // Three steps left mCur at 1, so this one makes slot 0 current and slot 1 must still hold the
    // raw points. Trail points are relative to the particle, so the matrix's translation of 100
    // does not appear in them.
    moveTo({7, 7, 7});
    effectTrailUpdateShape(mElement, mUnit, particle(), kN, false);
    for (u32 i = 0; i < kN; ++i) {
        expectNear(area(1).mpSlot[particle().mCur][i],
                   transformVector(mBase[i] + ZeVector3(0, 0, 3), mElement.mWorldMat),
                   "turned, no translation");
        expectNear(area(1).mpSlot[particle().mCur ^ 1][i], mBase[i], "the other slot kept");
    }
}

TEST(EffectTrailStrip, ribbonGradientsFollowTheirModesAndSpansScaleThePeak) {
    alignas(16) u8 record[sizeof(Particle) + sizeof(EffectRibbon::Part)] = {};
    u8 block[0x150] = {};
    Element element{};
    element.mpParam = block;
    block[ElementParam::kTrailPointNum] = 17;
    block[0x120] = 2;  // tail colour: a peak
    const u16 peak = 8;
    std::memcpy(block + 0x122, &peak, 2);
    auto& particle = *reinterpret_cast<Particle*>(record);
    particle.mCur = 1;  // slot 0 is drawn
    EffectRibbon::Part& part = EffectRibbon::part(particle);
    part.mColor[0][0] = 0xFF000000;
    part.mColor[0][1] = 0xFFFFFFFF;
    part.mState[0] = {1.5f, 2.0f, 0.5f, 0.0f};
    EffectPrimVertex points[17] = {};

    // Without a pattern table the call returns null but still fills the points. The peak takes the
    // tail colour and both ends the head colour.
    EXPECT_EQ(effectTrailRibbonAttr(element, particle, points), nullptr) << "no pattern table";
    EXPECT_EQ(points[8].mColor, 0xFFFFFFFFu) << "the peak";
    EXPECT_EQ(points[0].mColor, 0xFF000000u);
    EXPECT_EQ(points[16].mColor, 0xFF000000u);
    EXPECT_EQ(points[5].mWord, 384) << "wave 1.5 x 256";
    EXPECT_FLOAT_EQ(points[16].mWidth, 2.0f) << "tail width mode 0: the head width";

    effectTrailRibbonAttrSpan(9, element, particle, points);
    EXPECT_EQ(points[4].mColor, 0xFFFFFFFFu) << "peak 8 x 8 / 16";
    EXPECT_NE(points[3].mColor, 0xFFFFFFFFu);
    EXPECT_EQ(points[8].mColor, 0xFF000000u);

    block[0x120] = 0;
    block[0x124] = 1;  // tail width: a ramp
    effectTrailRibbonAttr(element, particle, points);
    for (const EffectPrimVertex& p : points)
        EXPECT_EQ(p.mColor, 0xFF000000u) << "tail colour mode 0 keeps the head colour";
    // The ramp runs from the head width 2.0 to the tail width 0.5, so the middle point gets 2 -
    // 1.5 x 0.5 = 1.25.
    EXPECT_FLOAT_EQ(points[0].mWidth, 2.0f);
    EXPECT_FLOAT_EQ(points[8].mWidth, 1.25f);
    EXPECT_FLOAT_EQ(points[16].mWidth, 0.5f);
}

TEST_F(EffectTrailTest, theRefreshLaysShapeTrailsOutAgainWhereItPutsTheParticle) {
    mBlock[ElementParam::kTrailMode] = 1;
    mBlock[ElementParam::kTrailPointNum] = kN;
    // This offset leads to the motion block, so it is set before the spawn point is written below.
    mElement.mShapeOffset = kSpawnAt;
    mElement.mpActiveTop = &particle();
    particle().mLive = 1;
    EffectMotion::block<EffectMotion::SpawnPoint>(mElement, particle()).mPos = {1, 0, 0};
    effectTrailInitShape({0, 0, 3}, mElement, mUnit, particle(), kN, 0x1000);
    // The matrix changes only after the trail was laid out, so the refresh has stale points to
    // replace. The position takes rotation and translation, the trail points rotation only.
    mElement.mWorldMat.setRotation(0, ZeVector3(0, 0, 1.5707964f));
    mElement.mWorldMat.setRow(3, ZeVector3(0, 0, 100), 1.0f);
    effectTrailRefresh(mElement, mUnit);
    for (u32 s = 0; s < 2; ++s) {
        expectNear(particle().mPos[s], transformPoint({1, 0, 0}, mElement.mWorldMat), "on its spawn point");
        for (u32 i = 0; i < kN; ++i)
            expectNear(area(1).mpSlot[s][i],
                       transformVector(mBase[i] + ZeVector3(0, 0, 3), mElement.mWorldMat),
                       "laid out again in both slots");
    }

    // Flying particles and particles released from their path keep their place.
    const ZeVector3 kept(7, 7, 7);
    for (const u8 kind : {u8(1), u8(4), u8(5), u8(7), u8(10)}) {
        mElement.mShapeKind = kind;
        particle().mPos[0] = particle().mPos[1] = kept;
        EXPECT_EQ(effectReplaceParticle(particle(), mUnit, mElement), 0u) << u32(kind);
        expectNear(particle().mPos[1], kept, "kept");
    }
}

}  // namespace
