/*
 * Checks how a character loses and regains life, energy, stagger points and part life, and how
 * shock, adhesion, knock back, lava and abysses act on it from frame to frame. A test puts a
 * fighter into a known state by writing its fields, calls a method or runs frame(), and compares
 * the fields afterwards. Many tests walk a table whose rows reuse one fighter or the global game
 * state, so what a row sets has to be overwritten or taken back before the next. Parameter blocks
 * are locals of the test, so a fighter's mpCharParam is cleared before its block goes out of
 * scope.
 */
#include "CharacterServicesSupport.h"
#include "cCharParam.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"

#include <cstring>

namespace {

/// A fighter that counts the shocks it feels.
class ShockFighter : public TestFighter {
public:
    // Counts calls and nothing else, so a test can tell a new shock from one that only had its
    // timer set back.
    void onShock() override { ++mShocks; }
    u32 mShocks = 0;
};

/// A block whose energy and life decay by 1 and 5 every 10 frames (cold: 2 and 10 every 5) and whose
/// shrink and blow points run from 100 without recovery.
cCharParamData decayRecord() {
    cCharParamData d;
    // Fields not named below must read as 0, since a leftover value could add a decay or a
    // recovery the tests do not expect.
    std::memset(&d, 0, sizeof(d));
    d.mLifeMax = 100;
    d.mEnergyMax = 100;
    d.mShrinkPointMax = 100;
    d.mBlownPointMax = 100;
    d.mEnergyNmlDec = 1;
    d.mEnergyNmlDecTimerMax = 10;
    d.mEnergyColdDec = 2;
    d.mEnergyColdDecTimerMax = 5;
    d.mLifeNmlDec = 5;
    d.mLifeNmlDecTimerMax = 10;
    d.mLifeColdDec = 10;
    d.mLifeColdDecTimerMax = 5;
    return d;
}

}  // namespace

// addLife returns whether life is left, not whether anything changed: a heal that is refused still
// returns true, and only the loss down to 0 returns false.
TEST_F(CharacterServicesTest, lifeStaysWithinItsRangeAndTheDeadAreNotHealed) {
    TestFighter* fighter = running();
    fighter->setLife(100.0f);
    EXPECT_EQ(fighter->mLifeMax, 100.0f);
    // 100 + 50 stops at mLifeMax, which setLife set to 100 together with the life itself.
    EXPECT_TRUE(fighter->addLife(50.0f));
    EXPECT_EQ(fighter->mLife, 100.0f) << "capped";
    fighter->mLife = 30.0f;
    // 30 - 1000 ends at 0 and not at -970, so a large hit leaves no debt that a later heal would
    // have to fill first.
    EXPECT_FALSE(fighter->addLife(-1000.0f));
    EXPECT_EQ(fighter->mLife, 0.0f);
    // Each row sets a single mark, which shows that any one of the five is enough for isDeadState.
    // A row that set two could pass with one of them ignored.
    const struct {
        const char* mpWhat;
        u32 mFlag0;
        u8 mMode;
        u32 mStatus;
    } kDead[] = {
        {"life out", uCharacter::Flag0LifeOut, 0, 0},
        {"mode 4", 0, uCharacter::ModeDie, 0},
        {"in an abyss", 0, 0, uCharacter::StatusAbyss},
        {"death handled", 0, 0, uCharacter::StatusDeathHandled},
        {"counted as dead", 0, 0, uCharacter::StatusCountsDead},
    };
    for (const auto& c : kDead) {
        SCOPED_TRACE(c.mpWhat);
        fighter->mUCharFlag0 |= c.mFlag0;
        fighter->mRno1 = c.mMode;
        fighter->mStatus |= c.mStatus;
        // Life is put back to 30 so that the refused heal (still 30, not 80) and the loss that
        // does go through (30 - 10 = 20) read the same in each row.
        fighter->mLife = 30.0f;
        EXPECT_TRUE(fighter->isDeadState());
        EXPECT_TRUE(fighter->addLife(50.0f));
        EXPECT_EQ(fighter->mLife, 30.0f) << "not healed";
        EXPECT_TRUE(fighter->addLife(-10.0f));
        EXPECT_EQ(fighter->mLife, 20.0f) << "still hurt";
        // The fighter is shared by the rows, so the mark is taken off again. The check after the
        // loop fails if one stays behind.
        fighter->mUCharFlag0 &= ~c.mFlag0;
        fighter->mRno1 = 0;
        fighter->mStatus &= ~c.mStatus;
    }
    EXPECT_FALSE(fighter->isDeadState());

    fighter->mEnergyMax = 100.0f;
    fighter->mEnergy = 30.0f;
    // Reaching exactly 0 already counts as empty: 30 - 30 returns false, just as the -5 that
    // follows does at 0.
    EXPECT_FALSE(fighter->addEnergy(-30.0f)) << "exactly 0";
    EXPECT_EQ(fighter->mEnergy, 0.0f);
    EXPECT_FALSE(fighter->addEnergy(-5.0f));
    EXPECT_EQ(fighter->mEnergy, 0.0f);
    EXPECT_TRUE(fighter->addEnergy(500.0f));
    EXPECT_EQ(fighter->mEnergy, 100.0f);
}

// Life and energy are protected by different conditions, so a row states both results. The returns
// stay true throughout, because even an unprotected fighter keeps 40 life and 45 energy.
TEST_F(CharacterServicesTest, thePlayerProtectionsKeepLifeAndEnergyOnlyWhereTheyApply) {
    TestFighter* player = makePlayer(0);
    TestFighter* enemy = running();
    enemy->mControlStatus = uCharacter::ControlEnemy;
    constexpr u32 kInvincible = sVelderMain::SystemPlayerInvincible;
    constexpr u32 kKeep = sVelderMain::SystemKeepLifeEnergy;
    constexpr u32 kNoEnergy = sVelderMain::SystemNoEnergyUse;
    // Rows differ from a neighbour in one or a few columns to isolate a condition. Invincibility
    // alone keeps life only for a player, offline, at difficulty 0, off stage 0x223 and without
    // the lava mark; a nonzero user work 11 lifts the online, difficulty and stage limits, but
    // does nothing without the switch.
    const struct {
        const char* mpWhat;
        bool mIsPlayer;
        u32 mSystem;
        bool mOnline;
        u8 mDifficulty;
        u32 mStage;
        u32 mUserWork11;
        s32 mGameMode;
        u32 mFlag0;
        u8 mGroup;
        u8 mId;
        u32 mStatus;
        s32 mRule;
        bool mLifeKept;
        bool mEnergyKept;
    } kCases[] = {
        {"a player without switches", true, 0, false, 0, 0x121, 0, 0, 0, 1, 0, 0, 0, false, false},
        {"invincible on easy", true, kInvincible, false, 0, 0x121, 0, 0, 0, 1, 0, 0, 0, true, false},
        {"invincible on easy, stage 0x223", true, kInvincible, false, 0, 0x223, 0, 0, 0, 1, 0, 0, 0, false,
         false},
        {"invincible on normal", true, kInvincible, false, 1, 0x121, 0, 0, 0, 1, 0, 0, 0, false, false},
        {"invincible on easy, online", true, kInvincible, true, 0, 0x121, 0, 0, 0, 1, 0, 0, 0, false, false},
        {"invincible on easy, an enemy", false, kInvincible, false, 0, 0x121, 0, 0, 0, 1, 0, 0, 0, false,
         false},
        {"invincible on easy, hurt on lava", true, kInvincible, false, 0, 0x121, 0, 0, uCharacter::Flag0Lava,
         1, 0, 0, 0, false, false},
        {"kept in trial battle", true, kKeep, false, 1, 0x121, 0, 2, 0, 1, 0, 0, 0, true, true},
        {"kept, in the campaign", true, kKeep, false, 1, 0x121, 0, 0, 0, 1, 0, 0, 0, false, true},
        {"kept in trial battle, online", true, kKeep, true, 1, 0x121, 0, 2, 0, 1, 0, 0, 0, false, true},
        {"kept, an enemy", false, kKeep, false, 1, 0x121, 0, 2, 0, 1, 0, 0, 0, false, false},
        {"user work 11 and invincible, online", true, kInvincible, true, 1, 0x223, 1, 0, 0, 1, 0, 0, 0, true,
         false},
        {"user work 11 alone", true, 0, false, 0, 0x121, 1, 0, 0, 1, 0, 0, 0, false, false},
        {"user work 11 and invincible, an enemy", false, kInvincible, false, 1, 0x121, 1, 0, 0, 1, 0, 0, 0,
         false, false},
        {"no energy use", true, kNoEnergy, false, 0, 0x121, 0, 0, 0, 1, 0, 0, 0, false, false},
        {"a network puppet", false, 0, true, 1, 0x121, 0, 0, uCharacter::Flag0Puppet, 1, 0, 0, 0, true, true},
        {"a mech online under rule 4", false, 0, true, 1, 0x121, 0, 0, 0, 2, 5, 0, 4, false, true},
        {"a mech online under rule 1", false, 0, true, 1, 0x121, 0, 0, 0, 2, 5, 0, 1, false, false},
        {"mech 0x42 piloted", false, 0, false, 1, 0x121, 0, 0, 0, 2, 0x42, uCharacter::StatusAboard, 0, false,
         true},
        {"mech 0x42 without a pilot", false, 0, false, 1, 0x121, 0, 0, 0, 2, 0x42, 0, 0, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter* fighter = c.mIsPlayer ? player : enemy;
        mpMain->mSystemFlag = c.mSystem;
        setOnline(c.mOnline);
        mpMain->game().mSingleWork.mDifficulty = c.mDifficulty;
        // The stage number sits above the low 8 bits of the mission stage number: 0x121 becomes
        // 0x12100.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        sAreaManager::getInstance()->mGameMode = c.mGameMode;
        sNetRuleMediator::spInstance->mSessionRule.gameRule = c.mRule;
        fighter->setUserWork(11, c.mUserWork11);
        // The flag is added to those the fighter already has and removed after the checks, while
        // group, id and status are simply overwritten by the next row.
        fighter->mUCharFlag0 |= c.mFlag0;
        fighter->mGroup = c.mGroup;
        fighter->mId = c.mId;
        fighter->mStatus = c.mStatus;
        fighter->mLifeMax = fighter->mEnergyMax = 100.0f;
        // From 50 a loss of 10 gives 40 and a loss of 5 gives 45. Starting below the maximum of
        // 100 also keeps the cap out of the result.
        fighter->mLife = fighter->mEnergy = 50.0f;
        EXPECT_TRUE(fighter->addLife(-10.0f));
        EXPECT_EQ(fighter->mLife, c.mLifeKept ? 50.0f : 40.0f);
        // The no energy use switch does not stop this direct loss, so its row expects 45. It acts
        // on the drain of the frame tick, which the next test covers.
        EXPECT_TRUE(fighter->addEnergy(-5.0f));
        EXPECT_EQ(fighter->mEnergy, c.mEnergyKept ? 50.0f : 45.0f);
        fighter->mUCharFlag0 &= ~c.mFlag0;
        fighter->setUserWork(11, 0);
    }
}

// The tick does two things to energy, handing over mAddEnergy and draining by the block. They are
// measured apart by setting the block's drain to 0 for the first.
TEST_F(CharacterServicesTest, theEnergyTickHandsOverAddedEnergyAndDrainsByTheActionsRate) {
    TestFighter* player = makePlayer(0);
    player->mGroup = uCharacter::GroupHuman;
    cCharParam block;
    const cCharParamData record = decayRecord();
    player->mpCharParam = &block;
    // Applying the record fills the fighter's maxima and its energy from the block's data, so the
    // block has to be attached first.
    ASSERT_TRUE(player->applyCharParam(&record));
    EXPECT_EQ(player->mLifeMax, 100.0f);
    EXPECT_EQ(player->mEnergy, 100.0f);

    // 4.5 a frame until the added energy is used up, trimmed to the room left.
    block.mEnergyNmlDec = 0;
    player->mEnergy = 80.0f;
    player->mAddEnergy = 100.0f;
    // 80 + 4.5 = 84.5, which leaves 95.5 to add but only 100 - 84.5 = 15.5 of room, so the rest is
    // dropped instead of waiting for energy to be spent.
    frame();
    EXPECT_EQ(player->mEnergy, 84.5f);
    EXPECT_EQ(player->mAddEnergy, 15.5f) << "95.5 trimmed";
    // Three more frames move 13.5: energy goes from 84.5 to 98 and the remainder from 15.5 to 2.
    // The frame after that hands over just the 2 that are left.
    for (u32 i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(player->mEnergy, 98.0f);
    EXPECT_EQ(player->mAddEnergy, 2.0f);
    frame();
    EXPECT_EQ(player->mEnergy, 100.0f);
    EXPECT_EQ(player->mAddEnergy, 0.0f);
    // Here the supply ends before the room does: 4.5 in the first frame, the remaining 1.5 in the
    // second, giving 16.
    player->mEnergy = 10.0f;
    player->mAddEnergy = 6.0f;
    frame();
    frame();
    EXPECT_EQ(player->mEnergy, 16.0f) << "used up";
    EXPECT_EQ(player->mAddEnergy, 0.0f);

    // The drain: one a period at rate 1, three at rate 3, twice as much at half the period in the cold.
    const struct {
        const char* mpWhat;
        u8 mCategory;
        u16 mEnvironment;
        u32 mSystem;
        u32 mStatus;
        u8 mSpChar;
        f32 mUsed;
    } kCases[] = {
        {"category 1", 1, 0, 0, 0, 0, 3.0f},
        {"category 3", 3, 0, 0, 0, 0, 9.0f},
        {"category 1 in the cold", 1, 5, 0, 0, 0, 10.0f},  // from the countdown at 10
        {"no energy use", 1, 0, sVelderMain::SystemNoEnergyUse, 0, 0, 0.0f},
        {"riding", 1, 0, 0, uCharacter::StatusAboard, 0, 0.0f},
        {"the special character of mode 3", 1, 0, 0, 0, 3, 0.0f},
        {"the special character of mode 1", 1, 0, 0, 0, 1, 3.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        block.mEnergyNmlDec = 1;
        // The countdown is set afresh because it lives in the block and would otherwise carry a
        // part of the last row's period into this one.
        block.mEnergyDecTimer = 10.0f;
        player->mEnergy = 50.0f;
        player->mActionCategory = c.mCategory;
        player->mEnvironment = c.mEnvironment;
        player->mStatus = c.mStatus;
        mpMain->mSystemFlag = c.mSystem;
        mpMain->mSpCharMode = c.mSpChar;
        for (u32 i = 0; i < 30; ++i) {
            frame();
            player->mActionCategory = c.mCategory;  // a new action resets it
            player->mEnvironment = c.mEnvironment;  // the controller's late pass sets it from the ground
        }
        EXPECT_EQ(player->mEnergy, 50.0f - c.mUsed);
    }
    // The switches, status and environment of the last row would change the life loss measured
    // below, which has to run at the normal rate of 5 every 10 frames.
    mpMain->mSystemFlag = 0;
    mpMain->mSpCharMode = 0;
    player->mStatus = 0;
    player->mEnvironment = 0;

    // Empty: the mark, and the block's life loss every period.
    block.mEnergyNmlDec = 0;
    player->mEnergy = 0.0f;
    player->mLife = 100.0f;
    // A full period is set, so 20 frames hold exactly two losses of 5 and life goes from 100 to
    // 90.
    block.mLifeDecTimer = 10.0f;
    for (u32 i = 0; i < 20; ++i)
        frame();
    EXPECT_TRUE(player->mUCharFlag0 & uCharacter::Flag0EnergyEmpty);
    EXPECT_EQ(player->mLife, 90.0f);
    player->mStatus = uCharacter::StatusAboard;
    for (u32 i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(player->mLife, 90.0f) << "a human aboard a mech";
    player->mStatus = 0;
    // The smallest step away from empty is enough: with the drain at 0 the energy stays at 1, the
    // mark goes and life stops falling.
    player->mEnergy = 1.0f;
    for (u32 i = 0; i < 20; ++i)
        frame();
    EXPECT_FALSE(player->mUCharFlag0 & uCharacter::Flag0EnergyEmpty);
    EXPECT_EQ(player->mLife, 90.0f) << "not empty";

    // A mech without a pilot drops its added energy and neither gains nor drains.
    player->mGroup = uCharacter::GroupMech;
    player->mEnergy = 50.0f;
    player->mAddEnergy = 30.0f;
    // The drain is switched on again so that an unchanged 50 shows that a mech without a pilot is
    // passed over, and not merely that there was nothing to take.
    block.mEnergyNmlDec = 1;
    for (u32 i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(player->mAddEnergy, 0.0f);
    EXPECT_EQ(player->mEnergy, 50.0f);
    player->mpCharParam = nullptr;
}

// gainEnergy adds to mAddEnergy and not to the energy itself. No frame runs here, so the tick
// neither hands it over nor trims it, and the sums can be read directly.
TEST_F(CharacterServicesTest, gainedEnergyCountsInTheGameInfoExceptForOnlinePuppets) {
    TestFighter* fighter = running();
    fighter->gainEnergy(40.0f);
    EXPECT_EQ(fighter->mAddEnergy, 40.0f);
    EXPECT_EQ(mpMain->game().mSingleWork.mEnergy, 40.0f);
    fighter->mUCharFlag0 |= uCharacter::Flag0Puppet;
    fighter->gainEnergy(5.0f);
    EXPECT_EQ(mpMain->game().mSingleWork.mEnergy, 45.0f) << "offline a puppet counts";
    setOnline(true);
    // The puppet still receives its 5, making 40 + 5 + 5 = 50, but the game info stays at 45. Both
    // the puppet flag and being online are needed to leave it out.
    fighter->gainEnergy(5.0f);
    EXPECT_EQ(fighter->mAddEnergy, 50.0f);
    EXPECT_EQ(mpMain->game().mSingleWork.mEnergy, 45.0f);
}

TEST_F(CharacterServicesTest, theActionCategoriesRatesOfflineAndOnline) {
    const f32 kOffline[] = {1, 1, 1, 3, 2, 2, 2, 2, 3, 1, 10, 3, 5, 10, 10, 15};
    // Online is mostly 1.5 times the offline rate, but not throughout: categories 5 and 6 go from
    // 2 to 10, and 11, 13, 14 and 15 are doubled. The online rates therefore cannot be derived by
    // a single factor.
    const f32 kOnline[] = {1.5f, 1.5f, 1.5f, 4.5f, 3, 10, 10, 3, 4.5f, 1.5f, 15, 6, 7.5f, 20, 20, 30};
    TestFighter* fighter = running();
    for (u8 category = 0; category < 16; ++category) {
        SCOPED_TRACE(category);
        fighter->setActionCategory(category);
        setOnline(false);
        EXPECT_EQ(fighter->getActionSpeedRate(), kOffline[category]);
        setOnline(true);
        EXPECT_EQ(fighter->getActionSpeedRate(), kOnline[category]);
    }
    // The game is still online here, so an index past the 16 entries gives a plain 1 and not the
    // 1.5 of category 0.
    fighter->setActionCategory(16);
    EXPECT_EQ(fighter->getActionSpeedRate(), 1.0f) << "past the table";
}

// Shrink and blow points are two separate counters in the block with a mark each. The damage calls
// return true while points are left, and false both when they run out and when there is no block.
TEST_F(CharacterServicesTest, shrinkAndBlowPointsRunOutRefillAndNeedABlock) {
    TestFighter* fighter = running();
    EXPECT_FALSE(fighter->damageShrink(-10, nullptr)) << "no block";
    EXPECT_FALSE(fighter->damageBlown(-10, nullptr));
    cCharParam block;
    const cCharParamData record = decayRecord();
    block.set(&record);
    fighter->mpCharParam = &block;
    EXPECT_TRUE(fighter->damageShrink(-30, nullptr));
    EXPECT_EQ(block.mShrinkPoint, 70);
    fighter->mControlStatus = uCharacter::ControlEnemy;  // an enemy's amount is scaled neutrally
    // 70 - 80 runs out the shrink points and sets only their own mark. The blow points are still
    // at 100, so it takes the second 60 to use them up.
    EXPECT_FALSE(fighter->damageShrink(-80, nullptr));
    EXPECT_TRUE(fighter->mUCharFlag0 & uCharacter::Flag0ShrinkOut);
    EXPECT_FALSE(fighter->mUCharFlag0 & uCharacter::Flag0BlownOut);
    EXPECT_TRUE(fighter->damageBlown(-60, nullptr));
    EXPECT_FALSE(fighter->damageBlown(-60, nullptr));
    EXPECT_TRUE(fighter->mUCharFlag0 & uCharacter::Flag0BlownOut);
    // Both are moved off 100 by hand, so that the refill is visible whatever the damage above
    // left.
    block.mShrinkPoint = block.mBlownPoint = 1;
    fighter->resetShrinkPoint();
    fighter->resetBlownPoint();
    EXPECT_EQ(block.mShrinkPoint, 100);
    EXPECT_EQ(block.mBlownPoint, 100);
    fighter->mGroup = uCharacter::GroupHuman;
    // The refill is followed by a frame before the marks are read, and after it both are gone.
    frame();
    EXPECT_FALSE(fighter->mUCharFlag0 & (uCharacter::Flag0ShrinkOut | uCharacter::Flag0BlownOut));
    fighter->mpCharParam = nullptr;
}

// damagePart returns false once the part is broken, or when there is no block. The break of one
// part sets a moment mark on the fighter, which holds back further breaks until the next frame.
TEST_F(CharacterServicesTest, onlyOnePartBreaksInAFrame) {
    TestFighter* fighter = running();
    EXPECT_FALSE(fighter->damagePart(0, -10)) << "no block";
    EXPECT_EQ(fighter->getPartsLife(0), 0);
    cCharParam block;
    fighter->mpCharParam = &block;
    // Sets the part's life and its maximum together, which is why the later +50 on 15 stops at 20.
    fighter->setPartsLife(3, 20);
    fighter->setPartsLife(4, 20);
    EXPECT_EQ(fighter->getPartsLifeMax(3), 20);
    EXPECT_TRUE(fighter->damagePart(3, -5));
    EXPECT_EQ(fighter->getPartsLife(3), 15);
    EXPECT_TRUE(fighter->damagePart(3, 50));
    EXPECT_EQ(fighter->getPartsLife(3), 20) << "capped";

    frame();
    EXPECT_FALSE(fighter->damagePart(3, -25));
    EXPECT_TRUE(fighter->isPartsBreak(3));
    EXPECT_EQ(fighter->mPartsBreakNo, 3);
    EXPECT_TRUE(fighter->mMomentFlag & uCharacter::MomentPartBroken);
    EXPECT_FALSE(fighter->damagePart(3, -25)) << "the part that broke this frame";
    // 20 - 25 would break part 4, but part 3 broke in this frame, so part 4 is left with 1 life
    // and reports that it holds. After the next frame any further hit can break it.
    EXPECT_TRUE(fighter->damagePart(4, -25)) << "a second part waits";
    EXPECT_EQ(fighter->getPartsLife(4), 1);
    EXPECT_FALSE(fighter->isPartsBreak(4));
    frame();
    EXPECT_FALSE(fighter->damagePart(4, -25));
    EXPECT_TRUE(fighter->isPartsBreak(4));
    EXPECT_EQ(fighter->mPartsBreakNo, 4);

    // A family's own part break also holds the others back.
    frame();
    fighter->setPartsLife(5, 1);
    fighter->mMomentFlag |= uCharacter::MomentPartBroken2;
    EXPECT_TRUE(fighter->damagePart(5, -5));
    EXPECT_FALSE(fighter->isPartsBreak(5));

    // Setting a part's life mends it and forgets that its score was counted.
    block.mIsPartsBreakReported[4] = 1;
    fighter->setPartsLife(4, 8);
    EXPECT_FALSE(fighter->isPartsBreak(4));
    EXPECT_EQ(block.mIsPartsBreakReported[4], 0);
    fighter->setPartsBreak(6, true);
    EXPECT_TRUE(fighter->isPartsBreak(6));

    // The invincible player's parts take nothing, even on lava.
    frame();
    TestFighter* player = makePlayer(0);
    // The player shares the fighter's block, so part 4 still has the 8 life set above. A result of
    // 8 also tells protection from a break that was merely held back, which would leave 1.
    player->mpCharParam = &block;
    mpMain->mSystemFlag = sVelderMain::SystemPlayerInvincible;
    mpMain->game().mSingleWork.mDifficulty = 0;
    // For life the lava mark lifts the invincibility, as the protection table shows; for parts it
    // does not.
    player->mUCharFlag0 |= uCharacter::Flag0Lava;
    EXPECT_TRUE(player->damagePart(4, -100));
    EXPECT_EQ(player->getPartsLife(4), 8);
    player->mpCharParam = nullptr;
    fighter->mpCharParam = nullptr;
}

// The shock's flag says that it runs, and the top bit of mSynchroFlag is set in its shocked
// frames. The loop counts frames by the bit but ends by the flag, so it also sees the closing
// frame in which the bit is off.
TEST_F(CharacterServicesTest, aShockRunsNinetyFramesAndASecondOneOnlyRestartsIt) {
    auto* fighter = new ShockFighter;
    // This fighter is built by hand because the counting class is needed. It must not be culled,
    // or its frames would not run.
    fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
    sUnit::spInstance->addUnit(kLine, fighter);
    frame();
    fighter->mRno0 = uCharacter::RoutineUpdate;
    fighter->startElectric();
    EXPECT_EQ(fighter->mShocks, 1u);
    for (u32 i = 0; i < 40; ++i)
        frame();
    // After 40 frames the timer goes back to a full 90, but onShock is not called again while the
    // flag is set.
    fighter->startElectric();
    EXPECT_EQ(fighter->mShocks, 1u) << "still shocked";
    EXPECT_EQ(fighter->mElectricTimer, 90.0f);
    u32 shocked = 0;
    while (fighter->mUCharFlag0 & uCharacter::Flag0Electric && shocked < 200) {
        frame();
        if (fighter->mSynchroFlag & 0x80000000u)
            ++shocked;
    }
    EXPECT_EQ(shocked, 90u);
    EXPECT_FALSE(fighter->mSynchroFlag & 0x80000000u) << "the frame that ends it";
    // With the earlier shock over, the same call counts as a new one and onShock is called a
    // second time.
    fighter->startElectric();
    EXPECT_EQ(fighter->mShocks, 2u);
}

// The timer falls by the action's rate. Category 0 takes 150 frames, while category 1 takes 100,
// which is 1.5 a frame.
TEST_F(CharacterServicesTest, adhesionRunsOneHundredFiftyFramesFasterForAFighterInAnAction) {
    const struct {
        u8 mCategory;
        u32 mFrames;
    } kCases[] = {{0, 150}, {1, 100}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mCategory);
        TestFighter* fighter = running();
        fighter->mGroup = uCharacter::GroupHuman;
        fighter->startAdhesion();
        EXPECT_TRUE(fighter->mStatus & uCharacter::StatusAdhesion);
        EXPECT_EQ(fighter->mAdhesionTimer, 150.0f);
        u32 frames = 0;
        // The limit of 200 lies well above the 151 frames of the slowest row, so an adhesion that
        // never ended would fail the count instead of hanging the test.
        while ((fighter->mUCharFlag0 & uCharacter::Flag0Adhesion) && frames < 200) {
            fighter->mActionCategory = c.mCategory;
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.mFrames + 1) << "the frame at 0 ends it";
        EXPECT_FALSE(fighter->mStatus & uCharacter::StatusAdhesion);
        fighter->kill();
    }
}

// The upper 16 bits are compared as a whole, not tested bit by bit. 0x4FFFF has the upper half 4
// and starts smoke whatever its lower half holds, but 0x60000 has 6, which is 2 and 4 together,
// and starts nothing.
TEST_F(CharacterServicesTest, onlyTheExactUpperHalvesOfTheAttackFlagsStartTheirEffects) {
    const struct {
        u32 mFlags;
        u32 mFlag0;
        bool mSmokeTimer, mExplosionTimer;
    } kCases[] = {
        {0x20000, uCharacter::Flag0DamageEffect, false, false},
        {0x4FFFF, uCharacter::Flag0Smoke, true, false},
        {0x80000, uCharacter::Flag0Explosion, false, true},
        {0x100000, uCharacter::Flag0Electric, false, false},
        {0x4000000, uCharacter::Flag0Adhesion, false, false},
        {0x60000, 0, false, false},
        {0xC0000, 0, false, false},
        {0xFFFF, 0, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mFlags);
        TestFighter* fighter = running();
        // A running fighter may already carry flags, so only those that the call added are
        // compared.
        const u32 before = fighter->mUCharFlag0;
        fighter->onDamageEffect(c.mFlags, 0xFFFFFFFF);
        EXPECT_EQ(fighter->mUCharFlag0 & ~before, c.mFlag0);
        EXPECT_EQ(fighter->mSmokeTimer, c.mSmokeTimer ? 300.0f : 0.0f);
        EXPECT_EQ(fighter->mExplosionTimer, c.mExplosionTimer ? 300.0f : 0.0f);
        fighter->kill();
    }
    // A running effect keeps its timer; adhesion is not restarted.
    TestFighter* fighter = running();
    fighter->onDamageEffect(0x40000, 0);
    // 20 is neither the idle 0 nor the starting 300, so a restart would show. The 7 for adhesion
    // does the same against its starting 150.
    fighter->mSmokeTimer = 20.0f;
    fighter->onDamageEffect(0x40000, 0);
    EXPECT_EQ(fighter->mSmokeTimer, 20.0f);
    fighter->onDamageEffect(0x4000000, 0);
    fighter->mAdhesionTimer = 7.0f;
    fighter->onDamageEffect(0x4000000, 0);
    EXPECT_EQ(fighter->mAdhesionTimer, 7.0f);
}

// A frame's step is the vector times timer over set time, times the speed. With 30 of 30 left it
// is 30 * 1 * 2 = 60, in the last frame 30 * 1/30 * 2 = 2.
TEST_F(CharacterServicesTest, aKnockBackMovesByEverSmallerSharesOfItsVector) {
    TestFighter* fighter = running();
    cCharParam block;
    // The weight must not be 0 here, or mHitBackSpeed would be ignored and the steps would be half
    // as long.
    block.mWeight = 50;
    fighter->mpCharParam = &block;
    fighter->mHitBackSetTime = fighter->mHitBackTimer = 30.0f;
    fighter->mHitBackVec = ZeVector3(30, 0, 0);
    fighter->mHitBackSpeed = 2.0f;
    for (u32 n = 0; n < 30; ++n) {
        const f32 before = fighter->getPos().x;
        frame();
        EXPECT_NEAR(fighter->getPos().x - before, 2.0f * f32(30 - n), 1e-3f) << n;
    }
    const ZeVector3 stopped = fighter->getPos();
    frame();
    EXPECT_TRUE(fighter->getPos() == stopped);
    // Without weight the speed is 1; without a set time nothing moves.
    block.mWeight = 0;
    // Half the set time is left, so the step is 30 * 15/30 = 15 at speed 1, where the stored speed
    // of 2 would give 30.
    fighter->mHitBackTimer = 15.0f;
    frame();
    EXPECT_NEAR(fighter->getPos().x - stopped.x, 15.0f, 1e-3f);
    fighter->mHitBackSetTime = 0.0f;
    const ZeVector3 held = fighter->getPos();
    frame();
    EXPECT_TRUE(fighter->getPos() == held);
    // The timer goes on counting without a set time: 15 to 14 in the moving frame, then to 13 in
    // the one that holds still.
    EXPECT_EQ(fighter->mHitBackTimer, 13.0f);
    fighter->mpCharParam = nullptr;
}

// Cold gives 5 and contact adds 8, so both together are 13. The two parts stay separable in the
// result.
TEST_F(CharacterServicesTest, theEnvironmentByWarmthAndTheStageAdjustsContact) {
    TestFighter* fighter = running();
    const struct {
        bool mWarm;
        u32 mContact;
        u16 mEnvironment;
    } kCases[] = {{true, 0, 0}, {true, 1, 8}, {false, 0, 5}, {false, 1, 13}};
    for (const auto& c : kCases) {
        fighter->mScrAdj.mObjAdjFlag = c.mContact;
        fighter->setEnvironment(c.mWarm);
        EXPECT_EQ(fighter->mEnvironment, c.mEnvironment);
    }
}

TEST_F(CharacterServicesTest, lavaHurtsAControlledCharacterEachFrameAndAnAbyssOnTheWayUpTakesIt) {
    // Lava towards +x, stage ground towards +z, abysses towards -x and -z; a character standing in the
    // lava meets its surface above its feet.
    addPhysicsFloor(19, 0, 254, 255);
    TestFighter* player = makePlayer(0, {500, -50, 100});
    // Lava takes a fixed 50 a frame: 120, 70, 20, then 0, as the third loss is cut off. The table
    // below starts at 100 and also loses 50, so it is not a share of the maximum.
    player->mLifeMax = player->mLife = 120.0f;
    frame();
    EXPECT_EQ(player->mLife, 70.0f);
    EXPECT_TRUE(player->mUCharFlag0 & uCharacter::Flag0Damaged);
    EXPECT_TRUE(player->mUCharFlag0 & uCharacter::Flag0Lava);
    EXPECT_TRUE(nearVec(player->mLavaPos, ZeVector3(500, 0, 100), 0.5f));
    // Taken off by hand, because otherwise the mark of the first frame would hide whether the
    // second sets it again.
    player->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
    frame();
    EXPECT_EQ(player->mLife, 20.0f);
    EXPECT_FALSE(player->mUCharFlag0 & uCharacter::Flag0Damaged) << "only on the first frame";
    EXPECT_TRUE(player->mUCharFlag0 & uCharacter::Flag0Lava);
    EXPECT_EQ(mpMain->mStatusFlag, 0u);
    frame();
    EXPECT_EQ(player->mLife, 0.0f);
    EXPECT_TRUE(player->mUCharFlag0 & uCharacter::Flag0LifeOut);
    EXPECT_TRUE(player->mUCharFlag0 & uCharacter::Flag0Lava);
    EXPECT_EQ(mpMain->mStatusFlag, u32(sVelderMain::StatusPlayerDead));
    // Moves the dead player off the lava onto the stage ground. The lava mark would be cleared
    // there for a living character.
    player->setPos({100, -50, 600});
    frame();
    EXPECT_TRUE(player->mUCharFlag0 & uCharacter::Flag0Lava) << "kept by the life out";

    // Being on lava and being hurt by it are separate answers. Someone riding is on it but loses
    // nothing and gets no mark, and on stage 0x402 the surface itself at height 0 counts, while
    // elsewhere the feet have to be below it.
    const struct {
        const char* mpWhat;
        ZeVector3 mPosition;
        u8 mControl;
        u32 mStatus;
        u32 mStage;
        bool mOnLava;
        f32 mLife;
    } kCases[] = {
        {"in the lava", {500, -50, 100}, 3, 0, 0x121, true, 50.0f},
        {"in the lava, nobody controls it", {500, -50, 100}, 0, 0, 0x121, false, 100.0f},
        {"in the lava, a stage object's", {500, -50, 100}, 5, 0, 0x121, false, 100.0f},
        {"in the lava, riding", {500, -50, 100}, 2, uCharacter::StatusAboard, 0x121, true, 100.0f},
        {"under the stage ground", {100, -50, 500}, 3, 0, 0x121, false, 100.0f},
        {"on the lava", {500, 0, 100}, 3, 0, 0x121, false, 100.0f},
        {"on the lava of stage 0x402", {500, 0, 100}, 3, 0, 0x402, true, 50.0f},
        {"over the lava of stage 0x402", {500, 120, 100}, 3, 0, 0x402, false, 100.0f},
        {"deep in the lava of stage 0x402", {500, -150, 100}, 3, 0, 0x402, true, 50.0f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        TestFighter* fighter = running(c.mPosition);
        fighter->mGroup = uCharacter::GroupHuman;
        fighter->mControlStatus = c.mControl;
        fighter->mStatus = c.mStatus;
        fighter->mLifeMax = fighter->mLife = 100.0f;
        aVelderGame::mMissionStageNo = c.mStage << 8;
        EXPECT_EQ(fighter->isOnLava(), c.mOnLava);
        // Sets the mark beforehand where no lava is expected, so the frame has to remove it and a
        // mark that was never set cannot pass.
        if (!c.mOnLava)
            fighter->mUCharFlag0 |= uCharacter::Flag0Lava;  // cleared off the lava
        frame();
        EXPECT_EQ(fighter->mLife, c.mLife);
        EXPECT_EQ((fighter->mUCharFlag0 & uCharacter::Flag0Lava) != 0, c.mOnLava && !c.mStatus)
            << "the lava mark";
        fighter->kill();
    }
    // The stage number is static and would still be 0x402 from the last row, whose lava rule
    // differs.
    aVelderGame::mMissionStageNo = 0;

    // Rising from an abyss: a falling character falls into it once, a standing one does not.
    const struct {
        ZeVector3 mPosition;
        u32 mJump;
        s32 mAbyss;
    } kAbysses[] = {{{-500, -50, 100}, cJump::PhaseFall, 254},
                    {{100, -50, -500}, cJump::PhaseFall, 255},
                    {{-500, -50, 100}, cJump::PhaseGround, 0}};
    for (const auto& c : kAbysses) {
        SCOPED_TRACE(c.mAbyss);
        TestFighter* fighter = running(c.mPosition);
        fighter->mControlStatus = uCharacter::ControlEnemy;
        fighter->mLifeMax = fighter->mLife = 100.0f;
        fighter->mJump.mRno = c.mJump;
        // isOnLava is more than a query: it answers false here, yet for a falling character it
        // also stores the abyss type, empties the life and sets the abyss status.
        EXPECT_FALSE(fighter->isOnLava());
        EXPECT_EQ(fighter->mAbyssType, c.mAbyss);
        EXPECT_EQ(fighter->mLife, c.mAbyss ? 0.0f : 100.0f);
        EXPECT_EQ((fighter->mStatus & uCharacter::StatusAbyss) != 0, c.mAbyss != 0);
        if (c.mAbyss) {
            // 1 is neither abyss number, so a second fall would show by writing 254 or 255 over
            // it.
            fighter->mAbyssType = 1;
            fighter->isOnLava();
            EXPECT_EQ(fighter->mAbyssType, 1) << "once";
        }
        fighter->kill();
    }
}

// Unlike the test before, the characters start above the floor and a whole frame does the work.
// Only the falling phase over an abyss takes them; rising over it, falling over stage ground or
// having 0x20 set in the first debug word leaves life at 100.
TEST_F(CharacterServicesTest, aCharacterFallingOntoAnAbyssFallsIntoItOnceUnlessTheDebugSwitchSaysNo) {
    // The static collision far below, so that nothing is landed on; the physics floor at 0.
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0, 0, 3000, -10000.0f, false, 0x1000);
    addStage(builder);
    addPhysicsFloor(0, 0, 254, 255);
    const struct {
        const char* mpWhat;
        ZeVector3 mPosition;
        u32 mJump;
        u32 mDebug;
        s32 mAbyss;
    } kCases[] = {
        {"falling over the abyss", {-500, 100, 100}, cJump::PhaseFall, 0, 254},
        {"falling over the other abyss", {100, 100, -500}, cJump::PhaseFall, 0, 255},
        {"falling over stage ground", {500, 100, 100}, cJump::PhaseFall, 0, 0},
        {"rising over the abyss", {-500, 100, 100}, cJump::PhaseRise, 0, 0},
        {"falling, the debug switch on", {-500, 100, 100}, cJump::PhaseFall, 0x20, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpWhat);
        mpMain->mDebugFlag[0] = c.mDebug;
        TestFighter* fighter = running(c.mPosition);
        fighter->mScrAdj.setup(20.0f, 100.0f, ZeVector3(), 0x1000, 1);
        fighter->mLifeMax = fighter->mLife = 100.0f;
        fighter->mJump.mRno = c.mJump;
        // A rising character gets an upward speed so that it is still rising when the frame looks
        // at its phase, while a falling one starts from rest.
        fighter->mJump.mSpd = c.mJump == cJump::PhaseRise ? 5.0f : 0.0f;
        frame();
        EXPECT_EQ(fighter->mAbyssType, c.mAbyss);
        EXPECT_EQ((fighter->mUCharFlag0 & uCharacter::Flag0Abyss) != 0, c.mAbyss != 0);
        EXPECT_EQ((fighter->mStatus & uCharacter::StatusAbyss) != 0, c.mAbyss != 0);
        EXPECT_EQ(fighter->mLife, c.mAbyss ? 0.0f : 100.0f);
        if (c.mAbyss) {
            // The same probe as above, but through a full frame: a character already in the abyss
            // must not be taken again.
            fighter->mAbyssType = 1;
            frame();
            EXPECT_EQ(fighter->mAbyssType, 1) << "once";
        }
        fighter->kill();
    }
    // The debug word belongs to the shared main object, and the last row leaves 0x20 in it.
    mpMain->mDebugFlag[0] = 0;
}
