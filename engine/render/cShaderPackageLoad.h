#pragma once
// What both programs' shader resources do around a load: the room check of the shader system's tables
// before anything is registered, and the release of a package's techniques.
#include "ZeMemory.h"
#include "cTransTechnique.h"
#include "sRender.h"
#include "sShader.h"

namespace shaderpackage {

/// How many of `num` hashes are new: neither in the table nor earlier in the list.
template <class Hash, class Lookup>
u32 countNew(u32 num, Hash hash, Lookup lookup) {
    u32 fresh = 0;
    for (u32 i = 0; i < num; ++i) {
        bool seen = lookup(hash(i)) >= 0;
        for (u32 j = 0; j < i && !seen; ++j)
            seen = hash(j) == hash(i);
        fresh += seen ? 0 : 1;
    }
    return fresh;
}

/// True when the shader system has room for the new ones of `parameterNum` parameter and `techniqueNum`
/// technique hashes.
template <class ParameterHash, class TechniqueHash>
bool hasRoom(sShader& shader, u32 parameterNum, ParameterHash parameterHash, u32 techniqueNum,
             TechniqueHash techniqueHash) {
    cSystemLock lock(shader);
    return countNew(parameterNum, parameterHash, [&](u32 h) { return shader.lookupParameter(h); }) <=
               sShader::kParameterMax - shader.getParameterNum() &&
           countNew(techniqueNum, techniqueHash, [&](u32 h) { return shader.lookupTechnique(h); }) <=
               sShader::kTechniqueMax - shader.getTechniqueNum();
}

/// Clears the shader system's slots that still hold a package's techniques, lets them go and frees the
/// directory and the handle table.
template <class Record>
void releaseTechniques(Record*& records, cTrans::Technique**& handles, u32& num) {
    sShader* shader = sShader::spInstance;
    for (u32 i = 0; i < num; ++i) {
        cTrans::Technique* technique = handles[i];
        if (!technique)
            continue;
        if (shader) {
            const s32 index = shader->lookupTechnique(records[i].mHash);
            if (index >= 0 && shader->getTechniqueHandle(u32(index)) == technique)
                shader->setTechniqueHandle(u32(index), nullptr);
        }
        if (sRender::spInstance)
            sRender::spInstance->releaseElement(technique);
        else
            delete technique;
        handles[i] = nullptr;
    }
    zeFreeAndClear(handles);
    zeFreeAndClear(records);
    num = 0;
}

}  // namespace shaderpackage
