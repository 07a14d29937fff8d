/*
 * Drives a path follower along short chains and checks where `getNextPos` sends it. A search fills
 * the follower's node list and, through its completion callback, its own list of points; each
 * `getNextPos` call then tests whether the current point is passed, moves `mPointNo` on and gives
 * a target and a result. `Walk` does the build and the search, after which the tests set the
 * follower's fields by hand to start in the middle of a walk. `reset` rewinds the walk but leaves
 * the points in place.
 */
#include "cPathTrace.h"
#include "PathTestMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void expectVector(const ZeVector3& v, const ZeVector3& expected) {
    EXPECT_FLOAT_EQ(v.x, expected.x);
    EXPECT_FLOAT_EQ(v.y, expected.y);
    EXPECT_FLOAT_EQ(v.z, expected.z);
}

/// A chain of point nodes at `points`, linked in order, and a follower that has searched it from the
/// first to the last.
struct Walk {
    // `points` must not be empty, since `size() - 1` would wrap. With a single point, start and
    // goal are the same node and the route has one entry.
    explicit Walk(const std::vector<ZeVector3>& points) : m(u32(points.size())) {
        for (u32 i = 0; i < points.size(); ++i)
            m.at(i, points[i]);
        // The length is arbitrary: a chain offers just one way, and the follower's targets are
        // checked against positions.
        for (u32 i = 0; i + 1 < points.size(); ++i)
            m.join(i, i + 1, 1000.0f);
        trace.reset();
        EXPECT_TRUE(trace.search(m.node(0), m.node(u32(points.size()) - 1), false));
        EXPECT_EQ(trace.mIsFound, 1);
    }
    // The default direction is zero, meaning no heading, so the target is then the route point
    // itself.
    u8 next(const ZeVector3& pos, const ZeVector3& dir = ZeVector3()) {
        return trace.getNextPos(out, pos, dir);
    }

    // Declared before the follower so that it is destroyed after it; the follower's node list
    // points into this mesh.
    TestMesh m;
    cPathTrace trace;
    ZeVector3 out{-1, -1, -1};
};

}  // namespace

TEST(cPathTrace, aNewFollowerCrossesPointsAndHandsItsRouteToItself) {
    cPathTrace trace;
    EXPECT_EQ(trace.mPassMode, u32(cPathTrace::PassModeCrossing));
    EXPECT_EQ(trace.mpCallbackArg, &trace);
    EXPECT_NE(trace.mpCallback, nullptr);
    EXPECT_FALSE(trace.mIsDraw);
    // The points are the follower's own copies and go with its list. The route nodes belong to the
    // mesh, so that list must not delete them.
    EXPECT_TRUE(trace.mPointList.isAutoDelete());
    EXPECT_FALSE(trace.mRouteNodeList.isAutoDelete());
}

TEST(cPathTrace, theRoutePointsAreCopiesOfTheRouteNodes) {
    Walk w({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    ASSERT_EQ(w.trace.mRouteNodeList.getLength(), 3u);
    ASSERT_EQ(w.trace.mPointList.getLength(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(w.trace.mRouteNodeList.get(i), w.m.node(i));
        const auto* point = static_cast<const cPathPoint*>(w.trace.mPointList.get(i));
        // The copies are plain points, not nodes, so a test can change a point's region without
        // touching the mesh.
        EXPECT_EQ(point->getClassInfo(), &cPathPoint::sClassRecord);
        EXPECT_EQ(point->mId, i);
        expectVector(point->mPos, w.m.node(i)->mPos);
    }
    EXPECT_EQ(w.trace.mPointNo, 0u);
}

TEST(cPathTrace, aPointCountsAsPassedBeyondTheLineAcrossItsTurn) {
    const std::vector<ZeVector3> straight = {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    const std::vector<ZeVector3> rightTurn = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    struct Case {
        const std::vector<ZeVector3>* route;
        ZeVector3 pos;
        bool passed;
    } cases[] = {
        {&straight, {0, 0, 9.9f}, false},     {&straight, {5, 0, 10.1f}, true},
        {&straight, {-30, 40, 10.1f}, true},  // anywhere beyond the line
        {&rightTurn, {1, 0, 9.5f}, true},     // the line lies at 45 degrees
        {&rightTurn, {-1, 0, 10.5f}, false},  //
        {&rightTurn, {0.4f, 0, 9.5f}, false},
    };
    // The line's normal is the sum of the directions in and out. For the right turn that is (1, 0,
    // 1): position (1, 0, 9.5) is (1, -0.5) off the point, giving 0.5 and a pass, while (0.4, 0,
    // 9.5) gives 0.4 - 0.5 = -0.1 and no pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.z);
        Walk w(*c.route);
        w.trace.mPointNo = 1;
        EXPECT_EQ(w.next(c.pos), cPathTrace::ResultMoving);
        EXPECT_EQ(w.trace.mIsPassed, c.passed ? 1 : 0);
        EXPECT_EQ(w.trace.mPointNo, c.passed ? 2u : 1u);
        // After a pass, the same call already answers with the following point.
        expectVector(w.out, (*c.route)[c.passed ? 2 : 1]);
        EXPECT_FLOAT_EQ(w.trace.mLastDist, length(c.pos - (*c.route)[1])) << "measured before the pass";
    }
}

TEST(cPathTrace, theWalkPassesTheStartAtOnceAndKeepsAnsweringArrivedAtTheEnd) {
    Walk w({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_EQ(w.next({0, 0, 0}), cPathTrace::ResultMoving);
    EXPECT_EQ(w.trace.mPointNo, 1u);
    expectVector(w.out, {0, 0, 10});
    EXPECT_EQ(w.next({0, 0, 15}), cPathTrace::ResultMoving);
    expectVector(w.out, {0, 0, 20});
    EXPECT_EQ(w.next({0, 0, 19}), cPathTrace::ResultMoving);
    EXPECT_EQ(w.trace.mIsPassed, 0);
    for (u32 call = 0; call < 2; ++call) {
        // The index stops at the last point instead of running past the list, so repeated calls
        // stay valid and give the same target.
        EXPECT_EQ(w.next({0, 0, 21}), cPathTrace::ResultArrived);
        EXPECT_EQ(w.trace.mPointNo, 2u);
        expectVector(w.out, {0, 0, 20});
    }
    // Arrival is worked out from the position on each call and not remembered, so a mover pushed
    // back is told to move again.
    EXPECT_EQ(w.next({0, 0, 19}), cPathTrace::ResultMoving) << "back before the last point";

    Walk single({{5, 0, 5}});
    EXPECT_EQ(single.next({100, 0, 100}), cPathTrace::ResultArrived);
    EXPECT_EQ(single.trace.mPointNo, 0u);
    expectVector(single.out, {5, 0, 5});
}

TEST(cPathTrace, theRegionTestWidensTheRegionByTenUpAndDown) {
    Walk w({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    auto* point = static_cast<cPathPoint*>(w.trace.mPointList.get(1));
    point->setRegion(ZeVector3(-5, 0, 5), ZeVector3(5, 20, 15));
    w.trace.mPassMode = cPathTrace::PassModeRegion;
    struct Case {
        ZeVector3 pos;
        bool passed;
    } cases[] = {
        {{0, 29, 9}, true},   {{0, 31, 9}, false}, {{0, -9, 9}, true}, {{0, -11, 9}, false},
        {{4.9f, 0, 9}, true}, {{5, 5, 9}, false},  {{0, 5, 5}, false}, {{0, 5, 15.5f}, false},
    };
    // The widened region spans y from -10 to 30, while x and z keep their bounds, and lying
    // exactly on a side bound, as at x 5 or z 5, does not count as inside. Most positions use z 9,
    // short of the crossing line at 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << ", " << c.pos.y << ", " << c.pos.z);
        w.trace.mPointNo = 1;
        w.next(c.pos);
        EXPECT_EQ(w.trace.mPointNo, c.passed ? 2u : 1u);
    }
    // The modes are bits, and one successful test is enough: y 100 is far above the region, but z
    // 11 is beyond the line.
    w.trace.mPassMode = cPathTrace::PassModeCrossing | cPathTrace::PassModeRegion;
    w.trace.mPointNo = 1;
    w.next({0, 100, 11});
    EXPECT_EQ(w.trace.mPointNo, 2u) << "the crossing alone passes";
    w.trace.mPassMode = 0;
    w.trace.mPointNo = 1;
    w.next({0, 5, 11});
    EXPECT_EQ(w.trace.mPointNo, 1u) << "no test, no pass";
}

TEST(cPathTrace, aHeadingThroughTheRegionKeepsTheMoverOnIt) {
    Walk w({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    auto* point = static_cast<cPathPoint*>(w.trace.mPointList.get(1));
    point->setRegion(ZeVector3(-5, -5, 5), ZeVector3(5, 5, 15));
    // The region measures 10 each way, so its diagonal is the root of 3 * 100, about 17.3.
    const f32 diagonal = std::sqrt(300.0f);
    struct Case {
        ZeVector3 pos;
        ZeVector3 dir;
        bool isHeld;  // the ray meets the region
    } cases[] = {
        {{0, 0, 2}, {1, 0, 0}, false},  {{0, 0, 2}, {0, 0, 2}, true},  // normalised
        {{0, 50, 2}, {0, 0, 1}, true},  // the ray runs at the region's middle height
        {{20, 0, 2}, {0, 0, 1}, false}, {{0, 0, 2}, {0, 0, -1}, false},  // pointing away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pos.x << ", " << c.pos.y << " dir " << c.dir.x << ", " << c.dir.z);
        w.trace.mPointNo = 1;
        EXPECT_EQ(w.next(c.pos, c.dir), cPathTrace::ResultMoving);
        // Adding the diagonal to the distance puts the target beyond the region on the mover's own
        // heading. From (0, 0, 2) the centre is 8 away, so the reach is about 25.3 and the target
        // lies near z 27.3. The mover's height is kept, even at y 50.
        const f32 reach = length(c.pos - point->mPos) + diagonal;
        expectVector(w.out, c.isHeld ? c.pos + normalize(c.dir) * reach : point->mPos);
    }
}

TEST(cPathTrace, aStallOfOneFailsTheWalkUntilAPointIsPassed) {
    Walk w({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    w.trace.mPointNo = 1;
    w.trace.mStallTime = 0.99f;
    EXPECT_EQ(w.next({0, 0, 5}), cPathTrace::ResultMoving);
    w.trace.mStallTime = 1.0f;
    // Marker values, to show that a stalled call still writes the target although it answers
    // failed.
    w.out = ZeVector3(-1, -1, -1);
    EXPECT_EQ(w.next({0, 0, 5}), cPathTrace::ResultFailed);
    expectVector(w.out, {0, 0, 10});
    // The stall is still 1 when this call begins; the pass is handled first and clears it, so the
    // result is moving.
    EXPECT_EQ(w.next({0, 0, 11}), cPathTrace::ResultMoving) << "passing clears the stall";
    EXPECT_EQ(w.trace.mStallTime, 0.0f);
}

TEST(cPathTrace, withoutAPointTheWalkFailsAndLeavesTheTargetAlone) {
    cPathTrace trace;
    ZeVector3 out(-1, -1, -1);
    EXPECT_EQ(trace.getNextPos(out, ZeVector3(), ZeVector3()), cPathTrace::ResultFailed);
    expectVector(out, {-1, -1, -1});

    Walk w({{0, 0, 0}, {0, 0, 10}});
    // One beyond the last index of a two-point route. Unlike a stall, having no point leaves the
    // output unwritten, so the caller must check the result before using it.
    w.trace.mPointNo = 2;
    EXPECT_EQ(w.next({0, 0, 0}), cPathTrace::ResultFailed);
    expectVector(w.out, {-1, -1, -1});
}

TEST(cPathTrace, resetRestartsTheWalkAndAFailedSearchKeepsTheChainToItsLastPick) {
    Walk w({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
    w.trace.mPointNo = 2;
    w.trace.mStallTime = 0.5f;
    w.trace.mLastDist = 3.0f;
    w.trace.mIsPassed = 1;
    w.trace.reset();
    EXPECT_EQ(w.trace.mPointNo, 0u);
    EXPECT_EQ(w.trace.mStallTime, 0.0f);
    EXPECT_EQ(w.trace.mLastDist, kZeFloatMax);
    EXPECT_EQ(w.trace.mIsPassed, 0);
    EXPECT_EQ(w.trace.mState, cPathFind::StateIdle);
    EXPECT_EQ(w.trace.mPointList.getLength(), 4u) << "the points stay";

    // Without a goal the search fails before it starts and the callback does not run, so nothing
    // replaces the old points.
    EXPECT_FALSE(w.trace.search(w.m.node(0), nullptr, false));
    EXPECT_EQ(w.trace.mPointList.getLength(), 4u) << "a search that never started keeps them";

    // Clearing the attribute takes away bit 0, which allows entry. This search does run to its
    // end, and its callback replaces the four points with the two up to node 1, even though the
    // goal was not found.
    w.m.node(2)->mPointAttr = 0;
    EXPECT_FALSE(w.trace.search(w.m.node(0), w.m.node(3), false));
    EXPECT_EQ(w.trace.mIsFound, 0);
    ASSERT_EQ(w.trace.mPointList.getLength(), 2u);
    expectVector(static_cast<const cPathPoint*>(w.trace.mPointList.get(1))->mPos, {0, 0, 10});
}
