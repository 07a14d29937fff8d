#pragma once
// The element draws' primitive adders over the primitive batcher, the element depth key, the view fade and
// the element's texture set.
#include "EffectPrim.h"
#include "sPrim.h"

using EffectBatch = sPrim::Batch;

/// trunc(v) toward zero in 16 bits; 0 for values outside 32 bits.
inline s16 effectTruncWord(f32 v) {
    if (!(v > -2147483520.0f && v < 2147483520.0f))
        return 0;
    return s16(s32(v));
}

/// The cell's rectangle as the batcher takes it.
inline sPrim::Batch::TexelRect effectCellRect(const rEffectAnimation::Pattern& cell) {
    return {cell.mX, cell.mY, cell.mW, cell.mH};
}

/// Untextured line strip of `n` >= 2 vertices.
void effectAddLineStrip(EffectBatch& batch, const EffectPrimVertex* vertices, u32 n, u32 flags, s16 word,
                        s32 key);
/// Untextured triangle and quad (a four-vertex strip).
void effectAddTriangle(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                       const EffectPrimVertex* c, s16 word, u8 byte, u32 flags, s32 key);
void effectAddQuad(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                   const EffectPrimVertex* c, const EffectPrimVertex* d, s16 word, u8 byte, u32 flags,
                   s32 key);
/// Textured lit triangle and quads: normals and tangents per vertex, or (`effectAddLitQuad`) the colour,
/// word, normal and tangent of the first vertex.
void effectAddLitTriangle(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                          const EffectPrimVertex* c, u8 byte, s16 word, u32 flags, s32 key);
void effectAddLitQuad(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                      const EffectPrimVertex* c, const EffectPrimVertex* d, u8 byte, u32 flags, s16 word,
                      s32 key);
void effectAddLitQuadEx(EffectBatch& batch, const EffectPrimVertex* a, const EffectPrimVertex* b,
                        const EffectPrimVertex* c, const EffectPrimVertex* d, u8 byte, u32 flags, s16 word,
                        s32 key);
/// A ribbon of `n` >= 2 points, two vertices each, widened by each point's `mWidth` across the view.
void effectAddRibbon(EffectBatch& batch, const EffectPrimVertex* points, u32 n, u8 byte,
                     const rEffectAnimation::Pattern& cell, u32 flags, s16 word, s32 key);
/// A screen rectangle at pixel (x, y) hung from the pivot (texels, y down); key -1 is 0. Direct3D 9 takes
/// key 0, byte 0 and word b 256 whatever is passed.
void effectAddRect(EffectBatch& batch, f32 x, f32 y, const s32 (&pivot)[2], u8 byte,
                   const rEffectAnimation::Pattern& cell, u32 colour, f32 scale, u32 flags, s16 wordC,
                   s32 key, s16 wordB);

/// The key of an element draw: a non-zero light mask first carves the light record into option word 0;
/// key flag bit 0 (without lights) -1, mode 5 of sub-scene 0 4,095, key flag bit 5 the fixed key, else the
/// view depth of `position` (negative clamped to 0 only with key flag bit 1).
s32 effectElementKey(EffectBatch& batch, u32 lightMask, u32 keyFlags, u32 fixedKey,
                     const ZeVector3& position);
/// The same from the element's block and world position.
s32 effectElementKey(EffectBatch& batch, const uEffectEdit::Element& element);
/// The distance and view-angle fade of a particle at `pos` facing `attitude`, with the distance range and the
/// angle range (radians) at `distanceAt` and `angleAt` in `block` (0 or less: unlimited); 0 or less: not
/// drawn.
f32 effectViewFade(const u8* block, u32 distanceAt, u32 angleAt, const ZeVector3& pos,
                   const ZeVector3& attitude, const ZeVector3& eye);
/// 16 bytes of the context's command memory with the position and the occlusion value, as option word 1.
void effectOcclusionRecord(cTrans* context, EffectBatch& batch, const ZeVector3& pos, f32 value);
/// With exactly one texture set in the element's set entry, binds it to the batch (true).
bool effectBindTextures(EffectBatch& batch, const uEffectEdit::Element& element);
/// Binds texture set `set` of the element's set entry; none (0) outside its sets.
void effectBindTextureSet(EffectBatch& batch, const uEffectEdit::Element& element, u32 set);
