#include "TestProgram.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// HVDx10, started with `arguments`.
class Program : public TestProgram {
public:
    explicit Program(const std::string& arguments) : TestProgram(L"HVDx10", arguments) {}
};

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST(HVDx10, startsOnceWithAGarbageSettingsFileAndClosesWithZero) {
    ZeTestFolder folder;
    // Junk, but not a UTF-16 byte-order mark, which would make the settings store read the file as UTF-16.
    static const char kJunk[] = "\x01\xff\xfe[CPU\x00\x80]\r\n[CPU]\r\nJobThread=99999999999999999999\r\n"
                                "[DISPLAY]\r\nResolution=-7x\xff\xff\r\n";
    std::string junk(kJunk, sizeof(kJunk) - 1);
    junk.append(4000, '\x9c');
    std::ofstream(folder.file("config.ini"), std::ios::binary) << junk;
    const std::string arguments = "+game " + folder.file("HVVestra.HVVestraSave-brannoc") + " more words";

    Program first(arguments);
    ASSERT_TRUE(first.isStarted());
    HWND window = first.findWindow();
    ASSERT_NE(window, nullptr);
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Halvorn Vestra Ver 1.0.2.0");

    Program second(arguments);
    ASSERT_TRUE(second.isStarted());
    EXPECT_EQ(second.waitForExit(), 1u);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.waitForExit(), 0u);

    const std::string written = readFile(folder.file("config.ini"));
    const size_t key = written.find("JobThread=");
    ASSERT_NE(key, std::string::npos);
    const long threads = std::strtol(written.c_str() + key + 10, nullptr, 10);
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, 8);
}

namespace {

/// The window's client area as the screen shows it: 0x00RRGGBB per pixel, rows from the top.
std::vector<uint32_t> grabClient(HWND window, int& width, int& height) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    width = client.right;
    height = client.bottom;
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (pixels.empty())
        return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

TEST(HVDx10, showsItsFramesInTheWindow) {
    ZeTestFolder folder;
    std::ofstream(folder.file("config.ini"), std::ios::binary)
        << "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=640x480\r\n";
    Program program("+game " + folder.file("HVVestra.HVVestraSave-brannoc"));
    ASSERT_TRUE(program.isStarted());
    HWND window = program.findWindow();
    ASSERT_NE(window, nullptr);
    // Frames follow once the window is up; the picture is the main viewport's clear colour everywhere.
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    waitFor([&] {
        pixels = grabClient(window, width, height);
        return isClearColour(pixels, 1);
    });
    // The window takes the display mode nearest to the size asked for.
    EXPECT_GE(width, 640);
    EXPECT_GE(height, 480);
    EXPECT_TRUE(isClearColour(pixels, 1)) << std::hex << (pixels.empty() ? 0u : pixels[0]);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST(HVDx10, drawsItsFrameRateLineOnTheRenderingThread) {
    ZeTestFolder folder;
    std::ofstream(folder.file("config.ini"), std::ios::binary)
        << "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=640x480\r\n[CPU]\r\nRenderingThread=ON\r\n"
           "[GRAPHICS]\r\nFPS=ON\r\n";
    Program program("+game " + folder.file("HVVestra.HVVestraSave-brannoc"));
    ASSERT_TRUE(program.isStarted());
    HWND window = program.findWindow();
    ASSERT_NE(window, nullptr);
    // Two grabs a second apart, each waited for while the first frames come.
    for (int grab = 0; grab < 2; ++grab) {
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(waitFor([&] {
            pixels = grabClient(window, width, height);
            return showsFrameRateLine(pixels, width, height);
        })) << grab;
        Sleep(1000);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.waitForExit(), 0u);
}
