/*
 * Follows the single, addictive and score attack chapters from step to step. The step number sits
 * in bits 24 to 29 of the global mission word, and finishing a mission, screen or movie replaces
 * that word with the next step's and makes the chapter wait for the file queue again.
 * StoryChapterTest makes chapters with that wait still in place, while StoryStepTest clears it and
 * turns archives off so that a frame acts on the step at once. Tests steer the flow by writing the
 * word, the system flags and the status fields of missions and screens, then count frames until
 * the step or mEndCode changes.
 */
#include "cChapterSingleGame.h"
#include "FlowShared.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "ZeFullHeap.h"
#include "cChapterScoreAttackGame.h"
#include "cMoveInterMission.h"
#include "cMovePuppetDemo.h"
#include "cPlayer.h"
#include "rScheduler.h"
#include "rSchedulerWriter.h"
#include "rTexture.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sPad.h"
#include "sResource.h"
#include "sShader.h"
#include "sStorage.h"
#include "uCtrlPlayer.h"
#include "uFade.h"
#include "uIdInterMission00.h"
#include "uIdResult00.h"
#include "uIdStaffRoll00.h"
#include "uScheduler.h"
#include "vdNet.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The game area without a chapter; the tests make the story chapters.
class StoryChapterTest : public GameAreaRig {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameAreaRig::SetUp());
        dropChapter();
        mpQueue = sDvdQueue::spInstance;
        mpAreas->mGameMode = 0;
    }
    // Makes a chapter for a given mission word. The word has to be in place before init(), which
    // looks at it to decide, for example, whether a campaign continues. The chapter is stored in
    // mpGame->mpChapter, so a test that deletes it must also clear that pointer.
    template <class Chapter>
    Chapter* make(u32 word) {
        aVelderGame::mMissionStageNo = word;
        auto* chapter = new Chapter;
        mpGame->mpChapter = chapter;
        chapter->init();
        return chapter;
    }
    void idleQueue() {
        // The queue counts as idle when it is not busy and its state is 0. The limit of 400 moves
        // keeps a stuck queue from hanging the test.
        for (u32 i = 0; i < 400 && (mpQueue->isBusy() || mpQueue->getState() != 0); ++i)
            mpQueue->move();
    }
    // The mask drops the top two bits of the word: 0x09230103 gives step 9 and 0x2CA61100 gives
    // step 44.
    static u32 step() { return (aVelderGame::mMissionStageNo >> 24) & 0x3F; }
    /// The running mission ended with `status`, its result screen answered, frame by frame until it is gone.
    template <class Chapter>
    void endMission(Chapter& chapter, s32 status) {
        ASSERT_NE(chapter.mpMission, nullptr);
        cMissionBase* mission = chapter.mpMission;
        // The mission is put into its playing phase first, because it is from there that the
        // planted status leads to the end.
        mission->mRno = 1;
        mission->mStatus = status;
        for (u32 frame = 0; frame < 30 && chapter.mpMission; ++frame) {
            // The result screen may appear some frames after the status is set, so it is looked
            // for on each pass. The mission is read only while the chapter still holds it.
            if (auto* result = zeCast<uIdResult00>(mission->mpResult))
                result->mStatus = 1;
            sUnit::spInstance->move();
            chapter.move();
        }
    }

    sDvdQueue* mpQueue = nullptr;
};

TEST_F(StoryChapterTest, theGameAreaMakesTheStoryChapterOfItsGameMode) {
    // A row with both flags false stands for the score attack chapter, here game mode 3.
    const struct {
        s32 mGameMode;
        bool mIsSingle;
        bool mIsAddictive;
    } cases[] = {{0, true, false}, {1, true, false}, {4, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mGameMode);
        mpAreas->mGameMode = c.mGameMode;
        aVelderGame::mMissionStageNo = 0x04100000;
        // Phase 0 is where mainPhase() makes the chapter, so it is restored for each mode.
        mpGame->mRno = 0;
        mpGame->mainPhase();
        ASSERT_NE(mpGame->mpChapter, nullptr);
        EXPECT_EQ(zeCast<cChapterSingleGame>(mpGame->mpChapter) != nullptr, c.mIsSingle);
        EXPECT_EQ(zeCast<cChapterAddictiveGame>(mpGame->mpChapter) != nullptr, c.mIsAddictive);
        EXPECT_EQ(zeCast<cChapterScoreAttackGame>(mpGame->mpChapter) != nullptr,
                  !c.mIsSingle && !c.mIsAddictive);
        cPlayer* slot = cPlayer::getSlot(0);
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->isActive());
        delete mpGame->mpChapter;
        mpGame->mpChapter = nullptr;
    }
}

TEST_F(StoryChapterTest, aResumedCampaignContinuesOnlyOnAMissionStep) {
    // Continuing needs both a nonzero mDemoParam and a mission step. Step 9 with the parameter
    // gives 1, the movie of step 7 with it gives 0, and step 9 without it gives 0.
    const struct {
        u8 mDemoParam;
        u32 mWord;
        u8 mContinue;
    } cases[] = {{1, 0x09230103, 1}, {1, 0x07200000, 0}, {0, 0x09230103, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << u32(c.mDemoParam) << " " << std::hex << c.mWord);
        mpAreas->mDemoParam = c.mDemoParam;
        // Set to 1 beforehand, so that the 0 read afterwards shows that making the chapter cleared
        // it.
        sInfoManager::spInstance->mGame.mTrialWork.mIsEndByDeath = 1;
        auto* chapter = make<cChapterSingleGame>(c.mWord);
        EXPECT_EQ(chapter->mIsContinue, c.mContinue);
        EXPECT_EQ(sInfoManager::spInstance->mGame.mTrialWork.mIsEndByDeath, 0u);
        delete chapter;
        mpGame->mpChapter = nullptr;
    }
    mpAreas->mDemoParam = 0;
}

TEST_F(StoryChapterTest, theFirstStepWaitsForTheFileQueueAndAClearedMissionAdvancesTheStep) {
    auto* chapter = make<cChapterSingleGame>(0x09230103);  // "Mission02" on test stage 0x301
    EXPECT_EQ(chapter->mIsWait, 1u);
    mpQueue->requestStageArchiveByNo(0x301);
    mpQueue->move();
    // Without a busy queue the next move would not wait, and the checks on the loading flag would
    // prove nothing.
    ASSERT_TRUE(mpQueue->isBusy());
    chapter->move();
    EXPECT_NE(mpMain->mSystemFlag & 0x1000000u, 0u) << "loading";
    EXPECT_EQ(chapter->mpMission, nullptr);
    idleQueue();
    // Raised by hand so that the end of the wait has something to clear. The mask 0x1010000 below
    // covers this bit and the loading bit together.
    mpMain->mSystemFlag |= 0x10000;
    chapter->move();
    EXPECT_EQ(chapter->mIsWait, 0u);
    EXPECT_EQ(mpMain->mSystemFlag & 0x1010000u, 0u);
    EXPECT_EQ(chapter->mpMission, nullptr) << "the wait took the frame";
    // The mission needs a third move: the first found the queue busy and the second ended the
    // wait.
    chapter->move();
    ASSERT_NE(chapter->mpMission, nullptr);
    EXPECT_EQ(chapter->mIsWait, 0u);
    endMission(*chapter, cMissionBase::StatusClearedShort);
    EXPECT_EQ(chapter->mpMission, nullptr);
    EXPECT_EQ(step(), 10u);
    EXPECT_EQ(chapter->mIsWait, 1u) << "the finished step waits for the queue";
    EXPECT_EQ(chapter->mEndCode, 0);
}

TEST_F(StoryChapterTest, theStoryEndsAtItsLastStepOrAfterTheBenchmarkStep) {
    // The first step that ends the story is 57 normally and 59 with the benchmark flag, so the
    // benchmark on step 58 can still run.
    const struct {
        bool mBenchmark;
        u32 mStep;
        s32 mEndCode;
    } cases[] = {{false, 56, 0}, {false, 57, 1}, {true, 57, 0}, {true, 58, 0}, {true, 59, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mBenchmark << " step " << c.mStep);
        mpMain->mSystemFlag = c.mBenchmark ? u32(sVelderMain::SystemBenchmark) : 0u;
        // The shift binds before the OR, so step 57 gives the word 0x39B00000.
        auto* chapter = make<cChapterSingleGame>(c.mStep << 24 | 0x00B00000);
        chapter->mIsWait = 0;
        chapter->move();
        EXPECT_EQ(chapter->mEndCode, c.mEndCode);
        delete chapter;
        mpGame->mpChapter = nullptr;
    }
    mpMain->mSystemFlag = 0;
    auto* addictive = make<cChapterAddictiveGame>(57u << 24);
    // With this flag the single chapter goes on at step 57, so an end here shows that the
    // addictive chapter ignores it.
    mpMain->mSystemFlag = sVelderMain::SystemBenchmark;
    addictive->mIsWait = 0;
    addictive->move();
    EXPECT_EQ(addictive->mEndCode, 1) << "the addictive limit is 57 always";
    mpMain->mSystemFlag = 0;
}

/// The story chapters' step players frame by frame: the units, then the chapter.
class StoryStepTest : public StoryChapterTest {
protected:
    template <class Chapter>
    Chapter* start(u32 word) {
        auto* chapter = make<Chapter>(word);
        // init() sets the wait. Without clearing it, the first frame would be spent on the file
        // queue and the frame counts in the tests would be off by one.
        chapter->mIsWait = 0;
        mpQueue->mUseArchive = false;  // every archive is in at once
        return chapter;
    }
    void frame(cChapterBase& chapter) {
        // The units move first, so whatever a screen, fade or timeline changes in its move is
        // visible to the chapter on the same frame.
        sUnit::spInstance->move();
        chapter.move();
    }
    /// Frames until the chapter's step changes or it ends; the frames it took, 0 when it never did.
    u32 runStep(cChapterBase& chapter, u32 limit = 400) {
        const u32 before = step();
        // Counting starts at 1, which leaves 0 free to mean that the limit ran out. The step and
        // the end code are checked after the frame, so a change on the first frame returns 1.
        for (u32 i = 1; i <= limit; ++i) {
            frame(chapter);
            if (step() != before || chapter.mEndCode != 0)
                return i;
        }
        return 0;
    }
};

TEST_F(StoryStepTest, anInterMissionStepShowsItsScreenUntilItClosesAndTakesTheNextStepsWord) {
    holdUnitLines({flow::kScreenLine});
    sStorage::spInstance->mUserIndex = 0;
    // 9 is a marker. The single chapter replaces it with 0 on its first frame, and the addictive
    // chapter below must leave it alone.
    vdNet::state().mPresenceContext = 9;
    auto* chapter = start<cChapterSingleGame>(0x05110400);  // "InterMission01"
    frame(*chapter);
    EXPECT_EQ(vdNet::state().mPresenceContext, 0u) << "the single chapter updates the presence";
    frame(*chapter);
    ASSERT_NE(chapter->mpMoveInterMission, nullptr);
    auto* briefing = screen<uIdInterMission00>();
    ASSERT_NE(briefing, nullptr);
    for (u32 i = 0; i < 5; ++i)
        frame(*chapter);
    EXPECT_EQ(step(), 5u) << "the screen is open";
    // Status 3 closes the briefing. While the status was left alone, the five frames above did not
    // change the step.
    briefing->mStatus = 3;
    frame(*chapter);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x06110403u) << "\"Mission01\"'s word";
    EXPECT_EQ(chapter->mpMoveInterMission, nullptr);
    EXPECT_EQ(chapter->mIsWait, 1u);
    // The screen has been asked to go but is not deleted yet, so its pointer can still be read on
    // this frame.
    EXPECT_EQ(briefing->getState(), cUnit::StateKillRequested);

    vdNet::state().mPresenceContext = 9;
    auto* addictive = start<cChapterAddictiveGame>(0x05110400);
    frame(*addictive);
    EXPECT_EQ(vdNet::state().mPresenceContext, 9u) << "the addictive chapter leaves the presence";
    sStorage::spInstance->mUserIndex = -1;
}

TEST_F(StoryStepTest, theStaffRollEndsOnItsFirstStateAndTheStoryEndsAfterIt) {
    holdUnitLines({flow::kScreenLine});
    auto* chapter = start<cChapterSingleGame>(0x38B00000);  // "StaffRoll"
    frame(*chapter);
    frame(*chapter);
    auto* roll = screen<uIdStaffRoll00>();
    ASSERT_NE(roll, nullptr);
    frame(*chapter);
    // 0x38 is step 56. The step holds for as long as the roll's status has not been set.
    EXPECT_EQ(step(), 56u);
    roll->mStatus = 1;
    frame(*chapter);
    EXPECT_EQ(step(), 57u);
    EXPECT_EQ(chapter->mpMoveStaffRoll, nullptr);
    // Two frames are needed: the first ends the wait left by the finished step, and the second
    // finds step 57 past the end of the story.
    frame(*chapter);
    frame(*chapter);
    EXPECT_EQ(chapter->mEndCode, 1);
}

TEST_F(StoryStepTest, theScreenStepPlayersPutTheEnvironmentTextureBackWhenMadeAndWhenGone) {
    holdUnitLines({flow::kScreenLine});
    rTexture* startUp = registerEmpty<rTexture>("system\\texture\\DefaultCube_CM");
    rTexture* stage = registerEmpty<rTexture>("test\\stage_environment");
    ASSERT_NE(startUp, nullptr);
    ASSERT_NE(stage, nullptr);
    // The shader system without its package: the rig has no shader files to load.
    sResource* resources = sResource::spInstance;
    // The pointer is null only while the shader system is constructed, and it is put back before
    // any step player is made.
    sResource::spInstance = nullptr;
    auto shader = std::make_unique<sShader>();
    sResource::spInstance = resources;
    const struct {
        const char* mpName;
        // The lambdas capture nothing, so they convert to plain function pointers, and the casts
        // give the three unrelated makers one return type.
        ZeObject* (*mpMake)();
    } cases[] = {
        {"briefing", [] { return static_cast<ZeObject*>(new cMoveInterMission); }},
        {"trial briefing", [] { return static_cast<ZeObject*>(new cMoveTrialInterMission); }},
        {"staff roll", [] { return static_cast<ZeObject*>(new cMoveStaffRoll); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        shader->setSysTexture(stage, 3);
        ZeObject* player = c.mpMake();
        EXPECT_EQ(shader->getSysTexture(3), startUp) << "made";
        // The stage texture goes into slot 3 a second time because making the player has already
        // replaced it. Without this, the check after the delete would pass even if the destructor
        // did nothing.
        shader->setSysTexture(stage, 3);
        delete player;
        EXPECT_EQ(shader->getSysTexture(3), startUp) << "gone";
    }
    // Slot 3 still holds startUp, so the shader system goes before the textures are released.
    shader.reset();
    stage->release();
    startUp->release();
}

TEST_F(StoryStepTest, aMovieStartsAfterItsWaitPlaysItsTimelineAndGivesTheViewportsBack) {
    rSchedulerWriter writer;
    writer.mFrameNum = 100;
    rScheduler* timeline = registerLoaded<rScheduler>("event\\d11x00\\d11x00", writer.build());
    ASSERT_NE(timeline, nullptr);
    sCamera::Viewport& viewport = sCamera::spInstance->getViewport(2);
    // 11 and 22 differ from the movie's own fog start of 1000, so finding them again later proves
    // that the old values were restored.
    viewport.setFog({0.5f, 0.5f, 0.5f, 1.0f}, 11.0f, 22.0f);
    auto* chapter = start<cChapterSingleGame>(0x07200000);  // "d11x00"
    frame(*chapter);
    cMovePuppetDemo* movie = chapter->mpMovePuppetDemo;
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->mpuScheduler, nullptr);
    EXPECT_FLOAT_EQ(viewport.mFogStart, 1000.0f) << "the movie's fog";
    // This passes if either bit is set, while the check after the movie requires both to be clear.
    EXPECT_NE(mpMain->mSystemFlag & 0x8010000u, 0u);
    u32 waited = 0;
    // The movie counts as started when mRno reaches 2. The frame that made it is not counted, and
    // a wait of 89.9097 frames is over on the 90th.
    for (; waited < 200 && movie->mRno < 2; ++waited)
        frame(*chapter);
    EXPECT_EQ(waited, 90u) << "no music: the start waits 89.9097 frames";
    const u32 played = runStep(*chapter);
    EXPECT_GT(played, 0u);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x08210200u) << "the next step's word";
    EXPECT_EQ(chapter->mpMovePuppetDemo, nullptr);
    EXPECT_FLOAT_EQ(viewport.mFogStart, 11.0f);
    EXPECT_FLOAT_EQ(viewport.mFogEnd, 22.0f);
    EXPECT_EQ(mpMain->mSystemFlag & 0x8010000u, 0u);

    aVelderGame::mMissionStageNo = 0x07200000;
    // The finished movie left the chapter waiting, so the wait is cleared again before the same
    // step is played a second time.
    chapter->mIsWait = 0;
    frame(*chapter);
    movie = chapter->mpMovePuppetDemo;
    ASSERT_NE(movie, nullptr);
    // The skip is tried on a movie that is already playing, so the start wait has to pass first.
    while (movie->mRno < 2)
        frame(*chapter);
    sPad::spInstance->getPad(0).mButtons.Trg = 0x8;
    frame(*chapter);
    sPad::spInstance->getPad(0).mButtons.Trg = 0;
    EXPECT_EQ(movie->mRno, 3u) << "skipped";
    ASSERT_NE(movie->mpFade, nullptr);
    EXPECT_EQ(movie->mpFade->mType, uFade::TypeOut);
    // The skip only starts the fade-out. The step stays at 7 until the fade is over, and then
    // moves to 8 as it does after a full showing.
    EXPECT_GT(runStep(*chapter), 0u) << "done once the fade-out ends";
    EXPECT_EQ(step(), 8u);
    timeline->release();
}

TEST_F(StoryStepTest, leavingTheChapterEndsTheReplayAndTheAddictiveChapterInAnyMode) {
    // The step moves from 3 to 4 in all four cases, which leaves the chapter's row. The single
    // chapter ends with code 2 in mode 1 and carries on in mode 0, while the addictive chapter
    // ends with 2 in both modes.
    const struct {
        s32 mGameMode;
        bool mAddictive;
        s32 mEndCode;
    } cases[] = {{1, false, 2}, {0, false, 0}, {4, true, 2}, {0, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mGameMode << " addictive " << c.mAddictive);
        mpAreas->mGameMode = c.mGameMode;
        cChapterBase* chapter = c.mAddictive
                                    ? static_cast<cChapterBase*>(start<cChapterAddictiveGame>(0x03000000))
                                    : start<cChapterSingleGame>(0x03000000);  // "d22x02", the row's last
        // runStep() returns on the frame where the step changes, so the end code read below was
        // set no later than that frame.
        EXPECT_GT(runStep(*chapter), 0u);
        EXPECT_EQ(step(), 4u);
        EXPECT_EQ(chapter->mEndCode, c.mEndCode) << "the movie ended the row";
        delete chapter;
        mpGame->mpChapter = nullptr;
    }
    mpAreas->mGameMode = 0;
}

TEST_F(StoryStepTest, scoreAttackAdvancesOverNoneStepsAndEndsWhenTheChapterChanges) {
    mpAreas->mGameMode = 3;
    auto* chapter = start<cChapterScoreAttackGame>(0x00000000);  // "None00_0"
    frame(*chapter);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x01022300u) << "advanced at once";
    EXPECT_EQ(chapter->mEndCode, 0);
    // Step 3 is the last of its row. Moving on to step 4 ends the chapter with 2, where the move
    // from step 0 to 1 left the code at 0.
    aVelderGame::mMissionStageNo = 0x03000000;  // "None00_2", the row's last
    chapter->mIsWait = 0;
    frame(*chapter);
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(chapter->mEndCode, 2);
    delete chapter;
    mpGame->mpChapter = nullptr;

    // Past the last step this chapter reports 2, where the single chapter reports 1.
    chapter = start<cChapterScoreAttackGame>(57u << 24);
    frame(*chapter);
    EXPECT_EQ(chapter->mEndCode, 2) << "past the last step";
    mpAreas->mGameMode = 0;
}

TEST_F(StoryStepTest, scoreAttackSkipsAMovieInTwoFrames) {
    mpAreas->mGameMode = 3;
    // The word holds step 23 with its lower bits empty. The first frame fills them in from the
    // step itself and raises the movie flags, and the second clears the flags and goes on to step
    // 24.
    auto* chapter = start<cChapterScoreAttackGame>(0x17000000);  // "d22x03" with a stale word
    frame(*chapter);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x17622200u) << "the step's own word";
    EXPECT_EQ(mpMain->mSystemFlag & 0x8010000u, 0x8010000u);
    frame(*chapter);
    EXPECT_EQ(aVelderGame::mMissionStageNo, 0x18622202u) << "\"Mission06_1\"";
    EXPECT_EQ(mpMain->mSystemFlag & 0x8010000u, 0u);
    EXPECT_EQ(chapter->mIsWait, 1u);
    EXPECT_EQ(chapter->mEndCode, 0);
    mpAreas->mGameMode = 0;
}

TEST_F(StoryStepTest, theSceneOfStep12RunsItsFadeAndClearsItsThreeFlags) {
    mpAreas->mGameMode = 3;
    auto* chapter = start<cChapterScoreAttackGame>(0x0C330103);  // step 12 of chapter 3 on stage 0x301
    constexpr u32 kFlags = 0x10000000 | 0x200000 | 0x2000000;
    frame(*chapter);
    EXPECT_EQ(chapter->mSceneState, 0);
    // The scene stays in state 0 until this bit is raised.
    mpMain->mSystemFlag |= 0x10;
    frame(*chapter);
    EXPECT_EQ(chapter->mSceneState, 1);
    // Ten frames give the mission time to reach its playing phase. The character is added on the
    // way, as soon as there is a controller without one.
    for (u32 i = 0; i < 10; ++i) {
        frame(*chapter);
        cPlayer* local = cPlayer::getLocal();
        if (uCtrlPlayer* controller = local ? local->mpCtrlPl : nullptr; controller && !controller->mpChar) {
            auto* character = new uCharacter;  // the player's character, which no stage data makes here
            sUnit::spInstance->addUnit(12, character);
            controller->mpChar = character;
        }
    }
    ASSERT_NE(chapter->mpMission, nullptr);
    EXPECT_EQ(chapter->mpMission->mRno & 0xFF, 1u) << "playing";
    EXPECT_EQ(chapter->mSceneState, 1) << "the area-hit flag is clear";
    // Bits are counted from the top of the word, so bit 15 is 0x00010000. It is what moves the
    // scene from state 1 to 2.
    mpMain->mGlobalEventFlag[1] |= 0x80000000u >> 15;
    frame(*chapter);
    EXPECT_EQ(chapter->mSceneState, 2);
    ASSERT_NE(chapter->mpSceneFade, nullptr);
    EXPECT_EQ(zeCast<uFade>(chapter->mpSceneFade)->mType, uFade::TypeOutIn);
    EXPECT_EQ(mpMain->mSystemFlag & kFlags, kFlags);
    // State 2 lasts as long as the out-and-in fade. The limit keeps a fade that does not finish
    // from hanging the test.
    for (u32 i = 0; i < 200 && chapter->mSceneState == 2; ++i)
        frame(*chapter);
    EXPECT_EQ(chapter->mSceneState, 3);
    // The three flags are checked after this frame, when the scene has gone from state 3 to 4.
    frame(*chapter);
    EXPECT_EQ(chapter->mSceneState, 4);
    EXPECT_EQ(mpMain->mSystemFlag & kFlags, 0u);
    mpAreas->mGameMode = 0;
}

TEST_F(StoryStepTest, theMovieBeforeMission10_1LeavesThatArchiveToTheMissionSide) {
    const auto requested = [&](s32 stage) {
        for (u32 slot = 0; slot < sDvdQueue::kSlotNum; ++slot) {
            // A matching id is not enough; the slot must also be marked as in use.
            if (mpQueue->getSlot(slot).mId == stage && (mpQueue->getSlot(slot).mFlags & sDvdQueue::SlotInUse))
                return true;
        }
        return false;
    };
    const struct {
        u32 mWord;
        s32 mNextStage;
        bool mRequested;
    } cases[] = {
        {0x2CA61100, 0x611, false},  // "d60x00", then "Mission10_1"
        {0x17622200, 0x222, true},   // "d22x03", then "Mission06_1"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mWord);
        mpQueue->releaseAllArchives();
        auto* chapter = make<cChapterSingleGame>(c.mWord);
        chapter->mIsWait = 0;
        // Released a second time to drop whatever making the chapter requested, so that only
        // requests made while the movie step runs are counted.
        mpQueue->releaseAllArchives();
        EXPECT_GT(runStep(*chapter), 0u);
        EXPECT_EQ(requested(c.mNextStage), c.mRequested);
        delete chapter;
        mpGame->mpChapter = nullptr;
    }
}

TEST_F(StoryStepTest, aMovieClearsTheRenderTargetsOfViewportsOneToSevenWhenItGoes) {
    rTexture* target = registerEmpty<rTexture>("test\\movie_target");
    ASSERT_NE(target, nullptr);
    sCamera* cameras = sCamera::spInstance;
    // All eight viewports start with the same target, which makes the one that is kept stand out
    // from the seven that are cleared.
    for (u32 i = 0; i < 8; ++i)
        cameras->getViewport(i).setRenderTarget(target);
    auto* movie = new cMovePuppetDemo;
    // The movie is deleted without having been moved, so the clearing does not depend on it having
    // played.
    delete movie;
    EXPECT_EQ(cameras->getViewport(0).getRenderTarget(), target) << "viewport 0 keeps its target";
    for (u32 i = 1; i < 8; ++i)
        EXPECT_EQ(cameras->getViewport(i).getRenderTarget(), nullptr) << i;
    // Viewport 0 still points at the target, so it is detached before the target is released.
    cameras->getViewport(0).setRenderTarget(nullptr);
    target->release();
}

TEST_F(StoryStepTest, aMovieWithoutRoomForItsTimelineUnitIsMadeWithoutOne) {
    rSchedulerWriter writer;
    writer.mFrameNum = 100;
    rScheduler* timeline = registerLoaded<rScheduler>("event\\d11x00\\d11x00", writer.build());
    ASSERT_NE(timeline, nullptr);
    aVelderGame::mMissionStageNo = 0x07200000;  // "d11x00"
    cMovePuppetDemo* movie = nullptr;
    {
        // Only the Unit heap is full. The movie object itself can still be made, and just its
        // timeline unit is refused.
        ZeFullHeap full(ZeHeapSlot::Unit);
        movie = new cMovePuppetDemo;
    }
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->mpuScheduler, nullptr);
    // The destructor has to cope with the null mpuScheduler as well.
    delete movie;
    timeline->release();
}

}  // namespace
