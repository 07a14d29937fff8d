#include "cTransTechnique.h"

ZE_CLASS_DEFINE(cTrans::Technique, cTrans::Element, Resource)

namespace {

using T = cTrans::Technique;

/// The header's shader count of a stage (the file keeps pixel, vertex, geometry).
u32 headerCount(const T::Header& header, u32 stage) {
    static constexpr u32 kFileOrder[T::StageNum] = {1, 0, 2};
    return header.mShaderNum[kFileOrder[stage]];
}

u32 recordHeadSize(u32 stage) { return stage == T::StageVertex ? T::kVertexRecordSize : T::kRecordSize; }
u32 countsOffset(u32 stage) { return stage == T::StageVertex ? 44 : 12; }

bool checkRecord(const ZeByteSpan& desc, u32 stage, u32 record, u32 codeSize, u32 constantNum,
                 const u32* constantSizes, u32 parameterNum) {
    const u32 head = recordHeadSize(stage);
    u32 codeOffset = 0, size = 0, counts = 0;
    if (record % 4 != 0 || !desc.contains(record, head) || !desc.read(record + 4, codeOffset) ||
        !desc.read(record + 8, size) || !desc.read(record + countsOffset(stage), counts))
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

bool cTrans::Technique::check(const ZeByteSpan& desc, u32 codeSize, u32 constantNum, const u32* constantSizes,
                              u32 parameterNum) {
    Header header;
    if (!desc.read(0, header))
        return false;
    if (header.mPipelineNum == 0 ? header.mCombinationNum != 0
                                 : header.mCombinationNum % header.mPipelineNum != 0)
        return false;
    if (!Off32<u32>(header.mCombinations).get(desc, header.mCombinationNum))
        return false;
    u32 failOffset = 0;
    if (!cTechniqueOptions::check(desc, header.mOptions, header.mOptionNum, failOffset))
        return false;
    for (u32 stage = 0; stage < StageNum; ++stage) {
        const u32 num = headerCount(header, stage);
        const u32* list = Off32<u32>(header.mLists[stage]).get(desc, num);
        if (!list)
            return false;
        for (u32 i = 0; i < num; ++i) {
            if (!checkRecord(desc, stage, list[i], codeSize, constantNum, constantSizes, parameterNum))
                return false;
        }
    }
    return true;
}

void cTrans::Technique::attach(u8* desc, u32 descSize, u8* code, u32 codeSize, const u32* constantMap,
                               const u32* parameterMap, const u32* samplerMap) {
    mpDesc = desc;
    mDescSize = descSize;
    mpCode = code;
    mCodeSize = codeSize;
    const ZeByteSpan block(desc, descSize);
    block.read(0, mHeader);
    u32 shaderNum = 0, wordNum = 0;
    for (u32 stage = 0; stage < StageNum; ++stage) {
        mShaderNum[stage] = headerCount(mHeader, stage);
        const u32* list = Off32<u32>(mHeader.mLists[stage]).get(block, mShaderNum[stage]);
        for (u32 i = 0; i < mShaderNum[stage]; ++i) {
            u32 counts = 0;
            block.read(list[i] + countsOffset(stage), counts);
            const Shader shader = {0, nullptr, 0, counts};
            wordNum += shader.getSlotNum() + shader.getBindingNum();
        }
        shaderNum += mShaderNum[stage];
    }
    mpShader =
        static_cast<Shader*>(zeAlloc(ZeHeapSlot::Resource, (shaderNum ? shaderNum : 1) * sizeof(Shader), 16));
    mpWords = static_cast<u32*>(zeAlloc(ZeHeapSlot::Resource, (wordNum ? wordNum : 1) * 4, 16));
    Shader* shader = mpShader;
    u32* words = mpWords;
    for (u32 stage = 0; stage < StageNum; ++stage) {
        const u32* list = Off32<u32>(mHeader.mLists[stage]).get(block, mShaderNum[stage]);
        const u32 head = recordHeadSize(stage);
        for (u32 i = 0; i < mShaderNum[stage]; ++i, ++shader) {
            *shader = Shader();
            const u32 record = list[i];
            u32 codeOffset = 0;
            block.read(record + 4, codeOffset);
            block.read(record + 8, shader->mCodeSize);
            block.read(record + countsOffset(stage), shader->mCounts);
            shader->mRecord = record;
            shader->mpCode = code + codeOffset;
            shader->mpSlots = words;
            for (u32 s = 0; s < shader->getSlotNum(); ++s) {
                u32 slot = 0;
                block.read(record + head - 64 + 4 * s, slot);
                *words++ = (slot & ~0xFFu) | constantMap[slot & 0xFF];
            }
            shader->mpBindings = words;
            for (u32 b = 0; b < shader->getBindingNum(); ++b) {
                u32 binding = 0;
                block.read(record + head + 4 * b, binding);
                const u32 local = binding & 0x3FF;
                binding = (binding & ~0x3FFu) | parameterMap[local];
                if (samplerMap[local] != ~0u)
                    binding = (binding & 0xFFFFF) | samplerMap[local] << 20;
                *words++ = binding;
            }
        }
    }
}

cTrans::Technique::~Technique() {
    releaseShaders();
    zeFree(mpShader);
    zeFree(mpWords);
    zeFree(mpDesc);
    zeFree(mpCode);
}

u32 cTrans::Technique::getCombination(u32 index) const {
    const u32* table =
        Off32<u32>(mHeader.mCombinations).get(ZeByteSpan(mpDesc, mDescSize), mHeader.mCombinationNum);
    return (table && index < mHeader.mCombinationNum) ? table[index] : 0;
}

cTrans::Technique::Shader* cTrans::Technique::getShaderAt(Stage stage, u32 index) const {
    if (index >= mShaderNum[stage])
        return nullptr;
    u32 first = 0;
    for (u32 s = 0; s < stage; ++s)
        first += mShaderNum[s];
    return &mpShader[first + index];
}

cTrans::Technique::Shader* cTrans::Technique::getShader(Stage stage, u32 combination) const {
    const u32 index = stage == StageVertex  ? vertexIndex(combination)
                      : stage == StagePixel ? pixelIndex(combination)
                                            : geometryIndex(combination);
    return getShaderAt(stage, index);
}

u32 cTrans::Technique::getSwitchValue(u32 key, u32 index) const {
    if (index >= mHeader.mOptionNum)
        return 0;
    for (u32 k = mHeader.mOptionNum - 1; k > index; --k)
        key %= getOptionStride(k);
    return (key / getOptionStride(index)) % getOptionValueNum(index);
}

u32 cTrans::Technique::makeLightVariant(const u32 (&values)[6]) {
    return values[0] + 7 * values[1] + 35 * values[2] + 140 * values[3] + 700 * values[4] + 5600 * values[5];
}
