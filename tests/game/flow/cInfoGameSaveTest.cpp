/*
 * GoogleTest cases that check how a running mission is packed into cInfoGame's save blocks,
 * unpacked on a continue or restart, and folded into lasting records when a mission ends. The save
 * cases compare raw byte offsets, so a layout change fails here even when store and restore still
 * agree with each other. Live state goes through storeForSave into mCommittedSaveData and comes
 * back through restoreFromSave, while onMissionClear and addMissionResult update totals and clear
 * flags in mSaveData. The static word aVelderGame::mMissionStageNo must be set before
 * onMissionClear, which takes the chapter from bits 20 to 23 and the step from bits 24 to 29.
 */
#include "ChapterInfo.h"
#include "GameAreaSupport.h"
#include "InfoGameSupport.h"
#include "ZeProperty.h"
#include "cInfoGame.h"
#include "sVelderStorage.h"

#include <gtest/gtest.h>

namespace {

/// One field of the save data: where, how wide and the value the test puts there.
struct Golden {
    u32 offset;
    // 1, 2 or 4 bytes; a larger width would overrun the four-byte value used when copying in
    // either direction.
    u32 width;
    u32 value;  // the bits; floats as their bit pattern
};

// Copies the representation with memcpy, which avoids aliasing trouble and lets floats share one
// integer table: 321.5f becomes 0x43A0C000.
u32 bitsOf(f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Starts from zero so that a narrow field leaves the upper bytes clear. The field lands in the low
// bytes, which relies on a little-endian machine: bytes 05 00 with width 2 read as 5.
u32 readWidth(const u8* block, const Golden& g) {
    u32 value = 0;
    std::memcpy(&value, block + g.offset, g.width);
    return value;
}

/// A running mission with known values, banks and first player's equipment.
void fillLiveRecord(InfoGameFixture& f) {
    cInfoGame::SingleWork& work = f.game().mSingleWork;
    work.mDifficulty = 2;
    work.mDifficultyDetail = 4;
    work.mEnergy = 321.5f;
    work.mKillEmGh = 7;
    work.mKillEmHm = 8;
    work.mKillEmRg = 9;
    work.mMissionTimer = 1234.0f;
    work.mDamage = 55;
    // Bit 0 is set here so that the restore can show it being dropped: 0x13 comes back as 0x12.
    work.mClearFlag = 0x13;
    aVelderGame::mMissionStageNo = 0x04312300;
    sVelderMain& main = *f.mpMain;
    main.mDataBoxFlag = 0x80000005;
    // Each flag array gets its own base plus the index, so a swapped array or a wrong stride shows
    // up as a wrong value.
    for (u32 i = 0; i < 16; ++i)
        main.mMissionEventFlag[i] = 0x100 + i;
    // Must follow the loop, which assigns the whole word. Word 7 becomes 0x80000107, and its top
    // bit is the part that a restart strips.
    main.mMissionEventFlag[7] |= 0x80000000;
    for (u32 i = 0; i < 8; ++i) {
        main.mEnemySetFlag[i] = 0x200 + i;
        main.mAreaHitFlag[i] = 0x300 + i;
        main.mBulletSetFlag[i] = 0x400 + i;
        main.mGlobalEventFlag[i] = 0x500 + i;
    }
    TestCtrlPlayer* controller = f.controller();
    uFighter* mech = f.character(0x02070000, 7);
    // Current life differs from the maximum to show which of the two is kept, and the maximum has
    // a fraction to show that the block holds the whole number 900. Energy plus added energy is
    // 450, low enough to meet the floor of 1000.
    mech->mLife = 800.0f;
    mech->mLifeMax = 900.5f;
    mech->mEnergy = 400.0f;
    mech->mAddEnergy = 50.0f;
    // The arguments after the character are slot, equipment word and the two ammo counts; slot 0
    // ends up at offsets 72, 148 and 164.
    f.weapon(mech, 0, 0x04410000, 5, 6);
    uFighter* pilot = f.character(0x01000000, 14);
    pilot->mLifeMax = 1000.0f;
    pilot->mEnergy = 300.0f;
    f.weapon(pilot, 1, 0x04080004, 30, 120);
    controller->mpChar = mech;
    controller->mpSubChar = pilot;
}

}  // namespace

TEST(InfoGameSave, storeForSaveWritesTheOffsetTableAndEveryFieldComesBackFromAHandBuiltBlock) {
    // Offsets are written as plain numbers so that the table does not move along with the layout
    // constants. Slot arrays advance by element size: the second character's slot 1 ammo sits at
    // 188 + 2 = 190. First and last elements pin an array's extent, as with mission events at 224
    // and 224 + 4 * 15 = 284.
    const Golden golden[] = {
        {0, 1, 1},
        {1, 1, 2},
        {2, 1, 4},
        {4, 4, bitsOf(321.5f)},
        {8, 4, 7},
        {12, 4, 8},
        {16, 4, 9},
        {20, 4, bitsOf(1234.0f)},
        {24, 4, 55},
        {64, 4, 0x04312300},
        {68, 4, 0x02070000},
        {72, 4, 0x04410000},
        {104, 4, 0x01000000},
        {112, 4, 0x04080004},
        {140, 4, 900},
        {144, 4, bitsOf(1000.0f)},  // 450 raised to 1000
        {148, 2, 5},
        {164, 2, 6},
        {180, 4, 1000},
        {184, 4, bitsOf(300.0f)},
        {190, 2, 30},
        {206, 2, 120},
        {220, 4, 0x80000005},
        {224, 4, 0x100},
        {252, 4, 0x80000107},
        {284, 4, 0x10F},
        {288, 4, 0x200},
        {316, 4, 0x207},
        {320, 4, 0x400},
        {348, 4, 0x407},
        {356, 4, 0},  // global event word 0 is not kept
        {360, 4, 0x501},
        {384, 4, 0x507},
        {388, 2, 0x13},
        {400, 4, 0x300},
        {428, 4, 0x307},
    };
    {
        InfoGameFixture f;
        fillLiveRecord(f);
        f.info().storeForSave();
        const u8* committed = f.game().mCommittedSaveData;
        for (const Golden& g : golden)
            EXPECT_EQ(readWidth(committed, g), g.value) << "offset " << g.offset;
        EXPECT_EQ(f.game().mSaveMark, 1u);
    }

    // The same table by hand into a fresh record's committed block, restored as a continue.
    InfoGameFixture g2;
    u8* block = g2.game().mCommittedSaveData;
    for (const Golden& g : golden)
        std::memcpy(block + g.offset, &g.value, g.width);
    // Wipes the live flags first, so the values checked below have to come from the block.
    g2.mpMain->clearMissionFlags();
    g2.info().restoreFromSave(0);
    const cInfoGame::SingleWork& work = g2.game().mSingleWork;
    EXPECT_EQ(work.mDifficulty, 2u);
    EXPECT_EQ(work.mDifficultyDetail, 4u);
    EXPECT_EQ(work.mEnergy, 321.5f);
    // Packs three counters into one check, one decimal digit apiece: 7 + 80 + 900 = 987.
    EXPECT_EQ(work.mKillEmGh + work.mKillEmHm * 10 + work.mKillEmRg * 100, 987);
    EXPECT_EQ(work.mMissionTimer, 1234.0f);
    EXPECT_EQ(work.mDamage, 55);
    EXPECT_EQ(work.mClearFlag, 0x12) << "bit 0 of the clear flag is dropped";
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x04312300u);
    const sVelderMain& main = *g2.mpMain;
    EXPECT_EQ(main.mDataBoxFlag, 0x80000005u);
    EXPECT_EQ(main.mMissionEventFlag[7], 0x80000107u);
    EXPECT_EQ(main.mMissionEventFlag[15], 0x10Fu);
    EXPECT_EQ(main.mEnemySetFlag[7], 0x207u);
    EXPECT_EQ(main.mAreaHitFlag[0], 0x300u);
    EXPECT_EQ(main.mBulletSetFlag[7], 0x407u);
    const cPlayer::PlInfo& info = g2.slot(0).mInfo;
    EXPECT_EQ(info.mClassWord, 0x02070000u);
    EXPECT_EQ(info.mEquip[0], 0x04410000u);
    EXPECT_EQ(info.mSubClassWord, 0x01000000u);
    EXPECT_EQ(info.mSubEquip[1], 0x04080004u);
    EXPECT_EQ(info.mLife, 900.0f) << "a continue starts with full life";
    EXPECT_EQ(info.mLifeMax, 900.0f);
    EXPECT_EQ(info.mEnergy, 1000.0f);
    // The 50 points of added energy were already merged into the stored energy, so restoring them
    // separately would count them twice.
    EXPECT_EQ(info.mAddEnergy, 0.0f);
    EXPECT_EQ(info.mAmmoA[0], 5u);
    EXPECT_EQ(info.mAmmoB[0], 6u);
    EXPECT_EQ(info.mSubAmmoA[1], 30u);
    EXPECT_EQ(info.mSubAmmoB[1], 120u);
    EXPECT_EQ(info.mSubLife, 1000.0f);
}

TEST(InfoGameSave, aRestartBringsTheMissionBackWithoutItsDataBoxes) {
    InfoGameFixture f;
    fillLiveRecord(f);
    f.info().storeForSave();
    sVelderMain& main = *f.mpMain;
    main.clearMissionFlags();
    main.mDataBoxFlag = 0x40;  // picked up after the checkpoint
    // Blanks the live work and changes the stage word, which separates what a restart reloads from
    // what it leaves alone.
    f.game().mSingleWork = {};
    aVelderGame::mMissionStageNo = 0x1234;
    f.info().restoreFromSave(1);
    EXPECT_EQ(main.mDataBoxFlag, 0u);
    // Stored as 0x80000107; the restart removes the top bit and keeps the rest of the word.
    EXPECT_EQ(main.mMissionEventFlag[7], 0x107u);
    EXPECT_EQ(main.mMissionEventFlag[3], 0x103u);
    EXPECT_EQ(main.mEnemySetFlag[2], 0x202u);
    EXPECT_EQ(readAt<u32>(f.game().mSaveData, cInfoGame::kDataBoxFlag), 0u);
    EXPECT_EQ(readAt<u32>(f.game().mSaveData, cInfoGame::kMissionEventFlag + 28), 0x107u)
        << "the saved mission word 7 loses the data-box event too";
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x1234u) << "a restart keeps the running mission-stage word";
    EXPECT_EQ(f.game().mSingleWork.mDamage, 55);
    EXPECT_EQ(f.game().mSingleWork.mDifficulty, 2u);
}

TEST(InfoGameSave, globalEventsComeBackFromTheGameDataAndACheckpointClearKeepsWordsOneAndTwo) {
    InfoGameFixture f;
    cInfoGame& game = f.game();
    for (u32 i = 0; i < 8; ++i)
        writeAt<u32>(game.mSaveData, cInfoGame::kGlobalEventFlag + 4 * i, 0x10 + i);
    // A differing live value proves that the restore overwrites the word instead of merging bits
    // into it.
    f.mpMain->mGlobalEventFlag[3] = 0xFFFF0000;
    game.restoreGlobalEvents();
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(f.mpMain->mGlobalEventFlag[i], 0x10 + i) << i;
    game.mSaveData[0] = 1;
    // Changed in live memory alone: clearing the checkpoint reloads this word as 0, while word 3
    // still reads 0x10 + 3 = 0x13.
    f.mpMain->mGlobalEventFlag[1] = 0xAA;
    game.clearCheckpoint();
    EXPECT_EQ(game.mSaveData[0], 0u);
    EXPECT_EQ(f.mpMain->mGlobalEventFlag[1], 0u) << "word 1 comes from the cleared block";
    EXPECT_EQ(f.mpMain->mGlobalEventFlag[3], 0x13u);
}

TEST(InfoGameSave, constructionAndResetWriteTheDefaultsOfBothBlocks) {
    cInfoGame game;
    EXPECT_EQ(game.mSingleWork.mDifficulty, 1u);
    EXPECT_EQ(game.mSingleWork.mDifficultyDetail, 6u);
    EXPECT_EQ(readAt<s32>(game.mSaveData, 1280), -1);
    EXPECT_EQ(readAt<s32>(game.mCommittedSaveData, 1280), -1);
    u8 row[12] = {};
    EXPECT_FALSE(cInfoGame::getUnlockRow(0, row)) << "the unlock table holds no rows";
    // Fills the block with 0xFF so that the zeros expected below must be written by the reset and
    // cannot be left over from construction.
    std::memset(game.mSaveData, 0xFF, sizeof(game.mSaveData));
    game.resetSaveData();
    EXPECT_EQ(game.mSaveData[1034], 7u);
    EXPECT_EQ(readAt<s32>(game.mSaveData, 1280), -1);
    EXPECT_EQ(readAt<u32>(game.mSaveData, 1288), 0u);
    EXPECT_EQ(readAt<u32>(game.mSaveData, 1292), 0u);
    // Default best times of the trial, one float per difficulty; they start high so that a real
    // time can beat them.
    for (u32 d = 0; d < 4; ++d)
        EXPECT_EQ(readAt<f32>(game.mSaveData, 3104 + 4 * d), 1078886.0f);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(game.mSaveData[1456 + i], 0u) << "no unlock bits";
    EXPECT_EQ(game.mSaveData[3000], 0u);
}

TEST(InfoGameSave, thePropertyPagesReadAndWriteTheWorkingSaveData) {
    cInfoGame game;
    ZePropertyList list;
    game.registerProperties(list);
    ZeProperty* netChar = list.find("NetCharNo");
    ASSERT_NE(netChar, nullptr);
    EXPECT_EQ(netChar->getInteger(), -1);
    netChar->setInteger(12);
    EXPECT_EQ(readAt<s32>(game.mSaveData, 1280), 12);
    // The last "ClearFlag" is mission 11's: element 3 is difficulty 3.
    ZeProperty* clear = list.find("ClearFlag");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->getCount(), 4u);
    // Mission records are 32 bytes from offset 512, with four u16 clear flags at +20. Mission 11,
    // difficulty 3 is therefore 512 + 352 + 20 + 6 = 890.
    writeAt<u16>(game.mSaveData, 512 + 32 * 11 + 20 + 6, 0x55);
    clear->setIndex(3);
    EXPECT_EQ(clear->getU16(), 0x55u);
    clear->setIndex(9);
    EXPECT_EQ(clear->getU16(), 0u) << "an index past the array reads nothing";
    ZeProperty* energy = list.find("TotalEnergy");
    ASSERT_NE(energy, nullptr);
    energy->setF32(2.5f);
    EXPECT_EQ(readAt<f32>(game.mSaveData, 512 + 32 * 11), 2.5f);
    // Missions 0 and 11 are the first and last of the twelve record pages, so both ends of the
    // range are covered.
    const char* captions[] = {"Game Difficulty", "Stage Data",    "Mission Data",
                              "Net Game Data",   "Net Char Data", "DataBox",
                              "MissionRecord",   "Mission 0",     "Mission 11"};
    for (const char* caption : captions)
        EXPECT_NE(list.findTyped(caption, ZeProperty::TypePageBegin), nullptr) << caption;
    const char* groups[] = {"dieCountPerson", "warPotentialPerson Delta", "warPotentialTeam Delta",
                            "lifePoint"};
    for (const char* group : groups)
        EXPECT_NE(list.findTyped(group, ZeProperty::TypeGroup), nullptr) << group;
    ZeProperty* team = list.find("mNetWork.warPotentialTeam");
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->getCount(), 4u);
    ZeProperty* difficulty = list.find("mSingleWork.mDifficulty");
    ASSERT_NE(difficulty, nullptr);
    EXPECT_EQ(difficulty->getU8(), 1u);
}

TEST(InfoGameRecords, clearingAMissionRecordsItAndWritesTheNextCheckpoint) {
    InfoGameFixture f;
    cInfoGame& game = f.game();
    game.mSingleWork.mDifficulty = 2;
    game.mSingleWork.mClearFlag = 0x10;
    game.mSingleWork.mMissionTimer = 300.0f;
    game.mSingleWork.mKillEmHm = 4;
    game.mSaveData[30] = 0x77;  // stale checkpoint byte
    f.mpMain->mGlobalEventFlag[2] = 0x22;
    aVelderGame::mMissionStageNo = 0x03412300;  // chapter 4, step 3
    game.onMissionClear();
    // Clearing on difficulty 2 also sets bit 0 for difficulties 0 and 1, but not for 3. The played
    // difficulty keeps its other bits as well, giving 0x10 | 1 = 0x11.
    for (u32 d = 0; d < 4; ++d)
        EXPECT_EQ(game.getClearFlag(4, d) & 1, d <= 2 ? 1 : 0) << "difficulty " << d;
    EXPECT_EQ(game.getClearFlag(4, 2), 0x11u);
    EXPECT_EQ(game.mSaveData[0], 1u);
    EXPECT_EQ(game.mSaveData[1], 2u);
    EXPECT_EQ(game.mSaveData[30], 0u);
    EXPECT_EQ(readAt<s32>(game.mSaveData, 352), 300);
    EXPECT_EQ(readAt<u32>(game.mSaveData, 64), 0u) << "outside the game area no chapter table gives the word";
    EXPECT_EQ(readAt<u32>(game.mSaveData, 364), 0x22u);
    EXPECT_EQ(readAt<s32>(game.mSaveData, 512 + 32 * 4 + 12), 4);
    EXPECT_EQ(readAt<f32>(game.mSaveData, 512 + 32 * 4 + 4), 300.0f);
    EXPECT_TRUE(game.hasAnyClear());
    EXPECT_FALSE(game.allMissionsCleared());
    EXPECT_EQ(game.mSaveData[1034], 7u);

    // Chapter 11 records but writes no checkpoint.
    aVelderGame::mMissionStageNo = 0x00B00000;
    game.onMissionClear();
    EXPECT_EQ(game.mSaveData[0], 0u);
    EXPECT_EQ(game.getClearFlag(11, 0) & 1, 1);
    // The total at 352 survives the checkpoint being cleared: 300 from chapter 4 plus 300 from
    // this clear, since the mission timer was not reset in between.
    EXPECT_EQ(readAt<s32>(game.mSaveData, 352), 600);

    // Every mission 1-11 cleared on some difficulty unlocks bit 0x8.
    for (u32 mission = 1; mission < 11; ++mission) {
        aVelderGame::mMissionStageNo = mission << 20;
        game.mSingleWork.mDifficulty = u8(mission % 4);
        game.onMissionClear();
    }
    EXPECT_TRUE(game.allMissionsCleared());
    EXPECT_EQ(game.mSaveData[1034] & 0x8, 0x8);
    EXPECT_EQ(f.info().getUnlockedDifficulty() & 0x8, 0x8);

    // Chapter 12 and above clears the checkpoint and stops.
    const u16 before = game.getClearFlag(1, 0);
    game.mSaveData[3] = 9;
    aVelderGame::mMissionStageNo = 0x00C00000;
    game.onMissionClear();
    EXPECT_EQ(game.mSaveData[3], 0u);
    EXPECT_EQ(game.getClearFlag(1, 0), before);
}

TEST(InfoGameRecords, theCheckpointContinuesAtTheFirstStepOfTheNextChaptersRow) {
    InfoGameFixture f;
    // The next chapter's stage word is looked up through the game area; without entering it,
    // offset 64 would stay 0 as in the previous case.
    ASSERT_TRUE(enterGameArea(f.areas()));
    cInfoGame& game = f.game();
    const struct {
        u32 mWord;
        u32 mCheckpoint;
    } cases[] = {{0x03412300, kStorySteps[17].mWord}, {0x00A00000, kStorySteps[46].mWord}};
    for (const auto& c : cases) {
        aVelderGame::mMissionStageNo = c.mWord;
        game.onMissionClear();
        EXPECT_EQ(game.mSaveData[0], 1u) << std::hex << c.mWord;
        EXPECT_EQ(readAt<u32>(game.mSaveData, 64), c.mCheckpoint) << std::hex << c.mWord;
    }
}

TEST(InfoGameRecords, outsideTheSingleGameTheCheckpointComesFromTheStoragesCopy) {
    InfoGameFixture f;
    cInfoGame& game = f.game();
    auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
    ASSERT_NE(storage, nullptr);
    u8* copy = storage->getSaveBlock() + sVelderStorage::kGameOffset;
    copy[0] = 1;
    copy[64] = 0x42;
    // Offset 511 is the last byte of the checkpoint part, directly before the mission records at
    // 512, so this checks that the copy reaches its end.
    copy[511] = 0x99;
    f.areas().mGameMode = 1;
    aVelderGame::mMissionStageNo = 0x00200000;
    game.mSingleWork.mClearFlag = 1;
    game.onMissionClear();
    EXPECT_EQ(game.mSaveData[64], 0x42u);
    EXPECT_EQ(game.mSaveData[511], 0x99u);
    EXPECT_EQ(game.getClearFlag(2, 1), 1u) << "the record is still kept";
    EXPECT_EQ(readAt<s32>(game.mSaveData, 352), 0);
}

TEST(InfoGameRecords, totalsAreCappedInEveryGameMode) {
    struct Case {
        s32 mode;
        u32 timerOffset;
        u32 killOffset;  // the creature kills
    };
    // Score attack blocks are indexed by mission * 4 + difficulty, here 5 * 4 + 1 = 21.
    const u32 scoreBlock = cInfoGame::kScoreAttackOffset + cInfoGame::kScoreAttackSize * (5 * 4 + 1);
    const Case cases[] = {
        {0, 512 + 32 * 5 + 4, 512 + 32 * 5 + 8},
        {2, 3120, 3124},
        {3, scoreBlock, scoreBlock + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        InfoGameFixture f;
        cInfoGame& game = f.game();
        f.areas().mGameMode = c.mode;
        // Both totals start just under their caps, so one result pushes them over: 999999990 + 20
        // would be 1000000010 and is held at 999999999.
        writeAt<f32>(game.mSaveData, c.timerOffset, 1078916000.0f);
        writeAt<s32>(game.mSaveData, c.killOffset, 999999990);
        game.mSingleWork.mMissionTimer = 10000.0f;
        game.mSingleWork.mKillEmGh = 20;
        game.mSingleWork.mKillEmHm = 3;
        game.addMissionResult(5, 1);
        // Floats of this size are 128 apart, so the literal is really 1078916352. The exact
        // comparison works because the stored value is rounded in the same way.
        EXPECT_EQ(readAt<f32>(game.mSaveData, c.timerOffset), 1078916374.0f);
        EXPECT_EQ(readAt<s32>(game.mSaveData, c.killOffset), 999999999);
        EXPECT_EQ(readAt<s32>(game.mSaveData, c.killOffset + 4), 3);
    }
}

TEST(InfoGameRecords, scoreAttackKeepsTheBestScoreAndChainAndMarksTheClearUnlessTheMissionMarkIsSet) {
    InfoGameFixture f;
    cInfoGame& game = f.game();
    f.areas().mGameMode = 3;
    const u32 block = cInfoGame::kScoreAttackOffset + cInfoGame::kScoreAttackSize * (2 * 4 + 3);
    game.mSingleWork.mClearFlag = 0x21;
    game.mChain.mTotal = 5000;
    game.mChain.mBest = 1500;
    game.addMissionResult(2, 3);
    EXPECT_EQ(game.getClearFlag(2, 3), 0x20u) << "the record takes the flag without bit 0";
    EXPECT_EQ(readAt<u16>(game.mSaveData, block + 16), 0x21u);
    EXPECT_EQ(readAt<s32>(game.mSaveData, block + 20), 5000);
    // The best chain of 1500 is capped at 1000 when stored.
    EXPECT_EQ(readAt<u16>(game.mSaveData, block + 24), 1000u);
    // A lower total than the stored 5000, which must leave the best score alone.
    game.mChain.mTotal = 10;
    game.mSingleWork.mClearFlag = 0x40;
    game.mMissionMark = 1;
    // Empties the flag field so that the 0x21 from the first call cannot affect the second check.
    // With the mission mark set, 0x40 is then stored without bit 0.
    writeAt<u16>(game.mSaveData, block + 16, 0);
    game.addMissionResult(2, 3);
    EXPECT_EQ(readAt<u16>(game.mSaveData, block + 16), 0x40u);
    EXPECT_EQ(readAt<s32>(game.mSaveData, block + 20), 5000);
}

TEST(InfoGameRecords, theTrialsBestTimeFallsOnlyWithAFinalCompletedOnItsDifficulty) {
    // The completion bits take 1 (first final) or 16 (second final) shifted by the difficulty.
    const struct {
        // Selects the accepted bits: for difficulty 2 they are 1 << 2 = 0x04 and 16 << 2 = 0x40,
        // so 0x01 leaves the best time at 80.
        u32 difficulty;
        u16 complete;
        f32 expected;
    } cases[] = {
        {0, 0x01, 50.0f}, {0, 0x10, 50.0f}, {0, 0x02, 80.0f}, {2, 0x04, 50.0f},
        {2, 0x40, 50.0f}, {2, 0x01, 80.0f}, {3, 0x80, 50.0f}, {3, 0x00, 80.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " bits " << c.complete);
        cInfoGame game;
        // Trial bests are three arrays of four entries: scores at 3072, energies at 3088 and times
        // at 3104.
        game.writeSave<f32>(3104 + 4 * c.difficulty, 80.0f);
        game.writeSave<s32>(3072 + 4 * c.difficulty, 40);
        game.writeSave<s32>(3088 + 4 * c.difficulty, 20);
        game.mTrialWork.mComplete = c.complete;
        game.mTrialWork.mTime = 50.0f;
        game.mTrialWork.mEnergy = 33.9f;
        game.mTrialWork.mTotalScore = 30;
        game.mSingleWork.mClearFlag = 0xFF;  // the single game's flag plays no part
        game.mSingleWork.mMissionTimer = 10.0f;
        game.updateBests(c.difficulty);
        EXPECT_EQ(game.readSave<f32>(3104 + 4 * c.difficulty), c.expected);
        EXPECT_EQ(game.readSave<s32>(3072 + 4 * c.difficulty), 40) << "the higher score stays";
        EXPECT_EQ(game.readSave<s32>(3088 + 4 * c.difficulty), 33) << "the energy's whole part";
    }
    cInfoGame game;
    game.mTrialWork.mTotalScore = 1234567;
    game.updateBests(3);
    EXPECT_EQ(game.readSave<s32>(3072 + 12), 1234567);
}

TEST(InfoGameRecords, aPlayersBlockOutsideItsRangesReadsNoTableOutOfBounds) {
    InfoGameFixture f;
    cInfoGame& game = f.game();
    u8* block = game.mCommittedSaveData;
    // Past the four difficulties; getDifficultyIndex falls back to 1, which also decides the
    // damage scale and the attack window checked below.
    block[1] = 9;  // difficulty
    // Sets every bit of the clear flag; the continue drops bit 0, leaving 0xFFFE, which is
    // compared as a signed 16-bit value.
    std::memset(block + 388, 0xFF, 2);
    writeAt<u32>(block, 64, 0xFFF00000);  // mode 3, step 63, chapter 15
    writeAt<u32>(block, 68, 0x7F7F0000);  // a class without a registered class
    f.info().restoreFromSave(0);
    EXPECT_EQ(game.getDifficultyIndex(), 1u);
    EXPECT_EQ(game.scaleDamage(100), 100);
    EXPECT_TRUE(game.requestAttack(0));
    EXPECT_EQ(game.mAttackTimer[0], 90.0f) << "the window of difficulty 1";
    // Difficulty 9 is passed directly here, so these two calls depend on the methods' own handling
    // of the index and not on getDifficultyIndex.
    game.updateBests(9);
    game.addMissionResult(1, 9);
    EXPECT_EQ(game.mSingleWork.mClearFlag, s16(0xFFFE));
    // Covers the records of missions 0 to 11, bytes 512 to 895, so they hold extreme values when
    // the mission clear runs.
    std::memset(game.mSaveData + 512, 0xFF, 32 * 12);
    game.onMissionClear();  // chapter 15: the checkpoint is cleared and nothing recorded
    EXPECT_EQ(game.mSaveData[1], 0u);
    EXPECT_EQ(game.getClearFlag(15, 0), 0u) << "no record past mission 11";
    aVelderGame::mMissionStageNo = 0x3F300000;  // step 63 of chapter 3
    game.onMissionClear();
    EXPECT_EQ(game.mSaveData[0], 1u);
    EXPECT_EQ(readAt<u32>(game.mSaveData, 64), 0u) << "outside the game area no chapter table gives the word";
    // The unregistered class word is kept as stored and not replaced by a default.
    EXPECT_EQ(f.slot(0).mInfo.mClassWord, 0x7F7F0000u);
}
