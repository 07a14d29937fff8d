#pragma once
// Particle trails: N points per state slot relative to the particle, kept as a history of its positions, as
// the element's base points carried along, or as the history bent onto an anchor; and the trail helpers of
// the ribbon and line builders.
#include "EffectPrim.h"

/// The trail area of a particle at the element's `mExtOffset`: slot 0's and slot 1's N relative points, then
/// the mode's data (history, anchor).
struct EffectTrailArea {
    ZeVector3* mpSlot[2];
    ZeVector3* mpHistory;  // modes 0 and 2
    ZeVector3* mpAnchor;   // modes 1 and 2
};
EffectTrailArea effectTrailArea(const uEffectEdit::Element& element, uEffectEdit::Particle& particle, u32 n,
                                u32 mode);

void effectTrailInitHistory(uEffectEdit::Particle& particle, const uEffectEdit::Element& element, u32 n);
/// Flag 0x1000 keeps the raw base points in both slots; otherwise one step fills both.
void effectTrailInitShape(const ZeVector3& anchor, const uEffectEdit::Element& element,
                          const uEffectEdit& unit, uEffectEdit::Particle& particle, u32 n, u32 flags);
void effectTrailInitAnchored(const uEffectEdit::Element& element, uEffectEdit::Particle& particle, u32 n,
                             const ZeVector3& anchor);
void effectTrailUpdateHistory(const uEffectEdit::Element& element, uEffectEdit::Particle& particle, u32 n);
void effectTrailUpdateShape(const uEffectEdit::Element& element, const uEffectEdit& unit,
                            uEffectEdit::Particle& particle, u32 n, bool both);
void effectTrailUpdateAnchored(const uEffectEdit& unit, const uEffectEdit::Element& element,
                               uEffectEdit::Particle& particle, u32 n);

/// The trail of a new particle of types 1, 3, 4 and 13 by the trail mode (block byte 0xb1) with the
/// element's point count: history, shape (emission `flags`, anchor `local`) or anchored onto `local`.
void effectTrailStart(const uEffectEdit& unit, const uEffectEdit::Element& element,
                      uEffectEdit::Particle& particle, u32 flags, const ZeVector3& local);
/// A step of that trail after the particle's move; the shape trail stands still with fade result 0x1000.
void effectTrailStep(const uEffectEdit& unit, const uEffectEdit::Element& element,
                     uEffectEdit::Particle& particle, u32 fadeResult);

/// The refresh of a trail element's particles: each put back in place, a shape trail laid out again in both
/// slots unless the particle was placed in world space.
void effectTrailRefresh(const uEffectEdit::Element& element, uEffectEdit& unit);

/// The head-to-tail factor (0 to 1) of point `i` of `last` by mode 0-4 and shape 0-3 with peak `peak`.
f32 effectTrailCurve(u32 mode, u32 shape, u32 peak, u32 last, u32 i);
/// The visible span of `gaps` + 1 points: from the first point apart from its successor to the first one
/// after it that meets its successor; false when every point meets its successor.
bool effectFindSpan16(u32 gaps, const ZeVector3* points, u32& first, u32& last);
bool effectFindSpan(u32 gaps, const EffectPrimVertex* points, u32& first, u32& last);
/// U and V along `n` strip points of the cell (x, y, w, h) scaled by `su`, `sv`: along U with flag 2, else V.
void effectStripUV(const s16 (&rect)[4], EffectPrimVertex* points, u32 n, f32 su, f32 sv, u32 flags);
/// Each point's alpha scaled by `factor`, truncated.
void effectScaleAlpha(EffectPrimVertex* points, u32 n, f32 factor);
