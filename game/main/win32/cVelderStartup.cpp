/*
 * Prepares the process and runs the application: it fills the global startup state from the
 * command line, picks the save location, and starts the main loop. The working directory is the
 * save folder just while the registry path is set, and resetWorkingDirectory() then moves it on.
 */
#include "cVelderStartup.h"

#include "ZeRegistry.h"
#include "sApp.h"
#include "sVelderMain.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

constexpr char kDefaultSaveName[] = "HVVestra.HVVestraSave-brannoc";

void setDefaultSaveLocation(cVelderStartup& startup) {
    std::snprintf(startup.mSaveName, sizeof(startup.mSaveName), "%s", kDefaultSaveName);
    char localData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localData);
    std::snprintf(startup.mSaveFolder, sizeof(startup.mSaveFolder), "%s\\brannoc\\halvornvestra", localData);
    char folder[cVelderStartup::kPathMax + 1];
    std::snprintf(folder, sizeof(folder), "%s\\", startup.mSaveFolder);
    // Creates missing parent folders as well.
    SHCreateDirectoryExA(nullptr, folder, nullptr);
}

}  // namespace

s32 velderWinMain(void* instance, const char* commandLine, s32 showCommand, const wchar_t* className,
                  const wchar_t* titleSuffix) {
    cVelderStartup& startup = gVelderStartup;
    startup = cVelderStartup{};
    // Must come after the state is cleared and before the directory changes, since
    // resetWorkingDirectory() returns to this path.
    GetCurrentDirectoryA(sizeof(startup.mStartDirectory), startup.mStartDirectory);
    parseStartupCommandLine(commandLine, showCommand, startup);
    // The flag comes from the command line, so this can't run before the parsing.
    if (!startup.mIsSaveContainerStart)
        setDefaultSaveLocation(startup);
    SetCurrentDirectoryA(startup.mSaveFolder);
    gZeRegistry.setPath(ZeRegistry::KindIni);
    resetWorkingDirectory();
    startup.mpClassName = className;

    wchar_t title[64];
    std::swprintf(title, 64, L"%ls%ls%ls", L"Halvorn Vestra Ver", L" 1.0.2.0", titleSuffix);
    sApp app;
    if (!app.init(title, className, &sVelderMain::sClassRecord, instance, commandLine, showCommand))
        return 1;
    return app.run();
}

void resetWorkingDirectory() {
    if (!gVelderStartup.mIsSaveContainerStart) {
        SetCurrentDirectoryA(gVelderStartup.mStartDirectory);
        return;
    }
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof(program));
    // A save container start uses the program's own folder, found by cutting its path at the last
    // backslash.
    char* slash = std::strrchr(program, '\\');
    if (!slash)
        return;
    *slash = 0;
    SetCurrentDirectoryA(program);
}

bool relaunchMediaCenter() {
    if (!gVelderStartup.mIsMediaCenter || !GetSystemMetrics(SM_MEDIACENTER))
        return false;
    wchar_t shell[MAX_PATH];
    const DWORD length = ExpandEnvironmentStringsW(L"%SystemRoot%\\ehome\\ehshell.exe", shell, MAX_PATH);
    // The returned length counts the terminator and exceeds MAX_PATH if the buffer was too small.
    if (length == 0 || length > MAX_PATH || GetFileAttributesW(shell) == INVALID_FILE_ATTRIBUTES)
        return false;
    // ShellExecuteW() reports success by a value above 32.
    return reinterpret_cast<intptr_t>(
               ShellExecuteW(nullptr, L"open", shell, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}
