/*
 * Runs the move actions frame by frame and checks the motions, speeds, timers, flags and pad
 * vibration they produce. MoveHuman notes each motion start and passes it on to the real one, so
 * the tests see both the calls and the resulting layers. The helper request() already includes the
 * first frame of the action, and each further modeAction() is one more frame. In place of a real
 * flight or a long motion, the tests write the phase, the landing speed or the target by hand. A
 * started motion counts as ended by the next frame here, which is why single calls are enough to
 * move on.
 */
#include "WeaponTestSupport.h"
#include "uHuman.h"

#include <cmath>
#include <vector>

/// A soldier that records the motions it starts on layer 0 with their start frames.
class MoveHuman : public uHuman {
    ZE_CLASS(MoveHuman, uHuman)
public:
    struct Start {
        s32 mMotion;
        f32 mFrame;
        u32 mAttr;
    };
    // The start is noted before the base is called, so it is listed even if the base returns
    // false.
    bool startMotion(s32 motion, f32 interFrame, f32 startFrame, f32 speed, u32 attr) override {
        mStarts.push_back({motion, startFrame, attr});
        return uHuman::startMotion(motion, interFrame, startFrame, speed, attr);
    }
    // Gives -1 when nothing has been started, which differs from motion 0.
    s32 last() const { return mStarts.empty() ? -1 : mStarts.back().mMotion; }

    std::vector<Start> mStarts;
};
ZE_CLASS_DEFINE_EX(MoveHuman, uHuman, Unit, 0x01FB0000, 0)

class HumanMoveTest : public WeaponTest {
protected:
    MoveHuman* human(u8 control = uCharacter::ControlPlayer) {
        auto* unit = new MoveHuman;
        unit->mGroup = uCharacter::GroupHuman;
        unit->setControlStatus(control);
        unit->setState(cUnit::StateAlive);
        unit->mRno0 = uCharacter::RoutineUpdate;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, unit));
        return unit;
    }
    /// A human holding a gun of class `id` in slot 0, heavy when asked.
    MoveHuman* armed(u8 control, bool heavy, u8 id = 0x20) {
        MoveHuman* unit = human(control);
        TestGun* weapon = gun(id);
        if (heavy) {
            for (cWeaponParam& record : weapon->mTable)
                record.Status = cWeaponParam::StatusLarge;
            weapon->setParamTable(weapon->mTable);
        }
        unit->mpWp[0] = weapon;
        return unit;
    }
    static void request(MoveHuman* unit, u8 action, bool force = false) {
        if (force)
            unit->requestActionForce(uHuman::ModeMove, action);
        else
            unit->requestAction(uHuman::ModeMove, action);
        unit->applyActionRequest();
        // Calls the action's handler directly, without the mode dispatch. The handler has
        // therefore run once when this returns, and timers have already lost their first frame.
        unit->modeAction();
    }
};

// Each row is flown twice, once with a soft and once with a hard landing. The phases are checked
// in order: take-off if there is one, air, landing, end.
TEST_F(HumanMoveTest, eachJumpTakesOffFliesAndLandsByItsRow) {
    struct Vib {
        u16 mStart, mEnd, mTime;
    };
    const struct {
        const char* mName;
        u8 mAction;
        bool mIsHeavy;
        s32 mTakeOff;  // -1: starts in the air
        f32 mTakeOffFrame;
        s32 mAir;
        f32 mAirFrame;
        // Upward speed given to the jump when it enters the air; a fall starts with 0.
        f32 mUp;
        // Speed along the facing; 0 means the row sets none, and the earlier speed is then either
        // kept or stopped.
        f32 mForward;
        s32 mSoft;
        // A time of 0 means that no vibration is requested, as for both landings of the heavy jump
        // on the spot.
        Vib mSoftVib;
        s32 mHard;
        Vib mHardVib;
        u8 mCategory;
    } cases[] = {
        {"jump",
         3,
         false,
         18,
         6.0f,
         19,
         0.0f,
         32.0f,
         0.0f,
         20,
         {40000, 30000, 3},
         168,
         {60000, 50000, 8},
         11},
        {"jump move",
         4,
         false,
         16,
         6.0f,
         23,
         0.0f,
         30.0f,
         12.0f,
         24,
         {40000, 30000, 3},
         21,
         {60000, 50000, 8},
         11},
        {"heavy jump", 3, true, 227, 0.0f, 228, 0.0f, 25.0f, 0.0f, 229, {0, 0, 0}, 229, {0, 0, 0}, 1},
        {"heavy jump move",
         4,
         true,
         227,
         8.0f,
         228,
         0.0f,
         25.0f,
         16.0f,
         229,
         {40000, 30000, 3},
         21,
         {60000, 50000, 8},
         11},
        {"fall",
         10,
         false,
         -1,
         0.0f,
         19,
         20.0f,
         0.0f,
         0.0f,
         20,
         {40000, 30000, 5},
         21,
         {60000, 50000, 16},
         11},
        {"heavy fall",
         10,
         true,
         -1,
         0.0f,
         228,
         0.0f,
         0.0f,
         0.0f,
         229,
         {40000, 30000, 5},
         21,
         {60000, 50000, 16},
         11},
    };
    for (const auto& c : cases) {
        // The two values lie on either side of the limit of -40: -39 gives the soft landing, -41
        // the hard one.
        for (const f32 landing : {-39.0f, -41.0f}) {
            SCOPED_TRACE(testing::Message() << c.mName << " landing at " << landing);
            MoveHuman* soldier = armed(uCharacter::ControlEnemy, c.mIsHeavy);
            // A sideways speed from before the jump. It shows whether the action replaces it with
            // a forward speed, stops it or keeps it.
            soldier->mSpd = ZeVector3(3.0f, 0.0f, 0.0f);
            request(soldier, c.mAction);
            EXPECT_NE(soldier->mStatus & uHuman::kStatusBusy, 0u);
            EXPECT_EQ(soldier->mActionCategory, c.mCategory);
            // A fall has no take-off, so request() has already brought it into the air. The other
            // rows need one more frame to leave the stand phase.
            if (c.mTakeOff >= 0) {
                ASSERT_EQ(soldier->mStarts.size(), 1u);
                EXPECT_EQ(soldier->mStarts[0].mMotion, c.mTakeOff);
                EXPECT_EQ(soldier->mStarts[0].mFrame, c.mTakeOffFrame);
                EXPECT_EQ(soldier->mJump.mRno, u32(cJump::PhaseStand));
                soldier->modeAction();
                EXPECT_NE(soldier->mUCharFlag0 & uHuman::kFlag0Airborne, 0u);
            }
            ASSERT_FALSE(soldier->mStarts.empty());
            EXPECT_EQ(soldier->mStarts.back().mMotion, c.mAir);
            EXPECT_EQ(soldier->mStarts.back().mFrame, c.mAirFrame);
            EXPECT_EQ(soldier->mJump.mRno, u32(cJump::PhaseRise));
            EXPECT_EQ(soldier->mJump.mSpd, c.mUp);
            // A new unit faces along Z, so a forward speed shows up in z and the old sideways x
            // has to be gone.
            if (c.mForward != 0.0f) {
                EXPECT_NEAR(soldier->mSpd.z, c.mForward, 1e-5f) << "along the facing";
                EXPECT_NEAR(soldier->mSpd.x, 0.0f, 1e-5f);
            } else {
                // The condition groups as heavy and action 3 first, then the choice. The heavy
                // jump on the spot gives true and both falls give true through their -1, while the
                // plain jump has motion 18 and gives false, so its speed is stopped.
                const bool kept = c.mIsHeavy && c.mAction == 3 ? true : c.mTakeOff < 0;
                EXPECT_EQ(soldier->mSpd.x, kept ? 3.0f : 0.0f) << "kept or stopped";
            }
            // Cleared first, so a set bit must come from the next frame. The plain jumps and both
            // falls raise it; the two heavy jumps do not.
            soldier->mMomentFlag = 0;
            soldier->modeAction();
            EXPECT_EQ((soldier->mMomentFlag & uHuman::kMomentAirborne) != 0, !c.mIsHeavy || c.mTakeOff < 0)
                << "airborne this frame";
            // Puts the unit on the ground by hand. The landing handler reads mSpdOld to choose
            // between soft and hard, so both values have to be set before the next frame.
            soldier->mJump.mRno = cJump::PhaseGround;
            soldier->mJump.mSpdOld = landing;
            // Emptied so that a request found afterwards can only come from the landing.
            soldier->mPadRequest = {};
            soldier->modeAction();
            const bool soft = landing > -40.0f;
            EXPECT_EQ(soldier->last(), soft ? c.mSoft : c.mHard);
            const Vib& vib = soft ? c.mSoftVib : c.mHardVib;
            EXPECT_EQ(soldier->mPadRequest.mActive != 0, vib.mTime != 0);
            if (vib.mTime) {
                EXPECT_EQ(soldier->mPadRequest.mLevel, 1);
                EXPECT_EQ(soldier->mPadRequest.mStart, vib.mStart);
                EXPECT_EQ(soldier->mPadRequest.mEnd, vib.mEnd);
                EXPECT_EQ(soldier->mPadRequest.mTime, vib.mTime);
            }
            EXPECT_EQ(soldier->mUCharFlag0 & uHuman::kFlag0Airborne, 0u);
            EXPECT_EQ(soldier->mSpd, ZeVector3());
            // The landing motion has ended by this frame, which releases the busy bit.
            soldier->modeAction();
            EXPECT_EQ(soldier->mStatus & uHuman::kStatusBusy, 0u) << "the landing ended";
            soldier->kill();
        }
    }
}

TEST_F(HumanMoveTest, theJumpEffectsFollowTheWater) {
    // Being under water without being deep suppresses the effect, and 0 stands for none. The
    // deep-only landing skips that middle step: it keeps the dust in shallow water and changes to
    // the water effect once it is deep.
    const struct {
        const char* mName;
        bool mIsLanding;
        bool mIsDeepOnly;  // the heavy jump's landing
        bool mIsUnder;
        bool mIsDeep;
        u32 mEffect;
    } cases[] = {
        {"take-off out of water", false, false, false, false, 0x4000027},
        {"landing out of water", true, false, false, false, 0x4000028},
        {"take-off in shallow water", false, false, true, false, 0},
        {"landing in shallow water", true, false, true, false, 0},
        {"take-off in deep water", false, false, true, true, 0x4000117},
        {"landing in deep water", true, false, true, true, 0x4000118},
        {"heavy landing in shallow water raises dust", true, true, true, false, 0x4000028},
        {"heavy landing in deep water", true, true, true, true, 0x4000118},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uHuman::selectJumpEffect(c.mIsLanding, c.mIsDeepOnly, c.mIsUnder, c.mIsDeep), c.mEffect)
            << c.mName;
}

TEST_F(HumanMoveTest, aFallOnANewStageSwitchesTheStageCollisionOnAtItsLanding) {
    MoveHuman* soldier = armed(uCharacter::ControlEnemy, false);
    soldier->mStatus |= uHuman::kStatusExternalPose;
    // Sets up a unit placed by an outside pose, with its stage collision off and its adjusters
    // asleep. The request ends the pose at once, but the collision comes back only with the
    // landing.
    soldier->mUCharFlag1 &= ~uHuman::kFlag1StageCollision;
    soldier->mObjAdj.mSleep = soldier->mHit.mSleep = true;
    request(soldier, 10);
    EXPECT_EQ(soldier->mStatus & uHuman::kStatusExternalPose, 0u);
    soldier->mJump.mRno = cJump::PhaseGround;
    soldier->modeAction();
    EXPECT_NE(soldier->mUCharFlag1 & uHuman::kFlag1StageCollision, 0u);
    EXPECT_FALSE(soldier->mObjAdj.mSleep);
    EXPECT_TRUE(soldier->mFootAdjust);
}

TEST_F(HumanMoveTest, aRunTurnsAroundQuicklyOnlyWithinItsWindowAndNeverCrouching) {
    // The angle to this point is about 3.04 rad for a unit at the origin facing along Z. The small
    // positive x decides the side, and with it which of the mirrored motions is expected.
    const ZeVector3 behind(10.0f, 0.0f, -100.0f);  // more than 2.7 rad away, on the positive side
    const struct {
        const char* mName;
        u8 mControl;
        bool mIsCrouching;
        // The motion already on layer 0 when the run starts. A plain run, 8, leads to turn 45,
        // while 44 or 47 from the other side leads to 46.
        u16 mFrom;
        u32 mStatus;
        s32 mMotion;
        // Checked for the quick turns alone. Switching over from start motion 44 passes 4, the
        // other two turns pass 0.
        u32 mAttr;
    } cases[] = {
        {"fresh", uCharacter::ControlPlayer, false, 8, 0, 45, 0},
        {"from the other side's start", uCharacter::ControlPlayer, false, 44, 0, 46, 4},
        {"from the other side's turn", uCharacter::ControlPlayer, false, 47, 0, 46, 0},
        {"crouching: the back-right run", uCharacter::ControlPlayer, true, 8, 0, 266, 0},
        {"reloading: the front run", uCharacter::ControlPlayer, false, 8, uHuman::kStatusReloading, 8, 0},
        {"an enemy", uCharacter::ControlEnemy, false, 8, 0, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        MoveHuman* soldier = armed(c.mControl, false);
        soldier->mTargetPos = behind;
        soldier->mStatus |= c.mStatus | (c.mIsCrouching ? uHuman::kStatusCrouch : 0u);
        // Written before the request, because the handler reads the current motion in its first
        // frame to choose the turn.
        soldier->getMotion(0).mMotionNo = c.mFrom;
        request(soldier, 2);
        EXPECT_EQ(soldier->mActionCategory, 9);
        EXPECT_EQ(soldier->getMotion(0).mMotionNo, u16(c.mMotion));
        // Motions 44 to 47 are the quick turns. The rows expecting 266, 8 or 10 skip these checks.
        if (c.mMotion >= 44 && c.mMotion <= 47) {
            EXPECT_EQ(soldier->mStarts.back().mAttr, c.mAttr);
            EXPECT_EQ(soldier->mStatus & uHuman::kStatusBusy, 0u);
        }
        soldier->kill();
    }
    // With turn 45 already on the layer, the run must not start it a second time.
    MoveHuman* turning = armed(uCharacter::ControlPlayer, false);
    turning->mTargetPos = behind;
    turning->getMotion(0).mMotionNo = 45;
    request(turning, 2);
    EXPECT_TRUE(turning->mStarts.empty()) << "the turn already plays";
    EXPECT_EQ(turning->mStatus & uHuman::kStatusBusy, 0u) << "its motion has ended";

    MoveHuman* runner = armed(uCharacter::ControlPlayer, false);
    // The target is straight ahead, so no turn is due and only the timer is watched.
    runner->mTargetPos = ZeVector3(0.0f, 0.0f, 100.0f);
    request(runner, 2);
    // 29 is what remains after the frame inside request(). Nine more frames leave 20, and the
    // forced restart takes its own frame and leaves 19 instead of opening a new window.
    EXPECT_EQ(runner->mRunTurnTimer, 29.0f);
    for (int frame = 0; frame < 9; ++frame)
        runner->modeAction();
    EXPECT_EQ(runner->mRunTurnTimer, 20.0f);
    request(runner, 2, true);
    EXPECT_EQ(runner->mRunTurnTimer, 19.0f) << "a second run keeps the window";
    // These 19 frames bring the timer from 19 to 0, so the same target that gave a quick turn
    // above now gives the ordinary back-right run.
    for (int frame = 0; frame < 19; ++frame)
        runner->modeAction();
    runner->mTargetPos = behind;
    runner->modeAction();
    EXPECT_EQ(runner->getMotion(0).mMotionNo, 10) << "the window is closed: the back-right run";
    // Another action has to come between: running action 2 directly after itself would keep the
    // closed window.
    request(runner, 0);
    request(runner, 2);
    EXPECT_EQ(runner->mRunTurnTimer, 29.0f) << "a run after another action opens it again";

    MoveHuman* unarmed = human();
    // Set beforehand, so the check below shows that the run clears the bit even without a weapon.
    unarmed->mStatus |= uHuman::kStatusBusy;
    request(unarmed, 2);
    EXPECT_EQ(unarmed->mStatus & uHuman::kStatusBusy, 0u);
    EXPECT_EQ(unarmed->getMotion(0).mMotionNo, 0xFFFF) << "no weapon: nothing to play";
}

// The units carry no weapon, so these motions do not depend on a gun. Each action is busy after
// its first frame and free after its last.
TEST_F(HumanMoveTest, theOtherMoveActionsPlayTheirMotionsAndCategories) {
    const struct {
        const char* mName;
        u8 mAction;
        bool mIsCrouching;
        // Chooses the get-up motion: 0 gives 117 and 1 gives 116. The crouching row also uses 1
        // but expects 373, so crouching goes first.
        u8 mDownDir;
        ZeVector3 mTarget;
        s32 mMotion;
        s32 mCategory;  // -1: left as the change set it
        u32 mStatusOn;
        // Bits switched on before the request that have to be gone after it.
        u32 mStatusOff;
    } cases[] = {
        {"roll", 13, false, 0, ZeVector3(), 42, 11, 0, 0},
        {"get up on the back", 18, false, 0, ZeVector3(), 117, 8, 0, 0},
        {"get up on the front", 18, false, 1, ZeVector3(), 116, 8, 0, 0},
        {"get up crouching", 18, true, 1, ZeVector3(), 373, 8, 0, 0},
        {"quarter turn left", 17, false, 0, ZeVector3(-100.0f, 0.0f, 100.0f), 12, 4, 0, 0},
        {"quarter turn right", 17, false, 0, ZeVector3(100.0f, 0.0f, 100.0f), 13, 4, 0, 0},
        {"half turn", 17, false, 0, ZeVector3(10.0f, 0.0f, -100.0f), 15, 4, 0, 0},
        {"walk to", 19, false, 0, ZeVector3(0.0f, 0.0f, 500.0f), 4, 2, 0, 0},
        {"run to", 20, false, 0, ZeVector3(0.0f, 0.0f, 500.0f), 8, 9, 0, 0},
        {"run stop", 21, false, 0, ZeVector3(), 32, 1, 0, 0},
        {"pose A", 14, false, 0, ZeVector3(), 211, 15, uHuman::kStatusPose, 0},
        {"pose B", 15, false, 0, ZeVector3(), 213, 15, uHuman::kStatusPose, 0},
        {"pose leave", 16, false, 0, ZeVector3(), 216, 15, 0, uHuman::kStatusPose},
        {"one-shot A", 80, false, 0, ZeVector3(), 127, 3, 0, 0},
        {"one-shot B", 81, false, 0, ZeVector3(), 128, 12, 0, 0},
        {"landing", 45, false, 0, ZeVector3(), 24, 1, 0, uHuman::kStatusExternalPose},
        {"soft landing", 72, false, 0, ZeVector3(), 20, 1, 0, uHuman::kStatusExternalPose},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        MoveHuman* soldier = human(uCharacter::ControlEnemy);
        soldier->mStatus |= (c.mIsCrouching ? uHuman::kStatusCrouch : 0u) | c.mStatusOff;
        soldier->mDownDir = c.mDownDir;
        soldier->mTargetPos = c.mTarget;
        soldier->mSpd = ZeVector3(1.0f, 0.0f, 0.0f);
        request(soldier, c.mAction);
        // Anything but exactly one start is turned into -1 and fails, so a motion started twice in
        // the first frame is caught too.
        EXPECT_EQ(soldier->mStarts.size() == 1 ? soldier->mStarts[0].mMotion : -1, c.mMotion);
        EXPECT_EQ(soldier->mActionCategory, c.mCategory);
        EXPECT_NE(soldier->mStatus & uHuman::kStatusBusy, 0u);
        // The mask covers both sets, so the bits to gain must be there and the bits to lose must
        // be gone in one comparison.
        EXPECT_EQ(soldier->mStatus & (c.mStatusOn | c.mStatusOff), c.mStatusOn);
        // Actions 19 and 20 last as long as the target is far away: at 500 the unit stays busy, at
        // 90 it has arrived. The remaining actions end with their motion.
        if (c.mAction == 19 || c.mAction == 20) {
            soldier->modeAction();
            EXPECT_NE(soldier->mStatus & uHuman::kStatusBusy, 0u) << "busy while far";
            soldier->mTargetPos = ZeVector3(0.0f, 0.0f, 90.0f);
        }
        soldier->modeAction();
        EXPECT_EQ(soldier->mStatus & uHuman::kStatusBusy, 0u) << "not busy at the end";
        soldier->kill();
    }
}

TEST_F(HumanMoveTest, aRollIsInvincibleOnItsSequenceBitAndAGetUpForAtLeastThreeFrames) {
    MoveHuman* soldier = human(uCharacter::ControlEnemy);
    request(soldier, 13);
    soldier->mMotSeq[0] = 1u;
    soldier->getMotion(0).mMotionNo = 0xFFFE;  // still playing: stays in the roll
    soldier->modeAction();
    EXPECT_EQ(soldier->mMutekiTimer, 0.0f) << "the motion ended: invincibility gone";

    // A get-up gives an NPC 3 frames of invincibility and the down moment in its first frame. The
    // enemy below runs the same action and gets neither.
    MoveHuman* friendly = human(uCharacter::ControlNpc);
    request(friendly, 18);
    EXPECT_EQ(friendly->mMutekiTimer, 3.0f);
    EXPECT_NE(friendly->mMomentFlag & uHuman::kMomentDown, 0u);
    MoveHuman* enemy = human(uCharacter::ControlEnemy);
    request(enemy, 18);
    EXPECT_EQ(enemy->mMutekiTimer, 0.0f) << "an enemy gets no protection";
    EXPECT_EQ(enemy->mMomentFlag & uHuman::kMomentDown, 0u) << "nor the down moment without sequence bit 0";
}

// Only the target behind fills both timers. The two quarter turns differ in mTimer0 and leave
// mTimer1 at 0.
TEST_F(HumanMoveTest, theHalfTurnStoresItsOffsetInBothTimers) {
    const struct {
        ZeVector3 mTarget;
        s16 mTimer0;
        s16 mTimer1;
    } cases[] = {
        {ZeVector3(-100.0f, 0.0f, 100.0f), 1024, 0},
        {ZeVector3(100.0f, 0.0f, 100.0f), 3072, 0},
        {ZeVector3(10.0f, 0.0f, -100.0f), 2048, 2048},
    };
    for (const auto& c : cases) {
        MoveHuman* soldier = human(uCharacter::ControlEnemy);
        soldier->mUCharFlag0 |= uCharacter::Flag0Puppet;  // no turning, the timers only
        soldier->mTargetPos = c.mTarget;
        request(soldier, 17);
        EXPECT_EQ(soldier->mTimer0, c.mTimer0);
        EXPECT_EQ(soldier->mTimer1, c.mTimer1);
        soldier->kill();
    }
}

// The target straight ahead selects the front motions, 4 for walking and turning and 8 for
// running. Playing one through playMotion() has to fill the upper layers as well, which a bare
// start on layer 0 would not do.
TEST_F(HumanMoveTest, theFightersMotionRequestsRunTheSelectorsLayers) {
    MoveHuman* soldier = armed(uCharacter::ControlEnemy, false);
    soldier->mTargetPos = ZeVector3(0.0f, 0.0f, 100.0f);
    EXPECT_EQ(soldier->getStopMotion(), 0);
    EXPECT_EQ(soldier->getTurnMotion(), 4);
    soldier->playMotion(soldier->getWalkMotion(), 0, false);
    EXPECT_EQ(soldier->getMotion(0).mMotionNo, 4);
    EXPECT_NE(soldier->getMotion(1).mMotionNo, 0xFFFF) << "the aim layers, not a lone motion";
    soldier->playMotion(soldier->getRunMotion(), 0, false);
    EXPECT_EQ(soldier->getMotion(0).mMotionNo, 8);
    // A motion of -1 is a request to play nothing: the run stays on layer 0.
    soldier->playMotion(-1, 0, false);
    EXPECT_EQ(soldier->getMotion(0).mMotionNo, 8);
}
