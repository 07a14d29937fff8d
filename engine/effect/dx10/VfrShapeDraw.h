#pragma once
// Shape generators of the variable-frame-rate effects (draw codes 6 and 22): one parametric surface per live
// particle, a grid of quads between two edges of its frame, picked by the sub-mode of the shape word.
#if ZE_DX10
#include "sPrim.h"
#include "uEffectVFR.h"

/// The sub-modes of the shape word's bits 0-3 that draw.
enum VfrShapeKind : u32 {
    VfrShapeRing = 0,
    VfrShapeTexturedRing = 1,
    VfrShapeSphere = 2,
    VfrShapeTexturedSphere = 3,
    VfrShapeSheet = 4,
    VfrShapeTexturedSheet = 5,
};

/// The texture cell of a textured shape: the texel scales, the cell (x, y, width, height in texels) and the
/// particle's pattern flags (mirror U, mirror V, turn).
struct VfrShapeCell {
    f32 mUScale = 1.0f, mVScale = 1.0f;
    s16 mRect[4] = {};
    u16 mFlags = 0;
};

/// The ring band of one particle between circle 1 (size 1 at height 1) and circle 2 (size 2 at height 2) of
/// the frame `m`: the drawn segments and rows of the parameter block as quads, coloured along the rows and
/// cleared along the cut border. Its points take 32 bytes per ring point of the work slice `slice`.
void vfrEmitRing(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                 u32 header, const VfrDrawState& state);
/// The same with every corner's alpha scaled by the view fade of its ring point seen from `eye`; 40 bytes
/// per ring point.
void vfrEmitRingViewFaded(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                          u32 header, const VfrDrawState& state, const ZeVector3& eye);
/// The ring band as lit quads over the cell: the cell stretched over the segment and row repeats (u16 at 370
/// and 378; 0 the whole cell on every quad), counted from segment 0 and row 0.
void vfrEmitTexturedRing(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                         u32 header, const VfrDrawState& state, const VfrShapeCell& cell);
void vfrEmitTexturedRingViewFaded(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice,
                                  s32 key, u32 header, const VfrDrawState& state, const VfrShapeCell& cell,
                                  const ZeVector3& eye);
/// The sphere of one particle: radius size 1 across, half-axis height 1 along the plane's axis, centred at
/// height 2; rings of latitude from pole to pole (rows of them, at least two, the last drawn row above the
/// bottom pole), fans at the poles and quads between. Two ring arrays of 16-byte points in the slice.
void vfrEmitSphere(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                   u32 header, const VfrDrawState& state);
void vfrEmitSphereViewFaded(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice,
                            s32 key, u32 header, const VfrDrawState& state, const ZeVector3& eye);
/// The sphere as lit primitives over the cell; the poles midway along their segment.
void vfrEmitTexturedSphere(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice,
                           s32 key, u32 header, const VfrDrawState& state, const VfrShapeCell& cell);
void vfrEmitTexturedSphereViewFaded(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch,
                                    u8* slice, s32 key, u32 header, const VfrDrawState& state,
                                    const VfrShapeCell& cell, const ZeVector3& eye);
/// The sheet of one particle between edge 1 (length size 1 at height 1) and edge 2 (length size 2 at height
/// 2), both along the sine slot from -half / segments of their length: the ring's quads without a view fade.
void vfrEmitSheet(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                  u32 header, const VfrDrawState& state);
void vfrEmitTexturedSheet(const ZeMatrix& m, const ZeByteSpan& block, sPrim::Batch& batch, u8* slice, s32 key,
                          u32 header, const VfrDrawState& state, const VfrShapeCell& cell);

void vfrDrawShapes(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawShapesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedShapes(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedShapesLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);

void vfrDrawRings(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawRingsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedRings(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedRingsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);

void vfrDrawSheets(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawSheetsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedSheets(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedSheetsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTexturedRings(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTexturedRingsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTexturedRings(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTexturedRingsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTexturedSheets(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTexturedSheetsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTexturedSheets(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTexturedSheetsLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawSpheres(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawSpheresLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedSpheres(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedSpheresLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTexturedSpheres(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawTexturedSpheresLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTexturedSpheres(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
void vfrDrawFadedTexturedSpheresLerp(uEffectVFR& unit, cTrans* context, uEffectVFR::Generator& g, u8* slice);
#endif
