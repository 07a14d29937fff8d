#include "GamePacket.h"

#include <algorithm>
#include <cstddef>

namespace {

struct Layout {
    const char* mpDescriptor;
    u32 mBodyLength;  // bytes after the packet's kBody; the record's alignment may leave the last ones unread
};

// One layout per message type. The movement records (types 0-20 and 34) share their head.
constexpr Layout kLayouts[GamePacketLayout::kTypeNum] = {
    {"3i9f3s2ci", 60},
    {"3i9f3s2cii4c", 68},
    {"3i9f3s2cii4c", 68},
    {"3i9f3s2cii4c", 68},
    {"3i9f3s2cii4c6f", 92},
    {"3i9f3s2cii4c9f2i20c", 132},
    {"3i9f3s2cii4c9f2i20c", 132},
    {"3i9f3s2cii4cc", 72},
    {"3i9f3s2cii4cc", 72},
    {"3i9f3s2cii4cb", 72},
    {"3i9f3s2cii4cb", 72},
    {"3i9f3s2cii4c3s2ci", 80},
    {"3i9f3s2cii4c", 68},
    {"3i9f3s2cii4ci4ci", 80},
    {"3i9f3s2cii4c2s", 72},
    {"3i9f3s2cii4c2ic", 80},
    {"3i9f3s2cii4c", 68},
    {"3i9f3s2cii4c7fi2c", 104},
    {"3i9f3s2cic", 64},
    {"3i9f3s2cii4c2c", 72},
    {"3i9f3s2cii4c", 68},
    {"3i", 12},
    {"3i", 12},
    {"3i", 12},
    {"3i", 12},
    {"3i", 12},
    {"3i", 12},
    {"3i", 12},
    {"3ii", 16},
    {"3i6c", 20},
    {"3i3c", 16},
    {"3i6c", 20},
    {"3i5c", 20},
    {"3i", 12},
    {"3i9f3s2cii4c4f", 84},
    {"3i3f2is2c", 36},
    {"ccccccccc", 9},
    {"cccccccc", 8},
    {"cccccccccb", 10},
    {"cccccccci", 12},
    {"cccccccc3f", 20},
    {"ccccccccc", 9},
    {"ccccccccs", 10},
    {"cccccccc6fc", 36},
    {"cccccccc7fi2cb", 44},
    {"cccccccc3fi2c2b", 28},
    {nullptr, GamePacketLayout::kListEnd - GamePacketLayout::kBody},
    {"64(cccci)2i", 520},
    {"cccccccc", 8},
    {"8cq14i16c4c8c8bb3c", 112},
    {"8i16c6c5b", 60},
    {"fi16f16c16c16c16c16c16i4c16c16c16c16cbbb", 288},
};

// Count 7 carries a movement block's head, as much of it as the 20-byte tail holds.
constexpr const char* kListTails[GamePacketLayout::kListCountNum] = {"c",     "ib", "4ib",   "4i",
                                                                     "3fisb", "ib", nullptr, "3i2f"};

constexpr const char* kTypeLayout = "i4c";
constexpr const char* kListHead = "cccccccc";
constexpr const char* kListCountLayout = "i";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The optional count in front of an item (1 without one); `d` moves past its digits. Saturates.
u32 readCount(const char*& d) {
    if (!isDigit(*d))
        return 1;
    u64 n = 0;
    for (; isDigit(*d); ++d) {
        n = n * 10 + u64(*d - '0');
        if (n > 0xFFFFFFFFull)
            n = 0xFFFFFFFFull;
    }
    return u32(n);
}

/// The descriptor position after the ")" that closes the group starting at `d`, or its terminator.
const char* skipGroup(const char* d) {
    u32 depth = 0;
    for (; *d; ++d) {
        if (*d == '(') {
            ++depth;
        } else if (*d == ')') {
            if (depth == 0)
                return d + 1;
            --depth;
        }
    }
    return d;
}

/// Bytes of one field of `item`; 0 for a character that is not a field.
u32 fieldWidth(char item) {
    switch (item) {
    case 'b':
    case 'c':
        return 1;
    case 's':
        return 2;
    case 'i':
    case 'f':
        return 4;
    case 'd':
    case 'q':
        return 8;
    default:
        return 0;
    }
}

/// One pass over the descriptor from `d` to its end or a ")" (where `d` is left); the new position, or
/// null when a field would reach past `end`.
u8* walkOnce(u8* pos, const u8* end, const char*& d) {
    while (*d && *d != ')') {
        const u32 n = readCount(d);
        const char item = *d;
        if (!item || item == ')')
            break;
        ++d;
        if (item == '(') {
            const char* after = nullptr;
            pos = convertByLayout(pos, end, d, n, &after);
            if (!pos)
                return nullptr;
            d = after;
            continue;
        }
        const u32 width = fieldWidth(item);
        if (width == 0)
            continue;
        if (width == 1) {
            if (u64(end - pos) < n)
                return nullptr;
            pos += n;
            continue;
        }
        for (u32 i = 0; i < n; ++i) {
            if (u64(end - pos) < width)
                return nullptr;
            std::reverse(pos, pos + width);
            pos += width;
        }
    }
    return pos;
}

/// The 32-bit word at `p`: little-endian as the program keeps it, or in network order.
u32 readWord(const u8* p, bool networkOrder) {
    return networkOrder ? u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | u32(p[3])
                        : u32(p[3]) << 24 | u32(p[2]) << 16 | u32(p[1]) << 8 | u32(p[0]);
}

}  // namespace

const char* GamePacketLayout::descriptor(u32 type) {
    return type < kTypeNum ? kLayouts[type].mpDescriptor : nullptr;
}

u32 GamePacketLayout::bodyLength(u32 type) { return type < kTypeNum ? kLayouts[type].mBodyLength : 0; }

const char* GamePacketLayout::listTail(u32 count) {
    return count < kListCountNum ? kListTails[count] : nullptr;
}

u8* convertByLayout(u8* start, const u8* end, const char* descriptor, u32 repeat,
                    const char** descriptorEnd) {
    if (!descriptor)
        descriptor = "";
    if (start > end)
        end = start;
    u8* pos = start;
    const char* stop = repeat == 0 ? skipGroup(descriptor) : descriptor;
    for (u32 r = 0; r < repeat; ++r) {
        const char* d = descriptor;
        u8* const before = pos;
        pos = walkOnce(pos, end, d);
        if (!pos)
            return nullptr;
        stop = *d == ')' ? d + 1 : d;
        // What a pass covers depends on the descriptor alone: a pass that covered nothing converted
        // nothing, and so would every later one.
        if (pos == before)
            break;
    }
    if (descriptorEnd)
        *descriptorEnd = stop;
    return pos;
}

u8* swapBytes64(u8* position, u32 count) {
    for (u32 i = 0; i < count; ++i, position += 8)
        std::reverse(position, position + 8);
    return position;
}

bool convertGamePacket(void* packet, u32 size, u32 direction) {
    namespace L = GamePacketLayout;
    if (!packet || (direction != PacketSending && direction != PacketReceived) || size < L::kBody)
        return false;
    u8* const p = static_cast<u8*>(packet);
    const bool received = direction == PacketReceived;
    const u32 type = L::typeOf(readWord(p + L::kTypeWord, received));
    if (type >= L::kTypeNum)
        return false;
    const u32 bodyEnd = L::kBody + L::bodyLength(type);
    if (size < bodyEnd)
        return false;
    const char* tail = nullptr;
    if (type == L::kListType && !(tail = L::listTail(readWord(p + L::kListCount, received))))
        return false;
    // Every check is done before the first byte is swapped, so a rejected packet stays as it came.
    convertByLayout(p + L::kTypeWord, p + L::kBody, kTypeLayout, 1, nullptr);
    if (type == L::kListType) {
        convertByLayout(p + L::kBody, p + L::kListCount, kListHead, 1, nullptr);
        convertByLayout(p + L::kListCount, p + L::kListTail, kListCountLayout, 1, nullptr);
        convertByLayout(p + L::kListTail, p + L::kListEnd, tail, 1, nullptr);
    } else {
        convertByLayout(p + L::kBody, p + bodyEnd, L::descriptor(type), 1, nullptr);
    }
    return true;
}
