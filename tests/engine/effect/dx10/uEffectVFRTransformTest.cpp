/*
 * Checks how effect units and their generators are placed in the world, by starting units in
 * different ways, stepping frames and comparing the matrices read back with ones composed by hand.
 * Points are row vectors: rows 0 to 2 of a matrix hold the axes, row 3 the translation, and in a
 * product the left matrix applies first. Tests with a parent use a fixture that puts a coordinate
 * unit on the unit manager and updates its world matrix before the effect unit is stepped. Two
 * further tests cover the clocks that tracks are read by and the blending of animated positions
 * between effect frames.
 */
#include "EffectDirection.h"
#include "EffectExpect.h"
#include "EffectVFRFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;
using namespace effect_file;
using U = uEffectVFR;

namespace {

// Compares the fourth column too, so a wrong w shows up as well. The tolerance is absolute, not
// relative to the size of the element.
void expectTransformRows(const ZeMatrix& m, const ZeMatrix& expected, const char* what,
                         f32 tolerance = 1e-5f) {
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c)
            EXPECT_NEAR(m.m[r][c], expected.m[r][c], tolerance) << what << " row " << r << " column " << c;
    }
}

// Leaves out the fourth column, so for rows 0 to 2 the result is the scale along that axis; 1
// means the row is normalised.
f32 rowLength(const ZeMatrix& m, u32 row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

// `axis` must have length 1, or the quaternion is not a unit one. A quarter turn gives s = w =
// 0.7071, and a positive turn about +Y takes +Z towards +X.
ZeQuaternion aboutAxis(const ZeVector3& axis, f32 angle) {
    const f32 s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

ZeMatrix placed(const ZeQuaternion& q, const ZeVector3& pos) {
    ZeMatrix m = quatToMatrix(q);
    m.setRow(3, pos, 1.0f);
    return m;
}

/// A positioned parent on the unit manager whose world matrix is its rotation, position and scale.
class EffectVFRParentTest : public EffectVFRTest {
protected:
    // The manager is handed the bare pointer and the tests do not delete it; they end a parent
    // with kill(). The world matrix is already current on return, so a unit can be attached at
    // once.
    uCoord* addParent(const ZeQuaternion& q, const ZeVector3& pos, const ZeVector3& scale = {1, 1, 1}) {
        auto* parent = new uCoord;
        mpUnits->addUnit(2, parent);
        parent->setState(cUnit::StateAlive);
        place(*parent, q, pos, scale);
        return parent;
    }
    static void place(uCoord& parent, const ZeQuaternion& q, const ZeVector3& pos,
                      const ZeVector3& scale = {1, 1, 1}) {
        parent.setQuat(q);
        parent.setPos(pos);
        parent.setScale(scale);
        // The setters alone are not relied on: both matrices are updated here, local before world,
        // so that getOwnWorldMatrix can be read without stepping a frame.
        parent.updateLocalMatrix();
        parent.updateWorldMatrix();
    }
};

TEST_F(EffectVFRParentTest, relationTypeTwoFollowsTheParentsPositionButNotItsTurn) {
    rEffectList* l = list("follow", {endlessEntry()});
    const ZeQuaternion quarter = aboutAxis({0, 1, 0}, kZeHalfPi);
    uCoord* parent = addParent(quarter, {10, 0, 0});
    const ZeVector3 ofs = {0, 0, 5};
    for (u32 relation : {0u, 2u, 3u}) {
        uEffectVFR* unit = addUnit();
        unit->startAttached(4, -1, ofs, l, ~0u, ~0u, ZeQuaternion::identity(), parent);
        unit->setRelationType(relation);
        // The previous round left the parent moved to (0, 3, 0), so it is put back before the
        // frame that computes this round's transform.
        place(*parent, quarter, {10, 0, 0});
        frame(*unit);
        const ZeMatrix& m = unit->getRotTransMatrix();
        const ZeMatrix& world = parent->getOwnWorldMatrix();
        if (relation == 3) {
            expectTransformRows(m, placed(ZeQuaternion::identity(), unit->getPos()), "the parent is ignored");
            continue;
        }
        // The quarter turn takes the offset (0, 0, 5) to (5, 0, 0), so the unit stands at (15, 0,
        // 0). Relation 2 gives the same point: the parent's turn still swings the offset even
        // though it does not turn the unit.
        expectNear(m.translation(), transformPoint(ofs, world), "offset through the parent", 1e-5f);
        // The unit's own rotation is the identity, so with relation 0 the parent's rows stand
        // alone. Row 3 is replaced because the parent's own translation lacks the offset.
        ZeMatrix rows = relation == 2 ? ZeMatrix::identity() : world;
        rows.setRow(3, transformPoint(ofs, world), 1.0f);
        expectTransformRows(m, rows, relation == 2 ? "own rotation" : "the parent's rotation");
        // The parent moves and turns: the unit follows.
        place(*parent, aboutAxis({0, 0, 1}, 0.5f), {0, 3, 0});
        // The turn is now about Z, the line the offset lies on, so the expected point is (0, 3,
        // 5).
        frame(*unit);
        expectNear(unit->getRotTransMatrix().translation(), transformPoint(ofs, parent->getOwnWorldMatrix()),
                   "moved with the parent", 1e-5f);
    }
}

TEST_F(EffectVFRParentTest, aLostParentLeavesTheLastTransformAndEndsByTheEndType) {
    // No particles to outlive the generator's finish.
    VfrEntry empty = endlessEntry();
    empty.particles(0);
    rEffectList* l = list("lost", {empty});
    // End type 0 finishes the generator and thereby the unit, 1 kills the unit without finishing
    // the generator, and 2 leaves both running where they are.
    const struct {
        u32 mEndType;
        bool mIsFinished, mIsKilled;
    } cases[] = {{0, true, true}, {1, false, true}, {2, false, false}};
    for (const auto& c : cases) {
        uCoord* parent = addParent(aboutAxis({1, 0, 0}, 0.3f), {4, 5, 6});
        uEffectVFR* unit = addUnit();
        unit->startAttached(4, -1, {1, 0, 0}, l, ~0u, ~0u, ZeQuaternion::identity(), parent);
        unit->setEndType(c.mEndType);
        frame(*unit);
        // Taken by value, because the next frame computes the unit's transform again and a
        // reference would compare it with itself.
        const ZeMatrix last = unit->getRotTransMatrix();
        parent->kill();
        frame(*unit);
        EXPECT_EQ(unit->getParent(), nullptr) << c.mEndType;
        // With the parent gone, the unit's own position holds the world position rather than an
        // offset. The offset (1, 0, 0) lies along the parent's turning axis, so this is (5, 5, 6).
        expectNear(unit->getPos(), last.translation(), "position kept", 1e-5f);
        expectTransformRows(unit->getRotTransMatrix(), last, "transform kept", 1e-4f);
        EXPECT_EQ(unit->getGenerator(0)->getEmitState() == U::EmitFinished, c.mIsFinished) << c.mEndType;
        // Finished without particles, the unit ends too.
        EXPECT_EQ(unit->getState() == cUnit::StateKillRequested, c.mIsKilled) << c.mEndType;
    }
}

TEST_F(EffectVFRTest, directionsTurnTheUnitsAxisOntoThem) {
    uEffectVFR* unit = addUnit();
    unit->setAxisType(4);
    // The direction is exactly opposite to the axis, so their cross product is zero and gives no
    // axis to turn about. The expected result is a half turn about +Y: w = cos(90 degrees) = 0 and
    // y = 1.
    unit->setDir({0, 0, -1});
    const ZeQuaternion opposite = unit->getQuat();
    EXPECT_NEAR(opposite.w, 0.0f, 1e-6f) << "a half turn";
    EXPECT_NEAR(opposite.y, 1.0f, 1e-6f) << "about cross(+Z, +X)";
    expectNear(transformVector({0, 0, 1}, quatToMatrix(opposite)), {0, 0, -1}, "+Z onto -Z", 1e-5f);

    unit->setAxisType(6);
    unit->setDir({1, 0, 0});
    expectNear(transformVector({0, 0, 1}, quatToMatrix(unit->getQuat())), {1, 0, 0}, "axis 6 turns +Z",
               1e-5f);
    // Changing to type 0 applies the stored direction (1, 0, 0) again, now with +X as the axis to
    // turn. The two already agree, so +X has to stay where it is.
    unit->setAxisType(0);
    expectNear(transformVector({1, 0, 0}, quatToMatrix(unit->getQuat())), {1, 0, 0}, "re-applied for +X",
               1e-5f);
    // Had type 6 been re-applied, +Z would turn onto +X and w would drop to about 0.7071. The
    // comparisons are exact because no new rotation may be computed at all.
    const ZeQuaternion kept = unit->getQuat();
    unit->setAxisType(6);
    EXPECT_EQ(unit->getQuat().w, kept.w) << "changing to 6 does not re-apply";
    EXPECT_EQ(unit->getQuat().y, kept.y);
    unit->setDir({});
    EXPECT_EQ(unit->getQuat().w, kept.w) << "a zero direction changes nothing";
}

TEST_F(EffectVFRParentTest, directionsAreTakenIntoTheParentsSpace) {
    rEffectList* l = list("dirs", {endlessEntry()});
    uCoord* parent = addParent(aboutAxis({0, 1, 0}, kZeHalfPi), {0, 0, 0});
    uEffectVFR* unit = addUnit();
    // The parent's quarter turn takes its +Z to the world's +X, so in the parent's space the
    // direction is +Z and the unit needs no turn of its own. Without the conversion the parent's
    // turn would be applied on top and the unit would point along -Z.
    unit->startAttachedDir(4, -1, {}, l, ~0u, ~0u, {1, 0, 0}, parent, 4);
    frame(*unit);
    // The world direction +X, seen from the parent, is the parent's +Z turned back.
    expectNear(transformVector({0, 0, 1}, unit->getRotTransMatrix()), {1, 0, 0},
               "points along +X in the world", 1e-5f);
}

TEST_F(EffectVFRTest, startOperationsPlaceTheUnit) {
    rEffectList* l = list("starts", {endlessEntry()});
    uEffectVFR* at = addUnit();
    // Set before the start on purpose: the world matrix below shows that startAt keeps a scale
    // given earlier.
    at->setScale({2, 2, 2});
    // The group and material bits differ so that swapped arguments would be noticed.
    at->startAt(1, {1, 2, 3}, l, 0x5, 0x6, aboutAxis({0, 0, 1}, 0.4f));
    EXPECT_EQ(at->getOrder(), 1u);
    EXPECT_EQ(at->getGroupBits(), 0x5u);
    EXPECT_EQ(at->getMaterialBits(), 0x6u);
    EXPECT_EQ(at->getAxisType(), 6u);
    EXPECT_EQ(at->getGeneratorNum(), 1u);
    EXPECT_EQ(at->getParentNo(), -1);
    ZeMatrix world = placed(aboutAxis({0, 0, 1}, 0.4f), {1, 2, 3});
    // Row 3 is left out because scale belongs to the axes; the translation must remain (1, 2, 3).
    // The fourth column of these rows is zero, so doubling it has no effect.
    for (u32 r = 0; r < 3; ++r)
        for (u32 c = 0; c < 4; ++c)
            world.m[r][c] *= 2.0f;
    expectTransformRows(*at->getWorldMatrix(-1), world, "rotation rows scaled, translation kept");

    uEffectVFR* byMatrix = addUnit();
    const ZeMatrix m = placed(aboutAxis({1, 0, 0}, 0.7f), {5, 6, 7});
    byMatrix->startByMatrix(2, l, ~0u, ~0u, m);
    expectTransformRows(byMatrix->getRotTransMatrix(), m, "the matrix itself");
    expectNear(byMatrix->getPos(), {5, 6, 7}, "position from the matrix", 1e-5f);
    // The rotation has to be recovered from the matrix. For 0.7 about X the half angle is 0.35,
    // giving x = 0.3429 and w = 0.9394.
    const ZeQuaternion q = byMatrix->getQuat();
    EXPECT_NEAR(q.x, std::sin(0.35f), 1e-5f) << "rotation by the trace method";
    EXPECT_NEAR(q.w, std::cos(0.35f), 1e-5f);
    EXPECT_EQ(byMatrix->getOfs(), ZeVector3());

    uEffectVFR* dir = addUnit();
    // Axis type 2 turns +Y. Here the direction already equals the axis, the counterpart of the
    // opposite case tested above.
    dir->startAtDir(4, {0, 1, 0}, l, ~0u, ~0u, {0, 1, 0}, 2);
    expectNear(transformVector({0, 1, 0}, quatToMatrix(dir->getQuat())), {0, 1, 0}, "+Y along +Y", 1e-5f);
    EXPECT_EQ(dir->getAxisType(), 2u);
    // Number -1 asked for the unit's own matrix; 0 and up select a generator. The address is
    // compared, so a pointer to an equal copy would fail.
    const ZeMatrix* generator = dir->getWorldMatrix(0);
    EXPECT_EQ(generator, &dir->getGenerator(0)->mMatrix) << "generator numbers answer the generator's matrix";
}

TEST_F(EffectVFRTest, trackTimesFollowTheirSources) {
    VfrEntry e = endlessEntry();
    rEffectList* l = list("times", {e}, 60.0f, nullptr);
    uEffectVFR* host = playing(list("timesHost", {e}, 60.0f, &e));
    uEffectVFR* unit = playing(l);
    unit->setTimerControlMode(true);
    // The unit's timer, the host's timer, the generator's frame and the particle's age get the
    // distinct values 42, 7, 11 and 5, so a wrong answer tells which clock was read instead.
    unit->setTimer(42);
    host->setTimerControlMode(true);
    host->setTimer(7);
    U::Generator& g = *unit->getGenerator(0);
    g.mFrame = 11;
    U::Particle p = {};
    p.mAge = 5;
    for (u32 f = 0; f < 3; ++f)
        mpSystem->move();
    // Read back rather than written as a constant, so the expectation does not depend on how many
    // system frames went by during the set-up.
    const u32 counter = mpSystem->getFrameCount();
    // Sources 0 and 5 give the generator's frame for a generator track but the particle's age for
    // a particle track; the others answer alike for both. Source 3 falls back to the unit's own
    // timer while no parent effect is set.
    const struct {
        u32 mSource, mTime, mTimeP;
    } cases[] = {{0, 11, 5}, {1, 11, 11}, {2, 42, 42}, {3, 42, 42}, {4, counter, counter}, {5, 11, 5}};
    for (const auto& c : cases) {
        U::Track track;
        // The source sits from bit 24 up: source 2 makes the header 0x02000001.
        track.mHeader = 1 | c.mSource << 24;
        EXPECT_EQ(vfrTrackTime(track, *unit, g), c.mTime) << c.mSource;
        EXPECT_EQ(vfrTrackTimeP(track, *unit, g, p), c.mTimeP) << c.mSource;
    }
    unit->setParentEffect(host);
    U::Track hostTrack;
    hostTrack.mHeader = 1 | 3u << 24;
    EXPECT_EQ(vfrTrackTime(hostTrack, *unit, g), 7u) << "the host's timer";
}

TEST_F(EffectVFRTest, generatorsArePlacedByTheirCommonBlockOnTheUnit) {
    const ZeQuaternion r = aboutAxis({0, 0, 1}, kZeHalfPi);
    const ZeQuaternion unitTurn = aboutAxis({0, 1, 0}, 0.6f);
    const ZeVector3 s = {2, 3, 4}, t = {1, 2, 3};
    // Mode 0 multiplies the translation by the scale, (1 * 2, 2 * 3, 3 * 4) = (2, 6, 12). The
    // three scale factors differ, so mixed-up axes would show.
    const struct {
        const char* mName;
        u32 mMode;
        ZeVector3 mOffset;  // the translation before the unit's frame
    } cases[] = {{"mode 0 scales the translation", 0x000, {2, 6, 12}}, {"mode 1 keeps it", 0x100, {1, 2, 3}}};
    u32 n = 0;
    for (const auto& c : cases) {
        VfrEntry e = endlessEntry();
        // A random scalar with spread 0 is a constant, which allows the exact test of the particle
        // scale further down.
        e.rotation(r).translation(t).scale(s).placement(c.mMode).randomScalar(1, 0);
        uEffectVFR* unit = addUnit();
        unit->startAt(4, {10, 0, 0}, list("place" + std::to_string(n++), {e}), ~0u, ~0u, unitTurn);
        const U::Generator& g = *unit->getGenerator(0);
        const ZeMatrix frameMatrix = unit->getRotTransMatrix();
        // The block's rotation applies first, then the unit's frame. The product's row 3 holds
        // just the unit's position, so it is overwritten with the offset taken through that frame.
        ZeMatrix expected = quatToMatrix(r) * frameMatrix;
        expected.setRow(3, transformPoint(c.mOffset, frameMatrix), 1.0f);
        expectTransformRows(g.mMatrix, expected, c.mName);
        // The scale is kept beside the matrix, in mWorldScale and mScale, and the matrix rows
        // themselves stay at length 1.
        for (u32 row = 0; row < 3; ++row)
            EXPECT_NEAR(rowLength(g.mMatrix, row), 1.0f, 1e-5f) << c.mName;
        expectNear(g.mWorldScale, s, "W = S for a pure rotation", 1e-5f);
        expectNear(g.mScale, s, "the generator scale", 1e-5f);
        EXPECT_EQ(g.mParticleScale, 1.0f);
        expectTransformRows(g.mBaseMatrix, g.mMatrix, "the base matrix copies it");
        for (u32 row = 0; row < 3; ++row)
            EXPECT_NEAR(rowLength(g.mLocalMatrix, row), 1.0f, 1e-5f) << "particle scale 1";
    }

    VfrEntry world = endlessEntry();
    world.rotation(r).translation(t).placement(0x300);
    uEffectVFR* unit = addUnit();
    unit->startAt(4, {10, 0, 0}, list("world", {world}), ~0u, ~0u, unitTurn);
    expectTransformRows(unit->getGenerator(0)->mMatrix, placed(r, t), "mode 3: the unit does not apply");
}

TEST_F(EffectVFRParentTest, placementModesOnAParentsJoint) {
    const ZeQuaternion r = aboutAxis({1, 0, 0}, 0.5f);
    uCoord* parent = addParent(aboutAxis({0, 1, 0}, 1.0f), {3, 4, 5});
    const ZeVector3 t = {0, 0, 2};
    VfrEntry positionOnly = endlessEntry(), turned = endlessEntry(), base = endlessEntry();
    // These two differ from each other in the placement mode alone. Joint 0 attaches them to the
    // parent, whereas the third entry uses -1.
    positionOnly.rotation(r).translation(t).placement(0x200).joint(0);
    turned.rotation(r).translation(t).placement(0x100).joint(0);
    base.rotation(r).placement(0x100 | 0x300000).joint(-1).common<u8>(0xcf, 2);
    // The 7 is the x that must come back in the base matrix's translation. The parent and the unit
    // must not shift or turn it.
    base.common<f32>(0x50, 7.0f).common<f32>(0x6c, 1.0f);
    uEffectVFR* unit = addUnit();
    unit->startAttached(4, -1, {}, list("joint", {positionOnly, turned, base}), ~0u, ~0u,
                        ZeQuaternion::identity(), parent);
    place(*parent, aboutAxis({0, 1, 0}, 1.0f), {3, 4, 5});
    const ZeMatrix& world = parent->getOwnWorldMatrix();
    // The position goes through the joint: (0, 0, 2) turned by 1 radian about Y is (1.683, 0,
    // 1.081), which puts the generator at (4.683, 4, 6.081). The rotation is the block's own.
    expectTransformRows(unit->getGenerator(0)->mMatrix, placed(r, transformPoint(t, world)),
                        "mode 2 keeps its own rotation");
    ZeMatrix full = quatToMatrix(r) * world;
    full.setRow(3, transformPoint(t, world), 1.0f);
    expectTransformRows(unit->getGenerator(1)->mMatrix, full, "mode 1 turns with the joint");
    const U::Generator& b = *unit->getGenerator(2);
    EXPECT_TRUE(b.mDrawFlags & U::DrawBaseMatrix);
    expectTransformRows(b.mBaseMatrix, placed(ZeQuaternion::identity(), {7, 0, 0}),
                        "base matrix placed in the world");
}

TEST_F(EffectVFRParentTest, zeroScaledRowsStayZeroAndWorldScaledSizesFollowTheParent) {
    VfrEntry e = endlessEntry();
    e.placement(0x100).joint(0).scale({1, 1, 1}).randomScalar(1.5f, 0);
    VfrEntry sized = e;
    // The one difference from the first entry: this bit makes the particle size follow the
    // parent's world scale.
    sized.type<u32>(0x04, 0x200);
    rEffectList* l = list("scaled", {e, sized});
    // An x scale of 0 makes row 0 a zero vector. Normalising it would divide by zero, so it has to
    // come through as exactly 0.
    uCoord* flat = addParent(ZeQuaternion::identity(), {}, {0, 1, 1});
    uEffectVFR* unit = addUnit();
    unit->startAttached(4, -1, {}, l, ~0u, ~0u, ZeQuaternion::identity(), flat);
    const U::Generator& g = *unit->getGenerator(0);
    EXPECT_EQ(rowLength(g.mMatrix, 0), 0.0f) << "left unnormalised";
    EXPECT_EQ(g.mWorldScale.x, 0.0f);
    EXPECT_NEAR(g.mWorldScale.y, 1.0f, 1e-6f);

    uCoord* doubled = addParent(ZeQuaternion::identity(), {}, {2, 2, 2});
    uEffectVFR* big = addUnit();
    big->startAttached(4, -1, {}, l, ~0u, ~0u, ZeQuaternion::identity(), doubled);
    frame(*big);  // the option takes effect from the first step
    const U::Generator& plain = *big->getGenerator(0);
    const U::Generator& scaled = *big->getGenerator(1);
    EXPECT_TRUE(scaled.mDrawFlags & U::DrawWorldSizeScale);
    // The plain entry keeps its scalar 1.5 whatever the parent's scale, while the sized one gets
    // 1.5 * 2 = 3. The lengths of the local matrix rows repeat these values.
    EXPECT_NEAR(plain.mParticleScale, 1.5f, 1e-5f);
    EXPECT_NEAR(scaled.mParticleScale, 3.0f, 1e-5f);
    for (u32 row = 0; row < 3; ++row) {
        EXPECT_NEAR(rowLength(plain.mLocalMatrix, row), 1.5f, 1e-5f);
        EXPECT_NEAR(rowLength(scaled.mLocalMatrix, row), 3.0f, 1e-5f);
    }
}

TEST_F(EffectVFRTest, animatedTranslationsBlendByTheCarriedFraction) {
    VfrEntry e = endlessEntry();
    // The keys run from x = 0 at frame 0 to x = 10 at frame 10, so the x read back is the effect
    // frame itself.
    e.placement(0x300).commonTrack(0x148, vfrTrack({vectorKey(0, {0, 0, 0}), vectorKey(10, {10, 0, 0})}, 1));
    mpMain->setFps(60.0f);
    // An effect of 30 frames a second in a 60 fps game advances half an effect frame per step, so
    // every second step falls between two whole frames.
    uEffectVFR* unit = playing(list("animated", {e}, 30.0f));
    U::Generator& g = *unit->getGenerator(0);
    ASSERT_TRUE(g.mGenFlags & U::GenRawTripleB);
    frame(*unit);
    EXPECT_FLOAT_EQ(g.getPos().x, 0.0f) << "clock 1, read at 0";
    frame(*unit);
    ASSERT_TRUE(unit->getUnitState() & U::UnitInterpolating);
    // The clock stands half way here, so the position is blended from the reads at 0 and 1: (0 +
    // 1) / 2 = 0.5.
    unit->updateGenerator(g);
    EXPECT_FLOAT_EQ(g.getPos().x, 0.5f) << "the mean of frames 0 and 1";
    frame(*unit);
    EXPECT_FLOAT_EQ(g.getPos().x, 1.0f) << "clock 2, read at 1";
}

}  // namespace
