/*
 * Drives a real Win32 window with messages and checks how the application object answers. Some
 * tests run the whole loop: a hook called from each frame, or a helper thread, posts messages
 * until the loop ends. Others send a message straight to the window procedure and look at the
 * state right after the call. A fake renderer registers itself as the current one, reports a mode
 * that the test chooses and records the requests it gets. The fixture redirects the configuration
 * file before init() and resets the static frame script, which outlives each test.
 */
#include "ResFixture.h"
#include "ZeRegistry.h"
#include "ZeTestFolder.h"
#include "cAppRenderer.h"
#include "sApp.h"
#include "sMain.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace {

/// A main system whose frames a test scripts.
class LoopMain : public sMain {
    ZE_CLASS(LoopMain, sMain)
public:
    // Counts before calling the hook, so the first frame is number 1. The hook runs on the thread
    // that called run().
    void move() override {
        const u32 frame = ++sFrames;
        if (sOnFrame)
            sOnFrame(frame);
    }
    // The answer decides whether WM_CLOSE ends the loop; the count shows that the question was
    // asked.
    bool onCloseRequest() override {
        ++sCloseRequests;
        return sAllowClose;
    }

    // Atomic because helper threads read it while the loop thread counts. It is static, like the
    // rest of the script, because init() makes the object from its class record and a test has to
    // set the script up beforehand.
    static inline std::atomic<u32> sFrames = 0;
    static inline std::function<void(u32)> sOnFrame;
    static inline bool sAllowClose = true;
    static inline u32 sCloseRequests = 0;
};

ZE_CLASS_DEFINE(LoopMain, sMain, Static)

class FakeRenderer : public cAppRenderer {
public:
    // Being registered is what lets the loop run frames, so declaring this object is part of a
    // test's setup. A second one alive at the same time would replace the first.
    FakeRenderer() { spInstance = this; }
    ~FakeRenderer() override { spInstance = nullptr; }

    bool warmUpShaders() override { return true; }
    bool isWarmUpPending() const override { return mIsWarmUpPending; }
    bool isVSync() const override { return false; }
    bool isFullScreen() const override { return mIsFullScreen; }
    void clearFullScreenMode() override { ++mClears; }
    // Records the request and leaves mIsFullScreen as it was. A test that needs the mode to have
    // changed sets that flag itself.
    void changeDisplayMode(bool fullScreen, s32 width, s32 height, bool forced) override {
        mChanges.push_back({fullScreen, width, height, forced});
    }
    s32 getBufferWidth() const override { return 1280; }
    s32 getBufferHeight() const override { return 720; }
    s32 getDisplayWidth() const override { return 1280; }
    s32 getDisplayHeight() const override { return 720; }
    void getPresentArea(s32& left, s32& top, s32& right, s32& bottom) const override {
        left = top = 0;
        right = 1280;
        bottom = 720;
    }
    void presentOnce() override { ++mPresents; }

    struct Change {
        bool mFullScreen;
        s32 mWidth;
        s32 mHeight;
        bool mForced;
        // Lets a test compare a whole request, the forced flag included, in one expectation.
        bool operator==(const Change&) const = default;
    };
    bool mIsFullScreen = false;
    bool mIsWarmUpPending = false;
    u32 mClears = 0;
    u32 mPresents = 0;
    std::vector<Change> mChanges;
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mPreviousPath = gZeRegistry.getPath();
        // Has to come before init(), which reads the window size from this file. With no file
        // written, the defaults apply.
        gZeRegistry.setPath(ZeRegistry::KindPath, mFolder.file("config.ini").c_str());
        LoopMain::sFrames = 0;
        LoopMain::sOnFrame = nullptr;
        LoopMain::sAllowClose = true;
        LoopMain::sCloseRequests = 0;
    }
    void TearDown() override {
        // The hook holds references to locals of the finished test, so it must not stay behind.
        LoopMain::sOnFrame = nullptr;
        gZeRegistry.setPath(ZeRegistry::KindPath, mPreviousPath.c_str());
    }

    // Call this before init(). Binary mode keeps the \r\n as written, and the temporary stream
    // closes the file at the end of the statement.
    void writeConfig(const char* text) {
        std::ofstream(mFolder.file("config.ini"), std::ios::binary) << text;
    }
    bool init(sApp& app) {
        return app.init(L"Window test", L"FwTestWindow", &LoopMain::sClassRecord, GetModuleHandleW(nullptr),
                        "", SW_SHOWNORMAL);
    }
    // Valid once init() has succeeded.
    static HWND window() { return static_cast<HWND>(sApp::spMainWindow); }

    /// Runs the loop: the application is made active at the first frame and loses activation at frame
    /// `deactivateAt`; a helper waits until `frames` more have run (for `waitMs` at most), then `settleMs`
    /// more, reads the frame count and ends the loop.
    u32 framesAfterDeactivation(bool backgroundMove, u32 deactivateAt, u32 frames, u32 waitMs,
                                u32 settleMs = 0) {
        sApp app;
        FakeRenderer renderer;
        if (!init(app))
            return 0;
        app.setBackgroundMove(backgroundMove);
        HWND handle = window();
        std::atomic<u32> counted = 0;
        std::thread helper;
        LoopMain::sOnFrame = [&](u32 frame) {
            // Posted rather than sent, so the loop handles it after this frame has returned, as it
            // would a queued message.
            if (frame == 1)
                PostMessageW(handle, WM_ACTIVATEAPP, TRUE, 0);
            if (frame == deactivateAt) {
                PostMessageW(handle, WM_ACTIVATEAPP, FALSE, 0);
                // A second thread is needed because the hook is no longer called once frames stop,
                // and the loop thread could then not end itself.
                helper = std::thread([&] {
                    const DWORD start = GetTickCount();
                    // The unsigned tick difference stays right even when GetTickCount wraps
                    // around.
                    while (LoopMain::sFrames.load() < deactivateAt + frames &&
                           GetTickCount() - start < waitMs)
                        Sleep(5);
                    // Gives a surplus frame time to show up before the count is read.
                    Sleep(settleMs);
                    counted = LoopMain::sFrames.load();
                    PostMessageW(handle, WM_CLOSE, 0, 0);
                });
            }
        };
        const s32 result = app.run();
        // Needs the helper to have been started, so frame deactivateAt has to be reached. Joining
        // also keeps the locals alive while the helper uses them.
        helper.join();
        EXPECT_EQ(result, 0);
        // Frame deactivateAt itself does not count. With deactivateAt 5, frames 6, 7 and 8 still
        // run, counted is 8 and the result is 3.
        return counted - deactivateAt;
    }

    ZeTestFolder mFolder;
    std::string mPreviousPath;
};

TEST_F(WindowFixture, exactlyThreeFramesRunAfterTheApplicationBecameInactive) {
    // The three may come slowly on a busy machine; a fourth would come within the 200 ms after them.
    EXPECT_EQ(framesAfterDeactivation(false, 5, 3, 60000, 200), 3u);
}

TEST_F(WindowFixture, withBackgroundMoveFramesNeverStop) {
    // However slowly frames come on a busy machine, they go on: 21 of them within a minute.
    EXPECT_GT(framesAfterDeactivation(true, 5, 21, 60000), 20u);
}

TEST_F(WindowFixture, framesResumeWhenTheApplicationIsActiveAgain) {
    sApp app;
    FakeRenderer renderer;
    ASSERT_TRUE(init(app));
    HWND handle = window();
    // Zero means that the helper has not sampled the count yet; the hook tests for that before it
    // compares frames.
    std::atomic<u32> resumedFrom = 0;
    std::thread helper;
    LoopMain::sOnFrame = [&](u32 frame) {
        if (frame == 1) {
            PostMessageW(handle, WM_ACTIVATEAPP, FALSE, 0);
            helper = std::thread([&] {
                // Leaves time for the remaining frames to run out, so that the sample is taken
                // while the loop stands still.
                Sleep(150);
                resumedFrom = LoopMain::sFrames.load();
                PostMessageW(handle, WM_ACTIVATEAPP, TRUE, 0);
            });
        }
        if (resumedFrom && frame == resumedFrom + 10)
            PostMessageW(handle, WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(app.run(), 0);
    helper.join();
    // Frame 1 posts the deactivation and three more may follow, which makes 4. A slow machine may
    // have run fewer by the time of the sample.
    EXPECT_LE(resumedFrom.load(), 4u);
    // The close is posted in frame resumedFrom + 10 and handled before another frame starts, so
    // the count stays there.
    EXPECT_EQ(LoopMain::sFrames.load(), resumedFrom + 10);
}

TEST_F(WindowFixture, aRefusedCloseKeepsTheLoopRunning) {
    LoopMain::sAllowClose = false;
    sApp app;
    FakeRenderer renderer;
    ASSERT_TRUE(init(app));
    // Frames must go on whether or not the window is active, or frame 20 might not come.
    app.setBackgroundMove(true);
    HWND handle = window();
    LoopMain::sOnFrame = [&](u32 frame) {
        if (frame == 1)
            PostMessageW(handle, WM_CLOSE, 0, 0);
        // Ends the loop from inside, without asking onCloseRequest() again: the count below stays
        // at 1 although closing is still refused.
        if (frame == 20)
            app.getMain()->requestExit();
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(LoopMain::sCloseRequests, 1u);
    EXPECT_EQ(LoopMain::sFrames.load(), 20u);
    EXPECT_TRUE(app.getMain()->isExit());
}

TEST_F(WindowFixture, withoutARendererTheLoopHandlesMessagesButRunsNoFrame) {
    sApp app;
    ASSERT_TRUE(init(app));
    // Rules out inactivity as the reason for the missing frames, which leaves the absent renderer.
    app.setBackgroundMove(true);
    HWND handle = window();
    std::thread helper([&] {
        Sleep(100);
        PostMessageW(handle, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(app.run(), 0);
    helper.join();
    EXPECT_EQ(LoopMain::sCloseRequests, 1u);
    EXPECT_EQ(LoopMain::sFrames.load(), 0u);
    EXPECT_TRUE(app.getMain()->isExit());
}

TEST_F(WindowFixture, theWindowIsPlacedCentredSixteenPixelsLowAtTheConfiguredSize) {
    writeConfig("[DISPLAY]\r\nResolution=800x600\r\n");
    sApp app;
    ASSERT_TRUE(init(app));
    EXPECT_EQ(app.getWindowSize().mWidth, 800);
    EXPECT_EQ(app.getWindowSize().mHeight, 600);
    // The configured size is that of the client area, so the frame has to be added before the
    // outer rectangle can be compared.
    RECT frame = {0, 0, 800, 600};
    AdjustWindowRect(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE);
    const s32 width = frame.right - frame.left;
    const s32 height = frame.bottom - frame.top;
    const sApp::Rect& rect = app.getWindowRect();
    EXPECT_EQ(rect.mLeft, (app.getScreenSize().mWidth - width) / 2);
    // On a 1920x1080 screen an outer size of 806x629 would give left 557 and top 225 + 16 = 241.
    EXPECT_EQ(rect.mTop, (app.getScreenSize().mHeight - height) / 2 + 16);
    EXPECT_EQ(rect.mRight - rect.mLeft, width);
    EXPECT_EQ(rect.mBottom - rect.mTop, height);
    // Checks the real window as well, since getWindowRect() reports just what the application has
    // stored.
    RECT placed;
    GetWindowRect(window(), &placed);
    EXPECT_EQ(placed.left, rect.mLeft);
    EXPECT_EQ(placed.top, rect.mTop);
    wchar_t title[64] = {};
    GetWindowTextW(window(), title, 64);
    EXPECT_STREQ(title, L"Window test");
}

TEST_F(WindowFixture, sizingByTheRightEdgeRoundsTheClientToEightAndOtherEdgesDoNothing) {
    FakeRenderer renderer;
    sApp app;
    ASSERT_TRUE(init(app));
    RECT outer;
    RECT client;
    GetWindowRect(window(), &outer);
    GetClientRect(window(), &client);
    // A client rectangle starts at 0, 0, so its right and bottom are its size. The difference is
    // what the frame adds in each direction.
    const s32 frameWidth = (outer.right - outer.left) - client.right;
    const s32 frameHeight = (outer.bottom - outer.top) - client.bottom;

    struct Case {
        WPARAM edge;
        s32 clientWidth;
        s32 clientHeight;
        s32 expectedWidth;
        s32 expectedHeight;
    };
    // Sizes go up to the next multiple of 8: 1001 is 125 * 8 + 1 and becomes 1008, where rounding
    // to the nearest would give 1000. Likewise 601 becomes 608, while 800x600 already fits and
    // stays.
    const Case cases[] = {
        {WMSZ_RIGHT, 1001, 720, 1008, 720},
        {WMSZ_BOTTOMRIGHT, 1001, 601, 1008, 608},
        {WMSZ_BOTTOMRIGHT, 800, 600, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientWidth * 10000 + c.clientHeight);
        RECT proposed = {100, 50, 100 + c.clientWidth + frameWidth, 50 + c.clientHeight + frameHeight};
        EXPECT_EQ(SendMessageW(window(), WM_SIZING, c.edge, LPARAM(&proposed)), 0);
        EXPECT_EQ(proposed.left, 100);
        EXPECT_EQ(proposed.top, 50);
        EXPECT_EQ(proposed.right - proposed.left - frameWidth, c.expectedWidth);
        EXPECT_EQ(proposed.bottom - proposed.top - frameHeight, c.expectedHeight);
    }
    // For these edges the handler replaces the proposal with the window's present rectangle, so a
    // drag has no effect. That is still outer, as WM_SIZING just edits a proposal and nothing here
    // applies one.
    for (WPARAM edge : {WMSZ_LEFT, WMSZ_TOP, WMSZ_TOPLEFT, WMSZ_BOTTOM, WMSZ_BOTTOMLEFT, WMSZ_TOPRIGHT}) {
        RECT proposed = {10, 20, 900, 700};
        SendMessageW(window(), WM_SIZING, edge, LPARAM(&proposed));
        EXPECT_TRUE(EqualRect(&proposed, &outer)) << edge;
    }
}

TEST_F(WindowFixture, keyboardMessagesOpenNoSystemMenu) {
    sApp app;
    ASSERT_TRUE(init(app));
    // Bit 29 of lParam is the context code, which is set while Alt is held down.
    constexpr LPARAM kAlt = 1 << 29;
    EXPECT_EQ(SendMessageW(window(), WM_SYSKEYDOWN, VK_SPACE, kAlt), 0);
    EXPECT_EQ(SendMessageW(window(), WM_SYSKEYDOWN, VK_RETURN, kAlt), 0);
    // F10 arrives as a system key even without Alt, and the default handling would activate the
    // menu.
    EXPECT_EQ(SendMessageW(window(), WM_SYSKEYDOWN, VK_F10, 0), 0);
    // The high word 1 is MNC_CLOSE, which tells the system to close the menu; the default answer
    // would come with a beep.
    EXPECT_EQ(SendMessageW(window(), WM_MENUCHAR, 'x', 0), 0x10000);
    EXPECT_EQ(SendMessageW(window(), WM_KEYDOWN, 'A', 0), 0);
}

TEST_F(WindowFixture, inFullScreenActivationReentersTheModeAndDeactivationMinimises) {
    FakeRenderer renderer;
    renderer.mIsFullScreen = true;
    sApp app;
    ASSERT_TRUE(init(app));
    // The system's own activation of the new window counts for nothing here.
    renderer.mClears = 0;
    renderer.mChanges.clear();
    // SendMessageW calls the window procedure on this thread and returns when it is done, so no
    // loop is needed before the checks.
    SendMessageW(window(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_TRUE(app.isActive());
    EXPECT_EQ(renderer.mClears, 1u);
    ASSERT_EQ(renderer.mChanges.size(), 1u);
    // The request is forced: the renderer already reports full screen, yet the mode has to be set
    // again.
    EXPECT_EQ(renderer.mChanges[0], (FakeRenderer::Change{true, 1280, 720, true}));

    SendMessageW(window(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(app.isActive());
    EXPECT_TRUE(app.isMinimized());
    // Still the one change from the activation: minimising asks for no mode switch.
    EXPECT_EQ(renderer.mChanges.size(), 1u);

    // Restored from the task bar: Direct3D 10 re-enters the mode at once, Direct3D 9 waits for the
    // activation.
    renderer.mClears = 0;
    SendMessageW(window(), WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_FALSE(app.isMinimized());
    EXPECT_EQ(renderer.mChanges.size(), ZE_DX10 ? 2u : 1u);
    EXPECT_EQ(renderer.mClears, ZE_DX10 ? 1u : 0u);

    // Compared with an earlier count, as the messages before may have presented too.
    const u32 presents = renderer.mPresents;
    SendMessageW(window(), WM_PAINT, 0, 0);
    EXPECT_EQ(renderer.mPresents, presents + 1);
}

#if ZE_DX10
TEST_F(WindowFixture, theFullScreenStyleIsUnframedSoItsMoveToTheCornerKeepsTheWindowOpen) {
    FakeRenderer renderer;
    sApp app;
    ASSERT_TRUE(init(app));
    EXPECT_TRUE(app.isFramedStyle());
    const LONG windowed = GetWindowLongW(window(), GWL_STYLE);
    const LONG fullScreen = LONG((windowed & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
    renderer.mIsFullScreen = true;
    SetWindowLongW(window(), GWL_STYLE, fullScreen);
    EXPECT_FALSE(app.isFramedStyle());
    SetWindowPos(window(), HWND_TOPMOST, 0, 0, 1280, 720, SWP_FRAMECHANGED);
    // Sent by hand so that the move is handled with the window in the corner, whatever
    // SetWindowPos itself raised.
    SendMessageW(window(), WM_MOVE, 0, 0);
    EXPECT_FALSE(app.isMinimized());
    EXPECT_FALSE(IsIconic(window()));

    // Back to the framed style, a move in full screen minimises the window, as a framed window left
    // in full screen by another program would be.
    SetWindowLongW(window(), GWL_STYLE, windowed);
    EXPECT_TRUE(app.isFramedStyle());
    SendMessageW(window(), WM_MOVE, 0, 0);
    EXPECT_TRUE(app.isMinimized());
}
#endif

TEST_F(WindowFixture, altEnterSwitchesTheModeOnlyWithIdleResourcesAndNoWarmUpPending) {
    FakeRenderer renderer;
    sApp app;
    ASSERT_TRUE(init(app));
    renderer.mChanges.clear();
    constexpr LPARAM kAlt = 1 << 29;
    SendMessageW(window(), WM_SYSKEYDOWN, VK_RETURN, kAlt);
    EXPECT_TRUE(renderer.mChanges.empty()) << "no resource manager";
    // From here on a resource manager exists and is idle, so the warm-up flag alone blocks the
    // next key press.
    sResource resources;
    renderer.mIsWarmUpPending = true;
    SendMessageW(window(), WM_SYSKEYDOWN, VK_RETURN, kAlt);
    EXPECT_TRUE(renderer.mChanges.empty()) << "warm-up pending";

    renderer.mIsWarmUpPending = false;
    SendMessageW(window(), WM_SYSKEYDOWN, VK_RETURN, kAlt);
    // The fake did not switch by itself, so the test plays the renderer's part; the next press
    // then asks to leave full screen.
    renderer.mIsFullScreen = true;
    SendMessageW(window(), WM_SYSKEYDOWN, VK_RETURN, kAlt);
    // Exactly two, so the two blocked presses were dropped and not kept for later.
    ASSERT_EQ(renderer.mChanges.size(), 2u);
    EXPECT_EQ(renderer.mChanges[0], (FakeRenderer::Change{true, 1280, 720, false}));
    // Direct3D 9 leaves full screen with the zero size: the window's own.
    const s32 leaving = ZE_DX10 ? 1280 : 0;
    EXPECT_EQ(renderer.mChanges[1], (FakeRenderer::Change{false, leaving, ZE_DX10 ? 720 : 0, false}));
}

TEST_F(WindowFixture, altEnterDoesNothingWhileTheLoaderHoldsARequest) {
    FakeRenderer renderer;
    sApp app;
    ASSERT_TRUE(init(app));
    renderer.mChanges.clear();
    std::filesystem::create_directories(mFolder.path() / "resource");
    std::ofstream(mFolder.file("resource/gate.gate"), std::ios::binary) << "g";
    ZeEvent gate(true);
    rTestGate::spGate = &gate;
    // Declared after the gate, so it is destroyed before the event that its loader may be waiting
    // on.
    sResource resources;
    resources.setRootDirectory(mFolder.path().string().c_str());
    // Queued, so the call returns while the load is still held at the gate.
    cResource* blocker = resources.getResource(&rTestGate::sClassRecord, "gate", sResource::RequestQueue);
    ASSERT_NE(blocker, nullptr);
    ASSERT_TRUE(resources.isLoading());
    constexpr LPARAM kAlt = 1 << 29;
    SendMessageW(window(), WM_SYSKEYDOWN, VK_RETURN, kAlt);
    EXPECT_TRUE(renderer.mChanges.empty()) << "a load is in progress";

    gate.set();
    // Bounds the wait at 10000 sleeps of about a millisecond or more, so a stuck loader fails the
    // test instead of hanging it.
    for (u32 i = 0; i < 10000 && resources.isLoading(); ++i)
        Sleep(1);
    // Cleared once loading has ended, since it points to a local of this test.
    rTestGate::spGate = nullptr;
    ASSERT_FALSE(resources.isLoading());
    EXPECT_NE(blocker->getState() & cResource::StateLoaded, 0);
    SendMessageW(window(), WM_SYSKEYDOWN, VK_RETURN, kAlt);
    ASSERT_EQ(renderer.mChanges.size(), 1u) << "the loader is idle again";
    EXPECT_EQ(renderer.mChanges[0], (FakeRenderer::Change{true, 1280, 720, false}));
    // Gives back the reference from getResource() while the manager still exists.
    blocker->release();
}

#if !ZE_DX10
TEST_F(WindowFixture, theDirect3D9WindowCoversTheScreenInFullScreenAndTakesTheRenderSizeWindowed) {
    FakeRenderer renderer;
    sApp app;
    ASSERT_TRUE(init(app));
    RECT before;
    GetWindowRect(window(), &before);

    renderer.mIsFullScreen = true;
    // Takes the mode from the renderer, so the flag has to be set first.
    app.applyWindowStyle();
    // The system manages the visible and clip-siblings bits of a top-level window itself, so they
    // are masked out.
    EXPECT_EQ(DWORD(GetWindowLongW(window(), GWL_STYLE)) & ~DWORD(WS_VISIBLE | WS_CLIPSIBLINGS),
              DWORD(WS_POPUPWINDOW));
    EXPECT_EQ(DWORD(GetWindowLongW(window(), GWL_EXSTYLE)) & WS_EX_TOPMOST, 0u);
    RECT rect;
    GetWindowRect(window(), &rect);
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(EqualRect(&rect, &screen));
    // Deactivation by the frame clears the active byte in full screen.
    SendMessageW(window(), WM_ACTIVATEAPP, TRUE, 0);
    SendMessageW(window(), WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(app.isActive());

    // The key menu does not open in full screen; an Escape waits in the queue to end it if it did.
    PostMessageW(window(), WM_KEYDOWN, VK_ESCAPE, 0);
    // Windows uses the low four bits of this wParam internally, so the handler has to recognise
    // SC_KEYMENU with 0x3 added.
    EXPECT_EQ(SendMessageW(window(), WM_SYSCOMMAND, SC_KEYMENU | 0x3, 0), 0);
    EXPECT_FALSE(app.isMenuLoop());
    MSG message;
    // Empties the queue so that a leftover Escape does not reach the steps below.
    while (PeekMessageW(&message, window(), 0, 0, PM_REMOVE))
        DispatchMessageW(&message);

    renderer.mIsFullScreen = false;
    app.applyWindowStyle();
    EXPECT_EQ(DWORD(GetWindowLongW(window(), GWL_STYLE)) & ~DWORD(WS_VISIBLE | WS_CLIPSIBLINGS),
              DWORD(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    GetWindowRect(window(), &rect);
    // The window returns to its old corner, but its client area takes the renderer's 1280x720
    // buffer size.
    EXPECT_EQ(rect.left, before.left);
    EXPECT_EQ(rect.top, before.top);
    RECT client;
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, 1280);
    EXPECT_EQ(client.bottom, 720);
}
#endif

}  // namespace
