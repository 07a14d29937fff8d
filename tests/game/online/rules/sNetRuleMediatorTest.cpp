/*
 * Checks how the network rule mediator answers team, start weapon and rank questions, hands out
 * bombs and ids, counts members and exposes its fields as properties. The fixture gives each test
 * a fresh mediator, which the tests set up and compare with expected tables. The member count also
 * depends on player slots shared between tests, so that test resets them before and after use.
 */
#include "sNetRuleMediator.h"

#include "ZeProperty.h"
#include "cPlayer.h"
#include "sAreaManager.h"
#include "sNetwork.h"
#include "sUnit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

class RuleTest : public testing::Test {
public:
    void SetUp() override {
        // Kept before construction so that TearDown, after destroying the mediator, can put the
        // former instance back whatever happened to spInstance in between.
        mpSaved = sNetRuleMediator::spInstance;
        mpRules.reset(new sNetRuleMediator);
    }
    void TearDown() override {
        mpRules.reset();
        sNetRuleMediator::spInstance = mpSaved;
    }
    void setTeam(u32 player, s32 team) {
        // Changes one field of the current rule and writes the whole rule back, so the player's
        // other settings survive.
        cPersonalRule rule = mpRules->getPersonalRule(player);
        rule.teamKind = team;
        mpRules->setPersonalRule(rule, player);
    }

    std::unique_ptr<sNetRuleMediator> mpRules;

private:
    sNetRuleMediator* mpSaved = nullptr;
};

TEST_F(RuleTest, TeamMatesShareATeamOnlyUnderTeamRules) {
    setTeam(3, 1);
    setTeam(4, 1);
    setTeam(5, 2);
    EXPECT_FALSE(mpRules->isSameTeam(3, 3, false));
    EXPECT_TRUE(mpRules->isSameTeam(3, 3, true));
    for (s32 rule = -1; rule <= 12; ++rule) {
        SCOPED_TRACE(rule);
        mpRules->mSessionRule.gameRule = rule;
        const bool teams = rule >= 0 && rule <= 11 && rule != 1 && rule != 10;
        EXPECT_EQ(mpRules->isSameTeam(3, 4, false), teams);
        EXPECT_FALSE(mpRules->isSameTeam(3, 5, true));
        // Index 16 lies past the sixteen players, and it gives false even when compared with
        // itself with the flag set.
        EXPECT_FALSE(mpRules->isSameTeam(3, 16, true));
        EXPECT_FALSE(mpRules->isSameTeam(16, 16, true));
    }
}

TEST_F(RuleTest, StartWeaponSettingsMapToTheirSets) {
    // Indexed by the setting: 2 to 6 keep their number, 7 to 10 move up by five (7 gives 12), and
    // the rest fall back to 1. Setting -1 has no index, so the comparison supplies its 1.
    const s32 expected[] = {1, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 1, 1};
    for (s32 setting = -1; setting <= 11; ++setting) {
        mpRules->mSessionRule.startWeapon = setting;
        EXPECT_EQ(mpRules->getStartWeaponSet(), setting < 0 ? 1 : expected[setting]) << setting;
    }
}

TEST_F(RuleTest, RankPointsAndRanksMeetAtTheTableValues) {
    struct Case {
        s32 rank;
        s32 points;
    };
    for (const Case c : {Case{0, 151}, Case{1, 307}, Case{99, 543671}, Case{100, 560408}})
        EXPECT_EQ(sNetRuleMediator::getRankPoints(c.rank), c.points) << c.rank;
    struct Back {
        s32 points;
        s32 rank;
    };
    // The points of a rank are the first total beyond it: 150 is still rank 0, and 151 already
    // gives rank 1. This works only while the totals rise strictly, which the loop below checks.
    for (const Back c : {Back{-5, 0}, Back{150, 0}, Back{151, 1}, Back{306, 1}, Back{307, 2},
                         Back{543671, 100}, Back{560407, 100}, Back{560408, 101}, Back{0x7FFFFFFF, 199}})
        EXPECT_EQ(sNetRuleMediator::getRankFromPoints(c.points), c.rank) << c.points;
    for (s32 rank = 0; rank < 198; ++rank)
        ASSERT_LT(sNetRuleMediator::getRankPoints(rank), sNetRuleMediator::getRankPoints(rank + 1)) << rank;
}

TEST_F(RuleTest, InitialBombsWalkTheKindTableFromTheOffset) {
    mpRules->setInitialBombs(11);
    // Entry i is the kind at (offset + i) mod 12: offset 11 starts with the last kind, 9, then
    // wraps to 0, and repeats from i = 12.
    const u8 expected[16] = {9, 0, 1, 4, 5, 4, 0, 1, 0, 4, 7, 8, 9, 0, 1, 4};
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(mpRules->mBombKind[i], expected[i]) << i;
    mpRules->setInitialBombs(0xFFFFFFFFu);  // taken unsigned: entry 3 first
    EXPECT_EQ(mpRules->mBombKind[0], 5);
}

TEST_F(RuleTest, NetworkIdsNeverHaveZeroLowBits) {
    // The low 27 bits count, and the first argument sits above them. Taking two ids from 0x7FFFFFE
    // moves the counter to 0x8000000, whose low bits are zero, so the next id gets 1 instead.
    mpRules->mNetUniqueId = 0x7FFFFFE;
    const u32 first = mpRules->allocNetUniqueId(3, 2);
    EXPECT_EQ(first, 3u << 27 | 0x7FFFFFE);
    const u32 next = mpRules->allocNetUniqueId(1, 1);
    EXPECT_EQ(next, 1u << 27 | 1u);
    for (u32 i = 0; i < 100; ++i)
        EXPECT_NE(mpRules->allocNetUniqueId(2, 1) & 0x7FFFFFF, 0u);
}

TEST_F(RuleTest, TheMoveCountsActiveMembersPerTeamOnlineAndMarksReceivedMessagesProcessed) {
    sNetwork network;
    network.mNetFlags = sNetwork::NetFlagOnline;
    auto units = std::make_unique<sUnit>();
    auto areas = std::make_unique<sAreaManager>();
    areas->move();  // the first move makes the player slots
    cPlayer::resetAll();
    // Team per player. Player 2 stays inactive and players 3 and 5 have teams outside 0 to 3,
    // which leaves one member each in teams 0, 1 and 3.
    const s32 teams[] = {0, 1, 1, -1, 3, 7};
    for (u32 i = 0; i < 6; ++i) {
        setTeam(i, teams[i]);
        if (i != 2)
            cPlayer::activate(s32(i));
    }
    std::vector<u8> message(cNetGameMessage::kSize, 0);
    cNetGameMessage(message.data()).setControl(cNetGameMessage::DestRule, 50, 5, true);
    ASSERT_TRUE(mpRules->appendReceived(message.data()));
    mpRules->move();
    const s32 expected[4] = {1, 1, 0, 1};
    for (u32 t = 0; t < 4; ++t)
        EXPECT_EQ(mpRules->mActiveMemberNum[t], expected[t]) << t;
    EXPECT_TRUE(mpRules->getReceived().isAllProcessed());
    network.mNetFlags = 0;
    setTeam(0, 2);
    mpRules->move();
    EXPECT_EQ(mpRules->mActiveMemberNum[0], 1) << "counted online only";
    cPlayer::resetAll();
}

TEST_F(RuleTest, PropertiesReachTheBlocksAndMarkTheLobbysWordsReadOnly) {
    ZePropertyList list;
    mpRules->registerProperties(list);
    struct Case {
        const char* name;
        u16 type;
        bool readOnly;
    };
    for (const Case c :
         {Case{"Session Rule", ZeProperty::TypeGroup, false},
          Case{"teamRanking[TEAM_RED]", ZeProperty::TypeS8, false},
          Case{"dataPostSide[12]", ZeProperty::TypeS8, false},
          Case{"killCountinuousMax[15]", ZeProperty::TypeU8, false},
          Case{"mMyRuleIndex", ZeProperty::TypeS32, true}, Case{"isValid", ZeProperty::TypeBool, true},
          Case{"lobbyProcess", ZeProperty::TypeU32, false}, Case{"mXuid[3]", ZeProperty::TypeU64, true},
          Case{"Initial Equipment Bomb.", ZeProperty::TypeGroup, false},
          Case{"mBombKind", ZeProperty::TypeU8, true}}) {
        SCOPED_TRACE(c.name);
        const ZeProperty* entry = list.find(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->getType(), c.type);
        EXPECT_EQ((entry->getFlags() & ZeProperty::FlagReadOnly) != 0, c.readOnly);
    }
    EXPECT_EQ(list.find("dataPostSide[11]"), nullptr);
    u32 pages = 0;
    for (const ZeProperty* p = list.first(); p; p = p->getNewer())
        pages += p->getType() == ZeProperty::TypePageBegin && std::strcmp(p->getName(), "Personal Rule") == 0;
    EXPECT_EQ(pages, 16u);

    // The 7 is replaced through the list, which shows that the entry writes to the live field and
    // not to a copy.
    mpRules->mSessionRule.gameRule = 7;
    list.find("gameRule")->setInteger(4);
    EXPECT_EQ(mpRules->mSessionRule.gameRule, 4);
}

}  // namespace
