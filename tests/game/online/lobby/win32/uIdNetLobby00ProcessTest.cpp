// Two processes on loopback, each a copy of the test program with the game's systems without a window and
// its lobby in system link, pressed through the test pad: the client copy starts the host copy, which hosts
// a rule-1 session; the client takes the quick match, finds, checks and joins it; both list two members;
// the host starts and both reach the match start, where the online chapter of the game area takes over;
// the test ends the match as the chapter tests do, and both reach the result screen and leave it. Each side
// pumps its network on a thread as the program does and runs its frames at the game's rate, so the
// frame-counted waits last what they last in the game.
#include "../../net/win32/PeerProcess.h"
#include "../LobbyTestSupport.h"
#include "GameAreaSupport.h"
#include "MenuInput.h"
#include "ZeThread.h"
#include "ZeWaitableTimer.h"
#include "aVelderGame.h"
#include "cChapter0E.h"
#include "cMissionE0.h"
#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderStorage.h"
#include "uIdGetReady00.h"
#include "uIdNetResult00.h"
#include "uIdWinLose00.h"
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
constexpr const char* kResultLine = "HOST RESULT";
constexpr u32 kOnlineStageWord = 0x40E81000;                 // online mode, chapter 0xE, stage 0x810
constexpr const char* kPortVariable = "HV_LOBBY_PEER_PORT";  // the searcher's port, for the host's replies
constexpr u32 kPadDown = 0x40;
constexpr u32 kNothingFound = 0x100;  // message bit B of an empty search

using peertest::milliseconds;
using Peer = peertest::PeerProcess;

/// Loopback, an ephemeral port and the link up, for the network layer the main object starts.
void configure(u64 userId) {
    vdNet::programModule().mLive.config() = FwLiveNetConfig{};
    peertest::configureLoopback(userId);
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
        mpLobbyUnit = &mpLobby->lobby();
        // The result screen's layout, with the items its first frames look up.
        mpLobby->mData.writeLayout("tool\\SprLayout\\onlineresult00", {{"000_koushi", 0, 0, 0},
                                                                       {"001_titlebar", 0, 0, 0},
                                                                       {"004_rankingbar0", 0, 100, 180},
                                                                       {"039_sentaku_kojin", 0, 112, 188},
                                                                       {"063_sentaku_result", 0, 760, 288}});
    }
    ~Side() {
        mPump.reset();
        if (mpChapter) {
            delete mpGame->mpChapter;
            mpGame->mpChapter = nullptr;
            aVelderGame::mMissionStageNo = 0;
        }
        mPad.reset();
        mpLobby.reset();
        vdNet::programModule().mLive.config() = FwLiveNetConfig{};
    }
    void startPump() {
        mPump = std::make_unique<PumpThread>();
        mPump->start();
    }
    uIdNetLobby00& lobby() { return *mpLobbyUnit; }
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
    /// At the match start the online chapter of the game area takes the lobby over, as in the program,
    /// with the online test stage in place of the one the lobby decided.
    void handOver() {
        sAreaManager* areas = sAreaManager::getInstance();
        ASSERT_TRUE(enterGameArea(*areas));
        areas->mGameMode = 0;
        mpGame = areas->getGameArea();
        sVelderMain::getInstance()->clearSystemFlag(0x40000);
        aVelderGame::mMissionStageNo = kOnlineStageWord;
        delete mpGame->mpChapter;
        mpChapter = new cChapter0E;
        mpGame->mpChapter = mpChapter;
        mpChapter->init();
        uIdNetLobby00* unit = mpLobby->mpLobby.release();
        sUnit::spInstance->addUnit(cChapter0E::kScreenLine, unit);
        mpChapter->mpIdNetLobby00 = unit;
        mpChapter->setPhase(cChapter0E::PhaseLobby, 2);
        mpLobbyUnit = nullptr;
    }
    /// One frame of the game area: the file queue, the units and the chapter. Where the chapter tests set
    /// what the test's world has no data for, so does this: the get-ready count-down ends at once, the
    /// banner is done at once and the save has been written.
    void chapterFrame() {
        if (auto* ready = zeCast<uIdGetReady00>(mpChapter->mpIdGetReady00); ready && ready->mGetReadyRno == 2)
            ready->mStatus = 1;
        if (auto* banner = zeCast<uIdWinLose00>(mpChapter->mpIdWinLose00))
            banner->mStatus = 2;
        if (auto* storage = zeCast<sVelderStorage>(sStorage::spInstance);
            storage && storage->mOperation == sVelderStorage::OpSave)
            storage->mOperation = sVelderStorage::OpNone;
        if (sDvdQueue* queue = sDvdQueue::spInstance)
            queue->move();
        sUnit::spInstance->move();
        mpChapter->move();
        if (auto* result = zeCast<uIdNetResult00>(mpChapter->mpIdNetResult00))
            mpResult = result;
        ZeOsThread::sleep(kFrameMs);
    }
    /// Chapter frames until `done` holds; false at the deadline.
    bool chapterUntil(const std::function<bool()>& done, u64 deadline) {
        while (!done()) {
            if (milliseconds() >= deadline)
                return false;
            chapterFrame();
        }
        return true;
    }
    bool isInMatchStep(s32 step) { return mpChapter->getMatchStep() == step; }
    /// The match from the chapter's take-over to its result screen; `host`: this machine ends the match,
    /// as the chapter tests end it, through its mission.
    void playToResults(bool host, u64 deadline) {
        handOver();
        ASSERT_TRUE(chapterUntil([&] { return isInMatchStep(7); }, deadline)) << where();
        EXPECT_TRUE(sNetwork::spInstance->mIsSynchronized) << "both raised the synchronisation flag";
        if (host) {
            auto* mission = zeCast<cMissionE0>(mpChapter->mpMission);
            ASSERT_NE(mission, nullptr);
            mission->mIsFinished = true;
        }
        ASSERT_TRUE(chapterUntil([&] { return isInMatchStep(9) && mpResult; }, deadline)) << where();
        EXPECT_EQ(mpResult->mStatus, uIdNetResult00::StatusRunning);
    }
    /// The player leaves the result screen; the chapter saves, leaves the session and fades out.
    void leaveResults(u64 deadline) {
        ASSERT_NE(mpResult, nullptr) << "no result screen";
        ASSERT_TRUE(chapterUntil([&] { return mpChapter->getSubStep() == 1; }, deadline)) << where();
        auto* result = zeCast<uIdNetResult00>(mpChapter->mpIdNetResult00);
        ASSERT_EQ(result, mpResult) << "the result screen stays up";
        // The player browses the results, then leaves them with Backspace.
        ASSERT_TRUE(chapterUntil([&] { return result->mStep == uIdNetResult00::StepBrowse; }, deadline))
            << int(result->mStep);
        mpLobby->press({menu::kKeyBackspace});
        chapterFrame();
        mpLobby->release();
        EXPECT_EQ(result->mStatus, uIdNetResult00::StatusLeave);
        EXPECT_TRUE(chapterUntil([&] { return mpChapter->getSubStep() == 2; }, deadline))
            << "leaving saves first: " << where();
        EXPECT_TRUE(chapterUntil([&] { return mpChapter->getPhase() == cChapter0E::PhaseWait; }, deadline))
            << where();
        EXPECT_NE(vdNet::getState(), vdNet::StatePlaying) << "out of the session";
    }
    /// Where the lobby stands, for the failure messages.
    std::string where() {
        char text[96];
        if (mpChapter) {
            std::snprintf(text, sizeof(text), "phase %u step %u sub %u net state %d app error %d",
                          mpChapter->getPhase(), mpChapter->getStep(), mpChapter->getSubStep(),
                          vdNet::getState(), zeCast<sVelderNetwork>(sNetwork::spInstance)->getAppError());
            return text;
        }
        std::snprintf(text, sizeof(text), "S %u S2 %u S3 %u step %u members %d net state %d",
                      lobby().getLobbyState(), lobby().getSubState(), lobby().getSubSubState(),
                      lobby().getStep(), lobby().mMemberDispNum, vdNet::getState());
        return text;
    }

    std::unique_ptr<LobbyFixture> mpLobby;
    uIdNetLobby00* mpLobbyUnit = nullptr;  // the chapter's once it took over
    std::unique_ptr<TestPad> mPad;
    std::unique_ptr<PumpThread> mPump;
    aVelderGame* mpGame = nullptr;
    cChapter0E* mpChapter = nullptr;
    uIdNetResult00* mpResult = nullptr;  // the result screen once shown
};

void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

}  // namespace

TEST(DISABLED_NetLobbyProcessHost, hostsARuleOneSessionAndEndsItsMatch) {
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
    ASSERT_TRUE(
        side.until([&] { return side.isAt(uIdNetLobby00::StateTopMenuLink, 1); }, deadline, menu::kPadA))
        << side.where();
    ASSERT_TRUE(side.until([&] { return side.isAt(uIdNetLobby00::StateMenu, 1); }, deadline, kPadDown))
        << side.where();
    ASSERT_EQ(lobby.EachMenu, 2u);
    side.press(menu::kPadA);
    ASSERT_TRUE(side.until([&] { return side.isInMenuStep(1); }, deadline, kPadDown)) << side.where();
    ASSERT_EQ(lobby.MissionMenu, 1u);
    side.press(menu::kPadA);
    ASSERT_TRUE(side.until([&] { return side.isInMenuStep(2); }, deadline, 0)) << side.where();
    side.frame();
    EXPECT_EQ(sNetRuleMediator::spInstance->mSessionRule.gameRule, 1);
    side.press(menu::kPadA);
    ASSERT_TRUE(
        side.until([&] { return side.isInMenuStep(3) && lobby.getStep() == 0; }, deadline, menu::kPadA))
        << side.where();
    ASSERT_TRUE(side.until([&] { return lobby.getLobbyState() == uIdNetLobby00::StateMemberList; }, deadline))
        << side.where();
    EXPECT_EQ(sNetRuleMediator::spInstance->mSessionRule.gameRule, 1);
    say(kHostingLine);
    // The client joins; the start is asked, confirmed and waits for everyone's readiness.
    ASSERT_TRUE(
        side.until([&] { return side.hasTwoMembers() && lobby.isHostWithPlayers(); }, deadline, menu::kPadA))
        << side.where();
    say("HOST MEMBERS 2");
    ASSERT_TRUE(
        side.until([&] { return side.isAt(uIdNetLobby00::StateMemberList, 1); }, deadline, menu::kPadA))
        << side.where();
    ASSERT_TRUE(side.until([&] { return side.isStarted(); }, deadline)) << side.where();
    side.expectMatchOfTwo(0);
    say(kStartedLine);
    ASSERT_NO_FATAL_FAILURE(side.playToResults(true, deadline));
    say(kResultLine);
    // The client leaves first: the host's leaving ends the session, also under a client still playing.
    EXPECT_TRUE(side.chapterUntil([] { return !vdNet::isPeerConnected(1); }, deadline)) << "the client left";
    side.leaveResults(deadline);
}

TEST(DISABLED_NetLobbyProcessClient, takesTheQuickMatchIntoTheHostsSessionAndLeavesTheResults) {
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
            side.press(menu::kPadA);
        } else if (side.isAt(uIdNetLobby00::StateMenu, 1)) {
            EXPECT_EQ(lobby.EachMenu, 0u);
            ++searches;
            side.press(menu::kPadA);
        } else if (side.isInMenuStep(2) && isEmpty && (lobby.mMessageB & kNothingFound)) {
            side.press(menu::kPadA);
        } else if (side.isInMenuStep(3) && !isEmpty) {
            if (!isListed) {
                EXPECT_EQ(lobby.mSearchData.FoundCnt, 1);
                EXPECT_EQ(lobby.mSearchData.mRecord[0].gameRule, 1) << "the checked record";
            }
            isListed = true;
            side.press(menu::kPadA);
        } else if (side.isInMenuStep(3)) {
            side.press(menu::kPadX);
        } else if (side.isInMenuStep(4) && lobby.getStep() == 5) {
            side.press(menu::kPadA);
        } else {
            side.frame();
        }
    }
    EXPECT_TRUE(isListed) << searches << " searches";
    ASSERT_TRUE(side.until([&] { return side.hasTwoMembers(); }, deadline)) << side.where() << peer.output();
    EXPECT_EQ(sNetRuleMediator::spInstance->mSessionRule.gameRule, 1);
    EXPECT_TRUE(side.until([&] { return side.isStarted(); }, deadline)) << side.where() << peer.output();
    side.expectMatchOfTwo(1);
    // The host's verdict ends the match here; the player leaves once the host shows its results too.
    ASSERT_NO_FATAL_FAILURE(side.playToResults(false, deadline));
    EXPECT_TRUE(side.chapterUntil([&] { return peer.hasLine(kResultLine); }, deadline)) << peer.output();
    side.leaveResults(deadline);
    const s32 code = peer.exitCode(deadline);
    EXPECT_EQ(code, 0) << peer.output();
    SetEnvironmentVariableA(kPortVariable, nullptr);
    if (testing::Test::HasFailure())
        std::printf("The host's output:\n%s\n", peer.output().c_str());
}

// The two machines run in copies of their own, so that the session they leave behind in the network layer
// is none of this program's other tests' business.
TEST(NetLobbyProcess, aClientsQuickMatchJoinsTheHostsSessionAndBothPlayToTheResultsAndLeave) {
    Peer client;
    ASSERT_TRUE(client.start(L"DISABLED_NetLobbyProcessClient"));
    // The client ends its host within its own limit; this one is longer.
    EXPECT_EQ(client.exitCode(milliseconds() + kLimitMs + 30000), 0) << client.output();
}
