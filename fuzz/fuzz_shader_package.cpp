// Version 24 shader packages: an accepted package is walked as the shader resource attaches it and as the
// rendering thread applies its bindings (every record, slot and binding word, every byte-code span, and a
// write of every bound value into a constant buffer of its size), so that anything the checks let through
// outside its block or table is caught by the sanitizers.
#include "FuzzCheck.h"
#include "ZeMemoryStream.h"
#include "ZeOffset.h"
#include "cShaderPackageReader.h"
#include "cTransTechnique.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using T = cTrans::Technique;

/// A word of the block, read without the span's bounds: a check that let a record through too short is
/// then a read outside the allocation.
u32 word(const u8* desc, u32 offset) {
    u32 value;
    std::memcpy(&value, desc + offset, 4);
    return value;
}

u32 walk(const u8* desc, u32 descSize, const u8* code, u32 codeSize, const u32* constantSizes,
         const std::vector<std::unique_ptr<u32[]>>& buffers, u32 parameterNum) {
    const ZeByteSpan block(desc, descSize);
    T::Header header;
    check(block.read(0, header));
    u32 sum = 0;
    const u32* combinations = Off32<u32>(header.mCombinations).get(block, header.mCombinationNum);
    check(combinations != nullptr);
    for (u32 c = 0; c < header.mCombinationNum; ++c)
        sum += combinations[c];
    const cTechniqueOptions options(block, header.mOptions, header.mOptionNum);
    for (u32 k = 0; k < header.mOptionNum; ++k) {
        sum += u32(options.getName(k)[0]) + options.getStride(k);
        check(options.getStride(k) != 0 && options.getValueNum(k) != 0);
        for (u32 v = 0; v < options.getValueNum(k); ++v)
            sum += u32(options.getValueName(k, v)[0]);
    }
    std::unique_ptr<u32[]> parameterValues(new u32[parameterNum ? parameterNum : 1]);
    for (u32 stage = 0; stage < T::StageNum; ++stage) {
        const u32 num = T::headerShaderNum(header, stage);
        const u32* list = Off32<u32>(header.mLists[stage]).get(block, num);
        check(list != nullptr);
        const u32 head = T::recordHeadSize(stage);
        for (u32 i = 0; i < num; ++i) {
            const u32 record = list[i];
            const u32 codeOffset = word(desc, record + 4), size = word(desc, record + 8);
            const T::Shader shader = {0, nullptr, 0, word(desc, record + T::countsOffset(stage))};
            check(size != 0 && codeOffset < codeSize && size <= codeSize - codeOffset);
            for (u32 b = 0; b < size; ++b)
                sum += code[codeOffset + b];
            // The binding words go to the parameters' slots; the constant-buffer values are written into
            // buffers exactly as large as the package says.
            auto parameter = [&](u32 value) -> u32& {
                check((value & 0x3FF) < parameterNum);
                return parameterValues[value & 0x3FF];
            };
            u32 binding = record + head;
            for (u32 t = 0; t < shader.getTextureNum() + shader.getBufferNum(); ++t, binding += 4)
                sum += parameter(word(desc, binding)) = t;
            check(shader.getSlotNum() <= T::kSlotMax);
            for (u32 s = 0; s < shader.getSlotNum(); ++s) {
                const u32 slot = word(desc, record + head - 64 + 4 * s);
                check((slot & 0xFF) < buffers.size());
                u32* buffer = buffers[slot & 0xFF].get();
                const u32 words = constantSizes[slot & 0xFF] / 4;
                const u32 kinds[3] = {(slot >> 8) & 0xFF, (slot >> 16) & 0xFF, (slot >> 24) & 0xF};
                for (u32 kind = 0; kind < 3; ++kind) {
                    for (u32 v = 0; v < kinds[kind]; ++v, binding += 4) {
                        const u32 value = word(desc, binding);
                        parameter(value) = value;
                        const u32 offset = (value >> 10) & 0x7FF;
                        const u32 written = kind == 0 ? 1 : kind == 1 ? value >> 21 : 4;
                        check(u64(offset) + written <= words);
                        for (u32 w = 0; w < written; ++w)
                            buffer[offset + w] = value;
                    }
                }
            }
            check(binding == record + head + 4 * shader.getBindingNum());
        }
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20)
        return 0;
    std::vector<u8> bytes(data, data + size);
    ZeMemoryStream stream(bytes.data(), u32(size), ZeMemoryStream::AccessRead);
    cShaderPackageReader reader;
    if (!reader.read(stream)) {
        check(reader.getError() != nullptr && reader.getTechniqueNum() == 0);
        return 0;
    }
    // Each constant buffer exactly as large as the package declares it, as a first load makes it.
    const u32 constantNum = reader.getConstantNum();
    std::vector<u32> constantSizes(constantNum);
    std::vector<std::unique_ptr<u32[]>> buffers;
    for (u32 i = 0; i < constantNum; ++i) {
        constantSizes[i] = reader.getConstants()[i].mSize;
        buffers.emplace_back(new u32[constantSizes[i] / 4 ? constantSizes[i] / 4 : 1]);
    }
    if (!reader.checkTechniques(constantSizes.data())) {
        check(reader.getError() != nullptr && reader.getTechniqueNum() == 0);
        return 0;
    }
    volatile u32 sum = 0;
    for (u32 i = 0; i < reader.getTechniqueNum(); ++i) {
        const cShaderPackageReader::TechniqueRecord& record = reader.getTechniques()[i];
        sum = sum + walk(reader.getDesc(i), record.mDescSize, reader.getCode(i), record.mCodeSize,
                         constantSizes.data(), buffers, reader.getParameterNum());
    }
    return 0;
}
