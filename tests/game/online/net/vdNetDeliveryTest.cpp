/*
 * Puts two or three machines through loss, resends and full queues, then checks what the sender's
 * peer queues and the receiver's message list hold. A test forms a session, queues messages inside
 * `with` so that the right machine's layer is current, and lets ticks carry them. Time is the
 * machines' manual clock, so a wait of many seconds costs only ticks. Where one exact datagram
 * matters, the test skips the queues and gives it to a socket, or straight to `takeDatagram` and
 * `walkReceived`.
 */
#include "NetMachines.h"

#include <cmath>
#include <cstring>

using namespace nettest;

namespace {

// `size` must be at least 4, because the number is copied over the first four bytes whatever the
// size. The rest repeats the number's low byte: on a little-endian machine counted(300, 6) gives
// 2C 01 00 00 2C 2C, as 300 is 0x12C.
std::vector<u8> counted(u32 number, u32 size) {
    std::vector<u8> payload(size, u8(number));
    std::memcpy(payload.data(), &number, sizeof(number));
    return payload;
}

// Reads the number in the byte order `counted` wrote it, so `received` must hold at least four
// bytes after the header.
u32 numberOf(const std::vector<u8>& received) {
    u32 number = 0;
    std::memcpy(&number, received.data() + vdNet::kHeaderSize, sizeof(number));
    return number;
}

// Goes by the first message of each datagram, so a kind that travels second is not counted.
// Datagrams picked by `mLose` are counted as well, which the resend tests rely on.
u32 countKind(const NetMachine& machine, u8 kind) {
    u32 count = 0;
    for (const Sent& sent : machine.mSent)
        count += sent.kind() == kind;
    return count;
}

}  // namespace

TEST(vdNetDelivery, aStarClientLosesUnreliableOverflowQuietlyAndFailsOnReliableOverflow) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    NetMachine& client = net[1];
    vdNet::Module& m = client.module();
    const std::vector<u8> data(999, 7);
    const vdNetPeer& host = m.mPeer[0];
    // An ASSERT in here leaves only the lambda, and the checks after it still run. Each message
    // takes 999 + 24 = 1023 bytes with its header, and the loop ends when one more would not fit.
    client.with([&] {
        while (host.mUnreliableCount + 1023 <= vdNetPeer::kUnreliableSize)
            ASSERT_EQ(vdNet::sendUnreliable(data.data(), 999), 999);
        // A dropped unreliable message returns 999 just like a queued one, so the unchanged count
        // is what shows the drop.
        const u32 full = host.mUnreliableCount;
        EXPECT_EQ(vdNet::sendUnreliable(data.data(), 999), 999);
        EXPECT_EQ(host.mUnreliableCount, full) << "dropped";
        EXPECT_EQ(m.mError, 0);
        EXPECT_EQ(m.mState, vdNet::StateJoining);

        while (host.mReliableCount + 1023 <= vdNetPeer::kReliableSize)
            ASSERT_EQ(vdNet::sendReliable(data.data(), 999), 999);
        // A reliable message may not vanish quietly, so the same overflow here returns -1 and ends
        // the session; after that, sends return 0.
        EXPECT_EQ(vdNet::sendReliable(data.data(), 999), -1);
    });
    EXPECT_EQ(m.mState, vdNet::StateFailed);
    EXPECT_EQ(m.mError, vdNet::ErrorOverflow);
    EXPECT_EQ(client.with([&] { return vdNet::sendReliable(data.data(), 10); }), 0)
        << "nothing is sent when failed";
}

TEST(vdNetDelivery, aMessageThatExactlyFillsAQueueIsTaken) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    const vdNetPeer& host = net[1].module().mPeer[0];
    const std::vector<u8> data(999, 7);
    // Fifteen messages of 1023 bytes and one of 124 make 15469, and the 915 bytes left show a
    // queue of 16384. A payload of 915 - 24 = 891 then fills it to the last byte, so the room
    // check has to accept a sum equal to the queue size.
    net[1].with([&] {
        for (u32 i = 0; i < 15; ++i)
            vdNet::sendUnreliable(data.data(), 999);
        vdNet::sendUnreliable(data.data(), 100);
        const u32 left = vdNetPeer::kUnreliableSize - host.mUnreliableCount;
        ASSERT_EQ(left, 915u);
        EXPECT_EQ(vdNet::sendUnreliable(data.data(), left - 24), s32(left - 24));
    });
    EXPECT_EQ(host.mUnreliableCount, vdNetPeer::kUnreliableSize);
}

TEST(vdNetDelivery, aLostAcknowledgementIsAnsweredByAResendThatIsAcknowledgedAndDiscarded) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    NetMachine& host = net[0];
    NetMachine& client = net[1];
    u32 acksLost = 0;
    // `&&` stops at the first false, so `acksLost` moves only for acknowledgements: the first one
    // is lost and every later one passes.
    host.mLose = [&acksLost](const Sent& sent) { return sent.kind() == vdNet::KindAck && acksLost++ == 0; };
    const vdNetPeer& toHost = client.module().mPeer[0];
    const u32 sequence = toHost.mSendSequence;
    const f32 timeout = toHost.mResendTimeout;
    const std::vector<u8> payload = counted(42, 16);
    client.with([&] { vdNet::sendReliable(payload.data(), 16); });
    // Cleared once the message is queued but before a tick carries it, so the counts below leave
    // out the datagrams of the joining.
    host.mSent.clear();
    client.mSent.clear();
    net.run(0.05f);
    ASSERT_EQ(host.mReceived.size(), 1u);
    // Kept now because the resend overwrites `mSendTime`. The 0.03 s allowed past the timeout
    // covers one 21 ms period, since a resend goes out only when the client is pumped.
    const f32 sent = toHost.mSendTime;
    ASSERT_NE(toHost.mInFlight, 0u) << "the acknowledgement was lost";
    ASSERT_TRUE(net.runUntil([&] { return toHost.mInFlight == 0; }, 20.0f));
    EXPECT_GT(toHost.mSendTime - sent, timeout) << "resent after the resend timeout";
    EXPECT_LE(toHost.mSendTime - sent, timeout + 0.03f);
    EXPECT_EQ(countKind(client, vdNet::KindGameData), 2u) << "sent once, resent once";
    EXPECT_EQ(countKind(host, vdNet::KindAck), 2u) << "the duplicate is acknowledged again";
    EXPECT_EQ(host.mReceived.size(), 1u) << "and discarded";
    // One step for one datagram, however often it was sent; the retry count is back at zero for
    // the next one.
    EXPECT_EQ(toHost.mSendSequence, sequence + 1) << "the sender moved on";
    EXPECT_EQ(toHost.mRetries, 0u);
}

TEST(vdNetDelivery, theResendTimeoutStartsAtSixSecondsAndFollowsTheSmoothedRoundTrip) {
    NetMachines net(2);
    NetMachine& client = net[1];
    vdNet::Module& m = client.module();
    client.with([] { vdNet::reset(); });
    // The first reliable datagram after the reset (the client's Joined) is lost and sent again.
    bool isLost = false;
    // The assignment yields true, so the first Joined sets the flag and is picked, while later
    // ones fail at `!isLost`.
    client.mLose = [&isLost](const Sent& sent) {
        return sent.kind() == vdNet::KindJoined && !isLost && (isLost = true);
    };
    ASSERT_TRUE(net.formSession(2, 1));
    ASSERT_TRUE(net.runUntil([&] { return countKind(client, vdNet::KindJoined) == 2; }, 8.0f));
    std::vector<u32> times;
    for (const Sent& sent : client.mSent) {
        if (sent.kind() == vdNet::KindJoined)
            times.push_back(sent.mTime);
    }
    // `mTime` is in the sender's milliseconds, and the timeout is noticed only at a pump, so the
    // gap lies above 6000 and at most at 6021.
    EXPECT_GT(times[1] - times[0], 6000u);
    EXPECT_LE(times[1] - times[0], 6000u + kTickMs);

    // A first sample of 0.1 s: 2 x (0.9 x 4.0 + 0.1 x 0.1) = 7.22 s.
    vdNetPeer& peer = m.mPeer[0];
    peer.reset();
    // A datagram in flight made by hand: 24 bytes, as long as one bare header, sent 0.1 s before
    // the clock set below. `takeAck` must be given the same byte count and sequence to free the
    // queue.
    peer.mReliableCount = peer.mInFlight = 24;
    m.mClock = 50.0f;
    peer.mSendTime = 49.9f;
    m.mAverageRoundTrip = 0.0f;
    vdNet::takeAck(m, 0, 24, peer.mSendSequence);
    EXPECT_NEAR(peer.mResendTimeout, 7.22f, 1e-3f);
    EXPECT_NEAR(peer.mSmoothedRoundTrip, 3.61f, 1e-3f);
    EXPECT_NEAR(peer.mMinRoundTrip, 0.1f, 1e-3f);
    EXPECT_NEAR(peer.mMedianRoundTrip, 0.2f, 1e-3f) << "median of 0.2, 0.2 and 0.1";
    // (0.0 + 0.2) / 2 = 0.1: the old average and the median are used. The sample is also 0.1, so a
    // change to this formula may not show here.
    EXPECT_NEAR(m.mAverageRoundTrip, 0.1f, 1e-3f) << "halved toward the median";
    EXPECT_EQ(peer.mInFlight, 0u);
    EXPECT_EQ(peer.mReliableCount, 0u);

    // Acknowledgements that do not match the datagram in flight change nothing.
    peer.mReliableCount = peer.mInFlight = 48;
    // Each call below is wrong in one respect: 24 bytes instead of 48, a sequence one ahead, or a
    // slot other than the host's.
    const u32 sequence = peer.mSendSequence;
    vdNet::takeAck(m, 0, 24, sequence);
    vdNet::takeAck(m, 0, 48, sequence + 1);
    vdNet::takeAck(m, 1, 48, sequence);
    vdNet::takeAck(m, m.mMyIndex, 48, sequence);
    EXPECT_EQ(peer.mInFlight, 48u);
    EXPECT_EQ(peer.mSendSequence, sequence);
}

TEST(vdNetDelivery, aReliableMessageQueuedBeforeTheJoinWasAcceptedArrivesOnceTheJoinerHasItsIndex) {
    NetMachines net(2);
    // The session is created by hand because `formSession` returns only after the joins are done,
    // and this message has to be queued while the join is still pending.
    ASSERT_TRUE(net[0].with([] {
        u8 id[8];
        return vdNet::createSession(id, 2, nullptr, 0) == 0;
    }));
    net.tick();
    ASSERT_EQ(net.startJoin(1), 0);
    // Queued at once: its datagram waits for the index the host gives, which it then carries.
    const std::vector<u8> payload = counted(8, 8);
    net[1].with([&] { vdNet::sendReliable(payload.data(), 8); });
    ASSERT_TRUE(net.runUntil([&] { return !net[0].mReceived.empty(); }, 1.0f));
    ASSERT_EQ(net[1].module().mMyIndex, 1);
    // Byte 3 of a header is the sender's index. A 1 shows that the datagram was filled in after
    // the host's answer and not when the message was queued.
    EXPECT_EQ(net[0].mReceived[0][3], 1);
    EXPECT_EQ(numberOf(net[0].mReceived[0]), 8u);
}

TEST(vdNetDelivery, aDatagramFromTheVoicePortOnSocketAIsIgnored) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    NetMachine& client = net[1];
    const auto bytes = datagram({message(vdNet::KindGameData, 1, {1, 2, 3})});
    const u32 host = client.module().mLivePeer[0].mInAddress;
    const FwLiveSockAddr to{2, FwLiveNet::swap16(vdNet::kGamePort), host};
    // The bytes are the same both times and only the source port differs. The received list grows
    // over both rounds, so a size of 1 after the second also shows that the first added nothing.
    for (const bool fromVoice : {true, false}) {
        const s32 socket = fromVoice ? client.module().mSocketB : client.module().mSocketA;
        ASSERT_EQ(client.live().sendTo(socket, bytes.data(), u32(bytes.size()), to), s32(bytes.size()));
        net.tick();
        EXPECT_EQ(net[0].mReceived.size(), fromVoice ? 0u : 1u)
            << (fromVoice ? "from port 1001" : "from 1000");
    }
}

TEST(vdNetDelivery, aStarHostRelaysToTheOtherClientsButNeverBackNorABroadcast) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    const std::vector<u8> payload = counted(5, 12);
    net[1].with([&] { vdNet::sendUnreliable(payload.data(), 12); });
    // About five periods, enough for the two hops from client 1 to the host and on to client 2.
    net.run(0.1f);
    EXPECT_EQ(net[0].mReceived.size(), 1u);
    ASSERT_EQ(net[2].mReceived.size(), 1u) << "relayed";
    EXPECT_EQ(net[2].mReceived[0][3], 1) << "with its sender";
    EXPECT_EQ(net[1].mReceived.size(), 0u) << "never back to the sender";

    // A message marked broadcast reaches the host but is not relayed.
    vdNet::Module& host = net[0].module();
    const auto bytes = datagram({message(vdNet::KindGameData | vdNet::kTypeBroadcast, 1, {9})});
    // No pump follows, so the queues keep what the sorting put there: a relayed copy would stand
    // in peer 2's unreliable queue, and the host's own copy is 24 + 1 = 25 bytes.
    net[0].with([&] {
        vdNet::takeDatagram(host, bytes.data(), u32(bytes.size()), host.mLivePeer[1].mInAddress,
                            vdNet::kGamePort);
        vdNet::walkReceived(host);
    });
    EXPECT_EQ(host.mPeer[2].mUnreliableCount, 0u);
    EXPECT_EQ(host.mGameCount, 25u) << "the host takes it itself";
}

TEST(vdNetDelivery, messagesAsAPeerThatIsGoneAreDiscarded) {
    NetMachines net(3);
    ASSERT_TRUE(net.formSession(3, 2));
    net.setState(vdNet::StatePlaying);
    vdNet::Module& host = net[0].module();
    ASSERT_EQ(host.mUsedSlots, 3);
    // Only the host's view changes. Client 1 still takes itself for a member and sends, and the
    // slot still lies below the used slot count, so the peer's state alone must stop its message.
    host.mPeer[1].mState = -1;
    const std::vector<u8> payload = counted(3, 8);
    net[1].with([&] { vdNet::sendUnreliable(payload.data(), 8); });
    net[2].with([&] { vdNet::sendUnreliable(payload.data(), 8); });
    net.run(0.1f);
    ASSERT_EQ(net[0].mReceived.size(), 1u);
    EXPECT_EQ(net[0].mReceived[0][3], 2) << "only the peer still there";
}

TEST(vdNetDelivery, fiveHundredReliableMessagesEachWayUnderLossArriveCompleteAndInOrder) {
    NetMachines net(2);
    ASSERT_TRUE(net.formSession(2, 1));
    for (u32 i = 0; i < 2; ++i) {
        FwLiveNetConfig& config = net[i].live().config();
        config.mLossEvery = 0;
        config.mLossRate = 0.2f;
        net[i].mLose = [](const Sent&) { return true; };
        // The run can last many thousands of ticks, and nothing here reads the sent datagrams.
        net[i].mTap = false;
    }
    constexpr u32 kCount = 500;
    // All messages are queued before the first tick, so nothing is acknowledged meanwhile. With
    // headers they take 28 to 67 bytes, 23550 in all, which each reliable queue must hold at once;
    // an overflow would fail the session.
    for (u32 n = 0; n < kCount; ++n) {
        for (u32 i = 0; i < 2; ++i) {
            const std::vector<u8> payload = counted(n, 4 + n % 40);
            ASSERT_EQ(net[i].with([&] { return vdNet::sendReliable(payload.data(), u32(payload.size())); }),
                      s32(payload.size()));
        }
    }
    ASSERT_TRUE(net.runUntil(
        [&] { return net[0].mReceived.size() >= kCount && net[1].mReceived.size() >= kCount; }, 1200.0f));
    for (u32 i = 0; i < 2; ++i) {
        // The wait accepts more than 500, so this exact size is what catches a duplicate. It also
        // guards the indexing below.
        ASSERT_EQ(net[i].mReceived.size(), kCount) << "machine " << i;
        for (u32 n = 0; n < kCount; ++n) {
            ASSERT_EQ(numberOf(net[i].mReceived[n]), n) << "machine " << i;
            ASSERT_EQ(net[i].mReceived[n].size(), vdNet::kHeaderSize + 4 + n % 40);
        }
        EXPECT_EQ(net[i].module().mMemberCount, 2) << "no peer was dropped";
    }
}
