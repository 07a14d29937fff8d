#include "OnlineTestSupport.h"
#include "cHitParam.h"
#include "cInfoGame.h"
#include "uFighter.h"

#include <vector>

namespace {

using OnlineMissionTest = OnlineTest;

}  // namespace

TEST_F(OnlineMissionTest, constructionEntersTheOnlineMissionWithFreshCountersAndLeavesItOnDestruction) {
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
    mpInfo->mConfigChange = 0;
    delete mission;
    EXPECT_EQ(mpInfo->getInMission(), 0u);
    EXPECT_EQ(mpInfo->mConfigChange & 0x200, 0x200u);
}

TEST_F(OnlineMissionTest, theMatchTimeFollowsTheMinuteTableAndIsHalvedForTwoHalves) {
    const s32 minutes[] = {1, 3, 5, 7, 10, 15, 20, 30, 60, 999};
    for (s32 setting = 0; setting < 10; ++setting) {
        EXPECT_EQ(cMissionE0::getMatchTime(setting, false), f32(minutes[setting] * 1800)) << setting;
        EXPECT_EQ(cMissionE0::getMatchTime(setting, true), f32(minutes[setting] * 1800 / 2)) << setting;
    }
    // Settings from other machines outside the table take its first entry.
    EXPECT_EQ(cMissionE0::getMatchTime(10, false), 1800.0f);
    EXPECT_EQ(cMissionE0::getMatchTime(-1, true), 900.0f);

    mpRules->mMaxMinutes = 4;
    mpRules->mIsHalfTimeBattle = 1;
    auto* mission = new cMissionE0;
    mpChapter->mpMission = mission;
    EXPECT_TRUE(mission->init());
    EXPECT_EQ(work().gameTimerMax, 9000.0f);
}

TEST_F(OnlineMissionTest, theMissionTimerRunsByTheOnlineStepExceptWithTheLongestSetting) {
    join(0, 0);
    join(1, 1);
    mpRules->mGameRule = 8;
    for (const s32 setting : {0, 9}) {
        mpRules->mMaxMinutes = setting;
        cMissionE0* mission = playingMission();
        work().gameTimerMax = 100000.0f;
        mission->move();
        mission->move();
        EXPECT_EQ(mpInfo->mGame.mSingleWork.mMissionTimer, setting == 9 ? 0.0f : 2.0f) << setting;
        delete mission;
        mpChapter->mpMission = nullptr;
    }
}

TEST_F(OnlineMissionTest, theMissionWaitsForTheChaptersPlayingStep) {
    join(0, 0);
    join(1, 1);
    auto* mission = new cMissionE0;
    mpChapter->mpMission = mission;
    mission->init();
    ASSERT_NE(mission->mpFade, nullptr);
    mission->move();
    EXPECT_EQ(mission->mRno, 0x100u) << "the water unit looked up, waiting";
    mpChapter->mRno = cChapter0E::PhaseMatch | 6 << 8;
    mission->move();
    EXPECT_EQ(mission->mRno & 0xFF, 0u);
    mpChapter->mRno = cChapter0E::PhaseMatch | 7 << 8;
    mission->move();
    EXPECT_EQ(mission->mRno & 0xFF, 1u);
    EXPECT_EQ(mission->mpFade, nullptr);
}

TEST_F(OnlineMissionTest, theNetworkObjectTableRefusesDuplicatesAndTheObjectPastItsEnd) {
    cMissionE0* mission = playingMission();
    std::vector<int> objects(cMissionE0::kNetObjectMax + 1);
    for (u32 i = 0; i < cMissionE0::kNetObjectMax; ++i)
        ASSERT_TRUE(mission->registerNetObject(&objects[i])) << i;
    EXPECT_FALSE(mission->registerNetObject(&objects[cMissionE0::kNetObjectMax])) << "the 1025th";
    EXPECT_EQ(mission->findNetObject(&objects[cMissionE0::kNetObjectMax]), -1);
    EXPECT_EQ(mission->getNetObject(1023), &objects[1023]);
    EXPECT_EQ(mission->findNetObject(&objects[5]), 5);

    delete mission;
    mission = playingMission();
    int object = 0, other = 0;
    EXPECT_TRUE(mission->registerNetObject(&object));
    EXPECT_FALSE(mission->registerNetObject(&object)) << "registered already";
    EXPECT_TRUE(mission->registerNetObject(&other));
    EXPECT_EQ(mission->mNetObjectNum, 2);
    EXPECT_EQ(mission->getNetObject(1), &other);
    EXPECT_EQ(mission->getNetObject(2), nullptr) << "past the count";
    EXPECT_EQ(mission->getNetObject(0x8001), nullptr) << "bit 0x8000";

    // A missing table finds nothing and takes nothing.
    zeFree(mission->mpNetObjectTable);
    mission->mpNetObjectTable = nullptr;
    EXPECT_EQ(mission->getNetObject(0), nullptr);
    EXPECT_EQ(mission->findNetObject(&object), -1);
    EXPECT_FALSE(mission->registerNetObject(&object));
}

TEST_F(OnlineMissionTest, aCharactersParameterTableLandsInTheMissionsNetworkObjects) {
    cMissionE0* mission = playingMission();
    int first = 0;
    mission->registerNetObject(&first);
    StageCharacter character;
    cHitParamRecord record;
    EXPECT_TRUE(character.registerParamTable(&record));
    EXPECT_EQ(mission->getNetObject(1), &record);
    EXPECT_EQ(mission->findNetObject(&record), 1);
}

TEST_F(OnlineMissionTest, endReasonsComeInTheirOrderAndEachIsRaisedOnce) {
    struct Case {
        const char* mName;
        void (*mSetUp)(OnlineMissionTest&);
        s32 mReason;
    };
    // On the stack: every row runs in a fresh main object, whose heaps the vector would live in.
    const Case cases[] = {
        {"the match goes on", [](OnlineMissionTest&) {}, 0},
        {"one member", [](OnlineMissionTest&) { vdNet::current().mMemberCount = 1; }, 7},
        {"one member with the environment finished",
         [](OnlineMissionTest& t) {
             vdNet::current().mMemberCount = 1;
             t.mpRules->mIsEnvFinished = 1;
         },
         0},
        {"the host gone", [](OnlineMissionTest&) { vdNet::current().mHostIndex = 5; }, 7},
        {"the host gone while the match outlives it",
         [](OnlineMissionTest& t) {
             vdNet::current().mHostIndex = 5;
             t.mpRules->mIsHostVerdict = 1;
         },
         0},
        {"dropped", [](OnlineMissionTest& t) { t.mpNetwork->mIsOwnDrop = 1; }, 15},
        {"dropped before the limit break",
         [](OnlineMissionTest& t) {
             t.mpNetwork->mIsOwnDrop = 1;
             t.mpMain->mIsLimitBreak = true;
         },
         15},
        {"limit break", [](OnlineMissionTest& t) { t.mpMain->mIsLimitBreak = true; }, 16},
        {"limit break before the rule",
         [](OnlineMissionTest& t) {
             t.mpMain->mIsLimitBreak = true;
             t.mpRules->mGameRule = 1;
             cPlayer::getSlot(1)->mInfo.mPlayStatus = 0;
         },
         16},
        {"rule 0 with one team left",
         [](OnlineMissionTest& t) {
             sNetRuleMediator::PersonalRule rule = t.mpRules->getPersonalRule(1);
             rule.mTeamKind = 0;
             t.mpRules->setPersonalRule(rule, 1);
         },
         7},
        {"rule 1 alone",
         [](OnlineMissionTest& t) {
             t.mpRules->mGameRule = 1;
             cPlayer::getSlot(1)->mInfo.mPlayStatus = 0;
         },
         7},
        {"rule 10 with another player", [](OnlineMissionTest& t) { t.mpRules->mGameRule = 10; }, 0},
        {"rule 3 without a fox",
         [](OnlineMissionTest& t) {
             t.mpRules->mGameRule = 3;
             t.mpRules->mFoxTeam = 2;
         },
         7},
        {"rule 7 all foxes",
         [](OnlineMissionTest& t) {
             t.mpRules->mGameRule = 7;
             t.mpRules->mFoxTeam = 1;
             cPlayer::getSlot(0)->mInfo.mPlayStatus = 0;
         },
         7},
        {"rule 7 with a fox and a hunter",
         [](OnlineMissionTest& t) {
             t.mpRules->mGameRule = 7;
             t.mpRules->mFoxTeam = 1;
         },
         0},
        {"rule 4 with one entry",
         [](OnlineMissionTest& t) {
             t.mpRules->mGameRule = 4;
             sNetRuleMediator::PersonalRule rule = t.mpRules->getPersonalRule(0);
             rule.mEntryFlag = 1;
             t.mpRules->setPersonalRule(rule, 0);
         },
         7},
        {"rule 4 with two entries",
         [](OnlineMissionTest& t) {
             t.mpRules->mGameRule = 4;
             for (u32 slot = 0; slot < 2; ++slot) {
                 sNetRuleMediator::PersonalRule rule = t.mpRules->getPersonalRule(slot);
                 rule.mEntryFlag = 1;
                 t.mpRules->setPersonalRule(rule, slot);
             }
         },
         0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        join(0, 0);
        join(1, 1);
        c.mSetUp(*this);
        EXPECT_EQ(cMissionE0::getEndReason(), c.mReason) << c.mName;
        cMissionE0* mission = playingMission();
        work().gameTimerMax = 100000.0f;
        mission->move();
        EXPECT_EQ(mpNetwork->isAppError(), c.mReason != 0) << c.mName;
        EXPECT_EQ(mpNetwork->getAppError(), c.mReason) << c.mName;
    }
}
