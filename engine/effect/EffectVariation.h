#pragma once
// Per-particle variation of the effect elements: the wave factor of a scalar parameter and the two fade
// kinds behind `uEffectEdit::getFadeRate`.
#include "uEffectEdit.h"

/// The wave factor in [-1, 1]: a fresh random for frequency 0, else the cosine of input x frequency.
f32 effectWaveFactor(const uEffectEdit::Element& element, const uEffectEdit::Particle& particle,
                     uEffectEdit& unit);
/// One step of a timed fade: fade-in, keep (endless while the element loops), fade-out, done.
u32 effectFadeByTime(const uEffectEdit::Element& element, uEffectEdit::TimedFade& fade, f32& factor,
                     u32 flags);
/// One step of a curve fade (curve 10): the particle ends without the curve or past a non-looping end at 0.
u32 effectFadeByCurve(const uEffectEdit::Element& element, const uEffectEdit::Particle& particle,
                      const uEffectEdit& unit, uEffectEdit::CurveFade& fade, f32& factor, u32 flags);
/// The spawn offset inside the element's spread (fixed extents), by the particle's creation serial.
ZeVector3 effectSpreadPosition(const uEffectEdit::Element& element, uEffectEdit& unit, u32 serial);
/// The same from the element's spread curve; the zero offset without one.
ZeVector3 effectSpreadPositionCurve(uEffectEdit& unit, const uEffectEdit::Element& element, u32 serial);
