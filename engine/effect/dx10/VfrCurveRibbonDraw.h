#pragma once
// Curved ribbon generators of the variable-frame-rate effects (draw codes 15 and 26): each particle's
// two-rail trail copied into the work slice, thinned, and drawn as cubic spans of quads with the colour and
// texture running along its length.
#if ZE_DX10
#include "sPrim.h"
#include "uEffectVFR.h"

/// Queues the particle's ribbon; `cell` (x, y, width, height) or null for an untextured one.
void vfrEmitCurveRibbon(const uEffectVFR& unit, const uEffectVFR::Generator& g,
                        const uEffectVFR::TrailParticle& p, sPrim::Batch& batch, u8* slice, s32 key,
                        u32 header, const VfrDrawState& state, const s16 (*cell)[4], f32 t);

void vfrDrawCurveRibbons(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawCurveRibbonsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedCurveRibbons(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedCurveRibbonsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
#endif
