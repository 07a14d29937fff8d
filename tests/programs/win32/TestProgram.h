#pragma once
// A started game program of the build's folder, and the window it opens.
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
