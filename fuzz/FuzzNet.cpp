/*
 * Feeds single datagrams to one long-lived network module, or to a separate LIVE layer that
 * answers and sends QoS probes. `prepare` comes first: it clears what the last input left, brings
 * the module into the chosen state and notes the kind, which `receive` then uses to pick the
 * socket and the step to run. The session id, the machine bytes and the nonce are constants shared
 * by this setup and by `seeds`, so that a stored input still matches the state it is played
 * against. An input is a state byte, a source byte and the datagram.
 */
#include "FuzzNet.h"

#include <cstring>
#include <new>

namespace {

constexpr u32 kLoopback = 0x7F000001;
const FwLiveKeyId kSessionId = {{0x11, 1, 2, 3, 4, 5, 6, 7}};
const u8 kHostMachine[8] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8};
// Byte 5 is the protocol; the last four bytes are two ports, high byte first, here 0x03E8 = 1000
// twice. `qos` and `voice` copy this and patch the bytes they need.
const u8 kLayerHeader[10] = {'H', 'V', 'L', 'N', 1, 17, 0x03, 0xE8, 0x03, 0xE8};

// The address holds the IP in bytes 0 to 3, the port in 4 and 5 with the high byte first (0x0C02 =
// 3074), and the machine id from byte 6 on.
FwLiveSessionInfo hostInfo() {
    FwLiveSessionInfo info;
    info.mSessionId = kSessionId;
    const u8 address[6] = {127, 0, 0, 1, 0x0C, 0x02};
    std::memcpy(info.mHostAddress.mBytes, address, sizeof(address));
    std::memcpy(info.mHostAddress.mBytes + 6, kHostMachine, sizeof(kHostMachine));
    info.mKey.mBytes[0] = 0x5A;
    return info;
}

}  // namespace

// Built on the first call in storage from the Static heap slot and never destroyed, so all inputs
// of a process run on the same machine and `prepare` has to undo what the one before did.
FuzzNetMachine& FuzzNetMachine::instance() {
    static FuzzNetMachine* sMachine =
        new (zeAlloc(ZeHeapSlot::Static, sizeof(FuzzNetMachine), 16)) FuzzNetMachine;
    return *sMachine;
}

// The settings come before `init`, so that the layer starts without a system socket. The scope
// makes `mModule` the module that vdNet calls without a module argument work on; every later use
// of them needs such a scope too.
FuzzNetMachine::FuzzNetMachine() {
    FwLiveNetConfig& config = mModule.mLive.config();
    config.mHasRealSocket = false;
    config.mLink = 1;
    config.mUserId = 0x4000;
    mProber.config().mHasRealSocket = false;
    vdNet::ScopedModule scope(mModule);
    vdNet::init();
}

// Twelve kinds, so any byte is valid: 17 % 12 = 5 gives `Probing`, and 12 is `Listening` again.
void FuzzNetMachine::prepare(u8 choice) {
    mKind = Kind(choice % KindCount);
    if (mKind == Probing) {
        // A fresh start numbers the lookup as every input expects it.
        mProber.startup(FwLiveNetStartup{});
        const FwLiveSessionInfo info = hostInfo();
        // Both entries are the same host with the same key, so an answer may name host 0 or host
        // 1; the seeds do both.
        const FwLiveAddress hosts[2] = {info.mHostAddress, info.mHostAddress};
        const FwLiveKeyId keys[2] = {kSessionId, kSessionId};
        FwLiveQos* qos = nullptr;
        mProber.qosLookup(2, hosts, keys, nullptr, 8, 0, qos);
        const u8 data[4] = {1, 2, 3, 4};
        mProber.qosListen(&kSessionId, data, sizeof(data), 0,
                          kFwLiveQosListenEnable | kFwLiveQosListenSetData);
        return;
    }
    vdNet::ScopedModule scope(mModule);
    vdNet::Module& m = mModule;
    vdNet::reset();
    // A mesh member and a starting client set these to 1 further down. Clearing them here keeps
    // that from reaching the next input.
    m.mNetMode = 0;
    m.mMatchType = 0;
    switch (mKind) {
    case Listening:
        vdNet::enterIdle();
        break;
    case Hosting:
    case StartingHost: {
        u8 id[8];
        const u8 data[24] = {1, 2, 3};
        vdNet::createSession(id, 4, data, sizeof(data));
        vdNet::hostStep(m);
        if (mKind == Hosting)
            break;
        // The two members are written straight into the module instead of joining by messages. The
        // state and step are then set by hand, so that `startMatch` finds a host with a full set
        // of three.
        formStar(0);
        vdNet::setState(m, vdNet::StateHosting);
        m.mStep = 1;
        vdNet::startMatch();
        // Into the member-count check.
        vdNet::startStep(m);
        break;
    }
    case Joining:
    case StarClient:
    case MeshMember:
    case StartingClient:
    case JoinedClient:
    case VoiceMember: {
        const FwLiveSessionInfo info = hostInfo();
        // `joinSession` is given only the session id, so the rest of the host's info has to be in
        // place before it.
        vdNet::setJoinSessionInfo(&info);
        vdNet::joinSession(info.mSessionId.mBytes, 0);
        vdNet::joinStep(m);
        if (mKind == Joining)
            break;
        // `formStar` serves the mesh member as well; the net mode is what tells it from a star
        // client here.
        m.mNetMode = mKind == MeshMember ? 1 : 0;
        formStar(1);
        if (mKind == JoinedClient) {
            // Joined, waiting for the match start.
            vdNet::setState(m, vdNet::StateJoining);
            m.mStep = 3;
            break;
        }
        // The star client, the mesh member and the voice member all go on to play; only
        // `StartingClient` is left waiting in the start sequence.
        vdNet::setState(m, mKind == StartingClient ? vdNet::StateStarting : vdNet::StatePlaying);
        if (mKind == StartingClient) {
            // Waiting for the arbitration nonce.
            m.mMatchType = 1;
            vdNet::startStep(m);
        }
        break;
    }
    case Searching: {
        vdNet::enterIdle();
        vdNet::SearchRecord records[vdNet::kSearchResultMax];
        u32 count = 0;
        vdNet::setSearchTimeout(60.0f);
        vdNet::search(records, vdNet::kSearchResultMax, count);
        vdNet::searchingStep(m);
        // Written after the search has begun and stepped, over whatever nonce the module holds by
        // then. A fixed input can only match a nonce known beforehand, and an earlier write could
        // be replaced by the search itself.
        std::memcpy(m.mNonce, kNonce, sizeof(kNonce));
        break;
    }
    case Querying: {
        vdNet::enterIdle();
        const FwLiveSessionInfo info = hostInfo();
        vdNet::setJoinSessionInfo(&info);
        vdNet::setQueryTimeout(60.0f);
        vdNet::querySessionData(kSessionId.mBytes, mQueryBuffer, 8);
        vdNet::searchingStep(m);
        // As for the search, last, so that the `querying-reply` seed carries the nonce the module
        // compares with.
        std::memcpy(m.mNonce, kNonce, sizeof(kNonce));
        break;
    }
    // No kind comes here: probing has returned above, and the modulo rules out `KindCount`.
    default:
        break;
    }
}

// All three are connected live peers; every machine has member 2's `mInAddress` and the host also member
// 1's.
void FuzzNetMachine::formStar(u32 index) {
    vdNet::Module& m = mModule;
    m.mMyIndex = s32(index);
    // Three of four slots are used, which leaves index 3 free for a newcomer such as the one in
    // the `client-member-info` seed.
    m.mMaxMembers = 4;
    m.mUsedSlots = 3;
    m.mMemberCount = 3;
    // Replaces the id the module got on its own, which for a host comes from `createSession`, with
    // the fixed one.
    std::memcpy(m.mSessionId, kSessionId.mBytes, 8);
    for (s32 peer = 0; peer < 3; ++peer) {
        // The create or join step may already have connected a peer, and that one is not connected
        // again. The own index is left out here and connected after the loop.
        if (peer != m.mMyIndex && m.mPeer[peer].mState != 1)
            vdNet::connectPeer(m, peer, false);
        m.mLivePeer[peer].mLiveState = 2;
    }
    vdNet::connectPeer(m, m.mMyIndex, false);
    // `receive` passes `mInAddress` on as the sender's address, so a datagram with source 2
    // arrives from this value.
    m.mLivePeer[2].mInAddress = 0x0300000Au;
    if (index == 0)
        m.mLivePeer[1].mInAddress = 0x0200000Au;
}

// A prober only checks the datagram; a voice member takes it on the voice socket and runs no step; every
// other kind takes it on the game socket, walks what was received and runs its state's step. The game
// queue is emptied after each datagram, as no game reads it here.
void FuzzNetMachine::receive(const u8* datagram, u32 size, u8 source) {
    if (mKind == Probing) {
        mProber.takeReal(datagram, size, kLoopback, FwLiveNet::kSystemLinkPort);
        return;
    }
    vdNet::ScopedModule scope(mModule);
    vdNet::Module& m = mModule;
    // The LIVE layer checks the datagram and files it under a socket; `recvFrom` then takes it
    // from there. A negative result means that nothing was left for that socket, for example after
    // a bad header.
    m.mLive.takeReal(datagram, size, kLoopback, FwLiveNet::kSystemLinkPort);
    if (mKind == VoiceMember) {
        u8 packet[vdNet::kVoiceBufferSize];
        FwLiveSockAddr from;
        const s32 received = m.mLive.recvFrom(m.mSocketB, packet, sizeof(packet), from);
        if (received >= 0) {
            // Source 6 gives 6 % 4 = 2, the address of peer 2; source 7 gives 3, which is no peer,
            // so the address the LIVE layer reported is used.
            const u32 peer = source % 4;
            vdNet::takeVoicePacket(m, packet, u32(received),
                                   peer < 3 ? m.mLivePeer[peer].mInAddress : from.mAddress);
        }
        return;
    }
    // Twice the usual maximum, so that a datagram longer than `kDatagramMax` still reaches
    // `takeDatagram` uncut up to that size.
    u8 buffer[2 * vdNet::kDatagramMax];
    FwLiveSockAddr from;
    const s32 received = m.mLive.recvFrom(m.mSocketA, buffer, sizeof(buffer), from);
    if (received >= 0) {
        const u32 peer = source % 4;
        const u32 address = peer < 3 ? m.mLivePeer[peer].mInAddress : from.mAddress;
        // The port in `from` is in network order and is swapped before it is passed on.
        vdNet::takeDatagram(m, buffer, u32(received), address, FwLiveNet::swap16(from.mPort));
    }
    // Runs even if nothing was received, as does the step below, so a rejected datagram still
    // costs the module one tick.
    vdNet::walkReceived(m);
    // Read after the walk: a message may have changed the state, and the step must be that of the
    // new one, not the one `prepare` chose.
    switch (m.mState) {
    case vdNet::StateHosting:
        vdNet::hostStep(m);
        break;
    case vdNet::StateJoining:
        vdNet::joinStep(m);
        break;
    case vdNet::StatePlaying:
        vdNet::memberStep(m);
        break;
    case vdNet::StateSearching:
    case vdNet::StateQuerying:
        vdNet::searchingStep(m);
        break;
    case vdNet::StateStarting:
        vdNet::startStep(m);
        break;
    default:
        // States without a step of their own still have their control messages handled.
        vdNet::handleControls(m);
        break;
    }
    m.mGameCount = 0;
}

namespace {

/// An input of the probing machine: a QoS datagram (protocol 1 probe, 2 answer) for the session's key, the
/// first lookup, a host and a probe, with data after it.
std::vector<u8> qos(u8 protocol, u8 host, u8 probe, const std::vector<u8>& data) {
    // In the finished input the layer header starts at 2, the machine id at 12, the session key at
    // 20, the lookup number at 28, the host at 32, the probe at 33 and the data at 38. The lookup
    // number is 1, which holds because `prepare` starts the prober afresh.
    std::vector<u8> bytes = {FuzzNetMachine::Probing, 0};
    bytes.insert(bytes.end(), kLayerHeader, kLayerHeader + sizeof(kLayerHeader));
    bytes[2 + 5] = protocol;
    const u8 machine[8] = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8};
    bytes.insert(bytes.end(), machine, machine + sizeof(machine));
    bytes.insert(bytes.end(), kSessionId.mBytes, kSessionId.mBytes + 8);
    const u8 rest[10] = {0, 0, 0, 1, host, probe, 0, 0, 0, 0};
    bytes.insert(bytes.end(), rest, rest + sizeof(rest));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

/// An input of the voice member: a voice packet on port 1001 behind the LIVE layer's header.
std::vector<u8> voice(u8 source, const std::vector<u8>& packet) {
    std::vector<u8> bytes = {FuzzNetMachine::VoiceMember, source};
    bytes.insert(bytes.end(), kLayerHeader, kLayerHeader + sizeof(kLayerHeader));
    // The 2 skips the state and source bytes. Only the low byte of each port changes: 0x03E8
    // becomes 0x03E9, which is 1001.
    bytes[2 + 5] = 254;
    bytes[2 + 7] = 0xE9;
    bytes[2 + 9] = 0xE9;
    const u8 machine[8] = {0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8};
    bytes.insert(bytes.end(), machine, machine + sizeof(machine));
    bytes.insert(bytes.end(), packet.begin(), packet.end());
    return bytes;
}

/// An input: the state, the source and a datagram of messages behind the LIVE layer's header.
std::vector<u8> input(u8 state, u8 source, const std::vector<std::vector<u8>>& messages) {
    std::vector<u8> datagram;
    for (const auto& m : messages)
        datagram.insert(datagram.end(), m.begin(), m.end());
    // Must run on the messages alone, before the layer header goes in front: it turns machine
    // order into wire order, and the header bytes are in wire order already.
    vdNet::convertForSending(datagram.data(), u32(datagram.size()));
    std::vector<u8> bytes = {state, source};
    bytes.insert(bytes.end(), kLayerHeader, kLayerHeader + sizeof(kLayerHeader));
    const u8 machine[8] = {0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8};
    bytes.insert(bytes.end(), machine, machine + sizeof(machine));
    bytes.insert(bytes.end(), datagram.begin(), datagram.end());
    return bytes;
}

// `size` is the only bound on what `write` stores, so it must be the full wire size of the record.
template <class Record>
std::vector<u8> payloadOf(const Record& record, u32 size) {
    std::vector<u8> bytes(size);
    record.write(bytes.data());
    return bytes;
}

// Both stay in machine order, as `input` converts the whole datagram later.
std::vector<u8> words(u32 a, u32 b) {
    std::vector<u8> bytes(8);
    vdNet::writeAt(bytes.data(), a);
    vdNet::writeAt(bytes.data() + 4, b);
    return bytes;
}

}  // namespace

// Each seed pairs a state with messages that state takes. In `input`, source 3 is a sender outside
// the session, while 0 to 2 speak as that peer. Whoever changes a state in `prepare` has to keep
// the indices, ids and nonces used here in step with it.
std::vector<FuzzNetMachine::Seed> FuzzNetMachine::seeds() {
    using namespace vdNet;
    const u8 none = kNoIndex;
    JoinRequest request;
    request.mUserId = request.mSecondUserId = 0x77;
    request.mKeyId = kSessionId;
    JoinAccept accept;
    std::memcpy(accept.mSessionId, kSessionId.mBytes, 8);
    accept.mIndex = 1;
    accept.mUsedSlots = 2;
    accept.mMaxMembers = 4;
    accept.mPublicSlots = 4;
    accept.mHostUserId = 0x66;
    MemberInfo member;
    member.mIndex = 3;
    member.mUsedSlots = 4;
    member.mUserId = 0x88;
    member.mKeyId = kSessionId;
    SearchReply reply;
    reply.mMaxMembers = 4;
    // The request seed copies the first 12 bytes, so `kSearchRequestSize` may not fall below that.
    u8 search[kSearchRequestSize] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<u8> ack(kAckSize);
    writeAt<u16>(ack.data(), 1);
    writeAt<u16>(ack.data() + 2, 24);
    SearchReply answer;
    // Only `answer` carries the nonce of the running search. `searching-reply` sends it together
    // with `reply`, whose nonce is left at its default, so one input holds a matching and a
    // foreign reply.
    std::memcpy(answer.mNonce, kNonce, 8);
    answer.mMaxMembers = 8;
    answer.mMemberCount = 2;
    std::vector<u8> data(kSessionDataQuerySize + 8, 0x42);
    // The session id comes first, the nonce at byte 8, and 0x42 fills the rest.
    std::memcpy(data.data(), kSessionId.mBytes, 8);
    std::memcpy(data.data() + 8, kNonce, 8);
    std::vector<u8> nonce(8, 0x31);
    std::vector<u8> clock(kClockSyncSize);
    writeAt<f32>(clock.data(), 12.5f);
    writeAt<f32>(clock.data() + 4, 0.1f);
    return {
        {"listening-search-reply",
         input(Listening, 3, {fuzzNetMessage(KindSearchReply, none, payloadOf(reply, kSearchReplySize))})},
        {"hosting-join-request",
         input(Hosting, 3, {fuzzNetMessage(KindJoinRequest, none, payloadOf(request, kJoinRequestSize))})},
        {"hosting-search-request", input(Hosting, 3,
                                         {fuzzNetMessage(KindSearchRequest | kTypeBroadcast, none,
                                                         std::vector<u8>(search, search + 12))})},
        {"hosting-data-query",
         input(Hosting, 3, {fuzzNetMessage(KindSessionDataQuery, none, words(0x11, 0))})},
        {"hosting-joined", input(Hosting, 3, {fuzzNetMessage(KindJoined | kTypeReliable, 1, {})})},
        {"joining-accept",
         input(Joining, 0, {fuzzNetMessage(KindJoinAccept, 0, payloadOf(accept, kJoinAcceptSize))})},
        {"joining-refused", input(Joining, 0, {fuzzNetMessage(KindJoinRefusedFull, 0, {})})},
        {"client-game-data", input(StarClient, 0, {fuzzNetMessage(KindGameData, 2, {1, 2, 3, 4})})},
        {"client-reliable", input(StarClient, 0,
                                  {fuzzNetMessage(KindGameData | kTypeReliable, 0, {5, 6}),
                                   fuzzNetMessage(KindKeepAlive | kTypeReliable, 0, {}),
                                   fuzzNetMessage(KindReady | kTypeReliable, 0, {1, 0, 0, 0})})},
        {"client-member-info",
         input(StarClient, 0,
               {fuzzNetMessage(KindMemberInfo | kTypeReliable, 0, payloadOf(member, kMemberInfoSize))})},
        {"client-peer-left", input(StarClient, 0, {fuzzNetMessage(KindPeerLeft | kTypeReliable, 0, {2, 0})})},
        {"client-host-closes", input(StarClient, 0, {fuzzNetMessage(KindHostCloses, 0, {})})},
        {"client-clock-sync",
         input(StarClient, 0, {fuzzNetMessage(KindClockSync | kTypeReliable, 0, clock)})},
        {"mesh-ack", input(MeshMember, 2, {fuzzNetMessage(KindAck, 2, ack)})},
        {"mesh-flag", input(MeshMember, 2, {fuzzNetMessage(KindPeerFlag, 2, words(3, 1))})},
        {"mesh-peer-left", input(MeshMember, 0, {fuzzNetMessage(KindPeerLeft, 0, {0, 2})})},
        {"searching-reply", input(Searching, 3,
                                  {fuzzNetMessage(KindSearchReply, 0, payloadOf(answer, kSearchReplySize)),
                                   fuzzNetMessage(KindSearchReply, 1, payloadOf(reply, kSearchReplySize))})},
        {"querying-reply", input(Querying, 3, {fuzzNetMessage(KindSessionDataReply, none, data)})},
        {"starting-host-count-check",
         input(StartingHost, 1, {fuzzNetMessage(KindMemberCountCheck | kTypeReliable, 1, {0, 3})})},
        {"starting-client-nonce", input(StartingClient, 0,
                                        {fuzzNetMessage(KindArbitrationNonce | kTypeReliable, 0, nonce),
                                         fuzzNetMessage(KindArbitrationDone | kTypeReliable, 0, {})})},
        {"joined-start-match", input(JoinedClient, 0,
                                     {fuzzNetMessage(KindMemberCountCheck | kTypeReliable, 0, {0, 3}),
                                      fuzzNetMessage(KindStartMatch | kTypeReliable, 0, words(3, 0))})},
        {"voice-packet", voice(0, {4, 0, 0, 0, 0, 4, 1, 2, 3, 4})},
        {"voice-packets-long", voice(2, {4, 0, 2, 0, 0, 40, 1, 2, 3, 4})},
        {"probing-probe", qos(1, 0, 0, {})},
        {"probing-answer", qos(2, 1, 7, {})},
        {"probing-answer-data", qos(2, 0, 3, {9, 8, 7, 6, 5})},
    };
}

// The length counts the payload without the header: four bytes of payload give `mLength` 4. It has
// 16 bits, so a payload must stay below 65536 bytes. The result has to pass through
// `convertForSending` before it is a datagram.
std::vector<u8> fuzzNetMessage(u8 type, u8 sender, const std::vector<u8>& payload) {
    std::vector<u8> bytes(vdNet::kHeaderSize + payload.size());
    vdNetHeader header;
    header.mLength = u16(payload.size());
    header.mType = type;
    header.mSender = sender;
    header.write(bytes.data());
    // An empty vector may return a null pointer, which `memcpy` must not be given even for zero
    // bytes.
    if (!payload.empty())
        std::memcpy(bytes.data() + vdNet::kHeaderSize, payload.data(), payload.size());
    return bytes;
}
