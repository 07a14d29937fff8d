#pragma once
// GPU particle generators of the variable-frame-rate effects (draw code 8): the first draw of a frame writes
// one 32-byte point per live particle into the generator's list, every draw submits the list.
#if ZE_DX10
#include "uEffectVFR.h"

/// The 32-byte point of one GPU particle.
struct VfrGpuPoint {
    f32 x, y, z;
    u32 mColour;  // bytes red, green, blue, alpha
    u16 mSize;    // 8.8
    u8 mZero;
    u8 mCell;
    u16 mValue;  // the second scalar in 8.8
    u16 mZero2;
    u16 mCorner[2];
    u32 mZero3;
};
static_assert(sizeof(VfrGpuPoint) == 32);

void vfrDrawGpuParticles(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawGpuParticlesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
#endif
