/*
 * Checks the strip data that uEffectVFR keeps for ribbons, line strips, lines and type 14
 * particles, from birth through later steps. Tests write an entry's type block by byte offset,
 * make a generator from it, have a particle born and then read its strip block back by offset.
 * Point lists come in pairs of 16-byte cells, with mState choosing the list the last update wrote,
 * so a list starts at the block plus 16 times the point count times mState. Several tests stop the
 * particle's own motion so that they can place it by hand.
 */
#include "EffectDirection.h"
#include "EffectExpect.h"
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

ZeVector3 cellAt(const u8* base, u32 i) {
    f32 v[3];
    std::memcpy(v, base + 16 * i, sizeof(v));
    return {v[0], v[1], v[2]};
}

template <class T>
T valueAt(const u8* base, u32 at) {
    T v;
    std::memcpy(&v, base + at, sizeof(T));
    return v;
}

/// A line generator (no pattern data needed) of strip mode `mode` with `n` points and the mode block `block`
/// behind its type block's head.
VfrEntry lines(u8 mode, u8 n) {
    // The strip head is at 0x40, with mode and point count in its first two bytes; the mode's own
    // parameters start at 80. The rate of 0 leaves births to the tests.
    VfrEntry e = endlessEntry(4);
    e.rate(0, 0).particles(4).scale({1, 1, 1}).randomScalar(1, 0);
    return e.type<u8>(0x40, mode).type<u8>(0x41, n);
}

class EffectVFRStripTest : public EffectVFRUnitTest {
protected:
    static u8* blockOf(const U::Generator& g, U::Particle& p) {
        return reinterpret_cast<u8*>(&p) + g.mTypeOfs;
    }
    /// Stops the particle's motion: each step keeps the position its previous slot holds.
    static void stop(const U::Generator& g, U::Particle& p) {
        reinterpret_cast<U::Motion*>(reinterpret_cast<u8*>(&p) + g.mMotionOfs)->mCollideFlags =
            U::MotionStopped;
    }
};

TEST_F(EffectVFRStripTest, ribbonWidthsFollowTheirSwitchAndTracks) {
    VfrEntry e = texturedEntry(1);
    e.type<u8>(352, 0).type<u8>(353, 2).type<f32>(32, 2.0f);
    // The single key 1.5 sets the width, which is drawn as 1.5 times the size 2.0 at offset 32
    // times the particle scale. The switch at 356 is not set here, so the second width has no
    // source of its own.
    e.typeTrack<u32>(404, vfrTrack({floatKey(0, 1.5f)}));
    U::Generator& g = make(e);
    auto& p = static_cast<U::RibbonParticle&>(born(g));
    EXPECT_EQ(p.mFlags & (0x4000 | 0x8000), 0x4000u) << "the first width follows its track";
    EXPECT_EQ(p.mWidth[1], p.mWidth[0]) << "no second width: a copy";
    EXPECT_EQ(p.mWidthDelta[1], p.mWidthDelta[0]);
    for (const ZeVector4& d : p.mDraw) {
        EXPECT_FLOAT_EQ(d.y, 1.5f * 2.0f * g.mParticleScale);
        EXPECT_EQ(d.z, d.y);
    }

    VfrEntry negative = texturedEntry(1);
    negative.type<u8>(352, 0).type<u8>(353, 2).type<f32>(32, 2.0f);
    // Taken as it is, this would draw a width of -8 times the particle scale; a negative track
    // value is held at 0 instead.
    negative.typeTrack<u32>(404, vfrTrack({floatKey(0, -4.0f)}));
    U::Generator& ng = make(negative);
    auto& q = static_cast<U::RibbonParticle&>(born(ng));
    EXPECT_EQ(q.mWidth[0], 0.0f);
    EXPECT_EQ(q.mDraw[0].y, 0.0f);
    EXPECT_EQ(q.mDraw[1].y, 0.0f);
}

TEST_F(EffectVFRStripTest, lineStripsAndLinesDrawOnlyForWhatTheyHave) {
    // Draws after the motion header: the line strip's pattern (two mirror words, start cell, number), then
    // intensity, one colour fraction per colour (channels 0x0F), size and delta.
    const struct {
        u8 mType, mSwitch;
        u32 mDraws;
    } cases[] = {{3, 0, 1 + 4 + 1 + 1 + 2}, {3, 1, 1 + 4 + 1 + 2 + 2}, {4, 0, 1 + 1 + 1 + 2}};
    for (const auto& c : cases) {
        VfrEntry e = texturedEntry(c.mType);
        e.type<u16>(48, 0x0F).type<u16>(64, 0x0C00).type<u32>(56, 0xFF0000FF).type<u32>(60, 0xFF00FF00);
        if (c.mType == 3)
            e.type<u8>(352, 0).type<u8>(353, 2).type<u8>(354, c.mSwitch);
        else
            e.type<u8>(0x40, 0).type<u8>(0x41, 2);
        U::Generator& g = make(e);
        U::Particle& p = born(g, 40);
        EXPECT_EQ(g.mRandomIndex - 40, c.mDraws) << int(c.mType) << " switch " << int(c.mSwitch);
        if (c.mType == 3 && c.mSwitch == 0) {
            auto& s = static_cast<U::LineStripParticle&>(p);
            EXPECT_EQ(s.mColor[0][1], s.mColor[0][0]) << "the first colour twice";
            EXPECT_EQ(s.mStoredColor[1], s.mStoredColor[0]);
        }
    }
}

TEST_F(EffectVFRStripTest, aSecondColourSwitchedOnIsBornFromThePairBehindItsStripWord) {
    // The strip word's block: the switch at +2, the second colour's pair at +8; the first pair at 56.
    constexpr u32 kFirst = 0xFF112233, kSecond = 0x80445566;
    const struct {
        u8 mType;
        u32 mAt;
    } cases[] = {{3, 352}, {4, 64}};
    for (const auto& c : cases) {
        VfrEntry e = texturedEntry(c.mType);
        // Both ends of each pair are the same colour, so the stored value does not depend on the
        // fraction drawn between them.
        e.type<u16>(48, 0x0F).type<u32>(56, kFirst).type<u32>(60, kFirst);
        e.type<u8>(c.mAt, 0).type<u8>(c.mAt + 1, 2).type<u8>(c.mAt + 2, 1);
        e.type<u32>(c.mAt + 8, kSecond).type<u32>(c.mAt + 12, kSecond);
        U::Particle& p = born(make(e));
        const u32* stored = c.mType == 3 ? static_cast<U::LineStripParticle&>(p).mStoredColor
                                         : static_cast<U::LineParticle&>(p).mStoredColor;
        EXPECT_EQ(stored[0], kFirst) << "type " << int(c.mType);
        EXPECT_EQ(stored[1], kSecond) << "type " << int(c.mType);
    }
}

TEST_F(EffectVFRStripTest, historiesTrailTheParticleNewestFirst) {
    for (u8 mode : {u8(0), u8(6)}) {
        U::Generator& g = make(lines(mode, 4));
        U::Particle& p = born(g);
        stop(g, p);
        const u8* block = blockOf(g, p);
        for (u32 s = 1; s <= 2; ++s) {
            const u32 next = p.mState ^ 1;
            // The update flips the state, so the slot about to become the previous one is written
            // and the stopped motion carries it over. The particle goes 0, 1, 2 along x; relative
            // to 2 that leaves 0, -1, -2, and the fourth point repeats the oldest position.
            p.mPos[next ^ 1] = {f32(s), 0, 0, 0};
            update(g);
            ASSERT_EQ(p.mAlive, 1u);
        }
        const u8* points = block + 16 * 4 * p.mState;
        expectNear(cellAt(points, 0), {}, "point 0 at the particle");
        expectNear(cellAt(points, 1), {-1, 0, 0}, "one step behind");
        expectNear(cellAt(points, 2), {-2, 0, 0}, "the young strip's tail at its birth point");
        expectNear(cellAt(points, 3), {-2, 0, 0}, "mode " + std::to_string(mode));
    }
    U::Generator& g = make(lines(0, 1));
    U::Particle& p = born(g);
    stop(g, p);
    p.mPos[0] = p.mPos[1] = {5, 5, 5, 0};
    update(g);
    expectNear(cellAt(blockOf(g, p) + 16 * p.mState, 0), {}, "a single point stays at the particle");
}

TEST_F(EffectVFRStripTest, bentHistoriesReachForTheEmissionPoint) {
    U::Generator& g = make(lines(2, 2));
    U::Particle& p = born(g);
    stop(g, p);
    g.mScale = {1, 1, 1};
    u8* block = blockOf(g, p);
    // The emit record lies behind three lists of 16 bytes a point, here with 2 points each. Its
    // point (0, 4, 0) is moved to (1, 4, 0) by the matrix, and less the particle's (3, 0, 0) the
    // end point is (-2, 4, 0).
    auto& record = *reinterpret_cast<U::EmitRecord*>(block + 48 * 2);
    record.mPoint = {0, 4, 0};
    g.mMatrix.setRow(3, {1, 0, 0}, 1.0f);
    p.mPos[0] = p.mPos[1] = {3, 0, 0, 0};
    update(g);
    const u8* points = block + 16 * 2 * p.mState;
    expectNear(cellAt(points, 0), {}, "point 0");
    expectNear(cellAt(points, 1), ZeVector3(1, 4, 0) - ZeVector3(3, 0, 0), "the target minus the particle");
}

TEST_F(EffectVFRStripTest, straightLinesGrowAndEndAtLengthZero) {
    VfrEntry e = lines(4, 2);
    // Length 1.0 with a delta of -0.4 gives 0.6, then 0.2 after the second update, then -0.2,
    // which ends the particle. After that the test looks only at the generator's list, not at the
    // particle.
    e.type<u32>(80 + 48, 0x660).type<f32>(80 + 56, 1.0f).type<f32>(80 + 64, -0.4f);
    U::Generator& g = make(e);
    U::Particle& p = born(g);
    ASSERT_TRUE(p.mFlags & 0x02) << "a length delta";
    update(g);
    update(g);
    EXPECT_EQ(p.mAlive, 1u);
    const u8* head = blockOf(g, p) + 32 * 2;
    EXPECT_NEAR(valueAt<f32>(head, 36 + 4 * p.mState), 0.2f, 1e-5f);
    update(g);
    EXPECT_EQ(g.mpActiveHead, nullptr) << "ended when the length fell to 0 or below";
}

TEST_F(EffectVFRStripTest, curveTangentsFollowForTheirCountThenStay) {
    VfrEntry e = texturedEntry(14);
    e.type<u8>(0x40, 5).type<u8>(0x41, 3).type<u8>(0x46, 0).type<u8>(0x47, 0x01);
    e.type<u8>(80, 0x04).type<u16>(80 + 128, 3);
    U::Generator& g = make(e);
    U::Particle& p = born(g);
    u8* record = blockOf(g, p);
    EXPECT_EQ(valueAt<u16>(record, 76), 3u);
    const ZeByteSpan b = g.mTypeParam.sub(80, g.mTypeParam.size() - 80);
    for (u32 step = 1; step <= 5; ++step) {
        p.mState ^= 1;
        const ZeVector3 dir = {f32(step), 0, 0};
        vfrStripStepCurve(*mpUnit, g, p, 3, b, 0x01, dir, U::ParticleDirValid);
        const ZeVector3 tangent = cellAt(record, p.mState);
        // While the count of 3 lasts, the tangent is the step's own direction. After that neither
        // slot is written: step 4 shows what step 2 left in the same slot, 2, and step 5 what step
        // 3 left, 3.
        const f32 expected = step <= 3 ? f32(step) : f32(step - 2);
        EXPECT_NEAR(tangent.x, expected, 1e-5f)
            << "step " << step << ": follows three more steps, then stays";
    }
    EXPECT_FALSE(valueAt<u16>(record, 80) & 0x40);

    // Distance-driven lengths stop once a tangent has stopped.
    putAt<u16>(record, 80, u16(valueAt<u16>(record, 80) & ~0x80 & ~0x40));
    // Both length slots get 7, so the slot chosen by the flip can differ from 7 only if this step
    // recomputes or grows it.
    putAt<f32>(record, 64, 7.0f);
    putAt<f32>(record, 68, 7.0f);
    p.mState ^= 1;
    vfrStripStepCurve(*mpUnit, g, p, 3, b, 0x04, {}, 0);
    EXPECT_EQ(valueAt<f32>(record, 64 + 4 * p.mState), 7.0f) << "not recomputed, not grown";
}

TEST_F(EffectVFRStripTest, orientationsFollowTheMotionUnlessTheirModeIsSix) {
    for (u32 mode : {0u, 6u}) {
        VfrEntry e = texturedEntry(14);
        e.type<u8>(0x40, 5).type<u8>(0x41, 3).type<u8>(0x46, 1);
        // The low byte 4 is the axis code that the expected direction uses, the next byte the
        // mode; the float at 80 + 24 is the x angle's delta. In mode 6 the motion direction is
        // ignored although it is passed as valid.
        e.type<u32>(80 + 48, 4u | mode << 8).type<f32>(80 + 24, 0.1f);
        U::Generator& g = make(e);
        U::Particle& p = born(g);
        const ZeByteSpan b = g.mTypeParam.sub(80, g.mTypeParam.size() - 80);
        p.mState ^= 1;
        vfrStripStepOrient(*mpUnit, g, p, b, {1, 0, 0}, U::ParticleDirValid);
        const u8* record = blockOf(g, p);
        if (mode == 0) {
            expectNear(cellAt(record, p.mState), transformVector({1, 0, 0}, g.mLocalMatrix),
                       "the motion's way");
        } else {
            EXPECT_NEAR(valueAt<f32>(record, 32), 0.1f, 1e-6f) << "the angles moved on by their delta";
            expectNear(cellAt(record, p.mState), vfrAxisDirection({0.1f, 0, 0}, 0, 4),
                       "along the turned axis");
        }
    }

    // The counted form reloads its countdown from a range of 0 and still moves the cursor.
    VfrEntry counted = texturedEntry(14);
    counted.type<u8>(0x40, 5)
        .type<u8>(0x41, 3)
        .type<u8>(0x46, 2)
        .type<u32>(80 + 48, 0x604)
        .type<u16>(80 + 104, 2);
    U::Generator& g = make(counted);
    U::Particle& p = born(g);
    u8* record = blockOf(g, p);
    const ZeByteSpan b = g.mTypeParam.sub(80, g.mTypeParam.size() - 80);
    // A countdown of 0 makes the first call reload: 2 from the entry plus a range of 0, which
    // still costs one draw, and bit 0 of the word at 62 is set. The second call only counts from 2
    // to 1 and draws nothing.
    putAt<u32>(record, 88, 0);
    putAt<u16>(record, 62, 0);
    const u32 cursor = g.mRandomIndex;
    vfrStripStepOrientCounted(*mpUnit, g, p, b, {}, 0);
    EXPECT_EQ(valueAt<u32>(record, 88), 2u);
    EXPECT_EQ(g.mRandomIndex, cursor + 1);
    EXPECT_EQ(valueAt<u16>(record, 62) & 1, 1u);
    vfrStripStepOrientCounted(*mpUnit, g, p, b, {}, 0);
    EXPECT_EQ(valueAt<u32>(record, 88), 1u) << "counting down";
    EXPECT_EQ(g.mRandomIndex, cursor + 1);
}

TEST_F(EffectVFRStripTest, generatorChainsHangByTheirForcesAlone) {
    VfrEntry e = endlessEntry();
    e.mMotionMode = 4;
    e.rate(0, 0).scale({1, 1, 1});
    // Three nodes 2 apart pulled along axis code 3 (down); option 0x04 would follow a motion direction.
    e.motion<u8>(0x78, 3).motion<u8>(128 + 0, 0x04).motion<u8>(128 + 4, 3);
    e.motion<f32>(128 + 8, 4.0f).motion<f32>(128 + 40, 0.5f).motion<f32>(128 + 48, 1.0f);
    e.motion<u16>(128 + 112, 2);
    e.mMotion.reserve(256);  // the chain's parameters and track offsets run to +256
    for (u32 i = 0; i < 3; ++i)
        e.motion<f32>(0x50 + 8 * i, 1.0f);
    e.motion<f32>(0x68, 1.0f);
    U::Generator& g = make(e);
    ASSERT_NE(g.mpMotionRecord, nullptr);
    auto& shape = *reinterpret_cast<U::Shape*>(g.mpMotionRecord);
    vfrStepMotionRecord(g, *mpUnit, false);
    vfrStepMotionRecord(g, *mpUnit, false);
    // DrawDirSlot tells which of the two position lists is current, so it has to be read after the
    // last step.
    const ZeVector3* nodes = shape.positions((g.mDrawFlags & U::DrawDirSlot) ? 1 : 0);
    expectNear(nodes[0], {}, "the root");
    for (u32 i = 1; i < 3; ++i) {
        EXPECT_LT(nodes[i].y, nodes[i - 1].y) << "hanging down node " << i;
        EXPECT_NEAR(nodes[i].x, 0.0f, 1e-4f);
    }
}

TEST_F(EffectVFRStripTest, placedTablesTurnByTheirAngleDeltas) {
    VfrEntry e = lines(1, 2);
    e.type<f32>(32, 1.0f);
    for (u32 c = 0; c < 3; ++c)
        e.type<f32>(80 + 8 * c, 1.0f);
    // 0.5 is the z angle's delta for each step and 2.0 the x of the first table point, so the
    // angle is 0 at birth, 0.5 after one update and 1.0 after two. The turn is made before the
    // local matrix is applied.
    e.type<f32>(80 + 88, 0.5f).type<u32>(80 + 96, 0x600).type<f32>(80 + 112, 2.0f);
    U::Generator& g = make(e);
    U::Particle& p = born(g);
    const u8* block = blockOf(g, p);
    expectNear(cellAt(block, 0), transformVector({2, 0, 0}, g.mLocalMatrix), "no turn at birth");
    for (u32 s = 1; s <= 2; ++s) {
        update(g);
        const ZeVector3 turned = transformVector({2, 0, 0}, effectEulerToMatrix(0, {0, 0, 0.5f * f32(s)}));
        expectNear(cellAt(block, 2 * p.mState), transformVector(turned, g.mLocalMatrix), "turned on");
    }
}

TEST_F(EffectVFRStripTest, chainsTrailTheirMovingRootAndStraightenOnAReset) {
    VfrEntry e = lines(3, 3);
    e.type<u8>(80 + 4, 3).type<f32>(80 + 8, 2.0f).type<f32>(80 + 32, 0.1f).type<f32>(80 + 40, 0.5f);
    e.type<f32>(80 + 48, 1.0f).type<u16>(80 + 112, 1);
    U::Generator& g = make(e);
    U::Particle& p = born(g);
    stop(g, p);
    const u8* block = blockOf(g, p);
    EXPECT_NEAR(cellAt(block, 1).x, 0.0f, 1e-5f) << "hanging straight down at birth";
    EXPECT_LT(cellAt(block, 1).y, 0.0f);
    // Points are relative to the particle. When the root jumps by 1 along x, a node that stays
    // behind gets a negative x.
    p.mPos[0] = p.mPos[1] = {1, 0, 0, 0};
    update(g);
    const u8* points = block + 16 * 3 * p.mState;
    EXPECT_LT(cellAt(points, 1).x, 0.0f) << "the node behind the moved root lags";
    expectNear(cellAt(points, 0), {}, "the first node at the particle");
    // The flag has to be set before the update that should act on it. The root jumps by 4 this
    // time, and without a rebuild the node would lag again rather than sit at x 0.
    mpUnit->setChainResetFlag(true);
    p.mPos[0] = p.mPos[1] = {5, 0, 0, 0};
    update(g);
    points = block + 16 * 3 * p.mState;
    EXPECT_NEAR(cellAt(points, 1).x, 0.0f, 1e-3f) << "rebuilt straight at the new root";
}

TEST_F(EffectVFRStripTest, ribbonWidthsGrowEveryStepAndEndAtZero) {
    const struct {
        const char* mName;
        u8 mSwitch;
        f32 mFirst, mFirstDelta, mSecond, mSecondDelta;
        std::vector<std::pair<f32, f32>> mWidths;  // per step while alive: first and second width
    } cases[] = {
        {"one width shrinking", 0, 1.0f, -0.6f, 9.0f, 9.0f, {{0.4f, 0.4f}}},
        {"the second width shrinking",
         1,
         1.0f,
         0.5f,
         2.0f,
         -0.5f,
         {{1.5f, 1.5f}, {2.0f, 1.0f}, {2.5f, 0.5f}}},
    };
    for (const auto& c : cases) {
        VfrEntry e = texturedEntry(1);
        e.type<u8>(352, 0).type<u8>(353, 2).type<u8>(356, c.mSwitch).type<f32>(32, 2.0f);
        e.type<f32>(368, c.mFirst).type<f32>(376, c.mFirstDelta);
        e.type<f32>(384, c.mSecond).type<f32>(392, c.mSecondDelta);
        U::Generator& g = make(e);
        auto& p = static_cast<U::RibbonParticle&>(born(g));
        stop(g, p);
        EXPECT_EQ(p.mFlags & 0x3000, c.mSwitch ? 0x3000u : 0x1000u) << c.mName;
        const f32 scaled = 2.0f * g.mParticleScale;
        // With one width, 1.0 - 0.6 leaves 0.4 and the next step gives -0.2; the values 9.0 given
        // for the second width have no effect while the switch is 0. With two, the second goes
        // 1.5, 1.0, 0.5 and ends the ribbon on reaching exactly 0, though the first would be 3.0
        // by then.
        for (const auto& [first, second] : c.mWidths) {
            update(g);
            ASSERT_EQ(p.mAlive, 1u) << c.mName;
            EXPECT_NEAR(p.mDraw[p.mState].y, first * scaled, 1e-5f) << c.mName;
            EXPECT_NEAR(p.mDraw[p.mState].z, second * scaled, 1e-5f) << c.mName;
        }
        update(g);
        EXPECT_EQ(g.mpActiveHead, nullptr) << c.mName << ": a width at 0 or below ends the ribbon";
    }
}

TEST_F(EffectVFRStripTest, stripModesPastTheirTablesSetUpAHistoryOrOnlyMarkTheParticle) {
    // Mode 7 goes to the unit's own strip set-up, a history in this class.
    U::Generator& g = make(lines(7, 3));
    // Moves the birth point away from the origin, so that the position list, which holds birth
    // points, cannot be mistaken for the point lists, which hold offsets of 0.
    g.mMatrix.setRow(3, {1, 2, 3}, 1.0f);
    U::Particle& p = *vfrTakeParticle(g);
    u8* block = blockOf(g, p);
    // The fill has to fall between taking and emitting the particle, so the two calls are made
    // separately here: a cell that the set-up leaves unwritten keeps its 0x7F bytes and fails the
    // checks.
    std::memset(block, 0x7F, 48 * 3);
    vfrEmitParticle(*mpUnit, g, p, 0.0f, nullptr);
    const ZeVector3 at = {p.mPos[0].x, p.mPos[0].y, p.mPos[0].z};
    ASSERT_NE(at, ZeVector3()) << "born away from the origin";
    for (u32 i = 0; i < 3; ++i) {
        expectNear(cellAt(block, i), {}, "point list 0");
        expectNear(cellAt(block, 3 + i), {}, "point list 1");
        expectNear(cellAt(block, 6 + i), at, "the position list at the birth point");
    }
    EXPECT_FALSE(p.mFlags & 0x800);

    // Mode 5 with sub-mode 3 only marks the particle, at birth and in a step under a chain reset.
    U::Generator& g5 = make(lines(5, 3).type<u8>(0x46, 3));
    U::Particle& q = born(g5);
    EXPECT_TRUE(q.mFlags & 0x800) << "marked at birth";
    stop(g5, q);
    for (bool isReset : {false, true}) {
        // The mark from birth, or from the round before, is cleared first, so the check sees only
        // what this update sets.
        q.mFlags &= ~0x800u;
        mpUnit->setChainResetFlag(isReset);
        update(g5);
        ASSERT_EQ(q.mAlive, 1u);
        EXPECT_EQ((q.mFlags & 0x800) != 0, isReset) << "marked again by a chain reset";
    }
}

}  // namespace
