#include "cChapterSingleGame.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "cPlayer.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The game area without a chapter; the tests make the story chapters.
class StoryChapterTest : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        mpAreas = sAreaManager::getInstance();
        ASSERT_TRUE(enterGameArea(*mpAreas));
        mpGame = mpAreas->getGameArea();
        delete mpGame->mpChapter;
        mpGame->mpChapter = nullptr;
        mpQueue = sDvdQueue::spInstance;
        mpAreas->mGameMode = 0;
    }
    void TearDown() override {
        mpMain.reset();
        aVelderGame::mMissionStageNo = 0;
    }
    template <class Chapter>
    Chapter* make(u32 word) {
        aVelderGame::mMissionStageNo = word;
        auto* chapter = new Chapter;
        mpGame->mpChapter = chapter;
        chapter->init();
        return chapter;
    }
    void idleQueue() {
        for (u32 i = 0; i < 400 && (mpQueue->isBusy() || mpQueue->getState() != 0); ++i)
            mpQueue->move();
    }
    static u32 step() { return (aVelderGame::mMissionStageNo >> 24) & 0x3F; }
    /// The running mission's end with `status` on the chapter's next move.
    template <class Chapter>
    void endMission(Chapter& chapter, s32 status) {
        ASSERT_NE(chapter.mpMission, nullptr);
        chapter.mpMission->mRno = 1;
        chapter.mpMission->mStatus = status;
        chapter.move();
    }

    std::unique_ptr<StageMain> mpMain;
    sAreaManager* mpAreas = nullptr;
    aVelderGame* mpGame = nullptr;
    sDvdQueue* mpQueue = nullptr;
};

}  // namespace

TEST_F(StoryChapterTest, theGameAreaMakesTheStoryChapterOfItsGameMode) {
    const struct {
        s32 mGameMode;
        bool mIsSingle;
    } cases[] = {{0, true}, {1, true}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mGameMode);
        mpAreas->mGameMode = c.mGameMode;
        aVelderGame::mMissionStageNo = 0x04100000;
        mpGame->mRno = 0;
        mpGame->mainPhase();
        ASSERT_NE(mpGame->mpChapter, nullptr);
        EXPECT_EQ(zeCast<cChapterSingleGame>(mpGame->mpChapter) != nullptr, c.mIsSingle);
        EXPECT_EQ(zeCast<cChapterAddictiveGame>(mpGame->mpChapter) != nullptr, !c.mIsSingle);
        cPlayer* slot = cPlayer::getSlot(0);
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->isActive());
        delete mpGame->mpChapter;
        mpGame->mpChapter = nullptr;
    }
}

TEST_F(StoryChapterTest, aResumedCampaignContinuesOnlyOnAMissionStep) {
    const struct {
        u8 mDemoParam;
        u32 mWord;
        u8 mContinue;
    } cases[] = {{1, 0x09230103, 1}, {1, 0x07200000, 0}, {0, 0x09230103, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << u32(c.mDemoParam) << " " << std::hex << c.mWord);
        mpAreas->mDemoParam = c.mDemoParam;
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
    ASSERT_TRUE(mpQueue->isBusy());
    chapter->move();
    EXPECT_NE(mpMain->mSystemFlag & 0x1000000u, 0u) << "loading";
    EXPECT_EQ(chapter->mpMission, nullptr);
    idleQueue();
    mpMain->mSystemFlag |= 0x10000;
    chapter->move();
    EXPECT_EQ(chapter->mIsWait, 0u);
    EXPECT_EQ(mpMain->mSystemFlag & 0x1010000u, 0u);
    EXPECT_EQ(chapter->mpMission, nullptr) << "the wait took the frame";
    chapter->move();
    ASSERT_NE(chapter->mpMission, nullptr);
    EXPECT_EQ(chapter->mIsWait, 0u);
    endMission(*chapter, cMissionBase::StatusCleared);
    EXPECT_EQ(chapter->mpMission, nullptr);
    EXPECT_EQ(step(), 10u);
    EXPECT_EQ(chapter->mIsWait, 1u) << "the finished step waits for the queue";
    EXPECT_EQ(chapter->mEndCode, 0);
}

TEST_F(StoryChapterTest, theStoryEndsAtItsLastStepOrAfterTheBenchmarkStep) {
    const struct {
        bool mBenchmark;
        u32 mStep;
        s32 mEndCode;
    } cases[] = {{false, 56, 0}, {false, 57, 1}, {true, 57, 0}, {true, 58, 0}, {true, 59, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mBenchmark << " step " << c.mStep);
        mpMain->mSystemFlag = c.mBenchmark ? u32(sVelderMain::SystemBenchmark) : 0u;
        auto* chapter = make<cChapterSingleGame>(c.mStep << 24 | 0x00B00000);
        chapter->mIsWait = 0;
        chapter->move();
        EXPECT_EQ(chapter->mEndCode, c.mEndCode);
        delete chapter;
        mpGame->mpChapter = nullptr;
    }
    mpMain->mSystemFlag = 0;
    auto* addictive = make<cChapterAddictiveGame>(57u << 24);
    mpMain->mSystemFlag = sVelderMain::SystemBenchmark;
    addictive->mIsWait = 0;
    addictive->move();
    EXPECT_EQ(addictive->mEndCode, 1) << "the addictive limit is 57 always";
    mpMain->mSystemFlag = 0;
}
