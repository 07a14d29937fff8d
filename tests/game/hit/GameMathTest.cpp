/*
 * Checks vector, plane, quaternion, frame and curve helpers against tables worked by hand, and
 * checks related forms of one helper against each other. Small oracles come first: they measure a
 * quaternion's length and angle, read its facing from the matrix, and test that a matrix is a
 * proper rotation. A seeded source of draws then feeds the property test, which compares vector,
 * quaternion, radian and 12-bit forms over the same inputs. Matrix rows 0 to 2 hold the X, Y and Z
 * axes and row 3 the translation, so checks on turns mostly read one row. The tests keep no state
 * in common and may run in any order.
 */
#include "GameMath.h"
#include "GameShared.h"
#include "VelderTreeTestSupport.h"
#include "ZeAngle.h"
#include "ZeRandom.h"
#include "ZeShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A quarter turn in radians, π/2 as a float; the 12-bit tables write the same turn as 1024.
constexpr f32 kQuarter = 1.5707964f;

/// The quaternion of a turn by `angle` about the world Y axis (a yaw: +Z turns toward +X).
ZeQuaternion yawQuat(f32 angle) { return {0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f)}; }

// Compared with 1 after turns, because a product of quaternions that drifts from unit length would
// no longer give a pure rotation matrix.
f32 quatLength(const ZeQuaternion& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

/// The angle of the turn a unit quaternion makes, 0..π.
f32 turnAngle(const ZeQuaternion& r) {
    // The absolute value of w folds q and −q, which are the same rotation, onto one angle. The arc
    // tangent of both parts also stays accurate for tiny turns, where an arc cosine of w near 1
    // would not. For a quarter turn both parts are 0.7071, so the arc tangent is π/4 and the
    // result π/2.
    return 2.0f * std::atan2(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), std::fabs(r.w));
}

// Row 2 is the image of +Z, so this is the direction in which an object with this rotation looks.
ZeVector3 facing(const ZeQuaternion& q) { return quatToMatrix(q).row(2); }

// Returns an AssertionResult so that a failed EXPECT_TRUE names the offending row or pair. The
// first three rows are examined, including their w; row 3 is left to the caller.
testing::AssertionResult orthonormal(const ZeMatrix& m) {
    for (u32 i = 0; i < 3; ++i) {
        if (std::fabs(length(m.row(i)) - 1.0f) > 1e-5f || m.m[i][3] != 0.0f)
            return testing::AssertionFailure() << "row " << i << " is not a unit axis with w 0";
        // The step (i + 1) % 3 visits the pairs 0-1, 1-2 and 2-0, which covers the three axes
        // without repeating a pair.
        if (std::fabs(dot(m.row(i), m.row((i + 1) % 3))) > 1e-5f)
            return testing::AssertionFailure() << "rows " << i << " and " << (i + 1) % 3 << " are not square";
    }
    // Unit, square rows could still form a mirrored frame; X × Y = Z rules that out by fixing the
    // handedness.
    if (!nearVector(cross(m.row(0), m.row(1)), m.row(2), 1e-5f))
        return testing::AssertionFailure() << "X × Y is not Z";
    return testing::AssertionSuccess();
}

/// A fixed-seed table of unit quaternions, points and angles.
struct Draws {
    explicit Draws(u32 seed) : mRandom(seed) {}
    f32 unit() { return mRandom.nextFloat(); }
    // Maps a unit draw linearly: 0 gives lo, 1 gives hi, and 0.5 the middle.
    f32 range(f32 lo, f32 hi) { return lo + (hi - lo) * unit(); }
    // The braces matter: elements of a braced list are evaluated left to right, so x, y and z take
    // their draws in a fixed order on any compiler.
    ZeVector3 point() { return {range(-50, 50), range(-50, 50), range(-50, 50)}; }
    // Draws four components and rejects a quaternion shorter than 0.1 before normalising, since
    // dividing by a length near 0 would magnify rounding or fail outright.
    ZeQuaternion quat() {
        ZeQuaternion q;
        do
            q = {range(-1, 1), range(-1, 1), range(-1, 1), range(-1, 1)};
        while (quatLength(q) < 0.1f);
        return normalize(q);
    }
    // The one generator behind every draw. Adding or removing a draw shifts all later values for
    // that seed, so a changed test may meet quite different inputs.
    ZeRandom mRandom;
};

}  // namespace

// The parameter is the projection (p − a)·(b − a) / |b − a|², left unclamped, while the closest
// point clamps it to 0..1. For the point (5, 1, 0) it is 4·2 / 4 = 2, yet the closest point is b.
TEST(GameMath, segmentParametersRunPastTheEndsWhileClosestPointsStayOnTheSegment) {
    const ZeVector3 a(1, 0, 0), b(3, 0, 0);
    const struct {
        ZeVector3 mPoint;
        f32 mParam;
        ZeVector3 mClosest;
    } cases[] = {
        {{5, 1, 0}, 2.0f, b},           // beyond b
        {{-1, 0, 2}, -1.0f, a},         // before a
        {{2, 7, -3}, 0.5f, {2, 0, 0}},  // beside the middle
        {{3, 0, 0}, 1.0f, b},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(getSegmentParam(c.mPoint, a, b), c.mParam);
        ZeVector3 out;
        closestPointOnSegment(out, c.mPoint, a, b);
        EXPECT_TRUE(nearVector(out, c.mClosest, 1e-6f)) << c.mParam;
    }
    // A segment no longer than the square root of epsilon has parameter 0 and its closest point is a.
    const ZeVector3 c(1.0001f, 0, 0);
    // The segment is about 1e-4 long, so its squared length is about 1e-8. Without the cutoff the
    // division would give a parameter near 80000 for this point.
    EXPECT_EQ(getSegmentParam(ZeVector3(9, 9, 9), a, c), 0.0f);
    ZeVector3 out;
    // Passing a for both ends makes the length exactly 0, the case that would otherwise divide by
    // zero. The result must equal a bit for bit, hence the comparison with ==.
    closestPointOnSegment(out, ZeVector3(9, 9, 9), a, a);
    EXPECT_TRUE(out == a);
}

TEST(GameMath, planeProjectionsAndIntersectionsFollowThePlaneAsGiven) {
    // Planes satisfy n·p + dist = 0, so the plane at height 1 has a dist of −1. The components not
    // set here are expected to start at 0.
    ZePlane floor;  // y = 1
    floor.ny = 1.0f;
    floor.dist = -1.0f;
    ZePlane scaled;  // 2y − 2 = 0: the same plane, its normal not normalised
    scaled.ny = 2.0f;
    scaled.dist = -2.0f;
    ZeVector3 out;
    projectOnPlane(out, floor, ZeVector3(3, 4, 5));
    EXPECT_TRUE(nearVector(out, ZeVector3(3, 1, 5)));
    // The raw normal enters twice: n·p + d is 2·5 − 2 = 8, and p − 8n has y = 5 − 16 = −11 rather
    // than 1. Callers must pass a unit normal to get a point on the plane.
    projectOnPlane(out, scaled, ZeVector3(1, 5, 1));
    EXPECT_TRUE(nearVector(out, ZeVector3(1, -11, 1))) << "p − n(n·p + d) with the raw normal";
    EXPECT_EQ(planeDistance(floor, ZeVector3(3, 4, 5)), 3.0f);
    // The distance is signed: it is negative on the side away from the normal.
    EXPECT_EQ(planeDistance(floor, ZeVector3(3, -1, 5)), -2.0f);
    EXPECT_EQ(planeDistance(scaled, ZeVector3(1, 5, 1)), 8.0f) << "a x + b y + c z + d with the raw normal";

    const struct {
        const char* mWhat;
        ZeVector3 mP0, mP1;
        bool mHit;
        ZeVector3 mPoint;
    } segments[] = {
        {"crossing", {0, 3, 0}, {0, -1, 0}, true, {0, 1, 0}},
        {"slanted", {0, 0, 0}, {2, 2, 0}, true, {1, 1, 0}},
        {"short of the plane: the line's point", {4, 5, 0}, {4, 3, 0}, true, {4, 1, 0}},
        {"along the plane", {0, 2, 0}, {5, 2, 1}, false, {}},
        {"a single point", {0, 2, 0}, {0, 2, 0}, false, {}},
    };
    for (const auto& c : segments) {
        SCOPED_TRACE(c.mWhat);
        // The sevens are a marker: when no point is found, the output must still hold them, so a
        // caller's earlier value survives a miss.
        ZeVector3 hit(7, 7, 7);
        EXPECT_EQ(intersectSegmentPlane(hit, floor, c.mP0, c.mP1), c.mHit);
        EXPECT_TRUE(nearVector(hit, c.mHit ? c.mPoint : ZeVector3(7, 7, 7)));
    }
    ZeVector3 beyond;
    // From y = 5 to y = 3 the plane at y = 1 lies at parameter (1 − 5) / (3 − 5) = 2. The function
    // still returns true, because it intersects the whole line through the two points.
    ASSERT_TRUE(intersectSegmentPlane(beyond, floor, ZeVector3(4, 5, 0), ZeVector3(4, 3, 0)));
    EXPECT_GT(getSegmentParam(beyond, ZeVector3(4, 5, 0), ZeVector3(4, 3, 0)), 1.0f)
        << "callers find a point off the segment by its parameter";

    const struct {
        const char* mWhat;
        ZeVector3 mOrigin, mDirection;
        bool mHit;
        ZeVector3 mPoint;
    } rays[] = {
        {"ahead", {2, 5, 2}, {0, -3, 0}, true, {2, 1, 2}},
        {"behind the origin", {2, 5, 2}, {0, 10, 0}, true, {2, 1, 2}},
        {"slanted", {0, 3, 0}, {1, -1, 0}, true, {2, 1, 0}},
        {"parallel", {0, 3, 0}, {1, 0, 0}, false, {}},
        {"no direction", {0, 3, 0}, {0, 0, 0}, false, {}},
    };
    for (const auto& c : rays) {
        SCOPED_TRACE(c.mWhat);
        ZeVector3 hit(7, 7, 7);
        // The unnormalised plane is used on purpose, since the scale of its normal cancels. For
        // the origin (2, 5, 2) and direction (0, 10, 0) the parameter is −8 / 20 = −0.4, which
        // gives y = 1; negative parameters count as hits.
        EXPECT_EQ(intersectRayPlane(hit, scaled, c.mOrigin, c.mDirection), c.mHit);
        // On a miss nothing is checked about the output, unlike in the segment loop.
        if (c.mHit) {
            EXPECT_TRUE(nearVector(hit, c.mPoint));
        }
    }
}

TEST(GameMath, aPlaneFromANormalAndAPointNormalisesOnlyARealNormal) {
    const struct {
        ZeVector3 mNormal, mPoint;
        ZePlane mPlane;
    } cases[] = {
        {{0, 2, 0}, {1, 3, 1}, {0, 1, 0, -3}},
        {{3, 0, 4}, {1, 1, 1}, {0.6f, 0, 0.8f, -1.4f}},
        {{1e-8f, 0, 0}, {5, 5, 5}, {1e-8f, 0, 0, -5e-8f}},  // degenerate: used as it is
    };
    for (const auto& c : cases) {
        ZePlane plane;
        // Comparing addresses shows that the function returns a reference to its output argument,
        // not to a copy.
        EXPECT_EQ(&planeFromNormalPoint(plane, c.mNormal, c.mPoint), &plane);
        EXPECT_NEAR(plane.nx, c.mPlane.nx, 1e-6f);
        EXPECT_NEAR(plane.ny, c.mPlane.ny, 1e-6f);
        EXPECT_NEAR(plane.nz, c.mPlane.nz, 1e-6f);
        EXPECT_NEAR(plane.dist, c.mPlane.dist, 1e-6f);
    }
}

TEST(GameMath, reflectionsAndAnglesBetweenVectors) {
    const struct {
        ZeVector3 mV, mN;
        f32 mScale;
        ZeVector3 mExpected;
    } reflections[] = {
        {{1, -1, 0}, {0, 2, 0}, 1.0f, {1, 1, 0}},
        {{1, -1, 0}, {0, 1, 0}, 0.5f, {0.5f, 0.5f, 0}},
        {{1, 1, 0}, {0, 1, 0}, 1.0f, {1, 3, 0}},  // the size of v·n pushes along n either way
        {{0, 0, -4}, {0, 0, 3}, 0.25f, {0, 0, 1}},
    };
    // The table follows (v + 2|v·n|n) · scale with n normalised first. For (0, 0, −4) and the
    // normal (0, 0, 3), |v·n| is 4, so z becomes −4 + 8 = 4, and the scale of 0.25 makes it 1.
    for (const auto& c : reflections) {
        ZeVector3 out;
        reflectVector(out, c.mV, c.mN, c.mScale);
        EXPECT_TRUE(nearVector(out, c.mExpected));
    }
    const struct {
        ZeVector3 mA, mB;
        f32 mAngle;
    } angles[] =
        {
            {{1, 0, 0}, {3, 0, 0}, 0.0f},     {{1, 0, 0}, {-2, 0, 0}, kPi},
            {{0, 0, 5}, {0, 2, 0}, kQuarter}, {{1, 0, 0}, {1, 1, 0}, kPi / 4},
            {{0, 0, 1}, {0, 0, 0}, kQuarter},  // a zero vector stays unnormalised: a dot of 0
        };
    // Lengths drop out, so (1, 0, 0) and (3, 0, 0) are at angle 0. The zero vector gives a dot
    // product of 0, whose arc cosine is a quarter turn and not NaN.
    for (const auto& c : angles)
        EXPECT_NEAR(angleBetween(c.mA, c.mB), c.mAngle, 1e-6f);
    EXPECT_NEAR(tangent(kPi / 4), 1.0f, 1e-6f);
    EXPECT_NEAR(tangent(-kPi / 3), -std::sqrt(3.0f), 1e-5f);
}

// A full turn is 4096 units. The gap is the unsigned size, 0 to 2048, and the difference adds a
// sign, positive for a yaw from +Z toward +X. Height is ignored, and fractions are cut off: sixty
// degrees is 682.67 units and gives 682.
TEST(GameMath, yawGapsAndSignedDifferencesInTwelveBitUnits) {
    const ZeQuaternion ahead = ZeQuaternion::identity();  // facing +Z
    // An origin away from zero makes the functions subtract it. The offset of 1e-5 is still about
    // ten float steps next to x = 10, so the target keeps its side after the addition.
    const ZeVector3 origin(10, 3, -4);
    const struct {
        const char* mWhat;
        ZeQuaternion mQuat;
        ZeVector3 mOffset;  // target − origin
        u32 mGap;
        s32 mDiff;
    } cases[] = {
        {"straight ahead", ahead, {0, 5, 8}, 0, 0},
        {"a quarter toward +X", ahead, {3, 0, 0}, 1024, 1024},
        {"a quarter toward −X", ahead, {-3, -9, 0}, 1024, -1024},
        {"straight behind", ahead, {0, 0, -6}, 2048, 2048},
        {"behind, a hair toward −X", ahead, {-1e-5f, 0, -1}, 2048, -2048},
        {"behind, a hair toward +X", ahead, {1e-5f, 0, -1}, 2048, 2048},
        {"straight above: degenerate direction", ahead, {0, 4, 0}, 0, 0},
        {"facing straight down: degenerate facing",
         ZeQuaternion(std::sin(kQuarter / 2), 0, 0, std::cos(kQuarter / 2)),
         {3, 0, 0},
         0,
         0},
        {"turned half round, target behind it along +Z", ZeQuaternion(0, 1, 0, 0), {0, 0, 2}, 2048, 2048},
        {"turned half round, target along +X", ZeQuaternion(0, 1, 0, 0), {3, 0, 0}, 1024, -1024},
        {"sixty degrees", ahead, {std::sin(1.0471976f), 0, std::cos(1.0471976f)}, 682, 682},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        EXPECT_EQ(getYawGap(c.mQuat, origin, origin + c.mOffset), c.mGap);
        EXPECT_EQ(getYawDiff(c.mQuat, origin, origin + c.mOffset), c.mDiff);
    }
    const struct {
        const char* mWhat;
        ZeVector3 mDirection;
        s32 mYaw;
    } reverse[] = {
        {"away toward +X: a quarter in the negative sense", {1, 0, 0}, 3072},
        {"away toward −X", {-2, 5, 0}, 1024},
        {"coming from behind: aligned", {0, 0, -1}, 0},
        {"coming from ahead", {0, 0, 1}, 2048},
        {"vertical", {0, -1, 0}, 0},
    };
    // This yaw runs from the facing to the opposite of the direction, and is wrapped into a
    // positive range instead of signed. For a direction of +X the reverse is −X, which is −1024
    // and so 4096 − 1024 = 3072.
    for (const auto& c : reverse)
        EXPECT_EQ(getYawToReverseDir(ahead, c.mDirection), c.mYaw) << c.mWhat;
}

TEST(GameMath, worldTurnsApplyAfterTheQuaternionsOwnRotation) {
    const struct {
        const char* mWhat;
        // The lambdas capture nothing, so they convert to a plain function pointer and each row
        // can carry its own turn.
        void (*mTurn)(ZeQuaternion&);
        // The axis to read afterwards. It has to be one that the turn moves, or for the combined
        // turns one that tells the two orders of multiplication apart.
        u32 mRow;
        ZeVector3 mExpected;
    } cases[] = {
        {"Y quarter: Z to X", [](ZeQuaternion& q) { rotateQuatY(q, kQuarter); }, 2, {1, 0, 0}},
        {"X quarter: Z to −Y", [](ZeQuaternion& q) { rotateQuatX(q, kQuarter); }, 2, {0, -1, 0}},
        {"Z quarter: X to Y", [](ZeQuaternion& q) { rotateQuatZ(q, kQuarter); }, 0, {0, 1, 0}},
        {"Y12 1024", [](ZeQuaternion& q) { rotateQuatY12(q, 1024); }, 2, {1, 0, 0}},
        {"X12 −1024: Z to Y", [](ZeQuaternion& q) { rotateQuatX12(q, -1024); }, 2, {0, 1, 0}},
        {"Z12 2048: X to −X", [](ZeQuaternion& q) { rotateQuatZ12(q, 2048); }, 0, {-1, 0, 0}},
        // After a Y quarter the Z axis lies along world X, which a world X turn leaves where it is.
        {"Y then X",
         [](ZeQuaternion& q) {
             rotateQuatY(q, kQuarter);
             // Were this turn made in the quaternion's own frame, the Z axis would end at −Y
             // instead of staying on world X.
             rotateQuatX(q, kQuarter);
         },
         2,
         {1, 0, 0}},
        {"Y then X: Y axis",
         [](ZeQuaternion& q) {
             // The Y turn leaves the Y axis in place, and the world X turn then carries it to +Z.
             // Together with the previous row this pins two axes, and so the whole rotation.
             rotateQuatY(q, kQuarter);
             rotateQuatX(q, kQuarter);
         },
         1,
         {0, 0, 1}},
    };
    for (const auto& c : cases) {
        ZeQuaternion q = ZeQuaternion::identity();
        c.mTurn(q);
        EXPECT_TRUE(nearVector(quatToMatrix(q).row(c.mRow), c.mExpected, 1e-5f)) << c.mWhat;
        EXPECT_NEAR(quatLength(q), 1.0f, 1e-6f) << c.mWhat;
    }
}

// With a angle of a, the new x is x·cos a + z·sin a and the new z is z·cos a − x·sin a. A quarter
// turn takes (1, 5, 0) to (0, 5, −1).
TEST(GameMath, vectorYawTurnsMatchTheQuaternionTurnAndKeepTheHeight) {
    const struct {
        f32 mAngle;
        ZeVector3 mV;
        ZeVector3 mExpected;
    } cases[] = {
        {kQuarter, {0, 0, 1}, {1, 0, 0}},      // +Z toward +X
        {kQuarter, {1, 5, 0}, {0, 5, -1}},     // the height stays
        {-kQuarter, {0, -2, 3}, {-3, -2, 0}},  // a negative turn goes the other way
        {2.0f * kQuarter, {2, 1, -4}, {-2, 1, 4}}, {0.0f, {7, -3, 2}, {7, -3, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(nearVector(turnVecY(c.mV, c.mAngle), c.mExpected, 1e-5f)) << c.mAngle;
        ZeQuaternion q = ZeQuaternion::identity();
        rotateQuatY(q, c.mAngle);
        // Ties the direct vector turn to the quaternion one, so a change of sign convention in
        // either of them shows up here.
        EXPECT_TRUE(nearVector(turnVecY(c.mV, c.mAngle), transformVector(c.mV, quatToMatrix(q)), 1e-5f))
            << c.mAngle;
    }
}

// The frame turns the line's direction onto +X, after which the distance is the x of the turned
// offset. For the diagonal line, (60, 0, 80) measures 60·0.6 + 80·0.8 = 100. Height does not
// count, as the offset (0, 50, 300) along +Z shows.
TEST(GameMath, aFlatFrameMeasuresDistancesAlongItsLineAndKeepsTheIdentityBackward) {
    const struct {
        const char* mWhat;
        ZeVector3 mU;
        ZeVector3 mPoint;  // from the start
        f32 mAlong;
    } cases[] = {
        {"+Z", {0, 0, 1}, {0, 50, 300}, 300.0f},
        {"+X", {1, 0, 0}, {-200, 0, 40}, -200.0f},
        {"diagonal", {0.6f, 0, 0.8f}, {60, 0, 80}, 100.0f},
        {"across the line", {0, 0, 1}, {500, 0, 0}, 0.0f},
        // Within 0.999 of −X no turn is made: the distance is along +X.
        {"−X", {-1, 0, 0}, {-300, 0, 0}, -300.0f},
    };
    const ZeVector3 start(1000.0f, -20.0f, 500.0f);
    for (const auto& c : cases) {
        const ZeMatrix frame = flatTurnOntoX(c.mU);
        EXPECT_NEAR(distanceAlongX(frame, start, start + c.mPoint), c.mAlong, 1e-3f) << c.mWhat;
        // The start itself must measure 0, which holds only if the start is subtracted before the
        // turn.
        EXPECT_FLOAT_EQ(distanceAlongX(frame, start, start), 0.0f) << c.mWhat;
    }
    EXPECT_TRUE(nearVector(transformVector({0, 0, 1}, flatTurnOntoX({0, 0, 1})), {1, 0, 0}, 1e-6f));
}

// The curve is h = a·g² + b·g, so it passes through the start by construction and two more points
// fix it. Through (500, 250) and (1000, 0) it gives a = −0.001 and b = 1. The determinant
// gM·gT·(gM − gT) vanishes for equal distances or a distance of 0.
TEST(GameMath, aParabolaFitsThroughItsTwoPointsOrFallsBackToTheDefault) {
    const struct {
        f32 mGM, mHM, mGT, mHT;
    } fits[] = {{500, 250, 1000, 0}, {200, 100, 1000, -300}, {-400, 50, -800, 20}};
    for (const auto& c : fits) {
        f32 a = 0.0f, b = 0.0f;
        fitParabola(c.mGM, c.mHM, c.mGT, c.mHT, a, b);
        EXPECT_NEAR(a * c.mGM * c.mGM + b * c.mGM, c.mHM, 0.05f) << c.mGM << " " << c.mGT;
        EXPECT_NEAR(a * c.mGT * c.mGT + b * c.mGT, c.mHT, 0.05f) << c.mGM << " " << c.mGT;
    }
    // Points at one distance, or at the start, fix no parabola.
    for (const auto& [gM, gT] :
         {std::pair{300.0f, 300.0f}, std::pair{0.0f, 500.0f}, std::pair{400.0f, 0.0f}}) {
        f32 a = 0.0f, b = 0.0f;
        fitParabola(gM, 10.0f, gT, 20.0f, a, b);
        // Exact comparison fits here, because the fallback hands out the constants themselves and
        // computes nothing.
        EXPECT_EQ(a, kParabolaDefaultA) << gM << " " << gT;
        EXPECT_EQ(b, kParabolaDefaultB) << gM << " " << gT;
    }
}

TEST(GameMath, theShortestArcLeavesEqualDirectionsAndTurnsOppositeOnesAboutTheAuxiliaryAxis) {
    Draws draws(17);
    const ZeQuaternion q = draws.quat();
    for (const ZeVector3& from : {ZeVector3(0, 0, 1), ZeVector3(1, 0, 0), ZeVector3(0.6f, 0.8f, 0)}) {
        ZeQuaternion same = q;
        // Tripling the target checks that lengths are ignored. A turn of 0 counts as fitted, so
        // the result is true even though nothing moves.
        EXPECT_TRUE(rotateQuatTowards(same, from, from * 3.0f, 0.5f));
        EXPECT_NEAR(same.x, q.x, 1e-6f);
        EXPECT_NEAR(same.y, q.y, 1e-6f);
        EXPECT_NEAR(same.z, q.z, 1e-6f);
        EXPECT_NEAR(same.w, q.w, 1e-6f);
    }
    const struct {
        const char* mWhat;
        ZeVector3 mFrom;
        ZeVector3 mAxis;  // normalise(from × h)
    } cases[] = {
        {"from along x: h = Y", {1, 0, 0}, {0, 0, 1}},
        {"from along y: h = X", {0, 1, 0}, {0, 0, -1}},
        {"from along z: h = X", {0, 0, 1}, {0, 1, 0}},
        {"from without a small x or y: h = Z", {0.6f, 0.8f, 0}, {0.8f, -0.6f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        ZeQuaternion r = ZeQuaternion::identity();
        // Opposite directions have a zero cross product, so the axis comes from the auxiliary
        // vector h. The half turn exceeds the maximum of a quarter, so the call turns by the
        // maximum and returns false.
        EXPECT_FALSE(rotateQuatTowards(r, c.mFrom, -c.mFrom, kQuarter));
        EXPECT_NEAR(turnAngle(r), kQuarter, 1e-5f);
        const f32 s = std::sin(kQuarter / 2);
        // The start is the identity, so r is the turn itself: its vector part is the axis times
        // the sine of half the angle.
        EXPECT_TRUE(nearVector(ZeVector3(r.x, r.y, r.z), c.mAxis * s, 1e-5f));
        ZeVector3 v = c.mFrom;
        EXPECT_FALSE(rotateVecTowards(v, c.mFrom, -c.mFrom, kQuarter));
        EXPECT_TRUE(nearVector(v, cross(c.mAxis, c.mFrom), 1e-5f)) << "a quarter about the axis";
        ZeQuaternion whole = ZeQuaternion::identity();
        // A maximum of 4 is more than π, so the half turn is completed and reported as fitted.
        EXPECT_TRUE(rotateQuatTowards(whole, c.mFrom, -c.mFrom, 4.0f));
        EXPECT_TRUE(nearVector(transformVector(c.mFrom, quatToMatrix(whole)), -c.mFrom, 1e-5f));
    }
}

// Both vectors are first projected onto the plane square to the axis: about Y, (0, 5, 1) counts as
// +Z and (3, −2, 0) as +X. The limited row stops at π/3 of the quarter turn, at (sin 60°, 0, cos
// 60°). Reversing the axis reverses the sense as well, so the turn in space is the same.
TEST(GameMath, turnsAboutAnAxisCarryTheProjectionOfFromTowardTo) {
    const struct {
        const char* mWhat;
        ZeVector3 mAxis, mFrom, mTo;
        f32 mMaximum;
        bool mFitted;
        ZeVector3 mVector, mExpected;
    } cases[] = {
        {"about Y, Z toward X", {0, 2, 0}, {0, 0, 1}, {1, 0, 0}, 4.0f, true, {0, 0, 1}, {1, 0, 0}},
        {"about Y, Z toward −X", {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, 4.0f, true, {0, 0, 1}, {-1, 0, 0}},
        {"projected: tilted vectors", {0, 1, 0}, {0, 5, 1}, {3, -2, 0}, 4.0f, true, {0, 0, 1}, {1, 0, 0}},
        {"limited to a sixth of a turn",
         {0, 1, 0},
         {0, 0, 1},
         {1, 0, 0},
         1.0471976f,
         false,
         {0, 0, 1},
         {0.8660254f, 0, 0.5f}},
        {"about −Y the same turn", {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, 4.0f, true, {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        ZeVector3 v = c.mVector;
        EXPECT_EQ(rotateVecAboutAxisTowards(v, c.mAxis, c.mFrom, c.mTo, c.mMaximum), c.mFitted);
        EXPECT_TRUE(nearVector(v, c.mExpected, 1e-5f));
        ZeQuaternion q = ZeQuaternion::identity();
        EXPECT_EQ(rotateQuatAboutAxisTowards(q, c.mAxis, c.mFrom, c.mTo, c.mMaximum), c.mFitted);
        // Each row's vector is +Z, the axis that facing reads, so one expected value serves both
        // the vector and the quaternion form.
        EXPECT_TRUE(nearVector(facing(q), c.mExpected, 1e-5f));
    }
    // A projection onto the axis itself is degenerate: false and nothing changes.
    ZeQuaternion q = yawQuat(0.3f);
    // Kept for an exact comparison: the degenerate call must return before it touches or
    // renormalises the quaternion.
    const ZeQuaternion before = q;
    EXPECT_FALSE(
        rotateQuatAboutAxisTowards(q, ZeVector3(0, 1, 0), ZeVector3(0, 3, 0), ZeVector3(1, 0, 0), 1.0f));
    EXPECT_TRUE(q.x == before.x && q.y == before.y && q.z == before.z && q.w == before.w);
    ZeVector3 v(1, 2, 3);
    EXPECT_FALSE(
        rotateVecAboutAxisTowards(v, ZeVector3(0, 1, 0), ZeVector3(1, 0, 0), ZeVector3(0, -2, 0), 1.0f));
    EXPECT_TRUE(v == ZeVector3(1, 2, 3));
}

TEST(GameMath, turningPropertiesOverARandomTable) {
    Draws draws(108);
    for (u32 i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const ZeQuaternion q = draws.quat();
        // A pure yaw, whose own Y axis is world Y, so the flat angle computed below is exactly the
        // turn it needs. The general q is tilted and does not have that property.
        const ZeQuaternion upright = yawQuat(draws.range(-kPi, kPi));
        const ZeVector3 origin = draws.point();
        const ZeVector3 target = draws.point();
        const ZeVector3 from = draws.point(), to = draws.point(), axis = draws.point(), v = draws.point();
        const f32 maximum = draws.range(0.01f, 3.0f);

        // The yaw turn faces the target when it may turn far enough, else it turns by exactly the maximum.
        ZeVector3 flatFacing = facing(upright), flatTarget = target - origin;
        // The angle is measured in the horizontal plane, as the yaw turn measures it, so both
        // heights are dropped first.
        flatFacing.y = flatTarget.y = 0.0f;
        const f32 angle = angleBetween(flatFacing, flatTarget);
        ZeQuaternion turned = upright;
        EXPECT_TRUE(turnQuatYawToward(turned, origin, target, angle + 0.01f, 0.0f));
        EXPECT_NEAR(quatLength(turned), 1.0f, 1e-5f);
        // One unit of slack allows for rounding in the arc cosine and in the conversion to whole
        // units.
        EXPECT_LE(getYawGap(turned, origin, target), 1u);
        if (angle > 0.01f) {
            for (const bool isUpright : {true, false}) {
                const ZeQuaternion start = isUpright ? upright : q;
                ZeQuaternion cut = start;
                // Half the needed angle must fall short for the upright start. For a tilted one
                // the turn is measured in its own frame and may fit, so only the amount of an
                // unfitted turn is checked.
                const bool fitted = turnQuatYawToward(cut, origin, target, angle * 0.5f, 0.0f);
                if (isUpright) {
                    EXPECT_FALSE(fitted);
                }
                EXPECT_NEAR(quatLength(cut), 1.0f, 1e-5f);
                // Since cut = r · start and the conjugate of a unit quaternion is its inverse,
                // this isolates the turn that was added.
                const ZeQuaternion r = cut * conjugate(start);
                if (!fitted) {
                    EXPECT_NEAR(turnAngle(r), angle * 0.5f, 1e-5f);
                }
                // The turn is about the quaternion's own Y axis.
                if (turnAngle(r) > 1e-3f) {
                    // The axis is meaningful only for a turn of some size, hence the condition
                    // above. Its sign follows the sense of the turn, so the dot product is
                    // compared by absolute value.
                    const ZeVector3 turnAxis = normalize(ZeVector3(r.x, r.y, r.z));
                    EXPECT_NEAR(std::fabs(dot(turnAxis, quatToMatrix(start).row(1))), 1.0f, 1e-4f);
                }
            }
        }

        // The 12-bit form is the radian form after conversion.
        const s32 max12 = s32(draws.range(1, 2048));
        const s32 offset12 = s32(draws.range(-2048, 2048));
        ZeQuaternion units = q, radians = q;
        EXPECT_EQ(turnQuatYawToward12(units, origin, target, max12, offset12),
                  turnQuatYawToward(radians, origin, target, f32(max12) * kZeAngleStep,
                                    f32(offset12) * kZeAngleStep));
        // Exact equality is required: both calls should do the same arithmetic on the same
        // radians, with no second rounding path.
        EXPECT_TRUE(units.x == radians.x && units.y == radians.y && units.z == radians.z &&
                    units.w == radians.w);

        ZeQuaternion pitched = q;
        turnQuatPitchToward(pitched, origin, target, maximum, 0.0f);
        EXPECT_NEAR(quatLength(pitched), 1.0f, 1e-5f);

        // The vector forms rotate by the quaternion forms' turn r = q'·q⁻¹.
        ZeQuaternion arc = q;
        const bool arcFitted = rotateQuatTowards(arc, from, to, maximum);
        EXPECT_NEAR(quatLength(arc), 1.0f, 1e-5f);
        ZeVector3 w = v;
        EXPECT_EQ(rotateVecTowards(w, from, to, maximum), arcFitted);
        // Because arc = r · q, multiplying by the conjugate of q recovers r. The tolerance is
        // wider than for directions because the components of v run up to 50.
        EXPECT_TRUE(nearVector(w, transformVector(v, quatToMatrix(arc * conjugate(q))), 1e-3f));
        EXPECT_EQ(arcFitted, angleBetween(from, to) <= maximum);

        ZeQuaternion about = q;
        const bool aboutFitted = rotateQuatAboutAxisTowards(about, axis, from, to, maximum);
        EXPECT_NEAR(quatLength(about), 1.0f, 1e-5f);
        ZeVector3 u = v;
        EXPECT_EQ(rotateVecAboutAxisTowards(u, axis, from, to, maximum), aboutFitted);
        EXPECT_TRUE(nearVector(u, transformVector(v, quatToMatrix(about * conjugate(q))), 1e-3f));

        // About the normal of from and to, the axis turn is the shortest arc (which takes an auxiliary
        // axis for nearly opposite directions).
        const ZeVector3 normal = cross(from, to);
        // A short normal gives an unreliable axis, and beyond an angle of 3 the arc may choose
        // another one. The continue skips the rest of the round, so checks meant for all draws
        // belong above it.
        if (length(normal) < 1.0f || angleBetween(from, to) > 3.0f)
            continue;
        ZeQuaternion viaAxis = q, viaArc = q;
        EXPECT_EQ(rotateQuatAboutAxisTowards(viaAxis, normal, from, to, maximum),
                  rotateQuatTowards(viaArc, from, to, maximum));
        EXPECT_TRUE(nearVector(facing(viaAxis), facing(viaArc), 1e-4f));
    }
}

TEST(GameMath, turningTowardADirectionHasNoLimitAndTakesAnOffset) {
    const struct {
        const char* mWhat;
        ZeQuaternion mQuat;
        ZeVector3 mDirection;
        s32 mOffset;
        ZeVector3 mFacing;
    } cases[] = {
        {"a quarter", ZeQuaternion::identity(), {5, 2, 0}, 0, {1, 0, 0}},
        {"behind",
         yawQuat(0.2f),
         {-std::sin(0.2f), 0, -std::cos(0.2f)},
         0,
         {-std::sin(0.2f), 0, -std::cos(0.2f)}},
        {"with an offset of a quarter", ZeQuaternion::identity(), {0, 0, 3}, 1024, {1, 0, 0}},
        {"with a negative offset", yawQuat(1.0f), {1, 0, 0}, -1024, {0, 0, 1}},
        {"degenerate: unchanged", yawQuat(0.4f), {0, -3, 0}, 0, {std::sin(0.4f), 0, std::cos(0.4f)}},
        {"aligned: unchanged",
         yawQuat(0.4f),
         {std::sin(0.4f), 0, std::cos(0.4f)},
         0,
         {std::sin(0.4f), 0, std::cos(0.4f)}},
    };
    // An offset is added after aligning with the direction: toward +Z with 1024 units ends at +X,
    // and toward +X with −1024 ends at +Z.
    for (const auto& c : cases) {
        ZeQuaternion q = c.mQuat;
        turnQuatYawToDir(q, c.mDirection, c.mOffset);
        // The arc cosine of a dot product next to −1 is good to about 4e-4.
        EXPECT_TRUE(nearVector(facing(q), c.mFacing, 1e-3f)) << c.mWhat;
    }
    // The yaw and pitch turns also take their offset.
    ZeQuaternion q = ZeQuaternion::identity();
    // The target is already straight ahead, so the whole turn comes from the offset: a negative
    // quarter leads from +Z to −X.
    EXPECT_TRUE(turnQuatYawToward(q, ZeVector3(), ZeVector3(0, 0, 5), 4.0f, -kQuarter));
    EXPECT_TRUE(nearVector(facing(q), ZeVector3(-1, 0, 0), 1e-5f));
    q = ZeQuaternion::identity();
    EXPECT_TRUE(turnQuatPitchToward(q, ZeVector3(0, 0, 0), ZeVector3(0, 3, 3), 4.0f, 0.0f));
    EXPECT_TRUE(nearVector(facing(q), normalize(ZeVector3(0, 1, 1)), 1e-5f))
        << "pitched up toward the target";
    q = ZeQuaternion::identity();
    // The target lies 45 degrees down, about 0.785 radians, so a maximum of 0.1 cuts the turn
    // short and returns false.
    EXPECT_FALSE(turnQuatPitchToward(q, ZeVector3(0, 0, 0), ZeVector3(0, -3, 3), 0.1f, 0.0f));
    EXPECT_TRUE(nearVector(facing(q), ZeVector3(0, -std::sin(0.1f), std::cos(0.1f)), 1e-5f));
    // Nothing to do: a target straight above for a yaw, or one straight ahead.
    for (const ZeVector3& target : {ZeVector3(0, 9, 0), ZeVector3(0, 0, 9)}) {
        q = ZeQuaternion::identity();
        EXPECT_TRUE(turnQuatYawToward(q, ZeVector3(), target, 0.1f, 0.0f));
        EXPECT_TRUE(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1);
    }
}

TEST(GameMath, lookAtFramesKeepTheirUpAxisUpward) {
    const struct {
        const char* mWhat;
        ZeVector3 mEye, mTarget;
        ZeMatrix mExpected;  // rows X, Y, Z; zero where only the frame's shape is checked
        bool mExact;
    } cases[] = {
        {"level along +Z", {1, 2, 3}, {1, 2, 13}, ZeMatrix::identity(), true},
        {"level along +X", {0, 0, 0}, {4, 0, 0}, {}, false},
        {"steep upward", {0, 0, 0}, {0, 10, 1}, {}, false},
        {"steep upward and back", {0, 0, 0}, {0, 10, -1}, {}, false},
        {"straight down", {0, 5, 0}, {0, -5, 0}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWhat);
        for (const bool withTranslation : {true, false}) {
            ZeMatrix m;
            // Row 3 starts with junk so that the checks prove it is written in both modes: the eye
            // or zero for the translation, and 1 for w.
            m.setRow(3, ZeVector3(9, 9, 9), 9.0f);
            makeLookAtMatrix(m, c.mEye, c.mTarget, withTranslation);
            EXPECT_TRUE(orthonormal(m));
            EXPECT_TRUE(nearVector(m.row(2), normalize(c.mTarget - c.mEye), 1e-6f));
            // Looking straight down makes the Y axis horizontal, so a y of 0 has to be allowed.
            EXPECT_GE(m.row(1).y, 0.0f);
            EXPECT_TRUE(nearVector(m.translation(), withTranslation ? c.mEye : ZeVector3()));
            EXPECT_EQ(m.m[3][3], 1.0f);
            if (c.mExact) {
                for (u32 r = 0; r < 3; ++r)
                    EXPECT_TRUE(nearVector(m.row(r), c.mExpected.row(r), 1e-6f)) << r;
            }
        }
    }
}

TEST(GameMath, basisBuildersMakeOrthonormalFramesFromAnyAxisAndHint) {
    using Builder = void (*)(ZeMatrix&, ZeVector3&, ZeVector3&);
    const struct {
        const char* mName;
        Builder mBuild;
        u32 mAlong;   // the row along p
        u32 mToward;  // the row toward s
    } builders[] = {
        {"makeBasisXY", makeBasisXY, 0, 1},
        {"makeBasisXZ", makeBasisXZ, 0, 2},
        {"makeBasisYZ", makeBasisYZ, 1, 2},
        {"makeBasisZX", makeBasisZX, 2, 0},
        {"makeBasisFromAxes", makeBasisFromAxes, 2, 1},
    };
    // The builders repair unusable inputs in the caller's own vectors: a zero p becomes +X, a zero
    // s becomes +Y, and an s parallel to p is nudged by 0.1 along x, then along y if still
    // parallel. In the last row s goes from (−0.1, 0, 0) to zero, and then to (0, 0.1, 0).
    const struct {
        const char* mWhat;
        ZeVector3 mP, mS;
        ZeVector3 mP2, mS2;  // the caller's vectors afterwards
    } cases[] = {
        {"general", {1, 2, 3}, {-2, 1, 0.5f}, {1, 2, 3}, {-2, 1, 0.5f}},
        {"parallel: s moves along x", {0, 0, 2}, {0, 0, 5}, {0, 0, 2}, {0.1f, 0, 5}},
        {"parallel along x: s moves along x, then y", {3, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1.1f, 0.1f, 0}},
        {"zero p", {0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {0, 1, 1}},
        {"zero s", {0, 0, 4}, {0, 0, 0}, {0, 0, 4}, {0, 1, 0}},
        {"zero p and s", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"zero p with s along x", {0, 0, 0}, {-0.1f, 0, 0}, {1, 0, 0}, {0, 0.1f, 0}},
    };
    for (const auto& b : builders) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << b.mName << ", " << c.mWhat);
            ZeMatrix m;
            // Stale values with a w of 5 make the orthonormal check fail unless the builder clears
            // w. In row 3 the translation must survive while its w of 7 is reset to 1.
            m.setRow(0, ZeVector3(5, 5, 5), 5.0f);
            m.setRow(3, ZeVector3(4, -5, 6), 7.0f);
            ZeVector3 p = c.mP, s = c.mS;
            b.mBuild(m, p, s);
            EXPECT_TRUE(nearVector(p, c.mP2, 1e-6f));
            EXPECT_TRUE(nearVector(s, c.mS2, 1e-6f));
            EXPECT_TRUE(orthonormal(m));
            // Uses p as the builder left it, so a zero p is compared with its replacement +X.
            EXPECT_TRUE(nearVector(m.row(b.mAlong), normalize(p), 1e-5f));
            EXPECT_GT(dot(m.row(b.mToward), s), 0.0f) << "the second axis leans toward the hint";
            EXPECT_TRUE(m.translation() == ZeVector3(4, -5, 6));
            EXPECT_EQ(m.m[3][3], 1.0f);
        }
    }
}

TEST(GameMath, blendedFramesRebuildTheirRotationFromTheBlendedAxes) {
    ZeMatrix a = ZeMatrix::identity();
    a.setRow(3, ZeVector3(0, 0, 0), 1.0f);
    ZeMatrix b = quatToMatrix(yawQuat(kQuarter));
    b.setRow(3, ZeVector3(2, 4, 6), 1.0f);
    ZeMatrix out;
    // Averaging Z axes (0, 0, 1) and (1, 0, 0) gives a vector of length 0.707, so the axes must be
    // made unit and square again. The translation is just the weighted sum.
    blendFrames(out, a, b, 0.5f, 0.5f);
    EXPECT_TRUE(orthonormal(out));
    EXPECT_TRUE(nearVector(out.row(2), normalize(ZeVector3(1, 0, 1)), 1e-6f));
    EXPECT_TRUE(nearVector(out.row(1), ZeVector3(0, 1, 0), 1e-6f));
    EXPECT_TRUE(nearVector(out.translation(), ZeVector3(1, 2, 3), 1e-6f));
    EXPECT_EQ(out.m[3][3], 1.0f);
    // Into one of its own inputs, with uneven weights.
    blendFrames(a, a, b, 0.25f, 0.75f);
    EXPECT_TRUE(orthonormal(a));
    EXPECT_TRUE(nearVector(a.row(2), normalize(ZeVector3(0.75f, 0, 0.25f)), 1e-6f));
    EXPECT_TRUE(nearVector(a.translation(), ZeVector3(1.5f, 3, 4.5f), 1e-6f));
}

// The distance from the pivot, as a share t of the room on that side, is squared once per count.
// For 0.75 and pivot 0.5, t is 0.5: one count gives 0.5 + 0.5·0.25 = 0.625, two give 0.5 +
// 0.5·0.0625 = 0.53125. A huge count drives t to 0 and leaves the pivot.
TEST(GameMath, thePivotCurveBendsAwayFromThePivotAndNeverAnswersNaN) {
    const struct {
        f32 mA, mPivot;
        u32 mCount;
        f32 mExpected;
    } cases[] = {
        {0.3f, 0.5f, 0, 0.3f},
        {0.8f, 0.2f, 0, 0.8f},
        {0.75f, 0.5f, 1, 0.625f},
        {0.25f, 0.5f, 1, 0.375f},
        {0.75f, 0.5f, 2, 0.53125f},
        {0.5f, 0.5f, 3, 0.5f},
        {1.0f, 0.5f, 5, 1.0f},
        {0.0f, 0.5f, 5, 0.0f},
        {0.9f, 0.0f, 1, 0.81f},
        {0.4f, 1.0f, 1, 0.64f},
        // A pivot of 1 (from above) or 0 (from below) divides by 0: the answer is the pivot.
        {1.0f, 1.0f, 0, 1.0f},
        {1.5f, 1.0f, 2, 1.0f},
        {-0.5f, 0.0f, 1, 0.0f},
        {-0.5f, 0.0f, 0, 0.0f},
        {0.7f, 0.3f, 1000000000u, 0.3f},
    };
    for (const auto& c : cases) {
        const f32 value = pivotPowerCurve(c.mA, c.mPivot, c.mCount);
        EXPECT_FALSE(std::isnan(value)) << c.mA << " " << c.mPivot << " " << c.mCount;
        EXPECT_NEAR(value, c.mExpected, 1e-6f) << c.mA << " " << c.mPivot << " " << c.mCount;
    }
}
