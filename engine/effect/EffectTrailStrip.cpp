/*
 * Turns the trail stored with a particle into strip vertices, with positions and attributes
 * written in separate passes over the caller's array. Values come from the slot opposite `mCur &
 * 1`; the interpolating forms blend from that slot toward slot `mCur & 1` by the unit's rate. For
 * a visible span the position pass has to run first, because the count it returns is what the
 * attribute pass spreads its gradients over. The attribute passes leave `mPos` alone.
 */
#include "EffectTrailStrip.h"

#include "EffectKeyTrack.h"
#include "EffectLineTrail.h"
#include "EffectParticleInit.h"
#include "EffectRibbon.h"
#include "EffectTrail.h"
#include "ElementParam.h"

#include <type_traits>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using Pattern = rEffectAnimation::Pattern;
using ElementParam::read;

// Slot 1 starts N points after slot 0, so the element's point count must still be the one the
// trail was laid out with.
const ZeVector3* slotPoints(const Element& element, const Particle& particle, u32 slot) {
    return &uEffectEdit::partOf<ZeVector3>(particle, element.mExtOffset) +
           size_t(slot) * effectTrailPointNum(element);
}

/// What a strip shows of one slot, or between two.
struct Shown {
    f32 mWave;
    f32 mHeadWidth;
    f32 mTailWidth;
    // Packed colours at the two ends of the gradient; without a gradient mode the points all take
    // `mHead`.
    u32 mHead;
    u32 mTail;
};

/// A gradient's mode, shape and peak at `offset`, the peak scaled to a span of `count` of N points.
struct Gradient {
    u32 mMode;
    u32 mShape;
    u32 mPeak;
};

Gradient gradient(const u8* block, u32 offset, u32 count, u32 n) {
    Gradient g = {block[offset], block[offset + 1], read<u16>(block, offset + 2)};
    // The stored peak is an index into the full trail. With N = 9, peak 4 and a span of 5 it
    // becomes 4 x 4 / 8 = 2, so the peak keeps its relative place. The test on `n` also keeps the
    // divisor from being zero.
    if (count != n && n > 1)
        g.mPeak = g.mPeak * (count - 1) / (n - 1);
    return g;
}

/// Colour, word and (with `widthOffset`) width of `count` points.
void fillAttrs(const u8* block, u32 colorOffset, u32 widthOffset, const Shown& shown, u32 count, u32 n,
               EffectPrimVertex* points) {
    const s16 word = effectWaveWord(shown.mWave);
    const Gradient color = gradient(block, colorOffset, count, n);
    // Offset 0 stands for "no width": the points' `mWidth` is then left as the caller had it.
    const Gradient width = widthOffset ? gradient(block, widthOffset, count, n) : Gradient{};
    // An empty span must not wrap `count - 1`.
    const u32 last = count ? count - 1 : 0;
    for (u32 k = 0; k < count; ++k) {
        EffectPrimVertex& point = points[k];
        point.mWord = word;
        point.mColor =
            color.mMode ? effectLerpColor(shown.mHead, shown.mTail,
                                          effectTrailCurve(color.mMode, color.mShape, color.mPeak, last, k))
                        : shown.mHead;
        if (!widthOffset)
            continue;
        const f32 w = width.mMode ? effectTrailCurve(width.mMode, width.mShape, width.mPeak, last, k) : 0.0f;
        // A curve value of 0 gives the head width and 1 the tail width; without a mode the head
        // width holds along the whole strip.
        point.mWidth = width.mMode ? (1.0f - w) * shown.mHeadWidth + w * shown.mTailWidth : shown.mHeadWidth;
    }
}

// Ribbon parts keep wave and widths together in a state per slot, while the line parts have only a
// wave per slot, so their widths stay 0. The colours are indexed by slot, then head (0) or tail
// (1), in both layouts.
template <class Part>
Shown shownOf(const Particle& particle, bool interpolate, f32 t) {
    const Part& p = uEffectEdit::partOf<Part>(particle);
    const u32 c = particle.mCur & 1, s = c ^ 1;
    Shown shown = {};
    if constexpr (std::is_same_v<Part, EffectRibbon::Part>) {
        shown = {p.mState[s].mWave, p.mState[s].mHeadWidth, p.mState[s].mTailWidth, p.mColor[s][0],
                 p.mColor[s][1]};
        if (interpolate) {
            shown.mWave = effectLerp(shown.mWave, p.mState[c].mWave, t);
            shown.mHeadWidth = effectLerp(shown.mHeadWidth, p.mState[c].mHeadWidth, t);
            shown.mTailWidth = effectLerp(shown.mTailWidth, p.mState[c].mTailWidth, t);
        }
    } else {
        shown = {p.mWave[s], 0.0f, 0.0f, p.mColor[s][0], p.mColor[s][1]};
        if (interpolate)
            shown.mWave = effectLerp(shown.mWave, p.mWave[c], t);
    }
    if (interpolate) {
        shown.mHead = effectLerpColor(shown.mHead, p.mColor[c][0], t);
        shown.mTail = effectLerpColor(shown.mTail, p.mColor[c][1], t);
    }
    return shown;
}

// The cursor is read as it stands and takes no part in the interpolation, so a blended strip shows
// the same cell as an unblended one.
template <class Part>
const Pattern* cellOf(const Element& element, const Particle& particle) {
    const rEffectAnimation* table = effectPatternTable(element);
    const rEffectAnimation::FrameEntry* entry =
        table ? effectPatternEntry(uEffectEdit::partOf<Part>(particle).mCursor, *table) : nullptr;
    return entry ? table->getPattern(entry->mPattern) : nullptr;
}

const Pattern* ribbonAttr(const Element& element, const Particle& particle, EffectPrimVertex* points,
                          u32 count, bool interpolate, f32 t) {
    // The width gradient directly follows the 4-byte colour gradient. Both `count` and the full N
    // are passed, since their ratio rescales the peaks.
    fillAttrs(element.mpParam, EffectRibbon::kTailColor, EffectRibbon::kTailColor + 4,
              shownOf<EffectRibbon::Part>(particle, interpolate, t), count, effectTrailPointNum(element),
              points);
    return cellOf<EffectRibbon::Part>(element, particle);
}

const Pattern* lineAttr(const Element& element, const Particle& particle, EffectPrimVertex* points,
                        bool interpolate, f32 t) {
    using namespace EffectLineTrail;
    const u32 n = effectTrailPointNum(element);
    fillAttrs(element.mpParam, kTexturedTail, 0, shownOf<TexturedPart>(particle, interpolate, t), n, n,
              points);
    const Pattern* cell = cellOf<TexturedPart>(element, particle);
    // Without a cell there is no rectangle to map, so u and v keep their old contents and the
    // caller gets null.
    if (cell) {
        const s16 rect[4] = {s16(cell->mX), s16(cell->mY), s16(cell->mW), s16(cell->mH)};
        effectStripUV(rect, points, n, read<f32>(element.mpParam, kUScale),
                      read<f32>(element.mpParam, kVScale),
                      uEffectEdit::partOf<TexturedPart>(particle).mCursor.mMode);
    }
    return cell;
}

/// Moves points i .. j of a found span to the front; the span's count.
u32 moveSpanToFront(EffectPrimVertex* points, u32 first, u32 last) {
    // A span starting at 0 is already in place. Otherwise the copy must ascend, as source and
    // target can overlap: for 2 .. 5, point 2 goes to 0 first and the count is 4. Only positions
    // move, so attributes have to be filled afterwards.
    for (u32 k = first; first && k <= last; ++k)
        points[k - first].mPos = points[k].mPos;
    return last - first + 1;
}

}  // namespace

// `n` may not exceed the element's point count, or the read leaves the slot.
void effectTrailPoints(const Element& element, const Particle& particle, EffectPrimVertex* points, u32 n) {
    const u32 s = (particle.mCur & 1) ^ 1;
    const ZeVector3* rel = slotPoints(element, particle, s);
    for (u32 k = 0; k < n; ++k)
        points[k].mPos = rel[k] + particle.mPos[s];
}

u32 effectTrailSpanPoints(const Element& element, const Particle& particle, EffectPrimVertex* points) {
    const u32 n = effectTrailPointNum(element);
    const u32 s = (particle.mCur & 1) ^ 1;
    const ZeVector3* rel = slotPoints(element, particle, s);
    u32 first = 0, last = 0;
    // Fewer than two points have no gap to search, and `n - 1` would wrap for 0. The search runs
    // on relative points, before the particle's position is added.
    if (n < 2 || !effectFindSpan16(n - 1, rel, first, last))
        return 0;
    for (u32 k = first; k <= last; ++k)
        points[k - first].mPos = rel[k] + particle.mPos[s];
    return last - first + 1;
}

ZeVector3* effectTrailSlotPoints(const Element& element, Particle& particle, u32 slot) {
    // The cast only undoes the const added by the shared helper; the particle itself came in
    // writable. Masking the slot lets a raw `mCur` be passed.
    return const_cast<ZeVector3*>(slotPoints(element, particle, slot & 1));
}

void effectTrailPointsLerp(const uEffectEdit& unit, const Element& element, const Particle& particle,
                           EffectPrimVertex* points, u32 n) {
    const u32 c = particle.mCur & 1, s = c ^ 1;
    const ZeVector3* a = slotPoints(element, particle, s);
    const ZeVector3* b = slotPoints(element, particle, c);
    const f32 t = unit.getTimeInterpolationRate();
    for (u32 k = 0; k < n; ++k) {
        // Each slot's points are relative to that slot's own particle position, so both are made
        // absolute before blending. Relative 1 at 10 and relative 2 at 14 with t = 0.5 give 11 and
        // 16, hence 13.5.
        const ZeVector3 from = a[k] + particle.mPos[s];
        points[k].mPos = from + (b[k] + particle.mPos[c] - from) * t;
    }
}

u32 effectTrailSpanPointsLerp(const uEffectEdit& unit, const Element& element, const Particle& particle,
                              EffectPrimVertex* points, u32 n) {
    effectTrailPointsLerp(unit, element, particle, points, n);
    u32 first = 0, last = 0;
    // The span is searched on the blended points, because neighbours that meet in one slot can be
    // apart in the other. The array therefore needs room for all `n` points, not just the span.
    if (n < 2 || !effectFindSpan(n - 1, points, first, last))
        return 0;
    return moveSpanToFront(points, first, last);
}

const Pattern* effectTrailRibbonAttr(const Element& element, const Particle& particle,
                                     EffectPrimVertex* points) {
    return ribbonAttr(element, particle, points, effectTrailPointNum(element), false, 0.0f);
}

// `count` is the result of `effectTrailSpanPoints` for the same particle.
const Pattern* effectTrailRibbonAttrSpan(u32 count, const Element& element, const Particle& particle,
                                         EffectPrimVertex* points) {
    return ribbonAttr(element, particle, points, count, false, 0.0f);
}

const Pattern* effectTrailRibbonAttrLerp(const uEffectEdit& unit, const Element& element,
                                         const Particle& particle, EffectPrimVertex* points) {
    return ribbonAttr(element, particle, points, effectTrailPointNum(element), true,
                      unit.getTimeInterpolationRate());
}

const Pattern* effectTrailRibbonAttrSpanLerp(const uEffectEdit& unit, const Element& element,
                                             const Particle& particle, EffectPrimVertex* points, u32 count) {
    return ribbonAttr(element, particle, points, count, true, unit.getTimeInterpolationRate());
}

const Pattern* effectTrailLineAttr(const Element& element, const Particle& particle,
                                   EffectPrimVertex* points) {
    return lineAttr(element, particle, points, false, 0.0f);
}

const Pattern* effectTrailLineAttrLerp(const uEffectEdit& unit, const Element& element,
                                       const Particle& particle, EffectPrimVertex* points) {
    return lineAttr(element, particle, points, true, unit.getTimeInterpolationRate());
}

// Plain trails have no cell, so u and v are not written and nothing is returned.
void effectTrailPlainAttr(const Element& element, const Particle& particle, EffectPrimVertex* points) {
    const u32 n = effectTrailPointNum(element);
    fillAttrs(element.mpParam, EffectLineTrail::kPlainTail, 0,
              shownOf<EffectLineTrail::PlainPart>(particle, false, 0.0f), n, n, points);
}

void effectTrailPlainAttrLerp(const uEffectEdit& unit, const Element& element, const Particle& particle,
                              EffectPrimVertex* points) {
    const u32 n = effectTrailPointNum(element);
    fillAttrs(element.mpParam, EffectLineTrail::kPlainTail, 0,
              shownOf<EffectLineTrail::PlainPart>(particle, true, unit.getTimeInterpolationRate()), n, n,
              points);
}

s16 effectWaveWord(f32 wave) {
    const f32 v = wave * 256.0f;
    // Written as a negated range test so that NaN, which fails both comparisons, also yields 0.
    if (!(v > -2147483520.0f && v < 2147483520.0f))
        return 0;
    // Truncation to 32 bits comes first, then the low 16 bits are kept: 1.5 gives 384, while 200.0
    // gives 51200, which wraps to -14336.
    return s16(s32(v));
}
