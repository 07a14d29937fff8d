/*
 * Pins the collision queries to worked answers: tables of shapes go through a query, the returned
 * bool is compared with the row, and the filled contact goes to expectContact. A contact holds a
 * surface point, a normal and a signed distance that turns negative with depth. The box, segment
 * and ray queries are also run on seeded random input against a slab clipper and a sampled
 * distance written here. The tests share constants and small builders but no changing state, so
 * they can run in any order. The order of shape and contact arguments differs from query to query,
 * so check it before adding a call.
 */
#include "ZeCollide.h"
#include "ZeRandom.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Absolute tolerance for one component. The worked coordinates stay near 10 or below, where float
// rounding is far smaller than this, so a mismatch points to a different answer and not to
// rounding.
constexpr f32 kTol = 1e-4f;
const f32 kRoot2 = zeSqrt(2.0f);

// An aggregate, so table rows fill it by position: point, normal, then distance. A negative mDist
// means overlap by that depth, and 0 means the surfaces just meet.
struct Expected {
    ZeVector3 mPoint;
    ZeVector3 mNormal;
    f32 mDist;
};

// Uses EXPECT and not ASSERT, so one bad contact reports all its wrong components and the
// remaining rows still run. The label is what identifies the row in the output. The contact's
// param is not compared here; rayCasts checks it itself.
void expectContact(const ZeContact& c, const Expected& e, const std::string& label) {
    EXPECT_NEAR(c.point.x, e.mPoint.x, kTol) << label << " point";
    EXPECT_NEAR(c.point.y, e.mPoint.y, kTol) << label << " point";
    EXPECT_NEAR(c.point.z, e.mPoint.z, kTol) << label << " point";
    EXPECT_NEAR(c.normal.x, e.mNormal.x, kTol) << label << " normal";
    EXPECT_NEAR(c.normal.y, e.mNormal.y, kTol) << label << " normal";
    EXPECT_NEAR(c.normal.z, e.mNormal.z, kTol) << label << " normal";
    EXPECT_NEAR(c.dist, e.mDist, kTol) << label << " dist";
}

ZeSphere sphere(f32 x, f32 y, f32 z, f32 r) {
    ZeSphere s;
    s.x = x;
    s.y = y;
    s.z = z;
    s.r = r;
    return s;
}

// Has half extent 1 on the three axes, so points on its diagonals are equally deep in several
// faces. The tie rows depend on that symmetry.
const ZeAabb kUnitBox({-1, -1, -1}, {1, 1, 1});

/// A box turned a quarter turn about z (its x axis along world +y), centred at (10, 0, 0).
ZeObb turnedBox(const ZeVector3& extent) {
    ZeMatrix m;
    // The turn swaps the roles of x and y in the world: extent {2, 1, 1} gives a box from 9 to 11
    // in x, -2 to 2 in y and -1 to 1 in z.
    m.setTransformXYZ({0, 0, kZeHalfPi}, {10, 0, 0});
    return ZeObb(extent, m);
}

}  // namespace

// Outside, the normal runs from the nearest surface point to the query point: (3, 4, 0) is nearest
// to (1, 1, 0), the offset is (2, 3, 0) and the distance zeSqrt(13). Inside, the shallowest face
// wins with a negative distance. On equal depths the later axis wins, so the cube's centre goes to
// z and an x and y tie goes to y. A point on the surface counts as inside, with distance 0.
TEST(Collide, closestPointOnAabbCases) {
    const ZeAabb box({-1, -2, -3}, {1, 2, 3});
    const ZeAabb cube = kUnitBox;
    const struct {
        // A reference, so the boxes must be named locals declared before the table; they then
        // outlive the loop that reads them.
        const char* mName;
        const ZeAabb& mBox;
        ZeVector3 mPoint;
        bool mInside;
        Expected mContact;
    } cases[] = {
        {"outside a face", box, {3, 0, 0}, false, {{1, 0, 0}, {1, 0, 0}, 2}},
        {"outside an edge",
         cube,
         {3, 4, 0},
         false,
         {{1, 1, 0}, {2 / zeSqrt(13), 3 / zeSqrt(13), 0}, zeSqrt(13)}},
        {"cube centre takes z", cube, {0, 0, 0}, true, {{0, 0, 1}, {0, 0, 1}, -1}},
        {"box centre takes x", box, {0, 0, 0}, true, {{1, 0, 0}, {1, 0, 0}, -1}},
        {"near the -x face", box, {-0.9f, 0, 0}, true, {{-1, 0, 0}, {-1, 0, 0}, -0.1f}},
        {"x and y tie: y", cube, {0.5f, 0.5f, 0}, true, {{0.5f, 1, 0}, {0, 1, 0}, -0.5f}},
        {"on the surface", cube, {1, 0.5f, 0.2f}, true, {{1, 0.5f, 0.2f}, {1, 0, 0}, 0}},
        {"negative zero side", cube, {0, 0, -0.2f}, true, {{0, 0, -1}, {0, 0, -1}, -0.8f}},
    };
    for (const auto& c : cases) {
        ZeContact contact;
        EXPECT_EQ(closestPointOnAabb(c.mBox, c.mPoint, &contact), c.mInside) << c.mName;
        expectContact(contact, c.mContact, c.mName);
        // Asks again without a contact: the answer must not depend on whether the caller wants the
        // details.
        EXPECT_EQ(closestPointOnAabb(c.mBox, c.mPoint, nullptr), c.mInside) << c.mName;
    }
}

TEST(Collide, closestPointOnObbWorksInTheBoxFrame) {
    const ZeObb box = turnedBox({2, 1, 1});
    ZeContact contact;
    EXPECT_FALSE(closestPointOnObb(box, {10, 3, 0}, &contact));
    expectContact(contact, {{10, 2, 0}, {0, 1, 0}, 1}, "beside the long axis");
    // At y = 1.5 the point is 0.5 below the end face at y = 2 but 1 away from the side faces, so
    // the long axis gives the contact although it has the largest extent.
    EXPECT_TRUE(closestPointOnObb(box, {10, 1.5f, 0}, &contact));
    expectContact(contact, {{10, 2, 0}, {0, 1, 0}, -0.5f}, "inside");
}

// The distance is the gap between centres minus both radii, and a hit needs it below 0, so
// touching spheres do not hit. The contact on A faces B and the one on B faces A. In the contained
// row the centres are 1 apart and the radii sum to 3.5, giving -2.5. Coincident centres have no
// direction between them, and the expected fallback is +x for A and -x for B.
TEST(Collide, sphereSpherePairs) {
    const struct {
        const char* mName;
        ZeSphere mA, mB;
        bool mHit;
        Expected mOnA, mOnB;
    } cases[] = {
        {"separated",
         sphere(0, 0, 0, 1),
         sphere(3, 0, 0, 1),
         false,
         {{1, 0, 0}, {1, 0, 0}, 1},
         {{2, 0, 0}, {-1, 0, 0}, 1}},
        {"touching",
         sphere(0, 0, 0, 1),
         sphere(2, 0, 0, 1),
         false,
         {{1, 0, 0}, {1, 0, 0}, 0},
         {{1, 0, 0}, {-1, 0, 0}, 0}},
        {"overlapping",
         sphere(0, 0, 0, 1),
         sphere(0, 1.5f, 0, 1),
         true,
         {{0, 1, 0}, {0, 1, 0}, -0.5f},
         {{0, 0.5f, 0}, {0, -1, 0}, -0.5f}},
        {"contained",
         sphere(0, 0, 0, 3),
         sphere(1, 0, 0, 0.5f),
         true,
         {{3, 0, 0}, {1, 0, 0}, -2.5f},
         {{0.5f, 0, 0}, {-1, 0, 0}, -2.5f}},
        {"coincident",
         sphere(1, 1, 1, 1),
         sphere(1, 1, 1, 2),
         true,
         {{2, 1, 1}, {1, 0, 0}, -3},
         {{-1, 1, 1}, {-1, 0, 0}, -3}},
        {"zero radii coincident",
         sphere(0, 0, 0, 0),
         sphere(0, 0, 0, 0),
         false,
         {{0, 0, 0}, {1, 0, 0}, 0},
         {{0, 0, 0}, {-1, 0, 0}, 0}},
        {"zero radius inside",
         sphere(0, 0, 0, 0),
         sphere(0, 0.5f, 0, 1),
         true,
         {{0, 0, 0}, {0, 1, 0}, -0.5f},
         {{0, -0.5f, 0}, {0, -1, 0}, -0.5f}},
    };
    for (const auto& c : cases) {
        ZeContact onA, onB;
        // The contact on B is passed before the one on A, the reverse of the order of the spheres.
        // Swapping them would still compile, as both have the same type.
        EXPECT_EQ(testSphereSphere(c.mA, c.mB, &onB, &onA), c.mHit) << c.mName;
        expectContact(onA, c.mOnA, std::string(c.mName) + " A");
        expectContact(onB, c.mOnB, std::string(c.mName) + " B");
        EXPECT_EQ(testSphereSphere(c.mA, c.mB, nullptr, nullptr), c.mHit) << c.mName;
    }
}

// The sphere's contact normal is the opposite of the box's. Over the edge, the centre (2, 2, 0)
// lies kRoot2 from (1, 1, 0), so radius 2 gives kRoot2 - 2. With the centre inside at z = 0.5, the
// depth 0.5 to the top face and the radius 0.1 add up to -0.6, and the sphere's point is its far
// side at z = 0.4.
TEST(Collide, sphereBoxPairs) {
    // One component of a unit vector lying halfway between two axes.
    const f32 r2 = 1.0f / kRoot2;
    const struct {
        const char* mName;
        ZeSphere mSphere;
        bool mHit;
        Expected mOnSphere, mOnBox;
    } cases[] = {
        {"separated", sphere(3, 0, 0, 1), false, {{2, 0, 0}, {-1, 0, 0}, 1}, {{1, 0, 0}, {1, 0, 0}, 1}},
        {"touching", sphere(2, 0, 0, 1), false, {{1, 0, 0}, {-1, 0, 0}, 0}, {{1, 0, 0}, {1, 0, 0}, 0}},
        {"over an edge",
         sphere(2, 2, 0, 2),
         true,
         {{2 - kRoot2, 2 - kRoot2, 0}, {-r2, -r2, 0}, kRoot2 - 2},
         {{1, 1, 0}, {r2, r2, 0}, kRoot2 - 2}},
        {"centre inside",
         sphere(0, 0, 0.5f, 0.1f),
         true,
         {{0, 0, 0.4f}, {0, 0, -1}, -0.6f},
         {{0, 0, 1}, {0, 0, 1}, -0.6f}},
        {"zero radius on the surface",
         sphere(1, 0, 0, 0),
         false,
         {{1, 0, 0}, {-1, 0, 0}, 0},
         {{1, 0, 0}, {1, 0, 0}, 0}},
    };
    for (const auto& c : cases) {
        ZeContact onSphere, onBox;
        // A hit needs a distance below 0, unlike closestPointOnAabb, which counts the surface as
        // inside. The zero radius row shows the difference.
        EXPECT_EQ(testSphereAabb(kUnitBox, c.mSphere, &onSphere, &onBox), c.mHit) << c.mName;
        expectContact(onSphere, c.mOnSphere, std::string(c.mName) + " sphere");
        expectContact(onBox, c.mOnBox, std::string(c.mName) + " box");
    }

    // The turned box reaches y = 2, so a unit sphere centred at y = 3.5 leaves a gap of 0.5. In z
    // it reaches 1, so a centre at 1.5 overlaps by 0.5.
    const ZeObb turned = turnedBox({2, 1, 1});
    ZeContact onSphere, onBox;
    EXPECT_FALSE(testSphereObb(sphere(10, 3.5f, 0, 1), turned, &onSphere, &onBox));
    expectContact(onSphere, {{10, 2.5f, 0}, {0, -1, 0}, 0.5f}, "obb sphere");
    expectContact(onBox, {{10, 2, 0}, {0, 1, 0}, 0.5f}, "obb box");
    EXPECT_TRUE(testSphereObb(sphere(10, 0, 1.5f, 1), turned, &onSphere, &onBox));
    expectContact(onBox, {{10, 0, 1}, {0, 0, 1}, -0.5f}, "obb overlap");
}

// The expected contacts are those of the sphere against a sphere of the capsule's radius placed at
// the nearest axis point. Beyond the end that point is x = 4, so the gap is 6 - 4 - 1 - 0.5 = 0.5.
// A sphere centred on the axis gives no direction, and the expected fallback is +z, at right
// angles to this axis, where two coincident spheres use +x.
TEST(Collide, capsuleSpherePairs) {
    const ZeCapsule capsule({0, 0, 0}, {4, 0, 0}, 1);
    const struct {
        const char* mName;
        ZeCapsule mCapsule;
        ZeSphere mSphere;
        bool mHit;
        Expected mOnCapsule, mOnSphere;
    } cases[] = {
        {"beside the middle",
         capsule,
         sphere(2, 3, 0, 1),
         false,
         {{2, 1, 0}, {0, 1, 0}, 1},
         {{2, 2, 0}, {0, -1, 0}, 1}},
        {"touching",
         capsule,
         sphere(2, 2, 0, 1),
         false,
         {{2, 1, 0}, {0, 1, 0}, 0},
         {{2, 1, 0}, {0, -1, 0}, 0}},
        {"beyond an end",
         capsule,
         sphere(6, 0, 0, 0.5f),
         false,
         {{5, 0, 0}, {1, 0, 0}, 0.5f},
         {{5.5f, 0, 0}, {-1, 0, 0}, 0.5f}},
        {"centre on the axis",
         capsule,
         sphere(1, 0, 0, 0.5f),
         true,
         {{1, 0, 1}, {0, 0, 1}, -1.5f},
         {{1, 0, -0.5f}, {0, 0, -1}, -1.5f}},
        {"ends coincide",
         ZeCapsule({1, 1, 1}, {1, 1, 1}, 1),
         sphere(1, 1, 3, 0.5f),
         false,
         {{1, 1, 2}, {0, 0, 1}, 0.5f},
         {{1, 1, 2.5f}, {0, 0, -1}, 0.5f}},
        {"zero radius sphere inside",
         capsule,
         sphere(3, 0.5f, 0, 0),
         true,
         {{3, 1, 0}, {0, 1, 0}, -0.5f},
         {{3, 0.5f, 0}, {0, -1, 0}, -0.5f}},
    };
    for (const auto& c : cases) {
        ZeContact onCapsule, onSphere;
        // The contact on the sphere comes first and the one on the capsule last, around the
        // shapes.
        EXPECT_EQ(testCapsuleSphere(&onSphere, c.mCapsule, c.mSphere, &onCapsule), c.mHit) << c.mName;
        expectContact(onCapsule, c.mOnCapsule, std::string(c.mName) + " capsule");
        expectContact(onSphere, c.mOnSphere, std::string(c.mName) + " sphere");
        // The overlap query shares the strict rule here: the touching row is false for both.
        EXPECT_EQ(overlapCapsuleSphere(c.mCapsule, c.mSphere), c.mHit) << c.mName;
    }
}

// The distance is the gap between the axes minus both radii: the skew axes are 1.5 apart, giving
// 1.5 - 2 = -0.5. Where many axis points are equally near, the rows fix which one is reported: x =
// 0 for the parallel pairs, and x = 2, where the overlap begins, for the collinear pair. Crossing
// and collinear axes have no separating direction and are expected to use +z.
TEST(Collide, capsuleCapsulePairs) {
    const ZeCapsule a({0, 0, 0}, {4, 0, 0}, 1);
    const struct {
        const char* mName;
        ZeCapsule mA, mB;
        bool mHit;
        // Kept apart from mHit because the two queries disagree on touching capsules: the test
        // needs a distance below 0, while the overlap query accepts 0.
        bool mOverlap;
        Expected mOnA;
    } cases[] = {
        {"parallel apart", a, ZeCapsule({0, 3, 0}, {4, 3, 0}, 1), false, false, {{0, 1, 0}, {0, 1, 0}, 1}},
        {"parallel touching", a, ZeCapsule({0, 2, 0}, {4, 2, 0}, 1), false, true, {{0, 1, 0}, {0, 1, 0}, 0}},
        {"axes crossing", a, ZeCapsule({2, -2, 0}, {2, 2, 0}, 1), true, true, {{2, 0, 1}, {0, 0, 1}, -2}},
        {"collinear", a, ZeCapsule({2, 0, 0}, {6, 0, 0}, 1), true, true, {{2, 0, 1}, {0, 0, 1}, -2}},
        {"skew overlapping",
         a,
         ZeCapsule({1, -1, 1.5f}, {1, 1, 1.5f}, 1),
         true,
         true,
         {{1, 0, 1}, {0, 0, 1}, -0.5f}},
        {"A is a point",
         ZeCapsule({0, 0, 0}, {0, 0, 0}, 1),
         ZeCapsule({3, -1, 0}, {3, 1, 0}, 1),
         false,
         false,
         {{1, 0, 0}, {1, 0, 0}, 1}},
        {"B is a point",
         a,
         ZeCapsule({2, 0, 3}, {2, 0, 3}, 0.5f),
         false,
         false,
         {{2, 0, 1}, {0, 0, 1}, 1.5f}},
        {"both points",
         ZeCapsule({0, 0, 0}, {0, 0, 0}, 1),
         ZeCapsule({0, 0, 1}, {0, 0, 1}, 1),
         true,
         true,
         {{0, 0, 1}, {0, 0, 1}, -1}},
    };
    for (const auto& c : cases) {
        ZeContact onA;
        EXPECT_EQ(testCapsuleCapsule(c.mA, c.mB, &onA), c.mHit) << c.mName;
        expectContact(onA, c.mOnA, c.mName);
        EXPECT_EQ(overlapCapsuleCapsule(c.mA, c.mB), c.mOverlap) << c.mName;
    }
}

// The axis is treated as a segment against the box, and the radius is then taken off. With one end
// inside at z = 0.5, the depth to the top face is 0.5 and the radius 0.25 makes it -0.75. Beside
// the face the whole axis is equally near, and the row expects the contact at the second end, y =
// 1.
TEST(Collide, capsuleBoxPairs) {
    const struct {
        const char* mName;
        ZeCapsule mCapsule;
        bool mHit;
        Expected mOnCapsule, mOnBox;
    } cases[] = {
        {"beside a face",
         ZeCapsule({3, -1, 0}, {3, 1, 0}, 1),
         false,
         {{2, 1, 0}, {-1, 0, 0}, 1},
         {{1, 1, 0}, {1, 0, 0}, 1}},
        {"one end inside",
         ZeCapsule({0, 0, 0.5f}, {0, 0, 5}, 0.25f),
         true,
         {{0, 0, 0.25f}, {0, 0, -1}, -0.75f},
         {{0, 0, 1}, {0, 0, 1}, -0.75f}},
        {"ends coincide",
         ZeCapsule({0, 0, 3}, {0, 0, 3}, 0.5f),
         false,
         {{0, 0, 2.5f}, {0, 0, -1}, 1.5f},
         {{0, 0, 1}, {0, 0, 1}, 1.5f}},
    };
    for (const auto& c : cases) {
        ZeContact onCapsule, onBox;
        EXPECT_EQ(testCapsuleAabb(c.mCapsule, &onCapsule, kUnitBox, &onBox), c.mHit) << c.mName;
        expectContact(onCapsule, c.mOnCapsule, std::string(c.mName) + " capsule");
        expectContact(onBox, c.mOnBox, std::string(c.mName) + " box");
    }
    // The first case again, turned a quarter turn about z and moved to (10, 0, 0) with the box.
    ZeContact onCapsule, onBox;
    // The turn maps (x, y) to (-y, x) before the move, so the ends (3, -1) and (3, 1) become (11,
    // 3) and (9, 3), and the expected point (2, 1) becomes (9, 2). The order of the ends must be
    // kept, as it decides which of the equally near points is reported.
    EXPECT_FALSE(
        testCapsuleObb(ZeCapsule({11, 3, 0}, {9, 3, 0}, 1), &onCapsule, turnedBox({1, 1, 1}), &onBox));
    expectContact(onCapsule, {{9, 2, 0}, {0, -1, 0}, 1}, "obb capsule");
    expectContact(onBox, {{9, 1, 0}, {0, 1, 0}, 1}, "obb box");
}

// Runs the same two points as an endless line and as a segment. They differ when the line reaches
// the box outside the segment: from z = 3 to z = 6 the line hits but the segment stays 2 above the
// top face. A line that hits is expected to report a box edge and not the shallowest face, so its
// contact can differ from the segment's even when both hit.
TEST(Collide, lineAndSegmentAgainstABox) {
    const f32 r3 = 1.0f / zeSqrt(3.0f);
    const struct {
        const char* mName;
        ZeVector3 mP0, mP1;  // the line runs through both; the segment between them
        bool mLineHit;
        Expected mLine;
        // Counted in steps of mP1 - mP0 from mP0, and free to leave 0 to 1. For the line from z =
        // 5 to z = 8, the value -4/3 leads to 5 - 4 = 1, the top of the box.
        f32 mLineT;
        bool mSegmentHit;
        Expected mSegment;
        f32 mSegmentT;
    } cases[] = {
        {"above a face",
         {0, 0, 5},
         {1, 0, 5},
         false,
         {{1, 0, 1}, {0, 0, 1}, 4},
         1,
         false,
         {{1, 0, 1}, {0, 0, 1}, 4},
         1},
        {"past a corner",
         {3, 3, 3},
         {4, 2, 3},
         false,
         {{1, 1, 1}, {r3, r3, r3}, 2 / r3},
         0,
         false,
         {{1, 1, 1}, {r3, r3, r3}, 2 / r3},
         0},
        {"end inside",
         {0, 0, 0.5f},
         {0, 0, 5},
         true,
         {{1, 0, 1}, {1, 0, 0}, -1},
         0.5f / 4.5f,
         true,
         {{0, 0, 1}, {0, 0, 1}, -0.5f},
         0},
        {"beyond the box on its line",
         {0, 0, 3},
         {0, 0, 6},
         true,
         {{1, 0, 1}, {1, 0, 0}, -1},
         -2.0f / 3.0f,
         false,
         {{0, 0, 1}, {0, 0, 1}, 2},
         0},
        {"line misses, nearest end",
         {3, 0, 5},
         {3, 0, 8},
         false,
         {{1, 0, 1}, {1, 0, 0}, 2},
         -4.0f / 3.0f,
         false,
         {{1, 0, 1}, {2 / zeSqrt(20), 0, 4 / zeSqrt(20)}, zeSqrt(20)},
         0},
        {"zero length",
         {0, 0, 3},
         {0, 0, 3},
         false,
         {{0, 0, 1}, {0, 0, 1}, 2},
         0,
         false,
         {{0, 0, 1}, {0, 0, 1}, 2},
         0},
    };
    for (const auto& c : cases) {
        ZeContact contact;
        // Starts at a value no row expects, so a line query that leaves it unwritten fails the
        // comparison.
        f32 t = -9.0f;
        // A line takes a direction where a segment takes its second end. Passing the difference of
        // the points unnormalised gives both queries the same unit for t.
        EXPECT_EQ(distanceLineAabb(kUnitBox, ZeLine(c.mP0, c.mP1 - c.mP0), &contact, &t), c.mLineHit)
            << c.mName;
        expectContact(contact, c.mLine, std::string(c.mName) + " line");
        EXPECT_NEAR(t, c.mLineT, kTol) << c.mName;
        EXPECT_EQ(distanceSegmentAabb(kUnitBox, ZeLineSegment(c.mP0, c.mP1), &contact, &t), c.mSegmentHit)
            << c.mName;
        expectContact(contact, c.mSegment, std::string(c.mName) + " segment");
        EXPECT_NEAR(t, c.mSegmentT, kTol) << c.mName;
    }
    ZeContact contact;
    f32 t = 0.0f;
    EXPECT_TRUE(
        distanceSegmentObb(turnedBox({1, 1, 1}), ZeLineSegment({10, 0, 0.5f}, {10, 0, 5}), &contact, &t));
    expectContact(contact, {{10, 0, 1}, {0, 0, 1}, -0.5f}, "obb segment");
}

namespace {

// Clip a segment against the box slabs: the exact answer to "does it meet the box".
bool segmentMeetsBox(const ZeAabb& box, const ZeVector3& p0, const ZeVector3& p1, f32 tMax) {
    // The range of t still inside the slabs seen so far. A tMax of 1 clips the segment itself, and
    // a huge one clips a ray through p1.
    f32 lo = 0.0f, hi = tMax;
    const ZeVector3 d = p1 - p0;
    for (u32 i = 0; i < 3; ++i) {
        // A direction component this small would make the division below meaningless. The segment
        // runs along the slab, so it is either within it for its whole length or misses the box.
        if (zeAbs(d[i]) < 1e-12f) {
            if (p0[i] < box.min[i] || p0[i] > box.max[i])
                return false;
            continue;
        }
        f32 a = (box.min[i] - p0[i]) / d[i], b = (box.max[i] - p0[i]) / d[i];
        // A negative direction meets the max side first. From 5 with direction -1 against -1 to 1,
        // a is 6 and b is 4, and the swap restores entry 4 and exit 6.
        if (a > b)
            std::swap(a, b);
        lo = a > lo ? a : lo;
        hi = b < hi ? b : hi;
    }
    // An empty range means one slab is left before another is entered. Equality is a touch at one
    // point and counts as meeting.
    return lo <= hi;
}

// Returns the least signed distance over 2001 evenly spaced points, both ends included. It is
// negative when a sample lies inside the box. Samples are points of the segment, so apart from
// rounding the result can exceed the true minimum but not fall below it.
f32 sampledDistance(const ZeAabb& box, const ZeVector3& p0, const ZeVector3& p1) {
    f32 best = kZeFloatMax;
    for (u32 i = 0; i <= 2000; ++i) {
        ZeContact c;
        closestPointOnAabb(box, p0 + (p1 - p0) * (i / 2000.0f), &c);
        best = c.dist < best ? c.dist : best;
    }
    return best;
}

}  // namespace

// Checks the bool against the clipper and the distance against the samples, for 1000 random pairs.
// The seed is fixed, so the printed n identifies a failing pair on the next run.
TEST(Collide, segmentBoxAgreesWithClippingForRandomSegments) {
    ZeRandom random(404);
    auto coord = [&] { return random.nextFloat() * 8.0f - 4.0f; };
    u32 hits = 0;
    for (u32 n = 0; n < 1000; ++n) {
        const ZeVector3 lo(coord() * 0.5f, coord() * 0.5f, coord() * 0.5f);
        // The added 0.2 keeps the box from becoming flat when the random value is 0.
        const ZeAabb box(lo, lo + ZeVector3(0.2f + random.nextFloat() * 3, 0.2f + random.nextFloat() * 3,
                                            0.2f + random.nextFloat() * 3));
        const ZeVector3 p0(coord(), coord(), coord()), p1(coord(), coord(), coord());
        ZeContact contact;
        f32 t = 0.0f;
        const bool hit = distanceSegmentAabb(box, ZeLineSegment(p0, p1), &contact, &t);
        const f32 truth = sampledDistance(box, p0, p1);
        if (zeAbs(truth) < 0.01f)
            continue;  // grazing: either answer is fine
        EXPECT_EQ(hit, segmentMeetsBox(box, p0, p1, 1.0f)) << n;
        // Counts the rows that hit. Depth is not compared for them; they leave the loop body just
        // below.
        hits += hit;
        if (hit)
            continue;
        // One-sided, because the samples can overestimate the true minimum and the reported
        // distance may rightly be smaller.
        EXPECT_LE(contact.dist, truth + 1e-3f) << n;
        // When the whole line misses the box the distance is the true one.
        ZeContact onLine;
        if (!distanceLineAabb(box, ZeLine(p0, p1 - p0), &onLine, nullptr)) {
            // The tolerance has to cover the sampling step: a segment of length 14 is sampled
            // every 0.007, so the nearest sample can be 0.0035 away from the true nearest point.
            EXPECT_NEAR(contact.dist, truth, 5e-3f) << n;
        }
    }
    // Guards against a run in which nearly all segments miss or are skipped, which would leave the
    // hit branch untested.
    EXPECT_GT(hits, 50u);
}

// The direction's length sets no limit: from x = 5 with direction -1 the box is reached at 4. The
// slopes bracket the corner, since at x = 1 a slope of 0.5 has risen to y = 2 and misses, while
// 0.2 has risen to 0.8 and hits. A zero direction reduces the ray to its origin, which hits when
// it lies in the box.
TEST(Collide, overlapRayAabbCases) {
    const struct {
        ZeVector3 mOrigin, mDir;
        bool mHit;
    } cases[] = {
        {{5, 0, 0}, {-1, 0, 0}, true},  {{5, 0, 0}, {1, 0, 0}, false},     {{0, 0, 0}, {0, 1, 0}, true},
        {{5, 3, 0}, {-1, 0, 0}, false}, {{5, 0, 0}, {-1, 0.5f, 0}, false}, {{5, 0, 0}, {-1, 0.2f, 0}, true},
        {{0, 0, 0}, {0, 0, 0}, true},   {{5, 0, 0}, {0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overlapRayAabb(kUnitBox, ZeRay(c.mOrigin, c.mDir)), c.mHit)
            << c.mOrigin.x << " " << c.mDir.y;

    ZeRandom random(8);
    auto coord = [&] { return random.nextFloat() * 8.0f - 4.0f; };
    for (u32 n = 0; n < 500; ++n) {
        const ZeVector3 origin(coord(), coord(), coord()), dir(coord(), coord(), coord());
        if (zeAbs(sampledDistance(kUnitBox, origin, origin + dir * 100.0f)) < 0.01f)
            continue;
        // The tMax of 1e30 removes the far limit, so the clipper answers for the ray.
        EXPECT_EQ(overlapRayAabb(kUnitBox, ZeRay(origin, dir)),
                  segmentMeetsBox(kUnitBox, origin, origin + dir, 1e30f))
            << n;
    }
}

// The distance must be below the radius, so a tangent segment and a sphere of radius 0 both fail.
// The segment from x = 2 to 5 would hit if it were extended to a line, which shows that the ends
// are respected. A segment of zero length is tested as a point.
TEST(Collide, overlapSphereSegment) {
    const ZeSphere unit = sphere(0, 0, 0, 1);
    EXPECT_FALSE(overlapSphereSegment(unit, ZeLineSegment({-2, 1, 0}, {2, 1, 0})));
    EXPECT_TRUE(overlapSphereSegment(unit, ZeLineSegment({-2, 0.5f, 0}, {2, 0.5f, 0})));
    EXPECT_FALSE(overlapSphereSegment(unit, ZeLineSegment({2, 0, 0}, {5, 0, 0})));
    EXPECT_TRUE(overlapSphereSegment(unit, ZeLineSegment({0.5f, 0, 0}, {0.5f, 0, 0})));
    EXPECT_FALSE(overlapSphereSegment(sphere(0, 0, 0, 0), ZeLineSegment({0, 0, 0}, {1, 0, 0})));
}

#if ZE_DX10
// Time is the fraction of the motion done at first touch. The centres start 5 apart and touch at
// 2, so 3 of the 10 units pass and the time is 0.3. The second argument moves the first sphere and
// the third moves b.
TEST(Collide, sweepSphereSphereCases) {
    const ZeSphere b = sphere(0, 0, 0, 1);
    ZeContact contact;
    f32 time = -9.0f;
    EXPECT_TRUE(sweepSphereSphere(sphere(-5, 0, 0, 1), {10, 0, 0}, {}, &contact, b, &time));
    EXPECT_NEAR(time, 0.3f, kTol);
    expectContact(contact, {{-1, 0, 0}, {-1, 0, 0}, 0}, "moving A");
    EXPECT_TRUE(sweepSphereSphere(sphere(-5, 0, 0, 1), {5, 0, 0}, {-5, 0, 0}, &contact, b, &time));
    EXPECT_NEAR(time, 0.3f, kTol);
    // At 0.3 the centres are at -3.5 and -1.5, so they touch at -2.5. The expected distance 1.5
    // equals what b has moved by then, since that point lies 1.5 from b's starting surface.
    expectContact(contact, {{-2.5f, 0, 0}, {-1, 0, 0}, 1.5f}, "both moving");
    EXPECT_FALSE(sweepSphereSphere(sphere(-5, 3, 0, 1), {10, 0, 0}, {}, nullptr, b, nullptr));   // passes by
    EXPECT_FALSE(sweepSphereSphere(sphere(-5, 0, 0, 1), {-10, 0, 0}, {}, nullptr, b, nullptr));  // moves away
    EXPECT_FALSE(sweepSphereSphere(sphere(-5, 0, 0, 1), {2, 0, 0}, {}, nullptr, b, nullptr));  // stops short
    EXPECT_FALSE(sweepSphereSphere(sphere(-5, 0, 0, 1), {}, {}, nullptr, b, nullptr));         // no motion
    // The spheres already overlap, with centres 1 apart and radii summing to 2, but the motion is
    // at right angles to the line between the centres and no hit is expected.
    EXPECT_FALSE(sweepSphereSphere(sphere(0, 1, 0, 1), {5, 0, 0}, {}, nullptr, b, nullptr));   // sideways
}
#endif

// The shapes treat an origin inside them differently. A sphere still hits while its centre is
// ahead, with a negative t for the entry point behind the origin, but misses once the centre is
// behind. The capsule and box rows that start inside expect a miss. Grazing a sphere or running
// along a box edge counts as a hit.
TEST(Collide, rayCasts) {
    const f32 r2 = 1.0f / kRoot2;
    const ZeCapsule capsule({0, 0, 0}, {4, 0, 0}, 1);
    const ZeSphere unit = sphere(0, 0, 0, 1);
    enum Shape { Sphere, Capsule, Box };
    const struct {
        const char* mName;
        Shape mShape;
        ZeCapsule mCapsule;  // the capsule, or the sphere as a capsule with equal ends
        ZeRay mRay;
        bool mHit;
        // Measured in lengths of the given direction, which need not be a unit vector: from x = -5
        // with direction 2, the sphere at x = -1 is reached at 2.
        f32 mT;
        ZeVector3 mPoint, mNormal;
    } cases[] = {
        {"sphere from outside", Sphere, {}, ZeRay({-5, 0, 0}, {2, 0, 0}), true, 2, {-1, 0, 0}, {-1, 0, 0}},
        {"sphere from inside",
         Sphere,
         {},
         ZeRay({-0.5f, 0, 0}, {1, 0, 0}),
         true,
         -0.5f,
         {-1, 0, 0},
         {-1, 0, 0}},
        {"sphere centre behind", Sphere, {}, ZeRay({0.5f, 0, 0}, {1, 0, 0}), false, 0, {}, {}},
        {"sphere missed", Sphere, {}, ZeRay({-5, 2, 0}, {1, 0, 0}), false, 0, {}, {}},
        {"sphere grazed", Sphere, {}, ZeRay({-5, 1, 0}, {1, 0, 0}), true, 5, {0, 1, 0}, {0, 1, 0}},
        {"sphere zero direction", Sphere, {}, ZeRay({-5, 0, 0}, {}), false, 0, {}, {}},
        {"capsule side", Capsule, capsule, ZeRay({2, 5, 0}, {0, -1, 0}), true, 4, {2, 1, 0}, {0, 1, 0}},
        {"capsule along the axis",
         Capsule,
         capsule,
         ZeRay({-5, 0.5f, 0}, {1, 0, 0}),
         true,
         5 - zeSqrt(0.75f),
         {-zeSqrt(0.75f), 0.5f, 0},
         {-zeSqrt(0.75f), 0.5f, 0}},
        {"capsule along the axis backwards",
         Capsule,
         capsule,
         ZeRay({9, 0, 0}, {-1, 0, 0}),
         true,
         4,
         {5, 0, 0},
         {1, 0, 0}},
        {"capsule end cap",
         Capsule,
         capsule,
         ZeRay({-3, 3, 0}, {1, -1, 0}),
         true,
         3 - r2,
         {-r2, r2, 0},
         {-r2, r2, 0}},
        {"capsule from inside", Capsule, capsule, ZeRay({2, 0, 0}, {0, 1, 0}), false, 0, {}, {}},
        {"capsule missed", Capsule, capsule, ZeRay({2, 5, 3}, {0, -1, 0}), false, 0, {}, {}},
        {"capsule with one point",
         Capsule,
         ZeCapsule({0, 0, 0}, {0, 0, 0}, 1),
         ZeRay({-5, 0, 0}, {1, 0, 0}),
         true,
         4,
         {-1, 0, 0},
         {-1, 0, 0}},
        {"box face", Box, {}, ZeRay({-5, 0, 0}, {1, 0, 0}), true, 4, {-1, 0, 0}, {-1, 0, 0}},
        {"box top, slanted", Box, {}, ZeRay({0, 0, 5}, {0.1f, 0, -1}), true, 4, {0.4f, 0, 1}, {0, 0, 1}},
        {"box edge counts", Box, {}, ZeRay({-5, 1, 0}, {1, 0, 0}), true, 4, {-1, 1, 0}, {-1, 0, 0}},
        {"box missed", Box, {}, ZeRay({-5, 0.5f, 3}, {1, 0, 0}), false, 0, {}, {}},
        {"box from inside", Box, {}, ZeRay({0, 0, 0}, {1, 0, 0}), false, 0, {}, {}},
        {"box zero direction", Box, {}, ZeRay({-5, 0, 0}, {0, 0, 0.001f}), false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        ZeContact contact;
        f32 t = -99.0f;
        bool hit = false;
        switch (c.mShape) {
        case Sphere:
            // Sphere rows are cast against `unit`; mCapsule is read by the capsule rows alone.
            hit = intersectRaySphere(c.mRay, unit, &t, &contact);
            break;
        case Capsule:
            hit = intersectRayCapsule(c.mRay, c.mCapsule, &t, &contact);
            break;
        case Box:
            hit = intersectRayAabb(c.mRay, kUnitBox, &t, &contact);
            break;
        }
        EXPECT_EQ(hit, c.mHit) << c.mName;
        // After a miss the row's t, point and normal are fillers, so nothing more is compared.
        if (!c.mHit)
            continue;
        EXPECT_NEAR(t, c.mT, kTol) << c.mName;
        // The contact carries the same parameter as t, and a hit lies on the surface, hence the
        // distance 0 on the next line.
        EXPECT_NEAR(contact.param, c.mT, kTol) << c.mName;
        expectContact(contact, {c.mPoint, c.mNormal, 0}, c.mName);
    }

    ZeContact contact;
    f32 t = 0.0f;
    EXPECT_TRUE(intersectRayOBB(ZeRay({10, 10, 0}, {0, -1, 0}), turnedBox({2, 1, 1}), &t, &contact));
    EXPECT_NEAR(t, 8.0f, kTol);
    expectContact(contact, {{10, 2, 0}, {0, 1, 0}, 0}, "obb");
    EXPECT_FALSE(intersectRayOBB(ZeRay({10, 10, 0}, {0, 1, 0}), turnedBox({2, 1, 1}), &t, &contact));
}

// A line runs both ways, so a crossing at t = -2 is a hit. A parallel line reports its own origin
// at t = 0 with the signed height above the plane, and hits only when that height is 0. A z slope
// of 1e-6 must be treated as parallel, although dividing by it would give a crossing at t =
// -2000000.
TEST(Collide, linePlaneCases) {
    ZePlane plane;
    plane.nz = 1.0f;
    // The signed distance is the normal times the point plus dist, so the plane z = 1 needs -1
    // here: a point at z = 3 gives 3 - 1 = 2.
    plane.dist = -1.0f;  // z = 1
    const struct {
        const char* mName;
        ZeLine mLine;
        bool mHit;
        f32 mT;
        Expected mContact;
    } cases[] = {
        {"crossing", ZeLine({0, 0, 5}, {0, 0, -2}), true, 2, {{0, 0, 1}, {0, 0, 1}, 0}},
        {"crossing behind the origin", ZeLine({0, 0, 5}, {0, 0, 2}), true, -2, {{0, 0, 1}, {0, 0, 1}, 0}},
        {"in the plane", ZeLine({3, 4, 1}, {1, 0, 0}), true, 0, {{3, 4, 1}, {0, 0, 1}, 0}},
        {"parallel above", ZeLine({0, 0, 3}, {1, 1, 0}), false, 0, {{0, 0, 3}, {0, 0, 1}, 2}},
        {"parallel below", ZeLine({0, 0, -1}, {1, 0, 0}), false, 0, {{0, 0, -1}, {0, 0, 1}, -2}},
        {"nearly parallel", ZeLine({0, 0, 3}, {1, 0, 1e-6f}), false, 0, {{0, 0, 3}, {0, 0, 1}, 2}},
    };
    for (const auto& c : cases) {
        ZeContact contact;
        f32 t = -9.0f;
        EXPECT_EQ(intersectLinePlane(c.mLine, plane, &t, &contact), c.mHit) << c.mName;
        EXPECT_NEAR(t, c.mT, kTol) << c.mName;
        expectContact(contact, c.mContact, c.mName);
    }
}

// Over the inside, the normal stays +z and the distance is signed by side: 3 above, -2 below. Off
// the inside, the normal points from the nearest edge or corner to the point, and the distance is
// positive. A point counts as in when it is almost in the plane and strictly within the edges, so
// 0.00005 above passes while a point on an edge fails and takes the face normal. Collinear corners
// leave no inside, and the nearest edge answers.
TEST(Collide, triangleCases) {
    const ZeTriangle tri({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    const f32 r2 = 1.0f / kRoot2;
    const struct {
        const char* mName;
        ZeTriangle mTriangle;
        ZeVector3 mPoint;
        bool mIn;
        Expected mContact;
    } points[] = {
        {"above the inside", tri, {1, 1, 3}, false, {{1, 1, 0}, {0, 0, 1}, 3}},
        {"below the inside", tri, {1, 1, -2}, false, {{1, 1, 0}, {0, 0, 1}, -2}},
        {"in the plane", tri, {1, 1, 0.00005f}, true, {{1, 1, 0}, {0, 0, 1}, 0.00005f}},
        {"off an edge", tri, {2, -3, 0}, false, {{2, 0, 0}, {0, -1, 0}, 3}},
        {"off the hypotenuse", tri, {3, 3, 0}, false, {{2, 2, 0}, {r2, r2, 0}, kRoot2}},
        {"off a corner", tri, {-1, -1, 5}, false, {{0, 0, 0}, normalize({-1, -1, 5}), zeSqrt(27)}},
        {"on an edge", tri, {2, 0, 0}, false, {{2, 0, 0}, {0, 0, 1}, 0}},
        {"collinear corners",
         ZeTriangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}),
         {1, 1, 0},
         false,
         {{1, 0, 0}, {0, 1, 0}, 1}},
    };
    for (const auto& c : points) {
        ZeContact contact;
        EXPECT_EQ(closestPointOnTriangle(c.mTriangle, c.mPoint, &contact), c.mIn) << c.mName;
        expectContact(contact, c.mContact, c.mName);
    }

    const struct {
        const char* mName;
        ZeVector3 mP0, mP1;
        bool mLineHit;
        // The line's t may leave 0 to 1, while the segment's stays within it. From z = 5 to z = 1
        // the line crosses at 5/4 = 1.25; the segment stops at 1 and reports the height 1 that
        // remains. A line parallel to the triangle is expected to give t = 0 and the centre of the
        // corners, (4/3, 4/3, 0), with its height as the distance.
        f32 mLineT;
        Expected mLine;
        bool mSegmentHit;
        f32 mSegmentT;
        Expected mSegment;
    } lines[] = {
        {"through the inside",
         {1, 1, 5},
         {1, 1, -5},
         true,
         0.5f,
         {{1, 1, 0}, {0, 0, 1}, 0},
         true,
         0.5f,
         {{1, 1, 0}, {0, 0, 1}, 0}},
        {"past an edge",
         {2, -1, 5},
         {2, -1, -5},
         false,
         0.5f,
         {{2, 0, 0}, {0, -1, 0}, 1},
         false,
         0.5f,
         {{2, 0, 0}, {0, -1, 0}, 1}},
        {"past a corner",
         {-1, -1, 5},
         {-1, -1, -5},
         false,
         0.5f,
         {{0, 0, 0}, {-r2, -r2, 0}, kRoot2},
         false,
         0.5f,
         {{0, 0, 0}, {-r2, -r2, 0}, kRoot2}},
        {"stopping short",
         {1, 1, 5},
         {1, 1, 1},
         true,
         1.25f,
         {{1, 1, 0}, {0, 0, 1}, 0},
         false,
         1,
         {{1, 1, 0}, {0, 0, 1}, 1}},
        {"starting beyond",
         {1, 1, -1},
         {1, 1, -5},
         true,
         -0.25f,
         {{1, 1, 0}, {0, 0, 1}, 0},
         false,
         0,
         {{1, 1, 0}, {0, 0, 1}, -1}},
        {"parallel in the plane",
         {1, 1, 0},
         {2, 1, 0},
         true,
         0,
         {{4.0f / 3, 4.0f / 3, 0}, {0, 0, 1}, 0},
         true,
         0,
         {{4.0f / 3, 4.0f / 3, 0}, {0, 0, 1}, 0}},
        {"parallel above",
         {1, 1, 2},
         {2, 1, 2},
         false,
         0,
         {{4.0f / 3, 4.0f / 3, 0}, {0, 0, 1}, 2},
         false,
         0,
         {{4.0f / 3, 4.0f / 3, 0}, {0, 0, 1}, 2}},
    };
    for (const auto& c : lines) {
        ZeContact contact;
        f32 t = -9.0f;
        // The same order of outputs, contact before t, holds for the segment call below, while
        // intersectLinePlane takes t first.
        EXPECT_EQ(intersectLineTriangle(tri, ZeLine(c.mP0, c.mP1 - c.mP0), &contact, &t), c.mLineHit)
            << c.mName;
        EXPECT_NEAR(t, c.mLineT, kTol) << c.mName;
        expectContact(contact, c.mLine, std::string(c.mName) + " line");
        EXPECT_EQ(intersectSegmentTriangle(tri, ZeLineSegment(c.mP0, c.mP1), &contact, &t), c.mSegmentHit)
            << c.mName;
        EXPECT_NEAR(t, c.mSegmentT, kTol) << c.mName;
        expectContact(contact, c.mSegment, std::string(c.mName) + " segment");
    }
}

// Both the contact and the parameter pointers are optional. The inputs are chosen to hit, so that
// the queries get as far as having a result to write.
TEST(Collide, nullContactsAreAccepted) {
    const ZeCapsule capsule({0, 0, 0}, {4, 0, 0}, 1);
    const ZeTriangle tri({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    EXPECT_TRUE(testSphereAabb(kUnitBox, sphere(0, 0, 0, 1), nullptr, nullptr));
    EXPECT_TRUE(testSphereObb(sphere(10, 0, 0, 1), turnedBox({1, 1, 1}), nullptr, nullptr));
    EXPECT_TRUE(testCapsuleSphere(nullptr, capsule, sphere(0, 0, 0, 1), nullptr));
    EXPECT_TRUE(testCapsuleCapsule(capsule, capsule, nullptr));
    EXPECT_TRUE(testCapsuleAabb(capsule, nullptr, kUnitBox, nullptr));
    EXPECT_TRUE(testCapsuleObb(ZeCapsule({10, 0, 0}, {12, 0, 0}, 1), nullptr, turnedBox({1, 1, 1}), nullptr));
    EXPECT_TRUE(distanceLineAabb(kUnitBox, ZeLine({}, {1, 0, 0}), nullptr, nullptr));
    EXPECT_TRUE(distanceSegmentAabb(kUnitBox, ZeLineSegment({}, {1, 0, 0}), nullptr, nullptr));
    EXPECT_TRUE(closestPointOnObb(turnedBox({1, 1, 1}), {10, 0, 0}, nullptr));
    EXPECT_TRUE(intersectRaySphere(ZeRay({-5, 0, 0}, {1, 0, 0}), sphere(0, 0, 0, 1), nullptr, nullptr));
    EXPECT_TRUE(intersectRayCapsule(ZeRay({2, 5, 0}, {0, -1, 0}), capsule, nullptr, nullptr));
    EXPECT_TRUE(intersectRayAabb(ZeRay({-5, 0, 0}, {1, 0, 0}), kUnitBox, nullptr, nullptr));
    EXPECT_TRUE(intersectLinePlane(ZeLine({}, {0, 0, 1}), makePlane({0, 0, 1}, {0, 0, 3}), nullptr, nullptr));
    EXPECT_TRUE(closestPointOnTriangle(tri, {1, 1, 0}, nullptr));
    EXPECT_TRUE(intersectLineTriangle(tri, ZeLine({1, 1, 1}, {0, 0, 1}), nullptr, nullptr));
    // Expected false because the segment climbs from z = 1 to z = 2. The line above passes with
    // the same start, as it also runs backwards and meets the triangle at t = -1.
    EXPECT_FALSE(intersectSegmentTriangle(tri, ZeLineSegment({1, 1, 1}, {1, 1, 2}), nullptr, nullptr));
}
