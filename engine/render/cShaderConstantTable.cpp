/*
 * Checks shader byte code and lists the constants it names. parse reads the version token, walks
 * the comments to the tagged table, then validates each entry before copying it into the list that
 * find searches. Any fault goes through fail, which empties the list, so a failed parse leaves no
 * partial result. Names stay pointers into the byte code, which must therefore outlive the parsed
 * constants.
 */
#include "cShaderConstantTable.h"

#include "ZeOffset.h"

#include <cstring>

namespace {

// Offsets in the table's records count from the start of this header, just after the tag.
struct TableHeader {
    u32 mSize;
    u32 mCreator;
    u32 mVersion;
    u32 mConstantNum;
    u32 mConstants;
    u32 mFlags;
    u32 mTarget;
};
static_assert(sizeof(TableHeader) == 28);

// The error offsets in parse rely on this layout: mSet at 4, mRegister at 6, mTypeInfo at 12.
struct ConstantRecord {
    u32 mName;
    u16 mSet;
    u16 mRegister;
    u16 mCount;
    u16 mReserved;
    u32 mTypeInfo;
    u32 mDefault;
};
static_assert(sizeof(ConstantRecord) == 20);

struct TypeRecord {
    u16 mClass;
    u16 mType;
    u16 mRows;
    u16 mColumns;
    u16 mElements;
    u16 mMemberNum;
    u32 mMembers;
};
static_assert(sizeof(TypeRecord) == 16);

constexpr u32 kCommentOpcode = 0xFFFE;
constexpr u32 kEndToken = 0x0000FFFF;

}  // namespace

// An unknown set has 0 registers, so no range fits in it.
u32 cShaderConstantTable::registerLimit(bool pixel, u32 set) {
    switch (set) {
    case SetBool:
    case SetInt4:
        return 16;
    case SetFloat4:
        return pixel ? 224 : 256;
    case SetSampler:
        return pixel ? 16 : 4;
    default:
        return 0;
    }
}

bool cShaderConstantTable::fail(const char* why, u32 offset) {
    mConstants.clear();
    mpError = why;
    mErrorOffset = offset;
    return false;
}

bool cShaderConstantTable::parse(const u8* code, u32 size) {
    mConstants.clear();
    mpError = nullptr;
    mErrorOffset = 0;
    const ZeByteSpan image(code, size);
    if (!image.read(0, mVersion))
        return fail("no version token", 0);
    const u32 kind = mVersion & 0xFFFF0000;
    if (kind != kVertexVersion && kind != kPixelVersion)
        return fail("not shader model 2 or 3 byte code", 0);
    mIsPixel = kind == kPixelVersion;

    // The table is one of the comments that follow the version token.
    ZeByteSpan table;
    u32 tableStart = 0;
    // The walk starts behind the version token and ends at the first token that is not a comment,
    // so a table after an instruction is not found.
    for (u32 at = 4;;) {
        u32 token = 0;
        if (!image.read(at, token) || token == kEndToken || (token & 0xFFFF) != kCommentOpcode)
            return fail("no constant table", at);
        // The length counts 32-bit words without the token itself: 0x0003FFFE at byte 4 covers 12
        // bytes, and the next token is at 20.
        const u32 words = (token >> 16) & 0x7FFF;
        if (!image.contains(at + 4, u64(words) * 4))
            return fail("a comment runs past the byte code", at);
        u32 tag = 0;
        if (words >= 1 && image.read(at + 4, tag) && tag == kTag) {
            tableStart = at + 8;
            // The tag uses up the first word, so the table spans one word less than the comment.
            table = image.sub(tableStart, (words - 1) * 4);
            break;
        }
        at += 4 + words * 4;
    }
    TableHeader header;
    if (!table.read(0, header) || header.mSize < sizeof(TableHeader))
        return fail("the constant table's header is cut", tableStart);
    const ConstantRecord* records = Off32<ConstantRecord>(header.mConstants).get(table, header.mConstantNum);
    // Byte 12 of the header is mConstantNum.
    if (!records)
        return fail("the constant entries lie outside the table", tableStart + 12);
    // A name must also end inside the table, or the strcmp in find would run past it.
    auto isName = [&](u32 offset) {
        return table.contains(offset, 1) && std::memchr(table.data() + offset, 0, table.size() - offset);
    };
    mConstants.reserve(header.mConstantNum);
    for (u32 i = 0; i < header.mConstantNum; ++i) {
        const ConstantRecord& record = records[i];
        const u32 at = tableStart + header.mConstants + i * u32(sizeof(ConstantRecord));
        if (!isName(record.mName))
            return fail("a constant's name lies outside the table", at);
        TypeRecord type;
        if (!table.read(record.mTypeInfo, type))
            return fail("a constant's type lies outside the table", at + 12);
        if (record.mSet >= SetNum)
            return fail("a constant names an unknown register set", at + 4);
        // The range may end exactly at the limit: a pixel shader's float registers 220 to 223
        // pass, while a count of 5 from 220 fails.
        if (record.mCount == 0 ||
            u32(record.mRegister) + record.mCount > registerLimit(mIsPixel, record.mSet))
            return fail("a constant's registers pass the limit of its set", at + 6);
        Constant& constant = mConstants.emplace_back();
        constant.mpName = reinterpret_cast<const char*>(table.data() + record.mName);
        constant.mSet = record.mSet;
        constant.mRegister = record.mRegister;
        constant.mCount = record.mCount;
        constant.mClass = type.mClass;
        constant.mType = type.mType;
        constant.mRows = type.mRows;
        constant.mColumns = type.mColumns;
        constant.mElements = type.mElements;
    }
    return true;
}

// Exact, case-sensitive search in table order. The pointer is into the vector, so the next parse
// invalidates it.
const cShaderConstantTable::Constant* cShaderConstantTable::find(const char* name) const {
    for (const Constant& constant : mConstants) {
        if (std::strcmp(constant.mpName, name) == 0)
            return &constant;
    }
    return nullptr;
}
