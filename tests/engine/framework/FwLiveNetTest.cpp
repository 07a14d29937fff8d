/*
 * Runs one or more instances of the network layer in one process, joined by real UDP datagrams
 * over loopback, with a clock that the tests move by hand. A machine is started, opens sockets on
 * virtual ports, and turns another machine's address into a local virtual one before it sends.
 * Datagrams are taken in by receiving or polling, and where delivery may lag the tests retry a
 * bounded number of times. Sessions, the locator, statistics, voice and notifications are called
 * directly. The statistics store is shared by all instances, so the tests that write to it clear
 * it before and after.
 */
#include "FwLiveNet.h"

#include "ZeThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

constexpr u32 kLoopback = 0x7F000001;

// Swapping two bytes undoes itself, so the tests also use this to turn a received port back.
u16 toNet(u16 port) { return FwLiveNet::swap16(port); }

/// A machine of the LIVE layer on loopback with a manual clock.
struct Machine {
    explicit Machine(u64 userId = 0) {
        FwLiveNetConfig& config = live.config();
        config.mBindAddress = kLoopback;
        // Several machines run on one host at a time, so none asks for the system link port; each
        // ends up with a real port of its own.
        config.mIsSystemLinkPortBound = false;
        config.mLink = 1;
        config.mUserId = userId;
        // The lambda captures nothing, so the counter reaches it as a pointer. The layer keeps the
        // address of this object's `now`, which is why a Machine must stay where it was built.
        live.setClock([](void* param) { return *static_cast<u32*>(param); }, &now);
        EXPECT_EQ(live.startup(FwLiveNetStartup{}), 0);
        // The socket layer comes second: on a layer that was not started it fails with
        // kFwLiveErrNotStarted.
        EXPECT_EQ(live.socketLayerStartup(0x0202), 0);
    }
    FwLiveAddress address() const {
        FwLiveAddress a;
        live.getTitleAddress(a);
        return a;
    }
    // Takes the port in host order. The socket is made non-blocking, so that an empty queue is
    // reported as an error at once and the waiting loops stay in control.
    s32 socket(u16 port, s32 protocol = 17) {
        const s32 s = live.socketCreate(2, 2, protocol);
        EXPECT_GE(s, 0);
        EXPECT_EQ(live.socketBind(s, {2, toNet(port), 0}), 0);
        live.socketNonBlocking(s, true);
        return s;
    }
    /// The virtual IPv4 another machine is known by here.
    u32 reach(const Machine& other) {
        const FwLiveKeyId key{{1, 2, 3, 4, 5, 6, 7, 8}};
        // The result is left unchecked because a second call on the same machine finds the id
        // already registered, which does no harm here. What matters is that the id is in the table
        // before the address is turned.
        live.registerKey(key, FwLiveKey{});
        u32 inAddr = 0;
        EXPECT_EQ(live.addressToInAddr(other.address(), key, inAddr), 0);
        return inAddr;
    }
    /// A session of `flags` with `publicSlots` public slots and no private ones, made by this machine.
    void openSession(u32 flags, u32 publicSlots, intptr_t& session) {
        FwLiveSessionInfo info;
        u64 nonce = 0;
        // A fatal assertion needs a void function, so the handle goes out by reference, and
        // callers wrap the call to stop when it fails.
        ASSERT_EQ(live.sessionCreate(flags, 0, publicSlots, 0, nonce, info, session), 0);
    }

    // Moves only when a test changes it, so no timeout can pass by itself. Declared before `live`,
    // it is destroyed after it, and the clock pointer stays valid for the layer's whole life.
    u32 now = 5000;
    FwLiveNet live;
};

// An empty datagram returns 0 and an error returns a negative value. Both leave `out` empty, so
// callers that care must look at the size returned.
s32 receive(Machine& machine, s32 socket, std::vector<u8>& out, FwLiveSockAddr& from) {
    out.assign(2048, 0);
    const s32 size = machine.live.recvFrom(socket, out.data(), u32(out.size()), from);
    out.resize(size > 0 ? u32(size) : 0);
    return size;
}

}  // namespace

TEST(FwLiveNet, theOwnAddressHoldsTheRealEndpointAndAMachineIdOnceTheSocketIsBound) {
    FwLiveNet idle;
    FwLiveAddress address;
    EXPECT_EQ(idle.getTitleAddress(address), u32(kFwLiveAddressNone));
    // The record the network layer starts with, field by field.
    const FwLiveNetStartup start;
    // The first byte is the record's own size, 13, and the array has the record's length, so the
    // comparison covers every byte.
    const u8 expected[sizeof(FwLiveNetStartup)] = {13, 2, 4, 32, 32, 16, 16, 32, 0, 2, 3, 8, 2};
    EXPECT_EQ(std::memcmp(&start, expected, sizeof(expected)), 0);
    FwLiveNetStartup bad;
    // One byte short of the real size, which is enough for the start to be refused.
    bad.mSize = 12;
    EXPECT_EQ(idle.startup(bad), -1);
    EXPECT_EQ(idle.socketLayerStartup(0x0202), kFwLiveErrNotStarted);

    Machine a;
    Machine b;
    ASSERT_EQ(a.live.getTitleAddress(address), u32(kFwLiveAddressKnown));
    const u8 loopback[4] = {127, 0, 0, 1};
    EXPECT_EQ(std::memcmp(address.mBytes, loopback, 4), 0);
    // The port stands high byte first: bytes 0x03 and 0xE8 would read as 1000.
    EXPECT_EQ(u16(address.mBytes[4] << 8 | address.mBytes[5]), a.live.getRealPort());
    const u8 zero[22] = {};
    // The 36 bytes are the IPv4 address in 0 to 3, the port in 4 and 5, the machine id in 6 to 13,
    // and 22 zeros from 14 on.
    EXPECT_EQ(std::memcmp(address.mBytes + 14, zero, 22), 0);
    EXPECT_NE(std::memcmp(address.mBytes + 6, zero, 8), 0) << "a machine id";
    EXPECT_NE(std::memcmp(address.mBytes + 6, b.address().mBytes + 6, 8), 0) << "drawn per machine";
    EXPECT_NE(a.live.getRealPort(), b.live.getRealPort());
    EXPECT_EQ(a.live.socketLayerStartup(0x0101), kFwLiveErrVersion);
}

TEST(FwLiveNet, theKeyTableHoldsSixteenKeys) {
    Machine a;
    // One more than the table holds, so that the last registration meets a full table.
    FwLiveKeyId ids[17];
    FwLiveKey key;
    for (u32 i = 0; i < 17; ++i) {
        EXPECT_EQ(a.live.createKey(ids[i], key), 0);
        // Making a key takes no place in the table: the seventeenth is created without trouble and
        // only its registration fails.
        EXPECT_EQ(a.live.registerKey(ids[i], key), i < 16 ? 0 : kFwLiveTableFull) << i;
    }
    // The table is full at this point, yet a known id is reported as already registered and not as
    // a full table.
    EXPECT_EQ(a.live.registerKey(ids[3], key), kFwLiveAlreadyRegistered);
    EXPECT_EQ(a.live.unregisterKey(ids[3]), 0);
    EXPECT_NE(a.live.unregisterKey(ids[3]), 0);
    // The place that id 3 gave up is what lets the seventeenth key in.
    EXPECT_EQ(a.live.registerKey(ids[16], key), 0);
}

TEST(FwLiveNet, everyRemoteMachineGetsAVirtualAddressOfItsOwnAndItsStatus) {
    Machine a;
    Machine b;
    Machine c;
    u32 unkeyed = 0;
    // This id was never registered on the machine, unlike the one that reach uses.
    EXPECT_NE(a.live.addressToInAddr(b.address(), FwLiveKeyId{{9}}, unkeyed), 0)
        << "the key id must be registered";
    const u32 toB = a.reach(b);
    const u32 toC = a.reach(c);
    EXPECT_NE(toB, toC) << "two machines of one host stay apart";
    // Asking again for a known machine gives the same address, so a caller may look it up as often
    // as it likes.
    EXPECT_EQ(a.reach(b), toB);
    const u8 loopback[4] = {127, 0, 0, 1};
    u32 own = 0;
    // Copied as bytes, because virtual addresses are held in network order and a number written in
    // host order would compare wrongly.
    std::memcpy(&own, loopback, 4);
    EXPECT_EQ(a.reach(a), own) << "the own address is loopback";
    EXPECT_EQ(a.live.getConnectStatus(toB), u32(kFwLiveConnectConnected));
    // An address that was never handed out is idle, which differs from one whose machine fell
    // silent or was released.
    EXPECT_EQ(a.live.getConnectStatus(0x12345678), u32(kFwLiveConnectIdle));
    // Silence for the link timeout is a lost connection; a datagram from the machine makes it connected.
    a.now += FwLiveNet::kLinkTimeoutMs + 1;
    // One millisecond past the timeout, counted from when the address was made; nothing had come
    // from that machine in between.
    EXPECT_EQ(a.live.getConnectStatus(toB), u32(kFwLiveConnectLost));
    const s32 sa = a.socket(1000);
    // Both machines can use port 1000, since virtual ports belong to a machine and not to the
    // host.
    const s32 sb = b.socket(1000);
    // Addresses are local to the machine that asked, so the sender needs its own one for the
    // receiver.
    const u32 toA = b.reach(a);
    const u8 ping[3] = {1, 2, 3};
    // Family, port in network order, then the virtual address. The return value counts payload
    // bytes only, without the layer's header.
    ASSERT_EQ(b.live.sendTo(sb, ping, 3, {2, toNet(1000), toA}), 3);
    std::vector<u8> got;
    FwLiveSockAddr from;
    ASSERT_EQ(receive(a, sa, got, from), 3);
    EXPECT_EQ(from.mAddress, toB) << "the source is the sender's virtual address";
    EXPECT_EQ(a.live.getConnectStatus(toB), u32(kFwLiveConnectConnected));
    EXPECT_EQ(a.live.unregisterInAddr(toB), 0);
    // A released address reads as lost and not as idle, and sending to it now fails as
    // unreachable.
    EXPECT_EQ(a.live.getConnectStatus(toB), u32(kFwLiveConnectLost)) << "released";
    EXPECT_EQ(a.live.sendTo(sa, ping, 3, {2, toNet(1000), toB}), kFwLiveSocketError);
    EXPECT_EQ(a.live.lastError(), kFwLiveErrHostUnreachable);
}

TEST(FwLiveNet, socketsAreVirtualPortsOverTheOneRealSocket) {
    Machine a;
    Machine b;
    // Only datagram sockets can be made: a stream type fails here, and protocol 6 fails below even
    // with the datagram type.
    EXPECT_EQ(a.live.socketCreate(2, 1, 17), kFwLiveSocketError);
    EXPECT_EQ(a.live.lastError(), kFwLiveErrInvalid);
    EXPECT_EQ(a.live.socketCreate(2, 2, 6), kFwLiveSocketError);
    const s32 game = a.socket(1000);
    const s32 voice = a.socket(1001, 254);
    const s32 third = a.live.socketCreate(2, 2, 17);
    // The fourth open socket, counting the voice one on protocol 254, so the next request finds
    // the limit of four reached.
    const s32 fourth = a.live.socketCreate(2, 2, 17);
    EXPECT_GE(fourth, 0);
    EXPECT_EQ(a.live.socketCreate(2, 2, 17), kFwLiveSocketError) << "four datagram sockets";
    // Port 1000 already belongs to the game socket.
    EXPECT_EQ(a.live.socketBind(third, {2, toNet(1000), 0}), kFwLiveSocketError);
    EXPECT_EQ(a.live.lastError(), kFwLiveErrAddressInUse);
    a.live.socketClose(third);
    a.live.socketClose(fourth);

    const s32 sender = b.socket(1001, 254);
    const u32 toA = b.reach(a);
    const u8 data[5] = {5, 4, 3, 2, 1};
    // Sent from a socket on protocol 254 to one on protocol 17: the destination port alone picks
    // the receiver.
    ASSERT_EQ(b.live.sendTo(sender, data, 5, {2, toNet(1000), toA}), 5);
    ASSERT_EQ(b.live.sendTo(sender, data, 2, {2, toNet(1001), toA}), 2);
    std::vector<u8> got;
    FwLiveSockAddr from;
    ASSERT_EQ(receive(a, game, got, from), 5);
    EXPECT_EQ(toNet(from.mPort), 1001) << "the sender's virtual port";
    // The second datagram is waiting on port 1001, so this socket has nothing left and says so
    // without blocking.
    EXPECT_EQ(receive(a, game, got, from), kFwLiveSocketError);
    EXPECT_EQ(a.live.lastError(), kFwLiveErrWouldBlock);
    ASSERT_EQ(receive(a, voice, got, from), 2) << "each datagram reaches the socket of its port";

    // One byte over the largest payload; the send fails as a whole and nothing arrives later.
    std::vector<u8> big(FwLiveNet::kMaxPayload + 1);
    EXPECT_EQ(b.live.sendTo(sender, big.data(), u32(big.size()), {2, toNet(1000), toA}), kFwLiveSocketError);
    EXPECT_EQ(b.live.lastError(), kFwLiveErrMessageSize);
    ASSERT_EQ(b.live.sendTo(sender, big.data(), 100, {2, toNet(1000), toA}), 100);
    // Room for 10 of the 100 bytes. The datagram is used up by this call, and the 90 bytes that
    // did not fit are not kept for the next one.
    u8 small[10];
    EXPECT_EQ(a.live.recvFrom(game, small, sizeof(small), from), kFwLiveSocketError);
    EXPECT_EQ(a.live.lastError(), kFwLiveErrMessageSize) << "a short buffer takes the front and says so";
    ASSERT_EQ(b.live.sendTo(sender, data, 5, {2, toNet(1000), toA}), 5);
    EXPECT_EQ(a.live.recvFrom(game, nullptr, 0, from), kFwLiveSocketError);
    EXPECT_EQ(a.live.lastError(), kFwLiveErrMessageSize)
        << "no buffer at all drops the datagram the same way";
    // Neither of the two oversized datagrams left anything behind in the queue.
    EXPECT_EQ(receive(a, game, got, from), kFwLiveSocketError);
    EXPECT_EQ(a.live.lastError(), kFwLiveErrWouldBlock);
}

TEST(FwLiveNet, onlyTheLayersOwnDatagramsReachASocket) {
    Machine a;
    const s32 game = a.socket(1000);
    // A plain UDP socket on a port the system picks. It goes round the sending side of the layer,
    // so the test can put any bytes it likes on the wire.
    FwUdpSocket raw;
    ASSERT_TRUE(raw.open(kLoopback, 0));
    // The layer's header: magic, version, protocol, source and destination ports, machine id.
    const std::vector<u8> header = {'H',  'V', 'L', 'N', 1, 17, 0x03, 0xE8, 0x03,
                                    0xE8, 9,   9,   9,   9, 9,  9,    9,    9};
    // The header is 18 bytes, with ports high byte first: 0x03E8 is 1000 for both source and
    // destination. The payload follows directly.
    auto with = [&header](std::vector<u8> bytes) {
        bytes.insert(bytes.begin(), header.begin(), header.end());
        return bytes;
    };
    std::vector<u8> badMagic = with({1});
    badMagic[0] = 'X';
    std::vector<u8> badVersion = with({1});
    badVersion[4] = 2;
    std::vector<u8> badProtocol = with({1});
    badProtocol[5] = 6;
    std::vector<u8> otherPort = with({1});
    // Byte 9 is the low byte of the destination port, so this turns 1000 into 0x03E9 = 1001, which
    // no socket here is bound to.
    otherPort[9] = 0xE9;
    std::vector<u8> noMachine = with({1});
    // Bytes 10 to 17 hold the sender's machine id, and an id of zeros does not count as one.
    std::fill(noMachine.begin() + 10, noMachine.begin() + 18, 0);
    std::vector<u8> ownMachine = with({1});
    const FwLiveAddress own = a.address();
    // The machine id stands at bytes 6 to 13 of an address and at 10 to 17 of the header.
    std::copy(own.mBytes + 6, own.mBytes + 14, ownMachine.begin() + 10);
    // 17 bytes, one short of a full header.
    const std::vector<u8> cut(header.begin(), header.begin() + 17);
    struct Case {
        const char* name;
        std::vector<u8> bytes;
    };
    const Case cases[] = {
        {"another magic", badMagic},
        {"another version", badVersion},
        {"an unknown protocol", badProtocol},
        {"a port nobody took", otherPort},
        {"no machine id", noMachine},
        {"its own machine id", ownMachine},
        {"a cut header", cut},
        {"plain bytes", {1, 2, 3}},
    };
    // Each bent datagram is followed by a good one: the first to reach the socket must be the good one.
    const std::vector<u8> good = with({0xAA, 0xBB});
    for (const Case& c : cases) {
        ASSERT_EQ(raw.sendTo(c.bytes.data(), u32(c.bytes.size()), kLoopback, a.live.getRealPort()),
                  s32(c.bytes.size()));
        ASSERT_EQ(raw.sendTo(good.data(), u32(good.size()), kLoopback, a.live.getRealPort()),
                  s32(good.size()));
        std::vector<u8> got;
        FwLiveSockAddr from;
        s32 size = kFwLiveSocketError;
        // Delivery may lag behind the send, so the loop tries up to 10000 times with a short
        // sleep, and stops at the first datagram that gets through.
        for (u32 waited = 0; waited < 10000 && size < 0; ++waited) {
            size = receive(a, game, got, from);
            if (size < 0)
                ZeOsThread::sleep(1);
        }
        // A bent datagram that slipped through would show its payload here instead, such as the
        // single byte 1. The good one arrives with its header already taken off.
        EXPECT_EQ(got, (std::vector<u8>{0xAA, 0xBB})) << c.name;
    }
}

TEST(FwLiveNet, aBroadcastReachesTheDiscoveryListAndNeedsTheSocketsLeave) {
    Machine a;
    Machine b;
    Machine c;
    const s32 sa = a.socket(1000);
    const s32 sb = b.socket(1000);
    const s32 sc = c.socket(1000);
    FwLiveNetConfig& config = a.live.config();
    // The machine's own entry stands between the other two, so the last one is reached only if
    // skipping itself does not end the walk.
    config.mDiscovery[0] = {kLoopback, b.live.getRealPort()};
    config.mDiscovery[1] = {kLoopback, a.live.getRealPort()};  // itself: skipped
    config.mDiscovery[2] = {kLoopback, c.live.getRealPort()};
    config.mDiscoveryCount = 3;
    const u8 hello[2] = {7, 7};
    const FwLiveSockAddr all{2, toNet(1000), 0xFFFFFFFFu};
    // The list is filled already, so this failure comes from the socket's missing leave alone.
    EXPECT_EQ(a.live.sendTo(sa, hello, 2, all), kFwLiveSocketError);
    EXPECT_EQ(a.live.lastError(), kFwLiveErrInvalid) << "broadcasting is asked for per socket";
    ASSERT_EQ(a.live.socketBroadcast(sa, true), 0);
    // Returns the payload size once, not a sum over the machines reached.
    ASSERT_EQ(a.live.sendTo(sa, hello, 2, all), 2);
    for (Machine* machine : {&b, &c}) {
        std::vector<u8> got;
        FwLiveSockAddr from;
        s32 size = kFwLiveSocketError;
        for (u32 waited = 0; waited < 10000 && size < 0; ++waited) {
            size = receive(*machine, machine == &b ? sb : sc, got, from);
            if (size < 0)
                ZeOsThread::sleep(1);
        }
        EXPECT_EQ(size, 2);
        // Neither receiver had asked for the sender's address: taking in the datagram gave it one,
        // already connected.
        EXPECT_EQ(machine->live.getConnectStatus(from.mAddress), u32(kFwLiveConnectConnected))
            << "the sender has an address the receiver can answer";
    }
}

TEST(FwLiveNet, lossDropsEveryNthOrASeededShareOfWhatItIsGiven) {
    struct Case {
        const char* name;
        u32 every;
        f32 rate;
        bool onlyOdd;  // the selection: only datagrams whose first byte is odd may be lost
        u32 lostOf100;
    };
    // A hundred datagrams with every third lost gives 33, as the last one is past 99. In the
    // second case 50 of the bytes are odd and every second of those is lost, which makes 25.
    const Case cases[] = {
        {"every third", 3, 0.0f, false, 33},
        {"every second of those picked", 2, 0.0f, true, 25},
        {"none", 0, 0.0f, false, 0},
    };
    for (const Case& c : cases) {
        // New machines for each case, so that the loss counter starts over and nothing queued from
        // the case before is counted.
        Machine a;
        Machine b;
        const s32 sa = a.socket(1000);
        const s32 sb = b.socket(1000);
        // Loss is applied where datagrams are sent, so it is set on the sender and the receiver is
        // left alone.
        a.live.config().mLossEvery = c.every;
        a.live.config().mLossRate = c.rate;
        if (c.onlyOdd)
            a.live.config().mpLossSelect = [](const void* data, u32) {
                // Looks at the first payload byte, which the sending loop sets to its index.
                return (*static_cast<const u8*>(data) & 1) != 0;
            };
        const u32 toB = a.reach(b);
        b.reach(a);  // a machine b asked for: its datagrams are not held to a stranger's share
        for (u32 i = 0; i < 100; ++i) {
            const u8 byte = u8(i);
            ASSERT_EQ(a.live.sendTo(sa, &byte, 1, {2, toNet(1000), toB}), 1)
                << "a lost datagram still counts as sent";
        }
        // A value outside 0 to 99 that marks the end. Loss is switched off before it is sent, so
        // it is sure not to be dropped by the layer.
        const u8 last = 0xFE;
        a.live.config().mLossEvery = 0;
        a.live.sendTo(sa, &last, 1, {2, toNet(1000), toB});
        u32 received = 0;
        std::vector<u8> got;
        FwLiveSockAddr from;
        // Counts until the marker comes in. Errors only mean that nothing is there yet, so they
        // cost a sleep and not a datagram.
        for (u32 waited = 0; waited < 10000; ++waited) {
            if (receive(b, sb, got, from) < 0) {
                ZeOsThread::sleep(1);
                continue;
            }
            if (got[0] == last)
                break;
            ++received;
        }
        EXPECT_EQ(100 - received, c.lostOf100) << c.name;
    }
    // A seeded rate loses about its share, the same datagrams for the same seed.
    u32 lost[2] = {};
    // Two runs with the same seed and the same traffic, compared by their count of losses.
    for (u32 run = 0; run < 2; ++run) {
        Machine a;
        Machine b;
        a.live.config().mLossRate = 0.2f;
        a.live.config().mLossSeed = 77;
        // The constructor already started the layer before the seed was set, so it is started once
        // more to take the seed, and the socket layer after it.
        ASSERT_EQ(a.live.startup(FwLiveNetStartup{}), 0) << "the seed is taken at start";
        a.live.socketLayerStartup(0x0202);
        const s32 sa = a.socket(1000);
        b.socket(1000);
        const u32 toB = a.reach(b);
        for (u32 i = 0; i < 1000; ++i) {
            const u8 byte = 1;
            a.live.sendTo(sa, &byte, 1, {2, toNet(1000), toB});
        }
        // Read from the sender's own counter, so the receiver never has to take the datagrams.
        lost[run] = a.live.getLostCount();
    }
    EXPECT_EQ(lost[0], lost[1]);
    // The expected share is 1000 * 0.2 = 200; the bounds leave 50 either way for the draw.
    EXPECT_GT(lost[0], 150u);
    EXPECT_LT(lost[0], 250u);
}

TEST(FwLiveNet, aQosProbeIsAnsweredWithTheListenersDataOnlyForItsSession) {
    Machine host;
    Machine prober;
    // The id the host listens for. The second lookup below uses another id at the same address, so
    // only the session decides which one is answered.
    const FwLiveKeyId session{{4, 4, 4, 4, 4, 4, 4, 4}};
    const char data[] = "session data";
    ASSERT_EQ(host.live.qosListen(&session, data, sizeof(data), 0,
                                  kFwLiveQosListenEnable | kFwLiveQosListenSetData),
              0);
    const FwLiveAddress addresses[2] = {host.address(), host.address()};
    const FwLiveKeyId keys[2] = {session, FwLiveKeyId{{5}}};
    FwLiveQos* qos = nullptr;
    // Two targets with 8 probes each; the result is filled in later, while the machines poll.
    ASSERT_EQ(prober.live.qosLookup(2, addresses, keys, nullptr, 8, 0, qos), 0);
    ASSERT_NE(qos, nullptr);
    EXPECT_EQ(qos->mPending, 2u);
    // The host answers while it takes its datagrams; the prober collects while it polls.
    for (u32 waited = 0; waited < 10000 && qos->mpInfo[0].mProbesReceived < 8; ++waited) {
        // Both sides must be driven in turn, since neither answers nor collects without a call.
        // The prober's clock stands still meanwhile, so the probes to the other session cannot
        // time out here.
        host.live.poll();
        prober.live.poll();
        ZeOsThread::sleep(1);
    }
    const FwLiveQosInfo& answered = qos->mpInfo[0];
    EXPECT_EQ(answered.mProbesSent, 8);
    EXPECT_EQ(answered.mProbesReceived, 8);
    EXPECT_EQ(answered.mFlags & (kFwLiveQosComplete | kFwLiveQosContacted | kFwLiveQosDataReceived),
              kFwLiveQosComplete | kFwLiveQosContacted | kFwLiveQosDataReceived);
    // The size includes the closing zero of the text: 12 characters and 1 make 13.
    ASSERT_EQ(answered.mDataSize, sizeof(data));
    EXPECT_EQ(std::memcmp(answered.mpData, data, sizeof(data)), 0);
    EXPECT_EQ(qos->mPending, 1u) << "the other session's probes wait for the probe timeout";
    // Moves the clock past the probe timeout; the poll after it is what closes the entry.
    prober.now += 2001;
    prober.live.poll();
    EXPECT_EQ(qos->mPending, 0u);
    // Compared as a whole and not by mask: the entry is finished, and no other flag may be set.
    EXPECT_EQ(qos->mpInfo[1].mFlags, u8(kFwLiveQosComplete)) << "never contacted";
    EXPECT_EQ(prober.live.qosRelease(qos), 0);
    // A result can be released once; the second call reports failure.
    EXPECT_NE(prober.live.qosRelease(qos), 0);

    prober.live.config().mUpstream = 512000;
    // Done as soon as it returns, with the upstream taken from the configuration, so no polling
    // follows.
    ASSERT_EQ(prober.live.qosServiceLookup(0, qos), 0);
    EXPECT_EQ(qos->mPending, 0u);
    EXPECT_EQ(qos->mpInfo[0].mUpstream, 512000u);
}

TEST(FwLiveNet, sessionsKeepTheirMembersSlotsAndKeys) {
    Machine host(0x51);
    const FwLiveKeyId none;
    struct Case {
        u32 flags;
        u8 kindBits;
    };
    // The flags a session is made with and the top three bits its id must then carry. The mask
    // 0xE0 keeps just those bits, as the rest of the id is drawn.
    const Case cases[] = {{0x21, 0x00}, {0x423, 0x80}};
    for (const Case& c : cases) {
        FwLiveSessionInfo info;
        u64 nonce = 0;
        intptr_t handle = kFwLiveNoHandle;
        ASSERT_EQ(host.live.sessionCreate(c.flags, 0, 2, 1, nonce, info, handle), 0);
        EXPECT_NE(std::memcmp(info.mSessionId.mBytes, none.mBytes, 8), 0);
        EXPECT_EQ(info.mSessionId.mBytes[0] & 0xE0, c.kindBits) << "system link or online";
        EXPECT_EQ(std::memcmp(info.mHostAddress.mBytes, host.address().mBytes, 36), 0);
        EXPECT_TRUE(host.live.isKeyRegistered(info.mSessionId));
        EXPECT_NE(nonce, 0u);
        const u32 own = 0;
        const u32 yes = 1;
        const u64 remote[3] = {0x61, 0x62, 0x63};
        // The local user asks for a private place and gets the only one, which decides the next
        // join.
        EXPECT_EQ(host.live.sessionJoinLocal(handle, 1, &own, &yes), 0);
        EXPECT_NE(host.live.sessionJoinLocal(handle, 1, &own, nullptr), 0) << "already in";
        // Both remote users ask for private places, but none is left, so they go in as public
        // members.
        const u32 bothPrivate[2] = {1, 1};
        EXPECT_EQ(host.live.sessionJoinRemote(handle, 2, remote, bothPrivate), 0);
        const FwLiveNet::Session* session = host.live.getSession(handle);
        ASSERT_NE(session, nullptr);
        ASSERT_EQ(session->mMembers.size(), 3u);
        EXPECT_TRUE(session->mMembers[0].mIsPrivate);
        EXPECT_EQ(session->mMembers[0].mXuid, 0x51u);
        EXPECT_FALSE(session->mMembers[1].mIsPrivate) << "the one private slot is taken";
        // Slots are counted, not enforced, and a member joined again stays one member: the network layer
        // keeps its own open counts and leaves members only online.
        EXPECT_EQ(host.live.sessionJoinRemote(handle, 2, remote + 1, nullptr), 0);
        // Of 0x62 and 0x63 only the second is new, so 3 members become 4 and not 5. That also
        // makes three public members over two public slots, without a refusal.
        EXPECT_EQ(session->mMembers.size(), 4u);
        EXPECT_EQ(host.live.sessionLeaveRemote(handle, 1, remote), 0);
        // The user is already gone, so a second leave fails and the count stays at 3.
        EXPECT_NE(host.live.sessionLeaveRemote(handle, 1, remote), 0);
        EXPECT_EQ(session->mMembers.size(), 3u);
        EXPECT_EQ(host.live.sessionModify(handle, c.flags, 4, 0), 0);
        // Read through the pointer taken before the change, so it shows the session's own state
        // and not a copy.
        EXPECT_EQ(session->mPublicSlots, 4u);
        EXPECT_EQ(host.live.sessionStart(handle), 0);
        // A session that is running cannot be started again until it has ended.
        EXPECT_NE(host.live.sessionStart(handle), 0);
        EXPECT_EQ(host.live.sessionEnd(handle), 0);
        // A new host draws new information.
        FwLiveSessionInfo migrated;
        ASSERT_EQ(host.live.sessionMigrateHost(handle, 0, migrated), 0);
        EXPECT_NE(std::memcmp(migrated.mSessionId.mBytes, info.mSessionId.mBytes, 8), 0);
        EXPECT_EQ(migrated.mSessionId.mBytes[0] & 0xE0, c.kindBits);
        // The old key goes out of the table as the new one comes in, so a host change does not use
        // up a place.
        EXPECT_FALSE(host.live.isKeyRegistered(info.mSessionId));
        EXPECT_TRUE(host.live.isKeyRegistered(migrated.mSessionId));
        // Arbitration is a sized call.
        u32 size = 0;
        // The first call passes no buffer and a size of 0; it fails, but writes the size needed.
        EXPECT_EQ(host.live.sessionArbitrationRegister(handle, 0, nonce, size, nullptr),
                  kFwLiveInsufficientBuffer);
        std::vector<u64> registrants(size / 8);
        EXPECT_EQ(host.live.sessionArbitrationRegister(handle, 0, nonce, size, registrants.data()), 0);
        // The first word is the number of registrants, which is the 3 members left, and the ids
        // follow with the host's own user first.
        EXPECT_EQ(registrants[0], 3u);
        EXPECT_EQ(registrants[1], 0x51u);
        host.live.config().mFailArbitration = true;
        EXPECT_NE(host.live.sessionArbitrationRegister(handle, 0, nonce, size, registrants.data()), 0);
        host.live.config().mFailArbitration = false;
        EXPECT_EQ(host.live.sessionDelete(handle), 0);
        // Deleting releases the key of the migrated session, the one it holds at that time.
        EXPECT_FALSE(host.live.isKeyRegistered(migrated.mSessionId));
        EXPECT_EQ(host.live.getSessionCount(), 0u);
    }
    // A session made from given information keeps it.
    FwLiveSessionInfo given;
    // Filled in before the call: the same parameter that brought back a drawn id above carries
    // this one in.
    given.mSessionId = FwLiveKeyId{{0x80, 1, 2, 3, 4, 5, 6, 7}};
    given.mKey = FwLiveKey{{9}};
    u64 nonce = 0;
    intptr_t handle = kFwLiveNoHandle;
    FwLiveSessionInfo copy = given;
    ASSERT_EQ(host.live.sessionCreate(0x20, 0, 16, 16, nonce, copy, handle), 0);
    // Byte for byte the same after the call, and its key is registered just as a drawn one would
    // be.
    EXPECT_EQ(std::memcmp(&copy, &given, sizeof(given)), 0);
    EXPECT_TRUE(host.live.isKeyRegistered(given.mSessionId));
}

TEST(FwLiveNet, theLocatorAdvertisesAndAnswersFromTheConfiguration) {
    Machine a;
    FwLiveOverlapped overlapped;
    // Only the id matters here; the value is left at its default.
    const FwLiveProperty property{0x2000821B, {}};
    // Fails outright instead of going pending, so there is no overlapped result to wait for.
    EXPECT_EQ(
        a.live.locatorAdvertise(0, 3, FwLiveKeyId{{1}}, FwLiveKey{}, 4, 2, 1, 0, 1, &property, overlapped),
        kFwLiveFailed)
        << "the locator is started first";
    ASSERT_EQ(a.live.locatorStart(0x48560001, 23, 1000, "LocatorV1.48560001.RTP.*"), 0);
    EXPECT_STREQ(a.live.getLocatorName(), "LocatorV1.48560001.RTP.*");
    ASSERT_EQ(
        a.live.locatorAdvertise(0, 3, FwLiveKeyId{{1}}, FwLiveKey{}, 4, 2, 1, 0, 1, &property, overlapped),
        kFwLivePending);
    const FwLiveNet::Advertisement& ad = a.live.getAdvertisement();
    EXPECT_TRUE(ad.mIsAdvertised);
    EXPECT_EQ(ad.mServerType, 3u);
    EXPECT_EQ(ad.mSlots[0], 4u);
    ASSERT_EQ(ad.mPropertyIds.size(), 1u);
    // Starts at 9 so that the 0 found below must have been written by the call.
    u32 result = 9;
    EXPECT_EQ(a.live.getOverlappedResult(overlapped, &result), 0) << "pending, then done";
    EXPECT_EQ(result, 0u);
    ASSERT_EQ(a.live.locatorWithdraw(overlapped), kFwLivePending);
    EXPECT_FALSE(a.live.getAdvertisement().mIsAdvertised);
    // Nothing is advertised any more, so the second withdrawal fails at once.
    EXPECT_EQ(a.live.locatorWithdraw(overlapped), kFwLiveFailed);

    // Entry 2 answers the id that ends in 03, while the id ending in 01 reads an entry that was
    // not set and gives 0.
    a.live.config().mServiceProperties[2] = 42;
    FwLiveProperty service[2] = {{0x10008103, {}}, {0x10008101, {}}};
    ASSERT_EQ(a.live.locatorServiceProperties(0, 2, service, overlapped), kFwLivePending);
    EXPECT_EQ(service[0].mValue.mInt32, 42);
    EXPECT_EQ(service[1].mValue.mInt32, 0);

    FwLiveServer server;
    server.mServerType = 3;
    server.mMaxPublic = 8;
    // Three servers are configured but the enumerator is made for two, so the size and the page
    // cover two.
    a.live.config().mServers.assign(3, server);
    u32 size = 0;
    intptr_t handle = kFwLiveNoHandle;
    ASSERT_EQ(a.live.locatorCreateServerEnumerator(0, 2, 0, nullptr, 0, nullptr, size, handle), 0);
    EXPECT_EQ(size, 2 * sizeof(FwLiveServer));
    std::vector<FwLiveServer> page(2);
    u32 count = 0;
    EXPECT_EQ(a.live.enumerate(handle, page.data(), size, count, nullptr), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(page[1].mMaxPublic, 8u);
    // The third server is not given on a second page: the number asked for limits the enumeration
    // as a whole.
    EXPECT_EQ(a.live.enumerate(handle, page.data(), size, count, nullptr), u32(kFwLiveNoMoreItems));
    EXPECT_EQ(a.live.closeHandle(handle), 0);
    a.live.locatorStop();
    EXPECT_FALSE(a.live.isLocatorStarted());
}

TEST(FwLiveNet, statisticsWrittenForAUserAreRankedAndReadBack) {
    fwLiveStatsClear();
    Machine a(0x70);
    intptr_t session = kFwLiveNoHandle;
    ASSERT_NO_FATAL_FAILURE(a.openSession(0x21, 4, session));
    FwLiveProperty columns[2];
    // The rating goes in as one property among the others; it ranks the row, while property 2
    // becomes an ordinary column.
    columns[0].mId = kFwLiveStatsRating;
    columns[0].mValue.mType = FwLiveData::Int64;
    columns[0].mValue.mInt64 = 500;
    columns[1].mId = 2;
    columns[1].mValue.mType = FwLiveData::Int32;
    columns[1].mValue.mInt32 = 77;
    const FwLiveStatsWrite write{9, 2, columns};
    ASSERT_EQ(a.live.sessionWriteStats(session, 0x70, 1, &write), 0);
    FwLiveProperty other{2, {}};
    other.mValue.mType = FwLiveData::Int32;
    other.mValue.mInt32 = 5;
    // Ratings of 900 and 100 on either side of the written 500, so the order must be 0x71, 0x70,
    // 0x72.
    fwLiveStatsAddRow(9, 0x71, "Second", 900, 1, &other);
    fwLiveStatsAddRow(9, 0x72, "Third", 100, 0, nullptr);

    FwLiveStatsSpec spec;
    spec.mViewId = 9;
    spec.mColumnCount = 2;
    spec.mColumnIds[0] = 2;
    // Column 3 is never written by anyone. It is still returned for each row, with an empty type,
    // so a row has as many columns as were asked for.
    spec.mColumnIds[1] = 3;
    u32 size = 0;
    intptr_t handle = kFwLiveNoHandle;
    // Starts at rank 1 with room for 10 rows; only 3 exist, and the view's row count tells how
    // many came.
    ASSERT_EQ(a.live.statsCreateEnumeratorByRank(0, 1, 10, 1, &spec, size, handle), 0);
    // Words of 8 bytes keep the buffer aligned for the records laid over it, and the extra one
    // covers a size that is not a multiple of 8.
    std::vector<u64> buffer(size / 8 + 1);
    u32 count = 0;
    ASSERT_EQ(a.live.enumerate(handle, buffer.data(), size, count, nullptr), 0);
    const auto* results = reinterpret_cast<const FwLiveStatsResults*>(buffer.data());
    ASSERT_EQ(results->mViewCount, 1u);
    const FwLiveStatsView& view = results->mpViews[0];
    EXPECT_EQ(view.mViewId, 9u);
    EXPECT_EQ(view.mTotalRows, 3u);
    ASSERT_EQ(view.mRowCount, 3u);
    const u64 order[3] = {0x71, 0x70, 0x72};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(view.mpRows[i].mXuid, order[i]) << i;
        EXPECT_EQ(view.mpRows[i].mRank, i + 1) << i;
        EXPECT_EQ(view.mpRows[i].mColumnCount, 2u);
    }
    EXPECT_STREQ(view.mpRows[0].mGamertag, "Second");
    EXPECT_EQ(view.mpRows[1].mpColumns[0].mId, 2);
    EXPECT_EQ(view.mpRows[1].mpColumns[0].mValue.mInt32, 77) << "the written column";
    EXPECT_EQ(view.mpRows[1].mpColumns[1].mValue.mType, FwLiveData::Null) << "a column never written";
    EXPECT_EQ(a.live.enumerate(handle, buffer.data(), size, count, nullptr), u32(kFwLiveNoMoreItems));

    // Around a user, and the users asked for.
    ASSERT_EQ(a.live.statsCreateEnumeratorByXuid(0, 0x72, 2, 1, &spec, size, handle), 0);
    // The size differs from one request to the next, so the buffer is set anew before it is filled
    // again.
    buffer.assign(size / 8 + 1, 0);
    ASSERT_EQ(a.live.enumerate(handle, buffer.data(), size, count, nullptr), 0);
    results = reinterpret_cast<const FwLiveStatsResults*>(buffer.data());
    ASSERT_EQ(results->mpViews[0].mRowCount, 2u);
    // The user asked for is last of three, so a window of two rows ends with that user.
    EXPECT_EQ(results->mpViews[0].mpRows[1].mXuid, 0x72u);
    const u64 users[2] = {0x72, 0x99};
    // Without a buffer the call only reports the size, under an error code that is expected here.
    ASSERT_EQ(a.live.statsRead(0, 2, users, 1, &spec, size, nullptr, nullptr), kFwLiveInsufficientBuffer);
    buffer.assign(size / 8 + 1, 0);
    ASSERT_EQ(a.live.statsRead(0, 2, users, 1, &spec, size, buffer.data(), nullptr), 0);
    results = reinterpret_cast<const FwLiveStatsResults*>(buffer.data());
    ASSERT_EQ(results->mpViews[0].mRowCount, 1u) << "a user without statistics has no row";
    // The rank is the place in the whole view and not in the answer, which has one row.
    EXPECT_EQ(results->mpViews[0].mpRows[0].mRank, 3u);
    fwLiveStatsClear();
}

TEST(FwLiveNet, aWrittenPropertyFillsItsTitleColumnElseTheColumnOfItsLowSixteenBits) {
    fwLiveStatsClear();
    Machine a(0x70);
    intptr_t session = kFwLiveNoHandle;
    ASSERT_NO_FATAL_FAILURE(a.openSession(0x706, 4, session));
    // In the first four cases the column is the low half of the id: 0x1000001D gives 0x1D = 29.
    // The last four have a column of their own: 0x30000017 would give 23, but goes to 14.
    const struct {
        u32 mProperty;
        FwLiveData::Type mType;
        s64 mValue;
        u16 mColumn;
    } cases[] = {
        {0x20000002, FwLiveData::Int64, 4321, 2},
        {0x10000003, FwLiveData::Int32, 17, 3},
        {0x1000001D, FwLiveData::Int32, 77, 29},
        {0x00000005, FwLiveData::Int32, 9, 5},
        // the title's columns: the kill ratio, the rank, the best chain, a won count
        {0x30000017, FwLiveData::Double, 12, 14},
        {0x10000004, FwLiveData::Int32, 120, 1},
        {0x1000001C, FwLiveData::Int32, 33, 19},
        {0x2000001A, FwLiveData::Int64, 1, 17},
    };
    constexpr u32 kCases = u32(std::size(cases));
    // One more than the cases, for the rating. The spec below also has one more column, for the
    // repeated one.
    FwLiveProperty properties[kCases + 1];
    FwLiveStatsSpec spec;
    spec.mViewId = 12;
    for (u32 i = 0; i < kCases; ++i) {
        properties[i].mId = cases[i].mProperty;
        properties[i].mValue.mType = cases[i].mType;
        // The value goes into the member that the type tag names, and the checks at the end read
        // the same member back.
        if (cases[i].mType == FwLiveData::Int32)
            properties[i].mValue.mInt32 = s32(cases[i].mValue);
        else if (cases[i].mType == FwLiveData::Double)
            properties[i].mValue.mDouble = f64(cases[i].mValue);
        else
            properties[i].mValue.mInt64 = cases[i].mValue;
        spec.mColumnIds[i] = cases[i].mColumn;
    }
    spec.mColumnIds[kCases] = 3;  // column 3 once more
    spec.mColumnCount = kCases + 1;
    properties[kCases].mId = 0x2000FFFE;  // the rating, tagged as a 64-bit integer
    properties[kCases].mValue.mType = FwLiveData::Int64;
    properties[kCases].mValue.mInt64 = 950;
    const FwLiveStatsWrite write{12, kCases + 1, properties};
    ASSERT_EQ(a.live.sessionWriteStats(session, 0x70, 1, &write), 0);
    // Below the 950 that was written, so rank 1 proves that the tagged id was taken as the rating.
    fwLiveStatsAddRow(12, 0x71, "Other", 900, 0, nullptr);

    const u64 users[1] = {0x70};
    u32 size = 0;
    ASSERT_EQ(a.live.statsRead(0, 1, users, 1, &spec, size, nullptr, nullptr), kFwLiveInsufficientBuffer);
    std::vector<u64> buffer(size / 8 + 1);
    ASSERT_EQ(a.live.statsRead(0, 1, users, 1, &spec, size, buffer.data(), nullptr), 0);
    const auto* results = reinterpret_cast<const FwLiveStatsResults*>(buffer.data());
    ASSERT_EQ(results->mpViews[0].mRowCount, 1u);
    const FwLiveStatsRow& row = results->mpViews[0].mpRows[0];
    EXPECT_EQ(row.mRank, 1u) << "the tagged rating ranks the row";
    EXPECT_EQ(row.mRating, 950);
    ASSERT_EQ(row.mColumnCount, kCases + 1);
    // Columns come back in the order they were asked for, which is the order of the cases and not
    // that of the column numbers.
    for (u32 i = 0; i < kCases; ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << cases[i].mProperty);
        const FwLiveStatsColumn& column = row.mpColumns[i];
        EXPECT_EQ(column.mId, cases[i].mColumn);
        ASSERT_EQ(column.mValue.mType, cases[i].mType);
        if (cases[i].mType == FwLiveData::Int32)
            EXPECT_EQ(column.mValue.mInt32, cases[i].mValue);
        else if (cases[i].mType == FwLiveData::Double)
            EXPECT_EQ(column.mValue.mDouble, f64(cases[i].mValue));
        else
            EXPECT_EQ(column.mValue.mInt64, cases[i].mValue);
    }
    // A column asked for twice is answered twice, here with the 17 from the second case.
    EXPECT_EQ(row.mpColumns[kCases].mValue.mInt32, 17);

    // A column written again under another type tag holds the newer value once.
    FwLiveProperty again;
    // The low half is 3, the same column that 0x10000003 filled earlier as a 32-bit value.
    again.mId = 0x20000003;
    again.mValue.mType = FwLiveData::Int64;
    again.mValue.mInt64 = 40;
    const FwLiveStatsWrite rewrite{12, 1, &again};
    ASSERT_EQ(a.live.sessionWriteStats(session, 0x70, 1, &rewrite), 0);
    FwLiveList<FwLiveProperty> kept;
    ASSERT_TRUE(fwLiveStatsGetRow(12, 0x70, kept));
    // Nine properties were written, but the rating is not among those kept. That leaves 8, and the
    // second write to column 3 added none.
    EXPECT_EQ(kept.size(), kCases);
    ASSERT_EQ(a.live.statsRead(0, 1, users, 1, &spec, size, buffer.data(), nullptr), 0);
    results = reinterpret_cast<const FwLiveStatsResults*>(buffer.data());
    // Index 1 is column 3 in the spec. Its value is now 40 under the 64-bit type, where it was a
    // 32-bit 17.
    EXPECT_EQ(results->mpViews[0].mpRows[0].mpColumns[1].mValue.mInt64, 40);
    fwLiveStatsClear();
}

TEST(FwLiveNet, theTitlesViewsRankByTheirConfiguredPropertyAndTheWonCountsAddUp) {
    fwLiveStatsClear();
    Machine a(0x70);
    intptr_t session = kFwLiveNoHandle;
    ASSERT_NO_FATAL_FAILURE(a.openSession(0x706, 4, session));
    const auto int64 = [](u32 id, s64 value) {
        FwLiveProperty property;
        property.mId = id;
        property.mValue.mType = FwLiveData::Int64;
        property.mValue.mInt64 = value;
        return property;
    };
    // The points view keeps the later of 300 and 500, while the won count adds 1 + 1 + 1 to 3,
    // which beats the other user's 2. The packed ratio has its main figure in the upper 32 bits,
    // so 10100 ranks over 9900 although its lower half is 4 against 8.
    const struct {
        const char* mpName;
        u32 mView;
        u32 mProperty;
        u16 mColumn;
        std::vector<s64> mOwnWrites;  // this machine's user, one write each
        s64 mOther;                   // another user's value, written once
        s64 mOwnValue;                // the own row's column afterwards
        bool mIsOwnFirst;
    } cases[] = {
        {"points", 1, 0x20000002, 2, {300, 500}, 900, 500, false},
        {"trial total", 3, 0x20000002, 2, {1200}, 800, 1200, true},
        {"packed ratio",
         70,
         0x20000014,
         20,
         {s64(10100) << 32 | 4},
         s64(9900) << 32 | 8,
         s64(10100) << 32 | 4,
         true},
        {"won count", 197, 0x20000006, 5, {1, 1, 1}, 2, 3, true},
        {"won count, fewer", 68, 0x20000015, 12, {1}, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // One call per value, so that the view has to either replace or add up what it already
        // holds.
        for (const s64 value : c.mOwnWrites) {
            const FwLiveProperty property = int64(c.mProperty, value);
            const FwLiveStatsWrite write{c.mView, 1, &property};
            ASSERT_EQ(a.live.sessionWriteStats(session, 0x70, 1, &write), 0);
        }
        const FwLiveProperty other = int64(c.mProperty, c.mOther);
        // The rating is passed as 0, so the other user's place can only come from the property.
        fwLiveStatsAddRow(c.mView, 0x71, "Other", 0, 1, &other);
        FwLiveStatsSpec spec;
        spec.mViewId = c.mView;
        spec.mColumnCount = 1;
        spec.mColumnIds[0] = c.mColumn;
        u32 size = 0;
        intptr_t handle = kFwLiveNoHandle;
        ASSERT_EQ(a.live.statsCreateEnumeratorByRank(0, 1, 10, 1, &spec, size, handle), 0);
        std::vector<u64> buffer(size / 8 + 1);
        u32 count = 0;
        ASSERT_EQ(a.live.enumerate(handle, buffer.data(), size, count, nullptr), 0);
        const FwLiveStatsView& view = reinterpret_cast<const FwLiveStatsResults*>(buffer.data())->mpViews[0];
        ASSERT_EQ(view.mRowCount, 2u);
        // With two rows, the own one is either first or second as the case says; the user id
        // checked next proves it.
        const FwLiveStatsRow& own = view.mpRows[c.mIsOwnFirst ? 0 : 1];
        EXPECT_EQ(own.mXuid, 0x70u) << "ranked by the view's rating property";
        EXPECT_EQ(own.mpColumns[0].mValue.mInt64, c.mOwnValue);
        // The rating reported is the column's value itself, after replacing or adding up.
        EXPECT_EQ(own.mRating, c.mOwnValue);
    }
    fwLiveStatsClear();
}

TEST(FwLiveNet, theUserServicesRecordWhatTheyAreGiven) {
    Machine a(0x80);
    FwLiveOverlapped overlapped;
    const u32 users[2] = {0, 0};
    const u32 ids[2] = {33, 34};
    ASSERT_EQ(a.live.writeAchievements(2, users, ids, overlapped), kFwLivePending);
    // Kept in the order given, one entry per award, even though both are for user index 0.
    EXPECT_EQ(a.live.getAchievements(), (FwLiveList<u32>{33, 34}));
    ASSERT_EQ(a.live.setContext(0, 0x8001, 4), 0);
    // The same context once more: the later value takes the place of the earlier one.
    ASSERT_EQ(a.live.setContext(0, 0x8001, 5), 0);
    u32 value = 0;
    ASSERT_TRUE(a.live.getContext(0, 0x8001, value));
    EXPECT_EQ(value, 5u);
    EXPECT_FALSE(a.live.getContext(0, 0x800A, value));
    const u8 bytes[3] = {1, 2, 3};
    ASSERT_EQ(a.live.setProperty(0, 0x10000001, 3, bytes), 0);
    FwLiveList<u8> read;
    ASSERT_TRUE(a.live.getProperty(0, 0x10000001, read));
    // A property is kept as raw bytes of the length given, here 3, whatever its id says about a
    // type.
    EXPECT_EQ(read, (FwLiveList<u8>{1, 2, 3}));
    EXPECT_NE(a.live.setContext(2, 0x8001, 1), 0) << "a user who is not signed in";

    FwLiveFriend buddy;
    buddy.mXuid = 0x90;
    std::strcpy(buddy.mGamertag, "Buddy");
    a.live.config().mFriends.push_back(buddy);
    a.live.config().mMuted.push_back(0x91);
    EXPECT_TRUE(a.live.areFriends(0, 0x90));
    EXPECT_FALSE(a.live.areFriends(0, 0x91));
    EXPECT_TRUE(a.live.isMuted(0, 0x91));
    u32 size = 0;
    intptr_t handle = kFwLiveNoHandle;
    // A hundred is the most that can be asked for at once; 101 is refused and the next call takes
    // the limit.
    EXPECT_NE(a.live.friendsCreateEnumerator(0, 0, 101, size, handle), 0);
    ASSERT_EQ(a.live.friendsCreateEnumerator(0, 0, 100, size, handle), 0);
    EXPECT_EQ(size, 100u * 196u);
    std::vector<FwLiveFriend> friends(100);
    u32 count = 0;
    // With an overlapped record the call reports pending where it would otherwise return 0, so the
    // count is read after the result is collected.
    ASSERT_EQ(a.live.enumerate(handle, friends.data(), size, count, &overlapped), kFwLivePending);
    u32 result = 9;
    EXPECT_EQ(a.live.getOverlappedResult(overlapped, &result), 0);
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(friends[0].mGamertag, "Buddy");

    EXPECT_EQ(a.live.showGameInvite(0, 1, &buddy.mXuid), 0);
    EXPECT_EQ(a.live.showPlayerReview(0, 0x90), 0);
    EXPECT_EQ(a.live.getInviteScreens(), 1u);
    EXPECT_EQ(a.live.getReviewScreens(), 1u);

    u64 id = 0;
    EXPECT_EQ(a.live.getUserId(0, id), 0);
    EXPECT_EQ(id, 0x80u) << "the machine's user";
    // Preset to 1, so that the 0 below shows a real answer: without configuration the privilege is
    // not held.
    u32 held = 1;
    a.live.checkPrivilege(0, kFwLivePrivilegeMultiplayer, held);
    EXPECT_EQ(held, 0u);
    // Privileges are bits counted from the friends-only one, which is bit 0, so the id has to be
    // made relative before shifting.
    a.live.config().mPrivileges = 1u << (kFwLivePrivilegeMultiplayer - kFwLivePrivilegeFriendsOnly);
    a.live.checkPrivilege(0, kFwLivePrivilegeMultiplayer, held);
    EXPECT_EQ(held, 1u);
}

TEST(FwLiveNet, theVoiceEnginePassesBytesThrough) {
    Machine a;
    FwLiveVoice& voice = a.live.voice();
    ASSERT_EQ(voice.create(nullptr), 0);
    // The talker is registered after the engine is created and before its processing starts; the
    // remote one below goes the same way.
    ASSERT_EQ(voice.registerLocalTalker(0), 0);
    ASSERT_EQ(voice.startLocalProcessing(0), 0);
    const u8 words[4] = {1, 2, 3, 4};
    voice.feed(words, 4);
    EXPECT_FALSE(voice.isHeadsetPresent(0)) << "no headset unless the configuration gives one";
    EXPECT_FALSE(voice.isLocalTalking(0));
    a.live.config().mHasHeadset = true;
    voice.feed(words, 4);
    EXPECT_TRUE(voice.isLocalTalking(0));
    // Four bytes and not eight: what was fed before there was a headset is not held back for
    // later.
    EXPECT_EQ(voice.getDataReady(), 4u);
    u8 fetched[3];
    // Goes in as the room available and comes back as the bytes written. Three of the four are
    // taken, so one stays ready.
    u32 size = sizeof(fetched);
    ASSERT_EQ(voice.getLocalChatData(0, fetched, size), 0);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(voice.getDataReady(), 1u);

    ASSERT_EQ(voice.registerRemoteTalker(0x55), 0);
    EXPECT_NE(voice.registerRemoteTalker(0x55), 0);
    EXPECT_NE(voice.submitIncomingChatData(0x55, words, 4), 0) << "processing starts first";
    ASSERT_EQ(voice.startRemoteProcessing(0x55, 2), 0);
    ASSERT_EQ(voice.submitIncomingChatData(0x55, words, 4), 0);
    // Counts the accepted submission only; the one refused before processing started added
    // nothing.
    EXPECT_EQ(voice.getPlayed(0x55), 4u);
    ASSERT_EQ(voice.setPlaybackPriority(0x55, 0, -1), 0);
    EXPECT_EQ(voice.getPlaybackPriority(0x55, 0), -1);
    u64 talkers[4] = {};
    // Returns how many talkers there are and fills in their ids, up to the room given.
    EXPECT_EQ(voice.getTalkers(talkers, 4), 1u);
    EXPECT_EQ(talkers[0], 0x55u);
    ASSERT_EQ(voice.unregisterRemoteTalker(0x55), 0);
    EXPECT_EQ(voice.getTalkers(talkers, 4), 0u);
    voice.release();
    EXPECT_FALSE(voice.isCreated());
}

TEST(FwLiveNet, theListenerHearsOfTheLinkInvitationsAndWhatATestInjects) {
    const intptr_t listener = fwLiveCreateListener(0x2F);
    u32 id = 0;
    uintptr_t param = 0;
    // Takes out whatever is already queued for a new listener, so that the list below begins with
    // this test's own events.
    while (fwLivePollListener(listener, id, param)) {
    }
    Machine a;
    a.live.setLink(0);
    a.live.setLink(0);
    a.live.setLink(1);
    FwLiveInvite invite;
    invite.mInfo.mSessionId = FwLiveKeyId{{3}};
    a.live.acceptInvite(0, invite);
    fwLiveInjectNotification(kFwLiveNotifyMuteList, 7);
    struct Seen {
        u32 id;
        uintptr_t param;
    };
    // Three link changes give two events, because the second 0 changes nothing. For the invitation
    // the parameter is the user's index, and for the injected one it is the value passed in.
    const Seen expected[] = {{kFwLiveNotifyLinkState, 0},
                             {kFwLiveNotifyLinkState, 1},
                             {kFwLiveNotifyInviteAccepted, 0},
                             {kFwLiveNotifyMuteList, 7}};
    for (const Seen& e : expected) {
        ASSERT_TRUE(fwLivePollListener(listener, id, param));
        EXPECT_EQ(id, e.id);
        EXPECT_EQ(param, e.param);
    }
    EXPECT_FALSE(fwLivePollListener(listener, id, param)) << "a link bit set twice is announced once";
    FwLiveInvite taken;
    ASSERT_EQ(a.live.getAcceptedInvite(0, taken), 0);
    EXPECT_EQ(taken.mInfo.mSessionId.mBytes[0], 3);
    // The invitation belongs to user 0 alone, so asking for user 1 fails.
    EXPECT_NE(a.live.getAcceptedInvite(1, taken), 0);
    fwLiveCloseListener(listener);
    fwLiveInjectNotification(kFwLiveNotifyMuteList, 7);
    EXPECT_FALSE(fwLivePollListener(listener, id, param)) << "nothing reaches a closed listener";
}

TEST(FwLiveNet, aStatisticsSessionRefusesViewsPastAHundredAndTheConfigurationFailsItsCalls) {
    fwLiveStatsClear();
    Machine a(0x74);
    FwLiveSessionInfo info;
    u64 nonce = 0;
    intptr_t session = kFwLiveNoHandle;
    ASSERT_EQ(a.live.sessionCreate(0x706, 0, 0, 0, nonce, info, session), 0);
    std::vector<FwLiveStatsWrite> views(FwLiveNet::kSessionViewMax);
    for (u32 i = 0; i < views.size(); ++i)
        views[i].mViewId = i + 1;
    // 99 views in one call, one short of the limit.
    ASSERT_EQ(a.live.sessionWriteStats(session, 0x74, 99, views.data()), 0);
    // 99 + 2 would make 101. The call is refused as a whole and adds nothing, or the single view
    // after it could not be the hundredth.
    EXPECT_NE(a.live.sessionWriteStats(session, 0x74, 2, views.data()), 0) << "101 views";
    EXPECT_EQ(a.live.sessionWriteStats(session, 0x74, 1, views.data()), 0) << "the hundredth";
    // This view was written before, yet it is refused: the limit counts views written and not
    // different ones.
    EXPECT_NE(a.live.sessionWriteStats(session, 0x74, 1, views.data()), 0);
    a.live.sessionDelete(session);
    a.live.closeHandle(session);

    const struct {
        u32 mCall;
        const char* mpWhat;
    } cases[] = {{kFwLiveCallSessionCreate, "create"}, {kFwLiveCallSessionJoin, "join"},
                 {kFwLiveCallSessionStart, "start"},   {kFwLiveCallWriteStats, "write"},
                 {kFwLiveCallSetContext, "context"},   {kFwLiveCallAchievements, "award"}};
    const u32 users[1] = {0};
    const u32 slots[1] = {0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        // Assigned and not added, so exactly one kind of call fails in each round and the others
        // show that they are not affected.
        a.live.config().mFailCalls = c.mCall;
        intptr_t handle = kFwLiveNoHandle;
        const bool made = a.live.sessionCreate(0x706, 0, 0, 0, nonce, info, handle) == 0;
        EXPECT_EQ(made, c.mCall != kFwLiveCallSessionCreate);
        // Without a session there is nothing to join or write to, while the calls further down
        // need none and are checked in every round.
        if (made) {
            EXPECT_EQ(a.live.sessionJoinLocal(handle, 1, users, slots) == 0,
                      c.mCall != kFwLiveCallSessionJoin);
            // Expected to work even in the round where joining failed, so starting does not depend
            // on having a member.
            EXPECT_EQ(a.live.sessionStart(handle) == 0, c.mCall != kFwLiveCallSessionStart);
            // Each round has a new session, so the count of views starts over and the limit from
            // above plays no part.
            EXPECT_EQ(a.live.sessionWriteStats(handle, 0x74, 1, views.data()) == 0,
                      c.mCall != kFwLiveCallWriteStats);
            a.live.sessionDelete(handle);
            a.live.closeHandle(handle);
        }
        EXPECT_EQ(a.live.setContext(0, 0x800A, 1) == 0, c.mCall != kFwLiveCallSetContext);
        FwLiveOverlapped overlapped;
        const u32 id = 24;
        // Success is the pending code here and not 0 as for the other calls.
        EXPECT_EQ(a.live.writeAchievements(1, users, &id, overlapped) == kFwLivePending,
                  c.mCall != kFwLiveCallAchievements);
    }
    a.live.config().mFailCalls = 0;
    fwLiveStatsClear();
}

TEST(FwLiveNet, eachSourceSendsWithinItsShareAndEmptyDatagramsFillTheQueueToo) {
    Machine a;
    const s32 game = a.socket(1000);
    FwUdpSocket raw;
    ASSERT_TRUE(raw.open(kLoopback, 0));
    const u8 machineId[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // 10 bytes of header and 8 of machine id with no payload: the shortest datagram the layer
    // accepts.
    std::vector<u8> empty = {'H', 'V', 'L', 'N', 1, 17, 0x03, 0xE8, 0x03, 0xE8};
    empty.insert(empty.end(), machineId, machineId + 8);
    // Sends `count` empty datagrams in batches the system's buffer holds, taking each batch; how many of
    // them the game socket holds.
    const auto flood = [&](u32 count, u32 refillMs) {
        // Goes in steps of 50, so a count that is not a multiple of 50 is rounded up. Polling
        // after each batch empties the system's buffer before it can overflow and lose datagrams
        // outside the layer.
        for (u32 sent = 0; sent < count; sent += 50) {
            for (u32 k = 0; k < 50; ++k)
                raw.sendTo(empty.data(), u32(empty.size()), kLoopback, a.live.getRealPort());
            // Time passes here only, so `refillMs` decides how much of the sender's share grows
            // back between batches.
            a.now += refillMs;
            a.live.poll();
        }
        u32 queued = 0;
        std::vector<u8> got;
        FwLiveSockAddr from;
        // An empty datagram is received with size 0, while an empty queue gives a negative error,
        // which ends the count. The queue is empty again afterwards.
        while (receive(a, game, got, from) == 0)
            ++queued;
        return queued;
    };
    // A machine the title never asked for: its burst of 4 KB at 46 bytes a datagram, and no more.
    const u32 stranger = flood(1000, 0);
    // 4096 / 46 is 89 in whole datagrams. The clock stood still, so nothing was refilled, and the
    // other 911 appear in the flood count.
    EXPECT_EQ(stranger, 4096u / 46u);
    EXPECT_EQ(a.live.getFloodCount(), 1000u - stranger);
    // Once asked for, a member: more a second, but an empty datagram still takes 18 bytes of the 32 KB queue.
    FwLiveAddress address;
    const u16 port = raw.getPort();
    // The raw socket has no layer of its own to ask, so its address is put together by hand: IPv4,
    // port high byte first, then the machine id its datagrams carry.
    const u8 endpoint[6] = {127, 0, 0, 1, u8(port >> 8), u8(port)};
    std::memcpy(address.mBytes, endpoint, 6);
    std::memcpy(address.mBytes + 6, machineId, 8);
    const FwLiveKeyId key{{1, 2, 3, 4, 5, 6, 7, 8}};
    a.live.registerKey(key, FwLiveKey{});
    u32 inAddr = 0;
    ASSERT_EQ(a.live.addressToInAddr(address, key, inAddr), 0);
    // A second passes first, so that the share used up by the first burst can grow back.
    a.now += 1000;
    // 32768 / 18 is 1820 in whole datagrams, fewer than the 3000 sent, so the queue is the limit
    // here and not the sender's share.
    EXPECT_EQ(flood(3000, 100), 32u * 1024u / 18u);
}

TEST(FwLiveNet, withoutARandomSourceTheStartAndEveryDrawFail) {
    FwLiveNet live;
    // No real socket is wanted, so the random source is the one thing that can make this start
    // fail.
    live.config().mHasRealSocket = false;
    live.config().mFailCalls = kFwLiveCallRandom;
    EXPECT_EQ(live.startup(FwLiveNetStartup{}), -1) << "no machine id of zeros, and no endless draw";
    EXPECT_FALSE(live.isStarted());

    // Started while draws still worked; the failure set next therefore meets a running layer.
    Machine a;
    a.live.config().mFailCalls = kFwLiveCallRandom;
    u8 bytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(a.live.randomBytes(bytes, sizeof(bytes)), kFwLiveFailed);
    FwLiveKeyId id;
    FwLiveKey key;
    EXPECT_EQ(a.live.createKey(id, key), kFwLiveFailed);
    FwLiveSessionInfo info;
    u64 nonce = 0;
    intptr_t handle = kFwLiveNoHandle;
    EXPECT_EQ(a.live.sessionCreate(kFwLiveSessionHost, 0, 4, 0, nonce, info, handle), kFwLiveFailed);
    // The failed creation leaves no half-made session behind.
    EXPECT_EQ(a.live.getSessionCount(), 0u);
    a.live.config().mFailCalls = 0;
    // The setting is read at each call, so draws work again as soon as it is cleared, without a
    // new start.
    EXPECT_EQ(a.live.randomBytes(bytes, sizeof(bytes)), 0);
}
