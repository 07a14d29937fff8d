/*
 * Drives a trial-battle chapter frame by frame inside the game area rig and checks what it leaves
 * in the trial record, the save data and the main flags. A test puts a mission-stage word in
 * place, makes a chapter from it and calls frame(), which steps the units before the chapter. The
 * step number in that word selects a selection, a total result, a ranking or a battle. The trial
 * record lives in the game info, not in the chapter, so table rows make their chapter first and
 * fill in the record afterwards. Tests of a running battle go through startBattle(), which answers
 * the get-ready screen.
 */
#include "cChapterTrialBattleGame.h"
#include "FlowShared.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "ZeFullHeap.h"
#include "cChapterSingleGame.h"
#include "cInfoGame.h"
#include "cMissionBase.h"
#include "cMoveInterMission.h"
#include "cPlayer.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "uCtrlEnemy.h"
#include "uCtrlPlayer.h"
#include "uIdGetReady00.h"
#include "uIdRanking.h"
#include "uIdTrialBattle00.h"

#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Trial = cChapterTrialBattleGame;

/// The game area in trial-battle mode without a chapter; the tests make the chapter on a step.
class TrialBattleTest : public GameAreaRig {
protected:
    // A failure in the base rig returns here, and gtest then skips the test body, so the tests can
    // use the rig's pointers unchecked. The rig's chapter is dropped so that start() can install
    // its own.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameAreaRig::SetUp());
        dropChapter();
        mpAreas->mGameMode = 2;
        mpInfo = &sInfoManager::spInstance->mGame;
        sDvdQueue::spInstance->mUseArchive = false;
    }
    // The word goes in before the chapter is made, since the chapter's step is read from it. The
    // old chapter pointer is overwritten without a delete, so call this directly only when no
    // chapter is there; restart() is for all other cases.
    Trial* start(u32 word) {
        aVelderGame::mMissionStageNo = word;
        auto* chapter = new Trial;
        mpGame->mpChapter = chapter;
        chapter->init();
        return chapter;
    }
    // Also fits the first chapter of a test, as deleting a null pointer does nothing. The pointer
    // is cleared before the new chapter is built so that it never dangles meanwhile.
    void restart(u32 word) {
        delete mpGame->mpChapter;
        mpGame->mpChapter = nullptr;
        start(word);
    }
    // The cast is unchecked, so start(), restart() or the game area must have put a trial chapter
    // there first.
    Trial& chapter() { return *static_cast<Trial*>(mpGame->mpChapter); }
    /// The units, then the chapter; the player keeps a character once its controller exists (one whose
    /// class cannot bind its files here is killed on its first frame and stood in for).
    void frame() {
        sUnit::spInstance->move();
        chapter().move();
        cPlayer* local = cPlayer::getLocal();
        // The check comes after both moves, so a character that was killed in this frame is
        // replaced before the next frame's units and chapter run. A state above StateAlive counts
        // as gone.
        if (uCtrlPlayer* controller = local ? local->mpCtrlPl : nullptr;
            controller && (!controller->mpChar || controller->mpChar->getState() > cUnit::StateAlive)) {
            auto* character = new uCharacter;
            sUnit::spInstance->addUnit(12, character);
            controller->mpChar = character;
        }
    }
    // Bits 24 to 29 of the word: 0x38430101 gives 0x38, which is step 56. Six bits hold 0 to 63,
    // so a step can lie past the last real one.
    static u32 step() { return (aVelderGame::mMissionStageNo >> 24) & 0x3F; }
    cInfoGame::TrialWork& trial() { return mpInfo->mTrialWork; }
    /// Frames until the battle is playing with its get-ready screen answered; false when it never was. The
    /// screens stand still, so the get-ready screen waits for the test's answer.
    bool startBattle() {
        holdUnitLines({flow::kScreenLine});
        for (u32 i = 0; i < 40; ++i) {
            frame();
            auto* ready = zeCast<uIdGetReady00>(chapter().mpIdGetReady00);
            // The screen must be waiting for its answer and the mission must have reached state 1
            // in the low byte of mRno. The answer takes effect in one further frame, so the battle
            // phase is checked right after it.
            if (ready && ready->mGetReadyRno == 2 && chapter().mpMission &&
                (chapter().mpMission->mRno & 0xFF) == 1) {
                ready->mStatus = 1;
                frame();
                return chapter().mBattlePhase == 2;
            }
        }
        return false;
    }
    // Both bits must be set. Reading does not clear them, so a test that runs several battles in a
    // row has to clear the flags in between.
    bool missionEndRaised() const {
        return (mpMain->mSystemFlag & 0x10000000u) && (mpMain->mMissionEventFlag[7] & 1u);
    }

    cInfoGame* mpInfo = nullptr;
};

constexpr f32 k180 = Trial::kTime180;

TEST_F(TrialBattleTest, theGameAreaMakesTheTrialChapterWhichSetsTheFirstTimeLimit) {
    aVelderGame::mMissionStageNo = 0x05111100;  // "InterMission01"
    // Both values are set to something a fresh trial would not hold, so the checks below prove
    // that making the chapter reset them.
    trial().mIsEndByDeath = 1;
    mpInfo->mRankCount = 7;
    mpGame->mRno = 0;
    mpGame->mainPhase();
    auto* made = zeCast<Trial>(mpGame->mpChapter);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(cPlayer::getSlot(0)->isActive());
    EXPECT_FLOAT_EQ(trial().mTimeLimit[0], k180);
    EXPECT_FLOAT_EQ(trial().mTimeLimit[1], -1.0f);
    EXPECT_EQ(trial().mIsEndByDeath, 0u);
    EXPECT_EQ(mpInfo->mRankCount, 1) << "rank state reset";
    EXPECT_EQ(made->mIsWait, 0u);
}

TEST_F(TrialBattleTest, aStepPastTheArrayEndsTheChapter) {
    // Step 59 still has work to do and leaves the end code at 0. Step 60 and step 63, the highest
    // the six bits can hold, end the chapter in their first frame.
    const struct {
        u32 mStep;
        s32 mEndCode;
    } cases[] = {{59, 0}, {60, 1}, {63, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mStep);
        restart(c.mStep << 24);
        frame();
        EXPECT_EQ(chapter().mEndCode, c.mEndCode);
    }
}

TEST_F(TrialBattleTest, theBonusOfEveryRowScalesByDifficulty) {
    // The bonus is a row's base times the difficulty's scale: row 9 at difficulty 3 gives 32000 *
    // 1.875 = 60000. Difficulty 7 has no scale of its own, and row 0 then gives 2400 * 1.25 =
    // 3000.
    const f32 base[13] = {2400, 4000, 4000, 5600, 5600, 8000, 12000, 12000, 20000, 32000, 28000, 44000, 1600};
    const f32 scale[4] = {1.0f, 1.25f, 1.5f, 1.875f};
    for (u32 row = 0; row < 13; ++row) {
        for (u32 d = 0; d < 4; ++d)
            EXPECT_FLOAT_EQ(Trial::getBonus(row, d), base[row] * scale[d]) << row << " " << d;
    }
    EXPECT_FLOAT_EQ(Trial::getBonus(9, 3), 60000.0f);
    EXPECT_FLOAT_EQ(Trial::getBonus(0, 7), 3000.0f) << "an unknown difficulty acts as 1";
}

TEST_F(TrialBattleTest, aSelectionPicksTheNextBattleByTheTimeAchieved) {
    // Step 25 shows a three-way choice: 10 frames under kTime240 leads to step 45, exactly
    // kTime240 to 34 and kTime300 to 29. Meeting a limit exactly thus counts as missing it. A time
    // limit slot without a limit holds -1.
    const struct {
        u32 mStep;
        u8 mDifficulty;
        f32 mBattleTime;
        f32 mTime;  // accumulated before
        u32 mNext;
        u16 mGrade;
        u16 mClass;
        f32 mLimit[2];
        // The expected bonus is already scaled by difficulty: step 10 at difficulty 3 gives 4000 *
        // 1.875 = 7500, step 17 at difficulty 2 gives 5600 * 1.5 = 8400.
        f32 mBonus;
    } cases[] = {
        {7, 0, k180 - 1.0f, 0, 11, 4, 2, {k180, -1}, 2400},
        {7, 0, k180, 0, 8, 2, 2, {k180, -1}, 2400},  // exactly at the limit: the slower branch
        {10, 3, 100, 0, 23, 16, 3, {Trial::kTime240, Trial::kTime300}, 7500},
        {13, 1, k180 + 10, 0, 15, 32, 3, {Trial::kTime300, -1}, 5000},
        {17, 2, Trial::kTime300 - 10, 0, 38, 1024, 4, {Trial::kTime720, -1}, 8400},
        {20, 0, Trial::kTime300, 0, 29, 128, 4, {Trial::kTime720, -1}, 5600},
        {25, 2, Trial::kTime240 - 10, 0, 45, 256, 4, {Trial::kTime720, -1}, 12000},
        {25, 2, Trial::kTime240, 0, 34, 512, 4, {Trial::kTime720, -1}, 12000},
        {25, 2, Trial::kTime300, 0, 29, 128, 4, {Trial::kTime720, -1}, 12000},
        {31, 1, 0, 21000, 52, 2048, 5, {-1, -1}, 15000},  // the accumulated time decides
        {47, 1, 100, 22000, 55, 4096, 5, {-1, -1}, 35000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.mStep << " t " << c.mBattleTime);
        // The chapter is made first because that resets the trial record, and values written
        // earlier would be lost. The record is then cleared once more, so the limits checked below
        // come from the selection and not from the chapter's start.
        restart(c.mStep << 24);
        trial() = {};
        trial().mLastBattleTime = c.mBattleTime;
        trial().mTime = c.mTime;
        // Starting at 100 tells adding from overwriting: the first row must end with a sum of 2500
        // and a last bonus of 2400.
        trial().mBonus = 100;
        mpInfo->mSingleWork.mDifficulty = c.mDifficulty;
        mpInfo->mChain.mTotal = 123456;
        frame();
        EXPECT_EQ(step(), c.mNext);
        EXPECT_EQ(trial().mGrade, c.mGrade);
        EXPECT_EQ(trial().mClass, c.mClass);
        EXPECT_FLOAT_EQ(trial().mTimeLimit[0], c.mLimit[0]);
        EXPECT_FLOAT_EQ(trial().mTimeLimit[1], c.mLimit[1]);
        EXPECT_FLOAT_EQ(trial().mLastBonus, c.mBonus);
        EXPECT_FLOAT_EQ(trial().mBonus, 100 + c.mBonus);
        EXPECT_EQ(trial().mTotalScore, 123456);
        EXPECT_EQ((chapter().mRno >> 8) & 0xFF, 1u) << "the briefing started in the same frame";
    }
}

TEST_F(TrialBattleTest, theFinalsAndADeathGoToTheTotalResult) {
    // A final that was won sets one completion bit shifted by the difficulty: step 54 at
    // difficulty 2 gives 1 << 2 = 4, step 57 at difficulty 1 gives 16 << 1 = 32. A death reaches
    // the same total result without a completion bit or a route, even on step 54.
    const struct {
        u32 mStep;
        u8 mDifficulty;
        u8 mIsDead;
        u16 mComplete;
        u16 mRoute;
    } cases[] = {
        {54, 2, 0, 1 << 2, 2048}, {57, 1, 0, 16 << 1, 4096}, {7, 0, 1, 0, 0},
        {31, 3, 1, 0, 0},         {54, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.mStep << " dead " << u32(c.mIsDead));
        restart(c.mStep << 24);
        trial() = {};
        trial().mIsEndByDeath = c.mIsDead;
        mpInfo->mSingleWork.mDifficulty = c.mDifficulty;
        // The saved medals are cleared for each row, so the later comparison sees just the bits
        // this row's frame has written.
        mpInfo->writeSave<u16>(cInfoGame::kTrialMedal, 0);
        frame();
        EXPECT_EQ(step(), 58u);
        EXPECT_EQ(trial().mClass, 6u);
        EXPECT_EQ(trial().mGrade, 8192u);
        EXPECT_EQ(trial().mComplete, c.mComplete);
        EXPECT_EQ(mpInfo->readSave<u16>(cInfoGame::kTrialMedal), c.mComplete);
        EXPECT_EQ(trial().mRoute, c.mRoute);
    }
}

TEST_F(TrialBattleTest, aSelectionAccumulatesEnergyAndWholeSecondsWithTheirCaps) {
    // Times are frames, counted in whole seconds of 29.9699 frames. 100 frames make 3 seconds and
    // come back as 3 * 29.9699 + 0.1 = 90.0097; 29 frames are less than one second and add
    // nothing. The last row begins above the time cap and is brought down to it.
    const struct {
        f32 mEnergy, mAdded;
        f32 mBattleTime, mTime;
        f32 mEnergyAfter, mTimeAfter;
    } cases[] = {
        {10, 5, 100, 0, 15, 3 * 29.9699f + 0.1f},  // 3 s lose a frame in the round trip
        {999999990.0f, 100, 59.9398f, 30.0699f, 999999999.0f, 3 * 29.9699f + 0.1f},
        {0, 0, 29.0f, 0, 0, 0},  // below a second
        {0, 0, 0, 1.2e9f, 0, 1.0789164e9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mBattleTime);
        restart(7u << 24);
        trial() = {};
        trial().mEnergy = c.mEnergy;
        mpInfo->mSingleWork.mEnergy = c.mAdded;
        trial().mLastBattleTime = c.mBattleTime;
        trial().mTime = c.mTime;
        frame();
        EXPECT_FLOAT_EQ(trial().mEnergy, c.mEnergyAfter);
        // The tolerance matters for the small times. Above 2^30 neighbouring f32 values are 128
        // apart, so the capped time has to match exactly.
        EXPECT_NEAR(trial().mTime, c.mTimeAfter, 1e-3f);
    }
}

TEST_F(TrialBattleTest, theTotalResultGivesTheMedalsOnceAndEndsOnTheFinalBriefing) {
    // With the screen line held, the briefing does not move on by itself and keeps the status the
    // test writes into it.
    holdUnitLines({flow::kScreenLine});
    // The first row meets both the score and the time condition and gets both medals, each shifted
    // by difficulty 1: 512 | 8192. The second row is one point short and about a second slower and
    // gets none. The third has good enough numbers, but its route contains no final.
    const struct {
        u16 mRoute;
        u8 mDifficulty;
        u32 mTotal;
        f32 mTime;
        u16 mMedal;
    } cases[] = {
        {2048, 1, 150000, 9000, (256 << 1) | (4096 << 1)},
        {4096, 3, 149999, 9029.97f, 0},
        {128, 0, 500000, 100, 0},  // no final reached
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mRoute << " " << c.mTotal);
        restart(58u << 24);
        trial() = {};
        trial().mRoute = c.mRoute;
        trial().mTime = c.mTime;
        mpInfo->mChain.mTotal = c.mTotal;
        mpInfo->mSingleWork.mDifficulty = c.mDifficulty;
        mpInfo->writeSave<u16>(cInfoGame::kTrialMedal, 0);
        mpInfo->writeSave<u16>(cInfoGame::kTrialPlayed, 0);
        // The best scores lie side by side, four bytes for each difficulty, so difficulty 3 is
        // found 12 bytes after the first.
        mpInfo->writeSave<s32>(cInfoGame::kBestScore + 4 * c.mDifficulty, 0);
        frame();
        EXPECT_EQ(mpInfo->readSave<u16>(cInfoGame::kTrialMedal), c.mMedal);
        EXPECT_EQ(mpInfo->readSave<u16>(cInfoGame::kTrialPlayed), 1u);
        EXPECT_EQ(trial().mTotalScore, s32(c.mTotal));
        EXPECT_EQ(mpInfo->readSave<s32>(cInfoGame::kBestScore + 4 * c.mDifficulty), s32(c.mTotal));
        // The result is wiped after the first frame. If a later frame computed the medals again,
        // the first row's bits would come back.
        mpInfo->writeSave<u16>(cInfoGame::kTrialMedal, 0);
        for (u32 i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(mpInfo->readSave<u16>(cInfoGame::kTrialMedal), 0u) << "computed once";
        auto* briefing = screen<uIdTrialBattle00>();
        ASSERT_NE(briefing, nullptr);
        briefing->mStatus = 4;
        frame();
        EXPECT_EQ(chapter().mEndCode, 1);
    }
    // The other exit needs a new chapter, as the loop's last one has already ended.
    restart(58u << 24);
    for (u32 i = 0; i < 3; ++i)
        frame();
    auto* briefing = screen<uIdTrialBattle00>();
    ASSERT_NE(briefing, nullptr);
    briefing->mStatus = 6;
    frame();
    EXPECT_EQ(chapter().mEndCode, 0) << "the second exit goes on to the ranking";
    EXPECT_EQ(step(), 59u);
}

TEST_F(TrialBattleTest, theGetReadyCountDownStartsTheClockAndTheBattleEndsByItsStepsRule) {
    // The count-down of 179.8194 frames is 6 seconds of 29.9699 frames, so the 180th whole frame
    // is the first one past it.
    const struct {
        u32 mWord;
        bool mIsByte;    // ended by the battle-cleared byte, else by the enemy count
        u32 mCountDown;  // frames from the trigger to the end bits
    } cases[] = {
        {0x06130101, true, 0},     // step 6: the battle-cleared byte ends it at once
        {0x09230101, true, 180},   // step 9: 180 frames after it
        {0x38430101, false, 180},  // step 56: 179.8194 frames after the last enemy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mWord);
        restart(c.mWord);
        // The end bits of the previous row would still be set, and missionEndRaised() would then
        // report this battle as ended before it began.
        mpMain->mSystemFlag = 0;
        mpMain->mMissionEventFlag[7] = 0;
        mpInfo->mSingleWork.mEnemyCnt = 3;
        ASSERT_TRUE(startBattle());
        EXPECT_EQ(mpMain->mSystemFlag & (0x100000u | 0x200000u | 0x1u), 0u);
        EXPECT_EQ(mpMain->mStatusFlag & (0x80000000u | 0x2000u), 0u);
        // Battle time is the mission timer less the value it had at the start. The frame that
        // follows may advance the timer itself, hence the tolerance of one frame.
        mpInfo->mSingleWork.mMissionTimer = chapter().mStartTimer + 200.0f;
        frame();
        EXPECT_NEAR(trial().mLastBattleTime, 200.0f, 1.0f) << "the mission timer's own frame";
        if (c.mIsByte)
            trial().mIsBattleCleared = 1;
        u32 frames = 0;
        for (; frames < 400 && !missionEndRaised(); ++frames)
            frame();
        // The frame that raises the bits is counted too, which gives the added 1: an immediate end
        // takes about one frame, a count-down of 180 about 181.
        EXPECT_NEAR(f32(frames), f32(c.mCountDown + 1), 1.0f);
        EXPECT_TRUE(missionEndRaised());
    }
}

TEST_F(TrialBattleTest, withoutRoomTheBattleStepsGoOnWithoutTheirMissionOrGetReadyScreen) {
    // The mission needs room in the Area heap and the get-ready screen needs room in the Unit
    // heap, so each pass leaves out exactly one of the two.
    for (ZeHeapSlot slot : {ZeHeapSlot::Area, ZeHeapSlot::Unit}) {
        SCOPED_TRACE(int(slot));
        restart(0x06130101);
        {
            // The heap is full only within this block. The frame at the end of the pass runs after
            // it, and shows that the battle goes on although one pointer is null.
            ZeFullHeap full(slot);
            for (u32 i = 0; i < 10 && chapterstep::subState(chapter()) < 4; ++i)
                frame();
        }
        EXPECT_EQ(chapterstep::subState(chapter()), 4u) << "past the screen's step";
        EXPECT_EQ(chapter().mpMission == nullptr, slot == ZeHeapSlot::Area);
        EXPECT_EQ(chapter().mpIdGetReady00 == nullptr, slot == ZeHeapSlot::Unit);
        frame();
    }
}

TEST_F(TrialBattleTest, theBattleIsClearedWhenABossControllersEnemyDiesAndNotByAnyOtherEnemy) {
    restart(0x06111101);  // step 6 on stage 0x111
    ASSERT_TRUE(startBattle());
    // The ordinary enemy has to come first: its death must leave the battle running, so that the
    // boss can still end the same battle.
    for (const bool isBoss : {false, true}) {
        SCOPED_TRACE(isBoss);
        auto* enemy = new uCharacter;
        ASSERT_TRUE(sUnit::spInstance->addUnit(uControl::LineChar, enemy));
        auto* control = static_cast<uCtrlEnemy*>(uControl::create(uControl::TypeEnemy));
        ASSERT_NE(control, nullptr);
        control->mIsBoss = isBoss;
        control->mpChar = enemy;
        control->bindThink();
        ASSERT_TRUE(sUnit::spInstance->addUnit(uControl::LinePlayerCtrl, control));
        // The controller gets one frame with its enemy alive, so the death marked next is a change
        // it sees while running.
        frame();
        enemy->mStatus |= uCharacter::StatusDeathHandled;
        u32 frames = 0;
        for (; frames < 10 && !missionEndRaised(); ++frames)
            frame();
        EXPECT_NE(control->getState(), u32(cUnit::StateAlive));
        EXPECT_EQ(trial().mIsBattleCleared, isBoss ? 1u : 0u);
        EXPECT_EQ(missionEndRaised(), isBoss);
    }
    EXPECT_EQ(sInfoManager::spInstance->mBossDefeatNum, 0u) << "marked, not counted";
}

TEST_F(TrialBattleTest, aGetReadyScreenWithoutItsLayoutEndsAndTheBattleStartsWithoutIt) {
    // Unlike in startBattle(), the screen line is not held and nobody answers the screen, so it
    // has to end by itself.
    restart(0x06130101);
    for (u32 i = 0; i < 40 && chapter().mBattlePhase != 2; ++i)
        frame();
    EXPECT_EQ(chapter().mBattlePhase, 2) << "the count-down counts as done";
    EXPECT_EQ(chapter().mpIdGetReady00, nullptr);
}

TEST_F(TrialBattleTest, aBattleWhoseStageHasNoDataEndsOnItsFirstFrameAndTheChapterGoesToTheMenu) {
    sResource::spLookupHook = nullptr;  // no stand-in script lists: stage 0x123 has no data
    // The stage is the three hex digits above the lowest byte: 0x09212301 is step 9 on stage
    // 0x123.
    restart(0x09212301);                // "Mission02"
    // The capture must be closed again below, because gtest allows one at a time. The loop
    // therefore uses EXPECT, which does not leave the test early.
    testing::internal::CaptureStdout();
    u32 frames = 0;
    for (; frames < 20 && chapter().mEndCode == 0; ++frames) {
        frame();
        // The mission is gone again by the time the chapter has ended, so it is examined only in
        // the frames in which it exists.
        if (const cMissionBase* mission = chapter().mpMission) {
            EXPECT_EQ(mission->mpStage, nullptr);
            EXPECT_EQ(mission->mStatus, cMissionBase::StatusNoData);
        }
    }
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(chapter().mEndCode, 1) << "the start-up menu";
    EXPECT_LE(frames, 6u) << "ended at once: no alert screen here to answer";
    EXPECT_EQ(chapter().mpMission, nullptr);
    EXPECT_EQ(mpMain->mSystemFlag & 0x200000u, 0u) << "the trial bit is cleared";
    EXPECT_NE(output.find("stage 0x123: \"tool\\mission20\\s123\" missing"), std::string::npos) << output;
}

TEST_F(TrialBattleTest, theEndWaitIsBoundedAndTheBattleTimeClamped) {
    restart(0x06130101);
    ASSERT_TRUE(startBattle());
    mpInfo->mSingleWork.mMissionTimer = chapter().mStartTimer + 200000.0f;
    frame();
    EXPECT_FLOAT_EQ(trial().mLastBattleTime, Trial::kBattleTimeMax);
    mpInfo->mSingleWork.mMissionTimer = chapter().mStartTimer - 5.0f;
    frame();
    EXPECT_FLOAT_EQ(trial().mLastBattleTime, 0.0f);
    // The time was just clamped to 0, so a value of 50 after the next frame would show that the
    // flag failed to hold the clock.
    mpMain->mStatusFlag |= 0x2000;
    mpInfo->mSingleWork.mMissionTimer = chapter().mStartTimer + 50.0f;
    frame();
    EXPECT_FLOAT_EQ(trial().mLastBattleTime, 0.0f) << "held";
    mpMain->mStatusFlag &= ~0x2000u;
    uCharacter* character = cPlayer::getLocal()->getChar();
    ASSERT_NE(character, nullptr);
    // This flag on the player's character delays the end of a battle already cleared. It is set
    // again after every frame so that it also stands in the next one. The delay ends after 40
    // seconds of 29.9699 frames, 1198.796 in all; the loop's bound of 2000 lies well above that.
    character->mUCharFlag0 |= 0x20;
    trial().mIsBattleCleared = 1;
    u32 frames = 0;
    for (; frames < 2000 && !missionEndRaised(); ++frames) {
        frame();
        character->mUCharFlag0 |= 0x20;
    }
    EXPECT_NEAR(f32(frames), 1200.0f, 2.0f) << "the wait stops at 1198.796 frames";
}

TEST_F(TrialBattleTest, theRankingEndsTheChapterAndFallsBackWhenTheLinkDropsWhileItsScreenIsOpen) {
    sInfoManager* info = sInfoManager::spInstance;
    // The first pass closes the screen normally and must raise neither notice nor alert. The
    // second cuts the link while the screen is open and must raise both. Either way the chapter
    // ends with code 1.
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop);
        sNetwork::spInstance->mNetFlags = 0x04;
        vdNet::current().mLive.setLink(1);
        restart(59u << 24);
        // Difficulty 2 must reach the ranking screen as 1.
        mpInfo->mSingleWork.mDifficulty = 2;
        bool sawNotice = false, sawAlert = false, shown = false;
        for (u32 i = 0; i < 200 && chapter().mEndCode == 0; ++i) {
            frame();
            if (auto* ranking = zeCast<uIdRanking>(chapter().mpIdRanking)) {
                shown = true;
                EXPECT_EQ(ranking->mType, 3u);
                EXPECT_TRUE(ranking->mIsPreset);
                EXPECT_EQ(ranking->mTrialDiff, 1);
                if (drop)
                    vdNet::current().mLive.setLink(0);
                else
                    ranking->mStatus = uIdRanking::StatusClosed;
            }
            // The test plays the part of the notice and alert screens: it takes back the request
            // and answers the alert with 1, as the chapter would otherwise keep waiting.
            if (info->mNoticeReq) {
                sawNotice = sawNotice || info->mNoticeKind == 1;
                info->mNoticeReq = false;
            }
            if (info->mAlertState != 0 && info->mType == 10) {
                sawAlert = true;
                info->mAlertState = 0;
                info->mAlertResult = 1;
            }
        }
        EXPECT_TRUE(shown);
        EXPECT_EQ(chapter().mEndCode, 1);
        EXPECT_EQ(sawNotice, drop);
        EXPECT_EQ(sawAlert, drop);
        EXPECT_EQ(chapter().mpIdRanking, nullptr);
    }
    // The flags and the link were set from outside the chapter, so they are put back by hand for
    // the tests that follow.
    sNetwork::spInstance->mNetFlags = 0;
    vdNet::current().mLive.setLink(-1);
}

TEST_F(TrialBattleTest, aNewTrialAndARestartBeginWithNothingOfAnEarlierRunAccumulated) {
    // The record outlives the chapter, so leftovers of an earlier run stay in it unless the
    // chapter clears them. These values differ from the fresh ones in every field that is checked.
    const auto dirty = [this] {
        trial().mRoute = 0x821;
        trial().mGrade = 8192;
        trial().mClass = 6;
        trial().mTime = 9000.0f;
        trial().mBonus = 5000.0f;
        trial().mEnergy = 777.0f;
        trial().mTotalScore = 4321;
        trial().mComplete = 16;
    };
    const auto expectFresh = [this](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(trial().mRoute, 0u);
        EXPECT_EQ(trial().mGrade, 0u);
        EXPECT_EQ(trial().mClass, 1u) << "the first briefing's kind";
        EXPECT_FLOAT_EQ(trial().mTime, 0.0f);
        EXPECT_FLOAT_EQ(trial().mBonus, 0.0f);
        EXPECT_FLOAT_EQ(trial().mEnergy, 0.0f);
        EXPECT_EQ(trial().mTotalScore, 0);
        EXPECT_EQ(trial().mComplete, 0u);
    };
    dirty();
    restart(0x05111100);
    expectFresh("a new trial");
    restart(0x06130101);
    ASSERT_TRUE(startBattle());
    dirty();
    // The mission's status is set by hand and finishMission() called directly, which takes the
    // restart path without playing the battle. The record must be fresh again and the step back at
    // 0.
    chapter().mpMission->mStatus = cMissionBase::StatusRestart;
    chapter().finishMission();
    expectFresh("a restart");
    EXPECT_EQ(step(), 0u);
}

}  // namespace
