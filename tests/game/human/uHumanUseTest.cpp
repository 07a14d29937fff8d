/*
 * Runs the human's use actions, such as picking up, boarding and leaving a mech, warping and
 * melee, and checks the motion started, the timers and flags set, and the effect on the mech. The
 * request helper forces an action, applies it and runs its first step, so a test looks at the
 * state after one step and calls runMode itself for later ones. A reserved weapon or mech, a
 * position or a status bit must therefore be in place before the request. UseHuman logs the
 * motions, and BoardMech hands out numbered boarding motions that show how often it was asked.
 */
#include "WeaponTestSupport.h"
#include "cHitParam.h"
#include "uHuman.h"
#include "uRigant.h"

#include <vector>

/// A soldier that records the motions it starts on layer 0 with their start frames.
class UseHuman : public uHuman {
    ZE_CLASS(UseHuman, uHuman)
public:
    // Logged before the base is called, so the entry exists whatever the base answers.
    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mStarts.push_back({motion, startFrame});
        return uHuman::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    // Melee node A is the hit object's node 0 and node B its node 1, so the melee test has to add
    // two nodes in that order.
    s32 getMeleeNodeA() const override { return 0; }
    s32 getMeleeNodeB() const override { return 1; }
    std::vector<std::pair<s32, f32>> mStarts;
};
ZE_CLASS_DEFINE_EX(UseHuman, uHuman, Unit, 0x01F80000, 0)

class HumanUseTest : public WeaponTest {
protected:
    // The soldier skips initRoutine: its routine is set to update by hand, so that no start motion
    // gets into the log. The check on addUnit is an EXPECT because GoogleTest's ASSERT macros
    // cannot be used in a function that returns a value.
    UseHuman* soldier() {
        auto* unit = new UseHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(uCharacter::ControlEnemy);
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        return unit;
    }
    // The forced request replaces whatever action is current, which lets a test send one action
    // after another to the same soldier.
    static void request(UseHuman* unit, u8 action) {
        unit->requestActionForce(uHuman::ModeUse, action);
        unit->applyActionRequest();
        unit->runMode();
    }
    TestGun* heavyGun() {
        TestGun* weapon = gun();
        // The large status goes into every record, so the weapon counts as heavy whichever record
        // is read.
        for (cWeaponParam& record : weapon->mTable)
            record.Status = cWeaponParam::StatusLarge;
        weapon->setParamTable(weapon->mTable);
        return weapon;
    }
};

TEST_F(HumanUseTest, thePickUpsAndUsesPlayTheirMotions) {
    // Standing and crouching motions for taking differ by 256, as 208 and 464 or 210 and 466 do. A
    // reserved heavy weapon changes the motion: action 1 gives 209 with none reserved, and its
    // crouching form with a heavy one gives 466.
    const struct {
        const char* mName;
        u8 mAction;
        bool mIsCrouching;
        u8 mWeapon;  // 0 none, else the class of slot 0
        bool mIsHeavyReserved;
        s32 mMotion;
        u8 mCategory;
        bool mIsInvincible;
    } cases[] = {
        {"take", 0, false, 0, false, 208, 5, true},
        {"take crouching", 0, true, 0, false, 464, 5, true},
        {"take a weapon, none reserved", 1, false, 0, false, 209, 5, true},
        {"take a heavy weapon", 2, false, 0, true, 210, 5, false},
        {"take a heavy weapon crouching", 1, true, 0, true, 466, 5, true},
        {"use A", 3, false, 0x20, false, 71, 5, true},
        {"use A with a hand gun", 3, false, 12, false, 1825, 5, true},
        {"use B crouching", 4, true, 0x20, false, 346, 5, true},
        {"take low", 6, false, 0, false, 206, 5, false},
        {"take high, held", 7, false, 0, false, 196, 5, true},
        {"use C", 8, false, 0, false, 93, 5, true},
        {"swap in full", 11, false, 0x20, false, 93, 6, false},
        {"mounted grip of class 69", 12, false, 69, false, 237, 1, false},
        {"melee A", 21, false, 0, false, 221, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        UseHuman* unit = soldier();
        if (c.mIsCrouching)
            unit->mStatus |= uHuman::kStatusCrouch;
        if (c.mWeapon)
            unit->mpWp[0] = gun(c.mWeapon);
        if (c.mIsHeavyReserved)
            unit->mpGetReservedWep = heavyGun();
        request(unit, c.mAction);
        // Exactly one motion may start in the first step; the assert also guards the access to the
        // first entry below.
        ASSERT_EQ(unit->mStarts.size(), 1u);
        EXPECT_EQ(unit->mStarts[0].first, c.mMotion);
        EXPECT_EQ(unit->mActionCategory, c.mCategory);
        // Invincible actions set the timer to a single frame in this step, while the others leave
        // it at 0.
        EXPECT_EQ(unit->mMutekiTimer, c.mIsInvincible ? 1.0f : 0.0f);
        unit->kill();
    }
    UseHuman* unarmed = soldier();
    // Raised beforehand so that clearing it can be seen: a use without a weapon starts no motion,
    // and must also not leave the soldier busy.
    unarmed->mStatus |= uHuman::kStatusBusy;
    request(unarmed, 3);
    EXPECT_TRUE(unarmed->mStarts.empty()) << "a use needs a weapon";
    EXPECT_EQ(unarmed->mStatus & uHuman::kStatusBusy, 0u);
    UseHuman* taker = soldier();
    taker->mpGetReservedWep = gun();
    request(taker, 9);
    EXPECT_EQ(taker->mpGetReservedWep, nullptr) << "the reservation is dropped";
}

TEST_F(HumanUseTest, theRideOffGraceLastsTwentyFramesAfterGettingOffAndFifteenAfterJumping) {
    const struct {
        u8 mAction;
        f32 mTime;
    } cases[] = {{15, 20.0f}, {16, 15.0f}};
    for (const auto& c : cases) {
        UseHuman* unit = soldier();
        // Both bits start opposite to the expected result, so the checks prove that the action
        // changed them.
        unit->mStatus |= uHuman::kStatusInMech;
        unit->mUCharFlag1 &= ~uHuman::kFlag1StageCollision;
        request(unit, c.mAction);
        EXPECT_EQ(unit->mStatus & uHuman::kStatusInMech, 0u);
        EXPECT_NE(unit->mUCharFlag1 & uHuman::kFlag1StageCollision, 0u);
        EXPECT_TRUE(unit->mIsRideOffSpAct);
        EXPECT_EQ(unit->mRideOffSpTimer, c.mTime) << int(c.mAction);
        // Hits and push-apart are put to sleep together with the start of the timer; they have to
        // stay off until it has run down.
        EXPECT_TRUE(unit->mHit.mSleep) << "no hits during the grace";
        EXPECT_TRUE(unit->mObjAdj.mSleep);
        unit->kill();
    }
}

TEST_F(HumanUseTest, aWarpMovesTheHumanAndKeepsItInvincible) {
    UseHuman* unit = soldier();
    unit->setUsePos(ZeVector3(100.0f, 20.0f, -50.0f));
    unit->setUseAngle(90.0f);
    // Leftovers of firing, reloading and sleeping collision are set on purpose, because the warp
    // has to clear them all.
    unit->mStatus |= uHuman::kStatusFiring | uHuman::kStatusReloading;
    unit->mHit.mSleep = true;
    request(unit, 27);
    EXPECT_EQ(unit->getPos(), ZeVector3(100.0f, 20.0f, -50.0f));
    // The old position moves along with the new one, so the jump does not look like a movement
    // across the whole distance within one frame.
    EXPECT_EQ(unit->mOldPos, ZeVector3(100.0f, 20.0f, -50.0f));
    EXPECT_GE(unit->mMutekiTimer, 5.0f);
    // Angles count 4096 to the full circle, so 90 degrees is 1024. One unit of difference is
    // allowed for rounding.
    EXPECT_NEAR(unit->getDirAngle(), 1024, 1) << "a quarter turn";
    EXPECT_EQ(unit->mJump.mRno, u32(cJump::PhaseFall)) << "falls from the warp point";
    EXPECT_EQ(unit->mStatus & (uHuman::kStatusFiring | uHuman::kStatusReloading), 0u);
    EXPECT_FALSE(unit->mHit.mSleep);
    EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u);
    unit->runMode();
    EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << "clear the next frame";
}

// Which node can hit is decided in each step by the motion's sequence bits, and the attack record
// changes with it. Action 25 starts the repeat, bit 2 enters node B with record B, and action 23
// ends it, switches the nodes off and puts record A back.
TEST_F(HumanUseTest, theMeleeRepeatSwitchesItsNodesBySequenceBitsWithItsRecord) {
    UseHuman* unit = soldier();
    ASSERT_TRUE(unit->mHit.init(unit, 2, false));
    for (u32 i = 0; i < 2; ++i)
        ASSERT_NE(unit->mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere), nullptr);
    // The record is read through this pointer further down, so the test cannot go on without it.
    ASSERT_NE(unit->mHit.getNode(1)->mpAtckParam, nullptr);
    request(unit, 25);
    EXPECT_EQ(unit->mStarts.at(0).first, 205);
    unit->mMotSeq[0] = 1u << 2;
    unit->runMode();
    EXPECT_FALSE(unit->mHit.getNode(0)->mEntry);
    EXPECT_TRUE(unit->mHit.getNode(1)->mEntry) << "node B on sequence bit 2";
    EXPECT_EQ(unit->mHit.getNode(1)->mpAtckParam->mParam.DestructionLevel, 0x20000000u) << "record B";
    request(unit, 23);
    EXPECT_FALSE(unit->mHit.getNode(1)->mEntry) << "the end switches both off";
    EXPECT_EQ(unit->mHit.getNode(1)->mpAtckParam->mParam.DestructionLevel, 0x40000000u) << "record A";
}

// The base speed is two thirds, and a speed-up of 4 adds 0.2, which makes about 0.867. A puppet
// ignores the bonus and runs at 1.0.
TEST_F(HumanUseTest, theRushRunsFasterWithTheMeleeSpeedUpExceptOnAPuppet) {
    const struct {
        f32 mSpeedUp;
        bool mIsPuppet;
        f32 mSpeed;
    } cases[] = {{0.0f, false, 2.0f / 3.0f}, {4.0f, false, 2.0f / 3.0f + 0.2f}, {4.0f, true, 1.0f}};
    for (const auto& c : cases) {
        UseHuman* unit = soldier();
        if (c.mIsPuppet)
            unit->mUCharFlag0 |= uCharacter::Flag0Puppet;
        unit->mMeleeSpeedUp = c.mSpeedUp;
        request(unit, 22);
        EXPECT_FLOAT_EQ(unit->getMotion(0).mSpeed, c.mSpeed) << c.mSpeedUp << " puppet " << c.mIsPuppet;
        unit->kill();
    }
}

/// A mech of a chosen model that gives boarding motions 0x0B01, 0x0B02, ... in turn.
class BoardMech : public uRigant {
    ZE_CLASS(BoardMech, uRigant)
public:
    // Each call gives the next number, so a soldier that ends on 0x0B02 must have asked twice. The
    // method is const, hence the mutable counters. The fixed offset of 10 ahead and the stored
    // side flags serve the test of the boarding place.
    void getBoardingMotion(u16& motion, ZeVector3& offset, u32 sides) const override {
        motion = u16(0x0B01 + mAsked++);
        offset = ZeVector3(0.0f, 0.0f, 10.0f);
        mSides = sides;
    }
    mutable u16 mAsked = 0;
    mutable u32 mSides = 0;
};
ZE_CLASS_DEFINE_EX(BoardMech, uRigant, Unit, 0x02F80000, 0)

TEST_F(HumanUseTest, boardingFollowsTheMechModelsRideWaitRules) {
    // Its x and z parts are not zero, so a mech that was set upright, with only its yaw left, can
    // be told from one left tilted.
    const ZeQuaternion tilted(0.1f, 0.6f, 0.2f, 0.768f);
    const struct {
        const char* mName;
        u8 mModel;
        u16 mWaitType;
        bool mIsFlagged;
        bool mIsBusy;    // after the first frame, the boarding motion having ended
        u16 mMotion;     // layer 0 then
        bool mIsHeld;    // layer 0 frozen
        u16 mWaitAfter;  // the mech's
        bool mIsFlagAfter;
        bool mIsUpright;  // the mech reduced to its yaw
    } cases[] = {
        {"the chain-saw mech kneeling", 0x00, 2, false, false, 0x0B01, true, 2, false, false},
        {"the chain-saw mech standing", 0x08, 0, false, false, 0x0B01, false, 0, false, false},
        {"a wheeled mech flagged", 0x06, 0, true, true, 0x0B02, false, 0, false, false},
        {"a wheeled mech kneeling", 0x56, 2, false, true, 0x0B02, false, 0, false, true},
        {"a wheeled mech at rest", 0x06, 0, false, false, 0x0B01, false, 0, false, true},
        {"a wheeled variant flagged and kneeling", 0x16, 2, true, false, 0x0B01, false, 0, true, false},
        {"a wheeled variant kneeling", 0x66, 2, false, false, 0x0B01, false, 2, false, true},
        {"another mech", 0x03, 2, true, false, 0x0B01, false, 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* mech = new BoardMech;
        mech->mGroup = uCharacter::GroupMech;
        mech->mId = c.mModel;
        mech->setState(cUnit::StateAlive);
        ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, mech));
        mech->mRideWaitType = c.mWaitType;
        mech->mIsBoardingFlag = c.mIsFlagged;
        mech->setQuat(tilted);
        UseHuman* unit = soldier();
        // The reservation names the mech to board and must be set before the request, which
        // already starts the boarding motion.
        unit->mpRideReservedRg = mech;
        request(unit, 14);
        EXPECT_EQ((unit->mStatus & uHuman::kStatusBusy) != 0, c.mIsBusy);
        EXPECT_EQ(unit->getMotion(0).mMotionNo, c.mMotion);
        EXPECT_EQ((unit->getMotion(0).mAttr & uModel::Motion::AttrHold) != 0, c.mIsHeld);
        EXPECT_EQ(mech->mRideWaitType, c.mWaitAfter);
        EXPECT_EQ(mech->mIsBoardingFlag, c.mIsFlagAfter);
        EXPECT_EQ(mech->getQuat().x == 0.0f && mech->getQuat().z == 0.0f, c.mIsUpright);
        // Rows that are still busy have gone on to the second motion, 0x0B02, and need one more
        // step to finish.
        if (c.mIsBusy) {
            unit->runMode();
            EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << "the second motion ended";
        }
        unit->kill();
        mech->kill();
    }
}

// The human starts 50 behind the mech, to the left or right, and is put at the mech's own offset
// in the first step. The mech then moves and turns. A human that follows must match the offset
// carried through the mech's new pose, while model 0xE0 leaves it where it was.
TEST_F(HumanUseTest, aBoardingHumanTellsItsSideAndKeepsItsPlaceOnTheMovingMech) {
    const struct {
        const char* mName;
        u8 mModel;
        f32 mHumanX;   // beside a mech at the origin facing +z
        bool mIsLeft;  // bit 15 of the side flags
        bool mIsFollowing;
    } cases[] = {
        {"from the left", 0x03, -10.0f, true, true},
        {"from the right", 0x03, 10.0f, false, true},
        {"a mech the human does not follow", 0xE0, -10.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* mech = new BoardMech;
        mech->mGroup = uCharacter::GroupMech;
        mech->mId = c.mModel;
        mech->setState(cUnit::StateAlive);
        ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, mech));
        UseHuman* unit = soldier();
        unit->setPos(ZeVector3(c.mHumanX, 0.0f, -50.0f));
        unit->mpRideReservedRg = mech;
        request(unit, 14);
        EXPECT_EQ((mech->mSides & 0x8000) != 0, c.mIsLeft);
        EXPECT_TRUE(nearVec(unit->getPos(), ZeVector3(0.0f, 0.0f, 10.0f), 1e-3f))
            << "the offset in the mech's space";
        // Kept before the mech moves, since the row that does not follow compares against this
        // place.
        const ZeVector3 placed = unit->getPos();
        mech->setPos(ZeVector3(100.0f, 0.0f, 0.0f));
        mech->setYawDegrees(90.0f);
        const ZeVector3 onMech =
            transformPoint(ZeVector3(0.0f, 0.0f, 10.0f), quatToMatrix(mech->getQuat())) + mech->getPos();
        unit->runMode();
        EXPECT_TRUE(nearVec(unit->getPos(), c.mIsFollowing ? onMech : placed, 1e-3f));
        // Only y and w are compared, as the mech was turned by yaw alone.
        if (c.mIsFollowing) {
            EXPECT_LT(std::abs(unit->getQuat().y - mech->getQuat().y) +
                          std::abs(unit->getQuat().w - mech->getQuat().w),
                      1e-4f);
        }
        unit->kill();
        mech->kill();
    }
}

TEST_F(HumanUseTest, approachingAMechTurnsTowardItsSideOrWithoutOneTowardTheOldTarget) {
    const ZeVector3 oldTarget(1000.0f, 0.0f, 0.0f);
    const struct {
        const char* mName;
        bool mIsReserved;
        ZeVector3 mTarget;
    } cases[] = {
        {"no mech reserved", false, oldTarget},
        // A mech at (0, 0, 500) facing +z with the human behind it on its left side.
        {"a reserved mech", true,
         ZeVector3(0.0f, 0.0f, 500.0f) + ZeVector3(0.0f, 0.0f, 162.8584f) + ZeVector3(-52.0404f, 0.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // The mech is there in both rows, so the reservation alone decides whether the target
        // moves to its side or stays at the old one.
        auto* mech = new BoardMech;
        mech->mGroup = uCharacter::GroupMech;
        mech->setState(cUnit::StateAlive);
        mech->setPos(ZeVector3(0.0f, 0.0f, 500.0f));
        ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, mech));
        UseHuman* unit = soldier();
        unit->setPos(ZeVector3(-10.0f, 0.0f, 0.0f));
        unit->mTargetPos = oldTarget;
        // A full circle of 4096 per step lets the turn finish within the few steps allowed below.
        unit->mTurnSpeed = 4096;
        if (c.mIsReserved)
            unit->mpRideReservedRg = mech;
        request(unit, 13);
        EXPECT_TRUE(nearVec(unit->mTargetPos, c.mTarget, 1e-3f));
        // Stops as soon as the soldier is no longer busy, and after eight steps at the latest, so
        // a turn that never ends fails the check instead of hanging the test.
        for (u32 i = 0; i < 8 && (unit->mStatus & uHuman::kStatusBusy); ++i)
            unit->runMode();
        EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << "the turn ended";
        // 16 of 4096 units is about 1.4 degrees.
        EXPECT_LT(unit->getAngleTo(c.mTarget), 16u) << "facing the target";
        unit->kill();
        mech->kill();
    }
}
