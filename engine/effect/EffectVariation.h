#pragma once
// Per-particle variation of the effect elements: the wave factor of a scalar parameter and the two fade
// kinds behind `uEffectEdit::getFadeRate`.
#include "uEffectEdit.h"

/// The wave factor in [-1, 1]: a fresh random for frequency 0, else the cosine of input x frequency.
f32 effectWaveFactor(const uEffectEdit::Element& element, const uEffectEdit::Particle& particle,
                     uEffectEdit& unit);
/// One step of a timed fade: fade-in, keep (endless while the element loops), fade-out, done.
u32 effectFadeByTimeStep(const uEffectEdit::Element& element, uEffectEdit::TimedFade& fade, f32& factor,
                         u32 flags);
/// The same, the middle of a keep that ends (the element does not loop) counted inline.
inline u32 effectFadeByTime(const uEffectEdit::Element& element, uEffectEdit::TimedFade& fade, f32& factor,
                            u32 flags) {
    if (fade.mPhase != 1 || (element.mFlag & uEffectEdit::FlagLoop) || fade.mCounter <= 1)
        return effectFadeByTimeStep(element, fade, factor, flags);
    if (flags & uEffectEdit::StepEndKeep)
        fade.mKeepFlag &= ~1;
    --fade.mCounter;
    factor = fade.mFactor;
    return flags;
}
/// One step of a curve fade (curve 10): the particle ends without the curve or past a non-looping end at 0.
u32 effectFadeByCurve(const uEffectEdit::Element& element, const uEffectEdit::Particle& particle,
                      const uEffectEdit& unit, uEffectEdit::CurveFade& fade, f32& factor, u32 flags);
/// The spawn offset inside the element's spread (fixed extents), by the particle's creation serial.
ZeVector3 effectSpreadPosition(const uEffectEdit::Element& element, uEffectEdit& unit, u32 serial);
/// The same from the element's spread curve; the zero offset without one.
ZeVector3 effectSpreadPositionCurve(uEffectEdit& unit, const uEffectEdit::Element& element, u32 serial);

// The range rules of the element blocks' fields.
/// f32 base and range: base + (2r - 1) x range.
f32 effectFloatPick(const u8* block, u32 offset, f32 r);
/// s16 base and range: base + r mod (2 range + 1) - range (the base when the modulus is 0 in 16 bits).
f32 effectSymmetricPick(const u8* block, u32 offset, u32 r);
/// u8 base and range: base + r mod (range + 1).
u32 effectBytePick(const u8* block, u32 offset, u32 r);
/// `flag` when the curve is read again every step (its hold byte is 0).
u32 effectHeldFlag(const u8* curve, u32 flag);

// What the element types' initialisers share.
/// The base colour of a new particle: curve 2 with a drawn seed (setting `flag` when read every step),
/// else a random colour of the block's pair.
u32 effectBirthColor(uEffectEdit& unit, const uEffectEdit::Element& element, uEffectEdit::Particle& particle,
                     f32& seed, u32 flag);
/// The wave value of a new particle: curve 17 with a drawn seed (`flag`), a value in the wave range (wave
/// input 0), or a drawn frequency and the wave.
f32 effectBirthWave(uEffectEdit& unit, const uEffectEdit::Element& element, uEffectEdit::Particle& particle,
                    f32& seed, u32 flag);
/// The wave value of a step: curve 17 with `seed` under `flag`, the wave with a wave input, else `previous`.
f32 effectStepWave(uEffectEdit& unit, const uEffectEdit::Element& element, uEffectEdit::Particle& particle,
                   f32 seed, u32 flag, f32 previous);
