/*
 * Runs route searches over small hand-built meshes and checks the picked nodes, the costs, the end
 * state, the completion callback and the slots taken in the path system. The fixture owns that
 * system, so an incremental search can register with it; such a search needs `search(true)`, then
 * `move()` on the system to hand out budgets, then its own `update()`. An immediate search,
 * `search(false)`, ends inside the call. The last test stands outside the fixture because it needs
 * the system to be absent.
 */
#include "cPathFind.h"
#include "PathTestMesh.h"
#include "sPathFind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

/// The mesh numbers of a route list.
std::vector<u32> numbersOf(const ZeArray& route) {
    // The array hands back untyped entries and the cast is unchecked, so the list must hold
    // nothing but path nodes.
    std::vector<u32> numbers;
    for (u32 i = 0; i < route.getLength(); ++i)
        numbers.push_back(static_cast<const cPathNode*>(route.get(i))->mIndex);
    return numbers;
}

// A failed `getRoute` is recorded with EXPECT, not ASSERT, so the caller still compares whatever
// the list holds and reports both failures.
std::vector<u32> routeOf(const cPathFind& search) {
    ZeArray route;
    EXPECT_TRUE(search.getRoute(route));
    return numbersOf(route);
}

/// A chain of `n` nodes 100 apart along +x, linked both ways.
struct Chain : TestMesh {
    explicit Chain(u32 n) : TestMesh(n) {
        for (u32 i = 0; i < n; ++i)
            at(i, ZeVector3(f32(i) * 100.0f, 0.0f, 0.0f));
        // Written as `i + 1 < n` because `n - 1` would wrap around for an unsigned `n` of 0.
        for (u32 i = 0; i + 1 < n; ++i)
            join(i, i + 1, 100.0f);
    }
};

// `arg` must point to a live u32; it is written without a check.
void countCall(void* arg) { ++*static_cast<u32*>(arg); }

/// A search that counts its completion calls.
struct CountingSearch : cPathFind {
    // The argument points into this very object, so the search has to stay where it was built for
    // the count to land in its own `mCalls`.
    CountingSearch() {
        mpCallbackArg = &mCalls;
        mpCallback = &countCall;
    }
    u32 mCalls = 0;
};

class PathSearch : public testing::Test {
protected:
    // googletest builds a new fixture for each test, so the slots start empty. The searches are
    // locals of the test body and are destroyed before this member, while the system they leave
    // still exists.
    sPathFind mPathFind;
};

TEST_F(PathSearch, aStartThatIsTheGoalEndsFoundWithOneNode) {
    Chain c(2);
    CountingSearch search;
    search.setNodes(c.node(1), c.node(1));
    EXPECT_TRUE(search.search(false));
    EXPECT_EQ(search.mState, cPathFind::StateFinished);
    EXPECT_EQ(search.mIsFound, 1);
    EXPECT_EQ(search.mCalls, 1u);
    EXPECT_EQ(routeOf(search), std::vector<u32>({1}));
    EXPECT_EQ(search.mCloseList.getLength(), 0u) << "the goal is picked, not expanded";
}

TEST_F(PathSearch, aSearchWithoutBothEndsFailsAtOnceWithoutTheCallback) {
    Chain c(2);
    CountingSearch search;
    // Both modes refuse a null goal and a null start before anything happens: the state stays
    // idle, no slot is taken and the callback is not run.
    for (bool incremental : {false, true}) {
        search.setNodes(c.node(0), nullptr);
        EXPECT_FALSE(search.search(incremental));
        search.setNodes(nullptr, c.node(0));
        EXPECT_FALSE(search.search(incremental));
    }
    EXPECT_EQ(search.mState, cPathFind::StateIdle);
    EXPECT_EQ(search.mCalls, 0u);
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), 0u);
}

TEST_F(PathSearch, theCallbackRunsOnlyWithBothItsArgumentAndItsFunction) {
    Chain c(3);
    u32 calls = 0;
    cPathFind search;
    search.setNodes(c.node(0), c.node(2));
    // First half: a function whose argument is not set. A call here would not show in `calls` but
    // would write through whatever the argument holds.
    search.mpCallback = &countCall;
    EXPECT_TRUE(search.search(false));
    // Second half: the argument is set and the function is gone.
    search.mpCallback = nullptr;
    search.mpCallbackArg = &calls;
    EXPECT_TRUE(search.search(false));
    EXPECT_EQ(calls, 0u);
}

TEST_F(PathSearch, aGoalBehindANodeThatCannotBeEnteredEndsNotFoundWithTheChainToTheLastPick) {
    Chain c(4);
    // Node 2 is the one way to the goal. After nodes 0 and 1 are expanded nothing is left to pick,
    // so the chain ends at node 1, and the callback still runs once for a search that ended
    // without the goal.
    c.node(2)->mPointAttr = cPathPoint::PointAttrUnusable;
    CountingSearch search;
    search.setNodes(c.node(0), c.node(3));
    EXPECT_FALSE(search.search(false));
    EXPECT_EQ(search.mState, cPathFind::StateFinished);
    EXPECT_EQ(search.mIsFound, 0);
    EXPECT_EQ(search.mCalls, 1u);
    EXPECT_EQ(routeOf(search), std::vector<u32>({0, 1}));
}

TEST_F(PathSearch, nodesAboveTheCostLimitOrRejectedByTheFilterAreNeverEntered) {
    // Two ways from 0 to 3: over node 1 (shorter) and over node 2.
    TestMesh m(4);
    m.at(0, ZeVector3(0, 0, 0));
    m.at(1, ZeVector3(50, 0, 10));
    m.at(2, ZeVector3(50, 0, -40));
    m.at(3, ZeVector3(100, 0, 0));
    // The links add up to 100 over node 1 and 140 over node 2, so node 2 is used just when node 1
    // is shut out.
    m.join(0, 1, 50.0f);
    m.join(1, 3, 50.0f);
    m.join(0, 2, 70.0f);
    m.join(2, 3, 70.0f);
    cPathFind search;
    search.setNodes(m.node(0), m.node(3));
    ASSERT_TRUE(search.search(false));
    EXPECT_EQ(routeOf(search), std::vector<u32>({0, 1, 3}));

    // A cost of 5 lifts the way over node 1 to 105, still below 140. The detour at limit 4
    // therefore comes from the limit and not from the price.
    m.node(1)->mCost = 5.0f;
    search.mCostLimit = 4.0f;
    ASSERT_TRUE(search.search(false));
    EXPECT_EQ(routeOf(search), std::vector<u32>({0, 2, 3}));
    search.mCostLimit = 5.0f;
    ASSERT_TRUE(search.search(false));
    EXPECT_EQ(routeOf(search), std::vector<u32>({0, 1, 3})) << "a cost equal to the limit is entered";

    // The limit still admits node 1 here, so the filter alone turns it away.
    m.node(1)->mAttribute = 1;
    // The lambda captures nothing and gets the mark through `arg`, the pointer given to
    // `searchFiltered`.
    auto withoutMark = [](void* arg, const cPathNode* node) {
        return node->mAttribute != *static_cast<u32*>(arg);
    };
    u32 mark = 1;
    ASSERT_TRUE(search.searchFiltered(&mark, withoutMark, false));
    EXPECT_EQ(routeOf(search), std::vector<u32>({0, 2, 3}));
    EXPECT_FALSE(search.searchFiltered(&mark, nullptr, false))
        << "an argument without a filter enters nothing";
    // The start is picked without asking the filter, which is why the route still holds node 0.
    EXPECT_EQ(routeOf(search), std::vector<u32>({0}));
}

TEST_F(PathSearch, equalScoresPickTheEntryAddedFirst) {
    // From 0, nodes 1 and 2 lie symmetrically about the line to the goal 3.
    for (bool isLeftFirst : {true, false}) {
        SCOPED_TRACE(isLeftFirst ? "left first" : "right first");
        TestMesh m(4);
        m.at(0, ZeVector3(0, 0, 0));
        m.at(1, ZeVector3(-10, 0, 10));
        m.at(2, ZeVector3(10, 0, 10));
        m.at(3, ZeVector3(0, 0, 20));
        // Swapping these two links is the sole difference between the passes. Nodes 1 and 2 have
        // the same link length of 15 and the same distance to the goal, the root of 200, so their
        // scores tie and the order of adding decides.
        m.link(0, isLeftFirst ? 1 : 2, 15.0f);
        m.link(0, isLeftFirst ? 2 : 1, 15.0f);
        m.link(1, 3, 15.0f);
        m.link(2, 3, 15.0f);
        cPathFind search;
        search.setNodes(m.node(0), m.node(3));
        ASSERT_TRUE(search.search(false));
        EXPECT_EQ(routeOf(search), std::vector<u32>({0, isLeftFirst ? 1u : 2u, 3}));
    }
}

TEST_F(PathSearch, aNodeKeepsTheCostOfTheLinkThatReachedItFirst) {
    // 0 reaches 1 over a long link first and over 2 cheaply later; 1 leads to the goal 3.
    TestMesh m(4);
    m.at(0, ZeVector3(0, 0, 0));
    m.at(1, ZeVector3(10, 0, 0));
    m.at(2, ZeVector3(5, 0, 5));
    m.at(3, ZeVector3(20, 0, 0));
    // Expanding node 0 opens node 1 at cost 100 and node 2 at cost 1. Node 2 is expanded first and
    // offers node 1 at 1 + 1 = 2, but that entry keeps its 100. The goal is thus reached at 100 +
    // 10 = 110, though links for 12 exist: a route found here need not be the cheapest.
    m.link(0, 1, 100.0f);
    m.link(0, 2, 1.0f);
    m.link(2, 1, 1.0f);
    m.link(1, 3, 10.0f);
    cPathFind search;
    search.setNodes(m.node(0), m.node(3));
    ASSERT_TRUE(search.search(false));
    EXPECT_EQ(routeOf(search), std::vector<u32>({0, 1, 3}));
    EXPECT_FLOAT_EQ(search.mpCurrent->mPathCost, 110.0f);
    EXPECT_FLOAT_EQ(search.mpCurrent->mDist, 0.0f);
    EXPECT_FLOAT_EQ(search.mpCurrent->mScore, 110.0f);
}

TEST_F(PathSearch, anOpenListWhoseScoresReachTheLargestFloatEndsNotFoundWithinTheCall) {
    // Neither infinity nor NaN compares below the largest float, so an entry with such a score
    // can't be picked. The search has to notice this and end, or it would loop on an open list
    // that never empties.
    for (f32 length : {std::numeric_limits<f32>::infinity(), std::numeric_limits<f32>::quiet_NaN()}) {
        SCOPED_TRACE(length);
        Chain c(3);
        // Slot 0 is node 0's single link, made by the chain's first join, so every way onward
        // carries the bad length.
        c.node(0)->setLink(0, c.node(1), length);
        for (bool incremental : {false, true}) {
            cPathFind search;
            search.setNodes(c.node(0), c.node(2));
            if (incremental) {
                ASSERT_TRUE(search.search(true));
                // The budget has to be handed out before the update; without it the update would
                // make no progress and the state would stay searching.
                mPathFind.move();
                search.update();
            } else {
                EXPECT_FALSE(search.search(false));
            }
            EXPECT_EQ(search.mState, cPathFind::StateFinished);
            EXPECT_EQ(search.mIsFound, 0);
            EXPECT_EQ(search.mOpenList.getLength(), 1u) << "the one entry stays open";
            EXPECT_EQ(routeOf(search), std::vector<u32>({0}));
        }
    }
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), 0u);
}

// With a limit of 1, frame 1 expands node 0 and picks node 1, frame 2 expands 1 and picks 2, and
// frame 3 expands 2 and picks 3. Picking the goal costs no budget, so the search ends in frame 3
// and not in a fourth.
TEST_F(PathSearch, anIncrementalSearchExpandsItsBudgetPerUpdateAndPicksTheGoalForFree) {
    Chain c(4);
    CountingSearch search;
    search.setNodes(c.node(0), c.node(3));
    ASSERT_TRUE(search.search(true));
    EXPECT_EQ(search.mIsPending, 1);
    EXPECT_EQ(search.mState, cPathFind::StateSearching);
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), 1u);
    search.update();
    EXPECT_EQ(search.mCloseList.getLength(), 0u) << "no budget before the first share-out";

    mPathFind.setFrameCycleLimit(1);
    for (u32 frame = 1; frame <= 3; ++frame) {
        mPathFind.move();
        EXPECT_EQ(search.mCycleBudget, 1u);
        search.update();
        EXPECT_EQ(search.mCloseList.getLength(), frame);
        EXPECT_EQ(search.mpCurrent->mpNode, c.node(frame)) << "the next pick waits open";
    }
    EXPECT_EQ(search.mIsFound, 1);
    EXPECT_EQ(search.mState, cPathFind::StateFinished);
    EXPECT_EQ(search.mIsPending, 0);
    EXPECT_EQ(search.mCalls, 1u);
    // The slot is given back as the search ends, not when the object is destroyed.
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), 0u);
    EXPECT_EQ(routeOf(search), std::vector<u32>({0, 1, 2, 3}));
    search.update();
    EXPECT_EQ(search.mCalls, 1u) << "an ended search does nothing more";
}

TEST_F(PathSearch, aSearchThatFindsNoFreeSlotStaysSearchingAndCancelUnregisters) {
    Chain c(2);
    // Held by pointer so that each registered search keeps its address while the vector grows.
    std::vector<std::unique_ptr<cPathFind>> searches;
    for (u32 i = 0; i < sPathFind::kSearchTableNum; ++i) {
        searches.push_back(std::make_unique<cPathFind>());
        searches.back()->setNodes(c.node(0), c.node(1));
        ASSERT_TRUE(searches.back()->search(true)) << i;
    }
    cPathFind last;
    last.setNodes(c.node(0), c.node(1));
    // The false return does not mean the search was reset: its state is searching although it
    // holds no slot. `mIsPending` tells the two cases apart.
    EXPECT_FALSE(last.search(true));
    EXPECT_EQ(last.mState, cPathFind::StateSearching);
    EXPECT_EQ(last.mIsPending, 0);
    mPathFind.move();
    last.update();
    EXPECT_EQ(last.mState, cPathFind::StateSearching) << "no progress";

    searches[7]->cancel();
    EXPECT_EQ(searches[7]->mState, cPathFind::StateIdle);
    EXPECT_EQ(searches[7]->mIsPending, 0);
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), sPathFind::kSearchTableNum - 1);
    EXPECT_TRUE(last.search(true)) << "the freed slot takes the next search";
    // The search in entry 7 had already given up its slot by `cancel`, and `last` took it.
    // Destroying the whole vector therefore leaves one entry, that of `last`.
    searches.clear();
    EXPECT_EQ(mPathFind.getShareClassEntryNum(), 1u) << "a destroyed search leaves its slot";
}

TEST_F(PathSearch, getRouteFailsWhenTheChainNoLongerEndsAtTheStart) {
    Chain c(3);
    cPathFind search;
    ZeArray route;
    EXPECT_FALSE(search.getRoute(route)) << "nothing picked yet";
    search.setNodes(c.node(0), c.node(2));
    ASSERT_TRUE(search.search(false));
    TestMesh elsewhere(1);
    // Changing the start after the search leaves the picked chain as it was, still leading back to
    // node 0, so it no longer matches.
    search.setNodes(elsewhere.node(0), c.node(2));
    // Put in beforehand to show that a failing `getRoute` also empties the caller's list.
    route.add(c.node(0));
    EXPECT_FALSE(search.getRoute(route));
    EXPECT_EQ(route.getLength(), 0u);
}

TEST(PathSearchAlone, anIncrementalSearchWithoutThePathSystemDoesNotStart) {
    // Guards the premise: a path system left alive by another test would let the incremental
    // search start.
    ASSERT_EQ(sPathFind::spInstance, nullptr);
    Chain c(2);
    cPathFind search;
    search.setNodes(c.node(0), c.node(1));
    EXPECT_FALSE(search.search(true));
    EXPECT_TRUE(search.search(false));
}

}  // namespace
