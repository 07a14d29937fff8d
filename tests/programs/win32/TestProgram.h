#pragma once
// A started game program of the build's folder, and the window it opens.
#include "SystemTextures.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

/// One started program (`name`.exe, whose window class is `name`); ended by force if a test leaves it
/// running.
class TestProgram {
public:
    static constexpr DWORD kTimeoutMs = 60000;

    TestProgram(const wchar_t* name, const std::string& arguments) : mpName(name) {
        std::string path = std::string("Z:") + HV_PROGRAM_FOLDER + "/";
        for (const wchar_t* c = name; *c; ++c)
            path += char(*c);
        path += ".exe";
        for (char& c : path) {
            if (c == '/')
                c = '\\';
        }
        std::string commandLine = "\"" + path + "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        mIsStarted = CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &startup, &mProcess) != 0;
    }
    ~TestProgram() {
        if (!mIsStarted)
            return;
        if (WaitForSingleObject(mProcess.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(mProcess.hProcess, 99);
        CloseHandle(mProcess.hThread);
        CloseHandle(mProcess.hProcess);
    }
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    bool isStarted() const { return mIsStarted; }
    /// The exit code, or STILL_ACTIVE when the process did not end in time.
    DWORD waitForExit() {
        if (WaitForSingleObject(mProcess.hProcess, kTimeoutMs) != WAIT_OBJECT_0)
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

private:
    const wchar_t* mpName;
    PROCESS_INFORMATION mProcess = {};
    bool mIsStarted = false;
};

/// Waits up to 30 s for `done`, checking every 100 ms.
template <class Check>
bool waitFor(Check done) {
    for (int waited = 0; waited < 30000; waited += 100) {
        if (done())
            return true;
        Sleep(100);
    }
    return done();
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

/// True when the client area (or its top-left part of at least 200 x 40 pixels) shows the clear colour
/// everywhere but the frame-rate line, whose cells of "FPS:" hold the glyphs in white with their black
/// outline (each channel within 2).
inline bool showsFrameRateLine(const std::vector<uint32_t>& pixels, int width, int height) {
    constexpr int kX = 40, kY = 24, kCell = 8;
    if (width < 200 || height < 40 || pixels.size() != size_t(width) * size_t(height))
        return false;
    // The "FPS:" cells painted as the tool paints them: four black copies one pixel off, then white.
    std::vector<uint32_t> expected(size_t(width) * 40, 0x404040);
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
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inLine = y >= kY - 1 && y <= kY + kCell && x >= kX - 1 && x < kX + 16 * kCell;
            const bool inCells = inLine && x < kX + 4 * kCell - 1;
            if (inLine && !inCells)
                continue;  // the rate itself
            const uint32_t want = inCells ? expected[size_t(y) * size_t(width) + size_t(x)] : 0x404040;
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
