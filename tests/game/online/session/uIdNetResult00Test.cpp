/*
 * Checks the result screen's logic without drawing it: sorting, ranking, medals and the crediting
 * of class points. Inputs are written into the rule mediator's records and game environment,
 * takeSnapshot copies them into the screen object, and buildRankList or decideMedals then work on
 * that copy, so a changed input needs a new snapshot before it shows. Class points instead go
 * straight to the save data, driven by repeated creditClassPoints calls that step mGaugeUpRno from
 * start through crediting to done.
 */
#include "uIdNetResult00.h"
#include "SessionRig.h"
#include "sInfoManager.h"

#include <memory>
#include <vector>

namespace {

using sessiontest::SessionRig;

}  // namespace

// Adds the info manager and the result object to the session rig. The result object is created
// last and destroyed first, so both the rig and the info manager exist for its whole life.
class NetResultTest : public SessionRig {
protected:
    void SetUp() override {
        SessionRig::SetUp();
        mpInfo = std::make_unique<sInfoManager>();
        mpResult = std::make_unique<uIdNetResult00>();
    }
    void TearDown() override {
        mpResult.reset();
        mpInfo.reset();
        SessionRig::TearDown();
    }
    /// Players 0 to n - 1 valid with the result points `points`.
    void listPlayers(const std::vector<s32>& points) {
        for (u32 i = 0; i < points.size(); ++i) {
            // Starts from the existing record so that fields set earlier survive; only the
            // validity changes.
            cPersonalRule rule = mpRules->getPersonalRule(i);
            rule.isValid = 1;
            mpRules->setPersonalRule(rule, i);
            mpRules->mGameEnvironment.resultPoint[i] = points[i];
        }
    }

    std::unique_ptr<sInfoManager> mpInfo;
    std::unique_ptr<uIdNetResult00> mpResult;
};

TEST_F(NetResultTest, theSortIsStableAndBothWays) {
    using E = uIdNetResult00::ResultEntry;
    E entries[] = {{0, 0, 30}, {0, 1, 50}, {0, 2, 30}, {0, 3, 10}, {0, 4, 50}};
    uIdNetResult00::sortResultEntries(entries, 5, 0);
    // 50 at slots 1 and 4, 30 at slots 0 and 2, then 10 at slot 3: equal points keep their earlier
    // order. Sorting that result upwards gives 3, 0, 2, 1, 4, where the pairs are again not
    // swapped.
    const s32 down[] = {1, 4, 0, 2, 3};
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(entries[i].mSlot, down[i]) << i;
    uIdNetResult00::sortResultEntries(entries, 5, 1);
    const s32 up[] = {3, 0, 2, 1, 4};
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(entries[i].mSlot, up[i]) << i;
    // A null list must be accepted even with a count of 5.
    uIdNetResult00::sortResultEntries(nullptr, 5, 1);
}

TEST_F(NetResultTest, tiesShareARankAndTheNextTakesItsPosition) {
    listPlayers({30, 50, 10, 30});
    mpResult->takeSnapshot();
    mpResult->buildRankList();
    ASSERT_EQ(mpResult->mRankNum, 4u);
    // The points 30, 50, 10, 30 order the slots 1, 0, 3, 2. The two with 30 share rank 1, and the
    // player after them gets 3, his position, not 2.
    const s32 slots[] = {1, 0, 3, 2}, ranks[] = {0, 1, 1, 3};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(mpResult->mRankList[i].mSlot, slots[i]) << i;
        EXPECT_EQ(mpResult->mRankList[i].mRank, ranks[i]) << i;
    }

    // A player who left stays listed; a rule above 11 lists nobody.
    cPersonalRule left = mpRules->getPersonalRule(3);
    // isJoinedAtStart keeps a departed player in the list; after the unlisted rule 12 the count
    // under rule 1 is 4 again, including him.
    left.isValid = 0;
    left.isJoinedAtStart = 1;
    mpRules->setPersonalRule(left, 3);
    mpRules->mSessionRule.gameRule = 12;
    mpResult->takeSnapshot();
    mpResult->buildRankList();
    EXPECT_EQ(mpResult->mRankNum, 0u);
    mpRules->mSessionRule.gameRule = 1;
    mpResult->takeSnapshot();
    mpResult->buildRankList();
    EXPECT_EQ(mpResult->mRankNum, 4u);
}

TEST_F(NetResultTest, medalsAtTheirThresholdsAndNotBelow) {
    listPlayers({5000, 4999});
    // Player 0 sits exactly on each threshold and never dies, which earns all eight medals. Player
    // 1 has 4999 points, 9 kills, a streak of 4 and one death, and earns none.
    auto& e = mpRules->mGameEnvironment;
    e.killCountEnemy[0] = 10;
    e.killCountEnemy[1] = 9;
    e.killCountinuousMax[0] = 5;
    e.killCountinuousMax[1] = 4;
    e.killCountVS[0] = 3;
    e.killCountHeadShot[0] = 3;
    e.dataPostBootCount[0] = 3;
    e.dieCountPerson[1] = 1;
    mpInfo->mGame.setKillKind12(0, 3);  // counter 0: medal 7
    mpInfo->mGame.setKillKind12(1, 2);
    mpResult->takeSnapshot();
    mpResult->decideMedals();
    for (u32 k = 0; k < 8; ++k)
        EXPECT_EQ(mpResult->mMedal[0][k], 1) << k;
    EXPECT_EQ(mpResult->mMedalNum[0], 8);
    EXPECT_EQ(mpResult->mMedalNum[1], 0) << "every value one below";

    // A player who left can win every medal but the one for never dying.
    cPersonalRule left = mpRules->getPersonalRule(0);
    left.isValid = 0;
    left.isJoinedAtStart = 1;
    mpRules->setPersonalRule(left, 0);
    // The death count is set to 0 so that having left is the one thing that can deny medal 5.
    e.dieCountPerson[0] = 0;
    mpResult->takeSnapshot();
    mpResult->decideMedals();
    EXPECT_EQ(mpResult->mMedal[0][5], 0);
    EXPECT_EQ(mpResult->mMedal[0][6], 1);
}

TEST_F(NetResultTest, classPointsAreCreditedAPointAFrameOrAllAtOnceUpToRank199) {
    cInfoGame& game = mpInfo->mGame;
    const auto rank = [&] { return game.readSave<u32>(cInfoGame::kSkarrowRankOffset); };
    const auto points = [&] { return game.readSave<s32>(cInfoGame::kSkarrowRankPointOffset); };
    // Points are a running total that a rank-up does not reset: from two short of rank 5's
    // threshold a credit of 3 ends one above it. The last two cases credit more than fits, and the
    // total stops at the threshold of rank 199.
    const struct {
        const char* mName;
        u32 mRank;
        s32 mPoints;
        s32 mCredit;
        bool mIsCancel;
        u32 mFrames;  // crediting frames until done
        u32 mEndRank;
        s32 mEndPoints;
    } cases[] = {
        {"a point a frame with a rank-up", 5, sNetRuleMediator::getRankPoints(5) - 2, 3, false, 3, 6,
         sNetRuleMediator::getRankPoints(5) + 1},
        {"all at once", 5, sNetRuleMediator::getRankPoints(5) - 2, 3, true, 1, 6,
         sNetRuleMediator::getRankPoints(5) + 1},
        {"from 198 past its threshold", 198, sNetRuleMediator::getRankPoints(198) - 1,
         sNetRuleMediator::getRankPoints(199), true, 1, 199, sNetRuleMediator::getRankPoints(199)},
        {"a huge total from the host at once", 0, 0, 0x7FFFFFFF, true, 1, 199,
         sNetRuleMediator::getRankPoints(199)},
    };
    // This machine is member 2 of three; its record copy shows the new rank.
    setMembers(3, 2, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        mpResult->mRecord[2].skarrowRank = s32(c.mRank);
        game.writeSave<u32>(cInfoGame::kSkarrowRankOffset, c.mRank);
        game.writeSave<s32>(cInfoGame::kSkarrowRankPointOffset, c.mPoints);
        mpResult->mPointsToCredit = c.mCredit;
        mpResult->mIsCancelGaugeEvent = c.mIsCancel;
        mpResult->mRankUpRno = 0;
        mpResult->mGaugeUpRno = uIdNetResult00::GaugeStart;
        // The first call only moves from start to crediting, so the frames are counted from the
        // next one. The limit of 10 ends the loop if the gauge never finishes.
        mpResult->creditClassPoints();
        ASSERT_EQ(mpResult->mGaugeUpRno, uIdNetResult00::GaugeCrediting);
        u32 frames = 0;
        while (mpResult->mGaugeUpRno == uIdNetResult00::GaugeCrediting && frames < 10) {
            mpResult->creditClassPoints();
            ++frames;
        }
        EXPECT_EQ(frames, c.mFrames);
        EXPECT_EQ(rank(), c.mEndRank);
        EXPECT_EQ(points(), c.mEndPoints);
        EXPECT_EQ(mpResult->mRankUpRno, 1) << "the rank-up effect starts";
        EXPECT_EQ(mpResult->mRecord[2].skarrowRank, s32(c.mEndRank)) << "the own record copy";
        EXPECT_EQ(mpResult->mPointsToCredit, 0);
    }
    // At 199 nothing is credited.
    mpResult->mPointsToCredit = 5;
    // The save is still at rank 199 from the last case, so the start step goes straight to done
    // without a crediting frame.
    mpResult->mGaugeUpRno = uIdNetResult00::GaugeStart;
    mpResult->creditClassPoints();
    EXPECT_EQ(mpResult->mGaugeUpRno, uIdNetResult00::GaugeDone);
}
