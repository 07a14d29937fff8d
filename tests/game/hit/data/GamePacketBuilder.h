#pragma once
// Game packets as the network system builds them before sending: random contents in the program's byte
// order, the type in the type word and, for the list type, a count that has a tail layout.
#include "GamePacket.h"
#include "ZeRandom.h"

#include <vector>

/// A packet of `type` (0-51) exactly as long as its layout needs, its bytes drawn from `random`; the list
/// type gets `listCount` (0-5 or 7) as its count.
inline std::vector<u8> buildGamePacket(u32 type, ZeRandom& random, u32 listCount = 0) {
    std::vector<u8> packet(GamePacketLayout::kBody + GamePacketLayout::bodyLength(type));
    for (u8& byte : packet)
        byte = u8(random.next());
    auto putWord = [&](u32 at, u32 value) {
        for (u32 i = 0; i < 4; ++i)
            packet[at + i] = u8(value >> (8 * i));
    };
    const u32 word = u32(packet[24]) | u32(packet[25]) << 8 | u32(packet[26]) << 16 | u32(packet[27]) << 24;
    putWord(GamePacketLayout::kTypeWord, (word & ~0xFCu) | (type & 0x3F) << 2);
    if (type == GamePacketLayout::kListType)
        putWord(GamePacketLayout::kListCount, listCount);
    return packet;
}
