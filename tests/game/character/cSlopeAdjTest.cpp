/*
 * Checks how a slope adjuster finds a ground normal with four probes and turns a unit toward it by
 * a limited angle per move. Each scenario builds a small static collision world, gives the
 * adjuster its probes through setup and calls a move on a unit at the origin. The normal is then
 * read from the adjuster and the tilt from the unit's quaternion. A move writes the quaternion, so
 * tests that move repeatedly remake the unit's matrices in between, as a frame would. The
 * StaticWorld object has to stay in scope for as long as probes are cast.
 */
#include "cSlopeAdj.h"
#include "CharacterTestSupport.h"
#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "uCoord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Probes 100 out at +Z, −X, −Z and +X of the heading.
const ZeVector3 kProbes[4] = {{0, 0, 100}, {-100, 0, 0}, {0, 0, -100}, {100, 0, 0}};

/// A plane through the origin with the normal ∝ (a, 1, c), 600 wide.
SbcBuilder plane(f32 a, f32 c) {
    // Solves a·x + y + c·z = 0 for y. With a = 0 and c = −0.364 the height at z = 100 is 36.4, so
    // a negative c makes the ground rise toward +Z.
    auto y = [&](f32 x, f32 z) { return -(a * x + c * z); };
    SbcBuilder builder;
    builder.addPart();
    // The corners run so that the cross product of successive edges points up, which makes this a
    // floor and not an overhang.
    builder.addQuad({-300, y(-300, -300), -300}, {-300, y(-300, 300), 300}, {300, y(300, 300), 300},
                    {300, y(300, -300), -300});
    return builder;
}

/// A unit at the origin turned by `quat`, its matrices made as a frame makes them.
struct Unit {
    explicit Unit(const ZeQuaternion& quat = ZeQuaternion::identity()) {
        mUnit.setQuat(quat);
        refresh();
    }
    // The local matrix is made first because the world matrix is built from it; swapped, the world
    // matrix would lag one refresh behind the quaternion.
    void refresh() {
        mUnit.updateLocalMatrix();
        mUnit.updateWorldMatrix();
    }
    // Reads the quaternion and not the world matrix, so the result of a move shows even before
    // refresh.
    ZeVector3 up() const { return quatToMatrix(mUnit.getQuat()).row(1); }
    uCoord mUnit;
};

// A quaternion holds the half angle, hence the 0.5. A positive turn carries Y toward +Z and Z
// downward, which the heading cases further down depend on.
ZeQuaternion turnAboutX(f32 radians) {
    return ZeQuaternion(std::sin(radians * 0.5f), 0.0f, 0.0f, std::cos(radians * 0.5f));
}

f32 degreesBetween(const ZeVector3& a, const ZeVector3& b) { return angleBetween(a, b) / kDegree; }

}  // namespace

TEST(SlopeAdj, theDefaultsThePublishedListAndTheTiltItsProbesReach) {
    cSlopeAdj adj;
    EXPECT_TRUE(adj.mNormal == ZeVector3(0, 1, 0));
    EXPECT_FLOAT_EQ(adj.mRadSpd, kDegree);
    EXPECT_FALSE(adj.mSleep);
    // The limit is not kept as an angle: it is turned into heights from the probe lengths. With no
    // probes set those heights stay 0, and reading the limit back gives 0.
    adj.setRadMax(kPi / 6);
    EXPECT_EQ(adj.mAdjustHeight[0] + adj.mCheckHeight[3], 0.0f) << "no probes yet";
    EXPECT_EQ(adj.getRadMax(), 0.0f);
    ZePropertyList list;
    adj.registerProperties(list);
    const char* names[] = {"mSleep", "mAdjustHeight", "mCheckHeight", "mNormal", "mRadSpd", "mRadMax"};
    // Walks the list from its first entry, so the order of registration is checked along with the
    // names.
    const ZeProperty* entry = list.first();
    for (const char* name : names) {
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_STREQ(entry->getName(), name);
        entry = entry->getNewer();
    }
    ZeProperty* radMax = list.find("mRadMax");
    ASSERT_NE(radMax, nullptr);
    EXPECT_TRUE(radMax->getFlags() & ZeProperty::FlagAccessor);
    EXPECT_EQ(list.find("mAdjustHeight")->getCount(), 4u);

    // A height is the probe's length times the sine of the limit, 100 · sin 30° = 50, and the
    // check height is one and a half times that, 75.
    adj.setup(kProbes, kPi / 6, 2 * kDegree);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_NEAR(adj.mAdjustHeight[i], 50.0f, 1e-4f) << i;
        EXPECT_NEAR(adj.mCheckHeight[i], 75.0f, 1e-4f) << i;
    }
    EXPECT_NEAR(radMax->getF32(), kPi / 6, 1e-6f);
    // Writing through the property recomputes the heights, 100 · sin 90° = 100, and leaves the
    // turning speed from setup alone.
    radMax->setF32(kPi / 2);
    EXPECT_NEAR(adj.mAdjustHeight[2], 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(adj.mRadSpd, 2 * kDegree);

    // A probe 0 of no length reaches no tilt.
    const ZeVector3 flat[4] = {{0, 0, 0}, {-100, 0, 0}, {0, 0, -100}, {100, 0, 0}};
    adj.setup(flat, kPi / 6, kDegree);
    EXPECT_EQ(adj.getRadMax(), 0.0f);

    // The variant is its own class under the root class.
    cSlopeAdjSp sp;
    EXPECT_FALSE(ZeClassInfo::isKindOf(&sp, &cSlopeAdj::sClassRecord));
    EXPECT_EQ(cSlopeAdjSp::sClassRecord.getParent(), &ZeObject::sClassRecord);
    EXPECT_TRUE(ZeClassInfo::isKindOf(&adj, &cSlopeAdj::sClassRecord));
}

TEST(SlopeAdj, onLevelGroundATiltedUnitReturnsUprightOneDegreeAMove) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 300, 0.0f);
    StaticWorld world(builder);
    // Level ground gives the same upright normal with either value of the flag, so both passes
    // share the expected angles.
    for (bool useGround : {true, false}) {
        SCOPED_TRACE(useGround);
        cSlopeAdj adj;
        adj.setup(kProbes, kPi / 6, kDegree);
        Unit unit(turnAboutX(10 * kDegree));
        // Two moves more than the ten needed: move 9 leaves 1 degree, move 10 leaves 0, and moves
        // 11 and 12 show that the turn doesn't overshoot.
        for (u32 move = 1; move <= 12; ++move) {
            adj.move(unit.mUnit, ~0u, useGround);
            unit.refresh();
            const f32 expected = move < 10 ? 10.0f - f32(move) : 0.0f;
            EXPECT_NEAR(degreesBetween(unit.up(), ZeVector3(0, 1, 0)), expected, 1e-3f) << "move " << move;
            EXPECT_TRUE(nearVec(adj.mNormal, ZeVector3(0, 1, 0), 1e-6f));
        }
    }
    // Asleep, the adjuster does nothing.
    cSlopeAdj adj;
    adj.setup(kProbes, kPi / 6, kDegree);
    adj.mSleep = true;
    Unit unit(turnAboutX(10 * kDegree));
    const ZeQuaternion before = unit.mUnit.getQuat();
    adj.move(unit.mUnit, ~0u, true);
    // Comparing x is enough, as a turn about X lives in x and w; one degree less would take x from
    // sin 5° to sin 4.5°.
    EXPECT_EQ(unit.mUnit.getQuat().x, before.x);
}

TEST(SlopeAdj, onARampTheUnitTurnsToTheRampsNormal) {
    const f32 t = std::tan(20 * kDegree);
    StaticWorld world(plane(0.0f, -t));
    const ZeVector3 rampNormal = normalize(ZeVector3(0.0f, 1.0f, -t));
    cSlopeAdj adj;
    // The ramp is 36.4 high under the probe at 100, inside the adjust height of 50, so no probe is
    // clamped.
    adj.setup(kProbes, kPi / 6, 1.5f * kDegree);
    Unit unit;
    u32 moves = 0;
    // The bound of 20 ends the loop if the unit stops turning short of the normal.
    while (moves < 20 && degreesBetween(unit.up(), rampNormal) > 1e-3f) {
        adj.move(unit.mUnit, ~0u, true);
        unit.refresh();
        ++moves;
        EXPECT_TRUE(nearVec(adj.mNormal, rampNormal, 1e-4f)) << "move " << moves;
    }
    EXPECT_LE(degreesBetween(unit.up(), rampNormal), 1e-3f);
    // Thirteen moves make 19.5 degrees and the fourteenth covers the last half degree. The normal
    // is right from the first move; the turn alone takes time.
    EXPECT_EQ(moves, 14u) << "20 degrees at 1.5 a move";

    // A attribute mask the ramp lacks finds no ground: every probe keeps its clamped bottom point.
    adj.move(unit.mUnit, 0x1, true);
    // All four points end at the same −50, so their plane is level although the unit itself still
    // stands tilted.
    EXPECT_TRUE(nearVec(adj.mNormal, ZeVector3(0, 1, 0), 1e-5f));
}

TEST(SlopeAdj, groundPointsPastWallsAndOverHolesAndTheHeadingFrame) {
    // Probe 0's column by case; the other three stand over a floor at 0.
    struct Case {
        const char* name;
        std::vector<std::pair<f32, bool>> faces;  // height, facing down
        ZeVector3 normal;
    };
    // The front falls 50 over 100, which is 26.57 degrees, and the normal leans by half of that,
    // 13.28, because the half spanned by probes 1, 2 and 3 is level. The floor at −20 follows the
    // same rule: 11.31 degrees become 5.66.
    const ZeVector3 clamped(0.0f, 0.97324899f, 0.22975292f);  // ground point (0, -50, 100)
    // One overhang is passed to reach the floor under it, but a second one ends the search. The
    // hole at −70 is within the check height of 75 and past the adjust height of 50, so the point
    // is held at −50.
    const Case cases[] = {
        {"an overhang over nothing", {{10.0f, true}}, clamped},
        {"two overhangs over a floor", {{10.0f, true}, {-10.0f, true}, {-20.0f, false}}, clamped},
        {"an overhang over a floor", {{10.0f, true}, {-20.0f, false}}, {0.0f, 0.99513333f, 0.09853762f}},
        {"a hole deeper than the adjust height", {{-70.0f, false}}, clamped},
        {"nothing at all", {}, clamped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SbcBuilder builder;
        builder.addPart();
        for (const ZeVector3& p : {kProbes[1], kProbes[2], kProbes[3]})
            addFloor(builder, p.x, p.z, 10.0f, 0.0f);
        for (const auto& [y, down] : c.faces)
            addFloor(builder, 0.0f, 100.0f, 10.0f, y, down);
        StaticWorld world(builder);
        cSlopeAdj adj;
        adj.setup(kProbes, kPi / 6, kDegree);
        Unit unit;
        adj.move(unit.mUnit, ~0u, true);
        EXPECT_TRUE(nearVec(adj.mNormal, c.normal, 1e-5f))
            << adj.mNormal.x << " " << adj.mNormal.y << " " << adj.mNormal.z;
    }

    // The heading frame keeps the heading only: a unit facing straight up takes it from its Y row. The
    // probes are lopsided and the ground is flat tiles but for a deep one under +Z 100.
    const ZeVector3 lopsided[4] = {{0, 0, 100}, {-100, 0, 0}, {0, 0, -50}, {100, 0, 0}};
    // Facing +Z, probe 0 is over the deep tile and the normal leans. Facing −Z, probe 0 is at Z
    // −100 and probe 2 at Z +50, both on flat tiles, so an upright normal proves the heading was
    // reversed.
    SbcBuilder builder;
    builder.addPart();
    for (const ZeVector3& p : {ZeVector3(-100, 0, 0), ZeVector3(100, 0, 0), ZeVector3(0, 0, -100),
                               ZeVector3(0, 0, -50), ZeVector3(0, 0, 50)})
        addFloor(builder, p.x, p.z, 5.0f, 0.0f);
    addFloor(builder, 0.0f, 100.0f, 5.0f, -70.0f);
    StaticWorld world(builder);
    auto normalFacing = [&](const ZeQuaternion& quat) {
        cSlopeAdj adj;
        adj.setup(lopsided, kPi / 6, kDegree);
        Unit unit(quat);
        adj.move(unit.mUnit, ~0u, true);
        return adj.mNormal;
    };
    const ZeVector3 up(0.0f, 1.0f, 0.0f);
    const ZeVector3 forward = normalFacing(ZeQuaternion::identity());
    EXPECT_GT(forward.z, 0.1f) << "probe 0 over the deep tile";
    // Had the pitch stayed in the frame, probe 0 would reach only 100 · cos 60° = 50 along Z, land
    // on the flat tile there and lose the lean.
    EXPECT_TRUE(nearVec(normalFacing(turnAboutX(-60 * kDegree)), forward, 1e-5f)) << "no pitch in the frame";
    EXPECT_TRUE(nearVec(normalFacing(ZeQuaternion(0.0f, 1.0f, 0.0f, 0.0f)), up, 1e-5f)) << "facing -Z";
    EXPECT_TRUE(nearVec(normalFacing(turnAboutX(-kPi / 2)), up, 1e-5f)) << "Z up and Y toward -Z: heading -Z";
    EXPECT_TRUE(nearVec(normalFacing(turnAboutX(kPi / 2)), forward, 1e-5f)) << "Z down and Y toward +Z";
}

TEST(SlopeAdj, theLimitedMoveDampsTheTiltAboutEachAxis) {
    StaticWorld world(plane(0.2f, -0.3f));
    const ZeVector3 groundNormal = normalize(ZeVector3(0.2f, 1.0f, -0.3f));
    // The factors don't simply scale the two slopes: in the last row x/y falls from 0.2 to about
    // 0.098 and z/y from −0.3 to about −0.075, so the expected vector is fixed as a whole.
    const struct {
        f32 sideways, forward;
        ZeVector3 normal;
    } cases[] = {
        {1.0f, 1.0f, groundNormal},
        {0.0f, 0.0f, {0.0f, 1.0f, 0.0f}},
        {0.5f, 1.0f, {0.09763734f, 0.99246617f, -0.07401251f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sideways << " " << c.forward);
        cSlopeAdjSp adj;
        adj.setup(kProbes, kPi / 6, kDegree);
        Unit unit;
        adj.moveLimited(unit.mUnit, c.sideways, c.forward, ~0u, true);
        EXPECT_TRUE(nearVec(adj.mNormal, c.normal, 1e-4f))
            << adj.mNormal.x << " " << adj.mNormal.y << " " << adj.mNormal.z;
        // The unit turns toward that normal by one degree.
        EXPECT_NEAR(
            degreesBetween(unit.mUnit.getWorldMatrix(-1)->row(1), quatToMatrix(unit.mUnit.getQuat()).row(1)),
            c.normal.y > 0.99999f ? 0.0f : 1.0f, 1e-3f);
    }
    // a = b = 1 is the plain move.
    cSlopeAdj plain;
    plain.setup(kProbes, kPi / 6, kDegree);
    Unit unit;
    plain.move(unit.mUnit, ~0u, true);
    EXPECT_TRUE(nearVec(plain.mNormal, groundNormal, 1e-4f));
}
