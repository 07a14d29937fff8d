/*
 * Checks how a mech seats its pilot: syncPilotMotion() reads the mech's action number and the
 * motions on its two layers and picks the pilot's motions from them. The tests build a bare mech,
 * write those inputs straight into its fields, call the sync once for each situation and read the
 * pilot back. One further test creates uRg02 by class id and compares its property list with that
 * of its base.
 */
#include "uRg02.h"
#include "MechTestSupport.h"
#include "ZeProperty.h"
#include "uRg00.h"

namespace {

using U = uCharacter;

/// A pilot that plays what it is told.
std::unique_ptr<TestRigMech> rg02Pilot() {
    std::unique_ptr<TestRigMech> unit(new TestRigMech);
    unit->mUsesFiles = false;
    unit->setPos({5.0f, 6.0f, 7.0f});
    return unit;
}

// The action number packs the mode in the low byte and the action in the high byte, so mode 3 with
// action 0 gives 3. The old number is set to 0xFFFF so that the two differ and the sync sees a new
// action.
void setAction(uRigant& mech, u8 mode, u8 action) {
    mech.mRno0 = U::RoutineUpdate;
    mech.mRno1 = mode;
    mech.mRno2 = action;
    mech.mActNo = u16(mode | action << 8);
    mech.mActOldNo = 0xFFFF;
}

TEST_F(MechTest, MinimalMechBindsNothingAndPublishesTheBaseList) {
    std::unique_ptr<uCharacter> unit;
    uRg02* minimal = nullptr;
    ASSERT_NO_FATAL_FAILURE(makeMech(uRg02::kClassId, 0x02, unit, minimal));
    EXPECT_EQ(minimal->mpResMan, &uRigant::mResMan);
    EXPECT_TRUE(minimal->bindResources());
    EXPECT_EQ(uRigant::mResMan.getItem(), nullptr) << "nothing loaded";
    EXPECT_FLOAT_EQ(minimal->mLifeMax, 4000.0f);
    ZePropertyList list;
    minimal->registerProperties(list);
    ZePropertyList base;
    minimal->uRigant::registerProperties(base);
    EXPECT_EQ(list.count(), base.count());
}

TEST_F(MechTest, PilotPosesFollowTheMinimalMech) {
    struct Case {
        const char* name;
        u8 mode;
        u16 layer0;
        u16 layer1;
        u16 pose0;
        u16 pose1;
    };
    // 0xFFFF stands for no motion on a layer. In the heavy row layer 1 plays 5, which has no pilot
    // pose, so the pilot's second layer stays empty.
    const Case cases[] = {{"idle", 0, 0, 0xFFFF, 2050, 0xFFFF},
                          {"flinch", 3, 97, 110, 2092, 2093},
                          {"heavy", 3, 108, 5, 2091, 0xFFFF},
                          {"no pose: back on the seat", 3, 5, 6, 2050, 0xFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uRg02 mech;
        auto rider = rg02Pilot();
        setAction(mech, c.mode, 0);
        mech.getMotion(0).mMotionNo = c.layer0;
        mech.getMotion(1).mMotionNo = c.layer1;
        mech.getMotion(1).mBlend = 0.25f;
        mech.mIsPilotReaction = true;
        mech.syncPilotMotion(rider.get());
        EXPECT_EQ(rider->getMotion(0).mMotionNo, c.pose0);
        EXPECT_EQ(rider->getMotion(1).mMotionNo, c.pose1);
        if (c.pose1 != 0xFFFF) {
            EXPECT_FLOAT_EQ(rider->getMotion(1).mBlend, 0.25f);
        }
        EXPECT_TRUE(mech.mIsPilotReaction) << "no reaction of its own";
        // The pilot began at x 5, so the sync also puts him back to x 0.
        EXPECT_FLOAT_EQ(rider->getPos().x, 0.0f);
    }
    // A pilot already seated is not restarted.
    uRg02 mech;
    auto rider = rg02Pilot();
    setAction(mech, 0, 0);
    rider->getMotion(0).mMotionNo = uRg02::kPilotSeat;
    rider->getMotion(0).mState = 0;
    rider->getMotion(0).mFrame = 12.0f;
    mech.syncPilotMotion(rider.get());
    EXPECT_EQ(rider->getMotion(0).mState, 0);
    EXPECT_FLOAT_EQ(rider->getMotion(0).mFrame, 12.0f);
    mech.syncPilotMotion(nullptr);
}

TEST_F(MechTest, ChainSawPilotReactsAndKeepsItsReactionPose) {
    uRg00 mech;
    auto rider = rg02Pilot();
    setAction(mech, 3, 0);
    mech.getMotion(0).mMotionNo = 101;
    mech.getMotion(1).mMotionNo = 136;
    mech.syncPilotMotion(rider.get());
    EXPECT_EQ(rider->getMotion(0).mMotionNo, 2154);
    EXPECT_EQ(rider->getMotion(1).mMotionNo, 2156);
    // Back to idle while the reaction pose still plays: it is kept.
    setAction(mech, 0, 0);
    rider->getMotion(0).mState = 0;
    mech.syncPilotMotion(rider.get());
    EXPECT_EQ(rider->getMotion(0).mMotionNo, 2154);
    rider->getMotion(0).mState = 1;  // ended
    setAction(mech, 0, 0);
    mech.syncPilotMotion(rider.get());
    EXPECT_EQ(rider->getMotion(0).mMotionNo, 2160);
    // A reaction is played once, whatever the action.
    mech.mActOldNo = mech.mActNo;
    mech.mIsPilotReaction = true;
    mech.syncPilotMotion(rider.get());
    EXPECT_FALSE(mech.mIsPilotReaction);
    EXPECT_GE(rider->getMotion(0).mMotionNo, 2153);
    EXPECT_LE(rider->getMotion(0).mMotionNo, 2156);
}

}  // namespace
