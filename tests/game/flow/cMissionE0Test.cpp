/*
 * Drives cMissionE0 through construction, init, its per-frame move and destruction inside a fake
 * online session, and checks what it leaves in the shared game state. A typical test joins players
 * to slots, sets the session rule, obtains a mission that is already playing, overwrites its
 * counters and then steps move() until a result shows. The first half covers the timer table, the
 * starting steps, the network object table and the reasons that abort a match through the
 * network's application error. The second half adds a two-team host fixture and checks when each
 * game rule finishes the mission. Limits and counters go in after the mission has started, because
 * construction and init write some of the same fields.
 */
#include "OnlineTestSupport.h"
#include "cHitParam.h"
#include "cInfoGame.h"
#include "sVelderPad.h"
#include "uFighter.h"

#include <vector>

namespace {

using OnlineMissionTest = OnlineTest;

TEST_F(OnlineMissionTest, constructionEntersTheOnlineMissionWithFreshCountersAndLeavesItOnDestruction) {
    // The timer and the kill count start out stale, so the zeros expected below can only come from
    // the constructor.
    mpInfo->mGame.mSingleWork.mMissionTimer = 500.0f;
    work().killCountEnemy[3] = 7;
    mpInfo->mConfigChange = 0;
    auto* mission = new cMissionE0;
    EXPECT_EQ(mpInfo->getInMission(), 1u);
    EXPECT_EQ(mpInfo->mConfigChange & 0x200, 0x200u);
    EXPECT_EQ(mpInfo->mGame.mSingleWork.mMissionTimer, 0.0f);
    EXPECT_EQ(work().killCountEnemy[3], 0);
    EXPECT_NE(mission->mpNetObjectTable, nullptr);
    EXPECT_EQ(mission->mNetObjectNum, 0);
    EXPECT_FALSE(mission->mIsFinished || mission->mIsTimeOut || mission->mIsTimeHold || mission->mIsDown);
    // Cleared again so that the 0x200 bit found after the delete must have been raised by the
    // destructor, not left over from construction.
    mpInfo->mConfigChange = 0;
    delete mission;
    EXPECT_EQ(mpInfo->getInMission(), 0u);
    EXPECT_EQ(mpInfo->mConfigChange & 0x200, 0x200u);
}

TEST_F(OnlineMissionTest, theMatchTimeFollowsTheMinuteTableAndIsHalvedForTwoHalves) {
    const s32 minutes[] = {1, 3, 5, 7, 10, 15, 20, 30, 60, 999};
    for (s32 setting = 0; setting < 10; ++setting) {
        // The timer counts 1800 steps to the minute: setting 3 is 7 minutes, so 12600 for a full
        // match and 6300 for each of two halves.
        EXPECT_EQ(cMissionE0::getMatchTime(setting, false), f32(minutes[setting] * 1800)) << setting;
        EXPECT_EQ(cMissionE0::getMatchTime(setting, true), f32(minutes[setting] * 1800 / 2)) << setting;
    }
    // Settings from other machines outside the table take its first entry.
    EXPECT_EQ(cMissionE0::getMatchTime(10, false), 1800.0f);
    EXPECT_EQ(cMissionE0::getMatchTime(-1, true), 900.0f);

    // Setting 4 is the 10 minute entry: 10 * 1800 = 18000, halved to 9000 by the half-time rule.
    // init() must apply both rule fields when it fills gameTimerMax.
    mpRules->mSessionRule.maxMinutes = 4;
    mpRules->mSessionRule.isHalfTimeBattle = 1;
    auto* mission = new cMissionE0;
    mpChapter->mpMission = mission;
    EXPECT_TRUE(mission->init());
    EXPECT_EQ(work().gameTimerMax, 9000.0f);
}

TEST_F(OnlineMissionTest, theMissionTimerRunsByTheOnlineStepExceptWithTheLongestSetting) {
    join(0, 0);
    join(1, 1);
    mpRules->mSessionRule.gameRule = 8;
    for (const s32 setting : {0, 9}) {
        mpRules->mSessionRule.maxMinutes = setting;
        cMissionE0* mission = playingMission();
        // Far above the two steps taken here, so the time limit cannot finish the mission before
        // the timer is read.
        work().gameTimerMax = 100000.0f;
        mission->move();
        mission->move();
        // Two moves add 1.0 each. Setting 9, the 999 minute entry, leaves the timer at 0, so a
        // limit is not approached at all.
        EXPECT_EQ(mpInfo->mGame.mSingleWork.mMissionTimer, setting == 9 ? 0.0f : 2.0f) << setting;
        delete mission;
        // The chapter holds a plain pointer to the mission, so it is cleared by hand after the
        // delete and does not dangle into the next pass.
        mpChapter->mpMission = nullptr;
    }
}

TEST_F(OnlineMissionTest, theInitStartsTheJoinedPlayersAndTheStartingMissionLetsGoOfControllersThatEnded) {
    // Slots 0 and 2 leave a gap at 1, which shows that init() picks the joined slots and does not
    // simply take the first two.
    join(0, 0);
    join(2, 1);
    auto* mission = new cMissionE0;
    mpChapter->mpMission = mission;
    ASSERT_TRUE(mission->init());
    for (s32 slot : {0, 2}) {
        EXPECT_NE(cPlayer::getSlot(slot)->mpCtrlPl, nullptr) << slot;
        EXPECT_TRUE(cPlayer::getSlot(slot)->mInfo.mPlayStatus & cPlayer::StatusControllers) << slot;
    }
    EXPECT_EQ(cPlayer::getSlot(1)->mpCtrlPl, nullptr) << "not in the match";
    // No class here answers the soldiers' class word: each controller ends without its character, and the
    // slots let go of it while the mission starts, before the unit system deletes it.
    for (u32 i = 0; i < 4; ++i) {
        // The units run before the mission in every pass, so the mission's step sees a controller
        // that ended in the same pass and can drop the slot's pointer in time.
        sUnit::spInstance->move();
        mission->move();
    }
    // The low byte of mRno is the main step and the next byte its sub-step; 0 in the low byte
    // means play has not begun.
    EXPECT_EQ(mission->mRno & 0xFF, 0u) << "still starting";
    for (s32 slot : {0, 2})
        EXPECT_EQ(cPlayer::getSlot(slot)->mpCtrlPl, nullptr) << slot;
    delete mission;
    mpChapter->mpMission = nullptr;
}

TEST_F(OnlineMissionTest, theMissionWaitsForTheChaptersPlayingStep) {
    join(0, 0);
    join(1, 1);
    auto* mission = new cMissionE0;
    mpChapter->mpMission = mission;
    mission->init();
    ASSERT_NE(mission->mpFade, nullptr);
    mission->move();
    // 0x100 is main step 0 with sub-step 1: the mission has advanced once but is still starting.
    EXPECT_EQ(mission->mRno, 0x100u) << "the water unit looked up, waiting";
    // The chapter packs its state the same way, phase in the low byte and step above it. Step 6 of
    // the match phase is one short of what the mission waits for, so it must stay in its starting
    // step.
    mpChapter->mRno = cChapter0E::PhaseMatch | 6 << 8;
    mission->move();
    EXPECT_EQ(mission->mRno & 0xFF, 0u);
    // Step 7 releases the mission: the next move enters main step 1 and the fade created by init()
    // is gone.
    mpChapter->mRno = cChapter0E::PhaseMatch | 7 << 8;
    mission->move();
    EXPECT_EQ(mission->mRno & 0xFF, 1u);
    EXPECT_EQ(mission->mpFade, nullptr);
}

TEST_F(OnlineMissionTest, theNetworkObjectTableRefusesDuplicatesAndTheObjectPastItsEnd) {
    cMissionE0* mission = playingMission();
    // The table works on addresses alone, so plain ints serve as objects. The vector gets its full
    // size at once, one element more than the table holds, and the addresses stay fixed.
    std::vector<int> objects(cMissionE0::kNetObjectMax + 1);
    for (u32 i = 0; i < cMissionE0::kNetObjectMax; ++i)
        ASSERT_TRUE(mission->registerNetObject(&objects[i])) << i;
    EXPECT_FALSE(mission->registerNetObject(&objects[cMissionE0::kNetObjectMax])) << "the 1025th";
    // A refused object must leave no trace, so looking it up gives -1 like an object that was not
    // offered.
    EXPECT_EQ(mission->findNetObject(&objects[cMissionE0::kNetObjectMax]), -1);
    EXPECT_EQ(mission->getNetObject(1023), &objects[1023]);
    // An object's index is its place in the order of registration, and both lookups rely on that.
    EXPECT_EQ(mission->findNetObject(&objects[5]), 5);

    // A new mission brings an empty table. In the full one a duplicate would be refused for lack
    // of room, which would prove nothing about the duplicate check.
    delete mission;
    mission = playingMission();
    int object = 0, other = 0;
    EXPECT_TRUE(mission->registerNetObject(&object));
    EXPECT_FALSE(mission->registerNetObject(&object)) << "registered already";
    EXPECT_TRUE(mission->registerNetObject(&other));
    EXPECT_EQ(mission->mNetObjectNum, 2);
    EXPECT_EQ(mission->getNetObject(1), &other);
    EXPECT_EQ(mission->getNetObject(2), nullptr) << "past the count";
    // Without its top bit 0x8001 is 1, a registered index, so the null shows that the bit is not
    // simply masked off.
    EXPECT_EQ(mission->getNetObject(0x8001), nullptr) << "bit 0x8000";

    // A missing table finds nothing and takes nothing.
    zeFreeAndClear(mission->mpNetObjectTable);
    // Only the table was freed and the count still stands at 2, so index 0 is within the count and
    // the lookup has to test the table pointer itself.
    EXPECT_EQ(mission->getNetObject(0), nullptr);
    EXPECT_EQ(mission->findNetObject(&object), -1);
    EXPECT_FALSE(mission->registerNetObject(&object));
}

TEST_F(OnlineMissionTest, aCharactersParameterTableLandsInTheMissionsNetworkObjects) {
    cMissionE0* mission = playingMission();
    int first = 0;
    // Takes index 0 first, so the record's expected index 1 cannot be mistaken for a default of
    // zero.
    mission->registerNetObject(&first);
    StageCharacter character;
    cHitParamRecord record;
    // The character is handed no mission here; it has to reach the running one by itself to
    // register the record.
    EXPECT_TRUE(character.registerParamTable(&record));
    EXPECT_EQ(mission->getNetObject(1), &record);
    EXPECT_EQ(mission->findNetObject(&record), 1);
}

TEST_F(OnlineMissionTest, endReasonsComeInTheirOrderAndEachIsRaisedOnce) {
    // One row of the table: a change applied to a healthy two-player match and the end reason it
    // must give, 0 meaning that play continues. Rows with two causes at once fix the priority
    // between them.
    struct Case {
        const char* mName;
        // Lambdas without captures convert to plain function pointers, so a row owns no heap
        // memory and survives the rebuilding of the heaps between rows. The fixture is therefore
        // passed in as an argument.
        void (*mSetUp)(OnlineMissionTest&);
        s32 mReason;
    };
    // On the stack: every row runs in a fresh main object, whose heaps the vector would live in.
    const Case cases[] = {
        {"the match goes on", [](OnlineMissionTest&) {}, 0},
        {"a system key while the lobby's session runs",
         [](OnlineMissionTest& t) {
             t.mpNetwork->mNetFlags |= 0x4;
             sVelderPad::spVelderInstance->mIsAltEnter = 1;
             // One frame of the main object runs between the key press and the query.
             t.mpMain->move();
             // A lone member gives 7 by itself, so the expected 17 shows that the system key takes
             // priority.
             vdNet::current().mMemberCount = 1;
         },
         17},
        {"one member", [](OnlineMissionTest&) { vdNet::current().mMemberCount = 1; }, 7},
        {"one member with the environment finished",
         [](OnlineMissionTest& t) {
             vdNet::current().mMemberCount = 1;
             // With the game environment marked finished, the lone member is no longer a reason to
             // abort, and the result is 0.
             t.mpRules->mGameEnvironment.isGameFinished = 1;
         },
         0},
        {"the host gone", [](OnlineMissionTest&) { vdNet::current().mHostIndex = 5; }, 7},
        {"the host gone on a mesh session",
         [](OnlineMissionTest& t) {
             // Index 5 belongs to neither of the two joined players. Under netMode 1 a missing
             // host does not end the match.
             vdNet::current().mHostIndex = 5;
             t.mpRules->mSessionRule.netMode = 1;
         },
         0},
        {"dropped",
         [](OnlineMissionTest& t) {
             t.mpNetwork->mIsAllInstanceCreated = true;
             sVelderNetwork::onPeerLeft(0, 0);
         },
         15},
        {"dropped before the limit break",
         [](OnlineMissionTest& t) {
             t.mpNetwork->mIsAllInstanceCreated = true;
             sVelderNetwork::onPeerLeft(0, 0);
             // Both causes are present; 15 must win over the 16 that the limit break gives alone.
             t.mpMain->mIsLimitBreak = true;
         },
         15},
        {"limit break", [](OnlineMissionTest& t) { t.mpMain->mIsLimitBreak = true; }, 16},
        {"limit break before the rule",
         [](OnlineMissionTest& t) {
             t.mpMain->mIsLimitBreak = true;
             t.mpRules->mSessionRule.gameRule = 1;
             // Rule 1 with one player left would give 7, so the 16 shows that the limit break is
             // checked before the rule.
             cPlayer::getSlot(1)->mInfo.mPlayStatus = 0;
         },
         16},
        {"rule 0 with one team left",
         [](OnlineMissionTest& t) {
             // The personal rule is read into a local copy, changed and stored back; without
             // setPersonalRule the team change would be lost. Slot 1 then shares team 0 with slot
             // 0 and rule 0 has no opponent left.
             cPersonalRule rule = t.mpRules->getPersonalRule(1);
             rule.teamKind = 0;
             t.mpRules->setPersonalRule(rule, 1);
         },
         7},
        {"rule 1 alone",
         [](OnlineMissionTest& t) {
             t.mpRules->mSessionRule.gameRule = 1;
             // Takes slot 1 out of play without touching the session's member count, so the 7
             // comes from the rule and not from a lone member.
             cPlayer::getSlot(1)->mInfo.mPlayStatus = 0;
         },
         7},
        {"rule 10 with another player", [](OnlineMissionTest& t) { t.mpRules->mSessionRule.gameRule = 10; },
         0},
        {"rule 3 without a fox",
         [](OnlineMissionTest& t) {
             t.mpRules->mSessionRule.gameRule = 3;
             // The players stand on teams 0 and 1, so a fox team of 2 has nobody in it.
             t.mpRules->mSessionRule.foxTeam = 2;
         },
         7},
        {"rule 7 all foxes",
         [](OnlineMissionTest& t) {
             t.mpRules->mSessionRule.gameRule = 7;
             t.mpRules->mSessionRule.foxTeam = 1;
             // Slot 0 is the only hunter when team 1 are the foxes; with it out of play, only
             // foxes remain.
             cPlayer::getSlot(0)->mInfo.mPlayStatus = 0;
         },
         7},
        {"rule 7 with a fox and a hunter",
         [](OnlineMissionTest& t) {
             t.mpRules->mSessionRule.gameRule = 7;
             t.mpRules->mSessionRule.foxTeam = 1;
         },
         0},
        {"rule 4 with one entry",
         [](OnlineMissionTest& t) {
             t.mpRules->mSessionRule.gameRule = 4;
             cPersonalRule rule = t.mpRules->getPersonalRule(0);
             // Under rule 4 a player counts as an entry through isLeader. One entry ends the match
             // with 7, while two, as in the next row, let it go on.
             rule.isLeader = 1;
             t.mpRules->setPersonalRule(rule, 0);
         },
         7},
        {"rule 4 with two entries",
         [](OnlineMissionTest& t) {
             t.mpRules->mSessionRule.gameRule = 4;
             for (u32 slot = 0; slot < 2; ++slot) {
                 cPersonalRule rule = t.mpRules->getPersonalRule(slot);
                 rule.isLeader = 1;
                 t.mpRules->setPersonalRule(rule, slot);
             }
         },
         0},
    };
    for (const Case& c : cases) {
        // The test framework sets the fixture up once per test, so each row rebuilds it by hand.
        // Ending on SetUp keeps the pair balanced for the framework's own TearDown after the last
        // row.
        TearDown();
        SetUp();
        join(0, 0);
        join(1, 1);
        // Runs after the joins because many rows edit the joined slots' play status or personal
        // rules, which must exist first.
        c.mSetUp(*this);
        // The reason is a static query on the session state and is asked before a mission exists.
        // The mission's first move must then raise the same value as an application error.
        EXPECT_EQ(cMissionE0::getEndReason(), c.mReason) << c.mName;
        cMissionE0* mission = playingMission();
        work().gameTimerMax = 100000.0f;
        mission->move();
        EXPECT_EQ(mpNetwork->isAppError(), c.mReason != 0) << c.mName;
        EXPECT_EQ(mpNetwork->getAppError(), c.mReason) << c.mName;
    }
}

/// Two teams of one player each, full war potentials, this machine hosting.
class EndConditionTest : public OnlineTest {
public:
    void SetUp() override {
        OnlineTest::SetUp();
        vdNet::current().mHostIndex = 0;
        join(0, 0, true);
        join(1, 1, true);
    }
    /// The mission after `frames` frames of play with its counters as the test set them.
    cMissionE0* play(u32 frames) {
        // The mission has to exist before mArrange runs, since its construction resets counters
        // and would wipe out the arranged values.
        cMissionE0* mission = playingMission();
        mArrange(*this);
        // Stops on the frame that finishes the mission, so timers and counters can be read as they
        // were at the decision. With a limit of 3 and 10 frames allowed, only 3 moves run.
        for (u32 i = 0; i < frames && !mission->mIsFinished; ++i)
            mission->move();
        return mission;
    }
    // Puts every team and player well above zero and the time limit out of reach, so a rule's goal
    // is decided only by what a test changes afterwards.
    void fillPotentials() {
        for (s32& value : work().warPotentialTeam)
            value = 100;
        for (s32& value : work().warPotentialPerson)
            value = 100;
        work().gameTimerMax = 100000.0f;
    }
    // Applied by play() once the mission is running. Tests replace it before calling play(); the
    // default leaves nothing to decide.
    void (*mArrange)(EndConditionTest&) = [](EndConditionTest& t) { t.fillPotentials(); };
};

TEST_F(EndConditionTest, theTimeLimitDecidesUnlessTheTimeIsHeld) {
    mpRules->mSessionRule.gameRule = 8;
    mArrange = [](EndConditionTest& t) { t.work().gameTimerMax = 3.0f; };
    cMissionE0* mission = play(10);
    EXPECT_TRUE(mission->mIsFinished);
    EXPECT_TRUE(mission->mIsTimeOut);
    EXPECT_EQ(mpInfo->mGame.mSingleWork.mMissionTimer, 3.0f)
        << "decided on the frame the timer reached the limit";

    delete mission;
    mArrange = [](EndConditionTest& t) { t.work().gameTimerMax = 3.0f; };
    mission = playingMission();
    mArrange(*this);
    // The flag belongs to a mission already in play, and play() leaves no gap to set it, so this
    // part steps the mission by hand. Ten frames go well past the limit of 3.
    mission->mIsTimeHold = true;
    for (u32 i = 0; i < 10; ++i)
        mission->move();
    EXPECT_FALSE(mission->mIsFinished);
}

TEST_F(EndConditionTest, theDecisionReportsStatusThreeAfterTheWait) {
    mpRules->mSessionRule.gameRule = 8;
    mArrange = [](EndConditionTest& t) { t.work().gameTimerMax = 1.0f; };
    cMissionE0* mission = play(1);
    ASSERT_TRUE(mission->mIsFinished);
    EXPECT_FLOAT_EQ(mission->mFinishWaitFrame, 149.8495f);
    // At one per frame, 149 moves leave 0.8495 of the wait, so move() still returns false; the
    // 150th uses it up and returns true with the new status.
    for (u32 frame = 1; frame < 150; ++frame)
        ASSERT_FALSE(mission->move()) << frame;
    EXPECT_EQ(mission->mStatus, cMissionBase::StatusPlaying);
    EXPECT_TRUE(mission->move());
    EXPECT_EQ(mission->mStatus, cMissionBase::StatusCleared);
}

TEST_F(EndConditionTest, eachRulesGoalDecidesOnTheHost) {
    // One row: the rule, the counters at the start of play and whether the host must finish the
    // mission. Goals with a number are tested one short of it and exactly on it.
    struct Case {
        const char* mName;
        s32 mRule;
        void (*mArrange)(EndConditionTest&);
        bool mIsDecided;
    };
    const Case cases[] = {
        {"rule 0 full", 0, [](EndConditionTest& t) { t.fillPotentials(); }, false},
        {"rule 0 a team out", 0,
         [](EndConditionTest& t) {
             t.fillPotentials();
             // A potential below zero counts as out, just as zero does in the rows for rules 1 and
             // 4.
             t.work().warPotentialTeam[1] = -5;
         },
         true},
        {"rule 1 a player out", 1,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.work().warPotentialPerson[0] = 0;
         },
         true},
        {"rule 4 a first death before any potential runs out", 4,
         [](EndConditionTest& t) {
             t.fillPotentials();
             // All potentials remain at 100, so the single death is what decides here.
             t.work().dieCountPerson[1] = 1;
         },
         true},
        {"rule 4 a team out", 4,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.work().warPotentialTeam[0] = 0;
         },
         true},
        {"rule 4 a team out while a mech is down", 4,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.work().warPotentialTeam[0] = 0;
             // The same empty team potential decided the row above; a downed mech puts the
             // decision off, and mIsDown is raised instead.
             t.giveCharacter(1, uCharacter::GroupMech, 0.0f);
         },
         false},
        {"rule 5 KFP 9 of 10", 5,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.work().kfpCountTeam[1] = 9;
         },
         false},
        {"rule 5 KFP 10 of 10", 5,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.work().kfpCountTeam[1] = 10;
         },
         true},
        {"rule 5 KFP 39 of 40", 5,
         [](EndConditionTest& t) {
             t.fillPotentials();
             // The setting is an index, not a count: 1 stands for 20 and 3 for 40, while an
             // unknown value such as 9 falls back to 10.
             t.mpRules->mKfpGoalSetting = 3;
             t.work().kfpCountTeam[0] = 39;
         },
         false},
        {"rule 5 KFP 20 of 20", 5,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.mpRules->mKfpGoalSetting = 1;
             t.work().kfpCountTeam[0] = 20;
         },
         true},
        {"rule 5 an unknown setting takes 10", 5,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.mpRules->mKfpGoalSetting = 9;
             t.work().kfpCountTeam[0] = 10;
         },
         true},
        {"rule 9 eggs 2 of 3", 9,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.work().GHEggCarryNumTeam[1] = 2;
         },
         false},
        {"rule 9 eggs 3 of 3", 9,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.work().GHEggCarryNumTeam[1] = 3;
         },
         true},
        {"rule 9 eggs 19 of 20", 9,
         [](EndConditionTest& t) {
             t.fillPotentials();
             // The egg goal is also looked up by index: 1 stands for 5 and 4 for 20.
             t.mpRules->mCarryGoalSetting = 4;
             t.work().GHEggCarryNumTeam[1] = 19;
         },
         false},
        {"rule 9 eggs 5 of 5", 9,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.mpRules->mCarryGoalSetting = 1;
             t.work().GHEggCarryNumTeam[0] = 5;
         },
         true},
        {"rule 2 every post owned by one team", 2,
         [](EndConditionTest& t) {
             t.fillPotentials();
             // Each entry is the slot of a post's owner, so both posts go to slot 1's team. With
             // no posts registered, the last row stays undecided: owning all of them takes at
             // least one.
             t.addDataPosts({1, 1});
         },
         true},
        {"rule 2 posts split", 2,
         [](EndConditionTest& t) {
             t.fillPotentials();
             t.addDataPosts({0, 1});
         },
         false},
        {"rule 2 without registered posts", 2, [](EndConditionTest& t) { t.fillPotentials(); }, false},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        mpRules->mSessionRule.gameRule = c.mRule;
        // Assigned before play() so that the row's own arrangement replaces the one left by the
        // previous row.
        mArrange = c.mArrange;
        const cMissionE0* mission = play(3);
        EXPECT_EQ(mission->mIsFinished, c.mIsDecided) << c.mName;
        EXPECT_FALSE(mission->mIsTimeOut) << c.mName;
        if (c.mRule == 4 && !c.mIsDecided) {
            EXPECT_TRUE(mission->mIsDown) << c.mName;
        }
        if (c.mRule == 2 && c.mIsDecided) {
            EXPECT_EQ(work().dataPostCountTeam[1], 2) << "each manned team counts its posts";
        }
    }
}

TEST_F(EndConditionTest, ruleTwoStoresTheOwningTeamOfEveryDataPost) {
    mpRules->mSessionRule.gameRule = 2;
    mArrange = [](EndConditionTest& t) {
        t.fillPotentials();
        // Four posts: -1 is a post without an owner, and the other entries are owning slots, which
        // must come out as team kinds.
        t.addDataPosts({1, -1, 0, 1});
        t.mpInfo->mGame.mDataPostTeam[9] = 3;  // a copy no longer listed
    };
    play(3);
    const s8 expected[5] = {s8(mpRules->getTeamKind(1)), -1, s8(mpRules->getTeamKind(0)),
                            s8(mpRules->getTeamKind(1)), -1};
    // Index 4 lies just past the four posts and must read -1, like the unowned post at index 1.
    for (u32 post = 0; post < 5; ++post)
        EXPECT_EQ(mpInfo->mGame.mDataPostTeam[post], expected[post]) << post;
    EXPECT_EQ(mpInfo->mGame.mDataPostTeam[9], -1);
}

TEST_F(EndConditionTest, aClientDecidesNothingButTheTimeLimit) {
    // Overrides the host chosen by SetUp, which makes this machine a client.
    vdNet::current().mHostIndex = 1;
    mpRules->mSessionRule.gameRule = 0;
    mArrange = [](EndConditionTest& t) { t.work().gameTimerMax = 100000.0f; };
    const cMissionE0* mission = play(3);
    EXPECT_FALSE(mission->mIsFinished) << "every war potential is 0, which only the host decides";
}

TEST_F(EndConditionTest, underRuleSixTheTimeIsHeldWhileATeamOtherThanTheLeaderHoldsTheEgg) {
    mpRules->mSessionRule.gameRule = 6;
    for (const u32 holder : {1u, 0u}) {
        TearDown();
        SetUp();
        // The rebuild discards the rules, so rule 6 is set again for each holder.
        mpRules->mSessionRule.gameRule = 6;
        mpInfo->mGame.mTeamKeepTime[0] = 100.0f;  // the leader: the least keep time left
        mpInfo->mGame.mTeamKeepTime[1] = 500.0f;
        mpInfo->mGame.mTeamKeepTime[2] = mpInfo->mGame.mTeamKeepTime[3] = 1800.0f;
        mpRules->mTeamOccupiedDataPostNum[holder] = 1;
        // The timer moves by whole steps, so a limit of 1.5 is passed on the second frame, when it
        // goes from 1 to 2.
        mArrange = [](EndConditionTest& t) { t.work().gameTimerMax = 1.5f; };
        const cMissionE0* mission = play(4);
        EXPECT_EQ(mission->mIsFinished, holder == 0) << holder;
        EXPECT_EQ(mission->mIsTimeHold, holder == 1) << holder;
        // Team 1 holds the egg for all four frames: 500 - 4 = 496. When the leader holds it, the
        // mission finishes on the second frame and only one of the two frames is counted, leaving
        // 99.
        EXPECT_EQ(mpInfo->mGame.mTeamKeepTime[holder], holder == 1 ? 496.0f : 99.0f)
            << "counted down while held";
        EXPECT_EQ(mpInfo->mGame.mTeamKeepTime[1 - holder], holder == 1 ? 100.0f : 500.0f);
    }
}

TEST_F(EndConditionTest, aClientUnderAnEggRuleWaitsForTheHostAtTheTimeLimit) {
    vdNet::current().mHostIndex = 1;
    mpRules->mSessionRule.gameRule = 6;
    mpRules->mSessionRule.netMode = 2;
    mpInfo->mGame.mTeamKeepTime[0] = mpInfo->mGame.mTeamKeepTime[1] = 500.0f;
    mArrange = [](EndConditionTest& t) { t.work().gameTimerMax = 1.0f; };
    // Pending before play begins, so the check below shows that the waiting client clears it.
    mpNetwork->setAppError(7);
    const cMissionE0* mission = play(3);
    EXPECT_FALSE(mission->mIsFinished);
    EXPECT_FALSE(mpNetwork->isAppError()) << "the pending error 7 is cleared";

    // Under netMode 0 the client does not wait and finishes at its own time limit. The new mission
    // starts again from a zero timer, so the limit of 1 is reached on the first frame.
    mpRules->mSessionRule.netMode = 0;
    mArrange = [](EndConditionTest& t) { t.work().gameTimerMax = 1.0f; };
    mission = play(3);
    EXPECT_TRUE(mission->mIsFinished && mission->mIsTimeOut);
}

}  // namespace
