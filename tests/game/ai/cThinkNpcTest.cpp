/*
 * Drives the thinks of computer-controlled allies against a test fighter and checks what they
 * leave on it: action and shot requests, positions, routine and mode. Thinks are created by
 * numeric id, fields on the shared `mpAlly` set the scene, and then a whole `think`, a
 * `runProgram` step, one `execCommand` or a damage choice is called. Results come back through the
 * ally's own fields, so a field is put to a value the call would not leave there before a fresh
 * write has to be proven. The last test uses no fixture and checks the program tables themselves.
 */
#include "cThinkNpc.h"
#include "CharacterServicesSupport.h"
#include "GameAreaSupport.h"
#include "ThinkHitSupport.h"
#include "cEventExecute.h"
#include "cThinkNpcPrograms.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uGh10.h"
#include "uHm40.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using C = uCharacter;

class NpcThinkTest : public CharacterServicesTest {
protected:
    // The base set-up comes first, because the lines after it already write through `mpMain` and
    // take a fighter from `running()`.
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpMain->mSystemFlag |= sVelderMain::SystemBenchmark;
        mpAlly = running();
        mpAlly->mGroup = C::GroupHuman;
        mpAlly->mControlStatus = C::ControlNpc;
        mpAlly->mLife = 100.0f;
    }
    // When the cast gives null, the expectation fails but the test goes on with an empty pointer,
    // so callers assert on the result before they use it.
    template <class T>
    std::unique_ptr<T> make(u32 id) {
        std::unique_ptr<cThink> think(cThink::createById(id));
        EXPECT_NE(zeCast<T>(think.get()), nullptr) << std::hex << id;
        return std::unique_ptr<T>(zeCast<T>(think.release()));
    }
    cHit::DmgInfo* hit(uCharacter* character, cUnit* attacker, u32 attribute = 0) {
        cHit::DmgInfo* record = activeHit(character);
        record->mpAttacker = attacker;
        record->Attribute = attribute;
        return record;
    }

    // Taken from `running()` in SetUp; this fixture never deletes it.
    TestFighter* mpAlly = nullptr;
};

TEST_F(NpcThinkTest, anIdleAllyRequestsItsIdleEveryFrameAndAnEndedRoutineMarksTheThink) {
    std::unique_ptr<cThinkNpcHm00> idle = make<cThinkNpcHm00>(0x19010000);
    ASSERT_TRUE(idle);
    // The request is cleared before each pass. Without that, the 0 written in the first frame
    // would satisfy the checks of the later two.
    for (u32 frame = 0; frame < 3; ++frame) {
        mpAlly->mActReqNo = cThink::kNoAction;
        EXPECT_FALSE(idle->think(mpAlly));
        EXPECT_EQ(mpAlly->mActReqNo, 0) << "action (0, 0) every frame";
    }
    EXPECT_EQ(idle->mThinkScript.mLastExecOp, 0u) << "no program loaded";

    // Seeded with 0 so that the `kFarDist` read afterwards must have been written by this frame's
    // lookup, which finds no creature.
    idle->mTargetDist[cThink::TargetGh] = 0.0f;
    idle->think(mpAlly);
    EXPECT_EQ(idle->mTargetDist[cThink::TargetGh], cThink::kFarDist)
        << "the creature lookup runs every frame";

    // With its routine at RoutineDie the ally gets no request and `think` returns true. The hit
    // stop test pairs a true return with an untouched request in the same way.
    mpAlly->mRno0 = C::RoutineDie;
    mpAlly->mActReqNo = cThink::kNoAction;
    EXPECT_TRUE(idle->think(mpAlly));
    EXPECT_TRUE(idle->mStatus & cThink::StatusBit29);
    EXPECT_EQ(mpAlly->mActReqNo, cThink::kNoAction);
}

TEST_F(NpcThinkTest, modelFortyOneChoosesItsProgramByKindAndEventSet) {
    std::unique_ptr<cThinkNpcHm41> think = make<cThinkNpcHm41>(0x19014100);
    ASSERT_TRUE(think);
    // The user word already holds 3 during the kind 2 run, so an event set of 0 afterwards shows
    // that this kind does not copy it. Kind 0 then picks up the same word.
    mpAlly->mUserWork[6] = 3;
    mpAlly->mKind = 2;
    mpAlly->mActReqNo = cThink::kNoAction;
    think->runProgram(mpAlly);
    EXPECT_EQ(mpAlly->mActReqNo, 0);
    EXPECT_EQ(mpAlly->mEventSetNo, 0) << "kind 2 never reads the event set";

    mpAlly->mKind = 0;
    think->runProgram(mpAlly);
    EXPECT_EQ(mpAlly->mEventSetNo, 3) << "taken from user word 6, nothing run";
    EXPECT_EQ(think->mThinkScript.mLastExecOp, 0u);
    // The last test validates programs for sets 1 to 6, so 7 is the first number past them, and
    // the run falls back to action 0.
    mpAlly->mEventSetNo = 7;
    mpAlly->mActReqNo = cThink::kNoAction;
    think->runProgram(mpAlly);
    EXPECT_EQ(mpAlly->mActReqNo, 0) << "a set above 6 stands";
}

TEST_F(NpcThinkTest, modelFortyOneOfKindOneTakesTheLastLiveModelTenCreature) {
    std::unique_ptr<cThinkNpcHm41> think = make<cThinkNpcHm41>(0x19014100);
    ASSERT_TRUE(think);
    // A decoy: it belongs to the creature group but is not a `uGh10`, so a lookup by group alone
    // could return it instead.
    TestFighter* other = running();
    other->mGroup = C::GroupCreature;
    auto* creature = new uGh10;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, creature));
    creature->setState(cUnit::StateAlive);
    mpAlly->mKind = 1;
    mpAlly->mEventSetNo = 1;
    think->runProgram(mpAlly);
    EXPECT_EQ(think->mpTargetChar[cThink::TargetGh], creature);
    // The second run has to drop the pointer that the first one stored, not merely fail to find a
    // new creature.
    creature->setState(cUnit::StateNone);
    think->runProgram(mpAlly);
    EXPECT_EQ(think->mpTargetChar[cThink::TargetGh], nullptr) << "a creature that is not alive is not taken";
}

TEST_F(NpcThinkTest, modelFortyOneShieldedInTheAirAnswersNineAndIgnoresPeople) {
    std::unique_ptr<cThinkNpcHm41> think = make<cThinkNpcHm41>(0x19014100);
    ASSERT_TRUE(think);
    TestFighter* creature = running();
    creature->mGroup = C::GroupCreature;
    const cHit::DmgInfo* record = hit(mpAlly, creature);
    // The answer 9 depends on the three reaction flags being clear: once Flag0BlownOut is raised
    // below, the same hit, jump state and shield give 10.
    mpAlly->mJump.mRno = 5;
    mpAlly->mStatus |= C::StatusShield;
    mpAlly->mUCharFlag0 &= ~(C::Flag0Damaged | C::Flag0ShrinkOut | C::Flag0BlownOut);
    EXPECT_EQ(think->selectDamageAction(mpAlly, record), 9);
    mpAlly->mUCharFlag0 |= C::Flag0BlownOut;
    EXPECT_EQ(think->selectDamageAction(mpAlly, record), 10);
    uHm40 soldier;
    // Flag0BlownOut is still set from the step above, so the missing reaction comes from who
    // struck and not from the ally's own state.
    hit(mpAlly, &soldier);
    soldier.setState(cUnit::StateAlive);
    EXPECT_EQ(think->selectDamageAction(mpAlly, record), cThink::kNoAction);
    soldier.setState(cUnit::StateNone);
}

TEST_F(NpcThinkTest, anAllyMechIgnoresPeopleAndReactsToCreatures) {
    std::unique_ptr<cThinkNpcRg04> think = make<cThinkNpcRg04>(0x19020400);
    ASSERT_TRUE(think);
    mpAlly->mGroup = C::GroupMech;
    mpAlly->mJump.mRno = 0;
    uHm40 soldier;
    soldier.setState(cUnit::StateAlive);
    EXPECT_EQ(think->selectDamageAction(mpAlly, hit(mpAlly, &soldier)), cThink::kNoAction);
    soldier.setState(cUnit::StateNone);
    TestFighter* creature = running();
    creature->mGroup = C::GroupCreature;
    EXPECT_EQ(think->selectDamageAction(mpAlly, hit(mpAlly, creature)), 3);
    EXPECT_EQ(think->selectDamageAction(mpAlly, hit(mpAlly, creature, 0x1000000)), cThink::kNoAction);
    // Jump state and attribute choose together. With jump state 1 and Flag0Damaged, attribute
    // 0x10000 gives 11, while 0x80000000 gives 14 from the down choice.
    mpAlly->mJump.mRno = 1;
    mpAlly->mUCharFlag0 |= C::Flag0Damaged;
    EXPECT_EQ(think->selectDamageAction(mpAlly, hit(mpAlly, creature, 0x10000)), 11);
    EXPECT_EQ(think->selectDownAction(mpAlly, hit(mpAlly, creature, 0x80000000u)), 14);

    // Command 0 moves the ally itself and command 1 sets its target position; for the same
    // argument 0 they yield different points. Starting at (5, 5, 5) makes the move to the origin
    // visible.
    mpAlly->setPos(ZeVector3(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(think->execCommand(mpAlly, 0, 0), 0);
    EXPECT_EQ(mpAlly->getPos(), ZeVector3()) << "row 0 of the table";
    think->execCommand(mpAlly, 1, 0);
    EXPECT_EQ(mpAlly->mTargetPos, ZeVector3(678.0f, 1721.0f, -53352.0f));
    mpAlly->mTargetPos = ZeVector3(1.0f, 2.0f, 3.0f);
    think->execCommand(mpAlly, 0, 40);  // beyond the table: nothing
    EXPECT_EQ(mpAlly->getPos(), ZeVector3());
    // Command 7 returns 1 where command 0 returned 0, and packs its argument into the high byte of
    // the request: 33 << 8 is 8448, and the 2 in the low byte makes 8450, or 0x2102.
    EXPECT_EQ(think->execCommand(mpAlly, 7, 33), 1);
    EXPECT_EQ(mpAlly->mActReqNo, u16(2 | 33 << 8));
}

TEST_F(NpcThinkTest, theShotCommandsRequestSlotSixAndClearTheShotHoldByte) {
    // The same shot command has number 5 in the two 0x1901 thinks and number 4 in the two 0x1902
    // thinks, so the code has to be listed with the id.
    const struct {
        u32 id;
        u32 code;
    } cases[] = {{0x19010400, 5}, {0x19014100, 5}, {0x19020400, 4}, {0x19020800, 4}};
    for (const auto& c : cases) {
        std::unique_ptr<cThink> think(cThink::createById(c.id));
        ASSERT_TRUE(think) << std::hex << c.id;
        // The three fields start at values other than the expected ones, so each must be written
        // by the command. Slot 6 is bit 6, value 64.
        mpAlly->mShotReq = 0;
        mpAlly->mShotHold = 1;
        think->mSubWork = 0;
        EXPECT_EQ(think->execCommand(mpAlly, c.code, 0), 0) << std::hex << c.id;
        EXPECT_EQ(mpAlly->mShotReq, 1u << 6) << std::hex << c.id;
        EXPECT_EQ(mpAlly->mShotHold, 0) << std::hex << c.id;
        EXPECT_EQ(think->mSubWork, 2u) << std::hex << c.id;
    }
}

TEST_F(NpcThinkTest, commandFourteenHidesTheAllyAndEndsItsLifeInPlace) {
    std::unique_ptr<cThinkNpcHm04> think = make<cThinkNpcHm04>(0x19010400);
    ASSERT_TRUE(think);
    const struct {
        u8 mRoutine;
        u8 mMode;
        u8 mModeAfter;
    } cases[] = {{C::RoutineUpdate, 3, 0}, {C::RoutineDie, 3, 3}};
    // An ally in RoutineUpdate is moved to RoutineDie and its mode goes from 3 to 0. One already
    // in RoutineDie keeps mode 3, so repeating the command does not restart an ending in progress.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mRoutine));
        mpAlly->mRno0 = c.mRoutine;
        mpAlly->mRno1 = c.mMode;
        mpAlly->setTrans(true);
        mpAlly->mObjAdj.mSleep = false;
        EXPECT_EQ(think->execCommand(mpAlly, 14, 0), 0);
        EXPECT_EQ(mpAlly->getAttr() & cUnit::AttrTrans, 0u);
        EXPECT_TRUE(mpAlly->mObjAdj.mSleep);
        EXPECT_EQ(mpAlly->mRno0, C::RoutineDie);
        EXPECT_EQ(mpAlly->mRno1, c.mModeAfter);
        EXPECT_EQ(mpAlly->getState(), u32(cUnit::StateAlive)) << "ended by its routine, not killed";
    }
}

TEST_F(NpcThinkTest, commandEighteenQueuesAMessageCommandInTheRunningMission) {
    std::unique_ptr<cThinkNpcHm04> think = make<cThinkNpcHm04>(0x19010400);
    ASSERT_TRUE(think);
    // The return value is 0 with and without a mission, so just the queue read below tells whether
    // a command was placed.
    EXPECT_EQ(think->execCommand(mpAlly, 18, 77), 0) << "without a mission nothing is queued";
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    ASSERT_NE(stageWaterScript(), nullptr);
    cMissionBase* mission = cMissionBase::getRunning();
    ASSERT_NE(mission, nullptr);
    // With a fresh queue the command must land in work 0, and work 1 must still show the serial -1
    // of an unused entry.
    mission->mpEventExecute = new cEventExecute;
    EXPECT_EQ(think->execCommand(mpAlly, 18, 77), 0);
    const EventCommand& queued = mission->mpEventExecute->getWork(0).mCommand;
    EXPECT_STREQ(queued.mClassName, "cEventExecMessage");
    EXPECT_EQ(queued.mTag, 0);
    EXPECT_EQ(queued.read<u16>(cEventExecMessage::ParamNumber), 77);
    EXPECT_EQ(queued.read<u8>(cEventExecMessage::ParamByte), 2);
    EXPECT_EQ(queued.read<s32>(cEventExecMessage::ParamArgument), 0);
    EXPECT_EQ(mission->mpEventExecute->getWork(1).mSerial, -1) << "one command per call";
}

TEST_F(NpcThinkTest, theLineOfFireByDistanceAndAngle) {
    TestFighter* player = makePlayer(0, ZeVector3(0.0f, 0.0f, 1000.0f));
    // Angle limits count a full turn as 4096 steps, so the player at (1000, 0, 0) is 1024 steps
    // off a shot along z: limit 1000 fails and 1024 passes. Both limits are inclusive, as the
    // first row with equal distances shows. Within `mNear` the angle does not matter: 150 passes
    // for 200, and 390 passes for 400 but not for 200.
    const struct {
        ZeVector3 mPlayer;
        ZeVector3 mShoot;
        f32 mNear;
        u32 mLimit;
        bool mInLine;
    } cases[] = {
        {{0.0f, 0.0f, 1000.0f},
         {0.0f, 0.0f, 1000.0f},
         200.0f,
         0,
         true},  // at the shot's distance, dead ahead
        {{1000.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1000.0f}, 200.0f, 1000, false},  // a quarter turn off
        {{1000.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1000.0f}, 200.0f, 1024, true},
        {{0.0f, 0.0f, 1500.0f}, {0.0f, 0.0f, 1000.0f}, 200.0f, 4095, false},  // beyond the shot
        {{150.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1000.0f}, 200.0f, 0, true},       // near a human ally
        {{-390.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1000.0f}, 400.0f, 0, true},      // near a mech ally
        {{-390.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1000.0f}, 200.0f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mPlayer.x << " " << c.mPlayer.z << " limit " << c.mLimit);
        player->setPos(c.mPlayer);
        mpAlly->mShootTargetPos = c.mShoot;
        EXPECT_EQ(cThinkNpc::isPlayerInFireLine(mpAlly, c.mNear, c.mLimit), c.mInLine);
    }
    // The last row's player stood 390 away, nearer than the shot's 1000, and 4095 admits that
    // angle, so the false result can come just from the player being gone.
    cPlayer::resetAll();
    EXPECT_FALSE(cThinkNpc::isPlayerInFireLine(mpAlly, 200.0f, 4095)) << "no local player";
}

TEST_F(NpcThinkTest, theModelFourAllyWalksItsPhasesOnTheMissionFlags) {
    std::unique_ptr<cThinkNpcHm04> think = make<cThinkNpcHm04>(0x19010400);
    ASSERT_TRUE(think);
    EXPECT_EQ(think->execCommand(mpAlly, 10, 5), 0);
    sVelderMain& main = *mpMain;
    // The program is stepped directly because, as the first test shows, a `think` in RoutineDie
    // requests nothing, and the final check needs the default action after the ally's life has
    // ended.
    const auto frames = [&](u32 n) {
        for (u32 i = 0; i < n; ++i)
            think->runProgram(mpAlly);
    };
    frames(3);
    // Free word 4 holds the phase: it rests at 1 until the top bit of event word 5 is set, at 4
    // until that of word 6, and ends at 6.
    EXPECT_EQ(think->mThinkScript.getFree(4), 1) << "waiting for the first flag";
    main.mMissionEventFlag[5] |= 0x80000000u;
    frames(6);
    EXPECT_EQ(think->mThinkScript.getFree(4), 4) << "waiting for the second flag";
    main.mMissionEventFlag[6] |= 0x80000000u;
    frames(6);
    EXPECT_EQ(think->mThinkScript.getFree(4), 6);
    EXPECT_EQ(mpAlly->mRno0, C::RoutineDie) << "its life ended";
    mpAlly->mActReqNo = cThink::kNoAction;
    frames(40);
    EXPECT_EQ(mpAlly->mActReqNo, 0) << "only the default runs";
}

TEST_F(NpcThinkTest, inHitStopTheProgramWaitsAndStepsAfterIt) {
    std::unique_ptr<cThinkNpcHm04> think = make<cThinkNpcHm04>(0x19010400);
    ASSERT_TRUE(think);
    // The value 5 exceeds the three frames run, so the timer could not expire inside the loop even
    // if each frame took one off.
    mpAlly->mHitStopTimer = 5.0f;
    for (u32 frame = 0; frame < 3; ++frame) {
        mpAlly->mActReqNo = cThink::kNoAction;
        EXPECT_TRUE(think->think(mpAlly)) << "frozen";
        EXPECT_EQ(think->mThinkScript.mLastExecOp, 0u) << "the program has not stepped";
        EXPECT_EQ(mpAlly->mActReqNo, cThink::kNoAction);
    }
    mpAlly->mHitStopTimer = 0.0f;
    EXPECT_FALSE(think->think(mpAlly));
    EXPECT_NE(think->mThinkScript.mLastExecOp, 0u) << "out of hit stop it steps";
}

TEST(NpcPrograms, everyProgramIsWellFormedAndTheStageProgramIsFiveWordsOfItsOwn) {
    namespace P = cThinkNpcPrograms;
    EXPECT_TRUE(P::hm04().validate());
    EXPECT_TRUE(P::rg04().validate());
    EXPECT_TRUE(P::rg08().validate());
    for (u8 kind : {0, 1})
        for (u8 set = 1; set <= 6; ++set)
            EXPECT_TRUE(P::hm41(kind, set).validate()) << int(kind) << " " << int(set);
    const cThinkProgram& stage = P::hm41Stage();
    // Asserted first because the loop below reads five words from the bank. They form three
    // operations: an action with operand 256, a wait of 300 frames, and a restart without an
    // operand, so the program loops.
    ASSERT_GE(stage.mWordNum, 5u);
    const u32 words[] = {cThinkProgram::OpAction, 1u << 8, cThinkProgram::OpWaitFrames, 300,
                         cThinkProgram::OpRestart};
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(stage.mpBank[i], words[i]) << i;
    // Guards against a lookup that ignores the kind and hands both kinds the same program for a
    // set.
    EXPECT_FALSE(P::hm41(0, 2) == P::hm41(1, 2));
}

}  // namespace
