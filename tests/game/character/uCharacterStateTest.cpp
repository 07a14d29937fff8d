/*
 * Drives a TestFighter or, for a bomb, a uShellModel01 through the character state machine and
 * checks the members it leaves behind. The routine is in mRno0, the mode in mRno1, the action in
 * mRno2 and the step in mRno3. A test either goes through the unit manager with spawn or running
 * and then calls frame, or builds a character on the stack and steps it directly. keepOnly narrows
 * the call log to the named handlers and takeCalls reads what was logged, so one string checks
 * both which handlers ran and their order. The managers are shared singletons, so a test that
 * changes the network flags, game mode or stage number sets them back at its end.
 */
#include "FighterTestSupport.h"
#include "cCharParam.h"
#include "cPhysicsKit.h"
#include "sAreaManager.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "uOm.h"
#include "uShellModel01.h"

#include <cmath>

namespace {

// Builds the action word as the character stores it, with the mode in the low byte and the action
// in the high byte: pair(2, 5) is 0x0502.
u16 pair(u8 mode, u8 action) { return u16(mode | action << 8); }

// Overwrites the whole flag word instead of toggling one bit, so any other network flag is dropped
// as well.
void setOnline(bool on) { sNetwork::spInstance->mNetFlags = on ? u32(sNetwork::NetFlagOnline) : 0u; }

}  // namespace

// Covers the first frame of a unit: dead links are cut, then the resources are bound, then routine
// 0 runs. Everything the start reads has to be set between spawn and the first frame.
TEST_F(CharacterTest, startForgetsGoneLinksBindsTheSetAndScalesAnEnemysLife) {
    // A weapon whose holder is gone loses the link before its resources are bound.
    TestFighter* holder = spawn();
    TestFighter* weapon = spawn({10, 20, 30});
    weapon->keepOnly({"bindResources", "init"});
    weapon->mGroup = uCharacter::GroupWeapon;
    weapon->setParent(holder);
    weapon->mpTarget = holder;
    weapon->mpHitParent = holder;
    // A marker value that the start is expected to carry over into mSetupWork.
    weapon->mUserWork[7] = 77;
    // The holder is marked for killing before the weapon's first frame, so all three links already
    // point to a dying unit when the weapon starts.
    holder->setState(cUnit::StateKillRequested);
    frame();
    // Shows the parent link as it was when the resources were bound. The getParent check below
    // could not tell a link cut before the binding from one cut after it.
    EXPECT_EQ(weapon->mpParentAtBind, nullptr);
    EXPECT_EQ(weapon->getParent(), nullptr);
    EXPECT_EQ(weapon->mpTarget, nullptr);
    EXPECT_EQ(weapon->mpHitParent, nullptr);
    EXPECT_EQ(weapon->mSetupWork, 77u);
    EXPECT_TRUE(weapon->mInitPos == ZeVector3(10, 20, 30));
    EXPECT_EQ(weapon->takeCalls(), "bindResources init") << "bound, then routine 0";

    // A character whose set cannot be bound is killed before its first routine.
    TestFighter* unbound = new TestFighter;
    // Makes the binding fail, so the log must stop at bindResources and never reach init.
    unbound->mBinds = false;
    unbound->keepOnly({"bindResources", "init"});
    sUnit::spInstance->addUnit(kLine, unbound);
    frame();
    EXPECT_EQ(unbound->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(unbound->takeCalls(), "bindResources");

    // An enemy starts with its life at its scaled maximum.
    const f32 kScale[] = {0.7f, 1.0f, 1.15f, 1.35f};
    // Each difficulty picks one factor from kScale. With a maximum of 100, difficulty 0 gives 70
    // and difficulty 3 gives 135.
    for (u32 difficulty = 0; difficulty < 4; ++difficulty) {
        SCOPED_TRACE(difficulty);
        mpMain->game().mSingleWork.mDifficulty = u8(difficulty);
        for (const u8 control : {u8(3), u8(2)}) {
            TestFighter* enemy = spawn();
            // Status 3 is the enemy. Status 2 is the counter-example, whose maximum stays at 100
            // and whose life is not filled by the start.
            enemy->mControlStatus = control;
            enemy->mLifeMax = 100.0f;
            frame();
            const f32 expected = control == 3 ? 100.0f * kScale[difficulty] : 100.0f;
            EXPECT_FLOAT_EQ(enemy->mLifeMax, expected);
            EXPECT_FLOAT_EQ(enemy->mLife, control == 3 ? expected : 0.0f);
        }
    }
}

// Follows one fighter through a chain of requests, so each block depends on the words the block
// before it left. A request only records the wanted pair; the next frame compares it with the
// current one and, when it applies it, logs onActionChange before the mode handler.
TEST_F(CharacterTest, requestsAreAppliedAtTheNextUpdateAsTheirEdgeCasesGive) {
    TestFighter* fighter = running();
    fighter->keepOnly({"onActionChange", "mode0", "mode1", "mode2", "mode3", "mode4", "mode7", "afterMode"});

    // The first request is applied whatever it is; its repetition keeps the step, a forced one restarts.
    fighter->requestAction(2, 5);
    frame();
    EXPECT_EQ(fighter->takeCalls(), "onActionChange mode2 afterMode");
    EXPECT_EQ(fighter->mActNo, pair(2, 5));
    // No action came before the first one, so the old word still holds the all-ones marker.
    EXPECT_EQ(fighter->mActOldNo, 0xFFFFu);
    // Step and category get values that a restart would overwrite with 0 and 1. They survive the
    // repeated request and are reset by the forced one.
    fighter->mRno3 = 3;
    fighter->mActionCategory = 9;
    fighter->requestAction(2, 5);
    frame();
    EXPECT_EQ(fighter->takeCalls(), "mode2 afterMode");
    EXPECT_EQ(fighter->mRno3, 3u);
    EXPECT_EQ(fighter->mActionCategory, 9u);
    fighter->requestActionForce(2, 5);
    EXPECT_TRUE(fighter->mUCharFlag0 & uCharacter::Flag0ForceRequest);
    frame();
    EXPECT_EQ(fighter->takeCalls(), "onActionChange mode2 afterMode");
    EXPECT_EQ(fighter->mRno3, 0u);
    EXPECT_EQ(fighter->mActionCategory, 1u);
    EXPECT_FALSE(fighter->mUCharFlag0 & uCharacter::Flag0ForceRequest);

    // Two requests in one frame: the second wins, the first is kept as the one before.
    fighter->requestAction(1, 1);
    fighter->requestAction(3, 2);
    // The back word follows requests, not applied actions: pair(1, 1) lands here although it is
    // never run.
    EXPECT_EQ(fighter->mActReqNoBack, pair(1, 1));
    frame();
    EXPECT_EQ(fighter->takeCalls(), "onActionChange mode3 afterMode");
    EXPECT_EQ(fighter->mRno1, 3u);
    EXPECT_EQ(fighter->mRno2, 2u);
    // The old action is the last one applied, pair(2, 5), and not the request that was replaced
    // within the frame.
    EXPECT_EQ(fighter->mActOldNo, pair(2, 5));

    // The death state leaves the words alone: asking for the pair they still hold does nothing.
    fighter->setDieState();
    // setDieState writes routine 1, mode 4 and action 14 at once, without waiting for a frame,
    // while mActNo still holds pair(3, 2).
    EXPECT_EQ(fighter->mRno0, 1u);
    EXPECT_EQ(fighter->mRno1, 4u);
    EXPECT_EQ(fighter->mRno2, 14u);
    // This equals the pair still held in mActNo, so it counts as a repetition and the fighter
    // stays in mode 4. Only a different pair, like the (1, 0) below, leads it out.
    fighter->requestAction(3, 2);
    frame();
    EXPECT_EQ(fighter->takeCalls(), "mode4 afterMode");
    EXPECT_TRUE(fighter->mMomentFlag & uCharacter::MomentMode4);

    // Mode 1 marks the frame; mode 8 has no handler; a demo request keeps the request before it.
    fighter->requestAction(1, 0);
    frame();
    EXPECT_EQ(fighter->takeCalls(), "onActionChange mode1 afterMode");
    EXPECT_TRUE(fighter->mMomentFlag & uCharacter::MomentMode1);
    fighter->requestAction(8, 0);
    frame();
    // The change is still applied and announced for a mode without a handler, and the after-step
    // runs as well.
    EXPECT_EQ(fighter->takeCalls(), "onActionChange afterMode");
    // Set by hand so that the demo request can be seen to clear it.
    fighter->mUCharFlag1 |= uCharacter::Flag1DemoDone;
    fighter->requestRealTimeDemo(6, {1, 2, 3});
    // An ordinary request would have moved the previous one, pair(8, 0), into this word. The demo
    // request leaves it at pair(1, 0).
    EXPECT_EQ(fighter->mActReqNoBack, pair(1, 0));
    EXPECT_FALSE(fighter->mUCharFlag1 & uCharacter::Flag1DemoDone);
    EXPECT_TRUE(fighter->mRtdData == ZeVector3(1, 2, 3));
    frame();
    EXPECT_EQ(fighter->takeCalls(), "onActionChange mode7 afterMode");
    EXPECT_EQ(fighter->mRno2, 6u);

    // Mode 0 ends an adhesion that ran out.
    fighter->mStatus |= uCharacter::StatusAdhesion;
    // The status bit says the character is stuck and the flag bit says the adhesion still holds.
    // Mode 0 drops the status only once the flag is gone, which is why the two are cleared one
    // after the other here.
    fighter->mUCharFlag0 |= uCharacter::Flag0Adhesion;
    fighter->requestAction(0, 0);
    frame();
    EXPECT_TRUE(fighter->mStatus & uCharacter::StatusAdhesion) << "still stuck";
    fighter->mUCharFlag0 &= ~uCharacter::Flag0Adhesion;
    frame();
    EXPECT_FALSE(fighter->mStatus & uCharacter::StatusAdhesion);

    fighter->resetMode();
    fighter->restartState();
    EXPECT_EQ(fighter->mRno0, 1u);
    fighter->resetState();
    // Or-ing the four words checks in one go that all of them are zero.
    EXPECT_EQ(fighter->mRno0 | fighter->mRno1 | fighter->mRno2 | fighter->mRno3, 0u);
}

// Calls applyActionRequest directly on a fighter outside the unit manager, so no frame runs in
// between that could touch the motion layers.
TEST_F(CharacterTest, anActionChangeStopsTheUpperLayersUnlessModeZeroKeepsThem) {
    TestFighter fighter;
    // Differs from the constructor's 1.0, so the speed found on layer 1 must have been taken from
    // here.
    fighter.mBaseMotSpd = 0.5f;
    const struct {
        const char* mpWhat;
        u8 mMode;
        u32 mStatus;
        bool mStopsUpper;
    } kCases[] = {
        {"another mode", 2, uCharacter::StatusKeepLayer2, true},
        {"mode 0", 0, 0, true},
        {"mode 0 keeping layer 2", 0, uCharacter::StatusKeepLayer2, false},
        {"mode 0 keeping layer 3", 0, uCharacter::StatusKeepLayer3, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        // Every layer gets its own motion number, 0x10 to 0x13, so a layer that was kept can be
        // told from one that was stopped or mixed up with another.
        for (u32 layer = 0; layer < 4; ++layer)
            fighter.getMotion(layer).mMotionNo = u16(0x10 + layer);
        fighter.mStatus = c.mStatus;
        // Forced, because three cases ask for mode 0, action 1 in a row and a plain repetition
        // would not count as a change.
        fighter.requestActionForce(c.mMode, 1);
        EXPECT_TRUE(fighter.applyActionRequest());
        EXPECT_EQ(fighter.getMotion(0).mMotionNo, 0x10u) << "the body plays on";
        // Layer 1 stops in every case; the keep bits have no say over it.
        EXPECT_EQ(fighter.getMotion(1).mMotionNo, uModel::kNoMotion);
        EXPECT_EQ(fighter.getMotion(1).mInterFrame, 5.0f);
        EXPECT_EQ(fighter.getMotion(1).mSpeed, 0.5f);
        // Layers 2 and 3 share one fate. In mode 0 either keep bit alone saves both, and in
        // another mode even a set bit saves neither.
        for (u32 layer = 2; layer < 4; ++layer)
            EXPECT_EQ(fighter.getMotion(layer).mMotionNo, c.mStopsUpper ? uModel::kNoMotion : 0x10 + layer);
    }
}

// Calls end() on a character placed in routine 1, mode 3, action 7 and compares where it lands.
// Routine 2 is the death routine. Routine 1 with mode 3 means the character stays where it was,
// and mode 10 is where an online mech with control status 0 goes.
TEST_F(CharacterTest, theEndOfLifeFollowsTheControlStatusAndTheFamily) {
    const struct {
        const char* mpWhat;
        u8 mGroup;
        u8 mControl;
        bool mIsBomb;
        bool mIsPuppet;
        bool mIsOnline;
        u8 mRoutine;  // afterwards
        u8 mMode;
        // Leaves out the abyss bit, which has a check of its own below.
        u32 mStatus;  // afterwards, of the death bits
    } kCases[] = {
        {"nobody's human", 1, 0, false, false, false, 2, 0, uCharacter::StatusDeathHandled},
        {"a player's human", 1, 1, false, false, false, 1, 3, uCharacter::StatusDeathHandled},
        {"an NPC", 1, 2, false, false, false, 2, 0, uCharacter::StatusDeathHandled},
        {"an enemy", 1, 3, false, false, false, 1, 3, uCharacter::StatusDeathHandled},
        {"a stage object's", 6, 5, false, false, false, 2, 0, uCharacter::StatusDeathHandled},
        {"an enemy's projectile", 5, 3, false, false, false, 2, 0, uCharacter::StatusDeathHandled},
        {"an enemy's bomb", 5, 3, true, false, false, 1, 3, uCharacter::StatusDeathHandled},
        {"a mech", 2, 3, false, false, false, 1, 3,
         uCharacter::StatusDeathHandled | uCharacter::StatusMechDied},
        {"an online mech without a pilot", 2, 0, false, false, true, 1, 10, 0},
        {"a player's puppet", 1, 1, false, true, true, 1, 3, 0},
        {"an enemy's puppet", 1, 3, false, true, true, 1, 3, uCharacter::StatusDeathHandled},
        {"a puppet's bomb", 5, 2, true, true, true, 2, 0, uCharacter::StatusDeathHandled},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        setOnline(c.mIsOnline);
        // Only the bomb needs another class: group 5 with control status 3 gives routine 2 for a
        // TestFighter but keeps routine 1 for a uShellModel01.
        std::unique_ptr<uCharacter> character(c.mIsBomb ? static_cast<uCharacter*>(new uShellModel01)
                                                        : new TestFighter);
        character->mGroup = c.mGroup;
        character->mControlStatus = c.mControl;
        if (c.mIsPuppet)
            character->mUCharFlag0 |= uCharacter::Flag0Puppet;
        // Nonzero start values make an untouched word visible. An action of 7 afterwards means
        // end() did not write it.
        character->mRno0 = 1;
        character->mRno1 = 3;
        character->mRno2 = 7;
        character->mStatus = uCharacter::StatusAbyss;
        character->end();
        EXPECT_EQ(character->mRno0, c.mRoutine);
        EXPECT_EQ(character->mRno1, c.mMode);
        // The action is cleared whenever end() moves the character, be it to routine 2 or to mode
        // 10, and stays 7 otherwise.
        EXPECT_EQ(character->mRno2, c.mRoutine == 2 || c.mMode == 10 ? 0u : 7u);
        EXPECT_EQ(character->mStatus & ~uCharacter::StatusAbyss, c.mStatus);
        // Going to mode 10 wipes the abyss bit too; every other outcome keeps it.
        EXPECT_EQ((character->mStatus & uCharacter::StatusAbyss) != 0, c.mMode != 10);
        EXPECT_TRUE(character->mObjAdj.mSleep);
    }
    setOnline(false);
    // A character already dying stays where it is.
    TestFighter dying;
    // Routine 2 with mode 1 is a death already under way. Were end() to start it over, the mode
    // would fall back to 0.
    dying.mRno0 = 2;
    dying.mRno1 = 1;
    dying.end();
    EXPECT_EQ(dying.mRno1, 1u);
}

// Starts from a death that has already been handled and checks who moves on from mode 4. Control
// status 0 leads to the death routine, or to mode 10 for an online mech, while an enemy stays in
// mode 4.
TEST_F(CharacterTest, theDeathModeHandsADeadCharacterWithoutAControllerOn) {
    const struct {
        const char* mpWhat;
        u8 mGroup;
        u8 mControl;
        bool mIsOnline;
        u8 mRoutine;
        u8 mMode;
    } kCases[] = {
        {"nobody's creature", 3, 0, false, 2, 0},
        {"an online mech", 2, 0, true, 1, 10},
        {"an offline mech", 2, 0, false, 2, 0},
        {"an enemy waits for its controller", 3, 3, false, 1, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        setOnline(c.mIsOnline);
        TestFighter* fighter = running();
        fighter->mGroup = c.mGroup;
        fighter->mControlStatus = c.mControl;
        fighter->setDieState();
        // Marking the death as handled beforehand skips the mode 4 handler and leaves only the
        // hand-over to watch.
        fighter->mStatus = uCharacter::StatusDeathHandled | uCharacter::StatusAbyss;
        // mode10 is kept in the log to show that the new mode does not run in the frame that
        // selects it.
        fighter->keepOnly({"mode4", "mode10", "afterMode"});
        frame();
        EXPECT_EQ(fighter->takeCalls(), "afterMode") << "no death handler once the death was handled";
        EXPECT_EQ(fighter->mRno0, c.mRoutine);
        EXPECT_EQ(fighter->mRno1, c.mMode);
        // The mech that goes to mode 10 loses the mark; the others keep it.
        EXPECT_EQ((fighter->mStatus & uCharacter::StatusDeathHandled) != 0, c.mMode != 10);
        fighter->kill();
    }
    setOnline(false);
}

// Enters the death routine by writing routine 2 directly, so none of the death actions come into
// play.
TEST_F(CharacterTest, dyingRemovesTheBodyCountsABossOnceAndKillsUnlessTheUnitIsKept) {
    sHavok& havok = *sHavok::spInstance;
    sInfoManager& info = *sInfoManager::spInstance;
    TestFighter* boss = running();
    boss->mpHavokBody = havok.createSphereBody(1, 50.0f, 1.0f, {}, 0, 0, 0, 0.5f, 0);
    ASSERT_NE(boss->mpHavokBody, nullptr);
    // Counted after the boss got its body, so the expected value after the death is one less.
    const u32 bodies = havok.getWorld()->getBodyNum();
    boss->mStatus = uCharacter::StatusBoss | uCharacter::StatusControlled;
    boss->mRno0 = 2;
    frame();
    EXPECT_EQ(havok.getWorld()->getBodyNum(), bodies - 1);
    EXPECT_EQ(boss->mpHavokBody, nullptr);
    EXPECT_EQ(info.mBossDefeatNum, 1u);
    // The mode moves from 0 to 1 in the first pass. A second frame in the routine must leave the
    // boss count alone.
    EXPECT_EQ(boss->mRno1, 1u);
    EXPECT_TRUE(boss->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_FALSE(boss->mUCharFlag1 & uCharacter::Flag1Alive);
    EXPECT_TRUE(boss->mHit.mSleep && boss->mScrAdj.mSleep && boss->mObjAdj.mSleep);
    EXPECT_EQ(boss->getState(), u32(cUnit::StateAlive)) << "kept by its controller";
    frame();
    EXPECT_EQ(info.mBossDefeatNum, 1u) << "once";

    // In trial battle the boss leaves its mark instead.
    sAreaManager::getInstance()->mGameMode = 2;
    TestFighter* trial = running();
    // Without the controlled bit nothing keeps this unit, so it is asked to die in the same frame.
    trial->mStatus = uCharacter::StatusBoss;
    trial->mRno0 = 2;
    frame();
    EXPECT_EQ(info.mGame.mTrialWork.mIsBattleCleared, 1u);
    // Still 1 from the first boss: the trial mark replaces the count and does not add to it.
    EXPECT_EQ(info.mBossDefeatNum, 1u);
    EXPECT_EQ(trial->getState(), u32(cUnit::StateKillRequested));
    sAreaManager::getInstance()->mGameMode = 0;

    const struct {
        const char* mpWhat;
        u8 mGroup, mId, mType;
        bool mIsKept;
    } kKept[] = {
        {"a controlled human", 1, 0, 0, true},
        {"a controlled projectile", 5, 0, 0, false},
        {"the stage object 6/0x82/1", 6, 0x82, 1, false},
        {"another stage object", 6, 0x82, 2, true},
    };
    // All four units are controlled, so the result rests on group, id and type alone. For group 6
    // with id 0x82, type 1 is killed and type 2 is kept.
    for (const auto& c : kKept) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter* fighter = running();
        fighter->mGroup = c.mGroup;
        fighter->mId = c.mId;
        fighter->mType = c.mType;
        fighter->mStatus = uCharacter::StatusControlled;
        fighter->mRno0 = 2;
        frame();
        EXPECT_EQ(fighter->getState(), c.mIsKept ? u32(cUnit::StateAlive) : u32(cUnit::StateKillRequested));
        fighter->kill();
    }
}

// Walks one creature through the whole death, frame by frame. Every wait is checked on both sides:
// nothing has happened after the last waiting frame, and the next frame does it.
TEST_F(CharacterTest, theStandardDeathDissolvesWaitsDropsHidesAndEnds) {
    const struct {
        const char* mpWhat;
        u32 mStage;
        bool mForceCarbon;
        bool mIsCarbon;
    } kCases[] = {
        {"ice", 0x100, false, false},
        {"carbon on a listed stage", 0x401, false, true},
        {"carbon by request", 0x100, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        // The stage number sits above the low byte, so stage 0x401 becomes 0x40100.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        uOm::clearSpawnLog();
        // Lives on this iteration's stack while the fighter belongs to the unit manager, so the
        // pointer to it has to be taken back before the iteration ends.
        cCharParam block;
        block.mDieEnergyValue = 400;
        TestFighter* fighter = running({5, 6, 7});
        fighter->mGroup = uCharacter::GroupCreature;
        fighter->mpCharParam = &block;
        fighter->mIsDieForceCarbon = c.mForceCarbon;
        fighter->mDeath = TestFighter::DeathDie;
        // Starts at full weight so that the reset to 0 in step 0 can be seen.
        fighter->getMotion(2).mBlend = 1.0f;
        fighter->setDieState();

        frame();  // step 0: the dissolve starts
        EXPECT_TRUE(fighter->mStatus & uCharacter::StatusDissolving);
        EXPECT_TRUE(fighter->mStatus & uCharacter::StatusDeathAction);
        EXPECT_TRUE(fighter->mUCharFlag1 & uCharacter::Flag1OwnJoints);
        EXPECT_EQ(fighter->getMotion(2).mBlend, 0.0f);
        EXPECT_EQ(block.mDestructionLevel, 0x17FFFu);
        EXPECT_EQ((fighter->mStatus & uCharacter::StatusCarbon) != 0, c.mIsCarbon);
        EXPECT_EQ(fighter->mFresnelFactor, c.mIsCarbon ? 0.012f : 0.0f);
        EXPECT_EQ(fighter->mSpecularPow, c.mIsCarbon ? 10.0f : 70.0f);
        EXPECT_EQ(fighter->mSphereBandWidth, 0.0f);
        // Counts the frames after step 0. The limit of 200 in the loop ends the test should the
        // dissolve never finish.
        u32 updates = 0;
        while (!(fighter->mStatus & uCharacter::StatusDead) && updates < 200) {
            frame();
            ++updates;
            // Set to 2 again in every frame of the dissolve, so the timer cannot run out in the
            // middle of it.
            EXPECT_EQ(fighter->mMutekiTimer, 2.0f);
            if (updates == 45) {
                // The transparency rises linearly over 90 frames. At frame 45 it is half its end
                // value: 0.5 of 1.0 for carbon, 0.15 of 0.3 for ice.
                EXPECT_FLOAT_EQ(fighter->mIceTransparency, c.mIsCarbon ? 0.5f : 0.15f);
            }
        }
        EXPECT_EQ(updates, 90u);
        EXPECT_FALSE(fighter->mStatus & uCharacter::StatusDissolving);
        EXPECT_FLOAT_EQ(fighter->mIceTransparency, c.mIsCarbon ? 1.0f : 0.3f);
        EXPECT_FALSE(fighter->mUCharFlag0 & uCharacter::Flag0Radar);

        // Wait a (3) frames, drop, wait b (4) frames, hide, wait 5 frames, end.
        for (u32 i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(uOm::getSpawnLogNum(), 0u);
        frame();
        ASSERT_EQ(uOm::getSpawnLogNum(), 1u);
        const uOm::SpawnCall& drop = uOm::getSpawnCall(0);
        EXPECT_EQ(drop.mAmount, 400u);
        EXPECT_EQ(drop.mCount, 4u);
        EXPECT_EQ(drop.mLifetime, 600u);
        EXPECT_TRUE(drop.mPosition == ZeVector3(5, 6, 7) && drop.mVelocity == ZeVector3());
        EXPECT_TRUE(fighter->mStatus & uCharacter::StatusBodyHidden);
        for (u32 i = 0; i < 4; ++i)
            frame();
        // Four frames after the drop the unit is still drawn; the fifth takes the draw attribute
        // away.
        EXPECT_TRUE(fighter->getAttr() & cUnit::AttrTrans);
        frame();
        EXPECT_FALSE(fighter->getAttr() & cUnit::AttrTrans);
        for (u32 i = 0; i < 5; ++i)
            frame();
        EXPECT_FALSE(fighter->mStatus & uCharacter::StatusDeathHandled);
        frame();
        EXPECT_TRUE(fighter->mStatus & uCharacter::StatusDeathHandled) << "ended";
        EXPECT_EQ(fighter->mRno0, 2u) << "nobody controls it: the death routine";
        EXPECT_EQ(fighter->getState(), u32(cUnit::StateAlive));
        // The frame that ended the death only switched to routine 2. The routine itself runs one
        // frame later and then asks for the kill.
        frame();
        EXPECT_EQ(fighter->getState(), u32(cUnit::StateKillRequested));
        fighter->mpCharParam = nullptr;
        frame();
        frame();
    }
    aVelderGame::mMissionStageNo = 0;
}

// Measures the sinking from outside, as the largest fall in height within one frame and the number
// of frames until the death is handled. A player's creature sinks three times as fast, for a
// quarter of the time.
TEST_F(CharacterTest, aDeathOnLavaSinksTheBodyAtItsSpeedForItsTime) {
    const struct {
        const char* mpWhat;
        u8 mGroup;
        u8 mControl;
        f32 mTerminal;
        u32 mFrames;
    } kCases[] = {
        {"a player's creature", 3, 1, -6.0f, 150},
        {"an enemy creature", 3, 3, -2.0f, 600},
        {"a player's human", 1, 1, -2.0f, 600},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter* fighter = running({0, 500, 0});
        fighter->mGroup = c.mGroup;
        fighter->mControlStatus = c.mControl;
        fighter->mDeath = TestFighter::DeathDie;
        // Cuts the dissolve to a single frame. Two frames after setDieState the fighter is then
        // already in step 5, the sinking.
        fighter->mDieTime = 1.0f;
        // Life ran out on the lava: the lava mark stays while the character lies there.
        fighter->mUCharFlag0 |= uCharacter::Flag0Lava | uCharacter::Flag0LifeOut;
        fighter->setDieState();
        frame();
        frame();  // the one-frame dissolve
        EXPECT_EQ(fighter->mRno3, 5u);
        // Falling gives negative differences, so the fastest frame is the smallest one.
        f32 fastest = 0.0f;
        u32 frames = 0;
        // The limit lies above the longest expected time of 600 frames, so a body that never stops
        // sinking fails the count instead of hanging the test.
        while (!(fighter->mStatus & uCharacter::StatusDeathHandled) && frames < 700) {
            const f32 before = fighter->getPos().y;
            frame();
            ++frames;
            fastest = std::fmin(fastest, fighter->getPos().y - before);
        }
        EXPECT_EQ(frames, c.mFrames);
        EXPECT_NEAR(fastest, c.mTerminal, 1e-3f);
        EXPECT_EQ(fighter->mJump.mRno, u32(cJump::PhaseOff));
        EXPECT_TRUE(fighter->mScrAdj.mSleep);
        fighter->kill();
    }
}

// Checks the death that skips the dissolve: the drop and the hidden body come in the first frame,
// the draw attribute goes in the second, and a wait follows. The long wait needs a boss that is
// also a creature, as the boss human shows.
TEST_F(CharacterTest, theShortDeathDropsOnePickupHidesAndWaits) {
    const struct {
        const char* mpWhat;
        u8 mGroup;
        u32 mStatus;
        u32 mNoDrop;
        u32 mWait;
        u32 mDrops;
    } kCases[] = {
        {"a creature", 3, 0, 0, 5, 1},
        {"a boss creature", 3, uCharacter::StatusBoss, 0, 150, 1},
        {"a creature that drops nothing", 3, 0, 1, 5, 0},
        {"a boss human", 1, uCharacter::StatusBoss, 0, 5, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        uOm::clearSpawnLog();
        cCharParam block;
        block.mDieEnergyValue = 120;
        TestFighter* fighter = running({1, 2, 3});
        fighter->mGroup = c.mGroup;
        fighter->mStatus = c.mStatus;
        // User work 11 is the switch against drops; 1 suppresses the pickup even though the
        // parameters hold an energy value.
        fighter->mUserWork[11] = c.mNoDrop;
        fighter->mpCharParam = &block;
        fighter->mDeath = TestFighter::DeathVanish;
        fighter->setDieState();
        frame();
        ASSERT_EQ(uOm::getSpawnLogNum(), c.mDrops);
        if (c.mDrops) {
            EXPECT_EQ(uOm::getSpawnCall(0).mAmount, 120u);
            EXPECT_EQ(uOm::getSpawnCall(0).mCount, 1u);
            EXPECT_EQ(uOm::getSpawnCall(0).mLifetime, 600u);
        }
        EXPECT_TRUE(fighter->mStatus & uCharacter::StatusBodyHidden);
        frame();
        EXPECT_FALSE(fighter->getAttr() & cUnit::AttrTrans);
        // Only the case with the long wait has its hit part put to sleep at this point.
        EXPECT_EQ(fighter->mHit.mSleep, c.mWait == 150);
        u32 frames = 0;
        while (!(fighter->mStatus & uCharacter::StatusDeathHandled) && frames < 200) {
            frame();
            ++frames;
        }
        // The wait itself plus the frame that ends it: 6 frames for a wait of 5, 151 for a wait of
        // 150.
        EXPECT_EQ(frames, c.mWait + 1);
        fighter->mpCharParam = nullptr;
        fighter->kill();
    }
}

// Checks that the weapon in slot 0 takes over draw passes and transparency from its holder in the
// same frame, all the way through the fade.
TEST_F(CharacterTest, aDeleteRequestFadesOutOverThirtyFramesThenKills) {
    TestFighter* fighter = running();
    TestFighter* weapon = running();
    fighter->mpWp[0] = weapon;
    fighter->mIsDeleteUnitReq = true;
    fighter->mDrawPassReq = 0x2F;
    frame();
    // 0x2F loses the bits 0x0C and becomes 0x23. This first frame only prepares the fade, so the
    // transparency is still 1.
    EXPECT_EQ(fighter->mDrawPassReq, 0x23u);
    EXPECT_EQ(weapon->mDrawPassReq, 0x23u);
    EXPECT_EQ(fighter->mTransparency, 1.0f);
    for (u32 i = 1; i <= 30; ++i) {
        frame();
        SCOPED_TRACE(i);
        // Falls by a thirtieth per frame: 0.5 at frame 15 and 0 at frame 30, where the unit is
        // still alive. The kill takes one frame more.
        EXPECT_FLOAT_EQ(fighter->mTransparency, f32(30 - i) / 30.0f);
        EXPECT_FLOAT_EQ(weapon->mTransparency, fighter->mTransparency);
        EXPECT_EQ(fighter->getState(), u32(cUnit::StateAlive));
    }
    frame();
    EXPECT_EQ(fighter->getState(), u32(cUnit::StateKillRequested));

    // A culled character is killed at once.
    TestFighter* culled = running();
    culled->mUCharFlag0 |= uCharacter::Flag0Culling;
    culled->mIsDeleteUnitReq = true;
    // A single step has to be enough here; the fade would still be in its first step.
    culled->stepState();
    EXPECT_EQ(culled->getState(), u32(cUnit::StateKillRequested));
}

// Runs the same steps offline and online. The slot is emptied either way, and only the weapon's
// own state differs.
TEST_F(CharacterTest, killEmptiesTheWeaponSlotsKillingTheWeaponsOnlyOfflineAndNeverOnAFixedUnit) {
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        setOnline(online);
        TestFighter holder;
        TestFighter weapon;
        holder.mpWp[3] = &weapon;
        // First try with the fix flag set: kill() must return without touching the state or the
        // slots.
        holder.setFix(true);
        holder.kill();
        EXPECT_EQ(holder.getState(), u32(cUnit::StateCreated));
        EXPECT_EQ(holder.mpWp[3], &weapon) << "a fixed unit changes nothing";
        holder.setFix(false);
        holder.kill();
        EXPECT_EQ(holder.getState(), u32(cUnit::StateKillRequested));
        EXPECT_EQ(holder.mpWp[3], nullptr);
        // Online the weapon loses its holder but stays in its created state, so it is not killed
        // along with it.
        EXPECT_EQ(weapon.getState(), online ? u32(cUnit::StateCreated) : u32(cUnit::StateKillRequested));
    }
    setOnline(false);
}

// One step of a fresh fighter runs routine 0, whose results depend on the group, on a parent and
// on the adjust flag. The fighter then stays in routine 0.
TEST_F(CharacterTest, theSetUpRoutineSetsTheRenderModeTheEnvironmentAndTheDrawRange) {
    const struct {
        const char* mpWhat;
        u8 mGroup;
        bool mHasParent;
        u32 mObjAdjFlag;
        s32 mRange;
        u16 mEnvironment;
    } kCases[] = {
        {"a human", 1, false, 0, 3000, 0},        {"a mech", 2, false, 1, 5000, 8},
        {"a creature", 3, false, 0, 5000, 0},     {"a held weapon", 4, true, 0, 7000, 0},
        {"a loose weapon", 4, false, 0, 2000, 0}, {"a projectile", 5, false, 0, 4000, 0},
        {"a stage object", 6, false, 0, 3000, 0},
    };
    TestFighter holder;
    // No group in the table has a range of 7000, so finding it on the held weapon proves that it
    // came from the parent.
    holder.getRenderInfo().mZPrepassDist = 7000;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter fighter;
        fighter.mGroup = c.mGroup;
        fighter.setParent(c.mHasParent ? &holder : nullptr);
        fighter.mScrAdj.mObjAdjFlag = c.mObjAdjFlag;
        // Differs from the expected result, so the routine must have written the mode itself.
        fighter.getRenderInfo().mRenderMode = 0x11;
        fighter.stepState();
        EXPECT_EQ(fighter.getRenderInfo().mRenderMode, 0x2010u);
        EXPECT_EQ(fighter.getRenderInfo().mZPrepassDist, c.mRange);
        EXPECT_EQ(fighter.mEnvironment, c.mEnvironment);
        EXPECT_EQ(fighter.mRno0, 0u) << "routine 0 waits for its controller";
    }
}
