// Two processes on loopback, each a copy of the test program with the game's systems without a window and
// its lobby in system link, pressed through the test pad: the client copy starts the host copy, which hosts
// a rule-1 session; the client takes the quick match, finds, checks and joins it; both list two members;
// the host starts and both reach the match start. Each side pumps its network on a thread as the program
// does and runs its frames at the game's rate, so the frame-counted waits last what they last in the game.
#include "../LobbyTestSupport.h"
#include "ZeThread.h"
#include "ZeWaitableTimer.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr u64 kLimitMs = 120000;  // a loaded machine can take many times the quiet run's seconds
constexpr u32 kFrameMs = 16;
constexpr const char* kPortLine = "PORT ";
constexpr const char* kHostingLine = "HOSTING";
constexpr const char* kStartedLine = "HOST STARTED";
constexpr const char* kPortVariable = "HV_LOBBY_PEER_PORT";  // the searcher's port, for the host's replies
constexpr u32 kPadDown = 0x40, kPadA = 0x4000, kPadX = 0x8000;
constexpr u32 kNothingFound = 0x100;  // message bit B of an empty search

u64 milliseconds() { return GetTickCount64(); }

/// Loopback, an ephemeral port and the link up, for the network layer the main object starts.
void configure(u64 userId) {
    FwLiveNetConfig& config = vdNet::programModule().mLive.config();
    config = FwLiveNetConfig{};
    config.mBindAddress = 0x7F000001;
    config.mIsSystemLinkPortBound = false;
    config.mPort = 0;
    config.mLink = 1;
    config.mUserId = userId;
}

void setDiscovery(u16 port) {
    vdNet::Lock lock;
    FwLiveNetConfig& config = vdNet::programModule().mLive.config();
    config.mDiscovery[0] = {0x7F000001, port};
    config.mDiscoveryCount = 1;
}

/// The program's network thread: the layer, the network system and the rule mediator every 21 ms.
class PumpThread : public ZeThread {
public:
    ~PumpThread() override { stop(); }
    void run(u32) override {
        ZeWaitableTimer timer;
        timer.start(0, 21);
        while (!isStopRequested()) {
            timer.wait(100);
            vdNet::userTaskPump();
            vdNet::pump();
            sNetwork::spInstance->move();
            sNetRuleMediator::spInstance->move();
        }
    }
};

/// One machine: the lobby in system link over the game's systems, its pad the test driver's.
struct Side {
    /// The network layer is configured before the main object starts it.
    explicit Side(u64 userId) {
        configure(userId);
        mpLobby = std::make_unique<LobbyFixture>(uIdNetLobby00::ModeLink);
        // A character chosen before: the lobby opens on its top menu.
        mpLobby->info().mGame.writeSave<s32>(cInfoGame::kNetCharNoOffset, 0);
        mpLobby->mpLobby = std::make_unique<ListeningLobby>();
        EXPECT_TRUE(
            mpLobby->lobby().getSprAnm()->setDefinition("etc\\online\\online_00", &mpLobby->mTexture));
        mPad = std::make_unique<TestPad>();
    }
    ~Side() {
        mPump.reset();
        mPad.reset();
        mpLobby.reset();
        vdNet::programModule().mLive.config() = FwLiveNetConfig{};
    }
    void startPump() {
        mPump = std::make_unique<PumpThread>();
        mPump->start();
    }
    uIdNetLobby00& lobby() { return mpLobby->lobby(); }
    /// A press: one frame with the pad word `word` held, then one with the pad released.
    void press(u32 word) {
        frame(word);
        frame();
    }
    /// One frame with the pad word `word` held.
    void frame(u32 word = 0) {
        mPad->hold(word);
        mpLobby->lobby().move();
        ZeOsThread::sleep(kFrameMs);
    }
    /// Frames until `done` holds, then one with `word` held; false at the deadline.
    bool until(const std::function<bool()>& done, u64 deadline, u32 word = 0) {
        while (!done()) {
            if (milliseconds() >= deadline)
                return false;
            frame();
        }
        if (word)
            press(word);
        return true;
    }
    bool isAt(u32 state, u32 sub) { return lobby().getLobbyState() == state && lobby().getSubState() == sub; }
    bool isInMenuStep(u32 step) {
        return lobby().getLobbyState() == uIdNetLobby00::StateMenu && lobby().getSubState() == 2 &&
               lobby().getSubSubState() == step;
    }
    bool hasTwoMembers() {
        return lobby().getLobbyState() == uIdNetLobby00::StateMemberList && lobby().mMemberDispNum == 2;
    }
    bool isStarted() { return lobby().getLobbyState() == uIdNetLobby00::ExitStart; }
    /// What the online chapter starts from: this machine in slot `me`, both players' rules valid, the
    /// match marked as starting.
    void expectMatchOfTwo(s32 me) {
        EXPECT_EQ(vdNet::getMyIndex(), me);
        EXPECT_EQ(vdNet::getState(), vdNet::StatePlaying);
        for (u32 slot = 0; slot < 2; ++slot)
            EXPECT_TRUE(sNetRuleMediator::spInstance->getPersonalRule(slot).isValid) << slot;
        EXPECT_NE(sVelderMain::getInstance()->mSystemFlag & 0x40000, 0u);
    }
    /// Where the lobby stands, for the failure messages.
    std::string where() {
        char text[96];
        std::snprintf(text, sizeof(text), "S %u S2 %u S3 %u step %u members %d net state %d",
                      lobby().getLobbyState(), lobby().getSubState(), lobby().getSubSubState(),
                      lobby().getStep(), lobby().mMemberDispNum, vdNet::getState());
        return text;
    }

    std::unique_ptr<LobbyFixture> mpLobby;
    std::unique_ptr<TestPad> mPad;
    std::unique_ptr<PumpThread> mPump;
};

/// The peer program: a copy of this test program running the host's test. A thread of its own reads what it
/// writes, so that it never waits on a full pipe; it is ended if it still runs when this goes.
class Peer : public ZeThread {
public:
    void run(u32) override {
        char buffer[512];
        DWORD read = 0;
        while (ReadFile(mRead, buffer, sizeof(buffer), &read, nullptr) && read) {
            ZeScopedLock lock(mLock);
            mOutput.append(buffer, read);
        }
    }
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
        PROCESS_INFORMATION process = {};
        const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                            &startup, &process);
        CloseHandle(write);
        if (!started)
            return false;
        CloseHandle(process.hThread);
        mProcess = process.hProcess;
        ZeThread::start();
        return true;
    }
    ~Peer() override {
        if (mProcess) {
            if (WaitForSingleObject(mProcess, 0) != WAIT_OBJECT_0)
                TerminateProcess(mProcess, 99);
            WaitForSingleObject(mProcess, INFINITE);
            CloseHandle(mProcess);
        }
        stop();
        if (mRead)
            CloseHandle(mRead);
    }
    /// The text after `mark` on the peer's line once it came; empty at the deadline or the peer's end.
    std::string line(const char* mark, u64 deadline) {
        while (milliseconds() < deadline) {
            const std::string text = output();
            const size_t at = text.find(mark);
            const size_t end = at == std::string::npos ? at : text.find('\n', at);
            if (end != std::string::npos)
                return text.substr(at + std::strlen(mark), end - at - std::strlen(mark)) + "\n";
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
    std::string mOutput;
};

void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

}  // namespace

TEST(DISABLED_NetLobbyProcessHost, hostsARuleOneSessionAndStartsTheMatch) {
    char port[16] = {};
    ASSERT_GT(GetEnvironmentVariableA(kPortVariable, port, sizeof(port)), 0u);
    Side side(0x4011);
    // The search replies are broadcast: the searcher is on this machine's discovery list.
    setDiscovery(u16(std::stoul(port)));
    std::printf("%s%u\n", kPortLine, unsigned(vdNet::programModule().mLive.getRealPort()));
    std::fflush(stdout);
    side.startPump();
    uIdNetLobby00& lobby = side.lobby();
    const u64 deadline = milliseconds() + kLimitMs;
    // The player match of the top menu, then its hosting row, the second host type's first rule and the
    // rule editor's confirmation.
    ASSERT_TRUE(side.until([&] { return side.isAt(uIdNetLobby00::StateTopMenuLink, 1); }, deadline, kPadA))
        << side.where();
    ASSERT_TRUE(side.until([&] { return side.isAt(uIdNetLobby00::StateMenu, 1); }, deadline, kPadDown))
        << side.where();
    ASSERT_EQ(lobby.EachMenu, 2u);
    side.press(kPadA);
    ASSERT_TRUE(side.until([&] { return side.isInMenuStep(1); }, deadline, kPadDown)) << side.where();
    ASSERT_EQ(lobby.MissionMenu, 1u);
    side.press(kPadA);
    ASSERT_TRUE(side.until([&] { return side.isInMenuStep(2); }, deadline, 0)) << side.where();
    side.frame();
    EXPECT_EQ(sNetRuleMediator::spInstance->mSessionRule.gameRule, 1);
    side.press(kPadA);
    ASSERT_TRUE(side.until([&] { return side.isInMenuStep(3) && lobby.getStep() == 0; }, deadline, kPadA))
        << side.where();
    ASSERT_TRUE(side.until([&] { return lobby.getLobbyState() == uIdNetLobby00::StateMemberList; }, deadline))
        << side.where();
    EXPECT_EQ(sNetRuleMediator::spInstance->mSessionRule.gameRule, 1);
    say(kHostingLine);
    // The client joins; the start is asked, confirmed and waits for everyone's readiness.
    ASSERT_TRUE(
        side.until([&] { return side.hasTwoMembers() && lobby.isHostWithPlayers(); }, deadline, kPadA))
        << side.where();
    say("HOST MEMBERS 2");
    ASSERT_TRUE(side.until([&] { return side.isAt(uIdNetLobby00::StateMemberList, 1); }, deadline, kPadA))
        << side.where();
    ASSERT_TRUE(side.until([&] { return side.isStarted(); }, deadline)) << side.where();
    side.expectMatchOfTwo(0);
    say(kStartedLine);
    // The session stays until the client, started too, has left it.
    EXPECT_TRUE(side.until([] { return !vdNet::isPeerConnected(1); }, deadline)) << "the client left";
    vdNet::leave();
}

TEST(DISABLED_NetLobbyProcessClient, takesTheQuickMatchIntoTheHostsSessionAndReachesTheMatchStart) {
    Side side(0x4012);
    SetEnvironmentVariableA(kPortVariable,
                            std::to_string(vdNet::programModule().mLive.getRealPort()).c_str());
    Peer peer;
    ASSERT_TRUE(peer.start(L"DISABLED_NetLobbyProcessHost"));
    const u64 deadline = milliseconds() + kLimitMs;
    const std::string port = peer.line(kPortLine, deadline);
    ASSERT_FALSE(port.empty()) << peer.output();
    setDiscovery(u16(std::stoul(port)));
    side.startPump();
    uIdNetLobby00& lobby = side.lobby();
    // The quick match of the top menu's player match once the host's session is open. The system link's
    // search listens 0.7 s for replies: on a loaded machine it can come back empty, and then the player
    // takes the notice away and searches again, as after a join that failed.
    ASSERT_TRUE(side.until([&] { return peer.hasLine(kHostingLine); }, deadline)) << peer.output();
    u32 searches = 0;
    bool isListed = false;
    while (!side.hasTwoMembers() && milliseconds() < deadline) {
        const bool isEmpty = lobby.mSearchData.FoundCnt == 0;
        if (side.isAt(uIdNetLobby00::StateTopMenuLink, 1)) {
            side.press(kPadA);
        } else if (side.isAt(uIdNetLobby00::StateMenu, 1)) {
            EXPECT_EQ(lobby.EachMenu, 0u);
            ++searches;
            side.press(kPadA);
        } else if (side.isInMenuStep(2) && isEmpty && (lobby.mMessageB & kNothingFound)) {
            side.press(kPadA);
        } else if (side.isInMenuStep(3) && !isEmpty) {
            if (!isListed) {
                EXPECT_EQ(lobby.mSearchData.FoundCnt, 1);
                EXPECT_EQ(lobby.mSearchData.mRecord[0].gameRule, 1) << "the checked record";
            }
            isListed = true;
            side.press(kPadA);
        } else if (side.isInMenuStep(3)) {
            side.press(kPadX);
        } else if (side.isInMenuStep(4) && lobby.getStep() == 5) {
            side.press(kPadA);
        } else {
            side.frame();
        }
    }
    EXPECT_TRUE(isListed) << searches << " searches";
    ASSERT_TRUE(side.until([&] { return side.hasTwoMembers(); }, deadline)) << side.where() << peer.output();
    EXPECT_EQ(sNetRuleMediator::spInstance->mSessionRule.gameRule, 1);
    EXPECT_TRUE(side.until([&] { return side.isStarted(); }, deadline)) << side.where() << peer.output();
    side.expectMatchOfTwo(1);
    // Leaving takes the player's rule away on the host: only once the host has seen both.
    EXPECT_TRUE(side.until([&] { return peer.hasLine(kStartedLine); }, deadline)) << peer.output();
    vdNet::leave();
    const s32 code = peer.exitCode(deadline);
    EXPECT_EQ(code, 0) << peer.output();
    SetEnvironmentVariableA(kPortVariable, nullptr);
}

// The two machines run in copies of their own, so that the session they leave behind in the network layer
// is none of this program's other tests' business.
TEST(NetLobbyProcess, aClientsQuickMatchJoinsTheHostsSessionAndBothReachTheMatchStart) {
    Peer client;
    ASSERT_TRUE(client.start(L"DISABLED_NetLobbyProcessClient"));
    // The client ends its host within its own limit; this one is longer.
    EXPECT_EQ(client.exitCode(milliseconds() + kLimitMs + 30000), 0) << client.output();
}
