#include "rShader.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeStream.h"
#include "ZeStreamReader.h"
#include "cShaderPackageLoad.h"
#include "cShaderPackageWriter.h"
#include "cTransTechnique.h"
#include "sRender.h"
#include "sShader.h"

#include <cstring>

ZE_CLASS_DEFINE(rShader, cResource, Resource)

namespace {

struct ConstantRecord {
    u32 mHash;  // ignored on reading: the name is hashed
    u32 mSize;
    char mName[56];
};
static_assert(sizeof(ConstantRecord) == 64);

struct ParameterRecord {
    u32 mHash;
    u8 mType;
    u8 mCount;
    u16 mZero;
};
static_assert(sizeof(ParameterRecord) == 8);

/// Blocks of a load in progress, freed unless the load hands them on.
struct LoadScratch {
    ConstantRecord* mpConstants = nullptr;
    ParameterRecord* mpParameters = nullptr;
    u32* mpMaps = nullptr;     // constant sizes, then the constant, parameter and sampler maps
    u8** mppBlocks = nullptr;  // two per technique: descriptor, code
    u32 mBlockNum = 0;
    bool mKeepBlocks = false;

    ~LoadScratch() {
        for (u32 i = 0; i < mBlockNum && !mKeepBlocks; ++i)
            zeFree(mppBlocks[i]);
        zeFree(mppBlocks);
        zeFree(mpMaps);
        zeFree(mpParameters);
        zeFree(mpConstants);
    }
};

}  // namespace

rShader::rShader() { mAttr = AttrNative; }

rShader::~rShader() { unload(); }

void rShader::registerProperties(ZePropertyList& list) {
    cResource::registerProperties(list);
    list.add(
        ZeProperty("mTechniqueNum", ZeProperty::TypeU32, ZeProperty::FlagReadOnly, this, &mTechniqueNum));
}

bool rShader::load(ZeStream& stream) {
    unload();
    sShader* shader = sShader::spInstance;
    if (!shader)
        return false;
    const u32 size = stream.getSize(), start = stream.tell();
    u64 left = size > start ? size - start : 0;
    ZeStreamReader reader(stream);
    auto fail = [this](const char* why) {
        debugPrintf("rShader: %s: %s\n", mPath, why);
        return false;
    };
    if (left < 12)
        return fail("no package header");
    const u32 magic = reader.readU32();
    const u16 version = reader.readU16();
    const u32 techniqueNum = reader.readU16(), constantNum = reader.readU16(),
              parameterNum = reader.readU16();
    left -= 12;
    if (magic != cShaderPackageWriter::kMagic || version != cShaderPackageWriter::kVersion)
        return fail("not a version 24 package");
    if (u64(constantNum) * 64 + u64(parameterNum) * 8 + u64(techniqueNum) * 16 > left)
        return fail("its tables run past the file");

    LoadScratch scratch;
    scratch.mpConstants = static_cast<ConstantRecord*>(
        zeAlloc(ZeHeapSlot::Temp, (constantNum + 1) * sizeof(ConstantRecord), 16));
    scratch.mpParameters = static_cast<ParameterRecord*>(
        zeAlloc(ZeHeapSlot::Temp, (parameterNum + 1) * sizeof(ParameterRecord), 16));
    auto* records = static_cast<TechniqueRecord*>(
        zeAlloc(ZeHeapSlot::Resource, (techniqueNum + 1) * sizeof(TechniqueRecord), 16));
    reader.read(scratch.mpConstants, constantNum * u32(sizeof(ConstantRecord)));
    reader.read(scratch.mpParameters, parameterNum * u32(sizeof(ParameterRecord)));
    reader.read(records, techniqueNum * u32(sizeof(TechniqueRecord)));
    left -= u64(constantNum) * 64 + u64(parameterNum) * 8 + u64(techniqueNum) * 16;
    auto failRecords = [&](const char* why) {
        zeFree(records);
        return fail(why);
    };

    for (u32 i = 0; i < constantNum; ++i) {
        if (!std::memchr(scratch.mpConstants[i].mName, 0, sizeof(scratch.mpConstants[i].mName)))
            return failRecords("a constant-buffer name has no terminator");
    }
    auto constantHash = [&](u32 i) { return sShader::hashName(scratch.mpConstants[i].mName); };
    auto parameterHash = [&](u32 i) { return scratch.mpParameters[i].mHash; };
    auto techniqueHash = [&](u32 i) { return records[i].mHash; };
    {
        cSystemLock lock(*shader);
        if (shaderpackage::countNew(constantNum, constantHash,
                                    [&](u32 h) { return shader->lookupConstant(h); }) >
                sShader::kConstantMax - shader->getConstantNum() ||
            !shaderpackage::hasRoom(*shader, parameterNum, parameterHash, techniqueNum, techniqueHash))
            return failRecords("it names more than the shader system's tables hold");
    }

    // The bytes a binding may write into: those of the shader system's buffer when it exists already.
    scratch.mpMaps =
        static_cast<u32*>(zeAlloc(ZeHeapSlot::Temp, (2 * constantNum + 2 * parameterNum + 1) * 4, 16));
    u32* const constantSizes = scratch.mpMaps;
    for (u32 i = 0; i < constantNum; ++i) {
        const s32 existing = shader->lookupConstant(constantHash(i));
        constantSizes[i] =
            existing >= 0 ? shader->getConstantDesc(u32(existing)).mBufSize : scratch.mpConstants[i].mSize;
    }
    scratch.mppBlocks =
        static_cast<u8**>(zeAlloc(ZeHeapSlot::Temp, (2 * techniqueNum + 1) * sizeof(u8*), 16));
    for (u32 i = 0; i < techniqueNum; ++i) {
        const TechniqueRecord& record = records[i];
        if (u64(record.mDescSize) + record.mCodeSize > left)
            return failRecords("a technique runs past the file");
        left -= u64(record.mDescSize) + record.mCodeSize;
        u8* desc =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, record.mDescSize ? record.mDescSize : 1, 16));
        scratch.mppBlocks[scratch.mBlockNum++] = desc;
        u8* code =
            static_cast<u8*>(zeAlloc(ZeHeapSlot::Resource, record.mCodeSize ? record.mCodeSize : 1, 16));
        scratch.mppBlocks[scratch.mBlockNum++] = code;
        if (reader.read(desc, record.mDescSize) != record.mDescSize ||
            reader.read(code, record.mCodeSize) != record.mCodeSize)
            return failRecords("a technique runs past the file");
        if (!cTrans::Technique::check(ZeByteSpan(desc, record.mDescSize), record.mCodeSize, constantNum,
                                      constantSizes, parameterNum))
            return failRecords("a technique's descriptor block names something outside the package");
    }

    // Everything is checked: the package registers its names.
    u32* const constantMap = constantSizes + constantNum;
    u32* const parameterMap = constantMap + constantNum;
    u32* const samplerMap = parameterMap + parameterNum;
    for (u32 i = 0; i < constantNum; ++i) {
        constantMap[i] = shader->findConstant(constantHash(i), scratch.mpConstants[i].mSize);
        sShader::ConstantDesc& constant = shader->getConstantDesc(constantMap[i]);
        if (constant.mName[0] == '\0')
            std::strncpy(constant.mName, scratch.mpConstants[i].mName, sizeof(constant.mName) - 1);
    }
    for (u32 i = 0; i < parameterNum; ++i) {
        const ParameterRecord& record = scratch.mpParameters[i];
        parameterMap[i] = shader->findParameter(record.mHash, record.mType, record.mCount);
        const sShader::ParameterDesc& parameter = shader->getParameterDesc(parameterMap[i]);
        samplerMap[i] = parameter.mType == sShader::TypeSampler ? parameter.mSamplerIndex : ~0u;
    }
    mpTechnique = records;
    mppHandle = static_cast<cTrans::Technique**>(
        zeAlloc(ZeHeapSlot::Resource, (techniqueNum + 1) * sizeof(cTrans::Technique*), 16));
    for (u32 i = 0; i < techniqueNum; ++i) {
        auto* technique = new cTrans::Technique();
        technique->attach(scratch.mppBlocks[2 * i], records[i].mDescSize, scratch.mppBlocks[2 * i + 1],
                          records[i].mCodeSize, constantMap, parameterMap, samplerMap);
        const u32 index = shader->findTechnique(records[i].mHash);
        technique->setUseMark();
        shader->setTechniqueHandle(index, technique);
        mppHandle[i] = technique;
    }
    scratch.mKeepBlocks = true;
    mTechniqueNum = techniqueNum;
    return true;
}

void rShader::unload() { shaderpackage::releaseTechniques(mpTechnique, mppHandle, mTechniqueNum); }

void rShader::describe(cShaderPackageWriter& writer) const {
    using W = cShaderPackageWriter;
    using T = cTrans::Technique;
    const sShader& shader = *sShader::spInstance;
    auto parameter = [&](u32 binding) {
        const sShader::ParameterDesc& desc = shader.getParameterDesc(binding & 0x3FF);
        return W::Parameter{desc.mID, desc.mType, desc.mCount};
    };
    for (u32 i = 0; i < mTechniqueNum; ++i) {
        const T& technique = *mppHandle[i];
        W::Technique& out = writer.mTechniques.emplace_back();
        out.mHash = mpTechnique[i].mHash;
        out.mPipelineNum = technique.getPipelineNum();
        for (u32 k = 0; k < technique.getOptionNum(); ++k) {
            W::Option& option = out.mOptions.emplace_back();
            option.mName = technique.getOptionName(k);
            option.mStride = technique.getOptionStride(k);
            for (u32 v = 0; v < technique.getOptionValueNum(k); ++v)
                option.mValues.emplace_back(technique.getOptionValueName(k, v));
        }
        for (u32 c = 0; c < technique.getCombinationNum(); ++c)
            out.mCombinations.push_back(technique.getCombination(c));
        for (u32 stage = 0; stage < T::StageNum; ++stage) {
            for (u32 s = 0; s < technique.getShaderNum(T::Stage(stage)); ++s) {
                const T::Shader& source = *technique.getShaderAt(T::Stage(stage), s);
                W::Shader& target = out.mShaders[stage].emplace_back();
                target.mCode.assign(source.mpCode, source.mpCode + source.mCodeSize);
                const u32* binding = source.mpBindings;
                for (u32 t = 0; t < source.getTextureNum(); ++t, ++binding)
                    target.mTextures.push_back(
                        {parameter(*binding), (*binding >> 10) & 0x1F, (*binding >> 15) & 0x1F});
                for (u32 b = 0; b < source.getBufferNum(); ++b, ++binding)
                    target.mBuffers.push_back({parameter(*binding), (*binding >> 10) & 0x7FF});
                for (u32 slotIndex = 0; slotIndex < source.getSlotNum(); ++slotIndex) {
                    const u32 slot = source.mpSlots[slotIndex];
                    const sShader::ConstantDesc& constant =
                        const_cast<sShader&>(shader).getConstantDesc(slot & 0xFF);
                    W::ConstantSlot& out = target.mSlots.emplace_back();
                    out.mName = constant.mName;
                    out.mSize = constant.mBufSize;
                    out.mRegister = slot >> 28;
                    const u32 kinds[3] = {(slot >> 8) & 0xFF, (slot >> 16) & 0xFF, (slot >> 24) & 0xF};
                    for (u32 kind = 0; kind < 3; ++kind) {
                        for (u32 v = 0; v < kinds[kind]; ++v, ++binding)
                            out.mValues.push_back({parameter(*binding), kind, (*binding >> 10) & 0x7FF,
                                                   kind == W::KindArray ? *binding >> 21 : 0});
                    }
                }
            }
        }
    }
}

bool rShader::save(ZeStream& stream) {
    cShaderPackageWriter writer;
    describe(writer);
    return writer.write(stream);
}
