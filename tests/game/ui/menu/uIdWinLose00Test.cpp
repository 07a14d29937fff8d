/*
 * Steps the win-or-lose banner through its numbered phases and checks which items it picks, how
 * many frames the phases last and when the jingle sounds. The fixture writes the layout, builds
 * the banner for a result and a kind, and runs the first frame. framesTo() then moves the banner
 * until it reaches a phase and returns the count, so one call continues where the last one
 * stopped. The end is read from mStatus, which goes from 1 to 2 once the result has faded out.
 */
#include "uIdWinLose00.h"
#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// A banner that records its jingles.
class TestWinLose : public uIdWinLose00 {
public:
    TestWinLose(bool win, s32 kind) : uIdWinLose00(win, kind) {}
    void playJingle(s32 number) override { mJingles.push_back(number); }
    std::vector<s32> mJingles;
};

struct WinLoseFixture : ScreenSystems {
    WinLoseFixture(bool win, s32 kind) {
        std::vector<ItemSpec> items;
        for (const char* name :
             {"009_line", "010_line2", "011_youwin0", "012_youwin1", "013_youlose0", "014_youlose1",
              "015_battleover0", "016_battleover1", "018_1st_over1", "019_1st_over0", "020_2nd_over1",
              "021_2nd_over0", "022_next_battle1", "023_next_battle0"})
            items.push_back({name, 1, 640, 360, 100, 16});
        mData.writeLayout("tool\\SprLayout\\online02", items);
        start();
        mpBanner = std::make_unique<TestWinLose>(win, kind);
        // The banner picks its items by the end of this move, so a test can look at them right
        // after construction.
        mpBanner->move();  // the first frame
    }
    TestWinLose& banner() { return *mpBanner; }
    /// Frames until the phase is `rno`: their count, or -1 after 1000.
    s32 framesTo(s32 rno) {
        // Moves before it compares, so the smallest answer is 1. Asking for the phase the banner
        // is already in does not give 0.
        for (s32 i = 1; i <= 1000; ++i) {
            mpBanner->move();
            if (mpBanner->mWinLoseRno == rno)
                return i;
        }
        return -1;
    }

    std::unique_ptr<TestWinLose> mpBanner;
};

}  // namespace

TEST(WinLose, theItemsFollowTheKindAndTheResult) {
    // A first round has no line item and shows the next battle instead of a result. An unknown
    // kind such as 7 is treated like a battle.
    const struct {
        bool mIsWin;
        s32 mKind;
        const char *mpTitle, *mpLine, *mpResult;
    } kCases[] = {
        {true, uIdWinLose00::KindFirstRound, "019_1st_over0", nullptr, "023_next_battle0"},
        {false, uIdWinLose00::KindSecondRound, "021_2nd_over0", "010_line2", "013_youlose0"},
        {true, uIdWinLose00::KindBattle, "015_battleover0", "009_line", "011_youwin0"},
        {true, 7, "015_battleover0", "009_line", "011_youwin0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mKind);
        WinLoseFixture fixture(c.mIsWin, c.mKind);
        TestWinLose& banner = fixture.banner();
        EXPECT_EQ(banner.mpTitle[0], banner.findItem(ZeText(c.mpTitle)));
        EXPECT_EQ(banner.mpLine, c.mpLine ? banner.findItem(ZeText(c.mpLine)) : nullptr);
        EXPECT_EQ(banner.mpResult[0], banner.findItem(ZeText(c.mpResult)));
    }
    uIdWinLose00 factory;
    EXPECT_TRUE(factory.mIsWin);
    EXPECT_EQ(factory.mKind, uIdWinLose00::KindBattle);
}

// Traces a lost battle from title to fade-out. No jingle may sound before phase 4, and the first
// move within that phase plays it.
TEST(WinLose, aLostBattleFadesItsTitleZoomsItsLineAndPlaysItsJingle) {
    WinLoseFixture fixture(false, uIdWinLose00::KindBattle);
    TestWinLose& banner = fixture.banner();
    EXPECT_EQ(fixture.framesTo(2), 9) << "shown, then 8 frames of fading in";
    EXPECT_EQ(banner.mpTitle[0]->mColor >> 24, 255u);
    EXPECT_EQ(fixture.framesTo(3), 30) << "held 30 frames";
    EXPECT_EQ(fixture.framesTo(4), 32) << "faded out in 32";
    EXPECT_EQ(banner.mpTitle[1]->mColor >> 24, 0u);
    EXPECT_TRUE(banner.mJingles.empty());
    banner.move();
    EXPECT_EQ(banner.mJingles, std::vector<s32>{uIdWinLose00::kLoseJingle});
    EXPECT_EQ(banner.mpLine->mIsDisp, 1);
    EXPECT_EQ(banner.mpResult[1], banner.findItem(ZeText("014_youlose1")));
    banner.move();
    EXPECT_FLOAT_EQ(banner.mZoom, 1.2f);
    // The items have a base width of 100, so a zoom of 1.2 gives 120 and the limit of 20 gives
    // 2000.
    EXPECT_EQ(banner.mpLine->mScaleHDTV.mW, 120);
    // Jumps close to the limit so that the next step would pass it. The zoom must then stop
    // exactly at kZoomMax.
    banner.mZoom = 19.0f;
    banner.move();
    EXPECT_EQ(banner.mZoom, uIdWinLose00::kZoomMax);
    EXPECT_EQ(banner.mpLine->mScaleHDTV.mW, 2000) << "at most 20 times the base width";
    EXPECT_GT(fixture.framesTo(6), 0);
    EXPECT_EQ(banner.mpResult[0]->mColor >> 24, 255u);
    EXPECT_GT(fixture.framesTo(8), 0);
    EXPECT_EQ(banner.mStatus, 1);
    // Waits for the status to change rather than counting frames, so the length of the last fade
    // is left open.
    while (banner.mStatus == 1)
        banner.move();
    EXPECT_EQ(banner.mStatus, 2);
    EXPECT_EQ(banner.mpResult[0]->mColor >> 24, 0u);
}

TEST(WinLose, afterAFirstRoundTheNextBattlePairHoldsSixtyFrames) {
    WinLoseFixture fixture(true, uIdWinLose00::KindFirstRound);
    TestWinLose& banner = fixture.banner();
    ASSERT_GT(fixture.framesTo(9), 0);
    EXPECT_EQ(banner.mpLine, nullptr);
    // With 16 added a frame, the alpha needs 16 frames to reach 255, since 15 × 16 is only 240.
    // The frame that shows the pair makes it 17.
    EXPECT_EQ(fixture.framesTo(11), 17) << "shown, then 16 a frame to 255";
    EXPECT_EQ(fixture.framesTo(12), 60);
    EXPECT_EQ(banner.mStatus, 1);
    EXPECT_TRUE(banner.mJingles.empty());
    while (banner.mStatus == 1)
        banner.move();
    EXPECT_EQ(banner.mpResult[1]->mColor >> 24, 0u);
}
