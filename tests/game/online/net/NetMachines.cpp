/*
 * Runs several network layer modules in one process, joined by loopback sockets and driven by
 * clocks that the tests advance, so that sessions, losses and departures can be played through
 * step by step. A NetMachine owns one module, and calls that act on the current module run inside
 * its `with`. The static callbacks get no machine argument and find theirs by looking up the
 * current module in a shared list. NetMachines moves the clocks and pumps the machines tick by
 * tick, and forming a session is built on that. Stranger sends hand-made datagrams to a machine
 * from a socket of its own.
 */
#include "NetMachines.h"

#include <algorithm>

namespace nettest {

namespace {

// Holds plain pointers and owns nothing: the constructor adds a machine and the destructor takes
// it out.
std::vector<NetMachine*>& machines() {
    static std::vector<NetMachine*> sMachines;
    return sMachines;
}

// Null when the current module belongs to no listed machine; the callbacks then record nothing.
NetMachine* currentMachine() {
    for (NetMachine* machine : machines()) {
        if (&machine->module() == &vdNet::current())
            return machine;
    }
    return nullptr;
}

}  // namespace

NetMachine::NetMachine(u64 userId) : mpModule(std::make_unique<vdNet::Module>()) {
    FwLiveNetConfig& config = mpModule->mLive.config();
    config.mBindAddress = kLoopback;
    config.mIsSystemLinkPortBound = false;
    // Port 0 lets the system choose a free port, so several machines can share the loopback
    // address.
    config.mPort = 0;
    config.mLink = 1;
    config.mUserId = userId;
    config.mLossEvery = 1;  // what the test rule picks is lost
    config.mpLossSelect = send;
    // The clock is handed this object's address, so a machine must stay where it was built;
    // NetMachines keeps its machines behind unique_ptr for that.
    mpModule->mLive.setClock(clockOf, this);
    machines().push_back(this);
}

NetMachine::~NetMachine() {
    // Runs before the machine leaves the list, so a callback made during the shutdown can still
    // find it.
    with([] { vdNet::shutdown(); });
    machines().erase(std::find(machines().begin(), machines().end(), this));
    // The last machine gives the list's memory back: a test's heaps may not outlive it.
    if (machines().empty())
        std::vector<NetMachine*>().swap(machines());
}

void NetMachine::start() {
    with([] {
        vdNet::init();
        vdNet::setPeerJoinedHandler(joined);
        vdNet::setPeerLeftHandler(left);
    });
}

// Pumps first, then empties the receive queue until a size of 0, copying each message out because
// the buffer is used again. The caller gets the pump's own result.
s32 NetMachine::pump() {
    return with([this] {
        const s32 result = vdNet::pump();
        u8 buffer[vdNet::kDatagramMax];
        while (const u32 size = vdNet::receive(buffer))
            mReceived.emplace_back(buffer, buffer + size);
        return result;
    });
}

// Called for an outgoing datagram; true means it is lost. Without a machine or a rule nothing is
// lost.
bool NetMachine::send(const void* data, u32 size) {
    NetMachine* machine = currentMachine();
    if (!machine)
        return false;
    Sent sent;
    sent.mTime = machine->mNow;
    sent.mBytes.assign(static_cast<const u8*>(data), static_cast<const u8*>(data) + size);
    // The rule must see the datagram before it is moved away below. Lost datagrams are recorded
    // too, so mSent holds what the machine tried to send.
    const bool lose = machine->mLose && machine->mLose(sent);
    if (machine->mTap)
        machine->mSent.push_back(std::move(sent));
    return lose;
}

// The 0 fills the host field, which has a meaning only for departures. The member count is the one
// seen inside the callback.
void NetMachine::joined(s32 peer) {
    if (NetMachine* machine = currentMachine())
        machine->mCalls.push_back({true, peer, 0, vdNet::getMemberCount()});
}

void NetMachine::left(s32 peer, s32 host) {
    if (NetMachine* machine = currentMachine())
        machine->mCalls.push_back({false, peer, host, vdNet::getMemberCount()});
}

NetMachines::NetMachines(u32 count) {
    for (u32 i = 0; i < count; ++i) {
        mMachines.push_back(std::make_unique<NetMachine>(0x1000 + i));
        mMachines.back()->start();
    }
    // A second pass, because the ports are known only once the machines have started. Machines
    // beyond kDiscoveryMax are left out of the list.
    for (auto& machine : mMachines) {
        FwLiveNetConfig& config = machine->live().config();
        for (auto& other : mMachines) {
            if (other != machine && config.mDiscoveryCount < FwLiveNetConfig::kDiscoveryMax)
                config.mDiscovery[config.mDiscoveryCount++] = {kLoopback, other->port()};
        }
    }
}

// The clocks move before the first pump, so the machines work at the same time. A stopped machine
// is not pumped, but its clock runs on and it finds the gap when it resumes.
void NetMachines::tick() {
    for (auto& machine : mMachines)
        machine->mNow += kTickMs;
    for (auto& machine : mMachines) {
        if (!machine->mIsStopped)
            machine->pump();
    }
}

void NetMachines::run(f32 seconds) {
    // Rounds to the nearest tick: if a tick were 16 ms, 0.5 s would give 31.25 + 0.5, cut to 31.
    const u32 ticks = u32(seconds * 1000.0f / f32(kTickMs) + 0.5f);
    for (u32 i = 0; i < ticks; ++i)
        tick();
}

bool NetMachines::runUntil(const std::function<bool()>& done, f32 seconds) {
    const u32 ticks = u32(seconds * 1000.0f / f32(kTickMs) + 0.5f);
    // The condition is tested before the first tick and again after the last, so one that already
    // holds costs no time and 0 seconds still tests once.
    for (u32 i = 0;; ++i) {
        if (done())
            return true;
        if (i == ticks)
            return false;
        tick();
    }
}

// Machine 0 must already have a session, since its info supplies the id. 0 means that the join has
// begun; pollJoin then follows it with a null id.
s32 NetMachines::startJoin(u32 i) {
    const FwLiveSessionInfo info = mMachines[0]->sessionInfo();
    return mMachines[i]->with([&info] {
        vdNet::setJoinSessionInfo(&info);
        return vdNet::joinSession(info.mSessionId.mBytes, 0);
    });
}

s32 NetMachines::pollJoin(u32 i) {
    return mMachines[i]->with([] { return vdNet::joinSession(nullptr, 0); });
}

// Machine 0 hosts and machines 1 to `joiners` join one after another, so `joiners` must be below
// the machine count. The first failure ends it with false and leaves the session as it is.
bool NetMachines::formSession(u32 maxMembers, u32 joiners, u8 netMode) {
    NetMachine& host = *mMachines[0];
    const bool made = host.with([&] {
        vdNet::setNetMode(netMode);
        u8 id[8];
        return vdNet::createSession(id, maxMembers, nullptr, 0) == 0;
    });
    if (!made)
        return false;
    tick();
    for (u32 i = 1; i <= joiners; ++i) {
        if (startJoin(i) != 0)
            return false;
        s32 joined = 0;
        // pollJoin gives 0 while the join is under way. Another value ends the wait, but only 1
        // counts as joined; 3 seconds of machine time is the limit.
        if (!runUntil([&] { return (joined = pollJoin(i)) != 0; }, 3.0f) || joined != 1)
            return false;
        // The members hear about each other before the next one comes.
        run(0.5f);
    }
    return true;
}

// Sets the modules directly, without ticks or messages, stopped machines included.
void NetMachines::setState(s32 state) {
    for (auto& machine : mMachines)
        vdNet::setState(machine->module(), state);
}

Stranger::Stranger() { EXPECT_TRUE(mSocket.open(kLoopback, 0)); }

u32 Stranger::sendRaw(const NetMachine& target, u8 protocol, u16 port, const std::vector<u8>& payload,
                      u64 machineId) {
    // The payload is preceded by 18 bytes: four letters, a 1, the protocol, the port twice with
    // its high byte first, and the machine id from its top byte down. The returned size includes
    // them.
    std::vector<u8> real = {'H',      'V',           'L',      'N',           1,
                            protocol, u8(port >> 8), u8(port), u8(port >> 8), u8(port)};
    for (u32 i = 0; i < 8; ++i)
        real.push_back(u8(machineId >> (56 - 8 * i)));
    real.insert(real.end(), payload.begin(), payload.end());
    const s32 sent = mSocket.sendTo(real.data(), u32(real.size()), kLoopback, target.port());
    EXPECT_EQ(sent, s32(real.size()));
    return u32(real.size());
}

u32 Stranger::send(const NetMachine& target, const std::vector<u8>& datagram, u64 machineId) {
    return sendRaw(target, 17, vdNet::kGamePort, datagram, machineId);
}

std::vector<std::vector<u8>> Stranger::received() {
    std::vector<std::vector<u8>> datagrams;
    u8 buffer[2048];
    u32 address = 0;
    u16 port = 0;
    // A negative size ends the loop, so an empty datagram is still kept as an empty entry.
    for (s32 size; (size = mSocket.receiveFrom(buffer, sizeof(buffer), address, port)) >= 0;)
        datagrams.emplace_back(buffer, buffer + size);
    return datagrams;
}

std::vector<u8> message(u8 type, u8 sender, const std::vector<u8>& payload) {
    std::vector<u8> bytes(vdNet::kHeaderSize + payload.size());
    vdNetHeader header;
    // Counts the payload without the header, in 16 bits. The bytes are not yet in sending order;
    // datagram() converts them.
    header.mLength = u16(payload.size());
    header.mType = type;
    header.mSender = sender;
    header.write(bytes.data());
    std::copy(payload.begin(), payload.end(), bytes.begin() + vdNet::kHeaderSize);
    return bytes;
}

std::vector<u8> datagram(const std::vector<std::vector<u8>>& messages) {
    std::vector<u8> bytes;
    for (const auto& m : messages)
        bytes.insert(bytes.end(), m.begin(), m.end());
    // Converted once, after the messages are joined, so the vectors passed in stay as they were.
    vdNet::convertForSending(bytes.data(), u32(bytes.size()));
    return bytes;
}

}  // namespace nettest
