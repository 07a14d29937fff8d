/*
 * Drives the test-mode chapter by calling its moves directly and reading the fields they leave
 * behind. The fixture starts without a chapter; a test then either lets the game area make one or
 * stores a new cChapter0F in mpGame->mpChapter itself. The first move in phase 0 makes the
 * mission, later moves keep it running, and the move that drops it also sets mEndCode.
 */
#include "cChapter0F.h"
#include "GameAreaSupport.h"
#include "StageTestSupport.h"
#include "ZeFullHeap.h"
#include "cPlayer.h"
#include "uIdResult00.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The game area with the player slots, entered for a test-mode word.
class TestChapterTest : public GameAreaRig {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GameAreaRig::SetUp());
        dropChapter();
        aVelderGame::mMissionStageNo = 0x80F00000;  // "Test Etc"
    }
};

TEST_F(TestChapterTest, theGameAreaMakesTheTestChapterWithSlotZeroActiveForATestWord) {
    cPlayer::resetAll();
    // mainPhase() makes the chapter from phase 0, so the phase is put back by hand before the
    // call.
    mpGame->mRno = 0;
    mpGame->mainPhase();
    auto* chapter = zeCast<cChapter0F>(mpGame->mpChapter);
    ASSERT_NE(chapter, nullptr);
    cPlayer* slot = cPlayer::getSlot(0);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isActive());
    EXPECT_EQ(slot->mInfo.mUserValue, 0u);
    EXPECT_EQ(chapter->mRno, 0u);
    EXPECT_EQ(chapter->mpMission, nullptr) << "the mission comes with the first move";
    delete mpGame->mpChapter;
    mpGame->mpChapter = nullptr;
    EXPECT_FALSE(slot->isActive()) << "the destructor resets the slots";
}

TEST_F(TestChapterTest, itsMissionRunsUntilItEndsAndTheChapterEndsOnceOnThatFrame) {
    auto* chapter = new cChapter0F;
    mpGame->mpChapter = chapter;
    ASSERT_TRUE(chapter->init());
    chapter->move();
    auto* mission = zeCast<cMissionF0>(chapter->mpMission);
    ASSERT_NE(mission, nullptr);
    // The low byte of mRno stays 0 and the next byte becomes 1, which gives 0x100 rather than 1.
    EXPECT_EQ(chapter->mRno, 1u << 8);
    EXPECT_NE(mission->mpEventExecute, nullptr) << "initialised";
    for (u32 frame = 0; frame < 3; ++frame) {
        chapter->move();
        EXPECT_EQ(chapter->mEndCode, 0);
        EXPECT_EQ(chapter->mpMission, mission);
    }
    mission->mRno = 1;  // playing
    mission->mStatus = cMissionBase::StatusClearedShort;
    for (u32 frame = 0; frame < 30 && chapter->mpMission; ++frame) {
        if (auto* result = zeCast<uIdResult00>(mission->mpResult))
            result->mStatus = 1;  // the result screen's choice
        // Read before the move, so the end code must still be 0 on entry to the very frame that
        // ends the mission.
        EXPECT_EQ(chapter->mEndCode, 0);
        sUnit::spInstance->move();
        chapter->move();
    }
    EXPECT_EQ(chapter->mpMission, nullptr);
    EXPECT_EQ(chapter->mEndCode, 1) << "on the frame the mission ended";
    // Cleared by hand, so that a second report of the end would show up after the next move.
    chapter->mEndCode = 0;
    chapter->move();
    EXPECT_EQ(chapter->mEndCode, 0) << "exactly once";
    EXPECT_EQ(chapter->mpMission, nullptr);
}

TEST_F(TestChapterTest, withoutRoomForItsMissionTheChapterWaitsWithoutOne) {
    auto* chapter = new cChapter0F;
    mpGame->mpChapter = chapter;
    ASSERT_TRUE(chapter->init());
    {
        // The heap is full for the first move alone; the second has to cope with the null mission.
        ZeFullHeap full(ZeHeapSlot::Area);
        chapter->move();
    }
    EXPECT_EQ(chapter->mpMission, nullptr);
    chapter->move();
    EXPECT_EQ(chapter->mEndCode, 0);
}

TEST_F(TestChapterTest, aNonZeroPhaseNeverMakesTheMission) {
    auto* chapter = new cChapter0F;
    mpGame->mpChapter = chapter;
    chapter->init();
    chapter->mRno = 2;
    for (u32 frame = 0; frame < 3; ++frame)
        chapter->move();
    EXPECT_EQ(chapter->mpMission, nullptr);
    EXPECT_EQ(chapter->mEndCode, 0);
}

}  // namespace
