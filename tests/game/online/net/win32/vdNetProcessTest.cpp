// Two processes on loopback: the test program starts a copy of itself as its peer. The peer hosts a
// system-link session and hands its session information (or its port) over a pipe; each side pumps its
// layer on a 21 ms thread as the program does. 200 reliable game messages go each way in order under 10 %
// loss; and a match is found, checked, joined, started and ended.
#include "PeerProcess.h"
#include "ZeSemaphore.h"
#include "ZeThread.h"
#include "ZeWaitableTimer.h"
#include "cSessionSearchList.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr u32 kMessages = 200;
constexpr u32 kWarmUp = 20;  // loss-free round trips first, so that the resend timeout has come down
constexpr u32 kAllRead = kMessages + kWarmUp;  // the client has read every message
constexpr u32 kLossEvery = 10;                 // every tenth datagram sent is lost
constexpr u32 kLimitMs = 120000;  // a loaded machine can take many times the quiet run's few seconds
constexpr const char* kSessionLine = "SESSION ";
constexpr const char* kPortLine = "PORT ";
constexpr u64 kMatchLimitMs = 20000;
constexpr const char* kPortVariable = "HV_MATCH_PEER_PORT";  // the searcher's port, for the host's replies

/// Pumps the program's layer every 21 ms.
class PumpThread : public ZeThread {
public:
    ~PumpThread() override { stop(); }
    void run(u32) override {
        ZeWaitableTimer timer;
        timer.start(0, 21);
        while (!isStopRequested()) {
            timer.wait(100);
            vdNet::pump();
        }
    }
};

void setLossEvery(u32 every) {
    vdNet::Lock lock;
    vdNet::programModule().mLive.config().mLossEvery = every;
}

using peertest::milliseconds;
using Peer = peertest::PeerProcess;

bool send(u32 number) { return vdNet::sendReliable(&number, sizeof(number)) == s32(sizeof(number)); }

u32 reliablePending(s32 peer) {
    vdNet::Lock lock;
    return vdNet::programModule().mPeer[peer].mReliableCount;
}

/// Exchanges the messages with `peer` once it is connected; true when every message arrived in order and
/// the loss took some of what this side sent.
/// Ending a session empties the game queue, so the host leaves only once the client said it has read every
/// message, the host holds every one of its own and every one it sent was taken; the client, which then
/// knows that its own arrived, waits for the host to go. So no side waits on an acknowledgement that the
/// other, already gone, can no longer repeat.
bool exchange(s32 peer, bool isHost, u64 deadline) {
    while (!(vdNet::getMyIndex() >= 0 && vdNet::isPeerConnected(peer)) && milliseconds() < deadline)
        ZeOsThread::sleep(1);
    for (u32 i = 0; i < kWarmUp; ++i) {
        send(kMessages + i);
        while (reliablePending(peer) && milliseconds() < deadline)
            ZeOsThread::sleep(1);
    }
    setLossEvery(kLossEvery);
    for (u32 i = 0; i < kMessages; ++i)
        send(i);
    u32 received = 0;
    bool isInOrder = true;
    bool isAllRead = false;
    for (;;) {
        u8 buffer[vdNet::kDatagramMax];
        while (const u32 size = vdNet::receive(buffer)) {
            u32 number = 0;
            std::memcpy(&number, buffer + vdNet::kHeaderSize, sizeof(number));
            if (size != vdNet::kHeaderSize + sizeof(number))
                continue;
            if (number < kMessages)
                isInOrder = isInOrder && number == received++;
            isAllRead = isAllRead || number == kAllRead;
        }
        const bool isAllHere = received == kMessages;
        if (!isHost && isAllHere && !isAllRead) {
            send(kAllRead);
            isAllRead = true;
        }
        if (isHost ? isAllHere && isAllRead && reliablePending(peer) == 0
                   : isAllHere && !vdNet::isPeerConnected(peer))
            break;
        if (milliseconds() >= deadline)
            return false;
        ZeOsThread::sleep(1);
    }
    setLossEvery(0);
    const bool isLossSeen = vdNet::programModule().mLive.getLostCount() > 0;
    vdNet::leave();
    return isInOrder && isLossSeen;
}

std::string hex(const void* data, u32 size) {
    std::string text;
    char digits[3];
    for (u32 i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof(digits), "%02x", static_cast<const u8*>(data)[i]);
        text += digits;
    }
    return text;
}

bool unhex(const std::string& text, void* out, u32 size) {
    if (text.size() < size * 2)
        return false;
    for (u32 i = 0; i < size; ++i)
        static_cast<u8*>(out)[i] = u8(std::stoul(text.substr(i * 2, 2), nullptr, 16));
    return true;
}

/// Waits until `done` holds; false at the deadline.
template <class Done>
bool waitFor(Done done, u64 deadline) {
    while (!done()) {
        if (milliseconds() >= deadline)
            return false;
        ZeOsThread::sleep(1);
    }
    return true;
}

}  // namespace

TEST(DISABLED_vdNetProcessMatchPeer, hostsAMatchWithItsSessionRule) {
    peertest::configureLoopback(0x3011);
    {
        // The search replies are broadcast: the searcher is on this machine's discovery list.
        char port[16] = {};
        ASSERT_GT(GetEnvironmentVariableA(kPortVariable, port, sizeof(port)), 0u);
        FwLiveNetConfig& config = vdNet::programModule().mLive.config();
        config.mDiscovery[0] = {0x7F000001, u16(std::stoul(port))};
        config.mDiscoveryCount = 1;
    }
    vdNet::init();
    cSessionRule rule;
    rule.writeVersion();
    rule.gameRule = 2;
    rule.playStage = 7;
    std::memcpy(rule.hostName, "host", 5);
    rule.convert();
    u8 id[8];
    ASSERT_EQ(vdNet::createSession(id, 2, &rule, sizeof(rule)), 0);
    std::printf("%s%u\n", kPortLine, unsigned(vdNet::programModule().mLive.getRealPort()));
    std::fflush(stdout);
    const u64 deadline = milliseconds() + kMatchLimitMs;
    bool isStarted = false, isPlaying = false, isLeft = false;
    s32 ended = 0;
    {
        PumpThread pump;
        pump.start();
        const bool isJoined =
            waitFor([] { return vdNet::isPeerConnected(1) && vdNet::getMemberCount() == 2; }, deadline);
        isStarted = isJoined && vdNet::startMatch() == 0;
        // The host plays after its clock synchronisation; the client ends only once it heard so.
        isPlaying = isStarted && waitFor([] { return vdNet::getState() == vdNet::StatePlaying; }, deadline);
        ended = isPlaying ? vdNet::endMatch() : 0;
        isLeft = ended == 1 && waitFor([] { return !vdNet::isPeerConnected(1); }, deadline);
        vdNet::leave();
    }
    vdNet::shutdown();
    EXPECT_TRUE(isStarted);
    EXPECT_TRUE(isPlaying);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(isLeft) << "the client left";
}

TEST(vdNetProcess, twoProcessesFindCheckJoinStartAndEndAMatch) {
    peertest::configureLoopback(0x3012);
    vdNet::init();
    SetEnvironmentVariableA(kPortVariable,
                            std::to_string(vdNet::programModule().mLive.getRealPort()).c_str());
    Peer peer;
    ASSERT_TRUE(peer.start(L"DISABLED_vdNetProcessMatchPeer"));
    const u64 deadline = milliseconds() + kMatchLimitMs;
    const std::string port = peer.line(kPortLine, deadline);
    ASSERT_FALSE(port.empty()) << peer.output();
    {
        vdNet::Lock lock;
        FwLiveNetConfig& config = vdNet::programModule().mLive.config();
        config.mDiscovery[0] = {0x7F000001, u16(std::stoul(port))};
        config.mDiscoveryCount = 1;
    }
    vdNet::enterIdle();
    vdNet::setSearchTimeout(2.0f);
    vdNet::setQueryTimeout(2.0f);
    cSessionSearchList list, temp;
    s32 joined = 0, ended = 0;
    bool isPlaying = false;
    {
        PumpThread pump;
        pump.start();
        u32 count = 0;
        vdNet::search(list.mEntry, cSessionSearchList::kEntryNum, count);
        waitFor([&] { return vdNet::search(list.mEntry, cSessionSearchList::kEntryNum, count) == 1; },
                deadline);
        list.FoundCnt = s32(count);
        // One check a frame until every found session was looked at.
        waitFor(
            [&] {
                list.fetchSessionRule(temp);
                return list.Cnt >= list.FoundCnt;
            },
            deadline);
        ASSERT_EQ(list.FoundCnt, 1) << peer.output();
        EXPECT_EQ(list.mRecord[0].playStage, 7);
        EXPECT_EQ(list.mRecord[0].gameRule, 2);
        EXPECT_STREQ(list.mRecord[0].hostName, "host");
        EXPECT_EQ(list.mEntry[0].mFilled, 1);
        EXPECT_EQ(list.mEntry[0].mTotal, 2);
        if (vdNet::joinSession(list.mEntry[0].mSessionId, 0) == 0)
            waitFor([&] { return (joined = vdNet::joinSession(nullptr, 0)) != 0; }, deadline);
        // Both play: the host announced its readiness after the clock synchronisation.
        isPlaying =
            joined == 1 &&
            waitFor(
                [] { return vdNet::getState() == vdNet::StatePlaying && vdNet::getPeerReadyValue(0) == 1; },
                deadline);
        ended = isPlaying ? vdNet::endMatch() : 0;
        EXPECT_EQ(vdNet::getState(), vdNet::StateBetweenMatches);
        vdNet::leave();
    }
    vdNet::shutdown();
    EXPECT_EQ(joined, 1);
    EXPECT_TRUE(isPlaying);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(peer.exitCode(deadline), 0) << peer.output();
    vdNet::programModule().mLive.config() = FwLiveNetConfig{};
    SetEnvironmentVariableA(kPortVariable, nullptr);
}

TEST(DISABLED_vdNetProcessPeer, hostsASessionAndExchangesTheMessages) {
    peertest::configureLoopback(0x3001);
    vdNet::init();
    u8 id[8];
    ASSERT_EQ(vdNet::createSession(id, 2, nullptr, 0), 0);
    const FwLiveSessionInfo info = vdNet::programModule().mSessionInfo;
    std::printf("%s%s\n", kSessionLine, hex(&info, sizeof(info)).c_str());
    std::fflush(stdout);
    bool isDone = false;
    {
        PumpThread pump;
        pump.start();
        isDone = exchange(1, true, milliseconds() + kLimitMs);
    }
    vdNet::shutdown();
    EXPECT_TRUE(isDone);
}

TEST(vdNetProcess, twoProcessesExchangeReliableMessagesInOrderUnderLoss) {
    Peer peer;
    ASSERT_TRUE(peer.start(L"DISABLED_vdNetProcessPeer"));
    const std::string text = peer.line(kSessionLine, milliseconds() + 60000);
    FwLiveSessionInfo info;
    ASSERT_TRUE(unhex(text, &info, sizeof(info))) << peer.output();
    const u64 deadline = milliseconds() + kLimitMs;
    peertest::configureLoopback(0x3002);
    vdNet::init();
    vdNet::setJoinSessionInfo(&info);
    ASSERT_EQ(vdNet::joinSession(info.mSessionId.mBytes, 0), 0);
    bool isDone = false;
    {
        PumpThread pump;
        pump.start();
        isDone = exchange(0, false, deadline);
    }
    vdNet::shutdown();
    EXPECT_TRUE(isDone);
    EXPECT_EQ(peer.exitCode(deadline), 0) << peer.output();
    vdNet::programModule().mLive.config() = FwLiveNetConfig{};
}

namespace {

constexpr const char* kHoldingLine = "HOLDING ";

}  // namespace

TEST(DISABLED_vdNetProcessHoldingPeer, holdsItsNetworkLockUntilItIsEnded) {
    ZeSemaphore semaphore;
    ASSERT_TRUE(semaphore.create(vdNet::semaphoreName(), 1, 1));
    vdNet::Lock lock;
    std::printf("%s%s\n", kHoldingLine, vdNet::semaphoreName());
    std::fflush(stdout);
    Sleep(INFINITE);
}

// Each program's network lock is its own: a process that holds its lock for good, as one ended at a time
// limit inside it does, leaves another's free.
TEST(vdNetProcess, anotherProcessHoldingItsNetworkLockLeavesThisOnesFree) {
    Peer peer;
    ASSERT_TRUE(peer.start(L"DISABLED_vdNetProcessHoldingPeer"));
    const std::string held = peer.line(kHoldingLine, milliseconds() + kLimitMs);
    ASSERT_FALSE(held.empty()) << peer.output();
    EXPECT_NE(held, vdNet::semaphoreName());
    ZeSemaphore semaphore;
    ASSERT_TRUE(semaphore.create(vdNet::semaphoreName(), 1, 1));
    EXPECT_TRUE(semaphore.wait(10000)) << "the other process's lock holds this one's";
    semaphore.release();
}
