/*
 * Takes a session from creation or join through its running life to release. createSession and
 * joinSession set up the LIVE session and the state; hostStep or joinStep then do the work tick by
 * tick, taking control messages from the queue. A joiner sends a join request, the host answers
 * with an accept and holds a record at mLiveState 1, and the joiner's KindJoined raises it to 2.
 * Peer records, open slot counters and the registered key all live in the shared Module, so the
 * public operations take Lock first, while the helpers rely on their caller for it.
 */
#include "vdNetModule.h"

#include <algorithm>
#include <cstring>

namespace vdNet {

namespace {

constexpr u32 kFlagsServerPrivileged = 0x423;
constexpr u32 kFlagsSystemLink = 0x21;
constexpr u32 kFlagsJoin = 0x20;
constexpr u32 kKeyPropertyIds[3] = {0x2000821B, 0x2000821C, 0x2000821D};
constexpr u32 kLoopback = 0x0100007F;  // 127.0.0.1 in network order

// Tests the object's raw bytes, padding included, so it suits plain byte holders such as a key id.
// An all-zero id is how the code below tells that no key is set.
template <class T>
bool isZero(const T& value) {
    const auto* bytes = reinterpret_cast<const u8*>(&value);
    return std::all_of(bytes, bytes + sizeof(T), [](u8 b) { return b == 0; });
}

// The copy length comes from the id type, so mSessionId must hold at least that many bytes.
FwLiveKeyId sessionKeyId(const Module& m) {
    FwLiveKeyId id;
    std::memcpy(id.mBytes, m.mSessionId, sizeof(id.mBytes));
    return id;
}

/// The key others use with this machine's address: the server's own, else the session's.
void ownKey(const Module& m, FwLiveKeyId& id, FwLiveKey& key) {
    // Both conditions count: in server mode before the key is registered, the session's own id and
    // key are still the ones given out.
    if (m.mServerMode && m.mIsKeyRegistered) {
        id = m.mRegisteredKeyId;
        key = m.mRegisteredKey;
    } else {
        id = m.mSessionInfo.mSessionId;
        key = m.mSessionInfo.mKey;
    }
}

// Needs mMyIndex and mOwnPrivate settled beforehand: the index selects the record, and the private
// flag is copied into it. takeAccept therefore calls it only after reading both from the host's
// answer.
void fillOwnPeer(Module& m) {
    vdNetLivePeer& own = m.mLivePeer[m.mMyIndex];
    m.mLive.getTitleAddress(own.mAddress);
    own.mUserId = ownUserId(m);
    own.mSecondUserId = ownSecondUserId(m);
    own.mPrivateSlot = m.mOwnPrivate;
    ownKey(m, own.mKeyId, own.mKey);
}

// Leaves addresses, keys and user ids alone. joinSession depends on that, as it has already filled
// the host's address and key when it calls this.
void freeLiveRecords(Module& m) {
    for (vdNetLivePeer& live : m.mLivePeer) {
        live.mLiveState = 0;
        live.mVoiceAllowed = 1;
    }
}

// mAdvertState is 0 with nothing advertised, 1 while advertising is pending, 2 when advertised and
// 3 while a withdrawal is pending. Only state 2 can be withdrawn, and it stays 2 if the call does
// not start.
void withdraw(Module& m) {
    if (m.mAdvertState != 2)
        return;
    m.mAdvertState = m.mLive.locatorWithdraw(m.mAdvertOverlapped) == kFwLivePending ? 3 : 2;
}

/// The three key properties of server mode, the LIVE session's id and key: replaced where they are, appended
/// while there is room.
void writeKeyProperties(Module& m) {
    // The 8-byte id fills the first value and the 16-byte key the other two, bytes 0 to 7 and 8 to
    // 15. They are copied as memory, so a reader gets them back by copying bytes, not by
    // arithmetic.
    u64 values[3];
    std::memcpy(&values[0], m.mSessionInfo.mSessionId.mBytes, 8);
    std::memcpy(&values[1], m.mSessionInfo.mKey.mBytes, 8);
    std::memcpy(&values[2], m.mSessionInfo.mKey.mBytes + 8, 8);
    // The first id stands for all three, since this function writes them together. When it is
    // absent, three free entries are needed: with two left nothing is written, rather than part of
    // a key.
    const bool present = std::any_of(m.mProperties, m.mProperties + m.mPropertyCount,
                                     [](const FwLiveProperty& p) { return p.mId == kKeyPropertyIds[0]; });
    if (!present && m.mPropertyCount + 3 > kPropertyMax)
        return;
    for (u32 k = 0; k < 3; ++k) {
        FwLiveProperty* entry =
            std::find_if(m.mProperties, m.mProperties + m.mPropertyCount,
                         [k](const FwLiveProperty& p) { return p.mId == kKeyPropertyIds[k]; });
        // find_if gives the end pointer when the id is absent, which is the next free entry. The
        // count grows at once, so the following search covers the new entry as well.
        if (entry == m.mProperties + m.mPropertyCount)
            entry = &m.mProperties[m.mPropertyCount++];
        entry->mId = kKeyPropertyIds[k];
        entry->mValue.mType = FwLiveData::Int64;
        entry->mValue.mInt64 = s64(values[k]);
    }
}

// For a joiner that never got into the LIVE session. Clearing the user id matters: releasePeer
// takes a nonzero id as a sign that a slot was taken, and would hand back one too many.
void freeRecord(vdNetLivePeer& live) {
    live.mLiveState = 0;
    live.mUserId = live.mSecondUserId = 0;
}

/// Gives up `address`, which a record other than `except` may hold: then it stays registered, or that
/// machine would be cut off.
void dropAddress(Module& m, u32 address, s32 except) {
    // The old host address counts as held too, because liveHostMigration still watches its
    // connection. An `except` of -1 matches no index, so every record is considered.
    bool isHeld = address == m.mOldHostAddress;
    for (s32 i = 0; i < s32(kPeerMax); ++i)
        isHeld = isHeld || (i != except && m.mLivePeer[i].mInAddress == address);
    if (!isHeld)
        m.mLive.unregisterInAddr(address);
}

/// Whether the address a join request names is the one it came from, where the answer would go.
bool isFromNamedAddress(Module& m, const JoinRequest& request, u32 source) {
    // The joiner's address can only be resolved under a key this machine has registered. The
    // server's own key is registered already and is skipped; for another key, the
    // already-registered result counts as success.
    if (m.mServerMode && m.mIsKeyRegistered &&
        std::memcmp(request.mKeyId.mBytes, m.mRegisteredKeyId.mBytes, 8) != 0) {
        const s32 registered = m.mLive.registerKey(request.mKeyId, request.mKey);
        if (registered != 0 && registered != kFwLiveAlreadyRegistered)
            return false;
    }
    u32 address = kNoAddress;
    if (m.mLive.addressToInAddr(request.mAddress, request.mKeyId, address) != 0)
        return false;
    // On a match the address stays registered, and admitJoiner resolves it again for the joiner's
    // record.
    if (address == source)
        return true;
    // Resolving the address registered it, so a mismatch has to give it up again, unless some
    // record uses it.
    dropAddress(m, address, -1);
    return false;
}

/// A joiner's record given up: its LIVE resources and its peer record.
void releaseJoiner(Module& m, s32 slot) {
    releasePeer(m, slot);
    m.mPeer[slot].reset();
}

// Handles a join request in order of cost: refusals that need no LIVE call, then the choice of a
// slot, then the key, address and session join. Each failing step undoes the ones before it. On
// success the record waits at mLiveState 1 until takeJoined or the time limit in tidySlots.
void admitJoiner(Module& m, const vdNetHeader& header, const u8* payload) {
    const JoinRequest request = JoinRequest::read(payload);
    // The refusals below go back to the sender; the accept at the end uses the joiner's registered
    // address instead.
    m.mReplyAddress = header.mSource;
    // A request a member forwards comes from a known address; any other gets no answer larger than itself.
    const bool isForwarded = header.mSender < kPeerMax;
    if (m.mIsClosed) {
        sendDirect(m, KindJoinRefusedClosed, nullptr, 0);
        return;
    }
    // joinStep pads its request to kJoinAcceptSize to pass this test. A shorter one gets a refusal
    // without payload.
    if (!isForwarded && header.mLength < kJoinAcceptSize) {
        sendDirect(m, KindJoinRefused, nullptr, 0);
        return;
    }
    // The answer goes where the request came from: a request naming another address changes nothing.
    if (!isForwarded && !isFromNamedAddress(m, request, header.mSource))
        return;
    // Outside server and LIVE mode a user is recognised by the second user id. The host's own
    // record is at state 2 with its id filled in, so a request carrying that id is refused as a
    // member too.
    if (!m.mServerMode && !m.mLiveMode) {
        for (s32 i = 0; i < s32(kPeerMax); ++i) {
            const vdNetLivePeer& live = m.mLivePeer[i];
            if (live.mLiveState == 0 || live.mSecondUserId != request.mSecondUserId)
                continue;
            if (live.mLiveState != 1) {
                sendDirect(m, KindJoinRefusedMember, nullptr, 0);
                return;
            }
            // The same user asks again: the accepted request it never answered is forgotten.
            releaseJoiner(m, i);
        }
    }
    s32 slot = -1;
    s32 oldest = -1;
    // The scan stops at the first free slot, so `oldest` is complete only when none is free, the
    // one case that uses it. With four members at states 2, 1, 2, 1 and join times 50 and 30 for
    // slots 1 and 3, `slot` stays -1 and slot 3 is given up. The host's own record is at 2 and is
    // never picked.
    for (s32 i = 0; i < s32(m.mMaxMembers) && i < s32(kPeerMax) && slot < 0; ++i) {
        const vdNetLivePeer& live = m.mLivePeer[i];
        if (live.mLiveState == 0)
            slot = i;
        else if (live.mLiveState == 1 && (oldest < 0 || live.mJoinTime < m.mLivePeer[oldest].mJoinTime))
            oldest = i;
    }
    // A slot is held only for a joiner that answers: without a free one, the oldest unanswered goes.
    if (slot < 0 && oldest >= 0) {
        // Goes through the full release so that the open slot counter and the address of the old
        // joiner are returned before the record is filled anew.
        releaseJoiner(m, oldest);
        slot = oldest;
    }
    if (slot < 0) {
        sendDirect(m, KindJoinRefusedFull, nullptr, 0);
        return;
    }
    m.mPeer[slot].reset();
    vdNetLivePeer& live = m.mLivePeer[slot];
    // Starts the time limit that tidySlots measures for records at state 1.
    live.mJoinTime = m.mClock;
    live.mAddress = request.mAddress;
    live.mKeyId = request.mKeyId;
    live.mKey = request.mKey;
    live.mUserId = request.mUserId;
    live.mSecondUserId = request.mSecondUserId;
    live.mLiveState = 1;
    // Failures from here refuse silently: the joiner gives up after its own time limit.
    if (m.mServerMode && m.mIsKeyRegistered &&
        std::memcmp(live.mKeyId.mBytes, m.mRegisteredKeyId.mBytes, 8) != 0) {
        // A forwarded request did not pass through isFromNamedAddress, so its key may be new here.
        // For a direct one the key is registered by now, which the test below accepts.
        const s32 registered = m.mLive.registerKey(live.mKeyId, live.mKey);
        if (registered != 0 && registered != kFwLiveAlreadyRegistered) {
            freeRecord(live);
            return;
        }
    }
    if (m.mLive.addressToInAddr(live.mAddress, live.mKeyId, live.mInAddress) != 0) {
        live.mInAddress = kNoAddress;
        freeRecord(live);
        return;
    }
    // A private slot is granted only if asked for and still open. With none left `granted` is 0,
    // the joiner takes a public slot, and the accept tells it so.
    const u32 granted = request.mPrivateSlot && m.mOpenPrivate > 0 ? 1 : 0;
    m.mPeer[slot].mReadyValue = 0;
    // No slot has been counted yet, so a failure has only the address and the record to undo.
    if (m.mLive.sessionJoinRemote(m.mSessionHandle, 1, &live.mUserId, &granted) != 0) {
        m.mLive.unregisterInAddr(live.mInAddress);
        live.mInAddress = kNoAddress;
        freeRecord(live);
        return;
    }
    live.mPrivateSlot = granted;
    // Pairs with the freeSlot in releasePeer, which looks at mPrivateSlot to return the same kind
    // of slot; the two must agree.
    takeSlot(m, granted != 0);
    registerTalker(m, slot);
    JoinAccept accept;
    std::memcpy(accept.mSessionId, m.mSessionId, 8);
    std::memcpy(accept.mNonce, request.mNonce, 8);
    accept.mIndex = u8(slot);
    // One past the highest index in use, this joiner included: 2 used slots and slot 4 give 5. The
    // host's own count is raised only in takeJoined, when the joiner has confirmed.
    accept.mUsedSlots = u8(std::max(m.mUsedSlots, slot + 1));
    accept.mMaxMembers = m.mMaxMembers;
    accept.mNetMode = m.mNetMode;
    accept.mPrivateSlots = u8(m.mPrivateSlots);
    accept.mPublicSlots = u8(m.mPublicSlots);
    const vdNetLivePeer& own = m.mLivePeer[m.mMyIndex];
    accept.mHostUserId = own.mUserId;
    accept.mHostSecondUserId = own.mSecondUserId;
    accept.mHostPrivateSlot = m.mOwnPrivate;
    accept.mGrantedPrivateSlot = granted;
    // Outside this case the key id keeps its default value. takeAccept does its key handling only
    // for an id that is not all zero.
    if (m.mServerMode && m.mIsKeyRegistered) {
        accept.mKeyId = m.mRegisteredKeyId;
        accept.mKey = m.mRegisteredKey;
    }
    accept.mHostAddress = own.mAddress;
    u8 answer[kJoinAcceptSize];
    accept.write(answer);
    // For a forwarded request the source was the member that passed it on, so the accept needs the
    // joiner's own address.
    m.mReplyAddress = live.mInAddress;
    sendDirect(m, KindJoinAccept, answer, sizeof(answer));
}

void answerSearch(Module& m, const vdNetHeader& header, const u8* payload) {
    // The reply goes to every machine of the network: only a request at least its size has one.
    if (m.mLiveMode || readAt<u32>(payload + 8) != m.mSearchFilter || m.mIsClosed || m.mOpenPublic == 0 ||
        header.mLength < kSearchReplySize)
        return;
    SearchReply reply;
    std::memcpy(reply.mSessionId, m.mSessionId, 8);
    // The request begins with an 8-byte nonce followed by the 4-byte filter tested above. The
    // nonce is echoed so that a searcher can match the reply to its own search.
    std::memcpy(reply.mNonce, payload, 8);
    reply.mMaxMembers = m.mMaxMembers;
    reply.mMemberCount = u8(std::max(m.mMemberCount, 0));
    reply.mKeyId = m.mSessionInfo.mSessionId;
    reply.mKey = m.mSessionInfo.mKey;
    m.mLive.getTitleAddress(reply.mHostAddress);
    u8 bytes[kSearchReplySize];
    reply.write(bytes);
    queueControl(m, KindSearchReply, bytes, sizeof(bytes), true);
}

void answerDataQuery(Module& m, const vdNetHeader& header, const u8* payload) {
    // The query names a session by its first 8 bytes, either the LIVE session's id or, in server
    // mode, the registered key id.
    const bool isSession = std::memcmp(payload, m.mSessionId, 8) == 0;
    const bool isServerKey =
        m.mServerMode && m.mIsKeyRegistered && std::memcmp(payload, m.mRegisteredKeyId.mBytes, 8) == 0;
    if (m.mIsClosed || m.mUserDataSize < 16 || !(isSession || isServerKey))
        return;
    // The query's first 16 bytes go over the 16 that precede the game's data, so the reply echoes
    // them. With mUserDataSize 80 and a query of 48 bytes, the reply holds those 16 and the first
    // 32 of the data.
    std::memcpy(m.mUserData, payload, 16);
    m.mReplyAddress = header.mSource;
    // No answer larger than the query: a querier asks with room for the data it wants.
    sendDirect(m, KindSessionDataReply, m.mUserData, std::min(m.mUserDataSize, u32(header.mLength)));
}

// Completes the handshake admitJoiner began. Only state 1 passes, so a repeated KindJoined does
// not count the member twice.
void takeJoined(Module& m, s32 peer) {
    if (!isPeer(peer) || m.mLivePeer[peer].mLiveState != 1)
        return;
    // describeMember sends this id to the other members, who resolve the joiner's address under
    // the server's key.
    if (m.mServerMode)
        m.mLivePeer[peer].mKeyId = m.mRegisteredKeyId;
    // The handler counts the joiner in.
    ++m.mMemberCount;
    connectPeer(m, peer, true);
    m.mLivePeer[peer].mLiveState = 2;
    m.mUsedSlots = std::max(m.mUsedSlots, peer + 1);
    u8 info[kMemberInfoSize];
    describeMember(m, peer, info);
    queueReliableControl(m, KindMemberInfo, info, sizeof(info));
}

// Sets the host up as the first and only member; createSession left both counts at 0. The QoS
// listener starts here with the same flags setSessionData uses to refresh its data.
void hostFirstTick(Module& m) {
    resetPeers(m);
    freeLiveRecords(m);
    m.mMemberCount = 1;
    m.mUsedSlots = 1;
    const FwLiveKeyId id = sessionKeyId(m);
    m.mLive.qosListen(&id, m.mUserData, m.mUserDataSize, 0, kFwLiveQosListenEnable | kFwLiveQosListenSetData);
    fillOwnPeer(m);
    // Passing false keeps the game's handler out of it: the host does not hear of its own arrival.
    connectPeer(m, m.mMyIndex, false);
    m.mLivePeer[m.mMyIndex].mLiveState = 2;
    m.mLastVoiceSend = m.mLive.now();
    m.mStep = 1;
}

// A joiner's handling of the host's accept that answers its own request: the session's key (unless a second
// session holds one), its index, counts and slots, then the LIVE joins of itself and of the host; a failed
// join sets `ErrorLiveJoin`. Ends by telling the host it has joined.
void takeAccept(Module& m, const u8* payload) {
    const JoinAccept accept = JoinAccept::read(payload);
    // An accept for another attempt carries a different nonce and is ignored. mStep stays 1, so
    // joinStep goes on waiting.
    if (std::memcmp(accept.mNonce, m.mNonce, 8) != 0)
        return;
    vdNetLivePeer& host = m.mLivePeer[m.mHostIndex];
    if (!isZero(accept.mKeyId) && !m.mHasSecondSession) {
        m.mRegisteredKeyId = accept.mKeyId;
        m.mRegisteredKey = accept.mKey;
        // The host's address is resolved again under the server's key, which must be registered
        // first. The earlier address is kept in mOldHostAddress, for liveHostMigration to watch
        // and deleteLiveSession to give up.
        m.mLive.registerKey(m.mRegisteredKeyId, m.mRegisteredKey);
        m.mIsKeyRegistered = true;
        m.mOldHostAddress = host.mInAddress;
        m.mLive.addressToInAddr(host.mAddress, m.mRegisteredKeyId, host.mInAddress);
    }
    // Has to precede fillOwnPeer and connectPeer, which work on the record at this index.
    m.mMyIndex = accept.mIndex;
    m.mMaxMembers = accept.mMaxMembers;
    m.mIntroducedSlots = accept.mUsedSlots;
    m.mJoinedClock = m.mClock;
    std::memcpy(m.mSessionId, accept.mSessionId, 8);
    m.mNetMode = accept.mNetMode;
    // The open slots follow the host's change of the slot counts.
    if (accept.mPublicSlots != m.mPublicSlots || accept.mPrivateSlots != m.mPrivateSlots) {
        // The open count moves by the change in the total and stops at 0. With 5 open of 8, a new
        // total of 10 gives 7, and a new total of 2 would give -1 and so 0. The 64-bit arithmetic
        // keeps that -1 from wrapping, and the old totals are overwritten only afterwards.
        m.mOpenPublic = u32(std::max(s64(m.mOpenPublic) + accept.mPublicSlots - s64(m.mPublicSlots), s64(0)));
        m.mOpenPrivate =
            u32(std::max(s64(m.mOpenPrivate) + accept.mPrivateSlots - s64(m.mPrivateSlots), s64(0)));
        m.mPublicSlots = accept.mPublicSlots;
        m.mPrivateSlots = accept.mPrivateSlots;
        modifyToTotals(m);
    }
    m.mLastVoiceSend = m.mLive.now();
    m.mOwnPrivate = accept.mGrantedPrivateSlot ? 1 : 0;
    // Uses the kind of slot the host granted, which may be public although a private one was asked
    // for. Step 2 marks the join as failed, and the next joinSession call reports it.
    if (m.mLive.sessionJoinLocal(m.mSessionHandle, 1, &m.mUser, &m.mOwnPrivate) != 0) {
        setError(m, ErrorLiveJoin);
        m.mStep = 2;
        return;
    }
    fillOwnPeer(m);
    m.mPeer[m.mMyIndex].mReadyValue = 0;
    connectPeer(m, m.mMyIndex, false);
    m.mLivePeer[m.mMyIndex].mLiveState = 2;
    ++m.mMemberCount;
    if (m.mpPeerJoined)
        m.mpPeerJoined(m.mHostIndex);
    m.mUsedSlots = accept.mUsedSlots;
    // Until now only the host's address and key were known. The LIVE join of the host needs its
    // user id, which arrives with the accept.
    host.mUserId = accept.mHostUserId;
    host.mSecondUserId = accept.mHostSecondUserId;
    host.mPrivateSlot = accept.mHostPrivateSlot;
    if (m.mLive.sessionJoinRemote(m.mSessionHandle, 1, &host.mUserId, &host.mPrivateSlot) != 0) {
        setError(m, ErrorLiveJoin);
        m.mStep = 2;
        return;
    }
    registerTalker(m, m.mHostIndex);
    // From step 3 on joinStep hands over to memberStep and joinSession returns 1. KindJoined is
    // what lets the host raise this machine's record from 1 to 2.
    m.mStep = 3;
    queueReliableTo(m, m.mHostIndex, KindJoined, nullptr, 0);
}

// Adds another member to this machine's view of the session, mirroring what the host did in
// admitJoiner and takeJoined: address, LIVE join, slot, count and connection.
void takeMemberInfo(Module& m, const vdNetHeader& header, const u8* payload) {
    const MemberInfo info = MemberInfo::read(payload);
    const s32 index = info.mIndex;
    // Members are named by the host, or name themselves to a newcomer.
    const bool isSelf = header.mSender == index;
    // Drops news about this machine and about members already connected. A member named both by
    // the host and by itself is therefore counted once.
    if (index == m.mMyIndex || isConnected(m, index) || (header.mSender != m.mHostIndex && !isSelf))
        return;
    vdNetLivePeer& live = m.mLivePeer[index];
    live.mAddress = info.mAddress;
    live.mUserId = info.mUserId;
    live.mSecondUserId = info.mSecondUserId;
    live.mKeyId = info.mKeyId;
    m.mPeer[index].mReadyValue = info.mReadyValue;
    // The record is not yet connected or counted, so a later message about the same member can try
    // again.
    if (m.mLive.addressToInAddr(live.mAddress, live.mKeyId, live.mInAddress) != 0) {
        live.mInAddress = kNoAddress;
        return;
    }
    // A mesh member that names itself speaks from the address it names.
    if (isSelf && m.mNetMode != 0 && live.mInAddress != header.mSource) {
        // This record already holds the address, so it is excepted from the check; another record
        // with the same address keeps it registered.
        dropAddress(m, live.mInAddress, index);
        live.mInAddress = kNoAddress;
        live.mUserId = live.mSecondUserId = 0;
        return;
    }
    live.mPrivateSlot = info.mPrivateSlot && m.mOpenPrivate > 0 ? 1 : 0;
    const bool joined =
        m.mLive.sessionJoinRemote(m.mSessionHandle, 1, &live.mUserId, &live.mPrivateSlot) == 0;
    // The slot, the count and the connection are taken even if the LIVE join failed, so that
    // dropPeer gets a complete member to take out.
    takeSlot(m, live.mPrivateSlot != 0);
    if (joined)
        registerTalker(m, index);
    ++m.mMemberCount;
    connectPeer(m, index, true);
    live.mLiveState = 2;
    m.mUsedSlots = std::max(m.mUsedSlots, index + 1);
    if (!joined) {
        dropPeer(m, index);
        return;
    }
    // Introduces this machine to a newcomer the host has named. A member that named itself gets no
    // answer, or the two would go on introducing themselves. While joining, nothing is sent once
    // mIsCountChecked is set.
    if (header.mSender == m.mHostIndex && !(m.mState == StateJoining && m.mIsCountChecked)) {
        u8 own[kMemberInfoSize];
        describeMember(m, m.mMyIndex, own);
        queueReliableTo(m, index, KindMemberInfo, own, sizeof(own));
    }
}

}  // namespace

// Gives the LIVE session its full slot counts, open slots included.
void modifyToTotals(Module& m) {
    m.mLive.sessionModify(m.mSessionHandle, m.mSessionFlags, m.mPublicSlots, m.mPrivateSlots);
}

// Shrinks the LIVE session to the slots in use, leaving none free: 8 public slots with 3 open
// become 5.
void modifyToFilled(Module& m) {
    m.mLive.sessionModify(m.mSessionHandle, m.mSessionFlags, m.mPublicSlots - m.mOpenPublic,
                          m.mPrivateSlots - m.mOpenPrivate);
}

// Starts an advertisement and returns 0; completeAdvertisement collects the outcome later. Returns
// -1 without a registered key, while an earlier operation is pending on the same overlapped
// record, or if the call does not start. An advertised session may be advertised again to update
// its counts.
s32 advertise(Module& m) {
    if (!m.mIsKeyRegistered || m.mAdvertState == 1 || m.mAdvertState == 3)
        return -1;
    // A locked session is advertised with zero slots of every kind, so it shows no room.
    const bool locked = m.mIsLocked != 0;
    const s32 result = m.mLive.locatorAdvertise(
        m.mUser, m.mServerType, m.mRegisteredKeyId, m.mRegisteredKey, locked ? 0 : m.mPublicSlots,
        locked ? 0 : m.mPrivateSlots, locked ? 0 : m.mPublicSlots - m.mOpenPublic,
        locked ? 0 : m.mPrivateSlots - m.mOpenPrivate, m.mPropertyCount, m.mProperties, m.mAdvertOverlapped);
    if (result != kFwLivePending)
        return -1;
    m.mAdvertState = 1;
    return 0;
}

// Gives up joiners that did not confirm within kJoinTimeout, then lowers mUsedSlots to what is
// still occupied.
void tidySlots(Module& m) {
    for (s32 i = 0; i < s32(kPeerMax); ++i) {
        if (m.mLivePeer[i].mLiveState == 1 && m.mClock - m.mLivePeer[i].mJoinTime > kJoinTimeout) {
            releasePeer(m, i);
            m.mPeer[i].reset();
        }
    }
    // With as many members as used slots there is no gap, so nothing can be lowered.
    if (m.mMemberCount >= m.mUsedSlots)
        return;
    s32 highest = -1;
    for (s32 i = 0; i < s32(kPeerMax); ++i) {
        if (m.mPeer[i].mState == -1) {
            m.mPeer[i].mState = 0;
            m.mLivePeer[i].mLiveState = 0;
            m.mLivePeer[i].mSecondUserId = 0;
        }
        // Joiners still at state 1 count as well, as their index has already been sent to them.
        if (m.mPeer[i].mState == 1 || m.mLivePeer[i].mLiveState == 1)
            highest = i;
    }
    // Members keep their index, so gaps remain: with members at 0 and 2 the result is 3, not 2.
    // With nobody left it is 0.
    m.mUsedSlots = highest + 1;
}

// The game's UDP socket with broadcast on the game port, then the voice socket; a port other than the system
// link's closes both first.
void openSockets(Module& m) {
    if (m.mLive.getSystemLinkPort() != FwLiveNet::kSystemLinkPort) {
        m.mLive.socketClose(m.mSocketA);
        m.mLive.socketClose(m.mSocketB);
        m.mSocketA = m.mSocketB = kFwLiveSocketError;
        m.mLive.setSystemLinkPort(FwLiveNet::kSystemLinkPort);
    }
    // Creates a non-blocking datagram socket bound to the port in network byte order. If any step
    // fails the socket is closed before the error is returned, so no handle is left behind.
    const auto open = [&m](s32 protocol, u16 port, bool broadcast) -> s32 {
        const s32 socket = m.mLive.socketCreate(2, 2, protocol);
        if (socket < 0)
            return kFwLiveSocketError;
        const FwLiveSockAddr address{2, FwLiveNet::swap16(port), 0};
        if (m.mLive.socketBind(socket, address) != 0 || m.mLive.socketNonBlocking(socket, true) != 0 ||
            (broadcast && m.mLive.socketBroadcast(socket, true) != 0)) {
            m.mLive.socketClose(socket);
            return kFwLiveSocketError;
        }
        return socket;
    };
    m.mSocketA = open(17, kGamePort, true);
    // The voice socket is opened only if the game socket was.
    if (m.mSocketA >= 0)
        m.mSocketB = open(254, kVoicePort, false);
}

// Undoes what admission took for one peer: talker, LIVE membership, slot and address. The peer's
// mPeer record is left to the caller, which resets it afterwards.
void releasePeer(Module& m, s32 peer) {
    unregisterTalker(m, peer);
    vdNetLivePeer& live = m.mLivePeer[peer];
    // A nonzero user id means a slot was taken. It is cleared below, so a second call does not
    // free the slot twice.
    if (m.mSessionHandle != kFwLiveNoHandle && live.mUserId) {
        // Only the call to LIVE depends on an online user; the local slot counter is returned
        // either way.
        if (isAnyUserOnline(m))
            m.mLive.sessionLeaveRemote(m.mSessionHandle, 1, &live.mUserId);
        freeSlot(m, live.mPrivateSlot != 0);
        live.mUserId = live.mSecondUserId = 0;
    }
    // 0, loopback and kNoAddress are not addresses of a remote machine, and one whose connection
    // is lost is not unregistered here.
    if (live.mInAddress != 0 && live.mInAddress != kLoopback && live.mInAddress != kNoAddress &&
        m.mLive.getConnectStatus(live.mInAddress) != kFwLiveConnectLost)
        m.mLive.unregisterInAddr(live.mInAddress);
    live.mInAddress = kNoAddress;
    live.mLiveState = 0;
}

// Leaves the LIVE session for everyone when a user is online, lets go of the peers' addresses, stops
// answering QoS and lets go of what searches and queries hold, then deletes the session.
void releaseSession(Module& m) {
    m.mIsClockFresh = true;
    unregisterTalkers(m);
    if (m.mSessionHandle != kFwLiveNoHandle) {
        const bool online = isAnyUserOnline(m);
        if (online)
            m.mLive.sessionLeaveLocal(m.mSessionHandle, 1, &m.mUser);
        // This machine has left through sessionLeaveLocal, so its own record is passed over for
        // the remote call, but its ids are cleared like the others.
        for (s32 i = 0; i < s32(kPeerMax); ++i) {
            vdNetLivePeer& live = m.mLivePeer[i];
            if (online && i != m.mMyIndex && live.mUserId)
                m.mLive.sessionLeaveRemote(m.mSessionHandle, 1, &live.mUserId);
            live.mUserId = live.mSecondUserId = 0;
        }
    }
    // A separate pass, because addresses must be let go even when there is no LIVE session handle.
    for (s32 i = 0; i < s32(kPeerMax); ++i) {
        vdNetLivePeer& live = m.mLivePeer[i];
        if (i != m.mMyIndex && live.mInAddress != 0 && live.mInAddress != kLoopback &&
            live.mInAddress != kNoAddress && m.mLive.getConnectStatus(live.mInAddress) != kFwLiveConnectLost)
            m.mLive.unregisterInAddr(live.mInAddress);
        live.mInAddress = kNoAddress;
    }
    // Listening and queries end before the session and its keys are deleted. The leave calls above
    // likewise need the handle that deleteLiveSession closes.
    m.mLive.qosListen(nullptr, nullptr, 0, 0, kFwLiveQosListenRelease);
    releaseQueryResources(m);
    deleteLiveSession(m);
    waitOwnAddress(m);
}

// Resets local data only; handles, keys and addresses are the business of releaseSession. A zero
// mSessionId lets createSession run again, and a user data size of 0 makes setSessionData and
// answerDataQuery decline.
void clearSessionData(Module& m) {
    m.mMyIndex = -1;
    m.mHostIndex = 0;
    std::memset(m.mSessionId, 0, sizeof(m.mSessionId));
    m.mMaxMembers = 0;
    m.mUserDataSize = 0;
    m.mMemberCount = 0;
    m.mUsedSlots = -1;
    m.mError = ErrorNone;
    m.mSocketCondition = 0;
    m.mStartMask = 0;
    m.mIntroducedSlots = 0;
    for (vdNetPeer& peer : m.mPeer)
        peer.endSession();
    m.mBroadcastCount = m.mReceiveCount = m.mReceiveWalked = m.mGameCount = m.mControlCount = 0;
}

// Takes an advertised session off the locator, lets go of every key and address the session registered and
// deletes the LIVE session.
void deleteLiveSession(Module& m) {
    // Without a key, an old host address or a handle, this function only resets fields, so
    // createSession and joinSession can call it first and on their error paths. The withdrawal
    // started here is finished by completeAdvertisement.
    if (m.mIsKeyRegistered) {
        withdraw(m);
        m.mLive.unregisterKey(m.mRegisteredKeyId);
        m.mIsKeyRegistered = false;
    }
    if (!isZero(m.mRegisteredKeyId))
        m.mLive.unregisterKey(m.mRegisteredKeyId);
    m.mRegisteredKeyId = FwLiveKeyId{};
    m.mRegisteredKey = FwLiveKey{};
    if (m.mOldHostAddress != kNoAddress)
        m.mLive.unregisterInAddr(m.mOldHostAddress);
    m.mOldHostAddress = kNoAddress;
    if (m.mSessionHandle != kFwLiveNoHandle) {
        // The session's own key goes only along with a handle, and the handle is closed after the
        // session is deleted, since sessionDelete still needs it.
        if (!isZero(m.mSessionInfo.mSessionId))
            m.mLive.unregisterKey(m.mSessionInfo.mSessionId);
        m.mLive.sessionDelete(m.mSessionHandle);
        m.mLive.closeHandle(m.mSessionHandle);
        m.mSessionHandle = kFwLiveNoHandle;
    }
    m.mHasSecondSession = false;
}

// Moves the LIVE session to a new host once the connection to the old host's address is lost.
// Until then it returns early and can be called repeatedly.
void liveHostMigration(Module& m) {
    // The top three bits of the id's first byte: 0x80 gives 4 and goes on, while 0x1F gives 0 and
    // 0x40 gives 2, which are left alone.
    const u8 kind = m.mSessionId[0] >> 5;
    if (m.mMyIndex < 0 || m.mSessionHandle == kFwLiveNoHandle || m.mOldHostAddress == kNoAddress ||
        kind == 0 || kind == 2 || m.mLive.getConnectStatus(m.mOldHostAddress) != kFwLiveConnectLost)
        return;
    m.mSessionInfo = FwLiveSessionInfo{};
    // Migration yields a new session id, which replaces the local one only on success.
    if (m.mLive.sessionMigrateHost(m.mSessionHandle, m.mUser, m.mSessionInfo) == 0)
        std::memcpy(m.mSessionId, m.mSessionInfo.mSessionId.mBytes, 8);
    // Forgotten whatever the outcome, so migration is attempted once per old address.
    m.mOldHostAddress = kNoAddress;
}

// Polls the pending operation without waiting. A finished withdrawal ends at 0 whatever its
// result, while a failed advertisement puts the whole module into StateFailed.
void completeAdvertisement(Module& m) {
    if (m.mAdvertState != 1 && m.mAdvertState != 3)
        return;
    u32 result = 0;
    if (m.mLive.getOverlappedResult(m.mAdvertOverlapped, &result) == kFwLivePending)
        return;
    if (m.mAdvertState == 3) {
        m.mAdvertState = 0;
    } else if (result == 0) {
        m.mAdvertState = 2;
    } else {
        m.mAdvertState = 0;
        setState(m, StateFailed);
        setError(m, ErrorAdvertise);
    }
}

// Counts one slot as taken, stopping at 0 so that the unsigned counter cannot wrap. In server mode
// the new counts are advertised; the result is ignored, as advertise declines while another
// operation is pending.
void takeSlot(Module& m, bool isPrivate) {
    u32& open = isPrivate ? m.mOpenPrivate : m.mOpenPublic;
    if (open > 0)
        --open;
    if (m.mServerMode)
        advertise(m);
}

// The counterpart of takeSlot, capped at the total so that there are never more open slots than
// slots.
void freeSlot(Module& m, bool isPrivate) {
    u32& open = isPrivate ? m.mOpenPrivate : m.mOpenPublic;
    if (open < (isPrivate ? m.mPrivateSlots : m.mPublicSlots))
        ++open;
    if (m.mServerMode)
        advertise(m);
    // A locked session is kept at its filled size, so it must shrink with each departure: 8 slots
    // with 3 open becomes 4 open, and the session goes from 5 to 4.
    if (m.mIsLocked)
        modifyToFilled(m);
}

// Writes a member's record in the form takeMemberInfo reads; `payload` must have room for
// kMemberInfoSize bytes.
void describeMember(const Module& m, s32 peer, u8* payload) {
    const vdNetLivePeer& live = m.mLivePeer[peer];
    MemberInfo info;
    info.mIndex = u8(peer);
    // clearSessionData sets mUsedSlots to -1, which would become 255 in a byte without the lower
    // bound.
    info.mUsedSlots = u8(std::max(m.mUsedSlots, 0));
    info.mAddress = live.mAddress;
    info.mUserId = live.mUserId;
    info.mSecondUserId = live.mSecondUserId;
    info.mPrivateSlot = live.mPrivateSlot;
    info.mKeyId = live.mKeyId;
    info.mReadyValue = m.mPeer[peer].mReadyValue;
    info.write(payload);
}

/// Each control message of the queue that the common handler leaves, as its header and payload, to
/// `take` until it returns false; false when a message ended the tick.
template <class Take>
bool takeControls(Module& m, Take take) {
    u8 message[kDatagramMax];
    while (nextControl(m, message)) {
        const s32 handled = controlHandler(m, message);
        if (handled < 0)
            return false;
        if (handled > 0)
            continue;
        // The payload points into the local buffer and is overwritten by the next message, so
        // `take` must not keep it.
        if (!take(vdNetHeader::read(message), message + kHeaderSize))
            return false;
    }
    return true;
}

// Each tick while hosting: the searches, joins and data queries of others answered, then the slots tidied.
void hostStep(Module& m) {
    // The first tick only prepares the host. Messages wait for the next one, because admitJoiner
    // copies the host's own record into its answer.
    if (m.mStep == 0) {
        hostFirstTick(m);
        return;
    }
    const auto take = [&m](const vdNetHeader& header, const u8* payload) {
        switch (header.mType & kTypeKind) {
        case KindSearchRequest:
            answerSearch(m, header, payload);
            break;
        case KindJoinRequest:
            admitJoiner(m, header, payload);
            break;
        case KindSessionDataQuery:
            answerDataQuery(m, header, payload);
            break;
        case KindJoined:
            takeJoined(m, header.mSender);
            break;
        default:
            break;
        }
        return true;
    };
    // When a message has ended the tick, the slots are left untouched.
    if (!takeControls(m, take))
        return;
    tidySlots(m);
}

// mStep runs from 0, the request is sent, to 1, waiting for the answer, then to 3, a member, or 2,
// failed. Step 2 does nothing more here; joinSession turns it into -1.
void joinStep(Module& m) {
    vdNetLivePeer& host = m.mLivePeer[m.mHostIndex];
    if (m.mStep == 0) {
        // The host's join time serves here as the moment of the request, from which the wait for
        // an answer is measured.
        host.mJoinTime = m.mClock;
        // takeAccept recognises its answer by this nonce alone, so without random bytes the join
        // fails at once.
        if (m.mLive.randomBytes(m.mNonce, sizeof(m.mNonce)) != 0) {
            setError(m, ErrorLiveJoin);
            m.mStep = 2;
            return;
        }
        JoinRequest request;
        std::memcpy(request.mNonce, m.mNonce, 8);
        m.mLive.getTitleAddress(request.mAddress);
        request.mUserId = ownUserId(m);
        request.mSecondUserId = ownSecondUserId(m);
        request.mPrivateSlot = m.mOwnPrivate;
        request.mKeyId = host.mKeyId;
        request.mKey = host.mKey;
        // With room for the host's answer, which it sends to no address that asks with less.
        u8 bytes[kJoinAcceptSize] = {};
        request.write(bytes);
        queueControl(m, KindJoinRequest, bytes, sizeof(bytes), false);
        m.mStep = 1;
        return;
    }
    if (m.mStep == 3) {
        memberStep(m);
        return;
    }
    if (m.mStep != 1)
        return;
    u8 message[kDatagramMax];
    // Leaves the loop as soon as the step changes, so messages queued behind the accept remain for
    // memberStep on the next tick.
    while (m.mStep == 1 && nextControl(m, message)) {
        const s32 handled = controlHandler(m, message);
        if (handled < 0)
            return;
        if (handled > 0)
            continue;
        s32 refusal = ErrorNone;
        // Byte 2 of the raw message is the header's type; the mask leaves the kind of message.
        switch (message[2] & kTypeKind) {
        case KindJoinAccept:
            takeAccept(m, message + kHeaderSize);
            break;
        case KindJoinRefusedFull:
            refusal = ErrorFull;
            break;
        case KindJoinRefusedClosed:
            refusal = ErrorClosed;
            break;
        case KindJoinRefused:
            refusal = ErrorRefused;
            break;
        case KindJoinRefusedMember:
            refusal = ErrorMember;
            break;
        default:
            break;
        }
        if (refusal != ErrorNone) {
            setError(m, refusal);
            m.mStep = 2;
        }
    }
    // Checked after the queue, so an answer that has already arrived still counts even if the
    // limit has passed.
    if (m.mStep == 1 && m.mMyIndex < 0 && m.mClock - host.mJoinTime > kJoinTimeout) {
        setError(m, ErrorNoAnswer);
        m.mStep = 2;
    }
}

void memberStep(Module& m) {
    // Lifts the lock once the host, at index 0, is connected with a ready value of 0, and gives
    // the LIVE session back the slots it was shrunk by.
    if (m.mIsLocked && isConnected(m, 0) && m.mPeer[0].mReadyValue == 0) {
        m.mIsLocked = 0;
        modifyToTotals(m);
    }
    takeControls(m, [&m](const vdNetHeader& header, const u8* payload) {
        switch (header.mType & kTypeKind) {
        case KindMemberInfo:
            takeMemberInfo(m, header, payload);
            break;
        case KindStartMatch:
            // The rest of the queue waits for the start step.
            if (m.mState == StateJoining && header.mSender == m.mHostIndex) {
                takeStartMatch(m, payload);
                return false;
            }
            break;
        case KindMemberCountCheck:
            if (m.mState == StateJoining && header.mSender == m.mHostIndex)
                answerCountCheck(m, header.mSender);
            break;
        case KindJoinRequest:
            // A member holding a second session passes a request aimed at that session on to the
            // host, where admitJoiner sees a member as sender and treats it as forwarded. The id
            // is compared at offset 112 of the payload, which must stay in step with the layout of
            // JoinRequest.
            if (m.mState == StateJoining && m.mHasSecondSession &&
                std::memcmp(payload + 112, m.mSessionInfo.mSessionId.mBytes, 8) == 0)
                queueReliableTo(m, m.mHostIndex, KindJoinRequest, payload, kJoinRequestSize);
            break;
        default:
            break;
        }
        return true;
    });
}

// Public session operations.

s32 createSession(u8* sessionId, u32 maxMembers, const void* userData, u32 size) {
    Lock lock;
    Module& m = current();
    // Any nonzero byte means a session exists; it has to be cleared before another can be created.
    if (std::any_of(m.mSessionId, m.mSessionId + 8, [](u8 b) { return b != 0; }))
        return -1;
    deleteLiveSession(m);
    // The session's flags and its public and private slots by the mode; a host without a public slot takes a
    // private one.
    const u32 maximum = std::min(maxMembers, kPeerMax);
    if (m.mServerMode || m.mLiveMode) {
        if (m.mServerMode)
            m.mSessionFlags = m.mMultiplayerPrivilege == 2 ? kFlagsServerPrivileged : kFlagsSystemLink;
        else
            m.mSessionFlags = m.mBaseFlags | 0x01 | (m.mMatchType != 0 ? 0x11 : 0);
        // With a maximum of 8, 2 wanted private slots leave 6 public. Wanting 12 gives 8 private
        // and 0 public, and the host then takes a private slot itself.
        m.mPrivateSlots = std::min(m.mPrivateSlotsWanted, maximum);
        m.mPublicSlots = maximum - m.mPrivateSlots;
    } else {
        m.mSessionFlags = kFlagsSystemLink;
        m.mPublicSlots = maximum;
        m.mPrivateSlots = 0;
    }
    m.mOwnPrivate = m.mPublicSlots == 0 ? 1 : 0;
    m.mSessionInfo = FwLiveSessionInfo{};
    if (m.mLive.sessionCreate(m.mSessionFlags, m.mUser, m.mPublicSlots, m.mPrivateSlots, m.mSessionNonce,
                              m.mSessionInfo, m.mSessionHandle) != 0) {
        deleteLiveSession(m);
        return -1;
    }
    m.mOpenPublic = m.mPublicSlots;
    m.mOpenPrivate = m.mPrivateSlots;
    m.mIsLocked = 0;
    if (m.mLive.sessionJoinLocal(m.mSessionHandle, 1, &m.mUser, &m.mOwnPrivate) != 0) {
        deleteLiveSession(m);
        return -1;
    }
    // No key is registered yet, so the advertise call inside does nothing; the first advertisement
    // comes below, with this slot already counted.
    takeSlot(m, m.mOwnPrivate != 0);
    // A server session makes its own key and advertises itself to the locator.
    if (m.mServerMode) {
        if (m.mLive.createKey(m.mRegisteredKeyId, m.mRegisteredKey) != 0) {
            deleteLiveSession(m);
            return -1;
        }
        m.mLive.registerKey(m.mRegisteredKeyId, m.mRegisteredKey);
        m.mIsKeyRegistered = true;
        // Needs the session info from sessionCreate and must precede advertise, which sends the
        // properties. A result of 0 there only means it has started; a later failure is reported
        // by completeAdvertisement.
        writeKeyProperties(m);
        if (advertise(m) != 0) {
            m.mLive.unregisterKey(m.mRegisteredKeyId);
            m.mIsKeyRegistered = false;
            deleteLiveSession(m);
            return -1;
        }
    } else {
        m.mRegisteredKeyId = FwLiveKeyId{};
    }
    m.mMyIndex = 0;
    m.mHostIndex = 0;
    m.mMemberCount = 0;
    m.mUsedSlots = 0;
    m.mMaxMembers = u8(maximum);
    // The user data follows 16 zero bytes, which the readers of a QoS answer skip.
    const u32 kept = std::min(size, kUserDataMax);
    std::memset(m.mUserData, 0, 16);
    if (kept && userData)
        std::memcpy(m.mUserData + 16, userData, kept);
    // Counts the 16 leading bytes too: 32 kept bytes give 48. setSessionData accepts only data of
    // this same size later.
    m.mUserDataSize = 16 + kept;
    // Set only after the steps that can fail, so an unsuccessful call leaves the id zero and
    // creation can be tried again.
    std::memcpy(m.mSessionId, m.mSessionInfo.mSessionId.mBytes, 8);
    if (sessionId)
        std::memcpy(sessionId, m.mSessionId, 8);
    setState(m, StateHosting);
    m.mIsClosed = 0;
    return 0;
}

// Starts a join, then is called again to follow it: while joining it returns 0 when undecided, 1
// once this machine is a member, and -1 after a failure, which also goes back to StateListening.
// The starting call returns 0, or -1 if nothing could be started.
s32 joinSession(const u8* sessionId, u32 viaInvitation) {
    Lock lock;
    Module& m = current();
    if (m.mState == StateJoining) {
        if (m.mStep == 2) {
            setState(m, StateListening);
            return -1;
        }
        return m.mStep == 3 ? 1 : 0;
    }
    m.mHostIndex = 0;
    deleteLiveSession(m);
    FwLiveSessionInfo info;
    // Invitations and join info carry no slot counts, so the largest possible ones are assumed
    // until the host's accept corrects them in takeAccept.
    m.mPublicSlots = m.mPrivateSlots = kPeerMax;
    if (viaInvitation == 1 && m.mHasInvite) {
        info = m.mInviteInfo;
        m.mOwnPrivate = m.mInvitePrivate;
    } else if (viaInvitation != 1 && m.mHasJoinInfo) {
        info = m.mJoinInfo;
        m.mOwnPrivate = 0;
    } else {
        const vdNetSearchResult* found = nullptr;
        // Reached when the invitation or join info is not there. A missing sessionId, or a call
        // for an invitation, finds nothing and ends in -1.
        for (u32 i = 0; sessionId && viaInvitation != 1 && i < m.mResultCount && !found; ++i) {
            if (std::memcmp(m.mResults[i].sessionId, sessionId, 8) == 0)
                found = &m.mResults[i];
        }
        if (!found)
            return -1;
        std::memcpy(info.mSessionId.mBytes, found->sessionId, 8);
        info.mHostAddress = found->hostAddress;
        info.mKey = found->key;
        m.mOwnPrivate = 0;
        // The totals are rebuilt from both parts: 3 filled and 5 open make 8 slots.
        m.mPublicSlots = found->filledPublic + found->openPublic;
        m.mPrivateSlots = found->filledPrivate + found->openPrivate;
    }
    vdNetLivePeer& host = m.mLivePeer[0];
    host.mAddress = info.mHostAddress;
    host.mKeyId = info.mSessionId;
    host.mKey = info.mKey;
    m.mSessionFlags = m.mLiveMode ? m.mBaseFlags | (m.mMatchType != 0 ? 0x10 : 0) : kFlagsJoin;
    m.mSessionInfo = info;
    s32 created;
    // Joins through a second session, whose key is registered before anything uses it.
    // mHasSecondSession later makes takeAccept keep this key instead of the host's, and lets
    // memberStep forward join requests.
    if (m.mHasJoinInfo && viaInvitation != 1 && m.mMultiplayerPrivilege == 2) {
        m.mLive.registerKey(info.mSessionId, info.mKey);
        created = m.mLive.sessionCreate(kFlagsServerPrivileged, m.mUser, m.mPublicSlots, m.mPrivateSlots,
                                        m.mSessionNonce, m.mSessionInfo, m.mSessionHandle);
        m.mHasSecondSession = created == 0;
    } else {
        created = m.mLive.sessionCreate(m.mSessionFlags, m.mUser, m.mPublicSlots, m.mPrivateSlots,
                                        m.mSessionNonce, m.mSessionInfo, m.mSessionHandle);
        m.mRegisteredKeyId = FwLiveKeyId{};
    }
    m.mOpenPublic = m.mPublicSlots;
    m.mOpenPrivate = m.mPrivateSlots;
    m.mIsLocked = 0;
    // The address is resolved only if the session was created. On failure deleteLiveSession
    // releases whichever part did succeed.
    if (created != 0 || m.mLive.addressToInAddr(host.mAddress, host.mKeyId, host.mInAddress) != 0) {
        host.mInAddress = kNoAddress;
        deleteLiveSession(m);
        return -1;
    }
    resetPeers(m);
    freeLiveRecords(m);
    // The one member is the host; takeAccept adds this machine.
    m.mMemberCount = 1;
    m.mUsedSlots = 1;
    // The handler hears of the host once this machine is in (the host's accept).
    connectPeer(m, 0, false);
    // Must follow freeLiveRecords, which sets every record's state to 0.
    host.mLiveState = 2;
    m.mIsCountChecked = 0;
    setState(m, StateJoining);
    return 0;
}

// Replaces the game's data in place. The size must equal the one given at creation, and without a
// session the stored size is 0, so the call returns -1.
s32 setSessionData(u32, u32, const void* data, u32 size) {
    Lock lock;
    Module& m = current();
    if (m.mUserDataSize == 0 || 16 + size != m.mUserDataSize || (size && !data))
        return -1;
    if (size)
        std::memcpy(m.mUserData + 16, data, size);
    const bool isHost = m.mMyIndex >= 0 && m.mMyIndex == m.mHostIndex;
    // The QoS listener is refreshed only on the host, and only while its ready value is 0.
    if (isHost && m.mPeer[m.mMyIndex].mReadyValue == 0) {
        const FwLiveKeyId id = sessionKeyId(m);
        m.mLive.qosListen(&id, m.mUserData, m.mUserDataSize, 0,
                          kFwLiveQosListenEnable | kFwLiveQosListenSetData);
    }
    // The server's advertisement is renewed as well; its result does not affect the return value.
    if (isHost && m.mServerMode) {
        writeKeyProperties(m);
        advertise(m);
    }
    return 0;
}

// Only queues the notice, which names the peer and the host; no record is changed here. Idle,
// failed and closed states, invalid indices and peers at state -1 are ignored.
void kickPeer(s32 peer) {
    Lock lock;
    Module& m = current();
    if (m.mState == StateIdle || m.mState == StateFailed || m.mState == StateClosed || !isPeer(peer) ||
        m.mPeer[peer].mState == -1)
        return;
    const u8 notice[kPeerLeftSize] = {u8(peer), u8(m.mHostIndex)};
    queueReliableControl(m, KindPeerLeft, notice, sizeof(notice));
}

// Reads all three under one lock, so they belong to the same moment.
void getOpenSlots(u32& openPublic, u32& openPrivate, u32& ownPrivate) {
    Lock lock;
    const Module& m = current();
    openPublic = m.mOpenPublic;
    openPrivate = m.mOpenPrivate;
    ownPrivate = m.mOwnPrivate;
}

}  // namespace vdNet
