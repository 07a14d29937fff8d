// Runs a command on a Wine desktop of its own, so that tests with windows can run side by side, each over
// the display it was given: "DesktopRun command [arguments...]" ends with the command's exit code.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

/// The command line after the first argument (this program's own path), as it was written.
wchar_t* commandAfterProgram(wchar_t* line) {
    bool quoted = false;
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"')
            quoted = !quoted;
        ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

}  // namespace

int wmain() {
    wchar_t* command = commandAfterProgram(GetCommandLineW());
    if (!*command) {
        std::fputs("usage: DesktopRun command [arguments...]\n", stderr);
        return 2;
    }
    // A desktop named after this process, a virtual desktop of the display's size: Wine reads its size from
    // the registry when the desktop's first window opens.
    wchar_t name[32];
    std::swprintf(name, 32, L"hv-test-%lu", GetCurrentProcessId());
    HKEY desktops = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &desktops, nullptr) != ERROR_SUCCESS) {
        std::fputs("DesktopRun: cannot write the desktop's size\n", stderr);
        return 3;
    }
    const wchar_t size[] = L"1280x1024";
    RegSetValueExW(desktops, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(size), sizeof(size));
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.lpDesktop = name;
    // The command runs in a job that ends with this process: the command is no child of this one to the
    // system, so a test rig that ends this process at a time limit would otherwise leave the command running,
    // holding what it held (files, ports, its own display's windows).
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job && !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
        CloseHandle(job);
        job = nullptr;
    }
    PROCESS_INFORMATION process = {};
    DWORD code = 3;
    if (CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                       &process)) {
        if (job)
            AssignProcessToJobObject(job, process.hProcess);
        ResumeThread(process.hThread);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        std::fprintf(stderr, "DesktopRun: cannot start %ls (error %lu)\n", command, GetLastError());
    }
    if (job)
        CloseHandle(job);
    RegDeleteValueW(desktops, name);
    RegCloseKey(desktops);
    return int(code);
}
