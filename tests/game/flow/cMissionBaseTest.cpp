/*
 * Runs missions through a chapter frame by frame and checks how they start, end, change stage,
 * save and restore checkpoints. MissionTest places a bare chapter and mission in the game area for
 * direct calls, while RunnerTest uses a chapter whose move calls runMission, with the screens held
 * still and their answers written by the test. In RunnerTest a case sets the stage word, game mode
 * and save data, calls startMission, raises an end condition and calls runToEnd, then reads the
 * status, end code and next word from the chapter. Since the state is global, a case must undo its
 * event flags, marks and dead players before the next begins.
 */
#include "cMissionBase.h"
#include "FlowShared.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cEventExecute.h"
#include "cPlayer.h"
#include "cScr.h"
#include "cStageBase.h"
#include "sAreaHit.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sUnit.h"
#include "sVelderStorage.h"
#include "uCharacter.h"
#include "uCtrlPlayer.h"
#include "uIdContinue00.h"
#include "uIdPause00.h"
#include "uIdRanking.h"
#include "uIdResult00.h"
#include "vdNet.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

/// The main object with a game area running a chapter and its mission.
class MissionTest : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        sAreaManager* areas = sAreaManager::getInstance();
        // The word's bits 20-23 hold the chapter and bits 8-19 the stage, so 0x00230100 means
        // chapter 2, stage 0x301. The top byte is the step and the low byte the sub-area.
        mpGame = new aVelderGame(0x00230100);
        areas->mpArea = mpGame;
        mpGame->mpChapter = new cChapterBase;
        mpGame->mpChapter->mpMission = new cMissionBase;
    }
    void TearDown() override {
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }

    std::unique_ptr<StageMain> mpMain;
    aVelderGame* mpGame = nullptr;
};

TEST_F(MissionTest, theRunningMissionIsFoundThroughTheGameAreasChapter) {
    EXPECT_EQ(cMissionBase::getRunning(), mpGame->mpChapter->mpMission);
    EXPECT_EQ(aVelderGame::getChapter(), mpGame->mpChapter);
    // Deleting the object does not clear the chapter's pointer, so it is set to null by hand
    // before the lookup runs again. The chapter below is treated the same way, which tests both
    // levels at which getRunning must stop.
    delete mpGame->mpChapter->mpMission;
    mpGame->mpChapter->mpMission = nullptr;
    EXPECT_EQ(cMissionBase::getRunning(), nullptr);
    delete mpGame->mpChapter;
    mpGame->mpChapter = nullptr;
    EXPECT_EQ(cMissionBase::getRunning(), nullptr);
    EXPECT_EQ(aVelderGame::getChapterMark(), 0);
}

TEST_F(MissionTest, theBaseMissionHasNoNetworkObjects) {
    cMissionBase* mission = cMissionBase::getRunning();
    int object = 0;
    EXPECT_EQ(mission->getNetObject(0), nullptr);
    EXPECT_EQ(mission->findNetObject(&object), -1);
    EXPECT_FALSE(mission->registerNetObject(&object));
    EXPECT_EQ(mission->findNetObject(&object), -1);
}

TEST_F(MissionTest, aChapterEventBitIsSetOnlyInItsChapter) {
    cMissionBase* mission = cMissionBase::getRunning();
    sVelderMain* main = sVelderMain::getInstance();
    aVelderGame::mMissionStageNo = 0x07315102;  // chapter 3
    mission->mPendingMessage = 141;
    // Event bits are counted from the top of the word, so bit 4 is 0x80000000 >> 4, that is 1 <<
    // 27. The second argument is the chapter the bit belongs to, and the third asks for the
    // pending message to be dropped.
    mission->setChapterEventBit(4, 2, false);
    EXPECT_EQ(main->mMissionEventFlag[8], 0u) << "another chapter";
    EXPECT_EQ(mission->mPendingMessage, 141);
    mission->setChapterEventBit(4, 3, false);
    EXPECT_EQ(main->mMissionEventFlag[8], 1u << 27);
    EXPECT_EQ(mission->mPendingMessage, 141);
    mission->setChapterEventBit(0, 2, true);
    EXPECT_EQ(main->mMissionEventFlag[8], 1u << 27) << "another chapter";
    EXPECT_EQ(mission->mPendingMessage, -1) << "the pending message is dropped in any chapter";
}

TEST_F(MissionTest, theChaptersContinueFlagIsTheChapterMark) {
    mpGame->mpChapter->mIsContinue = 1;
    EXPECT_EQ(aVelderGame::getChapterMark(), 1);
}

/// The stage class of the test stages 0x300-0x30F.
class cStage300 : public cStageBase {
    ZE_CLASS(cStage300, cStageBase)
};

/// A chapter whose move is the mission runner; it keeps the mission's last status.
class RunnerChapter : public cChapterBase {
public:
    void move() override {
        // The status is copied before runMission because that call may delete the mission when it
        // ends. mLastStatus is therefore the status with which the final frame began, and it can
        // still be read when mpMission is null.
        if (mpMission)
            mLastStatus = mpMission->mStatus;
        mIsDone = runMission();
    }
    bool mIsDone = false;
    s32 mLastStatus = -1;
};

/// The game area running a runner chapter with a local player. The screens stand still: the test gives
/// their answers.
class RunnerTest : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        // These unit lines are held so that the screens do not move by themselves; a status the
        // test writes into a screen stays until the mission reads it.
        holdUnitLines({flow::kScreenLine, cMissionBase::kPauseLine});
        mpAreas = sAreaManager::getInstance();
        ASSERT_TRUE(enterGameArea(*mpAreas));
        mpAreas->mGameMode = 0;
        cPlayer::resetAll();
        mpLocal = cPlayer::activate(0);
        mpChapter = new RunnerChapter;
        mpAreas->getGameArea()->mpChapter = mpChapter;
    }
    void TearDown() override {
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    /// One frame: the units, then the chapter.
    void frame() {
        // The chapter is moved directly and after the units, so a controller killed or a unit
        // added by a test has been handled by the unit pass before the mission looks at it.
        sUnit::spInstance->move();
        mpChapter->move();
    }
    /// Frames until the mission has started playing; false when it never does.
    bool startMission() {
        for (u32 i = 0; i < 10; ++i) {
            frame();
            // The player's character, which no stage data makes here (a class that cannot bind its files
            // is killed on its first frame), is stood in for.
            if (uCtrlPlayer* controller = mpLocal->mpCtrlPl;
                controller && (!controller->mpChar || controller->mpChar->getState() > cUnit::StateAlive)) {
                auto* character = new uCharacter;
                sUnit::spInstance->addUnit(12, character);
                controller->mpChar = character;
            }
            const cMissionBase* mission = mpChapter->mpMission;
            // The low byte of mRno is the mission's main state, and 1 means that it is playing. A
            // mission that found no stage data gets there too, so callers that care check mStatus
            // as well.
            if (mission && (mission->mRno & 0xFF) == 1)
                return true;
        }
        return false;
    }
    /// The end screens answer with these choices; a save keeps the storage busy for three frames.
    void answerScreens() {
        if (auto* storage = zeCast<sVelderStorage>(sStorage::spInstance); storage && storage->mIsBusy == 1) {
            // A save is counted on its first busy frame alone; without the test for 0 one save
            // would be counted once per frame. The comparison yields 0 or 1, so other storage
            // operations add nothing.
            if (mBusyFrames++ == 0)
                mSaves += storage->mOperation == sVelderStorage::OpSave;
            // The call that sees the counter reach 4 ends the operation, after three whole frames
            // have run with the storage busy. The counter returns to 0 so that the next save is
            // counted again.
            if (mBusyFrames > 3) {
                storage->mIsBusy = 0;
                storage->mOperation = sVelderStorage::OpNone;
                mBusyFrames = 0;
            }
        }
        cMissionBase* mission = mpChapter->mpMission;
        if (!mission)
            return;
        if (auto* result = zeCast<uIdResult00>(mission->mpResult))
            result->mStatus = mResultChoice;
        if (auto* screen = zeCast<uIdContinue00>(mission->mpContinue)) {
            screen->mStatus = 1;
            screen->mSelect = mContinueChoice;
        }
    }
    /// Frames until the runner decided, the end screens answered; the frames it took.
    u32 runToEnd() {
        for (u32 i = 1; i <= 20; ++i) {
            // The answers come before the frame, so the mission sees them in that same frame; a
            // screen made during this frame is answered in the next round.
            answerScreens();
            frame();
            if (mpChapter->mIsDone)
                return i;
        }
        // Since real counts start at 1, a result of 0 means that the mission did not end within 20
        // frames. Tests use it both as a failure and as proof that a screen keeps waiting.
        return 0;
    }

    std::unique_ptr<StageMain> mpMain;
    sAreaManager* mpAreas = nullptr;
    cPlayer* mpLocal = nullptr;
    RunnerChapter* mpChapter = nullptr;
    s32 mResultChoice = 1;
    s32 mContinueChoice = 0;
    u32 mBusyFrames = 0;
    u32 mSaves = 0;
};

ZE_CLASS_DEFINE(cStage300, cStageBase, Area)

TEST_F(RunnerTest, theMissionEndBitEndsByTheSubAreaAndTheClearedStepAdvances) {
    const struct {
        u32 mSubArea;
        s32 mStatus;
    } cases[] = {{1, cMissionBase::StatusEndedShort},
                 {7, cMissionBase::StatusClearedShort},
                 {3, cMissionBase::StatusCleared},
                 {2, cMissionBase::StatusCleared}};
    for (const auto& c : cases) {
        // Only the sub-area differs between the rows. With sub-area 3 the word is 0x09230103, and
        // after the clear the top byte has gone from 9 to 10, giving 0x0A230103.
        aVelderGame::mMissionStageNo = 0x09230100 | c.mSubArea;
        ASSERT_TRUE(startMission()) << c.mSubArea;
        EXPECT_NE(mpChapter->mpMission->mpStage, nullptr) << "the test stage class";
        EXPECT_NE(mpChapter->mpMission->mpIdPause00, nullptr);
        EXPECT_TRUE(mpLocal->mInfo.mPlayStatus & cPlayer::StatusControllers);
        // Bit 0 of event word 7 is the mission's end signal. It is global and outlives the
        // mission, so it is cleared at the end of the round; otherwise the next mission would end
        // as soon as it plays.
        mpMain->mMissionEventFlag[7] |= 1;
        EXPECT_GT(runToEnd(), 0u) << c.mSubArea;
        EXPECT_EQ(mpChapter->mLastStatus, c.mStatus) << c.mSubArea;
        EXPECT_EQ(mpChapter->mpMission, nullptr);
        EXPECT_EQ(aVelderGame::mMissionStageNo, 0x0A230100u | c.mSubArea) << "one step on";
        EXPECT_EQ(mpChapter->mEndCode, 0);
        mpMain->mMissionEventFlag[7] = 0;
    }
}

TEST_F(RunnerTest, deathEndsByGameModeAndThePauseChoicesRestartOrQuit) {
    const struct {
        s32 mGameMode;
        s32 mStatus;
        s32 mEndCode;
        u32 mWord;
    } deaths[] = {
        {0, cMissionBase::StatusContinue, 0, 0x09230103},  // through the continue screen's choice 0
        {2, cMissionBase::StatusEndedShort, 0, 0x0A230103},
        {3, cMissionBase::StatusCleared, 2, 0x09230103},
    };
    // A continue needs a valid committed checkpoint to keep the word: without one the mission
    // would begin again from the word of its step, as the retry test below shows.
    sInfoManager::spInstance->mGame.mCommittedSaveData[cInfoGame::kCheckpointValid] = 1;
    for (const auto& c : deaths) {
        mpAreas->mGameMode = c.mGameMode;
        aVelderGame::mMissionStageNo = 0x09230103;
        ASSERT_TRUE(startMission()) << c.mGameMode;
        mpLocal->mpCtrlPl->kill();  // the controllers are gone
        EXPECT_GT(runToEnd(), 0u);
        EXPECT_EQ(mpChapter->mLastStatus, c.mStatus) << c.mGameMode;
        EXPECT_EQ(mpChapter->mEndCode, c.mEndCode) << c.mGameMode;
        EXPECT_EQ(aVelderGame::mMissionStageNo, c.mWord) << c.mGameMode;
        // Death in one mode leaves marks behind, and the killed controllers belong to the old
        // player record. Both are reset here so that the next row starts with a living player and
        // an unmarked chapter.
        sInfoManager::spInstance->mGame.mTrialWork.mIsEndByDeath = 0;
        mpChapter->mEndCode = 0;
        mpChapter->mIsContinue = 0;
        cPlayer::resetAll();
        mpLocal = cPlayer::activate(0);
    }

    const struct {
        s32 mGameMode;
        u8 mSelect;
        s32 mEndCode;
        u32 mWord;
    } choices[] = {
        {0, uIdPause00::SelectRestart, 0, 0x07200000},  // the row's first step, "d11x00"
        {2, uIdPause00::SelectRestart, 0, 0x00230103},  // trial battle: step 0
        {0, uIdPause00::SelectQuit, 1, 0x09230103},    {1, uIdPause00::SelectQuit, 2, 0x09230103},
        {4, uIdPause00::SelectQuit, 2, 0x09230103},
    };
    for (const auto& c : choices) {
        mpAreas->mGameMode = c.mGameMode;
        aVelderGame::mMissionStageNo = 0x09230103;
        ASSERT_TRUE(startMission());
        auto* pause = zeCast<uIdPause00>(mpChapter->mpMission->mpIdPause00);
        ASSERT_NE(pause, nullptr);
        // The pause screen is held, so writing its status and choice stands for the player's
        // input. The mission reads the choice only when the status says that one was made.
        pause->mStatus = uIdPause00::kStatusChosen;
        pause->mSelect = c.mSelect;
        EXPECT_GT(runToEnd(), 0u);
        EXPECT_EQ(mpChapter->mLastStatus, c.mSelect == uIdPause00::SelectRestart ? cMissionBase::StatusRestart
                                                                                 : cMissionBase::StatusQuit);
        EXPECT_EQ(mpChapter->mEndCode, c.mEndCode) << c.mGameMode;
        EXPECT_EQ(aVelderGame::mMissionStageNo, c.mWord) << c.mGameMode;
        mpChapter->mEndCode = 0;
    }
}

TEST_F(RunnerTest, continuingFromTheCheckpointMarksTheChapterToRestoreIt) {
    sInfoManager::spInstance->mGame.mCommittedSaveData[cInfoGame::kCheckpointValid] = 1;
    aVelderGame::mMissionStageNo = 0x09230103;
    ASSERT_TRUE(startMission());
    // The status is set directly, which skips death and the continue screen and tests what the
    // runner does with a continue alone.
    mpChapter->mpMission->mStatus = cMissionBase::StatusContinue;
    EXPECT_GT(runToEnd(), 0u);
    EXPECT_EQ(mpChapter->mpMission, nullptr);
    EXPECT_EQ(mpChapter->mIsContinue, 1);
    EXPECT_EQ(aVelderGame::getChapterMark(), 1);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x09230103u) << "the step stays";
    frame();
    ASSERT_NE(mpChapter->mpMission, nullptr) << "the next mission";
    EXPECT_EQ(mpChapter->mIsContinue, 0) << "used by the mission's start";
}

TEST_F(RunnerTest, aContinueStartsAtTheRestartPointOnlyWhenACheckpointOfTheMissionLeftOne) {
    sAreaHit& areaHits = *sAreaHit::spInstance;
    // This point is set before the mission exists, so it must be gone after the start; if it were
    // kept, a later continue would place the player at a position from another mission.
    areaHits.setContinuePoint({7.0f, 8.0f, 9.0f}, {});  // an earlier mission's checkpoint
    ASSERT_TRUE(startMission());
    EXPECT_FALSE(areaHits.mHasRestart) << "forgotten by a mission begun from its start";
    uCharacter* character = mpLocal->getChar();
    ASSERT_NE(character, nullptr);
    // The restart point is used when two things hold: the chapter is marked as continuing and a
    // point has been set since the mission began. The three calls below try the mark alone, both
    // together, and the point alone.
    mpChapter->mIsContinue = 1;
    EXPECT_TRUE(cPlayer::setStartPos({1.0f, 2.0f, 3.0f}, {}, 0));
    EXPECT_EQ(character->getPos(), ZeVector3(1.0f, 2.0f, 3.0f)) << "no checkpoint yet: the given start";
    areaHits.setContinuePoint({7.0f, 8.0f, 9.0f}, {0.0f, 90.0f, 0.0f});
    EXPECT_TRUE(cPlayer::setStartPos({1.0f, 2.0f, 3.0f}, {}, 0));
    EXPECT_EQ(character->getPos(), ZeVector3(7.0f, 8.0f, 9.0f)) << "the checkpoint's restart point";
    mpChapter->mIsContinue = 0;
    EXPECT_TRUE(cPlayer::setStartPos({1.0f, 2.0f, 3.0f}, {}, 0));
    EXPECT_EQ(character->getPos(), ZeVector3(1.0f, 2.0f, 3.0f)) << "without the chapter mark";
}

TEST_F(RunnerTest, aRetryRestoresTheCommittedCheckpointOrWithoutOneStartsTheMissionAgainFromItsStep) {
    cInfoGame& game = sInfoManager::spInstance->mGame;
    const struct {
        u8 mValid;
        u32 mWord;  // the word the next mission plays
        u8 mContinue;
        s32 mDamage;  // the next mission's
    } cases[] = {
        {1, 0x09230103, 1, 1234},  // the checkpoint's word and values
        {0, 0x09210203, 0, 0},     // a new campaign before its first save point: the step's own word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mValid);
        game.mCommittedSaveData[cInfoGame::kCheckpointValid] = c.mValid;
        const u32 savedWord = c.mValid ? 0x09230103 : 0;
        // The save data is a plain byte array with values at fixed offsets, so they are copied
        // with memcpy instead of being written through a cast pointer, which could be misaligned.
        std::memcpy(&game.mCommittedSaveData[cInfoGame::kCheckpointStageNo], &savedWord, sizeof(savedWord));
        const s32 damage = c.mValid ? 1234 : 0;
        std::memcpy(&game.mCommittedSaveData[cInfoGame::kCheckpointDamage], &damage, sizeof(damage));
        aVelderGame::mMissionStageNo = 0x09230103;  // a stage the mission changed to
        ASSERT_TRUE(startMission());
        // The two values behave differently on a retry: mRetryNum goes from 2 to 3 and survives
        // the restore, while the 500 damage must be replaced by the saved 1234, or by 0 when no
        // checkpoint is valid.
        game.mSingleWork.mRetryNum = 2;
        game.mSingleWork.mDamage = 500;
        mpLocal->mpCtrlPl->kill();
        EXPECT_GT(runToEnd(), 0u);
        EXPECT_EQ(mpChapter->mLastStatus, cMissionBase::StatusContinue);
        EXPECT_EQ(mpChapter->mIsContinue, c.mContinue);
        frame();  // the next mission's start
        ASSERT_NE(mpChapter->mpMission, nullptr);
        EXPECT_EQ(aVelderGame::mMissionStageNo, c.mWord);
        EXPECT_EQ(game.mSingleWork.mRetryNum, 3) << "the retry counted and kept";
        EXPECT_EQ(game.mSingleWork.mDamage, c.mDamage);
        // The round leaves a running mission behind. It is deleted, its pointer cleared and the
        // chapter's state set to 0, so that the next startMission builds a new one from the new
        // word.
        delete mpChapter->mpMission;
        mpChapter->mpMission = nullptr;
        mpChapter->mRno = 0;
        cPlayer::resetAll();
        mpLocal = cPlayer::activate(0);
    }
}

TEST_F(RunnerTest, aMidMissionCheckpointOfTheSameChapterIsRestoredOnlyOnItsSteps) {
    cInfoGame& game = sInfoManager::spInstance->mGame;
    const struct {
        u32 mWord;
        u8 mValid;
        u32 mSavedWord;
        bool mRestored;
    } cases[] = {
        {0x0923010B, 1, 0x00200000, true},
        {0x09230103, 1, 0x00200000, false},  // no checkpoint on this step
        {0x0923010B, 0, 0x00200000, false},  // no valid checkpoint
        {0x0923010B, 1, 0x00300000, false},  // another chapter's
    };
    for (const auto& c : cases) {
        // The valid mark is read from the working save data here, but the damage and stage word
        // from the committed copy. A row must fill both, or the restore would be refused or bring
        // back old values.
        game.mSaveData[cInfoGame::kCheckpointValid] = c.mValid;
        const s32 damage = 1234;
        std::memcpy(&game.mCommittedSaveData[cInfoGame::kCheckpointDamage], &damage, sizeof(damage));
        // Only the chapter of the saved word is compared, not the whole word: 0x00200000 matches
        // 0x0923010B because both hold 2 in bits 20-23, while 0x00300000 holds 3 and is refused.
        std::memcpy(&game.mCommittedSaveData[cInfoGame::kCheckpointStageNo], &c.mSavedWord,
                    sizeof(c.mSavedWord));
        game.mSingleWork.mDamage = 0;
        aVelderGame::mMissionStageNo = c.mWord;
        cMissionBase mission;
        mission.init();
        EXPECT_EQ(game.mSingleWork.mDamage, c.mRestored ? damage : 0)
            << std::hex << c.mWord << " " << c.mSavedWord;
    }
}

TEST_F(RunnerTest, aStageNumberWithoutAClassRunsTheMissionWithoutAStage) {
    // The stage field is 0x701, for which no stage class is found, unlike 0x300-0x30F. The mission
    // must still get its event executor and react to the end bit without touching a stage.
    aVelderGame::mMissionStageNo = 0x09270103;
    ASSERT_TRUE(startMission());
    EXPECT_EQ(mpChapter->mpMission->mpStage, nullptr);
    EXPECT_NE(mpChapter->mpMission->mpEventExecute, nullptr);
    mpMain->mMissionEventFlag[7] |= 1;
    EXPECT_GT(runToEnd(), 0u);
    EXPECT_EQ(mpChapter->mLastStatus, cMissionBase::StatusCleared);
}

TEST_F(RunnerTest, theBenchmarkBitKeepsThePlayFlagsThroughTheMissionsStartAndItsStageChange) {
    // The check covers three bits of the system flag. A normal mission start clears 0x10000000 and
    // sets 0x10; with the benchmark bit on, 0x10000000 stays and 0x10 is not set.
    constexpr u32 kFlags = 0x10000000 | 0x2000000 | 0x10;
    const struct {
        bool mBenchmark;
        u32 mAfter;
    } cases[] = {{true, 0x10000000}, {false, 0x10}};
    for (const auto& c : cases) {
        mpMain->mSystemFlag = (c.mBenchmark ? u32(sVelderMain::SystemBenchmark) : 0u) | 0x10000000u;
        // Constructing the mission is what changes the flags, so the object is otherwise unused.
        // It is made after the flags are prepared and still exists when they are compared.
        const cMissionBase mission;
        EXPECT_EQ(mpMain->mSystemFlag & kFlags, c.mAfter) << c.mBenchmark;
    }
    mpMain->mSystemFlag = 0;
}

TEST_F(RunnerTest, aStageChangeFadesOutWaitsLoadsTheNewScriptAndFadesIn) {
    aVelderGame::mMissionStageNo = 0x09230003;
    ASSERT_TRUE(startMission());
    cMissionBase& mission = *mpChapter->mpMission;
    EXPECT_EQ(mission.mpStage->mpScr, nullptr) << "stage 0x300 has no script class";
    mission.requestStageChange(0x301, {1.0f, 2.0f, 3.0f}, {0.0f, 0.5f, 0.0f});
    std::vector<u32> subStates;
    bool sawNoStage = false;
    for (u32 i = 0; i < 20 && mission.mStatus == cMissionBase::StatusStageChange; ++i) {
        // The second byte of mRno is the step within the stage change. It is noted before the
        // frame, so each entry names the step that this frame runs, and a step that lasts several
        // frames appears several times.
        subStates.push_back((mission.mRno >> 8) & 0xFF);
        frame();
        sawNoStage |= mission.mpStage == nullptr;
    }
    EXPECT_EQ(mission.mStatus, cMissionBase::StatusPlaying);
    EXPECT_TRUE(sawNoStage) << "the old stage was deleted";
    // Fade-out, its end, four frames, the request, the load, the new stage, the fade-in, the end.
    EXPECT_EQ(subStates, (std::vector<u32>{0, 1, 2, 2, 2, 2, 3, 4, 5, 6, 7}));
    // The stage field goes from 0x300 to 0x301, while the step 0x09, the chapter 2 and the
    // sub-area 3 stay as they were.
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x09230103u) << "only the stage field";
    ASSERT_NE(mission.mpStage, nullptr);
    EXPECT_NE(zeCast<cScr301>(mission.mpStage->mpScr), nullptr);
    EXPECT_NE(mission.mpIdPause00, nullptr);
    EXPECT_EQ(liveOn(cMissionBase::kPauseLine), 1u) << "the old pause screen killed, a new one made";
    EXPECT_EQ(mpMain->mSystemFlag & (0x10000000 | 0x2000000 | 0x10), 0x10u);
}

TEST_F(RunnerTest, aStageWithoutItsScriptListEndsTheMissionAtItsStartOrItsChangeAndTheChapterGoesToTheMenu) {
    const struct {
        const char* mName;
        u32 mWord;
        u16 mChangeTo;  // 0: the mission's own stage has no data
    } cases[] = {{"at a stage change", 0x09230003, 0x301}, {"at the start", 0x09230203, 0}};
    // The stage-change row has to come first: its mission needs the lookup hook to start, and
    // nothing in this loop puts the hook back once it has been set to null.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        if (!c.mChangeTo)
            sResource::spLookupHook = nullptr;  // no stand-in script lists from here on
        aVelderGame::mMissionStageNo = c.mWord;
        mpChapter->mEndCode = 0;
        ASSERT_TRUE(startMission());
        cMissionBase& mission = *mpChapter->mpMission;
        if (c.mChangeTo) {
            ASSERT_NE(mission.mpStage, nullptr);
            sResource::spLookupHook = nullptr;
            mission.requestStageChange(c.mChangeTo, {}, {});
            for (u32 i = 0; i < 20 && mission.mStatus == cMissionBase::StatusStageChange; ++i)
                frame();
        }
        EXPECT_EQ(mission.mStatus, cMissionBase::StatusNoData);
        EXPECT_EQ(mission.mpStage, nullptr);
        // The `mission` reference must not be used after this call, because the runner deletes the
        // mission when it ends; what follows reads the chapter and the main object.
        EXPECT_GT(runToEnd(), 0u) << "no alert screen here: the mission ends at once";
        EXPECT_EQ(mpChapter->mEndCode, 1) << "the start-up menu";
        EXPECT_EQ(mpMain->mStatusFlag & 0x80000000u, 0u) << "the play status released";
    }
}

TEST_F(MissionTest, delayedMessagesWaitAndANewerOneMakesThePendingOneFire) {
    cMissionBase& mission = *cMissionBase::getRunning();
    mission.mpEventExecute = new cEventExecute;
    sVelderMain& main = *sVelderMain::getInstance();
    // With a frame step of 1 each request takes exactly 1 off the waiting time, which makes the
    // number of calls below predictable.
    main.mIsUseTurbo = true;  // frame step 1
    u32& word = main.mMissionEventFlag[8];
    const auto pending = [&]() { return mission.mpEventExecute->getWork(0).mSerial != -1; };
    // The first argument is the bit that marks the message as shown and the second the bit that
    // must be set for it. Counted from the top, condition 0 is 1 << 31 and shown mark 1 is 1 <<
    // 30.
    EXPECT_FALSE(mission.requestMessage(1, 0, 42, 0.0f)) << "its condition bit is clear";
    word |= 1u << 31;
    EXPECT_TRUE(mission.requestMessage(1, 0, 42, 0.0f)) << "a message of delay 0 fires at once";
    EXPECT_TRUE(word & (1u << 30));
    EXPECT_TRUE(pending());
    EXPECT_FALSE(mission.requestMessage(1, 0, 42, 0.0f)) << "shown already";

    word |= 1u << 29;
    // This call only stores the message with its delay of 2. The second call brings the delay to
    // 1, the third to 0, and the fourth finds it run out, fires the message and clears the pending
    // slot.
    EXPECT_FALSE(mission.requestMessage(3, 2, 50, 2.0f)) << "becomes the pending message";
    EXPECT_EQ(mission.mPendingMessage, 50);
    EXPECT_FALSE(mission.requestMessage(3, 2, 50, 2.0f));
    EXPECT_FALSE(mission.requestMessage(3, 2, 50, 2.0f));
    EXPECT_FLOAT_EQ(mission.mPendingDelay, 0.0f);
    EXPECT_TRUE(mission.requestMessage(3, 2, 50, 2.0f)) << "the delay has run out";
    EXPECT_TRUE(word & (1u << 28));
    EXPECT_EQ(mission.mPendingMessage, -1);

    // Both conditions, bits 4 and 6, are raised at once. Message 60 then waits with a delay of 100
    // until the request for 61 pushes it out, so the true result stands for 60 firing, while 61
    // takes the slot and its shown mark stays clear.
    word |= (1u << 27) | (1u << 25);
    EXPECT_FALSE(mission.requestMessage(5, 4, 60, 100.0f));
    EXPECT_TRUE(mission.requestMessage(7, 6, 61, 100.0f)) << "a newer eligible message";
    EXPECT_TRUE(word & (1u << 26)) << "the older one fired";
    EXPECT_FALSE(word & (1u << 24));
    EXPECT_EQ(mission.mPendingMessage, 61);
}

TEST_F(MissionTest, hintsFireInOrderOutsideTrialBattleAndChapterNineMarksItsFirstMessage) {
    sVelderMain& main = *sVelderMain::getInstance();
    // Hint conditions are in global word 1 and shown marks in word 2. Conditions 0 and 2 are
    // raised: the first is used by the direct calls, the second is left for mission.move() to
    // find.
    main.mGlobalEventFlag[1] = (1u << 31) | (1u << 29);
    EXPECT_TRUE(cMissionBase::requestExposition(0, 0, 1));
    EXPECT_FALSE(cMissionBase::requestExposition(0, 0, 1)) << "shown";
    EXPECT_FALSE(cMissionBase::requestExposition(1, 1, 2)) << "its condition is clear";
    EXPECT_TRUE(main.mGlobalEventFlag[2] & (1u << 31));
    EXPECT_EQ(sInfoManager::spInstance->mExposition.kind, 1u);

    cMissionBase& mission = *cMissionBase::getRunning();
    mission.mpEventExecute = new cEventExecute;
    // State 1 is the playing state, so move() goes straight to the message and hint checks without
    // running the mission's start, for which this fixture has no players.
    mission.mRno = 1;
    main.mIsUseTurbo = true;
    sAreaManager::getInstance()->mGameMode = 2;
    aVelderGame::mMissionStageNo = 0x00900000;  // chapter 9
    main.mMissionEventFlag[8] = 1u << 31;
    // Condition 2 is still raised and its hint not yet shown, so the missing mark after this call
    // comes from game mode 2 alone. Chapter messages are not held back by that mode, as the
    // pending 375 shows.
    mission.move();
    EXPECT_EQ(main.mGlobalEventFlag[2] & (1u << 29), 0u) << "no hint in trial battle";
    EXPECT_EQ(mission.mPendingMessage, 375);
    EXPECT_EQ(main.mMissionEventFlag[8] & 0x20000000, 0u);
}

TEST_F(RunnerTest, aRestoredCheckpointTakesTheDefaultsMarkOffTheLocalPlayersRecord) {
    cPlayer* local = mpLocal;
    ASSERT_NE(local, nullptr);
    cInfoGame& game = sInfoManager::spInstance->mGame;
    const struct {
        bool mContinue;
        u32 mWord;
        u8 mValid;
        bool mRestored;
    } cases[] = {
        {true, 0x00230100, 0, true},    // the chapter's continue copy
        {false, 0x0023010B, 1, true},   // the mid-mission checkpoint of its step
        {false, 0x00230103, 1, false},  // a step without one
        {false, 0x0023010B, 0, false},  // none valid
    };
    const u32 saved = 0x00200000, human = 0x01000000;
    std::memcpy(&game.mCommittedSaveData[cInfoGame::kCheckpointStageNo], &saved, sizeof(saved));
    // The saved class matters for the result. A save whose equipment is all zero leaves mStart at
    // 1 even when the checkpoint is restored, as the next test shows, so the rows expecting 0 need
    // this value.
    std::memcpy(&game.mCommittedSaveData[cInfoGame::kEquipMainClass], &human, sizeof(human));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mWord << " continue " << c.mContinue);
        mpChapter->mIsContinue = c.mContinue;
        game.mSaveData[cInfoGame::kCheckpointValid] = c.mValid;
        aVelderGame::mMissionStageNo = c.mWord;
        // The defaults put mStart back to 1 for each row; without this a restored row would leave
        // 0 behind and the refusing rows would fail.
        local->mInfo.setDefaults();
        ASSERT_EQ(local->mInfo.mStart, 1u);
        EXPECT_EQ(cMissionBase::restoreCheckpoint(), c.mRestored);
        EXPECT_EQ(local->mInfo.mStart, c.mRestored ? 0u : 1u);
    }
    mpChapter->mIsContinue = 0;
}

TEST_F(RunnerTest, aContinuedCheckpointGivesTheSavedLoadoutAndWithoutOneTheNewGamesFullWeapons) {
    cInfoGame& game = sInfoManager::spInstance->mGame;
    cPlayer::PlInfo& info = mpLocal->mInfo;
    // A continue point saves the soldier with the machine gun's 120 rounds, 30 of them loaded, no grenades,
    // 300 of 800 life and 1500 energy.
    info.setDefaults();
    info.mEquip[1] = 0;
    info.mAmmoA[0] = 120;
    info.mAmmoB[0] = 30;
    info.mLife = 300.0f;
    info.mLifeMax = 800.0f;
    info.mEnergy = 1500.0f;
    // The data takes three steps: storeEquipment puts the player's record into the working save,
    // the valid mark is added, and the whole block is copied to the committed save, which is what
    // a continue reads.
    game.storeEquipment();
    game.mSaveData[cInfoGame::kCheckpointValid] = 1;
    std::memcpy(game.mCommittedSaveData, game.mSaveData, cInfoGame::kSaveDataSize);
    const struct {
        const char* mpName;
        bool mIsSaved;
        u16 mAmmoA, mAmmoB;
        u32 mEquip1;
        f32 mLife, mEnergy;
        u8 mStart;  // 1: the weapons come with their full rounds
    } cases[] = {
        {"a continue point's save", true, 120, 30, 0, 800.0f, 1500.0f, 0},
        {"a clear's checkpoint, without equipment", false, 0, 0, 0x4080004, 1000.0f, 1000.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Zeroing the equipment block makes the checkpoint one without a loadout. The end is two
        // bytes per slot past the last array's start. This destroys the saved values, so the row
        // that needs them must come first.
        if (!c.mIsSaved)
            std::fill(game.mCommittedSaveData + cInfoGame::kEquipMainClass,
                      game.mCommittedSaveData + cInfoGame::kEquipSubAmmoB + 2 * cInfoGame::kEquipNum, u8(0));
        mpChapter->mIsContinue = 1;
        info.setDefaults();
        EXPECT_TRUE(cMissionBase::restoreCheckpoint());
        EXPECT_EQ(info.mClassWord, 0x01000000u);
        EXPECT_EQ(info.mEquip[0], 0x4010000u);
        EXPECT_EQ(info.mEquip[1], c.mEquip1);
        EXPECT_EQ(info.mEquip[6], 0x4000000u);
        EXPECT_EQ(info.mAmmoA[0], c.mAmmoA);
        EXPECT_EQ(info.mAmmoB[0], c.mAmmoB);
        // Life is filled up to the saved maximum instead of the saved value: 300 of 800 comes back
        // as 800 of 800. Energy does return as saved, here 1500.
        EXPECT_EQ(info.mLife, c.mLife) << "full life";
        EXPECT_EQ(info.mLifeMax, c.mLife);
        EXPECT_EQ(info.mEnergy, c.mEnergy);
        EXPECT_EQ(info.mStart, c.mStart);
    }
    mpChapter->mIsContinue = 0;
}

TEST_F(MissionTest, hintConditionsNotYetShownAreDroppedAtTheStartAndTheEnd) {
    sVelderMain* main = sVelderMain::getInstance();
    const auto bit = [](u32 n) { return 0x80000000u >> n; };
    const auto raise = [&] {
        // Five conditions are raised and two hints marked as shown. Bits 0 and 8 are conditions of
        // hints not yet shown and must go; bit 3 stays because its hint was shown, and bits 9 and
        // 20 because no hint uses them.
        main->mGlobalEventFlag[1] = bit(0) | bit(3) | bit(8) | bit(9) | bit(20);  // conditions
        main->mGlobalEventFlag[2] = bit(3) | bit(5);                              // shown
    };
    const u32 kept = bit(3) | bit(9) | bit(20);  // shown already, or no hint's condition
    raise();
    cMissionBase::dropUnshownHints();
    EXPECT_EQ(main->mGlobalEventFlag[1], kept);
    EXPECT_EQ(main->mGlobalEventFlag[2], bit(3) | bit(5)) << "the shown marks stay";

    // The earlier call has already dropped the bits, so they are raised again before the mission's
    // end and once more before its start; otherwise those checks would pass without any work being
    // done.
    raise();
    delete mpGame->mpChapter->mpMission;
    mpGame->mpChapter->mpMission = nullptr;
    EXPECT_EQ(main->mGlobalEventFlag[1], kept) << "a mission's end drops them too";
    raise();
    cMissionBase mission;
    mission.init();
    EXPECT_EQ(main->mGlobalEventFlag[1], kept) << "and its start";
}

TEST_F(MissionTest, thePresenceFollowsTheChapterOrTrialBattleForASignedInUserOnly) {
    sStorage* storage = sStorage::spInstance;
    ASSERT_NE(storage, nullptr);
    sAreaManager* areas = sAreaManager::getInstance();
    // In these rows chapters 0 to 11 give the context chapter + 1, so 0x00A30100 with chapter 10
    // gives 11. Chapters 12 and 15 give 0, and game mode 2 gives 15 whatever chapter is set.
    const struct {
        s32 mUser;
        s32 mGameMode;
        u32 mWord;
        s32 mPresenceUser;  // -1: nothing set
        u32 mContext;
    } cases[] = {
        {0, 0, 0x00000100, 0, 1}, {2, 0, 0x00A30100, 2, 11},  {0, 1, 0x00B00100, 0, 12},
        {0, 0, 0x00C00100, 0, 0}, {0, 0, 0x00F00100, 0, 0},   {1, 2, 0x00300100, 1, 15},
        {0, 3, 0x00400100, 0, 5}, {-1, 0, 0x00300100, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "user " << c.mUser << " mode " << c.mGameMode << " word " << std::hex << c.mWord);
        // The values -1 and 99 are markers that no row expects as a real result, so the row
        // without a signed-in user can prove that neither was written.
        vdNet::state().mPresenceUser = -1;
        vdNet::state().mPresenceContext = 99;
        storage->mUserIndex = c.mUser;
        areas->mGameMode = c.mGameMode;
        aVelderGame::mMissionStageNo = c.mWord;
        cChapterBase::updatePresence();
        EXPECT_EQ(vdNet::state().mPresenceUser, c.mPresenceUser);
        EXPECT_EQ(vdNet::state().mPresenceContext, c.mPresenceUser == -1 ? 99u : c.mContext);
    }
    storage->mUserIndex = -1;
    areas->mGameMode = 0;
}

TEST_F(RunnerTest, theContinueScreensChoicesContinueCountingARetryRestartOrQuit) {
    cInfoGame& game = sInfoManager::spInstance->mGame;
    const struct {
        s32 mChoice;
        s32 mStatus;  // the status the mission ends with; -1: it keeps waiting
    } cases[] = {
        {0, cMissionBase::StatusContinue},
        {1, cMissionBase::StatusRestart},
        {2, cMissionBase::StatusQuit},
        {3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mChoice);
        aVelderGame::mMissionStageNo = 0x09230103;
        mpChapter->mEndCode = 0;
        mpChapter->mIsContinue = 0;
        ASSERT_TRUE(startMission());
        game.mSingleWork.mRetryNum = 4;
        // Two different bytes at the same offset show which copy is in use: after a continue the
        // working byte must have become the committed 2, while after the other choices it is still
        // 1.
        game.mSaveData[100] = 1;
        game.mCommittedSaveData[100] = 2;
        mContinueChoice = c.mChoice;
        mpLocal->mpCtrlPl->kill();  // the player died
        const u32 frames = runToEnd();
        if (c.mStatus < 0) {
            EXPECT_EQ(frames, 0u);
            ASSERT_NE(mpChapter->mpMission, nullptr);
            EXPECT_EQ(mpChapter->mpMission->mStatus, cMissionBase::StatusContinueScreen);
            EXPECT_NE(mpChapter->mpMission->mpContinue, nullptr);
            // A choice of 3 is not accepted, so the mission is still waiting and the runner has
            // not removed it. It has to be taken down by hand, or the next startMission would find
            // the old one.
            delete mpChapter->mpMission;
            mpChapter->mpMission = nullptr;
            mpChapter->mRno = 0;
        } else {
            EXPECT_GT(frames, 0u);
            EXPECT_EQ(mpChapter->mLastStatus, c.mStatus);
        }
        EXPECT_EQ(game.mSingleWork.mRetryNum, c.mChoice == 0 ? 5 : 4);
        EXPECT_EQ(game.mSaveData[100], c.mChoice == 0 ? 2 : 1) << "the checkpoint copy";
        cPlayer::resetAll();
        mpLocal = cPlayer::activate(0);
    }
}

TEST_F(RunnerTest, quittingSavesOnlyInTheCampaignAndWaitsForTheStorage) {
    const struct {
        s32 mGameMode;
        // The campaign row must stay first, because the later rows compare their frame counts with
        // the one it stores in campaignFrames.
        u32 mSaves;
    } cases[] = {{0, 1}, {1, 0}, {3, 0}};
    u32 campaignFrames = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mGameMode);
        mpAreas->mGameMode = c.mGameMode;
        aVelderGame::mMissionStageNo = 0x09230103;
        mpChapter->mEndCode = 0;
        mSaves = 0;
        ASSERT_TRUE(startMission());
        auto* pause = zeCast<uIdPause00>(mpChapter->mpMission->mpIdPause00);
        ASSERT_NE(pause, nullptr);
        pause->mStatus = uIdPause00::kStatusChosen;
        pause->mSelect = uIdPause00::SelectQuit;
        const u32 frames = runToEnd();
        EXPECT_GT(frames, 0u);
        EXPECT_EQ(mSaves, c.mSaves);
        if (c.mGameMode == 0) {
            campaignFrames = frames;
        } else {
            // The storage stays busy for three frames per save, so a campaign quit that really
            // waits takes at least three frames longer than a quit that does not save.
            EXPECT_GE(campaignFrames, frames + 3) << "the save's busy frames";
        }
    }
}

TEST_F(RunnerTest, aClearSavesOutsideTheAddictiveModeAndOnlyAValidResultChoiceGoesOn) {
    const struct {
        s32 mGameMode;
        u32 mSubArea;
        // The last two rows are in the campaign as well but end by the short statuses, which do
        // not save. A save therefore needs both game mode 0 and a full clear.
        u32 mSaves;
    } cases[] = {{0, 3, 1}, {4, 3, 0}, {2, 3, 0}, {0, 7, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mGameMode << " sub-area " << c.mSubArea);
        mpAreas->mGameMode = c.mGameMode;
        aVelderGame::mMissionStageNo = 0x09230100 | c.mSubArea;
        mpChapter->mEndCode = 0;
        mSaves = 0;
        ASSERT_TRUE(startMission());
        mpMain->mMissionEventFlag[7] |= 1;
        EXPECT_GT(runToEnd(), 0u);
        EXPECT_EQ(mSaves, c.mSaves);
        mpMain->mMissionEventFlag[7] = 0;
        cPlayer::resetAll();
        mpLocal = cPlayer::activate(0);
    }
    mpAreas->mGameMode = 0;
    aVelderGame::mMissionStageNo = 0x09230103;
    ASSERT_TRUE(startMission());
    mpMain->mMissionEventFlag[7] |= 1;
    mResultChoice = 3;
    EXPECT_EQ(runToEnd(), 0u) << "a choice outside 1-2 keeps the result screen waiting";
    auto* result = zeCast<uIdResult00>(mpChapter->mpMission->mpResult);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->mType, 0u) << "a cleared mission's result";
    mResultChoice = 1;
    // The same mission is continued here, not a new one: changing the answer from 3 to 1 is enough
    // for the waiting result screen to let it end.
    EXPECT_GT(runToEnd(), 0u);
}

TEST_F(RunnerTest, theResultsRankingShowsItsBoardOrFallsBackToTheNoticeAndAlertWhenTheLinkIsDown) {
    const struct {
        bool mIsOnline;
        s32 mLink;
        bool mDropWhileShown;
    } cases[] = {{true, 1, false}, {false, 1, false}, {true, 0, false}, {true, 1, true}};
    sInfoManager* info = sInfoManager::spInstance;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mIsOnline << " link " << c.mLink << " drop " << c.mDropWhileShown);
        sNetwork::spInstance->mNetFlags = c.mIsOnline ? 0x04u : 0u;
        vdNet::current().mLive.setLink(c.mLink);
        aVelderGame::mMissionStageNo = 0x09230107;  // chapter 2
        info->mGame.mSingleWork.mDifficulty = 3;
        mpChapter->mEndCode = 0;
        mpChapter->mIsDone = false;
        ASSERT_TRUE(startMission());
        mpMain->mMissionEventFlag[7] |= 1;
        // Choice 2 on the result screen opens the ranking, where choice 1 would go on to the next
        // mission.
        mResultChoice = 2;
        bool sawNotice = false, sawAlert = false;
        // This pointer is kept only to show that the screen once existed. The mission may delete
        // the screen later, so it is compared with null but not followed after the loop.
        uIdRanking* shown = nullptr;
        for (u32 i = 0; i < 200 && !mpChapter->mIsDone; ++i) {
            answerScreens();
            frame();
            cMissionBase* mission = mpChapter->mpMission;
            if (auto* ranking = mission ? zeCast<uIdRanking>(mission->mpRanking) : nullptr) {
                shown = ranking;
                EXPECT_EQ(ranking->mType, 4u);
                EXPECT_TRUE(ranking->mIsPreset);
                // The board's indices count from 0, while the game's difficulty and chapter count
                // from 1: difficulty 3 becomes 2 and chapter 2 becomes 1.
                EXPECT_EQ(ranking->mScoreDiff, 2);
                EXPECT_EQ(ranking->mScoreMission, 1);
                // In the dropping row the test does not close the ranking itself, so the mission
                // can end only if it notices the lost link and leaves the screen on its own.
                if (c.mDropWhileShown)
                    vdNet::current().mLive.setLink(0);
                else
                    ranking->mStatus = uIdRanking::StatusClosed;
            }
            if (info->mNoticeReq) {  // the notice screen takes the request
                sawNotice = sawNotice || info->mNoticeKind == 1;
                // Taking the request and, below, answering the alert does the work of screens that
                // are not running here; without these replies the mission would wait until the 200
                // frames are used up.
                info->mNoticeReq = false;
            }
            if (info->mAlertState != 0 && info->mType == 10) {
                sawAlert = true;
                info->mAlertState = 0;
                info->mAlertResult = 1;
            }
        }
        // The three ways to lose the board, being offline, having no link at the start and losing
        // it while the board is shown, must all lead to both the notice and the alert. With a
        // working link neither may appear.
        const bool fallsBack = !c.mIsOnline || c.mLink == 0 || c.mDropWhileShown;
        EXPECT_TRUE(mpChapter->mIsDone) << "the mission ends normally";
        EXPECT_NE(shown, nullptr) << "the screen is made before the link is read";
        EXPECT_EQ(sawNotice, fallsBack);
        EXPECT_EQ(sawAlert, fallsBack);
        mpMain->mMissionEventFlag[7] = 0;
        info->mNoticeReq = false;
        cPlayer::resetAll();
        mpLocal = cPlayer::activate(0);
    }
    sNetwork::spInstance->mNetFlags = 0;
    vdNet::current().mLive.setLink(-1);
}

}  // namespace
