#pragma once
// The trail vertex builders: a particle's trail as strip points (positions of the previous slot, or between
// the last two slots), with the colour, width and word of the ribbons and line trails.
#include "EffectPrim.h"

/// Positions of the previous slot: relative point k + `mPos[s]`, k < n.
void effectTrailPoints(const uEffectEdit::Element& element, const uEffectEdit::Particle& particle,
                       EffectPrimVertex* points, u32 n);
/// The previous slot's visible span moved to the front; its point count, 0 when there is none.
u32 effectTrailSpanPoints(const uEffectEdit::Element& element, const uEffectEdit::Particle& particle,
                          EffectPrimVertex* points);
/// The relative points of slot `slot` (0 or 1) of a particle's trail, for an owner that reshapes its strip.
ZeVector3* effectTrailSlotPoints(const uEffectEdit::Element& element, uEffectEdit::Particle& particle,
                                 u32 slot);
/// Positions between the previous and the current slot by the unit's interpolation rate.
void effectTrailPointsLerp(const uEffectEdit& unit, const uEffectEdit::Element& element,
                           const uEffectEdit::Particle& particle, EffectPrimVertex* points, u32 n);
/// The same, then the visible span of the `n` points moved to the front; its count, 0 when there is none.
u32 effectTrailSpanPointsLerp(const uEffectEdit& unit, const uEffectEdit::Element& element,
                              const uEffectEdit::Particle& particle, EffectPrimVertex* points, u32 n);

/// Colour, width and word of a ribbon's N points from the previous slot; the particle's cell (null without
/// one).
const rEffectAnimation::Pattern* effectTrailRibbonAttr(const uEffectEdit::Element& element,
                                                       const uEffectEdit::Particle& particle,
                                                       EffectPrimVertex* points);
/// The same over a span of `count` points, the peaks scaled to it.
const rEffectAnimation::Pattern* effectTrailRibbonAttrSpan(u32 count, const uEffectEdit::Element& element,
                                                           const uEffectEdit::Particle& particle,
                                                           EffectPrimVertex* points);
/// The slot values between the previous and the current slot.
const rEffectAnimation::Pattern* effectTrailRibbonAttrLerp(const uEffectEdit& unit,
                                                           const uEffectEdit::Element& element,
                                                           const uEffectEdit::Particle& particle,
                                                           EffectPrimVertex* points);
const rEffectAnimation::Pattern* effectTrailRibbonAttrSpanLerp(const uEffectEdit& unit,
                                                               const uEffectEdit::Element& element,
                                                               const uEffectEdit::Particle& particle,
                                                               EffectPrimVertex* points, u32 count);
/// Colour, word, u and v of a textured line trail's N points (type 3).
const rEffectAnimation::Pattern* effectTrailLineAttr(const uEffectEdit::Element& element,
                                                     const uEffectEdit::Particle& particle,
                                                     EffectPrimVertex* points);
const rEffectAnimation::Pattern* effectTrailLineAttrLerp(const uEffectEdit& unit,
                                                         const uEffectEdit::Element& element,
                                                         const uEffectEdit::Particle& particle,
                                                         EffectPrimVertex* points);
/// Colour and word of a plain line trail's N points (type 4).
void effectTrailPlainAttr(const uEffectEdit::Element& element, const uEffectEdit::Particle& particle,
                          EffectPrimVertex* points);
void effectTrailPlainAttrLerp(const uEffectEdit& unit, const uEffectEdit::Element& element,
                              const uEffectEdit::Particle& particle, EffectPrimVertex* points);
/// The 16-bit word of a wave value: trunc(value x 256), 0 beyond the 32-bit range.
s16 effectWaveWord(f32 wave);
