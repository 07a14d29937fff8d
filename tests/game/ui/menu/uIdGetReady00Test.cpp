/*
 * Steps a get-ready banner by hand and compares its step number, sounds, status word and layout
 * items after chosen frames. The fixture writes a layout, starts the systems, sets the network
 * flag and then creates the banner, which has already moved once when a test gets it. Tests pass
 * the wait by writing step 2 themselves, since the banner stays in step 1 on its own. The flags
 * that tests raise on the shared systems go back to zero in the fixture's destructor.
 */
#include "uIdGetReady00.h"
#include "ScreenTestSupport.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// A banner that records the numbers of the sounds it plays.
class TestGetReady : public uIdGetReady00 {
public:
    // Replaces the base method without calling it, so a sound's whole effect here is one entry in
    // mSounds, in the order of play.
    void playSound(s32 number, const void*) override { mSounds.push_back(number); }
    std::vector<s32> mSounds;
};

struct GetReadyFixture : ScreenSystems {
    explicit GetReadyFixture(bool session = false, s32 lineWidth = 256) {
        mData.writeLayout("tool\\SprLayout\\online02",
                          {{"000_getready0", 1, 640, 300, 256, 64},
                           {"001_getready1", 2, 640, 300, 256, 64},
                           {"002_go0", 3, 640, 360, 256, 128},
                           {"003_go1", 4, 640, 360, 256, 128},
                           {"004_wait0", 5},
                           {"005_wait1", 6},
                           {"006_ring0", 7},
                           {"007_ring1", 8},
                           {"008_ring2", 9},
                           {"009_line", 10, 640, 360, lineWidth, 4},
                           {"017_nokorijikan", 11, 640, 200, 256, 256, 0, 0xC0FFFFFF}});
        start();
        // Written before the banner is made, so its constructor and first frame already see
        // whether a session is on.
        sNetwork::spInstance->mNetFlags = session ? u32(sNetwork::NetFlagOnline) : 0u;
        mpBanner = std::make_unique<TestGetReady>();
        mpBanner->move();  // the first frame
    }
    ~GetReadyFixture() {
        // The banner goes first, while the systems it was built on are still up; the base class
        // ends those after this body.
        mpBanner.reset();
        sNetwork::spInstance->mNetFlags = 0;
        sNetRuleMediator::spInstance->mGameEnvironment.isGameFinished = 0;
        mMain.mStatusFlag = 0;
        mMain.mSystemFlag = 0;
    }
    TestGetReady& banner() { return *mpBanner; }
    uSprMap& item(const char* name) { return *mpBanner->findItem(ZeText(name)); }
    /// Frames until the step is `rno`; false after 1000.
    bool runTo(s32 rno) {
        // The step is tested before the move, so a banner already in `rno` is not moved at all.
        // The cap turns a stuck step into a false result instead of an endless loop.
        for (s32 i = 0; i < 1000 && mpBanner->mGetReadyRno != rno; ++i)
            mpBanner->move();
        return mpBanner->mGetReadyRno == rno;
    }

    std::unique_ptr<TestGetReady> mpBanner;
};

}  // namespace

TEST(GetReady, theBannerRunsFromTheWaitThroughGetReadyToGo) {
    GetReadyFixture fixture;
    TestGetReady& banner = fixture.banner();
    EXPECT_EQ(fixture.mMain.mStatusFlag & uIdGetReady00::kHoldStatus, uIdGetReady00::kHoldStatus);
    ASSERT_NE(banner.getResource(), nullptr);
    banner.move();
    EXPECT_EQ(banner.mGetReadyRno, 1);
    EXPECT_EQ(fixture.item("004_wait0").mIsDisp, 1);
    EXPECT_EQ(fixture.item("008_ring2").mIsDisp, 1);
    EXPECT_EQ(fixture.item("000_getready0").mIsDisp, 0);
    banner.move();
    EXPECT_EQ(banner.mGetReadyRno, 1) << "waits for the creator";

    // Raises the bits that the start has to clear, so that comparing the whole status word below
    // shows both that they went and that the hold bits stayed.
    fixture.mMain.setStatusFlag(uIdGetReady00::kStartClearStatus);
    // Writing step 2 takes the place of the creator's go-ahead; the next move plays the sound and
    // enters step 3.
    banner.mGetReadyRno = 2;
    banner.move();
    EXPECT_EQ(banner.mGetReadyRno, 3);
    EXPECT_EQ(banner.mSounds, std::vector<s32>{uIdGetReady00::kGetReadySound});
    EXPECT_EQ(fixture.mMain.mStatusFlag, uIdGetReady00::kHoldStatus) << "the start bits cleared";
    EXPECT_EQ(fixture.item("004_wait0").mIsDisp, 0);
    EXPECT_EQ(fixture.item("000_getready0").mIsDisp, 1);
    // Alpha is the colour's top byte. The move that shows the item leaves it at 0, and the move
    // after that adds the first 8.
    EXPECT_EQ(fixture.item("000_getready0").mColor >> 24, 0u);
    banner.move();
    EXPECT_EQ(fixture.item("000_getready0").mColor >> 24, 8u) << "fades in by 8";
    EXPECT_EQ(fixture.item("001_getready1").mScaleHDTV.mH, 288) << "64 x 4.5";

    // GO: the status turns 1 exactly when the GO items appear, before they grow.
    for (s32 i = 0; i < 1000 && banner.mStatus == 0; ++i) {
        EXPECT_EQ(fixture.item("002_go0").mIsDisp, 0);
        banner.move();
    }
    ASSERT_EQ(banner.mStatus, 1);
    EXPECT_EQ(banner.mGetReadyRno, 7);
    EXPECT_EQ(fixture.item("002_go0").mIsDisp, 1);
    EXPECT_EQ(fixture.item("003_go1").mScaleHDTV.mW, 0);
    EXPECT_EQ(fixture.item("009_line").mScaleHDTV.mW, uIdGetReady00::kLineWidthMax);
    banner.move();
    // 0.3 x 1.15 is 0.345, and 256 x 0.345 = 88.32 is cut to 88, so one move takes the width from
    // 0 to 88.
    EXPECT_EQ(fixture.item("003_go1").mScaleHDTV.mW, s32(256 * (0.3f + (0.3f * 1.15f - 0.3f))));
    EXPECT_NE(fixture.mMain.mStatusFlag & uIdGetReady00::kHoldStatus, 0u);
    ASSERT_TRUE(fixture.runTo(15));
    EXPECT_EQ(fixture.mMain.mStatusFlag & uIdGetReady00::kHoldStatus, 0u);
    EXPECT_EQ(fixture.item("002_go0").mIsDisp, 0);
    EXPECT_EQ(fixture.item("009_line").mIsDisp, 0);
}

TEST(GetReady, outsideASessionThePauseBitFreezesTheBannerAndHidesIt) {
    GetReadyFixture fixture;
    TestGetReady& banner = fixture.banner();
    banner.mGetReadyRno = 2;
    banner.move();
    banner.move();
    // This is 8: the first move shows the item at 0 and the second adds 8. Five unpaused moves
    // would bring it to 48, so an unchanged value means the fade stood still.
    const u32 alpha = fixture.item("000_getready0").mColor >> 24;
    fixture.mMain.mSystemFlag = uIdGetReady00::kPauseSystemBit;
    for (s32 i = 0; i < 5; ++i)
        banner.move();
    EXPECT_FALSE(banner.canDraw(nullptr));
    EXPECT_EQ(fixture.item("000_getready0").mColor >> 24, alpha);
    EXPECT_EQ(banner.mGetReadyRno, 3);
    fixture.mMain.mSystemFlag = 0;
    EXPECT_TRUE(banner.canDraw(nullptr));
    banner.move();
    EXPECT_EQ(fixture.item("000_getready0").mColor >> 24, alpha + 8);
    // Status 2 stops the fade without the pause bit: alpha reached 16 on the move before and stays
    // there.
    banner.mStatus = 2;
    banner.move();
    EXPECT_EQ(fixture.item("000_getready0").mColor >> 24, alpha + 8) << "frozen by the creator";
}

TEST(GetReady, theRemainingTimeIsAnnouncedBelowEachThresholdOfTheMatch) {
    // Length less timer is the time left: 1800 - 901 = 899, 10000 - 8300 = 1700 and 10000 - 1001 =
    // 8999. The less is left, the higher mNextRemainderTime ends, and the second case passes index
    // 1 and lands on 2 in a single update.
    const struct {
        const char* mpName;
        f32 mLength, mTimer;
        s32 mUpdates;  // updates in step 11 until the announcement
        u16 mSprite;
        s32 mNext;
        std::vector<s32> mSounds;
    } kCases[] = {
        {"a match of 1800 announces only 900", 1800.0f, 901.0f, 1, 19, 3, {}},
        {"two thresholds at once", 10000.0f, 8300.0f, 1, 18, 2, {19}},
        {"the first threshold", 10000.0f, 1001.0f, 1, 17, 1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mpName);
        GetReadyFixture fixture(true);
        TestGetReady& banner = fixture.banner();
        cInfoGame& game = fixture.info().mGame;
        game.mNetWork.gameTimerMax = c.mLength;
        game.mSingleWork.mMissionTimer = 0.0f;
        banner.mGetReadyRno = 2;
        ASSERT_TRUE(fixture.runTo(11));
        // Drops the sounds made on the way to step 11, so the comparison below sees just those of
        // the announcement.
        banner.mSounds.clear();
        for (s32 i = 0; i < 5; ++i)
            banner.move();
        EXPECT_EQ(banner.mGetReadyRno, 11) << "nothing below a threshold yet";
        game.mSingleWork.mMissionTimer = c.mTimer;
        s32 updates = 0;
        while (banner.mGetReadyRno == 11 && updates < 10) {
            banner.move();
            // The move that leaves step 11 is counted too, so 1 means the first move after the
            // timer changed.
            ++updates;
        }
        EXPECT_EQ(updates, c.mUpdates);
        EXPECT_EQ(banner.mGetReadyRno, 12);
        EXPECT_EQ(banner.mNextRemainderTime, c.mNext);
        EXPECT_EQ(fixture.item("017_nokorijikan").mSprId, c.mSprite);
        EXPECT_EQ(fixture.item("017_nokorijikan").mIsDisp, 1);
        EXPECT_EQ(banner.mSounds, c.mSounds);
        // Fades in to the authored alpha, holds, fades out and waits for the next threshold.
        ASSERT_TRUE(fixture.runTo(13));
        EXPECT_EQ(fixture.item("017_nokorijikan").mColor >> 24, 0xC0u);
        // At index 3 nothing is left to announce and the banner runs on to 15; a lower index sends
        // it back to 11 to watch for the next threshold.
        ASSERT_TRUE(fixture.runTo(c.mNext == 3 ? 15 : 11));
        EXPECT_EQ(fixture.item("017_nokorijikan").mIsDisp, 0);
    }
}

TEST(GetReady, aLineWithoutWidthStillReachesGo) {
    // If a step waited for a line of width 0 to grow, it would never end, and runTo would give
    // false after its 1000 frames.
    GetReadyFixture fixture(false, 0);
    fixture.banner().mGetReadyRno = 2;
    EXPECT_TRUE(fixture.runTo(15));
    EXPECT_EQ(fixture.banner().mStatus, 1);
}

TEST(GetReady, aFinishedMatchHidesEveryItemWhileTheStepsRun) {
    GetReadyFixture fixture(true);
    TestGetReady& banner = fixture.banner();
    banner.mGetReadyRno = 2;
    banner.move();
    // Set once the fade of step 3 is under way: the next move hides the item yet still raises its
    // alpha from 0 to 8, so hiding and stepping are independent.
    sNetRuleMediator::spInstance->mGameEnvironment.isGameFinished = 1;
    banner.move();
    EXPECT_EQ(fixture.item("000_getready0").mIsDisp, 0);
    EXPECT_EQ(banner.mGetReadyRno, 3);
    EXPECT_EQ(fixture.item("000_getready0").mColor >> 24, 8u) << "the steps still run";
}
