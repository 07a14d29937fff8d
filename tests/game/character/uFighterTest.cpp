/*
 * Runs fighters through walking, turning, waiting and state queries, and checks where they end up
 * and which motions they ask for. WalkingFighter logs motions and steering points on their way to
 * the real code, and LinePathFind supplies a small predictable route in place of real path data.
 * FighterTest puts a fighter into its update routine and steps frames until a flag reports the
 * end. The walk tests read mRno3 as the stage reached: 1 on the route, 2 straight to the goal, 3
 * finished. Tests that swap the global path finder or the stage number put it back before they
 * end.
 */
#include "FighterTestSupport.h"
#include "aVelderGame.h"
#include "cCharParam.h"
#include "cPathMesh.h"
#include "sHavok.h"
#include "sPathFind.h"
#include "sUnit.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The four gait motions differ from one another, so the last logged number is enough to tell which
// gait was played.
constexpr s32 kStop = 0x10;
constexpr s32 kWalk = 0x11;
constexpr s32 kRun = 0x12;
constexpr s32 kTurn = 0x13;
// Bit 8 of mStatus, mask 0x100. Some route actions set it while they walk, and all of those tested
// have it clear at the end.
constexpr u32 kBusy = 1u << 8;

/// A fighter that keeps the gait motions it is asked to play and its steering points, and moves by the
/// gaits' speeds.
class WalkingFighter : public uFighter {
public:
    struct Play {
        s32 mMotion;
        bool mIsSkip;
    };
    s32 getStopMotion() const override { return kStop; }
    s32 getWalkMotion() const override { return kWalk; }
    s32 getRunMotion() const override { return kRun; }
    s32 getTurnMotion() const override { return kTurn; }
    // One switch answers for both gaits, so a test can make the fighter decline its walk and run
    // speeds together.
    bool hasWalkSpeed() const override { return mHasSpeed; }
    bool hasRunSpeed() const override { return mHasSpeed; }
    void playMotion(s32 motion, u16 attr, bool skipIfSame) override {
        // Logged before the base call, so a request is kept even when skipIfSame lets the base
        // class leave a running motion alone.
        mPlays.push_back({motion, skipIfSame});
        uFighter::playMotion(motion, attr, skipIfSame);
    }
    bool moveToward(const ZeVector3& target, bool walk, bool restart) override {
        // Only the last entry is compared. Steering at one point for many frames adds one entry,
        // but returning to an earlier point after another one would add it again.
        if (mSteers.empty() || !(mSteers.back() == target))
            mSteers.push_back(target);
        return uFighter::moveToward(target, walk, restart);
    }
    bool mHasSpeed = true;
    std::vector<Play> mPlays;
    std::vector<ZeVector3> mSteers;  // each new steering point once
};

/// A path system of one mesh whose nodes lie on a line of stretches: the start node under a position is
/// the last node whose stretch to the next node passes within 60 of it, the goal node the nearest node;
/// the route table leads from each node to the next one.
class LinePathFind : public sPathFind {
public:
    explicit LinePathFind(const std::vector<ZeVector3>& points) {
        EXPECT_TRUE(setPathMeshNum(1));
        EXPECT_TRUE(getPathMesh(0)->createNodes(u32(points.size())));
        // Each region has equal corners, so a node is a single point and distances to it are easy
        // to work out by hand.
        for (u32 i = 0; i < points.size(); ++i)
            getPathMesh(0)->getNode(i)->setRegion(points[i], points[i]);
    }

    cPathNode* findNode(u32 mesh, const ZeVector3& pos, f32, f32, u32 flags) const override {
        const cPathMesh* line = getPathMesh(mesh);
        if (!line)
            return nullptr;
        const u32 n = line->getNodeNum();
        // Flag value 1 asks for the goal node: the nearest one at any distance. The strict
        // comparison keeps the lower index on a tie.
        if (flags == 1) {
            cPathNode* nearest = nullptr;
            for (u32 i = 0; i < n; ++i) {
                if (!nearest || length(line->getNode(i)->mPos - pos) < length(nearest->mPos - pos))
                    nearest = line->getNode(i);
            }
            return nearest;
        }
        // Searching from the last node backwards settles shared points. With nodes at x = 0 and x
        // = 300, a position at x = 300 touches both stretches and yields node 1, so the walker
        // moves on instead of being sent to the node it stands on.
        for (u32 i = n; i-- > 0;) {
            const ZeVector3 a = line->getNode(i)->mPos;
            // The last node has no next one, so its stretch shrinks to a point and the length test
            // below avoids a division by zero.
            const ZeVector3 b = i + 1 < n ? line->getNode(i + 1)->mPos : a;
            const ZeVector3 ab = b - a;
            // The fraction along the stretch closest to the position, held to 0 to 1. For a
            // stretch from x = 0 to 300 and a position of (150, 0, 40), t is 0.5 and the distance
            // 40, which is under 60, so the node matches.
            const f32 t = lengthSq(ab) > 0.0f
                              ? std::fmax(0.0f, std::fmin(1.0f, dot(pos - a, ab) / lengthSq(ab)))
                              : 0.0f;
            if (length(a + ab * t - pos) < 60.0f)
                return line->getNode(i);
        }
        return nullptr;
    }
    cPathNode* findNodeFiltered(u32 mesh, const ZeVector3& pos, u32 value, u32 filterNo, f32 radius, f32,
                                u32) override {
        const cPathMesh* line = getPathMesh(mesh);
        // Answers only the one query these tests expect, the route mark under filter 1; a
        // different value or filter finds nothing and so shows up as a failed check.
        if (!line || value != 0x30000000 || filterNo != 1)
            return nullptr;
        for (u32 i = 0; i < line->getNodeNum(); ++i) {
            const cPathNode* node = line->getNode(i);
            // Either bit of the mask is enough, so attributes starting 0x1, 0x2 or 0x3 all match
            // while a bare 0x11 does not. The first match in index order wins, not the nearest.
            if ((node->mAttribute & value) != 0 && length(node->mPos - pos) <= radius)
                return line->getNode(i);
        }
        return nullptr;
    }
    s16 getNextNode(u32, const cPathNode* from, const cPathNode* to) const override {
        // -1 means there is no step to take, either because a node is missing or because the
        // walker is already at the goal node.
        if (!from || !to || from->mIndex == to->mIndex)
            return -1;
        // One index towards the goal in either direction: from 0 to 3 the answer is 1, from 3 to 0
        // it is 2.
        return s16(from->mIndex < to->mIndex ? from->mIndex + 1 : from->mIndex - 1);
    }
};

class FighterTest : public CharacterTest {
protected:
    /// A fighter of class T past its first frame, in routine 1.
    template <class T>
    T* runningAs(const ZeVector3& position = {}) {
        auto* fighter = new T;
        fighter->setPos(position);
        fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
        // A non-fatal check, because the fatal ASSERT form returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
        frame();
        // Set after the first frame, so that the following frames run the update routine and pick
        // up the requests.
        fighter->mRno0 = uCharacter::RoutineUpdate;
        return fighter;
    }
    /// Frames until the fighter's action is done, at most `limit`; the frames taken.
    u32 walk(uFighter& fighter, u32 limit, u32 bits = uCharacter::Flag0ActionDone) {
        // Counts from 1 because the flag is read after the frame. A walk that does not finish
        // returns limit + 1, so with a limit of 400 the caller sees 401 and its "at most 400"
        // check fails. Any one of the given bits ends the wait.
        for (u32 i = 1; i <= limit; ++i) {
            frame();
            if (fighter.mUCharFlag0 & bits)
                return i;
        }
        return limit + 1;
    }
};

TEST_F(FighterTest, withoutAPathMeshAClearWayIsWalkedStraightToTheGoal) {
    const struct {
        u8 mAction;
        f32 mSpeed;
        bool mIsBusyKept;  // the action leaves the busy bit alone
    } cases[] = {
        {112, 5.0f, false},  {113, 5.0f, false},  {114, 5.0f, true},  {117, 5.0f, true},
        {118, 10.0f, false}, {119, 10.0f, false}, {120, 10.0f, true}, {123, 10.0f, true},
    };
    // Actions 112 to 117 in the table walk at 5 a frame and 118 to 123 run at 10. Each case uses a
    // new fighter starting at the origin.
    for (const auto& c : cases) {
        auto* fighter = runningAs<WalkingFighter>({0.0f, 0.0f, 0.0f});
        fighter->setGoalPos({0.0f, 0.0f, 1000.0f});
        fighter->requestAction(0, c.mAction);
        frame();
        EXPECT_EQ(fighter->mRno3, 2) << int(c.mAction) << ": straight on";
        EXPECT_EQ((fighter->mStatus & kBusy) != 0, !c.mIsBusyKept) << int(c.mAction);
        frame();
        EXPECT_NEAR(length(fighter->mSpd), c.mSpeed, 1e-4f) << int(c.mAction);
        const u32 frames = walk(*fighter, 400);
        ASSERT_LE(frames, 400u) << int(c.mAction);
        EXPECT_LT(length(fighter->getPos() - ZeVector3(0, 0, 1000)), 100.0f) << int(c.mAction);
        // Pins the stop to the first step inside 100 of the goal. Walking by 5, z = 900 is exactly
        // 100 away and not yet inside; z = 905 leaves 95, just above the bound of 94.999.
        EXPECT_GT(length(fighter->getPos() - ZeVector3(0, 0, 1000)), 100.0f - c.mSpeed - 1e-3f)
            << int(c.mAction);
        EXPECT_EQ(fighter->mPlays.back().mMotion, kStop) << int(c.mAction);
        EXPECT_EQ(fighter->mSpd, ZeVector3()) << int(c.mAction);
        EXPECT_EQ(fighter->mStatus & kBusy, 0u) << int(c.mAction) << ": cleared, or never set";
        // One more frame shows that the finished state holds: the stage stays 3 and the done flag
        // stays set.
        frame();
        EXPECT_EQ(fighter->mRno3, 3) << int(c.mAction);
        EXPECT_TRUE(fighter->mUCharFlag0 & uCharacter::Flag0ActionDone) << int(c.mAction);
        fighter->kill();
        frame();
    }
}

TEST_F(FighterTest, aBlockedWayEndsTheWalkAtOnce) {
    sHavok& havok = *sHavok::spInstance;
    // The box stands at z = 500, across the straight line from the origin to the goal at z = 1000.
    cPhysicsBody* wall = havok.createBoxBody(0, {300.0f, 200.0f, 10.0f}, 0.0f, {0.0f, 50.0f, 500.0f}, 2, 0.1f,
                                             0.05f, 0.5f, 0.1f);
    ASSERT_NE(wall, nullptr);
    auto* fighter = runningAs<WalkingFighter>();
    fighter->setGoalPos({0.0f, 0.0f, 1000.0f});
    // A speed is planted first, so the zero found afterwards proves that ending the walk clears
    // it.
    fighter->mSpd = {1.0f, 0.0f, 0.0f};
    fighter->requestAction(0, 118);
    frame();
    EXPECT_EQ(fighter->mRno3, 3);
    EXPECT_EQ(fighter->mSpd, ZeVector3());
    EXPECT_TRUE(fighter->mUCharFlag0 & uCharacter::Flag0ActionDone);
    EXPECT_EQ(fighter->mStatus & kBusy, 0u);
    // No steering point was logged, so the walk was given up before the first step rather than
    // stopped at the wall.
    EXPECT_TRUE(fighter->mSteers.empty());
    havok.removeBody(&wall);
}

TEST_F(FighterTest, withRouteTablesTheWalkPassesTheNodesInOrder) {
    const std::vector<ZeVector3> points = {{0, 0, 0}, {300, 0, 0}, {600, 0, 300}, {600, 0, 900}};
    // The global path finder is remembered before the test builds its own, and restored once that
    // one is deleted.
    sPathFind* kept = sPathFind::spInstance;
    auto* paths = new LinePathFind(points);
    mpMain->mIsUseLinkData = true;
    // The goal lies 400 beyond the last node, far enough to tell a walk that ends at the node from
    // one that goes on to the goal.
    const ZeVector3 goal(600.0f, 0.0f, 1300.0f);
    for (u8 action : {112, 113}) {
        auto* fighter = runningAs<WalkingFighter>({0.0f, 0.0f, 0.0f});
        fighter->setAngle({0.0f, 1.5707964f, 0.0f});  // facing +x, the first stretch
        cCharParam block;
        // The start node lies right under the fighter, so a patrol area of 50 takes it in and the
        // route is used.
        block.mPatrolArea = 50;
        fighter->mpCharParam = &block;
        fighter->setGoalPos(goal);
        fighter->requestAction(0, action);
        frame();
        EXPECT_EQ(fighter->mRno3, 1) << int(action);
        ASSERT_FALSE(fighter->mPlays.empty());
        EXPECT_FALSE(fighter->mPlays[0].mIsSkip) << "the first frame starts the gait motion again";
        EXPECT_TRUE(fighter->mStatus & kBusy);
        ASSERT_LE(walk(*fighter, 1000), 1000u) << int(action);
        ASSERT_GE(fighter->mSteers.size(), 3u) << int(action);
        // The first target is node 1, not node 0, because the fighter already stands on node 0 and
        // the table names the next node.
        EXPECT_EQ(fighter->mSteers[0], points[1]) << int(action);
        EXPECT_EQ(fighter->mSteers[1], points[2]) << int(action);
        EXPECT_EQ(fighter->mSteers[2], points[3]) << int(action);
        // The two actions differ only in the ending: 112 stops within 60 of the last node, while
        // 113 adds the goal itself as a fourth steering point.
        if (action == 112) {
            EXPECT_EQ(fighter->mSteers.size(), 3u);
            EXPECT_LT(length(fighter->getPos() - points[3]), 60.0f) << "stopped at the last node";
        } else {
            ASSERT_EQ(fighter->mSteers.size(), 4u);
            EXPECT_EQ(fighter->mSteers[3], goal);
            EXPECT_LT(length(fighter->getPos() - goal), 100.0f) << "went on to the exact goal";
        }
        EXPECT_EQ(fighter->mPlays.back().mMotion, kStop);
        EXPECT_EQ(fighter->mStatus & kBusy, 0u);
        // The block lives on this loop's stack, so the fighter must let go of it before the block
        // goes out of scope.
        fighter->mpCharParam = nullptr;
        fighter->kill();
        frame();
    }
    mpMain->mIsUseLinkData = false;
    delete paths;
    sPathFind::spInstance = kept;
}

TEST_F(FighterTest, aDemoWalkGoesStraightToItsPointAndReportsDone) {
    auto* fighter = runningAs<WalkingFighter>();
    fighter->requestRealTimeDemo(1, {0.0f, 0.0f, 600.0f});
    // The shared walk helper reads mUCharFlag0, but a demo reports its end in mUCharFlag1, so the
    // frames are counted here. The result 301 means it did not finish in time.
    const u32 frames = [&] {
        for (u32 i = 1; i <= 300; ++i) {
            frame();
            if (fighter->mUCharFlag1 & uCharacter::Flag1DemoDone)
                return i;
        }
        return 301u;
    }();
    EXPECT_LE(frames, 300u);
    EXPECT_LT(length(fighter->getPos() - ZeVector3(0, 0, 600)), 100.0f);
    EXPECT_FALSE(fighter->mUCharFlag0 & uCharacter::Flag0ActionDone);
    EXPECT_EQ(fighter->mStatus & kBusy, 0u) << "a demo walk is not busy";
}

TEST_F(FighterTest, aStartNodeBeyondThePatrolAreaWithABlockedWayEndsTheWalk) {
    sPathFind* kept = sPathFind::spInstance;
    // The first node is 30 from the fighter, near enough for the 60 of findNode but outside a
    // patrol area of 0. The route is therefore not taken and the straight way decides.
    auto* paths = new LinePathFind({{0, 0, 30}, {0, 0, 900}});
    sHavok& havok = *sHavok::spInstance;
    cPhysicsBody* wall = havok.createBoxBody(0, {300.0f, 200.0f, 10.0f}, 0.0f, {0.0f, 50.0f, 500.0f}, 2, 0.1f,
                                             0.05f, 0.5f, 0.1f);
    // The blocked case comes first, so one wall serves both passes: it is removed at the start of
    // the second, where the same request now goes straight on.
    for (const bool blocked : {true, false}) {
        if (!blocked)
            havok.removeBody(&wall);
        auto* fighter = runningAs<WalkingFighter>();
        fighter->setGoalPos({0.0f, 0.0f, 900.0f});  // no parameter block: a patrol area of 0
        fighter->requestAction(0, 112);
        frame();
        EXPECT_EQ(fighter->mRno3, blocked ? 3 : 2) << blocked;
        EXPECT_EQ((fighter->mUCharFlag0 & uCharacter::Flag0ActionDone) != 0, blocked) << blocked;
        fighter->kill();
        frame();
    }
    delete paths;
    sPathFind::spInstance = kept;
}

TEST_F(FighterTest, theGaitFollowsTheAngleAndTheSpeedHooks) {
    auto* fighter = runningAs<WalkingFighter>();
    // Straight ahead: walk and run along the direction.
    EXPECT_TRUE(fighter->moveToward({0.0f, 0.0f, 500.0f}, true, false));
    EXPECT_EQ(fighter->mMoveGait, uFighter::GaitWalk);
    EXPECT_TRUE(nearVec(fighter->mSpd, {0.0f, 0.0f, 5.0f}, 1e-5f));
    // The offset is 500 long with direction (0.6, 0, 0.8), so the run speed of 10 splits into 6
    // and 8. At about 37 degrees off the facing, the fighter still runs instead of turning on the
    // spot.
    fighter->moveToward({300.0f, 0.0f, 400.0f}, false, false);
    EXPECT_EQ(fighter->mMoveGait, uFighter::GaitRun);
    EXPECT_TRUE(nearVec(fighter->mSpd, {6.0f, 0.0f, 8.0f}, 1e-5f));
    // The gait motion starts once while the gait stays, and again on a restart.
    fighter->mPlays.clear();
    fighter->moveToward({300.0f, 0.0f, 400.0f}, false, false);
    fighter->moveToward({300.0f, 0.0f, 400.0f}, false, true);
    // Both calls reach playMotion; what differs is the skip flag, which lets a running motion
    // continue on the first and forces a new start on the second.
    ASSERT_EQ(fighter->mPlays.size(), 2u);
    EXPECT_EQ(fighter->mPlays[0].mMotion, kRun);
    EXPECT_TRUE(fighter->mPlays[0].mIsSkip);
    EXPECT_FALSE(fighter->mPlays[1].mIsSkip);
    // Behind: the turn gait keeps the last speed and turns by at most 128 a frame.
    fighter->setAngle(ZeVector3());
    // Three different values, so a change to any part of the speed by the turn gait would be seen.
    fighter->mSpd = {1.0f, 2.0f, 3.0f};
    const ZeVector3 behind(0.0f, 0.0f, -500.0f);
    u32 angle = fighter->getAngleTo(behind);
    EXPECT_FALSE(fighter->moveToward(behind, true, false));
    EXPECT_EQ(fighter->mMoveGait, uFighter::GaitTurn);
    EXPECT_EQ(fighter->mPlays.back().mMotion, kTurn);
    EXPECT_EQ(fighter->mSpd, ZeVector3(1.0f, 2.0f, 3.0f));
    // Angles count 4096 to a full turn, so 128 is 11.25 degrees. The difference taken before minus
    // after is positive only if the fighter turned towards the target.
    EXPECT_NEAR(f32(angle - fighter->getAngleTo(behind)), 128.0f, 1.0f);
    // Speed hooks that decline leave the speed alone.
    fighter->mHasSpeed = false;
    fighter->mSpd = ZeVector3();
    // The fighter has turned by now, so the target is built from its own forward axis to lie dead
    // ahead whatever its yaw.
    fighter->moveToward(fighter->getPos() + fighter->getOwnWorldMatrix().row(2) * 100.0f, true, false);
    EXPECT_EQ(fighter->mMoveGait, uFighter::GaitWalk);
    EXPECT_EQ(fighter->mSpd, ZeVector3());
}

TEST_F(FighterTest, aDemoTurnStepsByItsRateAndLandsOnTheYaw) {
    auto* fighter = runningAs<WalkingFighter>();
    // For a turn the vector carries no position: x is the rate in 4096ths of a turn per frame and
    // y the yaw to reach in radians.
    fighter->requestRealTimeDemo(3, {64.0f, 1.5708f, 0.0f});
    frame();
    EXPECT_EQ(fighter->mPlays.back().mMotion, kTurn);
    f32 last = fighter->getAngle().y;
    u32 frames = 0;
    while (!(fighter->mUCharFlag1 & uCharacter::Flag1DemoDone) && frames < 40) {
        frame();
        ++frames;
        const f32 yaw = fighter->getAngle().y;
        // The finishing frame is left out, since it covers only the remainder. A step is 64 * 2pi
        // / 4096 = 0.0981748, sixteen of them make 1.570796, and about 0.000004 is left to reach
        // 1.5708 on the seventeenth frame.
        if (!(fighter->mUCharFlag1 & uCharacter::Flag1DemoDone)) {
            EXPECT_NEAR(yaw - last, 64.0f * 6.2831853f / 4096.0f, 1e-4f) << frames;
        }
        last = yaw;
    }
    EXPECT_EQ(frames, 17u) << "16 whole steps, then the last bit of the turn";
    EXPECT_NEAR(fighter->getAngle().y, 1.5708f, 1e-4f);
    EXPECT_EQ(fighter->mPlays.back().mMotion, kStop);

    // The stop demo plays the stop motion and is done on its second frame.
    fighter->mPlays.clear();
    fighter->requestRealTimeDemo(0, {});
    frame();
    EXPECT_EQ(fighter->mPlays.size(), 1u);
    EXPECT_FALSE(fighter->mUCharFlag1 & uCharacter::Flag1DemoDone);
    frame();
    EXPECT_TRUE(fighter->mUCharFlag1 & uCharacter::Flag1DemoDone);
}

TEST_F(FighterTest, theWaitTimerDrawsWithinItsRangeAndRunsDown) {
    auto* fighter = runningAs<WalkingFighter>();
    // Starting values outside the expected range, so the first draw replaces both.
    f32 low = 1e9f;
    f32 high = 0.0f;
    for (u32 i = 0; i < 2000; ++i) {
        fighter->setWaitTimer(2500);
        low = std::fmin(low, fighter->mSetWaitTimer);
        high = std::fmax(high, fighter->mSetWaitTimer);
    }
    // The bounds fit a draw of 0 to 2499 with 8 added, giving 8 to 2507 for an argument of 2500.
    EXPECT_GE(low, 8.0f);
    EXPECT_LE(high, 2507.0f);
    EXPECT_GT(high - low, 1000.0f) << "the draws spread";
    // 5 is below the smallest possible draw, so finding it unchanged shows that nothing was drawn.
    fighter->mSetWaitTimer = 5.0f;
    fighter->setWaitTimer(0);
    EXPECT_EQ(fighter->mSetWaitTimer, 5.0f) << "0 sets nothing";
    // The results fit a test before each step of 1: 2.5, 1.5 and 0.5 are still above zero and give
    // true, then -0.5 gives false.
    fighter->mSetWaitTimer = 2.5f;
    EXPECT_TRUE(fighter->tickWaitTimer());
    EXPECT_TRUE(fighter->tickWaitTimer());
    EXPECT_TRUE(fighter->tickWaitTimer());
    EXPECT_FALSE(fighter->tickWaitTimer());
}

TEST_F(FighterTest, theRouteDirectionComesFromTheNodeUnderTheCharacter) {
    auto* fighter = runningAs<WalkingFighter>();
    // Without a mesh the answer is direction 0, which differs from the -1 given when a mesh exists
    // but no marked node is found.
    EXPECT_EQ(fighter->getRouteDir(), 0) << "no path mesh";
    sPathFind* kept = sPathFind::spInstance;
    auto* paths = new LinePathFind({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
    // The direction is the low byte of the node's attribute word, beside the route mark's bits.
    const struct {
        u32 mAttribute;
        s32 mDir;
    } cases[] = {{0x10000000, 0}, {0x20000001, 0}, {0x10000020, 3968}, {0x30000021, 3968}};
    for (u32 i = 0; i < 4; ++i) {
        paths->getPathMesh(0)->getNode(i)->mAttribute = cases[i].mAttribute;
        fighter->setPos({100.0f * f32(i), 0.0f, 0.0f});
        EXPECT_EQ(fighter->getRouteDir(), cases[i].mDir) << std::hex << cases[i].mAttribute;
    }
    paths->getPathMesh(0)->getNode(1)->mAttribute = 0x20000011;
    fighter->setPos({100.0f, 0.0f, 0.0f});
    EXPECT_EQ(fighter->getRouteDir(), 16 * 128);
    paths->getPathMesh(0)->getNode(1)->mAttribute = 0x11;
    EXPECT_EQ(fighter->getRouteDir(), -1) << "a direction without the route mark";
    // Node 0 still carries its mark and is 50 away, so -1 here also requires the search radius to
    // be below 50.
    fighter->setPos({50.0f, 0.0f, 0.0f});
    EXPECT_EQ(fighter->getRouteDir(), -1) << "no node";
    delete paths;
    sPathFind::spInstance = kept;
}

TEST_F(FighterTest, puppetAndSyncMovesFollowTheRequestedAction) {
    auto* fighter = runningAs<WalkingFighter>();
    const struct {
        u8 mMode, mAction, mGroup, mId;
        f32 mTimer;
        bool mIsPuppet, mIsSync;
    } cases[] = {
        {0, 0, 1, 0, 0, true, false},     {0, 3, 1, 0, 0, true, true},      {0, 10, 1, 0, 0, true, true},
        {0, 11, 1, 0, 0, false, false},   {0, 24, 1, 0, 0, true, true},     {0, 27, 1, 0, 0, true, true},
        {0, 40, 1, 0, 0, true, true},     {0, 40, 1, 0, 5, false, true},    {0, 66, 1, 0, 0, true, true},
        {0, 133, 1, 0, 0, true, true},    {0, 240, 1, 0, 0, true, false},   {0, 243, 1, 0, 0, true, true},
        {0, 246, 1, 0, 0, false, true},   {1, 0, 3, 0xA0, 0, true, true},   {1, 20, 3, 0xA2, 0, true, false},
        {1, 21, 3, 0xA3, 0, true, true},  {1, 39, 3, 0xA4, 0, false, true}, {1, 38, 3, 0xA4, 0, true, true},
        {1, 0, 1, 0xA0, 0, false, false}, {1, 0, 2, 0x53, 0, false, true},  {1, 1, 2, 0x53, 0, false, false},
        {2, 15, 1, 0, 0, true, true},     {2, 16, 1, 0, 0, false, true},    {2, 17, 1, 0, 0, true, false},
        {2, 20, 1, 0, 0, true, false},    {3, 0, 1, 0, 0, true, true},      {3, 12, 1, 0, 0, false, true},
        {4, 0, 1, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        // The mode sits in the low byte and the action in the high byte, so mode 1 with action 20
        // is 0x1401. The shift binds before the or.
        fighter->mActReqNo = u16(c.mMode | c.mAction << 8);
        fighter->mGroup = c.mGroup;
        fighter->mId = c.mId;
        // The timer matters for action 40 of mode 0: at 0 it is a puppet move, at 5 it is not,
        // while the sync answer stays true.
        fighter->mFTimer0 = c.mTimer;
        EXPECT_EQ(uFighter::isPuppetMoveAction(fighter), c.mIsPuppet)
            << int(c.mMode) << "/" << int(c.mAction);
        EXPECT_EQ(fighter->isSyncMoveAction(), c.mIsSync) << int(c.mMode) << "/" << int(c.mAction);
    }
    EXPECT_FALSE(uFighter::isPuppetMoveAction(nullptr));
}

TEST_F(FighterTest, aPuppetMovesByItsPuppetMovementAlone) {
    auto* fighter = runningAs<WalkingFighter>();
    fighter->mUCharFlag0 |= uCharacter::Flag0Puppet;
    fighter->mSpd = {0.0f, 0.0f, 7.0f};
    fighter->mPuppetMovement = {3.0f, 0.0f, 0.0f};
    fighter->mActReqNo = 0x0000;  // mode 0, action 0: a puppet move
    fighter->setPos(ZeVector3());
    fighter->integrateMove();
    EXPECT_EQ(fighter->getPos(), ZeVector3(3.0f, 0.0f, 0.0f));
    // With this switch off and a puppet action requested, neither the puppet movement nor the
    // speed is applied, so the position stays at 3.
    fighter->mIsPuppetMoveInCharacter = false;
    fighter->integrateMove();
    EXPECT_EQ(fighter->getPos(), ZeVector3(3.0f, 0.0f, 0.0f));
    fighter->mActReqNo = u16(0 | 11 << 8);  // no puppet move: the speed as well
    fighter->mIsPuppetMoveInCharacter = true;
    fighter->integrateMove();
    // The puppet movement is added a second time, 3 + 3 = 6, so integrateMove does not use it up;
    // the speed adds its 7 along z.
    EXPECT_EQ(fighter->getPos(), ZeVector3(6.0f, 0.0f, 7.0f));
}

TEST_F(FighterTest, specialSightStagesAndStatePredicates) {
    auto* fighter = runningAs<WalkingFighter>();
    const struct {
        u32 mStage;
        bool mIsSpecial;
    } stages[] = {{0x132, true}, {0x413, true}, {0x133, false}, {0, false}};
    for (const auto& s : stages) {
        // The stage number sits above the low byte, so 0x132 becomes 0x13207. The 7 in the low
        // byte must not affect the answer.
        aVelderGame::mMissionStageNo = s.mStage << 8 | 0x7;
        EXPECT_EQ(fighter->isSpecialSightStage(), s.mIsSpecial) << s.mStage;
        EXPECT_EQ(fighter->getEyeParam(), s.mIsSpecial) << s.mStage;
    }
    aVelderGame::mMissionStageNo = 0;

    using Query = bool (uFighter::*)() const;
    const struct {
        const char* mpName;
        Query mpQuery;
        u8 mRno[4];
    } truths[] = {
        {"isMainAct0", &uFighter::isMainAct0, {1, 0, 0, 0}},
        {"isMainAct2", &uFighter::isMainAct2, {1, 0, 2, 0}},
        {"isMainMode3", &uFighter::isMainMode3, {1, 3, 7, 0}},
        {"isMainAct18", &uFighter::isMainAct18, {1, 0, 18, 0}},
        {"isMainMode4Act11", &uFighter::isMainMode4Act11, {1, 4, 11, 0}},
        {"isAct3Alt", &uFighter::isAct3Alt, {0, 0, 3, 5}},
        {"isAct24Or25", &uFighter::isAct24Or25, {2, 0, 25, 0}},
        {"isAct9Start", &uFighter::isAct9Start, {1, 0, 9, 1}},
        {"isMode3Act14", &uFighter::isMode3Act14, {1, 3, 14, 0}},
    };
    for (const auto& t : truths) {
        fighter->mRno0 = t.mRno[0];
        fighter->mRno1 = t.mRno[1];
        fighter->mRno2 = t.mRno[2];
        fighter->mRno3 = t.mRno[3];
        EXPECT_TRUE((fighter->*t.mpQuery)()) << t.mpName;
        // Changing these two values splits the queries: the isMain ones need mRno0 to be 1 and
        // turn false, while isAct3Alt, isAct24Or25 and isMode3Act14 depend on neither and stay
        // true.
        fighter->mRno0 = 0;
        fighter->mRno3 = 2;
        // rfind from position 0 can match only at the very start, so this is a prefix test on the
        // name.
        const bool needsMain = std::string(t.mpName).rfind("isMain", 0) == 0;
        const bool needsStart = std::string(t.mpName) == "isAct9Start";
        EXPECT_EQ((fighter->*t.mpQuery)(), !needsMain && !needsStart) << t.mpName;
    }
    fighter->mMomentFlag = 1u << 14;
    EXPECT_TRUE(fighter->isMomentBit14());
    EXPECT_FALSE(fighter->isExState0());
    EXPECT_FALSE(fighter->isExState17());
}

}  // namespace
