/*
 * Plays quads, hit spheres and radial blurs from generated set data and compares the particle
 * state after known numbers of steps. A test patches the bytes of an element block; the fixture
 * writes it out, loads it and sets up a unit that takes its first step at once, so the particle
 * has already been emitted when the test looks for it. Later steps call the unit's own move, not
 * the unit manager's, so units played earlier in a test stand still. Sizes and radii are read at
 * mCur, the particle's current slot.
 */
#include "EffectQuad.h"
#include "EffectExpect.h"
#include "EffectHitSphere.h"
#include "EffectRadialBlur.h"
#include "EffectResourceFixture.h"
#include "EffectSystemFixture.h"
#include "SetDataBuilder.h"
#include "rEffectSetData.h"
#include "sEffect.h"

#include <memory>

using namespace effect_file;

namespace {

using effect_test::expectNear;

using Particle = uEffectEdit::Particle;

/// An element block of `type` (quads over pattern table "cells") emitting one particle in its first step.
std::string emitting(u8 type, u8 shapeKind = 1) {
    BlockDesc d;
    d.mType = type;
    d.mShapeKind = shapeKind;
    // Types 2 and 14 get a name at offset 192, which must match the file SetUp writes; the hit
    // spheres (8) and radial blurs (11) played here carry none.
    if (type == 2 || type == 14)
        d.mNames = {{192, "cells"}};
    std::string b = elementBlock(d);
    effectEmitOne(b);
    return b;
}

/// Quads, hit spheres and radial blurs played from set data files by units the unit manager owns.
class EffectElementTest : public EffectResourceTest {
protected:
    void SetUp() override {
        EffectResourceTest::SetUp();
        mpUnits = std::make_unique<sUnit>();
        mpEffect = std::make_unique<sEffect>();
        mpEffect->getRadialBlur().setFilterClass(&uTestBlurFilter::sClassRecord);
        AnimationDesc cells;
        cells.mPatterns = {{}};
        cells.mSeqTable = {0};
        cells.mFrames = {31u << 16};
        write("cells", "efa", buildAnimation(cells));
    }
    void TearDown() override {
        // Units go first, while the set data and effect system they play with still exist. The
        // held references are then given back through mpResources, which has to happen before the
        // base TearDown deletes that manager.
        mpUnits.reset();
        for (cResource* r : mHeld)
            mpResources->release(r);
        mpEffect.reset();
        EffectResourceTest::TearDown();
    }
    /// A unit playing the block on move line 1, moved once.
    uEffectEdit& play(const std::string& block) {
        // The file name comes from the size of mHeld, so each call loads a file of its own and not
        // a block loaded before.
        rEffectSetData* data = effectHeldSetData(*mpResources, mFolder.path(), mHeld, block);
        auto* unit = new uEffectEdit;
        mpUnits->addUnit(1, unit);
        unit->setState(cUnit::StateAlive);
        EXPECT_TRUE(unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        unit->move();
        return *unit;
    }
    // Null once the element has no live particle, so tests use it both to reach the particle and
    // to see that it died.
    static Particle* live(const uEffectEdit& unit) { return unit.getElement(0)->mpActiveTop; }

    std::unique_ptr<sUnit> mpUnits;
    std::unique_ptr<sEffect> mpEffect;
    std::vector<cResource*> mHeld;
};

// Sizes act as half extents: with width 1 and pivot 0 a quad runs from -1 to 1, and pivot 4 shifts
// the same 2 by 2 quad to 0 to 2. Pivot 9 or axis mode 7 puts all four corners on the particle
// itself.
TEST_F(EffectElementTest, quadFramesFollowPivotAxisModeAndCornerScales) {
    struct Case {
        const char* mName;
        u8 mPivot, mAxis;
        ZeVector3 mCorner[4];
    } cases[] = {
        {"pivot 4, axis 4", 4, 4, {{0, 2, 0}, {2, 2, 0}, {0, 0, 0}, {2, 0, 0}}},
        {"pivot 0, axis 2", 0, 2, {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}},
        {"pivot 0, axis 0", 0, 0, {{0, 1, 1}, {0, 1, -1}, {0, -1, 1}, {0, -1, -1}}},
        {"pivot 9 collapses", 9, 4, {}},
        {"axis 7 collapses", 0, 7, {}},
    };
    for (const Case& k : cases) {
        std::string block = emitting(2);
        putValue<f32>(block, 288, 1.0f);  // width
        putValue<f32>(block, 296, 1.0f);  // height
        block[EffectQuad::kPivot] = char(k.mPivot);
        block[EffectQuad::kAxisMode] = char(k.mAxis);
        for (u32 i = 0; i < 4; ++i)
            putValue<f32>(block, EffectQuad::kCornerScale + 4 * i, 1.0f);
        uEffectEdit& unit = play(block);
        ASSERT_NE(live(unit), nullptr) << k.mName;
        ZeVector3 corners[4];
        ZeMatrix rotation;
        effectQuadFrame(unit, *unit.getElement(0), *live(unit), corners, rotation);
        for (u32 i = 0; i < 4; ++i)
            expectNear(corners[i], k.mCorner[i], k.mName, 1e-5f);
        // The pass puts them around the particle.
        effectQuadPass(*unit.getElement(0), unit);
        const EffectQuad::Part& p = EffectQuad::part(*live(unit));
        const Particle& particle = *live(unit);
        // The pass stores absolute corners, so the particle's current position is taken off before
        // comparing with the same table.
        for (u32 i = 0; i < 4; ++i)
            expectNear(EffectQuad::toVector(p.mCorner[i]) - particle.mPos[particle.mCur], k.mCorner[i],
                       k.mName, 1e-5f);
        expectNear(EffectQuad::toVector(p.mNormal), {0, 0, 1}, "no light mask", 1e-5f);
        expectNear(EffectQuad::toVector(p.mTangent), {0, 0, 1}, "no light mask", 1e-5f);
    }
}

TEST_F(EffectElementTest, litQuadsTakeTheAxisFrameOfTheirAxisMode) {
    for (const u8 mode : {0, 2}) {
        std::string block = emitting(2);
        putValue<u16>(block, ElementParam::kLightMask, 1);
        block[EffectQuad::kAxisMode] = 0;
        block[276] = char(mode);  // the pattern mode's rotate bit
        uEffectEdit& unit = play(block);
        ASSERT_NE(live(unit), nullptr);
        effectQuadPass(*unit.getElement(0), unit);
        const EffectQuad::Part& p = EffectQuad::part(*live(unit));
        // Axis mode 0 lays the quad in the plane x = 0, hence the normal +X. Without the rotate
        // bit the tangent points from corner 0 to corner 1 of that mode, (0, 1, 1) to (0, 1, -1),
        // which is -Z; with it the tangent is a quarter turn about the normal away, at +Y.
        expectNear(EffectQuad::toVector(p.mNormal), {1, 0, 0}, "normal", 1e-5f);
        expectNear(EffectQuad::toVector(p.mTangent), mode ? ZeVector3(0, 1, 0) : ZeVector3(0, 0, -1),
                   "tangent", 1e-5f);
    }
}

TEST_F(EffectElementTest, quadSizesGrowAndHoldAtZero) {
    std::string block = emitting(2);
    putValue<f32>(block, 288, 1.0f);    // width
    putValue<f32>(block, 296, 1.0f);    // height
    putValue<f32>(block, 304, -0.75f);  // width rate
    putValue<f32>(block, 312, -0.4f);   // height rate
    uEffectEdit& unit = play(block);
    Particle* particle = live(unit);
    ASSERT_NE(particle, nullptr);
    const EffectQuad::Part& p = EffectQuad::part(*particle);
    // The rates already count in the creating step: width 1 - 0.75 = 0.25 and height 1 - 0.4 =
    // 0.6. The second step would take the width to -0.5, so it is held at 0 while the height is
    // 0.2; the third uses up the height too and the particle dies.
    EXPECT_FLOAT_EQ(p.mWidth[particle->mCur], 0.25f);
    unit.move();
    EXPECT_EQ(p.mWidth[particle->mCur], 0.0f) << "held at 0";
    EXPECT_FLOAT_EQ(p.mHeight[particle->mCur], 0.2f);
    ASSERT_EQ(live(unit), particle) << "lives while the height lasts";
    unit.move();
    EXPECT_EQ(live(unit), nullptr) << "both at 0";

    std::string still = emitting(2);
    putValue<f32>(still, 296, 3.0f);
    uEffectEdit& flat = play(still);
    ASSERT_NE(live(flat), nullptr);
    flat.move();
    ASSERT_NE(live(flat), nullptr) << "no rate: a width of 0 is copied on";
    const EffectQuad::Part& q = EffectQuad::part(*live(flat));
    EXPECT_EQ(q.mWidth[live(flat)->mCur], 0.0f);
    EXPECT_EQ(q.mHeight[live(flat)->mCur], 3.0f);
}

TEST_F(EffectElementTest, hitSpheresGrowToTheirMaximumOrShrinkAway) {
    struct Case {
        f32 mGrowth;
        std::vector<f32> mRadii;  // after each step; the particle dies after the last
    } cases[] = {{0.5f, {1.5f, 2.0f, 2.0f}}, {-0.5f, {0.5f}}};
    // With growth 0.5 the radius goes 1.5, 2.0 and then stays at the maximum without ending the
    // particle; with -0.5 it is 0.5 after one step and 0 after the next, which kills it. These
    // values are exact in binary, so EXPECT_EQ can compare them.
    for (const Case& k : cases) {
        std::string block = emitting(8);
        putValue<f32>(block, EffectHitSphere::kStartRadius, 1.0f);
        putValue<f32>(block, EffectHitSphere::kMaxRadius, 2.0f);
        putValue<f32>(block, EffectHitSphere::kGrowth, k.mGrowth);
        uEffectEdit& unit = play(block);
        for (size_t i = 0; i < k.mRadii.size(); ++i) {
            if (i > 0)
                unit.move();
            Particle* particle = live(unit);
            ASSERT_NE(particle, nullptr) << k.mGrowth << " step " << i;
            EXPECT_EQ(EffectHitSphere::radius(*particle)[particle->mCur], k.mRadii[i]) << k.mGrowth;
        }
        if (k.mGrowth < 0.0f) {
            unit.move();
            EXPECT_EQ(live(unit), nullptr);
        }
    }
}

TEST_F(EffectElementTest, radialBlursHoldTheRequestWhileTheyLive) {
    sEffectBase::RadialBlurRequest& blur = mpEffect->getRadialBlur();
    std::string off = emitting(11, 0);
    off[EffectRadialBlur::kBlurOff] = 1;
    uEffectEdit& none = play(off);
    EXPECT_EQ(live(none), nullptr) << "blur off: no particle survives its creation";
    EXPECT_EQ(blur.mpOwner, nullptr);

    std::string on = emitting(11, 0);
    uEffectEdit& unit = play(on);
    Particle* particle = live(unit);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(blur.mpOwner, &unit);
    EXPECT_EQ(EffectRadialBlur::part(*particle).mKey0, reinterpret_cast<uintptr_t>(particle));
    // A second element of lower priority is refused: its particle dies at creation.
    std::string lower = emitting(11, 0);
    putValue<u16>(lower, EffectRadialBlur::kPriority, 0);
    // Editing this block cannot touch the first unit, whose data went to its own file when it was
    // played. With priority 5 the new unit takes the request over from it.
    putValue<u16>(on, EffectRadialBlur::kPriority, 5);
    uEffectEdit& strong = play(on);
    ASSERT_NE(live(strong), nullptr);
    EXPECT_EQ(blur.mpOwner, &strong);
    uEffectEdit& weak = play(lower);
    EXPECT_EQ(live(weak), nullptr);
    EXPECT_EQ(blur.mpOwner, &strong);

    // Sleeping withdraws the request; the particle ends at its next step without a second cancel.
    Particle* held = live(strong);
    strong.sleepElements();
    EXPECT_EQ(blur.mpOwner, nullptr);
    EXPECT_TRUE(held->mPtclFlag & EffectRadialBlur::kCancelled);
    // Another owner has to hold the request before strong steps again; with no owner, a second
    // cancel would leave no trace.
    ASSERT_TRUE(mpEffect->requestRadialBlur(&unit, 1, 2, 0));
    strong.move();
    EXPECT_EQ(live(strong), nullptr);
    EXPECT_EQ(blur.mpOwner, &unit) << "no second cancel";
}

}  // namespace
