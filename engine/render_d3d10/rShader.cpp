/*
 * Loads a shader package into the shader system and turns a loaded one back into the form the
 * package writer takes. Loading goes from reading through room and binding checks to registration,
 * and no name is registered until the checks have passed. Registration gives every constant and
 * parameter a shader-system index, and the techniques' words are rewritten to those indices.
 * Saving runs the other way: it follows the indices back to the shader system's descriptions, so
 * it needs that system and the loaded techniques.
 */
#include "rShader.h"

#include "ZeError.h"
#include "ZeMemory.h"
#include "ZeStream.h"
#include "cShaderPackageLoad.h"
#include "cShaderPackageReader.h"
#include "cShaderPackageWriter.h"
#include "cTransTechnique.h"
#include "sRender.h"
#include "sShader.h"

#include <cstring>

bool rShader::load(ZeStream& stream) {
    unload();
    sShader* shader = sShader::spInstance;
    if (!shader)
        return false;
    cShaderPackageReader reader;
    // Covers the reader's own failures; the result is false so that a caller can return it
    // directly.
    auto fail = [this, &reader]() {
        debugPrintf("rShader: %s: %s (byte %u)\n", mPath, reader.getError(), reader.getErrorOffset());
        return false;
    };
    if (!reader.read(stream))
        return fail();
    const u32 constantNum = reader.getConstantNum(), parameterNum = reader.getParameterNum(),
              techniqueNum = reader.getTechniqueNum();
    const cShaderPackageReader::ConstantRecord* constants = reader.getConstants();
    const cShaderPackageReader::ParameterRecord* parameters = reader.getParameters();
    const TechniqueRecord* records = reader.getTechniques();
    // Constants are hashed from their names here, while parameter and technique records carry
    // their hashes.
    auto constantHash = [&](u32 i) { return sShader::hashName(constants[i].mName); };
    auto parameterHash = [&](u32 i) { return parameters[i].mHash; };
    auto techniqueHash = [&](u32 i) { return records[i].mHash; };
    {
        cSystemLock lock(*shader);
        // What the package would add is compared with the free entries left, so names the system
        // already knows don't count against the limit.
        if (shaderpackage::countNew(constantNum, constantHash,
                                    [&](u32 h) { return shader->lookupConstant(h); }) >
                sShader::kConstantMax - shader->getConstantNum() ||
            !shaderpackage::hasRoom(*shader, parameterNum, parameterHash, techniqueNum, techniqueHash)) {
            debugPrintf("rShader: %s: it names more than the shader system's tables hold\n", mPath);
            return false;
        }
    }

    // The bytes a binding may write into: those of the shader system's buffer when it exists already.
    u32* const maps =
        static_cast<u32*>(zeAlloc(ZeHeapSlot::Temp, (2 * u64(constantNum) + 2 * parameterNum + 1) * 4, 16));
    // One block holds four arrays in a row: constant sizes, constant map, parameter map and
    // sampler map. With 3 constants and 5 parameters they start at words 0, 3, 6 and 11 of 17; the
    // extra word keeps the size above zero for a package without either.
    u32* const constantSizes = maps;
    for (u32 i = 0; i < constantNum; ++i) {
        const s32 existing = shader->lookupConstant(constantHash(i));
        // A negative lookup result means the name is new. If the system's buffer has 192 bytes and
        // the package states 256, bindings are checked against 192.
        constantSizes[i] =
            existing >= 0 ? shader->getConstantDesc(u32(existing)).mBufSize : constants[i].mSize;
    }
    if (!reader.checkTechniques(constantSizes)) {
        zeFree(maps);
        return fail();
    }

    // Everything is checked: the package registers its names.
    u32* const constantMap = constantSizes + constantNum;
    u32* const parameterMap = constantMap + constantNum;
    u32* const samplerMap = parameterMap + parameterNum;
    for (u32 i = 0; i < constantNum; ++i) {
        constantMap[i] = shader->findConstant(constantHash(i), constants[i].mSize);
        sShader::ConstantDesc& constant = shader->getConstantDesc(constantMap[i]);
        // The first package to supply a name keeps it; later ones sharing the constant leave it
        // alone.
        if (constant.mName[0] == '\0')
            std::strncpy(constant.mName, constants[i].mName, sizeof(constant.mName) - 1);
    }
    for (u32 i = 0; i < parameterNum; ++i) {
        const cShaderPackageReader::ParameterRecord& record = parameters[i];
        parameterMap[i] = shader->findParameter(record.mHash, record.mType, record.mCount);
        const sShader::ParameterDesc& parameter = shader->getParameterDesc(parameterMap[i]);
        // Parameters that aren't samplers get ~0, which tells attach to leave the sampler bits of
        // the binding word alone.
        samplerMap[i] = parameter.mType == sShader::TypeSampler ? parameter.mSamplerIndex : ~0u;
    }
    // The records now belong to this resource, and the loop below hands each technique its two
    // blocks from the reader.
    mpTechnique = reader.takeTechniques();
    mppHandle = static_cast<cTrans::Technique**>(
        zeAlloc(ZeHeapSlot::Resource, (techniqueNum + 1) * sizeof(cTrans::Technique*), 16));
    for (u32 i = 0; i < techniqueNum; ++i) {
        auto* technique = new cTrans::Technique();
        technique->attach(reader.takeDesc(i), mpTechnique[i].mDescSize, reader.takeCode(i),
                          mpTechnique[i].mCodeSize, constantMap, parameterMap, samplerMap);
        const u32 index = shader->findTechnique(mpTechnique[i].mHash);
        technique->setUseMark();
        shader->setTechniqueHandle(index, technique);
        mppHandle[i] = technique;
    }
    zeFree(maps);
    // Set last, once every handle is filled.
    mTechniqueNum = techniqueNum;
    return true;
}

// Rebuilds the writer's form of every technique from the loaded ones, for `save`. Each shader's binding
// words come in order: textures, buffers, then each constant slot's values by kind.
void rShader::describe(cShaderPackageWriter& writer) const {
    using W = cShaderPackageWriter;
    using T = cTrans::Technique;
    const sShader& shader = *sShader::spInstance;
    // The low ten bits of any binding word are the parameter's index in the shader system.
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
        // Combination words are copied unchanged. They hold shader indices, which stay right
        // because the loop below emits the shaders of each stage in their loaded order.
        for (u32 c = 0; c < technique.getCombinationNum(); ++c)
            out.mCombinations.push_back(technique.getCombination(c));
        for (u32 stage = 0; stage < T::StageNum; ++stage) {
            for (u32 s = 0; s < technique.getShaderNum(T::Stage(stage)); ++s) {
                const T::Shader& source = *technique.getShaderAt(T::Stage(stage), s);
                W::Shader& target = out.mShaders[stage].emplace_back();
                target.mCode.assign(source.mpCode, source.mpCode + source.mCodeSize);
                // A single pointer walks all binding words of the shader, so the loops below must
                // consume exactly the counts given, in this order.
                const u32* binding = source.mpBindings;
                // The parameter is followed by two five-bit fields: 34819 is parameter 3 with 2
                // and 1. Bits 20 and up are not copied, since loading puts the sampler descriptor
                // there.
                for (u32 t = 0; t < source.getTextureNum(); ++t, ++binding)
                    target.mTextures.push_back(
                        {parameter(*binding), (*binding >> 10) & 0x1F, (*binding >> 15) & 0x1F});
                for (u32 b = 0; b < source.getBufferNum(); ++b, ++binding)
                    target.mBuffers.push_back({parameter(*binding), (*binding >> 10) & 0x7FF});
                for (u32 slotIndex = 0; slotIndex < source.getSlotNum(); ++slotIndex) {
                    // A slot word packs the buffer index, three value counts and the register.
                    // 0x21030405 is buffer 5 with 4, 3 and 1 values by kind and register 2, so
                    // eight binding words follow for it.
                    const u32 slot = source.mpSlots[slotIndex];
                    const sShader::ConstantDesc& constant =
                        const_cast<sShader&>(shader).getConstantDesc(slot & 0xFF);
                    W::ConstantSlot& out = target.mSlots.emplace_back();
                    out.mName = constant.mName;
                    // This is the size of the shader system's buffer, which can differ from the
                    // size the loaded package stated.
                    out.mSize = constant.mBufSize;
                    out.mRegister = slot >> 28;
                    const u32 kinds[3] = {(slot >> 8) & 0xFF, (slot >> 16) & 0xFF, (slot >> 24) & 0xF};
                    for (u32 kind = 0; kind < 3; ++kind) {
                        // The upper eleven bits are read for the array kind alone; the other kinds
                        // write 0 there.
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
