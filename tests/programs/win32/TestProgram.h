#pragma once
// A game program started from its own folder of the build, the window it opens and what it prints.
#include "SystemTextures.h"
#include "ZeTestFolder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

/// Milliseconds this test may still wait: the time limit that the test run gives it (HV_TEST_TIME_LIMIT, in
/// seconds, from the process's start) less a margin in which a failed wait still reports and the program
/// closes; no bound when no limit is given. Every wait ends by then, so a walk that fails tells why instead
/// of being ended by force.
inline DWORD testTimeLeft() {
    constexpr ULONGLONG kReportMargin = 45;   // seconds
    constexpr ULONGLONG kTicksPerMs = 10000;  // a file time counts 100 ns
    static const ULONGLONG deadline = [] {
        char value[16] = {};
        const DWORD length = GetEnvironmentVariableA("HV_TEST_TIME_LIMIT", value, sizeof(value));
        const ULONGLONG limit = length > 0 && length < sizeof(value) ? std::strtoull(value, nullptr, 10) : 0;
        FILETIME created = {}, ended = {}, kernel = {}, user = {};
        if (limit == 0 || !GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
            return ~0ull;
        const ULONGLONG start = ULONGLONG(created.dwHighDateTime) << 32 | created.dwLowDateTime;
        return start + (limit > kReportMargin ? limit - kReportMargin : 0) * 1000 * kTicksPerMs;
    }();
    if (deadline == ~0ull)
        return INFINITE;
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG at = ULONGLONG(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    return at >= deadline ? 0 : DWORD(std::min<ULONGLONG>((deadline - at) / kTicksPerMs, INFINITE - 1));
}

/// One started program (`name`.exe of `folder`, whose window class is `name`); ended by force if a test
/// leaves it running. Its standard output, where the engine's debug text goes, is kept for the test.
class TestProgram {
public:
    static constexpr DWORD kTimeoutMs = 60000;

    TestProgram(const wchar_t* name, const char* folder, const std::string& arguments) : mpName(name) {
        std::string path = std::string("Z:") + folder + "/";
        for (const wchar_t* c = name; *c; ++c)
            path += char(*c);
        path += ".exe";
        for (char& c : path) {
            if (c == '/')
                c = '\\';
        }
        std::string commandLine = "\"" + path + "\" " + arguments;
        SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
        HANDLE write = nullptr;
        // Room for all the program prints, so that it never waits for the test to read.
        if (!CreatePipe(&mOutput, &write, &inherited, 1 << 20))
            return;
        SetHandleInformation(mOutput, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = write;
        startup.hStdError = write;
        // The program runs in a job that ends with the test's last handle to it, so a test ended by force
        // (a time limit) leaves no program behind to hold the game's single-instance lock.
        mJob = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (mJob)
            SetInformationJobObject(mJob, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
        mIsStarted = CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                    CREATE_SUSPENDED, nullptr, nullptr, &startup, &mProcess) != 0;
        if (mIsStarted) {
            if (mJob)
                AssignProcessToJobObject(mJob, mProcess.hProcess);
            ResumeThread(mProcess.hThread);
            started().push_back(this);
        }
        CloseHandle(write);
    }
    ~TestProgram() {
        std::vector<TestProgram*>& programs = started();
        programs.erase(std::remove(programs.begin(), programs.end(), this), programs.end());
        if (mOutput)
            CloseHandle(mOutput);
        if (mIsStarted) {
            if (WaitForSingleObject(mProcess.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(mProcess.hProcess, 99);
            CloseHandle(mProcess.hThread);
            CloseHandle(mProcess.hProcess);
        }
        if (mJob)
            CloseHandle(mJob);
    }
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    bool isStarted() const { return mIsStarted; }
    /// The program's name, which is its window class.
    const wchar_t* name() const { return mpName; }
    /// The exit code, or STILL_ACTIVE when the process did not end within `timeout` milliseconds.
    DWORD waitForExit(DWORD timeout = kTimeoutMs) {
        if (WaitForSingleObject(mProcess.hProcess, timeout) != WAIT_OBJECT_0)
            return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(mProcess.hProcess, &code);
        return code;
    }
    /// The process's window of the program's class, waited for; null when none appeared.
    HWND findWindow() {
        for (DWORD waited = 0; waited < kTimeoutMs; waited += 50) {
            struct Search {
                DWORD mProcessId;
                const wchar_t* mpClass;
                HWND mFound;
            } search = {mProcess.dwProcessId, mpName, nullptr};
            EnumWindows(
                [](HWND window, LPARAM param) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(param);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(window, &owner);
                    wchar_t name[32] = {};
                    GetClassNameW(window, name, 32);
                    if (owner == s->mProcessId && lstrcmpW(name, s->mpClass) == 0) {
                        s->mFound = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                LPARAM(&search));
            if (search.mFound)
                return search.mFound;
            if (WaitForSingleObject(mProcess.hProcess, 50) == WAIT_OBJECT_0)
                return nullptr;
        }
        return nullptr;
    }
    /// Waits until the program's main loop has come round `turns` times: each turn answers one message sent
    /// to `window` and runs a frame before the next. A pause after each answer lets the loop leave its
    /// message check and start the frame: a message sent at once would be answered in the same check, with no
    /// frame between. False when the program stopped answering.
    static bool waitForTurns(HWND window, int turns) {
        for (int turn = 0; turn < turns; ++turn) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kTimeoutMs, &result))
                return false;
            ++turnCounts()[window];
            Sleep(10);
        }
        return true;
    }
    /// The main-loop turns of `window`'s program that the test has waited for so far, by whatever step.
    static long turnsOf(HWND window) { return turnCounts()[window]; }
    /// The started program whose process owns `window`; null when none does.
    static TestProgram* owning(HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        for (TestProgram* program : started()) {
            if (program->mProcess.dwProcessId == owner)
                return program;
        }
        return nullptr;
    }
    /// Waits up to `limit` milliseconds (and the test's time left) for `text` in what the program prints
    /// after its first `from` bytes; false when it did not come or the program ended.
    bool waitForOutput(size_t from, const std::string& text, DWORD limit) {
        limit = std::min(limit, testTimeLeft());
        const DWORD start = GetTickCount();
        while (output().find(text, from) == std::string::npos) {
            if (GetTickCount() - start >= limit ||
                WaitForSingleObject(mProcess.hProcess, 10) == WAIT_OBJECT_0)
                return output().find(text, from) != std::string::npos;
        }
        return true;
    }
    /// What the program has printed so far.
    const std::string& output() {
        DWORD available = 0;
        while (PeekNamedPipe(mOutput, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            const size_t at = mPrinted.size();
            mPrinted.resize(at + available);
            DWORD read = 0;
            ReadFile(mOutput, mPrinted.data() + at, available, &read, nullptr);
            mPrinted.resize(at + read);
        }
        return mPrinted;
    }

private:
    static std::vector<TestProgram*>& started() {
        static std::vector<TestProgram*> programs;
        return programs;
    }
    static std::map<HWND, long>& turnCounts() {
        static std::map<HWND, long> counts;
        return counts;
    }

    const wchar_t* mpName;
    PROCESS_INFORMATION mProcess = {};
    HANDLE mOutput = nullptr;
    HANDLE mJob = nullptr;
    std::string mPrinted;
    bool mIsStarted = false;
};

/// The pixel of the window's client area under (x, y) of the 1280 x 720 layout as the screen shows it:
/// 0x00RRGGBB.
inline uint32_t clientPixel(HWND window, int x, int y) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {x * client.right / 1280, y * client.bottom / 720};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, origin.x, origin.y);
    ReleaseDC(nullptr, screen);
    return uint32_t(GetRValue(pixel)) << 16 | uint32_t(GetGValue(pixel)) << 8 | GetBValue(pixel);
}

/// The screen's pixels in the rectangle of `width` x `height` at (x, y) of the screen, read in one block
/// copy: 0x00RRGGBB per pixel, rows from the top.
inline std::vector<uint32_t> grabScreen(int x, int y, int width, int height) {
    std::vector<uint32_t> pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
    if (pixels.empty())
        return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(memory, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    // The fourth byte is not the screen's: some displays fill it.
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

/// The rectangle (x, y, w, h) of the client area as the screen shows it (0x00RRGGBB), sampled every `step`
/// across and down, all in 1280 x 720 units: each sample the client pixel under it, from one block copy of
/// the rectangle (pixels read one by one are a round trip to the display each, over a wide band longer than
/// a frame).
inline std::vector<uint32_t> sampleClient(HWND window, int x, int y, int w, int h, int step) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const auto under = [&](int lx, int ly) {
        return POINT{lx * client.right / 1280, ly * client.bottom / 720};
    };
    std::vector<uint32_t> pixels;
    if (w <= 0 || h <= 0)
        return pixels;
    const POINT first = under(x, y), last = under(x + w - 1, y + h - 1);
    const int width = last.x - first.x + 1, height = last.y - first.y + 1;
    const std::vector<uint32_t> block = grabScreen(origin.x + first.x, origin.y + first.y, width, height);
    for (int ly = y; ly < y + h; ly += step) {
        for (int lx = x; lx < x + w; lx += step) {
            const POINT at = under(lx, ly);
            pixels.push_back(
                block.empty() ? 0 : block[size_t(at.y - first.y) * size_t(width) + size_t(at.x - first.x)]);
        }
    }
    return pixels;
}

/// True when each of red, green and blue of `pixel` and `want` (0x00RRGGBB) differ by at most `tolerance`.
inline bool isNear(uint32_t pixel, uint32_t want, int tolerance) {
    for (uint32_t shift : {0u, 8u, 16u}) {
        const int d = int((pixel >> shift) & 0xFF) - int((want >> shift) & 0xFF);
        if (d < -tolerance || d > tolerance)
            return false;
    }
    return true;
}

/// How far a channel of a thin line's pixel may be off its colour where a client smaller than the layout
/// blends the line's edge with its ground.
constexpr int kThinLineTolerance = 24;

/// Whether a pixel of the client area within `reach` units of (x, y) of the 1280 x 720 layout shows
/// `colour`, each channel within `tolerance`: a thin line drawn at a client smaller than the layout may
/// move by a pixel and blend with its ground.
inline bool showsNear(HWND window, int x, int y, uint32_t colour, int tolerance = kThinLineTolerance,
                      int reach = 2) {
    const std::vector<uint32_t> box =
        sampleClient(window, x - reach, y - reach, 2 * reach + 1, 2 * reach + 1, 1);
    return std::any_of(box.begin(), box.end(), [&](uint32_t p) { return isNear(p, colour, tolerance); });
}

/// The window's client area as the screen shows it: 0x00RRGGBB per pixel, rows from the top.
inline std::vector<uint32_t> grabClient(HWND window, int& width, int& height) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    width = client.right;
    height = client.bottom;
    return grabScreen(origin.x, origin.y, width, height);
}

/// The pixel under (x, y) of the 1280 x 720 layout in a picture of the client area (`width` x `height`, from
/// `grabClient`); 0 in an empty picture.
inline uint32_t layoutPixel(const std::vector<uint32_t>& picture, int width, int height, int x, int y) {
    return picture.empty() ? 0 : picture[size_t(y * height / 720) * size_t(width) + size_t(x * width / 1280)];
}

/// The rectangle (x, y, w, h) of such a picture sampled every `step` across and down, as `sampleClient`
/// samples the screen, all in 1280 x 720 units.
inline std::vector<uint32_t> samplePicture(const std::vector<uint32_t>& picture, int width, int height, int x,
                                           int y, int w, int h, int step) {
    std::vector<uint32_t> pixels;
    for (int ly = y; ly < y + h; ly += step)
        for (int lx = x; lx < x + w; lx += step)
            pixels.push_back(layoutPixel(picture, width, height, lx, ly));
    return pixels;
}

/// Where the pixels that `is` picks show in such a picture: the middle of them and how many there are.
struct PixelsSeen {
    int mX = 0, mY = 0, mCount = 0;
};

/// The pixels that `is` picks in such a picture, sampled every `step` of the layout across the rows from
/// `top` down to `bottom`, but for the samples at which `isLeftOut(x, y)` holds.
template <class Is, class IsLeftOut>
PixelsSeen pixelsSeen(const std::vector<uint32_t>& picture, int width, int height, int top, int bottom,
                      int step, Is is, IsLeftOut isLeftOut) {
    PixelsSeen seen;
    long sumX = 0, sumY = 0;
    for (int y = top; y < bottom; y += step) {
        for (int x = 0; x < 1280; x += step) {
            if (isLeftOut(x, y) || !is(layoutPixel(picture, width, height, x, y)))
                continue;
            sumX += x, sumY += y;
            ++seen.mCount;
        }
    }
    if (seen.mCount > 0)
        seen.mX = int(sumX / seen.mCount), seen.mY = int(sumY / seen.mCount);
    return seen;
}

/// Writes a picture of `width` x `height` pixels (0x00RRGGBB, rows from the top) to `path` as a PNG file of
/// 8-bit RGB; false when it cannot be written.
inline bool writePng(const std::filesystem::path& path, const std::vector<uint32_t>& pixels, int width,
                     int height) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
        return false;
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
            raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string file("\x89PNG\r\n\x1A\n", 8);
    const auto putWord = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char(v >> shift);
    };
    const auto chunk = [&](const char* type, const std::string& data) {
        putWord(file, uint32_t(data.size()));
        const std::string body = std::string(type, 4) + data;
        file += body;
        putWord(file, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    };
    std::string header;
    putWord(header, uint32_t(width));
    putWord(header, uint32_t(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    chunk("IHDR", header);
    chunk("IDAT", std::string(packed.begin(), packed.end()));
    chunk("IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << file;
    return bool(out);
}

/// Main-loop turns a mouse button is held and then left released: each turn answers one message and lets
/// a frame run before the next, so a frame reads the button down and one reads it up again however slowly
/// frames come.
constexpr int kPressTurns = 3;

/// Brings the window in front with the keyboard's focus.
inline void focusWindow(HWND window) {
    const DWORD target = GetWindowThreadProcessId(window, nullptr), self = GetCurrentThreadId();
    AttachThreadInput(self, target, TRUE);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SetFocus(window);
    AttachThreadInput(self, target, FALSE);
}

/// Longest wait (ms) for a program's frame to read a key: a loaded machine may take seconds for a frame.
constexpr DWORD kKeyReadLimit = 30000;

/// Puts the key of virtual-key `code` down or lets it up on the keyboard for the window, brought in front
/// first, and returns once a frame of the program has read it so (its keyboard prints each change), so a
/// press is held for the frames a user's press would be: held across frames of a loaded machine, a key
/// would repeat. The key carries its scan code, by which DirectInput reads the keyboard (the arrow and page
/// keys as extended keys).
inline void setKey(HWND window, WORD code, bool isDown) {
    focusWindow(window);
    TestProgram* program = TestProgram::owning(window);
    const size_t printed = program ? program->output().size() : 0;
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = code;
    key.ki.wScan = WORD(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    if (code >= VK_PRIOR && code <= VK_DOWN)
        key.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    if (!isDown)
        key.ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(1, &key, sizeof(key));
    char line[32];
    std::snprintf(line, sizeof(line), "sKeyboard: key 0x%02X %s", code, isDown ? "down" : "up");
    if (program)
        program->waitForOutput(printed, line, kKeyReadLimit);
}

/// Puts the left mouse button down or lets it up over the window, brought in front first, and lets frames
/// run with it so.
inline void setLeftButton(HWND window, bool isDown) {
    focusWindow(window);
    INPUT button = {};
    button.type = INPUT_MOUSE;
    button.mi.dwFlags = isDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &button, sizeof(button));
    Sleep(50);
    TestProgram::waitForTurns(window, kPressTurns);
}

/// Puts the cursor at (x, y) of the window's client area in 1280 x 720 units, brought in front first, and
/// lets frames run with it there.
inline void placeCursor(HWND window, int x, int y) {
    focusWindow(window);
    RECT client = {};
    GetClientRect(window, &client);
    POINT at = {x * client.right / 1280, y * client.bottom / 720};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    Sleep(50);
    TestProgram::waitForTurns(window, kPressTurns);
}

/// Moves the mouse by (dx, dy) pixels over the window, brought in front first, as one relative motion, which
/// DirectInput reads as the mouse's movement of a frame, and lets frames run after it.
inline void moveMouse(HWND window, int dx, int dy) {
    focusWindow(window);
    INPUT motion = {};
    motion.type = INPUT_MOUSE;
    motion.mi.dx = dx;
    motion.mi.dy = dy;
    motion.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &motion, sizeof(motion));
    Sleep(50);
    TestProgram::waitForTurns(window, kPressTurns);
}

/// Presses the key of virtual-key `code` for the window: it is held until a frame of the program has read
/// it down, and the press returns once a frame has read it up, so no press is missed, none runs into the
/// next and none repeats.
inline void pressKey(HWND window, WORD code) {
    setKey(window, code, true);
    setKey(window, code, false);
}

/// Presses Enter for the window.
inline void pressEnter(HWND window) { pressKey(window, VK_RETURN); }

/// Main-loop turns that let a few frames pass between two looks at a program's window.
constexpr int kSomeFrames = 5;

/// Waits up to `limit` milliseconds (two minutes unless given: a loaded machine may take long to draw what a
/// wait looks for) and the test's time left for `done`, checking every 100 ms. The time is the clock's, also
/// what the checks themselves take.
template <class Check>
bool waitFor(Check done, int limit = 120000) {
    const DWORD start = GetTickCount(), bound = std::min(DWORD(limit), testTimeLeft());
    while (GetTickCount() - start < bound) {
        if (done())
            return true;
        Sleep(100);
    }
    return done();
}

/// Waits for `done`, looking once per main-loop turn of the program, and gives up once the program has run
/// `frames` frames and `limit` milliseconds have passed, so that neither slow nor fast frames cut the wait
/// short, or once the test's time runs out; false when `done` did not come or the window went. The frames
/// are the program's turns, also those that `done` itself waits for (a look that moves the mouse runs a few),
/// so a slow look does not stretch the wait.
template <class Check>
bool waitForFrames(HWND window, Check done, int frames, DWORD limit = 5000) {
    const DWORD start = GetTickCount(), bound = testTimeLeft();
    const long first = TestProgram::turnsOf(window);
    while ((TestProgram::turnsOf(window) - first < frames || GetTickCount() - start < limit) &&
           GetTickCount() - start < bound) {
        if (done())
            return true;
        if (!TestProgram::waitForTurns(window, 1))
            break;
    }
    return done();
}

/// The quit window's panel colour in the starter data (0x00RRGGBB).
constexpr uint32_t kQuitPanel = 0x283848;

/// Asks the window to close, which brings up the game's quit confirmation, and once its panel shows at
/// (340, 280) of the 1280 x 720 layout answers it with Enter until the program ends; its exit code, or
/// STILL_ACTIVE when it did not end in time. A program whose window has just opened reads no key until it
/// has made its systems and runs frames, and the panel shows only then: a key pressed before is lost, its
/// press waiting out the key's read limit twice.
inline DWORD closeAndConfirm(TestProgram& program, HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    waitFor([&] {
        return program.waitForExit(0) != STILL_ACTIVE || clientPixel(window, 340, 280) == kQuitPanel;
    });
    for (int press = 0; press < 100; ++press) {
        const DWORD code = program.waitForExit(200);
        if (code != STILL_ACTIVE)
            return code;
        pressEnter(window);
    }
    return program.waitForExit();
}

/// Asks the window to close: the quit window shows its panel at (340, 280) of the 1280 x 720 layout and
/// the program waits; Enter then ends it with 0.
inline void expectQuitConfirmation(TestProgram& program, HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(waitFor([&] { return clientPixel(window, 340, 280) == kQuitPanel; }))
        << std::hex << clientPixel(window, 340, 280);
    EXPECT_EQ(program.waitForExit(0), DWORD(STILL_ACTIVE)) << "the window stays until answered";
    EXPECT_EQ(closeAndConfirm(program, window), 0u);
}

/// Colours of the front end over the starter data (0x00RRGGBB): the title's backdrop and the ground of the
/// title logo.
constexpr uint32_t kTitleBackdrop = 0x252527, kTitleLogoGround = 0x1C2C4C;

/// Whether the maker's logo, the first of the start-up logos, shows its letters on black at the screen's
/// middle: at any brightness, or in full white when `isFull`. Before it the screen shows the clear colour
/// all over; each other logo of the sequence over the generated data has no picture and leaves it black.
inline bool showsTheMakersLogo(HWND window, bool isFull = false) {
    const std::vector<uint32_t> letters = sampleClient(window, 416, 344, 448, 32, 4);
    const auto count = [&](auto is) { return std::count_if(letters.begin(), letters.end(), is); };
    return count([](uint32_t pixel) { return pixel == 0; }) >= 25 &&
           count([&](uint32_t pixel) { return isFull ? pixel == 0xFFFFFF : pixel != 0; }) >= 25;
}

/// Waits for the title's backdrop, skipping the start-up logos as a player may: once the maker's logo,
/// which takes no skip, has shown in full white and gone (what the window shows before the program's first
/// frames is no sign that it reads keys yet), Enter on the black screen of the logos after it, once the movie
/// that follows the maker's logo has played long enough to take it, ends the sequence. A press is not taken
/// while the start-up's loading is busy; the next is made once longer than the front end takes to come has
/// passed with the screen still black, never once it has begun to show (the title takes Enter from its first
/// frame, while it fades in). Without the maker's logo seen, the logos are waited out.
inline bool skipTheLogosToTheTitle(HWND window) {
    const auto corner = [&] { return clientPixel(window, 8, 8); };
    bool isMakerSeen = false, isMovieStarted = false;
    return waitFor(
        [&] {
            if (corner() == kTitleBackdrop)
                return true;
            if (showsTheMakersLogo(window, !isMakerSeen)) {
                isMakerSeen = true;
                return false;
            }
            if (!isMakerSeen || corner() != 0)
                return false;
            // The movie after the maker's logo takes a skip only once it has played 30 frames.
            if (!isMovieStarted) {
                isMovieStarted = true;
                TestProgram::waitForTurns(window, 30);
                return false;
            }
            pressEnter(window);
            waitForFrames(
                window, [&] { return corner() != 0; }, 180, 3000);
            return false;
        },
        120000);
}

/// Enter while the maker's logo shows in full white skips nothing: its letters still show in full white
/// once frames have read the press.
inline void expectTheMakersLogoTakesNoSkip(HWND window) {
    ASSERT_TRUE(waitFor([&] { return showsTheMakersLogo(window, true); }, 120000));
    pressEnter(window);
    TestProgram::waitForTurns(window, kSomeFrames);
    EXPECT_TRUE(showsTheMakersLogo(window, true)) << std::hex << clientPixel(window, 640, 360);
}

/// The front end over the generated data alone: after the logos the title shows its logo on its backdrop;
/// closing then asks and Enter ends the program with 0.
inline void expectTitleThenQuitConfirmation(TestProgram& program, HWND window) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    EXPECT_TRUE(
        waitFor([&] { return at(8, 8) == kTitleBackdrop && at(116, 100) == kTitleLogoGround; }, 120000))
        << std::hex << at(8, 8) << " " << at(116, 100);
    expectQuitConfirmation(program, window);
}

/// The start-up menu's highlight colours over the starter data (0x00RRGGBB): the selected entry's
/// background and its label.
constexpr uint32_t kHighlightA = 0xA04B00, kHighlightB = 0xF0F0F0;

/// Answers with Enter each alert that shows its text in white glyphs at (256, 224) (its first button)
/// until `done`, pressing Enter also on the title while it shows its logo on its backdrop; the alerts
/// answered, or -1 when `done` did not come within two minutes. Each press waits for what it does (the
/// title's logo fading out, the alert's text going) before the next look, so that no press is left over for
/// the screen after.
template <class Done>
int answerAlertsUntil(HWND window, Done done) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    const auto titleShown = [&] { return at(8, 8) == kTitleBackdrop && at(116, 100) == kTitleLogoGround; };
    // Where the alert's text line, which starts at x 256, shows white glyph pixels: its first 128 units
    // only. Further right the start-up menu shows white labels on the same line (its campaign list's last
    // two entries), which taken for an alert while the menu faded in were answered with an Enter that the
    // menu took, once it had come, as a decide.
    const auto alertText = [&] {
        std::vector<uint32_t> white = sampleClient(window, 256, 226, 128, 36, 2);
        for (uint32_t& pixel : white)
            pixel = pixel == 0xFFFFFF ? 1 : 0;
        return white;
    };
    int answered = 0;
    const bool reached = waitFor(
        [&] {
            if (done())
                return true;
            if (titleShown()) {
                pressEnter(window);
                waitForFrames(
                    window, [&] { return !titleShown(); }, 600, 30000);
                return false;
            }
            const std::vector<uint32_t> text = alertText();
            if (std::count(text.begin(), text.end(), 1u) < 25)
                return false;
            pressEnter(window);
            ++answered;
            // The next look once this text has gone.
            waitForFrames(
                window, [&] { return done() || alertText() != text; }, 60, 10000);
            return false;
        },
        120000);
    return reached ? answered : -1;
}

/// The bytes of the save that the program writes for its user in a user folder below `folder`; empty when
/// there is none.
inline std::string writtenSave(const ZeTestFolder& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path(), error)) {
        if (entry.is_regular_file() && entry.path().filename() == "HVVestra.HVVestraSave-brannoc" &&
            entry.path().parent_path() != folder.path()) {
            std::ifstream file(entry.path(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    return {};
}

/// The front end over the generated data with no save yet: on the title Enter signs the local user in
/// and starts the load; each alert on the way (the offline profile's notice, the offer to create a save,
/// the save's end) shows its text in white glyphs at (256, 224) and takes Enter, which answers its first
/// button; so the save is written and the start-up menu shows its first entry selected: the background in
/// highlight A with the label in highlight B on it.
inline void expectWalkFromTheTitleToTheStartUpMenu(HWND window, const ZeTestFolder& folder) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    ASSERT_TRUE(skipTheLogosToTheTitle(window)) << std::hex << at(8, 8);
    const auto menuShown = [&] { return at(200, 200) == kHighlightA; };
    const int answered = answerAlertsUntil(window, menuShown);
    ASSERT_GE(answered, 0) << std::hex << at(200, 200);
    EXPECT_GE(answered, 1) << "an alert's text read back in white";
    EXPECT_FALSE(writtenSave(folder).empty());
    // The label "CAMPAIGN" of the selected entry in highlight B within its background.
    const std::vector<uint32_t> label = sampleClient(window, 96, 120, 256, 80, 2);
    EXPECT_GT(std::count(label.begin(), label.end(), kHighlightB), 12);
    EXPECT_EQ(at(440, 280), kHighlightA) << std::hex << at(440, 280);
}

/// How long a screen that has just shown runs before it takes a key: its opening steps (a fade's last
/// frames, a notice's wait) go on for up to about a second of the game's time with nothing changing on
/// screen, and a press made before is lost, costing a whole wait for the screen it should open (seen: 5 to
/// 37 s a press in the walks). The game's time keeps to the clock at 15 frames a second and more, and runs
/// two of its 30-a-second frames a frame below that: the wait is both a time and a count of frames.
constexpr DWORD kScreenSettleMs = 1500;
constexpr int kScreenSettleTurns = 23;

/// Lets the program's frames run until a screen shown by now takes keys.
inline void waitForTheScreenToSettle(HWND window) {
    const DWORD start = GetTickCount();
    for (int turn = 0; turn < kScreenSettleTurns || GetTickCount() - start < kScreenSettleMs; ++turn)
        if (!TestProgram::waitForTurns(window, 1))
            return;
}

/// `pressUntil` on a screen that takes keys already.
template <class Shown>
bool pressUntilSettled(HWND window, WORD code, Shown shown, int presses, int frames = 120,
                       DWORD limit = 5000) {
    for (int press = 0; press < presses && !shown(); ++press) {
        pressKey(window, code);
        waitForFrames(window, shown, frames, limit);
    }
    return shown();
}

/// Presses `code` until `shown` holds, waiting after each press for at least `frames` frames and `limit`
/// milliseconds; false after `presses`. A press that a screen does not take yet (while it opens) is pressed
/// again, so `shown` must be what the last press needed shows, never an earlier step's. The screen settles
/// before the first press.
template <class Shown>
bool pressUntil(HWND window, WORD code, Shown shown, int presses, int frames = 120, DWORD limit = 5000) {
    waitForTheScreenToSettle(window);
    return pressUntilSettled(window, code, shown, presses, frames, limit);
}

/// Presses `code`, a key that steps what a screen shows by one (a selection, a value), until `done` holds, at
/// most `steps` times; each press waits for `reading` (what the screen shows of it) to change and the next
/// follows a few frames on, so that no press comes before the screen took the one before and none waits
/// longer. A press that changes nothing is made once more after `pressUntil`'s wait; false when that changed
/// nothing either or `done` did not come. The screen settles before the first step.
template <class Reading, class Done>
bool stepUntil(HWND window, WORD code, Reading reading, Done done, int steps) {
    waitForTheScreenToSettle(window);
    for (int step = 0; step < steps && !done(); ++step) {
        const auto from = reading();
        if (!pressUntilSettled(
                window, code, [&] { return reading() != from; }, 2))
            return false;
        TestProgram::waitForTurns(window, kSomeFrames);
    }
    return done();
}

/// Presses `code`, for a key that opens a screen, and waits for `shown`: pressed again (up to three times)
/// only once `frames` frames and `limit` milliseconds have passed without it, longer than any screen takes
/// to open, so that a press the screen before did not take is made again and one it took never is.
template <class Shown>
bool pressAndWait(HWND window, WORD code, Shown shown, int frames = 600, DWORD limit = 30000) {
    return pressUntil(window, code, shown, 3, frames, limit);
}

/// From the start-up menu with its first entry selected: Down twice and Enter open the options' list, its
/// ring (0x00RRGGBB) on the first entry. Each key once the screen shows what the one before did: the second
/// entry's highlight (from y 188 to 371), the options entry's (over y 400), the ring at the list's first
/// entry. A key that opens a screen is pressed again only when the screen has long not come: a second press
/// would reach the screen opened.
constexpr uint32_t kListRing = 0xFFA500;
inline void openTheOptionsList(HWND window) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    ASSERT_TRUE(pressUntil(
        window, VK_DOWN, [&] { return at(200, 300) == kHighlightA && at(200, 400) != kHighlightA; }, 4))
        << std::hex << at(200, 200) << " " << at(200, 300) << " " << at(200, 400);
    ASSERT_TRUE(pressUntil(
        window, VK_DOWN, [&] { return at(200, 400) == kHighlightA; }, 4))
        << std::hex << at(200, 300) << " " << at(200, 400);
    ASSERT_TRUE(pressUntil(
        window, VK_RETURN, [&] { return showsNear(window, 516, 321, kListRing); }, 3))
        << std::hex << at(516, 321);
}

/// Steps a list's ring at x `x` with `code` (Down or Up) until it stands at the row at y `y`, at most `steps`
/// rows away: the rows lie 32 apart, and each press waits for the ring to stand at another row.
inline bool stepTheRingTo(HWND window, WORD code, int x, int y, int steps) {
    int row = INT_MIN;  // rows from `y`, the last one the ring stood at
    const auto reading = [&] {
        for (int r = -steps; r <= steps; ++r) {
            if (showsNear(window, x, y + 32 * r, kListRing)) {
                row = r;
                break;
            }
        }
        return row;
    };
    return stepUntil(
        window, code, reading, [&] { return reading() == 0; }, steps);
}

/// From the start-up menu with its first entry selected: the options' list opened, Enter opens its first
/// entry, the settings screen (its red lines at y 60 and 680). Down steps the selection bar (at x 700) over
/// the rows to the BGM row, whose meter (from x 920, 256 wide) shows 75; Left lowers it below 73. Backspace
/// leaves: the changed settings are saved (the save's bytes change) once the save question is answered, and
/// the start-up menu shows again with the options entry selected.
inline void expectSettingsSavedOnLeaving(HWND window, const ZeTestFolder& folder) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    const std::string before = writtenSave(folder);
    ASSERT_FALSE(before.empty());
    // Each key once the screen shows what the one before did: the settings screen's red lines, the selection
    // bar a row on, the meter shorter.
    constexpr uint32_t kRedLine = 0xC02010, kBar = 0x715216;
    openTheOptionsList(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_TRUE(pressAndWait(
        window, VK_RETURN,
        [&] { return showsNear(window, 640, 61, kRedLine) && showsNear(window, 640, 681, kRedLine); }))
        << std::hex << at(640, 61);
    // Where the bar shows: the top of its pixels down x 700, between above the first row (the bar's top at
    // y 166) and below the BGM row (at 438); -1 where there is none.
    const auto barTop = [&] {
        const std::vector<uint32_t> column = sampleClient(window, 700, 150, 1, 310, 1);
        const auto bar =
            std::find_if(column.begin(), column.end(), [&](uint32_t p) { return isNear(p, kBar, 8); });
        return bar == column.end() ? -1 : 150 + int(bar - column.begin());
    };
    ASSERT_TRUE(stepUntil(
        window, VK_DOWN, barTop, [&] { return isNear(at(700, 445), kBar, 8); }, 9))
        << barTop() << std::hex << " " << at(700, 445);
    constexpr uint32_t kMeter = 0xFFA500, kMeterGround = 0x404040;
    EXPECT_TRUE(waitFor([&] { return at(1105, 452) == kMeter; })) << std::hex << at(1105, 452);
    // The meter's length: its pixels in the meter's colour along its row.
    const auto meterLength = [&] {
        const std::vector<uint32_t> row = sampleClient(window, 920, 452, 256, 1, 1);
        return std::count(row.begin(), row.end(), kMeter);
    };
    EXPECT_TRUE(stepUntil(
        window, VK_LEFT, meterLength, [&] { return at(1105, 452) == kMeterGround; }, 10))
        << meterLength() << std::hex << " " << at(1105, 452);
    pressKey(window, VK_BACK);
    const int answered = answerAlertsUntil(window, [&] { return at(200, 400) == kHighlightA; });
    ASSERT_GE(answered, 1) << std::hex << at(200, 400);
    const std::string after = writtenSave(folder);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
}

/// From the start-up menu with its first entry selected: the options' list opened, Down moves the ring to its
/// second entry and Enter opens the PC settings screen, which draws alone: its left and right frames (a
/// quarter of 0x283848 over its 0x181818 ground) where the menu shows its selected entry's highlight and its
/// list's ground. Backspace leaves it unchanged, straight back to the menu.
inline void expectPcSettingsShownAloneAndLeft(HWND window) {
    const auto at = [&](int x, int y) { return clientPixel(window, x, y); };
    openTheOptionsList(window);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    constexpr uint32_t kFrame = 0x1C2024;
    ASSERT_TRUE(pressUntil(
        window, VK_DOWN, [&] { return showsNear(window, 516, 353, kListRing); }, 4))
        << std::hex << at(516, 353);
    EXPECT_TRUE(
        pressAndWait(window, VK_RETURN,
                     [&] { return isNear(at(200, 400), kFrame, 3) && isNear(at(900, 250), kFrame, 3); }))
        << std::hex << at(200, 400) << " " << at(900, 250);
    EXPECT_TRUE(pressAndWait(window, VK_BACK, [&] { return at(200, 400) == kHighlightA; }))
        << std::hex << at(200, 400);
}

/// True when there are pixels and red, green and blue of every one are each 64 within `tolerance`.
inline bool isClearColour(const std::vector<uint32_t>& pixels, int tolerance) {
    for (uint32_t pixel : pixels) {
        for (uint32_t shift : {0u, 8u, 16u}) {
            const int d = int((pixel >> shift) & 0xFF) - 64;
            if (d < -tolerance || d > tolerance)
                return false;
        }
    }
    return !pixels.empty();
}

/// True when the top-left 200 x 40 pixels of a picture of the client area (at least that large) show
/// `ground` (0x00RRGGBB) everywhere but the frame-rate line, whose cells of "FPS:" hold the glyphs in white
/// with their black outline (each channel within 2).
inline bool showsFrameRateLine(const std::vector<uint32_t>& pixels, int width, int height,
                               uint32_t ground = 0x404040) {
    constexpr int kX = 40, kY = 24, kCell = 8;
    if (width < 200 || height < 40 || pixels.size() != size_t(width) * size_t(height))
        return false;
    // The "FPS:" cells painted as the tool paints them: four black copies one pixel off, then white.
    std::vector<uint32_t> expected(size_t(width) * 40, ground);
    const char* text = "FPS:";
    for (int c = 0; c < 4; ++c) {
        const u8* glyph = debugGlyph(u32(text[c]));
        const int offsets[5][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 0}};
        for (int q = 0; q < 5; ++q) {
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    if (glyph[y] & (0x80u >> x))
                        expected[size_t(kY + y + offsets[q][1]) * size_t(width) +
                                 size_t(kX + c * kCell + x + offsets[q][0])] = q < 4 ? 0x000000 : 0xFFFFFF;
                }
            }
        }
    }
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool inLine = y >= kY - 1 && y <= kY + kCell && x >= kX - 1 && x < kX + 16 * kCell;
            const bool inCells = inLine && x < kX + 4 * kCell - 1;
            if (inLine && !inCells)
                continue;  // the rate itself
            const uint32_t want = inCells ? expected[size_t(y) * size_t(width) + size_t(x)] : ground;
            const uint32_t got = pixels[size_t(y) * size_t(width) + size_t(x)];
            for (uint32_t shift : {0u, 8u, 16u}) {
                const int d = int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF);
                if (d < -2 || d > 2)
                    return false;
            }
        }
    }
    return true;
}

/// The frame-rate line over the clear colour, or over the title's backdrop once the front end shows it.
inline bool showsFrameRateLineOnEitherGround(const std::vector<uint32_t>& pixels, int width, int height) {
    return showsFrameRateLine(pixels, width, height) ||
           showsFrameRateLine(pixels, width, height, kTitleBackdrop);
}

/// One shader package of a data folder: its path below the folder and the version in its header.
struct InstalledPackage {
    std::string mPath;
    uint32_t mMagic = 0;
    uint16_t mVersion = 0;
};

/// Every shader package ("*.bfx") below the data folder `folder` (a Unix path).
inline std::vector<InstalledPackage> installedPackages(const char* folder) {
    std::vector<InstalledPackage> packages;
    const std::filesystem::path root = std::filesystem::path(std::string("Z:") + folder) / "nativePC";
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (entry.path().extension() != ".bfx")
            continue;
        InstalledPackage& package = packages.emplace_back();
        package.mPath = std::filesystem::relative(entry.path(), root).generic_string();
        char header[6] = {};
        std::ifstream(entry.path(), std::ios::binary).read(header, sizeof(header));
        std::memcpy(&package.mMagic, header, 4);
        std::memcpy(&package.mVersion, header + 4, 2);
    }
    return packages;
}

/// Whether the game's cockpit shows its life gauge (x 40 to 232 at y 664 to 676) green from end to end: a
/// full life. Its green runs to x 231, so one enemy bullet (47 of the 1000) takes the samples from x 224 on.
inline bool showsFullLifeGauge(HWND window) {
    const std::vector<uint32_t> row = sampleClient(window, 44, 669, 188, 2, 4);
    const auto green = [](uint32_t p) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        return g > r + 60 && g > b + 60;
    };
    return !row.empty() && std::all_of(row.begin(), row.end(), green);
}

/// A program started once with "+game" over a test folder whose "config.ini" holds `settings` (and any more
/// arguments after), shared by the tests of a suite.
class SharedStart {
public:
    SharedStart(const wchar_t* name, const char* folder, const std::string& settings,
                const std::string& moreArguments = "") {
        std::ofstream(mFolder.file("config.ini"), std::ios::binary) << settings;
        mpProgram = std::make_unique<TestProgram>(name, folder, arguments() + moreArguments);
        if (mpProgram->isStarted())
            mWindow = mpProgram->findWindow();
    }

    /// The "+game" arguments over the test folder.
    std::string arguments() const { return "+game " + mFolder.file("HVVestra.HVVestraSave-brannoc"); }
    TestProgram& program() { return *mpProgram; }
    /// The program's window; null when it did not start or open one.
    HWND window() const { return mWindow; }
    const ZeTestFolder& folder() const { return mFolder; }

private:
    ZeTestFolder mFolder;
    std::unique_ptr<TestProgram> mpProgram;
    HWND mWindow = nullptr;
};

/// The display settings of a program walked through its screens: windowed at 800 x 600, the smallest of the
/// programs' display modes (a smaller size asked for opens at it), about half the pixels of the 1280 x 720
/// layout, in whose units the checks read the screen. Its 4:3 view shows less of a stage across than the
/// layout's 16:9.
constexpr char kWalkDisplay[] = "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=800x600\r\n";
/// The same window with the textures filtered bilinearly, as a player of a slow machine sets them, for the
/// walks that play a stage: the software rasterizer draws their frames in play about a tenth faster, and
/// the figures the walks look for keep their colours.
constexpr char kPlayDisplay[] =
    "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=800x600\r\n[GRAPHICS]\r\nTextureFilter=BILINEAR\r\n";
/// Windowed at the layout's 1280 x 720, for a walk that looks for a stage's things where its 16:9 view
/// shows them.
constexpr char kWideDisplay[] = "[DISPLAY]\r\nFullScreen=OFF\r\nResolution=1280x720\r\n";

/// A suite's fixture: `Program` started for each test with the display settings `kDisplay` over its data
/// folder.
template <class Program, const char* kDisplay = kWalkDisplay>
class WindowedStart : public testing::Test {
protected:
    void SetUp() override {
        mpStart = std::make_unique<SharedStart>(Program::kName, Program::dataFolder(), kDisplay);
    }
    void TearDown() override { mpStart.reset(); }

    std::unique_ptr<SharedStart> mpStart;
};

#ifdef HV_DATA_FOLDER_DX10
/// The Direct3D 10 program over the data the build made for it.
struct Dx10Program {
    static constexpr const wchar_t* kName = L"HVDx10";
    static const char* dataFolder() { return HV_DATA_FOLDER_DX10; }
};
#endif
#ifdef HV_DATA_FOLDER_DX9
/// The Direct3D 9 program over the data the build made for it.
struct Dx9Program {
    static constexpr const wchar_t* kName = L"HVDx09";
    static const char* dataFolder() { return HV_DATA_FOLDER_DX9; }
};
#endif

/// Checks a started program's shader packages: the package loader (whose lines begin "rShader:") refused
/// none in `output`, every package of the data folder `folder` is one of `version`, and `expected` (paths
/// below "nativePC") are exactly the packages there.
inline void expectPackagesOfVersion(const std::string& output, const char* folder, uint16_t version,
                                    std::vector<std::string> expected) {
    EXPECT_EQ(output.find("rShader:"), std::string::npos) << output;
    std::vector<std::string> found;
    for (const InstalledPackage& package : installedPackages(folder)) {
        EXPECT_EQ(package.mMagic, 0x00584642u) << package.mPath;
        EXPECT_EQ(package.mVersion, version) << package.mPath;
        found.push_back(package.mPath);
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}
