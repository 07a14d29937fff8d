/*
 * Checks the option-part mech, and at the end feeds bad input to it and to two related mechs. Most
 * tests use mpMech, whose joint j stands at x = 10 j, so a shot's x tells which joint fired it.
 * They set the target or the action, call one step, and read the shells through takeShots() or the
 * bits left in the mech's flags. Those flags gather bits over several calls, so they are cleared
 * before a mask is compared. The tests based on MechTest build their mechs on the stack without
 * loading a model.
 */
#include "uRg40.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "sVelderMain.h"
#include "uOm82xxSimple.h"
#include "uRg07.h"
#include "uRg41.h"
#include "uShellModel.h"
#include "uShellModelB5.h"

#include <functional>
#include <memory>
#include <vector>

namespace {

using U = uCharacter;

/// The option-part mech on its model of 96 loose joints (joint j at x = 10 j), facing +z at the origin.
class OptionMechTest : public LooseMechTest<Unbound<uRg40>> {
protected:
    void SetUp() override { setUpMech("model\\rg\\rg40\\rg40", 96); }
    void TearDown() override {
        // Takes the remaining shells and drops them at once, before the mech and then the rig go
        // away.
        takeShots();
        mpMech.reset();
        OmTestRig::TearDown();
    }
};

// Shows which joint each shot leaves from and where a shot aims when the target is far to the
// side.
TEST_F(OptionMechTest, TwinLauncherCyclesItsJointsAndShootsAheadOfAFarOffTarget) {
    mpMech->mTargetPos = ZeVector3(0.0f, 0.0f, 8000.0f);
    // The fourth entry is the first joint again: after 68, 69 and 70 the count wraps. The expected
    // x is ten times the joint, so 690 for the second shot.
    const f32 joints[4] = {68.0f, 69.0f, 70.0f, 68.0f};
    for (u32 shot = 0; shot < 4; ++shot) {
        mpMech->fireTwinLauncher(0);
        std::vector<std::unique_ptr<cUnit>> shots = takeShots();
        ASSERT_EQ(shots.size(), 1u) << shot;
        // The cast pointer only borrows the shell; the vector from takeShots() owns it until the
        // end of the pass.
        auto* shell = zeCast<uShellModelB5>(shots[0].get());
        ASSERT_NE(shell, nullptr);
        EXPECT_NEAR(shell->getPos().x, joints[shot] * 10.0f, 1e-3f) << shot;
        EXPECT_NEAR(shell->getPos().z, 50.0f, 1e-3f) << shot;
        EXPECT_EQ(shell->mKind, 10);
    }
    // A target 90 degrees off: the shot flies 1000 ahead and on, straight.
    mpMech->mTwinCount[1] = 0;
    mpMech->mTargetPos = ZeVector3(-20000.0f, 0.0f, 0.0f);
    mpMech->fireTwinLauncher(1);
    std::vector<std::unique_ptr<cUnit>> shots = takeShots();
    ASSERT_EQ(shots.size(), 1u);
    auto* shell = zeCast<uShellModelB5>(shots[0].get());
    // An x of 720 means that side 1 starts its own row at joint 72. The aim keeps that x and lies
    // 3000 beyond the muzzle at z 50, so the target at x -20000 has no pull on it.
    EXPECT_NEAR(shell->mAimPos.x, 720.0f, 1e-2f);
    EXPECT_NEAR(shell->mAimPos.z, 50.0f + 3000.0f, 1e-2f);
}

TEST_F(OptionMechTest, EnemyStartCarriesItsOptionPartOnJointElevenAndSetsTheMissionBit) {
    sVelderMain* main = sVelderMain::getInstance();
    // sVelderMain is one shared instance, so the word is cleared before init() and again at the
    // end. Otherwise a bit from another test could pass for this one.
    main->mMissionEventFlag[7] = 0;
    mpMech->init();
    EXPECT_FLOAT_EQ(mpMech->mBaseMotSpd, 2.0f);
    EXPECT_NE(main->mMissionEventFlag[7] & 0x80000000u, 0u);
    uOm8214* option = nullptr;
    // The option part isn't handed out by the mech, so the unit lines are searched for it. The
    // cast gives null for other unit types, and both loops stop at the first match.
    for (u32 line = 0; line < sUnit::kLineNum && !option; ++line) {
        for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit && !option; unit = unit->getNext())
            option = zeCast<uOm8214>(unit);
    }
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->getParent(), mpMech.get());
    EXPECT_EQ(option->getParentNo(), 11);
    main->mMissionEventFlag[7] = 0;
}

TEST_F(OptionMechTest, BurstLoadsOneShotInArrivalsAndThirtyOnlyWithTheThinkFlag) {
    const struct {
        const char* name;
        u8 mode, action;
        u8 flag;
        s8 shots;
    } cases[] = {{"an arrival", 1, 8, 1, 1},
                 {"the first arrival", 1, 6, 1, 1},
                 {"the last arrival", 1, 10, 1, 1},
                 {"before the arrivals", 1, 5, 1, 30},
                 {"after the arrivals", 1, 11, 1, 30},
                 {"flagged", 0, 0, 1, 30},
                 {"unflagged", 0, 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uRg40 mech;
        mech.mRno1 = c.mode;
        mech.mRno2 = c.action;
        mech.mIsLowLife = c.flag;
        // A timer this long holds the burst back during update(), so mBurstNum still shows the
        // loaded count.
        mech.mBurstTimer = 1000.0f;  // no shot yet
        mech.mShotReq |= 0x40;
        mech.update();
        EXPECT_EQ(mech.mBurstNum, c.shots);
    }
    // A loaded burst fires once every 120 frames.
    mpMech->mBurstNum = 2;
    u32 fired = 0;
    // 121 frames are just enough for two shots: the first goes on frame 0, the timer then needs
    // 120 frames to reach 0, and the second goes on frame 120.
    for (u32 frame = 0; frame < 121; ++frame) {
        mpMech->updateBurst();
        fired += u32(takeShots().size());
        if (mpMech->mBurstTimer > 0.0f)
            mpMech->mBurstTimer -= 1.0f;
    }
    EXPECT_EQ(fired, 2u);
    EXPECT_EQ(mpMech->mBurstIndex, 2);
}

TEST_F(OptionMechTest, ArrivalSixPlacesTheMechAtTheOriginFacingZero) {
    // Starts away from the origin and turned, so that the zero position and angle below must come
    // from the handler.
    mpMech->setPos(ZeVector3(500.0f, 20.0f, -700.0f));
    mpMech->setAngleY(1.0f);
    mpMech->mRno1 = 1;
    mpMech->mRno2 = 6;
    mpMech->modeHandler1();
    EXPECT_TRUE(nearVec(mpMech->getPos(), ZeVector3(), 0.0f));
    EXPECT_NEAR(mpMech->getAngle().y, 0.0f, 1e-5f);
    EXPECT_EQ(mpMech->getMotion(0).mMotionNo, 224);
    EXPECT_EQ(mpMech->mJump.mRno, u32(cJump::PhaseOff));
    EXPECT_EQ(mpMech->mIsFlag2, 0);
    for (u32 i = 0; i < 3; ++i)
        mpMech->modeHandler1();
    // The arrival ends through its motion. Until this state is set, mIsFlag2 stays 0; the next
    // call sets it, puts the mech on the ground and gives up the lock.
    mpMech->getMotion(0).mState |= U::Motion::StateEndNear;
    mpMech->modeHandler1();
    EXPECT_EQ(mpMech->mIsFlag2, 1);
    EXPECT_EQ(mpMech->mJump.mRno, u32(cJump::PhaseGround));
    EXPECT_EQ(mpMech->mStatus & uRigant::kStatusLocked, 0u);
}

TEST_F(OptionMechTest, TimedWalkAndRunHoldTheControllerForNinetyFrames) {
    for (const u8 action : {u8(22), u8(23)}) {
        SCOPED_TRACE(int(action));
        mpMech->mRno1 = 0;
        mpMech->mRno2 = action;
        mpMech->mRno3 = 0;
        mpMech->mStatus &= ~uRigant::kStatusLocked;
        u32 frames = 0;
        // The lock is cleared above and set by the first dispatch, so the body has to run once
        // before the test of the loop. The limit of 200 ends it if the lock is never released.
        do {
            mpMech->dispatchAction();
            ++frames;
        } while ((mpMech->mStatus & uRigant::kStatusLocked) && frames < 200);
        EXPECT_EQ(frames, 90u);
        EXPECT_NE(mpMech->mRno3, 0) << "the walk or the run itself ran";
    }
}

TEST_F(OptionMechTest, RunningAndBoostLightsGoOutWithTheirParts) {
    struct Case {
        bool piloted;
        s32 broken;  // -1: none
        u32 running, boost;
    };
    // Part 0 takes bit 0x4 from the running mask (0xE to 0xA) and 0x100 from the boost mask (0x380
    // to 0x280). Part 1 takes 0x8 and 0x200. Without a pilot the running lights are out, but the
    // boost is unchanged.
    const Case cases[] = {
        {true, -1, 0xEu, 0x380u}, {true, 0, 0xAu, 0x280u}, {true, 1, 0x6u, 0x180u}, {false, -1, 0u, 0x380u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piloted << " broken " << c.broken);
        uRg40& mech = *mpMech;
        mech.mStatus =
            c.piloted ? mech.mStatus | uRigant::kStatusPiloted : mech.mStatus & ~uRigant::kStatusPiloted;
        mech.mIsPartsBreakEnd[0] = c.broken == 0;
        mech.mIsPartsBreakEnd[1] = c.broken == 1;
        mech.mSynchroFlag = 0;
        mech.keepPilotedEffects();
        EXPECT_EQ(mech.mSynchroFlag, c.running);
        // Cleared between the two calls, or the running bits would be mixed into the boost mask.
        mech.mSynchroFlag = 0;
        mech.keepBoostEffect();
        EXPECT_EQ(mech.mSynchroFlag, c.boost);
    }
}

// The beam's end is read from mShootTargetDir. With joint 15 and the target both at x 150 the beam
// runs straight along +z, so z alone gives its length.
TEST_F(OptionMechTest, BeamStopsAtSixteenHundredAndOneFiftyBeforeAWall) {
    const ZeVector3 shootTarget(-1.0f, -2.0f, -3.0f);
    mpMech->mShootTargetPos = shootTarget;
    mpMech->mTargetPos = ZeVector3(150.0f, 0.0f, 5000.0f);  // ahead of joint 15 at x 150
    mpMech->runSubAction1();
    // The distance is capped at 2000 before the factor: 0.8 * 2000 = 1600 for a target at 5000,
    // while a target at 1000 gives 800.
    EXPECT_NEAR(mpMech->mShootTargetDir.z, 1600.0f, 1e-2f) << "0.8 of 2000 at most";
    EXPECT_NE(mpMech->mShotReq2 & 0x80, 0);
    EXPECT_TRUE(nearVec(mpMech->mShootTargetPos, shootTarget, 0.0f)) << "the end goes after the shoot target";
    mpMech->mTargetPos = ZeVector3(150.0f, 0.0f, 1000.0f);
    mpMech->runSubAction1();
    EXPECT_NEAR(mpMech->mShootTargetDir.z, 800.0f, 1e-2f) << "0.8 of the distance";
    SbcBuilder builder;
    builder.addPart();
    const ZeVector3 a(-1000.0f, -1000.0f, 500.0f), b(1000.0f, -1000.0f, 500.0f), c(1000.0f, 1000.0f, 500.0f),
        d(-1000.0f, 1000.0f, 500.0f);
    // The corner order a, d, c, b turns the right-handed normal to -z, toward the mech.
    builder.addQuad(a, d, c, b, 0x400);  // facing the mech
    // Built after the first two beams, which have to run unblocked. With the wall at z 500 the
    // third ends at 500 - 150 = 350 instead of 1600.
    StaticWorld world(builder);
    ASSERT_NE(world.mSystem.addList(world.mMesh.get(), 2, true), nullptr) << "the beam's list";
    mpMech->mTargetPos = ZeVector3(150.0f, 0.0f, 5000.0f);
    mpMech->runSubAction1();
    EXPECT_NEAR(mpMech->mShootTargetDir.z, 350.0f, 1e-1f) << "150 off the wall toward the mech";
}

TEST_F(MechTest, ReturnTrueRowsAnswerTrueForAnyArguments) {
    uRg40 option;
    uRg41 large;
    EXPECT_TRUE(option.isBossModel() && option.hasBossGauge() && option.canTurnToTarget());
    EXPECT_TRUE(large.isBossModel() && large.hasBossGauge() && large.hasBreakableParts());
    EXPECT_TRUE(large.hasWalkSpeed() && large.hasRunSpeed());
    EXPECT_TRUE(rigant_model::returnTrue());
    EXPECT_TRUE(rigant_model::returnTrue(0, -1, 3.5f, nullptr));
    // The other answers of the option-part mech.
    EXPECT_TRUE(option.isLegNodeKind(7) && option.isLegNodeKind(10) && !option.isLegNodeKind(11));
    EXPECT_TRUE(option.isArmourNodeKind(3) && option.isArmourNodeKind(8) && !option.isArmourNodeKind(9));
    EXPECT_TRUE(option.isAfterGlowCut(224) && option.isAfterGlowExempt(228) && !option.isAfterGlowCut(229));
    option.mRideWaitType = 2;
    EXPECT_FLOAT_EQ(option.getRideCheckTable()[0], 350.0f);
    EXPECT_NE(option.mUCharFlag0 & (1u << 30), 0u);
    EXPECT_FLOAT_EQ(option.mScrAdj.mRadius, 160.0f);
    // Nothing is compared afterwards; the call just has to return for a group the mech doesn't
    // have.
    option.setPartGroup(5, false);  // a side it lacks
}

// The rows run in order on the same three mechs, so state set by one is still there for the next.
// Most have no expectation of their own: passing means that each call returns.
TEST_F(MechTest, BladeLargeAndOptionMechsTakeBadInputWithoutLeavingThemselves) {
    // Mechs without a model: every joint is missing.
    uRg07 blade;
    blade.mControlStatus = U::ControlPlayer;
    uRg41 large;
    large.mControlStatus = U::ControlEnemy;
    uRg40 option;
    option.mControlStatus = U::ControlEnemy;
    const struct {
        const char* name;
        // Holds the call until the loop runs it. The lambdas capture by reference, so they work on
        // the mechs above and mustn't outlive them.
        std::function<void()> run;
    } cases[] = {
        {"vulcan, arm guns and mounts",
         [&] {
             blade.runSubAction2();
             blade.fireArmGun(0);
             blade.fireShotMount(3);
         }},
        {"lock-on without a local player",
         [&] {
             blade.requestSearchLockOn();
             blade.updateLockOn();
         }},
        {"model 42's stage without it",
         [&] {
             aVelderGame::mMissionStageNo = 0x622 << 8;
             blade.updateLockOn();
         }},
        {"blade actions past the families",
         [&] {
             blade.mRno1 = 1;
             blade.mRno2 = 200;
             blade.modeHandler1();
         }},
        {"thrust directions past four",
         [&] {
             blade.setHoverDashThrust(9);
             blade.updateHoverDashThrust(7);
         }},
        {"launchers",
         [&] {
             large.fireGrenades();
             large.fireMissiles();
             large.layMine();
         }},
        {"a missile dance",
         [&] {
             large.mSetMissileNum = 12;
             large.updateMissileDance();
         }},
        {"a vulcan burst",
         [&] {
             large.mSetValcanNum = 3;
             large.runSubAction2();
         }},
        {"weapon types and formations",
         [&] {
             large.isWeaponReady(200);
             large.setPillarFormation(0xFFFFFFFF);
         }},
        {"large actions past the list",
         [&] {
             large.mRno1 = 1;
             large.mRno2 = 99;
             large.modeHandler1();
         }},
        {"hit nodes past the table", [&] { large.damagePartHook(0xFFFFFFFF, 10, 0, 0); }},
        {"twin launchers, burst and laser",
         [&] {
             option.fireTwinLauncher(7);
             option.mBurstNum = 5;
             option.updateBurst();
             option.mIsLaserReq = 1;
             option.updateLaser();
         }},
        {"the beam", [&] { option.runSubAction1(); }},
        {"option actions past the list",
         [&] {
             option.mRno1 = 1;
             option.mRno2 = 99;
             option.modeHandler1();
         }},
        {"an arm side past two", [&] { option.setPartGroup(3, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
    // The checks after the loop read what the out-of-range calls left behind: the formation
    // request 0xFFFFFFFF ends as 7, and the thrust direction 7 is kept although it is past four.
    EXPECT_EQ(large.mOMPFormationNo, 7u);
    EXPECT_EQ(blade.mHoverEfcDir, 7);
    EXPECT_FALSE(blade.mIsLockOn);
    // Clears the units that the calls may have left in these two lines, unlinking each before it
    // is deleted.
    for (u32 line : {17u, 18u}) {
        while (cUnit* unit = sUnit::spInstance->getLine(line).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
    }
}

}  // namespace
