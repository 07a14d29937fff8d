#pragma once
// Machines of one process on loopback, each with its own network layer, UDP port and manual clock, pumped
// in turn at the network thread's 21 ms period.
#include "FwUdpSocket.h"
#include "vdNetModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace nettest {

constexpr u32 kTickMs = 21;
constexpr u32 kLoopback = 0x7F000001;

/// What a machine's handlers saw.
struct HandlerCall {
    bool mIsJoin = false;
    s32 mPeer = 0;
    s32 mHost = 0;
    u32 mMembers = 0;  // the layer's member count as the handler saw it
};

/// One datagram a machine sent, as the LIVE layer was handed it (wire order).
struct Sent {
    u32 mTime = 0;  // the sender's milliseconds
    std::vector<u8> mBytes;
    u8 kind() const { return mBytes.size() > 2 ? u8(mBytes[2] & vdNet::kTypeKind) : 0; }
};

class NetMachine {
public:
    explicit NetMachine(u64 userId);
    ~NetMachine();
    NetMachine(const NetMachine&) = delete;
    NetMachine& operator=(const NetMachine&) = delete;

    vdNet::Module& module() { return *mpModule; }
    FwLiveNet& live() { return mpModule->mLive; }
    /// Runs `f` with this machine's layer current.
    template <class F>
    auto with(F f) {
        vdNet::ScopedModule scope(*mpModule);
        return f();
    }
    void start();
    s32 pump();
    u16 port() const { return mpModule->mLive.getRealPort(); }
    f32 clock() const { return mpModule->mClock; }
    FwLiveSessionInfo sessionInfo() const { return mpModule->mSessionInfo; }
    /// Every game message received so far, taken from the layer after each pump.
    std::vector<std::vector<u8>> mReceived;
    /// Every datagram sent; `mTap` off keeps none.
    std::vector<Sent> mSent;
    bool mTap = true;
    /// Datagrams picked by this test rule are lost on sending.
    std::function<bool(const Sent&)> mLose;
    std::vector<HandlerCall> mCalls;
    bool mIsStopped = false;  // the machine is not pumped
    u32 mNow = 1000;

private:
    static u32 clockOf(void* param) { return static_cast<NetMachine*>(param)->mNow; }
    static bool send(const void* data, u32 size);
    static void joined(s32 peer);
    static void left(s32 peer, s32 host);

    std::unique_ptr<vdNet::Module> mpModule;
};

class NetMachines {
public:
    /// `count` machines, started, each one's discovery list naming the others; user ids 0x1000 + i.
    explicit NetMachines(u32 count);

    NetMachine& operator[](u32 i) { return *mMachines[i]; }
    u32 size() const { return u32(mMachines.size()); }
    /// One period: every clock moves on 21 ms, then every machine that is not stopped is pumped in turn.
    void tick();
    void run(f32 seconds);
    /// Ticks until `done` holds (asked once before each tick); false when it still does not after `seconds`
    /// of clock.
    bool runUntil(const std::function<bool()>& done, f32 seconds);
    /// Machine 0 hosts a session of `maxMembers` (in `netMode`); the machines 1 to `joiners` join it one
    /// after the other through the session information. False when one of them did not get in.
    bool formSession(u32 maxMembers, u32 joiners, u8 netMode = 0);
    /// Starts machine `i` joining machine 0's session; joinSession's answer.
    s32 startJoin(u32 i);
    /// Polls machine `i`'s join: 0 waiting, 1 joined, -1 failed.
    s32 pollJoin(u32 i);
    /// Every machine's state set to `state` (as a match start would leave it).
    void setState(s32 state);

private:
    std::vector<std::unique_ptr<NetMachine>> mMachines;
};

/// A machine of the loopback network outside every session, with a socket of its own: it sends datagrams of
/// the LIVE layer it builds by hand, under the machine id it chooses, and reads what comes back.
class Stranger {
public:
    static constexpr u64 kMachineId = 0x5354524E47523031ull;

    Stranger();
    u16 port() const { return mSocket.getPort(); }
    /// A network-layer datagram (wire order) to `target`'s game socket; the bytes the network carried.
    u32 send(const NetMachine& target, const std::vector<u8>& datagram, u64 machineId = kMachineId);
    /// A datagram of the LIVE layer's protocol `protocol` from and to `port` with `payload`.
    u32 sendRaw(const NetMachine& target, u8 protocol, u16 port, const std::vector<u8>& payload,
                u64 machineId = kMachineId);
    /// Every datagram that reached this machine's socket since the last call (the LIVE layer's header
    /// included).
    std::vector<std::vector<u8>> received();

private:
    FwUdpSocket mSocket;
};

/// A machine-order message: header and payload.
std::vector<u8> message(u8 type, u8 sender, const std::vector<u8>& payload);
/// Messages back to back, converted to wire order: a datagram as it travels.
std::vector<u8> datagram(const std::vector<std::vector<u8>>& messages);

}  // namespace nettest
