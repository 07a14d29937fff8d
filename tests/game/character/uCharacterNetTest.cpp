/*
 * Checks small services of characters: network ids, random numbers, scores, death flags with the
 * cockpit, and input and state queries. The tests take fighters from the fixture and call the
 * services directly instead of stepping frames. Much of what they check lives in shared objects,
 * such as the rule mediator's counter, the game info's chain, the main object's flags and pad 0.
 * Totals are therefore reset between checks, and generators, parameter blocks and cockpits that
 * are locals of a test are detached before it ends, because fighters and the player slot would
 * still point at them.
 */
#include "CharacterServicesSupport.h"
#include "cCharParam.h"
#include "cTinyRandom.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sPad.h"
#include "sVelderMain.h"
#include "uIdCockpit00.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

/// A fighter the cockpit shows (a boss).
class BossFighter : public TestFighter {
public:
    bool isCockpitChar() const override { return true; }
};

}  // namespace

TEST_F(CharacterServicesTest, networkIdsCarryThePlayerNumberAndWrapPastTheCounter) {
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    TestFighter* player = makePlayer(3);
    TestFighter* enemy = running();
    TestFighter* shot = running();

    // The low 27 bits carry the counter and the player number sits above them, so player 3 adds 3
    // << 27 = 0x18000000 and the first id is 0x1FFFFFFE. The call reserves three numbers,
    // 0x7FFFFFE, 0x7FFFFFF and 1, and returns the first, which leaves the counter at 2.
    rules.mNetUniqueId = 0x7FFFFFE;
    EXPECT_EQ(shot->allocNetUniqueId(player, 3), 0x7FFFFFEu | 3u << 27);
    EXPECT_EQ(shot->mNetUniqueId, 0x7FFFFFEu | 3u << 27);
    EXPECT_EQ(rules.mNetUniqueId, 2u) << "0x7FFFFFF, then 1, never 0";
    EXPECT_EQ(shot->allocNetUniqueId(player, 1), 2u | 3u << 27);

    // 77 is a marker: an owner that is not a player, or no owner, gives 0 without touching the
    // stored id. The counter also stays at 3, so a refused request uses up no numbers.
    shot->mNetUniqueId = 77;
    EXPECT_EQ(shot->allocNetUniqueId(enemy, 5), 0u);
    EXPECT_EQ(shot->allocNetUniqueId(nullptr, 5), 0u);
    EXPECT_EQ(shot->mNetUniqueId, 77u) << "nothing stored";
    EXPECT_EQ(rules.mNetUniqueId, 3u);
}

TEST_F(CharacterServicesTest, idsDrawnFromFourThreadsAtOnceNeverMeet) {
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    rules.mNetUniqueId = 0x7FFF000;  // the wrap falls inside the run
    constexpr u32 kEach = 1000;
    std::vector<u32> ids[4];
    for (std::vector<u32>& list : ids)
        list.reserve(kEach);
    std::vector<std::thread> threads;
    for (u32 t = 0; t < 4; ++t) {
        threads.emplace_back([&rules, &ids, t] {
            // Masking with 0x7FFFFFF drops the player number t. Left in, it would make equal
            // counters drawn by two threads look like different ids and hide a clash. The threads
            // share the mediator alone, as each appends to its own list.
            for (u32 i = 0; i < kEach; ++i)
                ids[t].push_back(rules.allocNetUniqueId(t, 1) & 0x7FFFFFF);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<u32> all;
    for (const std::vector<u32>& list : ids)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end()) == all.end());
    EXPECT_EQ(all.size(), 4u * kEach);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0u), 0);
}

TEST_F(CharacterServicesTest, aCharactersGeneratorGivesTheSameNumbersAfterItsKeySeed) {
    TestFighter* fighter = running();
    mpMain->mSystemFlag = sVelderMain::SystemBenchmark;
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(fighter->getRandom(), 10u);
    fighter->saveKeySeed();
    EXPECT_EQ(fighter->mKeySeed, 0u) << "no generator";

    cTinyRandom own;
    cTinyRandom puppets;
    fighter->setTinyRandom(&own);
    EXPECT_EQ(fighter->mpTinyRandom, &own);
    // Two draws move the generator on first, so the seed saved is one from the middle of its
    // sequence. Copying that single word must be enough for the puppet to continue with the same
    // numbers.
    fighter->getRandom();
    fighter->getRandom();
    fighter->saveKeySeed();
    EXPECT_EQ(fighter->mKeySeed, own.mSeed);
    TestFighter* puppet = running();
    puppet->setTinyRandom(&puppets);
    puppets.mSeed = fighter->mKeySeed;  // a received message resets the puppet's generator
    for (u32 i = 0; i < 5; ++i) {
        const u32 value = fighter->getRandom();
        EXPECT_EQ(puppet->getRandom(), value);
        EXPECT_EQ(own.mRand, value);
    }
    fighter->mpTinyRandom = puppet->mpTinyRandom = nullptr;
    mpMain->mSystemFlag = 0;
}

TEST_F(CharacterServicesTest, scoresGoToPlayersThroughTheChainAndEachBrokenPartCountsOnce) {
    sAreaManager::getInstance()->mGameMode = 3;  // score attack keeps the chain's total
    cInfoGame& game = mpMain->game();
    TestFighter* player = makePlayer(0);
    TestFighter* enemy = running();
    enemy->mControlStatus = uCharacter::ControlEnemy;
    EXPECT_EQ(uCharacter::addScoreIfPlayer(enemy, 100), 0u);
    EXPECT_EQ(uCharacter::addScoreIfPlayer(nullptr, 100), 0u);
    EXPECT_EQ(game.mChain.mTotal, 0u);
    EXPECT_EQ(uCharacter::addScoreIfPlayer(player, 100), 1u) << "the chain count";
    EXPECT_EQ(game.mChain.mTotal, 100u);
    game.mChain = {};

    cCharParam block;
    enemy->mpCharParam = &block;
    block.mPartsBreakScore[2] = 300;
    block.mPartsBreakScore[3] = 50;
    // Part 3 has a score but is not broken yet, so the first award pays 300 and not 350, and marks
    // part 2 alone as reported.
    block.mIsPartsBreak[2] = true;
    enemy->awardPartsBreakScore(player);
    EXPECT_EQ(game.mChain.mTotal, 300u);
    EXPECT_EQ(block.mIsPartsBreakReported[2], 1);
    EXPECT_EQ(block.mIsPartsBreakReported[3], 0) << "not broken";
    game.mChain = {};
    enemy->awardPartsBreakScore(player);
    EXPECT_EQ(game.mChain.mTotal, 0u) << "counted already";
    block.mIsPartsBreak[3] = true;
    // The reported mark is set whoever attacks. The 50 points of part 3 are lost here, since a
    // later award to a player would find the part already counted.
    enemy->awardPartsBreakScore(enemy);
    EXPECT_EQ(game.mChain.mTotal, 0u) << "an enemy attacker gets nothing";
    EXPECT_EQ(block.mIsPartsBreakReported[3], 1) << "and the part is counted";

    // The score words of the block.
    EXPECT_EQ(player->getScoreA(), 0u);
    player->setScoreA(9);
    EXPECT_EQ(player->getScoreA(), 0u) << "no block";
    block.mDefeatScore = 500;
    block.mSecondScore = 700;
    EXPECT_EQ(enemy->getScoreA(), 500u);
    EXPECT_EQ(enemy->getScoreB(), 700u);
    enemy->setScoreA(11);
    enemy->setScoreB(12);
    EXPECT_EQ(block.mDefeatScore, 11u);
    EXPECT_EQ(block.mSecondScore, 12u);
    enemy->mpCharParam = nullptr;

    // The game info's totals under its lock.
    EXPECT_EQ(enemy->addGameScore(40), 1u);
    EXPECT_EQ(game.mChain.mTotal, 40u);
    player->addDamageTotal(25);
    player->addDamageTotal(5);
    EXPECT_EQ(game.mSingleWork.mDamage, 30);
    game.mDamageCounter = 9;
    player->resetDamageCounter();
    EXPECT_EQ(game.mDamageCounter, 0);
    EXPECT_EQ(uCharacter::scaleEnergyUse(-3.5f), -3.5f);
    sAreaManager::getInstance()->mGameMode = 0;
}

TEST_F(CharacterServicesTest, thePlayerDeadFlagsAreSetOnceAndTheCockpitHidesOnce) {
    TestFighter* player = makePlayer(0);
    uIdCockpit00 cockpit(cPlayer::getLocal());
    cPlayer::getLocal()->mpCockpit = &cockpit;
    TestFighter* enemy = running();
    enemy->setPlayerDeadFlags(false);
    EXPECT_EQ(mpMain->mStatusFlag, 0u) << "not a player's";

    // Bit 0 stands for unrelated status and has to survive. Setting the flags adds bits 24 to 28,
    // so 0x1 becomes 0x1F000001, and starts the cockpit's flash timer at 11.
    mpMain->mStatusFlag = 0x1;
    player->setPlayerDeadFlags(false);
    EXPECT_EQ(mpMain->mStatusFlag, 0x1Fu << 24 | 0x1);
    EXPECT_EQ(cockpit.mFlashTimer, 11);
    cockpit.mFlashTimer = 0;
    // Bit 24 is taken away by hand while bits 25 to 28 stay. The next call still changes nothing,
    // so the guard against a repeat does not rest on bit 24 alone.
    mpMain->mStatusFlag &= ~0x1000000u;
    player->setPlayerDeadFlags(false);
    EXPECT_EQ(cockpit.mFlashTimer, 0) << "once";
    EXPECT_FALSE(mpMain->mStatusFlag & 0x1000000u);
    player->setPlayerDeadFlags(true);
    EXPECT_EQ(mpMain->mStatusFlag, 0x1u);
    player->setPlayerDeadFlags(false);
    EXPECT_EQ(cockpit.mFlashTimer, 11) << "again once cleared";

    // A living cockpit character marks itself and shakes its gauge above 50 damage.
    auto* boss = new BossFighter;
    sUnit::spInstance->addUnit(kLine, boss);
    enemy->notifyCockpitChar();
    enemy->cockpitDamageFlash(100);
    EXPECT_EQ(cockpit.mpBoss, nullptr);
    EXPECT_EQ(cockpit.mBossShakeTimer, 0.0f);
    boss->notifyCockpitChar();
    EXPECT_EQ(cockpit.mpBoss, boss);
    EXPECT_EQ(cockpit.mIsBossDisp, 1);
    boss->cockpitDamageFlash(50);
    EXPECT_EQ(cockpit.mBossShakeTimer, 0.0f);
    boss->cockpitDamageFlash(51);
    EXPECT_EQ(cockpit.mBossShakeTimer, 20.0f);
    cockpit.mBossShakeTimer = 0.0f;
    cockpit.mpBoss = nullptr;
    boss->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    boss->notifyCockpitChar();
    boss->cockpitDamageFlash(100);
    EXPECT_EQ(cockpit.mpBoss, nullptr) << "dead";
    EXPECT_EQ(cockpit.mBossShakeTimer, 0.0f);

    // Heavy begins at 501, and the mark is rewritten by the next request: the hit of 500 that
    // follows turns mIsHeavyHit off again.
    cockpit.setDamageMark({0, 0, -500}, 501);
    EXPECT_TRUE(cockpit.mIsHitMarkReq && cockpit.mIsCursorReq && cockpit.mIsHeavyHit &&
                cockpit.mDamageVec == ZeVector3(0, 0, -500));
    cockpit.setDamageMark({0, 0, 500}, 500);
    EXPECT_FALSE(cockpit.mIsHeavyHit);
    cPlayer::getLocal()->mpCockpit = nullptr;
}

TEST_F(CharacterServicesTest, theListedActionsAndTheSmallQueries) {
    // The pairs probe the edges of the listed actions. In mode 0, 3 and 8 are in while 2 and 9 are
    // out, and 243 and 245 are in while 242 and 246 are out; mode 3 takes 3 but not 4.
    const struct {
        u8 mMode, mAction;
        bool mListed;
    } kCases[] = {
        {0, 2, false},  {0, 3, true},    {0, 8, true},   {0, 9, false},   {0, 10, true},
        {0, 11, false}, {0, 12, true},   {0, 24, true},  {0, 37, true},   {0, 40, true},
        {0, 41, false}, {0, 242, false}, {0, 243, true}, {0, 245, true},  {0, 246, false},
        {3, 3, true},   {3, 4, false},   {1, 3, false},  {2, 243, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(uCharacter::isListedAction(c.mMode, c.mAction), c.mListed)
            << int(c.mMode) << " " << int(c.mAction);

    TestFighter* fighter = running();
    fighter->mStatus = uCharacter::StatusFamily24 | uCharacter::StatusFamily25;
    EXPECT_TRUE(fighter->isStatusBit24() && fighter->isStatusBit25());
    fighter->clearStatusBit24();
    EXPECT_FALSE(fighter->isStatusBit24());
    EXPECT_TRUE(fighter->isStatusBit25());
    fighter->setAlertPos({1, 2, 3});
    EXPECT_TRUE(fighter->mAlertPos == ZeVector3(1, 2, 3));
    // Bit 1 of entry 7 is the one that counts, and only for a human: 0x2 passes once the group is
    // set, while 0x5, with bits 0 and 2, does not.
    fighter->mWepChargeLevel[7] = 0x2;
    EXPECT_FALSE(fighter->hasSpareChargeFlag()) << "not a human";
    fighter->mGroup = uCharacter::GroupHuman;
    EXPECT_TRUE(fighter->hasSpareChargeFlag());
    fighter->mWepChargeLevel[7] = 0x5;
    EXPECT_FALSE(fighter->hasSpareChargeFlag());
    EXPECT_FALSE(fighter->testFlag1Bit4());
    fighter->mUCharFlag1 |= uCharacter::Flag1Bit4;
    EXPECT_TRUE(fighter->testFlag1Bit4());
    EXPECT_FALSE(fighter->isHovering());
    fighter->setJumpRno4();
    EXPECT_EQ(fighter->mJump.mRno, u32(cJump::PhaseOff));
    fighter->setSubTargetPos({4, 5, 6});
    fighter->mShootTargetPos = ZeVector3(7, 8, 9);
    ZeVector3 out;
    fighter->getSubTargetPos(out);
    EXPECT_TRUE(out == ZeVector3(4, 5, 6));
    fighter->getShootTargetPos(out);
    EXPECT_TRUE(out == ZeVector3(7, 8, 9));

    // The mash timer runs out at 0; the mash count stops at 20.
    fighter->mMashTimer = 2.0f;
    // 2.0 - 1.5 leaves 0.5, so the timer still runs; the second step would reach -1.0, is held at
    // 0 and reports the end.
    EXPECT_FALSE(fighter->tickMashTimer(1.5f));
    EXPECT_TRUE(fighter->tickMashTimer(1.5f));
    EXPECT_EQ(fighter->mMashTimer, 0.0f);
    // The result tells that the count went past its limit, not that it reached it: 20 gives false,
    // and a further 0.5 is cut back to 20 and gives true.
    EXPECT_FALSE(fighter->addMashCount(20.0f));
    EXPECT_TRUE(fighter->addMashCount(0.5f));
    EXPECT_EQ(fighter->mMashCount, 20.0f);

    // The gear inputs are the pad's newly pressed bits 4 and 6.
    sPad::Pad& pad = sPad::spInstance->getPad(0);
    pad.mButtons.Trg = 1u << 4;
    EXPECT_TRUE(fighter->isShiftUpInput());
    EXPECT_FALSE(fighter->isShiftDownInput());
    pad.mButtons.Trg = 1u << 6;
    EXPECT_FALSE(fighter->isShiftUpInput());
    EXPECT_TRUE(fighter->isShiftDownInput());
    pad.mButtons.Trg = 0;

    // Brake, accelerate and the two steering inputs are held bits 13, 14, 7 and 5.
    const struct {
        u32 mBit;
        bool (uHavokModel::*mpQuery)() const;
    } held[] = {{13, &uHavokModel::isBrakeInput},
                {14, &uHavokModel::isAccelInput},
                {7, &uHavokModel::isSteerMinusInput},
                {5, &uHavokModel::isSteerPlusInput}};
    // Four buttons against four queries make 16 checks, so a query that also answered to another's
    // button would be caught.
    for (const auto& pressed : held) {
        pad.mButtons.On = 1u << pressed.mBit;
        for (const auto& query : held)
            EXPECT_EQ((fighter->*query.mpQuery)(), query.mBit == pressed.mBit)
                << pressed.mBit << " " << query.mBit;
    }
    pad.mButtons.Trg = 1u << 13;
    pad.mButtons.On = 0;
    EXPECT_FALSE(fighter->isBrakeInput()) << "a newly pressed button that is not held";
    pad.mButtons.Trg = 0;
}
