/*
 * Drives single actions of uGh18 by hand and checks what each leaves behind: status bits, routes,
 * motions, requests, effects and sounds. A test writes a mode and an action with start, then steps
 * the creature with runFrame or with the mode handler alone, and fakes what the stage or the
 * animation would report by setting mHitFlag or calling endMotion. Tests on a bare liveCreature
 * need no files. Those on the fixture write the creature's files, place a unit, and remove it
 * before releasing the class resources. Effects and sounds gather until they are taken, so a test
 * empties them before the step it measures.
 */
#include "GameMath.h"
#include "GameShared.h"
#include "GharlRig.h"
#include "SbcBuilder.h"
#include "ZeFullHeap.h"
#include "uGh18.h"
#include "uShellModelB7.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mode goes in the low byte and the action in the high byte, the form in which mActReqNo is
// compared: pack(3, 130) is 3 + 130 * 256 = 33283.
constexpr u16 pack(u8 mode, u8 action) { return u16(mode | action << 8); }

/// One frame of the current mode and the flight, moving by the speed.
void runFrame(uGh18& creature) {
    // Cleared first, so a moment flag seen after the call was raised in this very frame and is not
    // left from an earlier one.
    creature.mMomentFlag = 0;
    creature.mOldPos = creature.getPos();
    // The mode must run before the flight, because it sets the steering and the hold flag that
    // integrateFlight turns into mSpd. The position moves last, by that new speed.
    creature.runMode();
    creature.integrateFlight();
    creature.setPos(creature.getPos() + creature.mSpd);
}

// Step 0 in mRno3 makes the next mode call enter the action from its beginning. Nothing else is
// reset, so flap, jump and status values carry over from whatever ran before.
void start(uGh18& creature, u8 mode, u8 action) {
    creature.mRno0 = uCharacter::RoutineUpdate;
    creature.mRno1 = mode;
    creature.mRno2 = action;
    creature.mRno3 = 0;
}

// runFrame has no motion step of its own, so a test that needs an action to see its motion
// finished sets the end state here, then runs one more frame for the action to react.
void endMotion(uGh18& creature) { creature.getMotion(0).mState = uModel::Motion::StateEndNear; }

/// The creatures with their files, over a static stage of the test's.
class Gh18ActionTest : public GharlResourceTest {
protected:
    // Shots and the stage mesh belong to these tests, so they are cleared away before the base
    // fixture takes down what they stand on.
    void TearDown() override {
        takeEffects(kShellLine);
        dropStageMesh();
        GharlResourceTest::TearDown();
    }
    // Writes what the creature loads: the common files, its own model, motion, collision and
    // sounds, the model and sounds for its shot, and the effects. The effect ids come from the
    // class's own table, so the files follow the table if it changes.
    void writeGh18() {
        writeCommon();
        writeModel("model\\gh\\gh18\\gh18", 49);
        writeMotion("motion\\gh\\gh18\\gh18");
        writeCollision("collision\\gh\\gh18\\gh18", 6);
        writeSound("GH\\GH_1800\\GH_1800", 100);
        writeModel("model\\sh\\shaf\\shaf00");
        writeSound("SH\\SH_B718\\SH_B718", 4);
        writeEffects({0x02000001, 0x03000003});
        std::vector<u32> ids;
        // The table is a run of bytes with four to an id, lowest byte first: 1E 00 00 07 reads as
        // 0x0700001E.
        for (u32 i = 0; i < uGh18::sFiles.mEffectSize / 4; ++i) {
            const u8* b = uGh18::sFiles.mpEffects + 4 * i;
            ids.push_back(u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24);
        }
        for (u32 id : ids)
            writeEffects({id});
    }
    // The position is set before the first frame, so the unit's start-up already runs at that
    // place. One frame must bring it to StateAlive. Effects from that frame are thrown away, so a
    // later takeEffects returns just what the test caused.
    uGh18* placeFlyer(const ZeVector3& position = {}) {
        auto* unit = static_cast<uGh18*>(place(new uGh18));
        unit->setPos(position);
        frame();
        EXPECT_EQ(unit->getState(), cUnit::StateAlive);
        takeEffects();
        return unit;
    }
    void addStage(const SbcBuilder& b) {
        // Empties the collision lists, so that in a loop over cases the wall of the previous case
        // does not stay beside the new one.
        mpMain->getCollision()->clearLists();
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    }
};

// Runs each action that flies a route from its first frame until the busy bit drops. The first
// frame must set the busy bit and load an expected route; the bit must then go in the same frame
// in which the route ends.
TEST(Gh18Action, eachRouteActionLoadsItsRouteAndFliesItUntilItEnds) {
    struct Case {
        u8 mMode;
        u8 mAction;
        u32 mFirst, mLast;  // the routes it may pick
        bool mIsAirborne;
    };
    // A row with different first and last routes leaves the choice open: mode 0 action 3 may load
    // any of routes 1 to 4, and the test accepts each of them.
    const Case cases[] = {
        {0, 0, 0, 0, false},   {0, 1, 0, 0, false},    {0, 2, 13, 13, false}, {0, 3, 1, 4, false},
        {0, 4, 5, 5, true},    {0, 5, 11, 11, true},   {0, 6, 12, 12, true},  {0, 7, 14, 14, false},
        {0, 8, 15, 15, false}, {0, 12, 23, 23, false}, {0, 13, 24, 24, true}, {0, 14, 25, 25, true},
        {0, 15, 26, 26, true}, {0, 16, 27, 27, true},  {0, 17, 28, 28, true}, {0, 18, 29, 29, true},
        {0, 19, 30, 30, true}, {0, 20, 23, 23, false}, {1, 2, 8, 8, true},    {1, 3, 9, 9, false},
        {2, 1, 16, 16, false}, {2, 2, 17, 17, false},  {2, 3, 18, 18, false}, {2, 4, 19, 19, false},
        {2, 5, 20, 20, false}, {2, 6, 21, 21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << u32(c.mMode) << " action " << u32(c.mAction));
        auto creature = liveCreature<uGh18>(ZeVector3(0.0f, 1000.0f, 0.0f));
        // A new creature is already in PhaseOff, so it is put on the ground here. Otherwise the
        // airborne rows would pass even if the action never took off.
        creature->mJump.mRno = cJump::PhaseGround;
        start(*creature, c.mMode, c.mAction);
        runFrame(*creature);
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        // kRouteNum is one past the last valid index and stands for "no match", so a route outside
        // the row's range fails the check below.
        u32 route = uGh18::kRouteNum;
        for (u32 r = c.mFirst; r <= c.mLast; ++r) {
            // The loaded route is recognised by the address of its vertex table, so this works
            // only while loading keeps a pointer into sRoutes.
            if (creature->mMoveRout.mpVertex == uGh18::sRoutes[r].mpVertex)
                route = r;
        }
        EXPECT_NE(route, uGh18::kRouteNum);
        EXPECT_EQ(creature->mJump.mRno == cJump::PhaseOff, c.mIsAirborne);
        const cMoveRout::VertexData& data = creature->mMoveRout.mVertexData;
        u32 frames = 0;
        while (creature->mStatus & uGharl::kStatusBusy) {
            // Read before the frame runs, since data refers to the live route. If it is true here,
            // the previous frame ended the route and yet left the creature busy, which the check
            // below reports.
            const bool wasEnded = data.SplineMoveEnd;
            runFrame(*creature);
            // Bounds the loop: an action that never drops its busy bit fails after 400 frames
            // instead of hanging the run.
            ASSERT_LE(++frames, 400u);
            EXPECT_FALSE(wasEnded) << "still busy a frame after the route ended";
        }
        EXPECT_TRUE(data.SplineMoveEnd) << "the busy bit goes the frame the route ends";
        // An ended route stays on its last vertex and does not step past it: a route of four
        // vertices ends with VertexId 3.
        EXPECT_EQ(data.VertexId, data.VertexNum - 1);
    }
}

// Actions 9, 10 and 11 fly no route here. They raise the hold flag anew each frame, which makes
// integrateFlight zero the speed, and they stay busy until motion 0 reports its end.
TEST(Gh18Action, theHoversHoldTheFlightAndEndWithTheirMotions) {
    for (u8 action : {9, 10, 11}) {
        SCOPED_TRACE(u32(action));
        auto creature = liveCreature<uGh18>();
        start(*creature, 0, action);
        // A speed of 50 to start with shows that the hold stops the creature, and not merely that
        // it was at rest.
        creature->mSpd = ZeVector3(0.0f, 0.0f, 50.0f);
        for (u32 i = 0; i < 3; ++i) {
            runFrame(*creature);
            EXPECT_NE(creature->mMomentFlag & uGh18::kMomentHold, 0u);
            EXPECT_EQ(creature->mSpd, ZeVector3());
            EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        }
        EXPECT_EQ(creature->mScrAdj.mRadius, 195.0f) << "preset E";
        endMotion(*creature);
        runFrame(*creature);
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
    }
}

// The spawn is about 2062 units away, sqrt(2000² + 500²). With the speed capped at 100, sixty
// frames are enough to come within 500 of it, but the action ends by its frame count and not by
// arrival.
TEST(Gh18Action, goingHomeSteersTowardTheSpawnForSixtyFrames) {
    auto creature = liveCreature<uGh18>(ZeVector3(2000.0f, 500.0f, 0.0f));
    creature->mInitPos = ZeVector3();
    start(*creature, 0, 21);
    u32 frames = 0;
    // The body runs before the busy bit is tested, because start does not set that bit; the action
    // does so in its first frame. The limit of 100 frames stops a creature that stays busy.
    do {
        runFrame(*creature);
        ++frames;
        EXPECT_LE(length(creature->mSpd), 100.0f + 1e-3f);
    } while ((creature->mStatus & uGharl::kStatusBusy) && frames < 100);
    EXPECT_EQ(frames, 60u);
    EXPECT_LT(length(creature->getPos()), 500.0f);
}

// Follows the dive through its steps: the first frame loads route 7 and moves to step 1, the end
// of the route gives step 2, and one more frame clears the busy bit.
TEST(Gh18Action, theDiveLiftsByThreeHundredOverTheTargetAndEndsWithItsRoute) {
    auto creature = liveCreature<uGh18>(ZeVector3(0.0f, 2000.0f, 0.0f));
    creature->mTargetPos = ZeVector3(0.0f, 100.0f, 3000.0f);
    start(*creature, 1, 1);
    runFrame(*creature);
    EXPECT_EQ(creature->mMoveRout.mpVertex, uGh18::sRoutes[7].mpVertex);
    // The target's height of 100 plus the dive's lift of 300 gives 400 at the first vertex.
    EXPECT_FLOAT_EQ(creature->mMoveRout.mWPosArray[0].y, 400.0f);
    EXPECT_EQ(creature->mScrAdj.mRadius, 169.0f) << "preset D";
    u32 frames = 0;
    // If the route does not end within 300 frames, the loop gives up with mRno3 still 1 and the
    // next check fails.
    while (creature->mRno3 == 1 && frames++ < 300)
        runFrame(*creature);
    EXPECT_EQ(creature->mRno3, 2);
    EXPECT_EQ(creature->mMaxSpeed, 100.0f);
    runFrame(*creature);
    EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
}

// With no hit the reaction plays motion 100. With one, the push decides between 101 from the front
// and 102 from behind. Each reaction stays busy until its motion ends.
TEST(Gh18Action, damageReactionsPickTheirMotionsByTheHitsDirection) {
    struct Case {
        bool mHasHit;
        ZeVector3 mPush;
        u32 mMotion0;
    };
    // Facing +z: a push toward -z comes from the front.
    const Case cases[] = {
        {false, {}, 100}, {true, {0.0f, 0.0f, -1.0f}, 101}, {true, {0.0f, 0.0f, 1.0f}, 102}};
    for (const Case& c : cases) {
        auto creature = liveCreature<uGh18>();
        cHit::DmgInfo info;
        info.Flag = c.mHasHit;
        info.DmgVec = c.mPush;
        creature->mHit.mpDmgInfo = &info;
        start(*creature, 3, 2);
        runFrame(*creature);
        EXPECT_EQ(creature->getMotion(0).getMotionNo(), c.mMotion0) << c.mMotion0;
        EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
        endMotion(*creature);
        runFrame(*creature);
        EXPECT_FALSE(creature->mStatus & uGharl::kStatusBusy);
        // info dies at the end of this pass, before the creature declared above it does, so the
        // pointer is taken back while it is still valid.
        creature->mHit.mpDmgInfo = nullptr;
    }
}

// Actions 8 and 134 behave alike until a part is broken. Then each requests a fall in mode 3,
// action 130 or 129, in the same frame.
TEST(Gh18Action, aBrokenPartTurnsTheStunIntoAFall) {
    struct Case {
        u8 mAction;
        bool mIsBroken;
        u16 mRequest;
        u32 mSynchro;
    };
    const Case cases[] = {
        {8, false, uCharacter::kNoAction, 0xC2},
        {8, true, pack(3, 130), 0x02},
        {134, false, uCharacter::kNoAction, 0xC2},
        {134, true, pack(3, 129), 0x02},
    };
    for (const Case& c : cases) {
        auto creature = liveCreature<uGh18>();
        // Sets the broken state directly, without damage, so the part's life and its break effects
        // play no role here.
        if (c.mIsBroken)
            creature->setPartsBreak(1, true);
        start(*creature, 3, c.mAction);
        runFrame(*creature);
        EXPECT_EQ(creature->mActReqNo, c.mRequest) << u32(c.mAction);
        // The mask keeps bits 1, 6 and 7. An intact creature has all three set, giving 0xC2; with
        // the part broken just bit 1 is left, giving 0x02.
        EXPECT_EQ(creature->mSynchroFlag & 0xC2, c.mSynchro) << u32(c.mAction);
    }
}

// The first frame starts the fall with the wings held. The contact set by hand then has to switch
// motion, jump phase and stage cylinder together in the next frame.
TEST(Gh18Action, theFallLandsOnTheFirstGroundContact) {
    auto creature = liveCreature<uGh18>();
    start(*creature, 3, 130);
    runFrame(*creature);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseFall));
    EXPECT_EQ(creature->mFlap.mIsFlapHold, 1);
    EXPECT_EQ(creature->mScrAdj.mRadius, 381.0f) << "preset B";
    creature->mScrAdj.mHitFlag = 1;
    runFrame(*creature);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 108u);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseGround));
    EXPECT_EQ(creature->mScrAdj.mRadius, 309.0f) << "preset F";
    // runFrame clears the moment flags before the mode runs, so bit 9 was raised by the landing
    // frame itself.
    EXPECT_NE(creature->mMomentFlag & (1u << 9), 0u);
}

TEST(Gh18Action, theVanishingFallBecomesTheVanishOnAnyContact) {
    // Contact 0 is the control case and must leave no request. The others try each of the four low
    // contact bits alone, so none of them may be ignored by the action.
    for (u32 contact : {0u, 1u, 2u, 4u, 8u}) {
        auto creature = liveCreature<uGh18>();
        // Set before the first frame, which shows that the action looks for contact already in the
        // frame that starts it.
        creature->mScrAdj.mHitFlag = contact;
        start(*creature, uCharacter::ModeDie, 129);
        runFrame(*creature);
        EXPECT_EQ(creature->mActReqNo, contact ? pack(uCharacter::ModeDie, 15) : uCharacter::kNoAction)
            << contact;
        EXPECT_EQ(creature->mFlap.mIsFlapStop, 1);
        EXPECT_EQ(creature->mFlap.mIsFlapHold, 1);
        EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseFall));
    }
}

// Walks through the steps of the death: fall with motion 109 until contact, landing with 110, a
// rest motion, then a wait that ends by switching to action 14.
TEST(Gh18Action, theFallingDeathLandsWaitsThirtyFramesAndEntersTheDieState) {
    auto creature = liveCreature<uGh18>();
    start(*creature, uCharacter::ModeDie, 0);
    runFrame(*creature);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 109u);
    // A second frame without contact must stay in step 1, so time alone does not end the fall.
    runFrame(*creature);
    EXPECT_EQ(creature->mRno3, 1) << "in the air until it lands";
    creature->mScrAdj.mHitFlag = 1;
    runFrame(*creature);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 110u);
    EXPECT_EQ(creature->mRno3, 2);
    endMotion(*creature);
    runFrame(*creature);
    const u32 last = creature->getMotion(0).getMotionNo();
    // Either of two rest motions may follow the landing, so the test accepts both.
    EXPECT_TRUE(last == 111u || last == 112u) << last;
    endMotion(*creature);
    u32 frames = 0;
    // The count goes up only while the action is still 0, since && skips frames++ once it has
    // changed. The final value is therefore the exact number of frames waited, and a death that
    // never moves on stops at 61.
    while (creature->mRno2 == 0 && frames++ < 60)
        runFrame(*creature);
    EXPECT_EQ(frames, 30u);
    EXPECT_EQ(creature->mRno2, 14);
    EXPECT_EQ(creature->mEffectVariant, 0);
}

TEST(Gh18Damage, aMotionsDamageTableTriplesTheHitsOnTheFirstThreeNodesAndTheCore) {
    auto creature = liveCreature<uGh18>();
    // Bit 18 in the first sequence word of motion 0 switches the damage table on; without it every
    // node tried gives -1.
    constexpr u32 kDamageTableBit = 1u << 18;
    for (const bool isMarked : {false, true}) {
        if (isMarked)
            creature->getMotion(0).mSequence[0] |= kDamageTableBit;  // table 0: no motion gives another
        for (u32 node = 0; node < 40; ++node) {
            // The table covers nodes 0, 1, 2 and 5. The first pass, with the bit still clear,
            // proves that these nodes alone are not enough.
            const bool isTable = isMarked && (node <= 2 || node == 5);
            EXPECT_EQ(creature->getDamageTableIndex(node), isTable ? 0 : -1) << isMarked << " " << node;
        }
    }
    EXPECT_FALSE(creature->isTableNode(1, 0)) << "only table 0";
    EXPECT_FALSE(creature->isTableNode(0xFFFF, 5));
    // Each kind of damage has its own factor in table 0: three for damage, five for shrink and
    // three for blown, so 100, 10 and 10 become 300, 50 and 30.
    EXPECT_EQ(creature->scaleDamage(0, 100), 300);
    EXPECT_EQ(creature->scaleShrink(0, 10), 50);
    EXPECT_EQ(creature->scaleBlown(0, 10), 30);
    // Index 1 lies past the single entry of the table, and the value comes back unscaled.
    EXPECT_EQ(creature->scaleDamage(1, 100), 100) << "no second table";
}

// The result of damagePartHook says whether a hit goes on to the body. Nodes 3 and 4 take hits on
// parts 0 and 1 instead and let none through until the hit that breaks the part.
TEST(Gh18Damage, kindsThreeAndFourCostLifeOnlyOnTheBreakingHitAndABrokenPartTriplesTheRest) {
    auto creature = liveCreature<uGh18>();
    struct Case {
        u32 mNode;
        s32 mDamage;
        bool mIsPassed;
        s32 mBody;
    };
    // Node 99 belongs to no part and still passes with its full damage, so an unknown node is
    // treated as plain body.
    const Case intact[] = {{0, 100, true, 100}, {1, 100, true, 100}, {2, 100, true, 100},
                           {5, 100, true, 100}, {3, 100, false, 0},  {4, 300, false, 0},
                           {6, 100, true, 100}, {99, 100, true, 100}};
    for (const Case& c : intact) {
        EXPECT_EQ(creature->damagePartHook(c.mNode, c.mDamage, 0, 0), c.mIsPassed) << c.mNode;
        if (c.mIsPassed) {
            EXPECT_EQ(creature->getBodyDamage(c.mNode, c.mDamage), c.mBody) << c.mNode;
        }
    }
    // Both parts start with 800: the hit of 100 on node 3 leaves 700 and the hit of 300 on node 4
    // leaves 500.
    EXPECT_EQ(creature->getPartsLife(0), 700);
    EXPECT_EQ(creature->getPartsLife(1), 500);
    EXPECT_EQ(creature->mMomentFlag & uGh18::kMomentTriple, 0u);
    // 700 is exactly what part 0 has left, so reaching zero is enough to break it.
    EXPECT_TRUE(creature->damagePartHook(3, 700, 0, 0)) << "the breaking hit passes";
    EXPECT_TRUE(creature->isPartsBreak(0));
    // Cleared here so that the triple flag checked at the end can come only from the hits that
    // follow.
    creature->mMomentFlag = 0;
    EXPECT_FALSE(creature->damagePartHook(3, 5000, 0, 0)) << "a broken part takes nothing";
    // With part 0 broken, nodes 1, 2 and 5 cost three times the damage, such as 101 * 3 = 303,
    // while node 0 keeps its 100.
    const Case broken[] = {{1, 101, true, 303}, {2, 100, true, 300}, {5, 7, true, 21}, {0, 100, true, 100}};
    for (const Case& c : broken) {
        EXPECT_EQ(creature->damagePartHook(c.mNode, c.mDamage, 0, 0), c.mIsPassed) << c.mNode;
        EXPECT_EQ(creature->getBodyDamage(c.mNode, c.mDamage), c.mBody) << c.mNode;
    }
    EXPECT_NE(creature->mMomentFlag & uGh18::kMomentTriple, 0u) << "kind 5 marks its triple damage";
}

TEST_F(Gh18ActionTest, theShotFiresOncePerNewFrameOfItsSequence) {
    writeGh18();
    uGh18* unit = placeFlyer(ZeVector3(0.0f, 500.0f, 0.0f));
    start(*unit, 1, 4);
    // Calls the mode handler directly, without flight. The test sets mFrame itself between the
    // calls, so it decides what counts as a new frame.
    unit->modeHandler1();
    const auto shots = [] {
        u32 n = 0;
        // Other kinds of unit may share this line; the cast gives null for them and they are not
        // counted.
        for (const cUnit* u = sUnit::spInstance->getLine(kShellLine).getTop(); u; u = u->getNext())
            n += zeCast<uShellModelB7>(u) ? 1 : 0;
        return n;
    };
    unit->mMotSeq[0] = 1u << 16;
    unit->getMotion(0).mFrame = 3.0f;
    unit->modeHandler1();
    unit->getMotion(0).mFrame = 3.5f;
    unit->modeHandler1();
    EXPECT_EQ(shots(), 1u);
    unit->getMotion(0).mFrame = 4.0f;
    unit->modeHandler1();
    EXPECT_EQ(shots(), 2u);
    unit->mMotSeq[0] = 0;
    unit->getMotion(0).mFrame = 5.0f;
    unit->modeHandler1();
    EXPECT_EQ(shots(), 2u);
    const auto* shot = zeCast<uShellModelB7>(sUnit::spInstance->getLine(kShellLine).getTop());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->mpHitParent, unit);
    // The unit goes before the class resources, which it still points to through mpResMan.
    remove(unit);
    uGh18::releaseResources();
}

TEST_F(Gh18ActionTest, withoutRoomForTheShotTheFlyerFiresNothing) {
    writeGh18();
    uGh18* unit = placeFlyer(ZeVector3(0.0f, 500.0f, 0.0f));
    {
        // Leaves the unit heap without room for as long as this block lasts. The shot after the
        // block then shows that the failed one did no lasting harm.
        ZeFullHeap full(ZeHeapSlot::Unit);
        unit->fireShot();
    }
    EXPECT_TRUE(unitsOf<uShellModelB7>(kShellLine).empty());
    unit->fireShot();
    EXPECT_EQ(unitsOf<uShellModelB7>(kShellLine).size(), 1u) << "with room";
    remove(unit);
    uGh18::releaseResources();
}

// A wall contact during the dive counts as a crash only if the wall faces the flight closely
// enough. A wall turned by about 27 degrees (slant 0.5) still crashes the creature; one turned by
// 45 degrees (slant 1) lets it fly on in step 1.
TEST_F(Gh18ActionTest, theDiveCrashesIntoAWallItMeetsHeadOnOnly) {
    struct Case {
        f32 mSlant;  // the wall's x per unit of z
        bool mIsCrash;
    };
    const Case cases[] = {{0.0f, true}, {0.5f, true}, {1.0f, false}};
    for (const Case& c : cases) {
        SbcBuilder b;
        b.addPart();
        // A wall through (0, y, 400) facing -z, turned by the slant.
        const f32 h = 3000.0f;
        // At slant 0.5 the wall runs from z -1100 at x -3000 to z 1900 at x 3000, and passes z 400
        // straight ahead of the creature.
        b.addQuad({-h, -h, 400.0f - c.mSlant * h}, {-h, h, 400.0f - c.mSlant * h},
                  {h, h, 400.0f + c.mSlant * h}, {h, -h, 400.0f + c.mSlant * h}, 0x20000);
        addStage(b);
        auto creature = liveCreature<uGh18>(ZeVector3(0.0f, 1000.0f, 0.0f));
        start(*creature, 1, 1);
        // The first call loads the dive. Only after that is the contact set, so the second call is
        // the one that looks for the wall.
        creature->modeHandler1();
        creature->mScrAdj.mHitFlag = 4;
        creature->modeHandler1();
        EXPECT_EQ(creature->mRno3, c.mIsCrash ? 3 : 1) << c.mSlant;
        if (!c.mIsCrash)
            continue;
        EXPECT_NE(creature->mMomentFlag & uGh18::kMomentCrash, 0u);
        // For the straight wall this checks the stand-off: the creature stops at z 200, which is
        // 200 short of the wall at 400.
        EXPECT_NEAR(creature->getPos().z + 200.0f, c.mSlant == 0.0f ? 400.0f : creature->getPos().z + 200.0f,
                    1.0f);
        EXPECT_EQ(creature->mScrAdj.mRadius, 195.0f) << "preset E";
        const ZeVector3 facing = quatToMatrix(creature->getQuat()).row(2);
        // At slant 0.5 the direction straight into the wall has a z of 1 / sqrt(1.25), about
        // 0.894, so a limit of 0.85 accepts both crash rows.
        EXPECT_GT(facing.z, 0.85f) << "turned into the wall";
        // Cleared by hand, as modeHandler1 is called without runFrame; the flag seen next must
        // come from the held crash step.
        creature->mMomentFlag = 0;
        creature->modeHandler1();
        EXPECT_NE(creature->mMomentFlag & uGh18::kMomentCrash, 0u) << "held";
    }
}

TEST_F(Gh18ActionTest, theBreakHidesTheWingAndSwitchesItsNodeOff) {
    writeGh18();
    uGh18* unit = placeFlyer();
    ASSERT_NE(unit->mHit.getNode(4), nullptr);
    // Both wing nodes are switched on first, so that node 3 staying on shows that the break
    // touches its own wing only.
    unit->mHit.getNode(3)->mEntry = unit->mHit.getNode(4)->mEntry = true;
    // The request is a one-time order: breakParts carries it out and clears it. Part 1 goes with
    // display group 11 and node 4, while group 10 stays visible.
    unit->mIsPartsBreakReq[1] = true;
    unit->breakParts();
    EXPECT_FALSE(unit->mIsPartsBreakReq[1]);
    EXPECT_FALSE(unit->isPartsDisp(11));
    EXPECT_TRUE(unit->isPartsDisp(10));
    EXPECT_FALSE(unit->mHit.getNode(4)->mEntry);
    EXPECT_TRUE(unit->mHit.getNode(3)->mEntry);
    const std::vector<std::string> effects = takeEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), effectFile(180)), 1);
    const cResource* own = unit->mpResMan->getSound(0);
    EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{own, 29}}));
    remove(unit);
    uGh18::releaseResources();
}

// One effect shows the body and one more shows each wing that is not broken. Variant, frozen state
// and direction choose among the ids: a direction changes the body's 0x08000036 to 0x08000038 and
// leaves the wing ids alone.
TEST_F(Gh18ActionTest, theBodysEndShowsTheWholeBodyAndEachWingStillOn) {
    struct Case {
        bool mHasDirection;
        bool mIsFrozen;
        u8 mVariant;
        bool mIsWingBroken;
        std::vector<u32> mIds;
    };
    const Case cases[] = {
        {false, false, 0, false, {0x08000036, 0x0800003A, 0x0800003B}},
        {false, false, 1, true, {0x08000037, 0x0800003D}},
        {true, false, 0, false, {0x08000038, 0x0800003A, 0x0800003B}},
        {true, false, 1, false, {0x08000039, 0x0800003C, 0x0800003D}},
        {false, true, 0, false, {0x0A00001E, 0x0A000022, 0x0A000023}},
        {false, true, 1, false, {0x0A00001F, 0x0A000024, 0x0A000025}},
        {true, true, 0, true, {0x0A000020, 0x0A000023}},
        {true, true, 1, false, {0x0A000021, 0x0A000024, 0x0A000025}},
    };
    writeGh18();
    uGh18* unit = placeFlyer();
    for (const Case& c : cases) {
        unit->mStatus = c.mIsFrozen ? uGh18::kStatusFrozen : 0;
        unit->mEffectVariant = c.mVariant;
        // Breaking part 0 removes the first wing id of the variant: with variant 1 that is
        // 0x0800003C, and 0x0800003D remains.
        unit->setPartsBreak(0, c.mIsWingBroken);
        const ZeVector3 direction(0.0f, 0.0f, 1.0f);
        unit->onDieBody(c.mHasDirection ? &direction : nullptr);
        std::vector<std::string> files = takeEffects();
        std::vector<std::string> expected;
        for (u32 id : c.mIds)
            expected.push_back(effectFile(id));
        // Both lists are sorted because the order in which the effects appear is not part of the
        // rule.
        std::sort(files.begin(), files.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected) << c.mHasDirection << c.mIsFrozen << u32(c.mVariant) << c.mIsWingBroken;
        const cResource* common = unit->getCommonSeBank();
        EXPECT_EQ(takeSounds(),
                  (std::vector<std::pair<const cResource*, s32>>{{common, c.mIsFrozen ? 34 : 27}}));
    }
    remove(unit);
    uGh18::releaseResources();
}

// A bare creature has no joint to shoot from. Firing directly and through the action must both do
// nothing, and the action has to carry on and stay busy.
TEST(Gh18Action, noShotLeavesAModelWithoutItsMuzzleJoint) {
    auto creature = liveCreature<uGh18>();
    creature->fireShot();
    start(*creature, 1, 4);
    creature->mMotSeq[0] = 1u << 16;
    creature->modeHandler1();
    creature->getMotion(0).mFrame = 2.0f;
    creature->modeHandler1();
    EXPECT_TRUE(creature->mStatus & uGharl::kStatusBusy);
}

TEST_F(Gh18ActionTest, aHitSparksAndSoundsByTheNodeStruckAndAWingWithoutAJointStaysQuiet) {
    writeGh18();
    writeEffects({30, 31, 32, 33, 38, 39, 40, 41});
    uGh18* unit = placeFlyer(ZeVector3(0.0f, 500.0f, 0.0f));
    takeSounds();
    // Replaces the hit tree with seven nodes added in order, so the index in nodes is also the
    // node number that onHit judges by.
    ASSERT_TRUE(unit->mHit.init(unit, 7, true));
    std::vector<cHitTree::Node*> nodes;
    for (u32 n = 0; n < 7; ++n) {
        cHitTree::Node* node = unit->mHit.addNode(cHitTree::Node::TypeDamage, 0);
        ASSERT_NE(node, nullptr);
        // Node 4 gets no joint. It is a wing node like 3, but with nowhere to put the effect it
        // has to stay without effect and sound.
        node->mJnt0 = n == 4 ? s8(-1) : s8(9);
        node->mRadius = 20.0f;
        node->updateShape();
        node->getDmgParam()->mPos = unit->getPos() + ZeVector3(0.0f, 0.0f, 100.0f);
        node->getDmgParam()->mVec = ZeVector3(0.0f, 0.0f, 1.0f);
        node->getDmgParam()->mpAtckNode = node;
        nodes.push_back(node);
    }
    const cResource* common = unit->getCommonSeBank();
    struct Case {
        u32 mNode;
        u32 mEffects;
        u32 mSounds;
    };
    // Nodes 1, 2 and 5 spark with two common sounds; a wing node with its joint shows effect 179 and one
    // sound (kind 0 plays none); a node of no part plays one sound.
    const Case cases[] = {{1, 1, 2}, {2, 1, 2}, {3, 1, 1}, {4, 0, 0}, {5, 1, 2}, {0, 0, 1}, {6, 0, 1}};
    for (const Case& c : cases) {
        unit->onHit(nodes[c.mNode]);
        const std::vector<std::string> effects = takeEffects();
        EXPECT_EQ(effects.size(), c.mEffects) << c.mNode;
        if (c.mNode == 3 && !effects.empty()) {
            EXPECT_EQ(effects[0], effectFile(179));
        }
        u32 sounds = 0;
        // Only sounds from the common bank count here; a sound from the creature's own bank would
        // not change the total.
        for (const auto& play : takeSounds())
            sounds += play.first == common ? 1 : 0;
        EXPECT_EQ(sounds, c.mSounds) << c.mNode;
    }
    unit->onHit(nullptr);
    EXPECT_TRUE(takeEffects().empty());
    remove(unit);
    uGh18::releaseResources();
}

TEST(Gh18Action, thePerchHoldsTheWingsAndTheTakeOffFliesRouteTwentyTwo) {
    auto creature = liveCreature<uGh18>(ZeVector3(0.0f, 800.0f, 0.0f));
    start(*creature, 2, 7);
    runFrame(*creature);
    EXPECT_EQ(creature->mFlap.mIsFlapHold, 1);
    EXPECT_TRUE(creature->mObjAdj.mSleep);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseGround));
    EXPECT_EQ(creature->mScrAdj.mRadius, 83.0f) << "preset G";
    EXPECT_NE(creature->mMomentFlag & uCharacter::MomentObjAdjSpecial, 0u);

    // The take-off follows on the same creature, so it starts with the wings still held. The hold
    // must last through motion 7 and is released only when that motion ends and route 22 is
    // loaded.
    start(*creature, 2, 8);
    runFrame(*creature);
    EXPECT_EQ(creature->getMotion(0).getMotionNo(), 7u);
    EXPECT_EQ(creature->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_EQ(creature->mFlap.mIsFlapHold, 1);
    endMotion(*creature);
    runFrame(*creature);
    EXPECT_EQ(creature->mFlap.mIsFlapHold, 0);
    EXPECT_FALSE(creature->mObjAdj.mSleep);
    EXPECT_EQ(creature->mMoveRout.mpVertex, uGh18::sRoutes[22].mpVertex);
    u32 frames = 0;
    while ((creature->mStatus & uGharl::kStatusBusy) && frames++ < 300)
        runFrame(*creature);
    EXPECT_TRUE(creature->mMoveRout.mVertexData.SplineMoveEnd);
}

TEST_F(Gh18ActionTest, theDissolveStartsWithTheFrozenOrPlainLookOfItsVariantAndTheShockGlows) {
    struct Case {
        bool mIsFrozen;
        u8 mVariant;
        u32 mEffect;
        s32 mSound;
    };
    const Case cases[] = {{false, 0, 0x0700001E, 26},
                          {false, 1, 0x0700001F, 26},
                          {true, 0, 0x09000010, 33},
                          {true, 1, 0x09000011, 33}};
    writeGh18();
    writeEffects({182, 183, 185, 186});
    uGh18* unit = placeFlyer();
    takeSounds();
    const cResource* common = unit->getCommonSeBank();
    for (const Case& c : cases) {
        // Overwrites the whole status word, so the frozen bit is the only one that differs between
        // the cases.
        unit->mStatus = c.mIsFrozen ? uGh18::kStatusFrozen : 0;
        unit->mEffectVariant = c.mVariant;
        unit->onDieStart();
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(c.mEffect)}) << std::hex << c.mEffect;
        EXPECT_EQ(takeSounds(), (std::vector<std::pair<const cResource*, s32>>{{common, c.mSound}}));
    }
    unit->mStatus = 0;
    unit->mSynchroFlag = 0;
    unit->onShock();
    EXPECT_EQ(unit->mSynchroFlag & 0xC2u, 0xC2u);
    u32 spawned = 0;
    // Counted before takeEffects empties the line. The loop above has already taken its own
    // effects, so the six units here come from onShock.
    for (const cUnit* u = sUnit::spInstance->getLine(0).getTop(); u; u = u->getNext())
        ++spawned;
    EXPECT_EQ(spawned, 6u) << "three on the body and three generators at the chest";
    std::vector<std::string> shock = takeEffects();
    std::sort(shock.begin(), shock.end());
    EXPECT_EQ(shock, (std::vector<std::string>{effectFile(181), effectFile(182), effectFile(183)}));
    remove(unit);
    uGh18::releaseResources();
}

}  // namespace
