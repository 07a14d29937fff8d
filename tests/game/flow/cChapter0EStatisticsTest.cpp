/*
 * Tests the end-of-match evaluation by setting counters, player records and rules by hand, running
 * a few steps of mpChapter and comparing what they leave behind. War potentials and member counts
 * become a team ranking; ranking and rule counters become a slot's rank point gain; rank, gain and
 * record become win counts and Live views. Steps pass data through mpRules and mpChapter, so a
 * test that depends on placement calls updateTeamRanking() first or writes teamRanking itself.
 * Match type 1 is a ranked match, 0 a player match, and tests that set 1 put 0 back at the end.
 */
#include "OnlineTestSupport.h"
#include "cVdNetStatistics.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

/// The chapter's end-of-match evaluation over counters the tests set, this machine hosting in slot 0.
class OnlineStatisticsTest : public OnlineTest {
public:
    // The base fixture is built first and the host index set on top of it. Tests that rebuild the
    // fixture for every row call this override again, so the next row starts with the same host.
    void SetUp() override {
        OnlineTest::SetUp();
        vdNet::current().mHostIndex = 0;
    }
    // Member counts go straight into the rules, apart from the slots that join() fills. That is
    // why a match of 16 or 40 players needs only one joined slot. Teams left out get 0 members and
    // drop out of the ranking.
    void teams(s32 a, s32 b, s32 c = 0, s32 d = 0) {
        const s32 members[4] = {a, b, c, d};
        for (u32 t = 0; t < 4; ++t)
            mpRules->mActiveMemberNum[t] = members[t];
    }
};

// buildRanking() collects the teams that have members and sorts them by score; assignRanks() then
// gives the places. Scores 30, 50 and 50 sort to teams 1, 2, 0 with ranks 0, 0, 2: two teams share
// first place, so the next one gets its position 2 and not 1.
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
    // Only buildRanking() runs again. Team 0's -40 becomes 0, still the lowest of 0, 50 and 50, so
    // its entry stays at index 2.
    work().warPotentialTeam[0] = -40;
    mpChapter->buildRanking(0);
    EXPECT_EQ(mpChapter->mRanking[2].mScore, 0) << "a negative counter counts as 0";

    mpRules->mSessionRule.gameRule = 8;
    mpChapter->buildRanking(8);
    EXPECT_EQ(mpChapter->mRankingNum, 0) << "rule 8 ranks nobody";
}

// A win means rank 0, not being alone at the top. With 70 against 70 both teams get rank 0, so the
// own player on team 1 has won. Rule 0 uses index 1 of mResultFlag, not index 0.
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

    // With match type 1 the same calls move the counts. Team 0 now leads 80 to 70, so team 1 falls
    // to rank 1: the flag is cleared and one match but no win is counted. The streak is signed,
    // and a loss here gives -1 rather than 0.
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

// The gain is held between 100 and 99999, and both limits apply to the sum that already contains
// the fixed 100.
TEST_F(OnlineStatisticsTest, theGainIsClampedAfterItsHundredIsAdded) {
    join(0, 0);
    mpRules->mSessionRule.gameRule = 0;
    mpRules->mSessionRule.warPotentialGauge = 0;  // W 5000
    teams(1, 1);
    mpRules->mGameEnvironment.teamRanking[0] = 1;
    // Potential 0 gives -2500 + 80 + 100 = -2320, raised to 100. 204436 gives 99718 + 180 = 99898
    // and passes unchanged. 204640 gives 99820 + 180 = 100000, cut to 99999; a limit applied
    // before the hundred was added would let 100000 through.
    const struct {
        s32 mPotential, mGain;
    } cases[] = {{0, 100}, {5000, 180}, {300000, 99999}, {204640, 99999}, {204436, 99898}};
    for (const auto& c : cases) {
        work().warPotentialPerson[0] = c.mPotential;
        mpChapter->calcRankPoints();
        // (potential - 5000) x 0.5, plus 80 for second place against one player, plus 100.
        EXPECT_EQ(mpChapter->mRankPointGain[0], c.mGain) << c.mPotential;
        // The gain is also copied to the game environment, where writeLeaderboards() picks it up
        // to add to the points of the player's record.
        EXPECT_EQ(mpRules->mGameEnvironment.resultPoint[0], c.mGain) << c.mPotential;
    }
    EXPECT_EQ(mpChapter->mRankPointGain[1], 0) << "an inactive slot";
}

// Potential 5000 makes the war potential term 0 and rank 3 has no placement value, so only
// participation and the fixed 100 remain. The expected values are 20 per player from five players
// on (5 x 20 = 100, 9 x 20 = 180), nothing for four or fewer, and no more than the 320 of 16
// players.
TEST_F(OnlineStatisticsTest, participationRisesWithThePlayersOfTheMatch) {
    join(0, 0);
    mpRules->mSessionRule.gameRule = 0;
    work().warPotentialPerson[0] = 5000;
    mpRules->mGameEnvironment.teamRanking[0] = 3;  // no placement value
    const struct {
        s32 mTotal, mParticipation;
    } cases[] = {{2, 0}, {4, 0}, {5, 100}, {9, 180}, {16, 320}, {40, 320}};
    for (const auto& c : cases) {
        // An odd player goes to team 0, so 5 becomes 3 and 2, and the two counts add up to mTotal
        // again.
        teams(c.mTotal / 2 + c.mTotal % 2, c.mTotal / 2);
        mpChapter->calcRankPoints();
        EXPECT_EQ(mpChapter->mRankPointGain[0], c.mParticipation + 100) << c.mTotal;
    }
}

// Team 1 is the fox, so rows with own team 1 are paid as the fox and rows with own team 0 as its
// opponents. Opponents earn only while the fox has nothing: with 8 players under rule 3 they get
// 1500 at fox potential 0 and 0 at potential 10. Two-player matches have values of their own, such
// as 2000 instead of 1500.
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
        // The record is changed in a local copy, so it takes effect only once setPersonalRule()
        // writes it back to the slot.
        cPersonalRule rule = mpRules->getPersonalRule(0);
        rule.teamKind = s32(c.mOwnTeam);
        mpRules->setPersonalRule(rule, 0);
        work().warPotentialTeam[1] = c.mFoxPotential;
        // The ranking has to be renewed before the gain is worked out; otherwise this row would be
        // scored with the places of the row before.
        mpChapter->updateTeamRanking();
        mpChapter->calcRankPoints();
        EXPECT_EQ(mpChapter->mRankPointGain[0], c.mGain + 100)
            << "rule " << c.mRule << " T " << c.mTotal << " team " << c.mOwnTeam << " fox "
            << c.mFoxPotential;
    }
}

// Rule 1 ranks players and not teams, which is why two players of the same team can be placed
// first and second.
TEST_F(OnlineStatisticsTest, personalRuleScoresByRankAgainstThePlayers) {
    join(0, 0);
    join(1, 0);
    mpRules->mSessionRule.gameRule = 1;
    teams(2, 0);
    work().warPotentialPerson[0] = work().warPotentialPerson[1] = 5000;
    // The old gains are input here: calcRankPoints() orders the slots by them before it overwrites
    // them. Different seeds keep the slots from tying. With the war potential term at 0, the new
    // gains are 50 + 100 and 0 + 100.
    mpChapter->mRankPointGain[0] = 10;
    mpChapter->mRankPointGain[1] = 20;
    mpChapter->calcRankPoints();
    // Ranked by the gains as they stood: slot 1 first (Q[14] 50), slot 0 second (Q[15] 0).
    EXPECT_EQ(mpChapter->mPersonalRanking[1], 0);
    EXPECT_EQ(mpChapter->mPersonalRanking[0], 1);
    EXPECT_EQ(mpChapter->mRankPointGain[1], 150);
    EXPECT_EQ(mpChapter->mRankPointGain[0], 100);
}

// The team, fox team, member counts and ranks set here lie outside the four teams and the places a
// match can have. The test fixes no exact result, only that rank and gain stay within their limits
// for each rule.
TEST_F(OnlineStatisticsTest, valuesFromOtherMachinesNeverIndexPastATable) {
    join(0, 0);
    // With host index 1 the player in slot 0 is not the host, so the rankings in mGameEnvironment
    // stand for values received from another machine.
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
    // 12 and -1 are not among rules 0 to 11, so the steps must also get through a rule number that
    // has no case of its own.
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

// Each row isolates one rule's extra term on top of a known placement value. First place in one
// half is paired with second place over two halves where a rate depends on the place: rule 5 pays
// 3 x 20 = 60 for the first and (3 + 2) x 2 = 10 for the second.
TEST_F(OnlineStatisticsTest, theRuleSpecialsOfTheEggKfpAndLeaderRules) {
    struct Case {
        const char* mName;
        s32 mRule;
        bool mTwoHalves;
        s32 mMatchType;
        u32 mRank;  // team 0's
        s32 mGain;
    };
    // Slot 0 on team 0 against one player of team 1; the war potential term and the life are 0 and the
    // placement gives 800 for first and 80 for second place.
    const Case cases[] = {
        {"rule 4: the first team's bonus 1.5 x 750", 4, false, 0, 0, 800 + 1125},
        {"rule 4: the bonus by the other leader's rank 50", 4, false, 1, 0, 800 + 1425},
        {"rule 4: no bonus for the second team", 4, false, 0, 1, 80},
        {"rule 5: 20 per KFP", 5, false, 0, 0, 800 + 60},
        {"rule 5: 2 per KFP, both halves", 5, true, 0, 1, 80 + 10},
        {"rule 6: 500 per boot, 10 per second held", 6, false, 0, 0, 800 + 1000 + 1200},
        {"rule 6: the limit doubled over two halves", 6, true, 0, 1, 80 + 1000 + 240},
        {"rule 9: 500 per egg, 250 per team egg", 9, false, 0, 0, 800 + 1000 + 750},
        {"rule 9: 25 per team egg of both halves", 9, true, 0, 1, 80 + 1000 + 25 * 5},
        {"rule 10: 40 per second kept, one half", 10, false, 0, 0, 2400},
        {"rule 10: both halves", 10, true, 0, 0, 4800},
        {"rule 11: 10 per second kept and the team's 10", 11, false, 0, 0, 800 + 600 + 600},
        {"rule 11: second place gives 1 per team second, both halves", 11, true, 0, 1, 80 + 1200 + 120},
    };
    for (const Case& c : cases) {
        // The fixture is rebuilt for each row, so that counters, first-half values and records of
        // one rule cannot leak into the next. Everything the row needs must therefore be set after
        // SetUp().
        TearDown();
        SetUp();
        join(0, 0);
        join(1, 1, true);
        cPersonalRule leader = mpRules->getPersonalRule(1);
        leader.skarrowRank = 50;
        mpRules->setPersonalRule(leader, 1);
        vdNet::current().mMatchType = c.mMatchType;
        mpRules->mSessionRule.gameRule = c.mRule;
        mpChapter->mIsHalfTimeMatch = c.mTwoHalves;
        // The base that is subtracted from the potential is 5000 per half. Doubling the potential
        // with two halves keeps the war potential term at 0: 10000 - 2 x 5000.
        const s32 potential = c.mTwoHalves ? 10000 : 5000;
        work().warPotentialPerson[0] = work().warPotentialPerson[1] = potential;
        // Rule 10 is scored without an opponent: the second player moves to team 0 and is made
        // inactive, and team 1 has no members. No placement value is due, so the expected 2400 is
        // time alone, 60 seconds x 40.
        if (c.mRule == 10) {
            cPersonalRule other = mpRules->getPersonalRule(1);
            other.teamKind = 0;
            mpRules->setPersonalRule(other, 1);
            cPlayer::getSlot(1)->mInfo.mPlayStatus = 0;
            teams(1, 0);
        } else {
            teams(1, 1);
        }
        // The places are written directly instead of being ranked from potentials, so a row can
        // pick first or second place while both players' potentials stay equal.
        mpRules->mGameEnvironment.teamRanking[0] = s8(c.mRank);
        mpRules->mGameEnvironment.teamRanking[1] = s8(1 - c.mRank);
        work().killCountVS[0] = 1;
        work().kfpCountTeam[0] = 3;
        // Counters of the first half are kept apart from the current ones, and only rows with two
        // halves add them. For rule 9 that makes 3 + 2 = 5 team eggs at 25 each, against 3 at 250
        // for one half.
        mpChapter->mFirstHalfNetWork.kfpCountTeam[0] = 2;
        work().dataPostBootCount[0] = 2;
        work().GHEggCarryNumPerson[0] = 2;
        work().GHEggCarryNumTeam[0] = 3;
        mpChapter->mFirstHalfNetWork.GHEggCarryNumTeam[0] = 2;
        mpRules->mEggTimeSetting[0] = 1;  // 3600
        // A keep time of 0 earns the full limit, so these counters hold what is left and not what
        // was held. Under rule 11 one half gives 60 seconds x 10 for the player and the same for
        // the team; two halves give 120 x 10 and, in second place, 120 x 1.
        for (f32& time : mpInfo->mGame.mTeamKeepTime)
            time = 0.0f;
        for (f32& time : work().GHEggKeepTime)
            time = 0.0f;
        mpChapter->calcRankPoints();
        EXPECT_EQ(mpChapter->mRankPointGain[0], c.mGain + 100) << c.mName;
        vdNet::current().mMatchType = 0;
    }
}

// getLifeTenths() gives life in whole tenths, rounded down: 73 becomes 7 and 45 becomes 4. Its
// flag chooses between the value used for ranking and the one storeLife() keeps, and in these rows
// the two differ only for rule 4's leader without a mech.
TEST_F(OnlineStatisticsTest, lifeTenthsOfMechsHumansAndPlayersWithoutACharacter) {
    struct Case {
        const char* mName;
        s32 mRule;
        bool mLeader;
        s32 mCharacter;  // -1 none, else the group
        f32 mLife;
        s32 mPilot;  // the pilot's life, -1 none
        bool mAsleep;
        s32 mRanked, mStored;
    };
    const Case cases[] = {
        {"a human", 0, false, uCharacter::GroupHuman, 73.0f, -1, false, 7, 7},
        {"a human without life", 0, false, uCharacter::GroupHuman, 0.0f, -1, false, 0, 0},
        {"a human whose sets sleep", 0, false, uCharacter::GroupHuman, 73.0f, -1, true, 0, 0},
        {"a mech: its pilot's life", 0, false, uCharacter::GroupMech, 90.0f, 45, false, 4, 4},
        {"a mech without a pilot", 0, false, uCharacter::GroupMech, 90.0f, -1, false, 0, 0},
        {"no character", 0, false, -1, 0.0f, -1, false, 0, 0},
        {"rule 4's leader without a mech: the slot's life", 4, true, -1, 0.0f, -1, false, 5, 0},
        {"rule 4's leader on foot", 4, true, uCharacter::GroupHuman, 90.0f, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        join(0, 0, c.mLeader);
        mpRules->mSessionRule.gameRule = c.mRule;
        cPlayer* player = cPlayer::getSlot(0);
        // The slot's own life is set in every row, yet only rule 4's leader without a character
        // reads it: 6000 of 12000 is 5 tenths. The row without a character under rule 0 stays at
        // 0.
        player->mInfo.mLife = 6000.0f;
        player->mInfo.mLifeMax = 12000.0f;
        if (c.mCharacter >= 0) {
            StageCharacter* character = giveCharacter(0, u8(c.mCharacter), c.mLife);
            // Both the object and the hit set are put to sleep; a character in that state counts
            // as 0 although its life is still 73.
            character->mObjAdj.mSleep = character->mHit.mSleep = c.mAsleep;
            // A mech's own 90 is ignored in favour of its pilot. The pilot is made through slot 1
            // only to obtain a character and is then attached to slot 0's controlled one, where
            // the evaluation looks for it.
            if (c.mPilot >= 0) {
                StageCharacter* pilot = giveCharacter(1, uCharacter::GroupHuman, f32(c.mPilot));
                player->getCtrlPl()->mpSubChar = pilot;
            }
        }
        // One death is set for every row but matters only to the leader, whose 5 becomes 0 when
        // stored. The human with the same death count still stores 7.
        work().dieCountPerson[0] = 1;
        EXPECT_EQ(mpChapter->getLifeTenths(0, false), c.mRanked) << c.mName;
        EXPECT_EQ(mpChapter->getLifeTenths(0, true), c.mStored) << c.mName << ": a dead leader stores 0";
        mpChapter->storeLife();
        EXPECT_EQ(work().lifePoint[0], c.mStored) << c.mName;
    }
}

// Win flags are set in both match types, while save data, match counts, the skill view and
// leaderboards change only in a ranked match.
TEST_F(OnlineStatisticsTest, aPlayerMatchWritesNoLiveStatisticsAndCountsNothingRanked) {
    join(0, 0);
    join(1, 1);
    mpRules->mSessionRule.gameRule = 0;
    mpRules->mGameEnvironment.teamRanking[0] = 0;
    mpRules->mGameEnvironment.teamRanking[1] = 1;
    cPersonalRule record = mpRules->getPersonalRule(0);
    record.isJoinedAtStart = 1;
    mpRules->setPersonalRule(record, 0);
    cInfoGame& game = mpInfo->mGame;
    mpInfo->mGame.mSingleWork.mEnergy = 250.0f;
    // The player match must run first: it has to leave the counters at 0, and the ranked match
    // then raises them to 1. That is why the type itself serves as the expected value in the
    // checks below.
    for (const s32 type : {0, 1}) {
        vdNet::current().mMatchType = type;
        mpChapter->mSkillView.mCount = 0;
        mpChapter->writeSkill(0);
        EXPECT_EQ(mpChapter->mSkillView.mCount, type == 1 ? 2u : 0u) << type;
        EXPECT_EQ(mpChapter->writeLeaderboards(0), type == 1 ? 5u : 0u) << type;
        mpChapter->countResult();
        EXPECT_TRUE(mpChapter->mResultFlag[1]) << type;
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedMatches), type) << type;
        // The offset is in bytes, so + 4 is the second s32 of the wins, the same index 1 that rule
        // 0 has in mResultFlag.
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedWins + 4), type) << "rule 0's wins";
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedRuleMatches), type) << type;
        EXPECT_FLOAT_EQ(game.readSave<f32>(cInfoGame::kRankedEnergy), type == 1 ? 250.0f : 0.0f) << type;
        EXPECT_EQ(mpChapter->mMatchCount, type) << type;
        EXPECT_EQ(mpChapter->mWinStreak, type) << type;
    }
    // Without a valid record that joined at the start nothing is written.
    for (const bool valid : {false, true}) {
        // Each pass meets one condition and fails the other, which shows that both are required.
        // The match type is still 1 from the loop above, so it cannot be the reason for the 0.
        record.isValid = valid;
        record.isJoinedAtStart = !valid;
        mpRules->setPersonalRule(record, 0);
        EXPECT_EQ(mpChapter->writeLeaderboards(0), 0u) << valid;
    }
    EXPECT_EQ(mpChapter->writeLeaderboards(40), 0u) << "a slot past the players";
    vdNet::current().mMatchType = 0;
}

// Places are turned round for the skill view, so a higher number is better: the value is the worst
// rank present minus the player's own. With ranks 0, 2 and 1, slot 5 gets 2 - 1 = 1 and slot 3,
// placed last, would get 0.
TEST_F(OnlineStatisticsTest, theSkillViewRanksFromTheLastPlace) {
    vdNet::current().mMatchType = 1;
    join(0, 2);
    join(3, 1);
    join(5, 3);
    mpChapter->mPersonalRanking[0] = 0;
    mpChapter->mPersonalRanking[3] = 2;
    mpChapter->mPersonalRanking[5] = 1;
    for (const s32 rule : {0, 1}) {
        mpChapter->writeSkill(rule);
        const FwLiveStatsWrite& view = mpChapter->mSkillView;
        EXPECT_EQ(view.mViewId, 0xFFFF0000u);
        ASSERT_EQ(view.mCount, 2u);
        // The last active player written: slot 5, rank 1 of the lowest 2.
        EXPECT_EQ(view.mpProperties[0].mId, 0x1000800Au);
        EXPECT_EQ(view.mpProperties[0].mValue.mType, FwLiveData::Int32);
        EXPECT_EQ(view.mpProperties[0].mValue.mInt32, 1);
        EXPECT_EQ(view.mpProperties[1].mId, 0x1000800Bu);
        EXPECT_EQ(view.mpProperties[1].mValue.mInt32, rule == 1 ? 5 : 3) << "the slot, else the team";
    }
    vdNet::current().mMatchType = 0;
}

// Slot 0 is this machine's player and has won, slot 2 is a remote player who lost. The own player
// gets the general views in any case and the rule's won view for the win; the remote loser gets
// none.
TEST_F(OnlineStatisticsTest, theLeaderboardViewsOfOnePlayer) {
    vdNet::current().mMatchType = 1;
    join(0, 1);
    join(2, 0);
    for (const u32 slot : {0u, 2u}) {
        cPersonalRule record = mpRules->getPersonalRule(slot);
        record.isJoinedAtStart = 1;
        record.skarrowRankPoint = 1000;
        record.countryFlagNo = 7;
        record.modelNo = 3;
        record.matchNum = 9;
        record.winNum = 4;
        mpRules->setPersonalRule(record, slot);
        // The points on the board are the record's points plus this match's gain, 1000 + 500 =
        // 1500, and the rank property is looked up from that sum.
        mpRules->mGameEnvironment.resultPoint[slot] = 500;
    }
    cInfoGame& game = mpInfo->mGame;
    game.writeSave<s32>(cInfoGame::kRankedRuleMatches, 4);
    game.writeSave<s32>(cInfoGame::kRankedRuleKills, 30);
    game.writeSave<s32>(cInfoGame::kRankedRuleDeaths, 10);
    mpRules->mGameEnvironment.teamRanking[1] = 0;
    mpRules->mGameEnvironment.teamRanking[0] = 1;
    mpRules->mGameEnvironment.personalRanking[0] = 0;
    mpRules->mGameEnvironment.personalRanking[2] = 1;
    // With team 0 as the fox, the own player on team 1 stands on the other side when rule 7 is
    // checked.
    mpRules->mSessionRule.foxTeam = 0;
    const s32 rank = cChapter0E::rankFromPoints(1500);
    // The upper word is 10000 + C x 100, here 10500, and the lower word is the number of matches,
    // 4.
    constexpr u64 kPacked = u64(10500) << 32 | 4;  // C = (30 - 10) / 4 = 5
    struct View {
        u32 mId, mCount, mProperty;
        u8 mType;
    };
    struct Case {
        s32 mRule;
        u32 mSlot;
        std::vector<View> mViews;
    };
    // Order matters, since views are compared by index: the two points views come first, then the
    // two ratio views that only rules 0 and 1 have, then the won view. Ratio views carry a sixth
    // property, the packed value. In mType, 3 is read as a double and 2 as a 64-bit integer.
    const Case cases[] = {
        {0,
         0,
         {{1, 5, 0x20000002, 2},
          {131, 5, 0x20000002, 2},
          {76, 6, 0x30000017, 3},
          {70, 6, 0x30000017, 3},
          {197, 5, 0x20000006, 2}}},
        {1,
         0,
         {{1, 5, 0x20000002, 2},
          {131, 5, 0x20000002, 2},
          {76, 6, 0x30000017, 3},
          {70, 6, 0x30000017, 3},
          {196, 5, 0x20000005, 2}}},
        {7, 0, {{1, 5, 0x20000002, 2}, {131, 5, 0x20000002, 2}, {75, 5, 0x20000012, 2}}},
        {0, 2, {}},  // another machine's player who lost
        {1, 2, {}},
    };
    for (const Case& c : cases) {
        mpRules->mSessionRule.gameRule = c.mRule;
        ASSERT_EQ(mpChapter->writeLeaderboards(c.mSlot), c.mViews.size()) << c.mRule << "/" << c.mSlot;
        for (u32 v = 0; v < c.mViews.size(); ++v) {
            const FwLiveStatsWrite& view = mpChapter->mStatsView[v];
            const View& want = c.mViews[v];
            EXPECT_EQ(view.mViewId, want.mId) << c.mRule << " view " << v;
            ASSERT_EQ(view.mCount, want.mCount) << c.mRule << " view " << v;
            const FwLiveProperty* p = view.mpProperties;
            EXPECT_EQ(p[0].mId, want.mProperty) << c.mRule << " view " << v;
            EXPECT_EQ(p[0].mValue.mType, want.mType) << c.mRule << " view " << v;
            if (want.mType == 3)
                EXPECT_DOUBLE_EQ(p[0].mValue.mDouble, 5.0);
            else
                EXPECT_EQ(p[0].mValue.mInt64, want.mId == 1 || want.mId == 131 ? 1500 : 1);
            const u32 ids[4] = {0x10000003, 0x10000004, 0x10000009, 0x1000001B};
            // Record counts do not yet contain this match, so the win rate adds it to both sides:
            // 4 wins and 9 matches become 5 of 10.
            const s32 values[4] = {7, rank, 3, 50};  // the win rate (1 + 4) x 100 / 10
            for (u32 i = 0; i < 4; ++i) {
                EXPECT_EQ(p[1 + i].mId, ids[i]) << c.mRule << " view " << v;
                EXPECT_EQ(p[1 + i].mValue.mType, FwLiveData::Int32);
                EXPECT_EQ(p[1 + i].mValue.mInt32, values[i]) << c.mRule << " view " << v << " property " << i;
            }
            if (want.mCount == 6) {
                EXPECT_EQ(p[5].mId, 0x20000014u);
                EXPECT_EQ(p[5].mValue.mType, FwLiveData::Int64);
                EXPECT_EQ(u64(p[5].mValue.mInt64), kPacked);
            }
        }
    }
    // The ratio is held within 99.99.
    game.writeSave<s32>(cInfoGame::kRankedRuleMatches, 1);
    // 500 kills without a death in one match would be a ratio of 500. The limit also holds for the
    // packed value, whose upper word is 10000 + 9999 = 19999.
    game.writeSave<s32>(cInfoGame::kRankedRuleKills, 500);
    game.writeSave<s32>(cInfoGame::kRankedRuleDeaths, 0);
    mpRules->mSessionRule.gameRule = 0;
    ASSERT_EQ(mpChapter->writeLeaderboards(0), 5u);
    EXPECT_DOUBLE_EQ(mpChapter->mStatsView[2].mpProperties[0].mValue.mDouble, 99.99);
    EXPECT_EQ(u64(mpChapter->mStatsView[2].mpProperties[5].mValue.mInt64), u64(19999) << 32 | 1);
    // The won view of every rule, after the own player's views; rule 8 has none.
    const struct {
        s32 mRule;
        u32 mView, mProperty;
    } wonViews[] = {{0, 197, 0x20000006}, {1, 196, 0x20000005}, {2, 198, 0x20000007},
                    {3, 199, 0x20000008}, {4, 74, 0x2000001A},  {5, 73, 0x20000019},
                    {6, 67, 0x20000013},  {7, 75, 0x20000012},  {8, 0, 0},
                    {9, 72, 0x20000018},  {10, 68, 0x20000015}, {11, 69, 0x20000016}};
    for (const auto& w : wonViews) {
        mpRules->mSessionRule.gameRule = w.mRule;
        // The own player's views come first, so their number is also the index of the won view.
        // For rule 8, which has view 0 in the table, the count must end there.
        const u32 own = w.mRule == 0 || w.mRule == 1 ? 4 : 2;
        ASSERT_EQ(mpChapter->writeLeaderboards(0), own + (w.mView ? 1 : 0)) << w.mRule;
        if (!w.mView)
            continue;
        const FwLiveStatsWrite& view = mpChapter->mStatsView[own];
        EXPECT_EQ(view.mViewId, w.mView) << w.mRule;
        EXPECT_EQ(view.mpProperties[0].mId, w.mProperty) << w.mRule;
        EXPECT_EQ(view.mpProperties[0].mValue.mType, FwLiveData::Int64) << w.mRule;
        EXPECT_EQ(view.mpProperties[0].mValue.mInt64, 1) << w.mRule;
    }
    vdNet::current().mMatchType = 0;
}

// Runs a full round trip: the views built by writeLeaderboards() are put into the Live statistics
// store as rows and read back with the columns the boards ask for. A property id that does not
// match its column would show up here, though the view alone looks right.
TEST_F(OnlineStatisticsTest, theWrittenLeaderboardsFillTheColumnsTheBoardsRead) {
    constexpr u64 kUser = 0x0009000000000500ull;
    vdNet::current().mMatchType = 1;
    join(0, 1);
    cPersonalRule record = mpRules->getPersonalRule(0);
    record.isJoinedAtStart = 1;
    record.skarrowRankPoint = 1000;
    record.countryFlagNo = 7;
    record.modelNo = 3;
    record.matchNum = 9;
    record.winNum = 4;
    mpRules->setPersonalRule(record, 0);
    mpRules->mGameEnvironment.resultPoint[0] = 500;
    mpRules->mGameEnvironment.teamRanking[1] = 0;
    mpRules->mGameEnvironment.teamRanking[0] = 1;
    cInfoGame& game = mpInfo->mGame;
    game.writeSave<s32>(cInfoGame::kRankedRuleMatches, 4);
    game.writeSave<s32>(cInfoGame::kRankedRuleKills, 10);
    // (10 - 19) / 4 = -2.25, so this test also takes a negative ratio through the store.
    game.writeSave<s32>(cInfoGame::kRankedRuleDeaths, 19);  // C = -2.25
    mpRules->mSessionRule.gameRule = 0;
    const u32 count = mpChapter->writeLeaderboards(0);
    ASSERT_EQ(count, 5u);
    // The store is shared and keeps its rows, so it is emptied before writing and again at the
    // end; rows left over could otherwise be read in place of these.
    fwLiveStatsClear();
    for (u32 v = 0; v < count; ++v) {
        const FwLiveStatsWrite& view = mpChapter->mStatsView[v];
        fwLiveStatsAddRow(view.mViewId, kUser, "me", 0, view.mCount, view.mpProperties);
    }
    // The boards' request and the value each board reads from the row.
    constexpr u16 kBoardColumns[] = {2, 4, 5, 6, 7, 17, 16, 10, 9, 15, 12, 13, 14, 3, 1, 8, 18, 0, 19};
    const struct {
        u32 mView;
        u16 mValueColumn;
    } boards[] = {{1, 2}, {131, 2}, {76, 14}, {70, 14}, {197, 5}};
    const s32 rank = cChapter0E::rankFromPoints(1500);
    for (const auto& board : boards) {
        SCOPED_TRACE(testing::Message() << "view " << board.mView);
        FwLiveStatsSpec spec;
        spec.mViewId = board.mView;
        spec.mColumnCount = u32(std::size(kBoardColumns));
        std::copy(std::begin(kBoardColumns), std::end(kBoardColumns), spec.mColumnIds);
        u32 size = 0;
        FwLiveNet& live = vdNet::current().mLive;
        // Reading takes two calls: without a buffer, statsRead() fails on purpose and reports the
        // bytes needed in size, and the second call fills a buffer of that size.
        ASSERT_EQ(live.statsRead(0, 1, &kUser, 1, &spec, size, nullptr, nullptr), kFwLiveInsufficientBuffer);
        // u64 elements give the result structures 8-byte alignment, and size / 8 + 1 rounds up, so
        // 20 bytes get 3 elements. The results point into this buffer, so it must outlive their
        // use below.
        std::vector<u64> buffer(size / 8 + 1);
        ASSERT_EQ(live.statsRead(0, 1, &kUser, 1, &spec, size, buffer.data(), nullptr), 0);
        const auto* results = reinterpret_cast<const FwLiveStatsResults*>(buffer.data());
        ASSERT_EQ(results->mpViews[0].mRowCount, 1u);
        const FwLiveStatsRow& row = results->mpViews[0].mpRows[0];
        // Columns come back in the order of the request, so a column's place in kBoardColumns is
        // its index in the row. The id passed in must be in that list; otherwise the index would
        // lie past the last column.
        const auto value = [&](u16 id) -> const FwLiveData& {
            const auto at = std::find(std::begin(kBoardColumns), std::end(kBoardColumns), id);
            return row.mpColumns[at - std::begin(kBoardColumns)].mValue;
        };
        const FwLiveData& own = value(board.mValueColumn);
        if (board.mValueColumn == 14) {
            ASSERT_EQ(own.mType, FwLiveData::Double) << "the kill ratio";
            EXPECT_DOUBLE_EQ(own.mDouble, -2.25);
        } else {
            ASSERT_EQ(own.mType, FwLiveData::Int64);
            EXPECT_EQ(own.mInt64, board.mView == 197 ? 1 : 1500);
        }
        EXPECT_EQ(value(3).mInt32, 7) << "country";
        EXPECT_EQ(value(1).mInt32, rank) << "level";
        EXPECT_EQ(value(18).mInt32, 3) << "character";
        EXPECT_EQ(value(8).mInt32, 50) << "win rate";
    }
    fwLiveStatsClear();
    vdNet::current().mMatchType = 0;
}

// The rank is the number of thresholds that the points have reached. Points equal to threshold 57
// therefore give 58, and one point less than a threshold stays on the lower rank. Below the first
// threshold the rank is 0, and from the last one, index 198, it stays 199 however large the points
// are.
TEST_F(OnlineStatisticsTest, theRankOfPointsIsTheFirstWhosePointsLieAbove) {
    const s32 first = sNetRuleMediator::getRankPoints(0);
    const s32 last = sNetRuleMediator::getRankPoints(198);
    const struct {
        s32 mPoints, mRank;
    } cases[] = {{-5, 0},
                 {first - 1, 0},
                 {first, 1},
                 {sNetRuleMediator::getRankPoints(1) - 1, 1},
                 {sNetRuleMediator::getRankPoints(57), 58},
                 {last - 1, 198},
                 {last, 199},
                 {0x7FFFFFFF, 199}};
    for (const auto& c : cases)
        EXPECT_EQ(cChapter0E::rankFromPoints(c.mPoints), c.mRank) << c.mPoints;
}

// The class is looked up by its registered name and created through its class record, so the test
// covers the registration as well as the initial contents.
TEST_F(OnlineStatisticsTest, theStatisticsBlockIsRegisteredAndMadeClearedButItsLastWord) {
    const ZeClassInfo* record = ZeClassInfo::findByName("cVdNetStatistics");
    ASSERT_NE(record, nullptr);
    ZeObject* object = record->create();
    auto* block = zeCast<cVdNetStatistics>(object);
    ASSERT_NE(block, nullptr);
    // i + 1 < kWordNum stops one word early: the last word is not cleared, so nothing may be
    // assumed about it.
    for (u32 i = 0; i + 1 < cVdNetStatistics::kWordNum; ++i)
        ASSERT_EQ(block->mBlock[i], 0u) << i;
    delete object;
}

// Takes every step of the evaluation, including the Live views, through out-of-range teams, ranks,
// member counts and time settings. As the right result is not defined for them, only the limits of
// gain, rank and view count are checked.
TEST_F(OnlineStatisticsTest, evaluationValuesFromOtherMachinesNeverIndexPastATable) {
    join(0, 0);
    join(1, 1, true);
    vdNet::current().mMatchType = 1;
    cPersonalRule rule = mpRules->getPersonalRule(1);
    rule.teamKind = 9;
    rule.isJoinedAtStart = 1;
    // The win rate divides by matchNum + 1, so -1 reaches exactly that case when slot 1's
    // leaderboards are written.
    rule.matchNum = -1;  // a divisor of 0
    mpRules->setPersonalRule(rule, 1);
    mpRules->mGameEnvironment.personalRanking[1] = s8(200);
    mpRules->mGameEnvironment.teamRanking[0] = 100;
    mpRules->mGameEnvironment.teamRanking[1] = -7;
    mpRules->mActiveMemberNum[0] = 40;
    mpRules->mActiveMemberNum[3] = -2;
    mpRules->mSessionRule.foxTeam = -4;
    mpRules->mEggTimeSetting[0] = 77;
    mpRules->mEggTimeSetting[1] = -1;
    for (const s32 gameRule : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -3}) {
        mpRules->mSessionRule.gameRule = gameRule;
        // Even rules run with two halves and odd ones with one, so both ways of adding up counters
        // meet the odd values.
        mpChapter->mIsHalfTimeMatch = gameRule % 2 == 0;
        mpChapter->calcRankPoints();
        mpChapter->refreshPersonalRanking();
        mpChapter->storeDataPostSides();
        mpChapter->storeLife();
        mpChapter->writeSkill(gameRule);
        EXPECT_LE(mpChapter->writeLeaderboards(1), cChapter0E::kStatsViewNum) << gameRule;
        mpChapter->countResult();
        for (u32 slot = 0; slot < 2; ++slot) {
            EXPECT_GE(mpChapter->mRankPointGain[slot], 100) << gameRule;
            EXPECT_LE(mpChapter->mRankPointGain[slot], 99999) << gameRule;
            EXPECT_LE(mpChapter->mPersonalRanking[slot], 15) << gameRule;
        }
    }
    vdNet::current().mMatchType = 0;
}

// First place against one player is worth 800 under rule 0 and nothing under rule 8, where only
// the fixed 100 remains. Rule 11 shows that a later rule gets the placement again, plus its two
// time terms of 600.
TEST_F(OnlineStatisticsTest, ruleEightGivesNoPlacementValue) {
    join(0, 0);
    teams(1, 1);
    work().warPotentialPerson[0] = 5000;
    mpRules->mGameEnvironment.teamRanking[0] = 0;
    const struct { s32 mRule, mGain; } cases[] = {{0, 800}, {8, 0}, {11, 800 + 1200}};
    for (const auto& c : cases) {
        mpRules->mSessionRule.gameRule = c.mRule;
        mpChapter->calcRankPoints();
        EXPECT_EQ(mpChapter->mRankPointGain[0], c.mGain + 100) << c.mRule;
    }
}

}  // namespace
