/*
 * Tests the uRg06 mech family by writing its public state, calling one step or action method, and
 * checking the fields that result. mMode picks the form, 0 for the car and non-zero for the robot,
 * and much of what is checked depends on it. The actions are small state machines: a test sets
 * mRno3 to choose the step, then calls the action once per frame. Where an action waits for a
 * motion, the test sets bit 0 of the motion's mState by hand instead of playing it. The last tests
 * run with a game area and compare the effect files that were requested.
 */
#include "uRg06.h"
#include "GameAreaSupport.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "ZeProperty.h"
#include "sUnit.h"
#include "uRg20.h"
#include "uWp41.h"

#include <cmath>
#include <cstring>

namespace {

using U = uCharacter;

// Puts the mech under control by writing the state directly, so a test can start inside an action
// without playing the boarding first.
void rg06Pilot(uRg06& mech, u8 control) {
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.mControlStatus = control;
}

/// A hit set of `count` contact nodes, all switched on.
void addNodes(uRg06& mech, u32 count) {
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test would
    // go on with too few nodes.
    ASSERT_TRUE(mech.mHit.init(&mech, count, true));
    for (u32 i = 0; i < count; ++i) {
        cHitTree::Node* node = mech.mHit.addNode(cHitTree::Node::TypeContact, cVelderTree::Node::ShapeSphere);
        ASSERT_NE(node, nullptr);
        // Nodes start switched on so that a later expectation of false shows that the tested code
        // switched them off.
        node->mEntry = true;
    }
}

TEST_F(MechTest, WheeledMechsByIdWithTheirFilesAndPages) {
    const MechRecordRow cases[] = {{uRg06::kClassId, 0x06, uRg06::files(), 34, "Rg06 Param"},
                                   {uRg16::kClassId, 0x16, uRg16::files(), 34, "uRg16 Param"},
                                   {uRg56::kClassId, 0x56, uRg56::files(), 40, "Online"},
                                   {uRg66::kClassId, 0x66, uRg66::files(), 40, "uRg66 Param"}};
    for (const MechRecordRow& c : cases) {
        SCOPED_TRACE(int(c.model));
        // unit owns the created mech, and mech is only a typed view of it. Both live for one pass
        // of the loop, so the pointer must not be kept beyond it.
        std::unique_ptr<uCharacter> unit;
        uRg06* mech = nullptr;
        // The wrapper is needed because a fatal failure inside makeRecordMech() would otherwise
        // return here and let the checks below use a null mech.
        ASSERT_NO_FATAL_FAILURE(makeRecordMech(c, unit, mech));
        EXPECT_EQ(c.files.mOtherNum, 10u);
        EXPECT_TRUE(hasEntry(*mech, c.page));
        EXPECT_TRUE(hasEntry(*mech, "Accel"));
        EXPECT_TRUE(hasEntry(*mech, "Steer"));
        EXPECT_EQ(mech->mpWepJointTable[0], 31);
        EXPECT_EQ(mech->getCollisionMask(), 0x107000u);
    }
    uRg56 online;
    EXPECT_TRUE(hasEntry(online, "mTeamLightEfcChangeTimer"));
    EXPECT_EQ(online.mOnline.mTeamLightEfcType, -1);
    // The online standing-only model shows the online model's team light.
    uRg66 standing;
    standing.mStatus |= uRigant::kStatusPiloted;
    standing.mControlStatus = U::ControlPlayer;
    standing.setTeamLightType(1);
    // The light is checked only after ten updates; the test does not fix the frame in which it
    // comes on.
    for (u32 i = 0; i < 10; ++i)
        standing.updateOnline2();
    EXPECT_TRUE(standing.mOnline.mIsTeamLightEfc);
    EXPECT_NE(standing.mSynchroFlag & 0x10000000u, 0u);
}

TEST_F(MechTest, WheeledMechStartsInTheFormOfItsUserWord) {
    struct Case {
        u8 model;
        u32 word;
        u8 mode;
        bool cantChange;
    };
    // For model 0x06, word 0 gives the car, 1 the robot that may still change, and 2 the robot
    // that may not. Models 0x16 and 0x66 are fixed robots even with word 0, while 0x56 starts as a
    // car like 0x06.
    const Case cases[] = {{0x06, 0, 0, false}, {0x06, 1, 1, false}, {0x06, 2, 1, true},
                          {0x16, 0, 1, true},  {0x66, 0, 1, true},  {0x56, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " word " << c.word);
        Unbound<uRg06> mech;
        // Id, user word and control status are all in place before init(), because the starting
        // form and its settings are read right after that call.
        mech.mId = c.model;
        mech.setUserWork(1, c.word);
        mech.mControlStatus = U::ControlPlayer;
        mech.init();
        EXPECT_EQ(mech.mMode, c.mode);
        EXPECT_EQ(mech.mIsCantChange, c.cantChange);
        // These values hold under player control. An enemy robot gets a turn speed of 8 instead,
        // as the next test shows.
        EXPECT_EQ(mech.mTurnSpeed, c.mode ? 128 : 64);
        EXPECT_EQ(mech.mFootAdjust, c.mode != 0);
        EXPECT_EQ(mech.mWaterProbeNum, c.mode ? 3u : 1u);
        EXPECT_FLOAT_EQ(mech.mRideCheckRange[2], c.mode ? 200.0f : 240.0f);
        EXPECT_EQ(mech.getMotion(0).mMotionNo, c.mode ? 0 : 1);
    }
}

TEST_F(MechTest, WheeledMechSettingsFollowTheFormInTheNextFrame) {
    // 7 is no regular form number. It must give the same robot settings as 1, so the form is
    // judged as zero or non-zero, while the caches keep the raw value.
    for (const u8 written : {u8(1), u8(7)}) {
        SCOPED_TRACE(int(written));
        Unbound<uRg06> mech;
        // Thirteen nodes give the indices 0 to 12, enough for node 11, which is read below.
        addNodes(mech, 13);
        mech.mControlStatus = U::ControlEnemy;
        mech.init();
        // Writing mMode alone changes no setting. update() has to notice that the form differs
        // from the caches and apply the new settings, one cache for each group.
        mech.mMode = written;
        mech.update();
        for (u8 cache : {mech.mTurnSpeedMode, mech.mObjAdjMode, mech.mScrAdjMode, mech.mHitMode,
                         mech.mCameraMode, mech.mWaterProbeMode, mech.mFootAdjustMode})
            EXPECT_EQ(cache, written);
        // The control status matters as well as the form: the enemy's robot turns at 8, the
        // player's at 128.
        EXPECT_EQ(mech.mTurnSpeed, 8);
        EXPECT_FLOAT_EQ(mech.mScrAdj.mHeight, 170.0f);
        EXPECT_FLOAT_EQ(mech.mHit.getNode(11)->mY0, 60.0f);
        EXPECT_FLOAT_EQ(mech.mHit.getNode(11)->mZ0, -50.0f);
        EXPECT_TRUE(mech.mFootAdjust);
        EXPECT_EQ(mech.mWaterProbeNum, 3u);
        u32 count = 0;
        EXPECT_FLOAT_EQ(mech.getCameraViewTable(count)[0].CenterOfsY, 310.0f);
    }
}

TEST_F(MechTest, WheeledMechTakesThePreciseGroundContactOnlyAsThePlayersRobot) {
    struct Case {
        u8 mode;
        u8 control;
        bool precise;
    };
    const Case cases[] = {{1, U::ControlPlayer, true},
                          {1, U::ControlEnemy, false},
                          {0, U::ControlPlayer, false},
                          {0, U::ControlEnemy, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " control " << int(c.control));
        Unbound<uRg06> mech;
        addNodes(mech, 13);
        mech.mControlStatus = c.control;
        mech.init();
        mech.mMode = c.mode;
        // Preset to the opposite of the expected value, so a pass proves that update() wrote the
        // flag rather than left it alone.
        mech.mScrAdj.mPreciseCheck = !c.precise;
        mech.update();
        EXPECT_EQ(mech.mScrAdj.mPreciseCheck, c.precise);
    }
}

TEST_F(MechTest, WheeledMechRamsForwardOnlyAndStrikesAgainEveryFiveFrames) {
    struct Case {
        u8 mode;
        f32 moveZ;
        bool piloted;
        bool ram;
        bool charge;
    };
    // Negative z is forward. The car arms node 12 only when moving forward with a pilot; the robot
    // arms nodes 6 and 7 instead, here even with z at +1. Without a pilot all three stay off.
    const Case cases[] = {{0, -1.0f, true, true, false},
                          {0, 1.0f, true, false, false},
                          {1, 1.0f, true, false, true},
                          {0, -1.0f, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << int(c.mode) << " z " << c.moveZ << " piloted " << c.piloted);
        uRg06 mech;
        addNodes(mech, 13);
        mech.mMode = c.mode;
        mech.mControlStatus = U::ControlPlayer;
        if (c.piloted)
            mech.mStatus |= uRigant::kStatusPiloted;
        mech.mMoveVec = ZeVector3(0.0f, 0.0f, c.moveZ);
        mech.mIsMoveAtck = true;
        mech.updateRamNodes();
        EXPECT_EQ(mech.mHit.getNode(12)->mEntry, c.ram);
        EXPECT_EQ(mech.mHit.getNode(6)->mEntry, c.charge);
        EXPECT_EQ(mech.mHit.getNode(7)->mEntry, c.charge);
    }
    uRg06 car;
    rg06Pilot(car, U::ControlPlayer);
    car.mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
    // Set once before the loop and not again, so the fifteen calls belong to one continuous run of
    // the action and its frame count carries on.
    car.mRno3 = 0;
    std::vector<u32> strikes;
    for (u32 frame = 1; frame <= 15; ++frame) {
        // Cleared before each call, so finding it set means that this very frame renewed the
        // strike. mIsMoveAtck, in contrast, must stay set throughout.
        car.mIsUpdateMoveAtck = false;
        car.actWalk();
        EXPECT_TRUE(car.mIsMoveAtck);
        if (car.mIsUpdateMoveAtck)
            strikes.push_back(frame);
    }
    EXPECT_EQ(strikes, (std::vector<u32>{5, 10, 15}));
}

TEST_F(MechTest, WheeledMechPartsShowBreakAndFlagTheirLoss) {
    uRg06 mech;
    EXPECT_TRUE(shows(mech, {2, 4, 5, 6, 7, 47, 48, 100, 101}, true));
    EXPECT_TRUE(shows(mech, {34, 35, 36, 37, 38}, false));
    // The hit takes the part below half its life, which adds the damaged pieces 34 to 38 to the
    // display before anything breaks.
    mech.damagePartHook(8, 1100, 0, 0);
    EXPECT_TRUE(shows(mech, {34, 35, 36, 37, 38, 100, 101}, true)) << "below half";
    mech.mIsPartsBreakReq[0] = true;
    // Breaking consumes the request and hides both the whole pieces and the damaged ones, while
    // 100 and 101 stay visible.
    mech.breakParts();
    EXPECT_FALSE(mech.mIsPartsBreakReq[0]);
    EXPECT_TRUE(shows(mech, {2, 4, 5, 6, 7, 34, 35, 36, 37, 38, 47, 48}, false));
    EXPECT_TRUE(shows(mech, {100, 101}, true));
    // The cockpit answers the attack flags.
    EXPECT_FALSE(mech.damagePartHook(11, 100, 0, 0));
    EXPECT_TRUE(mech.damagePartHook(11, 100, 2, 0));
    // The first argument of the hook is not the part index: hits on 11 are taken from the life of
    // part 6.
    EXPECT_EQ(mech.getPartsLife(6), 200);
    mech.setPartsBreak(6, true);
    EXPECT_FALSE(mech.damagePartHook(11, 100, 0, 0)) << "a broken cockpit still answers the flags";
    EXPECT_TRUE(mech.damagePartHook(11, 100, 1, 0));
    // The life is still 200 after two more hits, so a broken part loses no further life although
    // the return value keeps following the flags.
    EXPECT_EQ(mech.getPartsLife(6), 200);
    mech.setPartsBreak(6, false);
    struct Flags {
        std::initializer_list<u32> broken;
        bool move;
        bool jump;
        bool durability;
    };
    // Parts 2 and 3 together are not enough to lose movement; with 5 added they are. Part 1 costs
    // both jump and durability, part 0 durability alone.
    const Flags flags[] = {{{2, 3}, false, false, false},
                           {{2, 3, 5}, true, false, false},
                           {{1}, false, true, true},
                           {{0}, false, false, true}};
    for (const Flags& f : flags) {
        uRg06 unit;
        // Marks the parts as already broken, bypassing breakParts(), so only the three checks are
        // under test.
        for (u32 part : f.broken)
            unit.mIsPartsBreakEnd[part] = true;
        unit.checkMovePartsBreak();
        unit.checkJumpPartsBreak();
        unit.checkDurabilityPartsBreak();
        EXPECT_EQ(unit.mIsMovePartsBreak, f.move);
        EXPECT_EQ(unit.mIsJumpPartsBreak, f.jump);
        EXPECT_EQ(unit.mIsDurabilityPartsBreak, f.durability);
    }
}

TEST_F(MechTest, WheeledMechThrottleAndSteeringByInputFrames) {
    struct Frame {
        bool accelerator;
        bool brake;
        s32 stick;
        f32 throttle;
        f32 steer;
    };
    // Both pedals: the brake wins, the steering may reach full lock.
    const Frame frames[] = {{true, false, 0, 0.05f, 0.0f},      {true, false, 1, 0.1f, 0.1f},
                            {true, true, 1, 0.082f, 0.2f},      {true, true, 1, 0.064f, 0.3f},
                            {false, false, 0, 0.06176f, 0.03f}, {false, false, -40000, 0.0596f, -0.097f}};
    uRg06 mech;
    for (u32 i = 0; i < sizeof(frames) / sizeof(frames[0]); ++i) {
        const Frame& f = frames[i];
        mech.setThrottleInput(f.accelerator, f.brake);
        mech.setSteerInput(f.stick);
        EXPECT_NEAR(mech.mHoverAcc, f.throttle, 1e-4f) << "frame " << i;
        EXPECT_NEAR(mech.mSteer, f.steer, 1e-4f) << "frame " << i;
    }
    uRg06 lock;
    for (u32 i = 0; i < 20; ++i) {
        lock.setThrottleInput(true, true);
        lock.setSteerInput(1);
    }
    // Twenty frames at 0.1 would add up to 2.0, so this is the limit at work. With the accelerator
    // alone the limit is half as wide, as the next block shows.
    EXPECT_FLOAT_EQ(lock.mSteer, 1.0f);
    uRg06 loose;
    for (u32 i = 0; i < 20; ++i) {
        loose.setThrottleInput(true, false);
        loose.setSteerInput(-1);
    }
    EXPECT_FLOAT_EQ(loose.mSteer, -0.5f);
    EXPECT_FLOAT_EQ(loose.mHoverAcc, 1.0f);
    // The back-fire on pressing, not again within its interval.
    uRg06 fire;
    fire.setThrottleInput(true, false);
    EXPECT_TRUE(fire.mIsBackFireReq);
    fire.updateBackFire();
    EXPECT_FLOAT_EQ(fire.mBackFireInterval, 10.0f);
    // The pedal has to be released first, since holding it down would not count as a new press.
    fire.setThrottleInput(false, false);
    fire.setThrottleInput(true, false);
    fire.updateBackFire();
    EXPECT_FALSE(fire.mIsBackFireReq);
    EXPECT_FLOAT_EQ(fire.mBackFireInterval, 10.0f) << "no second back-fire";
}

TEST_F(MechTest, WheeledMechDriftLoopsWithBothPedals) {
    for (const f32 steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        uRg06 mech;
        rg06Pilot(mech, U::ControlPlayer);
        mech.mSteer = steer;
        mech.mIsAccel = mech.mIsBrake = true;
        mech.mRno3 = 0;
        mech.actWalk();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, steer > 0.0f ? 160 : 164);
        // Bit 0 marks the motion as finished, which is the cue for the next call to go from the
        // opening motion to the loop: 160 to 162 for positive steering, 164 to 166 for negative.
        mech.getMotion(0).mState |= 1u;
        mech.actWalk();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, steer > 0.0f ? 162 : 166);
    }
}

TEST_F(MechTest, WheeledMechSpeedStepTurnsBySteeringAndStopsBelowOne) {
    struct Case {
        f32 throttle;
        f32 speed;
        s32 turn;
    };
    // The same steering turns the mech the other way once the throttle is negative, as in a
    // reversing car. At a speed of 0.5, below 1, it neither turns nor keeps its speed.
    const Case cases[] = {{0.0f, 20.0f, -25}, {0.5f, 20.0f, -25}, {-0.5f, 20.0f, 25}, {0.5f, 0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "throttle " << c.throttle << " speed " << c.speed);
        uRg06 mech;
        rg06Pilot(mech, U::ControlPlayer);
        mech.mRno1 = 0;
        mech.mRno2 = 5;
        mech.mHoverAcc = c.throttle;
        mech.mSteer = 0.5f;
        mech.mSpd = mech.mCalcSpeed = ZeVector3(0.0f, 0.0f, c.speed);
        const s32 before = mech.getDirAngle();
        mech.updateSpeed();
        // Angles run from 0 to 4095 and wrap, so the difference is folded into -2048 to 2047. From
        // 10 to 4081 the raw difference is 4071; adding 2048 and masking gives 2023, and taking
        // 2048 off again gives -25.
        EXPECT_EQ(((s32(mech.getDirAngle()) - before + 2048) & 4095) - 2048, c.turn);
        if (c.speed < 1.0f) {
            EXPECT_TRUE(nearVec(mech.mSpd, ZeVector3(), 0.0f));
        }
    }
    // Unridden, everything rests.
    uRg06 empty;
    empty.mHoverAcc = 0.7f;
    empty.mSteer = 0.3f;
    empty.mSpd = ZeVector3(0.0f, 0.0f, 30.0f);
    empty.updateSpeed();
    EXPECT_FLOAT_EQ(empty.mHoverAcc, 0.0f);
    EXPECT_FLOAT_EQ(empty.mSteer, 0.0f);
    EXPECT_TRUE(nearVec(empty.mSpd, ZeVector3(), 0.0f));
    // A standing ridden mech holds engine level 10.
    uRg06 standing;
    rg06Pilot(standing, U::ControlPlayer);
    standing.mMode = 1;
    standing.mHoverAcc = 1.0f;
    standing.updateEngine();
    EXPECT_EQ(standing.mAccele, 10);
}

TEST_F(MechTest, WheeledMechEnemyDrivesToItsDestination) {
    uRg06 mech;
    rg06Pilot(mech, U::ControlEnemy);
    mech.mRno1 = 0;
    mech.mRno2 = 19;
    mech.mRno3 = 0;
    mech.mDestination = ZeVector3(0.0f, 0.0f, 100000.0f);  // straight ahead
    mech.actWalkToTarget();
    // For an enemy mHoverAcc is not held within -1 to 1 as it is for the player's pedals: it
    // starts at 30 here and reaches 60.
    EXPECT_FLOAT_EQ(mech.mHoverAcc, 30.0f);
    // The timer starts at 150 and has lost one for this first call.
    EXPECT_FLOAT_EQ(mech.mTraceTimer, 149.0f);
    for (u32 i = 0; i < 20; ++i)
        mech.actWalkToTarget();
    EXPECT_FLOAT_EQ(mech.mHoverAcc, 60.0f);
    EXPECT_NE(mech.mStatus & uRigant::kStatusLocked, 0u);
    // With the 21 calls before, this makes 151, enough to run the 150 frame timer out. The target
    // is still far off, so only the timer can release the lock.
    for (u32 i = 0; i < 130; ++i)
        mech.actWalkToTarget();
    EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u) << "after 150 frames";
    uRg06 nearby;
    rg06Pilot(nearby, U::ControlEnemy);
    nearby.mRno2 = 19;
    nearby.mRno3 = 0;
    // At a distance of 150 the mech counts as arrived, so the very first call ends the action.
    nearby.mDestination = nearby.getPos() + ZeVector3(0.0f, 0.0f, 150.0f);
    nearby.actWalkToTarget();
    EXPECT_EQ(nearby.mStatus & uRigant::kStatusLocked, 0u) << "within 200";
}

TEST_F(MechTest, WheeledMechGrowsUprightWhileTheCarCoastsIntoTheRobotForm) {
    uRg06 mech;
    rg06Pilot(mech, U::ControlPlayer);
    mech.mRno0 = U::RoutineUpdate;
    mech.mRno1 = 0;
    mech.mRno2 = 97;
    mech.mRno3 = 0;
    mech.mSpd = mech.mCalcSpeed = ZeVector3(0.0f, 0.0f, 20.0f);
    mech.dispatchAction();
    mech.updateSpeed();
    // The form switches in the first frame, although the body takes 50 frames to reach its full
    // height.
    EXPECT_EQ(mech.mMode, 1);
    EXPECT_EQ(mech.mTurnSpeed, 128);
    // The height is blended from 1 to 170 in steps of a fiftieth: after one frame 0.98 * 1 + 0.02
    // * 170 = 4.38.
    EXPECT_NEAR(mech.mScrAdj.mHeight, 0.02f * 170.0f + 0.98f, 1e-3f);
    EXPECT_NEAR(mech.mCalcSpeed.z, 18.0f, 1e-4f);
    // mCalcSpeed loses a tenth a frame, 20 to 18, and mSpd moves a tenth of the way towards it: 20
    // - 0.1 * 2 = 19.8. That is why both fields are set to the same value at the start.
    EXPECT_NEAR(mech.mSpd.z, 19.8f, 1e-4f);
    for (u32 frame = 2; frame <= 50; ++frame) {
        mech.dispatchAction();
        mech.updateSpeed();
    }
    EXPECT_FLOAT_EQ(mech.mScrAdj.mHeight, 170.0f);
    // This is about 0.103, so during the change the target speed decays smoothly and is not cut to
    // zero once it is below 1.
    EXPECT_NEAR(mech.mCalcSpeed.z, 20.0f * std::pow(0.9f, 50.0f), 1e-3f);
    // Back to the car: every setting for the vehicle.
    mech.mRno2 = 96;
    mech.mRno3 = 0;
    // Unlike the growth, the way back takes a single call to bring the mode, turn speed and height
    // to the car's values.
    mech.dispatchAction();
    EXPECT_EQ(mech.mMode, 0);
    EXPECT_EQ(mech.mTurnSpeed, 64);
    EXPECT_FLOAT_EQ(mech.mScrAdj.mHeight, 0.0f);
    EXPECT_TRUE(mech.mIsNotTargetMove);
}

TEST_F(MechTest, StunnedCarSlidesAndGrabbedMechVanishes) {
    for (const u8 mode : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(mode));
        uRg06 mech;
        mech.mMode = mode;
        mech.mSpd = ZeVector3(0.0f, 0.0f, 25.0f);
        mech.mRno3 = 0;
        EXPECT_FALSE(mech.dmgStun());
        EXPECT_FLOAT_EQ(mech.mSpd.z, mode == 0 ? 25.0f : 0.0f);
        EXPECT_EQ(mech.getMotion(0).mMotionNo, mode == 0 ? 3 : 0);
        // The first call above counts as frame 1 and each further unfinished call adds one, so the
        // 91st call is the one that reports the end. The limit of 200 keeps a stun that does not
        // end from hanging the test.
        u32 frames = 1;
        while (!mech.dmgStun() && frames < 200)
            ++frames;
        EXPECT_EQ(frames, 90u);
        EXPECT_EQ(mech.mStatus & (uRigant::kStatusLocked | uRigant::kStatusDamageKeep), 0u);
    }
    // The form's answers to the thinks.
    uRg06 car;
    EXPECT_TRUE(car.canBeKnockedDown() && car.isLowForm());
    EXPECT_FLOAT_EQ(car.getMoveScale(), 0.6f);
    car.mRno1 = 0;
    car.mRno2 = 97;
    car.mStatus |= uRigant::kStatusLocked;
    EXPECT_FALSE(car.canBeKnockedDown()) << "changing its form";
    car.mMode = 1;
    // The robot fails both questions, even though the routine numbers and the lock are still those
    // of the change.
    EXPECT_FALSE(car.canBeKnockedDown() || car.isLowForm());
    uRg06 grabbed;
    EXPECT_TRUE(grabbed.acceptsGrabHit());
    grabbed.onGrabbedByGh02();
    EXPECT_TRUE(grabbed.mIsVanishReq);
    grabbed.mRno3 = 0;
    grabbed.actAbandoned();
    EXPECT_NE(grabbed.mStatus & U::StatusDeathHandled, 0u);
}

TEST_F(MechTest, WheeledMechWaterAndFootEffectsReachTheCharacterHooks) {
    uRg06 mech;
    // The ids are read through the base class, as general character code would read them. A method
    // in the mech that merely hid the base one instead of overriding it would fail here.
    const uCharacter& character = mech;
    const u32 enter[] = {character.getSplashEnterId0(), character.getSplashEnterId1(),
                         character.getSplashEnterId2()};
    const u32 stay[] = {character.getSplashStayId0(), character.getSplashStayId1(),
                        character.getSplashStayId2()};
    EXPECT_EQ(enter[0], 0x04000132u);
    EXPECT_EQ(enter[1], 0x04000133u);
    EXPECT_EQ(enter[2], 0x04000134u);
    EXPECT_EQ(stay[0], 0x04000135u);
    EXPECT_EQ(stay[1], 0x04000136u);
    EXPECT_EQ(stay[2], 0x04000137u);
    EXPECT_EQ(character.getWadeEffectId(), 0x05000186u);
    const uRigant& rigant = mech;
    EXPECT_FLOAT_EQ(rigant.getSinkDamage(), -10000.0f);
    // No wheel leaves a footprint; the robot steps like any mech.
    EXPECT_EQ(character.getEffectId(14), -1);
    EXPECT_EQ(mech.getFootEffectId2(), -1);
    mech.mMode = 1;
    uRg05 light;
    EXPECT_EQ(character.getEffectId(14), static_cast<const uCharacter&>(light).getEffectId(14));
    EXPECT_NE(character.getEffectId(14), -1);
    EXPECT_EQ(mech.getFootEffectId2(), light.getFootEffectId2());
    // Other mechs keep the common stay splash and their own wading splash.
    EXPECT_EQ(static_cast<const uCharacter&>(light).getSplashStayId1(), 0x04000108u);
    EXPECT_EQ(static_cast<const uCharacter&>(light).getWadeEffectId(), 0x05000185u);
    EXPECT_FLOAT_EQ(light.getSinkDamage(), -10.0f);
}

TEST_F(MechTest, BoardingFromRideWaitPoseOneFortyNineEndsInTheCar) {
    struct Case {
        u8 model;
        bool vehicle;
    };
    // All three start as robots in the same waiting pose. The ones that can change play motion 149
    // and end as cars; the fixed robot 0x16 plays 150 and keeps its form.
    for (const Case& c : {Case{0x06, true}, Case{0x56, true}, Case{0x16, false}}) {
        SCOPED_TRACE(int(c.model));
        uRg06 mech;
        mech.mId = c.model;
        mech.mMode = 1;
        mech.mRideWaitType = 2;
        mech.mRno3 = 0;
        mech.actBoard();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, c.vehicle ? 149 : 150);
        mech.getMotion(0).mState |= 1u;
        mech.actBoard();
        EXPECT_EQ(mech.mMode == 0, c.vehicle);
        EXPECT_EQ(mech.mRideWaitType, 0);
        EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u);
    }
}

TEST_F(MechTest, WheeledAndCreatureMechsBadInputStaysInsideTheMech) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because none of the lambdas captures anything; each
        // gets a fresh mech from the loop below.
        void (*run)(uRg06& mech);
        bool (*check)(const uRg06& mech);
    };
    const Case cases[] = {
        {"throttle written past 1",
         [](uRg06& m) {
             // Coasting for one frame would only bring 7 down to 6.755, so the result can be
             // within 1 only if the value is also clamped.
             m.mHoverAcc = 7.0f;
             m.setThrottleInput(false, false);
         },
         [](const uRg06& m) { return m.mHoverAcc <= 1.0f && m.mHoverAcc >= -1.0f; }},
        {"a huge steering input", [](uRg06& m) { m.setSteerInput(0x7FFFFFFF); },
         [](const uRg06& m) { return std::fabs(m.mSteer - 0.1f) < 1e-6f; }},
        {"a destination on the mech",
         [](uRg06& m) {
             rg06Pilot(m, U::ControlEnemy);
             m.mRno2 = 1;
             m.mRno3 = 0;
             // The distance is zero, so there is no direction to normalise. Were a NaN to reach
             // mHoverAcc, the comparison below would be false and the case would fail.
             m.mDestination = m.getPos();
             m.actWalk();
         },
         [](const uRg06& m) { return std::fabs(m.mHoverAcc - 15.0f) < 1e-4f; }},
        {"no hit nodes for the ram and the standing-only start",
         [](uRg06& m) {
             rg06Pilot(m, U::ControlPlayer);
             // The mech has no hit nodes, since addNodes() was not called. Both the ram update and
             // the switch of this fixed model to the robot form must cope with node lookups that
             // find nothing.
             m.mId = 0x16;
             m.mIsMoveAtck = m.mIsUpdateMoveAtck = true;
             m.updateRamNodes();
             m.resetModelState();
         },
         [](const uRg06& m) { return m.mMode == 1 && m.mIsCantChange; }},
        {"a part break without joints",
         [](uRg06& m) {
             for (bool& request : m.mIsPartsBreakReq)
                 request = true;
             m.breakParts();
         },
         [](const uRg06& m) { return !m.mIsPartsBreakReq[0] && !m.mIsPartsBreakReq[6]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uRg06 mech;
        c.run(mech);
        EXPECT_TRUE(c.check(mech));
    }
    // The creature body without its shell, claw and engine joints.
    Unbound<uRg20> creature;
    creature.mControlStatus = U::ControlPlayer;
    creature.init();
    creature.fireShell();
    creature.mMotPrevSeqTri[1] = 0xFF;
    creature.updateStompShock();
    creature.onZoomEnd();
    EXPECT_EQ(sUnit::spInstance->getLine(17).getTop(), nullptr);
}

TEST_F(MechTest, JetJumpLaunchesSlowerWithTheStickBackward) {
    for (const f32 z : {-1.0f, 1.0f}) {
        SCOPED_TRACE(z);
        uRg06 mech;
        rg06Pilot(mech, U::ControlPlayer);
        mech.mMoveVec = ZeVector3(0.0f, 0.0f, z);
        mech.mRno3 = 0;
        mech.actJump();
        // Positive z is the stick pulled back, which halves the launch speed from 100 to 50.
        EXPECT_NEAR(length(mech.mCalcSpeed), z > 0.0f ? 50.0f : 100.0f, 1e-3f);
        EXPECT_EQ(mech.mJump.mRno, cJump::PhaseRise);
        EXPECT_TRUE(mech.mIsMoveAtck && mech.mIsNotTargetMove);
        // Forces the landing instead of simulating the flight. The next call plays landing motion
        // 172, and once that is finished the car returns to motion 1 and the lock is released.
        mech.mJump.mRno = cJump::PhaseGround;
        mech.actJump();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 172);
        mech.getMotion(0).mState |= 1u;
        mech.actJump();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 1);
        EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u);
    }
}

TEST_F(MechTest, WheeledMechPilotFollowsTheCarAndTheRobot) {
    uRg06 mech;
    // This local mech stands in for the pilot and hides the helper function of the same name, so
    // the helper cannot be called in this test.
    uRg06 rg06Pilot;
    mech.mRno0 = U::RoutineUpdate;
    mech.mRno1 = 0;
    mech.mRno2 = 1;
    mech.getMotion(0).mMotionNo = 2;
    mech.syncPilotMotion(&rg06Pilot);
    // The pilot's motion is not the mech's plus a fixed number: 2 maps to 2167 but 166 to 2214.
    // The form has its own share in the choice, as the robot case below shows.
    EXPECT_EQ(rg06Pilot.getMotion(0).mMotionNo, 2167);
    mech.getMotion(0).mMotionNo = 166;
    mech.syncPilotMotion(&rg06Pilot);
    EXPECT_EQ(rg06Pilot.getMotion(0).mMotionNo, 2214);
    mech.mMode = 1;
    mech.getMotion(0).mMotionNo = 17;
    mech.getMotion(0).mFrame = 9.0f;
    mech.syncPilotMotion(&rg06Pilot);
    EXPECT_EQ(rg06Pilot.getMotion(0).mMotionNo, 2146);
    EXPECT_FLOAT_EQ(rg06Pilot.getMotion(0).mFrame, 9.0f);
    EXPECT_TRUE(nearVec(rg06Pilot.getPos(), ZeVector3(), 0.0f));
    // A mech may have no pilot character to move, so null must be accepted. Returning from the
    // call is the whole check.
    mech.syncPilotMotion(nullptr);
}

TEST_F(MechTest, WheeledMechGetsOffAndStartsUpOnItsTimer) {
    uRg06 mech;
    rg06Pilot(mech, U::ControlPlayer);
    mech.mRideWaitType = 2;
    mech.mRno3 = 0;
    mech.actAlight();
    // The mech can be boarded again from the first frame of getting off, before the lock and the
    // pilot bit are gone.
    EXPECT_TRUE(mech.isBoardable());
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 147);
    for (u32 i = 0; i < 10; ++i)
        mech.actAlight();
    EXPECT_EQ(mech.mRideWaitType, 0);
    EXPECT_FLOAT_EQ(mech.mRideCheckRange[2], 240.0f);
    EXPECT_EQ(mech.mStatus & (uRigant::kStatusLocked | uRigant::kStatusPiloted), 0u);
    uRg06 robot;
    robot.mMode = 1;
    robot.mControlStatus = U::ControlPlayer;
    robot.mRno3 = 0;
    robot.actStartUp();
    EXPECT_NE(robot.mPublicReq & uRigant::kPublicStartUp, 0u);
    // The robot was not piloted before the call; the start-up sets that bit itself.
    EXPECT_NE(robot.mStatus & uRigant::kStatusPiloted, 0u);
    for (u32 i = 0; i < 10; ++i)
        robot.actStartUp();
    EXPECT_EQ(robot.mTurnSpeed, 128);
    EXPECT_EQ(robot.mStatus & uRigant::kStatusLocked, 0u);
    // The captured car stops; the electric one slides on.
    for (const bool electric : {false, true}) {
        uRg06 car;
        car.mSpd = ZeVector3(0.0f, 0.0f, 12.0f);
        car.mRno3 = 0;
        if (electric)
            car.dmgElectric();
        else
            car.dmgCaptured();
        EXPECT_FLOAT_EQ(car.mSpd.z, electric ? 12.0f : 0.0f) << electric;
        u32 frames = 1;
        // The same counting as for the stun, with 60 frames for the electric hit and 120 for the
        // capture.
        while (!(electric ? car.dmgElectric() : car.dmgCaptured()) && frames < 300)
            ++frames;
        EXPECT_EQ(frames, electric ? 60u : 120u);
    }
}

TEST_F(MechTest, WheeledRobotRaisesItsArmOnlyStanding) {
    struct Case {
        u8 mode;
        u32 jump;
        u16 motion;
        f32 blend;
    };
    // In the robot form the arm motion 52 is blended at 0.5 on the ground but only 0.1 in a fall.
    // The car plays no arm motion, so its slot keeps 0xFFFF and a blend of 1.
    const Case cases[] = {
        {1, cJump::PhaseGround, 52, 0.5f}, {1, cJump::PhaseFall, 52, 0.1f}, {0, 1, 0xFFFF, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " jump " << c.jump);
        uRg06 mech;
        uWp41 weapon;
        mech.mpWp[0] = &weapon;
        mech.mMode = c.mode;
        mech.mJump.mRno = c.jump;
        mech.mShotReq |= 1u;
        mech.startArmShootMotion();
        EXPECT_EQ(mech.getMotion(2).mMotionNo, c.motion);
        EXPECT_FLOAT_EQ(mech.getMotion(2).mBlend, c.blend);
        EXPECT_FALSE(mech.endArmShootMotion()) << "the shot is still asked for";
        // weapon is declared after mech and so is destroyed first. Clearing the slot keeps the
        // mech from holding a dangling pointer while it is being destroyed.
        mech.mpWp[0] = nullptr;
    }
    uRg06 special;
    special.mRno3 = 0;
    special.actSpecial1();
    EXPECT_EQ(special.mActionCategory, 5);
    EXPECT_FLOAT_EQ(special.mMutekiTimer, 1.0f);
    special.getMotion(0).mState |= 1u;
    special.actSpecial1();
    EXPECT_NE(special.mStatus & uRigant::kStatusLocked, 0u) << "the second special never ends by itself";
}

}  // namespace

namespace {

/// The wheeled mech over the shared device, with the files of its break effects.
class Rg06BreakTest : public OmTestRig {};

TEST_F(Rg06BreakTest, BrokenPartBubblesUnderWaterAndSmokesAboveIt) {
    // The effect files are written before the area is entered and cover both outcomes, so the
    // comparison decides which ones were really asked for.
    writeEffects({6, 310, 311});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    for (const bool water : {true, false}) {
        SCOPED_TRACE(water);
        setStageWater(water, 500.0f);
        uRg06 mech;
        mech.mIsPartsBreakReq[1] = true;
        mech.breakParts();
        const std::vector<std::string> expected =
            water ? std::vector<std::string>{effectFile(310), effectFile(311)}
                  : std::vector<std::string>{effectFile(6)};
        // The whole list is compared, order included, so an extra effect or one carried over from
        // the pass before would also fail.
        EXPECT_EQ(takeEffects(18), expected);
    }
    // The stage water is not part of the mech and outlasts it, so it is switched off again for the
    // tests that follow.
    setStageWater(false);
}

TEST_F(Rg06BreakTest, DrivingRaisesDustOnDryGroundStirsDeepWaterAndLeavesShallowWaterAlone) {
    writeEffects({0x04000021, 0x0400014D});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    // Shallow water is a case of its own: at 100 the ground is too wet for dust and the water not
    // deep enough to be stirred, so the list must be empty.
    const struct {
        const char* name;
        f32 water;  // the water height over the car at the origin; 0 none
        std::vector<u32> effects;
    } cases[] = {{"dry ground", 0.0f, {0x04000021}},
                 {"shallow water", 100.0f, {}},
                 {"deep water", 1000.0f, {0x0400014D}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStageWater(c.water > 0.0f, c.water);
        uRg06 mech;
        rg06Pilot(mech, U::ControlPlayer);
        mech.mJump.mRno = cJump::PhaseGround;
        mech.mRno3 = 0;
        mech.actWalk();
        std::vector<std::string> expected;
        for (u32 id : c.effects)
            expected.push_back(effectFile(id));
        EXPECT_EQ(takeEffects(18), expected);
    }
    setStageWater(false);
}

TEST_F(Rg06BreakTest, DeepUnderWaterOnlyTheJetJumpsLandingStirsTheWater) {
    writeEffects({0x04000023, 0x0400015F});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    const struct {
        const char* name;
        u8 action;
        f32 water;  // the water height over the car at the origin; 0 none
        // Depth alone is not enough: the fall lands in the same deep water with the same motion,
        // yet gives the effect of dry ground.
        u32 effect;
    } cases[] = {{"a jet jump deep under water", 3, 1000.0f, 0x0400015F},
                 {"a fall deep under water", 10, 1000.0f, 0x04000023},
                 {"a jet jump on dry ground", 3, 0.0f, 0x04000023}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStageWater(c.water > 0.0f, c.water);
        uRg06 mech;
        mech.mRno2 = c.action;
        // Starts at the second step, past the launch, so with the jump phase on the ground the
        // first call is already the landing.
        mech.mRno3 = 1;
        mech.mJump.mRno = cJump::PhaseGround;
        if (c.action == 3)
            mech.actJump();
        else
            mech.actFall();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 172);
        EXPECT_EQ(takeEffects(18), std::vector<std::string>{effectFile(c.effect)});
    }
    setStageWater(false);
}

}  // namespace
