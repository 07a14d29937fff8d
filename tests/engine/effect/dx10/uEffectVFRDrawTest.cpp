/*
 * Checks which generators a unit's draw reaches, which routine and scratch each one gets, and the
 * maths that blends two steps into one frame. The draw tests register recording routines for codes
 * 0 and 1 and install a renderer with a settable view; a draw then appends to sCalls, which is
 * cleared before the draw and read after it. The remaining tests call the pattern, fade and
 * interpolation functions directly on small hand-made records. Where a value has two slots, the
 * state index names the current one and the other holds the previous step.
 */
#include "EffectPrim.h"
#include "EffectVFRFixture.h"
#include "ZeShapes.h"
#include "uEffectEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace effect_test;
using U = uEffectVFR;

namespace {

/// A renderer whose views the tests set: a draw-pass mask and six planes.
class ViewRenderer : public cEffectRenderer {
public:
    // Installs itself as the global renderer and puts the earlier one back on destruction, so
    // nested instances must be destroyed in reverse order.
    ViewRenderer() : mpSaved(spInstance) { spInstance = this; }
    ~ViewRenderer() override { spInstance = mpSaved; }
    View getView(cTrans*) const override { return mView; }
    u32 getModeWord() const override { return 1; }
    void drawElement(uEffectEdit&, cTrans*, uEffectEdit::Element&, u8*, bool) override {}

    View mView;

private:
    cEffectRenderer* mpSaved;
};

/// What a registered draw routine saw.
struct Call {
    // Used for identity only: tests compare it with getGenerator to learn which generator was
    // drawn.
    const U::Generator* mpGenerator;
    bool mIsLerp;
    bool mHasScratch;
    f32 mFraction;
};
// Shared by all tests in the process, because the draw routines are plain functions with no
// fixture to write to.
std::vector<Call> sCalls;

// One body serves both table entries; the template argument tells afterwards whether the plain or
// the interpolating routine was chosen.
template <bool IsLerp>
void record(uEffectVFR& unit, cTrans*, U::Generator& g, u8* scratch) {
    sCalls.push_back({&g, IsLerp, scratch != nullptr, unit.getTimeInterpolationRate()});
}

/// A unit whose custom draws count themselves.
class CustomDrawUnit : public uEffectVFR {
public:
    void drawCustom(cTrans*, Generator&) override { ++mPlain; }
    void drawCustomLerp(cTrans*, Generator&) override { ++mLerp; }
    u32 mPlain = 0, mLerp = 0;
};

class EffectVFRDrawTest : public EffectVFRTest {
protected:
    void SetUp() override {
        EffectVFRTest::SetUp();
        sCalls.clear();
        // The routine table outlives the fixture, so TearDown has to clear both codes again or
        // later draws would still land in record.
        for (u32 code : {0u, 1u})
            vfrSetDrawRoutines(code, &record<false>, &record<true>);
        mRenderer.mView.mPassMask = 0xFF;
    }
    void TearDown() override {
        for (u32 code : {0u, 1u})
            vfrSetDrawRoutines(code, nullptr, nullptr);
        EffectVFRTest::TearDown();
    }
    /// A unit of two line generators (whose points give the unit a draw scratch), drawn as codes 0 and 1,
    /// each with a live particle.
    uEffectVFR* twoGenerators(uEffectVFR* unit, f32 fps = 60.0f, f32 cullRadius = 0.0f) {
        // The cull radius is part of the entry, so it has to be set before setEffectList builds
        // the generators.
        VfrEntry e = endlessEntry(4);
        e.rate(0, 0).type<u8>(0x41, 4).common<f32>(0xc8, cullRadius);
        mpUnits->addUnit(8, unit);
        unit->setState(cUnit::StateAlive);
        // The running number gives each list its own name when a test builds several units.
        unit->setEffectList(list("drawn" + std::to_string(mNo++), {e, e}, fps));
        for (u32 i = 0; i < 2; ++i) {
            U::Generator& g = *unit->getGenerator(i);
            // The draw code is set on the finished generator, so it replaces whatever the entry
            // chose. Pass bit 0x01 meets the 0xFF mask from SetUp, and the taken particle is
            // needed because a generator without a live one is not visible.
            g.mDrawType = u8(i);
            g.mDrawFlags |= 0x01;
            vfrTakeParticle(g);
        }
        return unit;
    }

    ViewRenderer mRenderer;
    u32 mNo = 0;
};

TEST_F(EffectVFRDrawTest, framesWithAFractionTakeTheInterpolatingRoutines) {
    uEffectVFR* unit = twoGenerators(new uEffectVFR, 30.0f);
    // At 60 frames against 30 steps a move advances half a step, so the fraction switches between
    // 0 and 0.5. Four frames show both cases.
    mpMain->setFps(60.0f);
    bool sawPlain = false, sawLerp = false;
    for (u32 f = 0; f < 4; ++f) {
        unit->move();
        sCalls.clear();
        unit->draw(nullptr);
        ASSERT_EQ(sCalls.size(), 2u);
        const f32 t = unit->getTimeInterpolationRate();
        for (const Call& c : sCalls) {
            EXPECT_EQ(c.mIsLerp, t != 0.0f) << "frame " << f;
            EXPECT_EQ(c.mFraction, t);
        }
        sawPlain |= t == 0.0f;
        sawLerp |= t == 0.5f;
    }
    EXPECT_TRUE(sawPlain && sawLerp)
        << "30 steps a second at 60 frames: a step every second frame, halfway between";
}

TEST_F(EffectVFRDrawTest, viewsDrawTheGeneratorsThatShareTheirPassAndPlanes) {
    // Six planes that leave out everything closer than 100 units in front of them.
    ZePlane planes[6];
    // For a generator at the origin each plane gives 0 - 100 = -100, so a sphere of radius 5 lies
    // wholly outside.
    for (ZePlane& p : planes) {
        p.nx = 1;
        p.dist = -100;
    }
    // Generator 0 has pass bit 1 and generator 1 has bit 2, so mask 0x01 draws the first, 0x02 the
    // second and 0x03 both. A radius of 0 skips the plane test, as does a view without planes;
    // only radius and planes together cull.
    const struct {
        u8 mMask;
        const ZePlane* mpPlanes;
        f32 mRadius;
        std::vector<u32> mDrawn;
    } cases[] = {
        {0x01, nullptr, 0.0f, {0}}, {0x02, nullptr, 0.0f, {1}},    {0x03, planes, 0.0f, {0, 1}},
        {0x03, planes, 5.0f, {}},   {0x03, nullptr, 5.0f, {0, 1}},
    };
    for (const auto& c : cases) {
        uEffectVFR* unit = twoGenerators(new uEffectVFR, 60.0f, c.mRadius);
        for (u32 i = 0; i < 2; ++i) {
            U::Generator& g = *unit->getGenerator(i);
            // Replaces just the low byte, which holds the pass bits, and keeps the other draw
            // flags.
            g.mDrawFlags = (g.mDrawFlags & ~0xFFu) | (1u << i);
        }
        mRenderer.mView.mPassMask = c.mMask;
        mRenderer.mView.mpPlane = c.mpPlanes;
        sCalls.clear();
        unit->draw(nullptr);
        // Indices are collected in call order, so the comparison checks the drawing order as well
        // as the selection.
        std::vector<u32> drawn;
        for (const Call& call : sCalls)
            drawn.push_back(call.mpGenerator == unit->getGenerator(0) ? 0 : 1);
        EXPECT_EQ(drawn, c.mDrawn) << int(c.mMask) << " radius " << c.mRadius;
    }
    uEffectVFR* unit = twoGenerators(new uEffectVFR);
    U::Generator& a = *unit->getGenerator(0);
    U::Generator& b = *unit->getGenerator(1);
    b.mGenFlags &= ~u16(U::GenDrawable);
    EXPECT_FALSE(vfrGeneratorVisible(b, 0xFF, nullptr)) << "not drawable";
    // This is the one particle twoGenerators took, so freeing it empties the active list.
    vfrFreeParticle(a, a.mpActiveHead);
    EXPECT_FALSE(vfrGeneratorVisible(a, 0xFF, nullptr)) << "no live particle";
}

TEST_F(EffectVFRDrawTest, theScratchGoesOnlyToTheCodesThatBuildInIt) {
    uEffectVFR* unit = twoGenerators(new uEffectVFR);
    // With no scratch requested, the expectations about who receives it would prove nothing.
    ASSERT_GT(unit->getDrawWorkSize(), 0u);
    unit->draw(nullptr);
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_FALSE(sCalls[0].mHasScratch) << "code 0";
    EXPECT_TRUE(sCalls[1].mHasScratch) << "code 1";
    // Without a slice that large the routines that need one draw nothing; the others still do.
    mpSystem->setTempBuffSize(16);
    sCalls.clear();
    unit->draw(nullptr);
    ASSERT_EQ(sCalls.size(), 1u);
    EXPECT_EQ(sCalls[0].mpGenerator, unit->getGenerator(0));
    EXPECT_EQ(vfrDrawTakesScratch(26), true);
    EXPECT_EQ(vfrDrawTakesScratch(16), false);

    // Asleep, a unit draws nothing; code 27 goes to the unit's own draws.
    unit->setSleepMode(true);
    sCalls.clear();
    unit->draw(nullptr);
    EXPECT_TRUE(sCalls.empty());
    // The cast holds because twoGenerators returns the pointer it was given. Generator 1 keeps
    // code 1 and goes to record, so one custom draw is counted, and without a move the fraction is
    // 0, which selects the plain one.
    auto* custom = static_cast<CustomDrawUnit*>(twoGenerators(new CustomDrawUnit));
    custom->getGenerator(0)->mDrawType = 27;
    custom->draw(nullptr);
    EXPECT_EQ(custom->mPlain, 1u);
    EXPECT_EQ(custom->mLerp, 0u);
}

TEST(EffectVFRPattern, stepsAndSetsWrapClampOrEndTheParticle) {
    // The pattern has 8 cells. As the rows show, bit 0x1 animates, 0x2 wraps, 0x4 runs backwards
    // and 0x8 ends the particle at the limit. Wrapping, 7.5 + 1 = 8.5 becomes 0.5 and 0.5 - 1 =
    // -0.5 becomes 7.5; without it, the position rests at 7.9, still inside cell 7, or at 0.
    const struct {
        const char* mName;
        u16 mFlags;
        f32 mPosition, mSpeed;
        f32 mAfter;
        bool mIsAlive;
    } steps[] = {
        {"not animated", 0x0, 2.0f, 1.0f, 2.0f, true},
        {"forwards, wrapping", 0x3, 7.5f, 1.0f, 0.5f, true},
        {"forwards, resting in the last cell", 0x1, 7.5f, 1.0f, 7.9f, true},
        {"forwards, ending", 0x9, 7.5f, 1.0f, 7.9f, false},
        {"backwards, wrapping", 0x7, 0.5f, 1.0f, 7.5f, true},
        {"backwards, ending", 0xD, 0.5f, 1.0f, 0.0f, false},
    };
    for (const auto& c : steps) {
        U::PatternRecord r = {c.mFlags, 0, 8, 7, c.mPosition, c.mSpeed};
        EXPECT_EQ(vfrPatternStep(r), c.mIsAlive) << c.mName;
        EXPECT_FLOAT_EQ(r.mPosition, c.mAfter) << c.mName;
    }
    // Setting follows the same limits as stepping: with wrapping, 9 becomes 1 and -1 becomes 7;
    // otherwise 9 stops at 7.9 and -1 at 0. Flag 0x8 reports the end only when the value was out
    // of range, so 3 survives.
    const struct {
        u16 mFlags;
        f32 mValue, mAfter;
        bool mIsAlive;
    } sets[] = {{0x3, 9.0f, 1.0f, true},  {0x3, -1.0f, 7.0f, true},  {0x1, 9.0f, 7.9f, true},
                {0x9, 9.0f, 7.9f, false}, {0x9, -1.0f, 0.0f, false}, {0x9, 3.0f, 3.0f, true}};
    for (const auto& c : sets) {
        U::PatternRecord r = {c.mFlags, 0, 8, 7, 0.0f, 0.0f};
        EXPECT_EQ(vfrPatternSet(r, c.mValue), c.mIsAlive) << c.mFlags << " " << c.mValue;
        EXPECT_FLOAT_EQ(r.mPosition, c.mAfter) << c.mFlags << " " << c.mValue;
    }
}

TEST(EffectVFRPattern, theCellShownBetweenTwoPositions) {
    // The blend is rounded to the nearest cell. Wrapping from 7.5 to 0.5 counts as 7.5 to 8.5, so
    // the middle is 8, which is cell 0; flags 0x8001 blend the raw numbers to 4 instead. Between
    // 7.4 and 7.8 the middle 7.6 rounds to 8, which is held at 7 without wrapping and becomes 0
    // with it.
    const struct {
        const char* mName;
        u16 mFlags;
        f32 mPrevious, mCurrent, mT;
        u32 mCell;
    } cases[] = {
        {"wrapping forwards the short way", 0x3, 7.5f, 0.5f, 0.5f, 0},
        {"not animated: the previous cell", 0x0, 3.7f, 5.0f, 0.5f, 3},
        {"equal positions", 0x1, 4.2f, 4.2f, 0.5f, 4},
        {"rounded up at a half", 0x1, 2.0f, 3.0f, 0.5f, 3},
        {"kept below a half", 0x1, 2.0f, 3.0f, 0.4f, 2},
        {"backwards across 0", 0x7, 0.5f, 7.5f, 0.5f, 0},
        {"plain blend", 0x8001, 7.5f, 0.5f, 0.5f, 4},
        {"past the last cell without wrapping", 0x1, 7.4f, 7.8f, 0.5f, 7},
        {"past the last cell with wrapping", 0x3, 7.4f, 7.8f, 0.5f, 0},
    };
    for (const auto& c : cases) {
        const U::PatternRecord r = {c.mFlags, 0, 8, 7, 0.0f, 0.0f};
        EXPECT_EQ(effectPatternIndex(r, c.mPrevious, c.mCurrent, c.mT), c.mCell) << c.mName;
    }
}

TEST(EffectVFRDistanceFade, rampsAtBothEndsAndFadesByAngle) {
    alignas(16) u8 block[0x24] = {};
    // The width written is that of the argument's type, so the suffixes on the literals matter:
    // each value has to fill four bytes.
    const auto put = [&](u32 at, auto v) { std::memcpy(block + at, &v, sizeof(v)); };
    put(0x10, 100.0f);
    put(0x14, 200.0f);
    put(0x18, 1000.0f);
    put(0x1c, 1200.0f);
    put(0x20, 1.0f);
    const ZeByteSpan fade(block, sizeof(block));
    const ZeVector3 e = {0, 0, 1};
    // The near ramp gives (150 - 100) / (200 - 100) = 0.5 and the far ramp (1200 - 1100) / (1200 -
    // 1000) = 0.5. Adding 0x40 turns the near ramp into 0, and 0x80 does so for the far one.
    // Without 0x10 the distance has no effect. Both directions are equal here, so the angle takes
    // nothing away.
    const struct {
        u32 mFlags;
        f32 mDistance;
        f32 mFactor;
    } cases[] = {{0x10, 150, 0.5f},  {0x10, 500, 1.0f}, {0x10, 1100, 0.5f}, {0x10, 50, 0.0f},
                 {0x10, 1300, 0.0f}, {0x50, 150, 0.0f}, {0x90, 1100, 0.0f}, {0x00, 50, 1.0f}};
    for (const auto& c : cases) {
        put(0, c.mFlags);
        EXPECT_FLOAT_EQ(vfrDistanceFade(fade, c.mDistance, e, e), c.mFactor)
            << c.mFlags << " " << c.mDistance;
    }
    put(0, 0x20u);
    // This direction is 0.5 radians from e and the limit is 1.0, which leaves 1 - 0.5 / 1.0. The x
    // axis is about 1.57 radians away, past the limit.
    const ZeVector3 half = {std::sin(0.5f), 0, std::cos(0.5f)};
    EXPECT_NEAR(vfrDistanceFade(fade, 0, e, half), 0.5f, 1e-5f) << "half the angle limit";
    EXPECT_EQ(vfrDistanceFade(fade, 0, e, {1, 0, 0}), 0.0f) << "beyond the limit";
}

TEST(EffectVFRInterpolation, scrollsMatricesStatesAndCells) {
    // A forward U scroll from 0.9 to -0.9 runs through 1 and comes back at -1.
    const f32 u[2] = {-0.9f, 0.9f}, v[2] = {0.4f, 0.2f};
    // Going forwards, -0.9 is reached as 1.1: halfway is 1.0, and at 0.75 the sum 1.05 comes back
    // as -0.95. Word 0x50000000 runs U downwards, straight through 0, and leaves V at its previous
    // value. Word 0 keeps both previous values.
    const struct {
        u32 mWord;
        f32 mT, mU, mV;
    } scrolls[] = {{0x30000000, 0.5f, 1.0f, 0.3f},
                   {0x30000000, 0.75f, -0.95f, 0.35f},
                   {0x00000000, 0.5f, 0.9f, 0.2f},
                   {0x50000000, 0.5f, 0.0f, 0.2f}};
    for (const auto& c : scrolls) {
        f32 outU = 0.0f, outV = 0.0f;
        // State 0 is current: slot 1 holds the previous values.
        vfrParticleUVScroll(c.mWord, u, v, 0, c.mT, outU, outV);
        EXPECT_NEAR(outU, c.mU, 1e-5f) << std::hex << c.mWord << " " << c.mT;
        EXPECT_NEAR(outV, c.mV, 1e-5f) << std::hex << c.mWord << " " << c.mT;
    }

    U::Particle p = {};
    // Slot 1 is current, so slot 0 supplies the previous position and rows. Halfway, the first row
    // is (0.5, 0.5, 0), shorter than unit length, and the position is (2 + 4) / 2 = 3.
    p.mState = 1;
    p.mPos[0] = {2, 0, 0, 0};
    p.mPos[1] = {4, 0, 0, 0};
    const ZeVector3 rows[2][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    const ZeMatrix halfway = vfrParticleMatrixLerp(p, rows, 0.5f);
    EXPECT_FLOAT_EQ(halfway.m[0][0], 0.5f) << "blended, not made orthonormal again";
    EXPECT_FLOAT_EQ(halfway.m[0][1], 0.5f);
    EXPECT_FLOAT_EQ(halfway.m[3][0], 3.0f);
    // The extra matrix is applied to the rows but not to the position: the previous x stays 2
    // instead of becoming 4. In the blended form the 0.5 in the first row doubles to 1.0.
    ZeMatrix twice = ZeMatrix::identity();
    twice.m[0][0] = twice.m[1][1] = twice.m[2][2] = 2.0f;
    const ZeMatrix previous = vfrParticleMatrixIn(p, rows, twice);
    EXPECT_FLOAT_EQ(previous.m[0][0], 2.0f) << "the previous rows, turned";
    EXPECT_FLOAT_EQ(previous.m[3][0], 2.0f) << "the previous position, not turned";
    EXPECT_FLOAT_EQ(vfrParticleMatrixInLerp(p, rows, twice, 0.5f).m[0][1], 1.0f);

    // State 0 is passed below, so slot 1 is the previous step. The value runs from 3 to 1, giving
    // 2 * 256 = 512 halfway and 3 * 256 = 768 for the previous state.
    const ZeVector4 vec[2] = {{0, 0, 0, 0}, {1, 2, 3, 4}};
    const u32 colors[2][2] = {{0xFF000000, 0x00000000}, {0xFF0000FF, 0x000000FF}};
    const f32 value[2] = {1.0f, 3.0f};
    VfrDrawState s;
    vfrParticleStateLerp(vec, colors, value, 0, 0.5f, s);
    EXPECT_FLOAT_EQ(s.mVector.y, 1.0f);
    // The previous colour comes first and the current one second; swapped arguments would run the
    // blend backwards for fractions other than a half.
    EXPECT_EQ(s.mColor[0], effectLerpColor(0xFF0000FF, 0xFF000000, 0.5f));
    EXPECT_EQ(s.mValue, 512) << "2.0 in 8.8";
    vfrParticleStatePrev(vec, colors, value, 0, s);
    EXPECT_EQ(s.mValue, 768);
    EXPECT_EQ(s.mColor[1], 0x000000FFu);

    // The cell reads as left, top, width and height. Scaled by 0.5 and 0.25, U spans 4 to 6 and V
    // spans 4 to 4.5; flag 0x100 swaps the U ends, so corner 0 gets 6.
    const s16 cell[4] = {8, 16, 4, 2};
    EffectPrimVertex corners[4] = {};
    EXPECT_TRUE(vfrPatternRectUV(cell, corners, 0x100, 0.5f, 0.25f));
    EXPECT_EQ(corners[0].mU, 6.0f) << "U ends swapped";
    EXPECT_EQ(corners[1].mU, 4.0f);
    EXPECT_EQ(corners[2].mV, 4.5f);
    vfrPatternRectUV(cell, corners, 0x1000, 1.0f, 1.0f);
    EXPECT_EQ(corners[0].mU, 12.0f) << "turned: (uB, vA) first";
    EXPECT_EQ(corners[1].mV, 18.0f);
    EffectPrimVertex strip[4] = {};
    // Along the strip V runs from 16 to 18. Inner vertex 1 sits at 16 + 2 * 1/4 = 16.5, a quarter
    // and not a third, while the last vertex still takes the full 18.
    vfrPatternUV(cell, 0, strip, 4, 1.0f, 1.0f);
    EXPECT_EQ(strip[0].mV, 16.0f);
    EXPECT_EQ(strip[1].mV, 16.5f) << "inner vertex 1 of 4 at 1/4";
    EXPECT_EQ(strip[3].mV, 18.0f);
    EXPECT_EQ(strip[2].mU, 8.0f);

    const ZeVector3 ends[4] = {{0, 0, 0}, {0, 1, 0}, {4, 0, 0}, {4, 1, 0}};
    EffectPrimVertex quad[4] = {};
    for (EffectPrimVertex& q : quad)
        q.mColor = 0xFF102030;
    // Segment 1 with a step of 0.25 covers 0.25 to 0.5 of the strip. Its near edge lies at x = 4 *
    // 0.25 = 1 with alpha 0.75, its far edge has alpha 0.5. The alpha byte is cut down, not
    // rounded: 191.25 gives 191 and 127.5 gives 127.
    vfrStripSegmentAlpha(ends, {1.0f, 0.0f}, 1, quad, 0.25f);
    EXPECT_EQ(quad[0].mPos.x, 1.0f);
    EXPECT_EQ(quad[0].mColor >> 24, u32(255 * 0.75f));
    EXPECT_EQ(quad[2].mColor >> 24, u32(255 * 0.5f));
    EXPECT_EQ(quad[2].mColor & 0xFFFFFF, 0x102030u);
}

TEST(EffectVFRInterpolation, trailStatesTakeTheirValueFromTheFirstDrawComponent) {
    U::TrailParticle p{};
    p.mState = 0;
    p.mDraw[0] = {4, 1, 0, 2};  // current
    p.mDraw[1] = {2, 3, 0, 0};  // previous
    p.mColor[0][0] = 0xFF0000FF;
    p.mColor[0][1] = 0x8000FF00;
    p.mColor[1][0] = 0xFF000000;
    p.mColor[1][1] = 0x00000000;
    VfrDrawState s;
    // Takes slot 1 as it stands, since state 0 is current: the first component 2 becomes 512 in
    // 8.8.
    vfrTrailStatePrev(p, s);
    EXPECT_EQ(s.mValue, 2 * 256);
    EXPECT_EQ(s.mVector.y, 3.0f);
    EXPECT_EQ(s.mColor[0], 0xFF000000u);
    EXPECT_EQ(s.mColor[1], 0x00000000u);
    // Halfway between the slots the first component is (2 + 4) / 2 = 3, y is (3 + 1) / 2 = 2 and w
    // is (0 + 2) / 2 = 1. The same state object is reused, so these checks also show that the
    // earlier results are overwritten.
    vfrTrailStateLerp(p, 0.5f, s);
    EXPECT_EQ(s.mValue, 3 * 256) << "the blended intensity in 8.8";
    EXPECT_FLOAT_EQ(s.mVector.y, 2.0f);
    EXPECT_FLOAT_EQ(s.mVector.w, 1.0f);
    EXPECT_EQ(s.mColor[0], effectLerpColor(0xFF000000, 0xFF0000FF, 0.5f));
    EXPECT_EQ(s.mColor[1], effectLerpColor(0x00000000, 0x8000FF00, 0.5f));
}

}  // namespace
