#pragma once
// The peer of a two-process test: a copy of the test program on the same machine, started through a pipe.
#include "ZeThread.h"
#include "vdNetModule.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace peertest {

inline u64 milliseconds() { return GetTickCount64(); }

/// The program's network layer on loopback at an ephemeral port with the link up, as user `userId`.
inline void configureLoopback(u64 userId) {
    FwLiveNetConfig& config = vdNet::programModule().mLive.config();
    config.mBindAddress = 0x7F000001;
    config.mIsSystemLinkPortBound = false;
    config.mPort = 0;
    config.mLink = 1;
    config.mUserId = userId;
}

/// A copy of this test program running the disabled tests of one suite. A thread of its own reads what it
/// writes, so that it never waits on a full pipe; it is ended if it still runs when this goes.
class PeerProcess : public ZeThread {
public:
    void run(u32) override {
        char buffer[512];
        DWORD read = 0;
        while (ReadFile(mRead, buffer, sizeof(buffer), &read, nullptr) && read) {
            ZeScopedLock lock(mLock);
            mOutput.append(buffer, read);
        }
    }
    /// Starts the copy running the tests of `suite`.
    bool start(const wchar_t* suite) {
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&mRead, &write, &inherit, 0))
            return false;
        SetHandleInformation(mRead, HANDLE_FLAG_INHERIT, 0);
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring line = L"\"" + std::wstring(path) +
                            L"\" --gtest_also_run_disabled_tests --gtest_filter=" + suite + L".*";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = write;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        // The copy runs all it is asked for: a ctest shard's share applies to this process alone.
        SetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", nullptr);
        SetEnvironmentVariableW(L"GTEST_SHARD_INDEX", nullptr);
        SetEnvironmentVariableW(L"GTEST_SHARD_STATUS_FILE", nullptr);
        PROCESS_INFORMATION process = {};
        const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                                            nullptr, nullptr, &startup, &process);
        CloseHandle(write);
        if (!started)
            return false;
        // The peer and the peers it starts go when this does, also when it is ended itself. A peer already
        // in a job stays in that one.
        mJob = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (mJob &&
            !(SetInformationJobObject(mJob, JobObjectExtendedLimitInformation, &limits, sizeof(limits)) &&
              AssignProcessToJobObject(mJob, process.hProcess))) {
            CloseHandle(mJob);
            mJob = nullptr;
        }
        ResumeThread(process.hThread);
        CloseHandle(process.hThread);
        mProcess = process.hProcess;
        ZeThread::start();
        return true;
    }
    ~PeerProcess() override {
        if (mProcess) {
            if (WaitForSingleObject(mProcess, 0) != WAIT_OBJECT_0 && !(mJob && TerminateJobObject(mJob, 99)))
                TerminateProcess(mProcess, 99);
            WaitForSingleObject(mProcess, INFINITE);
            CloseHandle(mProcess);
        }
        stop();
        if (mRead)
            CloseHandle(mRead);
        if (mJob)
            CloseHandle(mJob);
    }
    /// The text after `mark` on the peer's line once it came; empty at the deadline or the peer's end.
    std::string line(const char* mark, u64 deadline) {
        while (milliseconds() < deadline) {
            const std::string text = output();
            const size_t at = text.find(mark);
            const size_t end = at == std::string::npos ? at : text.find('\n', at);
            if (end != std::string::npos)
                return text.substr(at + std::strlen(mark), end - at - std::strlen(mark));
            if (WaitForSingleObject(mProcess, 1) == WAIT_OBJECT_0)
                break;
        }
        return {};
    }
    bool hasLine(const char* mark) { return output().find(mark) != std::string::npos; }
    /// The peer's exit code once it ended before the deadline; -1 otherwise.
    s32 exitCode(u64 deadline) {
        const u64 now = milliseconds();
        if (WaitForSingleObject(mProcess, now < deadline ? DWORD(deadline - now) : 0) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(mProcess, &code);
        return s32(code);
    }
    std::string output() {
        ZeScopedLock lock(mLock);
        return mOutput;
    }

private:
    ZeCriticalSection mLock;
    HANDLE mRead = nullptr;
    HANDLE mProcess = nullptr;
    HANDLE mJob = nullptr;
    std::string mOutput;
};

}  // namespace peertest
