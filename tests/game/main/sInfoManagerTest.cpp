/*
 * Checks the sInfoManager singleton: options, save images, unlocks, score tables, match values,
 * the region lookup and its part in the main object's frame. Setters write the live records, and
 * option changes also raise a bit in mConfigChange. storeForSave copies the live records to their
 * saved images, and restoreFromSave brings the game data back. The manager needs a living sUnit,
 * because it puts three screens on one of its lines, so tests build the unit manager first or use
 * a whole VelderTestMain.
 */
#include "sInfoManager.h"
#include "FwLive.h"
#include "VelderTestMain.h"
#include "aVelderGame.h"
#include "sMouse.h"
#include "sNetRuleMediator.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderPad.h"
#include "uIdAlert00.h"
#include "uIdExposition00.h"
#include "uIdNowLoading00.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

/// A game info over its own unit manager.
struct InfoFixture {
    // Members are initialised in declaration order, so the units exist before the info's
    // constructor puts its screens on them.
    sUnit* mpUnits = new sUnit;
    sInfoManager* mpInfo = new sInfoManager;
    ~InfoFixture() {
        // The info goes first: its destructor still writes a kill request into the live screens,
        // which the units hold until they are deleted.
        delete mpInfo;
        delete mpUnits;
    }
};

}  // namespace

TEST(InfoManager, startsWithEveryOptionChangedNoSelectionsAndItsScreensOnLine26) {
    InfoFixture fixture;
    const sInfoManager& info = *fixture.mpInfo;
    EXPECT_EQ(sInfoManager::spInstance, &info);
    EXPECT_TRUE(info.isMultiThread());
    // 0x1FFE is bits 1 to 12, one for each option group. Bit 0 stays clear because it is the
    // settings screens' save mark, not a change bit.
    EXPECT_EQ(info.mConfigChange, 0x1FFEu);
    for (s32 selection : info.mSelection)
        EXPECT_EQ(selection, -1);
    // ~0u stands for no exposition, as it does after clearExposition().
    EXPECT_EQ(info.mExposition.kind, ~0u);
    EXPECT_EQ(info.getKeptMouseSpeed(), -1);
    EXPECT_EQ(info.mCurveSelect, 0);
    EXPECT_FALSE(info.isQuitRequest());
    EXPECT_EQ(info.mConfig.mTmpData.mBrightness, 50u);
    EXPECT_EQ(info.mConfig.mTmpData.mCamSpeed, 19u);
    // The cast to cUnit matters for the comparison below, since the line hands out base pointers.
    // The order is the order on the line: now loading, exposition, alert.
    const cUnit* screens[] = {static_cast<const cUnit*>(info.mpNowLoading),
                              static_cast<const cUnit*>(info.mpExposition),
                              static_cast<const cUnit*>(info.mpAlert00)};
    const sUnit::MoveLine& line = fixture.mpUnits->getLine(sInfoManager::kScreenLine);
    ASSERT_EQ(line.getUnitNum(), 3u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(line.getUnit(i), screens[i]);
    EXPECT_EQ(line.getUnit(0)->getClassInfo(), &uIdNowLoading00::sClassRecord);
}

TEST(InfoManager, screensDeletedByTheUnitsAreMarkedGoneAndLiveOnesAreKilledAtTheEnd) {
    auto* units = new sUnit;
    auto* info = new sInfoManager;
    uIdAlert00* alert = info->mpAlert00;
    uIdExposition00* exposition = info->mpExposition;
    EXPECT_TRUE(exposition->isFix());
    // The unit manager deletes the alert screen.
    alert->setState(cUnit::StateNone);
    units->removeUnit(alert);
    // Deleting a screen raises its "gone" flag in the info, so the info's destructor can tell a
    // freed screen from one that it still has to kill.
    delete alert;
    EXPECT_TRUE(info->mIsAlertGone);
    EXPECT_FALSE(info->mIsExpositionGone);
    delete info;
    // The screen can still be read after the info is deleted, because it was only asked to die.
    // Its memory belongs to the units until they go.
    EXPECT_EQ(exposition->getState(), u32(cUnit::StateKillRequested));
    EXPECT_FALSE(exposition->isFix());
    delete units;
}

TEST(InfoManager, requestsSetExactlyTheirFields) {
    InfoFixture fixture;
    sInfoManager& info = *fixture.mpInfo;
    info.setExposition(7, true, false);
    EXPECT_EQ(info.mExposition.kind, 7u);
    EXPECT_TRUE(info.mExposition.dispFlag);
    EXPECT_FALSE(info.mExposition.isFromPda);
    info.clearExposition();
    EXPECT_EQ(info.mExposition.kind, ~0u);
    EXPECT_FALSE(info.mExposition.dispFlag);

    // Type 0 is a valid request that closes the dialog, so it returns 1 and raises the change
    // request like any other type.
    EXPECT_EQ(info.requestAlert(0, true), 1);
    EXPECT_EQ(info.mType, 0);  // closes the dialog
    EXPECT_TRUE(info.mAlertData.mIsYes);
    EXPECT_TRUE(info.mAlertData.mTypeChangeReq);
    EXPECT_EQ(info.mAlertResult, 0);
    EXPECT_EQ(info.mAlertState, 1);

    EXPECT_EQ(info.requestNotice(4), 1);
    EXPECT_TRUE(info.mNoticeReq);
    EXPECT_EQ(info.mNoticeKind, 4);
    EXPECT_EQ(info.mNoticeState, 1);

    // Cleared first, so that the next check sees only the bit raised by the setter under test.
    info.mConfigChange = 0;
    info.setLimitBreakCancel(1);
    EXPECT_EQ(info.mConfigChange, 0x1000u);
    EXPECT_EQ(info.mConfig.mTmpData.mIsLimitBreakCancel, 1u);
    info.mConfigChange = 0;
    info.mConfig.mTmpData.mBgmVolume = 3;
    // A reset marks all twelve option groups as changed, even those that already had their
    // default. It also undoes the limit break cancel set above.
    info.resetOptions(0);
    EXPECT_EQ(info.mConfigChange, 0x1FFEu);
    EXPECT_EQ(info.mConfig.mTmpData.mBgmVolume, 75u);
    EXPECT_EQ(info.mConfig.mTmpData.mIsLimitBreakCancel, 0u);
}

TEST(InfoManager, optionKeyTablesAreThePadSystemsAssignmentsAndGoBackToIt) {
    // The readings are copied out so that the main object is already deleted when the expectations
    // run. unused starts at 1, so a read that never happened would fail the check for 0.
    struct Reading {
        u32 key[4] = {};
        u32 unused = 1;
        u32 assigned[2] = {};
    } r;
    {
        // The main object has to come before the config: it makes the pad system from which the
        // config takes its key tables.
        auto* main = new VelderTestMain;
        sVelderPad& pad = *sVelderPad::spVelderInstance;
        cInfoConfig config;
        const cInfoConfig::Options& options = config.mTmpData;
        // Table A lists the entries 0, 1, 2, 3, 4, 10, 9, 8, 11, 14, 36, 5, 6, 34, ...; table B 7, 23, ...
        r.key[0] = options.mKeyA[0][0];   // set 1, KeyFront
        // A column is a position in the list above, not a key number. Column 11 holds entry 5,
        // column 13 holds entry 34 and column 10 holds entry 36.
        r.key[1] = options.mKeyA[0][11];  // set 1, KeyWeaponRight
        r.key[2] = options.mKeyA[1][13];  // set 2, KeyAtkR
        r.key[3] = options.mKeyA[2][10];  // set 3, KeyGhSpecial
        // Columns 22 and 23 lie behind the assigned entries and have to read 0.
        r.unused = options.mKeyA[0][22] | options.mKeyA[2][23];
        config.mTmpData.mKeyA[0][0] = 'I';
        // The first index is the set number less one, so row 1 is set 2. Column 0 of table B is
        // entry 7, read back below as KeyView.
        config.mTmpData.mKeyB[1][0] = 'J';
        // Until this call the new keys are only in the config; it writes them to the pad system.
        config.applyKeyConfig();
        r.assigned[0] = pad.getKeyAssign(1, sVelderPad::KeyFront);
        r.assigned[1] = pad.getKeyAssign(2, sVelderPad::KeyView);
        delete main;
    }
    EXPECT_EQ(r.key[0], u32('W'));
    EXPECT_EQ(r.key[1], 182u);
    EXPECT_EQ(r.key[2], 181u);
    EXPECT_EQ(r.key[3], u32('Q'));
    EXPECT_EQ(r.unused, 0u);
    EXPECT_EQ(r.assigned[0], u32('I'));
    EXPECT_EQ(r.assigned[1], u32('J'));
}

TEST(InfoManager, saveImagesMatchTheLiveRecordsAndARestoreBringsTheSavedDataBack) {
    InfoFixture fixture;
    sInfoManager& info = *fixture.mpInfo;
    info.mConfig.mTmpData.mSeVolume = 33;
    info.mConfig.mTmpData.mKeyA[2][5] = 0x1234;
    info.mGame.mSaveData[100] = 0x5A;
    info.mGame.mSaveData[3327] = 0xA5;
    info.storeForSave();
    EXPECT_EQ(info.mGame.mSaveMark, 1u);
    EXPECT_EQ(std::memcmp(info.mGame.mCommittedSaveData, info.mGame.mSaveData, cInfoGame::kSaveDataSize), 0);
    EXPECT_EQ(std::memcmp(&info.mConfig.mSaveData, &info.mConfig.mTmpData, sizeof(cInfoConfig::Options)), 0);

    // Spoils the live byte only. The 0x5A that comes back can therefore come only from the
    // committed copy.
    info.mGame.mSaveData[100] = 0;
    info.restoreFromSave(1);
    EXPECT_EQ(info.mGame.mSaveData[100], 0x5A);

    info.storeNewGame();
    EXPECT_EQ(info.mConfig.mTmpData.mSeVolume, 50u);
    EXPECT_EQ(info.mGame.mSaveData[100], 0u);
    EXPECT_EQ(info.mGame.mSaveData[1034], 7u);
    s32 netChar = 0;
    // The block is a plain byte array, so values are copied out instead of being read through a
    // cast pointer, which could break alignment and aliasing rules.
    std::memcpy(&netChar, &info.mGame.mSaveData[1280], sizeof(netChar));
    EXPECT_EQ(netChar, -1);
    f32 bestTime = 0.0f;
    std::memcpy(&bestTime, &info.mGame.mSaveData[3104 + 12], sizeof(bestTime));
    EXPECT_EQ(bestTime, 1078886.0f);
    // A new game also renews both saved images, so the saved data of the old game is gone at once,
    // without a further storeForSave().
    EXPECT_EQ(std::memcmp(info.mGame.mCommittedSaveData, info.mGame.mSaveData, cInfoGame::kSaveDataSize), 0);
    EXPECT_EQ(std::memcmp(&info.mConfig.mSaveData, &info.mConfig.mTmpData, sizeof(cInfoConfig::Options)), 0);
}

TEST(InfoManager, theFlowsWordsRaiseTheirChangeBitAndTheSavedValuesComeFromTheBlocks) {
    InfoFixture fixture;
    sInfoManager& info = *fixture.mpInfo;
    info.mConfigChange = 0;
    info.setView(1);
    EXPECT_EQ(info.getView(), 1u);
    // setView and setInMission raise 0x200, the same bit as setBrightness, so the bit alone does
    // not tell which of them changed.
    EXPECT_EQ(info.mConfigChange, 0x200u);
    info.mConfigChange = 0;
    info.setInMission(1);
    EXPECT_EQ(info.getInMission(), 1u);
    EXPECT_EQ(info.mConfigChange, 0x200u);
    info.setOptionsChanged(true);
    EXPECT_TRUE(info.isOptionsChanged());
    EXPECT_EQ(info.mConfigChange, 0x201u) << "the settings screens' save mark beside the change bits";
    // Withdrawing the save mark clears bit 0 only, and the 0x200 raised before stays.
    info.setOptionsChanged(false);
    EXPECT_FALSE(info.isOptionsChanged());
    EXPECT_EQ(info.mConfigChange, 0x200u);
    info.setContinuePos(ZeVector3(1.0f, 2.0f, 3.0f));
    info.setContinueAngle(ZeVector3(0.0f, 1.5f, 0.0f));
    EXPECT_EQ(info.getContinuePos().z, 3.0f);
    EXPECT_EQ(info.getContinueAngle().y, 1.5f);
    EXPECT_EQ(info.getUnlockedDifficulty(), 7u) << "bits 0-2 from the start";
    // The getSaved functions read the committed block and not the live one, so the test writes
    // there directly: byte 1 for the difficulty, bytes 64 to 67 for the story word.
    info.mGame.mCommittedSaveData[1] = 3;
    const u32 storyWord = 0x00512300;
    std::memcpy(&info.mGame.mCommittedSaveData[64], &storyWord, sizeof(storyWord));
    EXPECT_EQ(info.getSavedDifficulty(), 3u);
    EXPECT_EQ(info.getSavedStoryWord(), storyWord);
    info.setSaveExists(1);
    EXPECT_EQ(info.isSaveExists(), 1u);
}

TEST(InfoManager, theFrameStepsRunTheCountersTheAttackGateAndTheChain) {
    InfoFixture fixture;
    sInfoManager& info = *fixture.mpInfo;
    cInfoGame& game = info.mGame;
    game.mSingleWork.mThinkSearchCnt = 3;
    game.mSingleWork.mAttackerCnt[1] = 4;
    game.mAttackCoolTimer[0] = 2.0f;
    // One preStep clears the per-frame counters and takes 1.0 off the cool-down. As 1.0 of the 2.0
    // remains, the attack gate stays shut.
    info.preStep();
    EXPECT_EQ(game.mSingleWork.mThinkSearchCnt, 0);
    EXPECT_EQ(game.mSingleWork.mAttackerCnt[1], 0);
    EXPECT_EQ(game.mIsAttackEnable[0], 0u) << "the cool-down runs";
    EXPECT_EQ(game.mAttackCoolTimer[0], 1.0f);
    game.mChain.mCount = 2;
    // Half a step is left. The first move uses it up but keeps the chain, and only the second move
    // finds the timer run out and clears the count.
    game.mChain.mTimer = 0.5f;
    info.move();
    EXPECT_EQ(game.mChain.mCount, 2u);
    info.move();
    EXPECT_EQ(game.mChain.mCount, 0u);
    game.mDataBoxCount = 1;
    info.postStep();
    EXPECT_EQ(game.mIsDataBoxEventDone, 0u) << "no data-box event outside the game area";
}

TEST(InfoManager, basePointsAndTheThreeMultiplierTables) {
    // The results follow 750 + 4 x value: 10 gives 790 and 100 gives 1150. For -200 the sum is
    // -50, which as an unsigned number lies far above 1150 and so ends at 1150 too.
    EXPECT_EQ(sInfoManager::calcBasePoint(100), 1150u);
    EXPECT_EQ(sInfoManager::calcBasePoint(10), 790u);
    EXPECT_EQ(sInfoManager::calcBasePoint(0), 750u);
    // A negative result compares as a large unsigned value.
    EXPECT_EQ(sInfoManager::calcBasePoint(-200), 1150u);

    struct Row {
        f32 kind1;
        f32 kind2;
        std::initializer_list<u32> numbers;
    };
    // Each row lists numbers that share a pair of factors. The last row holds numbers beside the
    // listed ones, such as 47 before 48 and 131 between 130 and 132, which fall back to 1.0.
    const Row rows[] = {
        {3.0f, 0.8f, {0, 3, 19, 51, 80, 83}},
        {2.4f, 0.6f, {1, 4, 48, 49, 50, 52, 55, 81, 84, 128, 129, 130, 132}},
        {1.2f, 0.4f, {2}},
        {1.2f, 0.2f, {224, 226}},
        {2.0f, 0.4f, {5, 6, 22, 32, 85, 86, 102}},
        {8.0f, 10.0f, {7, 8}},
        {10.0f, 10.0f, {64, 65, 66}},
        {1.0f, 1.0f, {9, 47, 53, 131, 225, 255}},
    };
    for (const Row& row : rows) {
        for (u32 number : row.numbers) {
            SCOPED_TRACE(number);
            // Only bits 16-23 count.
            const u32 value = (number << 16) | 0xFF00FFFFu;
            EXPECT_EQ(sInfoManager::getPointMultiplier1(value), row.kind1);
            EXPECT_EQ(sInfoManager::getPointMultiplier2(value), row.kind2);
        }
    }
    // The third table groups the numbers differently: 22 has 5.5 here but 2.0 and 0.4 in the other
    // two, and 1 has no entry and gives 1.0.
    const struct {
        u32 number;
        f32 kind3;
    } kind3[] = {{0, 3.0f}, {9, 3.5f}, {17, 4.5f}, {21, 6.5f}, {22, 5.5f}, {1, 1.0f}, {255, 1.0f}};
    for (const auto& c : kind3)
        EXPECT_EQ(sInfoManager::getPointMultiplier3(c.number << 16), c.kind3) << c.number;
}

TEST(InfoManager, unlocksWarPotentialAndCountersWithOutOfRangeArgumentsRefused) {
    InfoFixture fixture;
    sInfoManager& info = *fixture.mpInfo;
    struct Case {
        u32 table;
        u32 index;
        u32 bit;
        bool stored;
    };
    // Table 1 has indices 0 to 11 and table 2 has 0 to 10, each with bits 0 to 3. Each refused
    // case is one step past a bound.
    const Case cases[] = {{1, 0, 0, true},  {1, 11, 3, true},  {1, 12, 0, false}, {1, 3, 4, false},
                          {2, 10, 2, true}, {2, 11, 0, false}, {2, 0, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " " << c.index << " " << c.bit);
        if (c.table == 1) {
            info.setUnlock1(c.index, c.bit);
            EXPECT_EQ(info.testUnlock1(c.index, c.bit), c.stored);
        } else {
            info.setUnlock2(c.index, c.bit);
            EXPECT_EQ(info.testUnlock2(c.index, c.bit), c.stored);
            info.clearUnlock2(c.index, c.bit);
            EXPECT_FALSE(info.testUnlock2(c.index, c.bit));
        }
    }
    // Comparing the whole table shows that the refused calls touched no other byte. Bit 0 of index
    // 0 is 0x1 and bit 3 of index 11 is 0x8.
    u8 unlock1[cInfoGame::kUnlock1Num] = {};
    unlock1[0] = 0x1;
    unlock1[11] = 0x8;
    EXPECT_EQ(std::memcmp(info.mGame.mUnlock1, unlock1, sizeof(unlock1)), 0);

    sNetRuleMediator rules;
    // The fox team number picks the slot that is read, here 2. A goal of 5099 gives a limit of 50
    // and not 51, so the part below a hundred is dropped.
    rules.mSessionRule.foxTeam = 2;
    rules.mFoxGoal = 5099.0f;  // limit 50
    info.mGame.mNetWork.warPotentialTeam[2] = 80;
    EXPECT_EQ(info.getTeamWarPotential(), 50);
    info.mGame.mNetWork.warPotentialTeam[2] = -3;
    EXPECT_EQ(info.getTeamWarPotential(), 0);
    info.mGame.mNetWork.warPotentialTeam[2] = 12;
    EXPECT_EQ(info.getTeamWarPotential(), 12);

    for (u32 i = 0; i < cInfoGame::kMissionCounterNum; ++i)
        info.mGame.mMissionCounter[i] = s32(i + 1);
    // The loop stores 1, 2, 3 and so on, and 66 = 1 + ... + 11 means that all eleven counters are
    // summed.
    EXPECT_EQ(info.getMissionCounterSum(), 66);

    info.setKillContinuous(15, 9);
    info.setKillContinuous(16, 9);
    EXPECT_EQ(info.mGame.mNetWork.killContinuous[15], 9);

    // Kills count in single play; an online mission only marks one.
    info.addKill();
    info.addKill();
    EXPECT_EQ(info.mKillNum, 2u);
    EXPECT_EQ(info.mIsOnlineKill, 0);
    // Bit 30 of the stage word makes the mission an online one. The word is static and outlives
    // the fixture, so it is set back to 0 right after the call.
    aVelderGame::mMissionStageNo = 1u << 30;
    info.addKill();
    aVelderGame::mMissionStageNo = 0;
    EXPECT_EQ(info.mKillNum, 2u);
    EXPECT_EQ(info.mIsOnlineKill, 1);
}

TEST(InfoManager, matchValuesFromTheHostAreClampedAndStayInsideTheirTables) {
    InfoFixture fixture;
    sInfoManager& info = *fixture.mpInfo;
    cInfoGame::NetWork& net = info.mGame.mNetWork;
    // The values lie just past the caps: 160001 is stored as 160000, and 100 and 250 are both
    // stored as 99. The calls with team 4 and player 16 probe the index above the last slots
    // filled here.
    info.setTeamWarPotential(3, 160001);
    info.setTeamWarPotential(4, 5);
    info.setTeamKfpCount(1, 100);
    info.setTeamKfpCount(4, 5);
    info.setPlayerKfpCount(15, 250);
    info.setPlayerKfpCount(16, 5);
    info.setPlayerKeepTime(2, 899.5f);
    info.setPlayerKeepTime(16, 1.0f);
    info.setPlayerCarryCount(7, 3);
    info.setPlayerCarryCount(16, 3);
    info.setMissionTimer(1200.0f);
    EXPECT_EQ(net.warPotentialTeam[3], 160000);
    EXPECT_EQ(net.kfpCountTeam[1], 99);
    EXPECT_EQ(net.kfpCountPersonal[15], 99);
    EXPECT_FLOAT_EQ(net.GHEggKeepTime[2], 899.5f);
    EXPECT_EQ(net.GHEggCarryNumPerson[7], 3);
    EXPECT_FLOAT_EQ(info.mGame.mSingleWork.mMissionTimer, 1200.0f);
}

TEST(InfoManager, countryIndexFollowsTheProfileRegionAndTheMachinesLocation) {
    struct Case {
        const char* name;
        bool hasSetting;
        u32 type;  // top four bits of the setting id
        s32 value;
        const char* location;
        s32 expected;
    };
    // 63 is the answer for no country. Codes 103 and 56 count only if the machine's location
    // agrees, while 6 and 109 need no location. Types 1, 2 and 3 are read as numbers, and type 4
    // is text and gives 63 even with a listed value.
    const Case cases[] = {
        {"no setting", false, 1, 0, "US", 63},
        {"United States located in Canada", true, 1, 103, "CA", 63},
        {"United States located there", true, 1, 103, "US", 26},
        {"United States with no location", true, 1, 103, "", 63},
        {"Korea located there", true, 2, 56, "KR", 14},
        {"Korea located elsewhere", true, 2, 56, "JP", 63},
        {"first code", true, 1, 6, "", 0},
        {"double value", true, 3, 109, "", 62},
        {"text setting", true, 4, 6, "", 63},
        {"code not listed", true, 1, 7, "", 63},
    };
    sStorage storage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FwLiveProfileStore& store = fwLiveProfileStore();
        store = {};
        store.mCount = c.hasSetting ? 1 : 0;
        FwLiveProfileSetting& setting = store.mSettings[0];
        setting.mSource = 1;
        // The top four bits of the setting's own id are replaced by the type under test, and the
        // lower 28 bits keep it recognisable as the region setting.
        setting.mSettingId = (c.type << 28) | (sInfoManager::kRegionSetting & 0x0FFFFFFF);
        // The extra 0.75 shows that the fraction is cut and not rounded: 109.75 has to be looked
        // up as 109.
        if (c.type == 3)
            setting.mDouble = f64(c.value) + 0.75;
        else
            setting.mInt32 = c.value;
        std::strcpy(storage.mGeoIso, c.location);
        // The info is built anew after the store and the location are set, so no case can see an
        // answer kept from the one before.
        InfoFixture fixture;
        EXPECT_EQ(fixture.mpInfo->getCountryIndex(), c.expected);
    }
    // The profile store is shared by the whole process, so it is emptied for the tests that
    // follow.
    fwLiveProfileStore() = {};
}

TEST(InfoManager, theMainObjectsQuitGoesThroughTheGameInfoAndTheKeptMouseSpeedIsWrittenBack) {
    struct Reading {
        bool request = false;
        u32 exitCount = 0;
        f32 speed = 0.0f;
        bool limitBreakCancel = false;
        u32 change = 0;
    } r;
    {
        auto* main = new VelderTestMain;
        sInfoManager* info = main->getInfoManager();
        // The kept speed starts at -1, which means none. Once it is set, running the main object's
        // frames writes it to the mouse as its base speed.
        info->setKeptMouseSpeed(3);
        main->onCloseRequest();
        r.request = info->isQuitRequest();
        main->frame(1.0);
        // The second frame shows that one close request counts as one exit: the count has to be 1,
        // not 2.
        main->frame(1.0);
        r.exitCount = main->getExitCount();
        r.speed = sMouse::spInstance->getBaseSpeed();
        delete main;
    }
    {
        // The limit break sets the options' cancel.
        auto* main = new VelderTestMain;
        sInfoManager* info = main->getInfoManager();
        main->frame(1.0);
        // Cleared after the first frame, so that the start-up bits do not hide what the limit
        // break raises.
        info->mConfigChange = 0;
        // 125 frames of 2.5 add up to 312.5, which is long enough for the limit break to be
        // reached.
        for (u32 i = 0; i < 125; ++i)
            main->frame(2.5);
        r.limitBreakCancel = info->mConfig.mTmpData.mIsLimitBreakCancel != 0;
        r.change = info->mConfigChange;
        delete main;
    }
    EXPECT_TRUE(r.request);
    EXPECT_EQ(r.exitCount, 1u);
    EXPECT_EQ(r.speed, 3.0f);
    EXPECT_TRUE(r.limitBreakCancel);
    EXPECT_EQ(r.change, 0x1000u);
}

TEST(InfoManager, theBrightnessModeMarksTheBrightnessAndTheGlobalEventsClearOnlyTheirFreeHighBits) {
    auto main = std::make_unique<VelderTestMain>();
    sInfoManager* info = main->getInfoManager();
    info->mConfigChange = 0;
    info->setBrightnessMode(1);
    EXPECT_EQ(info->mCurveSelect, 1);
    EXPECT_EQ(info->mConfigChange, sInfoManager::kChangeBrightness);

    main->mGlobalEventFlag[1] = 0xFFFFFFFFu;
    main->mGlobalEventFlag[2] = 0x80400001u;  // bit 31 and bit 22 are kept by word 2
    info->clearGlobalEvents();
    // Only bits 23 to 30 were cleared: 0xFFFFFFFF without 0x7F800000 is 0x807FFFFF. Word 2 has
    // none of these bits set and so comes through unchanged.
    EXPECT_EQ(main->mGlobalEventFlag[1], 0x807FFFFFu);
    EXPECT_EQ(main->mGlobalEventFlag[2], 0x80400001u);
}

TEST(InfoManager, eachOptionSetterStoresItsFieldAndRaisesOnlyItsChangeBit) {
    InfoFixture fixture;
    sInfoManager& info = *fixture.mpInfo;
    using O = cInfoConfig::Options;
    // The lambdas capture nothing, so they convert to plain function pointers and the whole check
    // fits in a table.
    struct Case {
        void (*set)(sInfoManager&);
        u32 bit;
        u32 (*read)(const O&);
        u32 expected;
    };
    // The change bits climb by one shift a row, from 0x2 to 0x400. Camera reverse is given 3 to
    // show that its value is stored as it is and not reduced to 0 or 1.
    const Case cases[] = {
        {[](sInfoManager& i) { i.setCamReverse(3); }, 0x2, [](const O& o) { return u32(o.mIsCamReverse); },
         3},
        {[](sInfoManager& i) { i.setCamSpeed(23); }, 0x4, [](const O& o) { return o.mCamSpeed; }, 23},
        {[](sInfoManager& i) { i.setCamType(2); }, 0x8, [](const O& o) { return o.mCamType; }, 2},
        {[](sInfoManager& i) { i.setAutoLock(false); }, 0x10, [](const O& o) { return u32(o.mIsAutoLock); },
         0},
        {[](sInfoManager& i) { i.setCtrlType(1); }, 0x20, [](const O& o) { return o.mCtrlType; }, 1},
        {[](sInfoManager& i) { i.setVib(false); }, 0x40, [](const O& o) { return u32(o.mIsVib); }, 0},
        {[](sInfoManager& i) { i.setBgmVolume(100); }, 0x80, [](const O& o) { return o.mBgmVolume; }, 100},
        {[](sInfoManager& i) { i.setSeVolume(0); }, 0x100, [](const O& o) { return o.mSeVolume; }, 0},
        {[](sInfoManager& i) { i.setBrightness(7); }, 0x200, [](const O& o) { return o.mBrightness; }, 7},
        {[](sInfoManager& i) { i.setSubtitle(false); }, 0x400, [](const O& o) { return u32(o.mIsSubtitle); },
         0},
    };
    for (const Case& c : cases) {
        // Back to the defaults before each row, so that a value left by an earlier setter cannot
        // satisfy the check.
        info.mConfig.setDefaults(0);
        info.mConfigChange = 0;
        c.set(info);
        EXPECT_EQ(info.mConfigChange, c.bit);
        EXPECT_EQ(c.read(info.mConfig.mTmpData), c.expected) << c.bit;
    }
    info.setAutoLock(true);
    EXPECT_EQ(info.mConfig.mTmpData.mIsAutoLock, 1) << "booleans stored as 1";
}
