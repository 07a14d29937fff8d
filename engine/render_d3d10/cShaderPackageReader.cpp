#include "cShaderPackageReader.h"

#include "ZeMemory.h"
#include "ZeOffset.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "cShaderPackageWriter.h"
#include "cTechniqueOptions.h"
#include "cTransTechnique.h"

#include <cstring>

namespace {

using T = cTrans::Technique;

/// One shader record: its code span, counts, slot words and binding words.
bool checkRecord(const ZeByteSpan& desc, u32 stage, u32 record, u32 codeSize, u32 constantNum,
                 const u32* constantSizes, u32 parameterNum) {
    const u32 head = T::recordHeadSize(stage);
    u32 codeOffset = 0, size = 0, counts = 0;
    if (record % 4 != 0 || !desc.contains(record, head) || !desc.read(record + 4, codeOffset) ||
        !desc.read(record + 8, size) || !desc.read(record + T::countsOffset(stage), counts))
        return false;
    if (size == 0 || codeOffset > codeSize || size > codeSize - codeOffset)
        return false;
    const T::Shader shader = {0, nullptr, 0, counts};
    const u32 slotNum = shader.getSlotNum(), bindingNum = shader.getBindingNum();
    if (slotNum > T::kSlotMax || !desc.contains(record + head, u64(bindingNum) * 4))
        return false;
    const u32 slotBase = record + head - 64, bindingBase = record + head;
    u32 expected = shader.getTextureNum() + shader.getBufferNum();
    u32 slotSizes[T::kSlotMax] = {};
    for (u32 i = 0; i < slotNum; ++i) {
        u32 slot = 0;
        desc.read(slotBase + 4 * i, slot);
        const u32 buffer = slot & 0xFF;
        if (buffer >= constantNum || (slot >> 28) >= T::kRegisterMax)
            return false;
        slotSizes[i] = constantSizes[buffer];
        expected += ((slot >> 8) & 0xFF) + ((slot >> 16) & 0xFF) + ((slot >> 24) & 0xF);
    }
    if (expected != bindingNum)
        return false;
    u32 index = 0;
    auto binding = [&](u32& word) {
        desc.read(bindingBase + 4 * index++, word);
        return (word & 0x3FF) < parameterNum;
    };
    for (u32 i = 0; i < shader.getTextureNum(); ++i) {
        u32 word = 0;
        if (!binding(word) || ((word >> 10) & 0x1F) >= T::kResourceSlotMax ||
            ((word >> 15) & 0x1F) >= T::kResourceSlotMax)
            return false;
    }
    for (u32 i = 0; i < shader.getBufferNum(); ++i) {
        u32 word = 0;
        if (!binding(word) || ((word >> 10) & 0x7FF) >= T::kRegisterMax)
            return false;
    }
    for (u32 i = 0; i < slotNum; ++i) {
        u32 slot = 0;
        desc.read(slotBase + 4 * i, slot);
        const u64 words = slotSizes[i] / 4;
        const u32 kinds[3] = {(slot >> 8) & 0xFF, (slot >> 16) & 0xFF, (slot >> 24) & 0xF};
        for (u32 kind = 0; kind < 3; ++kind) {
            for (u32 j = 0; j < kinds[kind]; ++j) {
                u32 word = 0;
                if (!binding(word))
                    return false;
                const u64 offset = (word >> 10) & 0x7FF;
                // Scalars write a word, arrays their word count, references at least one float4.
                const u64 written = kind == 0 ? 1 : kind == 1 ? (word >> 21) : 4;
                if (offset + written > words)
                    return false;
            }
        }
    }
    return true;
}

}  // namespace

cShaderPackageReader::~cShaderPackageReader() { clearConstants(); }

void cShaderPackageReader::clearConstants() {
    zeFreeAndClear(mpConstants);
    mConstantNum = 0;
}

bool cShaderPackageReader::failRead(const char* why, u64 offset) {
    clearConstants();
    return fail(why, offset);
}

// Reads a package from the stream's position: the header, the constant-buffer table (each size within the
// device's limit, each name terminated), then the shared parameter and technique tables. On failure nothing
// is kept and the error names the offending byte.
bool cShaderPackageReader::read(ZeStream& stream) {
    using W = cShaderPackageWriter;
    begin();
    clearConstants();
    const u32 size = stream.getSize(), start = stream.tell();
    const u64 total = size > start ? size - start : 0;
    ZeStreamReader reader(stream);
    if (total < kHeaderSize)
        return failRead("no package header", 0);
    const u32 magic = reader.readU32();
    const u16 version = reader.readU16();
    const u32 techniqueNum = reader.readU16(), constantNum = reader.readU16(),
              parameterNum = reader.readU16();
    if (magic != W::kMagic)
        return failRead("not a shader package", 0);
    if (version != W::kVersion)
        return failRead("not a version 24 package", 4);
    if (u64(constantNum) * sizeof(ConstantRecord) > total - kHeaderSize)
        return failRead("its constant-buffer table runs past the file", 8);
    mpConstants = static_cast<ConstantRecord*>(
        zeAlloc(ZeHeapSlot::Temp, (u64(constantNum) + 1) * sizeof(ConstantRecord), 16));
    mConstantNum = constantNum;
    reader.read(mpConstants, constantNum * u32(sizeof(ConstantRecord)));
    for (u32 i = 0; i < constantNum; ++i) {
        const u64 record = kHeaderSize + u64(i) * sizeof(ConstantRecord);
        if (mpConstants[i].mSize > kConstantSizeMax)
            return failRead("a constant buffer is larger than the device takes", record + 4);
        if (!std::memchr(mpConstants[i].mName, 0, sizeof(mpConstants[i].mName)))
            return failRead("a constant-buffer name has no terminator", record + 8);
    }
    if (!readTables(reader, kHeaderSize + u64(constantNum) * sizeof(ConstantRecord), total, parameterNum, 10,
                    techniqueNum, 6)) {
        clearConstants();
        return false;
    }
    return true;
}

bool cShaderPackageReader::checkTechniques(const u32* constantSizes) {
    const u32 constantNum = mConstantNum, parameterNum = getParameterNum();
    if (checkBlocks("a technique's descriptor block names something outside the package",
                    [&](const ZeByteSpan& desc, const ZeByteSpan& code, u32& failOffset) {
                        return checkDescriptor(desc, code.size(), constantNum, constantSizes, parameterNum,
                                               failOffset);
                    }))
        return true;
    clearConstants();
    return false;
}

// True when a technique's descriptor is whole: the combination count a multiple of the pipeline count,
// the combinations and options inside the block, and every shader record valid. `failOffset` is the
// descriptor byte that names the bad part, or 0 for the header itself.
bool cShaderPackageReader::checkDescriptor(const ZeByteSpan& desc, u32 codeSize, u32 constantNum,
                                           const u32* constantSizes, u32 parameterNum, u32& failOffset) {
    failOffset = 0;
    T::Header header;
    if (!desc.read(0, header))
        return false;
    if (header.mPipelineNum == 0 ? header.mCombinationNum != 0
                                 : header.mCombinationNum % header.mPipelineNum != 0)
        return false;
    if (!Off32<u32>(header.mCombinations).get(desc, header.mCombinationNum)) {
        failOffset = 28;
        return false;
    }
    failOffset = 24;
    if (!cTechniqueOptions::check(desc, header.mOptions, header.mOptionNum, failOffset))
        return false;
    for (u32 stage = 0; stage < T::StageNum; ++stage) {
        const u32 num = T::headerShaderNum(header, stage);
        const u32* list = Off32<u32>(header.mLists[stage]).get(desc, num);
        if (!list) {
            failOffset = 32 + 4 * stage;
            return false;
        }
        for (u32 i = 0; i < num; ++i) {
            if (!checkRecord(desc, stage, list[i], codeSize, constantNum, constantSizes, parameterNum)) {
                failOffset = header.mLists[stage] + 4 * i;
                return false;
            }
        }
    }
    failOffset = 0;
    return true;
}
