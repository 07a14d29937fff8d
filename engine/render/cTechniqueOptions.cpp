/*
 * Checks and reads a table of 12-byte option entries in place, inside the block that holds it.
 * check() walks the whole table and tests its offsets against the block; the getters do no such
 * walk and look their entry up again through option() on each call. An index past the table gives
 * an empty string or 0 rather than a failure.
 */
#include "cTechniqueOptions.h"

#include <cstring>

namespace {

/// True when a zero-terminated string starts at `offset` of the span.
bool isString(const ZeByteSpan& span, u32 offset) {
    // The range test runs first, so size() - offset cannot wrap and the search for the zero stays
    // inside the span.
    return span.contains(offset, 1) && std::memchr(span.data() + offset, 0, span.size() - offset);
}

}  // namespace

bool cTechniqueOptions::check(const ZeByteSpan& block, u32 offset, u32 num, u32& failOffset) {
    const Option* options = Off32<Option>(offset).get(block, num);
    if (!options)
        return false;
    for (u32 k = 0; k < num; ++k) {
        const Option& entry = options[k];
        const u32 valueNum = entry.mStrideCount >> 24;
        // Set before the tests so that a failure names this entry: offset 64 and k = 2 give 88.
        failOffset = offset + 12 * k;
        if ((entry.mStrideCount & 0xFFFFFF) == 0 || valueNum == 0 || !isString(block, entry.mName.raw()))
            return false;
        const u32* values = entry.mValues.get(block, valueNum);
        if (!values)
            return false;
        for (u32 v = 0; v < valueNum; ++v) {
            if (!isString(block, values[v]))
                return false;
        }
    }
    return true;
}

const cTechniqueOptions::Option* cTechniqueOptions::option(u32 index) const {
    if (index >= mNum)
        return nullptr;
    const Option* options = Off32<Option>(mOffset).get(mBlock, mNum);
    return options ? &options[index] : nullptr;
}

const char* cTechniqueOptions::getName(u32 index) const {
    const Option* entry = option(index);
    return entry ? entry->mName.get(mBlock) : "";
}

u32 cTechniqueOptions::getStride(u32 index) const {
    const Option* entry = option(index);
    return entry ? entry->mStrideCount & 0xFFFFFF : 0;
}

u32 cTechniqueOptions::getValueNum(u32 index) const {
    const Option* entry = option(index);
    return entry ? entry->mStrideCount >> 24 : 0;
}

const char* cTechniqueOptions::getValueName(u32 index, u32 value) const {
    const Option* entry = option(index);
    if (!entry || value >= (entry->mStrideCount >> 24))
        return "";
    const u32* values = entry->mValues.get(mBlock, entry->mStrideCount >> 24);
    return values ? Off32<char>(values[value]).get(mBlock) : "";
}
