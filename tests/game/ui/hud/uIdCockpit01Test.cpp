/*
 * Drives the rifle scope overlay frame by frame against a made-up layout and checks where its
 * sprites land and when they are hidden. A shared fixture wires a player, a camera and a PDA to
 * the scope, then projects the sight through an identity matrix so that expected pixels can be
 * worked out by hand. Tests change that shared state, run a frame, and read the sprite items back.
 * A change shows up only after the next frame, so the items must be read after it.
 */
#include "uIdCockpit01.h"
#include "ScreenTestSupport.h"
#include "cPlayer.h"
#include "cTrans.h"
#include "uCtrlCamera.h"
#include "uIdPda00.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ScopeFixture : ScreenSystems {
    ScopeFixture() {
        // The scope at (640, 360) with its masks 300 above, 500 right, 200 below and 400 left.
        mData.writeLayout("tool\\SprLayout\\cockpit02", {{"000_scope", 0, 640, 360},
                                                         {"001_black_top", 1, 640, 60},
                                                         {"002_black_right", 2, 1140, 360},
                                                         {"003_black_bottom", 3, 640, 560},
                                                         {"004_black_left", 4, 240, 360},
                                                         {"005_centercircle", 5, 640, 360},
                                                         {"other", 6}});
        start();
        mpCamera = std::make_unique<uCtrlCamera>();
        mpCamera->setState(cUnit::StateAlive);
        mpCamera->mZoomCtrl.mIsDispScope = true;
        mPlayer.mpCtrlCam = mpCamera.get();
        mPlayer.mpPda = &mPda;
        mpScope = std::make_unique<uIdCockpit01>(&mPlayer);
        mpScope->move();  // the first frame
        mTrans.getBlock().mViewProj = ZeMatrix::identity();
        setScreen(1280, 720);
    }
    ~ScopeFixture() {
        // The scope goes first, while the player, camera and PDA it was wired to still exist.
        mpScope.reset();
        mPlayer.mpCtrlCam = nullptr;
        mMain.mStatusFlag = 0;
        mMain.mSystemFlag = 0;
    }
    /// The screen and the transform's viewport; the sight at the origin lies at its centre.
    void setScreen(s32 width, s32 height) {
        // Both sizes must agree: the sight is projected into the viewport, while the mask
        // distances scale with the screen.
        mData.setScreen(width, height);
        mTrans.getBlock().mViewportRect = {0, 0, width, height};
    }
    void frame() {
        mpScope->move();
        // Holds for hidden frames too, so the tests read visibility from the items' mIsDisp and
        // not from this result.
        EXPECT_TRUE(mpScope->canDraw(&mTrans));
    }
    uSprMap& item(u32 index) { return *mpScope->mpItem[index]; }

    std::unique_ptr<uCtrlCamera> mpCamera;
    uIdPda00 mPda;
    cPlayer mPlayer;
    cTrans mTrans;
    std::unique_ptr<uIdCockpit01> mpScope;
};

}  // namespace

TEST(Scope, theMasksKeepTheirAuthoredDistancesOnEveryScreen) {
    ScopeFixture fixture;
    uIdCockpit01& scope = *fixture.mpScope;
    // Distances from the scope's centre in layout pixels, kept positive on all four sides: top is
    // 360 - 60 = 300, left is 640 - 240 = 400.
    EXPECT_EQ(scope.mOffset[uIdCockpit01::OffsetTop][0], 300);
    EXPECT_EQ(scope.mOffset[uIdCockpit01::OffsetRight][0], 500);
    EXPECT_EQ(scope.mOffset[uIdCockpit01::OffsetBottom][0], 200);
    EXPECT_EQ(scope.mOffset[uIdCockpit01::OffsetLeft][0], 400);
    // An item in the layout that is not one of the scope's own parts stays hidden.
    EXPECT_EQ(scope.findItem(ZeText("other"))->mIsDisp, 0);
    const struct {
        s32 mWidth, mHeight;
        sprMap::Point mCentre, mTop, mRight, mBottom, mLeft;
    } kCases[] = {
        {1280, 720, {640, 360}, {640, 60}, {1140, 360}, {640, 560}, {240, 360}},
        {1920, 1080, {960, 540}, {960, 90}, {1710, 540}, {960, 840}, {360, 540}},
        // 4:3: the horizontal distances scaled by 0.75, the vertical ones by the aspect correction 0.75.
        {960, 720, {480, 360}, {480, 135}, {855, 360}, {480, 510}, {180, 360}},
    };
    // One scope runs through all three sizes, so a distance scaled from the previous result
    // instead of the authored one would fail. At 1920 x 1080 the factor is 1.5, putting the top
    // mask at 540 - 300 * 1.5 = 90.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mWidth << " x " << c.mHeight);
        fixture.setScreen(c.mWidth, c.mHeight);
        fixture.frame();
        const auto at = [&](u32 index) { return fixture.item(index).mPosHDTV; };
        EXPECT_EQ(at(uIdCockpit01::ItemScope).mX, c.mCentre.mX);
        EXPECT_EQ(at(uIdCockpit01::ItemScope).mY, c.mCentre.mY);
        EXPECT_EQ(at(uIdCockpit01::ItemCircle).mY, c.mCentre.mY);
        EXPECT_EQ(at(uIdCockpit01::ItemTop).mY, c.mTop.mY);
        EXPECT_EQ(at(uIdCockpit01::ItemTop).mX, c.mTop.mX);
        EXPECT_EQ(at(uIdCockpit01::ItemRight).mX, c.mRight.mX);
        EXPECT_EQ(at(uIdCockpit01::ItemBottom).mY, c.mBottom.mY);
        EXPECT_EQ(at(uIdCockpit01::ItemLeft).mX, c.mLeft.mX);
        // The ring carries all three bits of the mask, the top mask only the highest.
        EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mAttrFlag & 0xE000u, 0xE000u);
        EXPECT_EQ(fixture.item(uIdCockpit01::ItemTop).mAttrFlag & 0xE000u, 0x8000u);
        for (u32 i = 0; i < uIdCockpit01::kItemNum; ++i)
            EXPECT_EQ(fixture.item(i).mIsDisp, 1) << i;
    }
}

TEST(Scope, thePdaAndTheStatusBitsHideTheScopeAndThePuppetDemoOnlyStopsItsPlacement) {
    ScopeFixture fixture;
    fixture.frame();
    EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mIsDisp, 1);
    // Each cause of hiding is undone before the next is tried, so a hidden item can be blamed on
    // one cause alone.
    fixture.mPda.mStatus = uIdPda00::StatusOpen;
    fixture.frame();
    EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mIsDisp, 0);
    fixture.mPda.mStatus = 0;
    fixture.frame();
    EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mIsDisp, 1) << "shown again";
    fixture.mpCamera->mZoomCtrl.mIsDispScope = false;
    fixture.frame();
    EXPECT_EQ(fixture.item(uIdCockpit01::ItemLeft).mIsDisp, 0) << "not zoomed";
    fixture.mpCamera->mZoomCtrl.mIsDispScope = true;
    for (u32 status : {0x8000000u, 0x400000u}) {
        fixture.mMain.mStatusFlag = status;
        fixture.frame();
        EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mIsDisp, 0) << std::hex << status;
    }
    fixture.mMain.mStatusFlag = 0;
    // The same value that hides the scope in mStatusFlag leaves it visible here and only freezes
    // its position.
    fixture.mMain.mSystemFlag = 0x8000000;
    // The sight has to move while placement is stopped; otherwise 640 would be right whether or
    // not the scope was placed.
    fixture.mpCamera->mSightPos = {0.5f, 0.5f, 0.0f};
    fixture.frame();
    EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mIsDisp, 1) << "still shown";
    EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mPosHDTV.mX, 640) << "not placed";
    fixture.mMain.mSystemFlag = 0;
    fixture.frame();
    // Placement resumes with the moved sight: x = (0.5 + 1) / 2 * 1280 = 960, and y, which runs
    // downwards, = (1 - 0.5) / 2 * 720 = 180.
    EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mPosHDTV.mX, 960);
    EXPECT_EQ(fixture.item(uIdCockpit01::ItemScope).mPosHDTV.mY, 180);

    // Built without a player and never moved, it must refuse to draw.
    uIdCockpit01 orphan;
    EXPECT_FALSE(orphan.canDraw(&fixture.mTrans)) << "no slot";
}
