/*
 * Covers the life of the network module: start, configuration, errors, reset and shutdown, and
 * above all what remains of a session afterwards. The tests call the public functions through
 * `with`, then compare the module's fields with what the simulated live layer reports, since both
 * must agree that a session, key or address is gone. The later tests share helpers that run a
 * search to its end, restart a machine and check that no trace of a session is left. Search, join
 * and query are all polled: a call answers 0 while the work goes on and another value once it has
 * ended.
 */
#include "NetMachines.h"

#include <algorithm>
#include <cstring>

using namespace nettest;

TEST(vdNetModule, initStartsTheNetworkAndShutdownStopsIt) {
    NetMachine machine(0x2000);
    machine.start();
    vdNet::Module& m = machine.module();
    EXPECT_EQ(m.mState, vdNet::StateIdle);
    // -1 stands for having no index and no session, as 0 is a valid index, that of the host.
    EXPECT_EQ(m.mMyIndex, -1);
    EXPECT_EQ(m.mUsedSlots, -1);
    EXPECT_TRUE(machine.live().isStarted());
    EXPECT_EQ(machine.live().getSystemLinkPort(), 3074);
    EXPECT_TRUE(machine.live().isLocatorStarted());
    EXPECT_STREQ(machine.live().getLocatorName(), "LocatorV1.48560001.RTP.*");
    FwLiveAddress address;
    EXPECT_EQ(machine.live().getTitleAddress(address), u32(kFwLiveAddressKnown));
    // Socket A carries the protocol on port 1000, socket B voice on 1001: the ports are taken.
    ASSERT_GE(m.mSocketA, 0);
    ASSERT_GE(m.mSocketB, 0);
    const s32 probe = machine.live().socketCreate(2, 2, 17);
    ASSERT_GE(probe, 0);
    // One probe serves for both ports, because a bind that fails leaves the socket unbound. The
    // port is given in network byte order, hence the swap.
    for (const u16 port : {vdNet::kGamePort, vdNet::kVoicePort}) {
        EXPECT_EQ(machine.live().socketBind(probe, {2, FwLiveNet::swap16(port), 0}), kFwLiveSocketError);
        EXPECT_EQ(machine.live().lastError(), kFwLiveErrAddressInUse) << port;
    }
    machine.live().socketClose(probe);

    machine.with([] { vdNet::shutdown(); });
    // The module can still be read after the shutdown, which leaves it in place and only turns its
    // state to off.
    EXPECT_EQ(m.mState, vdNet::StateOff);
    EXPECT_FALSE(machine.live().isStarted());
    EXPECT_EQ(machine.pump(), 0) << "the pump does nothing while off";
}

TEST(vdNetModule, setNetModeKeepsOnlyTheThreeModes) {
    NetMachine machine(0x2000);
    machine.start();
    struct Case {
        u8 mode;
        s32 answer;
        u8 kept;
    };
    // Modes 0 to 2 answer 0, and a larger one answers by how much it exceeds 2: 3 gives 1 and 255
    // gives 253. The order counts: mode 0 comes just before the two refused ones, so a stored 0
    // shows that neither of them was kept.
    const Case cases[] = {{1, 0, 1}, {2, 0, 2}, {0, 0, 0}, {3, 1, 0}, {255, 253, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(machine.with([&] { return vdNet::setNetMode(c.mode); }), c.answer) << int(c.mode);
        EXPECT_EQ(machine.module().mNetMode, c.kept) << int(c.mode);
    }
}

TEST(vdNetModule, configurationIsStoredAsAsked) {
    NetMachine machine(0x2000);
    machine.start();
    vdNet::Module& m = machine.module();
    machine.with([] { vdNet::setPrivateSlots(20); });
    // The wish is capped at 16, so 20 becomes 16 while the 4 below is stored unchanged.
    EXPECT_EQ(m.mPrivateSlotsWanted, 16u);
    machine.with([] { vdNet::setPrivateSlots(4); });
    EXPECT_EQ(m.mPrivateSlotsWanted, 4u);
    machine.with([] { vdNet::setLiveMode(1); });
    // The voice interval follows the live mode, 200 in mode 1 and 100 in mode 0, and is set by the
    // same call.
    EXPECT_EQ(m.mVoiceInterval, 200u);
    machine.with([] { vdNet::setLiveMode(0); });
    EXPECT_EQ(m.mVoiceInterval, 100u);
    // The match type sets the user's game-type context: 1 for a player match.
    u32 context = 9;
    machine.with([] { vdNet::setMatchType(0); });
    // The context starts as 9, which is neither expected value, so a read that wrote nothing would
    // show. Match type and context run opposite ways: type 0 gives context 1, and type 1 gives
    // context 0.
    ASSERT_TRUE(machine.live().getContext(0, 0x800A, context));
    EXPECT_EQ(context, 1u);
    machine.with([] { vdNet::setMatchType(1); });
    ASSERT_TRUE(machine.live().getContext(0, 0x800A, context));
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(machine.with([] { return vdNet::getMatchType(); }), 1);
    // A new start is one of system link, with its voice interval.
    machine.with([] {
        // Mode 1 is set right before the shutdown so that the next start has something to undo.
        vdNet::setLiveMode(1);
        vdNet::shutdown();
    });
    machine.start();
    EXPECT_EQ(m.mLiveMode, 0);
    EXPECT_EQ(m.mVoiceInterval, 100u);
}

TEST(vdNetModule, theFirstErrorIsKept) {
    NetMachines net(2);
    // A join whose request never arrives fails with error 14; the link going down later does not replace it.
    net[1].mLose = [](const Sent& sent) { return sent.kind() == vdNet::KindJoinRequest; };
    net.tick();
    ASSERT_TRUE(net[0].with([] {
        u8 id[8];
        return vdNet::createSession(id, 4, nullptr, 0) == 0;
    }));
    net.tick();
    ASSERT_EQ(net.startJoin(1), 0);
    // Losing the join request leaves the client waiting until its own limit runs out, which must
    // happen within the 6 seconds allowed here.
    ASSERT_TRUE(net.runUntil([&] { return net[1].module().mError != 0; }, 6.0f));
    EXPECT_EQ(net[1].module().mError, vdNet::ErrorNoAnswer);
    net[1].live().setLink(0);
    // The lost link fails the module and the pump answers -1, but the error code is already taken
    // and stays.
    EXPECT_EQ(net[1].pump(), -1);
    EXPECT_EQ(net[1].module().mState, vdNet::StateFailed);
    EXPECT_EQ(net[1].with([] { return vdNet::getErrorCode(); }), vdNet::ErrorNoAnswer);
    // The link coming back does not revive the module. The failed state alone makes the pump
    // answer -1.
    net[1].live().setLink(1);
    EXPECT_EQ(net[1].pump(), -1) << "a tick that begins failed reports it";
}

TEST(vdNetModule, enterIdleListensOnlyFromIdleAndClosed) {
    NetMachine machine(0x2000);
    machine.start();
    struct Case {
        s32 from;
        s32 to;
    };
    // Idle and closed turn to listening, while a playing, hosting or failed module keeps its
    // state, so the call cannot break off a running session.
    const Case cases[] = {{vdNet::StateIdle, vdNet::StateListening},
                          {vdNet::StateClosed, vdNet::StateListening},
                          {vdNet::StatePlaying, vdNet::StatePlaying},
                          {vdNet::StateFailed, vdNet::StateFailed},
                          {vdNet::StateHosting, vdNet::StateHosting}};
    for (const Case& c : cases) {
        // The state is written directly, which lets one machine go through the cases without
        // forming sessions.
        vdNet::setState(machine.module(), c.from);
        machine.with([] { vdNet::enterIdle(); });
        EXPECT_EQ(machine.module().mState, c.to) << c.from;
    }
}

TEST(vdNetModule, resetWhilePlayingLeavesTheLiveSessionAndEveryPeer) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    net.setState(vdNet::StatePlaying);
    NetMachine& client = net[1];
    vdNet::Module& m = client.module();
    ASSERT_EQ(m.mMemberCount, 3);
    ASSERT_EQ(client.live().getSessionCount(), 1u);
    // Copied before the reset, which clears the peer table. Without it the address could not be
    // looked up in the live layer afterwards.
    const u32 hostAddress = m.mLivePeer[0].mInAddress;
    // Set by hand so that the reset has an error to clear. The check for 0 would prove nothing
    // otherwise.
    m.mError = vdNet::ErrorSend;
    client.with([] { vdNet::reset(); });
    EXPECT_EQ(m.mState, vdNet::StateIdle);
    EXPECT_EQ(m.mError, 0);
    EXPECT_EQ(client.live().getSessionCount(), 0u);
    EXPECT_EQ(client.live().getConnectStatus(hostAddress), u32(kFwLiveConnectLost))
        << "the host's address released";
    EXPECT_EQ(m.mMyIndex, -1);
    EXPECT_EQ(m.mMemberCount, 0);
    EXPECT_EQ(m.mUsedSlots, -1);
    for (u32 i = 0; i < vdNet::kPeerMax; ++i) {
        EXPECT_EQ(m.mPeer[i].mState, 0) << i;
        // The counts are those of messages queued for the peer. Their sum is 0 only when both
        // queues are empty.
        EXPECT_EQ(m.mPeer[i].mReliableCount + m.mPeer[i].mUnreliableCount, 0u) << i;
        EXPECT_EQ(m.mLivePeer[i].mUserId, 0u) << i;
    }
    const u8 zero[8] = {};
    EXPECT_EQ(std::memcmp(m.mSessionId, zero, 8), 0);
}

namespace {

// Carries the finding from the handler to the test, as the handler is a plain function and cannot
// capture anything.
bool sWasHeld = false;

void peekSemaphore(s32) {
    ZeSemaphore semaphore;
    // A wait with no time allowed fails at once if the semaphore is taken, and that failure is the
    // sign of it being held. If the semaphore cannot be opened, the result is false too, so the
    // test cannot pass by a missing semaphore.
    sWasHeld = semaphore.open(vdNet::semaphoreName()) && !semaphore.wait(0);
}

}  // namespace

TEST(vdNetModule, theSemaphoreIsHeldWhileAHandlerRunsAndFreeBetweenTicks) {
    NetMachines net(2);
    // Set before the session is formed, since the client's join is what triggers the handler.
    net[0].with([] { vdNet::setPeerJoinedHandler(peekSemaphore); });
    ASSERT_TRUE(net.formSession(2, 1));
    EXPECT_TRUE(sWasHeld) << "the peer-joined handler runs inside the pump";
    ZeSemaphore semaphore;
    ASSERT_TRUE(semaphore.open(vdNet::semaphoreName()));
    ASSERT_TRUE(semaphore.wait(5000)) << "never held across ticks";
    // The successful wait took the semaphore, so it is given back before the machines go on or are
    // torn down.
    semaphore.release();
}

namespace {

const u8 kNoSession[8] = {};

// One step of a search: the first call starts it and later ones poll it, answering 1 at the end.
// The records are reset to full size each time to give the search room for the largest result, so
// the caller must cut them down to the count.
s32 searchOnce(NetMachine& machine, std::vector<vdNet::SearchRecord>& records, u32& count) {
    records.assign(vdNet::kSearchResultMax, vdNet::SearchRecord{});
    return machine.with([&] { return vdNet::search(records.data(), u32(records.size()), count); });
}

/// Machine `i`'s search of `seconds` listening, run to its end; its records.
std::vector<vdNet::SearchRecord> searchHosts(NetMachines& net, u32 i, f32 seconds) {
    // The listening time has to be set before the first call, which starts the search.
    net[i].with([seconds] { vdNet::setSearchTimeout(seconds); });
    std::vector<vdNet::SearchRecord> records;
    u32 count = 0;
    EXPECT_EQ(searchOnce(net[i], records, count), 0);
    // The 2 seconds on top leave time for the search to finish after its listening has ended.
    net.runUntil([&] { return searchOnce(net[i], records, count) == 1; }, seconds + 2.0f);
    // Entries past the count are only blank room, and without this cut the callers' size checks
    // would see the maximum.
    records.resize(count);
    return records;
}

/// Shuts the machine down and starts it again on its port, where the others' discovery lists name it.
void restart(NetMachine& machine) {
    // The port goes into the configuration before the new start, so the machine comes back where
    // the others look for it.
    machine.live().config().mPort = machine.port();
    machine.with([] { vdNet::shutdown(); });
    machine.start();
}

/// Nothing of a session is left: no members, no peers, no session id, nothing to receive.
void expectNoSession(NetMachine& machine) {
    // Looks at the fields as well as the public getters, because a getter could answer "no
    // session" while old data is still stored behind it.
    vdNet::Module& m = machine.module();
    EXPECT_EQ(m.mState, vdNet::StateIdle);
    EXPECT_EQ(m.mError, vdNet::ErrorNone);
    EXPECT_EQ(machine.with([] { return vdNet::getMyIndex(); }), -1);
    EXPECT_EQ(machine.with([] { return vdNet::getMemberCount(); }), 0u);
    EXPECT_EQ(machine.with([] { return vdNet::getUsedSlots(); }), -1);
    EXPECT_EQ(std::memcmp(m.mSessionId, kNoSession, 8), 0);
    for (s32 i = 0; i < s32(vdNet::kPeerMax); ++i) {
        EXPECT_FALSE(machine.with([i] { return vdNet::isPeerConnected(i); })) << i;
        EXPECT_EQ(m.mPeer[i].mReliableCount + m.mPeer[i].mUnreliableCount, 0u) << i;
        EXPECT_EQ(m.mLivePeer[i].mUserId, 0u) << i;
    }
    u8 buffer[vdNet::kDatagramMax];
    // A receive answers the size of the next message, and 0 when none waits. A message left in the
    // queue would be handed to the next session.
    EXPECT_EQ(machine.with([&] { return vdNet::receive(buffer); }), 0u) << "no message of the old session";
    EXPECT_EQ(machine.live().getSessionCount(), 0u);
}

}  // namespace

TEST(vdNetModule, aMemberShutDownLeavesItsSessionAndStartsAgainWithNothingOfIt) {
    NetMachines net(2);
    NetMachine& host = net[0];
    NetMachine& client = net[1];
    ASSERT_EQ(host.with([] {
        u8 id[8];
        return vdNet::createSession(id, 4, nullptr, 0);
    }),
              0);
    net.tick();
    // The client found the session by a search and joined it by its id.
    const auto records = searchHosts(net, 1, 0.3f);
    // Only one machine hosts, so the search must find exactly one session. The records are kept,
    // because the test uses them again after the restart.
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(client.with([&] { return vdNet::joinSession(records[0].mSessionId, 0); }), 0);
    s32 joined = 0;
    net.runUntil([&] { return (joined = net.pollJoin(1)) != 0; }, 3.0f);
    ASSERT_EQ(joined, 1);
    net.run(0.5f);
    ASSERT_EQ(host.module().mMemberCount, 2);
    // Game messages wait unread on the client.
    client.mIsStopped = true;
    const u8 payload[] = {1, 2, 3, 4};
    ASSERT_GT(host.with([&] { return vdNet::sendReliable(payload, sizeof(payload)); }), 0);
    net.tick();
    // The client is stopped, so the net no longer advances its clock or pumps it. Doing both by
    // hand takes the message in and leaves it unread in the module's queue.
    client.mNow += kTickMs;
    client.with([] { return vdNet::pump(); });
    // Makes sure something is waiting. Without it the later check that nothing can be received
    // would pass for the wrong reason.
    ASSERT_GT(client.module().mGameCount, 0u);
    client.mIsStopped = false;
    // Drops the call recorded for the join, so that the leave is the only one counted below.
    host.mCalls.clear();

    restart(client);
    expectNoSession(client);
    // A join by id needs the session among the results of a search, and the restart has dropped
    // those, even though the test still holds a copy of the record.
    EXPECT_EQ(client.with([&] { return vdNet::joinSession(records[0].mSessionId, 0); }), -1)
        << "the old search's results are gone";
    std::vector<u8> data(8);
    EXPECT_EQ(client.with([&] { return vdNet::querySessionData(records[0].mSessionId, data.data(), 8); }),
              -1);
    // The refused join and query change nothing, and the module stays idle and ready for use.
    EXPECT_EQ(client.module().mState, vdNet::StateIdle);
    // The host hears of the leave at once, not after the link timeout.
    net.run(0.2f);
    // 0.2 seconds are far below the link timeout, so only an announced leave can have lowered the
    // count from 2 to 1.
    EXPECT_EQ(host.module().mMemberCount, 1);
    EXPECT_FALSE(host.with([] { return vdNet::isPeerConnected(1); }));
    ASSERT_EQ(host.mCalls.size(), 1u);
    EXPECT_FALSE(host.mCalls[0].mIsJoin);
    EXPECT_EQ(host.mCalls[0].mPeer, 1);

    // A fresh join of the same session works.
    ASSERT_EQ(net.startJoin(1), 0);
    net.runUntil([&] { return (joined = net.pollJoin(1)) != 0; }, 3.0f);
    EXPECT_EQ(joined, 1);
    net.run(0.5f);
    EXPECT_EQ(client.module().mMemberCount, 2);
    EXPECT_EQ(host.module().mMemberCount, 2);
    EXPECT_TRUE(client.with([] { return vdNet::isPeerConnected(0); }));
}

TEST(vdNetModule, aHostShutDownClosesItsSessionAndHostsAFreshOneAtOnce) {
    struct Case {
        const char* name;
        s32 serverMode;
    };
    // Both modes run the same steps. Server mode adds an advertisement, which has to vanish with
    // the session and be possible again right after.
    const Case cases[] = {{"system link", 0}, {"server mode", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMachines net(2);
        NetMachine& host = net[0];
        NetMachine& client = net[1];
        host.with([&] { vdNet::setServerMode(c.serverMode); });
        ASSERT_TRUE(net.formSession(4, 1));
        ASSERT_EQ(client.module().mMemberCount, 2);
        // The session is advertised in server mode only, so the same comparison serves for both
        // cases.
        ASSERT_EQ(host.live().getAdvertisement().mIsAdvertised, c.serverMode != 0);

        restart(host);
        expectNoSession(host);
        EXPECT_FALSE(host.live().getAdvertisement().mIsAdvertised);
        // A single tick is enough for the client to hear of the end, since the shutdown itself
        // announced it.
        net.tick();
        EXPECT_EQ(client.module().mState, vdNet::StateClosed) << "the host closed the session";
        EXPECT_EQ(client.module().mError, vdNet::ErrorHostLeft);

        // Hosting again needs no tick between, also when advertising.
        host.with([&] { vdNet::setServerMode(c.serverMode); });
        // The client still stands in the closed state with an error. The reset takes it back to
        // idle and clears the error before it joins again.
        client.with([] { vdNet::reset(); });
        ASSERT_TRUE(net.formSession(4, 1));
        EXPECT_EQ(host.module().mMemberCount, 2);
        EXPECT_EQ(client.module().mMemberCount, 2);
        EXPECT_EQ(host.live().getAdvertisement().mIsAdvertised, c.serverMode != 0);
    }
}

TEST(vdNetModule, aShutDownDuringASessionDataQueryKeepsNoneOfItsKey) {
    NetMachines net(2);
    const std::vector<u8> data = {5, 6, 7, 8};
    ASSERT_EQ(net[0].with([&] {
        u8 id[8];
        return vdNet::createSession(id, 4, data.data(), u32(data.size()));
    }),
              0);
    net.tick();
    NetMachine& searcher = net[1];
    // Set before the query starts. No tick runs between the query and the restart, so the query is
    // surely still open when the machine shuts down.
    searcher.with([] { vdNet::setQueryTimeout(1.0f); });
    auto records = searchHosts(net, 1, 0.3f);
    ASSERT_EQ(records.size(), 1u);
    std::vector<u8> buffer(data.size());
    ASSERT_EQ(searcher.with([&] { return vdNet::querySessionData(records[0].mSessionId, buffer.data(), 4); }),
              0);
    // The query has registered the host's key, which is the very thing the shutdown has to let go
    // of.
    ASSERT_TRUE(searcher.module().mIsQueryKeyRegistered);

    restart(searcher);
    expectNoSession(searcher);
    EXPECT_FALSE(searcher.module().mIsQueryKeyRegistered);
    EXPECT_EQ(searcher.module().mQueryAddress, vdNet::kNoAddress);
    // The found sessions go too, which is why the test searches again before its second query.
    EXPECT_EQ(searcher.module().mResultCount, 0u);

    // A fresh search and query find the session and its data.
    records = searchHosts(net, 1, 0.3f);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(searcher.with([&] { return vdNet::querySessionData(records[0].mSessionId, buffer.data(), 4); }),
              0);
    s32 answer = 0;
    net.runUntil(
        [&] {
            // The same call both starts and polls a query. It answers 0 while waiting, which keeps
            // the loop going, and 1 once the data is in the buffer.
            return (answer = searcher.with([&] {
                       return vdNet::querySessionData(records[0].mSessionId, buffer.data(), 4);
                   })) != 0;
        },
        2.0f);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(buffer, data);
}

TEST(vdNetModule, resetAndClearSessionLetGoOfASessionDataQuerysKey) {
    // Both functions work on the current module and take no arguments, so they can be handed to
    // `with` as they are and share one test body.
    const struct {
        const char* name;
        void (*end)();
    } cases[] = {{"reset", vdNet::reset}, {"clearSession", vdNet::clearSession}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetMachines net(2);
        ASSERT_EQ(net[0].with([] {
            u8 id[8];
            return vdNet::createSession(id, 4, "data", 4);
        }),
                  0);
        net.tick();
        NetMachine& searcher = net[1];
        searcher.with([] { vdNet::setQueryTimeout(1.0f); });
        const auto records = searchHosts(net, 1, 0.3f);
        ASSERT_EQ(records.size(), 1u);
        u8 buffer[4];
        ASSERT_EQ(searcher.with([&] { return vdNet::querySessionData(records[0].mSessionId, buffer, 4); }),
                  0);
        // The key id is copied out first, so the live layer can be asked about this key whatever
        // the ending does to the module's field.
        const FwLiveKeyId key = searcher.module().mQueryKeyId;
        ASSERT_TRUE(searcher.live().isKeyRegistered(key));
        searcher.with(c.end);
        EXPECT_FALSE(searcher.module().mIsQueryKeyRegistered);
        EXPECT_EQ(searcher.module().mQueryAddress, vdNet::kNoAddress);
        // Asks the live layer itself, since a cleared flag in the module would not prove that the
        // key was released.
        EXPECT_FALSE(searcher.live().isKeyRegistered(key));
    }
}

TEST(vdNetModule, aShutDownAnnouncesTheLeaveOnlyFromAWorkingSession) {
    struct Case {
        s32 state;
        bool isAnnounced;
    };
    // A member that is playing or between matches tells the others it goes. After a failure or a
    // close there is no working session left, so nothing is sent.
    const Case cases[] = {{vdNet::StatePlaying, true},
                          {vdNet::StateBetweenMatches, true},
                          {vdNet::StateFailed, false},
                          {vdNet::StateClosed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        NetMachines net(2);
        ASSERT_TRUE(net.formSession(2, 1));
        NetMachine& client = net[1];
        vdNet::setState(client.module(), c.state);
        // Cleared after the session has formed, so that only datagrams of the restart are searched
        // for the leave.
        client.mSent.clear();
        restart(client);
        const bool announced = std::any_of(client.mSent.begin(), client.mSent.end(), [](const Sent& sent) {
            return sent.kind() == vdNet::KindPeerLeft;
        });
        EXPECT_EQ(announced, c.isAnnounced);
        // Holds in all four cases: whether the leave is announced or not, the local clean-up is
        // the same.
        expectNoSession(client);
    }
}
