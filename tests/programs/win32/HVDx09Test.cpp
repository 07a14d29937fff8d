#include "TestProgram.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

SIZE clientSize(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

/// The client area around the frame-rate line's "FPS:" cells as the screen shows it (0x00RRGGBB), in a
/// 200 x 40 picture of `ground`: only the cells' pixels are read, one by one, because under this Wine a block
/// copy of the screen misses the window's Direct3D 9 picture.
std::vector<uint32_t> readFrameRateCells(HWND window, uint32_t ground) {
    std::vector<uint32_t> pixels(200 * 40, ground);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    for (int y = 22; y <= 33; ++y) {
        for (int x = 38; x <= 72; ++x) {
            const COLORREF pixel = GetPixel(screen, origin.x + x, origin.y + y);
            pixels[size_t(y) * 200 + size_t(x)] =
                uint32_t(GetRValue(pixel)) << 16 | uint32_t(GetGValue(pixel)) << 8 | GetBValue(pixel);
        }
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

/// HVDx09 started for each test with "+game" over a test folder whose settings hold `display` and what
/// follows.
template <const char* kSettings>
class HVDx09Start : public testing::Test {
protected:
    void SetUp() override {
        mpStart = std::make_unique<SharedStart>(L"HVDx09", HV_DATA_FOLDER_DX9,
                                                std::string("[DISPLAY]\r\n") + kSettings);
    }
    void TearDown() override { mpStart.reset(); }

    std::unique_ptr<SharedStart> mpStart;
};

constexpr char kWindowed[] = "FullScreen=OFF\r\nResolution=1280x720\r\n";
constexpr char kFullScreen[] = "FullScreen=ON\r\nResolution=1280x720\r\n";
constexpr char kRenderingThread[] =
    "FullScreen=OFF\r\nResolution=1280x720\r\n[CPU]\r\nRenderingThread=ON\r\n[GRAPHICS]\r\nFPS=ON\r\n";

}  // namespace

/// Windowed, its frames on the main thread.
using HVDx09Windowed = HVDx09Start<kWindowed>;
/// Full screen.
using HVDx09FullScreen = HVDx09Start<kFullScreen>;
/// Windowed, its frames on the rendering thread with the frame-rate line on.
using HVDx09OnTheRenderingThread = HVDx09Start<kRenderingThread>;
/// With the walks' display settings, for the front end over the generated data.
class HVDx09FrontEnd : public WindowedStart<Dx9Program> {};
/// The same, for a first play over the generated data with no save yet.
class HVDx09FirstPlay : public WindowedStart<Dx9Program> {};

TEST_F(HVDx09Windowed, opensItsOwnClassWithItsTitle) {
    ASSERT_NE(mpStart->window(), nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(mpStart->window(), title, 64);
    EXPECT_STREQ(title, L"Halvorn Vestra Ver 1.0.2.0 for Dx9");
}

TEST_F(HVDx09Windowed, staysFramedAtTheClientSizeAskedForOnceFramesFollow) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(TestProgram::waitForTurns(window, kSomeFrames));
    const SIZE size = clientSize(window);
    EXPECT_EQ(size.cx, 1280);
    EXPECT_EQ(size.cy, 720);
    const DWORD style = DWORD(GetWindowLongW(window, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(style & WS_POPUP, 0u);
}

TEST_F(HVDx09Windowed, startsOverVersion5PackagesOnlyFromItsOwnFolder) {
    ASSERT_NE(mpStart->window(), nullptr);
    ASSERT_TRUE(TestProgram::waitForTurns(mpStart->window(), kSomeFrames));
    // Its folder holds no Direct3D 10 package: the engine's, the sky's, the movie decoder's, the mirror's
    // blur, the environment map's, the water surfaces', the light shaft's and the thermal vision's are
    // version 5.
    expectPackagesOfVersion(mpStart->program().output(), HV_DATA_FOLDER_DX9, 5,
                            {"system/cvshader/CvEnvmap.bfx", "system/cvshader/CvFilter.bfx",
                             "system/cvshader/CvFlatWater.bfx", "system/cvshader/CvInteractiveWater.bfx",
                             "system/cvshader/CvLightShaft.bfx", "system/cvshader/CvMaterialSky.bfx",
                             "system/cvshader/CvWater.bfx", "system/cvshader/CvYUVDecoder.bfx",
                             "system/shader.bfx", "system/shader/CvThermo.bfx"});
}

TEST_F(HVDx09Windowed, refusesASecondInstance) {
    ASSERT_NE(mpStart->window(), nullptr);
    TestProgram second(L"HVDx09", HV_DATA_FOLDER_DX9, mpStart->arguments());
    ASSERT_TRUE(second.isStarted());
    EXPECT_EQ(second.waitForExit(), 1u);
}

TEST_F(HVDx09Windowed, closesWithZeroAndWritesBackTheSettingsOfItsSystems) {
    ASSERT_NE(mpStart->window(), nullptr);
    EXPECT_EQ(closeAndConfirm(mpStart->program(), mpStart->window()), 0u);
    // The renderer's and the shader system's settings items were written back: the main object made both.
    std::ifstream file(mpStart->folder().file("config.ini"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* key : {"MSAA=", "HDR=", "TextureFilter=", "Lighting=", "FurQuality="})
        EXPECT_NE(written.find(key), std::string::npos) << key;
}

TEST_F(HVDx09FullScreen, entersFullScreenAfterItsFirstFramesAndCoversTheScreen) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    const auto coversScreen = [&] {
        RECT rect = {};
        GetWindowRect(window, &rect);
        return (DWORD(GetWindowLongW(window, GWL_STYLE)) & WS_POPUPWINDOW) == WS_POPUPWINDOW &&
               rect.left == 0 && rect.top == 0 && rect.right == GetSystemMetrics(SM_CXSCREEN) &&
               rect.bottom == GetSystemMetrics(SM_CYSCREEN);
    };
    // Frames follow: the window stays a popup over the whole screen, without a title bar.
    bool covered = waitFor(coversScreen);
    covered = TestProgram::waitForTurns(window, kSomeFrames) && covered && coversScreen();
    RECT rect = {};
    GetWindowRect(window, &rect);
    const DWORD style = DWORD(GetWindowLongW(window, GWL_STYLE));
    EXPECT_TRUE(covered) << std::hex << style << std::dec << " " << rect.left << "," << rect.top << ","
                         << rect.right << "," << rect.bottom;
    EXPECT_NE(style & WS_CAPTION, DWORD(WS_CAPTION));
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_TRUE(std::wstring(title).ends_with(L" for Dx9"));
    EXPECT_EQ(closeAndConfirm(mpStart->program(), window), 0u);
}

TEST_F(HVDx09OnTheRenderingThread, showsItsFramesInTheWindow) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    // Two looks some frames apart, each waited for while the logos pass: the title's backdrop in the
    // client's corner, at the client size asked for.
    for (int read = 0; read < 2; ++read) {
        if (read > 0) {
            ASSERT_TRUE(TestProgram::waitForTurns(window, kSomeFrames));
        }
        EXPECT_TRUE(waitFor([&] { return clientPixel(window, 8, 8) == kTitleBackdrop; }, 120000))
            << read << ": " << std::hex << clientPixel(window, 8, 8);
        const SIZE size = clientSize(window);
        EXPECT_EQ(size.cx, 1280);
        EXPECT_EQ(size.cy, 720);
    }
}

TEST_F(HVDx09OnTheRenderingThread, drawsItsFrameRateLine) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    // Two reads some frames apart, each waited for while the first frames come, over the clear colour or
    // the title's backdrop.
    for (int read = 0; read < 2; ++read) {
        if (read > 0) {
            ASSERT_TRUE(TestProgram::waitForTurns(window, kSomeFrames));
        }
        EXPECT_TRUE(waitFor(
            [&] {
                return showsFrameRateLine(readFrameRateCells(window, 0x404040), 200, 40) ||
                       showsFrameRateLine(readFrameRateCells(window, kTitleBackdrop), 200, 40,
                                          kTitleBackdrop);
            },
            120000))
            << read;
    }
}

TEST_F(HVDx09OnTheRenderingThread, closingAsksFirstAndEnterEndsItWithZero) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectQuitConfirmation(mpStart->program(), window);
}

TEST_F(HVDx09FrontEnd, showsTheTitleAfterItsLogosAndAsksBeforeClosing) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectTheMakersLogoTakesNoSkip(window);
    expectTitleThenQuitConfirmation(mpStart->program(), window);
}

TEST_F(HVDx09FirstPlay, walksFromTheTitleThroughTheSaveAlertsToTheStartUpMenu) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
}

TEST_F(HVDx09FirstPlay, savesChangedSettingsOnLeavingTheSettingsScreen) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    expectSettingsSavedOnLeaving(window, mpStart->folder());
}

TEST_F(HVDx09FirstPlay, showsThePcSettingsScreenAloneAndLeavesItUnchanged) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    expectPcSettingsShownAloneAndLeft(window);
}

TEST_F(HVDx09FirstPlay, asksBeforeClosingFromTheStartUpMenu) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    expectQuitConfirmation(mpStart->program(), window);
}
