#pragma once
// Model particle generators of the variable-frame-rate effects (draw codes 5 and 21): one lit primitive of
// the generator's model per live particle, placed by its frame and tinted by its colour and intensity.
#if ZE_DX10
#include "uEffectVFR.h"

void vfrDrawModels(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawModelsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedModels(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedModelsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
#endif
