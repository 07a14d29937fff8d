#include "TestProgram.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// HVDx09 started with "+game" over the test folder.
class Program : public TestProgram {
public:
    explicit Program(ZeTestFolder& folder)
        : TestProgram(L"HVDx09", "+game " + folder.file("HVVestra.HVVestraSave-brannoc")) {}
};

void writeDisplay(ZeTestFolder& folder, const char* display) {
    std::ofstream(folder.file("config.ini"), std::ios::binary) << "[DISPLAY]\r\n" << display;
}

/// Every eighth pixel of the window's client area as the screen shows it (0x00BBGGRR), read pixel by pixel:
/// under this Wine a block copy of the screen misses the window's Direct3D 9 picture.
std::vector<uint32_t> sampleClient(HWND window, int& width, int& height) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    width = client.right;
    height = client.bottom;
    std::vector<uint32_t> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = 0; y < height; y += 8) {
        for (int x = 0; x < width; x += 8)
            pixels.push_back(uint32_t(GetPixel(screen, origin.x + x, origin.y + y)));
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

SIZE clientSize(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

}  // namespace

TEST(HVDx09, runsWindowedOnceInItsOwnClassWithItsTitleAndClosesWithZero) {
    ZeTestFolder folder;
    writeDisplay(folder, "FullScreen=OFF\r\nResolution=1280x720\r\n");
    Program program(folder);
    ASSERT_TRUE(program.isStarted());
    HWND window = program.findWindow();
    ASSERT_NE(window, nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Halvorn Vestra Ver 1.0.2.0 for Dx9");

    // Frames follow; the window stays framed at the client size asked for.
    Sleep(2000);
    const SIZE size = clientSize(window);
    EXPECT_EQ(size.cx, 1280);
    EXPECT_EQ(size.cy, 720);
    const DWORD style = DWORD(GetWindowLongW(window, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(style & WS_POPUP, 0u);

    // One instance at a time: the second start ends at once with 1.
    Program second(folder);
    ASSERT_TRUE(second.isStarted());
    EXPECT_EQ(second.waitForExit(), 1u);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);

    // The renderer's and the shader system's settings items were written back: the main object made both.
    std::ifstream file(folder.file("config.ini"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const char* key : {"MSAA=", "HDR=", "TextureFilter=", "Lighting=", "FurQuality="})
        EXPECT_NE(written.find(key), std::string::npos) << key;
}

TEST(HVDx09, entersFullScreenAfterItsFirstFramesAndCoversTheScreen) {
    ZeTestFolder folder;
    writeDisplay(folder, "FullScreen=ON\r\nResolution=1280x720\r\n");
    Program program(folder);
    ASSERT_TRUE(program.isStarted());
    HWND window = program.findWindow();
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
    Sleep(2000);
    covered = covered && coversScreen();
    RECT rect = {};
    GetWindowRect(window, &rect);
    const DWORD style = DWORD(GetWindowLongW(window, GWL_STYLE));
    EXPECT_TRUE(covered) << std::hex << style << std::dec << " " << rect.left << "," << rect.top << ","
                         << rect.right << "," << rect.bottom;
    EXPECT_NE(style & WS_CAPTION, DWORD(WS_CAPTION));
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_TRUE(std::wstring(title).ends_with(L" for Dx9"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST(HVDx09, showsItsFramesFromTheRenderingThreadInTheWindow) {
    ZeTestFolder folder;
    writeDisplay(folder, "FullScreen=OFF\r\nResolution=1280x720\r\n[CPU]\r\nRenderingThread=ON\r\n");
    Program program(folder);
    ASSERT_TRUE(program.isStarted());
    HWND window = program.findWindow();
    ASSERT_NE(window, nullptr);
    // Two reads a second apart, each waited for while the first frames come: the main viewport's clear
    // colour everywhere.
    for (int read = 0; read < 2; ++read) {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(waitFor([&] {
            pixels = sampleClient(window, width, height);
            return isClearColour(pixels, 2);
        })) << read
            << ": " << std::hex << (pixels.empty() ? 0u : pixels[0]);
        EXPECT_EQ(width, 1280);
        EXPECT_EQ(height, 720);
        Sleep(1000);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);
}

namespace {

/// The client area around the frame-rate line's "FPS:" cells as the screen shows it, in a 200 x 40 picture
/// of the clear colour: only the cells' pixels are read, one by one.
std::vector<uint32_t> readFrameRateCells(HWND window) {
    std::vector<uint32_t> pixels(200 * 40, 0x404040);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    for (int y = 22; y <= 33; ++y) {
        for (int x = 38; x <= 72; ++x)
            pixels[size_t(y) * 200 + size_t(x)] = uint32_t(GetPixel(screen, origin.x + x, origin.y + y));
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

TEST(HVDx09, drawsItsFrameRateLineOnTheRenderingThread) {
    ZeTestFolder folder;
    writeDisplay(folder, "FullScreen=OFF\r\nResolution=1280x720\r\n[CPU]\r\nRenderingThread=ON\r\n"
                         "[GRAPHICS]\r\nFPS=ON\r\n");
    Program program(folder);
    ASSERT_TRUE(program.isStarted());
    HWND window = program.findWindow();
    ASSERT_NE(window, nullptr);
    // Two reads a second apart, each waited for while the first frames come.
    for (int read = 0; read < 2; ++read) {
        EXPECT_TRUE(waitFor([&] { return showsFrameRateLine(readFrameRateCells(window), 200, 40); })) << read;
        Sleep(1000);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);
}
