#include "cMissionBase.h"
#include "StageTestSupport.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "sAreaManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The main object with a game area running a chapter and its mission.
class MissionTest : public testing::Test {
protected:
    void SetUp() override {
        mpMain.reset(makeStageMain());
        sAreaManager* areas = sAreaManager::getInstance();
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

}  // namespace

TEST_F(MissionTest, theRunningMissionIsFoundThroughTheGameAreasChapter) {
    EXPECT_EQ(cMissionBase::getRunning(), mpGame->mpChapter->mpMission);
    EXPECT_EQ(aVelderGame::getChapter(), mpGame->mpChapter);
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
