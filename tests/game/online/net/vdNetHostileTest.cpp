/*
 * Feeds hand-made datagrams to machine 1, a client in a star session of three, and checks which
 * bytes reach its game and control queues. `Hostile` forms the session and stops the pumping, so
 * that its `take` is all that moves the queues, and a test can name any peer's address as the
 * source. The last two tests keep the machines running instead and send their forgeries through
 * the host, to cover what the host relays.
 */
#include "NetMachines.h"

#include <cstring>

using namespace nettest;

// Datagrams made by hand, taken by a machine as its receive tick takes them (after the LIVE layer's own
// check): what must be dropped is dropped, and nothing is read or written outside the buffers.

namespace {

/// A star session of three machines, playing; machine 0 hosts, machine 1 takes the datagrams.
struct Hostile {
    // The session must be formed before the pumping stops, since joining needs ticks. EXPECT is
    // used because gtest's ASSERT macros return from the function and do not compile in a
    // constructor.
    Hostile() : net(3) {
        EXPECT_TRUE(net.formSession(3, 2));
        net.setState(vdNet::StatePlaying);
        for (u32 i = 0; i < 3; ++i)
            net[i].mIsStopped = true;
    }
    vdNet::Module& target() { return net[1].module(); }
    // The address under which machine 1 itself knows the peer, so a datagram can claim to come
    // from there without a socket.
    u32 address(u32 peer) { return target().mLivePeer[peer].mInAddress; }
    /// Takes a datagram from `from`'s address and sorts it; the bytes that reached the queues.
    u32 take(const std::vector<u8>& bytes, u32 from) {
        // The result counts whole messages with their 24-byte headers, over both queues, so even a
        // message without payload gives 24 and not 0. Bytes that stay behind in the receive buffer
        // are not part of it.
        vdNet::Module& m = target();
        const u32 before = m.mGameCount + m.mControlCount;
        net[1].with([&] {
            vdNet::takeDatagram(m, bytes.data(), u32(bytes.size()), from, vdNet::kGamePort);
            vdNet::walkReceived(m);
        });
        return m.mGameCount + m.mControlCount - before;
    }
    // Leaves the receive buffer alone; a message waiting there is sorted by the next
    // `walkReceived`.
    void clearQueues() { target().mGameCount = target().mControlCount = 0; }

    NetMachines net;
};

std::vector<u8> payloadOf(u32 size, u8 fill = 0) { return std::vector<u8>(size, fill); }

}  // namespace

TEST(vdNetHostile, aDatagramCutAnywhereDeliversOnlyItsWholeMessagesOrNothing) {
    Hostile h;
    const auto first = message(vdNet::KindGameData, 0, {1, 2, 3, 4, 5});
    const auto second = message(vdNet::KindPeerFlag, 0, payloadOf(vdNet::kPeerFlagSize));
    const auto whole = datagram({first, second});
    // The first message is 24 + 5 = 29 bytes. A cut at 29 leaves one whole message and it is
    // taken, but a cut at 30 leaves one byte of a second header and the whole datagram is dropped,
    // the good first message included. The last round is the uncut datagram.
    for (u32 cut = 0; cut <= whole.size(); ++cut) {
        h.clearQueues();
        const std::vector<u8> part(whole.begin(), whole.begin() + cut);
        const u32 taken = h.take(part, h.address(0));
        const u32 expected = cut == whole.size()   ? u32(whole.size())
                             : cut == first.size() ? u32(first.size())
                                                   : 0;
        EXPECT_EQ(taken, expected) << "cut at " << cut;
        // A cut datagram must leave no remainder, or its bytes would stand before the next
        // datagram and be read as the start of a message.
        EXPECT_EQ(h.target().mReceiveCount, 0u) << "cut at " << cut;
    }
}

TEST(vdNetHostile, aLengthPastTheDataDropsThatDatagramAloneAndWhatTheReceiveBufferHeldStays) {
    Hostile h;
    vdNet::Module& m = h.target();
    // Fill the game queue so that the next game message waits in the receive buffer.
    m.mGameCount = vdNet::kGameQueueSize - 10;
    // 24 + 40 = 64 bytes against the 10 still free in the game queue.
    const auto waiting = datagram({message(vdNet::KindGameData, 0, payloadOf(40, 1))});
    h.take(waiting, h.address(0));
    ASSERT_EQ(m.mReceiveCount, waiting.size()) << "it waits for room";
    auto bad = datagram({message(vdNet::KindGameData, 0, payloadOf(8))});
    // Bytes 0 and 1 hold the payload length, high byte first, so this turns 8 into 9 while the
    // datagram keeps its 24 + 8 = 32 bytes.
    bad[1] = 9;  // one byte more than the datagram holds
    h.take(bad, h.address(0));
    EXPECT_EQ(m.mReceiveCount, waiting.size());
    // Room alone is enough: the waiting 64 bytes are sorted without another datagram coming in.
    m.mGameCount = 0;
    h.net[1].with([&] { vdNet::walkReceived(m); });
    EXPECT_EQ(m.mGameCount, waiting.size()) << "and arrives once there is room";
}

TEST(vdNetHostile, messagesThatBreakTheSenderAndSizeRulesAreDropped) {
    struct Case {
        const char* name;
        u8 type;
        u8 sender;
        u32 payload;
        u32 from;  // peer whose address it comes from
        // Whether bytes reach a queue, not whether the message has any effect there; an unknown
        // kind is queued too.
        bool isTaken;
    };
    // In a star session the host relays, so a client expects other clients' messages from the
    // host's address: sender 2 is taken from peer 0 and dropped from peer 2's own address. A join
    // request may come without an index and from elsewhere, because a joiner has no index yet. The
    // short cases for the fixed-size kinds are one byte below the size, to hit the limit itself.
    const Case cases[] = {
        {"game data from the host", vdNet::KindGameData, 0, 10, 0, true},
        {"relayed game data of another client", vdNet::KindGameData, 2, 10, 0, true},
        {"game data from a machine that is not the host", vdNet::KindGameData, 2, 10, 2, false},
        {"game data without an index", vdNet::KindGameData, vdNet::kNoIndex, 10, 0, false},
        {"a sender index past 16", vdNet::KindGameData, 20, 10, 0, false},
        {"a join request without an index", vdNet::KindJoinRequest, vdNet::kNoIndex, vdNet::kJoinRequestSize,
         0, true},
        {"a join request from elsewhere, for a client's own session", vdNet::KindJoinRequest, vdNet::kNoIndex,
         vdNet::kJoinRequestSize, 2, true},
        {"a ready value without an index", vdNet::KindReady, vdNet::kNoIndex, vdNet::kReadySize, 0, false},
        {"game data in the client's own name", vdNet::KindGameData, 1, 10, 0, false},
        {"a short join request", vdNet::KindJoinRequest, vdNet::kNoIndex, vdNet::kJoinRequestSize - 1, 0,
         false},
        {"a short acknowledgement", vdNet::KindAck, 0, vdNet::kAckSize - 1, 0, false},
        {"a short member info", vdNet::KindMemberInfo, 0, vdNet::kMemberInfoSize - 1, 0, false},
        {"a short clock sync", vdNet::KindClockSync, 0, vdNet::kClockSyncSize - 1, 0, false},
        {"a short peer left", vdNet::KindPeerLeft, 0, 1, 0, false},
        {"a short session data reply", vdNet::KindSessionDataReply, vdNet::kNoIndex, 15, 0, false},
        {"an unknown kind", 0x3F, 0, 3, 0, true},
        {"a keep-alive", vdNet::KindKeepAlive, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        // A fresh session for each case, so that a message that was taken cannot change how the
        // next one is judged.
        Hostile h;
        const u32 taken =
            h.take(datagram({message(c.type, c.sender, payloadOf(c.payload))}), h.address(c.from));
        EXPECT_EQ(taken != 0, c.isTaken) << c.name;
    }
}

TEST(vdNetHostile, aJoinAcceptOrMemberInfoWithAnIndexModeOrCountOutOfRangeIsDropped) {
    struct Case {
        const char* name;
        u8 kind;
        u32 at;  // payload offset of the byte set
        u8 value;
        bool isTaken;
    };
    // The indexes run from 0, so the first value refused equals the maximum: 3 for member info in
    // this session of three, and 4 for an accept that carries a maximum of 4. Slot counts may
    // reach 16, so there 17 is the first refused.
    const Case cases[] = {
        {"member info about peer 2", vdNet::KindMemberInfo, 4, 2, true},
        {"member info about peer 16", vdNet::KindMemberInfo, 4, 16, false},
        {"member info about a peer past the maximum", vdNet::KindMemberInfo, 4, 3, false},
        {"join accept giving index 2", vdNet::KindJoinAccept, 16, 2, true},
        {"join accept giving index 16", vdNet::KindJoinAccept, 16, 16, false},
        {"join accept giving an index past its maximum", vdNet::KindJoinAccept, 16, 4, false},
        {"join accept with 17 used slots", vdNet::KindJoinAccept, 17, 17, false},
        {"join accept with a maximum of 17", vdNet::KindJoinAccept, 18, 17, false},
        {"join accept with no used slot for the index it gives", vdNet::KindJoinAccept, 17, 0, false},
        {"join accept in network mode 2", vdNet::KindJoinAccept, 19, 2, true},
        {"join accept in network mode 3", vdNet::KindJoinAccept, 19, 3, false},
        {"join accept with 16 public slots", vdNet::KindJoinAccept, 21, 16, true},
        {"join accept with 17 public slots", vdNet::KindJoinAccept, 21, 17, false},
        {"join accept with 17 private slots", vdNet::KindJoinAccept, 20, 17, false},
    };
    for (const Case& c : cases) {
        Hostile h;
        std::vector<u8> payload =
            payloadOf(c.kind == vdNet::KindJoinAccept ? vdNet::kJoinAcceptSize : vdNet::kMemberInfoSize);
        // An accept of zeros would be refused for its slot counts. With 3 used slots of 4 the rest
        // is valid, and the verdict depends on the tested byte alone.
        if (c.kind == vdNet::KindJoinAccept) {
            payload[17] = 3;
            payload[18] = 4;
        }
        // Has to come after the defaults, since some cases replace byte 17 or 18 itself.
        payload[c.at] = c.value;
        const u32 taken = h.take(datagram({message(c.kind, 0, payload)}), h.address(0));
        EXPECT_EQ(taken != 0, c.isTaken) << c.name;
    }
}

TEST(vdNetHostile, aReliableDatagramIsAcknowledgedOnlyFromItsPeer) {
    struct Case {
        const char* name;
        u8 sender;
        u32 from;
        bool isAcknowledged;
    };
    const Case cases[] = {
        {"from the host", 0, 0, true},
        {"from another machine", 0, 2, false},
        {"without an index", vdNet::kNoIndex, 0, false},
    };
    for (const Case& c : cases) {
        Hostile h;
        NetMachine& target = h.net[1];
        // Removes the acknowledgements sent while the session formed. The machines are stopped, so
        // those counted below can only come from `take`.
        target.mSent.clear();
        const u32 expected = h.target().mPeer[0].mReceiveSequence;
        std::vector<u8> first = message(vdNet::KindGameData | vdNet::kTypeReliable, c.sender, payloadOf(4));
        // The sequence stands at offset 4 of the header in machine order, so it is written before
        // `datagram` converts the message.
        vdNet::writeAt<u32>(first.data() + 4, expected);
        const u32 taken = h.take(datagram({first}), h.address(c.from));
        u32 acks = 0;
        for (const Sent& sent : target.mSent)
            acks += sent.kind() == vdNet::KindAck;
        EXPECT_EQ(acks, c.isAcknowledged ? 1u : 0u) << c.name;
        EXPECT_EQ(taken != 0, c.isAcknowledged) << c.name;
        // A refused datagram must not move the expected sequence, or the host's next real datagram
        // would no longer match it.
        EXPECT_EQ(h.target().mPeer[0].mReceiveSequence, expected + (c.isAcknowledged ? 1 : 0)) << c.name;
    }
}

TEST(vdNetHostile, inAStarSessionOnlyTheHostClosesItOrNamesAMachineGone) {
    struct Case {
        const char* name;
        u8 kind;
        std::vector<u8> payload;
    };
    const Case cases[] = {
        {"a client closing the session", vdNet::KindHostCloses, {}},
        {"a client naming another client gone", vdNet::KindPeerLeft, {1, 0}},
        {"a client naming the host gone", vdNet::KindPeerLeft, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMachines net(3);
        // The machines are pumped here, unlike in `Hostile`, because the forged message has to
        // travel two hops.
        ASSERT_TRUE(net.formSession(3, 2));
        // Client 2 sends it to the host, which relays it to client 1.
        net[2].with([&] {
            vdNet::queueReliableControl(net[2].module(), c.kind, c.payload.data(), u32(c.payload.size()));
        });
        net.run(0.5f);
        // Checks the host, which gets the message first, and client 1 behind it; the sender's own
        // state is not looked at.
        for (u32 i = 0; i < 2; ++i) {
            EXPECT_NE(net[i].module().mState, vdNet::StateClosed) << i;
            EXPECT_EQ(net[i].module().mMemberCount, 3) << i;
        }
    }
}

TEST(vdNetHostile, aClientTakesTheSessionClockOnlyFromTheHost) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    vdNet::Module& client = net[1].module();
    // Only the client starts to synchronise. The host joins in further down, so until then the
    // forged clock is the one message that could move the client on.
    vdNet::setState(client, vdNet::StateSynchronising);
    u8 forged[vdNet::kClockSyncSize];
    vdNet::writeAt<f32>(forged, 1000.0f);
    vdNet::writeAt<f32>(forged + 4, 100.0f);
    // Client 2 sends it to the host, which relays it to client 1.
    net[2].with(
        [&] { vdNet::queueReliableControl(net[2].module(), vdNet::KindClockSync, forged, sizeof(forged)); });
    net.run(0.5f);
    // Step 0 here and step 2 after the host's clock show that the client was able to advance and
    // did not for the forgery. The forged 1000 and 100 also lie far outside the limits checked at
    // the end.
    EXPECT_EQ(client.mStep, 0) << "still waiting for the host's clock";
    vdNet::setState(net[0].module(), vdNet::StateSynchronising);
    ASSERT_TRUE(net.runUntil([&] { return client.mStep == 2; }, 1.0f));
    EXPECT_NEAR(client.mSessionClock, net[0].module().mSessionClock, 0.05f);
    EXPECT_LT(client.mSyncWait, 2.0f);
}
