/*
 * Steps the front end's flow objects through their phases and checks where each one leads: the
 * next demo type and parameter, the game mode and the mission word. Most tests park the areas
 * first, so that the flow moves just when the test moves it; each step of the rig is a frame of
 * the main object followed by a move of the flow. The settings test instead lets the demo area
 * create and run its flow. Screens are answered by writing their status fields or step flags in
 * place of a player, and two record tests run over the installed data. Mission word, network flags
 * and step flags are global, so tests preset what they depend on.
 */
#include "FrontEndRig.h"
#include "FwLive.h"
#include "FwLiveNet.h"
#include "aVelderDemo.h"
#include "aVelderGame.h"
#include "cDemoCampaign.h"
#include "cDemoRecord.h"
#include "cDemoSetting.h"
#include "cDemoStartUp.h"
#include "cDemoTitle.h"
#include "cDemoWaitSignOut.h"
#include "cDemoXboxLive.h"
#include "cMissionBase.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderStorage.h"
#include "uIdMissionSelect00.h"
#include "uIdOption00.h"
#include "uIdOption01.h"
#include "uIdRanking.h"
#include "uIdRecord00.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/// The first live unit of class `T` on `line`, or null.
template <class T>
T* findOn(u32 line) {
    // Only live units count: a killed one may still be on its line.
    for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext()) {
        // zeCast gives null for a unit of another class, which is why it is tested ahead of
        // isEnable. The walk continues past a disabled unit, so a newer one further along the line
        // is still found.
        if (auto* found = zeCast<T>(unit); found && found->isEnable())
            return found;
    }
    return nullptr;
}

// Puts a stage word into the committed save data, where campaign items 0 and 1 take their mission
// from. It needs the info manager, so a rig must exist before the call.
void setCommittedWord(u32 word) {
    std::memcpy(&sInfoManager::spInstance->mGame.mCommittedSaveData[cInfoGame::kCheckpointStageNo], &word,
                sizeof(word));
}

}  // namespace

TEST(CampaignFlow, theItemsGiveTheirWordsAndGameModesAndEnterTheGame) {
    // Items 0 and 1 pass the committed word on in mode 0; item 3 ends with the trial word in mode
    // 2.
    const struct {
        u8 mItem;
        u32 mWord;
        s32 mMode;
    } cases[] = {{0, 0x01230400, 0}, {1, 0x02220300, 0}, {3, cDemoCampaign::kTrialWord, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mItem);
        FrontEndRig rig;
        rig.parkAreas();
        setCommittedWord(c.mWord);
        // Both bits are raised so that the check below can see the flow clear them.
        rig.mpMain->mSystemFlag = 0xC;
        rig.areas().mDemoParam = c.mItem;
        // Mode 3 and the stage word 0xFFFFFFFF match no expected result, so a flow that wrote
        // nothing would fail.
        rig.areas().mGameMode = 3;
        aVelderGame::mMissionStageNo = 0xFFFFFFFF;
        cDemoCampaign flow;
        rig.run(flow, 2);
        EXPECT_EQ(rig.mpMain->mSystemFlag & 0xC, 0u);
        EXPECT_EQ(flow.phase(), 0u) << "the start takes two frames";
        rig.run(flow, 2);
        EXPECT_EQ(aVelderGame::mMissionStageNo, c.mWord);
        EXPECT_EQ(rig.areas().mGameMode, c.mMode);
        EXPECT_EQ(rig.areas().mDemoType, 7);
        EXPECT_EQ(rig.areas().mDemoParam, c.mItem) << "kept";
    }
}

TEST(CampaignFlow, theDevelopmentStartSkipsTheStoryOnlyWithTheSwitchAndTheInput) {
    // With the switch and the key together the word becomes 0 and flag 0x4 is raised. Either one
    // alone gives the normal start from the committed word.
    const struct {
        u8 mSwitch;
        bool mHeld;
        u32 mWord;
        u32 mFlag;
    } cases[] = {{1, true, 0, 0x4}, {1, false, 0x01230400, 0}, {0, true, 0x01230400, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mSwitch) << c.mHeld);
        FrontEndRig rig;
        rig.parkAreas();
        setCommittedWord(0x01230400);
        rig.mpMain->mDevSwitch = c.mSwitch;
        rig.areas().mDemoParam = 0;
        cDemoCampaign flow;
        // The key is set ahead of each frame, so it is down in whichever of the four the flow
        // looks. It is not marked as newly pressed, as the rig's press would do.
        for (u32 i = 0; i < 4; ++i) {
            if (c.mHeld)
                sKeyboard::spInstance->mKey.set(cDemoCampaign::kDevInput);
            rig.run(flow, 1);
        }
        EXPECT_EQ(aVelderGame::mMissionStageNo, c.mWord);
        EXPECT_EQ(rig.mpMain->mSystemFlag & 0x4, c.mFlag);
    }
}

TEST(CampaignFlow, theMissionSelectScreenGivesTheChosenWordOrACancelBackToTheMenu) {
    // Item 2 enters in mode 1, or 4 when the screen asks for the addictive mode, and a cancel
    // resets it to 0. Item 4 stays in mode 3 whatever the screen reports. Demo type 7 goes on to
    // the game, 2 back to the menu.
    const struct {
        u8 mItem;
        u8 mStatus;
        bool mAddictive;
        s32 mMode;
        s32 mDemoType;
    } cases[] = {
        {2, uIdMissionSelect00::StatusChosen, false, 1, 7},
        {2, uIdMissionSelect00::StatusChosen, true, 4, 7},
        {2, uIdMissionSelect00::StatusCancelled, true, 0, 2},
        {4, uIdMissionSelect00::StatusChosen, true, 3, 7},
        {4, uIdMissionSelect00::StatusCancelled, false, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mItem) << " " << int(c.mStatus) << c.mAddictive);
        FrontEndRig rig;
        rig.parkAreas();
        rig.areas().mDemoParam = c.mItem;
        aVelderGame::mMissionStageNo = 0;
        // The scratch folder has no layout for the screen, and such a screen ends by itself.
        // Holding its line keeps it there for the test to write a result into.
        holdUnitLines({cDemoBase::kScreenLine});
        cDemoCampaign flow;
        rig.run(flow, 4);
        uIdMissionSelect00* screen = findOn<uIdMissionSelect00>(cDemoBase::kScreenLine);
        ASSERT_NE(screen, nullptr);
        // The mode is set on opening the screen, before any choice is made.
        EXPECT_EQ(rig.areas().mGameMode, c.mItem == 2 ? 1 : 3);
        rig.run(flow, 3);
        EXPECT_EQ(rig.areas().mDemoType, 0) << "waits for the screen";
        // From here the test plays the screen's part. All three fields are written between two
        // frames, so the flow sees them together.
        screen->mStageNo = 0x03330500;
        screen->mModeRequest = c.mAddictive;
        screen->mStatus = c.mStatus;
        rig.run(flow, 3);
        EXPECT_EQ(rig.areas().mGameMode, c.mMode);
        EXPECT_EQ(rig.areas().mDemoType, c.mDemoType);
        // A cancelled screen carries the same stage number, yet the global word stays 0: the flow
        // takes it just for StatusChosen.
        EXPECT_EQ(aVelderGame::mMissionStageNo,
                  c.mStatus == uIdMissionSelect00::StatusChosen ? 0x03330500u : 0u);
        EXPECT_EQ(findOn<uIdMissionSelect00>(cDemoBase::kScreenLine), nullptr) << "killed";
    }
}

TEST(CampaignFlow, aMissionSelectScreenWithoutItsLayoutEndsAndTheFlowTakesItAsACancel) {
    const struct {
        u8 mItem;
        s32 mMode;
    } cases[] = {{2, 0}, {4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mItem));
        FrontEndRig rig;
        rig.parkAreas();
        rig.areas().mDemoParam = c.mItem;
        aVelderGame::mMissionStageNo = 0;
        cDemoCampaign flow;
        // Ends as soon as the menu is requested. The limit of 20 frames turns a flow that hangs
        // into a failed check rather than an endless loop.
        for (u32 i = 0; i < 20 && rig.areas().mDemoType != 2; ++i)
            rig.run(flow, 1);
        EXPECT_EQ(rig.areas().mDemoType, 2) << "back to the start-up menu";
        EXPECT_EQ(rig.areas().mGameMode, c.mMode);
        EXPECT_EQ(aVelderGame::mMissionStageNo, 0u);
        // The flow has to drop its pointer, as the screen it named has ended and left the line.
        EXPECT_EQ(flow.mpMissionSelect, nullptr);
        EXPECT_EQ(findOn<uIdMissionSelect00>(cDemoBase::kScreenLine), nullptr) << "opened once";
    }
}

TEST(SettingFlow, theScreenOfTheItemSavesChangedOptionsAndLeavesWhereItCameFrom) {
    // Item 0 opens the option screen and item 1 the PC settings. A return to the menu passes the
    // item on as the parameter; a return to the title gives type 0 and parameter 0.
    const struct {
        u8 mItem;
        bool mChanged;
        bool mFromTitle;
        s32 mDemoType;
        u8 mDemoParam;
    } cases[] = {{0, true, false, 2, 0}, {1, false, true, 0, 0}, {1, true, false, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mItem) << c.mChanged << c.mFromTitle);
        FrontEndRig rig;
        rig.areas().mDemoType = 0;
        // The areas are not parked here, because area 2 must run to create the flow. The jump is
        // repeated until its demo area exists.
        for (u32 i = 0; i < 20 && !rig.areas().getDemoArea(); ++i) {
            rig.areas().jump(2);
            rig.frame();
        }
        ASSERT_NE(rig.areas().getDemoArea(), nullptr);
        rig.areas().mDemoParam = c.mItem;
        rig.areas().mDemoType = 5;
        // Once the title archive is in, the screen of the item on the settings line (without its layout here
        // it goes at once).
        bool opened = false;
        for (u32 i = 0; i < 60 && !opened; ++i) {
            rig.frame();
            // Looked up anew in each frame: the cast gives null until the area's flow is the
            // settings flow, and the screen pointer is set later still.
            const auto* flow = zeCast<cDemoSetting>(rig.areas().getDemoArea()->mpFlow);
            opened = flow && (c.mItem == 0 ? flow->mpOption != nullptr : flow->mpPcSetting != nullptr);
            if (opened) {
                const cUnit* screen = c.mItem == 0 ? static_cast<cUnit*>(flow->mpOption) : flow->mpPcSetting;
                EXPECT_EQ(screen->getMoveLine(), cDemoSetting::kSettingsLine);
            }
        }
        ASSERT_TRUE(opened);
        rig.areas().getDemoArea()->mIsReturn = c.mFromTitle;  // as the title's shortcut marks it
        // The storage flag follows the item, 0 for the options and 1 for the PC settings.
        EXPECT_EQ(sVelderStorage::getInstance()->mOptionsFlag, c.mItem);
        sInfoManager::spInstance->setOptionsChanged(c.mChanged);
        gSettingStepDone = 1;  // the screen closed
        bool saved = false;
        for (u32 i = 0; i < 60 && rig.areas().mDemoType == 5; ++i) {
            rig.frame();
            // A busy storage with OpSaveAsk is the flow's request to save. The test completes it
            // by clearing both fields, and the request itself is what counts as saved.
            if (sVelderStorage::getInstance()->mIsBusy &&
                sVelderStorage::getInstance()->mOperation == sVelderStorage::OpSaveAsk) {
                // The storage answers at once.
                saved = true;
                sVelderStorage::getInstance()->mIsBusy = 0;
                sVelderStorage::getInstance()->mOperation = sVelderStorage::OpNone;
            }
        }
        EXPECT_EQ(saved, c.mChanged);
        // The changed mark is gone whether or not a save took place, so the same change is not
        // saved twice.
        EXPECT_FALSE(sInfoManager::spInstance->isOptionsChanged());
        EXPECT_EQ(rig.areas().mDemoType, c.mDemoType);
        EXPECT_EQ(rig.areas().mDemoParam, c.mDemoParam);
    }
}

TEST(OnlineFlow, theOnlineWordTheClearedResultsAndThenTheGame) {
    FrontEndRig rig;
    rig.parkAreas();
    // A value other than -1 goes in first, so that the clearing can be seen.
    for (s32& selection : sInfoManager::spInstance->mSelection)
        selection = 3;
    rig.areas().mDemoParam = 1;
    cDemoXboxLive flow;
    // The word and the selections are finished in the first move, but the demo type changes in a
    // later one.
    rig.run(flow, 1);
    EXPECT_EQ(aVelderGame::mMissionStageNo, cDemoXboxLive::kOnlineWord);
    for (s32 selection : sInfoManager::spInstance->mSelection)
        EXPECT_EQ(selection, -1);
    EXPECT_EQ(rig.areas().mDemoType, 0) << "done one frame later";
    rig.run(flow, 2);
    EXPECT_EQ(rig.areas().mDemoType, 7);
    // The parameter was 1 on entry; the flow leaves 255 in its place.
    EXPECT_EQ(rig.areas().mDemoParam, 255);
}

TEST(OnlineFlow, theMatchKindSetsTheMatchmakingAndServerModes) {
    // Player and ranked matches both use live mode 1 and differ in the server mode; a link match
    // has 0 for both.
    const struct {
        u32 mKind;
        s32 mLiveMode, mServerMode;
    } cases[] = {
        {cDemoXboxLive::kMatchPlayer, 1, 0},
        {cDemoXboxLive::kMatchRanked, 1, 1},
        {cDemoXboxLive::kMatchLink, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mKind);
        FrontEndRig rig;
        rig.parkAreas();
        sNetwork::spInstance->mNetFlags = c.mKind;
        vdNet::Module& net = vdNet::current();
        // Both modes start at the opposite value, 1 for an expected 0 and 0 for an expected 1, so
        // each has to be written by the flow.
        net.mLiveMode = 1 - c.mLiveMode;
        net.mServerMode = 1 - c.mServerMode;
        cDemoXboxLive flow;
        rig.run(flow, 1);
        EXPECT_EQ(net.mLiveMode, c.mLiveMode);
        EXPECT_EQ(net.mServerMode, c.mServerMode);
        // The voice interval follows the live mode: 200 with it, 100 without.
        EXPECT_EQ(net.mVoiceInterval, c.mLiveMode ? 200u : 100u);
    }
}

TEST(SignOutFlow, waitsForTheOverlayAndReturnsByTheParameter) {
    // Parameter 0 leads to the online flow, type 4, and 2 to the start-up menu. The others, 1 and
    // 255, go to the title. A menu number of 3 means that the preset below was left alone;
    // parameter 0 alone changes it, to 1.
    const struct {
        u8 mParam;
        s32 mDemoType;
        s32 mMenu;
        u8 mFlowFlag;
    } cases[] = {{0, 4, 1, 1}, {2, 2, 3, 1}, {1, 0, 3, 0}, {255, 0, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mParam));
        FrontEndRig rig;
        rig.parkAreas();
        rig.areas().mDemoParam = c.mParam;
        rig.areas().mDemoType = 8;
        rig.areas().mTitleMenuNo = 3;
        rig.mpMain->mSystemFlag = 0x10000;
        sVelderStorage::getInstance()->mFlowFlag = 0;
        rig.mpMain->setSystemOverlay(true);
        cDemoWaitSignOut flow;
        rig.run(flow, 3);
        EXPECT_EQ(rig.areas().mDemoType, 8) << "the overlay is open";
        rig.mpMain->setSystemOverlay(false);
        // A single move with no frame before it, so the changes checked below come from the flow
        // itself.
        flow.move();
        EXPECT_EQ(rig.areas().mDemoType, c.mDemoType);
        EXPECT_EQ(rig.areas().mTitleMenuNo, c.mMenu);
        EXPECT_EQ(rig.areas().mDemoParam, 255);
        EXPECT_EQ(sVelderStorage::getInstance()->mFlowFlag, c.mFlowFlag);
        // System flag 0x10000 is dropped in the same cases that raise the storage's flow flag, and
        // stays set on the way to the title.
        EXPECT_EQ(rig.mpMain->mSystemFlag & 0x10000, c.mFlowFlag ? 0u : 0x10000u);
    }
}

TEST(FrontEndTable, eachFlowTypeMakesItsFlowObject) {
    // Not read below, but it brings up the main object and its systems before a flow is
    // constructed.
    FrontEndRig rig;
    const struct {
        u32 mType;
        const ZeClassInfo* mClass;
    } cases[] = {
        {0, &cDemoTitle::sClassRecord},       {1, nullptr},
        {2, &cDemoStartUp::sClassRecord},     {3, &cDemoCampaign::sClassRecord},
        {4, &cDemoXboxLive::sClassRecord},    {5, &cDemoSetting::sClassRecord},
        {6, &cDemoRecord::sClassRecord},      {7, nullptr},
        {8, &cDemoWaitSignOut::sClassRecord},
    };
    for (const auto& c : cases) {
        aVelderDemo::FlowCreate create = aVelderDemo::sFlowCreate[c.mType];
        // Types 1 and 7 have no flow object; code that indexes the table must check for null
        // before calling the entry.
        if (!c.mClass) {
            EXPECT_EQ(create, nullptr) << c.mType;
            continue;
        }
        ASSERT_NE(create, nullptr) << c.mType;
        cDemoBase* flow = create();
        ASSERT_NE(flow, nullptr);
        // Compared by address, so the flow must be of exactly this class; a derived class with its
        // own record would fail.
        EXPECT_EQ(flow->getClassInfo(), c.mClass) << c.mType;
        delete flow;
    }
}

TEST(RecordFlow, theLocalRecordsIgnoreTheLinkAndTheRankingClosesBackToTheMenu) {
    // The online mark matters for parameters 2 and 3 here: with it they open ranking boards 3 and
    // 4. Parameter 0 opens the local records in spite of the mark, and 2 without it opens the
    // trial records.
    const struct {
        u8 mParam;
        u8 mOnline;
        bool mRanking;
        u32 mBoard;
    } cases[] = {{0, 1, false, 0}, {1, 0, false, 0}, {2, 0, false, 0}, {2, 1, true, 3}, {3, 1, true, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mParam) << int(c.mOnline));
        FrontEndRig rig;
        rig.parkAreas();
        rig.areas().mDemoParam = c.mParam;
        rig.areas().mRecordOnline = c.mOnline;
        rig.areas().mDemoType = 6;
        // This configuration belongs to the program's network module rather than to the rig, so a
        // change would outlast the case; the link is set back to 1 at its end.
        FwLiveNetConfig& net = vdNet::programModule().mLive.config();
        // The local cases run with the link down and no network flags. A flow that checked the
        // connection for them would not reach the screen phase.
        net.mLink = c.mRanking ? 1 : 0;
        sNetwork::spInstance->mNetFlags = c.mRanking ? 0x4 : 0;
        holdUnitLines({cDemoRecord::kScreenLine});
        cDemoRecord flow;
        rig.run(flow, 6);
        EXPECT_EQ(flow.phase(), u32(cDemoRecord::PhaseScreen)) << "no connection check for the local records";
        if (c.mRanking) {
            ASSERT_NE(flow.mpRanking, nullptr);
            EXPECT_EQ(flow.mpRanking->mType, c.mBoard);
            EXPECT_FALSE(flow.mpRanking->mIsPreset);
            EXPECT_EQ(flow.mpRecord, nullptr);
            // The two screens are closed differently: the ranking through its own status, the
            // record screen through the global step flag.
            flow.mpRanking->mStatus = uIdRanking::StatusClosed;
        } else {
            ASSERT_NE(flow.mpRecord, nullptr);
            EXPECT_EQ(flow.mpRecord->getMoveLine(), cDemoRecord::kScreenLine);
            EXPECT_EQ(rig.areas().mGameMode, c.mParam) << "the item names the record screen's page";
            EXPECT_EQ(flow.mpRecord->mPage,
                      c.mParam == 1 ? uIdRecord00::PageProfile : uIdRecord00::PageRecords);
            EXPECT_EQ(flow.mpRecord->mRecordMode,
                      c.mParam == 2 ? uIdRecord00::RecordTrial : uIdRecord00::RecordMissions);
            gRecordStepDone = 1;  // the screen closed
        }
        rig.run(flow, 6);
        // Both ways out lead to the menu with the parameter unchanged.
        EXPECT_EQ(rig.areas().mDemoType, 2);
        EXPECT_EQ(rig.areas().mDemoParam, c.mParam);
        net.mLink = 1;
        sNetwork::spInstance->mNetFlags = 0;
    }
}

TEST(RecordFlow, aRecordOrRankingScreenWithoutItsLayoutEndsAndTheFlowReturnsToTheMenu) {
    const struct {
        u8 mParam;
        u8 mOnline;
    } cases[] = {{0, 0}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mParam));
        FrontEndRig rig;
        rig.parkAreas();
        rig.areas().mDemoParam = c.mParam;
        rig.areas().mRecordOnline = c.mOnline;
        rig.areas().mDemoType = 6;
        vdNet::programModule().mLive.config().mLink = 1;
        sNetwork::spInstance->mNetFlags = c.mOnline ? 0x4 : 0;
        // Another test leaves this flag at 1, which stands for a closed screen. It starts at 0 so
        // that the screen's own end brings the flow back.
        gRecordStepDone = 0;
        cDemoRecord flow;
        for (u32 i = 0; i < 120 && rig.areas().mDemoType != 2; ++i)
            rig.run(flow, 1);
        EXPECT_EQ(rig.areas().mDemoType, 2) << "back to the start-up menu";
        // The flow stays in its leaving phase with both screen pointers cleared, instead of
        // opening a screen again.
        EXPECT_EQ(flow.phase(), u32(cDemoRecord::PhaseLeave));
        EXPECT_EQ(flow.mpRecord, nullptr);
        EXPECT_EQ(flow.mpRanking, nullptr);
        sNetwork::spInstance->mNetFlags = 0;
    }
}

TEST(RecordFlow, theScoreAttackLeaderboardOverTheInstalledDataShowsTheOwnRowAClearedMissionWrote) {
    constexpr u64 kUserId = 0x0009000000000300ull;
    FrontEndRig rig;
    rig.parkAreas();
    // Replaces the scratch folder that the rig set in its constructor, as this test needs the real
    // layout.
    sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);
    FwLiveConfig& config = fwLiveConfig();
    // The live configuration is shared by the whole program, so a copy is kept and written back at
    // the end.
    const FwLiveConfig saved = config;
    config.mIsSet = true;
    config.mUser[0].mSignInState = kFwLiveOnline;
    config.mUser[0].mOnlineId = kUserId;
    sStorage::spInstance->mUserIndex = 0;
    sStorage::spInstance->mSignInState = 2;
    FwLiveNetConfig& net = vdNet::programModule().mLive.config();
    net.mLink = 1;
    sNetwork::spInstance->mNetFlags = 0x4;
    // The table must be empty at the start: the checks below expect rank 1 and no second row.
    fwLiveStatsClear();
    // Mission 1 cleared on difficulty 1 writes view 5, the score attack's first board.
    cInfoGame& game = sInfoManager::spInstance->mGame;
    game.mSingleWork.mDifficulty = 1;
    game.mChain.mTotal = 4321;
    aVelderGame::mMissionStageNo = 0x09000103 | 1u << 20;
    cMissionBase().writeStats();
    FwLiveList<FwLiveProperty> written;
    // Confirms the written row before the screen opens, so a failure here points at the writing
    // and a later one at the reading or the display.
    ASSERT_TRUE(fwLiveStatsGetRow(5, kUserId, written));
    rig.areas().mDemoParam = 3;
    rig.areas().mRecordOnline = 1;
    rig.areas().mDemoType = 6;
    cDemoRecord flow;
    // The pointer is tested first in each pass, since the flow creates the screen some frames
    // after it starts.
    for (u32 i = 0; i < 60 && !(flow.mpRanking && flow.mpRanking->mScorePicker == 1); ++i)
        rig.run(flow, 1);
    ASSERT_NE(flow.mpRanking, nullptr);
    uIdRanking& screen = *flow.mpRanking;
    ASSERT_NE(screen.getResource(), nullptr) << "the installed layout";
    ASSERT_EQ(screen.mScorePicker, 1);
    // The first mission, then the first difficulty, each decided by Enter.
    for (u32 i = 0; i < 8 && screen.mScorePicker != 3; ++i) {
        rig.press(FrontEndRig::kEnter);
        rig.run(flow, 2);
        screen.pickerItem(2, 0)->mIsDisp = 1;  // as the difficulty picker's first draw does
    }
    ASSERT_EQ(screen.mScorePicker, 3);
    // The picks must lead to view 5, the same one the cleared mission wrote to.
    EXPECT_EQ(screen.viewId(), 5u);
    // The rows arrive some frames after the pick, so the test waits for the browse mode before
    // reading them.
    for (u32 i = 0; i < 120 && screen.getMode() != uIdRanking::ModeBrowse; ++i)
        rig.run(flow, 1);
    ASSERT_EQ(screen.getMode(), u32(uIdRanking::ModeBrowse));
    // The own row and the first row of the page carry the same user, and the next row is invalid
    // because one row was written.
    EXPECT_TRUE(screen.mOwnRow.isValid);
    EXPECT_EQ(screen.mOwnRow.rank, 1);
    EXPECT_EQ(screen.mOwnRow.xuid, kUserId);
    EXPECT_EQ(screen.mPageRows[0].xuid, kUserId);
    EXPECT_FALSE(screen.mPageRows[1].isValid);
    // Rows, configuration, link, network flags and mission word would otherwise carry over into
    // later tests.
    fwLiveStatsClear();
    config = saved;
    net.mLink = 1;
    sNetwork::spInstance->mNetFlags = 0;
    aVelderGame::mMissionStageNo = 0;
}

TEST(RecordFlow, theRecordScreenOverTheInstalledDataClosesOnBackAndTheFlowReturnsToTheMenu) {
    FrontEndRig rig;
    rig.parkAreas();
    sResource::spInstance->setRootDirectory(HV_DATA_FOLDER);
    // One clear flag is set for the list, which is expected to have two rows below. It is taken
    // back at the end of the test.
    sInfoManager::spInstance->mGame.setClearFlag(1, 0, 1);
    rig.areas().mDemoParam = 0;
    rig.areas().mRecordOnline = 0;
    rig.areas().mDemoType = 6;
    gRecordStepDone = 0;
    cDemoRecord flow;
    // The screen takes keys from ModeInput on, so the test waits for that mode before it presses
    // one.
    for (u32 i = 0; i < 60 && !(flow.mpRecord && flow.mpRecord->getMode() == uIdRecord00::ModeInput); ++i)
        rig.run(flow, 1);
    ASSERT_NE(flow.mpRecord, nullptr);
    ASSERT_NE(flow.mpRecord->getResource(), nullptr) << "the installed layout";
    EXPECT_EQ(flow.mpRecord->mRowNum, 2);
    // The flow may clear its pointer during a pass, so it is tested again before each use. Both
    // keys are queued together and go down in the same frame.
    for (u32 i = 0; i < 8 && flow.mpRecord && flow.mpRecord->getMode() == uIdRecord00::ModeInput; ++i) {
        rig.press(FrontEndRig::kEscape);
        rig.press(0x08);  // Backspace: the menu's cancel
        rig.run(flow, 2);
    }
    // Closing takes further frames after the key, so the return to the menu is awaited separately.
    for (u32 i = 0; i < 120 && rig.areas().mDemoType != 2; ++i)
        rig.run(flow, 1);
    EXPECT_EQ(rig.areas().mDemoType, 2) << "back to the start-up menu";
    sInfoManager::spInstance->mGame.setClearFlag(1, 0, 0);
}

TEST(RecordFlow, aLostLinkInTheRankingGoesThroughTheAlertBackToTheMenu) {
    FrontEndRig rig;
    rig.parkAreas();
    sInfoManager& info = *sInfoManager::spInstance;
    rig.areas().mDemoParam = 3;
    rig.areas().mRecordOnline = 1;
    rig.areas().mDemoType = 6;
    sNetwork::spInstance->mNetFlags = 0x4;
    // Keeps the ranking on its line, without a layout, long enough for the link to be lost under
    // it.
    holdUnitLines({cDemoRecord::kScreenLine});
    cDemoRecord flow;
    rig.run(flow, 6);
    ASSERT_NE(flow.mpRanking, nullptr);
    // The ranking is already open, so this tests the watch on the link during the screen, not the
    // check before it.
    sNetwork::spInstance->mNetFlags = 0;  // offline
    rig.run(flow, 2);
    EXPECT_EQ(flow.phase(), u32(cDemoRecord::PhaseLinkLost));
    // The notice once the file queue is free.
    for (u32 i = 0; i < 60 && info.mNoticeKind != cDemoRecord::kNoticeLink; ++i)
        rig.run(flow, 1);
    EXPECT_EQ(info.mNoticeKind, cDemoRecord::kNoticeLink);
    // Taking the notice request back lets the flow go on to the alert; the two appear one after
    // the other.
    info.mNoticeReq = false;
    rig.run(flow, 2);
    EXPECT_EQ(info.mType, cDemoRecord::kAlertLink);
    // Answers the alert as a player would: state 0 and a result of 1. The flow then drops the
    // ranking and returns to the menu.
    info.mAlertState = 0;
    info.mAlertResult = 1;
    rig.run(flow, 6);
    EXPECT_EQ(rig.areas().mDemoType, 2);
    EXPECT_EQ(flow.mpRanking, nullptr);
}
