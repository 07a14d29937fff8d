/*
 * Plays a whole session of three machines in one process, over loopback sockets and with clocks
 * that move only when told to. `run` has `form` build the session, then reads records that inject
 * a datagram, let time pass or make a member send, and has `check` abort the process as soon as a
 * module's counts leave their limits. Each `Machine` owns a module and its clock, and vdNet calls
 * reach it through `with`. The helpers at the end write the same record format that `run` reads.
 */
#include "FuzzNetSession.h"

#include "FuzzNet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr u32 kLoopback = 0x7F000001;
constexpr u32 kTickMs = 21;
constexpr u32 kPayloadMax = 1100;  // a little past what a real datagram may hold

}  // namespace

// Must stay at one address, as the clock callback keeps a plain pointer to it; hence the machines
// are held by pointer.
struct FuzzNetSession::Machine {
    Machine() {
        FwLiveNetConfig& config = mModule.mLive.config();
        config.mBindAddress = kLoopback;
        // With the fixed port not bound, three machines can share one address, each with a port of
        // its own that `form` asks for later.
        config.mIsSystemLinkPortBound = false;
        config.mLink = 1;
        mModule.mLive.setClock([](void* param) { return static_cast<Machine*>(param)->mNow; }, this);
    }
    // Makes this machine's module the current one for as long as `f` runs. Calls to vdNet outside
    // it would work on another module or none.
    template <class F>
    auto with(F f) {
        vdNet::ScopedModule scope(mModule);
        return f();
    }
    /// A fresh start: the sockets bound again, the links and keys forgotten, the clock back at its start.
    void start(u64 userId) {
        mNow = 1000;
        mModule.mLive.config().mUserId = userId;
        with([this] {
            // A module that was never started, as on the first input, has nothing to shut down.
            if (mModule.mState != vdNet::StateOff)
                vdNet::shutdown();
            vdNet::init();
        });
    }
    void pump() {
        with([this] {
            vdNet::pump();
            // Takes messages until none is left, so that the game queue does not fill up from tick
            // to tick. The contents are dropped and only counted.
            u8 buffer[vdNet::kDatagramMax];
            while (vdNet::receive(buffer) != 0)
                ++mReceived;
        });
    }
    FwLiveAddress address() const {
        FwLiveAddress address;
        mModule.mLive.getTitleAddress(address);
        return address;
    }

    vdNet::Module mModule;
    u32 mNow = 1000;
    u32 mReceived = 0;
};

FuzzNetSession& FuzzNetSession::instance() {
    static FuzzNetSession* sSession =
        new (zeAlloc(ZeHeapSlot::Static, sizeof(FuzzNetSession), 16)) FuzzNetSession;
    return *sSession;
}

FuzzNetSession::FuzzNetSession() {
    for (u32 i = 0; i < kMachineNum; ++i)
        mMachines.push_back(std::make_unique<Machine>());
}

// Defined here because `Machine` is complete only in this file, and deleting one needs the
// complete type.
FuzzNetSession::~FuzzNetSession() = default;

// Every clock moves one tick before any machine pumps.
void FuzzNetSession::tick() {
    for (auto& machine : mMachines)
        machine->mNow += kTickMs;
    for (auto& machine : mMachines)
        machine->pump();
}

// Each machine discovers the other two on loopback; the members join one at a time, each given 100 ticks
// to get in and 10 more to settle, and then all three play with their received counts cleared.
bool FuzzNetSession::form(u8 mode) {
    // All machines start before any discovery list is filled, since a machine's real port is known
    // only once its socket is bound.
    for (u32 i = 0; i < kMachineNum; ++i)
        mMachines[i]->start(0x1000 + i);
    for (auto& machine : mMachines) {
        FwLiveNetConfig& config = machine->mModule.mLive.config();
        // The list is appended to below, so entries of the last run, with their old ports, have to
        // go first.
        config.mDiscoveryCount = 0;
        for (auto& other : mMachines) {
            if (other != machine)
                config.mDiscovery[config.mDiscoveryCount++] = {kLoopback, other->mModule.mLive.getRealPort()};
        }
    }
    Machine& host = *mMachines[0];
    const bool made = host.with([mode] {
        vdNet::setNetMode(mode);
        u8 id[8];
        const u8 data[32] = {1, 2, 3};
        return vdNet::createSession(id, 4, data, sizeof(data)) == 0;
    });
    if (!made)
        return false;
    // Lets the host act on the new session before its info is copied for the others.
    tick();
    const FwLiveSessionInfo info = host.mModule.mSessionInfo;
    for (u32 i = 1; i < kMachineNum; ++i) {
        const s32 started = mMachines[i]->with([&info] {
            vdNet::setJoinSessionInfo(&info);
            return vdNet::joinSession(info.mSessionId.mBytes, 0);
        });
        if (started != 0)
            return false;
        s32 joined = 0;
        // `joinSession` without an id asks how the running join stands: 0 is still under way, 1 is
        // in, and anything else ends the loop as a failure. A hundred ticks of 21 are 2100 ms on
        // the machines' clocks, not real time.
        for (u32 t = 0; t < 100 && joined == 0; ++t) {
            tick();
            joined = mMachines[i]->with([] { return vdNet::joinSession(nullptr, 0); });
        }
        if (joined != 1)
            return false;
        for (u32 t = 0; t < 10; ++t)
            tick();
    }
    for (auto& machine : mMachines) {
        // Set directly, without the messages of a match start.
        vdNet::setState(machine->mModule, vdNet::StatePlaying);
        machine->mReceived = 0;
    }
    return true;
}

// Protocol 0 sends the payload as it is, header and all; any other gets the LIVE layer's header of that
// protocol and the sender's machine id put before it.
void FuzzNetSession::inject(u32 target, u8 protocol, const u8* payload, u32 size, u8 source) {
    // `size` is not checked here: `run` keeps it to `kPayloadMax` with a header and to 18 more
    // without one.
    u8 real[18 + kPayloadMax];
    u32 at = 0;
    // A source that is no machine is a stranger: 5 sends from port 40005 with a machine id ending
    // in 5. A machine's number borrows its real port and id instead, so the datagram looks like
    // that member's own.
    u16 port = u16(40000 + source);
    u8 machineId[8] = {0x5A, 0xA5, 0x11, 0x22, 0x33, 0x44, 0x55, source};
    if (source < kMachineNum) {
        const FwLiveAddress address = mMachines[source]->address();
        port = u16(address.mBytes[4] << 8 | address.mBytes[5]);
        std::memcpy(machineId, address.mBytes + 6, 8);
    }
    if (protocol != 0) {
        const u8 header[10] = {'H', 'V', 'L', 'N', 1, protocol, 0x03, 0xE8, 0x03, 0xE8};
        std::memcpy(real, header, sizeof(header));
        std::memcpy(real + 10, machineId, 8);
        at = 18;
    }
    std::memcpy(real + at, payload, size);
    Machine& machine = *mMachines[target];
    // Goes straight into the target's LIVE layer, past the socket, so it is there before the next
    // tick.
    machine.with([&] { machine.mModule.mLive.takeReal(real, at + size, kLoopback, port); });
}

void FuzzNetSession::check() const {
    for (const auto& machine : mMachines) {
        const vdNet::Module& m = machine->mModule;
        // The own index may be negative, which stands for no place in a session; the host index
        // may not.
        bool holds = m.mReceiveCount <= vdNet::kReceiveBufferSize && m.mGameCount <= vdNet::kGameQueueSize &&
                     m.mControlCount <= vdNet::kControlQueueSize &&
                     m.mBroadcastCount <= vdNet::kBroadcastQueueSize && m.mMemberCount >= 0 &&
                     m.mMemberCount <= s32(vdNet::kPeerMax) && m.mUsedSlots <= s32(vdNet::kPeerMax) &&
                     m.mMyIndex < s32(vdNet::kPeerMax) && m.mHostIndex >= 0 &&
                     m.mHostIndex < s32(vdNet::kPeerMax);
        s32 connected = 0;
        for (const vdNetPeer& peer : m.mPeer) {
            holds = holds && peer.mUnreliableCount <= vdNetPeer::kUnreliableSize &&
                    peer.mReliableCount <= vdNetPeer::kReliableSize && peer.mInFlight <= peer.mReliableCount;
            connected += peer.mState == 1;
        }
        // Every connected peer is counted, the own machine among them.
        holds = holds && (m.mMyIndex < 0 || connected == m.mMemberCount);
        // `abort` also works in builds where asserts are compiled out, and the fuzzer keeps the
        // input that led to it.
        if (!holds)
            std::abort();
    }
}

void FuzzNetSession::run(const u8* data, u32 size) {
    if (size < 1 || !form(data[0] & 1))
        return;
    // Bit 0 of the first byte is the net mode and the rest picks the target: 3 is mode 1 with
    // machine 1.
    const u32 target = (data[0] >> 1) % kMachineNum;
    u32 at = 1;
    for (u32 records = 0; records < kRecordMax && at + 3 <= size; ++records) {
        const u8 op = data[at];
        // The length is big-endian and cut to what is left: if it says 65535 and 7 bytes follow,
        // it becomes 7. The loop condition keeps `size - at - 3` from going below zero.
        const u32 length = std::min<u32>(u32(data[at + 1] << 8 | data[at + 2]), size - at - 3);
        const u8* bytes = data + at + 3;
        at += 3 + length;
        switch (op & 3) {
        case OpDatagram:
            // A datagram that is too long is skipped, while a raw one is cut to 1118 bytes.
            if (length <= kPayloadMax)
                inject(target, 17, bytes, length, u8(op >> 2));
            break;
        case OpRaw:
            inject(target, 0, bytes, std::min(length, 18 + kPayloadMax), u8(op >> 2));
            break;
        case OpTicks:
            // Runs once more than the number says, so 0 is still one tick and the largest value,
            // 63, gives 64.
            for (u32 t = 0; t <= u32(op >> 2); ++t)
                tick();
            break;
        case OpSend: {
            const u32 member = (op >> 2) % kMachineNum;
            const u8 payload[8] = {u8(member), u8(records), 1, 2, 3, 4, 5, 6};
            mMachines[member]->with([&] {
                return op & 0x80 ? vdNet::sendReliable(payload, sizeof(payload))
                                 : vdNet::sendUnreliable(payload, sizeof(payload));
            });
            break;
        }
        default:
            break;
        }
        // After every record, so that a broken count shows at the record that caused it.
        check();
    }
    // The session goes on a little while: what the datagrams left behind is sent, acknowledged or dropped.
    for (u32 t = 0; t < 30; ++t)
        tick();
    check();
}

namespace {

/// A record: the op byte and its bytes behind their length.
void record(std::vector<u8>& input, u8 op, const std::vector<u8>& bytes) {
    // The high byte of the length goes first, as `run` reads it: 300 bytes are written as 1 and
    // 44.
    input.push_back(op);
    input.push_back(u8(bytes.size() >> 8));
    input.push_back(u8(bytes.size()));
    input.insert(input.end(), bytes.begin(), bytes.end());
}

/// A network-layer datagram of `messages` in wire order.
std::vector<u8> datagram(const std::vector<std::vector<u8>>& messages) {
    std::vector<u8> bytes;
    for (const auto& m : messages)
        bytes.insert(bytes.end(), m.begin(), m.end());
    vdNet::convertForSending(bytes.data(), u32(bytes.size()));
    return bytes;
}

// The source takes the upper six bits of the op byte, so it must stay below 64.
u8 from(u8 source) { return u8(FuzzNetSession::OpDatagram | source << 2); }

}  // namespace

std::vector<FuzzNetSession::Seed> FuzzNetSession::seeds() {
    using namespace vdNet;
    // Gives four ticks, as `run` counts from 0 to 3 inclusive.
    const u8 ticks = OpTicks | 3 << 2;
    MemberInfo ghost;
    // Index 3 belongs to none of the three machines, so the message announces a member that does
    // not exist.
    ghost.mIndex = 3;
    std::vector<u8> info(kMemberInfoSize);
    ghost.write(info.data());
    std::vector<u8> keepAlives;
    // All eight end up in one vector, so `datagram` packs them into a single datagram.
    for (u32 i = 0; i < 8; ++i) {
        auto m = fuzzNetMessage(KindKeepAlive | kTypeReliable, 3, {});
        keepAlives.insert(keepAlives.end(), m.begin(), m.end());
    }
    std::vector<Seed> seeds;
    const auto add = [&seeds](const char* name, u8 first, const std::vector<std::vector<u8>>& records) {
        std::vector<u8> input = {first};
        for (const auto& r : records)
            input.insert(input.end(), r.begin(), r.end());
        seeds.push_back({name, input});
    };
    const auto rec = [](u8 op, const std::vector<u8>& bytes) {
        std::vector<u8> r;
        record(r, op, bytes);
        return r;
    };
    add("star-host-stranger-peer-left", 0,
        {rec(from(5), datagram({fuzzNetMessage(KindPeerLeft, 3, {1, 0})})), rec(ticks, {}),
         rec(OpSend | 1 << 2 | 0x80, {}), rec(ticks, {})});
    // The first byte is 3: mesh mode, with machine 1 as the target.
    add("mesh-client-peer-left", 1 | 1 << 1,
        {rec(from(6), datagram({fuzzNetMessage(KindPeerLeft | kTypeReliable, 3, {1, 0})})), rec(ticks, {})});
    add("star-client-ghost", 1 << 1,
        {rec(from(0), datagram({fuzzNetMessage(KindMemberInfo | kTypeReliable, 0, info)})), rec(ticks, {})});
    add("mesh-host-keep-alives", 1,
        {rec(from(7), datagram({keepAlives})), rec(from(7), datagram({keepAlives})), rec(ticks, {})});
    add("star-host-spoofed-member", 0,
        {rec(from(1), datagram({fuzzNetMessage(KindGameData, 1, {1, 2, 3, 4})})), rec(OpSend | 2 << 2, {}),
         rec(ticks, {})});
    // The bytes are written by hand in wire order, because `fuzzNetMessage` would set a length
    // that fits the payload.
    add("mesh-bad-length", 1,
        {rec(OpSend | 1 << 2 | 0x80, {}), rec(from(4), {0, 9, 0x20, 1, 0, 0, 0, 0}), rec(ticks, {})});
    // A raw record gets no header from `inject`, so it brings its own, here with protocol 1.
    add("star-host-raw-probe", 0,
        {rec(OpRaw | 4 << 2,
             {'H', 'V', 'L', 'N', 1, 1, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0x11, 1, 2, 3, 4, 5, 6, 7}),
         rec(ticks, {})});
    return seeds;
}
