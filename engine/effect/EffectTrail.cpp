/*
 * Computes the point offsets of a particle's trail and offers helpers for shaping and texturing
 * strips. The element's trail mode picks one of three schemes: 0 follows past positions, 1 carries
 * a fixed shape, and 2 bends the past positions toward an anchor. The start call fills both point
 * slots, and each step then rewrites the slot chosen by mCur. The memory layout depends on mode
 * and point count, so both must stay the same from start to step.
 */
#include "EffectTrail.h"

#include "EffectMotion.h"
#include "ElementParam.h"
#include "ZeAngle.h"

#include <algorithm>
#include <cmath>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

// Neighbouring points count as apart beyond about 0.316 units, the square root of this.
constexpr f32 kSpanDistance = 0.1f;  // squared

/// Base point `i` of section C; zero past the element's records.
ZeVector3 basePoint(const Element& element, u32 i) {
    if (!element.mpParamC || !element.mpParam || i >= element.mpParam[ElementParam::kOffsetNum])
        return {};
    const u8* at = element.mpParamC + ElementParam::kOffsetRecordSize * i;
    return {ElementParam::read<f32>(at, 0), ElementParam::read<f32>(at, 4), ElementParam::read<f32>(at, 8)};
}

/// The history one place toward the tail with the current position at its head.
void shiftHistory(ZeVector3* history, u32 n, const ZeVector3& head) {
    // Runs from the tail down so that each entry is read before it is overwritten. With history a,
    // b, c and head d the result is d, a, b, and c drops out. The condition also holds off the
    // loop for n = 0.
    for (u32 i = n; i-- > 1;)
        history[i] = history[i - 1];
    if (n)
        history[0] = head;
}

// Rounds to the nearest table entry; the mask wraps an index that runs past the table.
f32 sinIndex(f32 x) { return gZeSinTable[u32(std::lrint(x)) & kZeAngleMask]; }

f32 distance2(const ZeVector3& a, const ZeVector3& b) {
    const ZeVector3 d = a - b;
    return dot(d, d);
}

template <class Position>
bool findSpan(u32 gaps, Position at, u32& first, u32& last) {
    u32 i = 0;
    while (i < gaps && distance2(at(i), at(i + 1)) <= kSpanDistance)
        ++i;
    if (i >= gaps)
        return false;
    u32 j = i + 1;
    while (j < gaps && distance2(at(j), at(j + 1)) > kSpanDistance)
        ++j;
    first = i;
    last = j;
    return true;
}

}  // namespace

// Both point slots come first, n each. Behind them mode 0 has n history entries, mode 1 a single
// anchor, and mode 2 the history followed by the anchor, so it needs 3n + 1 vectors. A pointer the
// mode does not use stays null.
EffectTrailArea effectTrailArea(const Element& element, Particle& particle, u32 n, u32 mode) {
    auto* points = &uEffectEdit::partOf<ZeVector3>(particle, element.mExtOffset);
    EffectTrailArea area = {{points, points + n}, nullptr, nullptr};
    if (mode == 0 || mode == 2)
        area.mpHistory = points + 2 * size_t(n);
    if (mode == 1)
        area.mpAnchor = points + 2 * size_t(n);
    else if (mode == 2)
        area.mpAnchor = points + 3 * size_t(n);
    return area;
}

void effectTrailInitHistory(Particle& particle, const Element& element, u32 n) {
    const EffectTrailArea area = effectTrailArea(element, particle, n, 0);
    // With the whole history at the birth position the offsets are zero, and the trail grows out
    // of one point as the particle moves.
    for (u32 i = 0; i < n; ++i) {
        area.mpSlot[0][i] = area.mpSlot[1][i] = ZeVector3();
        area.mpHistory[i] = particle.mPos[0];
    }
}

void effectTrailInitShape(const ZeVector3& anchor, const Element& element, const uEffectEdit& unit,
                          Particle& particle, u32 n, u32 flags) {
    const EffectTrailArea area = effectTrailArea(element, particle, n, 1);
    *area.mpAnchor = anchor;
    // The anchor is already stored, as the update reads it from the area. With bit 0x1000 the base
    // points are taken as they are, with no transform.
    if (!(flags & 0x1000)) {
        effectTrailUpdateShape(element, unit, particle, n, true);
        return;
    }
    for (u32 i = 0; i < n; ++i)
        area.mpSlot[0][i] = area.mpSlot[1][i] = basePoint(element, i);
}

void effectTrailInitAnchored(const Element& element, Particle& particle, u32 n, const ZeVector3& anchor) {
    const EffectTrailArea area = effectTrailArea(element, particle, n, 2);
    for (u32 i = 0; i < n; ++i) {
        area.mpSlot[0][i] = area.mpSlot[1][i] = ZeVector3();
        area.mpHistory[i] = particle.mPos[0];
    }
    *area.mpAnchor = anchor;
}

void effectTrailUpdateHistory(const Element& element, Particle& particle, u32 n) {
    const EffectTrailArea area = effectTrailArea(element, particle, n, 0);
    const u32 c = particle.mCur & 1;
    shiftHistory(area.mpHistory, n, particle.mPos[c]);
    // The history is absolute while the slot is relative to the particle, so the offsets are
    // rebuilt whenever it moves. Point 0 comes out as zero, as the head was just set to this
    // position.
    for (u32 i = 0; i < n; ++i)
        area.mpSlot[c][i] = area.mpHistory[i] - particle.mPos[c];
}

void effectTrailUpdateShape(const Element& element, const uEffectEdit& unit, Particle& particle, u32 n,
                            bool both) {
    const EffectTrailArea area = effectTrailArea(element, particle, n, 1);
    const u32 c = particle.mCur & 1;
    const ZeVector3& anchor = *area.mpAnchor;
    // The first turn writes the current slot; the second, taken only with `both`, writes the
    // other.
    for (u32 k = 0; k < (both ? 2u : 1u); ++k) {
        const u32 s = c ^ k;
        ZeVector3* points = area.mpSlot[s];
        if (!unit.getParentMatrix() || element.mShapeKind != 0) {
            // Shifts the shape so that base point 0 lands on the anchor less the element's offset.
            // With no offset, base points at x = 1 and 2 and an anchor at x = 3 become 3 and 4
            // before the transform. Only directions are transformed, so no position is subtracted.
            const ZeVector3 d = anchor - (basePoint(element, 0) + element.mOffset);
            for (u32 i = 0; i < n; ++i)
                points[i] = transformVector(basePoint(element, i) + d, element.mWorldMat);
        } else {
            const ZeVector3 o = anchor + unit.getOffsetVec();
            // Here the points become full positions, so the particle's own is taken off again. It
            // must be the one of slot `s`, as the two slots can hold different positions.
            for (u32 i = 0; i < n; ++i)
                points[i] = transformPoint(basePoint(element, i) + o, element.mWorldMat) - particle.mPos[s];
        }
    }
}

void effectTrailUpdateAnchored(const uEffectEdit& unit, const Element& element, Particle& particle, u32 n) {
    const EffectTrailArea area = effectTrailArea(element, particle, n, 2);
    const u32 c = particle.mCur & 1;
    const ZeVector3& pos = particle.mPos[c];
    shiftHistory(area.mpHistory, n, pos);
    // Without points, the writes to points[0] and points[n - 1] below would fall outside the slot.
    if (n == 0)
        return;
    const ZeVector3 local = unit.getParentMatrix() ? *area.mpAnchor + unit.getOffsetVec() : *area.mpAnchor;
    const ZeVector3 end = transformPoint(local, element.mWorldMat);
    ZeVector3* points = area.mpSlot[c];
    points[0] = ZeVector3();
    if (n < 2)
        return;
    points[n - 1] = end - pos;
    for (u32 i = 1; i + 1 < n; ++i) {
        // The anchor's weight grows with the square of the distance along the trail: with n = 5,
        // point 2 has t = 0.5 and w = 0.25, so it keeps three quarters of its past position. The
        // blend is in world space, hence the subtraction of `pos` last.
        const f32 t = f32(i) / f32(n - 1);
        const f32 w = t * t;
        points[i] = area.mpHistory[i] * (1.0f - w) + end * w - pos;
    }
}

void effectTrailStart(const uEffectEdit& unit, const Element& element, Particle& particle, u32 flags,
                      const ZeVector3& local) {
    const u32 n = element.mpParam[ElementParam::kTrailPointNum];
    switch (element.mpParam[ElementParam::kTrailMode]) {
    case 0:
        effectTrailInitHistory(particle, element, n);
        break;
    case 1:
        effectTrailInitShape(local, element, unit, particle, n, flags);
        break;
    case 2:
        effectTrailInitAnchored(element, particle, n, local);
        break;
    // Another mode leaves the trail area untouched.
    default:
        break;
    }
}

void effectTrailStep(const uEffectEdit& unit, const Element& element, Particle& particle, u32 fadeResult) {
    const u32 n = element.mpParam[ElementParam::kTrailPointNum];
    switch (element.mpParam[ElementParam::kTrailMode]) {
    case 0:
        effectTrailUpdateHistory(element, particle, n);
        break;
    case 1:
        // While bit 0x1000 is set the shape is frozen, so points that were stored untransformed at
        // the start are not overwritten.
        if (!(fadeResult & 0x1000))
            effectTrailUpdateShape(element, unit, particle, n, false);
        break;
    case 2:
        effectTrailUpdateAnchored(unit, element, particle, n);
        break;
    default:
        break;
    }
}

void effectTrailRefresh(const Element& element, uEffectEdit& unit) {
    const bool shape = element.mpParam[ElementParam::kTrailMode] == 1;
    const u32 n = element.mpParam[ElementParam::kTrailPointNum];
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        // Called for each active particle whatever the mode, but only mode 1 rebuilds its points,
        // and does so in both slots. The other modes catch up in their next step.
        const u32 flags = effectReplaceParticle(*particle, unit, element);
        if (shape && (flags & 0x800) && !(flags & 0x1000))
            effectTrailUpdateShape(element, unit, *particle, n, true);
    }
}

f32 effectTrailCurve(u32 mode, u32 shape, u32 peak, u32 last, u32 i) {
    f32 x = 0.0f;
    // Turns point `i` into a 0 to 1 position on the chosen ramp: up to the end, up and down around
    // the peak, flat until the peak, or flat from the peak on. With peak 2 and last 6, mode 2
    // gives 0.5 at both i = 1 and i = 4. The early returns give exact end values and keep the
    // divisors above zero as long as i does not exceed last.
    switch (mode) {
    case 1:
        if (i == 0)
            return 0.0f;
        if (i == last)
            return 1.0f;
        x = f32(i) / f32(last);
        break;
    case 2:
        if (i == 0 || i == last)
            return 0.0f;
        if (i == peak)
            return 1.0f;
        x = i < peak ? f32(i) / f32(peak) : f32(last - i) / f32(last - peak);
        break;
    case 3:
        if (i <= peak)
            return 0.0f;
        if (i == last)
            return 1.0f;
        x = f32(i - peak) / f32(last - peak);
        break;
    case 4:
        if (i >= peak)
            return 1.0f;
        if (i == 0)
            return 0.0f;
        x = f32(i) / f32(peak);
        break;
    default:
        return 0.0f;
    }
    // Eases the ramp. With 4096 table steps to a turn, x = 0.5 becomes about 0.71 in shape 1 (fast
    // start), 0.29 in shape 2 (slow start) and 0.5 in shape 3 (slow at both ends).
    switch (shape) {
    case 0:
        return x;
    case 1:
        return sinIndex(x * 1024.0f);
    case 2:
        return 1.0f - sinIndex(std::nearbyint(x * 1024.0f) + 1024.0f);
    case 3:
        return 1.0f - (sinIndex(std::nearbyint(x * 2048.0f) + 1024.0f) + 1.0f) * 0.5f;
    default:
        return 0.0f;
    }
}

bool effectFindSpan16(u32 gaps, const ZeVector3* points, u32& first, u32& last) {
    return findSpan(
        gaps, [&](u32 i) { return points[i]; }, first, last);
}

bool effectFindSpan(u32 gaps, const EffectPrimVertex* points, u32& first, u32& last) {
    return findSpan(
        gaps, [&](u32 i) { return points[i].mPos; }, first, last);
}

void effectStripUV(const s16 (&rect)[4], EffectPrimVertex* points, u32 n, f32 su, f32 sv, u32 flags) {
    if (n == 0)
        return;
    // The third and fourth entries of `rect` are extents added to the first two. Bit 2 of `flags`
    // runs the texture along u with v fixed; otherwise it runs along v with u fixed.
    const f32 u0 = f32(rect[0]) * su, v0 = f32(rect[1]) * sv;
    const f32 u1 = (flags & 2) ? f32(rect[0] + rect[2]) * su : u0;
    const f32 v1 = (flags & 2) ? v0 : f32(rect[1] + rect[3]) * sv;
    points[0].mU = u0;
    points[0].mV = v0;
    for (u32 k = 1; k + 1 < n; ++k) {
        const f32 t = f32(k) / f32(n);
        points[k].mU = (1.0f - t) * u0 + t * u1;
        points[k].mV = (1.0f - t) * v0 + t * v1;
    }
    // Set apart from the loop so that the strip ends exactly on the edge. With a single point
    // these values replace the start values.
    points[n - 1].mU = u1;
    points[n - 1].mV = v1;
}

void effectScaleAlpha(EffectPrimVertex* points, u32 n, f32 factor) {
    for (u32 i = 0; i < n; ++i) {
        // Clamped before the conversion because a negative float has no defined unsigned value.
        // The fraction is cut off: alpha 255 at factor 0.5 gives 127, and a large factor stops at
        // 255.
        const u32 alpha = u32(std::min(255.0f, std::max(0.0f, f32(points[i].mColor >> 24) * factor)));
        points[i].mColor = (points[i].mColor & 0x00FFFFFFu) | (alpha << 24);
    }
}
