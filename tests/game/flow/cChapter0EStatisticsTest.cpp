#include "OnlineTestSupport.h"

namespace {

/// The chapter's end-of-match evaluation over counters the tests set, this machine hosting in slot 0.
class OnlineStatisticsTest : public OnlineTest {
public:
    void SetUp() override {
        OnlineTest::SetUp();
        vdNet::current().mHostIndex = 0;
    }
    void teams(s32 a, s32 b, s32 c = 0, s32 d = 0) {
        const s32 members[4] = {a, b, c, d};
        for (u32 t = 0; t < 4; ++t)
            mpRules->mActiveMemberNum[t] = members[t];
    }
};

}  // namespace

TEST_F(OnlineStatisticsTest, equalScoresShareARankAndTheNextTakesItsPosition) {
    mpRules->mSessionRule.gameRule = 0;
    teams(1, 1, 1, 0);
    work().warPotentialTeam[0] = 30;
    work().warPotentialTeam[1] = 50;
    work().warPotentialTeam[2] = 50;
    work().warPotentialTeam[3] = 900;  // no members: not ranked
    mpChapter->buildRanking(0);
    mpChapter->assignRanks();
    ASSERT_EQ(mpChapter->mRankingNum, 3);
    const s32 ids[] = {1, 2, 0}, ranks[] = {0, 0, 2};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(mpChapter->mRanking[i].mId, ids[i]) << i << ": equal scores keep their order";
        EXPECT_EQ(mpChapter->mRanking[i].mRank, ranks[i]) << i;
    }
    work().warPotentialTeam[0] = -40;
    mpChapter->buildRanking(0);
    EXPECT_EQ(mpChapter->mRanking[2].mScore, 0) << "a negative counter counts as 0";

    mpRules->mSessionRule.gameRule = 8;
    mpChapter->buildRanking(8);
    EXPECT_EQ(mpChapter->mRankingNum, 0) << "rule 8 ranks nobody";
}

TEST_F(OnlineStatisticsTest, everyTeamSharingRankZeroCountsAsWon) {
    join(0, 1);
    mpRules->mSessionRule.gameRule = 0;
    teams(1, 1);
    work().warPotentialTeam[0] = work().warPotentialTeam[1] = 70;
    mpChapter->updateTeamRanking();
    EXPECT_EQ(mpRules->mGameEnvironment.teamRanking[0], 0);
    EXPECT_EQ(mpRules->mGameEnvironment.teamRanking[1], 0);
    mpChapter->countResult();
    EXPECT_TRUE(mpChapter->mResultFlag[1]) << "rule 0's flag";
    EXPECT_EQ(mpChapter->mMatchCount, 0) << "a player match counts nothing";

    vdNet::current().mMatchType = 1;
    work().warPotentialTeam[0] = 80;
    mpChapter->updateTeamRanking();
    mpChapter->countResult();
    EXPECT_FALSE(mpChapter->mResultFlag[1]);
    EXPECT_EQ(mpChapter->mMatchCount, 1);
    EXPECT_EQ(mpChapter->mWinCount, 0);
    EXPECT_EQ(mpChapter->mWinStreak, -1);
    vdNet::current().mMatchType = 0;

    mpRules->mSessionRule.gameRule = 8;
    mpChapter->countResult();
    for (const bool flag : mpChapter->mResultFlag)
        EXPECT_FALSE(flag) << "rule 8 has no win flag";
}

TEST_F(OnlineStatisticsTest, theGainIsClampedAfterItsHundredIsAdded) {
    join(0, 0);
    mpRules->mSessionRule.gameRule = 0;
    mpRules->mSessionRule.warPotentialGauge = 0;  // W 5000
    teams(1, 1);
    mpRules->mGameEnvironment.teamRanking[0] = 1;
    const struct {
        s32 mPotential, mGain;
    } cases[] = {{0, 100}, {5000, 180}, {300000, 99999}, {204640, 99999}, {204436, 99898}};
    for (const auto& c : cases) {
        work().warPotentialPerson[0] = c.mPotential;
        mpChapter->calcRankPoints();
        // (potential - 5000) x 0.5, plus 80 for second place against one player, plus 100.
        EXPECT_EQ(mpChapter->mRankPointGain[0], c.mGain) << c.mPotential;
        EXPECT_EQ(mpRules->mGameEnvironment.resultPoint[0], c.mGain) << c.mPotential;
    }
    EXPECT_EQ(mpChapter->mRankPointGain[1], 0) << "an inactive slot";
}

TEST_F(OnlineStatisticsTest, participationRisesWithThePlayersOfTheMatch) {
    join(0, 0);
    mpRules->mSessionRule.gameRule = 0;
    work().warPotentialPerson[0] = 5000;
    mpRules->mGameEnvironment.teamRanking[0] = 3;  // no placement value
    const struct {
        s32 mTotal, mParticipation;
    } cases[] = {{2, 0}, {4, 0}, {5, 100}, {9, 180}, {16, 320}, {40, 320}};
    for (const auto& c : cases) {
        teams(c.mTotal / 2 + c.mTotal % 2, c.mTotal / 2);
        mpChapter->calcRankPoints();
        EXPECT_EQ(mpChapter->mRankPointGain[0], c.mParticipation + 100) << c.mTotal;
    }
}

TEST_F(OnlineStatisticsTest, theFoxTablesByTheMatchsPlayers) {
    join(0, 1);
    mpRules->mSessionRule.foxTeam = 1;
    mpRules->mFoxGoal = 10000.0f;  // fox goal 100
    work().warPotentialPerson[0] = 5000;
    const struct {
        s32 mRule, mTotal;
        u32 mOwnTeam;
        s32 mFoxPotential;
        s32 mGain;
    } cases[] = {
        {3, 2, 1, 50, 500}, {3, 8, 1, 50, 1500}, {3, 16, 1, 50, 1500}, {7, 16, 1, 120, 2500},
        {3, 2, 0, 0, 2000}, {3, 8, 0, 10, 0},    {3, 8, 0, 0, 1500},   {7, 2, 0, 0, 3000},
        {7, 8, 0, 0, 2000}, {7, 16, 0, 0, 2000}, {3, 16, 0, 0, 1500},
    };
    for (const auto& c : cases) {
        mpRules->mSessionRule.gameRule = c.mRule;
        teams(c.mTotal / 2, c.mTotal - c.mTotal / 2);
        cPersonalRule rule = mpRules->getPersonalRule(0);
        rule.teamKind = s32(c.mOwnTeam);
        mpRules->setPersonalRule(rule, 0);
        work().warPotentialTeam[1] = c.mFoxPotential;
        mpChapter->updateTeamRanking();
        mpChapter->calcRankPoints();
        EXPECT_EQ(mpChapter->mRankPointGain[0], c.mGain + 100)
            << "rule " << c.mRule << " T " << c.mTotal << " team " << c.mOwnTeam << " fox "
            << c.mFoxPotential;
    }
}

TEST_F(OnlineStatisticsTest, personalRuleScoresByRankAgainstThePlayers) {
    join(0, 0);
    join(1, 0);
    mpRules->mSessionRule.gameRule = 1;
    teams(2, 0);
    work().warPotentialPerson[0] = work().warPotentialPerson[1] = 5000;
    mpChapter->mRankPointGain[0] = 10;
    mpChapter->mRankPointGain[1] = 20;
    mpChapter->calcRankPoints();
    // Ranked by the gains as they stood: slot 1 first (Q[14] 50), slot 0 second (Q[15] 0).
    EXPECT_EQ(mpChapter->mPersonalRanking[1], 0);
    EXPECT_EQ(mpChapter->mPersonalRanking[0], 1);
    EXPECT_EQ(mpChapter->mRankPointGain[1], 150);
    EXPECT_EQ(mpChapter->mRankPointGain[0], 100);
}

TEST_F(OnlineStatisticsTest, valuesFromOtherMachinesNeverIndexPastATable) {
    join(0, 0);
    vdNet::current().mHostIndex = 1;
    mpRules->mGameEnvironment.isGameFinished = 1;
    mpRules->mSessionRule.gameRule = 1;
    mpRules->mGameEnvironment.personalRanking[0] = 200;
    cPersonalRule rule = mpRules->getPersonalRule(0);
    rule.teamKind = 9;
    mpRules->setPersonalRule(rule, 0);
    mpRules->mActiveMemberNum[0] = 40;
    mpRules->mActiveMemberNum[1] = -3;
    mpRules->mSessionRule.foxTeam = 12;
    mpRules->mGameEnvironment.teamRanking[0] = 200;
    for (const s32 gameRule : {0, 1, 3, 7, 10, 12, -1}) {
        mpRules->mSessionRule.gameRule = gameRule;
        mpChapter->updateTeamRanking();
        mpChapter->calcRankPoints();
        mpChapter->countResult();
        EXPECT_LE(mpChapter->mPersonalRanking[0], 15) << gameRule;
        EXPECT_GE(mpChapter->mRankPointGain[0], 100) << gameRule;
        EXPECT_LE(mpChapter->mRankPointGain[0], 99999) << gameRule;
    }
}
