/*
 * Runs the shared action routines of uRigant on a test mech and checks motions, blends, status
 * bits, requests and spawned shells. A case sets inputs such as the move vector, target or
 * weapons, enters an action with run(), then steps it with dispatchAction(). Actions advance
 * through mRno3, and many steps wait for the motion on layer 0, which endLayer0() brings to its
 * end. The busy bit kStatusLocked links the cases: an action raises it and drops it when a new one
 * may start. Hooks are recorded by the test mech and read with takeCalls().
 */
#include "MechTestSupport.h"
#include "uOmMovePillar.h"
#include "uShellEffectA3.h"
#include "uWeapon.h"

#include <cmath>
#include <functional>

namespace {

using U = uCharacter;
using Motion = uModel::Motion;

// The slowed speed is 2.0 * 0.7 = 1.4, while action 0 keeps the full 2.0. mRno3 reaches 1 in both,
// so broken parts change the speed and not the flow of the action.
TEST_F(MechTest, BrokenMovePartsSlowEveryMoveButNotTheWait) {
    const std::pair<u8, f32> cases[] = {{1, 1.4f}, {2, 1.4f}, {11, 1.4f}, {12, 1.4f}, {0, 2.0f}};
    for (const auto& [action, speed] : cases) {
        SCOPED_TRACE(int(action));
        auto m = mech();
        m->mBaseMotSpd = 2.0f;
        m->mIsMovePartsBreak = true;
        run(*m, action);
        EXPECT_FLOAT_EQ(m->getMotion(0).mSpeed, speed);
        EXPECT_EQ(m->mRno3, 1);
    }
}

// Layer 0 takes the sideways motion and layer 1 the forward or backward one, and running uses the
// same four numbers plus 4. A change of direction swaps motions in mid-stride, so each layer must
// carry on from its own frame.
TEST_F(MechTest, WalkAndRunPairsByTheMoveVectorKeepTheStride) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "run" : "walk");
        const u16 offset = running ? 4 : 0;
        auto m = mech();
        // Set to a non-zero speed so that the clearing done on entry can be seen.
        m->mSpd = {3.0f, 0.0f, 0.0f};
        run(*m, running ? 2 : 1);
        // With no move vector yet, zero counts as the non-negative side on both axes. That gives
        // 18 and 17, both at a blend of 0.
        EXPECT_EQ(m->getMotion(0).mMotionNo, 18 + offset);
        EXPECT_EQ(m->getMotion(1).mMotionNo, 17 + offset);
        EXPECT_FLOAT_EQ(m->getMotion(0).mBlend, 0.0f);
        EXPECT_FLOAT_EQ(m->getMotion(1).mBlend, 0.0f);
        EXPECT_EQ(m->mActionCategory, running ? 9 : 2);
        EXPECT_FLOAT_EQ(m->mLayerInterFrame[0], 5.0f);
        EXPECT_FLOAT_EQ(lengthSq(m->mSpd), 0.0f);
        EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
        // Different frames on the two layers reveal a swap that would start both from the same
        // one.
        m->getMotion(0).mFrame = 7.0f;
        m->getMotion(1).mFrame = 9.0f;
        // Negative x picks 19 and negative z picks 16, the forward motion. The blends are the
        // sizes of the components, 0.25 and 0.75.
        m->mMoveVec = {-0.25f, 0.0f, -0.75f};
        m->dispatchAction();
        EXPECT_EQ(m->getMotion(0).mMotionNo, 19 + offset);
        EXPECT_EQ(m->getMotion(1).mMotionNo, 16 + offset);
        EXPECT_FLOAT_EQ(m->mLayerStartFrame[0], 7.0f);
        EXPECT_FLOAT_EQ(m->mLayerStartFrame[1], 9.0f);
        // Entry blends in over 5 frames, but a change of pair uses none, because the new motions
        // continue at the old frames.
        EXPECT_FLOAT_EQ(m->mLayerInterFrame[0], 0.0f);
        EXPECT_FLOAT_EQ(m->getMotion(0).mBlend, 0.25f);
        EXPECT_FLOAT_EQ(m->getMotion(1).mBlend, 0.75f);
        endLayer0(*m);
        m->dispatchAction();
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
        // The end of the stride frees the mech for another action but doesn't leave this one;
        // walking goes on until something else is requested.
        EXPECT_EQ(m->mRno2, running ? 2 : 1);
    }
    auto enemy = mech();
    enemy->mControlStatus = U::ControlEnemy;
    run(*enemy, 1);
    EXPECT_FALSE(enemy->mStatus & uRigant::kStatusLocked);
}

TEST_F(MechTest, OnlyAPuppetDrivenMechNeverTurns) {
    for (const u8 action : {0, 1, 2, 11, 12, 19, 20}) {
        for (const bool puppet : {false, true}) {
            SCOPED_TRACE(std::to_string(action) + (puppet ? " puppet" : ""));
            auto m = mech();
            m->mControlStatus = U::ControlPlayer;
            m->mStatus |= uRigant::kStatusPiloted;
            // Keeps the air dash, action 12, in the air. On the ground it would land on its second
            // frame, as the air dash case below shows.
            m->mJump.mRno = cJump::PhaseRise;
            if (puppet)
                m->mUCharFlag0 |= U::Flag0Puppet;
            m->mTargetPos = {1000.0f, 0.0f, 0.0f};
            run(*m, action, 3);
            // The target is a quarter turn to the side, so a mech that is able to turn must show a
            // non-zero angle after these frames.
            EXPECT_EQ(m->getDirAngle() != 0, !puppet);
        }
    }
}

// The first part covers the turning motions of a piloted mech, 10 to one side and 11 to the other.
// The second covers mechs under ControlNpc, where the model id decides whether the mech faces its
// target during the wait.
TEST_F(MechTest, WaitTurnsByItsDeadZoneAndFacesOnlyForItsModels) {
    struct Case {
        const char* name;
        ZeVector3 target;
        u32 status;
        u16 motion;
    };
    constexpr u32 piloted = uRigant::kStatusPiloted;
    // An offset of 1 in 1000 is about 0.06 degrees and stays in the dead zone; 1000 in 1000 is 45
    // degrees. The held and empty cases use that same wide angle, so their status alone keeps them
    // from turning.
    const Case cases[] = {
        {"left of the dead zone", {-1000.0f, 0.0f, 1000.0f}, piloted, 10},
        {"right", {1000.0f, 0.0f, 1000.0f}, piloted, 11},
        {"inside the dead zone", {1.0f, 0.0f, 1000.0f}, piloted, 0},
        {"held", {1000.0f, 0.0f, 1000.0f}, piloted | uRigant::kStatusDamageKeep, 0},
        {"empty", {1000.0f, 0.0f, 1000.0f}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mech();
        m->mCanTurn = true;
        m->mStatus = c.status;
        m->mTargetPos = c.target;
        run(*m, 0);
        EXPECT_EQ(m->getMotion(0).mMotionNo, c.motion);
        EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
        EXPECT_EQ(m->mActionCategory, 0);
    }
    for (const auto& [id, faces] : {std::pair<u8, bool>{0xFE, true}, {0x30, false}, {0x84, false}}) {
        auto m = mech(id);
        m->mControlStatus = U::ControlNpc;
        m->mTargetPos = {1000.0f, 0.0f, 0.0f};
        run(*m, 0);
        EXPECT_EQ(m->getDirAngle() != 0, faces) << int(id);
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
        endLayer0(*m);
        // An NPC's wait doesn't raise the bit, so it is put in by hand to show that the end of the
        // motion still clears it.
        m->mStatus |= uRigant::kStatusLocked;
        m->dispatchAction();
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    }
}

// Nearness affects the busy bit and nothing else. At 99 the mech may take another action, yet
// mRno2 and the walking motion stay as they are, so something else has to end the walk.
TEST_F(MechTest, WalkToTargetStopsBeingBusyNearItButKeepsWalking) {
    for (const auto& [distance, busy] : {std::pair<f32, bool>{500.0f, true}, {99.0f, false}}) {
        auto m = mech();
        m->mControlStatus = U::ControlEnemy;
        m->mTargetPos = {0.0f, 0.0f, distance};
        run(*m, 19, 2);
        EXPECT_EQ(m->mMoveVec.z, -1.0f);
        EXPECT_EQ((m->mStatus & uRigant::kStatusLocked) != 0, busy) << distance;
        EXPECT_EQ(m->getMotion(1).mMotionNo, 16);
        EXPECT_EQ(m->mRno2, 19);
    }
    auto m = mech();
    m->mTargetPos = {0.0f, 0.0f, 50.0f};
    run(*m, 20);
    // Action 20 is the running form: the forward motion is 16 + 4 = 20, and the category is the 9
    // that running uses.
    EXPECT_EQ(m->getMotion(1).mMotionNo, 20);
    EXPECT_EQ(m->mActionCategory, 9);
}

// Landing is step 3 and can be reached directly from the start on the ground, or through steps 1
// and 2 in the air. Either way the shock must be spawned once.
TEST_F(MechTest, AirDashOnTheGroundLandsOnItsSecondFrameWithTheLandingShock) {
    auto m = mech();
    m->mMoveVec = {0.5f, 0.0f, -0.5f};
    run(*m, 12);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 34);
    EXPECT_EQ(m->getMotion(1).mMotionNo, 32);
    EXPECT_EQ(m->mActionCategory, 11);
    EXPECT_TRUE(takeShells().empty());
    m->dispatchAction();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 31);
    // The landing is a single motion, so the second layer of the directional pair has to be
    // emptied or it would go on blending in.
    EXPECT_EQ(m->getMotion(1).mMotionNo, uModel::kNoMotion);
    EXPECT_EQ(m->mRno3, 3);
    // Taking the shells also empties the list, so the empty result at the end of this part means
    // that the landing spawned no second shock.
    EXPECT_EQ(takeShells(), std::vector<const cShellA3Param*>{uRigant::getBlastRecord(7)});
    EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
    m->dispatchAction();
    EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
    endLayer0(*m);
    m->dispatchAction();
    EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    EXPECT_TRUE(takeShells().empty());

    auto airborne = mech();
    airborne->mJump.mRno = cJump::PhaseRise;
    run(*airborne, 12, 3);
    EXPECT_EQ(airborne->mRno3, 1);
    // The end of the dash motion leads to step 2, which waits for the ground. Step 3 follows when
    // the jump phase changes, not when a motion ends.
    endLayer0(*airborne);
    airborne->dispatchAction();
    EXPECT_EQ(airborne->mRno3, 2);
    airborne->mJump.mRno = cJump::PhaseGround;
    airborne->dispatchAction();
    EXPECT_EQ(airborne->mRno3, 3);
    EXPECT_EQ(takeShells().size(), 1u);
}

TEST_F(MechTest, DashEndsWithItsMotion) {
    auto m = mech();
    m->mMoveVec = {-1.0f, 0.0f, 0.0f};
    run(*m, 11);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 35);
    EXPECT_EQ(m->mActionCategory, 10);
    EXPECT_TRUE(m->mSynchroFlag & (1u << 7));
    // Cleared by hand because the action has to set bit 7 again on each frame, not just when it
    // starts.
    m->mSynchroFlag = 0;
    m->dispatchAction();
    EXPECT_TRUE(m->mSynchroFlag & (1u << 7));
    EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
    endLayer0(*m);
    m->dispatchAction();
    EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
}

// Covers the choice between turning and moving. The return value is false while turning on the
// spot and true while walking, and the gait hook receives 1 on the frame a gait begins and 0 on
// the next.
TEST_F(MechTest, RouteStepTurnsInPlaceAboveItsAngleAndWalksOtherwise) {
    auto m = mech();
    // Directly behind the mech, 180 degrees off, so it has to turn before it can walk.
    EXPECT_FALSE(m->moveToward({0.0f, 0.0f, -1000.0f}, true, false));
    EXPECT_EQ(m->mMoveGait, uFighter::GaitTurn);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 10);
    EXPECT_EQ(m->takeCalls(), "onTurnGait1");
    m->moveToward({0.0f, 0.0f, -1000.0f}, true, false);
    EXPECT_EQ(m->takeCalls(), "onTurnGait0");
    // Faces the mech along +z again, which makes the next target lie straight ahead with no angle
    // left to turn.
    m->setAngle({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(m->moveToward({0.0f, 0.0f, 1000.0f}, true, false));
    EXPECT_EQ(m->mMoveGait, uFighter::GaitWalk);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 16);
    EXPECT_EQ(m->takeCalls(), "onWalkGait1");
    m->moveToward({0.0f, 0.0f, 1000.0f}, true, false);
    EXPECT_EQ(m->takeCalls(), "onWalkGait0");
    // The second argument picks walk or run. The change of gait restarts the motion, and the hook
    // gets 1 again although the destination is the same.
    m->moveToward({0.0f, 0.0f, 1000.0f}, false, false);
    EXPECT_EQ(m->mMoveGait, uFighter::GaitRun);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 20);
    EXPECT_EQ(m->takeCalls(), "onRunGait1");
}

TEST_F(MechTest, StrafingRouteStepBlendsTheDirectionalPairAndFacesTheTarget) {
    auto m = mech();
    // The action number selects strafing, 116 here and 122 for the runner below. With it, the
    // direction of travel and the direction of facing are independent of each other.
    m->mRno2 = 116;
    m->mTargetPos = {1000.0f, 0.0f, 0.0f};
    m->moveToward({-1000.0f, 0.0f, 1000.0f}, true, false);
    EXPECT_EQ(m->mMoveGait, uFighter::GaitWalk);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 16);
    EXPECT_EQ(m->getMotion(1).mMotionNo, 18);
    // The route runs at 45 degrees, halfway between forward and sideways, so each motion of the
    // pair gets half the weight.
    EXPECT_NEAR(m->getMotion(0).mBlend, 0.5f, 1e-3f);
    EXPECT_NEAR(m->getMotion(1).mBlend, 0.5f, 1e-3f);
    EXPECT_NE(m->getDirAngle(), 0);
    EXPECT_EQ(m->takeCalls(), "onWalkGait1");
    auto runner = mech();
    runner->mRno2 = 122;
    runner->mTargetPos = {0.0f, 0.0f, 1000.0f};
    runner->moveToward({1000.0f, 0.0f, -1000.0f}, false, false);
    // This route leads back and to the other side, so both motions of the pair change: 17 and 19
    // in place of 16 and 18, with 4 added for running.
    EXPECT_EQ(runner->getMotion(0).mMotionNo, 17 + 4);
    EXPECT_EQ(runner->getMotion(1).mMotionNo, 19 + 4);
    // The destination equals the current position, which gives no direction to walk in, so the
    // step falls back to the turning gait.
    runner->moveToward(runner->getPos(), false, false);
    EXPECT_EQ(runner->mMoveGait, uFighter::GaitTurn);
}

// Anchors sit in weapon slots 2 and 3. The steps are aiming, shooting and waiting, and the wait
// ends in one of two ways: a request for the pull when both anchors hold, or a release of the busy
// bit when neither is out any more.
TEST_F(MechTest, FireAnchorShootsBothAnchorsThenPullsOrEnds) {
    auto bare = mech();
    // The bit is raised beforehand, so its absence afterwards shows that the action gave up and
    // freed the mech instead of leaving it stuck.
    bare->mStatus |= uRigant::kStatusLocked;
    run(*bare, 35);
    EXPECT_FALSE(bare->mStatus & uRigant::kStatusLocked);
    EXPECT_EQ(bare->mRno3, 0);
    EXPECT_EQ(bare->getMotion(0).mMotionNo, uModel::kNoMotion);
    // Never set to StateAlive, so a weapon that fills the slot but isn't alive is treated like an
    // empty slot.
    uWeapon dead;
    bare->mpWp[2] = &dead;
    bare->mStatus |= uRigant::kStatusLocked;
    bare->dispatchAction();
    EXPECT_FALSE(bare->mStatus & uRigant::kStatusLocked);

    for (const bool hold : {true, false}) {
        SCOPED_TRACE(hold ? "pull" : "miss");
        auto m = mech();
        uWeapon anchors[2];
        for (u32 i = 0; i < 2; ++i) {
            anchors[i].setState(cUnit::StateAlive);
            m->mpWp[2 + i] = &anchors[i];
        }
        m->mShootTargetPos = {5.0f, 6.0f, 7.0f};
        // Straight ahead, so the aiming step has no angle to cover and passes on the next frame.
        m->mTargetPos = {0.0f, 0.0f, 1000.0f};
        run(*m, 35);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 160);
        EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 1);
        endLayer0(*m);
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 2);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 145);
        for (const uWeapon& anchor : anchors) {
            EXPECT_EQ(anchor.mActReqNo, 0x0100);
            // Compared with a tolerance of 0: both anchors get the shooting target itself, not
            // mTargetPos.
            EXPECT_TRUE(nearVec(anchor.mTargetPos, m->mShootTargetPos, 0.0f));
        }
        endLayer0(*m);
        m->dispatchAction();
        EXPECT_EQ(m->getMotion(0).mMotionNo, 160);
        EXPECT_EQ(m->mLastStartFrame, 40.0f);
        // Bit 22 on a single anchor is enough to keep the action waiting.
        anchors[0].mStatus |= 1u << 22;
        m->dispatchAction();
        EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
        if (hold) {
            anchors[0].mStatus |= 1u << 23;
            anchors[1].mStatus |= 1u << 23;
            m->dispatchAction();
            // A request holds the action in its high byte and the mode in its low byte, so 37 << 8
            // asks for action 37, the anchor pull, in mode 0.
            EXPECT_EQ(m->mActReqNo, 37 << 8);
        } else {
            // The other anchor never received a bit, so clearing this one leaves neither of them
            // out, and the action ends as a miss.
            anchors[0].mStatus = 0;
            m->dispatchAction();
            EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
        }
    }
}

// The pull runs from standing, through take-off, to flight in step 3, and stays there until the
// mech touches something. The contact flag then selects the closing motion and whether the mech
// remains busy.
TEST_F(MechTest, AnchorPullFliesToTheAnchorAndEndsByItsContact) {
    struct Case {
        u32 hitFlag;
        u16 motion;
        bool busy;
    };
    const Case cases[] = {{1, 150, true}, {2, 150, true}, {4, 149, false}, {8, 149, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitFlag);
        auto m = mech();
        uWeapon anchors[2];
        m->mpWp[2] = &anchors[0];
        m->mpWp[3] = &anchors[1];
        anchors[0].setPos({300.0f, 500.0f, 400.0f});
        anchors[1].setPos({0.0f, 800.0f, 0.0f});
        // Bits 22 and 23 together are the state in which the shooting action requests the pull.
        anchors[0].mStatus = anchors[1].mStatus = 3u << 22;
        // Raised by hand so that its removal on entry is visible.
        m->mUCharFlag0 |= 1u << 28;
        run(*m, 37);
        EXPECT_FALSE(m->mUCharFlag0 & (1u << 28));
        EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseStand));
        EXPECT_EQ(m->getMotion(0).mMotionNo, 147);
        endLayer0(*m);
        m->dispatchAction();
        EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseOff));
        // The first anchor is 300 by 400 away on the ground, 500 in all, so a speed of 40 splits
        // into 300 / 500 * 40 = 24 and 400 / 500 * 40 = 32. The anchors' height adds nothing to
        // the vertical speed.
        EXPECT_TRUE(nearVec(m->mSpd, {24.0f, 0.0f, 32.0f}, 1e-3f));
        EXPECT_EQ(m->getMotion(0).mMotionNo, 148);
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 3);
        EXPECT_FLOAT_EQ(m->mRate.y, -0.04f);
        for (const uWeapon& anchor : anchors) {
            // Once the mech is in flight both anchors lose their bits and receive a new request,
            // so they no longer count as holding.
            EXPECT_EQ(anchor.mStatus & (3u << 22), 0u);
            EXPECT_EQ(anchor.mActReqNo, 0x0800);
        }
        // Flag 16 isn't one of the contacts that end the flight, so the step must not change.
        m->mScrAdj.mHitFlag = 16;
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 3);
        m->mScrAdj.mHitFlag = c.hitFlag;
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 4);
        EXPECT_EQ(m->getMotion(0).mMotionNo, c.motion);
        EXPECT_EQ((m->mStatus & uRigant::kStatusLocked) != 0, c.busy);
        EXPECT_FLOAT_EQ(lengthSq(m->mSpd), 0.0f);
    }
}

// The four numbers have no routine of their own and share the weapon action. A requested shot
// takes precedence over a reload, but it becomes a shooting status only if the current motion
// carries bit 28 in its sequence.
TEST_F(MechTest, WeaponActionRunsForEveryNumberWithoutARoutine) {
    struct Case {
        const char* name;
        u8 shot;
        u8 reload;
        u32 sequence;
        u32 status;
        bool upperStopped;
    };
    constexpr u32 shoot = uRigant::kStatusArmShoot;
    const Case cases[] = {
        {"nothing asked", 0, 0, 0, 0, true},
        {"reload", 0, 1, 0, 0, true},
        {"shot without the cancel bit", 1, 1, 0, 0, true},
        {"shot under the cancel bit", 1, 0, 1u << 28, shoot, false},
    };
    for (const u8 action : {4, 14, 60, 200}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(action) + " " + c.name);
            auto m = mech();
            uWeapon weapon;
            m->mpWp[0] = &weapon;
            m->mShotReq = c.shot;
            m->mReloadReq = c.reload;
            // The step counter and the motion on layer 5 start out non-empty, so the cases can
            // show that the upper body is stopped and its step reset unless a shot is under way.
            m->mShotMotionStep = 3;
            m->getMotion(0).mSequence[0] = c.sequence;
            m->startMotionOnLayer(5, 60, 0.0f, 0.0f, 1.0f, 0);
            run(*m, action);
            EXPECT_EQ(m->mStatus & (shoot | uRigant::kStatusArmReload), c.status);
            EXPECT_EQ(m->getMotion(5).mMotionNo == uModel::kNoMotion, c.upperStopped);
            EXPECT_EQ(m->mShotMotionStep == 0, c.upperStopped);
            EXPECT_EQ(weapon.mReloadReq != 0, c.reload != 0 && c.shot == 0);
        }
    }
}

}  // namespace

namespace {

class TestPillar : public uOmMovePillar {};

// Two independent results are checked. The stage flag leads to the hook, and a mech or pillar as
// victim leads to an impact; with both, the hook comes first. Neither happens unless the mech is
// piloted, has a body node, and the node is a contact or ray node with the body attribute.
TEST_F(MechTest, BodyContactImpactsOnlyPillarsAndMechs) {
    struct Case {
        const char* name;
        s32 bodyNode;
        u32 status;
        s32 nodeType;
        u64 attribute;
        bool stageHit;
        u32 victim;  // 0 none, 1 mech, 2 pillar, 3 weapon
        const char* calls;
    };
    constexpr u32 piloted = uRigant::kStatusPiloted;
    // Bit 13 marks a body attack. The negative case uses the neighbouring bit 12, so a test on the
    // wrong bit would be noticed.
    constexpr u64 body = 1ull << 13;
    const Case cases[] = {
        {"against a mech", 3, piloted, cHitTree::Node::TypeContact, body, false, 1, "impact(4,-1)"},
        {"against a pillar", 3, piloted, cHitTree::Node::TypeRay, body, false, 2, "impact(4,-1)"},
        {"against a weapon", 3, piloted, cHitTree::Node::TypeContact, body, false, 3, ""},
        {"stage met", 3, piloted, cHitTree::Node::TypeContact, body, true, 0, "onAttackContactHook"},
        {"stage met and a mech", 3, piloted, cHitTree::Node::TypeContact, body, true, 1,
         "onAttackContactHook impact(4,-1)"},
        {"no body node", -1, piloted, cHitTree::Node::TypeContact, body, true, 1, ""},
        {"empty", 3, 0, cHitTree::Node::TypeContact, body, true, 1, ""},
        {"not a body attack", 3, piloted, cHitTree::Node::TypeContact, 1ull << 12, true, 1, ""},
        {"damage node", 3, piloted, cHitTree::Node::TypeDamage, body, true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mech();
        m->mBodyHitNode = c.bodyNode;
        m->mStatus = c.status;
        cHitTree::Node node;
        node.mType = c.nodeType;
        // Has to come after the type is set and before the fields are filled in, because it
        // creates the parameters the next lines write through.
        ASSERT_TRUE(node.createParam(c.nodeType));
        node.mpAtckParam->mParam.Attribute = c.attribute;
        node.mpAtckParam->mPos = {4.0f, 0.0f, 0.0f};
        node.mpAtckParam->mVec = {1.0f, 0.0f, 0.0f};
        if (cAtckParam* record = node.getAtckParam())
            record->mScrHitFlag = c.stageHit;
        auto other = mech();
        TestPillar pillar;
        uWeapon weapon;
        // Indexed by the victim codes of the table, so the order must match them; code 0 means
        // that nothing was struck.
        cUnit* victims[] = {nullptr, other.get(), &pillar, &weapon};
        m->onAttackContact(&node, nullptr, victims[c.victim]);
        EXPECT_EQ(m->takeCalls(), c.calls);
    }
}

}  // namespace

namespace {

// Each case feeds a routine a number outside its table or leaves out something it normally works
// with. The check looks at the mech itself, while an untouched second mech shows that nothing
// leaked into other units.
TEST_F(MechTest, BadInputOfTheActionsLeavesEverythingElseAlone) {
    struct Case {
        const char* name;
        std::function<void(TestRigMech&)> run;
        std::function<bool(const TestRigMech&)> check;
    };
    // Calls runMode() directly after setting the mode, the action and a zero step, so a number
    // outside a table reaches the lookup as it stands.
    const auto mode = [](TestRigMech& u, u8 modeNo, u8 action) {
        u.mRno1 = modeNo;
        u.mRno2 = action;
        u.mRno3 = 0;
        u.runMode();
    };
    // The modes treat an unknown number differently. Special and empty-mech actions keep 60 and
    // start no motion, damage falls back to action 1, death falls back to action 0, and the
    // respawn case leaves mResetRno at 0.
    const Case cases[] = {
        {"action without a routine runs the weapon action",
         [&](TestRigMech& u) {
             u.mShotReq = 1;
             u.getMotion(0).mSequence[0] = 1u << 28;
             uWeapon* weapon = new uWeapon;
             u.mpWp[0] = weapon;
             mode(u, 0, 60);
             // The slot is emptied before the weapon is deleted, because the mech lives on until
             // after the check and would otherwise hold a dangling pointer.
             u.mpWp[0] = nullptr;
             delete weapon;
         },
         [](const TestRigMech& u) { return (u.mStatus & uRigant::kStatusArmShoot) != 0; }},
        {"special action past the table", [&](TestRigMech& u) { mode(u, 2, 60); },
         [](const TestRigMech& u) { return u.mRno2 == 60 && u.getMotion(0).mMotionNo == uModel::kNoMotion; }},
        {"empty-mech action past the table", [&](TestRigMech& u) { mode(u, 5, 60); },
         [](const TestRigMech& u) { return u.mRno2 == 60 && u.getMotion(0).mMotionNo == uModel::kNoMotion; }},
        {"respawn action past the table", [&](TestRigMech& u) { mode(u, 10, 9); },
         [](const TestRigMech& u) { return u.mResetRno == 0; }},
        {"damage action past the table", [&](TestRigMech& u) { mode(u, 3, 60); },
         [](const TestRigMech& u) { return u.mRno2 == 1; }},
        {"death action past the table", [&](TestRigMech& u) { mode(u, 4, 60); },
         [](const TestRigMech& u) { return u.mRno2 == 0; }},
        {"wait type past the tables",
         [](TestRigMech& u) {
             u.mRunsPilotActions = true;
             // Kind 9 and wait type 7 both lie beyond the tables. The range handed on afterwards
             // must leave the first entry at 100.
             u.mKind = 9;
             u.initRideWait();
             u.mRideWaitType = 7;
             u.setRideCheckRange(u.getRideCheckTable());
         },
         [](const TestRigMech& u) { return u.mRideCheckRange[0] == 100.0f; }},
        {"second anchor missing",
         [&](TestRigMech& u) {
             uWeapon* anchor = new uWeapon;
             anchor->setState(cUnit::StateAlive);
             // This anchor has both bits that normally lead to the pull, so the missing partner is
             // the one thing that can hold the request back.
             anchor->mStatus = 3u << 22;
             u.mpWp[2] = anchor;
             u.mRno1 = 0;
             u.mRno2 = 35;
             // Enters at the waiting step directly, without going through aiming and shooting.
             u.mRno3 = 3;
             u.dispatchAction();
             u.mpWp[2] = nullptr;
             delete anchor;
         },
         [](const TestRigMech& u) { return u.mActReqNo != 37 << 8; }},
        {"anchor pull without anchors or joint 14",
         [&](TestRigMech& u) {
             mode(u, 0, 37);
             u.getMotion(0).mState |= uModel::Motion::StateEndNear;
             // With no anchor to fly towards, two frames are run to show that the action stays at
             // step 2 with no speed instead of going on to the flight.
             u.dispatchAction();
             u.dispatchAction();
         },
         [](const TestRigMech& u) { return u.mRno3 == 2 && lengthSq(u.mSpd) == 0.0f; }},
        {"dash and jumps without their joints",
         [&](TestRigMech& u) {
             // One mech runs through these actions in turn, each taken past its first step by the
             // end mark. The check returns true regardless, so the case passes if none of the
             // steps crashes.
             for (const u8 action : {11, 3, 6, 8, 9, 24, 27}) {
                 mode(u, 0, action);
                 u.getMotion(0).mState |= uModel::Motion::StateEndNear;
                 u.dispatchAction();
             }
         },
         [](const TestRigMech&) { return true; }},
        {"flinch without a hit record",
         [](TestRigMech& u) {
             u.mRunsReactions = true;
             u.mRno3 = 0;
             u.dmgFlinch();
         },
         [](const TestRigMech& u) {
             // Either flinch motion is accepted, since no record exists to decide between them;
             // the mech must still play one and become busy.
             const u16 motion = u.getMotion(0).mMotionNo;
             return (motion == 96 || motion == 97) && (u.mStatus & uRigant::kStatusLocked);
         }},
        {"hit nodes without parameters",
         [](TestRigMech& u) {
             u.mStatus |= uRigant::kStatusPiloted;
             u.mBodyHitNode = 0;
             // The node gets a type but never createParam(), so the routines meet it without its
             // parameters. The calls that follow pass a null node and a node index on a mech that
             // was given no nodes.
             cHitTree::Node node;
             node.mType = cHitTree::Node::TypeContact;
             u.onAttackContact(&node, nullptr, &u);
             node.mType = cHitTree::Node::TypeDamage;
             u.onAttackHitEffect(&node);
             u.onAttackContact(nullptr, nullptr, nullptr);
             u.onReceivedHitEffect(3);
         },
         [](const TestRigMech& u) { return u.mCalls.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = mech();
        auto bystander = mech();
        // A position away from the origin, so that a reset of the wrong unit would show as well as
        // a move.
        bystander->setPos({1.0f, 2.0f, 3.0f});
        c.run(*m);
        EXPECT_TRUE(c.check(*m));
        EXPECT_EQ(bystander->mStatus, 0u);
        EXPECT_EQ(bystander->mActReqNo, m->kNoAction);
        EXPECT_TRUE(nearVec(bystander->getPos(), {1.0f, 2.0f, 3.0f}, 0.0f));
        EXPECT_EQ(bystander->getMotion(0).mMotionNo, uModel::kNoMotion);
        // Drops the shells spawned by this case, so they don't carry over into the next one.
        takeShells();
        while (cUnit* unit = sUnit::spInstance->getLine(18).getTop()) {
            // Removal comes before deletion. The loop reads the top of the line again on each
            // pass, so it ends only if the unit has left the list, and a unit deleted first would
            // leave the list pointing at freed memory.
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
    }
}

}  // namespace
