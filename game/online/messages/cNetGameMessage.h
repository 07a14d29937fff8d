#pragma once
// The game message: the 552-byte block one machine tells the others (24 bytes of the network layer's
// header, the control word at 24, four unused bytes, the body from 32). Every field is read and written at
// its byte offset, little-endian; a field that would reach past the block reads 0 and writes nothing. On
// the wire the control word's 8 bytes and the body are big-endian, converted by the type's layout.
#include "ZeVector.h"

class cNetGameMessage {
public:
    static constexpr u32 kSize = 552;
    static constexpr u32 kKindNum = 36;  // kinds 0-35
    static constexpr u32 kPlayerNum = 16;
    static constexpr u32 kSlotNum = 8;  // weapon slots
    static constexpr u8 kNone = 255;    // no item, no player
    static constexpr u8 kBodyMech = 2;  // byte 86 of a state: the sender's body is a mech
    static constexpr u8 kBodyOther = 6;
    static constexpr u32 kTypeNum = 52;
    static constexpr u32 kHeaderArea = 24;  // the network layer's header
    static constexpr u32 kBody = 32;
    static constexpr u32 kWireHead = 8;  // the control word and the four bytes after it
    /// Where a message goes on arrival (bits 0-1 of the control word).
    enum Destination : u32 { DestCharacter = 0, DestItem = 1, DestRule = 2, DestIgnored = 3 };
    /// The receiver's processing state (bits 12-13).
    enum Process : u32 { ProcessNew = 0, ProcessTaken = 1, ProcessDone = 2 };
    static constexpr u32 kFirstItemType = 36;
    static constexpr u32 kFirstRuleType = 49;
    static constexpr u32 kLayerSender = 3;  // the sender's peer index in the layer's header
    static constexpr u32 kItemKindMax = 4;
    static constexpr u32 kRecordId = kBody + 48;  // a personal rule's player number
    static constexpr u32 kItemSubKind = 4;
    static constexpr u32 kItemResetType = 40;  // the item message that carries a position
    static constexpr u32 kRuleSubKind = 5;

    /// Offsets in the block.
    enum Offset : u32 {
        OffHeader = 24,
        OffKeySeed = 32,
        OffClock = 36,
        OffWord40 = 40,  // group byte, ride byte, control status, player slot, ride-off reason, state bits
        OffGroup = 40,
        OffRideRG = 41,
        OffPos = 44,
        OffAngle = 56,
        OffTarget = 68,
        OffMoveVec = 80,  // three s16
        OffMoveByte0 = 86,
        OffMoveByte1 = 87,
        OffWeapon = 88,  // three item indices
        OffExtra = 91,
        OffLife = 92,
        OffMode = 96,
        OffAction = 97,
        OffPayload = 100,
    };
    /// Item message fields (types 36-48): the head, then the tails of the answer, the hold state and the
    /// reset.
    enum ItemOffset : u32 {
        ItemControlStatus = kBody + 0,
        ItemPlayer = kBody + 1,
        ItemGroup = kBody + 2,
        ItemKind = kBody + 3,
        ItemIndex = kBody + 4,
        ItemSerial = kBody + 8,
        ItemGranted = kBody + 9,
        ItemState = kBody + 8,
        ItemPosition = kBody + 8,
        ItemSubCode = kBody + 8,
        ItemBlock = kBody + 12,  // object data: five words
        // A bomb's throw (43), landing (44) and detonation (45).
        ItemThrowDirection = kBody + 8,
        ItemThrowPosition = kBody + 20,
        ItemThrowShell = kBody + 32,
        ItemBombPosition = kBody + 8,
        ItemUpdateRotation = kBody + 20,
        ItemUpdateTouchedType = kBody + 36,
        ItemUpdateTouchedIndex = kBody + 40,
        ItemUpdateValue = kBody + 41,
        ItemUpdateFromHost = kBody + 42,
        ItemTriggerTouchedType = kBody + 20,
        ItemTriggerTouchedIndex = kBody + 24,
        ItemTriggerValue = kBody + 25,
        ItemTriggerFromHost = kBody + 26,
        ItemTriggerHeavy = kBody + 27,
    };
    static constexpr u8 kBombHead = 1;   // body byte 0 of the bomb messages
    static constexpr u32 kBombNum = 16;  // bomb slots per owner
    static constexpr u32 kItemBlockWordNum = 5;
    /// An item message as the item manager reads it.
    struct ItemFields {
        u8 mControlStatus = 0;
        u8 mPlayer = kNone;
        u8 mKind = 0;
        u8 mIndex = kNone;
        u8 mSerial = 0;
        bool mIsGranted = false;
        s32 mState = 0;
        ZeVector3 mPosition;
        u32 mSubCode = 0;
        u32 mBlock[kItemBlockWordNum] = {};
    };
    /// Bits of the header word.
    enum HeaderBit : u32 {
        HeaderDestMask = 0x3,
        HeaderKindShift = 2,
        HeaderKindMask = 0x3F << HeaderKindShift,
        HeaderReliable = 1u << 8,
        HeaderSubShift = 9,
        HeaderSubMask = 0x7 << HeaderSubShift,
        HeaderTaken = 1u << 12,
        HeaderDone = 1u << 13,
        HeaderProcessShift = 12,
        HeaderProcessMask = HeaderTaken | HeaderDone,
    };
    /// Bits of the word at 40 above its two bytes.
    enum WordBit : u32 {
        WordStatusShift = 16,
        WordSlotShift = 19,
        WordReasonShift = 23,
        WordStatusBit9 = 1u << 26,
        WordLight = 1u << 27,
        WordHumanHook = 1u << 28,
        WordMechByte = 1u << 29,
        WordStampMask = 0x03FFFFFF,  // what the sender's stamp writes
    };
    /// Message kinds.
    enum Kind : u32 {
        KindMove = 0,
        KindAction = 1,
        KindState = 2,
        KindGuard = 3,
        KindShot = 5,
        KindShotState = 6,
        KindCharge = 7,
        KindChargeState = 8,
        KindReloadState = 9,
        KindReload = 10,
        KindHit = 11,
        KindThrownOut = 12,
        KindDie = 13,
        KindDeath = 14,
        KindGiveUp = 15,
        KindStep = 16,
        KindAnchor = 17,
        KindItemGet = 18,
        KindTake = 19,
        KindLeave = 20,
        KindFlag19 = 21,
        KindMechEvent1 = 22,
        KindMechEvent6 = 27,
        KindPartsBreak = 28,
        KindReEquip = 29,
        KindWeaponDrop = 30,
        KindWeapons = 31,
        KindMechWeapon = 32,
        KindPlace = 34,
        KindDamage = 35,
    };

    explicit cNetGameMessage(u8* block) : mpBlock(block) {}

    static u8 getU8(const u8* block, u32 offset) { return offset < kSize ? block[offset] : 0; }
    static u16 getU16(const u8* block, u32 offset);
    static s16 getS16(const u8* block, u32 offset) { return s16(getU16(block, offset)); }
    static u32 getU32(const u8* block, u32 offset);
    static f32 getF32(const u8* block, u32 offset);
    static ZeVector3 getVector(const u8* block, u32 offset);

    static u32 getHeader(const u8* block) { return getU32(block, OffHeader); }
    static u32 getKind(const u8* block) { return (getHeader(block) & HeaderKindMask) >> HeaderKindShift; }
    static bool isReliable(const u8* block) { return (getHeader(block) & HeaderReliable) != 0; }
    static u32 getSubChannel(const u8* block) { return (getHeader(block) & HeaderSubMask) >> HeaderSubShift; }
    static bool isTaken(const u8* block) { return (getHeader(block) & HeaderTaken) != 0; }
    static bool isDone(const u8* block) { return (getHeader(block) & HeaderDone) != 0; }
    static u32 getDestination(const u8* block) { return getHeader(block) & HeaderDestMask; }
    static u32 getProcess(const u8* block) {
        return (getHeader(block) & HeaderProcessMask) >> HeaderProcessShift;
    }
    /// The body bytes of message type `type`; 0 for a type outside the table.
    static u32 getBodyLength(u32 type);
    /// Where messages of `type` go: characters for 0-35, the item manager for 36-48, the rule mediator for
    /// 49-51; DestIgnored outside the table.
    static u32 getTypeDestination(u32 type);
    /// Types 0-35 are the character messages.
    static bool isCharacterType(u32 type) { return type < kFirstItemType; }
    /// The low 12 bits of the control word the item manager (types 36-48) and the rule mediator (49-51)
    /// send: their destination, the type, reliable and their sub-kind.
    static u32 getSystemControl(u32 type);
    /// Converts the control word and the body between host and network order in place (`isReceived`: the
    /// block came from the wire). False, with the block unchanged, for a type outside the table or an
    /// object-data message whose sub-code has no layout: the receiver drops such a message.
    static bool convert(u8* block, bool isReceived);
    /// Takes a message as the network layer hands it over (its header, then the control word's 8 bytes
    /// and the body: `size` bytes) into the 552-byte `block` in host order, the processing state new.
    /// False, the message to be dropped, when it is shorter than its type's body, of a type outside the
    /// table or for another destination, names a player or item kind outside their ranges, or comes from
    /// a peer that may not send it (`host`: the host's peer index; a hold state or reset only from the host
    /// or in the sender's name, an answer only from the host; a bomb's throw only from its owner, a relayed
    /// landing or detonation only from the host).
    static bool takeReceived(u8* block, const u8* received, u32 size, s32 host);
    /// The fields of an item message; false for another type, an acting player from 16 on, an item kind
    /// outside 1-4 or, for a position reset, a position that is no finite number.
    static bool readItemMessage(const u8* block, ItemFields& out);
    static u32 getClock(const u8* block) { return getU32(block, OffClock); }
    static u32 getWord40(const u8* block) { return getU32(block, OffWord40); }
    /// The sender's player slot, bits 19-22 of the word at 40.
    static u32 getSenderSlot(const u8* block) { return (getWord40(block) >> WordSlotShift) & 0xF; }

    /// Whether a block of `size` bytes may be applied at all: the size of a unit message, a kind of the
    /// table (not 4, 33 or above 35), and the weapon slots, player numbers and target kinds of its kind
    /// within their ranges. Indices that only the receiver's tables bound are checked when applied.
    static bool isAcceptable(const u8* block, u32 size);

    u8 getU8(u32 offset) const { return getU8(mpBlock, offset); }
    u16 getU16(u32 offset) const { return getU16(mpBlock, offset); }
    s16 getS16(u32 offset) const { return getS16(mpBlock, offset); }
    u32 getU32(u32 offset) const { return getU32(mpBlock, offset); }
    f32 getF32(u32 offset) const { return getF32(mpBlock, offset); }
    ZeVector3 getVector(u32 offset) const { return getVector(mpBlock, offset); }
    void setU8(u32 offset, u8 value) {
        if (offset < kSize)
            mpBlock[offset] = value;
    }
    void setU16(u32 offset, u16 value);
    void setS16(u32 offset, s16 value) { setU16(offset, u16(value)); }
    void setU32(u32 offset, u32 value);
    void setF32(u32 offset, f32 value);
    void setVector(u32 offset, const ZeVector3& value);
    /// The header word's kind, reliable flag and sub-channel; the receiver's marks cleared.
    void setHeader(u32 kind, u32 subChannel, bool reliable);
    /// The whole control word below bit 14 but the processing state: destination, type, sub-kind, reliable.
    void setControl(u32 destination, u32 kind, u32 subChannel, bool reliable);
    /// The processing state: taken (1), then processed (2).
    void setTaken() { setU32(OffHeader, (getU32(OffHeader) & ~u32(HeaderProcessMask)) | HeaderTaken); }
    void setDone() { setU32(OffHeader, (getU32(OffHeader) & ~u32(HeaderProcessMask)) | HeaderDone); }
    /// Processed, and still taken: no later pick takes it again.
    void setTakenDone() { setU32(OffHeader, getU32(OffHeader) | HeaderDone); }
    u8* data() const { return mpBlock; }

private:
    u8* mpBlock;
};
