/*
 * Reads, writes and checks the 552-byte message block. A message from the network enters through
 * takeReceived, which copies it, has convert bring it into host order, compares its length and
 * destination with its type, and lets isFromValidSender decide whether that peer may send it.
 * isAcceptable checks the contents of the character kinds, readItemMessage those of the item
 * types; both find the type through getKind, so the block must already be in host order. The
 * setters fill a block at the same offsets the getters read, and convert turns it into network
 * order for sending.
 */
#include "cNetGameMessage.h"

#include "GamePacket.h"

#include <cmath>
#include <cstring>

namespace {

constexpr u32 kLockPairs = 8;
constexpr u32 kNetGameMessageLockFirst = 148;
constexpr u32 kNetGameMessageLockSecond = 156;
constexpr u32 kNetGameMessageAnchorKind = 128;
constexpr u32 kAnchorByte = 132;
constexpr u32 kDropKind = 44;
constexpr u32 kDropSlot = 46;
constexpr u32 kMechSlot = 48;
constexpr u32 kDamagePlayer = 66;

bool isPlayerOrNone(u8 value) {
    return value < cNetGameMessage::kPlayerNum || value == cNetGameMessage::kNone;
}

/// The eight lock-target pairs: a player with 255, two item bytes, or 255 and 255.
bool areLockPairsInRange(const u8* block) {
    for (u32 k = 0; k < kLockPairs; ++k) {
        const u8 first = cNetGameMessage::getU8(block, kNetGameMessageLockFirst + k);
        const u8 second = cNetGameMessage::getU8(block, kNetGameMessageLockSecond + k);
        // Pair k is bytes 148 + k and 156 + k, so k = 3 reads 151 and 159. The first byte is held
        // to the player range only when the second is 255: 20 with 255 is refused, 20 with 7
        // passes as two item bytes.
        if (second == cNetGameMessage::kNone && !isPlayerOrNone(first))
            return false;
    }
    return true;
}

/// The sender rule and the ranges of the indices the dispatch reads, for a block in host order.
bool isFromValidSender(const u8* block, u32 sender, s32 host) {
    using M = cNetGameMessage;
    const u32 type = M::getKind(block);
    // A negative host matches no sender, so types 38, 49 and 51 are then refused from everyone.
    const bool fromHost = host >= 0 && sender == u32(host);
    const u8 actor = M::getU8(block, M::kBody + 1);
    const u8 kind = M::getU8(block, M::kBody + 3);
    switch (type) {
    case 36:
    case 37:
    case 41:
        // takeReceived tests sender < kPlayerNum before calling, so equality bounds actor too.
        return actor == sender && kind >= 1 && kind <= M::kItemKindMax;
    case 38:
        return fromHost && actor < M::kPlayerNum && kind >= 1 && kind <= M::kItemKindMax;
    case 39:
    case 40:
        // Every machine sends the holds and resets it decides: from the host, or in the sender's name.
        return (fromHost || actor == sender) && actor < M::kPlayerNum && kind >= 1 && kind <= M::kItemKindMax;
    case 46:
    case 48:
        // Object data and state requests name the machine that sends them.
        return actor == sender && kind >= 1 && kind <= M::kItemKindMax;
    case 43:
    case 44:
    case 45: {
        // A throw comes from its owner's machine; what the host relays (its flag set) only from the host.
        const bool isBomb = actor < M::kPlayerNum && kind == 3 && M::getU8(block, M::ItemIndex) < M::kBombNum;
        if (type == 43)
            return isBomb && actor == sender;
        // The two messages have different tails: the touched type is at byte 68 in a landing and
        // at byte 52 in a detonation.
        const u32 touched =
            M::getU32(block, type == 44 ? M::ItemUpdateTouchedType : M::ItemTriggerTouchedType);
        const u8 relayed = M::getU8(block, type == 44 ? M::ItemUpdateFromHost : M::ItemTriggerFromHost);
        return isBomb && touched <= 3 && (relayed != 1 || fromHost);
    }
    case 35:
        // A damage report comes from the attacker's machine, which computed the hit on another's puppet.
        return M::getU8(block, kDamagePlayer) == sender;
    case 49:
    case 51:
        return fromHost;
    case 50: {
        const u8 record = M::getU8(block, M::kRecordId);
        return record < M::kPlayerNum && (fromHost || record == sender);
    }
    default:
        // Types 0-34 carry their sender in bits 19-22 of the word at 40; 0x00280000 there means
        // slot 5. Type 35 has its own case because its player number is at byte 66.
        return M::isCharacterType(type) ? M::getSenderSlot(block) == sender : true;
    }
}

}  // namespace

u16 cNetGameMessage::getU16(const u8* block, u32 offset) {
    if (offset + 2 > kSize)
        return 0;
    return u16(block[offset] | block[offset + 1] << 8);
}

u32 cNetGameMessage::getU32(const u8* block, u32 offset) {
    if (offset + 4 > kSize)
        return 0;
    // Each byte is widened to u32 before its shift; as an int, a byte of 128 or more shifted by 24
    // would reach the sign bit.
    return u32(block[offset]) | u32(block[offset + 1]) << 8 | u32(block[offset + 2]) << 16 |
           u32(block[offset + 3]) << 24;
}

f32 cNetGameMessage::getF32(const u8* block, u32 offset) {
    const u32 bits = getU32(block, offset);
    f32 value;
    // Takes over the bits without converting the number: 0x3F800000 becomes 1.0. NaN and infinity
    // come through as well, which is why readItemMessage tests a reset's position.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

ZeVector3 cNetGameMessage::getVector(const u8* block, u32 offset) {
    // Each component is bounds-checked by itself, so a vector at 544 has its x and y read and its
    // z set to 0.
    return {getF32(block, offset), getF32(block, offset + 4), getF32(block, offset + 8)};
}

bool cNetGameMessage::isAcceptable(const u8* block, u32 size) {
    if (!block || size != kSize)
        return false;
    const u32 kind = getKind(block);
    // The kind field has six bits and can hold up to 63, so the upper bound is needed besides the
    // two gaps in the table.
    if (kind >= kKindNum || kind == 4 || kind == 33)
        return false;
    switch (kind) {
    case KindShot:
    case KindShotState:
        return areLockPairsInRange(block);
    case KindAnchor: {
        const u32 target = getU32(block, kNetGameMessageAnchorKind);
        if (target < 1 || target > 6)
            return false;
        // Only target kind 6 has byte 132 checked as a player number; for 1-5 it is not looked at.
        return target != 6 || getU8(block, kAnchorByte) < kPlayerNum;
    }
    case KindWeaponDrop: {
        // Offsets depend on the kind: byte 44 is the item kind here, while OffPos gives the same
        // byte to a position.
        const u8 itemKind = getU8(block, kDropKind);
        return (itemKind == 1 || itemKind == 2) && getU8(block, kDropSlot) < kSlotNum;
    }
    case KindMechWeapon:
        return getU8(block, kMechSlot) < kSlotNum;
    case KindDamage:
        return isPlayerOrNone(getU8(block, kDamagePlayer));
    default:
        return true;
    }
}

void cNetGameMessage::setU16(u32 offset, u16 value) {
    if (offset + 2 > kSize)
        return;
    mpBlock[offset] = u8(value);
    mpBlock[offset + 1] = u8(value >> 8);
}

void cNetGameMessage::setU32(u32 offset, u32 value) {
    if (offset + 4 > kSize)
        return;
    for (u32 i = 0; i < 4; ++i)
        mpBlock[offset + i] = u8(value >> (8 * i));
}

void cNetGameMessage::setF32(u32 offset, f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    setU32(offset, bits);
}

void cNetGameMessage::setVector(u32 offset, const ZeVector3& value) {
    setF32(offset, value.x);
    setF32(offset + 4, value.y);
    setF32(offset + 8, value.z);
}

void cNetGameMessage::setHeader(u32 kind, u32 subChannel, bool reliable) {
    // Bits 0-1 (the destination) and those from 14 up survive; the rest is cleared first, since
    // the new values are only ORed in.
    u32 word =
        getU32(OffHeader) & ~u32(HeaderKindMask | HeaderReliable | HeaderSubMask | HeaderTaken | HeaderDone);
    word |= (kind << HeaderKindShift) & HeaderKindMask;
    word |= (subChannel << HeaderSubShift) & HeaderSubMask;
    if (reliable)
        word |= HeaderReliable;
    setU32(OffHeader, word);
}

void cNetGameMessage::setControl(u32 destination, u32 kind, u32 subChannel, bool reliable) {
    setHeader(kind, subChannel, reliable);
    // setHeader leaves the destination alone, so it is replaced in a second step on the word just
    // written.
    setU32(OffHeader, (getU32(OffHeader) & ~u32(HeaderDestMask)) | (destination & HeaderDestMask));
}

u32 cNetGameMessage::getBodyLength(u32 type) { return GamePacketLayout::bodyLength(type); }

u32 cNetGameMessage::getTypeDestination(u32 type) {
    if (type >= kTypeNum)
        return DestIgnored;
    if (type >= kFirstRuleType)
        return DestRule;
    return type >= kFirstItemType ? DestItem : DestCharacter;
}

u32 cNetGameMessage::getSystemControl(u32 type) {
    const u32 destination = getTypeDestination(type);
    if (destination != DestItem && destination != DestRule)
        return 0;
    const u32 sub = destination == DestItem ? kItemSubKind : kRuleSubKind;
    // For type 40: 1 | 40 << 2 | 256 | 4 << 9 = 0x9A1.
    return destination | type << HeaderKindShift | HeaderReliable | sub << HeaderSubShift;
}

bool cNetGameMessage::convert(u8* block, bool isReceived) {
    return block && convertGamePacket(block, kSize, isReceived ? PacketReceived : PacketSending);
}

bool cNetGameMessage::takeReceived(u8* block, const u8* received, u32 size, s32 host) {
    if (!block || !received || size < kHeaderArea + kWireHead)
        return false;
    // Anything past 552 bytes is cut off. From here on the block is overwritten, so after a false
    // result its contents must not be used.
    const u32 copied = size < kSize ? size : kSize;
    std::memcpy(block, received, copied);
    // Clears what an earlier message left in the block, so fields past a short message's end read
    // 0.
    std::memset(block + copied, 0, kSize - copied);
    if (!convert(block, true))
        return false;
    const u32 type = getKind(block);
    // The type is readable only after convert, so the first size test covers just the 32 bytes up
    // to the body and this one the body itself.
    if (size < kBody + getBodyLength(type) || getDestination(block) != getTypeDestination(type))
        return false;
    cNetGameMessage message(block);
    // The sender's processing bits must not survive: cNetReceivedList counts a message marked done
    // as processed and may start over on top of it.
    message.setU32(OffHeader, getHeader(block) & ~u32(HeaderProcessMask));
    const u32 sender = getU8(block, kLayerSender);
    return sender < kPlayerNum && isFromValidSender(block, sender, host);
}

bool cNetGameMessage::readItemMessage(const u8* block, ItemFields& out) {
    if (!block || getTypeDestination(getKind(block)) != DestItem)
        return false;
    out.mControlStatus = getU8(block, ItemControlStatus);
    out.mPlayer = getU8(block, ItemPlayer);
    out.mKind = getU8(block, ItemKind);
    out.mIndex = getU8(block, ItemIndex);
    out.mSerial = getU8(block, ItemSerial);
    out.mIsGranted = getU8(block, ItemGranted) == 1;
    // Serial, granted flag, state, position and sub-code overlap from byte 40, and only the type
    // tells which is meant. Bytes 1, 1, 0, 0 give serial 1, granted true and state 257 at once.
    out.mState = s32(getU32(block, ItemState));
    out.mPosition = getVector(block, ItemPosition);
    out.mSubCode = getU32(block, ItemSubCode);
    for (u32 i = 0; i < kItemBlockWordNum; ++i)
        out.mBlock[i] = getU32(block, ItemBlock + 4 * i);
    const ZeVector3& p = out.mPosition;
    const bool isPlaced = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    // Only a reset must have a finite position; in other types those bytes are different data and
    // may look like NaN. The fields are already filled in when this returns false.
    return out.mPlayer < kPlayerNum && out.mKind >= 1 && out.mKind <= kItemKindMax &&
           (getKind(block) != kItemResetType || isPlaced);
}
