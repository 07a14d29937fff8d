/*
 * Turns a compiled shader package into live techniques and back again. Loading lets the reader
 * parse the stream and checks the shader system's room, then registers the parameters, then builds
 * the techniques that refer to them, so a refused package adds no names. Handles and directory
 * records share one order: entry i of both belongs to the same technique. Saving walks the two
 * side by side into a writer.
 */
#include "rShader.h"

#include "ZeError.h"
#include "cShaderPackageLoad.h"
#include "cShaderPackageWriterDx9.h"

#include <vector>

bool rShader::load(ZeStream& stream) {
    // The old package goes first, so a load that fails leaves this resource without techniques
    // rather than with its previous ones.
    unload();
    sShader* shader = sShader::spInstance;
    if (!shader)
        return false;
    cShaderPackageReaderDx9 reader;
    if (!reader.read(stream)) {
        debugPrintf("rShader: %s: %s (byte %u)\n", mPath, reader.getError(), reader.getErrorOffset());
        return false;
    }
    const u32 parameterNum = reader.getParameterNum(), techniqueNum = reader.getTechniqueNum();
    const cShaderPackageReaderDx9::ParameterRecord* parameters = reader.getParameters();
    const TechniqueRecord* records = reader.getTechniques();
    if (!shaderpackage::hasRoom(
            *shader, parameterNum, [&](u32 i) { return parameters[i].mHash; }, techniqueNum,
            [&](u32 i) { return records[i].mHash; })) {
        debugPrintf("rShader: %s: it names more than the shader system's tables hold\n", mPath);
        return false;
    }

    // Everything is checked: the package registers its names.
    std::vector<u32> parameterMap(parameterNum + 1), samplerMap(parameterNum + 1);
    for (u32 i = 0; i < parameterNum; ++i) {
        // Both maps are indexed by the package's own parameter number: one gives the system's
        // index, the other the sampler index, with ~0u for anything that is not a sampler.
        parameterMap[i] =
            shader->findParameter(parameters[i].mHash, parameters[i].mType, parameters[i].mCount);
        const sShader::ParameterDesc& parameter = shader->getParameterDesc(parameterMap[i]);
        samplerMap[i] = parameter.mType == sShader::TypeSampler ? parameter.mSamplerIndex : ~0u;
    }
    mppHandle = static_cast<cTrans::Technique**>(
        zeAlloc(ZeHeapSlot::Resource, (techniqueNum + 1) * sizeof(cTrans::Technique*), 16));
    for (u32 i = 0; i < techniqueNum; ++i) {
        auto* technique = new cTrans::Technique();
        technique->attach(reader.takeDesc(i), records[i].mDescSize, reader.takeCode(i), records[i].mCodeSize,
                          parameterMap.data(), samplerMap.data());
        const u32 index = shader->findTechnique(records[i].mHash);
        technique->setUseMark();
        shader->setTechniqueHandle(index, technique);
        mppHandle[i] = technique;
    }
    // Taken only now because the loop above still reads the same directory through records.
    mpTechnique = reader.takeTechniques();
    mTechniqueNum = techniqueNum;
    return true;
}

// Needs a live shader system, which save tests for beforehand. System indices are turned back into
// hash, type and count, the values by which load finds a parameter again.
void rShader::describe(cShaderPackageWriterDx9& writer) const {
    const sShader& shader = *sShader::spInstance;
    for (u32 i = 0; i < mTechniqueNum; ++i) {
        cShaderPackageWriterDx9::Technique& out = writer.mTechniques.emplace_back();
        out.mHash = mpTechnique[i].mHash;
        mppHandle[i]->describe(out, [&](u32 index) {
            const sShader::ParameterDesc& parameter = shader.getParameterDesc(index);
            cShaderPackageWriterDx9::Reference reference;
            reference.mHash = parameter.mID;
            reference.mType = parameter.mType;
            reference.mCount = parameter.mCount;
            return reference;
        });
    }
}

bool rShader::save(ZeStream& stream) {
    if (!sShader::spInstance)
        return false;
    cShaderPackageWriterDx9 writer;
    describe(writer);
    return writer.write(stream);
}
