#include "TestProgram.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Junk, but not a UTF-16 byte-order mark, which would make the settings store read the file as UTF-16;
/// only "FullScreen=OFF" reads as meant, so that the frames show in a window.
std::string garbageSettings() {
    static const char kJunk[] = "\x01\xff\xfe[CPU\x00\x80]\r\n[CPU]\r\nJobThread=99999999999999999999\r\n"
                                "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=-7x\xff\xff\r\n";
    std::string junk(kJunk, sizeof(kJunk) - 1);
    junk.append(4000, '\x9c');
    return junk;
}

}  // namespace

/// HVDx10 started for each test over a garbage settings file, its frames on the main thread.
class HVDx10WithGarbageSettings : public testing::Test {
protected:
    void SetUp() override {
        mpStart =
            std::make_unique<SharedStart>(L"HVDx10", HV_DATA_FOLDER_DX10, garbageSettings(), " more words");
    }
    void TearDown() override { mpStart.reset(); }

    std::unique_ptr<SharedStart> mpStart;
};

TEST_F(HVDx10WithGarbageSettings, opensItsWindowWithItsTitle) {
    ASSERT_NE(mpStart->window(), nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(mpStart->window(), title, 64);
    EXPECT_STREQ(title, L"Halvorn Vestra Ver 1.0.2.0");
}

TEST_F(HVDx10WithGarbageSettings, showsItsFramesInTheWindow) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    // Frames follow once the window is up: the main viewport's clear colour everywhere before the front end
    // draws, then the title's backdrop once the logos have passed.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    const auto shown = [&] {
        return isClearColour(pixels, 1) ||
               (pixels.size() > size_t(8 * width + 8) && pixels[size_t(8 * width + 8)] == kTitleBackdrop);
    };
    waitFor(
        [&] {
            pixels = grabClient(window, width, height);
            return shown();
        },
        120000);
    // The unreadable resolution leaves the window at least at the smallest size the game offers.
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 480);
    EXPECT_TRUE(shown()) << std::hex << (pixels.empty() ? 0u : pixels[0]);
}

TEST_F(HVDx10WithGarbageSettings, startsOverDirect3D10PackagesOnlyFromItsOwnFolder) {
    ASSERT_NE(mpStart->window(), nullptr);
    ASSERT_TRUE(TestProgram::waitForTurns(mpStart->window(), kSomeFrames));
    expectPackagesOfVersion(mpStart->program().output(), HV_DATA_FOLDER_DX10, 24,
                            {"system/shader10.bfx", "system/cvshader/CvMaterialSky.bfx",
                             "system/cvshader/CvYUVDecoder.bfx", "system/cvshader/CvLightShaft.bfx",
                             "system/cvshader/CvEnvmap.bfx", "system/shader/CvThermo.bfx",
                             "system/cvshader/CvFilter.bfx", "system/cvshader/CvFlatWater.bfx",
                             "system/cvshader/CvWater.bfx", "system/cvshader/CvInteractiveWater.bfx",
                             "system/cvshader/CvFlowingWater.bfx", "system/cvshader/CvAdhesion.bfx"});
}

TEST_F(HVDx10WithGarbageSettings, refusesASecondInstance) {
    ASSERT_NE(mpStart->window(), nullptr);
    TestProgram second(L"HVDx10", HV_DATA_FOLDER_DX10, mpStart->arguments() + " more words");
    ASSERT_TRUE(second.isStarted());
    EXPECT_EQ(second.waitForExit(), 1u);
}

TEST_F(HVDx10WithGarbageSettings, closesWithZeroAndWritesBackASaneJobThreadCount) {
    ASSERT_NE(mpStart->window(), nullptr);
    EXPECT_EQ(closeAndConfirm(mpStart->program(), mpStart->window()), 0u);
    const std::string written = readFile(mpStart->folder().file("config.ini"));
    const size_t key = written.find("JobThread=");
    ASSERT_NE(key, std::string::npos);
    const long threads = std::strtol(written.c_str() + key + 10, nullptr, 10);
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, 8);
}

/// HVDx10 started for each test windowed with its frames on the rendering thread and the frame-rate line on.
class HVDx10OnTheRenderingThread : public testing::Test {
protected:
    void SetUp() override {
        mpStart = std::make_unique<SharedStart>(
            L"HVDx10", HV_DATA_FOLDER_DX10,
            "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=640x480\r\n[CPU]\r\nRenderingThread=ON\r\n"
            "[GRAPHICS]\r\nFPS=ON\r\n");
    }
    void TearDown() override { mpStart.reset(); }

    std::unique_ptr<SharedStart> mpStart;
};

TEST_F(HVDx10OnTheRenderingThread, drawsItsFrameRateLine) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    // Two grabs some frames apart, each waited for while the first frames come.
    for (int grab = 0; grab < 2; ++grab) {
        if (grab > 0) {
            ASSERT_TRUE(TestProgram::waitForTurns(window, kSomeFrames));
        }
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(waitFor(
            [&] {
                pixels = grabClient(window, width, height);
                return showsFrameRateLineOnEitherGround(pixels, width, height);
            },
            120000))
            << grab;
    }
}

TEST_F(HVDx10OnTheRenderingThread, closingAsksFirstAndEnterEndsItWithZero) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    // Asked once the title's backdrop shows, when the alert screen that asks is up.
    EXPECT_TRUE(waitFor([&] { return clientPixel(window, 4, 4) == kTitleBackdrop; }))
        << std::hex << clientPixel(window, 4, 4);
    expectQuitConfirmation(mpStart->program(), window);
}

/// HVDx10 started for each test with the walks' display settings over the generated data.
class HVDx10FrontEnd : public WindowedStart<Dx10Program> {};

TEST_F(HVDx10FrontEnd, showsTheTitleAfterItsLogosAndAsksBeforeClosing) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectTheMakersLogoTakesNoSkip(window);
    // Asked once the title's backdrop shows, when the alert screen that asks is up.
    EXPECT_TRUE(waitFor([&] { return clientPixel(window, 4, 4) == kTitleBackdrop; }))
        << std::hex << clientPixel(window, 4, 4);
    expectQuitConfirmation(mpStart->program(), window);
}

/// HVDx10 started for each test with the walks' display settings over the generated data, with no save yet.
class HVDx10FirstPlay : public WindowedStart<Dx10Program> {};

TEST_F(HVDx10FirstPlay, walksFromTheTitleThroughTheSaveAlertsToTheStartUpMenu) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
}

TEST_F(HVDx10FirstPlay, savesChangedSettingsOnLeavingTheSettingsScreen) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    expectSettingsSavedOnLeaving(window, mpStart->folder());
}

TEST_F(HVDx10FirstPlay, showsThePcSettingsScreenAloneAndLeavesItUnchanged) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    expectPcSettingsShownAloneAndLeft(window);
}

TEST_F(HVDx10FirstPlay, asksBeforeClosingFromTheStartUpMenu) {
    HWND window = mpStart->window();
    ASSERT_NE(window, nullptr);
    expectWalkFromTheTitleToTheStartUpMenu(window, mpStart->folder());
    ASSERT_FALSE(HasFatalFailure());
    expectQuitConfirmation(mpStart->program(), window);
}
