/*
 * Validates a technique's descriptor and code blocks, turns them into a table of shaders and
 * answers lookups on it. check must have passed before attach, which follows the record offsets
 * and indexes the parameter maps without testing them again. After attach each reference exists
 * twice: as the file's word, still in the descriptor, and remapped in mpWords; describe needs
 * both. The shader table points into the code block and mpWords, which this object owns, so those
 * pointers hold until the destructor.
 */
#include "cTechniqueBlocks.h"

#include "ZeMemory.h"
#include "sShader.h"

namespace {

using TB = cTechniqueBlocks;

/// True when `size` bytes at `offset` of the code block are one shader of the stage: its version token,
/// then instructions and comments whose lengths end exactly at the end token, so the device never reads
/// past them.
bool isByteCode(const ZeByteSpan& code, u32 offset, u32 size, u32 stage) {
    const ZeByteSpan shader = code.sub(offset, size);
    u32 token = 0;
    if (!shader.read(0, token) || (token >> 16) != (stage == TB::StageVertex ? 0xFFFEu : 0xFFFFu))
        return false;
    for (u32 at = 4; shader.read(at, token);) {
        // An end token before the last four bytes is refused, as is a walk that leaves the span
        // without meeting one.
        if (token == 0x0000FFFF)
            return at + 4 == size;
        // The stored length leaves out the token itself, hence the extra 4 bytes. A comment keeps
        // its length in bits 16-30, an instruction in bits 24-27: 0x0003FFFE and 0x03000002 both
        // advance 16 bytes.
        const u32 words = (token & 0xFFFF) == 0xFFFE ? (token >> 16) & 0x7FFF : (token >> 24) & 0xF;
        at += 4 + 4 * words;
    }
    return false;
}

// True when a shader record lies inside the descriptor, names valid byte code of its stage and only
// parameters the package has. `failOffset` is the record's byte found wrong.
bool checkRecord(const ZeByteSpan& desc, u32 stage, u32 record, const ZeByteSpan& code, u32 parameterNum,
                 u32& failOffset) {
    failOffset = record;
    u32 codeOffset = 0, size = 0, counts = 0;
    if (record % 4 != 0 || !desc.contains(record, TB::kRecordSize))
        return false;
    desc.read(record + 4, codeOffset);
    desc.read(record + 8, size);
    desc.read(record + 12, counts);
    failOffset = record + 4;
    if (codeOffset % 4 != 0 || !isByteCode(code, codeOffset, size, stage))
        return false;
    // Only the counts are filled in, to borrow the accessors: 0x06000012 means 2 samplers, 1
    // boolean and 3 references in all.
    const TB::Shader shader = {0, nullptr, 0, counts, nullptr, nullptr};
    failOffset = record + 12;
    // Samplers and then booleans come first among the references, and later code indexes them
    // without a bounds test, so their sum has to fit. Bits 8-24 of the counts must be zero.
    if (shader.getSamplerNum() + shader.getBoolNum() > shader.getReferenceNum() ||
        (counts & 0x01FFFF00) != 0 ||
        !desc.contains(record + TB::kRecordSize, u64(shader.getReferenceNum()) * 4))
        return false;
    for (u32 i = 0; i < shader.getReferenceNum(); ++i) {
        u32 reference = 0;
        desc.read(record + TB::kRecordSize + 4 * i, reference);
        failOffset = record + TB::kRecordSize + 4 * i;
        // attach uses this index directly on its parameter and sampler maps.
        if ((reference & 0xFFFF) >= parameterNum)
            return false;
    }
    return true;
}

}  // namespace

bool cTechniqueBlocks::check(const ZeByteSpan& desc, const ZeByteSpan& code, u32 parameterNum,
                             u32& failOffset) {
    failOffset = 0;
    Header header;
    if (!desc.read(0, header))
        return false;
    failOffset = 8;
    // Testing for zero first avoids a modulo by zero; a technique without pipelines must have an
    // empty table.
    if (header.mPipelineNum == 0 ? header.mCombinationNum != 0
                                 : header.mCombinationNum % header.mPipelineNum != 0)
        return false;
    failOffset = 24;
    // Only the table's extent is tested, not its words: getShader returns null for a word whose
    // index is past the shader count.
    if (!Off32<u32>(header.mCombinations).get(desc, header.mCombinationNum))
        return false;
    failOffset = 20;
    if (!cTechniqueOptions::check(desc, header.mOptions, header.mOptionNum, failOffset))
        return false;
    const u32 counts[StageNum] = {header.mVertexShaderNum, header.mPixelShaderNum};
    for (u32 stage = 0; stage < StageNum; ++stage) {
        failOffset = 28 + 4 * stage;
        // Keeps index 0xFFFF free, so a combination word can use it to name no shader.
        if (counts[stage] >= kNoShader)
            return false;
        const u32* list = Off32<u32>(header.mLists[stage]).get(desc, counts[stage]);
        if (!list)
            return false;
        for (u32 i = 0; i < counts[stage]; ++i) {
            if (!checkRecord(desc, stage, list[i], code, parameterNum, failOffset))
                return false;
        }
    }
    return true;
}

// Takes a technique's descriptor and code blocks and decodes each shader's record. A reference's local
// parameter index becomes the shader system's through `parameterMap`, and a reference to a sampler takes its
// slot from `samplerMap` into its top byte.
void cTechniqueBlocks::attach(u8* desc, u32 descSize, u8* code, u32 codeSize, const u32* parameterMap,
                              const u32* samplerMap) {
    mpDesc = desc;
    mDescSize = descSize;
    mpCode = code;
    mCodeSize = codeSize;
    const ZeByteSpan block(desc, descSize);
    block.read(0, mHeader);
    const u32 shaderNum = mHeader.mVertexShaderNum + mHeader.mPixelShaderNum;
    u32 wordNum = 0;
    for (u32 stage = 0; stage < StageNum; ++stage) {
        const u32 num = getShaderNum(Stage(stage));
        const u32* list = Off32<u32>(mHeader.mLists[stage]).get(block, num);
        for (u32 i = 0; i < num; ++i) {
            u32 counts = 0;
            block.read(list[i] + 12, counts);
            wordNum += counts >> 25;
        }
    }
    // The reference words are counted first so that all shaders share one table.
    mpShader =
        static_cast<Shader*>(zeAlloc(ZeHeapSlot::Resource, (shaderNum ? shaderNum : 1) * sizeof(Shader), 16));
    mpWords = static_cast<u32*>(zeAlloc(ZeHeapSlot::Resource, (wordNum ? wordNum : 1) * 4, 16));
    // Both cursors run on across the stages. This puts the vertex shaders first, as getShaderAt
    // expects, and gives each shader a consecutive slice of the shared words.
    Shader* shader = mpShader;
    u32* words = mpWords;
    for (u32 stage = 0; stage < StageNum; ++stage) {
        const u32 num = getShaderNum(Stage(stage));
        const u32* list = Off32<u32>(mHeader.mLists[stage]).get(block, num);
        for (u32 i = 0; i < num; ++i, ++shader) {
            *shader = Shader();
            const u32 record = list[i];
            u32 codeOffset = 0;
            block.read(record + 4, codeOffset);
            block.read(record + 8, shader->mCodeSize);
            block.read(record + 12, shader->mCounts);
            shader->mRecord = record;
            shader->mpCode = code + codeOffset;
            shader->mpReferences = words;
            for (u32 r = 0; r < shader->getReferenceNum(); ++r) {
                u32 reference = 0;
                block.read(record + kRecordSize + 4 * r, reference);
                const u32 local = reference & 0xFFFF;
                // The register in bits 16-23 is kept. File word 0x00050003 with parameterMap[3] =
                // 0x120 and samplerMap[3] = 7 becomes 0x07050120; without a sampler slot byte 3
                // stays as in the file.
                reference = (reference & 0xFFFF0000) | (parameterMap[local] & 0xFFFF);
                if (samplerMap[local] != ~0u)
                    reference = (reference & 0x00FFFFFF) | (samplerMap[local] & 0xFF) << 24;
                *words++ = reference;
            }
        }
    }
}

// Device shaders behind mpDevice are not released here. Their owner must do that first, because
// the pointers to them go with the shader table.
cTechniqueBlocks::~cTechniqueBlocks() {
    zeFree(mpShader);
    zeFree(mpWords);
    zeFree(mpDesc);
    zeFree(mpCode);
}

u32 cTechniqueBlocks::getCombination(u32 index) const {
    const u32* table =
        Off32<u32>(mHeader.mCombinations).get(ZeByteSpan(mpDesc, mDescSize), mHeader.mCombinationNum);
    // The fallback 0 is also a valid word, naming vertex shader 0 and pixel shader 0, so a caller
    // that must tell the two apart checks the index beforehand, as cShaderWarmUp::find does.
    return (table && index < mHeader.mCombinationNum) ? table[index] : 0;
}

cTechniqueBlocks::Shader* cTechniqueBlocks::getShaderAt(Stage stage, u32 index) const {
    if (index >= getShaderNum(stage))
        return nullptr;
    return &mpShader[(stage == StagePixel ? mHeader.mVertexShaderNum : 0) + index];
}

u32 cTechniqueBlocks::getFileReference(const Shader& shader, u32 index) const {
    u32 word = 0;
    ZeByteSpan(mpDesc, mDescSize).read(shader.mRecord + kRecordSize + 4 * index, word);
    return word;
}

u32 cTechniqueBlocks::getSwitchValue(u32 pipeline, u32 index) const {
    // Besides refusing unknown options, this keeps mOptionNum - 1 below from wrapping when there
    // are none.
    if (index >= mHeader.mOptionNum)
        return 0;
    u32 remaining = pipeline;
    // Strips the share of each later option, which relies on strides growing with the option
    // number. With strides 1, 2 and 6, pipeline 9 and option 1: 9 % 6 = 3, then 3 / 2 = choice 1.
    for (u32 k = mHeader.mOptionNum - 1; k > index; --k)
        remaining %= getOptionStride(k);
    return remaining / getOptionStride(index);
}

// Rebuilds the writer's form of the technique. A reference's class follows from its place in the record:
// samplers, then booleans, then the rest by type and register count.
void cTechniqueBlocks::describe(cShaderPackageWriterDx9::Technique& out,
                                const ParameterLookup& parameter) const {
    using W = cShaderPackageWriterDx9;
    out.mPipelineNum = getPipelineNum();
    out.mOptions.clear();
    for (u32 k = 0; k < getOptionNum(); ++k) {
        W::Option& option = out.mOptions.emplace_back();
        option.mName = getOptionName(k);
        option.mStride = getOptionStride(k);
        for (u32 v = 0; v < getOptionValueNum(k); ++v)
            option.mValues.emplace_back(getOptionValueName(k, v));
    }
    out.mCombinations.clear();
    for (u32 c = 0; c < getCombinationNum(); ++c)
        out.mCombinations.push_back(getCombination(c));
    std::vector<W::Shader>* stages[StageNum] = {&out.mVertexShaders, &out.mPixelShaders};
    for (u32 stage = 0; stage < StageNum; ++stage) {
        stages[stage]->clear();
        for (u32 i = 0; i < getShaderNum(Stage(stage)); ++i) {
            const Shader& source = *getShaderAt(Stage(stage), i);
            W::Shader& target = stages[stage]->emplace_back();
            target.mCode.assign(source.mpCode, source.mpCode + source.mCodeSize);
            for (u32 r = 0; r < source.getReferenceNum(); ++r) {
                // Register and register count are taken from the file's word, since attach can
                // have replaced byte 3 of the remapped one with a sampler slot. The remapped word
                // supplies only the parameter index.
                const u32 file = getFileReference(source, r);
                W::Reference reference = parameter(source.mpReferences[r] & 0xFFFF);
                reference.mRegister = u8(file >> 16);
                if (r < source.getSamplerNum()) {
                    reference.mClass = W::ClassSampler;
                } else if (r < source.getSamplerNum() + source.getBoolNum()) {
                    reference.mClass = W::ClassBool;
                } else {
                    reference.mRegisterNum = u8(file >> 24);
                    // The order of the tests matters: a TypeFloat4Ref parameter is a counted array
                    // whatever its register count, and an integer with a nonzero count becomes a
                    // float array. File word 0x04100002 gives register 16 and count 4.
                    reference.mClass = reference.mType == sShader::TypeFloat4Ref ? W::ClassCountedArray
                                       : reference.mRegisterNum                  ? W::ClassFloatArray
                                       : reference.mType == sShader::TypeInt     ? W::ClassInt
                                                                                 : W::ClassFloat;
                }
                target.mReferences.push_back(reference);
            }
        }
    }
}
