#pragma once
// What the drawn particle types share at birth and in their steps: the pattern cursor with the key pair,
// the move and fade of a step, the head and tail colours of the trails and the attitude direction.
#include "EffectPrim.h"
#include "ElementParam.h"

/// The pattern fields of the sprite and quad blocks: the animation and frame ranges (two bytes each), the
/// drawn mode and the mask of its randomised bits, and the highest animation.
namespace EffectPatternField {
constexpr u32 kAnimBase = 0x110;
constexpr u32 kFrameBase = 0x112;
constexpr u32 kMode = 0x114;
constexpr u32 kModeMask = 0x115;
constexpr u32 kAnimMax = 0x116;
}  // namespace EffectPatternField

/// The trail points of the element's particles.
inline u32 effectTrailPointNum(const uEffectEdit::Element& element) {
    return element.mpParam[ElementParam::kTrailPointNum];
}

/// The element's pattern table; null without one.
const rEffectAnimation* effectPatternTable(const uEffectEdit::Element& element);
/// The animation by curve 3 or the block's ranges at 0x110, the cursor started with the drawn mode of 0x114,
/// and the first word of the key pair from the key bytes; the pattern mode.
u8 effectInitPattern(uEffectEdit& unit, const uEffectEdit::Element& element, EffectPatternCursor& cursor,
                     u32 (&key)[2]);

/// The start of a drawn particle's step: its move, its fade (factor into `fade`, flags into `result`) and its
/// pattern cursor (stopped by fade flag 0x4, then stepped); false when one of them ends the particle.
bool effectStepMoveFade(uEffectEdit& unit, uEffectEdit::Element& element, uEffectEdit::Particle& particle,
                        EffectPatternCursor* cursor, f32& fade, u32& result);

/// The birth colour hook of a one-colour particle, when the block names one: slot 0 hooked with its value,
/// then slot 1 of the colour and the value made the same.
void effectBirthHook(uEffectEdit& unit, const u8* block, u32 (&colour)[2], f32 (&value)[2],
                     const ZeVector3& pos);

/// A growing size at birth: float curve `curveNo` (seed drawn, particle flag `curveFlag` while held), else
/// the pick at `offset`; a negative size is 0 and sets `movesFlag`.
f32 effectBirthSize(uEffectEdit& unit, const uEffectEdit::Element& element, uEffectEdit::Particle& particle,
                    u32 curveNo, u32 offset, u32 curveFlag, u32 movesFlag, f32& seed);
/// The speed of a growing size at birth: float curve `curveNo` (seed drawn, `curveFlag` while held, and
/// `movesFlag`), else the pick at `offset`, setting `movesFlag` when it is not 0.
f32 effectBirthSizeSpeed(uEffectEdit& unit, const uEffectEdit::Element& element,
                         uEffectEdit::Particle& particle, u32 curveNo, u32 offset, u32 curveFlag,
                         u32 movesFlag, f32& seed);

/// The head and tail colours of a trail particle; the tail colour mode, shape, peak and pair follow
/// `tailOffset` in the block.
struct EffectTrailColors {
    u32 mHead;
    u32 mTail;
};
/// Birth: head by curve 2 (seed drawn, particle flag 0x8) or the pair at 0xa0; tail = head with tail mode
/// 0, else curve 19 (seed drawn unless flag 0x8, flag 0x10) or the pair at `tailOffset` + 8.
EffectTrailColors effectInitTrailColors(uEffectEdit& unit, const uEffectEdit::Element& element,
                                        uEffectEdit::Particle& particle, u32 tailOffset, f32& seed);
/// A step: the curves under flags 0x8 and 0x10 (the tail following the head with tail mode 0).
void effectStepTrailColors(uEffectEdit& unit, const uEffectEdit::Element& element,
                           uEffectEdit::Particle& particle, u32 tailOffset, f32 seed,
                           EffectTrailColors& colors);
/// A slot's head and tail colours, faded by `fade` when `faded`; the tail is the head with tail mode 0.
void effectTrailSlotColors(const uEffectEdit::Element& element, u32 tailOffset,
                           const EffectTrailColors& colors, bool faded, f32 fade, u32 (&slot)[2]);

/// The attitude direction of the 16-byte attitude record at `offset`: turned by its angles, following the
/// element's direction unless the element's space mode is 1.
ZeVector4 effectAttitudeDirection(const uEffectEdit& unit, const uEffectEdit::Element& element, u32 offset);
