/*
 * Checks the rules cInfoGame keeps for a mission and for an online match. The mission side covers
 * difficulty scaling, limits on attacks and searches, enemy counts, score chains, data boxes, map
 * access and the timer. The online side sends kills through recordKill, which moves counters and
 * war potential in mNetWork and, for the local player, counters in the save data. Limits counted
 * per frame need clearFrameCounters at the start of a frame, before requests and updates. Slots,
 * teams, rules and the online flag are shared between systems, so the fixtures rebuild them.
 */
#include "GameAreaSupport.h"
#include "InfoGameSupport.h"
#include "cInfoGame.h"
#include "sItemManager.h"
#include "sVelderNetwork.h"
#include "uOm7100.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// The systems the online accounting reads, without a main object: four active slots, slot 0 local.
struct MatchFixture {
    // The members are created in this order and deleted in reverse, so cInfoGame has the other
    // systems around it for its whole life.
    sUnit* mpUnits = new sUnit;
    sVelderNetwork* mpNetwork = new sVelderNetwork;
    sNetRuleMediator* mpRules = new sNetRuleMediator;
    sAreaManager* mpAreas = new sAreaManager;
    cInfoGame* mpGame = new cInfoGame;

    MatchFixture() {
        mpAreas->move();  // the first move makes the player slots
        // The slots are cleared before they are activated; the other way round resetAll would undo
        // the activation.
        cPlayer::resetAll();
        for (s32 i = 0; i < 4; ++i) {
            cPlayer::activate(i);
            // Adds to the status that activate has set instead of replacing it.
            cPlayer::getSlot(i)->mInfo.mPlayStatus |= cPlayer::StatusControllers;
            cPersonalRule rule;
            rule.teamKind = i / 2;  // slots 0 and 1 on team 0, 2 and 3 on team 1
            mpRules->setPersonalRule(rule, u32(i));
        }
    }
    ~MatchFixture() {
        delete mpGame;
        delete mpAreas;
        delete mpRules;
        delete mpNetwork;
        delete mpUnits;
        // vdNet does not belong to the fixture, so its state and match type are put back by hand
        // for the next case.
        vdNet::state() = vdNet::State{};
        vdNet::current().mMatchType = 0;
    }
};

/// A fighter with a parameter block of its own.
class AttackingFighter : public uFighter {
    ZE_CLASS(AttackingFighter, uFighter)
public:
    // The pointer refers to a member of this same object, so each fighter has its own
    // mDestructionLevel and the block lives as long as the fighter.
    AttackingFighter() { mpCharParam = &mBlock; }
    cCharParam mBlock;
};

}  // namespace

ZE_CLASS_DEFINE(AttackingFighter, uFighter, Unit)

TEST(InfoGameRules, everyScaleByDifficultyKeepsMinusOneAndTreatsAnUnknownDifficultyAsNormal) {
    struct Case {
        u8 difficulty;
        f32 start, param;
        s32 damage, byDifficulty, by16;
        f32 easy;
        u32 score;
    };
    // Fractions are cut, not rounded: damage 101 is 80.8 at difficulty 0 and gives 80, and 151.5
    // at difficulty 3 gives 151. The scales part ways above normal: at 2 and 3 scaleDamage works
    // out at 1.2 and 1.5, scaleByDifficulty at 2 for both, scaleScore at 2 and 3. Difficulty 7
    // expects the same numbers as difficulty 1.
    const Case cases[] = {
        {0, 70.0f, 70.0f, 80, 80, 48000, 202.0f, 80},
        {1, 100.0f, 100.0f, 101, 101, 60000, 101.0f, 100},
        {2, 115.0f, 250.0f, 121, 202, 120000, 101.0f, 200},
        {3, 135.0f, 300.0f, 151, 202, 120000, 101.0f, 300},
        {7, 100.0f, 100.0f, 101, 101, 60000, 101.0f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.difficulty));
        cInfoGame game;
        game.mSingleWork.mDifficulty = c.difficulty;
        EXPECT_FLOAT_EQ(game.scaleStartValue(100.0f), c.start);
        EXPECT_FLOAT_EQ(game.scaleParam(100.0f), c.param);
        EXPECT_EQ(game.scaleDamage(101), c.damage);
        EXPECT_EQ(game.scaleByDifficulty(101), c.byDifficulty);
        // -1 passes through as a marker; scaled at difficulty 2 it would become -2.
        EXPECT_EQ(game.scaleByDifficulty(-1), -1);
        // At difficulties 2 and 3 the result is 120000, which no longer fits 16 bits, so callers
        // need a wider type for it.
        EXPECT_EQ(game.scaleByDifficulty16(60000), c.by16);
        EXPECT_FLOAT_EQ(game.scaleEasyDouble(101.0f), c.easy);
        EXPECT_EQ(game.scaleScore(100), c.score);
        EXPECT_EQ(cInfoGame::scaleNone(2.5f), 2.5f);
        EXPECT_EQ(cInfoGame::scaleNone(u16(65535)), 65535u);
    }
}

TEST(InfoGameRules, theAttackerLimitOfEachKindFollowsTheDifficulty) {
    // The row is the attack kind and the column the difficulty.
    const u32 limits[2][4] = {{1, 3, 5, 10}, {5, 10, 25, 50}};
    for (u32 kind = 0; kind < 2; ++kind) {
        for (u8 difficulty = 0; difficulty < 4; ++difficulty) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " difficulty " << int(difficulty));
            // A new game per case, because granted requests add up in the object.
            cInfoGame game;
            game.mSingleWork.mDifficulty = difficulty;
            u32 granted = 0;
            // The bound of 100 lies above the highest limit of 50 and ends the loop even if no
            // request is refused.
            while (granted < 100 && game.requestAttack(kind))
                ++granted;
            EXPECT_EQ(granted, limits[kind][difficulty]);
        }
    }
    cInfoGame game;
    // A kind past the two that have limits is refused on its first request.
    EXPECT_FALSE(game.requestAttack(2));
}

TEST(InfoGameRules, theAttackWindowThenTheCoolDownGateTheEnableByteFrameByFrame) {
    struct Case {
        u8 difficulty;
        u32 kind;
        u32 window;
        u32 coolDown;
    };
    // In the first row the gate is open in frames 1 to 59, shut in frames 60 to 149 and open again
    // from frame 150.
    const Case cases[] = {{0, 0, 60, 90}, {3, 0, 180, 30}, {1, 1, 90, 120}, {2, 1, 120, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " difficulty " << int(c.difficulty));
        cInfoGame game;
        game.mSingleWork.mDifficulty = c.difficulty;
        // One granted request is enough to start the window.
        ASSERT_TRUE(game.requestAttack(c.kind));
        std::vector<u8> enable;
        // The five extra frames show that the gate stays open after the cool-down.
        for (u32 frame = 1; frame <= c.window + c.coolDown + 5; ++frame) {
            // The window spans many frames, so clearing the per-frame counts must neither restart
            // nor end it.
            game.clearFrameCounters();
            game.updateAttackGate();
            enable.push_back(game.mIsAttackEnable[c.kind]);
        }
        for (u32 frame = 1; frame <= enable.size(); ++frame) {
            const u8 expected = frame < c.window || frame >= c.window + c.coolDown ? 1 : 0;
            ASSERT_EQ(enable[frame - 1], expected) << "frame " << frame;
        }
        EXPECT_EQ(game.mIsAttackEnable[1 - c.kind], 1u) << "the other kind is untouched";
    }
    cInfoGame game;
    // A shut gate refuses even the first request, before the limit of the kind plays any part.
    game.mIsAttackEnable[0] = 0;
    EXPECT_FALSE(game.requestAttack(0)) << "no attack while the gate is shut";
}

TEST(InfoGameRules, threeThinkSearchesAndTwoRouteSearchesAFrame) {
    cInfoGame game;
    for (u32 frame = 0; frame < 2; ++frame) {
        // Gives back both search budgets; without it the second pass would start with none left.
        game.clearFrameCounters();
        std::vector<bool> think, route;
        for (u32 i = 0; i < 4; ++i) {
            // The two searches are asked for in turn, which shows that they draw on separate
            // counts.
            think.push_back(game.requestThinkSearch());
            route.push_back(game.requestRouteSearch());
        }
        EXPECT_EQ(think, (std::vector<bool>{true, true, true, false}));
        EXPECT_EQ(route, (std::vector<bool>{true, true, false, false}));
    }
}

TEST(InfoGameRules, liveEnemiesOfLine12CountAndAttackersByTheirBlocksDestructionLevel) {
    struct Case {
        u8 group;
        u8 control;
        u8 mode;
        u32 destruction;
        bool alive;
        u32 line;
    };
    const Case cases[] = {
        {1, 3, 0, 0, true, 12},       {2, 3, 1, 0, true, 12},  {3, 3, 1, 0x4, true, 12},
        {3, 3, 1, 0x80, true, 12},    {3, 3, 4, 0, true, 12},  {4, 3, 0, 0, true, 12},
        {1, 2, 0, 0, true, 12},       {1, 3, 0, 0, false, 12}, {1, 3, 0, 0, true, 11},
        {2, 3, 1, 0x10000, true, 12},
    };
    sUnit units;
    for (const Case& c : cases) {
        auto* fighter = new AttackingFighter;
        fighter->mGroup = c.group;
        fighter->setControlStatus(c.control);
        fighter->mRno1 = c.mode;
        fighter->mBlock.mDestructionLevel = c.destruction;
        units.addUnit(c.line, fighter);
        // The kill follows addUnit, so the case is a unit that was added and then died.
        if (!c.alive)
            fighter->kill();
    }
    cInfoGame game;
    game.countEnemies();
    EXPECT_EQ(game.mSingleWork.mEnemyCnt, 5) << "groups 1-3, enemy control, not dying, alive, line 12";
    EXPECT_EQ(game.mSingleWork.mAttackerCnt[0], 2) << "mode 1 without a bit of 0x17F77";
    EXPECT_EQ(game.mSingleWork.mAttackerCnt[1], 2);
    // The enemy and attacker counts are cleared along with the request counts, so the next
    // countEnemies starts from zero.
    game.clearFrameCounters();
    EXPECT_EQ(
        game.mSingleWork.mEnemyCnt + game.mSingleWork.mAttackerCnt[0] + game.mSingleWork.mAttackerCnt[1], 0);
    // The fighters were created with new and handed to units, so they are ended before units
    // leaves its scope.
    units.killAll();
}

TEST(InfoGameRules, theScoreAttackChainMultipliesAndRunsOut) {
    MatchFixture f;
    cInfoGame& game = *f.mpGame;
    // In mode 3 addChainScore returns the chain length; the end of the test shows that mode 0
    // returns points instead.
    f.mpAreas->mGameMode = 3;
    EXPECT_EQ(game.addChainScore(0), 0u);
    EXPECT_EQ(game.addChainScore(100), 1u);
    EXPECT_EQ(game.mChain.mLastScore, 100u);
    EXPECT_EQ(game.addChainScore(100), 2u);
    EXPECT_EQ(game.mChain.mLastScore, 150u);
    // For the same 100 points the second link is worth 150 and the third 600, which with the first
    // 100 makes 850.
    EXPECT_EQ(game.addChainScore(100), 3u);
    EXPECT_EQ(game.mChain.mLastScore, 600u);
    EXPECT_EQ(game.mChain.mTotal, 850u);
    EXPECT_EQ(game.mChain.mBest, 3u);
    EXPECT_FLOAT_EQ(game.mChain.mTimer, 239.7592f);
    // The timer of 239.7592 is just under 240. The chain stands through 240 updates, and the one
    // after them ends it, while mBest outlives it.
    for (u32 frame = 0; frame < 240; ++frame)
        game.updateChain();
    EXPECT_EQ(game.mChain.mCount, 3u) << "the timer still ran";
    game.updateChain();
    EXPECT_EQ(game.mChain.mCount, 0u);
    EXPECT_EQ(game.mChain.mBest, 3u);

    // The chain has run out, so 100 points count as 100 again. The sum would be 1000000090 and
    // stops at 999999999.
    game.mChain.mTotal = 999999990;
    game.addChainScore(100);
    EXPECT_EQ(game.mChain.mTotal, 999999999u);

    f.mpAreas->mGameMode = 0;
    // Difficulty 2 doubles the 100 points, just as scaleScore does.
    game.mSingleWork.mDifficulty = 2;
    EXPECT_EQ(game.addChainScore(100), 200u) << "outside score attack the scaled points come back";
    game.mRankValue[0] = 2.5f;
    game.mRankValue[1] = 4.75f;
    // 2.5 + 4.75 is 7.25, and the fraction is dropped.
    EXPECT_EQ(game.getRankValue(), 7);
    game.resetRankState();
    // The reset state reads as -2 and not as 0, so a caller can tell it from a rank value of 0.
    EXPECT_EQ(game.getRankValue(), -2);
}

TEST(InfoGameRules, killsMoveTheMatchCountersAndTheWarPotential) {
    struct Case {
        const char* name;
        s32 rule;
        u32 matchType;
        // A killer of 16 or more means that there is none, as with 255 below. In these rows kill
        // kinds 1 and 2 raise killCountVS, while kinds 0 and 3 do not. A head shot is the pair of
        // hit kind 4 and hit part 6.
        u32 victim, killer, team, weaponKind, killKind, item, hitKind, hitPart;
        // The victim loses 825 on foot, 2250 or 2625 by kind and item, nothing for kind 2, and
        // 10000 as the leader in a mech under rule 4. A team kill still costs the victim 825 but
        // gives the killer nothing and raises killCountBuddy instead of the enemy, streak and
        // weapon counters. Under rules 1 and 12 the same two slots count as enemies.
        s32 victimWar, killerWar, killerWarDelta, vs, enemyKills, buddyKills, headShots, streak, kindCounter;
    };
    // Slot 0 is local; slots 0 and 1 on team 0, 2 and 3 on team 1. Killer war potential starts at 159500.
    const Case cases[] = {
        {"on foot", 0, 0, 2, 0, 1, 1, 0, 0, 0, 0, -825, 160000, 500, 0, 1, 0, 0, 1, 1},
        {"mech weapon", 0, 0, 2, 0, 1, 0, 1, 0x00000000, 0, 0, -2250, 160000, 500, 1, 1, 0, 0, 1, 0},
        {"kind 2 takes nothing", 0, 0, 2, 0, 1, 70, 2, 0x00000000, 0, 0, 0, 160000, 500, 1, 1, 0, 0, 1, 1},
        {"kind 3", 2, 0, 3, 1, 1, 99, 3, 0x00090000, 0, 0, -2625, 160000, 500, 0, 1, 0, 0, 1, 1},
        {"head shot", 0, 1, 2, 0, 1, 48, 0, 0, 4, 6, -825, 160000, 500, 0, 1, 0, 1, 1, 1},
        {"team kill", 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, -825, 159500, 0, 0, 0, 1, 0, 0, 0},
        {"no team under rule 1", 1, 0, 1, 0, 0, 7, 0, 0, 0, 0, -825, 160000, 500, 0, 1, 0, 0, 1, 0},
        {"no team under rule 12", 12, 0, 1, 0, 0, 7, 0, 0, 0, 0, -825, 160000, 500, 0, 1, 0, 0, 1, 0},
        {"team kill under rule 11", 11, 0, 1, 0, 0, 1, 0, 0, 0, 0, -825, 159500, 0, 0, 0, 1, 0, 0, 0},
        {"no killer", 0, 0, 2, 255, 1, 1, 0, 0, 0, 0, -825, 159500, 0, 0, 0, 0, 0, 0, 0},
        {"rule 4 target in a mech", 4, 0, 3, 0, 1, 1, 1, 0, 0, 0, -10000, 160000, 500, 1, 1, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture f;
        cInfoGame& game = *f.mpGame;
        f.mpRules->mSessionRule.gameRule = c.rule;
        cPersonalRule target = f.mpRules->getPersonalRule(3);
        // Slot 3 leads in every case, but the row "kind 3" kills it under rule 2 at the ordinary
        // price of 2625, so the flag matters there only with rule 4.
        target.isLeader = 1;
        f.mpRules->setPersonalRule(target, 3);
        vdNet::current().mMatchType = c.matchType;
        // Without a killer, slot 0 gets the start value, so the check below can show that it stays
        // at 159500.
        const u32 killerSlot = c.killer < 16 ? c.killer : 0;
        // War potential stops at 160000. A kill on foot is worth 750, so from 159500 just 500 is
        // gained, and the delta holds the 500 that was applied.
        game.mNetWork.warPotentialPerson[killerSlot] = 159500;
        game.mNetWork.killContinuous[c.victim] = 5;
        game.recordKill(c.victim, c.killer, c.team, c.weaponKind, c.killKind, c.item, c.hitKind, c.hitPart);
        const cInfoGame::NetWork& net = game.mNetWork;
        EXPECT_EQ(net.dieCountPerson[c.victim], 1);
        EXPECT_EQ(net.dieCountTeam[c.team], 1);
        EXPECT_EQ(net.killContinuous[c.victim], 0) << "the victim's streak ends";
        // Takes the start value off again if the victim's slot is the one that received it, so
        // that the change alone is compared.
        EXPECT_EQ(net.warPotentialPerson[c.victim] - (c.victim == killerSlot ? 159500 : 0), c.victimWar);
        EXPECT_EQ(net.warPotentialPersonDelta[c.victim], c.victimWar);
        EXPECT_EQ(net.warPotentialPerson[killerSlot], c.killerWar);
        // The killer indexes arrays of 16 entries, so 255 must not get past this point.
        if (c.killer < 16) {
            EXPECT_EQ(net.warPotentialPersonDelta[c.killer], c.killerWarDelta);
            EXPECT_EQ(net.killCountVS[c.killer], c.vs);
            EXPECT_EQ(net.killCountEnemy[c.killer], c.enemyKills);
            EXPECT_EQ(net.killCountBuddy[c.killer], c.buddyKills);
            EXPECT_EQ(net.killCountHeadShot[c.killer], c.headShots);
            EXPECT_EQ(net.killContinuous[c.killer], c.streak);
            // A weapon kind without a counter gives -1, which must not be cast to an index; those
            // rows expect 0.
            const s32 counter = cInfoGame::weaponKillIndex(c.weaponKind);
            EXPECT_EQ(counter >= 0 ? game.getWeaponKill(c.killer, u32(counter)) : 0, c.kindCounter);
        }
        // The save data follows the local player's kills in a ranked match, which is match type 1.
        // A team kill there goes to kRankedTeamKills and leaves kRankedKills alone.
        const bool localRanked = c.killer == 0 && c.matchType == 1;
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedKills), localRanked && c.enemyKills ? 1 : 0);
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedHeadShots), localRanked ? c.headShots : 0);
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedTeamKills), localRanked ? c.buddyKills : 0);
    }
}

TEST(InfoGameRules, aRankedMatchCountsTheLocalPlayersKillsDeathsAndBestStreakInTheSaveData) {
    struct Case {
        const char* name;
        s32 rule;
        u32 matchType;
        u32 victim, killer;
        // A victim of rank 6 raises kRankedHigherKills against the killer's 5; ranks 5 and 4 do
        // not.
        s32 victimRank;  // the killer's is 5
        // In these rows the rule kill counter moves under rules 0 and 1 but not 2, and the rule
        // death counter under rule 1 but not 3. The best streak is saved in an unranked match too,
        // where the other counters stay at 0.
        s32 deaths, ruleDeaths, kills, ruleKills, higherKills, bestStreak;
    };
    // Slot 0 is local; the saved best streak starts at 7 and the killer's streak at 8.
    const Case cases[] = {
        {"kill under rule 0 of a higher rank", 0, 1, 2, 0, 6, 0, 0, 1, 1, 1, 9},
        {"kill under rule 2 of the same rank", 2, 1, 2, 0, 5, 0, 0, 1, 0, 0, 9},
        {"kill under rule 1 of a lower rank", 1, 1, 1, 0, 4, 0, 0, 1, 1, 0, 9},
        {"death under rule 1", 1, 1, 0, 2, 6, 1, 1, 0, 0, 0, 7},
        {"death under rule 3", 3, 1, 0, 2, 6, 1, 0, 0, 0, 0, 7},
        {"unranked kill", 0, 0, 2, 0, 6, 0, 0, 0, 0, 0, 9},
        {"unranked death", 0, 0, 0, 2, 6, 0, 0, 0, 0, 0, 7},
        {"another player's kill", 0, 1, 3, 1, 6, 0, 0, 0, 0, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchFixture f;
        cInfoGame& game = *f.mpGame;
        f.mpRules->mSessionRule.gameRule = c.rule;
        f.mpRules->mSessionRule.foxTeam = 3;  // no player is the rule's target
        vdNet::current().mMatchType = c.matchType;
        for (const auto& [slot, rank] : {std::pair{c.victim, c.victimRank}, std::pair{c.killer, 5}}) {
            // The rule is read, changed and written back, so the team given by the fixture
            // survives the new rank.
            cPersonalRule rule = f.mpRules->getPersonalRule(slot);
            rule.skarrowRank = rank;
            f.mpRules->setPersonalRule(rule, slot);
        }
        game.writeSave<s32>(cInfoGame::kBestStreak, 7);
        // The kill makes it 9, which beats the saved 7 when the killer is the local player; for
        // another killer the save stays at 7.
        game.mNetWork.killContinuous[c.killer] = 8;
        // The fixture puts two slots on a team, so victim / 2 is the victim's team.
        game.recordKill(c.victim, c.killer, c.victim / 2, 1, 0, 0, 0, 0);
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedDeaths), c.deaths);
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedRuleDeaths), c.ruleDeaths);
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedKills), c.kills);
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedRuleKills), c.ruleKills);
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kRankedHigherKills), c.higherKills);
        EXPECT_EQ(game.readSave<s32>(cInfoGame::kBestStreak), c.bestStreak);
    }
}

TEST(InfoGameRules, matchRulesCountFoxKillsAndMoveCarriedPointsAndAFinishedMatchCountsNothing) {
    {
        // Each rule gets a fixture of its own, so no counters carry over from one block to the
        // next.
        MatchFixture f;
        cInfoGame& game = *f.mpGame;
        f.mpRules->mSessionRule.gameRule = 7;
        f.mpRules->mSessionRule.foxTeam = 1;
        game.recordKill(2, 0, 1, 1, 0, 0, 0, 0);  // the fox (team 1) killed
        EXPECT_EQ(game.mNetWork.killCountFox[1], 1);
        // The killer starts at 0, far from the upper limit, so the full 750 shows.
        EXPECT_EQ(game.mNetWork.warPotentialPerson[0], 750);
        game.recordKill(0, 3, 0, 1, 0, 0, 0, 0);  // the fox kills: halved
        EXPECT_EQ(game.mNetWork.warPotentialPerson[3], 375);
        // Half of 825 is 412.5 and is cut to 412, while the killer's half of 750 is exactly 375.
        EXPECT_EQ(game.mNetWork.warPotentialPerson[0], 750 - 412);
        // The fox counter follows the fox's deaths, so a kill made by the fox leaves it at 0.
        EXPECT_EQ(game.mNetWork.killCountFox[0], 0);
    }
    {
        MatchFixture f;
        cInfoGame& game = *f.mpGame;
        f.mpRules->mSessionRule.gameRule = 5;
        // The 4 points carried by the victim go to the killer together with 1 for the kill, so 0
        // becomes 5. The killer's team gains the same 5, the victim's team drops from 10 to 6, and
        // the 4 taken are noted under the victim.
        game.mNetWork.kfpCountPersonal[2] = 4;
        game.mNetWork.kfpCountTeam[1] = 10;
        game.recordKill(2, 0, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(game.mNetWork.kfpCountPersonal[0], 5);
        EXPECT_EQ(game.mNetWork.kfpCountTeam[0], 5);
        EXPECT_EQ(game.mNetWork.kfpCountTeam[1], 6);
        EXPECT_EQ(game.mNetWork.keepStolenKfpPersonal[2], 4);
        EXPECT_EQ(game.mNetWork.kfpCountPersonal[2], 0);
    }
    {
        MatchFixture f;
        cInfoGame& game = *f.mpGame;
        // A finished match stops recordKill and a direct transferWarPotential alike.
        f.mpRules->mGameEnvironment.isGameFinished = 1;
        game.recordKill(2, 0, 1, 1, 0, 0, 0, 0);
        game.transferWarPotential(2, 0, 0, 0);
        EXPECT_EQ(game.mNetWork.dieCountPerson[2], 0);
        EXPECT_EQ(game.mNetWork.warPotentialPerson[0], 0);
        // With the flag cleared, the inactive slot is what keeps the next kill from counting.
        f.mpRules->mGameEnvironment.isGameFinished = 0;
        cPlayer::getSlot(2)->mInfo.mPlayStatus = 0;  // the victim's slot is not active
        game.recordKill(2, 0, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(game.mNetWork.dieCountPerson[2], 0);
    }
}

TEST(InfoGameRules, indicesFromTheOnlineSeamsOutsideTheirRangesAreIgnored) {
    MatchFixture f;
    cInfoGame& game = *f.mpGame;
    // One snapshot serves the whole table, since none of the calls may change mNetWork.
    const cInfoGame::NetWork before = game.mNetWork;
    const struct {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so the game has to
        // come in as an argument.
        void (*call)(cInfoGame&);
    } cases[] = {
        {"victim 16", [](cInfoGame& g) { g.recordKill(16, 0, 0, 1, 0, 0, 0, 0); }},
        {"victim far", [](cInfoGame& g) { g.recordKill(0xFFFFFFFF, 0, 0, 1, 0, 0, 0, 0); }},
        {"war potential victim", [](cInfoGame& g) { g.transferWarPotential(40, 0, 0, 0); }},
        {"weapon kind 4", [](cInfoGame& g) { g.transferWarPotential(2, 0, 0, 4); }},
        {"data post 16", [](cInfoGame& g) { g.countDataPostBoot(16); }},
        {"egg person 16", [](cInfoGame& g) { g.countEggCarryPerson(16); }},
        {"egg team 4", [](cInfoGame& g) { g.countEggCarryTeam(4); }},
        {"keep time 16", [](cInfoGame& g) { g.updateEggKeepTime(16); }},
        {"timer 2 of 99", [](cInfoGame& g) { g.updateEggTimer2(99); }},
        {"kind counter 16", [](cInfoGame& g) { g.setKillKind1(16, 5); }},
    };
    for (const auto& c : cases) {
        c.call(game);
        // The whole block is compared, so a write through a bad index into a neighbouring counter
        // would show as well.
        EXPECT_EQ(std::memcmp(&game.mNetWork, &before, sizeof(before)), 0) << c.name;
    }
    // In range, the killer 300 and the team 9 are no killer and no team.
    game.recordKill(2, 300, 9, 1, 0, 0, 0, 0);
    // The victim's side still counts: an unusable killer or team drops its own part and not the
    // whole kill.
    EXPECT_EQ(game.mNetWork.dieCountPerson[2], 1);
    EXPECT_EQ(game.mNetWork.warPotentialPerson[2], -825);
    for (s32 count : game.mNetWork.dieCountTeam)
        EXPECT_EQ(count, 0);
}

TEST(InfoGameRules, matchCountersStopAt999AndTheWeaponKindCountersAt99) {
    MatchFixture f;
    cInfoGame& game = *f.mpGame;
    // 998 leaves room for one more, so the second call is the one that meets the limit.
    game.mNetWork.dataPostBootCount[3] = 998;
    game.countDataPostBoot(3);
    game.countDataPostBoot(3);
    EXPECT_EQ(game.mNetWork.dataPostBootCount[3], 999);
    game.countEggCarryTeam(3);
    EXPECT_EQ(game.mNetWork.GHEggCarryNumTeam[3], 1);
    game.mNetWork.GHEggKeepTime[1] = 1.5f;
    game.updateEggKeepTime(1);
    game.updateEggKeepTime(1);
    // Two updates take 1.5 to exactly 0, so the time does not go below it.
    EXPECT_EQ(game.mNetWork.GHEggKeepTime[1], 0.0f);
    game.setKillKind48(2, 150);
    // Weapon kind 48 is held in counter 11, and the 150 is cut to 99.
    EXPECT_EQ(game.getWeaponKill(2, 11), 99u);
    // Counters do not follow the order of the kinds: kind 12 has counter 0 and kind 1 has counter
    // 4. Counter 12 is shared by a number of kinds from 65 to 99, but 75 in between has none and
    // gives -1, so that span is not one unbroken range.
    const struct {
        u32 kind;
        s32 counter;
    } kinds[] = {{12, 0},  {13, 1},  {14, 2},  {15, 3},   {1, 4},   {2, 5},   {4, 6},   {5, 7},
                 {3, 8},   {6, 9},   {8, 10},  {48, 11},  {65, 12}, {74, 12}, {75, -1}, {77, 12},
                 {83, 12}, {95, 12}, {99, 12}, {100, -1}, {7, -1},  {0, -1}};
    for (const auto& k : kinds)
        EXPECT_EQ(cInfoGame::weaponKillIndex(k.kind), k.counter) << k.kind;
}

TEST(InfoGameRules, stageConditionsByStageModeAndTheLocalPlayersMech) {
    struct Case {
        u32 stage;
        s32 mode;
        u32 localClass;  // 0: no character
        // Sets the online flag and rule 4 together; with both, stage 0x101 fails although it
        // passes offline.
        bool online4;
        bool expected;
    };
    // Stages 0x222 and 0x224 pass in mode 2 and fail in the other modes tried. Stage 0x223 fails
    // for class words 0x02000000 and 0x02500000 but passes for 0x02070000, on foot and without a
    // character, so being in a mech does not decide it alone.
    const Case cases[] = {
        {0x222, 2, 0, false, true},           {0x222, 0, 0, false, false},
        {0x224, 3, 0, false, false},          {0x224, 2, 0, false, true},
        {0x223, 0, 0x02000000, false, false}, {0x223, 0, 0x02500000, false, false},
        {0x223, 0, 0x02070000, false, true},  {0x223, 0, 0x01000000, false, true},
        {0x223, 0, 0, false, true},           {0x101, 0, 0, false, true},
        {0x101, 0, 0, true, false},
    };
    InfoGameFixture f;
    ASSERT_TRUE(enterGameArea(f.areas()));
    TestCtrlPlayer* controller = f.controller();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.stage << " mode " << c.mode << " class " << c.localClass);
        // The low byte must not disturb the match on the stage: 0x222 becomes 0x22212 here.
        aVelderGame::mMissionStageNo = c.stage << 8 | 0x12;
        f.areas().mGameMode = c.mode;
        controller->mpChar = c.localClass ? f.character(c.localClass, 7) : nullptr;
        sNetwork::spInstance->mNetFlags = c.online4 ? u32(sNetwork::NetFlagOnline) : 0u;
        f.rules().mSessionRule.gameRule = c.online4 ? 4 : 0;
        EXPECT_EQ(f.game().checkStageCondition(), c.expected);
    }
    sNetwork::spInstance->mNetFlags = 0;
    aVelderGame::mMissionStageNo = 0x622 << 8 | 0x34;
    // The low byte moves up by 8 bits and gets a 1 below it, so 0x34 gives 0x3401. Stage 0x621
    // gives 0 for the same low byte.
    EXPECT_EQ(f.game().getSubAreaOnStage622(), 0x3401u);
    aVelderGame::mMissionStageNo = 0x621 << 8 | 0x34;
    EXPECT_EQ(f.game().getSubAreaOnStage622(), 0u);
    const char expected[] = "`bdcaeqrpfs";
    for (u32 i = 0; i < 11; ++i)
        EXPECT_EQ(cInfoGame::getLoadoutCode(i), u8(expected[i])) << i;
}

TEST(InfoGameRules, dataBoxesAreFoundByKindAndDistanceAndMarkTheMissionOnce) {
    InfoGameFixture f;
    cInfoGame& game = f.game();
    f.controller();
    struct Box {
        u32 kind;
        f32 x;
        u8 active;
        u8 opened;
    };
    // From the origin kinds 3 and 7 qualify, and 7 wins although 3 is nearer. Kind 9 is too far
    // away, 8 is inactive and 6 is already opened.
    const Box boxes[] = {
        {3, 500.0f, 1, 0}, {7, 9000.0f, 1, 0}, {9, 20000.0f, 1, 0}, {8, 100.0f, 0, 0}, {6, 100.0f, 1, 1}};
    // The pointers are kept because removeDataBox takes the unit and not its kind.
    std::vector<uCharacter*> units;
    for (const Box& b : boxes) {
        uCharacter* box = f.character<uCharacter>(0x06000000, 13);
        // The game finds the box's kind in user work 1.
        box->setUserWork(1, b.kind);
        box->setPos(ZeVector3(b.x, 0.0f, 0.0f));
        box->mIsDataBoxActive = b.active;
        box->mIsDataBoxOpened = b.opened;
        game.addDataBox(box);
        units.push_back(box);
    }
    EXPECT_EQ(game.getNearDataBoxKind(ZeVector3()), 7u)
        << "the highest kind of the near, active, closed boxes";
    // 255 means that no box is in reach: from here even the closest one is 20100 away.
    EXPECT_EQ(game.getNearDataBoxKind(ZeVector3(-20000.0f, 0.0f, 0.0f)), 255u);
    ZeVector3 found;
    // This search goes by kind and takes no position, so it finds the box at 20000.
    EXPECT_TRUE(game.findDataBox(found, 9));
    EXPECT_EQ(found.x, 20000.0f);
    // The kind is compared whole, so 0x89 does not match 9.
    EXPECT_FALSE(game.findDataBox(found, 0x89));
    EXPECT_TRUE(game.isNearFriendlyBox(ZeVector3()));
    game.removeDataBox(units[0]);
    game.removeDataBox(units[1]);
    EXPECT_EQ(game.getNearDataBoxKind(ZeVector3()), 255u);
    EXPECT_FALSE(game.isNearFriendlyBox(ZeVector3()));

    // Online a box is friendly when it is a post of the local player's team.
    const ZeVector3 far(20000.0f, 0.0f, 0.0f);
    EXPECT_TRUE(game.isNearFriendlyBox(far));
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    // The box that was friendly at this spot offline stops counting online until a post of the
    // local team is listed.
    EXPECT_EQ(game.getNearDataBoxKind(far), 255u);
    EXPECT_FALSE(game.isNearFriendlyBox(far));
    // The item manager lists three posts; the third is the local player's.
    for (const s32 owner : {-1, -1, cPlayer::getLocalNo()}) {
        auto* post = new uOm7101;
        post->mNowOccupiesPlayer = owner;
        ASSERT_TRUE(sUnit::spInstance->addUnit(13, post));
    }
    // Has to follow addUnit and the owner changes, since the posts come into play through the
    // rebuilt list.
    sItemManager::spInstance->rebuildDataPosts();
    EXPECT_TRUE(game.isNearFriendlyBox(far));
    sNetwork::spInstance->mNetFlags = 0;

    game.mDataBoxCount = 1;
    game.markDataBoxEvent();
    EXPECT_EQ(f.mpMain->mMissionEventFlag[7], 0u) << "only in the game area";
    ASSERT_TRUE(enterGameArea(f.areas()));
    game.markDataBoxEvent();
    EXPECT_EQ(f.mpMain->mMissionEventFlag[7], 0x80000000u);
    // The bit is cleared by hand, so if it stays 0 after the next call, the game's own mark must
    // have held that call back.
    f.mpMain->mMissionEventFlag[7] = 0;
    game.markDataBoxEvent();
    EXPECT_EQ(f.mpMain->mMissionEventFlag[7], 0u) << "once a mission";
    // Arms the event again, as a new mission would need.
    game.resetMissionMarks();
    game.markDataBoxEvent();
    EXPECT_EQ(f.mpMain->mMissionEventFlag[7], 0x80000000u);
}

TEST(InfoGameRules, theMapIsAvailableNearAPostThePlayerCapturedOfflineOrThatHisTeamHoldsOnline) {
    InfoGameFixture f;
    sInfoManager& info = f.info();
    f.controller();
    auto* post = new uOm7101;
    // User work 1 is the post's number and picks its bit in mDataBoxFlag, counted from the top:
    // number 3 is 0x10000000.
    post->setUserWork(1, 3);
    post->setPos(ZeVector3(9000.0f, 0.0f, 0.0f));
    ASSERT_TRUE(sUnit::spInstance->addUnit(13, post));
    post->setState(cUnit::StateAlive);
    info.mGame.addPost(post);
    EXPECT_FALSE(info.isMapAvailable(ZeVector3())) << "not captured";
    f.mpMain->mDataBoxFlag = 0x80000000u >> 3;
    EXPECT_TRUE(info.isMapAvailable(ZeVector3()));
    // The post stands at 9000, so from -1001 the distance is 10001.
    EXPECT_FALSE(info.isMapAvailable(ZeVector3(-1001.0f, 0.0f, 0.0f))) << "more than 10000 away";
    post->setUserWork(1, 40);
    // With every bit set, the refusal has to come from number 40 itself: a 32-bit word has bits
    // for numbers 0 to 31.
    f.mpMain->mDataBoxFlag = ~0u;
    EXPECT_FALSE(info.isMapAvailable(ZeVector3())) << "a post number past the flag word";
    // With no bit set and number 40 still in place, the online cases cannot pass by the offline
    // rule.
    f.mpMain->mDataBoxFlag = 0;

    // Online the post's owner decides: a member of the local player's team.
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    const s32 local = cPlayer::getLocalNo();
    // A slot that differs from the local one, whichever that is, to play the other team.
    const s32 other = local == 0 ? 1 : 0;
    for (const s32 slot : {local, other}) {
        cPersonalRule rule = f.rules().getPersonalRule(u32(slot));
        rule.teamKind = slot == local ? 1 : 2;
        f.rules().setPersonalRule(rule, u32(slot));
    }
    const struct {
        s32 mOwner;
        bool mIsAvailable;
    } cases[] = {{-1, false}, {other, false}, {local, true}};
    for (const auto& c : cases) {
        post->mNowOccupiesPlayer = c.mOwner;
        // The owner changed on the unit, so the item manager's list is rebuilt to pick it up.
        sItemManager::spInstance->rebuildDataPosts();
        EXPECT_EQ(info.isMapAvailable(ZeVector3()), c.mIsAvailable) << c.mOwner;
    }
    sNetwork::spInstance->mNetFlags = 0;
    // The game's list was given this pointer, so the post is taken out before the fixture is torn
    // down.
    info.mGame.removePost(post);
}

TEST(InfoGameRules, theMissionTimerFollowsTheFrameStepAndStopsWhileFrozenOrUnderRule9) {
    InfoGameFixture f;
    cInfoGame& game = f.game();
    sVelderMain& main = *f.mpMain;
    // With turbo on, an update adds one whole frame, 1.0.
    main.mIsUseTurbo = true;
    game.updateMissionTimer();
    EXPECT_EQ(game.mSingleWork.mMissionTimer, 1.0f);
    main.mIsUseTurbo = false;
    // With turbo off and the online flag set, the step is this value, so 1.0 becomes 1.5.
    main.mNetDeltaTime = 0.5f;
    sNetwork::spInstance->mNetFlags = sNetwork::NetFlagOnline;
    game.updateMissionTimer();
    EXPECT_EQ(game.mSingleWork.mMissionTimer, 1.5f);
    f.rules().mSessionRule.gameRule = 9;
    game.updateMissionTimer();
    EXPECT_EQ(game.mSingleWork.mMissionTimer, 1.5f);
    sNetwork::spInstance->mNetFlags = 0;
    main.setSystemFlag(0x4000000);
    game.updateMissionTimer();
    EXPECT_EQ(game.mSingleWork.mMissionTimer, 1.5f);
    main.clearSystemFlag(0x4000000);
    game.storeTimer();
    // storeTimer writes byte offset 20 in the working and in the committed save data, so both are
    // checked.
    EXPECT_EQ(game.readSave<f32>(20), 1.5f);
    EXPECT_EQ(readAt<f32>(game.mCommittedSaveData, 20), 1.5f);
}
