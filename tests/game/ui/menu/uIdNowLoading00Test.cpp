/*
 * Checks the now-loading screen, whose display follows a system flag and which offers a small
 * shooting and marker game meanwhile. A subclass replaces button reading, pick-up spawning and
 * sounds, so the tests supply input and count results without real devices or units. The fixture's
 * frame() sets the buttons, moves the screen once and then remembers them, which is what makes a
 * press differ from a hold. Loading must be switched on and a frame run before the screen reacts
 * to buttons.
 */
#include "uIdNowLoading00.h"
#include "ScreenTestSupport.h"
#include "sCamera.h"
#include "uFreeCamera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A now-loading screen that takes its buttons from the test and records its pick-ups and sounds.
class TestNowLoading : public uIdNowLoading00 {
public:
    void readButtons(u32& held, u32& pressed) const override {
        held = mHeld;
        // Only buttons that were up in the previous frame count: with fire held for two frames, it
        // is in pressed in the first and absent in the second.
        pressed = mHeld & ~mHeldBefore;
    }
    void spawnPickup(const ZeVector3& position, const ZeVector3& velocity) override {
        mPickups.push_back(position);
        mVelocities.push_back(velocity);
    }
    void playSound(const char* request, s32 number) override {
        mSounds.push_back(std::string(request) + " " + std::to_string(number));
    }
    u32 mHeld = 0, mHeldBefore = 0;
    std::vector<ZeVector3> mPickups, mVelocities;
    std::vector<std::string> mSounds;
};

struct LoadingFixture : ScreenSystems {
    LoadingFixture() {
        mData.writeLayout("tool\\SprLayout\\loading00",
                          {{"000_loading_0", 0, 900, 640, 256, 256, 0, 0xFF808080},
                           {"001_loading_1", 0, 900, 660, 256, 256, 0, 0xFF808080},
                           {"002_ring_0", 1, 100, 500},
                           {"003_ring_1", 1, 100, 500},
                           {"004_ring_2", 1, 100, 500},
                           {"other", 2}});
        start();
        mpScreen = std::make_unique<TestNowLoading>();
        mpScreen->move();  // the first frame
    }
    ~LoadingFixture() {
        // Deleted by hand so that the screen goes while the flags are still as the test left them;
        // the member would otherwise outlive this body.
        mpScreen.reset();
        mMain.mSystemFlag = 0;
    }
    TestNowLoading& screen() { return *mpScreen; }
    /// One frame with `buttons` held.
    void frame(u32 buttons = 0) {
        mpScreen->mHeld = buttons;
        mpScreen->move();
        // Updated after the move, so that however often the screen reads the buttons within one
        // move it gets the same presses.
        mpScreen->mHeldBefore = buttons;
    }
    void setLoading(bool on) {
        if (on)
            mMain.setSystemFlag(uIdNowLoading00::kLoadingBit);
        else
            mMain.clearSystemFlag(uIdNowLoading00::kLoadingBit);
    }

    std::unique_ptr<TestNowLoading> mpScreen;
};

}  // namespace

TEST(NowLoading, theScreenShowsWhileLoadingWithACameraOfItsOwn) {
    LoadingFixture fixture;
    TestNowLoading& screen = fixture.screen();
    EXPECT_TRUE(screen.isFix());
    ASSERT_NE(screen.getResource(), nullptr);
    fixture.frame();
    EXPECT_FALSE(screen.mIsDisp);
    EXPECT_EQ(screen.mpNowLoading[0]->mIsDisp, 0);
    fixture.setLoading(true);
    fixture.frame();
    EXPECT_TRUE(screen.mIsDisp);
    for (uSprMap* item : screen.mpNowLoading)
        EXPECT_EQ(item->mIsDisp, 1);
    // Belongs to the same layout but not to the loading items, so it has to stay hidden.
    EXPECT_EQ(screen.findItem(ZeText("other"))->mIsDisp, 0);
    ASSERT_NE(screen.mpCamera, nullptr);
    EXPECT_EQ(sCamera::spInstance->getCamera(0), screen.mpCamera);
    EXPECT_EQ(screen.mpCamera->getMoveLine(), 31u);
    // Kept because the screen clears its own pointer when loading ends. The camera is only asked
    // to die then, so its state can still be read.
    uFreeCamera* camera = screen.mpCamera;
    fixture.setLoading(false);
    fixture.frame();
    EXPECT_FALSE(screen.mIsDisp);
    EXPECT_EQ(screen.mpCamera, nullptr);
    EXPECT_EQ(camera->getState(), u32(cUnit::StateKillRequested));
}

TEST(NowLoading, holdingFireLongerThan60FramesFiresABurstOnRelease) {
    // Both sides of the limit: 60 frames is not yet longer than 60, while 61 is.
    for (u32 held : {60u, 61u}) {
        LoadingFixture fixture;
        TestNowLoading& screen = fixture.screen();
        fixture.setLoading(true);
        fixture.frame();
        for (u32 frame = 0; frame < held; ++frame)
            fixture.frame(uIdNowLoading00::kFireButton);
        EXPECT_EQ(screen.mPickups.size(), 1u) << "one shot when pressed";
        fixture.frame();
        // The release adds 20 pick-ups to the one from the press, giving 21, and two more sounds.
        EXPECT_EQ(screen.mPickups.size(), held > 60 ? 21u : 1u) << held;
        EXPECT_EQ(screen.mHoldTime, 0.0f);
        EXPECT_EQ(screen.mSounds.size(), held > 60 ? 4u : 2u) << held;
    }
}

TEST(NowLoading, theTintStaysForTheLoadingAndGoesWithTheNext) {
    LoadingFixture fixture;
    TestNowLoading& screen = fixture.screen();
    fixture.setLoading(true);
    fixture.frame();
    // The empty frame after each shot releases the button; without it the next one would be a hold
    // and not a new press.
    for (u32 shot = 0; shot < 3; ++shot) {
        fixture.frame(uIdNowLoading00::kFireButton);
        fixture.frame();
    }
    // Gives the shake time to die down, so that the position can be compared with the layout's
    // 900.
    for (u32 frame = 0; frame < 20; ++frame)
        fixture.frame();
    EXPECT_EQ(screen.mAddCol, 3);
    // Three hits take 3 from red and green and add 3 to blue: 0x80 becomes 0x7D, 0x7D and 0x83,
    // with alpha unchanged.
    EXPECT_EQ(screen.mpNowLoading[0]->mColor, 0xFF7D7D83u);
    EXPECT_EQ(screen.mpNowLoading[1]->mPosHDTV.mX, 900) << "the shake is over";
    fixture.setLoading(false);
    // The screen must see a frame with loading off, or the next frame would continue the same
    // loading and keep the tint.
    fixture.frame();
    fixture.setLoading(true);
    fixture.frame();
    EXPECT_EQ(screen.mAddCol, 0);
    EXPECT_EQ(screen.mpNowLoading[0]->mColor, 0xFF808080u);
}

TEST(NowLoading, quietModeShowsTheTextWithoutCameraOrInput) {
    LoadingFixture fixture;
    TestNowLoading& screen = fixture.screen();
    // Set before loading starts, so the first loading frame is already quiet and no camera is
    // made.
    fixture.mMain.setSystemFlag(uIdNowLoading00::kQuietBit);
    fixture.setLoading(true);
    fixture.frame(uIdNowLoading00::kFireButton | uIdNowLoading00::kThrowButton);
    EXPECT_TRUE(screen.mIsDisp);
    EXPECT_EQ(screen.mpCamera, nullptr);
    EXPECT_EQ(screen.mpNowLoading[1]->mIsDisp, 1);
    EXPECT_TRUE(screen.mPickups.empty());
    EXPECT_FALSE(screen.mIsMarkerThrowReq);
}

TEST(NowLoading, inBenchmarkModeEveryShotLandsOnOnePlace) {
    LoadingFixture fixture;
    TestNowLoading& screen = fixture.screen();
    fixture.mMain.setSystemFlag(0x20);
    fixture.setLoading(true);
    fixture.frame();
    for (u32 shot = 0; shot < 3; ++shot) {
        fixture.frame(uIdNowLoading00::kFireButton);
        fixture.frame();
    }
    ASSERT_EQ(screen.mPickups.size(), 3u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(screen.mPickups[i].x, -340.0f);
        EXPECT_FLOAT_EQ(screen.mPickups[i].y, -10.0f);
        EXPECT_FLOAT_EQ(screen.mPickups[i].z, 0.0f);
        // This comes to 30.6 for the upward speed, the same for all three shots.
        EXPECT_FLOAT_EQ(screen.mVelocities[i].y, 1.7f * 0.9f * 20.0f);
    }
}

TEST(NowLoading, aThrownMarkerBouncesSplitsIntoARingOfPickupsAndComesBack) {
    LoadingFixture fixture;
    TestNowLoading& screen = fixture.screen();
    fixture.setLoading(true);
    fixture.frame();
    fixture.frame(uIdNowLoading00::kThrowButton);
    // The press frame makes the request; after this second frame the marker is in state 1 with its
    // bounce count and floor set.
    fixture.frame();
    EXPECT_EQ(screen.mMarkerRno, 1);
    EXPECT_EQ(screen.mMarkerBoundCnt[0], 8);
    EXPECT_EQ(screen.mMarkerBoundFloor, 510);
    u32 frames = 0;
    bool split = false;
    // State 0 means both idle and finished, so the check for state 1 above shows that the loop
    // really starts in flight. The cap of 3000 ends a marker that never returns.
    while (screen.mMarkerRno != 0 && frames < 3000) {
        fixture.frame();
        // State 3 is passed through on the way, so seeing it once is remembered.
        split = split || screen.mMarkerRno == 3;
        ++frames;
    }
    EXPECT_TRUE(split);
    EXPECT_EQ(screen.mMarkerRno, 0);
    EXPECT_FALSE(screen.mIsMarkerThrowReq);
    EXPECT_EQ(screen.mPickups.size(), 20u) << "the ring at the split";
    EXPECT_EQ(screen.mSounds.front(), "HM\\HM_0000\\HM_0000 38");
    u32 bounces = 0;
    for (const std::string& sound : screen.mSounds)
        bounces += sound == "VS_COMMON\\VS_COMMON 75";
    // The thrown marker has 8 bounces and sounds 7; the two after the split sound 3 each, 13 in
    // total.
    EXPECT_EQ(bounces, 7u + 3u + 3u) << "every bounce but the last of each marker";
}
