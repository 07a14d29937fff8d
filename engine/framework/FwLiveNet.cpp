#include "FwLiveNet.h"

#include "FwLiveNetLocal.h"
#include "FwOs.h"
#include "ZeThread.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u8 kMagic[4] = {'H', 'V', 'L', 'N'};
constexpr u8 kVersion = 1;
constexpr u32 kHeaderSize = 18;  // magic, version, protocol, source port, destination port, machine id
constexpr u32 kRealMax = kHeaderSize + FwLiveNet::kMaxPayload;
constexpr u32 kPollMax = 256;      // real datagrams taken per poll, so a flood cannot hold the caller
constexpr u32 kWireOverhead = 28;  // IPv4 and UDP headers: what an empty datagram costs the network
constexpr u32 kMachineIdTries = 4;
// What one source may send, in bytes a second and at once: a machine the title asked for, any other, and all
// the others together. A member sends at most two datagrams a tick to each machine; a stranger has no more
// to send than searches, queries, probes and a join request.
constexpr f32 kMemberRate = 512.0f * 1024.0f;
constexpr f32 kMemberBurst = 64.0f * 1024.0f;
constexpr f32 kStrangerRate = 16.0f * 1024.0f;
constexpr f32 kStrangerBurst = 4.0f * 1024.0f;
constexpr f32 kStrangersRate = 64.0f * 1024.0f;
constexpr f32 kStrangersBurst = 16.0f * 1024.0f;
constexpr u32 kLinkReadMs = 1000;
constexpr u32 kQosDataMax = 1000;
constexpr u32 kProbeSize = 18;  // key id, lookup, host, probe, send time
constexpr u32 kLoopback = 0x7F000001;
constexpr u32 kBroadcast = 0xFFFFFFFF;

u32 systemClock(void*) { return u32(fwOsCounter() * 1000 / fwOsCounterFrequency()); }

u32 toNetwork(u32 value) {
    const u8 bytes[4] = {u8(value >> 24), u8(value >> 16), u8(value >> 8), u8(value)};
    u32 result;
    std::memcpy(&result, bytes, 4);
    return result;
}

u32 fromNetwork(u32 value) {
    u8 bytes[4];
    std::memcpy(bytes, &value, 4);
    return u32(bytes[0]) << 24 | u32(bytes[1]) << 16 | u32(bytes[2]) << 8 | bytes[3];
}

void put16(u8* at, u16 value) {
    at[0] = u8(value >> 8);
    at[1] = u8(value);
}

u16 get16(const u8* at) { return u16(at[0] << 8 | at[1]); }

void put32(u8* at, u32 value) {
    for (u32 i = 0; i < 4; ++i)
        at[i] = u8(value >> (24 - 8 * i));
}

u32 get32(const u8* at) { return u32(at[0]) << 24 | u32(at[1]) << 16 | u32(at[2]) << 8 | at[3]; }

bool isZero(const void* data, u32 size) {
    const auto* bytes = static_cast<const u8*>(data);
    return std::all_of(bytes, bytes + size, [](u8 b) { return b == 0; });
}

}  // namespace

FwLiveNet::FwLiveNet() = default;

FwLiveNet::~FwLiveNet() { cleanup(); }

void FwLiveNet::setClock(Clock clock, void* param) {
    mpClock = clock;
    mpClockParam = param;
}

u32 FwLiveNet::now() const { return mpClock ? mpClock(mpClockParam) : systemClock(nullptr); }

s32 FwLiveNet::fail(s32 error) {
    mLastError = error;
    return kFwLiveSocketError;
}

s32 FwLiveNet::startup(const FwLiveNetStartup& record) {
    if (record.mSize != sizeof(FwLiveNetStartup))
        return -1;
    cleanup();
    mStartup = record;
    // A machine without a random source has no identity of its own: the start fails.
    u32 tries = 0;
    do {
        if (++tries > kMachineIdTries || randomBytes(mMachineId, sizeof(mMachineId)) != 0)
            return -1;
    } while (isZero(mMachineId, sizeof(mMachineId)));
    mLossState = mConfig.mLossSeed ? mConfig.mLossSeed : 1;
    mSendCount = mLostCount = mFloodCount = 0;
    mStrangers = Budget{};
    mIsStarted = true;
    if (mConfig.mHasRealSocket)
        openRealSocket();
    return 0;
}

bool FwLiveNet::openRealSocket() {
    const u16 port = mConfig.mIsSystemLinkPortBound ? mSystemLinkPort : mConfig.mPort;
    if (!mSocket.open(mConfig.mBindAddress, port))
        return false;
    mSocket.setBroadcast(true);
    return true;
}

void FwLiveNet::cleanup() {
    mSocket.close();
    mKeys.clear();
    mLinks.clear();
    mSockets.clear();
    mLookups.clear();
    mNextLookup = 1;
    mEnumerators.clear();
    mListen = Listen{};
    for (Session& session : mSessions)
        session = Session{};
    mIsSocketLayerStarted = false;
    mIsLocatorStarted = false;
    mAdvertisement = Advertisement{};
    mIsStarted = false;
}

s32 FwLiveNet::socketLayerStartup(u16 version) {
    if (!mIsStarted)
        return kFwLiveErrNotStarted;
    if (version != 0x0202)
        return kFwLiveErrVersion;
    mIsSocketLayerStarted = true;
    return 0;
}

void FwLiveNet::socketLayerCleanup() {
    mSockets.clear();
    mIsSocketLayerStarted = false;
}

u32 FwLiveNet::getTitleAddress(FwLiveAddress& address) const {
    address = FwLiveAddress{};
    if (!mIsStarted || !mSocket.isOpen())
        return kFwLiveAddressNone;
    const u32 ip = mSocket.getAddress() ? mSocket.getAddress() : fwOsNetworkAddress();
    put32(address.mBytes, ip);
    put16(address.mBytes + 4, mSocket.getPort());
    std::memcpy(address.mBytes + 6, mMachineId, sizeof(mMachineId));
    return kFwLiveAddressKnown;
}

bool FwLiveNet::isLinkUp() {
    if (mConfig.mLink >= 0)
        return mConfig.mLink != 0;
    const u32 time = now();
    if (!mIsLinkRead || time - mLinkReadTime >= kLinkReadMs) {
        mLinkSeen = fwOsNetworkAddress() != 0;
        mLinkReadTime = time;
        mIsLinkRead = true;
    }
    return mLinkSeen != 0;
}

void FwLiveNet::setLink(s32 link) {
    const bool wasUp = isLinkUp();
    mConfig.mLink = link;
    const bool up = isLinkUp();
    if (up != wasUp)
        fwLiveInjectNotification(kFwLiveNotifyLinkState, up ? 1 : 0);
}

s32 FwLiveNet::setSystemLinkPort(u16 port) {
    if (port == 0)
        return kFwLiveErrInvalid;
    mSystemLinkPort = port;
    if (mIsStarted && mConfig.mHasRealSocket && mConfig.mIsSystemLinkPortBound) {
        mSocket.close();
        openRealSocket();
    }
    return 0;
}

s32 FwLiveNet::randomBytes(void* out, u32 size) {
    if ((mConfig.mFailCalls & kFwLiveCallRandom) || !fwOsRandomBytes(out, size)) {
        std::memset(out, 0, size);
        return kFwLiveFailed;
    }
    return 0;
}

// Keys.

s32 FwLiveNet::createKey(FwLiveKeyId& id, FwLiveKey& key) {
    if (randomBytes(id.mBytes, sizeof(id.mBytes)) != 0 || randomBytes(key.mBytes, sizeof(key.mBytes)) != 0)
        return kFwLiveFailed;
    return 0;
}

s32 FwLiveNet::registerKey(const FwLiveKeyId& id, const FwLiveKey& key) {
    if (!mIsStarted)
        return kFwLiveFailed;
    if (isKeyRegistered(id))
        return kFwLiveAlreadyRegistered;
    if (mKeys.size() >= mStartup.mKeys)
        return kFwLiveTableFull;
    mKeys.push_back({id, key});
    return 0;
}

s32 FwLiveNet::unregisterKey(const FwLiveKeyId& id) {
    const auto found = std::find_if(mKeys.begin(), mKeys.end(), [&](const KeyEntry& entry) {
        return std::memcmp(entry.mId.mBytes, id.mBytes, sizeof(id.mBytes)) == 0;
    });
    if (found == mKeys.end())
        return kFwLiveFailed;
    mKeys.erase(found);
    return 0;
}

bool FwLiveNet::isKeyRegistered(const FwLiveKeyId& id) const {
    return std::any_of(mKeys.begin(), mKeys.end(), [&](const KeyEntry& entry) {
        return std::memcmp(entry.mId.mBytes, id.mBytes, sizeof(id.mBytes)) == 0;
    });
}

// Associations: one virtual IPv4 per remote machine, so that machines sharing a host stay apart.

FwLiveNet::Link* FwLiveNet::findLink(u32 inAddr) {
    for (Link& link : mLinks) {
        if (link.mVirtual == inAddr)
            return &link;
    }
    return nullptr;
}

FwLiveNet::Link* FwLiveNet::linkFor(u32 address, u16 port, const u8* machineId, bool isTitle) {
    for (Link& link : mLinks) {
        if (!link.mIsReleased && link.mAddress == address && link.mPort == port &&
            std::memcmp(link.mMachineId, machineId, sizeof(link.mMachineId)) == 0) {
            link.mIsTitle = link.mIsTitle || isTitle;
            return &link;
        }
    }
    Link* slot = nullptr;
    if (mLinks.size() < mStartup.mLinks) {
        mLinks.emplace_back();
        slot = &mLinks.back();
    } else {
        // A full table gives up a released link, else one the title never asked for: the one heard longest
        // ago.
        for (const bool released : {true, false}) {
            for (Link& link : mLinks) {
                const bool fits = released ? link.mIsReleased : !link.mIsTitle;
                if (fits && (!slot || s32(link.mLastReceive - slot->mLastReceive) < 0))
                    slot = &link;
            }
            if (slot)
                break;
        }
        if (!slot)
            return nullptr;
        *slot = Link{};
    }
    slot->mAddress = address;
    slot->mPort = port;
    std::memcpy(slot->mMachineId, machineId, sizeof(slot->mMachineId));
    slot->mVirtual = toNetwork(0x0A000000u | (mNextVirtual++ & 0xFFFFFFu));
    slot->mIsTitle = isTitle;
    slot->mLastReceive = now();
    return slot;
}

s32 FwLiveNet::addressToInAddr(const FwLiveAddress& address, const FwLiveKeyId& keyId, u32& inAddr) {
    inAddr = 0;
    if (!mIsStarted || !isKeyRegistered(keyId))
        return kFwLiveFailed;
    const u8* machineId = address.mBytes + 6;
    if (std::memcmp(machineId, mMachineId, sizeof(mMachineId)) == 0) {
        inAddr = toNetwork(kLoopback);
        return 0;
    }
    const u32 ip = get32(address.mBytes);
    const u16 port = get16(address.mBytes + 4);
    // A machine heard from before keeps the link its datagrams made, whatever address it gave.
    Link* link = nullptr;
    for (Link& candidate : mLinks) {
        if (!candidate.mIsReleased && std::memcmp(candidate.mMachineId, machineId, 8) == 0 &&
            (!link || (candidate.mAddress == ip && candidate.mPort == port)))
            link = &candidate;
    }
    if (link)
        link->mIsTitle = true;
    else if (ip != 0 && port != 0 && !isZero(machineId, 8))
        link = linkFor(ip, port, machineId, true);
    if (!link)
        return kFwLiveFailed;
    link->mKeyId = keyId;
    inAddr = link->mVirtual;
    return 0;
}

s32 FwLiveNet::unregisterInAddr(u32 inAddr) {
    Link* link = findLink(inAddr);
    if (!link || link->mIsReleased)
        return kFwLiveFailed;
    link->mIsReleased = true;
    return 0;
}

bool FwLiveNet::isLost(const Link& link) const {
    return link.mIsReleased || now() - link.mLastReceive > kLinkTimeoutMs;
}

u32 FwLiveNet::getConnectStatus(u32 inAddr) {
    if (inAddr == toNetwork(kLoopback))
        return kFwLiveConnectConnected;
    const Link* link = findLink(inAddr);
    if (!link)
        return kFwLiveConnectIdle;
    return isLost(*link) ? kFwLiveConnectLost : kFwLiveConnectConnected;
}

// Sockets.

FwLiveNet::SocketState* FwLiveNet::socketOf(s32 socket) {
    s32 index = 0;
    for (SocketState& state : mSockets) {
        if (index++ == socket)
            return state.mIsOpen ? &state : nullptr;
    }
    return nullptr;
}

// Only IPv4 datagram sockets of protocol 17 or 254 are made. Returns the socket's index, reusing a closed
// one; at most `mDatagramSockets` exist.
s32 FwLiveNet::socketCreate(s32 family, s32 type, s32 protocol) {
    if (!mIsSocketLayerStarted)
        return fail(kFwLiveErrNotStarted);
    if (family != 2 || type != 2 || (protocol != 17 && protocol != 254))
        return fail(kFwLiveErrInvalid);
    s32 index = 0;
    SocketState* free = nullptr;
    for (SocketState& state : mSockets) {
        if (!state.mIsOpen) {
            free = &state;
            break;
        }
        ++index;
    }
    if (!free) {
        if (mSockets.size() >= mStartup.mDatagramSockets)
            return fail(kFwLiveErrTooMany);
        free = &mSockets.emplace_back();
    }
    *free = SocketState{};
    free->mIsOpen = true;
    free->mProtocol = u8(protocol);
    return index;
}

s32 FwLiveNet::socketClose(s32 socket) {
    SocketState* state = socketOf(socket);
    if (!state)
        return fail(kFwLiveErrNotSocket);
    *state = SocketState{};
    return 0;
}

s32 FwLiveNet::socketBind(s32 socket, const FwLiveSockAddr& address) {
    SocketState* state = socketOf(socket);
    if (!state)
        return fail(kFwLiveErrNotSocket);
    const u16 port = swap16(address.mPort);
    if (address.mFamily != 2 || port == 0 || state->mIsBound)
        return fail(kFwLiveErrInvalid);
    for (const SocketState& other : mSockets) {
        if (other.mIsOpen && other.mIsBound && other.mPort == port)
            return fail(kFwLiveErrAddressInUse);
    }
    state->mPort = port;
    state->mIsBound = true;
    return 0;
}

s32 FwLiveNet::socketNonBlocking(s32 socket, bool on) {
    SocketState* state = socketOf(socket);
    if (!state)
        return fail(kFwLiveErrNotSocket);
    state->mIsNonBlocking = on;
    return 0;
}

s32 FwLiveNet::socketBroadcast(s32 socket, bool on) {
    SocketState* state = socketOf(socket);
    if (!state)
        return fail(kFwLiveErrNotSocket);
    state->mIsBroadcast = on;
    return 0;
}

bool FwLiveNet::dropOnSend(const void* data, u32 size) {
    if (mConfig.mpLossSelect && !mConfig.mpLossSelect(data, size))
        return false;
    ++mSendCount;
    if (mConfig.mLossEvery && mSendCount % mConfig.mLossEvery == 0)
        return true;
    if (mConfig.mLossRate > 0.0f) {
        mLossState = mLossState * 1664525u + 1013904223u;
        return f32(mLossState >> 8) / f32(1u << 24) < mConfig.mLossRate;
    }
    return false;
}

s32 FwLiveNet::sendReal(u8 protocol, u16 sourcePort, u16 destinationPort, const void* data, u32 size,
                        u32 address, u16 port) {
    u8 datagram[kRealMax];
    std::memcpy(datagram, kMagic, sizeof(kMagic));
    datagram[4] = kVersion;
    datagram[5] = protocol;
    put16(datagram + 6, sourcePort);
    put16(datagram + 8, destinationPort);
    std::memcpy(datagram + 10, mMachineId, sizeof(mMachineId));
    if (size)
        std::memcpy(datagram + kHeaderSize, data, size);
    if (dropOnSend(data, size)) {
        ++mLostCount;
        return s32(size);
    }
    const s32 sent = mSocket.sendTo(datagram, kHeaderSize + size, address, port);
    if (sent >= 0)
        return s32(size);
    return sent == FwUdpSocket::ResultWouldBlock    ? kFwLiveErrWouldBlock
           : sent == FwUdpSocket::ResultUnreachable ? kFwLiveErrHostUnreachable
                                                    : kFwLiveErrNetDown;
}

s32 FwLiveNet::sendTo(s32 socket, const void* data, u32 size, const FwLiveSockAddr& to) {
    SocketState* state = socketOf(socket);
    if (!state)
        return fail(kFwLiveErrNotSocket);
    if (!state->mIsBound || to.mFamily != 2 || (size && !data))
        return fail(kFwLiveErrInvalid);
    if (size > kMaxPayload)
        return fail(kFwLiveErrMessageSize);
    const u16 port = swap16(to.mPort);
    const u32 address = fromNetwork(to.mAddress);
    s32 result = 0;
    if (address == kBroadcast) {
        if (!state->mIsBroadcast)
            return fail(kFwLiveErrInvalid);
        // A socket bound to any address reaches the local network; the discovery list is reached always.
        s32 best = kFwLiveErrHostUnreachable;
        if (mSocket.getAddress() == 0) {
            const s32 sent =
                sendReal(state->mProtocol, state->mPort, port, data, size, kBroadcast, mSystemLinkPort);
            best = sent >= 0 ? sent : best;
        }
        for (u32 i = 0; i < mConfig.mDiscoveryCount && i < FwLiveNetConfig::kDiscoveryMax; ++i) {
            const FwLiveNetConfig::Endpoint& to = mConfig.mDiscovery[i];
            if (to.mAddress == mSocket.getAddress() && to.mPort == mSocket.getPort())
                continue;
            const s32 sent =
                sendReal(state->mProtocol, state->mPort, port, data, size, to.mAddress, to.mPort);
            if (sent >= 0 || best < 0)
                best = sent;
        }
        result = best;
    } else if (address == kLoopback) {
        for (SocketState& other : mSockets) {
            if (other.mIsOpen && other.mIsBound && other.mPort == port)
                other.push(to.mAddress, state->mPort, data, size, u32(mStartup.mReceiveKb) * 1024);
        }
        result = s32(size);
    } else {
        const Link* link = findLink(to.mAddress);
        if (!link || link->mIsReleased)
            return fail(kFwLiveErrHostUnreachable);
        result = sendReal(state->mProtocol, state->mPort, port, data, size, link->mAddress, link->mPort);
    }
    return result >= 0 ? result : fail(result);
}

// Takes the socket's oldest queued datagram; a blocking socket waits for one, polling every 10 ms. A
// datagram longer than the buffer is cut to it, taken off the queue and reported as too long.
s32 FwLiveNet::recvFrom(s32 socket, void* buffer, u32 size, FwLiveSockAddr& from) {
    SocketState* state = socketOf(socket);
    if (!state)
        return fail(kFwLiveErrNotSocket);
    if (!state->mIsBound || (size && !buffer))
        return fail(kFwLiveErrInvalid);
    if (state->mQueue.empty())
        poll();
    while (state->mQueue.empty()) {
        if (state->mIsNonBlocking)
            return fail(kFwLiveErrWouldBlock);
        mSocket.waitReadable(10);
        poll();
    }
    SocketState::Datagram datagram = std::move(state->mQueue.front());
    state->mQueue.pop_front();
    state->mQueued -= kHeaderSize + u32(datagram.mData.size());
    from = FwLiveSockAddr{2, swap16(datagram.mFromPort), datagram.mFrom};
    const u32 length = u32(datagram.mData.size());
    if (const u32 copied = std::min(length, size))
        std::memcpy(buffer, datagram.mData.data(), copied);
    if (length > size)
        return fail(kFwLiveErrMessageSize);
    return s32(length);
}

void FwLiveNet::SocketState::push(u32 from, u16 fromPort, const void* data, u32 size, u32 capacity) {
    // Every datagram counts with its header, so that empty ones fill the queue too.
    const u32 cost = kHeaderSize + size;
    if (mQueued + cost > capacity)
        return;
    Datagram datagram;
    datagram.mFrom = from;
    datagram.mFromPort = fromPort;
    datagram.mData.assign(static_cast<const u8*>(data), static_cast<const u8*>(data) + size);
    mQueue.push_back(std::move(datagram));
    mQueued += cost;
}

void FwLiveNet::poll() {
    if (!mSocket.isOpen())
        return;
    u8 datagram[kRealMax + 1];
    for (u32 i = 0; i < kPollMax; ++i) {
        u32 address = 0;
        u16 port = 0;
        const s32 size = mSocket.receiveFrom(datagram, sizeof(datagram), address, port);
        if (size < 0)
            break;
        takeReal(datagram, u32(size), address, port);
    }
    expireLookups();
}

bool FwLiveNet::Budget::take(f32 cost, u32 time, f32 rate, f32 burst) {
    if (!mIsFilled || s32(time - mTime) < 0) {
        mTokens = burst;
        mIsFilled = true;
    } else {
        mTokens = std::min(burst, mTokens + rate * f32(time - mTime) * 0.001f);
    }
    mTime = time;
    if (mTokens < cost)
        return false;
    mTokens -= cost;
    return true;
}

bool FwLiveNet::takeBudget(Link& link, u32 size) {
    const f32 cost = f32(size + kWireOverhead);
    const u32 time = now();
    if (link.mIsTitle)
        return link.mBudget.take(cost, time, kMemberRate, kMemberBurst);
    if (!link.mBudget.take(cost, time, kStrangerRate, kStrangerBurst))
        return false;
    return mStrangers.take(cost, time, kStrangersRate, kStrangersBurst);
}

void FwLiveNet::takeReal(const u8* datagram, u32 size, u32 address, u16 port) {
    // Only the layer's own datagrams, not this machine's echoes and nothing longer than a datagram.
    if (size < kHeaderSize || size > kRealMax || std::memcmp(datagram, kMagic, sizeof(kMagic)) != 0 ||
        datagram[4] != kVersion || std::memcmp(datagram + 10, mMachineId, sizeof(mMachineId)) == 0 ||
        isZero(datagram + 10, sizeof(mMachineId)))
        return;
    // Each source within its share: a flood from one machine is dropped here, before anything reads it.
    Link* source = linkFor(address, port, datagram + 10, false);
    if (!source)
        return;
    if (!takeBudget(*source, size)) {
        ++mFloodCount;
        return;
    }
    source->mLastReceive = now();
    const u8 protocol = datagram[5];
    const u8* payload = datagram + kHeaderSize;
    const u32 payloadSize = size - kHeaderSize;
    switch (protocol) {
    case FwLiveNetLocal::ProtocolProbe:
        answerProbe(payload, payloadSize, address, port);
        return;
    case FwLiveNetLocal::ProtocolAnswer:
        takeAnswer(payload, payloadSize);
        return;
    case 17:
    case 254:
        break;
    default:
        return;
    }
    const u16 destination = get16(datagram + 8);
    SocketState* target = nullptr;
    for (SocketState& socket : mSockets) {
        if (socket.mIsOpen && socket.mIsBound && socket.mPort == destination)
            target = &socket;
    }
    if (!target)
        return;
    target->push(source->mVirtual, get16(datagram + 6), payload, payloadSize,
                 u32(mStartup.mReceiveKb) * 1024);
}

// QoS.

s32 FwLiveNet::qosListen(const FwLiveKeyId* id, const void* data, u32 size, u32, u32 flags) {
    if (flags & kFwLiveQosListenRelease) {
        mListen = Listen{};
        return 0;
    }
    if (flags & kFwLiveQosListenSetData) {
        if (size > kQosDataMax || (size && !data))
            return kFwLiveFailed;
        mListen.mData.assign(static_cast<const u8*>(data), static_cast<const u8*>(data) + size);
    }
    if (flags & kFwLiveQosListenDisable)
        mListen.mIsOn = false;
    if (flags & kFwLiveQosListenEnable) {
        if (!id)
            return kFwLiveFailed;
        mListen.mId = *id;
        mListen.mIsOn = true;
    }
    return 0;
}

s32 FwLiveNet::qosLookup(u32 count, const FwLiveAddress* addresses, const FwLiveKeyId* keyIds,
                         const FwLiveKey*, u32 probes, u32, FwLiveQos*& result) {
    result = nullptr;
    if (!mIsStarted || count == 0 || !addresses || !keyIds || probes == 0 || probes > Lookup::kProbeMax)
        return kFwLiveFailed;
    Lookup* lookup = &mLookups.emplace_back();
    lookup->mId = mNextLookup++;
    lookup->mStart = now();
    lookup->mHosts.resize(count);
    lookup->mInfo.resize(count);
    for (u32 host = 0; host < count; ++host) {
        Lookup::Host& target = lookup->mHosts[host];
        const u8* machineId = addresses[host].mBytes + 6;
        target.mAddress = get32(addresses[host].mBytes);
        target.mPort = get16(addresses[host].mBytes + 4);
        for (const Link& link : mLinks) {
            if (!link.mIsReleased && std::memcmp(link.mMachineId, machineId, 8) == 0) {
                target.mAddress = link.mAddress;
                target.mPort = link.mPort;
            }
        }
        for (u32 probe = 0; probe < probes; ++probe) {
            // The first probe has room for the host's data: no answer is larger than its probe.
            u8 message[kProbeSize + kQosDataMax] = {};
            std::memcpy(message, keyIds[host].mBytes, 8);
            put32(message + 8, lookup->mId);
            message[12] = u8(host);
            message[13] = u8(probe);
            target.mSent[probe] = now();
            put32(message + 14, target.mSent[probe]);
            sendReal(FwLiveNetLocal::ProtocolProbe, 0, 0, message, probe == 0 ? sizeof(message) : kProbeSize,
                     target.mAddress, target.mPort);
        }
        lookup->mInfo[host].mProbesSent = u8(probes);
    }
    lookup->mQos.mCount = count;
    lookup->mQos.mPending = count;
    lookup->mQos.mpInfo = lookup->mInfo.data();
    result = &lookup->mQos;
    return 0;
}

s32 FwLiveNet::qosServiceLookup(u32, FwLiveQos*& result) {
    Lookup* lookup = &mLookups.emplace_back();
    lookup->mId = mNextLookup++;
    lookup->mInfo.resize(1);
    lookup->mHosts.resize(1);
    lookup->mHosts[0].mIsDone = true;
    lookup->mInfo[0].mFlags = kFwLiveQosComplete | kFwLiveQosContacted;
    lookup->mInfo[0].mUpstream = mConfig.mUpstream;
    lookup->mQos.mCount = 1;
    lookup->mQos.mpInfo = lookup->mInfo.data();
    result = &lookup->mQos;
    return 0;
}

s32 FwLiveNet::qosRelease(FwLiveQos* result) {
    const auto found = std::find_if(mLookups.begin(), mLookups.end(),
                                    [result](const Lookup& lookup) { return &lookup.mQos == result; });
    if (found == mLookups.end())
        return kFwLiveFailed;
    mLookups.erase(found);
    return 0;
}

void FwLiveNet::answerProbe(const u8* payload, u32 size, u32 address, u16 port) {
    if (size < kProbeSize || size > kProbeSize + kQosDataMax || !mListen.mIsOn ||
        std::memcmp(payload, mListen.mId.mBytes, 8) != 0)
        return;
    u8 answer[kProbeSize + kQosDataMax];
    std::memcpy(answer, payload, kProbeSize);
    const u32 data = std::min(u32(mListen.mData.size()), size - kProbeSize);
    if (data)
        std::memcpy(answer + kProbeSize, mListen.mData.data(), data);
    sendReal(FwLiveNetLocal::ProtocolAnswer, 0, 0, answer, kProbeSize + data, address, port);
}

void FwLiveNet::Lookup::finish(u32 host) {
    Host& target = mHosts[host];
    FwLiveQosInfo& info = mInfo[host];
    target.mIsDone = true;
    info.mFlags |= kFwLiveQosComplete;
    u32 rtts[kProbeMax];
    u32 count = 0;
    for (u32 probe = 0; probe < info.mProbesSent; ++probe) {
        if (target.mIsReceived[probe])
            rtts[count++] = target.mRtt[probe];
    }
    std::sort(rtts, rtts + count);
    info.mRttMin = count ? rtts[0] : 0;
    info.mRttMedian = count ? rtts[count / 2] : 0;
    --mQos.mPending;
}

// Records a probe's answer for its lookup and host: the round trip, and the host's data from the first
// answer that carries any. Repeated or unknown probes are ignored; the host is finished once every probe
// sent has its answer.
void FwLiveNet::takeAnswer(const u8* payload, u32 size) {
    if (size < kProbeSize || size > kProbeSize + kQosDataMax)
        return;
    const u32 id = get32(payload + 8);
    const u32 host = payload[12];
    const u32 probe = payload[13];
    for (Lookup& lookup : mLookups) {
        if (lookup.mId != id || host >= lookup.mHosts.size())
            continue;
        Lookup::Host& target = lookup.mHosts[host];
        FwLiveQosInfo& info = lookup.mInfo[host];
        if (target.mIsDone || probe >= info.mProbesSent || target.mIsReceived[probe])
            return;
        target.mIsReceived[probe] = true;
        target.mRtt[probe] = now() - target.mSent[probe];
        ++info.mProbesReceived;
        info.mFlags |= kFwLiveQosContacted;
        if (size > kProbeSize && !(info.mFlags & kFwLiveQosDataReceived)) {
            target.mData.assign(payload + kProbeSize, payload + size);
            info.mpData = target.mData.data();
            info.mDataSize = u16(target.mData.size());
            info.mFlags |= kFwLiveQosDataReceived;
        }
        if (info.mProbesReceived == info.mProbesSent)
            lookup.finish(host);
        return;
    }
}

void FwLiveNet::expireLookups() {
    const u32 limit = u32(mStartup.mProbeTimeout) * 1000;
    for (Lookup& lookup : mLookups) {
        if (lookup.mQos.mPending == 0 || now() - lookup.mStart <= limit)
            continue;
        for (u32 host = 0; host < lookup.mHosts.size(); ++host) {
            if (!lookup.mHosts[host].mIsDone)
                lookup.finish(host);
        }
    }
}

// Users.

u32 FwLiveNet::getSignInState(u32 user) const { return fwLiveGetSignInState(user); }

s32 FwLiveNet::getUserId(u32 user, u64& id) const {
    id = 0;
    if (getSignInState(user) == kFwLiveSignedOut)
        return kFwLiveFailed;
    if (user == 0 && mConfig.mUserId) {
        id = mConfig.mUserId;
        return 0;
    }
    if (fwLiveGetOnlineUserId(user, id) == 0)
        return 0;
    id = getOfflineId(user);
    return id ? 0 : kFwLiveFailed;
}

u64 FwLiveNet::getOfflineId(u32 user) const {
    if (user == 0 && mConfig.mUserId && getSignInState(user) != kFwLiveSignedOut)
        return mConfig.mUserId;
    u8 record[kFwLiveSignInRecordSize];
    u64 id = 0;
    if (fwLiveGetSignInRecord(user, 2, record) == 0)
        std::memcpy(&id, record, sizeof(id));
    return id;
}

s32 FwLiveNet::checkPrivilege(u32 user, u32 privilege, u32& held) const {
    held = 0;
    if (user != kFwLiveAnyUser && getSignInState(user) == kFwLiveSignedOut)
        return 0;
    if (privilege >= kFwLivePrivilegeFriendsOnly && privilege <= kFwLivePrivilegeMultiplayer)
        held = (mConfig.mPrivileges >> (privilege - kFwLivePrivilegeFriendsOnly)) & 1;
    return 0;
}

bool FwLiveNet::getUserName(u32 user, char* buffer, u32 size) const {
    return fwLiveGetUserName(user, buffer, size);
}
