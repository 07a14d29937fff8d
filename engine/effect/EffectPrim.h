#pragma once
// What the element draws share before they reach the primitive batcher: the effect vertex record, texture
// pattern cells and their animation cursor, colour interpolation and the small lookups.
#include "rEffectAnimation.h"
#include "uEffectEdit.h"

/// One vertex as the element draws fill it.
struct EffectPrimVertex {
    ZeVector3 mPos;  // world position (a screen rectangle: x, y)
    u32 mColor;      // 0xAARRGGBB
    f32 mWidth;      // half-width of a ribbon point
    s16 mWord;
    u8 mByte;
    f32 mU, mV;
    ZeVector3 mNormal;
    ZeVector3 mTangent;
};

/// Every field but the byte.
void effectFillPrim(EffectPrimVertex& out, const ZeVector3& pos, u32 color, f32 u, f32 v, f32 width, s16 word,
                    const ZeVector3& normal, const ZeVector3& tangent);
inline void effectCopyPrim(EffectPrimVertex& out, const EffectPrimVertex& in) { out = in; }

/// A texture-pattern animation cursor: the current frame entry (an index into the animation's frame
/// entries), the animation and start frame, the mode (bit 7 playing, bit 6 finished, bit 0 reverse) and the
/// hold counter.
struct EffectPatternCursor {
    u32 mEntry;
    u8 mAnim;
    u8 mFrame;
    enum Mode : u8 { ModeReverse = 0x01, ModeFinished = 0x40, ModePlaying = 0x80 };
    u8 mMode;
    u8 mHold;
};
static_assert(sizeof(EffectPatternCursor) == 8);

/// Starts frame `frame` of animation `anim`; a frame outside the animation table leaves the cursor
/// finished.
void effectPatternStart(EffectPatternCursor& cursor, const rEffectAnimation& table, u32 anim, u32 frame,
                        u8 mode);
/// The move of a playing cursor whose hold has run out: true when it moved, false when it stopped.
bool effectPatternNext(EffectPatternCursor& cursor, const rEffectAnimation& table);
/// One step: true while the cursor holds or moves, false once when it stops at an end mark (or would leave
/// the frame entries).
inline bool effectPatternStep(EffectPatternCursor& cursor, const rEffectAnimation& table) {
    if (!(cursor.mMode & EffectPatternCursor::ModePlaying))
        return true;
    if (--cursor.mHold)
        return true;
    return effectPatternNext(cursor, table);
}
/// The cursor's frame entry; null outside the table.
inline const rEffectAnimation::FrameEntry* effectPatternEntry(const EffectPatternCursor& cursor,
                                                              const rEffectAnimation& table) {
    return table.getFrameEntry(cursor.mEntry);
}

/// The u, v of four vertices from a cell scaled by (su, sv): flag 4 swaps u, 8 swaps v, 2 turns the cell a
/// quarter (true).
bool effectPatternUV(EffectPrimVertex (&vertices)[4], f32 su, f32 sv, const rEffectAnimation::Pattern& cell,
                     u32 flags);
/// Each byte trunc(a (1 - t) + b t).
u32 effectLerpColor(u32 a, u32 b, f32 t);
/// The same with equal alphas kept exactly.
u32 effectLerpColorKeepAlpha(u32 a, u32 b, f32 t);
/// cos through the sine table at the nearest 1/4096 turn.
f32 effectCos(f32 radians);
/// sin through the same table.
f32 effectSin(f32 radians);
/// The particle's position between its previous and current slot.
ZeVector3 effectParticleLerpPos(const uEffectEdit::Particle& particle, f32 t);
/// Byte range records: base 0, range 0, base 1, range 1.
u32 effectRandomInRange(const u8 (&record)[4], u32 r);
u32 effectRandomInRange2(const u8 (&record)[4], u32 r);
