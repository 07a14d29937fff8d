/*
 * Steps the mech's jumps, stomp, fall and hover frame by frame and checks the state they leave. A
 * test builds a mech by model id, starts an action by number with run(), which also plays its
 * first frame, and goes on with dispatchAction(). Phase changes are provoked by ending layer 0's
 * motion or by writing mJump.mSpd and mJump.mRno before the next dispatch. takeShells() hands over
 * what was spawned since its last call, so its place decides which frames a check covers.
 */
#include "MechTestSupport.h"
#include "uShellEffectA3.h"

#include <cmath>

namespace {

using U = uCharacter;
using Motion = uModel::Motion;

constexpr u32 kAirborne = 1u << 28;

/// The next frame of the running action with layer 0's motion ended.
void nextEnded(uRigant& m) {
    // The end mark has to be set before the dispatch that reads it. Several tests then write 0 to
    // mState, so that a leftover mark can't end the following step too.
    endLayer0(m);
    m.dispatchAction();
}

TEST_F(MechTest, JumpTakesOffAtTheSpeedOfItsLineAfterTheCrouch) {
    struct Case {
        u8 id;
        bool broken;
        f32 speed;
        f32 crouchFrame;
    };
    // Broken jump parts scale the take-off speed by 0.7: 75 becomes 52.5 and 55 becomes 38.5. Ids
    // 0x01 and 0x84 also enter the crouch motion at frame 10 instead of 0.
    const Case cases[] = {
        {0x00, false, 75.0f, 0.0f},  {0x00, true, 52.5f, 0.0f},   {0x50, false, 75.0f, 0.0f},
        {0x01, false, 50.0f, 10.0f}, {0x84, false, 50.0f, 10.0f}, {0x06, false, 32.0f, 0.0f},
        {0x04, false, 55.0f, 0.0f},  {0x04, true, 38.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.broken ? " broken" : ""));
        auto m = mech(c.id);
        m->mIsJumpPartsBreak = c.broken;
        // A speed is given before the action starts because the crouch must park it: it reads zero
        // while crouching and comes back exactly at take-off.
        m->mSpd = {4.0f, 0.0f, 2.0f};
        m->mUCharFlag0 |= kAirborne;
        run(*m, 3);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 28);
        EXPECT_FLOAT_EQ(m->mLastStartFrame, c.crouchFrame);
        EXPECT_FALSE(m->mUCharFlag0 & kAirborne);
        EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseStand));
        EXPECT_FLOAT_EQ(lengthSq(m->mSpd), 0.0f);
        EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
        nextEnded(*m);
        EXPECT_EQ(m->mRno3, 2);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 29);
        EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseRise));
        EXPECT_FLOAT_EQ(m->mJump.mSpd, c.speed);
        EXPECT_TRUE(nearVec(m->mSpd, {4.0f, 0.0f, 2.0f}, 0.0f));
        EXPECT_TRUE(m->mUCharFlag0 & kAirborne);
    }
    auto enemy = mech(0x30);
    enemy->mControlStatus = U::ControlEnemy;
    run(*enemy, 3);
    EXPECT_FALSE(enemy->mStatus & uRigant::kStatusLocked);
}

TEST_F(MechTest, JumpFallsThenLandsWithItsShock) {
    for (const u8 id : {0x00, 0x06}) {
        SCOPED_TRACE(int(id));
        auto m = mech(id);
        run(*m, 3);
        nextEnded(*m);
        m->getMotion(0).mState = 0;
        m->mMomentFlag = 0;
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 2);
        EXPECT_TRUE(m->mMomentFlag & (1u << 21));
        m->mJump.mSpd = -1.0f;
        m->mJump.mRno = cJump::PhaseFall;
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 3);
        // Model 0x06 keeps its rising motion 29 during the fall, while 0x00 changes to 30.
        EXPECT_EQ(m->getMotion(0).mMotionNo, id == 0x06 ? 29 : 30);
        EXPECT_TRUE(takeShells().empty());
        m->mJump.mRno = cJump::PhaseGround;
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 4);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 31);
        EXPECT_TRUE(m->mMomentFlag & (1u << 14));
        EXPECT_EQ(takeShells(), std::vector<const cShellA3Param*>{uRigant::getBlastRecord(7)});
        EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
        nextEnded(*m);
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    }
}

TEST_F(MechTest, DoubleJumpStartsTheAirJumpInTheFrameTheRiseTurns) {
    auto m = mech(0x04);
    m->mControlStatus = U::ControlPlayer;
    run(*m, 8);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 28);
    nextEnded(*m);
    EXPECT_FLOAT_EQ(m->mJump.mSpd, 55.0f);
    m->getMotion(0).mState = 0;
    // A small upward speed is still a rise, so the step stays at 2. Changing the sign to -0.5
    // moves it to 4 within one dispatch, with no falling step seen between.
    m->mJump.mSpd = 0.5f;
    m->dispatchAction();
    EXPECT_EQ(m->mRno3, 2);
    m->mJump.mSpd = -0.5f;
    m->mSpd = {3.0f, 0.0f, 0.0f};
    m->dispatchAction();
    EXPECT_EQ(m->mRno3, 4);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 38);
    EXPECT_FLOAT_EQ(m->mJump.mSpd, 70.0f);
    EXPECT_FLOAT_EQ(lengthSq(m->mSpd), 0.0f);
    nextEnded(*m);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 35);
    m->mJump.mSpd = -1.0f;
    m->getMotion(0).mState = 0;
    m->dispatchAction();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 36);
    m->mJump.mRno = cJump::PhaseGround;
    m->dispatchAction();
    EXPECT_EQ(m->mRno3, 7);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 37);
    // This is the first takeShells() of the test, so one shell in total also means that neither
    // take-off sent one.
    EXPECT_EQ(takeShells().size(), 1u);
}

TEST_F(MechTest, ChargedHighJumpHoldsItsCrouchThreeFramesOnlyForTheQuickEnemies) {
    struct Case {
        u8 id;
        u8 control;
        u32 frames;
    };
    // Three frames take both enemy control and id 0x30 or 0x41: 0x30 under the player waits 36,
    // and so does 0x01 as an enemy.
    const Case cases[] = {{0x30, U::ControlEnemy, 3},
                          {0x41, U::ControlEnemy, 3},
                          {0x30, U::ControlPlayer, 36},
                          {0x01, U::ControlEnemy, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.control));
        auto m = mech(c.id);
        m->mControlStatus = c.control;
        m->mSpd = {1.0f, 0.0f, 1.0f};
        run(*m, 5);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 32);
        EXPECT_TRUE(m->mSynchroFlag & (1u << 24));
        nextEnded(*m);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 33);
        m->getMotion(0).mState = 0;
        u32 frames = 0;
        // Counts the dispatches spent in step 2, including the one that leaves it. The limit of
        // 100 turns a hold that doesn't end into a failed check rather than a hang.
        while (m->mRno3 == 2 && frames < 100) {
            m->dispatchAction();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 34);
        EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseStand));
        nextEnded(*m);
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
        // The entry speed is kept in mSavedSpd when the charge is over; the high jump in the next
        // test starts from that field.
        EXPECT_TRUE(nearVec(m->mSavedSpd, {1.0f, 0.0f, 1.0f}, 0.0f));
    }
}

TEST_F(MechTest, HighJumpRisesWithItsTakeOffShellAndLands) {
    for (const bool broken : {false, true}) {
        auto m = mech(0x01);
        m->mIsJumpPartsBreak = broken;
        m->mSavedSpd = {2.0f, 0.0f, 0.0f};
        run(*m, 6);
        EXPECT_FLOAT_EQ(m->mJump.mSpd, broken ? 77.0f : 110.0f);
        EXPECT_TRUE(nearVec(m->mSpd, m->mSavedSpd, 0.0f));
        EXPECT_EQ(m->mIsLoopSe[0], 1);
        EXPECT_EQ(takeShells(), std::vector<const cShellA3Param*>{uRigant::getBlastRecord(0)});
        // Turning the speed negative is enough to end the rise: motion 36 starts and loop sound 0
        // stops in that frame.
        m->mJump.mSpd = -1.0f;
        m->dispatchAction();
        EXPECT_EQ(m->getMotion(0).mMotionNo, 36);
        EXPECT_EQ(m->mIsLoopSe[0], 0);
        m->mJump.mRno = cJump::PhaseGround;
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 3);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 37);
        EXPECT_EQ(takeShells().size(), 1u);
    }
}

TEST_F(MechTest, StompDivesAndSendsTwoShockWaves) {
    struct Case {
        u8 id;
        u8 control;
        f32 speed;
        u32 first;
        u32 second;
        bool everyView;  // the landing quake reaches every view
    };
    // The fast dive, shock rows 2 and 6 and the quake in every view go together, and need enemy
    // control as well as id 0x30 or 0x80. Changing either one gives -70 with rows 1 and 5.
    const Case cases[] = {{0x30, U::ControlEnemy, -130.0f, 2, 6, true},
                          {0x80, U::ControlEnemy, -130.0f, 2, 6, true},
                          {0x30, U::ControlPlayer, -70.0f, 1, 5, false},
                          {0x01, U::ControlEnemy, -70.0f, 1, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.control));
        auto m = mech(c.id);
        m->mControlStatus = c.control;
        m->mSpd = {5.0f, 0.0f, 0.0f};
        run(*m, 24);
        EXPECT_EQ(m->mRno3, 6);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 39);
        EXPECT_FLOAT_EQ(m->mJump.mSpd, c.speed);
        EXPECT_FLOAT_EQ(lengthSq(m->mSpd), 0.0f);
        m->dispatchAction();
        EXPECT_TRUE(takeShells().empty());
        m->mJump.mRno = cJump::PhaseGround;
        m->mCamRequest = {};
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 7);
        EXPECT_EQ(m->getMotion(0).mMotionNo, 37);
        EXPECT_EQ(m->mCamRequest.mActive && m->mCamRequest.mScale == 160.0f, c.everyView);
        const std::vector<const cShellA3Param*> rows = takeShells();
        // ASSERT, because the two lines below index rows and would read past the end of a shorter
        // vector.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], uRigant::getBlastRecord(c.first));
        EXPECT_EQ(rows[1], uRigant::getBlastRecord(c.second));
        nextEnded(*m);
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    }
}

TEST_F(MechTest, JumpStompChargesRisesThenDives) {
    auto m = mech(0x80);
    m->mControlStatus = U::ControlEnemy;
    run(*m, 25);
    nextEnded(*m);
    m->getMotion(0).mState = 0;
    for (u32 i = 0; i < 3; ++i)
        m->dispatchAction();
    EXPECT_EQ(m->mRno3, 3);
    nextEnded(*m);
    EXPECT_EQ(m->mRno3, 4);
    EXPECT_FLOAT_EQ(m->mJump.mSpd, 110.0f);
    m->dispatchAction();
    EXPECT_EQ(m->mRno3, 4);
    // At the top the action goes from step 4 to 6 in one dispatch and takes the -130 dive speed
    // that the stomp table has for enemy 0x80.
    m->mJump.mSpd = -1.0f;
    m->dispatchAction();
    EXPECT_EQ(m->mRno3, 6);
    EXPECT_FLOAT_EQ(m->mJump.mSpd, -130.0f);
}

TEST_F(MechTest, FallDropsFromStillAndLands) {
    auto m = mech(0x00);
    m->beginHovering();
    m->mIsLoopSe[0] = 1;
    run(*m, 10);
    EXPECT_EQ(m->mJump.mRno, u32(cJump::PhaseRise));
    EXPECT_FLOAT_EQ(m->mJump.mSpd, 0.0f);
    EXPECT_FALSE(m->isHovering());
    EXPECT_EQ(m->mIsLoopSe[0], 0);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 30);
    m->mJump.mRno = cJump::PhaseGround;
    m->dispatchAction();
    EXPECT_EQ(m->mRno3, 2);
    EXPECT_EQ(m->getMotion(0).mMotionNo, 31);
    EXPECT_EQ(takeShells().size(), 1u);
}

TEST_F(MechTest, HoverEndsAfterItsTimeLimitAndLands) {
    for (const auto& [id, limit] : {std::pair<u8, u32>{0x04, 60}, {0x03, 120}, {0x00, 90}}) {
        SCOPED_TRACE(int(id));
        auto m = mech(id);
        m->mJump.mRno = cJump::PhaseRise;
        run(*m, 9);
        EXPECT_TRUE(m->mIsNowHover);
        EXPECT_TRUE(m->isHovering());
        EXPECT_FLOAT_EQ(m->mHoverTimeMax, f32(limit));
        EXPECT_EQ(m->mIsLoopSe[0], 1);
        // Starts at 1 because run() has already played the first hover frame; a limit of 90 is
        // reached after 89 more dispatches.
        u32 frames = 1;
        while (!m->isHoveringEndReq() && frames < 500) {
            m->dispatchAction();
            ++frames;
        }
        EXPECT_EQ(frames, limit);
        m->setHoveringEnd();
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 2);
        EXPECT_FALSE(m->isHovering());
        EXPECT_EQ(m->mIsLoopSe[0], 0);
        m->mJump.mRno = cJump::PhaseGround;
        m->dispatchAction();
        EXPECT_EQ(m->mRno3, 3);
        EXPECT_EQ(takeShells().size(), 1u);
        nextEnded(*m);
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    }
    // Model 0x13 leaves the hover by the same step but keeps loop sound 0 running.
    auto drill = mech(0x13);
    drill->mJump.mRno = cJump::PhaseRise;
    run(*drill, 9);
    drill->setHoveringEnd();
    drill->dispatchAction();
    EXPECT_EQ(drill->mRno3, 2);
    EXPECT_EQ(drill->mIsLoopSe[0], 1);
}

TEST_F(MechTest, HoverFollowsThePushApartVector) {
    auto m = mech(0x04);
    m->mJump.mRno = cJump::PhaseRise;
    run(*m, 9);
    m->mSpd = {0.0f, -3.0f, 10.0f};
    // x moves a tenth of the way from 0 to 10 and becomes 1. z is 0.05 from its target and stays
    // at 10, and y is left at -3 although the vector holds 7.
    m->mAdjVec = {10.0f, 7.0f, 10.05f};
    m->dispatchAction();
    EXPECT_TRUE(nearVec(m->mSpd, {1.0f, -3.0f, 10.0f}, 1e-5f));
    EXPECT_FLOAT_EQ(lengthSq(m->mAdjVec), 0.0f);
}

TEST_F(MechTest, HoverDashSpeedsUpAndTheSawLineNeverStopsItsLoop) {
    auto m = mech(0x00);
    m->mMoveVec = {0.0f, 0.0f, -1.0f};
    run(*m, 27);
    EXPECT_EQ(m->mActionCategory, 13);
    EXPECT_EQ(m->mIsLoopSe[2], 1);
    nextEnded(*m);
    EXPECT_EQ(m->mRno3, 2);
    EXPECT_FLOAT_EQ(m->mHoverAcc, 30.0f);
    // 150 frames for the dash, against 90 for the plain hover of the same model.
    EXPECT_FLOAT_EQ(m->mHoverTimeMax, 150.0f);
    EXPECT_NEAR(length(m->mSpd), 30.0f, 1e-3f);
    m->getMotion(0).mState = 0;
    for (u32 i = 0; i < 20; ++i)
        m->dispatchAction();
    EXPECT_FLOAT_EQ(m->mHoverAcc, 60.0f);
    m->setHoverEnd();
    m->dispatchAction();
    EXPECT_EQ(m->mRno3, 3);
    nextEnded(*m);
    EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    // Unlike the hover's sound 0, loop 2 is still marked as running after the action has ended and
    // the lock is gone.
    EXPECT_EQ(m->mIsLoopSe[2], 1);
}

}  // namespace
