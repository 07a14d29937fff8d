/*
 * Tests what the pump does over time and when members go: keep-alives, link timeouts, clock
 * synchronisation, leaving, the choice of a new host, closing and kicking. Each test forms a
 * session, sometimes writes a state or field directly to reach the situation quickly, and then
 * runs the simulated clock. A machine that leaves or falls silent is often stopped, so the others
 * must act on what it had already sent or on its silence. Results are read from the modules and
 * from the recorded join and leave calls.
 */
#include "NetMachines.h"

using namespace nettest;

namespace {

const Sent* lastOfKind(const NetMachine& machine, u8 kind) {
    // Goes from the newest datagram back, so the first match is the latest one. The result is null
    // if there is none.
    for (auto sent = machine.mSent.rbegin(); sent != machine.mSent.rend(); ++sent) {
        if (sent->kind() == kind)
            return &*sent;
    }
    return nullptr;
}

}  // namespace

TEST(vdNetPump, aConnectedPeerGetsAKeepAliveTenSecondsAfterTheLastDatagramSentToIt) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    net.run(1.0f);
    NetMachine& host = net[0];
    // Copied beforehand, because sending the keep-alive moves this time forward.
    const f32 lastSend = host.module().mPeer[1].mLastSendTime;
    host.mSent.clear();
    ASSERT_TRUE(net.runUntil([&] { return lastOfKind(host, vdNet::KindKeepAlive) != nullptr; }, 12.0f));
    // The two bounds allow one tick of delay: the keep-alive goes out in the first tick that finds
    // more than 10 seconds passed.
    EXPECT_GT(host.clock() - lastSend, 10.0f);
    EXPECT_LT(host.clock() - lastSend, 10.0f + 0.03f) << "checked once per tick";
    u32 others = 0;
    // Acknowledgements do not count as other traffic, since keep-alives are reliable messages and
    // have to be acknowledged.
    for (const Sent& sent : host.mSent)
        others += sent.kind() != vdNet::KindKeepAlive && sent.kind() != vdNet::KindAck;
    EXPECT_EQ(others, 0u) << "nothing else went out while idle";
    EXPECT_EQ(lastOfKind(host, vdNet::KindKeepAlive)->mBytes[2], vdNet::KindKeepAlive | vdNet::kTypeReliable);
}

TEST(vdNetPump, aStarClientWhoseHostFallsSilentIsDroppedAfterTwentySeconds) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    NetMachine& client = net[1];
    const f32 heard = client.module().mPeer[0].mLastReceiveTime;
    // The host stops without a word, so only the client's own timeout can end the session.
    net[0].mIsStopped = true;
    ASSERT_TRUE(net.runUntil([&] { return client.module().mState != vdNet::StateJoining; }, 25.0f));
    EXPECT_EQ(client.module().mState, vdNet::StateClosed);
    EXPECT_EQ(client.module().mError, vdNet::ErrorHostLeft);
    // The clock of the session's last tick.
    EXPECT_GT(client.clock() - heard, 20.0f);
    EXPECT_LT(client.clock() - heard, 20.0f + 0.03f);
    // The game is told of the loss as well, by a leave call for peer 0, the host.
    ASSERT_FALSE(client.mCalls.empty());
    EXPECT_FALSE(client.mCalls.back().mIsJoin);
    EXPECT_EQ(client.mCalls.back().mPeer, 0);
}

TEST(vdNetPump, aMeshPlayerTakesTheHostTheLeavingHostNamesWhenThatPeerIsConnected) {
    struct Case {
        bool isNamedConnected;
        s32 host;
    };
    // The host names peer 2 as its successor. If peer 2 is connected it becomes the host, and if
    // not the host index stays 0, although peer 0 is gone.
    const Case cases[] = {{true, 2}, {false, 0}};
    for (const Case& c : cases) {
        NetMachines net(4);
        ASSERT_TRUE(net.formSession(4, 3, 1));
        net.setState(vdNet::StatePlaying);
        vdNet::Module& player = net[1].module();
        if (!c.isNamedConnected)
            player.mPeer[2].mState = 0;
        // The first byte is the index of the peer that leaves, the second the host to follow it.
        const u8 leaving[vdNet::kPeerLeftSize] = {0, 2};
        net[0].with([&] { vdNet::queueControl(vdNet::current(), vdNet::KindPeerLeft, leaving, 2, false); });
        // Sends the queued message by hand, because the host is stopped next and will not get
        // another tick to do so.
        net[0].with([] { vdNet::flush(vdNet::current()); });
        net[0].mIsStopped = true;
        net.tick();
        // -1 marks a peer that was there and has gone, whereas 0 is an unused entry.
        EXPECT_EQ(player.mPeer[0].mState, -1) << c.isNamedConnected;
        EXPECT_EQ(player.mHostIndex, c.host) << c.isNamedConnected;
        EXPECT_EQ(player.mState, vdNet::StatePlaying);
    }
}

TEST(vdNetPump, clockSynchronisationWaitsTheAverageRoundTripOnTheHostAndHalfItOnClients) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    // Only the host's average is set. 0.2 makes the two waits, 1.2 and 1.1, differ by more than
    // the tolerance of 0.03.
    net[0].module().mAverageRoundTrip = 0.2f;
    net.setState(vdNet::StateSynchronising);
    f32 started[3] = {};
    f32 ready[3] = {};
    bool isStarted[3] = {};
    ASSERT_TRUE(net.runUntil(
        [&] {
            bool all = true;
            // Goes through all machines without stopping at the first unready one, as each has to
            // have its times noted in the tick they occur.
            for (u32 i = 0; i < 3; ++i) {
                const vdNet::Module& m = net[i].module();
                if (!isStarted[i] && m.mStep == 2) {
                    isStarted[i] = true;
                    started[i] = m.mSessionClock;
                }
                // A ready time of 0 means not yet noted, so only the first tick in the playing
                // state counts.
                if (m.mState == vdNet::StatePlaying && ready[i] == 0.0f)
                    ready[i] = m.mSessionClock;
                all = all && m.mState == vdNet::StatePlaying;
            }
            return all;
        },
        3.0f));
    // One second plus the full round trip on the host: 1 + 0.2. A client waits one second plus
    // half of it: 1 + 0.1.
    EXPECT_NEAR(ready[0] - started[0], 1.2f, 0.03f);
    for (u32 i = 1; i < 3; ++i) {
        EXPECT_NEAR(ready[i] - started[i], 1.1f, 0.03f) << i;
        EXPECT_NEAR(net[i].module().mSessionClock, net[0].module().mSessionClock, 0.05f)
            << "the host's clock";
    }
    // The ready values still have to travel after the last machine starts playing. Then each
    // machine must know all three, its own included.
    net.run(0.2f);
    for (u32 i = 0; i < 3; ++i) {
        for (s32 peer = 0; peer < 3; ++peer)
            EXPECT_EQ(net[i].with([peer] { return vdNet::getPeerReadyValue(peer); }), 1u)
                << i << " sees " << peer;
    }
}

TEST(vdNetPump, leavingAloneSendsNothingAndClosesAtOnce) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 0));
    NetMachine& host = net[0];
    net.setState(vdNet::StatePlaying);
    host.mSent.clear();
    host.with([] { vdNet::leave(); });
    // There is nobody to tell, so the state is closed as soon as the call returns, with no tick
    // needed.
    EXPECT_EQ(host.module().mState, vdNet::StateClosed);
    EXPECT_TRUE(host.mSent.empty());
    EXPECT_EQ(host.live().getSessionCount(), 0u);
}

TEST(vdNetPump, aMeshHostLeavingWhilePlayingHandsTheSessionToTheLowestConnectedIndex) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2, 1));
    net.setState(vdNet::StatePlaying);
    net[0].with([] { vdNet::leave(); });
    EXPECT_EQ(net[0].module().mState, vdNet::StateClosed);
    // The host takes no further part, so the two members must settle on its successor by
    // themselves.
    net[0].mIsStopped = true;
    net.run(0.1f);
    for (u32 i = 1; i < 3; ++i) {
        // Both must reach the same answer. Of the connected indices 1 and 2 the lower is chosen,
        // and the member count falls from 3 to 2.
        EXPECT_EQ(net[i].module().mHostIndex, 1) << i;
        EXPECT_EQ(net[i].module().mMemberCount, 2) << i;
        EXPECT_EQ(net[i].module().mState, vdNet::StatePlaying) << i;
        ASSERT_FALSE(net[i].mCalls.empty());
        EXPECT_EQ(net[i].mCalls.back().mPeer, 0);
        // The leave call already names the new host, so the game learns of both changes together.
        EXPECT_EQ(net[i].mCalls.back().mHost, 1);
    }
    // The new host's game messages reach the other member directly.
    const u8 payload[4] = {1, 2, 3, 4};
    net[1].with([&] { vdNet::sendReliable(payload, 4); });
    net.run(0.2f);
    EXPECT_EQ(net[2].mReceived.size(), 1u);
}

TEST(vdNetPump, aHostClosingEndsTheSessionForEveryClient) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    net[0].with([] { vdNet::closeSession(); });
    EXPECT_EQ(net[0].module().mState, vdNet::StateClosed);
    // Stopped right after the close, so the clients can only know of it from what the call itself
    // sent.
    net[0].mIsStopped = true;
    net.run(0.1f);
    for (u32 i = 1; i < 3; ++i) {
        EXPECT_EQ(net[i].module().mState, vdNet::StateClosed) << i;
        EXPECT_EQ(net[i].module().mError, vdNet::ErrorHostLeft) << i;
    }
}

TEST(vdNetPump, aHostWithAKeptErrorStillTellsItsClientsItCloses) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    // A send the socket would not take at once leaves error 1 without failing the session.
    vdNet::setError(net[0].module(), vdNet::ErrorSend);
    // The kept error must not be taken for a failed session, or the closing message would be held
    // back.
    net[0].with([] { vdNet::closeSession(); });
    net[0].mIsStopped = true;
    net.run(0.1f);
    EXPECT_EQ(net[1].module().mState, vdNet::StateClosed) << "at once, not after the link timeout";
    EXPECT_EQ(net[1].module().mError, vdNet::ErrorHostLeft);
}

TEST(vdNetPump, aKickedPeerLeavesWithErrorThreeAndTheOthersLetItGo) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    net[0].with([] { vdNet::kickPeer(2); });
    // Time for the kick to reach peer 2 and for the remaining client to hear that it has gone.
    net.run(0.3f);
    EXPECT_EQ(net[2].module().mState, vdNet::StateClosed);
    EXPECT_EQ(net[2].module().mError, vdNet::ErrorAnnouncedGone);
    // The other client lets the kicked peer go as well, so both remaining machines count 3 - 1 = 2
    // members.
    EXPECT_EQ(net[1].module().mPeer[2].mState, -1);
    EXPECT_EQ(net[0].module().mMemberCount, 2);
    EXPECT_EQ(net[1].module().mMemberCount, 2);
}
