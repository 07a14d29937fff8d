/*
 * Draws each live particle as a strip of points, either a ribbon with width or a line strip. One
 * template, drawTrails, does the work for every public draw function; its arguments choose the
 * particle layout, slot blending, the view fade and whether the points come from the particle's
 * history or from a point array. For each particle it fills positions into the work slice, then
 * colours, widths and texture coordinates, and hands the records to the batch. Positions come
 * first because a history trail may be cut down to its moving run, and the resulting count shapes
 * the colour and width curves.
 */
#include "VfrTrailDraw.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "EffectPrimAdd.h"
#include "VfrDrawFrame.h"

#include <cstring>

namespace {

using U = uEffectVFR;

// A segment 0.4 long counts as moving (0.16), one 0.3 long does not (0.09).
constexpr f32 kMoving = 0.1f;  // squared segment length of a moving run
// Bit of the flags word at offset 4 that asks for only the moving run of a history trail.
constexpr u32 kRunMode = 0x20000;

// Position of slot s without its w component.
ZeVector3 trailSlotPos(const U::Particle& p, u32 s) { return {p.mPos[s].x, p.mPos[s].y, p.mPos[s].z}; }

/// History set `s`: N points relative to the particle.
const ZeVector4* trailHistoryOf(const U::Generator& g, const U::Particle& p, u32 s, u32 n) {
    // The history starts mTypeOfs bytes into the particle record, set 0 first and set 1 right
    // after its n points: with n = 8, set 1 begins 8 points, or 128 bytes, later. The caller must
    // have checked that both sets fit in the record.
    return reinterpret_cast<const ZeVector4*>(reinterpret_cast<const u8*>(&p) + g.mTypeOfs) + size_t(n) * s;
}

// Finds the first stretch of consecutive moving segments; later stretches after a pause are
// ignored. With x positions 0, 0, 1, 2, 2 the first segment is still, the next two move and the
// last is still, so first = 1 and last = 3. On success last is at least first + 1, which gives
// callers two points or more. With n below 2 there is no segment and the result is false, leaving
// first and last untouched.
template <class Get>
bool runOf(u32 n, Get&& at, u32& first, u32& last) {
    u32 i = 0;
    while (i + 1 < n && !(lengthSq(at(i + 1) - at(i)) > kMoving))
        ++i;
    if (i + 1 >= n)
        return false;
    first = i;
    // Steps over the segment already known to move, then continues while the next one moves too.
    for (++i; i + 1 < n && lengthSq(at(i + 1) - at(i)) > kMoving;)
        ++i;
    last = i;
    return true;
}

// The three particle layouts: head and tail colours, the line scalar, the widths and the pattern value of a
// slot.
struct RibbonKind {
    using Particle = U::RibbonParticle;
    static constexpr bool kTextured = true, kRibbon = true;
    // Base offset of the strip settings in the parameter block: the point count is the byte before
    // it, the colour fade and its span are at +0 and +1, and for ribbons the width fade and its
    // span are at +2 and +3.
    static constexpr u32 kFadeAt = 354;
    static u32 head(const Particle& p, u32 s) { return p.mColor[s][0]; }
    static u32 tail(const Particle& p, u32 s) { return p.mColor[s][1]; }
    static f32 line(const Particle& p, u32 s) { return p.mDraw[s].x; }
    static f32 width(const Particle& p, u32 s, u32 k) { return k == 0 ? p.mDraw[s].y : p.mDraw[s].z; }
    static f32 pattern(const Particle& p, u32 s) { return p.mDraw[s].w; }
    static const U::PatternRecord* record(const Particle& p) { return &p.mPattern; }
};
// Textured line strip: same block offsets as the ribbon, but the line scalar and pattern value sit
// in fields of their own and there is no width.
struct LineKind {
    using Particle = U::LineStripParticle;
    static constexpr bool kTextured = true, kRibbon = false;
    static constexpr u32 kFadeAt = 354;
    static u32 head(const Particle& p, u32 s) { return p.mColor[s][0]; }
    static u32 tail(const Particle& p, u32 s) { return p.mColor[s][1]; }
    static f32 line(const Particle& p, u32 s) { return p.mDrawIntensity[s]; }
    static f32 width(const Particle&, u32, u32) { return 0.0f; }
    static f32 pattern(const Particle& p, u32 s) { return p.mPatternPos[s]; }
    static const U::PatternRecord* record(const Particle& p) { return &p.mPattern; }
};
// Line strip without a texture. Its settings sit at 66, so its point count is byte 65, and the
// null record is never read because kTextured is false.
struct PlainLineKind {
    using Particle = U::LineParticle;
    static constexpr bool kTextured = false, kRibbon = false;
    static constexpr u32 kFadeAt = 66;
    static u32 head(const Particle& p, u32 s) { return p.mColor[s][0]; }
    static u32 tail(const Particle& p, u32 s) { return p.mColor[s][1]; }
    static f32 line(const Particle& p, u32 s) { return p.mDrawIntensity[s]; }
    static f32 width(const Particle&, u32, u32) { return 0.0f; }
    static f32 pattern(const Particle&, u32) { return 0.0f; }
    static const U::PatternRecord* record(const Particle&) { return nullptr; }
};

/// Colours, line values, widths and texture coordinates of `n` records of a strip of `total` points; the
/// pattern cell in `cell`.
template <class Kind>
void fillAttributes(const U::Generator& g, const typename Kind::Particle& p, vfrTrailPoint* records, u32 n,
                    u32 total, bool isRun, f32 t, s16 (&cell)[4]) {
    const ZeByteSpan& block = g.mTypeParam;
    // Same slot rule as for the positions: s is the start of the blend and c its end, so
    // attributes and points stay in step.
    const u32 c = p.mState & 1, s = c ^ 1;
    const u32 head = t != 0.0f ? effectLerpColor(Kind::head(p, s), Kind::head(p, c), t) : Kind::head(p, s);
    const u32 tail = t != 0.0f ? effectLerpColor(Kind::tail(p, s), Kind::tail(p, c), t) : Kind::tail(p, s);
    // The line scalar in 1/256 steps, the same for all points: 0.5 becomes 128.
    const s16 word =
        s16(sPrim::Batch::truncSaturate(effectLerp(Kind::line(p, s), Kind::line(p, c), t) * 256.0f));
    // Spans are given in points of the full strip. For a run they shrink with the number of
    // segments kept: a span of 10 on a 21-point strip cut to 11 points becomes 10 * 10 / 20 = 5,
    // rounded down. The total > 1 test keeps the divisor from being zero.
    const auto spanOf = [&](u32 span) { return isRun && total > 1 ? span * (n - 1) / (total - 1) : span; };
    const u8 colourFade = vfrRead<u8>(block, Kind::kFadeAt);
    const u32 colourSpan = spanOf(vfrRead<u8>(block, Kind::kFadeAt + 1));
    for (u32 i = 0; i < n; ++i) {
        // The low four bits of the fade byte select the curve, and 0 means the head colour over
        // the whole strip; the high four bits are passed on as a second curve setting. A byte of
        // 0x23 gives curve 3 with setting 2.
        records[i].mColor =
            (colourFade & 15) == 0
                ? head
                : effectLerpColor(head, tail,
                                  vfrFadeCurve(i, n - 1, colourFade >> 4, colourFade & 15, colourSpan));
        records[i].mWord = word;
    }
    if constexpr (Kind::kRibbon) {
        const f32 w0 = effectLerp(Kind::width(p, s, 0), Kind::width(p, c, 0), t);
        const f32 w1 = effectLerp(Kind::width(p, s, 1), Kind::width(p, c, 1), t);
        const u8 widthFade = vfrRead<u8>(block, Kind::kFadeAt + 2);
        const u32 widthSpan = spanOf(vfrRead<u8>(block, Kind::kFadeAt + 3));
        for (u32 i = 0; i < n; ++i) {
            // Curve 0 keeps the first width along the whole ribbon. Otherwise f moves from the
            // first width to the second: widths 4 and 1 with f = 0.5 give 2.5.
            const f32 f = (widthFade & 15) == 0
                              ? 0.0f
                              : vfrFadeCurve(i, n - 1, widthFade >> 4, widthFade & 15, widthSpan);
            records[i].mWidth = (1.0f - f) * w0 + f * w1;
        }
    }
    if constexpr (Kind::kTextured) {
        const U::PatternRecord& pattern = *Kind::record(p);
        const u32 number = effectPatternIndex(pattern, Kind::pattern(p, s), Kind::pattern(p, c), t);
        vfrPatternCell(g, pattern.mNumber, number, cell);
        // Only line strips get texture coordinates in their records; a ribbon is given the cell
        // itself when it is added to the batch. Without an entry resource the texel scale is 1.
        // The call is given the full point count, not the shortened one, which the slice has room
        // for.
        if constexpr (!Kind::kRibbon) {
            const f32 su = g.mpEntryRes ? g.mpEntryRes->mTexelSize[0] : 1.0f;
            const f32 sv = g.mpEntryRes ? g.mpEntryRes->mTexelSize[1] : 1.0f;
            vfrPatternUV(cell, pattern.mFlags, records, total, su, sv);
        }
    }
}

// Shared loop of all trail and array draws. The caller must pick the Kind that matches the
// generator's particles, since each list entry is cast to that layout without a check.
template <class Kind, bool Lerp, bool Faded, bool Array = false>
void drawTrails(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    if (!slice)
        return;
    const ZeByteSpan& block = g.mTypeParam;
    const auto [opened, fade, key] = vfrOpenDraw(context, g, unit, Faded);
    if (!opened)
        return;
    sPrim::Batch& batch = *opened;
    if (Kind::kTextured)
        vfrSetTextures(batch, g);
    // A strip needs two points, and every fade curve takes n - 1 as its length. The work slice
    // must hold all n records, even when a run later keeps fewer of them.
    const u32 n = vfrRead<u8>(block, Kind::kFadeAt - 1);
    // The history (two sets of N points) must lie in the particle record and the points in the slice.
    if (n < 2 || u64(n) * sizeof(vfrTrailPoint) > unit.getDrawWorkSize())
        return;
    // Two sets of n points at 16 bytes each take 32 * n bytes: 8 points need 256 bytes after
    // mTypeOfs. An offset of 0 means no history. Array draws skip the test because they read the
    // path table instead.
    if (!Array && (g.mTypeOfs == 0 || u64(g.mTypeOfs) + 32 * u64(n) > g.mParticleSize))
        return;
    // Point arrays are drawn whole, even when the run bit is set.
    const bool isRun = !Array && (vfrRead<u32>(block, 4) & kRunMode) != 0;
    const u8 byte = vfrRead<u8>(block, 3);
    const s16 primWord = s16(vfrRead<u32>(block, 12));
    const f32 t = Lerp ? unit.getTimeInterpolationRate() : 0.0f;
    // One buffer serves all particles in turn, so each strip has to be added to the batch before
    // the next particle overwrites it.
    auto* records = reinterpret_cast<vfrTrailPoint*>(slice);
    const VfrDrawFade fading(Faded, fade, g, Faded ? vfrCameraPos(*context) : ZeVector3(), t);
    for (U::Particle* q = g.mpActiveHead; q; q = q->mpNext) {
        const auto& p = static_cast<const typename Kind::Particle&>(*q);
        const u32 c = p.mState & 1, s = c ^ 1;
        const ZeVector3 pos =
            Lerp ? trailSlotPos(p, s) + (trailSlotPos(p, c) - trailSlotPos(p, s)) * t : trailSlotPos(p, s);
        // Worked out before any point is filled, so a fully faded particle costs little. Written
        // as a negated comparison, the test below also drops a factor that is not a number.
        const f32 factor = Faded ? fading.factor(g, p, pos, t) : 1.0f;
        if (Faded && !(factor > 0.0f))
            continue;
        // Stays n except in run mode, where the position function returns the length of the run.
        u32 count = n;
        if (Array) {
            if (!vfrArrayTrailPositions(p, g, records, n))
                continue;
        } else if (isRun)
            count = Lerp ? vfrTrailPositionsRunLerp(unit, p, g, records, n)
                         : vfrTrailPositionsRun(n, g, p, records);
        else if (Lerp)
            vfrTrailPositionsLerp(unit, p, g, records, n);
        else
            vfrTrailPositions(g, p, records, n);
        // Only the run forms can return 0, when no segment of the trail moves.
        if (count == 0)
            continue;
        // Recorded only now, so particles skipped for want of points are left out.
        if (Faded)
            fading.record(batch, pos);
        // Starts as zeros because the untextured kind never writes it.
        s16 cell[4] = {};
        fillAttributes<Kind>(g, p, records, count, n, isRun, t, cell);
        // The alpha fade works on the blended colour, so it has to come before the conversion to
        // the vertex colour, which replaces the value in place.
        for (u32 i = 0; i < count; ++i)
            records[i].mColor =
                vfrVertexColour(Faded ? vfrFadeAlpha(records[i].mColor, factor) : records[i].mColor);
        // A ribbon needs the cell as a rectangle, textured lines already carry their coordinates
        // in the records, and plain lines use neither.
        if constexpr (Kind::kRibbon) {
            const rEffectAnimation::Pattern rect = {
                u16(cell[0]), u16(cell[1]), u16(cell[2]), u16(cell[3]), 0, 0, 0, {}};
            effectAddRibbon(batch, records, count, byte, rect, p.mKey[0], primWord, key);
        } else if constexpr (Kind::kTextured) {
            batch.addLineStrip(records, count, byte, p.mKey[0], primWord, key);
        } else {
            effectAddLineStrip(batch, records, count, p.mKey[0], primWord, key);
        }
    }
}

}  // namespace

bool effectTrailSpan(u32 n, const ZeVector4* points, u32& first, u32& last) {
    // Looks at the raw history points. They are relative to the particle, but an offset common to
    // all of them cancels out in the segment differences.
    return runOf(
        n, [&](u32 i) { return ZeVector3(points[i].x, points[i].y, points[i].z); }, first, last);
}

bool effectTrailSpanRecords(u32 n, const vfrTrailPoint* records, u32& first, u32& last) {
    // Same search on records already filled, for the blended path, where the run depends on the
    // blended points.
    return runOf(
        n, [&](u32 i) { return records[i].mPos; }, first, last);
}

void vfrTrailPositions(const U::Generator& g, const U::Particle& p, vfrTrailPoint* records, u32 n) {
    // Without blending, the slot not named by the state bit gives both the history set and the
    // position it is relative to; mixing the two slots would shift the trail.
    const u32 s = (p.mState & 1) ^ 1;
    const ZeVector4* h = trailHistoryOf(g, p, s, n);
    const ZeVector3 at = trailSlotPos(p, s);
    for (u32 i = 0; i < n; ++i)
        records[i].mPos = at + ZeVector3(h[i].x, h[i].y, h[i].z);
}

u32 vfrTrailPositionsRun(u32 n, const U::Generator& g, const U::Particle& p, vfrTrailPoint* records) {
    const u32 s = (p.mState & 1) ^ 1;
    const ZeVector4* h = trailHistoryOf(g, p, s, n);
    u32 first = 0, last = 0;
    // The run is found before anything is written, so a still trail leaves the records untouched.
    if (!effectTrailSpan(n, h, first, last))
        return 0;
    const ZeVector3 at = trailSlotPos(p, s);
    // The run is moved to the front: with first = 1 and last = 3, points 1 to 3 land in records 0
    // to 2 and the count is 3.
    for (u32 i = first; i <= last; ++i)
        records[i - first].mPos = at + ZeVector3(h[i].x, h[i].y, h[i].z);
    return last - first + 1;
}

void vfrTrailPositionsLerp(const U& unit, const U::Particle& p, const U::Generator& g, vfrTrailPoint* records,
                           u32 n) {
    const u32 c = p.mState & 1, s = c ^ 1;
    const f32 t = unit.getTimeInterpolationRate();
    const ZeVector4* a = trailHistoryOf(g, p, s, n);
    const ZeVector4* b = trailHistoryOf(g, p, c, n);
    const ZeVector3 pa = trailSlotPos(p, s), pb = trailSlotPos(p, c);
    for (u32 i = 0; i < n; ++i) {
        // Each history set is placed at its own slot's position before blending, so point i
        // travels in a straight line between its two places in the world.
        const ZeVector3 from = pa + ZeVector3(a[i].x, a[i].y, a[i].z);
        const ZeVector3 to = pb + ZeVector3(b[i].x, b[i].y, b[i].z);
        records[i].mPos = from + (to - from) * t;
    }
}

u32 vfrTrailPositionsRunLerp(const U& unit, const U::Particle& p, const U::Generator& g,
                             vfrTrailPoint* records, u32 n) {
    // Fills all n records first, since whether a segment moves is judged after blending; the
    // records must therefore have room for n points, not just for the run.
    vfrTrailPositionsLerp(unit, p, g, records, n);
    u32 first = 0, last = 0;
    if (!effectTrailSpanRecords(n, records, first, last))
        return 0;
    // Shifts the positions down within the same array. Going upwards works because the target
    // index is never above the source, so no point is overwritten before it is read.
    for (u32 i = first; i <= last; ++i)
        records[i - first].mPos = records[i].mPos;
    return last - first + 1;
}

bool vfrArrayTrailPositions(const U::Particle& p, const U::Generator& g, vfrTrailPoint* records, u32 n) {
    const auto* paths = reinterpret_cast<const U::PathRecord*>(g.mpPathTable);
    // The particle's index selects its path, so an index outside the generator's particle count is
    // refused, as is a missing table.
    if (!paths || p.mIndex >= g.mParticleMax)
        return false;
    const U::PathRecord& path = paths[p.mIndex];
    // A path with fewer than n points drops the whole particle rather than drawing a shorter
    // strip; extra points beyond n are ignored.
    if (!path.mpPoints || path.mPointNum < n)
        return false;
    const auto* points = reinterpret_cast<const ZeVector4*>(path.mpPoints);
    // The points are used as they stand, without adding the particle's position, and no slot is
    // involved. In the blended draws only the colours, widths, pattern and fade position change
    // with the rate.
    for (u32 i = 0; i < n; ++i)
        records[i].mPos = {points[i].x, points[i].y, points[i].z};
    return true;
}

// The trail forms leave the last template argument at false, so their points come from the
// particle's own history and run mode can apply.
void vfrDrawTrailRibbons(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<RibbonKind, false, false>(unit, context, g, slice);
}
void vfrDrawTrailRibbonsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<RibbonKind, true, false>(unit, context, g, slice);
}
void vfrDrawTrailLines(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<LineKind, false, false>(unit, context, g, slice);
}
void vfrDrawTrailLinesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<LineKind, true, false>(unit, context, g, slice);
}
void vfrDrawTrailPlainLines(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<PlainLineKind, false, false>(unit, context, g, slice);
}
void vfrDrawTrailPlainLinesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<PlainLineKind, true, false>(unit, context, g, slice);
}
void vfrDrawFadedTrailRibbons(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<RibbonKind, false, true>(unit, context, g, slice);
}
void vfrDrawFadedTrailRibbonsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<RibbonKind, true, true>(unit, context, g, slice);
}
void vfrDrawFadedTrailLines(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<LineKind, false, true>(unit, context, g, slice);
}
void vfrDrawFadedTrailLinesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<LineKind, true, true>(unit, context, g, slice);
}
void vfrDrawFadedTrailPlainLines(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<PlainLineKind, false, true>(unit, context, g, slice);
}
void vfrDrawFadedTrailPlainLinesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<PlainLineKind, true, true>(unit, context, g, slice);
}
// The array forms set the last argument to true: points come from the path table, with the same
// attributes, fade and strip adders as the trails.
void vfrDrawArrayRibbons(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<RibbonKind, false, false, true>(unit, context, g, slice);
}
void vfrDrawArrayRibbonsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<RibbonKind, true, false, true>(unit, context, g, slice);
}
void vfrDrawArrayLines(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<LineKind, false, false, true>(unit, context, g, slice);
}
void vfrDrawArrayLinesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<LineKind, true, false, true>(unit, context, g, slice);
}
void vfrDrawArrayPlainLines(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<PlainLineKind, false, false, true>(unit, context, g, slice);
}
void vfrDrawArrayPlainLinesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<PlainLineKind, true, false, true>(unit, context, g, slice);
}
void vfrDrawFadedArrayRibbons(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<RibbonKind, false, true, true>(unit, context, g, slice);
}
void vfrDrawFadedArrayRibbonsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<RibbonKind, true, true, true>(unit, context, g, slice);
}
void vfrDrawFadedArrayLines(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<LineKind, false, true, true>(unit, context, g, slice);
}
void vfrDrawFadedArrayLinesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<LineKind, true, true, true>(unit, context, g, slice);
}
void vfrDrawFadedArrayPlainLines(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<PlainLineKind, false, true, true>(unit, context, g, slice);
}
void vfrDrawFadedArrayPlainLinesLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawTrails<PlainLineKind, true, true, true>(unit, context, g, slice);
}
#endif
