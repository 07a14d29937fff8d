#include "sMouse.h"
#include "ZeRegistry.h"
#include "ZeTestFolder.h"
#include "sApp.h"
#include "sAppItem.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Mouse, cursorMapsFromClientToBackBufferPixels) {
    static constexpr struct {
        const char* mpCase;
        bool mIsFullScreen;
        ZeInputRect mPresent;
        s32 mClientWidth, mClientHeight;
        s32 mX, mY;
        s32 mExpectX, mExpectY;
    } kCases[] =
    { {"full screen, present covers the display", true, {0, 0, 1920, 1080}, 1920, 1080, 960, 540, 640, 360},
    // Only the Direct3D 10 program takes the client area for the whole display mode.
#if ZE_DX10
      {"full screen, smaller client area", true, {0, 0, 1920, 1080}, 960, 540, 480, 270, 640, 360},
#else
      {"full screen, smaller client area", true, {0, 0, 1920, 1080}, 960, 540, 480, 270, 320, 180},
#endif
      {"windowed, present rectangle with borders", false, {160, 0, 1120, 720}, 1280, 720, 640, 360, 640, 360},
      {"windowed, left border", false, {160, 0, 1120, 720}, 1280, 720, 160, 0, 0, 0},
      {"no present rectangle", false, {0, 0, 0, 0}, 1280, 720, 17, 33, 17, 33},
      {"full screen, empty client area", true, {0, 0, 0, 0}, 0, 0, 17, 33, 17, 33},
    };
    for (const auto& c : kCases) {
        sMouse::Screen screen;
        screen.mIsFullScreen = c.mIsFullScreen;
        screen.mDisplayWidth = 1920;
        screen.mDisplayHeight = 1080;
        screen.mClientWidth = c.mClientWidth;
        screen.mClientHeight = c.mClientHeight;
        screen.mPresent = c.mPresent;
        screen.mBackBufferWidth = 1280;
        screen.mBackBufferHeight = 720;
        s32 x = -1;
        s32 y = -1;
        sMouse::mapCursor(screen, c.mX, c.mY, x, y);
        EXPECT_EQ(x, c.mExpectX) << c.mpCase;
        EXPECT_EQ(y, c.mExpectY) << c.mpCase;
    }
}

TEST(Mouse, startsWithoutAWindowAndScalesMovementAndTracksButtons) {
    sMouse mouse;
    EXPECT_EQ(sMouse::spInstance, &mouse);
    mouse.move();  // no window: the screen position, no clipping
    EXPECT_EQ(mouse.mMove[0], 0);

    mouse.setBaseSpeed(0.5f);
    ZeMouseState state;
    state.mX = 3;
    state.mY = -5;
    state.mWheel = 120;
    state.mButtons[1] = 0x80;
    mouse.mButton.beginFrame();
    mouse.update(&state, 1000);
    EXPECT_EQ(mouse.mMove[0], 1);
    EXPECT_EQ(mouse.mMove[1], -2);
    EXPECT_EQ(mouse.mMove[2], 60);
    EXPECT_EQ(mouse.mButton.Trg[0], 0x2u);
    EXPECT_EQ(mouse.mButton.Rep[0], 0x2u);

    mouse.mButton.beginFrame();
    mouse.update(&state, 1499);
    EXPECT_EQ(mouse.mButton.Rep[0], 0u);
    mouse.mButton.beginFrame();
    mouse.update(&state, 1500);
    EXPECT_EQ(mouse.mButton.Rep[0], 0x2u) << "repeats after 500 ms";
    mouse.mButton.beginFrame();
    mouse.update(nullptr, 1516);
    EXPECT_EQ(mouse.mButton.Rel[0], 0x2u);
    EXPECT_EQ(mouse.mRepeatStamp[1], 0u);
}

TEST(Mouse, baseSpeedIsAGameSettingFromATenthToEight) {
    ZeTestFolder folder;
    const std::string previousIni = gZeRegistry.getPath();
    gZeRegistry.setPath(ZeRegistry::KindPath, folder.file("config.ini").c_str());
    auto app = std::make_unique<sApp>();
    sMouse mouse;
    ASSERT_EQ(app->getItemNum(), 1u);
    sApp::Item& item = *app->getItem(0);
    EXPECT_STREQ(item.getName(), "MouseBaseSpeed");
    EXPECT_EQ(item.getSection(), sApp::SectionGame);
    EXPECT_EQ(item.getKind(), sApp::Item::KindFloat);
    item.fromText("9.0");
    EXPECT_FLOAT_EQ(mouse.getBaseSpeed(), 2.0f);
    item.fromText("0.5");
    EXPECT_FLOAT_EQ(mouse.getBaseSpeed(), 0.5f);
    item.fromText("0.05");
    EXPECT_FLOAT_EQ(mouse.getBaseSpeed(), 0.5f);
    app.reset();
    gZeRegistry.setPath(ZeRegistry::KindPath, previousIni.c_str());
}
