/*
 * Checks the mech class uRg42: its records, parts, guard, movement, weapons, start and death. The
 * plain tests set mode, action and body mode directly and count calls as frames, with Rig42
 * letting a test place the mech by hand. The later tests use a fixture whose model has loose
 * joints, so a shot's x names its joint; requests go in through mShotReq, updateShots turns them
 * into shots and updateReadyTimers steps the intervals between them. Placement word 11 decides
 * between boss use, at 0, and ordinary use, and many results depend on it. Difficulty, system
 * flags and unit lines are shared between tests, so what a test changes there has to be undone.
 */
#include "uRg42.h"
#include "GameShared.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "UnitLineSupport.h"
#include "ZeFullHeap.h"
#include "ZeProperty.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sSoundN.h"
#include "sSoundNVoice.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uCtrlCamera.h"
#include "uGh30.h"
#include "uOm0002.h"
#include "uOmShieldPlate.h"
#include "uShellEffect00.h"
#include "uShellEffect09.h"
#include "uShellEffect15.h"
#include "uShellModel.h"
#include "uShellModel0A.h"
#include "uShellModel11.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using U = uCharacter;

/// The largest mech binding nothing, placed by hand.
struct Rig42 : Placed<uRg42> {};

// Returns a reference, so the same call reads the level and, on the left of an assignment, sets
// it.
u8& difficulty() { return sInfoManager::spInstance->mGame.mSingleWork.mDifficulty; }

/// The difficulty for the length of a test.
struct Difficulty {
    // The initialiser keeps the old level before the body overwrites it. The destructor puts it
    // back however the test ends, even when an ASSERT leaves it early.
    explicit Difficulty(u8 level) : mKept(difficulty()) { difficulty() = level; }
    ~Difficulty() { difficulty() = mKept; }
    u8 mKept;
};

TEST_F(MechTest, LargeMechFortyTwoRecordFilesPagesAndAnswers) {
    std::unique_ptr<uCharacter> unit;
    uRg42* mech = nullptr;
    ASSERT_NO_FATAL_FAILURE(makeMech(uRg42::kClassId, 0x42, unit, mech));
    EXPECT_FLOAT_EQ(mech->mLifeMax, 600000.0f);
    EXPECT_FLOAT_EQ(mech->mScrAdj.mRadius, 550.0f);
    EXPECT_FLOAT_EQ(mech->mScrAdj.mHeight, 700.0f);
    EXPECT_FLOAT_EQ(mech->mBladeLength, 1500.0f);
    EXPECT_NE(mech->mUCharFlag0 & (1u << 30), 0u);
    EXPECT_NE(mech->mUCharFlag1 & (1u << 9), 0u);
    EXPECT_EQ(mech->mpAtkParamList[1].Point, 20000);
    EXPECT_EQ(mech->mpAtkParamList[5].Attribute, 0x100000004ull);
    EXPECT_EQ(mech->mpWepJointTable[4], 13);
    EXPECT_EQ(mech->mpWepJointTable[8], 255);
    EXPECT_FLOAT_EQ(mech->mRideCheckRange[0], 280.0f);
    EXPECT_EQ(mech->getPartsNum(), 10u);
    EXPECT_EQ(mech->getBodyHitNode(), 27);
    EXPECT_TRUE(mech->hasBreakableParts());
    const RigantModelFiles files = uRg42::files();
    EXPECT_EQ(files.mOtherNum, 3u);
    EXPECT_EQ(files.mEffectSize, 49u * 4u);
    EXPECT_STREQ(files.mpSound[2], "SWP\\SWP4200\\SWP4200");
    EXPECT_EQ(files.mpSound[1], nullptr);
    ZePropertyList list;
    mech->registerProperties(list);
    const std::vector<std::string> names = entryNames(list);
    // Gives the position of a name in the list. A name that is not there yields the length of the
    // list, so a missing name on the left of the comparisons below fails them.
    const auto at = [&](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at("Rg42"), at("Rg42 Param"));
    EXPECT_LT(at("Rg42 Param"), at("mMode"));
    EXPECT_LT(at("mIsCastOff"), at("mIsBladeAppearReq"));
    EXPECT_LT(at("mAccele"), at("mDieRotY"));
    EXPECT_EQ(names.back(), "");
    EXPECT_EQ(names[names.size() - 2], "mResMan");
    EXPECT_EQ(names[names.size() - 3], "");
    EXPECT_EQ(names[names.size() - 4], "mIsGuardEfc");
    // Boss use by placement word 11, and the handshakes.
    const uCharacter& asCharacter = *mech;
    // Word 11 of a new mech makes it a boss. The loop then shows that each of three non-zero
    // values ends this, the one with all bits set included, so the test is against 0 and not for a
    // certain number.
    EXPECT_TRUE(mech->hasBossGauge());
    EXPECT_TRUE(asCharacter.isCockpitChar()) << "the boss report follows the gauge";
    for (const u32 word : {1u, 7u, 0xFFFFFFFFu}) {
        mech->setUserWork(11, word);
        EXPECT_FALSE(mech->hasBossGauge()) << word;
        EXPECT_FALSE(asCharacter.isCockpitChar()) << word;
    }
    mech->requestRiseEnd();
    mech->setRiseEnd();
    // Clears the request and the end together, while clearDropEnd further down is checked for the
    // end flag alone.
    EXPECT_FALSE(mech->clearRiseEnd2());
    EXPECT_FALSE(mech->isRiseEndReq() || mech->isRiseEnd());
    mech->requestDropEnd();
    mech->setDropEnd();
    EXPECT_TRUE(mech->isDropEndReq() && mech->isDropEnd());
    EXPECT_FALSE(mech->clearDropEnd());
    EXPECT_FALSE(mech->isDropEnd());
    mech->mIsGuard = true;
    EXPECT_TRUE(mech->isGuarding());
    // The trial battle halves the life and the attack points.
    sAreaManager::getInstance()->mGameMode = 2;
    uRg42 trial;
    EXPECT_FLOAT_EQ(trial.mLifeMax, 300000.0f);
    EXPECT_EQ(trial.mpAtkParamList[1].Point, 10000);
    EXPECT_EQ(trial.mpAtkParamList[1].ShrinkPoint, 31000);
}

TEST_F(MechTest, LargeMechFortyTwoDiesOnlyAfterTheCastOffToBitThirteenOrThirtyThree) {
    // The death needs the cast off and one of two bits: bit 13 of the first word, or bit 1 of the
    // second, which is 32 + 1 = 33 when both words are counted through. The last case sets the
    // neighbouring bits 12 and 32 and must be kept alive.
    const struct {
        bool castOff;
        u32 flags, flags2;
        bool kept;
    } cases[] = {{false, 1u << 13, 0, true}, {false, 0, 1u << 1, true}, {false, 0, 0, true},
                 {true, 1u << 13, 0, false}, {true, 0, 1u << 1, false}, {true, 1u << 12, 1u << 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.castOff << ' ' << c.flags << ' ' << c.flags2);
        uRg42 mech;
        mech.mIsCastOff = c.castOff;
        EXPECT_EQ(mech.survivesKill(c.flags, c.flags2), c.kept);
        // Surviving is also what raises the barrier. A kill that goes through leaves the request
        // down and the timer at 0.
        EXPECT_EQ(mech.mIsBarrierReq, c.kept);
        EXPECT_FLOAT_EQ(mech.mBarrierTimer, c.kept ? 4.0f : 0.0f);
    }
    // The barrier stays up four frames.
    uRg42 mech;
    mech.survivesKill(0, 0);
    // Each updateGuard takes one from the timer, so four calls use up the 4.
    for (u32 frame = 0; frame < 4; ++frame)
        mech.updateGuard();
    EXPECT_LE(mech.mBarrierTimer, 0.0f);
}

TEST_F(MechTest, LargeMechFortyTwoBlocksTheShieldNodeTheGuardAndSomeProjectiles) {
    sVelderMain* main = sVelderMain::getInstance();
    uShellEffect00 shell;
    uShellEffect15 trail;
    uShellModel0A missile;
    TestRigMech other;
    // The answers come from three sources. The shield node and a guard stop a hit without raising
    // the barrier. A drawn block does raise it, and it applies to shells but not to another mech
    // or the blade trail, which come through even at ratio 100.
    const struct {
        const char* name;
        u32 node;
        bool guard;
        const cUnit* attacker;
        s16 ratio;
        bool blocked, barrier;
    } cases[] = {{"shield node", 12, false, &other, 10, true, false},
                 {"guarding", 3, true, &other, 10, true, false},
                 {"not a projectile", 3, false, &other, 100, false, false},
                 {"blade trail", 3, false, &trail, 100, false, false},
                 {"draw 10 against 10", 3, false, &shell, 10, false, false},
                 {"draw 10 under 11", 3, false, &shell, 11, true, true},
                 {"model shell", 3, false, &missile, 11, true, true}};
    // Fixes the draw at 10, so ratio 10 lets the shell through and 11 stops it; the draw has to be
    // below the ratio.
    main->mSystemFlag = u32(sVelderMain::SystemBenchmark);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uRg42 mech;
        mech.mIsGuard = c.guard;
        mech.mpCharParam->mAutoGuardRatio = c.ratio;
        EXPECT_EQ(mech.ignoreHitNode(c.node, c.attacker), c.blocked);
        EXPECT_EQ(mech.mIsBarrierReq, c.barrier);
        EXPECT_FLOAT_EQ(mech.mBarrierTimer, c.barrier ? 4.0f : 0.0f);
    }
    main->mSystemFlag = 0;
}

TEST_F(MechTest, LargeMechFortyTwoPartZeroBelowHalfShowsItsDamageAndSmokesOnce) {
    uRg42 mech;
    const s32 max = mech.getPartsLifeMax(0);
    ASSERT_EQ(max, 30000);
    // Half of 30000 is 15000. This hit of 14999 leaves 15001, which is still above half, so the
    // whole part stays on show.
    EXPECT_TRUE(mech.damagePartHook(13, max / 2 - 1, 0, 0));
    EXPECT_TRUE(mech.isPartsDisp(29) && !mech.isPartsDisp(45)) << "half is not below half";
    EXPECT_FALSE(mech.mIsArmSmoke[0]);
    // Two more points leave 14999, the first value below half. Display part 45 takes the place of
    // 29, and the arm's smoke starts.
    EXPECT_TRUE(mech.damagePartHook(13, 2, 0, 0));
    EXPECT_TRUE(mech.isPartsDisp(45) && !mech.isPartsDisp(29));
    EXPECT_TRUE(mech.mIsArmSmoke[0]);
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.keepPilotedEffects();
    // Of the three lowest bits just the middle one is missing, so the damage to part 0 puts out
    // one light and leaves the other two.
    EXPECT_EQ(mech.mSynchroFlag & 0x7u, 0x5u) << "the part-0 light is out";
    // Unknown nodes and broken parts take nothing; part 3 has its own node.
    const s32 life = mech.getPartsLife(3);
    EXPECT_TRUE(mech.damagePartHook(40, 100, 0, 0));
    // Node 5 leads to part 3. The same hit comes again below once the part's break is complete,
    // and then takes nothing.
    EXPECT_TRUE(mech.damagePartHook(5, 100, 0, 0));
    EXPECT_EQ(mech.getPartsLife(3), life - 100);
    mech.mIsPartsBreakEnd[3] = true;
    EXPECT_TRUE(mech.damagePartHook(5, 100, 0, 0));
    EXPECT_EQ(mech.getPartsLife(3), life - 100);
}

TEST_F(MechTest, LargeMechFortyTwoBreakFlagsNeedMoreThanTwoParts) {
    // What counts is the group a part belongs to, not the total. Parts 0 to 3 together set neither
    // flag, although there are four of them. Parts 4, 5 and 6 set both, so these three count in
    // both groups, and two broken parts are not enough.
    const struct {
        std::vector<u32> parts;
        bool move, durability;
    } cases[] = {{{4, 9}, false, false},   {{4, 7, 9}, true, false}, {{0, 1}, false, false},
                 {{0, 1, 6}, false, true}, {{4, 5, 6}, true, true},  {{0, 1, 2, 3}, false, false}};
    for (const auto& c : cases) {
        uRg42 mech;
        for (const u32 part : c.parts)
            mech.mIsPartsBreakEnd[part] = true;
        mech.checkMovePartsBreak();
        mech.checkJumpPartsBreak();
        mech.checkDurabilityPartsBreak();
        EXPECT_EQ(mech.mIsMovePartsBreak, c.move) << c.parts.size();
        EXPECT_EQ(mech.mIsJumpPartsBreak, c.move);
        EXPECT_EQ(mech.mIsDurabilityPartsBreak, c.durability);
        mech.updateBrokenPartSmoke();
        // Part 7 shares its bit with part 4, and part 9 with part 6. For part 9 the shift is 6, so
        // the bit is 0x400 << 6 = 0x10000.
        for (const u32 part : c.parts)
            EXPECT_NE(mech.mSynchroFlag & (0x400u << (part == 7 ? 4 : part == 9 ? 6 : part)), 0u) << part;
    }
}

TEST_F(MechTest, LargeMechFortyTwoHoverMoveCommandsItsSpeedFromTheLoopOn) {
    Rig42 mech;
    mech.mControlStatus = U::ControlEnemy;
    mech.mMoveVec = ZeVector3(1.0f, 0.0f, 0.0f);
    mech.mRno2 = 1;
    // The start plays motion 10 with full weight and motion 4 with none; the speed is read from
    // the loop motions 11 and 5 on.
    mech.dispatchAction();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 10);
    EXPECT_EQ(mech.getMotion(1).mMotionNo, 4);
    EXPECT_FLOAT_EQ(mech.getMotion(0).mBlend, 1.0f);
    EXPECT_FLOAT_EQ(mech.getMotion(1).mBlend, 0.0f);
    endLayer0(mech);
    mech.dispatchAction();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 11);
    EXPECT_EQ(mech.getMotion(1).mMotionNo, 5);
    // The first value is taken in the frame that starts the loop, and nine more follow. The speed
    // grows by 20 a frame from 150 to 290; the next step would reach 310 and is held at 300.
    std::vector<f32> speeds{length(mech.mCalcSpeed)};
    for (u32 i = 0; i < 9; ++i) {
        mech.dispatchAction();
        speeds.push_back(length(mech.mCalcSpeed));
    }
    const std::vector<f32> expected{150, 170, 190, 210, 230, 250, 270, 290, 300, 300};
    for (u32 i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(speeds[i], expected[i], 1e-2f) << i;
    // Facing +z, the command runs against the move vector: a half turn.
    EXPECT_NEAR(mech.mCalcSpeed.x, -300.0f, 1e-2f);
}

TEST_F(MechTest, LargeMechFortyTwoGlidesToRestAfterASideMove) {
    Rig42 mech;
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.mControlStatus = U::ControlEnemy;
    mech.mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
    mech.mRno2 = 15;
    mech.dispatchAction();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 26);
    // As long as the side move is the current action, the commanded speed is left as it is, 150
    // against the move vector.
    mech.updateHoverSpeed();
    EXPECT_NEAR(mech.mCalcSpeed.z, -150.0f, 1e-2f) << "kept while the side move runs";
    // With the side move over, the commanded speed loses a tenth a frame, -150 becoming -135 in
    // the first one, and the real speed follows it more slowly.
    mech.mRno2 = 0;
    f32 command = mech.mCalcSpeed.z;
    f32 speed = mech.mSpd.z;
    for (u32 frame = 0; frame < 120; ++frame) {
        mech.updateHoverSpeed();
        EXPECT_NEAR(mech.mCalcSpeed.z, command * 0.9f, 1e-3f) << frame;
        command *= 0.9f;
        // The order matters: the command shrinks first, and the speed then goes a fifth of the way
        // to the new value. A difference of 0.2 or less is left as it is, so the speed comes to
        // rest near the command and need not meet it.
        const f32 difference = command - speed;
        if (std::fabs(difference) > 0.2f)
            speed += difference * 0.2f;
        EXPECT_NEAR(mech.mSpd.z, speed, 1e-3f) << frame;
    }
    // After 120 frames the command has shrunk to less than a thousandth, so this bound is in
    // effect one on the remaining speed.
    EXPECT_LE(std::fabs(mech.mSpd.z - mech.mCalcSpeed.z), 0.2f);
}

TEST_F(MechTest, LargeMechFortyTwoRisesByAHundredToThreeHundredThenDecays) {
    Rig42 mech;
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.mRno2 = 4;
    std::vector<f32> ys;
    // A hundred is added per call up to 300, and the fourth call shows that the rise stops there.
    for (u32 i = 0; i < 4; ++i) {
        mech.updateHoverSpeed();
        ys.push_back(mech.mSpd.y);
    }
    EXPECT_EQ(ys, (std::vector<f32>{100.0f, 200.0f, 300.0f, 300.0f}));
    mech.mRno2 = 0;
    f32 y = 300.0f;
    // Each call without the rise keeps 93 percent of the speed. The loop ends at the last value
    // that is not below 40, about 42.3 after 27 calls; the next would be about 39.3 and is set to
    // exactly 0.
    while (y * 0.93f >= 40.0f) {
        mech.updateHoverSpeed();
        y *= 0.93f;
        EXPECT_NEAR(mech.mSpd.y, y, 1e-2f);
    }
    mech.updateHoverSpeed();
    EXPECT_EQ(mech.mSpd.y, 0.0f) << "snapped below 40";
    // Unpiloted nothing rises.
    Rig42 empty;
    empty.mRno2 = 4;
    // The same action without the piloted bit, which the mech above had, gives no rise at all.
    empty.updateHoverSpeed();
    EXPECT_EQ(empty.mSpd.y, 0.0f);
}

TEST_F(MechTest, LargeMechFortyTwoModeChangeTakesItsModeAtOnceWithItsRideRecord) {
    // The action number is 16 plus the mode to go to, so 16 to 19 lead to modes 0 to 3. The motion
    // depends on the mode left as well, and a start from mode 7, which has no table entry, plays
    // motion 0.
    const struct {
        u8 from, to, action;
        u16 motion;
    } cases[] = {{3, 1, 17, 149}, {0, 1, 17, 145}, {2, 1, 17, 147}, {1, 0, 16, 146},
                 {0, 2, 18, 148}, {0, 3, 19, 150}, {7, 1, 17, 0}};
    for (const auto& c : cases) {
        for (const u8 wait : {u8(0), u8(1)}) {
            SCOPED_TRACE(testing::Message() << int(c.from) << "->" << int(c.to) << " wait " << int(wait));
            Rig42 mech;
            mech.mMode = c.from;
            mech.mRideWaitType = wait;
            mech.mRno2 = c.action;
            mech.dispatchAction();
            EXPECT_EQ(mech.getMotion(0).mMotionNo, c.motion);
            // Read after the first call, while the motion has just begun and the busy bit is still
            // set: the new mode holds from the start, not from the end of the change.
            EXPECT_EQ(mech.mMode, c.to);
            EXPECT_TRUE(mech.mIsGuard);
            // The ride range follows the wait type, 280 for type 0 and 300 for type 1, and does
            // not depend on the modes in this table.
            EXPECT_FLOAT_EQ(mech.mRideCheckRange[0], wait == 0 ? 280.0f : 300.0f);
            EXPECT_NE(mech.mStatus & uRigant::kStatusLocked, 0u);
            endLayer0(mech);
            mech.dispatchAction();
            EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u);
            EXPECT_EQ(mech.mTurnSpeed, 32);
            // Arriving in mode 2 is the one case that raises this bit; arrivals in 0, 1 and 3
            // leave it down.
            EXPECT_EQ((mech.mSynchroFlag & 0x8000000u) != 0, c.to == 2);
        }
    }
}

TEST_F(MechTest, LargeMechFortyTwoChargeLastsByDifficulty) {
    // The step lasts 30, 60, 75 or 90 frames for levels 0 to 3. Level 9 has no entry of its own
    // and gets the 60 frames of level 1.
    const struct {
        u8 level;
        u32 frames;
    } cases[] = {{0, 30}, {1, 60}, {2, 75}, {3, 90}, {9, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.level));
        const Difficulty level(c.level);
        Rig42 mech;
        mech.mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f);
        mech.mRno1 = 1;
        mech.mRno2 = 16;
        mech.modeHandler1();
        EXPECT_FLOAT_EQ(mech.mHoverAcc, 250.0f) << "200, then the first frame's rise";
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 151);
        // Counting begins at 1 because the call above already ran the first frame. The limit of
        // 200 ends the loop if the charge should not leave step 1.
        u32 frames = 1;
        f32 expected = 250.0f;
        while (mech.mRno3 == 1 && frames < 200) {
            mech.modeHandler1();
            // The speed rises by 50 a frame and stops at 500: from 250 it gets there five frames
            // later and stays there for the rest of the charge.
            expected = std::fmin(expected + 50.0f, 500.0f);
            EXPECT_FLOAT_EQ(mech.mHoverAcc, expected);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(mech.getMotion(0).mMotionNo, 149);
        EXPECT_NE(mech.mSynchroFlag & 0x4000000u, 0u);
    }
}

TEST_F(MechTest, LargeMechFortyTwoTurnPicksItsMotionByTheSideAndTheRandomBit) {
    sVelderMain* main = sVelderMain::getInstance();
    // Makes the random bit the same in each run, which is why the table can name 16 for a point
    // behind.
    main->mSystemFlag = u32(sVelderMain::SystemBenchmark);
    // In mode 0 the side decides: 14 for +x, 13 for -x, and 15 or 16 for behind, where the random
    // bit chooses. The two cases in modes 1 and 2 play 36 although one point lies to the side and
    // the other behind.
    const struct {
        ZeVector3 move;
        u8 mode;
        u16 motion;
    } cases[] = {{ZeVector3(1.0f, 0.0f, 0.0f), 0, 14},
                 {ZeVector3(-1.0f, 0.0f, 0.0f), 0, 13},
                 {ZeVector3(0.0f, 0.0f, -1.0f), 0, 16},
                 {ZeVector3(1.0f, 0.0f, 0.0f), 2, 36},
                 {ZeVector3(0.0f, 0.0f, -1.0f), 1, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << ' ' << c.move.z << " mode " << int(c.mode));
        Rig42 mech;
        mech.place(ZeVector3(), 0.0f);
        mech.mMode = c.mode;
        mech.mMoveVec = c.move;
        mech.mRno2 = 3;
        mech.dispatchAction();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, c.motion);
    }
    // Back to a varying draw, so the check that follows can accept either of the two motions but
    // no third one.
    main->mSystemFlag = 0;
    // Drawn: 15 or 16 for a point behind.
    Rig42 mech;
    mech.place(ZeVector3(), 0.0f);
    mech.mMoveVec = ZeVector3(0.0f, 0.0f, -1.0f);
    mech.mRno2 = 3;
    mech.dispatchAction();
    const u16 drawn = mech.getMotion(0).mMotionNo;
    EXPECT_TRUE(drawn == 15 || drawn == 16) << drawn;
}

TEST_F(MechTest, LargeMechFortyTwoLightHitFromAheadAndBehind) {
    // The yaw decides between the pair 97 and 99 and the pair 96 and 98; mode 2 has motions of its
    // own.
    const struct {
        f32 yaw;
        u8 mode;
        u16 layer0, layer1;
    } cases[] = {{0.0f, 0, 97, 99}, {3.1f, 0, 96, 98}, {0.0f, 2, 111, 113}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaw);
        Rig42 mech;
        mech.place(ZeVector3(), c.yaw);
        mech.mMode = c.mode;
        mech.mRno1 = 3;
        mech.mRno2 = 2;
        // The result tells whether the flinch is over: false in the starting call and while it
        // runs, true once layer 0 has ended.
        EXPECT_FALSE(mech.dmgFlinchLong());
        EXPECT_TRUE(mech.mIsHitReact);
        EXPECT_EQ(mech.getMotion(0).mMotionNo, c.layer0);
        EXPECT_EQ(mech.getMotion(1).mMotionNo, c.layer1);
        EXPECT_FLOAT_EQ(mech.getMotion(0).mBlend, 1.0f);
        // The second case turns the mech by 3.1, about 0.04 short of a half turn, so a trace of
        // the side motion may remain. The tolerance of 0.03 allows for it.
        EXPECT_NEAR(mech.getMotion(1).mBlend, 0.0f, 0.03f);
        // Setting the motion to frame 25 by hand skips the first part of the flinch and shows that
        // the guard is up in the later part.
        mech.getMotion(0).mFrame = 25.0f;
        EXPECT_FALSE(mech.dmgFlinchLong());
        EXPECT_TRUE(mech.mIsGuard);
        endLayer0(mech);
        EXPECT_TRUE(mech.dmgFlinchLong());
    }
}

TEST_F(MechTest, LargeMechFortyTwoBodyAimLevelsInModeZeroOnly) {
    Rig42 mech;
    mech.place(ZeVector3(), 0.0f);
    mech.mTargetPos = ZeVector3(0.0f, 5000.0f, 5000.0f);
    mech.mMoveBodyCalcRatio = 1.0f;
    // Starts from a full ratio with the side move as the action. Each call then takes a tenth
    // away, so ten calls reach 0 within the tolerance.
    mech.mRno2 = 15;
    for (u32 frame = 1; frame <= 10; ++frame) {
        mech.aimBody();
        EXPECT_NEAR(mech.mMoveBodyCalcRatio, 1.0f - 0.1f * f32(frame), 1e-5f) << frame;
    }
    // One call more shows that the ratio stops at exactly 0 and does not go below it.
    mech.aimBody();
    EXPECT_EQ(mech.mMoveBodyCalcRatio, 0.0f);
    // In these modes the ratio stays at 0 even with action 0, so the end of the side move alone
    // does not bring the body aim back.
    for (const u8 mode : {u8(1), u8(2), u8(3)}) {
        mech.mMode = mode;
        mech.mRno2 = 0;
        mech.aimBody();
        EXPECT_EQ(mech.mMoveBodyCalcRatio, 0.0f) << int(mode);
    }
}

TEST_F(MechTest, LargeMechFortyTwoBadInputStaysInsideTheMech) {
    Rig42 mech;
    // Action numbers without a routine in either mode, among them the largest a byte can hold.
    const struct { u8 rno1, rno2; } cases[] = {{0, 26}, {0, 200}, {1, 28}, {1, 255}};
    for (const auto& c : cases) {
        mech.mRno1 = c.rno1;
        mech.mRno2 = c.rno2;
        mech.mRno3 = 0;
        // Status and step are zeroed before the call, so a busy bit or a step found afterwards
        // must come from the call itself.
        mech.mStatus = 0;
        if (c.rno1 == 0)
            mech.dispatchAction();
        else
            mech.modeHandler1();
        EXPECT_EQ(mech.mStatus & uRigant::kStatusLocked, 0u) << int(c.rno2);
        EXPECT_EQ(mech.mRno3, 0);
    }
    // A mode past the tables waits in motion 0.
    mech.mMode = 9;
    mech.mRno1 = 0;
    mech.mRno2 = 0;
    mech.mRno3 = 0;
    mech.dispatchAction();
    EXPECT_EQ(mech.getMotion(0).mMotionNo, 0);
    EXPECT_EQ(mech.getRideCheckTable(), nullptr);
    // A difficulty past 3 takes the other column; the partner search without a partner finds nothing.
    const Difficulty level(7);
    mech.mShotInterval[0] = 0.0f;
    mech.addIntMineInterval();
    EXPECT_FLOAT_EQ(mech.mIntMineInterval, 75.0f);
    EXPECT_FALSE(mech.isPartnerLive());
    // Neither request has a receiver, since no partner exists. Slot 0 and the much higher slot 7
    // must both pass without effect.
    mech.requestPartnerWeapon(0);
    mech.requestPartnerWeapon(7);
    mech.setHomingTargetPos(0);
    EXPECT_TRUE(nearVec(mech.mHomingTargetPos, mech.getPos(), 0.0f)) << "no target";
    EXPECT_FALSE(mech.isWeaponReady(4) || mech.isWeaponReady(5) || mech.isWeaponReady(8));
}

TEST_F(MechTest, LargeMechFortyTwoTargetPointNearestInBossUseModeZero) {
    Rig42 mech;
    TestRigMech target;
    mech.mpTarget = &target;
    // In boss use with mode 0 the result is not the target's position but a set point close to it:
    // for the target at (9000, 30000, -30000) a point about 6164 away. Mode 1, or a non-zero word
    // 11, gives the target's position itself.
    const struct {
        ZeVector3 at;
        u32 word;
        s32 mode;
        ZeVector3 expected;
    } cases[] = {{ZeVector3(9000.0f, 30000.0f, -30000.0f), 0, 0, ZeVector3(10000.0f, 29000.0f, -24000.0f)},
                 {ZeVector3(0.0f, 45000.0f, 0.0f), 0, 0, ZeVector3(0.0f, 44000.0f, -20000.0f)},
                 {ZeVector3(9000.0f, 30000.0f, -30000.0f), 0, 1, ZeVector3(9000.0f, 30000.0f, -30000.0f)},
                 {ZeVector3(9000.0f, 30000.0f, -30000.0f), 1, 0, ZeVector3(9000.0f, 30000.0f, -30000.0f)}};
    for (const auto& c : cases) {
        target.setPos(c.at);
        mech.setUserWork(11, c.word);
        mech.setHomingTargetPos(c.mode);
        EXPECT_TRUE(nearVec(mech.mHomingTargetPos, c.expected, 0.0f))
            << c.at.x << ' ' << c.word << ' ' << c.mode;
    }
    // The target was declared after the mech and is therefore destroyed first, so the mech must
    // not keep its address.
    mech.mpTarget = nullptr;
}

TEST_F(MechTest, LargeMechFortyTwoCastOffTwiceOnlyRestartsItsGuard) {
    uRg42 mech;
    // The first call takes the life of parts 2, 3, 7, 8 and 9, leaves part 0 alone, and starts the
    // music timer at 10 and the guard at 60.
    mech.startCastOff();
    for (const u32 part : {2u, 3u, 7u, 8u, 9u})
        EXPECT_EQ(mech.getPartsLife(part), 0) << part;
    EXPECT_EQ(mech.getPartsLife(0), mech.getPartsLifeMax(0));
    EXPECT_TRUE(mech.mIsCastOffBgmReq);
    EXPECT_FLOAT_EQ(mech.mCastOffBgmTimer, 10.0f);
    EXPECT_FLOAT_EQ(mech.mGuardTimer, 60.0f);
    // Marks the five parts as done and gives each a life of 5. If the second call went through the
    // cast off again, it would put these back to 0.
    for (const u32 part : {2u, 3u, 7u, 8u, 9u}) {
        mech.mIsPartsBreakEnd[part] = true;
        mech.mpCharParam->mPartsLife[part] = 5;
    }
    // Both timers get values that no start would give. The music timer must still show 3
    // afterwards, while the guard timer must be back at 60.
    mech.mCastOffBgmTimer = 3.0f;
    mech.mGuardTimer = 12.0f;
    mech.startCastOff();
    for (const u32 part : {2u, 3u, 7u, 8u, 9u})
        EXPECT_EQ(mech.getPartsLife(part), 5) << part;
    EXPECT_FLOAT_EQ(mech.mCastOffBgmTimer, 3.0f);
    EXPECT_FLOAT_EQ(mech.mGuardTimer, 60.0f);
    // The guard timer guards each frame while it runs.
    mech.updateGuard();
    EXPECT_TRUE(mech.mIsGuard && mech.mIsGuardEfc);
    EXPECT_NE(mech.mSynchroFlag & 0x2000000u, 0u);
    // In ordinary use no music change.
    uRg42 ordinary;
    // The non-zero word 11 makes this mech an ordinary one, which casts off without asking for the
    // boss music.
    ordinary.setUserWork(11, 1);
    ordinary.startCastOff();
    EXPECT_FALSE(ordinary.mIsCastOffBgmReq);
}

TEST_F(MechTest, LargeMechFortyTwoHitUpdatePeriodByDifficulty) {
    const struct {
        u8 level;
        f32 period;
    } cases[] = {{0, 20.0f}, {1, 10.0f}, {2, 7.0f}, {3, 5.0f}, {4, 10.0f}};
    for (const auto& c : cases) {
        const Difficulty level(c.level);
        uRg42 mech;
        mech.update();
        // The update sets the interval and counts the same frame, so one less than the period is
        // left: 20 becomes 19. Level 4 has no entry and takes the 10 of level 1.
        EXPECT_FLOAT_EQ(mech.mUpdateHitInterval, c.period - 1.0f) << int(c.level);
        EXPECT_FALSE(mech.mIsUpdateHit) << "only within the frame";
    }
}

TEST_F(MechTest, LargeMechFortyTwoMoveActionsFreeTheirBusyBitEveryTenFrames) {
    for (const u8 control : {u8(U::ControlPlayer), u8(U::ControlEnemy)}) {
        SCOPED_TRACE(int(control));
        Rig42 mech;
        mech.mControlStatus = control;
        mech.mRno2 = 15;
        std::vector<u32> free;
        // Twenty-five frames hold two full periods of ten and a rest, enough to tell a repeated
        // release from a single one.
        for (u32 frame = 1; frame <= 25; ++frame) {
            mech.dispatchAction();
            if (!(mech.mStatus & uRigant::kStatusLocked))
                free.push_back(frame);
        }
        if (control == U::ControlEnemy)
            EXPECT_EQ(free.size(), 25u) << "never held";
        else
            EXPECT_EQ(free, (std::vector<u32>{10, 20}));
    }
    // At 3 a frame the timer runs out on the fourth frame at -2: the move actions add 10 to it, the hover
    // in pose 75 sets it back to 10.
    mpMain->mIsUseTurbo = false;
    // Starting at 10, the timer goes through 7, 4 and 1 to -2 in the fourth frame. Adding 10 to
    // that gives 8, setting it afresh gives 10, so the large step tells the two ways apart; with
    // steps of 1 the timer would meet 0 exactly and both would give 10.
    mpMain->setDelta(3.0f);
    const struct {
        const char* name;
        u8 mode, action;
        f32 timer;
    } cases[] = {{"side move", 0, 15, 8.0f}, {"hover move", 0, 1, 8.0f}, {"pose 75", 1, 27, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig42 mech;
        mech.mControlStatus = U::ControlPlayer;
        mech.mRno1 = c.mode;
        mech.mRno2 = c.action;
        for (u32 frame = 1; frame <= 4; ++frame) {
            // The actions of mode 0 run through dispatchAction and those of mode 1 through
            // modeHandler1, so the table's mode chooses the entry point.
            if (c.mode == 0)
                mech.dispatchAction();
            else
                mech.modeHandler1();
        }
        EXPECT_FALSE(mech.mStatus & uRigant::kStatusLocked);
        EXPECT_FLOAT_EQ(mech.mOffTimer, c.timer);
    }
}

TEST_F(MechTest, LargeMechFortyTwoJetsLightsAndTheThinksQueries) {
    Rig42 mech;
    // The word is read bit by bit: 0x5 is bits 0 and 2.
    mech.mMotPrevSeq[0] = 0x5;  // the right leg and the centre
    mech.updateJets();
    EXPECT_TRUE(mech.mIsJetEfcLegR && mech.mIsJetEfcLegC);
    EXPECT_FALSE(mech.mIsJetEfcLegL || mech.mIsJetEfcArmR || mech.mIsJetEfcArmL);
    // The mask picks the five jet bits, 31, 30, 29, 4 and 3. The value 0xA0000000 is bits 31 and
    // 29, one for each of the two jets that are on.
    EXPECT_EQ(mech.mSynchroFlag & 0xE0000018u, 0xA0000000u);
    mech.mMotPrevSeq[0] = 0x10;
    // Clears what the first pass left, so the bits found next belong to the second pass alone.
    mech.mSynchroFlag = 0;
    mech.updateJets();
    EXPECT_FALSE(mech.mIsJetEfcLegR || mech.mIsJetEfcLegC);
    EXPECT_TRUE(mech.mIsJetEfcArmL);
    EXPECT_EQ(mech.mSynchroFlag & 0xE0000018u, 0x10u);
    // The part lights put the arm smoke out of the intact arms only.
    mech.mIsArmSmoke[0] = mech.mIsArmSmoke[1] = true;
    mech.mIsPartsBreakEnd[1] = true;
    mech.onPublicReq0();
    EXPECT_FALSE(mech.mIsArmSmoke[0]);
    EXPECT_TRUE(mech.mIsArmSmoke[1]);
    // Half broken is more than six of the ten parts.
    for (u32 part = 0; part < 6; ++part)
        mech.mIsPartsBreakEnd[part] = true;
    EXPECT_FALSE(mech.isHalfBroken());
    mech.mIsPartsBreakEnd[9] = true;
    EXPECT_TRUE(mech.isHalfBroken());
    // Another mech of the model in, or asking for, a special action.
    Rig42 other;
    other.mGroup = mech.mGroup = U::GroupMech;
    other.setState(cUnit::StateAlive);
    // The search goes over the unit lines, so both mechs have to stand on one, and they share
    // group and model.
    sUnit::spInstance->addUnit(kLine, &other);
    sUnit::spInstance->addUnit(kLine, &mech);
    mech.setState(cUnit::StateAlive);
    EXPECT_FALSE(mech.isOtherSpecialActive());
    mech.mRno1 = 1;
    mech.mRno2 = 14;
    EXPECT_TRUE(other.isOtherSpecialActive()) << "the other one sees this one";
    EXPECT_FALSE(mech.isOtherSpecialActive()) << "not itself";
    mech.mRno2 = 0;
    // A requested action is packed with the action in the high byte and the mode in the low one:
    // 15 << 8 | 1 is 0x0F01, action 15 in mode 1. It counts before it has begun. Action 16, a
    // charge, does not count.
    mech.mActReqNo = u16(15 << 8 | 1);
    EXPECT_TRUE(other.isOtherSpecialActive());
    mech.mActReqNo = u16(16 << 8 | 1);
    EXPECT_FALSE(other.isOtherSpecialActive());
    // Both mechs are locals, so they leave the line before they go out of scope and the line is
    // left without pointers to them.
    sUnit::spInstance->removeUnit(&other);
    sUnit::spInstance->removeUnit(&mech);
}

TEST_F(MechTest, LargeMechFortyTwoDeathStepsByBodyModeThenEndsOrReportsEveryFrame) {
    // The body goes back towards mode 0 one motion at a time before it falls with 109. From mode 2
    // it plays 147 and then 146, from mode 3 it begins with 149, and a mode past the tables takes
    // the way of mode 3.
    const struct {
        u8 mode;
        std::vector<u16> motions;  // layer 0 at each step until the fall
    } cases[] = {
        {0, {109}}, {1, {146, 109}}, {2, {147, 146, 109}}, {3, {149, 146, 109}}, {8, {149, 146, 109}}};
    for (const auto& c : cases) {
        for (const u32 word : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " word " << word);
            Rig42 mech;
            mech.mGroup = U::GroupMech;
            mech.mMode = c.mode;
            mech.setUserWork(11, word);
            mech.mRno1 = U::ModeDie;
            std::vector<u16> motions;
            // Each pass is one step of the stand-down: the motion is noted and then ended so that
            // the next call goes on. Step 3 is the fall, and the limit of 10 keeps a routine that
            // gets stuck from looping for ever.
            for (u32 frame = 0; frame < 10 && mech.mRno3 < 3; ++frame) {
                mech.dieStandard();
                motions.push_back(mech.getMotion(0).mMotionNo);
                endLayer0(mech);
            }
            EXPECT_EQ(motions, c.motions);
            EXPECT_EQ(mech.mRno3, 3);
            EXPECT_EQ(mech.mJump.mRno, u32(cJump::PhaseRise));
            EXPECT_NE(mech.mUCharFlag0 & (1u << 28), 0u);
            EXPECT_NE(mech.mStatus & uRigant::kStatusLocked, 0u);
            // Landing ends the fall and the wait; then 30 frames.
            mech.mJump.mRno = cJump::PhaseGround;
            mech.dieStandard();
            EXPECT_EQ(mech.mRno3, 4);
            mech.dieStandard();
            EXPECT_EQ(mech.mRno3, 5);
            // The defeat count is kept in a singleton and goes on growing through the cases, so
            // the check uses the difference.
            const u32 defeats = sInfoManager::spInstance->mBossDefeatNum;
            // The count of 2 after 31 calls means that calls 30 and 31 reported and the 29 before
            // them did not. In ordinary use nothing is reported, and the mech is marked as handled
            // instead.
            for (u32 frame = 1; frame <= 31; ++frame)
                mech.dieStandard();
            EXPECT_EQ(sInfoManager::spInstance->mBossDefeatNum - defeats, word == 0 ? 2u : 0u)
                << "every frame";
            EXPECT_EQ((mech.mStatus & U::StatusDeathHandled) != 0, word != 0);
        }
    }
}

TEST_F(MechTest, LargeMechFortyTwoShellHitsOfAPilotedMechAreMarked) {
    uShellEffect00 shell;
    TestRigMech other;
    // The mark needs both a pilot and a shell as the attacker. A hit without an attacker is part
    // of the contract too and leaves the bit down.
    const struct {
        bool piloted;
        const cUnit* attacker;
        bool marked;
    } cases[] = {{true, &shell, true}, {false, &shell, false}, {true, &other, false}, {true, nullptr, false}};
    for (const auto& c : cases) {
        uRg42 mech;
        if (c.piloted)
            mech.mStatus |= uRigant::kStatusPiloted;
        // The table keeps its attackers as const pointers, while receiveHit wants a plain one. The
        // objects behind them were not declared const, so the cast is legal.
        mech.receiveHit(nullptr, nullptr, const_cast<cUnit*>(c.attacker));
        EXPECT_EQ((mech.mMomentFlag & (1u << 11)) != 0, c.marked) << c.piloted;
    }
}

/// The largest mech on a model of 80 loose joints (joint j at x = 10 j), facing +z at the origin, with
/// frames at a fixed step of 1.
class LargeMechFortyTwoTest : public LooseMechTest<Rig42> {
protected:
    static constexpr const char* kModel = "model\\rg\\rg42\\test";
    void SetUp() override {
        setUpMech(kModel, 80);
        mpMech->setState(cUnit::StateAlive);
    }
    // The player slot holds a plain pointer to the test's camera, so it is cleared before the
    // camera is destroyed. The shots go before the mech, the system flag goes back to 0, and the
    // base fixture closes last.
    void TearDown() override {
        takeShots();
        if (cPlayer* slot = cPlayer::getLocal())
            slot->mpCtrlCam = nullptr;
        mpCamera.reset();
        mpMech.reset();
        sVelderMain::getInstance()->mSystemFlag = 0;
        OmTestRig::TearDown();
    }
    // Picks the units of one type and keeps their order; zeCast gives null for the rest, and those
    // are left out.
    template <class T>
    static std::vector<T*> only(const std::vector<std::unique_ptr<cUnit>>& units) {
        std::vector<T*> found;
        for (const auto& unit : units) {
            if (auto* typed = zeCast<T>(unit.get()))
                found.push_back(typed);
        }
        return found;
    }
    std::unique_ptr<uCtrlCamera> mpCamera;
};

TEST_F(LargeMechFortyTwoTest, HomingLasersByUseArmAndCastOff) {
    const Difficulty level(3);
    // On level 3 the boss fires 6, and 8 after the cast off or 7 with the arm of part 0 broken.
    // Ordinary use stays at 4 even with the cast off set, so word 11 is decisive there.
    const struct {
        const char* name;
        u32 word;
        bool castOff, armBroken;
        u32 count;
    } cases[] = {{"boss", 0, false, false, 6},
                 {"boss cast off", 0, true, false, 8},
                 {"boss arm broken", 0, false, true, 7},
                 {"ordinary", 1, true, false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mpMech->setUserWork(11, c.word);
        mpMech->mIsCastOff = c.castOff;
        mpMech->mIsPartsBreakEnd[0] = c.armBroken;
        // The interval left by the case before would hold the weapon back, so it is cleared; the
        // value of 35 read afterwards then comes from this salvo.
        mpMech->mHomingLaserInterval = 0.0f;
        mpMech->mShotReq = 0x40;
        mpMech->updateShots();
        EXPECT_EQ(mpMech->mShotReq, 0);
        const std::vector<uShellEffect09*> lasers = only<uShellEffect09>(takeShots());
        EXPECT_EQ(lasers.size(), c.count);
        EXPECT_FLOAT_EQ(mpMech->mHomingLaserInterval, 35.0f);
        static constexpr s32 kJoints[] = {77, 73, 29, 61, 57, 17, 13, 65, 64, 24, 6, 2};
        for (const uShellEffect09* laser : lasers) {
            EXPECT_EQ(laser->mShellType, 3);
            EXPECT_NE(std::find(std::begin(kJoints), std::end(kJoints), laser->mTargetJoint),
                      std::end(kJoints));
        }
    }
}

TEST_F(LargeMechFortyTwoTest, ArmGunAimsAtTheTargetPlusTheFixedDraw) {
    // The spread around the target is random; with the fixed draw it takes 90 off each axis, so
    // 1000 becomes 910 and 3000 becomes 2910.
    sVelderMain::getInstance()->mSystemFlag = u32(sVelderMain::SystemBenchmark);
    mpMech->mTargetPos = ZeVector3(1000.0f, 2000.0f, 3000.0f);
    mpMech->mShotReq = 0x02;
    mpMech->updateShots();
    const std::vector<uShellEffect00*> shells = only<uShellEffect00>(takeShots());
    ASSERT_EQ(shells.size(), 2u);
    for (const uShellEffect00* shell : shells) {
        EXPECT_TRUE(nearVec(shell->mTargetPos, ZeVector3(910.0f, 1910.0f, 2910.0f), 1e-3f));
        EXPECT_NEAR(shell->getPos().x, 380.0f, 1e-3f) << "joint 38";
    }
    EXPECT_FLOAT_EQ(mpMech->mShotInterval[1], 2.0f);
}

TEST_F(LargeMechFortyTwoTest, TheCharactersTimerStepCountsItsOwnTimersAndLeavesTheReadyTimersToTheUpdate) {
    mpMech->mMutekiTimer = 5.0f;
    mpMech->mShotInterval[0] = 5.0f;
    mpMech->mMissileInterval = 5.0f;
    // Calls the timer step through the base class, the way general character code would reach it.
    // It must step mMutekiTimer and leave the weapon intervals alone, or they would be counted
    // twice in a frame.
    U& character = *mpMech;
    character.updateTimers();
    EXPECT_EQ(mpMech->mMutekiTimer, 4.0f);
    EXPECT_EQ(mpMech->mShotInterval[0], 5.0f) << "the ready timers step once a frame, in the mech's update";
    EXPECT_EQ(mpMech->mMissileInterval, 5.0f);
    mpMech->updateReadyTimers();
    EXPECT_EQ(mpMech->mShotInterval[0], 4.0f);
    EXPECT_EQ(mpMech->mMissileInterval, 4.0f);
}

TEST_F(LargeMechFortyTwoTest, MissileSeriesOneEveryTenFramesCancelledOutsideModeZero) {
    const Difficulty level(2);
    mpMech->mShotReq = 0x04;
    std::vector<std::pair<u32, f32>> fired;
    // The shots are updated before the timers. The first missile leaves in frame 1 and sets 10,
    // the timer steps of frames 1 to 10 use that up, and the next one leaves in frame 11.
    for (u32 frame = 1; frame <= 45; ++frame) {
        mpMech->updateShots();
        mpMech->updateReadyTimers();
        for (const uShellModel0A* missile : only<uShellModel0A>(takeShots()))
            fired.emplace_back(frame, missile->getPos().x);
    }
    // The launchers are joints 9, 14 and 19, and the fourth missile starts again at joint 9. Four
    // are fired on level 2, and the 45 frames go on past frame 41, where a fifth would have shown
    // up.
    EXPECT_EQ(fired, (std::vector<std::pair<u32, f32>>{{1, 90.0f}, {11, 140.0f}, {21, 190.0f}, {31, 90.0f}}));
    EXPECT_EQ(mpMech->mIntMissileNum, 0);
    // A switch to mode 2 in between drops the rest.
    mpMech->mShotReq = 0x04;
    mpMech->updateShots();
    mpMech->updateReadyTimers();
    EXPECT_EQ(only<uShellModel0A>(takeShots()).size(), 1u);
    mpMech->mMode = 2;
    // The rest of the series is dropped by the next updateShots after the switch, with no missile
    // fired in that call.
    mpMech->updateShots();
    EXPECT_EQ(mpMech->mIntMissileNum, 0);
    EXPECT_TRUE(takeShots().empty());
    // Mode 2 fires a salvo from the whole launchers; modes 1 and 3 drop the request.
    mpMech->mIsPartsBreakEnd[4] = true;
    mpMech->mShotReq = 0x04;
    mpMech->updateShots();
    // The break of part 4 takes out the launcher at joint 14, at x = 140, and leaves those at 90
    // and 190.
    std::vector<f32> xs;
    for (const uShellModel0A* missile : only<uShellModel0A>(takeShots()))
        xs.push_back(missile->getPos().x);
    EXPECT_EQ(xs, (std::vector<f32>{90.0f, 190.0f}));
    EXPECT_FLOAT_EQ(mpMech->mMissileInterval, 10.0f);
    for (const u8 mode : {u8(1), u8(3)}) {
        mpMech->mMode = mode;
        mpMech->mShotReq = 0x04;
        mpMech->updateShots();
        // The request bit is used up even though nothing is fired, so it cannot go off later when
        // the mode changes back.
        EXPECT_EQ(mpMech->mShotReq, 0);
        EXPECT_TRUE(takeShots().empty());
    }
}

TEST_F(LargeMechFortyTwoTest, WeaponsWithoutRoomForTheirShotsFireNothingAndStillRaiseTheirTimers) {
    const Difficulty level(2);
    const struct {
        const char* name;
        u8 mode, bit;
        // Each row brings a small function that returns its timer by reference, so one loop can
        // both reset and read timers that are different members. Lambdas without a capture convert
        // to this pointer type.
        f32& (*timer)(uRg42&);
        f32 raised;
    } cases[] = {
        {"arm gun 0", 0, 0x01, [](uRg42& m) -> f32& { return m.mShotInterval[0]; }, 2.0f},
        {"spread", 0, 0x08, [](uRg42& m) -> f32& { return m.mSpreadInterval; }, 3.0f},
        {"missile salvo", 2, 0x04, [](uRg42& m) -> f32& { return m.mMissileInterval; }, 10.0f},
        {"homing lasers", 0, 0x40, [](uRg42& m) -> f32& { return m.mHomingLaserInterval; }, 55.0f},
        {"mines", 0, 0x80, [](uRg42& m) -> f32& { return m.mMineInterval; }, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mpMech->mMode = c.mode;
        // The pass with room comes first and shows that the weapon does fire in this setting, so
        // the empty result of the second pass is due to the full heaps.
        for (const bool room : {true, false}) {
            SCOPED_TRACE(room);
            // Cleared in both passes. Otherwise the second one would find the value raised by the
            // first, and its check would prove nothing.
            c.timer(*mpMech) = 0.0f;
            mpMech->mShotReq = c.bit;
            {
                // Both the Unit and the Effect heap are filled, and the inner block frees them
                // again before the shots are collected.
                std::optional<ZeFullHeap> units, effects;
                if (!room) {
                    units.emplace(ZeHeapSlot::Unit);
                    effects.emplace(ZeHeapSlot::Effect);
                }
                mpMech->updateShots();
            }
            EXPECT_EQ(mpMech->mShotReq, 0);
            EXPECT_EQ(takeShots().empty(), !room);
            EXPECT_FLOAT_EQ(c.timer(*mpMech), c.raised);
        }
    }
}

TEST_F(LargeMechFortyTwoTest, MinesOfAnArmWithABrokenPartAreLeftOut) {
    mpMech->mIsPartsBreakEnd[0] = true;
    mpMech->mShotReq = 0x80;
    mpMech->updateShots();
    const std::vector<uShellModel11*> mines = only<uShellModel11>(takeShots());
    ASSERT_EQ(mines.size(), 9u);
    for (u32 j = 0; j < 9; ++j) {
        // Joint 36 stands at x = 360, and 300 further out makes 660. The nine mines lie in a row
        // along z, 100 apart, from -400 to 400 around the mech.
        EXPECT_NEAR(mines[j]->getPos().x, 660.0f, 1e-3f) << "joint 36 and 300 out";
        EXPECT_NEAR(mines[j]->getPos().z, f32(j) * 100.0f - 400.0f, 1e-3f);
    }
}

TEST_F(LargeMechFortyTwoTest, CarriedWeaponsAndThePartner) {
    EXPECT_FALSE(mpMech->isWeaponReady(4)) << "slot 4 empty";
    // The bits 0x10 and 0x20 together ask for both carried weapons while their slots are empty.
    // They must be cleared and not wait for a weapon to appear.
    mpMech->mShotReq = 0x30;
    mpMech->updateShots();
    EXPECT_EQ(mpMech->mShotReq, 0) << "the bits go without weapons";
    uWeapon weapon;
    mpMech->mpWp[4] = &weapon;
    EXPECT_TRUE(mpMech->isWeaponReady(4));
    weapon.mShootInterval = 3.0f;
    EXPECT_FALSE(mpMech->isWeaponReady(4));
    mpMech->mTargetPos = ZeVector3(5.0f, 6.0f, 7.0f);
    // The weapon's own interval is still 3, so isWeaponReady(4) is false, yet the request is
    // handed on. updateShots passes the request and the target along without asking for readiness,
    // which is left to the caller.
    mpMech->mShotReq = 0x10;
    mpMech->updateShots();
    EXPECT_NE(weapon.mShotReq & 1u, 0u);
    EXPECT_TRUE(nearVec(weapon.mTargetPos, mpMech->mTargetPos, 0.0f));
    // The weapon is a local and ends before the fixture's mech does, so the slot must not keep its
    // address.
    mpMech->mpWp[4] = nullptr;
    // The partner: the first live creature of model 0x30 outside a demo.
    uGh30 demo;
    demo.mGroup = U::GroupCreature;
    demo.mId = 0x30;
    demo.mDemoMode = true;
    demo.setState(cUnit::StateAlive);
    uGh30 partner;
    partner.mIsLive = false;
    partner.mGroup = U::GroupCreature;
    partner.mId = 0x30;
    partner.setState(cUnit::StateAlive);
    // The creature in demo mode is put on the line first. A search that did not skip it would stop
    // at the wrong one, and its request flag further down would be set.
    sUnit::spInstance->addUnit(kObjectLine, &demo);
    sUnit::spInstance->addUnit(kObjectLine, &partner);
    EXPECT_FALSE(mpMech->isPartnerLive());
    partner.mIsLive = true;
    EXPECT_TRUE(mpMech->isPartnerLive());
    mpMech->requestPartnerWeapon(0);
    EXPECT_TRUE(partner.mIsWepGiveReq[0]);
    EXPECT_FALSE(partner.mIsWepGiveReq[1] || demo.mIsWepGiveReq[0]);
    // mIsLive is still true here, so it is the state of the unit that has to turn the answer. The
    // partner found a moment ago is checked again and gets no further request.
    partner.setState(cUnit::StateDying);
    EXPECT_FALSE(mpMech->isPartnerLive()) << "died between frames";
    mpMech->requestPartnerWeapon(1);
    EXPECT_FALSE(partner.mIsWepGiveReq[1]);
    sUnit::spInstance->removeUnit(&demo);
    sUnit::spInstance->removeUnit(&partner);
}

TEST_F(LargeMechFortyTwoTest, BreakingPartNineBringsOutItsBladeTrail) {
    mpMech->mIsPartsBreakReq[9] = true;
    mpMech->breakParts();
    EXPECT_FALSE(mpMech->mIsPartsBreakReq[9]);
    // Display part 41 appears while 10 and 53 go, so the break swaps the cover for what lies under
    // it.
    EXPECT_TRUE(mpMech->isPartsDisp(41) && !mpMech->isPartsDisp(10) && !mpMech->isPartsDisp(53));
    // Part 9 carries the last of the five blades, index 4, and the trail's shell type below is
    // that same index.
    EXPECT_TRUE(mpMech->mIsBladeAppearReq[4]);
    EXPECT_NE(mpMech->mSynchroFlag & 0x1000000u, 0u);
    EXPECT_NE(mpMech->mSynchroFlag & 0x10000u, 0u);
    std::vector<std::unique_ptr<cUnit>> shots = takeShots();
    const std::vector<uShellEffect15*> trails = only<uShellEffect15>(shots);
    ASSERT_EQ(trails.size(), 1u);
    EXPECT_EQ(trails[0]->mShellType, 4);
    // A part without a blade drops no trail.
    mpMech->mIsPartsBreakReq[4] = true;
    mpMech->breakParts();
    EXPECT_TRUE(only<uShellEffect15>(takeShots()).empty());
    EXPECT_TRUE(mpMech->isPartsDisp(49) == false && mpMech->isPartsDisp(19) == false);
}

TEST_F(LargeMechFortyTwoTest, ABladeCoverSoundsItsBreakOnJointZero) {
    const rSoundRequest* bank = writeSound("RG\\RG42\\RG_4200", 128);
    ASSERT_TRUE(uRg42::sResMan.create(0));
    // The bank is entered in the class's static resource manager, which outlasts the test; hence
    // the release at the end.
    ASSERT_TRUE(uRg42::sResMan.setSe(uRg42::kBankName, 0));
    takeSounds();
    mpMech->mIsPartsBreakReq[9] = true;
    mpMech->breakParts();
    sVelderSound& sound = *sVelderSound::spInstance;
    sound.move();
    // The numbers and joints are sorted before they are compared, so it does not matter which
    // voice slot took which sound. Both requests, 60 and 61, must be attached to joint 0.
    std::vector<std::pair<s32, s32>> played;  // (number, joint)
    const sSoundN& voices = *sound.getSoundN();
    for (u32 v = 0; v < voices.getSeVoiceNum(); ++v) {
        const sSoundN::Voice& voice = voices.getSeVoice(v);
        // Voices that have ended or play from another bank are left out, so the count covers this
        // mech's bank alone.
        if (voice.isAlive() && voice.mpRequest == bank)
            played.emplace_back(voice.mRequestNo, voice.mAttachValue);
    }
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::pair<s32, s32>>{{60, 0}, {61, 0}}));
    takeSounds();
    uRg42::sResMan.release();
}

TEST_F(LargeMechFortyTwoTest, DeathCameraCirclesAtTwoThousandOneDegreeAFrame) {
    cPlayer* slot = cPlayer::getLocal() ? cPlayer::getLocal() : cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    mpCamera = std::make_unique<uCtrlCamera>();
    mpCamera->setState(cUnit::StateAlive);
    slot->mpCtrlCam = mpCamera.get();
    // Row 3 of the world matrix holds the joint's position. Joint 0 is the point the camera looks
    // at and circles around.
    mpMech->getJoints()[0].mWorldMat.setRow(3, ZeVector3(100.0f, 200.0f, 300.0f), 1.0f);
    // Half a degree before the full circle, so that the step of one degree has to wrap: 359.5 + 1
    // = 360.5 becomes 0.5.
    mpMech->mDieRotY = 359.5f;
    mpMech->updateDeathCamera();
    // The factor turns degrees into radians. The camera is placed with the angle from before the
    // step, so x is about 100 - 17.5 = 82.5 and z about 2299.9, at a height 1000 above the joint.
    const f32 phi = 359.5f * 0.017453292f;
    EXPECT_TRUE(nearVec(
        mpCamera->mFixedPos,
        ZeVector3(100.0f + 2000.0f * std::sin(phi), 1200.0f, 300.0f + 2000.0f * std::cos(phi)), 1e-2f));
    EXPECT_TRUE(nearVec(mpCamera->mFixedTgt, ZeVector3(100.0f, 200.0f, 300.0f), 0.0f));
    EXPECT_NEAR(mpMech->mDieRotY, 0.5f, 1e-4f);
    // The death routine runs it every frame in boss use only.
    mpMech->mMode = 0;
    mpMech->mRno1 = uCharacter::ModeDie;
    mpMech->mRno3 = 0;
    // One call is enough from mode 0, which has no stand-down, to reach the fall in step 3. It
    // also moves the camera once, from 0.5 to 1.5.
    mpMech->dieStandard();
    EXPECT_EQ(mpMech->mRno3, 3);
    EXPECT_NEAR(mpMech->mDieRotY, 1.5f, 1e-4f);
    mpMech->setUserWork(11, 1);
    mpMech->dieStandard();
    EXPECT_NEAR(mpMech->mDieRotY, 1.5f, 1e-4f);
}

TEST_F(LargeMechFortyTwoTest, StartMakesTwelvePlatesTheBarrierAndTheFogUnlessInADemo) {
    sCamera* camera = sCamera::spInstance;
    ASSERT_NE(camera, nullptr);
    for (const bool demo : {true, false}) {
        SCOPED_TRACE(demo);
        // Known fog values are set before each pass, so the demo pass can show that the start
        // leaves them alone and the other that it writes 10000 and 30000.
        camera->getViewport(0).setFog(ZeVector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 2.0f);
        Rig42 mech;
        mech.mDemoMode = demo;
        mech.setState(cUnit::StateAlive);
        mech.init();
        const std::vector<uOmShieldPlate*> plates = unitsOf<uOmShieldPlate>();
        const std::vector<uOm0002*> barriers = unitsOf<uOm0002>();
        const sCamera::Viewport& view = camera->getViewport(0);
        EXPECT_FLOAT_EQ(view.mFogStart, demo ? 1.0f : 10000.0f);
        EXPECT_FLOAT_EQ(view.mFogEnd, demo ? 2.0f : 30000.0f);
        EXPECT_FLOAT_EQ(view.mFogColor.w, demo ? 1.0f : 0.8f);
        EXPECT_EQ(mech.mJump.mRno, demo ? cJump::PhaseGround : cJump::PhaseOff);
        if (demo) {
            EXPECT_TRUE(plates.empty());
            EXPECT_TRUE(barriers.empty());
            continue;
        }
        EXPECT_EQ(plates[0]->mDemoMode, 0);
        ASSERT_EQ(plates.size(), 12u);
        // The two words of a plate form a pair, the first from 0 to 5 and the second 0 or 1.
        // Sorted, entry i must be (i / 2, i % 2), so entry 7 is (3, 1), and each pair occurs once.
        std::vector<std::pair<u32, u32>> words;
        for (const uOmShieldPlate* plate : plates) {
            words.emplace_back(plate->getUserWork(0), plate->getUserWork(1));
            EXPECT_EQ(plate->mpMaster, &mech);
        }
        std::sort(words.begin(), words.end());
        for (u32 i = 0; i < 12; ++i)
            EXPECT_EQ(words[i], std::make_pair(i / 2, i % 2)) << i;
        ASSERT_EQ(barriers.size(), 1u);
        EXPECT_EQ(barriers[0]->mpMech, &mech);
        // The plates and the barrier stay on the unit lines when the local mech ends. They are
        // taken off before they are deleted, so no line is left with a dead pointer.
        for (uOmShieldPlate* plate : plates) {
            sUnit::spInstance->removeUnit(plate);
            delete plate;
        }
        for (uOm0002* barrier : barriers) {
            sUnit::spInstance->removeUnit(barrier);
            delete barrier;
        }
    }
}

TEST_F(LargeMechFortyTwoTest, StartWithoutRoomGoesOnWithoutPlatesOrBarrier) {
    Rig42 mech;
    mech.setState(cUnit::StateAlive);
    const u8 routine = mech.mRno0;
    {
        // Fills the Unit heap for the length of this block alone. The start must still reach the
        // next routine and the jump phase Off, as it does with room.
        ZeFullHeap full(ZeHeapSlot::Unit);
        mech.init();
    }
    EXPECT_EQ(mech.mRno0, routine + 1);
    EXPECT_EQ(mech.mJump.mRno, cJump::PhaseOff);
    EXPECT_TRUE(unitsOf<uOmShieldPlate>().empty());
    EXPECT_TRUE(unitsOf<uOm0002>().empty());
}

TEST_F(LargeMechFortyTwoTest, BladeNodesFollowTheirPartsAndTheBladeLengthTheAttacks) {
    // The mech finds its nodes by number, so all 30 are added in order, with node 12, the shield,
    // as the one that takes damage.
    ASSERT_TRUE(mpMech->mHit.init(mpMech.get(), 30, true));
    for (u32 i = 0; i < 30; ++i) {
        const s32 type = i == 12 ? cHitTree::Node::TypeDamage : cHitTree::Node::TypeContact;
        ASSERT_NE(mpMech->mHit.addNode(type, cVelderTree::Node::ShapeSphere), nullptr);
    }
    // Parts 3 and 9 carry blades 1 and 4, so of the five blade nodes, 22 to 26, just 23 and 26 may
    // be up.
    mpMech->mIsPartsBreakEnd[3] = true;
    mpMech->mIsPartsBreakEnd[9] = true;
    const Difficulty level(2);
    mpMech->mRno1 = 1;
    // Attack 25 lengthens the blades from 1500 to 5500 and keeps their blur. Back in action 0 the
    // length returns and all the blurs are asked to end.
    mpMech->mRno2 = 25;
    mpMech->mIsUpdateHit = true;
    mpMech->updateBladeNodes();
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(mpMech->mHit.getNode(22 + i)->mEntry, i == 1 || i == 4) << i;
    EXPECT_FLOAT_EQ(mpMech->mBladeLength, 5500.0f);
    EXPECT_FALSE(mpMech->mIsBladeBlurOffReq[0]);
    mpMech->mRno2 = 0;
    mpMech->updateBladeNodes();
    EXPECT_FLOAT_EQ(mpMech->mBladeLength, 1500.0f);
    EXPECT_TRUE(std::all_of(std::begin(mpMech->mIsBladeBlurOffReq), std::end(mpMech->mIsBladeBlurOffReq),
                            [](bool off) { return off; }));
    // The shield node is up exactly while the guard or the barrier is, and the guard's end is presented once.
    mpMech->mGuardTimer = 2.0f;
    const bool expected[] = {true, true, false, false};
    for (u32 frame = 0; frame < 4; ++frame) {
        // The timer raises the guard anew in each call. Without this reset the guard of the frame
        // before would still stand when the timer has run out, and the node would not go down in
        // the third frame.
        mpMech->mIsGuard = false;
        mpMech->updateGuard();
        EXPECT_EQ(mpMech->mHit.getNode(12)->mEntry, expected[frame]) << frame;
        EXPECT_EQ(mpMech->mIsGuardEfc, expected[frame]) << frame;
        EXPECT_EQ(mpMech->mHit.getNode(29)->mEntry, expected[frame]) << frame;
    }
    // With the guard over, the barrier alone is enough to bring the shield node back, but it must
    // not show the guard's effect.
    mpMech->mBarrierTimer = 1.0f;
    mpMech->updateGuard();
    EXPECT_TRUE(mpMech->mHit.getNode(12)->mEntry);
    EXPECT_FALSE(mpMech->mIsGuardEfc) << "the barrier is not a guard";
}

TEST_F(LargeMechFortyTwoTest, AttackNodesTakeTheRecordsOfTheirAttacks) {
    ASSERT_TRUE(mpMech->mHit.init(mpMech.get(), 30, true));
    for (u32 i = 0; i < 30; ++i) {
        const s32 type = i == 12 ? cHitTree::Node::TypeDamage : cHitTree::Node::TypeContact;
        ASSERT_NE(mpMech->mHit.addNode(type, cVelderTree::Node::ShapeSphere), nullptr);
    }
    // The blade nodes are up just for broken parts, so all five parts with blades are broken
    // before the blade records can be read.
    for (const u32 part : {2u, 3u, 7u, 8u, 9u})
        mpMech->mIsPartsBreakEnd[part] = true;
    // Records 1, 3, 4 and 5 of the table, told apart by their points.
    const struct {
        const char* name;
        u8 action;
        u32 node;
        s32 point, shrink, blown;
    } cases[] = {{"charge A", 16, 20, 20000, 31000, 31000},
                 {"charge B", 17, 21, 25000, 10000, 10000},
                 {"first blade", 0, 22, 5000, 5000, 20000},
                 {"last blade", 0, 26, 5000, 5000, 20000},
                 {"barrier", 0, 29, 10000, 10000, 31000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mpMech->mRno1 = 1;
        mpMech->mRno2 = c.action;
        // Set again in each pass, since updateGuard counts it down and node 29 is up while the
        // barrier stands.
        mpMech->mBarrierTimer = 4.0f;
        // The three updates split the nodes between them, so all of them run before a node is
        // read, whichever case is being checked.
        mpMech->updateGuard();
        mpMech->updateBodyNodes();
        mpMech->updateBladeNodes();
        const cHitTree::Node* node = mpMech->mHit.getNode(c.node);
        EXPECT_TRUE(node->mEntry);
        const cAtckParam* param = node->getAtckParam();
        ASSERT_NE(param, nullptr);
        // Comparing the three point values shows which record the node was given: charge A has
        // 20000, 31000 and 31000, charge B 25000, 10000 and 10000.
        EXPECT_EQ(param->mParam.Point, c.point);
        EXPECT_EQ(param->mParam.ShrinkPoint, c.shrink);
        EXPECT_EQ(param->mParam.BlownPoint, c.blown);
    }
}

}  // namespace
