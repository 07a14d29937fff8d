#pragma once
// Sprite generators of the variable-frame-rate effects (draw codes 0 and 16): one camera-facing sprite per
// live particle, the faded form scaled by camera distance and view angle.
#if ZE_DX10
#include "uEffectVFR.h"

void vfrDrawSprites(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawSpritesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedSprites(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedSpritesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
#endif
