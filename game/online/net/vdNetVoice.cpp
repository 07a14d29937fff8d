/*
 * Carries voice chat between the local voice user and the connected peers. Each `voiceStep` marks
 * who is talking, hands received packets to the voice engine, collects captured voice, packs it
 * into `mVoiceBuffer` once enough has gathered or enough time has passed, and sends one packet
 * from that buffer. `voiceUpkeep` registers the local talker whose voice is captured, following
 * `mVoiceUser`. Mutes are worked out per remote talker and reach the sending side through the
 * `mIsMuteRefreshed` flag.
 */
#include "vdNetModule.h"

#include <algorithm>
#include <cstring>

namespace vdNet {

namespace {

constexpr u32 kVoiceHeader = 6;
constexpr u32 kCollectionFull = 70;  // bytes held after a fetch that fill a collection
constexpr u32 kCollectionRoom = 10;  // free bytes below which a collection is full
constexpr u32 kProcessingMode = 2;
constexpr s32 kPriorityNever = -1;
constexpr s32 kPriorityMax = 0;

FwLiveVoice& engine(Module& m) { return m.mLive.voice(); }

// A user with no remote talker entry counts as not muted.
bool isMutedTalker(const Module& m, u64 xuid) {
    for (u32 i = 0; i < m.mRemoteCount; ++i) {
        if (m.mRemoteTalker[i].mUserId == xuid)
            return m.mRemoteTalker[i].mIsMuted;
    }
    return false;
}

// Mutes anyone on user 0's mute list and, at privilege 1, anyone who is not user 0's friend. The
// result goes both to the engine, which stops playback, and to `mIsMuted`, which `sendVoice` later
// copies to the peer so that nothing is sent to them either.
void refreshMute(Module& m, VoiceTalker& talker) {
    bool muted = false;
    if (talker.mUserId != m.mLocalTalker[0].mUserId) {
        muted = m.mLive.isMuted(0, talker.mUserId) ||
                (m.mVoicePrivilege == 1 && !m.mLive.areFriends(0, talker.mUserId));
    }
    engine(m).setPlaybackPriority(talker.mUserId, 0, muted ? kPriorityNever : kPriorityMax);
    talker.mIsMuted = muted;
}

void refreshMutes(Module& m) {
    // The comparison and the lists belong to user 0, whose id is filled in only at registration.
    if (!m.mLocalTalker[0].mIsRegistered)
        return;
    for (u32 i = 0; i < m.mRemoteCount; ++i)
        refreshMute(m, m.mRemoteTalker[i]);
    m.mIsMuteRefreshed = true;
}

}  // namespace

void voiceUpkeep(Module& m) {
    if (!engine(m).isCreated())
        return;
    for (u32 user = 0; user < kLocalTalkerMax; ++user) {
        LocalTalker& local = m.mLocalTalker[user];
        // At most one user is wanted: the voice user, and only while signed in. With `mVoiceUser`
        // at -1 nobody matches, so every registered talker is released.
        const bool wanted = s32(user) == m.mVoiceUser && m.mLive.getSignInState(user) != kFwLiveSignedOut;
        if (wanted && !local.mIsRegistered) {
            // A failed registration leaves `mIsRegistered` false, so the next call tries again.
            if (engine(m).registerLocalTalker(user) != 0)
                continue;
            engine(m).startLocalProcessing(user);
            m.mLive.getUserId(user, local.mUserId);
            local.mIsRegistered = true;
            local.mCount = 0;
        } else if (!wanted && local.mIsRegistered) {
            engine(m).unregisterLocalTalker(user);
            local.mIsRegistered = false;
            // Voice collected before the talker left must not go out after a later registration.
            local.mCount = 0;
        }
    }
}

namespace {

void answerTalking(Module& m) {
    const u32 now = m.mLive.now();
    for (s32 i = 0; i < s32(kPeerMax); ++i) {
        u8 talking = 0;
        if (i < usedPeers(m) && isConnected(m, i)) {
            const PeerVoice& voice = m.mPeerVoice[i];
            if (i == m.mMyIndex)
                talking = m.mVoiceUser >= 0 && engine(m).isLocalTalking(u32(m.mVoiceUser));
            else
                talking =
                    voice.mIsRegistered && voice.mHasPacket && now - voice.mLastPacket <= m.mVoiceInterval;
        }
        // Slots past the used peers are written as well, so a peer that left does not stay marked
        // as talking.
        m.mLivePeer[i].mIsTalking = talking;
    }
}

void receiveVoice(Module& m) {
    u8 packet[kVoiceBufferSize];
    for (u32 reads = 0; reads < kVoiceReadsPerTick; ++reads) {
        FwLiveSockAddr from;
        const s32 size = m.mLive.recvFrom(m.mSocketB, packet, sizeof(packet), from);
        // An empty socket ends the reading for this tick, and so does a datagram from another
        // port.
        if (size < 0 || FwLiveNet::swap16(from.mPort) != kVoicePort)
            return;
        // Packets are still read off the socket when voice is barred or the own index is unknown,
        // but they are dropped.
        if (m.mMyIndex < 0 || m.mVoicePrivilege == 2)
            continue;
        takeVoicePacket(m, packet, u32(size), from.mAddress);
    }
}

// Collects each registered talker's voice; `send` once a buffer nears full or the send interval has passed.
void capture(Module& m, bool& send) {
    // The request is cleared before the work, so one request causes one refresh.
    if (m.mIsMuteRefreshRequested) {
        m.mIsMuteRefreshRequested = false;
        refreshMutes(m);
        m.mIsMuteRefreshed = true;
    }
    const u32 now = m.mLive.now();
    send = false;
    for (u32 user = 0; user < kLocalTalkerMax; ++user) {
        LocalTalker& local = m.mLocalTalker[user];
        if (!local.mIsRegistered)
            continue;
        if (engine(m).getDataReady() > 0) {
            // `room` is measured before the fetch and passed in as the capacity; the count then
            // grows by no more than `room`, which keeps `mData` from overrunning whatever size
            // comes back.
            const u32 room = kCollectionMax - local.mCount;
            u32 size = room;
            engine(m).getLocalChatData(user, local.mData + local.mCount, size);
            local.mCount += std::min(size, room);
            if (room < kCollectionRoom || local.mCount > kCollectionFull)
                send = true;
        }
        // Small amounts wait for the interval, so a few bytes do not each cost a packet.
        if (local.mCount > 0 && now - m.mLastVoiceSend > m.mVoiceInterval)
            send = true;
    }
}

// Packs the voice user's collected voice behind a six-byte header into the send buffer; other users' voice is
// dropped. The send time is taken only when everything fitted.
void build(Module& m) {
    bool fitted = true;
    for (u32 user = 0; user < kLocalTalkerMax; ++user) {
        LocalTalker& local = m.mLocalTalker[user];
        if (local.mCount == 0)
            continue;
        if (s32(user) != m.mVoiceUser) {
            local.mCount = 0;
            continue;
        }
        const u32 total = kVoiceHeader + local.mCount;
        // Voice that does not fit stays in the collection. The send time is then left alone, so
        // the interval stays expired and the next step tries again.
        if (total > kVoiceBufferSize - m.mVoiceCount) {
            fitted = false;
            continue;
        }
        u8* packet = m.mVoiceBuffer + m.mVoiceCount;
        writeAt<u16>(packet, 4);
        packet[2] = u8(m.mMyIndex);
        packet[3] = u8(user);
        // The length is stored high byte first and excludes the header. For 72 collected bytes,
        // bytes 4 and 5 hold 0 and 72, and `sendVoice` and `takeVoicePacket` read it back in the
        // same order.
        packet[4] = u8(local.mCount >> 8);
        packet[5] = u8(local.mCount);
        std::memcpy(packet + kVoiceHeader, local.mData, local.mCount);
        m.mVoiceCount += total;
        local.mCount = 0;
    }
    if (fitted)
        m.mLastVoiceSend = m.mLive.now();
}

// Sends the first packet of the buffer to every connected peer who may hear it: not muted, a friend when the
// privilege allows friends only, none at privilege 2.
void sendVoice(Module& m) {
    if (m.mVoiceCount < kVoiceHeader || m.mMyIndex < 0)
        return;
    // The flag is consumed only once there is a packet to send; until then a mute change stays
    // pending.
    const bool reread = m.mIsMuteRefreshed;
    m.mIsMuteRefreshed = false;
    // The buffer begins with a whole header, because `build` appends complete packets and the move
    // below removes complete ones. With 72 voice bytes the length is 78.
    const u32 length = kVoiceHeader + u32(m.mVoiceBuffer[4] << 8 | m.mVoiceBuffer[5]);
    for (s32 i = 0; i < usedPeers(m); ++i) {
        if (i == m.mMyIndex || !isConnected(m, i))
            continue;
        vdNetLivePeer& live = m.mLivePeer[i];
        if (reread)
            live.mMuted = isMutedTalker(m, live.mUserId) ? 1 : 0;
        const bool mayHear = m.mVoicePrivilege == 1 ? m.mLive.areFriends(0, live.mUserId) && !live.mMuted
                                                    : !live.mMuted && m.mVoicePrivilege != 2;
        if (live.mVoiceAllowed != 1 || !mayHear || live.mInAddress == kNoAddress)
            continue;
        const FwLiveSockAddr to{2, FwLiveNet::swap16(kVoicePort), live.mInAddress};
        if (m.mLive.sendTo(m.mSocketB, m.mVoiceBuffer, length, to) >= 0)
            m.mPeer[i].mLastSendTime = m.mClock;
        else
            setError(m, ErrorSend);
    }
    // The packet leaves the buffer even if a send failed, so voice is not repeated late. Packets
    // behind it move to the front for the next step.
    std::memmove(m.mVoiceBuffer, m.mVoiceBuffer + length, m.mVoiceCount - length);
    m.mVoiceCount -= length;
}

}  // namespace

void resetVoice(Module& m) {
    for (LocalTalker& local : m.mLocalTalker)
        local = LocalTalker{};
    m.mRemoteCount = 0;
    m.mVoicePrivilege = 0;
    m.mLastVoiceSend = m.mLive.now();
    m.mVoiceInterval = 100;
    m.mVoiceCount = 0;
    // No user has index -1, so nobody is registered or captured until `setVoiceUser` names one.
    m.mVoiceUser = -1;
}

void setVoiceUser(Module& m, s32 user) {
    m.mVoiceUser = user;
    // The privilege has to be set first, since `refreshMute` reads it to decide about non-friends.
    m.mVoicePrivilege = m.mCommunicationPrivilege;
    refreshMutes(m);
    m.mIsMuteRefreshed = true;
}

void voiceStep(Module& m) {
    if (!engine(m).isCreated())
        return;
    if (!isSessionLive(m))
        return;
    // Talking is judged before this step's packets are read, so a packet received now shows in the
    // next step.
    answerTalking(m);
    receiveVoice(m);
    bool send = false;
    capture(m, send);
    if (send)
        build(m);
    // Runs even when nothing was built, because each call sends one packet and earlier ones may
    // still be queued.
    sendVoice(m);
}

void takeVoicePacket(Module& m, const u8* packet, u32 size, u32 source) {
    // Must come first: the header bytes are read below, and the subtraction from `size` would wrap
    // for a shorter packet.
    if (size < kVoiceHeader)
        return;
    const s32 sender = packet[2];
    const u32 length = u32(packet[4] << 8 | packet[5]);
    // The length stays within the datagram; the sender is the peer it came from.
    if (length > size - kVoiceHeader || sender == m.mMyIndex || !isConnected(m, sender) ||
        m.mLivePeer[sender].mInAddress != source)
        return;
    engine(m).submitIncomingChatData(m.mLivePeer[sender].mUserId, packet + kVoiceHeader, length);
    m.mPeerVoice[sender].mLastPacket = m.mLive.now();
    m.mPeerVoice[sender].mHasPacket = true;
    m.mPeer[sender].mLastReceiveTime = m.mClock;
}

// A peer's talker once, unless it is the local user; its mute follows the local user's list.
void registerTalker(Module& m, s32 peer) {
    if (!isPeer(peer) || !engine(m).isCreated() || m.mRemoteCount >= kRemoteTalkerMax)
        return;
    PeerVoice& voice = m.mPeerVoice[peer];
    const u64 xuid = m.mLivePeer[peer].mUserId;
    if (voice.mIsRegistered || xuid == 0 ||
        (m.mLocalTalker[0].mIsRegistered && xuid == m.mLocalTalker[0].mUserId))
        return;
    // The entry is added only after the engine accepts the talker, so a refusal leaves no trace
    // and the call can be repeated.
    if (engine(m).registerRemoteTalker(xuid) != 0)
        return;
    engine(m).startRemoteProcessing(xuid, kProcessingMode);
    VoiceTalker& talker = m.mRemoteTalker[m.mRemoteCount++];
    talker = VoiceTalker{xuid, false};
    if (m.mLocalTalker[0].mIsRegistered)
        refreshMute(m, talker);
    m.mIsMuteRefreshed = true;
    // The id is kept apart from `mLivePeer`, so `unregisterTalker` releases the same id that was
    // registered.
    voice.mUserId = xuid;
    voice.mIsRegistered = true;
    // Without this the peer could count as talking before its first packet.
    voice.mHasPacket = false;
    voice.mLastPacket = 0;
    m.mLivePeer[peer].mMuted = talker.mIsMuted ? 1 : 0;
}

void unregisterTalker(Module& m, s32 peer) {
    if (!isPeer(peer) || !m.mPeerVoice[peer].mIsRegistered)
        return;
    PeerVoice& voice = m.mPeerVoice[peer];
    engine(m).unregisterRemoteTalker(voice.mUserId);
    VoiceTalker* end = m.mRemoteTalker + m.mRemoteCount;
    VoiceTalker* found = std::find_if(m.mRemoteTalker, end,
                                      [&voice](const VoiceTalker& t) { return t.mUserId == voice.mUserId; });
    if (found != end) {
        // Closes the gap so that the entries below `mRemoteCount` stay contiguous. `voice` is
        // cleared only afterwards, as the search needs its id.
        std::copy(found + 1, end, found);
        --m.mRemoteCount;
    }
    voice = PeerVoice{};
}

void unregisterTalkers(Module& m) {
    for (s32 i = 0; i < s32(kPeerMax); ++i)
        unregisterTalker(m, i);
}

void shutdownVoice(Module& m) {
    u64 talkers[kRemoteTalkerMax + 4];
    // Asks the engine which talkers it holds instead of using the module's records. The count is
    // capped to the array, and the talkers are released before the engine.
    const u32 count = std::min(engine(m).getTalkers(talkers, kRemoteTalkerMax + 4), kRemoteTalkerMax + 4);
    for (u32 i = 0; i < count; ++i)
        engine(m).unregisterRemoteTalker(talkers[i]);
    engine(m).release();
}

// Public voice operations.

void setVoiceEnabled(s32 peer, u32 value) {
    Lock lock;
    // `sendVoice` compares with exactly 1, so any other value stops sending to this peer.
    if (isPeer(peer))
        current().mLivePeer[peer].mVoiceAllowed = value;
}

bool isTalking(s32 peer) { return isPeer(peer) && current().mLivePeer[peer].mIsTalking; }

void setPeerVoiceLevel(s32, u8, f32) {}

s32 isHeadsetPresent(u32 user) {
    Lock lock;
    return engine(current()).isHeadsetPresent(user) ? 1 : 0;
}

void requestVoiceRefresh() {
    Lock lock;
    // Only raises the flag; `capture` does the refresh in the next `voiceStep` that finds the
    // engine created and the session live.
    current().mIsMuteRefreshRequested = true;
}

}  // namespace vdNet
