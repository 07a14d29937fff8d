// Two network layers in one process on loopback, one hosting a system-link session and one joined to it,
// exchange 100-byte game messages offered at 1,000 a second each way for 30 seconds of a manual clock:
// once reliably, once unreliably. Prints the pump's microseconds per tick and the messages delivered per
// second. A reliable message waits in the program while the layer's queue has no room for it, as a game
// holding its own backlog would do.
#include "vdNetModule.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr u32 kTickMs = 21;
constexpr u32 kSeconds = 30;
constexpr u32 kRate = 1000;  // messages offered per second each way
constexpr u32 kPayload = 100;
constexpr u32 kLoopback = 0x7F000001;

struct Machine {
    vdNet::Module mModule;
    u32 mNow = 1000;
    u64 mOffered = 0;  // messages owed to the layer so far
    u64 mSent = 0;
    u64 mDelivered = 0;
    double mPumpMicroseconds = 0;
    u64 mPumps = 0;

    explicit Machine(u64 userId) {
        FwLiveNetConfig& config = mModule.mLive.config();
        config.mBindAddress = kLoopback;
        config.mIsSystemLinkPortBound = false;
        config.mPort = 0;
        config.mLink = 1;
        config.mUserId = userId;
        mModule.mLive.setClock([](void* param) { return static_cast<Machine*>(param)->mNow; }, this);
        vdNet::ScopedModule scope(mModule);
        vdNet::init();
    }
    ~Machine() {
        vdNet::ScopedModule scope(mModule);
        vdNet::shutdown();
    }
    void pump() {
        vdNet::ScopedModule scope(mModule);
        const auto start = std::chrono::steady_clock::now();
        vdNet::pump();
        mPumpMicroseconds +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ++mPumps;
        u8 buffer[vdNet::kDatagramMax];
        while (vdNet::receive(buffer))
            ++mDelivered;
    }
    /// Hands the layer the messages owed by now; reliable ones only while the queue to `peer` has room.
    void offer(bool reliable, s32 peer) {
        vdNet::ScopedModule scope(mModule);
        const u8 payload[kPayload] = {};
        while (mSent < mOffered) {
            if (reliable &&
                mModule.mPeer[peer].mReliableCount + vdNet::kHeaderSize + kPayload > vdNetPeer::kReliableSize)
                break;
            const s32 queued =
                reliable ? vdNet::sendReliable(payload, kPayload) : vdNet::sendUnreliable(payload, kPayload);
            if (queued != s32(kPayload))
                break;
            ++mSent;
        }
    }
};

void tick(Machine& a, Machine& b) {
    a.mNow += kTickMs;
    b.mNow += kTickMs;
    a.pump();
    b.pump();
}

// The host makes a session of two and the client joins it; true once the join is answered as done
// within 200 ticks.
bool connect(Machine& host, Machine& client) {
    FwLiveSessionInfo info;
    {
        vdNet::ScopedModule scope(host.mModule);
        u8 id[8];
        if (vdNet::createSession(id, 2, nullptr, 0) != 0)
            return false;
        info = host.mModule.mSessionInfo;
    }
    tick(host, client);
    {
        vdNet::ScopedModule scope(client.mModule);
        vdNet::setJoinSessionInfo(&info);
        if (vdNet::joinSession(info.mSessionId.mBytes, 0) != 0)
            return false;
    }
    for (u32 i = 0; i < 200; ++i) {
        tick(host, client);
        vdNet::ScopedModule scope(client.mModule);
        const s32 joined = vdNet::joinSession(nullptr, 0);
        if (joined != 0)
            return joined == 1;
    }
    return false;
}

bool run(bool reliable) {
    // A module is too large for the stack.
    const auto hostMachine = std::make_unique<Machine>(0x1000),
               clientMachine = std::make_unique<Machine>(0x1001);
    Machine& host = *hostMachine;
    Machine& client = *clientMachine;
    if (!connect(host, client)) {
        std::printf("the client did not join\n");
        return false;
    }
    // Settle the round-trip estimate before counting.
    for (u32 i = 0; i < 50; ++i)
        tick(host, client);
    host.mDelivered = client.mDelivered = 0;
    host.mPumpMicroseconds = client.mPumpMicroseconds = 0;
    host.mPumps = client.mPumps = 0;
    const u32 ticks = kSeconds * 1000 / kTickMs;
    for (u32 i = 0; i < ticks; ++i) {
        const u64 owed = u64(i + 1) * kTickMs * kRate / 1000;
        host.mOffered = client.mOffered = owed;
        host.offer(reliable, 1);
        client.offer(reliable, 0);
        tick(host, client);
    }
    const double seconds = double(ticks) * kTickMs / 1000.0;
    std::printf(
        "%s: pump %.1f us per tick (host %.1f, client %.1f); delivered %.0f / s to the client, %.0f / s "
        "to the host; offered %u / s each way\n",
        reliable ? "reliable" : "unreliable",
        (host.mPumpMicroseconds + client.mPumpMicroseconds) / double(host.mPumps + client.mPumps),
        host.mPumpMicroseconds / double(host.mPumps), client.mPumpMicroseconds / double(client.mPumps),
        double(client.mDelivered) / seconds, double(host.mDelivered) / seconds, kRate);
    return true;
}

}  // namespace

int main() {
    const bool reliable = run(true);
    const bool unreliable = run(false);
    return reliable && unreliable ? 0 : 1;
}
