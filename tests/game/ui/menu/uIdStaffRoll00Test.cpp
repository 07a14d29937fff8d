#include "uIdStaffRoll00.h"
#include "ScreenTestSupport.h"
#include "sUnit.h"
#include "uFade.h"

#include <gtest/gtest.h>

namespace {

constexpr u32 kPadStart = 0x0008;

struct RollFixture : ScreenSystems {
    RollFixture() {
        mData.writeLayout("tool\\SprLayout\\staffroll00", {{"000_dummy", 0, 0, 0}});
        start();
        mpScreen = new uIdStaffRoll00;
        sUnit::spInstance->addUnit(26, mpScreen);
    }
    void frame(u32 word = 0) {
        mPad.hold(word);
        sUnit::spInstance->move();
        mPad.hold(0);
    }

    TestPad mPad;
    uIdStaffRoll00* mpScreen = nullptr;  // the unit manager's
};

}  // namespace

TEST(StaffRoll, theTimelineHas104RowsEndingOnTheLogoAndBlack) {
    const uIdStaffRoll00::Row* rows = uIdStaffRoll00::timeline();
    u32 logoRows = 0;
    for (u32 i = 0; i < uIdStaffRoll00::kRowNum; ++i) {
        logoRows += rows[i].mPage == uIdStaffRoll00::kLogoPage;
        EXPECT_TRUE(rows[i].mBg < uIdStaffRoll00::kBgNum || rows[i].mBg == uIdStaffRoll00::kNoBg) << i;
    }
    EXPECT_EQ(logoRows, 3u);
    EXPECT_EQ(rows[100].mKind, uIdStaffRoll00::KindFadeIn);
    EXPECT_FLOAT_EQ(rows[100].mFrames, 90.0f);
    EXPECT_EQ(rows[103].mPage, uIdStaffRoll00::kNoPage);
    EXPECT_EQ(rows[16].mBg, 0);
    EXPECT_EQ(rows[72].mBg, 18);
    EXPECT_EQ(rows[73].mBg, uIdStaffRoll00::kNoBg);
}

TEST(StaffRoll, startDuringAnyRowEndsWithA30FrameFade) {
    for (const u32 rows : {0u, 5u, 40u}) {
        SCOPED_TRACE(rows);
        RollFixture fixture;
        uIdStaffRoll00& roll = *fixture.mpScreen;
        fixture.frame();  // the first frame: row 0
        EXPECT_EQ(roll.mRowNo, 0);
        while (roll.mRowNo < s32(rows))
            fixture.frame();
        fixture.frame(kPadStart);
        EXPECT_TRUE(roll.mIsEnded);
        EXPECT_EQ(roll.getPhase(), 1u);
        fixture.frame();
        ASSERT_NE(roll.mpEndFade, nullptr);
        EXPECT_EQ(roll.mpEndFade->mType, uFade::TypeOut);
        for (u32 i = 0; i < 40 && roll.mStatus == 0; ++i)
            fixture.frame();
        EXPECT_EQ(roll.mStatus, 1);
        EXPECT_FALSE(roll.isTrans()) << "no longer drawn";
    }
}

TEST(StaffRoll, theRollRunsThroughEveryRowToItsEnd) {
    RollFixture fixture;
    uIdStaffRoll00& roll = *fixture.mpScreen;
    u32 frames = 0;
    while (roll.mStatus == 0 && frames < 20000) {
        fixture.frame();
        ++frames;
    }
    EXPECT_EQ(roll.mStatus, 1);
    EXPECT_EQ(roll.mRowNo, 104);
    EXPECT_TRUE(roll.mIsGameClosed) << "the logo page closes the hidden mode";
}

TEST(StaffRoll, withTheHiddenModeOnFadeRowsOnlyWait) {
    for (const bool gameOn : {false, true}) {
        SCOPED_TRACE(gameOn);
        RollFixture fixture;
        uIdStaffRoll00& roll = *fixture.mpScreen;
        roll.mIsGameOn = gameOn;
        fixture.frame();
        while (roll.mRowNo < 1)
            fixture.frame();
        EXPECT_EQ(roll.mpRowFade != nullptr, !gameOn) << "row 1 fades in over 15 frames";
        u32 frames = 0;
        while (roll.mRowNo == 1 && frames < 100) {
            fixture.frame();
            ++frames;
        }
        if (gameOn) {
            EXPECT_EQ(frames, 16u) << "a frame to start the row's wait, then its 15";
        }
    }
}
