#pragma once
// Byte order of the game messages exchanged between players: the network sends most significant byte
// first, the program works little-endian. A layout descriptor lists a record's fields by width, and
// reversing every multi-byte field converts the record either way.
//
// Descriptor grammar, read left to right: an optional decimal count n (default 1) repeats the next item;
// "b" and "c" skip one byte each; "s" reverses a 2-byte field, "i" and "f" a 4-byte one, "d" and "q" an
// 8-byte one; "(" ... ")" is a group, repeated n times, groups nest; any other character is ignored and
// consumes nothing.
#include "ZeTypes.h"

/// The game packet record as the converter sees it.
namespace GamePacketLayout {
constexpr u32 kTypeWord = 24;  // bits 0-1 message class, bits 2-7 message type
constexpr u32 kBody = 32;      // after the type word and four single bytes
constexpr u32 kTypeNum = 52;   // message types 0-51 have a layout
constexpr u32 kListType = 46;  // a body of eight bytes, a count and a tail chosen by it
constexpr u32 kListCount = 40;
constexpr u32 kListTail = 44;
constexpr u32 kListEnd = 64;
constexpr u32 kListCountNum = 8;  // counts 0-5 and 7 have a tail layout

/// The type in bits 2-7 of a host-order type word.
constexpr u32 typeOf(u32 word) { return (word >> 2) & 0x3F; }
/// The descriptor of type `type` (0-51; null for the list type); null outside the table.
const char* descriptor(u32 type);
/// The bytes after kBody that type `type` converts (kListEnd − kBody for the list type); 0 outside the
/// table.
u32 bodyLength(u32 type);
/// The descriptor of the list type's tail for count 0-5 or 7; null otherwise.
const char* listTail(u32 count);
}  // namespace GamePacketLayout

/// Converts the record from `start` by `descriptor`, `repeat` times over. Answers the position after the
/// last byte the walk covered; `descriptorEnd`, when given, receives the descriptor position after the
/// ")" that ended the walk (or at its terminator). A field that would reach past `end` is left as it is
/// and the answer is null; the fields before it are converted.
u8* convertByLayout(u8* start, const u8* end, const char* descriptor, u32 repeat, const char** descriptorEnd);
/// Reverses `count` consecutive 8-byte fields; answers the position after them.
u8* swapBytes64(u8* position, u32 count);

enum GamePacketDirection : u32 { PacketSending = 0, PacketReceived = 1 };
/// Converts a game packet of `size` bytes in place: its type word and four bytes, then its body by its
/// type's layout. The type (and the list type's count) is read in host order: before conversion when
/// sending, after it when received. False, with the packet unchanged, for a type without a layout, a
/// list count without a tail, a packet shorter than its body or a direction other than the two: the
/// receiver drops such a packet.
bool convertGamePacket(void* packet, u32 size, u32 direction);
