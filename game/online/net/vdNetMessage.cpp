/*
 * Moves messages between structs, machine-order bytes and the big-endian wire form. One table
 * gives each kind its least payload and the places of its numbers, and the size lookup and the
 * conversion both work from it, so a struct's write, its read and its table row must agree on
 * offsets. Outgoing messages are written in machine order, cut into datagrams by nextDatagram,
 * which needs machine-order lengths, and only then converted; received bytes are converted before
 * a struct is read from them. No state is kept between calls, and the caller owns the buffers.
 */
#include "vdNetMessage.h"

#include <cstring>

vdNetHeader vdNetHeader::read(const u8* at) {
    vdNetHeader header;
    // Copied rather than cast, since messages are packed without padding: after a 1-byte payload
    // the next header starts at offset 25.
    std::memcpy(&header, at, sizeof(header));
    return header;
}

void vdNetHeader::write(u8* at) const { std::memcpy(at, this, sizeof(*this)); }

namespace vdNet {

namespace {

// A number to reverse within a payload. The offset is one byte, so a field has to start below 256.
struct Field {
    u8 mOffset;
    u8 mWidth;
};

// mFieldCount bounds the walk over mFields; JoinAccept already fills all six. SearchReply and
// JoinAccept list their 8-byte session id as two 4-byte numbers, so each half is swapped on its
// own, while their nonces, keys and addresses travel as plain bytes.
struct KindFormat {
    u8 mKind;
    u8 mFieldCount;
    u16 mSize;
    Field mFields[6];
};

// The kinds with their least payload and the numbers in them that travel big-endian.
constexpr KindFormat kFormats[] = {
    {KindSearchRequest, 1, kSearchRequestSize, {{8, 4}}},
    {KindSearchReply, 2, kSearchReplySize, {{0, 4}, {4, 4}}},
    {KindJoinRequest, 3, kJoinRequestSize, {{44, 8}, {76, 8}, {108, 4}}},
    {KindAck, 3, kAckSize, {{0, 2}, {2, 2}, {4, 4}}},
    {KindJoinAccept, 6, kJoinAcceptSize, {{0, 4}, {4, 4}, {22, 8}, {54, 8}, {88, 4}, {92, 4}}},
    {KindJoinRefusedFull, 0, 0, {}},
    {KindSessionDataQuery, 2, kSessionDataQuerySize, {{0, 4}, {4, 4}}},
    {KindSessionDataReply, 2, kSessionDataQuerySize, {{0, 4}, {4, 4}}},
    {KindJoinRefusedClosed, 0, 0, {}},
    {KindJoinRefused, 0, 0, {}},
    {KindJoinRefusedMember, 0, 0, {}},
    {KindGameData, 0, 0, {}},
    {KindPeerFlag, 2, kPeerFlagSize, {{0, 4}, {4, 4}}},
    {KindMemberInfo, 4, kMemberInfoSize, {{42, 8}, {74, 8}, {108, 4}, {120, 4}}},
    {KindKeepAlive, 0, 0, {}},
    {KindClockSync, 2, kClockSyncSize, {{0, 4}, {4, 4}}},
    {KindPeerLeft, 0, kPeerLeftSize, {}},
    {KindStartMatch, 1, 4, {{0, 4}}},
    {KindHostCloses, 0, 0, {}},
    {KindArbitrationNonce, 1, 8, {{0, 8}}},
    {KindArbitrationResult, 1, 4, {{0, 4}}},
    {KindArbitrationDone, 0, 0, {}},
    {KindJoined, 0, 0, {}},
    {KindMemberCountCheck, 0, 2, {}},
    {KindReady, 1, kReadySize, {{0, 4}}},
};

const KindFormat* formatOf(u8 kind) {
    for (const KindFormat& format : kFormats) {
        if (format.mKind == kind)
            return &format;
    }
    return nullptr;
}

void reverse(u8* at, u32 width) {
    for (u32 i = 0; i < width / 2; ++i) {
        const u8 b = at[i];
        at[i] = at[width - 1 - i];
        at[width - 1 - i] = b;
    }
}

// Reads the big-endian length before conversion: bytes 0x01 0x2C give 300.
u16 wireLength(const u8* message) { return u16(message[0] << 8 | message[1]); }

}  // namespace

s32 payloadSize(u8 kind) {
    const KindFormat* format = formatOf(kind);
    // 0 is a known kind without a minimum, such as KindGameData, so callers must not take it for
    // the -1 of an unknown kind.
    return format ? format->mSize : -1;
}

bool isPreIndexKind(u8 kind) {
    switch (kind) {
    case KindSearchRequest:
    case KindSearchReply:
    case KindJoinRequest:
    case KindSessionDataQuery:
    case KindSessionDataReply:
    case KindJoinRefusedFull:
    case KindJoinRefusedClosed:
    case KindJoinRefused:
    case KindJoinRefusedMember:
    case KindJoinAccept:
        return true;
    default:
        return false;
    }
}

void convertMessage(u8* message, u32 payloadLength) {
    reverse(message, 2);
    reverse(message + 4, 4);
    // Clears the source address field too, so a receiver has to store the address after
    // converting.
    std::memset(message + 8, 0, 6);
    reverse(message + 14, 2);
    reverse(message + 16, 4);
    std::memset(message + 20, 0, 4);
    // The kind is a single byte and reads the same in either order; the mask drops the broadcast
    // and reliable bits. An unknown kind gets only its header converted.
    const KindFormat* format = formatOf(message[2] & kTypeKind);
    if (!format)
        return;
    u8* payload = message + kHeaderSize;
    for (u32 i = 0; i < format->mFieldCount; ++i) {
        const Field& field = format->mFields[i];
        // Keeps the swap inside a short payload: a KindAck with 4 bytes swaps the fields at 0 and
        // 2 and skips the one at 4.
        if (u32(field.mOffset) + field.mWidth <= payloadLength)
            reverse(payload + field.mOffset, field.mWidth);
    }
}

void convertForSending(u8* buffer, u32 size) {
    for (u32 at = 0; at + kHeaderSize <= size;) {
        // Taken before convertMessage, which reverses the length in place and would make the step
        // to the next message wrong.
        const u32 length = readAt<u16>(buffer + at);
        if (at + kHeaderSize + length > size)
            return;
        convertMessage(buffer + at, length);
        at += kHeaderSize + length;
    }
}

bool convertReceived(u8* buffer, u32 size) {
    u32 at = 0;
    while (at < size) {
        if (size - at < kHeaderSize)
            return false;
        const u32 length = wireLength(buffer + at);
        // Subtracting is free of wraparound because the check above leaves at least a header's
        // bytes. With 30 bytes left, a length of 6 passes and 7 fails.
        if (length > size - at - kHeaderSize)
            return false;
        convertMessage(buffer + at, length);
        at += kHeaderSize + length;
    }
    return true;
}

u32 nextDatagram(u8* queue, u32 queued, s32 ownIndex) {
    const u32 limit = queued < kDatagramMax ? queued : kDatagramMax;
    u32 at = 0;
    while (at + kHeaderSize <= limit) {
        const u32 total = kHeaderSize + readAt<u16>(queue + at);
        // Messages are never split: of three with 500-byte payloads, 524 bytes each, two would
        // need 1048, so 524 is returned.
        if (at + total > limit)
            break;
        // Only messages in this datagram are stamped, in the queue itself; later ones keep 0xFF
        // until their turn. An index of 255 is refused because it means no sender.
        if (queue[at + 3] == kNoIndex && ownIndex >= 0 && ownIndex < s32(kNoIndex))
            queue[at + 3] = u8(ownIndex);
        at += total;
    }
    return at;
}

void JoinRequest::write(u8* payload) const {
    // Zeroes the gaps after the two user ids, bytes 52-75 and 84-107, so old buffer contents are
    // not sent.
    std::memset(payload, 0, kJoinRequestSize);
    std::memcpy(payload, mNonce, 8);
    std::memcpy(payload + 8, mAddress.mBytes, 36);
    // The member's type sets how many bytes are written, so changing it means changing the field's
    // width in the table.
    writeAt(payload + 44, mUserId);
    writeAt(payload + 76, mSecondUserId);
    writeAt(payload + 108, mPrivateSlot);
    std::memcpy(payload + 112, mKeyId.mBytes, 8);
    std::memcpy(payload + 120, mKey.mBytes, 16);
}

// Needs 136 readable bytes, already in machine order; no length is checked here.
JoinRequest JoinRequest::read(const u8* payload) {
    JoinRequest r;
    std::memcpy(r.mNonce, payload, 8);
    std::memcpy(r.mAddress.mBytes, payload + 8, 36);
    r.mUserId = readAt<u64>(payload + 44);
    r.mSecondUserId = readAt<u64>(payload + 76);
    r.mPrivateSlot = readAt<u32>(payload + 108);
    std::memcpy(r.mKeyId.mBytes, payload + 112, 8);
    std::memcpy(r.mKey.mBytes, payload + 120, 16);
    return r;
}

void JoinAccept::write(u8* payload) const {
    std::memset(payload, 0, kJoinAcceptSize);
    std::memcpy(payload, mSessionId, 8);
    std::memcpy(payload + 8, mNonce, 8);
    // The order here fixes offsets 16 to 21, which read takes one by one.
    const u8 bytes[6] = {mIndex, mUsedSlots, mMaxMembers, mNetMode, mPrivateSlots, mPublicSlots};
    std::memcpy(payload + 16, bytes, 6);
    writeAt(payload + 22, mHostUserId);
    writeAt(payload + 54, mHostSecondUserId);
    writeAt(payload + 88, mHostPrivateSlot);
    writeAt(payload + 92, mGrantedPrivateSlot);
    std::memcpy(payload + 96, mKeyId.mBytes, 8);
    std::memcpy(payload + 104, mKey.mBytes, 16);
    std::memcpy(payload + 120, mHostAddress.mBytes, 36);
}

JoinAccept JoinAccept::read(const u8* payload) {
    JoinAccept a;
    std::memcpy(a.mSessionId, payload, 8);
    std::memcpy(a.mNonce, payload + 8, 8);
    a.mIndex = payload[16];
    a.mUsedSlots = payload[17];
    a.mMaxMembers = payload[18];
    a.mNetMode = payload[19];
    a.mPrivateSlots = payload[20];
    a.mPublicSlots = payload[21];
    a.mHostUserId = readAt<u64>(payload + 22);
    a.mHostSecondUserId = readAt<u64>(payload + 54);
    a.mHostPrivateSlot = readAt<u32>(payload + 88);
    a.mGrantedPrivateSlot = readAt<u32>(payload + 92);
    std::memcpy(a.mKeyId.mBytes, payload + 96, 8);
    std::memcpy(a.mKey.mBytes, payload + 104, 16);
    std::memcpy(a.mHostAddress.mBytes, payload + 120, 36);
    return a;
}

void MemberInfo::write(u8* payload) const {
    std::memset(payload, 0, kMemberInfoSize);
    // Bytes 0-3 stay zero and read ignores them.
    payload[4] = mIndex;
    payload[5] = mUsedSlots;
    std::memcpy(payload + 6, mAddress.mBytes, 36);
    writeAt(payload + 42, mUserId);
    writeAt(payload + 74, mSecondUserId);
    writeAt(payload + 108, mPrivateSlot);
    std::memcpy(payload + 112, mKeyId.mBytes, 8);
    writeAt(payload + 120, mReadyValue);
}

MemberInfo MemberInfo::read(const u8* payload) {
    MemberInfo m;
    m.mIndex = payload[4];
    m.mUsedSlots = payload[5];
    std::memcpy(m.mAddress.mBytes, payload + 6, 36);
    m.mUserId = readAt<u64>(payload + 42);
    m.mSecondUserId = readAt<u64>(payload + 74);
    m.mPrivateSlot = readAt<u32>(payload + 108);
    std::memcpy(m.mKeyId.mBytes, payload + 112, 8);
    m.mReadyValue = readAt<u32>(payload + 120);
    return m;
}

void SearchReply::write(u8* payload) const {
    std::memset(payload, 0, kSearchReplySize);
    std::memcpy(payload, mSessionId, 8);
    std::memcpy(payload + 8, mNonce, 8);
    payload[16] = mMaxMembers;
    payload[17] = mMemberCount;
    // The key id starts at 19, leaving byte 18 zero; the address ends at 79, so the last of the 80
    // bytes is zero too.
    std::memcpy(payload + 19, mKeyId.mBytes, 8);
    std::memcpy(payload + 27, mKey.mBytes, 16);
    std::memcpy(payload + 43, mHostAddress.mBytes, 36);
}

SearchReply SearchReply::read(const u8* payload) {
    SearchReply r;
    std::memcpy(r.mSessionId, payload, 8);
    std::memcpy(r.mNonce, payload + 8, 8);
    r.mMaxMembers = payload[16];
    r.mMemberCount = payload[17];
    std::memcpy(r.mKeyId.mBytes, payload + 19, 8);
    std::memcpy(r.mKey.mBytes, payload + 27, 16);
    std::memcpy(r.mHostAddress.mBytes, payload + 43, 36);
    return r;
}

}  // namespace vdNet
