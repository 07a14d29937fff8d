/*
 * Checks two sweeps, a point against a capsule and a sphere against a triangle, each through a
 * table of cases. A sweep returns whether it hits and hands back, through its last two arguments,
 * the fraction of the motion made at contact and the unit normal there. Those two are compared
 * only for expected hits, and a wrong hit flag ends the test at that case.
 */
#include "ColSweep.h"

#include <gtest/gtest.h>

namespace {

void expectNear(const ZeVector3& a, const ZeVector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST(CollisionSweep, aMovingPointMeetsTheSideOrTheEndsOfACapsule) {
    const ZeCapsule capsule({-5, 0, 0}, {5, 0, 0}, 2);
    struct Case {
        const char* mpWhat;
        ZeLineSegment mPath;
        ZeCapsule mCapsule;
        bool mIsHit;
        f32 mTime;
        ZeVector3 mNormal;
    };
    // Times are distance to contact over path length. The side is met at y = 2 after 8 of 20
    // units, so 0.4; an end at x = 5 + 2 after 13 of 20, so 0.65. At x = 6 the point is 1 past the
    // end and meets the round cap at height sqrt(4 - 1) = 1.732.
    const Case cases[] = {
        {"side", ZeLineSegment({0, 10, 0}, {0, -10, 0}), capsule, true, 0.4f, {0, 1, 0}},
        {"along the axis from beyond the second end",
         ZeLineSegment({20, 0, 0}, {0, 0, 0}),
         capsule,
         true,
         0.65f,
         {1, 0, 0}},
        {"along the axis from before the first end",
         ZeLineSegment({-20, 0, 0}, {0, 0, 0}),
         capsule,
         true,
         0.65f,
         {-1, 0, 0}},
        {"entering past the second end",
         ZeLineSegment({6, 10, 0}, {6, -10, 0}),
         capsule,
         true,
         (10.0f - 1.7320508f) / 20.0f,
         {0.5f, 0.8660254f, 0}},
        {"passing by", ZeLineSegment({0, 10, 5}, {0, -10, 5}), capsule, false, 0, {}},
        {"moving away", ZeLineSegment({0, 10, 0}, {0, 20, 0}), capsule, false, 0, {}},
        {"a point capsule",
         ZeLineSegment({0, 10, 0}, {0, -10, 0}),
         ZeCapsule({0, 0, 0}, {0, 0, 0}, 2),
         true,
         0.4f,
         {0, 1, 0}},
        {"no motion", ZeLineSegment({0, 1, 0}, {0, 1, 0.001f}), capsule, false, 0, {}},
    };
    for (const Case& c : cases) {
        f32 time = -1.0f;
        ZeVector3 normal;
        ASSERT_EQ(sweepPointCapsule(c.mPath, c.mCapsule, time, normal), c.mIsHit) << c.mpWhat;
        if (!c.mIsHit)
            continue;
        EXPECT_NEAR(time, c.mTime, 1e-5f) << c.mpWhat;
        expectNear(normal, c.mNormal, c.mpWhat);
    }
}

TEST(CollisionSweep, aMovingSphereMeetsAFaceFromTheFrontOrElseAnEdge) {
    const ZeTriangle floor({0, 0, 0}, {0, 0, 1}, {1, 0, 0});  // normal +y
    struct Case {
        const char* mpWhat;
        ZeVector3 mCentre;
        ZeVector3 mMotion;
        f32 mRadius;
        bool mIsHit;
        f32 mTime;
        ZeVector3 mNormal;
    };
    // The face is met when the centre is one radius above it: 4.5 of 10 units, 0.45. At x = -0.3
    // the edge is met at height sqrt(0.25 - 0.09) = 0.4, so 0.46. In the last hit the sphere
    // already overlaps the two short edges, and the slanted one, 0.424 away sideways, is met at
    // height sqrt(0.25 - 0.18) = 0.2646.
    const Case cases[] = {
        {"face", {0.2f, 5, 0.2f}, {0, -10, 0}, 0.5f, true, 0.45f, {0, 1, 0}},
        {"behind the plane", {0.2f, -5, 0.2f}, {0, 10, 0}, 0.5f, false, 0, {}},
        {"moving away", {0.2f, 5, 0.2f}, {0, 10, 0}, 0.5f, false, 0, {}},
        {"an edge", {-0.3f, 5, 0.5f}, {0, -10, 0}, 0.5f, true, 0.46f, {-0.6f, 0.8f, 0}},
        {"starting across the plane, the edges out of reach",
         {0.2f, 0.05f, 0.2f},
         {0, -10, 0},
         0.1f,
         false,
         0,
         {}},
        {"starting across the plane, an edge in reach",
         {0.2f, 0.3f, 0.2f},
         {0, -10, 0},
         0.5f,
         true,
         (0.3f - 0.2645751f) / 10.0f,
         {-0.6f, 0.5291503f, -0.6f}},
        {"no motion", {0.2f, 5, 0.2f}, {0, -0.001f, 0}, 0.5f, false, 0, {}},
    };
    for (const Case& c : cases) {
        f32 time = -1.0f;
        ZeVector3 normal;
        ASSERT_EQ(sweepSphereTriangle(floor, c.mCentre, c.mMotion, c.mRadius, time, normal), c.mIsHit)
            << c.mpWhat;
        if (!c.mIsHit)
            continue;
        EXPECT_NEAR(time, c.mTime, 1e-5f) << c.mpWhat;
        expectNear(normal, c.mNormal, c.mpWhat);
    }
}
