/*
 * Runs an enemy think against a real enemy and player character and checks the mode, target,
 * timers and actions that result. The fixture replaces the per-mode actions with a recorder, so
 * the path of a frame shows up as a string such as "alive standby". Some tests call think for
 * whole frames; others set mode and target by hand and enter one step directly, such as
 * modeBattle, modeSearch, handleReactions or checkCondition. Characters, the battle and area
 * singletons and the stage number are shared by the cases of a test, so a case that needs a fresh
 * start builds its own think and resets what it changed on them.
 */
#include "cThinkEnemy.h"
#include "CharacterServicesSupport.h"
#include "ThinkHitSupport.h"
#include "ZePropertyTable.h"
#include "aVelderGame.h"
#include "cCharParam.h"
#include "sAreaManager.h"
#include "sBattle.h"
#include "sInfoManager.h"
#include "sVelderMain.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using C = uCharacter;
using E = cThinkEnemy;

/// An enemy think that records its mode hooks.
class TestEnemy : public cThinkEnemy {
    ZE_CLASS(TestEnemy, cThinkEnemy)
public:
    void onAlive(uCharacter* character) override {
        (void)character;
        mCalls.push_back("alive");
        // Handing the flag over here lets a test choose whether the start frame acts although the
        // enemy is busy; with 0 a busy start records just "alive", with 1 it records "alive
        // standby".
        mIsForceAct = mForceOnAlive;
    }
    void actStandby(uCharacter*) override { mCalls.push_back("standby"); }
    void actSearch(uCharacter*) override { mCalls.push_back("search"); }
    void actAlert(uCharacter*) override { mCalls.push_back("alert"); }
    void actBattle(uCharacter*) override { mCalls.push_back("battle"); }
    void actScripted(uCharacter*) override { mCalls.push_back("scripted"); }

    // Joins the recorded names with spaces in call order and empties the record, so each check
    // sees just the calls made since the previous one.
    std::string takeCalls() { return takeJoined(mCalls); }

    std::vector<std::string> mCalls;
    u8 mForceOnAlive = 0;
};
ZE_CLASS_DEFINE(TestEnemy, cThinkEnemy, Unit)

class EnemyThinkTest : public CharacterServicesTest {
protected:
    // The base set-up has to run first because mpMain and the character helpers are used right
    // after it. Both characters get life and a group here, since target and hit rules depend on
    // the group; tests that change the group of the enemy set it back to human.
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpEnemy = running();
        mpEnemy->mGroup = C::GroupHuman;
        mpEnemy->mControlStatus = C::ControlEnemy;
        mpEnemy->mLife = 100.0f;
        mpPlayer = makePlayer(0, ZeVector3(0.0f, 0.0f, 500.0f));
        mpPlayer->mGroup = C::GroupHuman;
        mpPlayer->mLife = 100.0f;
        mpMain->mSystemTimerVF = 0.0f;  // every frame-cycle test passes
        mpThink = std::make_unique<TestEnemy>();
    }
    void TearDown() override {
        mpThink.reset();  // its path trace frees into the main object's heaps
        // The block is a member of the fixture and the enemy merely points at it, so the link is
        // cut before the base tear-down deals with the characters.
        mpEnemy->mpCharParam = nullptr;
        // The stage number is static and would otherwise carry over into the next test, where it
        // changes target validity, height and watch rules.
        aVelderGame::mMissionStageNo = 0;
        CharacterServicesTest::TearDown();
    }
    /// A block that sees everything, keeps an unlimited territory and gives up a lost target after
    /// `lostLimit` frames.
    void giveBlock(s16 lostLimit = 0, s32 territory = -1, s32 viewRange = -1) {
        // All four values are rewritten on each call, so a second call does not inherit limits
        // from the first. The default -1 stands for unlimited in both range and territory, while a
        // lost limit of 0 allows no unseen frames.
        mBlock.mViewRange = viewRange;
        mBlock.mViewAngle = cCharParam::kFullCircle;
        mBlock.mTerritory = territory;
        mBlock.mLostTimeLimit = lostLimit;
        mpEnemy->mpCharParam = &mBlock;
    }
    // Sets the think's target before the mode, so the first battle frame already has someone to
    // look for. A test must let the start frame pass beforehand if it goes on to call think.
    void battleAgainst(uCharacter* target) {
        mpThink->mpTarget = target;
        mpThink->copyTargetInfo(mpEnemy);
        mpThink->setMode(E::ModeBattle);
    }
    /// An active damage record of the enemy made by `attacker`.
    cHit::DmgInfo* hitBy(cUnit* attacker) {
        cHit::DmgInfo* record = activeHit(mpEnemy);
        record->mpAttacker = attacker;
        // The active record alone is not enough: classifyHit answers -1 when none of the damage
        // flags is set on the character.
        mpEnemy->mUCharFlag0 |= C::Flag0Damaged;
        return record;
    }

    // Held by pointer so that TearDown can destroy it while the main object still exists.
    std::unique_ptr<TestEnemy> mpThink;
    cCharParam mBlock;
    TestFighter* mpEnemy = nullptr;
    TestFighter* mpPlayer = nullptr;
};

TEST_F(EnemyThinkTest, aNewEnemyWaitsForItsRoutineThenStartsAndActsInTheSameFrame) {
    EXPECT_EQ(mpThink->mThinkMode, E::ModeStart);
    mpEnemy->mRno0 = C::RoutineInit;
    EXPECT_FALSE(mpThink->think(mpEnemy));
    EXPECT_EQ(mpThink->mThinkMode, E::ModeStart);
    EXPECT_EQ(mpThink->takeCalls(), "");

    mpEnemy->mRno0 = C::RoutineUpdate;
    // One call covers the start and the first act: onAlive runs, the mode moves to standby and
    // standby acts, which gives "alive standby".
    EXPECT_FALSE(mpThink->think(mpEnemy));
    EXPECT_EQ(mpThink->mThinkMode, E::ModeStandby);
    EXPECT_EQ(mpThink->takeCalls(), "alive standby");

    mpThink->think(mpEnemy);  // not busy: standby hands over to search
    EXPECT_EQ(mpThink->mThinkMode, E::ModeSearch);
    EXPECT_EQ(mpThink->takeCalls(), "search");

    // The die routine ends the think: the call returns true and sets the ended bit, where the
    // earlier frames returned false.
    mpEnemy->mRno0 = C::RoutineDie;
    EXPECT_TRUE(mpThink->think(mpEnemy));
    EXPECT_TRUE(mpThink->mStatus & E::kStatusEnded);
    // The ended bit is already set at this point, so the result holds for a finished think that is
    // given no character.
    EXPECT_TRUE(mpThink->think(nullptr));
}

TEST_F(EnemyThinkTest, aBusyEnemyStaysInStandbyAndActsOnceWhenItsStartForcesIt) {
    for (u8 force : {0, 1}) {
        SCOPED_TRACE(int(force));
        // A new think for each pass, because the start hook runs on the first frame and the forced
        // act belongs to that start.
        TestEnemy think;
        think.mForceOnAlive = force;
        mpEnemy->mStatus |= E::kStatusBusy;
        think.think(mpEnemy);
        EXPECT_EQ(think.takeCalls(), force ? "alive standby" : "alive");
        // The force flag is used up within the start frame, which is why the two busy frames that
        // follow record nothing.
        EXPECT_EQ(think.mIsForceAct, 0);
        think.think(mpEnemy);
        think.think(mpEnemy);
        EXPECT_EQ(think.mThinkMode, E::ModeStandby);
        EXPECT_EQ(think.takeCalls(), "");
        // The busy bit sits on the shared enemy, not on the local think, so it has to be cleared
        // by hand.
        mpEnemy->mStatus &= ~E::kStatusBusy;
    }
}

TEST_F(EnemyThinkTest, theTerritoryBitFollowsTheTerritory) {
    mpThink->think(mpEnemy);
    EXPECT_TRUE(mpEnemy->mUCharFlag0 & E::kFlag0OutOfTerritory) << "no block counts as outside";
    EXPECT_TRUE(mpThink->checkCondition(mpEnemy, E::CondOutOfTerritory, 0));
    EXPECT_FALSE(mpThink->checkCondition(mpEnemy, E::CondInInnerTerritory, 0));
    // With a territory of 1000 the inner part ends at half of it, 500. A start point 400 away is
    // therefore inside both, while 600 is inside the territory but outside the inner part.
    giveBlock(0, 1000);
    mpEnemy->mInitPos = ZeVector3(400.0f, 0.0f, 0.0f);
    mpThink->think(mpEnemy);
    EXPECT_FALSE(mpEnemy->mUCharFlag0 & E::kFlag0OutOfTerritory);
    EXPECT_TRUE(mpThink->checkCondition(mpEnemy, E::CondInInnerTerritory, 0));
    // No think call follows this move, yet the answer changes: the inner condition measures the
    // distance when asked instead of reading a bit stored by the last frame.
    mpEnemy->mInitPos = ZeVector3(600.0f, 0.0f, 0.0f);
    EXPECT_FALSE(mpThink->checkCondition(mpEnemy, E::CondInInnerTerritory, 0)) << "600 is not below 500";
}

TEST_F(EnemyThinkTest, withoutABlockOneUnseenFrameGivesAlertAndTheNextGivesSearchAhead) {
    // Uses up the start frame; otherwise the next think call would still have the start to go
    // through.
    mpThink->think(mpEnemy);
    battleAgainst(mpPlayer);
    // Throws away the names recorded by the start, so that the next check sees the alert alone.
    mpThink->takeCalls();
    mpThink->think(mpEnemy);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeAlert);
    EXPECT_EQ(mpThink->mpTarget, mpPlayer);
    EXPECT_EQ(mpThink->takeCalls(), "alert");

    // The player stands at z 500, so turning the enemy towards +x tells the two candidates apart:
    // the search point must come from the enemy's facing, 1000 units ahead, and not from where the
    // target was lost.
    mpEnemy->rotateYRaw(1024);  // facing +x
    mpThink->think(mpEnemy);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeSearch);
    EXPECT_EQ(mpThink->mpTarget, nullptr);
    EXPECT_EQ(mpEnemy->mpTarget, nullptr);
    // Giving up the target also resets the timer, so a later target starts with its full allowance
    // of unseen frames.
    EXPECT_EQ(mpThink->mLostTimer, 0);
    const ZeVector3 ahead = mpEnemy->getPos() + ZeVector3(1000.0f, 0.0f, 0.0f);
    EXPECT_NEAR(mpEnemy->mTargetPos.x, ahead.x, 2.0f);
    EXPECT_NEAR(mpEnemy->mTargetPos.z, ahead.z, 2.0f);
}

TEST_F(EnemyThinkTest, anUnseenTargetIsGivenUpAfterTheLimitOrAtOnceOutsideTheTerritory) {
    // Both distances are beyond the view range of 10. At 2000 the target is within the territory
    // of 5000, so with a limit of 3 the timer runs 1, 2, 3 in battle and the fourth call gives the
    // alert. At 6000 it is outside, and the first call already does.
    const struct {
        f32 mTargetZ;
        u32 mFramesIn133;  // frames that stay in battle before the alert
    } cases[] = {{2000.0f, 3}, {6000.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mTargetZ);
        TestEnemy think;
        giveBlock(3, 5000, 10);  // sees nothing beyond 10
        think.think(mpEnemy);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, c.mTargetZ));
        think.mpTarget = mpPlayer;
        think.setMode(E::ModeBattle);
        for (u32 frame = 0; frame < c.mFramesIn133; ++frame) {
            think.think(mpEnemy);
            EXPECT_EQ(think.mThinkMode, E::ModeBattle) << frame;
            EXPECT_EQ(think.mLostTimer, s16(frame + 1));
        }
        think.think(mpEnemy);
        EXPECT_EQ(think.mThinkMode, E::ModeAlert);
    }
}

TEST_F(EnemyThinkTest, theLineOfSightIsTestedEveryFiveToNineFramesByUniqueId) {
    // The block sees everything, so any line of sight test that runs will find the player.
    giveBlock(100);
    for (u32 id : {7u, 10u}) {
        SCOPED_TRACE(id);
        mpThink->mUniqueID = id;
        battleAgainst(mpPlayer);
        std::vector<u32> tested;
        for (u32 frame = 0; frame < 20; ++frame) {
            mpMain->mSystemTimerVF = f32(frame);
            // Used as a probe: the flag is set before each frame, and a sight test that finds the
            // player clears it. If it is still 1 afterwards, no test ran in that frame.
            mpThink->mIsLostSight = 1;
            // Keeps the unseen frames from adding up to the limit of 100, so the think stays in
            // battle for all 20 frames.
            mpThink->mLostTimer = 0;
            mpThink->modeBattle(mpEnemy);
            if (!mpThink->mIsLostSight)
                tested.push_back(frame);
        }
        std::vector<u32> expected;
        // The period is 5 plus the id modulo 5, which spreads the tests of different enemies over
        // the frames. Id 7 gives 7 and frames 0, 7, 14; id 10 gives 5 and frames 0, 5, 10, 15.
        for (u32 frame = 0; frame < 20; frame += 5 + id % 5)
            expected.push_back(frame);
        EXPECT_EQ(tested, expected);
    }
}

TEST_F(EnemyThinkTest, hitsKeepTakeOrEscalateByModeAndTheScriptedModeIgnoresThem) {
    TestFighter* other = running(ZeVector3(300.0f, 0.0f, 0.0f));
    other->mGroup = C::GroupHuman;
    // A hit in battle is reacted to without changing the target. Search and alert each move one
    // step up and replace the old target by the attacker. The scripted mode reports no reaction
    // and leaves both as they were.
    const struct {
        u8 mMode;
        u8 mModeAfter;
        bool mTakesAttacker;
        bool mReacts;
    } cases[] = {
        {E::ModeBattle, E::ModeBattle, false, true},
        {E::ModeSearch, E::ModeAlert, true, true},
        {E::ModeAlert, E::ModeBattle, true, true},
        {E::ModeScripted, E::ModeScripted, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mMode));
        TestEnemy think;
        think.mpTarget = other;
        think.setMode(c.mMode);
        hitBy(mpPlayer);
        EXPECT_EQ(think.handleReactions(mpEnemy), c.mReacts);
        EXPECT_EQ(think.mThinkMode, c.mModeAfter);
        EXPECT_EQ(think.mpTarget, c.mTakesAttacker ? mpPlayer : other);
        // Both timers live on the enemy that all cases share; zeroing them lets the next hit be
        // judged without leftovers from this one.
        mpEnemy->mMutekiTimer = 0.0f;
        mpEnemy->mHitStopTimer = 0.0f;
    }
}

TEST_F(EnemyThinkTest, theAttackerIsResolvedAndTakenByTheTargetGroups) {
    TestFighter* human = running(ZeVector3(300.0f, 0.0f, 0.0f));
    human->mGroup = C::GroupHuman;
    human->mControlStatus = C::ControlNpc;
    human->setTrans(true);
    human->setDrawEnable(true);
    TestFighter* weapon = running();
    weapon->mGroup = C::GroupWeapon;
    // The hit record will name the weapon as attacker, but the expected target is its parent, so
    // the lookup has to go from the weapon to its holder.
    weapon->setParent(human);
    // Group and mId of the enemy decide together with the mode. A creature with mId 0x18 ignores
    // the attacker in start and standby but takes it in search; mId 0x10 is tried in search alone.
    const struct {
        u8 mGroup;
        u8 mId;
        u8 mMode;
        bool mTakes;
    } cases[] = {
        {C::GroupCreature, 0x10, E::ModeSearch, true},   {C::GroupCreature, 0x18, E::ModeStart, false},
        {C::GroupCreature, 0x18, E::ModeStandby, false}, {C::GroupCreature, 0x18, E::ModeSearch, true},
        {C::GroupHuman, 0x10, E::ModeSearch, false},  // a friendly computer human is no enemy of a human
        {C::GroupObject, 0x10, E::ModeSearch, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mGroup) << " " << int(c.mId) << " " << int(c.mMode));
        mpEnemy->mGroup = c.mGroup;
        mpEnemy->mId = c.mId;
        TestEnemy think;
        think.setMode(c.mMode);
        hitBy(weapon);
        think.takeAttacker(mpEnemy);
        EXPECT_EQ(think.mpTarget, c.mTakes ? human : nullptr);
        // Taking the attacker raises the mode to alert as well; a refused attacker must leave the
        // mode as it was.
        EXPECT_EQ(think.mThinkMode, c.mTakes ? u8(E::ModeAlert) : c.mMode);
    }
    mpEnemy->mGroup = C::GroupHuman;
    human->setTrans(false);
    TestEnemy think;
    think.setMode(E::ModeSearch);
    mpEnemy->mGroup = C::GroupCreature;
    mpEnemy->mId = 0x10;
    hitBy(human);
    think.takeAttacker(mpEnemy);
    EXPECT_EQ(think.mpTarget, nullptr) << "an undrawn computer attacker is not taken";
    mpEnemy->mGroup = C::GroupHuman;
}

TEST_F(EnemyThinkTest, validTargetsByGroupAboardStateEmptyMechOptionAndStage) {
    TestFighter* unit = running();
    sAreaManager* area = sAreaManager::getInstance();
    // The area manager is a singleton, so its state is saved here and put back after the loop.
    const u32 areaState = area->mState;
    // Being aboard works in opposite ways: it rules a human out but makes a mech valid. An empty
    // mech is valid when the option is 1. On stage 0x224 with area state 2 both refusals are
    // lifted, and the last row shows that the stage without that state is not enough.
    const struct {
        u8 mGroup;
        u32 mStatus;
        u8 mOption;
        u32 mStage;
        u32 mAreaState;
        bool mValid;
    } cases[] = {
        {C::GroupHuman, 0, 0, 0, 0, true},
        {C::GroupHuman, E::kStatusAboard, 0, 0, 0, false},
        {C::GroupMech, 0, 0, 0, 0, false},
        {C::GroupMech, 0, 1, 0, 0, true},
        {C::GroupMech, E::kStatusAboard, 0, 0, 0, true},
        {C::GroupCreature, 0, 0, 0, 0, true},
        {C::GroupHuman, E::kStatusAboard, 0, 0x224, 2, true},
        {C::GroupMech, 0, 0, 0x224, 2, true},
        {C::GroupMech, 0, 0, 0x224, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.mGroup) << " " << c.mStatus << " " << int(c.mOption) << " " << c.mStage);
        unit->mGroup = c.mGroup;
        unit->mStatus = c.mStatus;
        mpThink->mTargetBitEx = c.mOption;
        // The stage is stored above the low eight bits, so 0x224 goes in as 0x22400.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        area->mState = c.mAreaState;
        EXPECT_EQ(mpThink->isValidTarget(unit), c.mValid);
    }
    area->mState = areaState;
    EXPECT_FALSE(mpThink->isValidTarget(nullptr));
    unit->mGroup = C::GroupHuman;
    // A requested kill is enough to refuse the unit, although its group would be accepted and the
    // object still exists.
    unit->setState(cUnit::StateKillRequested);
    EXPECT_FALSE(mpThink->isValidTarget(unit));
    unit->setState(cUnit::StateAlive);
}

TEST_F(EnemyThinkTest, aWaitingMainScriptReportsWhatItsInterruptDid) {
    const u32 waits[] = {cThinkProgram::OpWaitFrames, 3};
    const u32 timed[] = {cThinkProgram::OpWaitTime, 10};
    const u32 ends[] = {cThinkProgram::OpEndInterrupt};
    // The second value is the number of words in the array, operands included: 2 for an opcode
    // with one operand, 1 for the bare end. It must be kept in step when a script changes.
    const cThinkProgram main{waits, 2, 0};
    const cThinkProgram holding{timed, 2, 0};
    const cThinkProgram yielding{ends, 1, 0};
    EXPECT_EQ(mpThink->runMainWithInterrupt(mpEnemy, main, yielding), u32(cThinkProgram::OpEndInterrupt))
        << "the interrupt's 20 too";
    EXPECT_FALSE(mpThink->mThinkScript.mIsInterruptStop);
    EXPECT_EQ(mpThink->runMainWithInterrupt(mpEnemy, main, holding), u32(cThinkProgram::OpWaitTime));
    EXPECT_TRUE(mpThink->mThinkScript.mIsInterruptStop) << "the interrupt takes over";
    // A further frame gives the same answer: as long as the interrupt waits, its wait is what gets
    // reported, not the frame wait of the main script.
    EXPECT_EQ(mpThink->runMainWithInterrupt(mpEnemy, main, holding), u32(cThinkProgram::OpWaitTime));
}

TEST_F(EnemyThinkTest, theModeCommandRestartsOnlyOnANewMode) {
    // Adds 1 to free variable 0 and then waits 100 frames, so the variable counts how often the
    // script was run from its top.
    const u32 words[] = {cThinkProgram::OpAddFree, 0, 1, cThinkProgram::OpWaitFrames, 100};
    const cThinkProgram program{words, 5, 0};
    mpThink->setMode(E::ModeSearch);
    mpThink->runMain(mpEnemy, program);
    EXPECT_EQ(mpThink->mThinkScript.getFree(0), 1);
    // Asking for the current mode still returns 1, so the return value does not tell whether the
    // script was restarted.
    EXPECT_EQ(mpThink->execCommand(mpEnemy, E::CmdSetMode, E::ModeSearch), 1);
    mpThink->runMain(mpEnemy, program);
    EXPECT_EQ(mpThink->mThinkScript.getFree(0), 1) << "still waiting";
    EXPECT_EQ(mpThink->execCommand(mpEnemy, E::CmdSetMode, E::ModeScripted), 1);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeScripted);
    mpThink->runMain(mpEnemy, program);
    // The value 2 also shows that a restart keeps the free variables; had they been cleared, the
    // count would be 1 again.
    EXPECT_EQ(mpThink->mThinkScript.getFree(0), 2) << "restarted";
    // Without a character the command returns 0 and the mode stays scripted.
    EXPECT_EQ(mpThink->execCommand(nullptr, E::CmdSetMode, E::ModeBattle), 0);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeScripted);

    mpMain->game().mSingleWork.mDifficulty = 3;
    EXPECT_EQ(mpThink->execCommand(mpEnemy, E::CmdFreeDifficulty, 5), 0);
    EXPECT_EQ(mpThink->mThinkScript.mFree[5], 3.0f);
    // Indexes 16 and -1 return the same 0 as the valid index 5, so a caller cannot learn from the
    // result whether a variable was written.
    EXPECT_EQ(mpThink->execCommand(mpEnemy, E::CmdFreeDifficulty, 16), 0);
    EXPECT_EQ(mpThink->execCommand(mpEnemy, E::CmdFreeDifficulty, -1), 0);
}

TEST_F(EnemyThinkTest, conditionsOnModeVariablesEventBitsAndTheTarget) {
    sVelderMain& main = *mpMain;
    mpThink->setMode(E::ModeAlert);
    // Event bits are counted from the top of the word: argument 1 is bit 31 - 1 = 30. The argument
    // wraps at 32, so 33 reaches the same bit, while 2 asks for bit 29, which is clear.
    main.mMissionEventFlag[5] = 1u << 30;  // the bit of argument 1 (and 33)
    // Neither value is exactly zero, yet the condition holds, as it would after cutting off the
    // fraction. Setting variable 4 to 1.0 further down ends it.
    mpThink->mThinkScript.mFree[3] = 0.9f;
    mpThink->mThinkScript.mFree[4] = -0.9f;
    // The target conditions read the link on the character; the think's own target is left unset
    // in this test.
    mpEnemy->mpTarget = mpPlayer;
    mpPlayer->mMomentFlag = 0x200;
    const struct {
        u32 mCode;
        s32 mArgument;
        bool mHolds;
    } cases[] = {
        {E::CondIsMode, E::ModeAlert, true}, {E::CondIsMode, E::ModeBattle, false},
        {E::CondEventFlag5, 1, true},        {E::CondEventFlag5, 33, true},
        {E::CondEventFlag5, 2, false},       {E::CondEventFlag3, 1, false},
        {E::CondFree34Zero, 0, true},        {E::CondTargetMoment200, 0, true},
        {E::CondStageHeight, 0, true},       {E::CondWatched, 0, false},
        {E::CondIncomingShot, 0, false},     {E::CondInDamage, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mCode << " " << c.mArgument);
        EXPECT_EQ(mpThink->checkCondition(mpEnemy, c.mCode, c.mArgument) != 0, c.mHolds);
    }
    mpThink->mThinkScript.mFree[4] = 1.0f;
    EXPECT_FALSE(mpThink->checkCondition(mpEnemy, E::CondFree34Zero, 0));
    mpPlayer->mControlStatus = C::ControlNpc;
    EXPECT_FALSE(mpThink->checkCondition(mpEnemy, E::CondTargetMoment200, 0)) << "only a player target";
    // On stage 0 the height condition held where the enemy stood at first. On this stage it
    // depends on the height: y -10001 passes and y 0 does not.
    aVelderGame::mMissionStageNo = 0x123 << 8;
    mpEnemy->setPos(ZeVector3(0.0f, -10001.0f, 0.0f));
    EXPECT_TRUE(mpThink->checkCondition(mpEnemy, E::CondStageHeight, 0));
    mpEnemy->setPos(ZeVector3());
    EXPECT_FALSE(mpThink->checkCondition(mpEnemy, E::CondStageHeight, 0));
}

TEST_F(EnemyThinkTest, anIncomingShotAnswersByRangeAndMissRadiusAndSetsADodgeAcrossItsPath) {
    sBattle::Shot shot;
    shot.mKind = 2;
    shot.mLife = 100.0f;
    shot.mPosition = ZeVector3(1000.0f, 0.0f, 0.0f);
    shot.mDirection = ZeVector3(-1.0f, 0.0f, 0.0f);
    // The insertion has to succeed before anything else is checked, since with no shot in the list
    // the refused cases would pass for the wrong reason.
    ASSERT_TRUE(sBattle::spInstance->addShot(shot, true));
    // The shot is 1000 away from the origin. Range 2000 accepts it, range 1000 does not, so the
    // distance must be strictly below the range. A zero in either value refuses the shot.
    const struct {
        u32 mRange;
        u32 mRadius;
        bool mHolds;
    } cases[] = {{2000, 100, true}, {1000, 100, false}, {0, 100, false}, {2000, 0, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mRange << " " << c.mRadius);
        // Cleared for each case so that a dodge set by an accepted shot cannot be mistaken for one
        // set by a refused shot.
        mpEnemy->mMoveVec = ZeVector3();
        // Both numbers travel in one argument, range in the upper 16 bits and radius in the lower
        // 16: 2000 and 100 become 131072100.
        EXPECT_EQ(mpThink->checkCondition(mpEnemy, E::CondIncomingShot, s32(c.mRange << 16 | c.mRadius)) != 0,
                  c.mHolds);
        if (c.mHolds) {
            EXPECT_NEAR(length(mpEnemy->mMoveVec), 1.0f, 1e-3f);
            // A dot product near zero means the dodge runs across the shot's path; which of the
            // possible sides is taken is left open.
            EXPECT_NEAR(dot(mpEnemy->mMoveVec, shot.mDirection), 0.0f, 1e-2f);
        } else {
            EXPECT_EQ(mpEnemy->mMoveVec, ZeVector3());
        }
    }
    // The shot belongs to the battle singleton and would stay there for later tests.
    sBattle::spInstance->cleanup();
}

TEST_F(EnemyThinkTest, theWatchCountCountsFramesInTheRegionsOfOneStageOnly) {
    mpPlayer->setPos(ZeVector3(0.0f, -11000.0f, 0.0f));
    mpThink->updateWatchCount();
    EXPECT_EQ(mpThink->mWatchCount, 0u) << "another stage";
    aVelderGame::mMissionStageNo = 0x502 << 8;
    // 301 frames are enough for the watched condition. The check does not fix the exact threshold,
    // just that it lies no higher than this.
    for (u32 i = 0; i < 301; ++i)
        mpThink->updateWatchCount();
    EXPECT_EQ(mpThink->mWatchCount, 301u);
    EXPECT_TRUE(mpThink->checkCondition(mpEnemy, E::CondWatched, 0));
    mpPlayer->setPos(ZeVector3(-87000.0f, -13000.0f, -76000.0f));  // the first box
    mpThink->updateWatchCount();
    // Moving from one region to another continues the count, 301 to 302, instead of starting over.
    EXPECT_EQ(mpThink->mWatchCount, 302u);
    mpPlayer->setPos(ZeVector3(0.0f, -10050.0f, 0.0f));
    mpThink->updateWatchCount();
    // A single frame outside the regions drops the whole count to zero; it is not paused.
    EXPECT_EQ(mpThink->mWatchCount, 0u);
}

TEST_F(EnemyThinkTest, theCallToThePlayerOrCautionOrANearTargetEndsTheSearch) {
    giveBlock();
    mpThink->setMode(E::ModeSearch);
    // Caution alone leads to the alert with the player as target, before any target slot has been
    // filled by hand.
    sBattle::spInstance->mIsModeCaution = true;
    mpThink->modeSearch(mpEnemy);
    EXPECT_EQ(mpThink->mThinkMode, E::ModeAlert) << "caution";
    EXPECT_EQ(mpThink->mpTarget, mpPlayer);
    sBattle::spInstance->mIsModeCaution = false;

    // Drops the target taken under caution, so the second half has to find the player through the
    // slots.
    mpThink->loseTarget(mpEnemy);
    // Slot, distance and bit describe one candidate and are set together, as the search needs the
    // character, how near it is and which kind is present.
    mpThink->mpTargetChar[cThink::TargetPl] = mpPlayer;
    mpThink->mTargetDist[cThink::TargetPl] = 500.0f;
    mpThink->mTargetBit = cThink::TargetBitPl;
    mpThink->modeSearch(mpEnemy);
    // A near target skips the alert and goes straight to battle, and the choice is copied to the
    // character as well.
    EXPECT_EQ(mpThink->mThinkMode, E::ModeBattle) << "nearest";
    EXPECT_EQ(mpEnemy->mpTarget, mpPlayer);
}

TEST_F(EnemyThinkTest, theLatePassDropsDeadLinks) {
    TestFighter* gone = running();
    mpThink->mpTarget = gone;
    mpThink->mpTargetChar[cThink::TargetGh] = gone;
    mpThink->mpTargetChar[cThink::TargetPl] = mpPlayer;
    // The request comes after the links are made, as when a target dies during the frame. The late
    // pass then clears both the main link and the slot that name it and keeps the slot of the
    // living player.
    gone->setState(cUnit::StateKillRequested);
    mpThink->lateUpdate(mpEnemy);
    EXPECT_EQ(mpThink->mpTarget, nullptr);
    EXPECT_EQ(mpThink->mpTargetChar[cThink::TargetGh], nullptr);
    EXPECT_EQ(mpThink->mpTargetChar[cThink::TargetPl], mpPlayer);
    gone->setState(cUnit::StateAlive);
}

TEST_F(EnemyThinkTest, damageAndDownCategoriesMapToTheirActions) {
    cHit::DmgInfo* record = hitBy(mpPlayer);
    mpEnemy->mJump.mRno = 1;  // on the ground: the flag rules apply
    // The three damage flags give categories 1, 2 and 3, which share action 1. A running down
    // timer overrides the plain damage flag and gives 5 for both. With no flag there is no
    // category, -1, and so no action.
    const struct {
        u32 mFlag0;
        f32 mDownTimer;
        s16 mCategory;
        u16 mAction;
    } cases[] = {
        {C::Flag0Damaged, 0.0f, 1, 1}, {C::Flag0ShrinkOut, 0.0f, 2, 1},  {C::Flag0BlownOut, 0.0f, 3, 1},
        {C::Flag0Damaged, 5.0f, 5, 5}, {0, 0.0f, -1, cThink::kNoAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFlag0);
        mpEnemy->mUCharFlag0 = c.mFlag0;
        mpEnemy->mDownTimer = c.mDownTimer;
        EXPECT_EQ(mpThink->classifyHit(mpEnemy, record), c.mCategory);
        EXPECT_EQ(mpThink->selectDamageAction(mpEnemy, record), c.mAction);
    }
    mpEnemy->mDownTimer = 0.0f;
    mpEnemy->mGroup = C::GroupMech;
    mpEnemy->mUCharFlag0 = C::Flag0Damaged;
    // For a mech this attribute bit turns the plain damage category 1 into 8.
    record->Attribute = 0x100000;
    EXPECT_EQ(mpThink->classifyHit(mpEnemy, record), 8);
    mpEnemy->mGroup = C::GroupHuman;
    mpEnemy->mJump.mRno = 0;  // on the ground only blows count
    EXPECT_EQ(mpThink->classifyHit(mpEnemy, record), -1);
    mpEnemy->mUCharFlag0 = C::Flag0BlownOut;
    EXPECT_EQ(mpThink->classifyHit(mpEnemy, record), 3);
    // Action 0 is a real choice here, distinct from kNoAction, so callers must compare with that
    // constant and not test for zero.
    EXPECT_EQ(mpThink->selectDownAction(mpEnemy, record), 0);
    // Once the record is no longer active no down action is chosen, even though the blown flag is
    // still set on the enemy.
    record->Flag = false;
    EXPECT_EQ(mpThink->selectDownAction(mpEnemy, record), cThink::kNoAction);
}

TEST_F(EnemyThinkTest, propertiesFollowTheBaseOnTheirPage) {
    using P = ZeProperty;
    constexpr u16 kSection = P::FlagNoWrite | P::FlagSection;
    ZePropertyList list;
    mpThink->registerProperties(list);
    // The rows are compared in order after skipping those of the base think. The inner page closes
    // before the two scripts, so these sit directly on the enemy page, and each begin needs its
    // own end row.
    expectPropertyRows(list, basePropertyCount<cThink>(),
                       {{"Think Enemy", P::TypePageBegin, kSection},
                        {"Base", P::TypePageBegin, kSection},
                        {"mPlNo", P::TypeU8, 0},
                        {"mThinkMode", P::TypeU8, 0},
                        {"mLostTimer", P::TypeS16, 0},
                        {"", P::TypePageEnd, P::FlagNoWrite},
                        {"mThinkScript", P::TypeClass, 0},
                        {"mThinkScriptInt", P::TypeClass, 0},
                        {"", P::TypePageEnd, P::FlagNoWrite}});
    EXPECT_EQ(E::sClassRecord.create(), nullptr) << "abstract";
}

}  // namespace
