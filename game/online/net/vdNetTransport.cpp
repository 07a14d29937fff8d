#include "vdNetModule.h"

#include <algorithm>
#include <cstring>

namespace vdNet {

namespace {

enum class Sent { Done, WouldBlock, Unreachable, Failed };

/// Appends whole bytes of one message; a message that exactly fills the queue is taken.
bool appendBytes(u8* queue, u32& count, u32 capacity, const u8* message, u32 total) {
    if (total > capacity - count)
        return false;
    std::memcpy(queue + count, message, total);
    count += total;
    return true;
}

bool appendToPeer(vdNetPeer& peer, const u8* message, u32 total) {
    if (message[2] & kTypeReliable)
        return appendBytes(peer.mReliableQueue, peer.mReliableCount, vdNetPeer::kReliableSize, message,
                           total);
    return appendBytes(peer.mUnreliableQueue, peer.mUnreliableCount, vdNetPeer::kUnreliableSize, message,
                       total);
}

/// Builds one machine-order message into `out` (room for 1,024 bytes); its size.
u32 buildMessage(const Module& m, u8 type, const void* payload, u32 length, u8* out) {
    vdNetHeader header;
    header.mLength = u16(length);
    header.mType = type;
    header.mSender = m.mMyIndex >= 0 ? u8(m.mMyIndex) : kNoIndex;
    header.write(out);
    if (length)
        std::memcpy(out + kHeaderSize, payload, length);
    return kHeaderSize + length;
}

/// The peer a message from `sender` came through: the host on a star client, the sender otherwise.
s32 throughPeer(const Module& m, u8 sender) { return isStarClient(m) ? m.mHostIndex : s32(sender); }

/// A machine takes part in a session from its join request on, or once it hosts one.
bool hasSession(const Module& m) { return m.mMyIndex >= 0 || m.mState == StateJoining; }

/// The requests of machines outside the session: searches, session-data queries and joins.
bool isRequestKind(u8 kind) {
    return kind == KindSearchRequest || kind == KindJoinRequest || kind == KindSessionDataQuery;
}

/// Whether `slot` speaks from `source`: a connected peer, or on the host a joiner it accepted, each from the
/// address it has.
bool isFromSlot(const Module& m, s32 slot, u32 source) {
    if (!isPeer(slot) || slot == m.mMyIndex || source == kNoAddress || source == 0)
        return false;
    const bool isJoining = m.mMyIndex >= 0 && m.mMyIndex == m.mHostIndex && m.mLivePeer[slot].mLiveState == 1;
    return (m.mPeer[slot].mState == 1 || isJoining) && m.mLivePeer[slot].mInAddress == source;
}

/// A member introduces itself to a newcomer of the session: its own `MemberInfo`, within the slots the host
/// gave the newcomer and while the newcomer is new.
bool isSelfIntroduction(const Module& m, const vdNetHeader& header, const u8* payload) {
    const u8 sender = header.mSender;
    return (header.mType & kTypeKind) == KindMemberInfo && header.mLength >= kMemberInfoSize &&
           payload[4] == sender && isPeer(sender) && s32(sender) != m.mMyIndex &&
           s32(sender) < m.mIntroducedSlots && m.mPeer[sender].mState == 0 &&
           m.mClock - m.mJoinedClock <= m.mLinkTimeout;
}

/// The checks a received message from `source` passes before it is relayed or delivered.
bool isAcceptable(const Module& m, const u8* message, u32 source) {
    const vdNetHeader header = vdNetHeader::read(message);
    const u8 kind = header.mType & kTypeKind;
    const u8* payload = message + kHeaderSize;
    const u8 sender = header.mSender;
    if (sender >= kPeerMax && sender != kNoIndex)
        return false;
    const s32 least = payloadSize(kind);
    if (least >= 0 && header.mLength < u32(least))
        return false;
    if (kind == KindJoinAccept) {
        const u8 index = payload[16];
        const u8 used = payload[17];
        const u8 maximum = payload[18];
        const u8 netMode = payload[19];
        const u32 slots = u32(payload[20]) + payload[21];
        if (index >= kPeerMax || index >= maximum || maximum > kPeerMax || used > kPeerMax || index >= used ||
            netMode > 2 || slots > kPeerMax)
            return false;
    }
    if (kind == KindMemberInfo && (payload[4] >= kPeerMax || payload[4] >= m.mMaxMembers))
        return false;
    // Outside a session only the search, query and join messages mean anything, from anyone.
    if (!hasSession(m))
        return isPreIndexKind(kind);
    if (sender == kNoIndex)
        return isRequestKind(kind);
    if (s32(sender) == m.mMyIndex || m.mPeer[sender].mState == -1)
        return false;
    const s32 through = throughPeer(m, sender);
    if (!isFromSlot(m, through, source))
        return m.mNetMode != 0 && isSelfIntroduction(m, header, payload);
    // What a star host relays is its members' (or a member's introduction of itself).
    return through == s32(sender) || s32(sender) == m.mHostIndex || m.mPeer[sender].mState == 1 ||
           isSelfIntroduction(m, header, payload);
}

Sent sendTo(Module& m, u32 address, const u8* data, u32 size) {
    u8 datagram[kDatagramMax];
    std::memcpy(datagram, data, size);
    convertForSending(datagram, size);
    const FwLiveSockAddr to{2, FwLiveNet::swap16(kGamePort), address};
    if (m.mLive.sendTo(m.mSocketA, datagram, size, to) >= 0)
        return Sent::Done;
    setError(m, ErrorSend);
    switch (m.mLive.lastError()) {
    case kFwLiveErrWouldBlock:
        return Sent::WouldBlock;
    case kFwLiveErrHostUnreachable:
        m.mSocketCondition = 7;
        return Sent::Unreachable;
    default:
        return Sent::Failed;
    }
}

/// A peer without an address is unreachable: its record's "none" is the broadcast address.
Sent sendToPeer(Module& m, s32 peer, const u8* data, u32 size) {
    const u32 address = m.mLivePeer[peer].mInAddress;
    if (address == kNoAddress || address == 0)
        return Sent::Unreachable;
    return sendTo(m, address, data, size);
}

void overflow(Module& m) {
    setState(m, StateFailed);
    setError(m, ErrorOverflow);
}

/// Copies a received message to every connected peer but the own machine and its sender (star host).
void relay(Module& m, const u8* message, u32 total, s32 sender) {
    for (s32 i = 0; i < usedPeers(m); ++i) {
        if (i == m.mMyIndex || i == sender || m.mPeer[i].mState != 1)
            continue;
        if (appendToPeer(m.mPeer[i], message, total) || !(message[2] & kTypeReliable))
            continue;
        if (dropPeer(m, i) < 0) {
            setState(m, StateFailed);
            m.mError = ErrorOverflow;
        }
    }
}

/// Takes a datagram that was read to the end of the receive buffer: its acceptable messages stay, with
/// the source written into each. A datagram whose lengths do not fill it exactly is dropped alone; a
/// reliable one is acknowledged and sequenced as a whole, from the peer its first message names.
void acceptDatagram(Module& m, u32 size, u32 source) {
    u8* datagram = m.mReceiveBuffer + m.mReceiveCount;
    if (size == 0 || !convertReceived(datagram, size))
        return;
    const vdNetHeader first = vdNetHeader::read(datagram);
    const s32 through = throughPeer(m, first.mSender);
    const bool isFromThrough = hasSession(m) && isFromSlot(m, through, source);
    // A mesh member's introduction of itself vouches for the rest of its datagram.
    const bool isIntroduction = m.mNetMode != 0 && hasSession(m) && !isFromThrough &&
                                isSelfIntroduction(m, first, datagram + kHeaderSize);
    if (first.mType & kTypeReliable) {
        // Acknowledged and sequenced as a whole when it comes from the peer it came through; its messages
        // are then taken one by one (a star host relays what its joiners send, too).
        if (first.mSender >= kPeerMax || !(isFromThrough || isIntroduction))
            return;
        m.mReplyAddress = source;
        u8 ack[kAckSize];
        writeAt<u16>(ack, first.mSender);
        writeAt<u16>(ack + 2, u16(size));
        writeAt<u32>(ack + 4, first.mSequence);
        sendDirect(m, KindAck, ack, sizeof(ack));
        vdNetPeer& peer = m.mPeer[through];
        if (first.mSequence != peer.mReceiveSequence)
            return;
        ++peer.mReceiveSequence;
    }
    u32 kept = 0;
    for (u32 at = 0; at < size;) {
        u8* message = datagram + at;
        const u32 total = kHeaderSize + readAt<u16>(message);
        at += total;
        if (!isAcceptable(m, message, source) && !(isIntroduction && message[3] == first.mSender))
            continue;
        writeAt<u32>(message + 8, source);
        std::memmove(datagram + kept, message, total);
        kept += total;
    }
    m.mReceiveCount += kept;
}

}  // namespace

s32 queueToPeers(Module& m, u8 type, const void* payload, u32 length) {
    if (length > kPayloadMax || (length && !payload))
        return -1;
    u8 message[kDatagramMax];
    const u32 total = buildMessage(m, type, payload, length, message);
    const bool reliable = type & kTypeReliable;
    if (isStarClient(m)) {
        const s32 host = m.mHostIndex;
        if (isPeer(host) && m.mPeer[host].mState == 1 && !appendToPeer(m.mPeer[host], message, total) &&
            reliable) {
            overflow(m);
            return -1;
        }
        return s32(length);
    }
    for (s32 i = 0; i < usedPeers(m); ++i) {
        if (i == m.mMyIndex || m.mPeer[i].mState != 1)
            continue;
        if (m.mNetMode != 0)
            writeAt<u16>(message + 14, u16(i));
        if (appendToPeer(m.mPeer[i], message, total) || !reliable)
            continue;
        if (dropPeer(m, i) < 0) {
            setState(m, StateFailed);
            m.mError = ErrorOverflow;
            return -1;
        }
    }
    return s32(length);
}

s32 queueControl(Module& m, u8 kind, const void* payload, u32 length, bool broadcast) {
    if (length >= kPayloadMax)
        return -1;
    if (!broadcast)
        return queueToPeers(m, kind, payload, length);
    u8 message[kDatagramMax];
    const u32 total = buildMessage(m, kind | kTypeBroadcast, payload, length, message);
    writeAt<u16>(message + 14, kBroadcastTarget);
    if (!appendBytes(m.mBroadcastQueue, m.mBroadcastCount, kBroadcastQueueSize, message, total))
        return -1;
    return s32(length);
}

s32 queueReliableControl(Module& m, u8 kind, const void* payload, u32 length) {
    return queueToPeers(m, kind | kTypeReliable, payload, length);
}

s32 queueReliableTo(Module& m, s32 peer, u8 kind, const void* payload, u32 length) {
    if (m.mNetMode == 0)
        return queueReliableControl(m, kind, payload, length);
    if (length > kPayloadMax || !isPeer(peer) || peer == m.mMyIndex || m.mPeer[peer].mState != 1)
        return length > kPayloadMax ? -1 : 0;
    u8 message[kDatagramMax];
    const u32 total = buildMessage(m, kind | kTypeReliable, payload, length, message);
    writeAt<u16>(message + 14, u16(peer));
    if (appendToPeer(m.mPeer[peer], message, total))
        return s32(length);
    if (dropPeer(m, peer) < 0) {
        setState(m, StateFailed);
        m.mError = ErrorOverflow;
    }
    return -1;
}

s32 sendDirect(Module& m, u8 kind, const void* payload, u32 length) {
    if (length > kPayloadMax)
        return -1;
    u8 message[kDatagramMax];
    const u32 total = buildMessage(m, kind, payload, length, message);
    if (m.mReplyAddress == kNoAddress || m.mReplyAddress == 0) {
        setError(m, ErrorSend);
        return -1;
    }
    switch (sendTo(m, m.mReplyAddress, message, total)) {
    case Sent::Done:
        return s32(total);
    case Sent::WouldBlock:
        return 0;
    default:
        setError(m, ErrorSend);
        return -1;
    }
}

void sendToPeers(Module& m, u8 kind, const void* payload, u32 length) {
    u8 message[kDatagramMax];
    const u32 total = buildMessage(m, kind, payload, length, message);
    for (s32 i = 0; i < usedPeers(m); ++i) {
        if (i == m.mMyIndex || m.mPeer[i].mState != 1 || (isStarClient(m) && i != m.mHostIndex))
            continue;
        if (m.mNetMode != 0)
            writeAt<u16>(message + 14, u16(i));
        sendToPeer(m, i, message, total);
    }
}

s32 flush(Module& m) {
    for (s32 i = 0; i < usedPeers(m); ++i) {
        vdNetPeer& peer = m.mPeer[i];
        // A reliable datagram names its sender's index: without one it would only be refused.
        if (peer.mReliableCount == 0 || m.mMyIndex < 0)
            continue;
        u32 bytes = peer.mInFlight;
        if (bytes) {
            if (m.mClock - peer.mSendTime <= peer.mResendTimeout)
                continue;
            ++peer.mRetries;
            peer.mResendTimeout = 6.0f;
            if (m.mResendLimit && peer.mRetries > m.mResendLimit) {
                dropPeer(m, i);
                continue;
            }
            // Sent before the machine had an index: the resend carries the index it has now.
            nextDatagram(peer.mReliableQueue, bytes, m.mMyIndex);
        } else {
            bytes = nextDatagram(peer.mReliableQueue, peer.mReliableCount, m.mMyIndex);
            if (bytes == 0)
                continue;
        }
        writeAt<u32>(peer.mReliableQueue + 4, peer.mSendSequence);
        switch (sendToPeer(m, i, peer.mReliableQueue, bytes)) {
        case Sent::Done:
            peer.mInFlight = bytes;
            peer.mSendTime = peer.mLastSendTime = m.mClock;
            break;
        case Sent::WouldBlock:
            break;
        case Sent::Unreachable:
            dropPeer(m, i);
            break;
        case Sent::Failed:
            return -1;
        }
    }
    if (m.mBroadcastCount) {
        const u32 bytes = nextDatagram(m.mBroadcastQueue, m.mBroadcastCount, m.mMyIndex);
        if (bytes == 0 || sendTo(m, 0xFFFFFFFFu, m.mBroadcastQueue, bytes) != Sent::Done)
            return -1;
        std::memmove(m.mBroadcastQueue, m.mBroadcastQueue + bytes, m.mBroadcastCount - bytes);
        m.mBroadcastCount -= bytes;
    }
    for (s32 i = 0; i < usedPeers(m); ++i) {
        vdNetPeer& peer = m.mPeer[i];
        if (peer.mUnreliableCount == 0)
            continue;
        const u32 bytes = nextDatagram(peer.mUnreliableQueue, peer.mUnreliableCount, m.mMyIndex);
        if (bytes == 0)
            continue;
        switch (sendToPeer(m, i, peer.mUnreliableQueue, bytes)) {
        case Sent::Done:
            std::memmove(peer.mUnreliableQueue, peer.mUnreliableQueue + bytes, peer.mUnreliableCount - bytes);
            peer.mUnreliableCount -= bytes;
            peer.mLastSendTime = m.mClock;
            break;
        case Sent::WouldBlock:
            break;
        case Sent::Unreachable:
            dropPeer(m, i);
            break;
        case Sent::Failed:
            return -1;
        }
    }
    return 0;
}

// An acknowledgement of the whole reliable block in flight drops it from the queue and samples the round
// trip: smoothed, least and the median of three, the resend timeout twice the smoothed one (1-64 seconds).
void takeAck(Module& m, s32 peer, u32 length, u32 sequence) {
    if (peer == m.mMyIndex || peer < 0 || peer >= usedPeers(m))
        return;
    vdNetPeer& p = m.mPeer[peer];
    if (p.mInFlight == 0 || sequence != p.mSendSequence || length != p.mInFlight)
        return;
    std::memmove(p.mReliableQueue, p.mReliableQueue + p.mInFlight, p.mReliableCount - p.mInFlight);
    p.mReliableCount -= p.mInFlight;
    ++p.mSendSequence;
    p.mInFlight = 0;
    p.mRetries = 0;
    const f32 sample = m.mClock - p.mSendTime;
    p.mLastRoundTrip = sample;
    p.mSmoothedRoundTrip = 0.9f * p.mSmoothedRoundTrip + 0.1f * sample;
    p.mMinRoundTrip = std::min(p.mMinRoundTrip, sample);
    p.mRoundTripSamples[0] = p.mRoundTripSamples[1];
    p.mRoundTripSamples[1] = p.mRoundTripSamples[2];
    p.mRoundTripSamples[2] = sample;
    f32 sorted[3] = {p.mRoundTripSamples[0], p.mRoundTripSamples[1], p.mRoundTripSamples[2]};
    std::sort(sorted, sorted + 3);
    p.mMedianRoundTrip = sorted[1];
    m.mAverageRoundTrip = (m.mAverageRoundTrip + p.mMedianRoundTrip) * 0.5f;
    p.mResendTimeout = std::clamp(2.0f * p.mSmoothedRoundTrip, 1.0f, 64.0f);
}

s32 receiveTick(Module& m) {
    // A bounded number of datagrams a tick, empty ones included: a flood waits in the socket's queue.
    for (u32 reads = 0; reads < kReadsPerTick && kReceiveBufferSize - m.mReceiveCount >= kDatagramMax;
         ++reads) {
        FwLiveSockAddr from;
        const s32 size = m.mLive.recvFrom(m.mSocketA, m.mReceiveBuffer + m.mReceiveCount,
                                          kReceiveBufferSize - m.mReceiveCount, from);
        if (size < 0) {
            if (m.mLive.lastError() == kFwLiveErrWouldBlock)
                break;
            setError(m, ErrorReceive);
            return -1;
        }
        if (FwLiveNet::swap16(from.mPort) == kGamePort)
            acceptDatagram(m, u32(size), from.mAddress);
    }
    walkReceived(m);
    checkTimeouts(m);
    return 0;
}

void takeDatagram(Module& m, const u8* data, u32 size, u32 source, u16 sourcePort) {
    if (sourcePort != kGamePort || size > kDatagramMax || kReceiveBufferSize - m.mReceiveCount < kDatagramMax)
        return;
    if (size)
        std::memcpy(m.mReceiveBuffer + m.mReceiveCount, data, size);
    acceptDatagram(m, size, source);
}

void walkReceived(Module& m) {
    const u32 walked = m.mReceiveWalked;
    u32 at = 0;
    u32 kept = 0;
    bool isGameBlocked = false;
    bool isControlBlocked = false;
    while (at < m.mReceiveCount) {
        // The buffer holds whole messages only: every datagram was checked when it was read.
        u8* message = m.mReceiveBuffer + at;
        const u32 total = kHeaderSize + readAt<u16>(message);
        const u8 sender = message[3];
        at += total;
        if (at > walked) {
            if (sender < kPeerMax) {
                if (isStarHost(m) && !(message[2] & kTypeBroadcast))
                    relay(m, message, total, sender);
                m.mPeer[sender].mLastReceiveTime = m.mClock;
            }
            message[2] &= kTypeKind;
        }
        // Each queue takes its messages in order: once one waits for room, the later ones wait behind it.
        const bool isGame = message[2] == KindGameData;
        bool& isBlocked = isGame ? isGameBlocked : isControlBlocked;
        if (!isBlocked) {
            isBlocked =
                isGame ? !appendBytes(m.mGameQueue, m.mGameCount, kGameQueueSize, message, total)
                       : !appendBytes(m.mControlQueue, m.mControlCount, kControlQueueSize, message, total);
            if (!isBlocked)
                continue;
        }
        std::memmove(m.mReceiveBuffer + kept, message, total);
        kept += total;
    }
    m.mReceiveCount = m.mReceiveWalked = kept;
}

bool nextControl(Module& m, u8* message) {
    if (m.mControlCount < kHeaderSize)
        return false;
    const u32 total = kHeaderSize + readAt<u16>(m.mControlQueue);
    std::memcpy(message, m.mControlQueue, total);
    std::memmove(m.mControlQueue, m.mControlQueue + total, m.mControlCount - total);
    m.mControlCount -= total;
    return true;
}

// In the peer net modes a match goes on under the next host when its host goes; otherwise the host's leaving
// closes the session with `ErrorHostLeft`. The others are told of the leaver.
s32 dropPeer(Module& m, s32 peer) {
    if (m.mState == StateIdle || m.mState == StateFailed || m.mState == StateClosed || !isPeer(peer) ||
        m.mPeer[peer].mState != 1)
        return 0;
    markGone(m, peer);
    if (m.mNetMode != 0 && (m.mState == StatePlaying || m.mState == StateBetweenMatches) &&
        peer == m.mHostIndex)
        m.mHostIndex = nextHost(m, peer);
    if (m.mpPeerLeft)
        m.mpPeerLeft(peer, m.mHostIndex);
    if (peer == m.mHostIndex) {
        releaseSession(m);
        clearSessionData(m);
        setState(m, StateClosed);
        m.mError = ErrorHostLeft;
        return -1;
    }
    u8 payload[kPeerLeftSize] = {u8(peer), u8(m.mHostIndex)};
    queueReliableControl(m, KindPeerLeft, payload, sizeof(payload));
    return 0;
}

u32 pendingBytes(const Module& m, bool reliable) {
    u32 bytes = m.mBroadcastCount;
    for (const vdNetPeer& peer : m.mPeer)
        bytes += peer.mUnreliableCount + (reliable ? peer.mReliableCount : 0);
    return bytes;
}

// Runs the clock, receiving and flushing, until the queued bytes are out; taking longer than
// `kFlushWaitLimit` or losing the link fails the session. `emptyGame` drops the game messages that arrive
// meanwhile.
s32 flushAndWait(Module& m, bool reliable, bool emptyGame) {
    if (m.mIsFlushWaiting)
        return 0;
    m.mIsFlushWaiting = true;
    const f32 start = m.mClock;
    s32 result = 0;
    while (pendingBytes(m, reliable) >= 1) {
        advanceClock(m);
        if (m.mClock - start > kFlushWaitLimit || receiveTick(m) < 0) {
            result = -1;
            break;
        }
        handleControls(m);
        if (emptyGame)
            m.mGameCount = 0;
        if (flush(m) < 0) {
            result = -1;
            break;
        }
    }
    m.mIsFlushWaiting = false;
    if (result < 0)
        setState(m, StateFailed);
    return result;
}

void connectPeer(Module& m, s32 peer, bool callHandler) {
    vdNetPeer& p = m.mPeer[peer];
    p.mState = 1;
    // Silence counts from the connection, not from a time of an earlier session.
    p.mLastReceiveTime = p.mLastSendTime = m.mClock;
    if (callHandler && m.mpPeerJoined)
        m.mpPeerJoined(peer);
}

void resetPeers(Module& m) {
    for (vdNetPeer& peer : m.mPeer)
        peer.reset();
}

}  // namespace vdNet
