/*
 * Checks how a stored brightness reaches the renderer's gamma curves, and how cursor confinement
 * follows the window's activation and an option of the main object. Both tests put a test window
 * into sApp::spMainWindow, which the whole process shares, and set it back to null when they are
 * done. Frames are played by hand, one refreshSettings() or move() at a time, with the state
 * compared between the calls, so the order and number of these calls are part of what is tested.
 */
#include "../VelderTestMain.h"
#include "RenderTestDevice.h"
#include "sInfoManager.h"
#include "sUnit.h"
#include "sVelderMouse.h"
#include "sVelderRender.h"

namespace {

/// The game's renderer over the test window, with a game info to read the options from.
class VelderRenderTest : public RenderTest {
protected:
    void TearDown() override {
        // Deletes in the reverse of the order in createVelder(). The pointers start as null, so a
        // test that stops before createVelder() can still be torn down.
        delete mpInfo;
        delete mpUnits;
        delete mpVelderRender;
        sApp::spMainWindow = nullptr;
        RenderTest::TearDown();
    }
    sVelderRender& createVelder() {
        sApp::spMainWindow = TestWindow::show(640, 480);
        mpVelderRender = new sVelderRender(0, 2, 0x1400000, 0x400000);
        mpUnits = new sUnit;
        mpInfo = new sInfoManager;
        return *mpVelderRender;
    }

    sVelderRender* mpVelderRender = nullptr;
    sUnit* mpUnits = nullptr;
    sInfoManager* mpInfo = nullptr;
};

void expectCurves(const sRender& render, f32 low, f32 high, const char* what) {
    for (u32 channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(render.getGammaCurve(channel).p1, low, 1e-6f) << what << ", channel " << channel;
        EXPECT_NEAR(render.getGammaCurve(channel).p2, high, 1e-6f) << what << ", channel " << channel;
    }
}

TEST_F(VelderRenderTest, theBrightnessReachesTheRendererOnlyInAFrameThatMarksItChanged) {
    sVelderRender& render = createVelder();
    EXPECT_EQ(render.getClassInfo(), &sVelderRender::sClassRecord);
    sInfoManager& info = *mpInfo;
    // An unrelated bit stands in the change word throughout, so the test sees both that it
    // triggers nothing and that it is not cleared.
    info.mConfigChange = sInfoManager::kChangeLimitBreakCancel;
    info.mConfig.mTmpData.mBrightness = 100;
    render.refreshSettings();
    expectCurves(render, 0.33333f, 0.66666f, "no change marked");
    EXPECT_EQ(info.mConfigChange, sInfoManager::kChangeLimitBreakCancel);

    struct Case {
        u32 mBrightness;
        s32 mCurveSelect;
        f32 mLow, mHigh;
    } const cases[] = {{100, 0, 0.5f, 1.0f}, {0, 0, 0.16666667f, 0.33333334f}, {50, 1, 0.65f, 0.95f}};
    for (const Case& c : cases) {
        info.mConfig.mTmpData.mBrightness = c.mBrightness;
        info.mCurveSelect = c.mCurveSelect;
        info.mConfigChange |= sInfoManager::kChangeBrightness;
        render.refreshSettings();
        expectCurves(render, c.mLow, c.mHigh, "marked");
        EXPECT_TRUE(render.isGammaDirty());
        EXPECT_EQ(info.mConfigChange, sInfoManager::kChangeLimitBreakCancel)
            << "only the brightness bit goes";
    }
    // Unmarked changes wait for the mark.
    info.mConfig.mTmpData.mBrightness = 50;
    // The brightness equals that of the last marked case, so the curve selection is the one value
    // that differs here.
    info.mCurveSelect = 0;
    render.refreshSettings();
    expectCurves(render, 0.65f, 0.95f, "unmarked change");
}

TEST(VelderMouse, confinementFollowsTheWindowAndTheMainObjectOneFrameLater) {
    // The application goes first: it writes its settings items back, which the systems own.
    VelderTestMain main;
    sApp app;
    sMouse* mouse = sMouse::spInstance;
    ASSERT_NE(mouse, nullptr);
    ASSERT_EQ(mouse->getClassInfo(), &sVelderMouse::sClassRecord);
    const HWND window = TestWindow::show(320, 240);
    sApp::spMainWindow = window;
    RECT client;
    GetClientRect(window, &client);
    // Converts both corners to screen coordinates, in which GetClipCursor reports its rectangle.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const auto isClipped = [&] {
        RECT clip;
        GetClipCursor(&clip);
        return EqualRect(&clip, &client) != 0;
    };

    main.mIsMouseMoveLimitWindow = true;
    mouse->move();
    EXPECT_FALSE(mouse->isClipToWindow()) << "the window is not active";

    // Calls the window procedure directly, so the test does not depend on which window really has
    // the focus.
    sApp::windowProc(window, WM_ACTIVATEAPP, TRUE, 0);
    ASSERT_TRUE(app.isActive());
    mouse->move();
    EXPECT_TRUE(mouse->isClipToWindow());
    EXPECT_FALSE(isClipped()) << "the switch acts from the next frame on";
    mouse->move();
    EXPECT_TRUE(isClipped());

    main.mIsMouseMoveLimitWindow = false;
    mouse->move();
    EXPECT_FALSE(mouse->isClipToWindow());
    EXPECT_TRUE(isClipped());
    mouse->move();
    EXPECT_FALSE(isClipped());

    // The option now stays true, so the loss of activation alone has to drop the flag and, a frame
    // later, free the cursor.
    main.mIsMouseMoveLimitWindow = true;
    mouse->move();
    sApp::windowProc(window, WM_ACTIVATEAPP, FALSE, 0);
    mouse->move();
    EXPECT_FALSE(mouse->isClipToWindow());
    mouse->move();
    EXPECT_FALSE(isClipped());
    sApp::spMainWindow = nullptr;
}

}  // namespace
