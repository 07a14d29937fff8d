#pragma once
// The image of a model montage file ("mtg"): per entry a uniform scale and sixteen selector bytes, and rules
// that show or hide a part by the bit a selector picks from a mask. The file stays one block; its two
// tables are checked once and kept as views beside it.
#include "ZeTypes.h"

class ZeStream;

class cModelMontageData {
public:
    static constexpr u32 kMagic = 0x0047544D;  // "MTG" + 0
    static constexpr u32 kVersion = 2;
    static constexpr u32 kHeaderSize = 24;
    static constexpr u32 kSelectorNum = 16;
    static constexpr u32 kPartMax = 512;  // the model unit's part-display bits

    struct Header {
        u32 mMagic;
        u32 mVersion;
        u32 mRuleNum;
        u32 mEntryNum;
        u32 mRuleOffset;  // from the start of the file
        u32 mEntryOffset;
    };
    static_assert(sizeof(Header) == kHeaderSize);
    struct Rule {
        u16 mPart;
        u16 mSelector;  // 0: not used; 1 to 15: selector byte of the entry
        u32 mMask;      // the part shows when bit (selector value & 31) is set
    };
    static_assert(sizeof(Rule) == 8);
    struct Entry {
        u8 mSelector[kSelectorNum];  // byte 0 is never selected
        f32 mScale;
    };
    static_assert(sizeof(Entry) == 20);

    cModelMontageData() = default;
    ~cModelMontageData() { unload(); }
    cModelMontageData(const cModelMontageData&) = delete;
    cModelMontageData& operator=(const cModelMontageData&) = delete;

    /// Reads the whole stream into one block ("Resource" heap), kept until `unload` even when the load
    /// fails; false for another magic or version, or tables that do not lie inside the file.
    bool load(ZeStream& stream);
    void unload();

    u32 getRuleNum() const { return mRuleNum; }
    u32 getEntryNum() const { return mEntryNum; }
    /// Null past the count.
    const Rule* getRule(u32 index) const { return index < mRuleNum ? &mpRules[index] : nullptr; }
    const Entry* getEntry(u32 index) const { return index < mEntryNum ? &mpEntries[index] : nullptr; }
    /// Whether a rule sets its part's bit for an entry, and to what; false for rules that are not used
    /// and for those whose part or selector lies outside the unit's bits or the entry's selectors.
    static bool partBit(const Rule& rule, const Entry& entry, bool& shown);
    const u8* getImage() const { return mpImage; }

private:
    u8* mpImage = nullptr;  // the whole file
    u32 mSize = 0;
    const Rule* mpRules = nullptr;
    const Entry* mpEntries = nullptr;
    u32 mRuleNum = 0;
    u32 mEntryNum = 0;
};
