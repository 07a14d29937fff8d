/*
 * Packs montage rules and entries into one byte string, header first, then both tables back to
 * back. The description can override the magic, version and table offsets stored in the header,
 * but the tables' real place in the output does not move with them.
 */
#pragma once
// Model montage files: the header, the rule table, then the entry table.
#include "cModelMontageData.h"

#include <string>
#include <vector>

struct MontageDesc {
    u32 mMagic = cModelMontageData::kMagic;
    u32 mVersion = cModelMontageData::kVersion;
    std::vector<cModelMontageData::Rule> mRules;
    std::vector<cModelMontageData::Entry> mEntries;
    // Signed and 64 bits wide, so -1 stays distinct from every u32 offset, 0 included.
    s64 mRuleOffset = -1;   // -1: right after the header
    s64 mEntryOffset = -1;  // -1: right after the rules
};

/// An entry of a scale and selector bytes 1, 2, ... in order.
inline cModelMontageData::Entry montageEntry(f32 scale, std::initializer_list<u8> selectors) {
    cModelMontageData::Entry entry = {};
    // Slot 0 stays zero: selectors {7, 9} land in slots 1 and 2.
    u32 s = 1;
    for (u8 value : selectors)
        entry.mSelector[s++] = value;
    entry.mScale = scale;
    return entry;
}

inline std::string buildMontage(const MontageDesc& d) {
    const u32 ruleBytes = u32(d.mRules.size() * sizeof(cModelMontageData::Rule));
    const u32 entryBytes = u32(d.mEntries.size() * sizeof(cModelMontageData::Entry));
    cModelMontageData::Header header = {};
    header.mMagic = d.mMagic;
    header.mVersion = d.mVersion;
    header.mRuleNum = u32(d.mRules.size());
    header.mEntryNum = u32(d.mEntries.size());
    header.mRuleOffset = d.mRuleOffset >= 0 ? u32(d.mRuleOffset) : cModelMontageData::kHeaderSize;
    // The default follows the rules' real size, even when `mRuleOffset` is overridden.
    header.mEntryOffset =
        d.mEntryOffset >= 0 ? u32(d.mEntryOffset) : cModelMontageData::kHeaderSize + ruleBytes;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(d.mRules.data()), ruleBytes);
    bytes.append(reinterpret_cast<const char*>(d.mEntries.data()), entryBytes);
    return bytes;
}
