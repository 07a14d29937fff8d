/*
 * Lays out a constant table in one buffer and then wraps it as a comment between a version token
 * and an end token. Offsets stored in the table count from its own start, which is byte 12 of the
 * finished code.
 */
#pragma once
// Hand-made shader model 3 byte code around a constant table: the version token, the "CTAB" comment with
// its header, entries, type records and names, one instruction-free body and the end token.
#include "ZeTypes.h"

#include <cstring>
#include <string>
#include <vector>

struct ConstantTableEntry {
    std::string mName;
    u16 mSet = 2;
    u16 mRegister = 0;
    u16 mCount = 1;
    u16 mClass = 1;
    u16 mType = 3;
};

inline std::vector<u8> buildConstantTableCode(bool pixel, const std::vector<ConstantTableEntry>& entries) {
    std::vector<u8> table;
    // Both writers ask for table.data() on each call, so they stay valid when an appended name
    // reallocates the vector.
    auto put = [&](u32 at, u32 value) { std::memcpy(table.data() + at, &value, 4); };
    auto put16 = [&](u32 at, u16 value) { std::memcpy(table.data() + at, &value, 2); };
    const u32 count = u32(entries.size());
    table.resize(28 + 20 * count + 16 * count);
    put(0, 28);
    put(8, pixel ? 0xFFFF0300 : 0xFFFE0300);
    put(12, count);
    put(16, 28);
    for (u32 i = 0; i < count; ++i) {
        const ConstantTableEntry& entry = entries[i];
        const u32 record = 28 + 20 * i, type = 28 + 20 * count + 16 * i;
        put(record, u32(table.size()));
        table.insert(table.end(), entry.mName.begin(), entry.mName.end());
        // Adds at least one zero and pads to a whole word: 71 bytes become 72, and 72 become 76.
        table.resize((table.size() + 4) & ~size_t(3));
        put16(record + 4, entry.mSet);
        put16(record + 6, entry.mRegister);
        put16(record + 8, entry.mCount);
        put(record + 12, type);
        put16(type, entry.mClass);
        put16(type + 2, entry.mType);
        put16(type + 4, 1);
        put16(type + 6, 4);
        put16(type + 8, 1);
    }
    std::vector<u8> code(8);
    // The comment's length counts words and includes the tag, hence the + 1: a 72-byte table gives
    // 19.
    const u32 version = pixel ? 0xFFFF0300 : 0xFFFE0300, comment = 0xFFFE | u32(table.size() / 4 + 1) << 16;
    std::memcpy(code.data(), &version, 4);
    std::memcpy(code.data() + 4, &comment, 4);
    const u32 tag = 0x42415443;
    code.resize(12);
    std::memcpy(code.data() + 8, &tag, 4);
    code.insert(code.end(), table.begin(), table.end());
    const u32 end = 0x0000FFFF;
    code.resize(code.size() + 4);
    std::memcpy(code.data() + code.size() - 4, &end, 4);
    return code;
}
