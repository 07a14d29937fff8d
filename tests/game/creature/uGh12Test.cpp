/*
 * These tests drive the sentry by hand: they set its public fields, call one of its routines a
 * counted number of times, and compare the fields with the expected numbers. A case usually builds
 * a sentry of one kind, lets `initRoutine` set it up from its kind and `mUserWork` if needed, and
 * then steps it with `act` or a direct call. The fixture supplies what a sentry looks for around
 * it: a local player in slot 0 and stage collision. Shells, carriers and static tables outlive the
 * sentry that touched them, so the tests put these back before the next case counts or reads them.
 */
#include "uGh12.h"
#include "CollisionTestSupport.h"
#include "GharlRig.h"
#include "MotionBuilder.h"
#include "TestGharl.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "cPlayer.h"
#include "uCtrlCamera.h"
#include "uCtrlPlayer.h"
#include "uHuman.h"
#include "uRg03.h"
#include "uShellEffect02.h"
#include "uShellModelB3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A sentry of `kind` with nine hit nodes (8 the sight ray) and no resources.
std::unique_ptr<uGh12> sentry(u8 kind, u32 patrol = 0) {
    // `initRoutine` is not called here, so until a test calls it the sentry keeps its constructor
    // values, such as a shield flag that is on whatever the kind.
    auto unit = std::make_unique<uGh12>();
    unit->setState(cUnit::StateAlive);
    unit->mGroup = uCharacter::GroupCreature;
    unit->mId = 0x12;
    unit->mKind = kind;
    // `initRoutine` takes the patrol kind from this word, so it has to be written before that
    // call; 0 means no patrol.
    unit->mUserWork[3] = patrol;
    // A non-fatal check, because the fatal ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(unit->mHit.init(unit.get(), 9, true));
    // The tests address nodes by this index: 2 is the core, 4 to 7 are the shields and 8 is the
    // sight ray.
    for (u32 i = 0; i < 9; ++i) {
        cHitTree::Node* node = unit->mHit.addNode(
            i == uGh12::kSightNode ? cHitTree::Node::TypeRay : cHitTree::Node::TypeDamage, 0);
        // Nodes start switched on, so a shield node found off after `initRoutine` was switched off
        // by it.
        node->mEntry = true;
    }
    return unit;
}

/// The local player's human at `position`, with its controller, on slot 0.
class Gh12Test : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        mpControl = std::make_unique<uCtrlPlayer>();
        mpHuman = std::make_unique<uHuman>();
        ASSERT_TRUE(attachLocalPlayer(*mpControl, *mpHuman));
    }
    // The player leaves slot 0 before its objects die, so the slot is not left pointing at them,
    // and both objects go before the base class takes down what they were allocated from.
    void TearDown() override {
        detachLocalPlayer();
        dropStageMesh();
        mpHuman.reset();  // from the main object's heaps
        mpControl.reset();
        GharlResourceTest::TearDown();
    }
    // The wall is two quads in the same plane with opposite winding, so that it faces both ways
    // along z. It spans 10,000 units on a side, centred on the z axis.
    void addWall(f32 z) {
        SbcBuilder b;
        b.addQuad({-5000.0f, -5000.0f, z}, {-5000.0f, 5000.0f, z}, {5000.0f, 5000.0f, z},
                  {5000.0f, -5000.0f, z}, 0x100);
        b.addQuad({-5000.0f, -5000.0f, z}, {5000.0f, -5000.0f, z}, {5000.0f, 5000.0f, z},
                  {-5000.0f, 5000.0f, z}, 0x100);
        // Emptied first, so that the wall does not join a mesh left from before.
        mpMain->getCollision()->clearLists();
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    }
    // Runs `frames` steps of an action. The phase `mRno3` goes back to 0 only when the action
    // changes or `mRno1` is not 0, so repeated calls with the same action continue it: `act(unit,
    // 5)` followed by `act(unit, 5, 42)` is 43 steps of one spin. To restart the same action, a
    // caller has to reset the phase itself or take a new sentry.
    static void act(uGh12& unit, u8 action, u32 frames = 1) {
        if (unit.mRno2 != action || unit.mRno1 != 0) {
            unit.mRno1 = 0;
            unit.mRno2 = action;
            unit.mRno3 = 0;
        }
        for (u32 i = 0; i < frames; ++i)
            unit.modeAction();
    }

    // Reset by hand in `TearDown`, since members are otherwise destroyed with the fixture, after
    // the base `TearDown` has already run.
    std::unique_ptr<uHuman> mpHuman;
};

TEST(Gh12, theConstructionTakesTheRecordAndTheFieldsStartAsGiven) {
    // Marks left in the statics beforehand, so that the zeros read afterwards must come from the
    // constructor.
    uGh12::sThinkTable[2] = 5;
    uGh12::sThinkByte = 7;
    auto unit = std::make_unique<uGh12>();
    EXPECT_EQ(uGh12::sThinkTable[2], 0);
    EXPECT_EQ(uGh12::sThinkByte, 0);
    // With this flag set, the constructor leaves the static think table alone.
    uGh12::sIsKeepTable = 1;
    uGh12::sThinkTable[2] = 5;
    unit = std::make_unique<uGh12>();
    EXPECT_EQ(uGh12::sThinkTable[2], 5) << "kept";
    // Statics last beyond this test. With the flag left at 1, sentries built later would no longer
    // clear the table.
    uGh12::sIsKeepTable = 0;
    uGh12::sThinkTable[2] = 0;

    EXPECT_EQ(uGh12::sClassRecord.getId(), 0x03120000u);
    EXPECT_EQ(unit->mLifeMax, 1000.0f);
    EXPECT_EQ(unit->mEnergyMax, 200.0f);
    EXPECT_EQ(uGh12::sParam.mShrinkPointMax, 3000);
    EXPECT_EQ(unit->getBlendNum(), 2u);
    EXPECT_EQ(unit->mScrAdj.mRadius, 120.0f);
    EXPECT_EQ(unit->mSetWaitTimer, 30.0f);
    EXPECT_EQ(unit->mJump.mRno, cJump::PhaseOff) << "it hovers: no gravity, no ground probe";
    EXPECT_NE(unit->mUCharFlag0 & (1u << 30), 0u);
    EXPECT_TRUE(unit->mIsShield);
    EXPECT_TRUE(unit->mIsOpen);
    EXPECT_TRUE(unit->mHasPatrol);
    EXPECT_TRUE(unit->mIsInPlace);
    // -1 stands for an alert timer that is not running; it comes back to this value once a hit's
    // delay has run out.
    EXPECT_EQ(unit->mAlertTimer, -1.0f);
    EXPECT_EQ(unit->mHitElevation, -7.0f);
    EXPECT_EQ(unit->mSweepAngle, -7.0f);
    EXPECT_EQ(unit->mTurnStep, 70);
    // This is the starting angle of the formation circle; `formationStep` adds the slot's own
    // angle to it and moves it on.
    EXPECT_EQ(unit->mFormationAngle, 45.0f);
    EXPECT_EQ(unit->mSweepDir, 1);
    EXPECT_EQ(unit->getCarrierState(), 255) << "no carrier";
    // The raise goes into the unit's own copy of the parameters, which starts from the shared
    // `sParam` value of 3000 checked above.
    unit->raiseShrinkPoint();
    EXPECT_EQ(unit->mCharParam.mShrinkPointMax, 15000);
    EXPECT_EQ(unit->mCharParam.mDetectionRange, -1);
    // Runs to 9, one past the last node a sentry has, so that both ends of the shield range and an
    // index beyond the nodes are covered.
    for (u32 n = 0; n < 10; ++n)
        EXPECT_EQ(uGh12::isShieldNodeNo(n), n >= 4 && n <= 7) << n;
}

// The whole string is compared, so adding, renaming or reordering a property changes the result.
// The empty names between commas are entries too and count in the order.
TEST(Gh12, thePagesHoldTheRg41ParamPageThenTheSet) {
    const auto unit = std::make_unique<uGh12>();
    const std::string names = propertyNamesFrom(*unit, "uGh12");
    EXPECT_EQ(names,
              "uGh12,Rg41 Param,mIsShield,mIsOpen,mIsRader,mIsHitSight,mShellCnt,mThinkMode,mIsSightEfc,"
              "mPatrolKind,mPatrolDir,mPatrolCnt,mTargetPoint,mSightPos,mpCtrlChar,,mResMan,,");
}

TEST_F(Gh12Test, eachKindSetsItsGunItsShieldsItsBurstAndItsView) {
    const struct {
        u8 mKind;
        u32 mGunPart;  // the gun part left on, or 0
        bool mIsShield;
        // Number of frames a single shot request goes on firing.
        s8 mBurst;
    } cases[] = {{0, 18, true, 1},  {1, 16, true, 1},  {2, 17, true, 5},  {3, 18, false, 1},
                 {4, 16, false, 1}, {5, 17, false, 5}, {6, 18, false, 1}, {7, 16, false, 1},
                 {8, 17, false, 5}, {9, 18, false, 1}};
    for (const auto& c : cases) {
        auto unit = sentry(c.mKind);
        unit->initRoutine();
        EXPECT_EQ(unit->mIsShield, c.mIsShield) << int(c.mKind);
        for (u32 part : {16u, 17u, 18u})
            EXPECT_EQ(unit->isPartsDisp(part), part == c.mGunPart) << int(c.mKind) << " part " << part;
        for (u32 node = 4; node <= 7; ++node)
            EXPECT_EQ(unit->mHit.getNode(node)->mEntry, c.mIsShield) << int(c.mKind);
        EXPECT_EQ(unit->isPartsDisp(1) && unit->isPartsDisp(14), c.mIsShield) << int(c.mKind);
        // The first update takes up the request and spends one shot of the burst at once: kind 2
        // asks for 5 and shows 4 left, kind 0 asks for 1 and shows 0.
        unit->mShotReq = 1;
        unit->updateShots();
        EXPECT_EQ(unit->mShellCnt, c.mBurst - 1) << int(c.mKind);
        unit->updateShots();
        // For a burst of 5 the count is 3 here. The new request brings it back to 4, not to 8, so
        // requests do not add up.
        unit->mShotReq = 1;
        unit->updateShots();
        EXPECT_EQ(unit->mShellCnt, c.mBurst - 1) << "a request during a burst restarts it";
        // Kind 9 has its own view values and the others keep those of `sParam`. The view range
        // stands only because this sentry has no patrol list; with one it would be 0.
        const bool isWide = c.mKind == 9;
        EXPECT_EQ(unit->mCharParam.mViewRange, isWide ? 3000 : uGh12::sParam.mViewRange) << int(c.mKind);
        EXPECT_EQ(unit->mCharParam.mViewAngle, isWide ? 4096 : uGh12::sParam.mViewAngle);
        EXPECT_EQ(unit->mCharParam.mDetectionRange, isWide ? 1500 : uGh12::sParam.mDetectionRange);
        EXPECT_FALSE(unit->mHasPatrol) << "no patrol list";
    }
}

// The guns repeat with the kind modulo 3: kinds 0, 3, 6 and 9 fire an energy shell, 1, 4 and 7 a
// missile, and 2, 5 and 8 neither of these two types.
TEST_F(Gh12Test, eachGunFiresItsShellOncePerFrameOfTheBurstAndTheHiddenGunNone) {
    mpHuman->setPos(ZeVector3(0.0f, 500.0f, 3000.0f));
    const struct {
        u8 mKind;
        size_t mEnergy;
        size_t mMissiles;
    } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 0}, {3, 1, 0}, {4, 0, 1},
                 {5, 0, 0}, {6, 1, 0}, {7, 0, 1}, {8, 0, 0}, {9, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        auto unit = sentry(c.mKind);
        unit->mShotReq = 1;
        // Six updates are one more than the longest burst of 5, so the counter has to rest at 0
        // and not run below it.
        for (u32 frame = 0; frame < 6; ++frame)
            unit->updateShots();
        EXPECT_EQ(unit->mShellCnt, 0);
        const std::vector<uShellEffect02*> energy = unitsOf<uShellEffect02>();
        const std::vector<uShellModelB3*> missiles = unitsOf<uShellModelB3>();
        ASSERT_EQ(energy.size(), c.mEnergy);
        ASSERT_EQ(missiles.size(), c.mMissiles);
        for (const uShellEffect02* shell : energy)
            EXPECT_EQ(shell->mShellType, 27);
        for (const uShellModelB3* shell : missiles) {
            EXPECT_EQ(shell->mShellType, 3);
            // The aim point is compared with the player's position, not with the sentry, because
            // with a local player present the missile is aimed at that player. The height varies
            // from shot to shot, so a range is checked.
            const ZeVector3 lift = shell->mAimPos - mpHuman->getPos();
            EXPECT_GE(lift.y, 100.0f - 0.01f) << "the aim point is raised by 100-159";
            EXPECT_LE(lift.y, 159.0f + 0.01f);
            EXPECT_NEAR(lift.x, 0.0f, 0.01f);
            EXPECT_NEAR(lift.z, 0.0f, 0.5f);
        }
        // `unitsOf` finds live units by type, so a shell left here would be counted in the next
        // case. The loop runs over a copied list, which removing units does not disturb.
        for (uShellEffect02* shell : energy)
            remove(shell);
        for (uShellModelB3* shell : missiles)
            remove(shell);
    }
}

// Kind 1 fires a single missile per request, so `missiles[0]` is the shot just made. The status
// value is copied as it is, while the controlled bit depends just on its being other than 0.
TEST_F(Gh12Test, theMissileTakesTheSentrysControlStatusAndIsMarkedControlledForAnyNonZeroStatus) {
    mpHuman->setPos(ZeVector3(0.0f, 500.0f, 3000.0f));
    for (u8 status : {uCharacter::ControlNone, uCharacter::ControlPlayer, uCharacter::ControlEnemy,
                      uCharacter::ControlObject}) {
        SCOPED_TRACE(int(status));
        auto unit = sentry(1);
        unit->mControlStatus = status;
        unit->mShotReq = 1;
        unit->updateShots();
        const std::vector<uShellModelB3*> missiles = unitsOf<uShellModelB3>();
        ASSERT_EQ(missiles.size(), 1u);
        EXPECT_EQ(missiles[0]->mControlStatus, status);
        EXPECT_EQ((missiles[0]->mStatus & uCharacter::StatusControlled) != 0, status != 0);
        remove(missiles[0]);
    }
}

TEST_F(Gh12Test, withoutTheLocalUnitTheShotGoesAheadAndTheCarriedShotAimsBelow) {
    auto unit = sentry(1);
    unit->setPos(ZeVector3(0.0f, 2000.0f, 0.0f));
    const struct {
        const char* mName;
        bool mIsPlayer;
        u8 mAction;
    } cases[] = {{"no local unit", false, 0}, {"carried", true, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // With no controller in slot 0 there is no local unit to aim at. The order of the cases
        // matters: the last one has a player and so leaves the controller back in its slot.
        cPlayer::getSlot(0)->mpCtrlPl = c.mIsPlayer ? mpControl.get() : nullptr;
        unit->mRno1 = 0;
        // Action 12 is the carried state. Its shot is aimed relative to the sentry even though a
        // player is present.
        unit->mRno2 = c.mAction;
        unit->mShotReq = 1;
        unit->updateShots();
        const std::vector<uShellModelB3*> missiles = unitsOf<uShellModelB3>();
        ASSERT_EQ(missiles.size(), 1u);
        const ZeVector3 aim = missiles[0]->mAimPos - unit->getPos();
        EXPECT_NEAR(aim.x, 0.0f, 0.01f);
        if (c.mAction == 12) {
            // Carried, the sentry shoots steeply down: 1000 below itself and 150 to 849 ahead,
            // where a free sentry without a target aims 1000 straight ahead at its own height.
            EXPECT_NEAR(aim.y, -1000.0f, 0.01f);
            EXPECT_GE(aim.z, 150.0f);
            EXPECT_LE(aim.z, 849.0f);
        } else {
            EXPECT_NEAR(aim.y, 0.0f, 0.01f);
            EXPECT_NEAR(aim.z, 1000.0f, 0.01f);
        }
        remove(missiles[0]);
    }
}

// Actions 10 and 11 pick their motion by the gun, so they appear with several kinds: action 11
// plays 51 for kinds 0 and 9, 50 for kind 4 and 49 for kind 8.
TEST_F(Gh12Test, theShortActionsSetTheShieldsTheTurnAndTheirMotions) {
    const struct {
        u8 mAction, mKind;
        u16 mMotion;
        bool mIsOpen, mIsTurn, mIsBusy;
    } cases[] = {
        {7, 0, 10, false, true, true},   {8, 0, 13, false, true, true},   {9, 0, 48, true, false, true},
        {13, 0, 52, false, false, true}, {10, 0, 50, true, true, true},   {10, 5, 49, true, true, true},
        {11, 0, 51, true, false, false}, {11, 4, 50, true, false, false}, {11, 8, 49, true, false, false},
        {11, 9, 51, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mAction) + " kind " + std::to_string(c.mKind));
        auto unit = sentry(c.mKind);
        // Starts as the opposite of the expected value, so a match shows that the action wrote the
        // flag.
        unit->mIsOpen = !c.mIsOpen;
        unit->mIsTurnToPlayer = true;
        act(*unit, c.mAction);
        EXPECT_TRUE(unit->isPlaying(c.mMotion));
        EXPECT_EQ(unit->mIsOpen, c.mIsOpen);
        EXPECT_EQ(unit->mIsTurnToPlayer, c.mIsTurn);
        EXPECT_EQ((unit->mStatus & uGharl::kStatusBusy) != 0, c.mIsBusy);
        if (c.mAction == 10) {
            EXPECT_EQ(unit->mTurnStep, 25);
        }
        // Action 11 is left out because it is never busy, and action 10 because it does not take
        // part in this check of ending with the motion.
        if (c.mAction != 10 && c.mIsBusy) {
            act(*unit, c.mAction);
            EXPECT_FALSE(unit->mIsActionDone) << "until the motion ends";
            // These sentries have no motion resources that could play to an end, so the end state
            // is set directly. The next `act` continues the same action and reacts to it.
            unit->getMotion(0).mState = uModel::Motion::StateEndNear;
            act(*unit, c.mAction);
            EXPECT_TRUE(unit->mIsActionDone);
            EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        }
    }
}

TEST_F(Gh12Test, theIdleSpinAndHeightAdjustEndByTheirOwnMeasures) {
    {
        SCOPED_TRACE("idle: five frames, the open or closed pose");
        for (const bool isOpen : {false, true}) {
            auto unit = sentry(0);
            unit->mIsOpen = isOpen;
            act(*unit, 0);
            EXPECT_TRUE(unit->isPlaying(isOpen ? 1 : 0));
            // The first call starts the pose and five more count it down: after 1 + 4 calls the
            // action is still running, and the sixth ends it.
            act(*unit, 0, 4);
            EXPECT_FALSE(unit->mIsActionDone);
            act(*unit, 0);
            EXPECT_TRUE(unit->mIsActionDone);
        }
    }
    {
        SCOPED_TRACE("spin: 15 units a frame, busy for 45 frames, turning on while the action lasts");
        auto unit = sentry(0);
        // Yaw from the forward axis, row 2 of the matrix. The whole spin measured here covers
        // about 61 degrees, so the angle does not wrap at 180 and plain differences hold.
        const auto yaw = [&unit] {
            const ZeVector3 f = quatToMatrix(unit->getQuat()).row(2);
            return std::atan2(f.x, f.z);
        };
        act(*unit, 5);
        const f32 before = yaw();
        act(*unit, 5);
        // A full turn is 4096 units, so 15 units are about 1.32 degrees or 0.023 radians. The
        // absolute value leaves the direction of the spin open.
        EXPECT_NEAR(std::fabs(yaw() - before), 15.0f * 2.0f * 3.14159265f / 4096.0f, 1e-4f);
        // With the two calls before, this makes 44 steps, the last busy one; the next call is the
        // 45th and clears the flag.
        act(*unit, 5, 42);
        EXPECT_TRUE(unit->mStatus & uGharl::kStatusBusy);
        act(*unit, 5);
        EXPECT_FALSE(unit->mStatus & uGharl::kStatusBusy);
        EXPECT_TRUE(unit->mIsActionDone);
        const f32 afterBusy = yaw();
        act(*unit, 5);
        EXPECT_NEAR(std::fabs(yaw() - afterBusy), 15.0f * 2.0f * 3.14159265f / 4096.0f, 1e-4f);
    }
    {
        SCOPED_TRACE("height adjust toward 300 above the target");
        TestGharl target;
        auto unit = sentry(0);
        unit->mpTarget = &target;
        unit->mTargetPos = ZeVector3(0.0f, 1000.0f, 0.0f);
        act(*unit, 6);
        EXPECT_TRUE(unit->isPlaying(8));
        EXPECT_EQ(unit->mTurnStep, 40);
        act(*unit, 6);
        EXPECT_EQ(unit->mSpd.y, 5.0f) << "capped";
        // The goal is 1000 + 300 = 1300. At 1280 the sentry is still 20 short, and the step
        // already counts as arrived and clears the speed.
        unit->setPos(ZeVector3(0.0f, 1280.0f, 0.0f));
        act(*unit, 6);
        EXPECT_TRUE(unit->mIsActionDone) << "within two";
        EXPECT_EQ(unit->mSpd, ZeVector3());
        auto alone = sentry(0);
        act(*alone, 6);
        act(*alone, 6);
        EXPECT_TRUE(alone->mIsActionDone) << "no target";
    }
}

TEST_F(Gh12Test, theWatchAlertAndLookActionsEndOnTheirConditions) {
    {
        SCOPED_TRACE("open watch until its timer runs out");
        auto unit = sentry(0);
        // The timer runs from the first call on: 3.0 survives two steps and the third ends the
        // action.
        unit->mOpenTimer = 3.0f;
        act(*unit, 1);
        EXPECT_TRUE(unit->mIsTurnToPlayer);
        EXPECT_EQ(unit->mTurnStep, 120);
        act(*unit, 1, 1);
        EXPECT_FALSE(unit->mIsActionDone);
        act(*unit, 1);
        EXPECT_TRUE(unit->mIsActionDone);
        EXPECT_FALSE(unit->mIsTurnToPlayer);
    }
    {
        SCOPED_TRACE("alert turn until facing");
        auto unit = sentry(0);
        // Set by hand, because `act` runs just the action and the action reads this flag without
        // working it out.
        unit->mIsFacingPlayer = false;
        act(*unit, 21, 3);
        EXPECT_TRUE(unit->mIsLockOn && unit->mIsTurnToPlayer);
        EXPECT_FALSE(unit->mIsActionDone);
        unit->mIsFacingPlayer = true;
        act(*unit, 21);
        EXPECT_TRUE(unit->mIsActionDone);
        EXPECT_EQ(unit->mTurnStep, 40);
    }
    {
        SCOPED_TRACE("look at the hit source, at once when passive");
        for (const u8 mode : {0, 133}) {
            auto unit = sentry(0);
            unit->mThinkMode = mode;
            // The source lies 1000 to the side and 1000 up from a sentry at the origin, which
            // gives an elevation of 45 degrees and a quarter turn to make.
            unit->mHitSourcePos = ZeVector3(-1000.0f, 1000.0f, 0.0f);
            unit->mDamageRemain = 5.0f;
            act(*unit, 22);
            EXPECT_EQ(unit->mHitLookTimer, 250.0f);
            EXPECT_NEAR(unit->mHitElevation, 45.0f, 1e-3f);
            // In mode 133 the first step already ends the action, though the look timer and the
            // elevation are still recorded. In mode 0 the sentry has to turn first.
            EXPECT_EQ(unit->mIsActionDone, mode == 133) << int(mode);
            act(*unit, 22, 60);
            EXPECT_TRUE(unit->mIsActionDone) << "faces it in the end";
            EXPECT_EQ(unit->mDamageRemain, 0.0f);
        }
    }
    {
        SCOPED_TRACE("look home, at once when locked on");
        for (const bool isLocked : {false, true}) {
            auto unit = sentry(0);
            unit->mIsLockOn = isLocked;
            // Home is straight behind the starting direction of +z, the longest turn possible. A
            // forward z below -0.99 means it ends within about 8 degrees of home.
            unit->mHomeDir = ZeVector3(0.0f, 0.0f, -1.0f);
            unit->mTurnStep = 100;
            act(*unit, 23);
            EXPECT_EQ(unit->mIsActionDone, isLocked);
            act(*unit, 23, 40);
            EXPECT_TRUE(unit->mIsActionDone);
            if (!isLocked) {
                EXPECT_LT(quatToMatrix(unit->getQuat()).row(2).z, -0.99f) << "turned home";
            }
        }
    }
}

TEST_F(Gh12Test, thePatrolKindBeyondThirtyIsNoPatrolAndAListTurnsTheViewOff) {
    const struct {
        u32 mWork;
        u8 mKind;
        // The boundary is between 30, the last list, and 31. 1000 does not fit a byte and would be
        // cut to 232, but it has to end as kind 0 as well.
        bool mHasPatrol;
    } cases[] = {{0, 0, false},  {1, 1, true},   {30, 30, true},
                 {31, 0, false}, {99, 0, false}, {1000, 0, false}};
    for (const auto& c : cases) {
        auto unit = sentry(0, c.mWork);
        // Stored in an unsigned word, where -12 becomes 4294967284. The sweep centre is right only
        // if the word is read back as signed.
        unit->mUserWork[4] = u32(-12);
        unit->initRoutine();
        EXPECT_EQ(unit->mPatrolKind, c.mKind) << c.mWork;
        EXPECT_EQ(unit->mHasPatrol, c.mHasPatrol) << c.mWork;
        EXPECT_EQ(unit->mCharParam.mViewRange == 0, c.mHasPatrol) << c.mWork;
        EXPECT_EQ(unit->mSweepCenter, -12.0f);
        // The helper never writes this word, so 60 is the default that `initRoutine` fills in; the
        // ratio follows from it as 60 / 75 = 0.8.
        EXPECT_EQ(unit->mUserWork[5], 60u);
        EXPECT_FLOAT_EQ(unit->mWorkRatio, 60.0f / 75.0f);
    }
}

TEST_F(Gh12Test, theSweepTurnsAtHalfItsWidthAndHoldsForTheFixedSight) {
    auto unit = sentry(0);
    f32 lowest = 0.0f, highest = 0.0f;
    u32 turns = 0;
    for (u32 i = 0; i < 40; ++i) {
        // Kept from before the step, so that a change of direction within the step can be counted.
        const s8 dir = unit->mSweepDir;
        unit->sweepSight(60.0f, 7.0f);
        turns += dir != unit->mSweepDir ? 1 : 0;
        lowest = std::min(lowest, unit->mSweepOffset);
        highest = std::max(highest, unit->mSweepOffset);
    }
    // Half of the width of 60 on either side. The comparison is exact, so the offset stops on the
    // limit and does not overshoot before turning.
    EXPECT_EQ(highest, 30.0f);
    EXPECT_EQ(lowest, -30.0f);
    EXPECT_GE(turns, 4u);
    // This value of the word means a fixed sight: a single step puts the offset back to 0,
    // wherever the sweep stood. A lock-on takes precedence over it.
    unit->mUserWork[5] = 1000;
    unit->sweepSight(60.0f, 7.0f);
    EXPECT_EQ(unit->mSweepOffset, 0.0f);
    unit->mIsLockOn = true;
    unit->sweepSight(60.0f, 7.0f);
    EXPECT_NE(unit->mSweepOffset, 0.0f) << "a lock-on sweeps on";
}

TEST_F(Gh12Test, theSightRayLocksOnTheLocalCharacterAndTheShieldsFilterTheDamage) {
    auto unit = sentry(0);
    unit->initRoutine();
    unit->mSweepAngle = -7.0f;
    // The sight is shown in modes 131 and 132 only, so the mode has to be set before the update.
    unit->mThinkMode = 131;
    unit->updateSight();
    EXPECT_TRUE(unit->mIsSightEfc);
    const cHitTree::Node* ray = unit->mHit.getNode(uGh12::kSightNode);
    EXPECT_TRUE(ray->mEntry);
    EXPECT_FLOAT_EQ(ray->mRadius, 7.0f);
    const ZeVector3 dir = normalize(unit->mSightPos[1] - unit->mSightPos[0]);
    EXPECT_NEAR(std::asin(dir.y) * kDegreesPerRadian, -6.0f, 1e-3f) << "one degree toward the centre of 0";
    EXPECT_EQ(unit->getLaserEndPos(), unit->mSightPos[1]) << "nothing met";

    // Stands in for the collision pass: a contact record whose struck node belongs to the local
    // human, with the contact at z = 900. The update must then report the player and end the laser
    // there, not at the far end of the ray.
    cHitTree::Node body;
    body.mpUnit = mpHuman.get();
    cAtckParam* record = unit->mHit.getNode(uGh12::kSightNode)->getAtckParam();
    ASSERT_NE(record, nullptr);
    record->mpDmgNode = &body;
    record->mPos = ZeVector3(0.0f, 0.0f, 900.0f);
    // The record is filled in before this flag, which tells the next update that the ray met
    // something.
    unit->mHit.getNode(uGh12::kSightNode)->mResult = true;
    unit->updateSight();
    EXPECT_TRUE(unit->mIsSightOnPlayer);
    EXPECT_EQ(unit->getLaserEndPos(), ZeVector3(0.0f, 0.0f, 900.0f));
    unit->mThinkMode = 0;
    unit->updateSight();
    EXPECT_FALSE(unit->mIsSightEfc) << "outside modes 131 and 132";

    cAtckParam attack;
    attack.mStart = ZeVector3(0.0f, 0.0f, 1000.0f);  // in front
    const struct {
        u64 mAttribute;
        bool mIsOpen;
        bool mIsBehind;
        u32 mNode;
        // Open, a shield node takes the hit unless bit 0x4 is set, and node 2 takes it in full.
        // Closed, hits from the front do nothing even with 0x4, as 0x44 on node 5 shows, while the
        // same attribute from behind does its 100.
        s32 mDamage;
    } cases[] = {{0x0, true, false, 4, 0},   {0x0, true, false, 2, 100},  {0x4, true, false, 4, 100},
                 {0x40, false, false, 2, 0}, {0x44, false, true, 4, 100}, {0x44, false, false, 5, 0}};
    for (const auto& c : cases) {
        unit->mIsOpen = c.mIsOpen;
        attack.mParam.Attribute = c.mAttribute;
        // The sentry stands at the origin facing +z, so the sign of z alone decides between front
        // and behind.
        attack.mStart = ZeVector3(0.0f, 0.0f, c.mIsBehind ? -1000.0f : 1000.0f);
        EXPECT_EQ(unit->filterDamageByNode(100, c.mNode, attack), c.mDamage)
            << c.mAttribute << " open " << c.mIsOpen << " node " << c.mNode;
    }
    auto unshielded = sentry(3);
    EXPECT_EQ(unshielded->filterDamageByNode(100, 4, attack), 100) << "kinds from 3 take full damage";
}

// The attacker counts as the local player because `SetUp` attached it to slot 0. Its hit starts a
// delay, not the alert itself.
TEST_F(Gh12Test, aHitByTheLocalPlayerRaisesTheAlertAfterTenFramesUnlessPassive) {
    for (u8 mode : {0, 133}) {
        auto unit = sentry(0);
        unit->mThinkMode = mode;
        unit->notifyHitDirection(nullptr, mpHuman.get());
        for (u32 frame = 1; frame <= 10; ++frame) {
            // Checked before the step, so frame 10 still looks at nine steps; the tenth raises the
            // flag and puts the timer back to -1. In mode 133 the timer ends the same way but the
            // flag stays down.
            EXPECT_FALSE(unit->mIsAttackedByPlayer) << int(mode) << " frame " << frame;
            unit->updateSentryTimers();
        }
        EXPECT_EQ(unit->mIsAttackedByPlayer, mode == 0) << int(mode);
        EXPECT_EQ(unit->mAlertTimer, -1.0f);
    }
    auto unit = sentry(0);
    auto enemy = std::make_unique<uHuman>();
    enemy->mControlStatus = uCharacter::ControlEnemy;
    unit->notifyHitDirection(nullptr, enemy.get());
    // Still -1, so the timer was never started for a unit that is not the local player's.
    EXPECT_EQ(unit->mAlertTimer, -1.0f) << "another's hit";
}

TEST_F(Gh12Test, theCharactersTimerStepCountsItsOwnTimersAndLeavesTheSentrysToItsUpdate) {
    auto unit = sentry(0);
    unit->mMutekiTimer = 5.0f;
    unit->mDamageRemain = 5.0f;
    unit->mHitLookTimer = 250.0f;
    unit->mAlertTimer = 10.0f;
    // The step is called through the base type to show what the character part alone counts. If it
    // stepped the sentry's timers too, they would run twice a frame.
    uCharacter& character = *unit;
    character.updateTimers();
    EXPECT_EQ(unit->mMutekiTimer, 4.0f);
    EXPECT_EQ(unit->mDamageRemain, 4.0f);
    EXPECT_EQ(unit->mHitLookTimer, 250.0f) << "the sentry's own timers step once a frame, in its update";
    EXPECT_EQ(unit->mAlertTimer, 10.0f);
    unit->updateSentryTimers();
    EXPECT_EQ(unit->mHitLookTimer, 249.0f);
    EXPECT_EQ(unit->mAlertTimer, 9.0f);
}

TEST_F(Gh12Test, theDeathFallsEightyFiveUnitsInEightyFiveFramesThenEnds) {
    auto unit = sentry(0);
    unit->setPos(ZeVector3(0.0f, 1000.0f, 0.0f));
    // Major state 4 with action 28 is the death; the handler is called directly, without `act`,
    // which would put the major state back to 0.
    unit->mRno1 = 4;
    unit->mRno2 = 28;
    // One unit down per frame: 84 steps must not end it, and the 85th reaches 1000 - 85 = 915 and
    // hands over to the die routine.
    for (u32 frame = 0; frame < 84; ++frame)
        unit->modeHandler4();
    EXPECT_NE(unit->mRno0, uCharacter::RoutineDie);
    unit->modeHandler4();
    EXPECT_NEAR(unit->getPos().y, 915.0f, 1e-3f);
    EXPECT_EQ(unit->mRno0, uCharacter::RoutineDie);
}

TEST_F(Gh12Test, thePatrolStepsFlipAtTheEndsAndTheNearestPointWinsFirst) {
    auto unit = sentry(0);
    unit->mPatrolKind = 0;  // one point
    unit->nextPatrolPoint();
    EXPECT_EQ(unit->mPatrolCnt, 0);
    EXPECT_EQ(unit->mPatrolDir, 0) << "flipped, then back to 0 going forward";

    unit->mPatrolKind = 12;  // three points
    const struct {
        s8 mCnt;
        u8 mDir;
    } walk[] = {{1, 0}, {2, 0}, {1, 1}, {0, 0}, {1, 0}};
    for (const auto& w : walk) {
        unit->nextPatrolPoint();
        EXPECT_EQ(unit->mPatrolCnt, w.mCnt);
        EXPECT_EQ(unit->mPatrolDir, w.mDir);
    }
    // The walk ends on point 1, so this is the second point of list 12. Changing the walk above
    // changes the expected target.
    unit->setPatrolTarget();
    EXPECT_EQ(unit->mTargetPoint, ZeVector3(-41634.0f, -14101.0f, 138958.0f));

    // At equal distance the earlier point wins, even though the search starts with the later one
    // as the current point.
    unit->mPatrolKind = 3;  // two equal points
    unit->mPatrolCnt = 1;
    unit->findNearestPatrolPoint();
    EXPECT_EQ(unit->mPatrolCnt, 0);
    unit->mPatrolKind = 1;
    unit->setPos(ZeVector3(-480.0f, 500.0f, -490.0f));
    unit->findNearestPatrolPoint();
    EXPECT_EQ(unit->mPatrolCnt, 4);
    EXPECT_EQ(uGh12::sPatrolList[30][1].mX, -48000);
    EXPECT_EQ(uGh12::sPatrolList[30][2].mLook, -1);
}

TEST_F(Gh12Test, aBlockedTravelIsDoneEveryFrameWithoutMoving) {
    // The wall at z = 400 stands between the sentry at the origin and its target at z = 3000.
    addWall(400.0f);
    auto unit = sentry(0);
    unit->mTargetPos = ZeVector3(0.0f, 0.0f, 3000.0f);
    for (u32 frame = 0; frame < 3; ++frame) {
        // Cleared each time, so that every pass shows the action reporting done anew. The phase
        // stays 0, so the path is tested again on the next step and the travel can start as soon
        // as the way is free.
        unit->mIsActionDone = false;
        act(*unit, 3);
        EXPECT_TRUE(unit->mIsActionDone) << frame;
        EXPECT_EQ(unit->mRno3, 0);
        EXPECT_EQ(unit->mSpd, ZeVector3());
    }
    mpMain->getCollision()->clearLists();
    unit->mIsActionDone = false;
    act(*unit, 3);
    EXPECT_FALSE(unit->mIsActionDone) << "a free path starts the travel";
    EXPECT_GE(unit->mRno3, 1);
}

TEST_F(Gh12Test, aRouteStepMovingLessThanAFifthOfItsSpeedGivesUpAfterThirtyFrames) {
    auto fresh = sentry(0);
    // Phase 1 is the travel under way and phase 3 the one given up. `moveToward` is called without
    // `act`, so the phase has to be set here.
    fresh->mRno3 = 1;
    fresh->moveToward(ZeVector3(0.0f, 0.0f, 1000.0f), true, false);
    EXPECT_EQ(fresh->mRno3, 3) << "the first stuck frame of a new sentry gives up";
    EXPECT_EQ(fresh->mStuckTimer, 30.0f);

    // The travel speed is 10, so the limit is 2 units a frame: 1.0 and 1.9 fall below it and count
    // as stuck, 2.5 does not.
    const struct {
        f32 mStep;
        bool mIsGivenUp;
    } cases[] = {{1.0f, true}, {1.9f, true}, {2.5f, false}};
    for (const auto& c : cases) {
        auto unit = sentry(0);
        // Started full, unlike in the fresh sentry above, so that the whole delay of 30 frames can
        // be counted.
        unit->mStuckTimer = 30.0f;
        unit->mRno3 = 1;
        u32 frames = 0;
        // Forty frames are more than the delay, so a sentry still travelling at the end was not
        // stuck. At 2.5 a frame it has covered just 100 of the 1000 units and has not arrived
        // either.
        for (; frames < 40 && unit->mRno3 != 3; ++frames) {
            unit->moveToward(ZeVector3(0.0f, 0.0f, 1000.0f), true, false);
            EXPECT_EQ(length(unit->mSpd), unit->mRno3 == 3 ? 0.0f : 10.0f);
            // The test moves the sentry itself, since `moveToward` sets a speed but nothing here
            // applies it. The difference between the two is what makes it look stuck.
            unit->setPos(unit->getPos() + ZeVector3(0.0f, 0.0f, c.mStep));
        }
        EXPECT_EQ(unit->mRno3 == 3, c.mIsGivenUp) << c.mStep;
        if (c.mIsGivenUp) {
            EXPECT_EQ(frames, 30u) << c.mStep;
        }
    }
}

TEST_F(Gh12Test, theFormationSlotsCircleTheCarrierOrTakeItsAnchor) {
    auto carrier = std::make_unique<uRg13>();
    carrier->setState(cUnit::StateAlive);
    carrier->setPos(ZeVector3(1000.0f, 0.0f, 2000.0f));
    auto unit = sentry(6);
    unit->mpCtrlChar = carrier.get();
    // This word is the slot number, with 90 degrees between slots. It also selects the entry in
    // the carrier's arrival list.
    unit->mUserWork[2] = 1;
    unit->formationStep();
    // Slot 1 lies at 45 + 90 = 135 degrees on a circle of 500, 660 above the carrier: about
    // (1353.6, 660, 1646.4). The angle moves on by one degree after it is used, hence 46 below.
    const f32 yaw = (45.0f + 90.0f) / kDegreesPerRadian;
    const ZeVector3 slot =
        carrier->getPos() + ZeVector3(std::sin(yaw) * 500.0f, 660.0f, std::cos(yaw) * 500.0f);
    EXPECT_NEAR(length(unit->mTargetPoint - slot), 0.0f, 0.05f);
    EXPECT_EQ(unit->mFormationAngle, 46.0f);
    EXPECT_FLOAT_EQ(length(unit->mSpd), 60.0f) << "capped";

    // In this mode the slot comes from the carrier's stage index, not from its position. The
    // offset of 390 along x is added for index 0 and subtracted for index 3.
    unit->mFormationMode = 3;
    const struct {
        u8 mIndex;
        ZeVector3 mSlot;
    } anchors[] = {{0, {-56185.0f + 390.0f, -11251.0f, 138230.0f}},
                   {3, {-52575.0f - 390.0f, -11251.0f, 144515.0f}}};
    for (const auto& a : anchors) {
        carrier->mStageIndex = a.mIndex;
        unit->formationStep();
        EXPECT_EQ(unit->mTargetPoint, a.mSlot) << int(a.mIndex);
    }
    // The carrier still has index 3 from the loop, so the sentry is put exactly on its slot and
    // reports the arrival to the carrier as well as in its own flag.
    unit->setPos(anchors[1].mSlot);
    unit->formationStep();
    EXPECT_TRUE(unit->mIsAtSlot);
    EXPECT_EQ(carrier->mSlotArrival[1], 1);
}

TEST_F(Gh12Test, theCarriedDropWaitsForTheFlagThenFliesAlongZ) {
    // One index from either half: below 2 the drop flies toward +z, from 2 on toward -z.
    for (u8 index : {0, 2}) {
        auto carrier = std::make_unique<uRg13>();
        carrier->setState(cUnit::StateAlive);
        carrier->mStageIndex = index;
        auto unit = sentry(6);
        unit->mpCtrlChar = carrier.get();
        unit->mIsCarryHold = true;
        unit->setPos(ZeVector3(0.0f, 0.0f, 141000.0f));
        unit->mRno2 = 12;
        for (u32 frame = 0; frame < 200; ++frame)
            unit->modeAction();
        EXPECT_EQ(unit->mRno3, 1) << "no drop flag";
        // The carrier gives the signal. Until then the sentry waits in phase 1, however many
        // frames pass.
        carrier->mIsSentryDrop = 1;
        for (u32 frame = 0; frame < 92; ++frame)
            unit->modeAction();
        EXPECT_FALSE(unit->mIsInPlace);
        const f32 sign = index < 2 ? 1.0f : -1.0f;
        EXPECT_EQ(unit->mSpd, ZeVector3(0.0f, 0.0f, 35.0f * sign));
        // Just past the end of the run from 141000, on the side it flies to. Reaching it stops the
        // sentry, ends the hold and takes back the carrier's flag, so one flag serves one drop.
        unit->setPos(ZeVector3(0.0f, 0.0f, index < 2 ? 144001.0f : 138999.0f));
        unit->modeAction();
        EXPECT_EQ(unit->mSpd, ZeVector3());
        EXPECT_TRUE(unit->mIsInPlace);
        EXPECT_FALSE(unit->mIsCarryHold);
        EXPECT_EQ(carrier->mIsSentryDrop, 0);
        EXPECT_TRUE(unit->mIsActionDone);
    }
}

TEST_F(Gh12Test, theFormationKindsFollowTheFirstLiveCarrierAndItsReleaseMakesThemKindSeven) {
    // The group and id are set by hand because `findCarrier` has to recognise the unit among those
    // in the unit list. The list gets a raw pointer, and the test removes both carriers at its
    // end.
    const auto carrierAt = [](bool isDemo) {
        auto* carrier = new uRg13;
        carrier->setState(cUnit::StateAlive);
        carrier->mGroup = uCharacter::GroupMech;
        carrier->mId = 0x13;
        carrier->mDemoMode = isDemo;
        EXPECT_TRUE(sUnit::spInstance->addUnit(12, carrier));
        return carrier;
    };
    // Added first, so that a search going by order alone would return this one.
    uRg13* demo = carrierAt(true);
    uRg13* carrier = carrierAt(false);
    EXPECT_EQ(uGh12::findCarrier(), carrier) << "a carrier in a demo is passed over";
    for (const bool isReleased : {false, true}) {
        // The release is read while the sentry sets itself up: kind 6 then becomes 7 but still
        // keeps its carrier.
        carrier->mIsSentryRelease = isReleased;
        auto unit = sentry(6);
        unit->initRoutine();
        EXPECT_EQ(unit->mpCtrlChar, carrier);
        EXPECT_EQ(unit->mKind, isReleased ? 7 : 6);
        EXPECT_EQ(unit->mIsReleased, isReleased);
        // Down from the 1000 that the constructor gives; formation sentries start with this
        // smaller life, filled up.
        EXPECT_EQ(unit->mLifeMax, 400.0f);
        EXPECT_EQ(unit->mLife, 400.0f);
        carrier->mSentryCommand = 42;
        EXPECT_EQ(unit->getCarrierState(), 42);
    }
    // Both carriers are still in the list, so the null pointer comes from the kind and not from a
    // lack of carriers.
    auto lone = sentry(0);
    lone->initRoutine();
    EXPECT_EQ(lone->mpCtrlChar, nullptr) << "only kinds 6-8 look for one";
    for (uRg13* unit : {demo, carrier})
        remove(unit);
}

TEST_F(Gh12Test, theShieldJointsTiltFifteenDegreesEachWayEveryFrameWithoutAddingUp) {
    writeModel("model\\gh\\gh12\\gh12", 8, false);
    auto unit = sentry(0);
    cResMan set;
    ASSERT_TRUE(set.create(0) && set.setModel("model\\gh\\gh12\\gh12") && set.applyModel(unit.get()));
    set.release();
    // The matrices are rebuilt three times without any reset. A tilt added onto the last result
    // would read 30 degrees in the second frame.
    for (u32 frame = 0; frame < 3; ++frame) {
        unit->updateLocalMatrix();
        unit->updateWorldMatrix();
        // The y part of the forward row is the sine of the tilt. Joints 4 and 6 lean by the same
        // angle in opposite directions, and joint 5 between them stays level.
        const ZeVector3 a = unit->getJoint(4)->mWorldMat.row(2);
        const ZeVector3 b = unit->getJoint(6)->mWorldMat.row(2);
        EXPECT_NEAR(std::asin(a.y) * kDegreesPerRadian, -std::asin(b.y) * kDegreesPerRadian, 1e-3f) << frame;
        EXPECT_NEAR(std::fabs(std::asin(a.y)) * kDegreesPerRadian, 15.0f, 1e-3f) << frame;
        EXPECT_EQ(unit->getJoint(5)->mWorldMat.row(2), ZeVector3(0.0f, 0.0f, 1.0f));
    }
}

TEST_F(Gh12Test, aHitReactionPlaysTheFrontOrTheBackMotionAndTheFirstLowLifeSmokesOnce) {
    writeModel("model\\gh\\gh12\\gh12", 1);
    // The highest motion played here is number 100, so the file needs more entries than that.
    std::vector<motion_file::EntryDesc> motions(110);
    for (motion_file::EntryDesc& motion : motions)
        motion.mBaseTrans = {0.0f, 0.0f, 0.0f};
    writeFile("motion\\gh\\gh12\\gh12", "lmt", motion_file::buildLmt(motions));
    writeEffects({5, 6});
    const struct {
        ZeVector3 mFrom;
        bool mIsOpen;
        u16 mMotion;
    } cases[] = {{{0.0f, 0.0f, 500.0f}, true, 96},
                 {{0.0f, 0.0f, -500.0f}, true, 99},
                 {{0.0f, 0.0f, -500.0f}, false, 100}};
    for (const auto& c : cases) {
        auto unit = sentry(0);
        cResMan set;
        ASSERT_TRUE(set.create(0) && set.setModel("model\\gh\\gh12\\gh12") &&
                    set.setMotion("motion\\gh\\gh12\\gh12", 0) && set.applyModel(unit.get()) &&
                    set.applyMotion(unit.get(), 0));
        set.release();
        unit->mHit.mpDmgInfo->Flag = 1;
        // The damage vector points the way the hit travels, so it is the negated direction to its
        // source: a hit from z = 500 in front has a vector of -500.
        unit->mHit.mpDmgInfo->DmgVec = -c.mFrom;
        unit->mIsOpen = c.mIsOpen;
        unit->mRno1 = 3;
        unit->mRno2 = 0;
        unit->modeHandler3();
        EXPECT_TRUE(unit->isPlaying(c.mMotion)) << c.mMotion;
        EXPECT_NE(unit->mStatus & uGharl::kStatusBusy, 0u);
        EXPECT_FALSE(unit->mIsDamageSmoke) << "full life";
        // Taking the effects also empties the list, so the next call returns just what was started
        // after this point.
        takeEffects();
        // 30 percent of the life is low enough to start the smoke, effect 6. The handler runs
        // twice here and once more at 10 percent, and that last call must start nothing.
        unit->mLife = 0.3f * unit->mLifeMax;
        unit->modeHandler3();
        unit->modeHandler3();
        EXPECT_TRUE(unit->mIsDamageSmoke);
        const std::vector<std::string> spawned = takeEffects();
        EXPECT_NE(std::find(spawned.begin(), spawned.end(), effectFile(6)), spawned.end());
        unit->mLife = 0.1f * unit->mLifeMax;
        unit->modeHandler3();
        EXPECT_TRUE(takeEffects().empty()) << "the smoke starts once";
    }
}

TEST_F(Gh12Test, theGroundPointCoreNodeSizesAndSequenceNamesOfTheFamily) {
    auto unit = std::make_unique<uGh12>();
    unit->setPos(ZeVector3(100.0f, 3000.0f, 200.0f));
    EXPECT_EQ(unit->getRoutePos(), unit->getPos()) << "nothing below: the position";
    SbcBuilder b;
    // The floor is 43,000 below the sentry at y = 3000, within reach of the probe. From y = 20000
    // it is 60,000 below, beyond the limit of 50,000, and the position itself comes back.
    addFloor(b, 0.0f, 0.0f, 4000.0f, -40000.0f);
    ASSERT_NO_FATAL_FAILURE(addStageMesh(b));
    const ZeVector3 ground = unit->getRoutePos();
    EXPECT_NEAR(ground.y, -40000.0f, 0.5f);
    EXPECT_NEAR(ground.x, 100.0f, 0.01f);
    unit->setPos(ZeVector3(100.0f, 20000.0f, 200.0f));
    EXPECT_EQ(unit->getRoutePos(), unit->getPos()) << "beyond 50,000 below";
    for (u32 node = 0; node < 10; ++node)
        EXPECT_EQ(unit->isCoreHit(node), node == 2) << node;
    EXPECT_EQ(unit->getFootJointL(), 8u);
    EXPECT_EQ(unit->getFootJointR(), 4u);
    EXPECT_EQ(unit->getFootEffectScale(), 100.0f);
    EXPECT_EQ(unit->getDownEffectRange(), 200.0f);
    uCharacter::MotSeqName sequence[uCharacter::kMotSeqNameNum], event[uCharacter::kMotSeqNameNum];
    unit->getMotSeqNames(sequence, event);
    // The event names come in two groups of four with a gap between them: entries 4 to 7 hold
    // EFC_FREE0 to 3, and entries 12 to 15 hold EFC_FREE4 to 7.
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(sequence[i].mpName), "FREE" + std::to_string(i));
        EXPECT_EQ(std::string(event[4 + i].mpName), "EFC_FREE" + std::to_string(i));
        EXPECT_EQ(std::string(event[12 + i].mpName), "EFC_FREE" + std::to_string(4 + i));
    }
}

}  // namespace
