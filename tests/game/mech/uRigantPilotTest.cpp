/*
 * Steps a mech through being empty, boarded, started up, left and abandoned, and checks the state
 * after chosen calls. The action routines keep their own step between calls, so a first call
 * starts a motion and later ones react to the frame or end state the tests write into layer 0 by
 * hand. The status bits for locked, piloted and boardable, the ride wait type and the ride check
 * table are the shared state that the actions hand on to one another. Hooks that TestRigMech
 * records are read back, and emptied, through takeCalls.
 */
#include "MechTestSupport.h"
#include "sNetwork.h"

namespace {

using U = uCharacter;
using Motion = uModel::Motion;

/// A mech of model `id` whose ride wait and boarding are the base's.
std::unique_ptr<TestRigMech> pilotMech(std::unique_ptr<TestRigMech> m) {
    m->mRunsPilotActions = true;
    return m;
}

// An unpiloted mech turns its kind into a wait type: 0, 2 and 4 are kept, while 7 and 255 fall
// back to 0. Type 4 is neither boardable nor invincible.
TEST_F(MechTest, EmptyMechStartsInItsWaitTypeAndOnlyTheBoardableOneIgnoresHits) {
    struct Case {
        u8 kind;
        u16 waitType;
        bool boardable;
    };
    const Case cases[] = {{0, 0, true}, {2, 2, true}, {4, 4, false}, {7, 0, true}, {255, 0, true}};
    for (const Case& c : cases) {
        auto m = pilotMech(mech());
        m->mKind = c.kind;
        m->mControlStatus = U::ControlNone;
        m->init();
        // The cast makes a failure print the kind as a number, since a u8 would be streamed as a
        // character.
        EXPECT_EQ(m->mRideWaitType, c.waitType) << int(c.kind);
        EXPECT_EQ(m->isBoardable(), c.boardable) << int(c.kind);
        EXPECT_EQ(m->isInvincible(), c.boardable) << int(c.kind);
        EXPECT_EQ(m->mActReqNo, 0u) << int(c.kind);
        // The wait type picks the row of the check table. Kind 2 gives a range of 102 and an angle
        // of 12 degrees, which the getter returns in radians, about 0.209.
        EXPECT_FLOAT_EQ(m->getRideCheckRange(1), 100.0f + c.waitType) << int(c.kind);
        EXPECT_NEAR(m->getRideCheckAngle(1), (10.0f + c.waitType) * 0.017453292f, 1e-6f) << int(c.kind);
    }
    auto piloted = pilotMech(mech());
    piloted->mControlStatus = U::ControlEnemy;
    piloted->init();
    EXPECT_FALSE(piloted->isInvincible());
}

TEST_F(MechTest, AttachPilotSeatsItAtTheCockpitAndHidesItInThreeModels) {
    const std::pair<u8, bool> cases[] = {{0x41, false}, {0x33, false}, {0x42, false}, {0x04, true}};
    for (const auto& [id, drawn] : cases) {
        auto m = mech(id);
        auto pilot = mech();
        // The draw flag starts opposite to the expected result, so an attachPilot that left it
        // alone would fail for all four models.
        pilot->setTrans(!drawn);
        pilot->setPos(ZeVector3(5.0f, 6.0f, 7.0f));
        pilot->setAngle(ZeVector3(0.5f, 1.0f, 0.0f));
        m->attachPilot(pilot.get());
        EXPECT_EQ(m->mpPilot, pilot.get());
        EXPECT_EQ(pilot->getParent(), m.get());
        EXPECT_EQ(pilot->getParentNo(), s32(m->getCockpitJoint()));
        EXPECT_EQ((pilot->getAttr() & U::AttrTrans) != 0, drawn) << int(id);
        // The pilot's own position and angle are zeroed because they count from the cockpit joint
        // once it has a parent; the old (5, 6, 7) would offset it from the seat.
        EXPECT_FLOAT_EQ(lengthSq(pilot->getPos()), 0.0f);
        EXPECT_FLOAT_EQ(lengthSq(pilot->getAngle()), 0.0f);
    }
}

TEST_F(MechTest, StartUpRequestsAreServedThenCleared) {
    auto m = mech();
    // Bit 8 has no hook among the recorded calls, yet it must be gone too: clearing empties the
    // whole word and not just the two start-up bits.
    m->mPublicReq = uRigant::kPublicStartUp | uRigant::kPublicStartUp2 | 8u;
    m->clearPublicReq();
    EXPECT_EQ(m->takeCalls(), "onPublicReq0 onPublicReq1");
    EXPECT_EQ(m->mPublicReq, 0u);
    m->mPublicReq = uRigant::kPublicStartUp2;
    m->clearPublicReq();
    EXPECT_EQ(m->takeCalls(), "onPublicReq1");
}

TEST_F(MechTest, SpecialActionsRelease) {
    auto zero = mech();
    zero->actSpecial0();
    EXPECT_EQ(zero->getMotion(0).mMotionNo, 94);
    EXPECT_EQ(zero->mActionCategory, 5);
    EXPECT_TRUE(zero->mStatus & uRigant::kStatusLocked);
    // The timer is zeroed before the call, so the 1 read afterwards must come from this call.
    // Frame 9 still holds the lock and frame 10 releases it.
    zero->mMutekiTimer = 0.0f;
    zero->getMotion(0).mFrame = 9.0f;
    zero->actSpecial0();
    EXPECT_FLOAT_EQ(zero->mMutekiTimer, 1.0f);
    EXPECT_TRUE(zero->mStatus & uRigant::kStatusLocked);
    zero->getMotion(0).mFrame = 10.0f;
    zero->actSpecial0();
    EXPECT_FALSE(zero->mStatus & uRigant::kStatusLocked);
    EXPECT_TRUE(zero->getMotion(0).mAttr & 0x10u);

    auto one = mech();
    // The motion is marked as ended after the first call, so the second and third calls see an
    // ended motion and must still keep the lock and renew the timer.
    for (u32 frame = 0; frame < 3; ++frame) {
        one->mMutekiTimer = 0.0f;
        one->actSpecial1();
        one->getMotion(0).mFrame = 200.0f;
        one->getMotion(0).mState |= Motion::StateEndNear;
        EXPECT_FLOAT_EQ(one->mMutekiTimer, 1.0f);
    }
    EXPECT_TRUE(one->mStatus & uRigant::kStatusLocked);

    auto two = mech();
    U weapon;
    // The first call drops the reserved weapon pointer, well before the motion's end releases the
    // lock.
    two->mpGetReservedWep = &weapon;
    two->actSpecial2();
    EXPECT_EQ(two->mpGetReservedWep, nullptr);
    EXPECT_TRUE(two->mStatus & uRigant::kStatusLocked);
    two->getMotion(0).mState |= Motion::StateEndNear;
    two->actSpecial2();
    EXPECT_FALSE(two->mStatus & uRigant::kStatusLocked);
}

// Leaving the boarding at frame 54 takes both a suitable model and wait type 2. Model 0x04 fails
// the first condition and stays locked until its motion ends.
TEST_F(MechTest, BoardingEndsAtFrame54OnlyForTheKneelingModels) {
    const std::pair<u8, bool> cases[] = {{0x00, true}, {0x50, true}, {0x04, false}};
    for (const auto& [id, early] : cases) {
        auto m = pilotMech(mech(id));
        m->mRideWaitType = 2;
        m->actBoard();
        EXPECT_EQ(m->getMotion(0).mMotionNo, 40) << int(id);
        // A length of 120 keeps frame 54 far from the end, so an early release can't be mistaken
        // for the normal one.
        m->getMotion(0).mFrameMax = 120.0f;
        m->getMotion(0).mFrame = 54.0f;
        m->actBoard();
        EXPECT_EQ((m->mStatus & uRigant::kStatusLocked) == 0, early) << int(id);
        m->getMotion(0).mState |= Motion::StateEndNear;
        m->actBoard();
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked) << int(id);
    }
    // The same model 0x00 with wait type 0 fails the second condition and is still locked at frame
    // 54.
    auto other = pilotMech(mech(0x00));
    other->mRideWaitType = 0;
    other->actBoard();
    other->getMotion(0).mFrame = 54.0f;
    other->actBoard();
    EXPECT_TRUE(other->mStatus & uRigant::kStatusLocked);
}

TEST_F(MechTest, AlightingLeavesAnEmptyBoardableMechInWaitTypeZero) {
    auto m = pilotMech(mech());
    m->mStatus |= uRigant::kStatusPiloted;
    m->mRideWaitType = 2;
    // Loads the row of wait type 2, with its range of 102, so that the 100 expected at the end
    // proves the table was read again.
    m->setRideCheckRange(m->getRideCheckTable());
    m->mSpd = ZeVector3(1.0f, 0.0f, 0.0f);
    m->actAlight();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 41);
    // The first call already makes the mech boardable and unpiloted, but the lock and wait type 2
    // stay until the motion ends.
    EXPECT_TRUE(m->isBoardable());
    EXPECT_FALSE(m->mStatus & uRigant::kStatusPiloted);
    EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
    EXPECT_FLOAT_EQ(lengthSq(m->mSpd), 0.0f);
    EXPECT_EQ(m->mRideWaitType, 2);
    m->getMotion(0).mState |= Motion::StateEndNear;
    m->actAlight();
    EXPECT_EQ(m->mRideWaitType, 0);
    EXPECT_FLOAT_EQ(m->getRideCheckRange(0), 100.0f);
    EXPECT_FLOAT_EQ(m->mRideCheckRange[1], 10.0f);
    EXPECT_TRUE(m->isBoardable());
    EXPECT_TRUE(m->isInvincible());
    EXPECT_FALSE(m->mStatus & (uRigant::kStatusLocked | uRigant::kStatusPiloted));
}

}  // namespace

TEST_F(MechTest, WaitRiderStartsItsMotionOnce) {
    auto m = pilotMech(mech());
    m->actWaitRider();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 40);
    EXPECT_TRUE(m->getMotion(0).mAttr & 0x10u);
    // The foreign motion number serves as a marker: a second call that started the motion again
    // would write 40 over it.
    m->getMotion(0).mMotionNo = 7;
    m->actWaitRider();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 7);
}

TEST_F(MechTest, StartUpRisesPilotedWithItsTurnSpeedAndRequests) {
    struct Case {
        u8 id;
        u16 waitType;
        u8 control;
        f32 start;
        s16 turn;
    };
    // Start frame 55 needs wait type 2 and model 0x00 or 0x50; 0x04 starts at 0 despite that type.
    // The turn speed depends on both model and control: 0x01 gets 128 even under the player, and
    // 0x30 gets 32.
    const Case cases[] = {{0x00, 2, U::ControlPlayer, 55.0f, 256}, {0x00, 0, U::ControlEnemy, 0.0f, 128},
                          {0x50, 2, U::ControlEnemy, 55.0f, 128},  {0x04, 2, U::ControlPlayer, 0.0f, 256},
                          {0x01, 0, U::ControlPlayer, 0.0f, 128},  {0x30, 0, U::ControlEnemy, 0.0f, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.id));
        auto m = mech(c.id);
        m->mRideWaitType = c.waitType;
        m->mControlStatus = c.control;
        // Assigned and not or-ed, so the later comparison covers the whole word: two bits go, the
        // boardable bit stays, and locked and piloted are added.
        m->mStatus = uRigant::kStatusBodyOff | uRigant::kStatusCountsDead | uRigant::kStatusBoardable;
        m->setTrans(false);
        m->actStartUp();
        EXPECT_EQ(m->getMotion(0).mMotionNo, 42);
        EXPECT_FLOAT_EQ(m->mLastStartFrame, c.start);
        EXPECT_EQ(m->mTurnSpeed, c.turn);
        EXPECT_EQ(m->mStatus, uRigant::kStatusLocked | uRigant::kStatusPiloted | uRigant::kStatusBoardable);
        EXPECT_TRUE(m->getAttr() & U::AttrTrans);
        EXPECT_TRUE(m->mHit.mSleep && m->mScrAdj.mSleep && m->mObjAdj.mSleep);
        EXPECT_EQ(m->mPublicReq, uRigant::kPublicStartUp);
        EXPECT_EQ(m->takeCalls(), "onStartUp");
    }
}

TEST_F(MechTest, StartUpWaitsForItsStandUpFrameThenEndsWithItsMotion) {
    auto m = mech();
    m->mStandUpFrame = 30.0f;
    m->actStartUp();
    // Drops the request of the first call, so what appears at frame 30 can be told from it.
    m->mPublicReq = 0;
    m->getMotion(0).mFrame = 29.0f;
    m->actStartUp();
    EXPECT_EQ(m->mPublicReq, 0u);
    m->getMotion(0).mFrame = 30.0f;
    m->actStartUp();
    EXPECT_EQ(m->mPublicReq, uRigant::kPublicStartUp2);
    m->actStartUp();
    EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);  // the motion runs
    endLayer0(*m);
    m->actStartUp();
    m->actStartUp();
    EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked);
    EXPECT_TRUE(m->mStatus & uRigant::kStatusPiloted);
    EXPECT_TRUE(m->mMomentFlag & (1u << 16));

    auto direct = mech();  // without a stand-up frame the second request never comes
    direct->actStartUp();
    direct->actStartUp();
    direct->actStartUp();
    EXPECT_EQ(direct->mPublicReq, uRigant::kPublicStartUp);
}

TEST_F(MechTest, KneelEndsEmptyInWaitTypeZero) {
    auto m = pilotMech(mech());
    m->mRideWaitType = 2;
    m->mStatus = uRigant::kStatusPiloted;
    m->actKneel();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 43);
    EXPECT_TRUE(m->mStatus & uRigant::kStatusLocked);
    // A call while motion 43 still runs must not move on; motion 116 and the emptied state come
    // after its end.
    m->actKneel();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 43);
    endLayer0(*m);
    m->actKneel();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 116);
    EXPECT_EQ(m->mRideWaitType, 0);
    EXPECT_FLOAT_EQ(m->getRideCheckRange(0), 100.0f);
    EXPECT_FLOAT_EQ(m->getRideCheckRange(3), 100.0f);
    EXPECT_FALSE(m->mStatus & (uRigant::kStatusLocked | uRigant::kStatusPiloted));
}

TEST_F(MechTest, AbandonedMechWaitsThenBecomesBoardable) {
    struct Case {
        const char* name;
        bool online;
        u32 frames;  // calls until boardable
    };
    const Case cases[] = {{"offline", false, 51}, {"online", true, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sNetwork::spInstance->mNetFlags = c.online ? u32(sNetwork::NetFlagOnline) : 0u;
        auto m = pilotMech(mech());
        m->mStatus = uRigant::kStatusPiloted | uRigant::kStatusDamageKeep;
        u32 calls = 0;
        // The limit of 200 ends the loop if the mech never becomes boardable, and the count check
        // below then fails.
        while (!m->isBoardable() && calls < 200) {
            m->actAbandoned();
            ++calls;
        }
        EXPECT_EQ(calls, c.frames);
        EXPECT_EQ(m->mRideWaitType, 2);
        EXPECT_FLOAT_EQ(m->getRideCheckRange(0), 102.0f);
        EXPECT_FALSE(m->mStatus &
                     (uRigant::kStatusLocked | uRigant::kStatusPiloted | uRigant::kStatusDamageKeep));
        // Taking the bit away shows that the finished action doesn't set it again on later calls.
        m->mStatus &= ~uRigant::kStatusBoardable;
        m->actAbandoned();
        EXPECT_FALSE(m->isBoardable());  // nothing more
    }
    // The network flags live in a shared instance, so they are put back to offline for the part
    // below and for later tests.
    sNetwork::spInstance->mNetFlags = 0;

    auto fall = pilotMech(mech());
    fall->mHasFallMotion = true;
    fall->actAbandoned();
    EXPECT_EQ(fall->takeCalls(), "playLandingMotion");
    EXPECT_EQ(fall->getMotion(0).mMotionNo, 44);
    // A hundred calls exceed the 51 of the offline wait, so the wait can't have been running
    // during the fall motion.
    for (u32 i = 0; i < 100; ++i)
        fall->actAbandoned();
    EXPECT_EQ(fall->getMotion(0).mMotionNo, 44);  // until the fall ends
    endLayer0(*fall);
    fall->actAbandoned();
    EXPECT_EQ(fall->getMotion(0).mMotionNo, 42);
    EXPECT_EQ(fall->mRideWaitType, 2);
}
