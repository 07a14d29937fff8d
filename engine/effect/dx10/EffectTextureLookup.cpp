/*
 * Finds textures, render targets and models by name through one shared resource lookup, with the
 * class record telling it which kind to return.
 */
#include "EffectTextureLookup.h"

#if ZE_DX10
#include "EffectFile.h"
#include "rModel.h"
#include "rTexture.h"

cResource* effectLoadTextureSlot(const char* name, bool& isRenderTarget) {
    isRenderTarget = false;
    const ZeClassInfo* const texture = &rTexture::sClassRecord;
    const ZeClassInfo* const target = &rRenderTargetTexture::sClassRecord;
    // Both classes are first asked for a resource already loaded, so a loaded render target wins
    // over a texture that would have to come from file.
    if (cResource* found = effectGetResource(texture, name, true))
        return found;
    if (cResource* found = effectGetResource(target, name, true)) {
        isRenderTarget = true;
        return found;
    }
    if (cResource* loaded = effectGetResource(texture, name))
        return loaded;
    cResource* loaded = effectGetResource(target, name);
    // Set only when something was found, so a failed lookup reports false.
    isRenderTarget = loaded != nullptr;
    return loaded;
}

cResource* effectLoadTexture(const char* name) { return effectGetResource(&rTexture::sClassRecord, name); }

cResource* effectLoadRenderTarget(const char* name) {
    return effectGetResource(&rRenderTargetTexture::sClassRecord, name);
}

cResource* effectLoadModel(const char* name) { return effectGetResource(&rModel::sClassRecord, name); }

const cModelData* effectModelData(const cResource* model) {
    return zeCast<rModel>(const_cast<cResource*>(model));
}

void effectTexelSize(const cResource* texture, f32& width, f32& height) {
    // An unchecked cast: the caller must pass a non-null rTexture.
    const auto* found = static_cast<const rTexture*>(texture);
    width = found->getInverseWidth();
    height = found->getInverseHeight();
}
#endif
