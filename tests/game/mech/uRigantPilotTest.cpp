#include "MechTestSupport.h"

namespace {

using U = uCharacter;
using Motion = uModel::Motion;

/// A mech of model `id` whose ride wait and boarding are the base's.
std::unique_ptr<TestRigMech> pilotMech(std::unique_ptr<TestRigMech> m) {
    m->mRunsPilotActions = true;
    return m;
}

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
        EXPECT_EQ(m->mRideWaitType, c.waitType) << int(c.kind);
        EXPECT_EQ(m->isBoardable(), c.boardable) << int(c.kind);
        EXPECT_EQ(m->isInvincible(), c.boardable) << int(c.kind);
        EXPECT_EQ(m->mActReqNo, 0u) << int(c.kind);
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
        pilot->setTrans(!drawn);
        pilot->setPos(ZeVector3(5.0f, 6.0f, 7.0f));
        pilot->setAngle(ZeVector3(0.5f, 1.0f, 0.0f));
        m->attachPilot(pilot.get());
        EXPECT_EQ(m->mpPilot, pilot.get());
        EXPECT_EQ(pilot->getParent(), m.get());
        EXPECT_EQ(pilot->getParentNo(), s32(m->getCockpitJoint()));
        EXPECT_EQ((pilot->getAttr() & U::AttrTrans) != 0, drawn) << int(id);
        EXPECT_FLOAT_EQ(lengthSq(pilot->getPos()), 0.0f);
        EXPECT_FLOAT_EQ(lengthSq(pilot->getAngle()), 0.0f);
    }
}

TEST_F(MechTest, StartUpRequestsAreServedThenCleared) {
    auto m = mech();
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
    two->mpGetReservedWep = &weapon;
    two->actSpecial2();
    EXPECT_EQ(two->mpGetReservedWep, nullptr);
    EXPECT_TRUE(two->mStatus & uRigant::kStatusLocked);
    two->getMotion(0).mState |= Motion::StateEndNear;
    two->actSpecial2();
    EXPECT_FALSE(two->mStatus & uRigant::kStatusLocked);
}

TEST_F(MechTest, BoardingEndsAtFrame54OnlyForTheKneelingModels) {
    const std::pair<u8, bool> cases[] = {{0x00, true}, {0x50, true}, {0x04, false}};
    for (const auto& [id, early] : cases) {
        auto m = pilotMech(mech(id));
        m->mRideWaitType = 2;
        m->actBoard();
        EXPECT_EQ(m->getMotion(0).mMotionNo, 40) << int(id);
        m->getMotion(0).mFrameMax = 120.0f;
        m->getMotion(0).mFrame = 54.0f;
        m->actBoard();
        EXPECT_EQ((m->mStatus & uRigant::kStatusLocked) == 0, early) << int(id);
        m->getMotion(0).mState |= Motion::StateEndNear;
        m->actBoard();
        EXPECT_FALSE(m->mStatus & uRigant::kStatusLocked) << int(id);
    }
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
    m->setRideCheckRange(m->getRideCheckTable());
    m->mSpd = ZeVector3(1.0f, 0.0f, 0.0f);
    m->actAlight();
    EXPECT_EQ(m->getMotion(0).mMotionNo, 41);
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
