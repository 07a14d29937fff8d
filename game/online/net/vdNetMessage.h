#pragma once
// The network layer's wire format: the 24-byte message header, the message kinds with their payloads,
// the byte-order conversion and the packing of queued messages into datagrams.
#include "FwLiveNet.h"

#include <cstring>

/// The header of every message; big-endian on the wire, the machine's own order in memory.
struct vdNetHeader {
    u16 mLength = 0;  // payload bytes after the header
    u8 mType = 0;     // kind in bits 0-5, broadcast 0x40, reliable 0x80
    u8 mSender = 0xFF;
    u32 mSequence = 0;  // first message of a reliable datagram only
    u32 mSource = 0;    // the receiver writes the datagram's source IPv4 here (network order)
    u16 mReserved0 = 0;
    u16 mTarget = 0;  // 255 for a broadcast; in mesh mode the peer whose queue it went to
    u32 mReserved1 = 0;
    u32 mReserved2 = 0;

    /// The header of the message at `at` (machine order).
    static vdNetHeader read(const u8* at);
    void write(u8* at) const;
};
static_assert(sizeof(vdNetHeader) == 24);

namespace vdNet {

enum Kind : u8 {
    KindSearchRequest = 0x01,
    KindSearchReply = 0x02,
    KindJoinRequest = 0x03,
    KindAck = 0x05,
    KindJoinAccept = 0x0B,
    KindJoinRefusedFull = 0x0C,
    KindSessionDataQuery = 0x0E,
    KindSessionDataReply = 0x0F,
    KindJoinRefusedClosed = 0x15,
    KindJoinRefused = 0x16,
    KindJoinRefusedMember = 0x1A,
    KindGameData = 0x20,
    KindPeerFlag = 0x24,
    KindMemberInfo = 0x26,
    KindKeepAlive = 0x27,
    KindClockSync = 0x28,
    KindPeerLeft = 0x29,
    KindStartMatch = 0x2A,
    KindHostCloses = 0x2D,
    KindArbitrationNonce = 0x31,
    KindArbitrationResult = 0x32,
    KindArbitrationDone = 0x33,
    KindJoined = 0x34,
    KindMemberCountCheck = 0x37,
    KindReady = 0x38,
};

constexpr u8 kTypeKind = 0x3F;
constexpr u8 kTypeBroadcast = 0x40;
constexpr u8 kTypeReliable = 0x80;
constexpr u8 kNoIndex = 0xFF;
constexpr u16 kBroadcastTarget = 255;
constexpr u32 kHeaderSize = 24;
constexpr u32 kDatagramMax = 1024;
constexpr u32 kPayloadMax = 1000;
constexpr u32 kUserDataMax = 984;  // session user data after its 16-byte prefix

// Payload sizes of the kinds that carry records.
constexpr u32 kSearchRequestSize = 12;
constexpr u32 kSearchReplySize = 80;
constexpr u32 kJoinRequestSize = 136;
constexpr u32 kAckSize = 8;
constexpr u32 kJoinAcceptSize = 156;
constexpr u32 kSessionDataQuerySize = 16;
constexpr u32 kPeerFlagSize = 8;
constexpr u32 kMemberInfoSize = 124;
constexpr u32 kClockSyncSize = 8;
constexpr u32 kPeerLeftSize = 2;
constexpr u32 kReadySize = 4;

/// The least payload a kind carries; -1 for a kind the protocol does not have.
s32 payloadSize(u8 kind);
/// Kinds a machine sends before it has a peer index, with sender 0xFF.
bool isPreIndexKind(u8 kind);

/// Converts one message between machine and wire order in place (its own inverse): the header's numbers,
/// bytes 8-13 and 20-23 zeroed, and the kind's numeric payload fields that lie within `payloadLength`.
void convertMessage(u8* message, u32 payloadLength);
/// Converts a buffer of machine-order messages for sending.
void convertForSending(u8* buffer, u32 size);
/// Converts a received datagram to machine order; false, with the datagram left part converted, when
/// its messages do not fill it exactly (a length runs past its end, or bytes too few for a header).
bool convertReceived(u8* buffer, u32 size);
/// Bytes of whole messages from the front of a queue that fit one datagram; messages without a sender
/// get `ownIndex` when it is a peer index. 0 for an empty queue or a first message that does not fit.
u32 nextDatagram(u8* queue, u32 queued, s32 ownIndex);

/// Numbers of a payload in the machine's order, at any offset.
template <class T>
T readAt(const u8* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}
template <class T>
void writeAt(u8* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

/// `JoinRequest`: the joiner to the host.
struct JoinRequest {
    u8 mNonce[8] = {};
    FwLiveAddress mAddress;
    u64 mUserId = 0;
    u64 mSecondUserId = 0;
    u32 mPrivateSlot = 0;
    FwLiveKeyId mKeyId;
    FwLiveKey mKey;

    void write(u8* payload) const;
    static JoinRequest read(const u8* payload);
};

/// `JoinAccept`: the host's answer to a joiner.
struct JoinAccept {
    u8 mSessionId[8] = {};
    u8 mNonce[8] = {};
    u8 mIndex = 0;
    u8 mUsedSlots = 0;
    u8 mMaxMembers = 0;
    u8 mNetMode = 0;
    u8 mPrivateSlots = 0;
    u8 mPublicSlots = 0;
    u64 mHostUserId = 0;
    u64 mHostSecondUserId = 0;
    u32 mHostPrivateSlot = 0;
    u32 mGrantedPrivateSlot = 0;
    FwLiveKeyId mKeyId;
    FwLiveKey mKey;
    FwLiveAddress mHostAddress;

    void write(u8* payload) const;
    static JoinAccept read(const u8* payload);
};

/// `MemberInfo`: one member described to the others.
struct MemberInfo {
    u8 mIndex = 0;
    u8 mUsedSlots = 0;
    FwLiveAddress mAddress;
    u64 mUserId = 0;
    u64 mSecondUserId = 0;
    u32 mPrivateSlot = 0;
    FwLiveKeyId mKeyId;
    u32 mReadyValue = 0;

    void write(u8* payload) const;
    static MemberInfo read(const u8* payload);
};

/// `SearchReply`: a host answering a search.
struct SearchReply {
    u8 mSessionId[8] = {};
    u8 mNonce[8] = {};
    u8 mMaxMembers = 0;
    u8 mMemberCount = 0;
    FwLiveKeyId mKeyId;
    FwLiveKey mKey;
    FwLiveAddress mHostAddress;

    void write(u8* payload) const;
    static SearchReply read(const u8* payload);
};

}  // namespace vdNet
