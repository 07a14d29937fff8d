#pragma once
// Plane quad generators of the variable-frame-rate effects (draw codes 2 and 18): one textured quad per live
// particle laid in a plane of its frame about a pivot, optionally lit and split into a grid.
#if ZE_DX10
#include "EffectPrim.h"
#include "sPrim.h"
#include "uEffectVFR.h"

/// Positions, UVs and (for a non-zero option value) the normal, tangent and extra normal byte of vertex 0
/// from the parameter block's layout word (plane, pivot) and corner scales, the half sizes `a` and `b`, the
/// texel scales and the cell (x, y, width, height); the pattern flags mirror and turn the cell pivot, the low
/// byte of the orientation word orders the corners (values above 7 as 0), its second byte is the extra normal
/// byte. Colours and vertex values are the caller's.
void vfrBuildPlaneQuad(const ZeMatrix& m, EffectPrimVertex (&v)[4], const ZeByteSpan& block, f32 a, f32 b,
                       f32 su, f32 sv, const s16 (&cell)[4], u16 patternFlags, u32 orientation);
/// (n + 1)^2 lit quads over the quad, columns from slot 0 towards 1 and rows towards 2, the last column and
/// row at the exact corners; each takes vertex 0's colour, value, normal, tangent and extra byte.
void vfrEmitQuadGrid(const EffectPrimVertex (&v)[4], sPrim::Batch& batch, u32 header, u8 byte, u32 flagWord,
                     s32 key, u32 n);
void vfrDrawPlaneQuads(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawPlaneQuadsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedPlaneQuads(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedPlaneQuadsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
#endif
