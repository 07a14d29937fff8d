#include "cTransTechnique.h"

ZE_CLASS_DEFINE(cTrans::Technique, cTrans::Element, Resource)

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
        mShaderNum[stage] = headerShaderNum(mHeader, stage);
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
