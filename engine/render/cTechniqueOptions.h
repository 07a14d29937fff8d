#pragma once
// The option table of a technique block in a shader package: each option's name, its stride in the
// pipeline number with its value count, and the list of its value names, all offsets from the block's
// start and checked against it.
#include "ZeOffset.h"

class cTechniqueOptions {
public:
    /// One option: its name, stride in the pipeline number (bits 0-23) and value count (bits 24-31), and
    /// the list of its value names.
    struct Option {
        Off32<char> mName;
        u32 mStrideCount = 0;
        Off32<u32> mValues;
    };
    static_assert(sizeof(Option) == 12);

    cTechniqueOptions() = default;
    cTechniqueOptions(const ZeByteSpan& block, u32 offset, u32 num)
        : mBlock(block), mOffset(offset), mNum(num) {}

    /// True when the `num` options at `offset` lie in the block with a stride, at least one value and
    /// every name zero-terminated inside it; otherwise false, with the failing entry's block offset in
    /// `failOffset` (left as it was when the table itself lies outside the block).
    static bool check(const ZeByteSpan& block, u32 offset, u32 num, u32& failOffset);

    u32 getNum() const { return mNum; }
    const char* getName(u32 option) const;
    u32 getStride(u32 option) const;
    u32 getValueNum(u32 option) const;
    /// The name of value `value` of option `option`; empty outside the lists.
    const char* getValueName(u32 option, u32 value) const;

private:
    const Option* option(u32 index) const;

    ZeByteSpan mBlock;
    u32 mOffset = 0;
    u32 mNum = 0;
};
