#pragma once
// The 2D effect's sprite drawing: each particle of a generator as one screen rectangle of its pattern cell,
// repeated across the edges of the wrap area.
#if ZE_DX10
#include "sPrim.h"
#include "uEffect2D.h"

/// The smallest and largest corner of a sprite, in pixels.
struct E2dBounds {
    f32 mMinX = 0.0f, mMinY = 0.0f, mMaxX = 0.0f, mMaxY = 0.0f;
};

/// The particles of `g` for draw pass `pass` from their previous state.
void e2dDrawSprites(const uEffect2D& unit, const uEffect2D::Generator& g, cTrans* context,
                    sPrim::Batch& batch, u32 pass);
/// The same, each value moved toward the newest state by the unit's step fraction.
void e2dDrawSpritesLerp(const uEffect2D& unit, const uEffect2D::Generator& g, cTrans* context,
                        sPrim::Batch& batch, u32 pass);
/// One screen rectangle (type 13) of `w` x `h` pixels at (`x`, `y`) showing `cell` (x, y, width, height in
/// texels), turned by `angle` (12-bit units) about the pivot; `intensity` in 8.8. False when the depth or the
/// batch refuses it or the cell is empty.
bool e2dAddSprite(sPrim::Batch& batch, s32 sortDepth, f32 x, f32 y, f32 w, f32 h, f32 z,
                  const s32 (&pivot)[2], const s16 (&cell)[4], u32 colour, u32 key, u32 angle, s16 intensity);
/// A quad over `rect` of the context's target showing the whole of a `width` x `height` texture with the
/// current technique.
void e2dDrawFullScreen(cTrans& context, const cTrans::Rect& rect, u32 width, u32 height);
/// The corners of a sprite of `cell` scaled by the factors and turned about its pivot landing at (`x`, `y`).
E2dBounds e2dWrapBounds(const s32 (&pivot)[2], const s16 (&cell)[4], f32 widthFactor, f32 x, f32 y,
                        f32 heightFactor, u32 angle);
#endif
