// The effect lists' texture and model lookups for the native build, which has no renderer or model
// resources: no name is found.
#include "EffectTextureLookup.h"

cResource* effectLoadTextureSlot(const char*, bool& isRenderTarget) {
    isRenderTarget = false;
    return nullptr;
}

cResource* effectLoadTexture(const char*) { return nullptr; }

cResource* effectLoadRenderTarget(const char*) { return nullptr; }

cResource* effectLoadModel(const char*) { return nullptr; }

const cModelData* effectModelData(const cResource*) { return nullptr; }

void effectTexelSize(const cResource*, f32& width, f32& height) { width = height = 1.0f; }
