#pragma once
// Trail generators of the variable-frame-rate effects: each live particle drawn as a ribbon or line strip
// through its trail history (draw codes 1, 3, 4 and the faded 17, 19, 20) or its point array (12, 13, 14 and
// the faded 23, 24, 25), the points filled into the work slice.
#if ZE_DX10
#include "EffectPrim.h"
#include "uEffectVFR.h"

/// One point of a strip as the strip adders read it.
using vfrTrailPoint = EffectPrimVertex;

/// The moving run of `n` points: first = the first point whose next segment is longer than sqrt(0.1), last =
/// the first point after it whose next segment is not, or the last point; false when no segment moves.
bool effectTrailSpan(u32 n, const ZeVector4* points, u32& first, u32& last);
bool effectTrailSpanRecords(u32 n, const vfrTrailPoint* records, u32& first, u32& last);

/// The N history points of the previous slot (or blended by the unit's fraction) at the particle's position;
/// the run forms keep only the moving run, moved to the first records, and return its count (0: none).
void vfrTrailPositions(const uEffectVFR::Generator& g, const uEffectVFR::Particle& p, vfrTrailPoint* records,
                       u32 n);
u32 vfrTrailPositionsRun(u32 n, const uEffectVFR::Generator& g, const uEffectVFR::Particle& p,
                         vfrTrailPoint* records);
void vfrTrailPositionsLerp(const uEffectVFR& unit, const uEffectVFR::Particle& p,
                           const uEffectVFR::Generator& g, vfrTrailPoint* records, u32 n);
u32 vfrTrailPositionsRunLerp(const uEffectVFR& unit, const uEffectVFR::Particle& p,
                             const uEffectVFR::Generator& g, vfrTrailPoint* records, u32 n);
/// The first N points of the particle's point array (the same on both paths); false without one.
bool vfrArrayTrailPositions(const uEffectVFR::Particle& p, const uEffectVFR::Generator& g,
                            vfrTrailPoint* records, u32 n);

void vfrDrawTrailRibbons(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTrailRibbonsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTrailLines(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTrailLinesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTrailPlainLines(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTrailPlainLinesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTrailRibbons(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTrailRibbonsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTrailLines(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTrailLinesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTrailPlainLines(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTrailPlainLinesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawArrayRibbons(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawArrayRibbonsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawArrayLines(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawArrayLinesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawArrayPlainLines(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawArrayPlainLinesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedArrayRibbons(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedArrayRibbonsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedArrayLines(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedArrayLinesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedArrayPlainLines(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedArrayPlainLinesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
#endif
