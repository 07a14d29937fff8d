#pragma once
// The texture and model lookups of the effect lists and 2D effects.
#if ZE_DX10
#include "ZeTypes.h"

class cModelData;
class cResource;

/// A texture slot's name: a loaded texture, a loaded render-target texture, then a texture or a
/// render-target texture loaded from its file; null when none. `isRenderTarget` tells which class answered.
cResource* effectLoadTextureSlot(const char* name, bool& isRenderTarget);
/// A texture of that name (loaded when its file exists); null when none.
cResource* effectLoadTexture(const char* name);
/// A render-target texture of that name; null when none.
cResource* effectLoadRenderTarget(const char* name);
/// A model of that name; null when none.
cResource* effectLoadModel(const char* name);
/// The tables of a model resource; null for any other resource.
const cModelData* effectModelData(const cResource* model);
/// The reciprocal width and height of a texture resource.
void effectTexelSize(const cResource* texture, f32& width, f32& height);
#endif
