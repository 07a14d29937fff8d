/*
 * Turns a trail particle's stored pair of point rails into a strip of quads, smoothed by cubics
 * and coloured from head to tail. The four exported draws are instances of one template, which
 * opens the batch, walks the generator's active list, blends or fades the particle's state and
 * hands it to vfrEmitCurveRibbon. That function copies the history into the slice, may thin it,
 * measures its spans and then emits n quads for each. The slice is scratch that the next particle
 * overwrites, laid out by two counts read from the generator's parameter block.
 */
#include "VfrCurveRibbonDraw.h"

#if ZE_DX10
#include "EffectPrimAdd.h"
#include "VfrDrawFrame.h"
#include "ZeCubic.h"

#include <cmath>
#include <cstring>

namespace {

using U = uEffectVFR;

constexpr f32 kThinning = 100.0f;  // squared distance a point must keep from the last one kept

ZeVector3 xyzOf(const ZeVector4& v) { return {v.x, v.y, v.z}; }

f32 pointDistance(const ZeVector4& a, const ZeVector4& b) {
    const ZeVector3 d = xyzOf(a) - xyzOf(b);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

f32 distanceSq(const ZeVector4& a, const ZeVector4& b) {
    const ZeVector3 d = xyzOf(a) - xyzOf(b);
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

ZeVector4 towards(const ZeVector4& from, const ZeVector4& to, f32 t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t, 0.0f};
}

// Supplies the neighbour missing beyond the end of a rail by mirroring the next point through the
// end: an end at x = 0 with its neighbour at 10 gives -10.
ZeVector4 reflect(const ZeVector4& end, const ZeVector4& next) {
    return {2 * end.x - next.x, 2 * end.y - next.y, 2 * end.z - next.z, 0.0f};
}

/// The cubic through four samples at 0, 1, 2, 3, at x (Horner).
ZeVector3 cubicAt(const ZeCubicCoefs& k, f32 x) {
    const auto axis = [&](u32 i) { return ((k.c[3][i] * x + k.c[2][i]) * x + k.c[1][i]) * x + k.c[0][i]; };
    return {axis(0), axis(1), axis(2)};
}

/// The curve points 0 to n of span i of a rail of `count` points.
void spanCurve(const ZeVector4* rail, u32 count, u32 i, u32 n, ZeVector4* out) {
    const ZeVector4 before = i == 0 ? reflect(rail[0], rail[1]) : rail[i - 1];
    const ZeVector4 after = i + 2 >= count ? reflect(rail[count - 1], rail[count - 2]) : rail[i + 2];
    ZeCubicCoefs k;
    makeCubicCoefs3(xyzOf(before), xyzOf(rail[i]), xyzOf(rail[i + 1]), xyzOf(after), k);
    out[0] = rail[i];
    for (u32 j = 1; j < n; ++j) {
        // rail[i] and rail[i + 1] are samples 1 and 2 of the cubic, hence the offset of 1: with n
        // = 4 the inner points lie at 1.25, 1.5 and 1.75.
        const ZeVector3 v = cubicAt(k, 1.0f + f32(j) / f32(n));
        out[j] = {v.x, v.y, v.z, 0.0f};
    }
    // Both ends are copied, not evaluated, so neighbouring spans share exactly the same point and
    // rounding can't open a gap between them.
    out[n] = rail[i + 1];
}

void setVertex(EffectPrimVertex& v, const ZeVector4& pos, u32 colour, s16 value, f32 u, f32 w) {
    v = {};
    v.mPos = xyzOf(pos);
    v.mColor = vfrVertexColour(colour);
    v.mWord = value;
    v.mU = u;
    v.mV = w;
}

// Draws each trail particle as a curved ribbon built in `slice`, the draw work area; nothing without one.
// `Lerp` blends the two slots by the interpolation rate; `Faded` applies the view fade and drops faded ones.
template <bool Lerp, bool Faded>
void drawCurveRibbons(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    if (!slice)
        return;
    // Nothing opens when the occlusion gate of a faded draw is shut or no batch can be begun. The
    // sort key is worked out once here and shared by all the generator's particles.
    const auto [opened, fade, key] = vfrOpenDraw(context, g, unit, Faded);
    if (!opened)
        return;
    sPrim::Batch& batch = *opened;
    const bool textured = vfrPatternData(g) != nullptr;
    if (textured)
        vfrSetTextures(batch, g);
    // Without Lerp t stays 0, which puts the fade position below at slot s, the one that mState's
    // low bit does not select.
    const f32 t = Lerp ? unit.getTimeInterpolationRate() : 0.0f;
    const VfrDrawFade fading(Faded, fade, g, Faded ? vfrCameraPos(*context) : ZeVector3(), t);
    for (U::Particle* q = g.mpActiveHead; q; q = q->mpNext) {
        const auto& p = static_cast<const U::TrailParticle&>(*q);
        const u32 c = p.mState & 1, s = c ^ 1;
        VfrDrawState state;
        if (Lerp)
            vfrTrailStateLerp(p, t, state);
        else
            vfrTrailStatePrev(p, state);
        if constexpr (Faded) {
            const ZeVector3 pa = xyzOf(p.mPos[s]), pos = pa + (xyzOf(p.mPos[c]) - pa) * t;
            // Head and tail colours are scaled by one factor, taken at the particle's position, so
            // the fade does not vary along the ribbon.
            if (!fading.fadeColours(batch, g, p, pos, t, state.mColor, 2))
                continue;
        }
        s16 cell[4];
        // A particle whose cell can't be found is still drawn: it passes a null cell on and
        // becomes an untextured ribbon.
        const bool hasCell =
            textured && vfrPatternCell(g, p.mPattern.mNumber,
                                       effectPatternIndex(p.mPattern, p.mDraw[s].w, p.mDraw[c].w, t), cell);
        vfrEmitCurveRibbon(unit, g, p, batch, slice, key, p.mKey[0], state, hasCell ? &cell : nullptr, t);
    }
}

}  // namespace

void vfrEmitCurveRibbon(const U& unit, const U::Generator& g, const U::TrailParticle& p, sPrim::Batch& batch,
                        u8* slice, s32 key, u32 header, const VfrDrawState& state, const s16 (*cell)[4],
                        f32 t) {
    const ZeByteSpan& block = g.mTypeParam;
    // Each rail stores up to `capacity` points, and each span between two points is cut into n
    // quads. The sizes below are summed in 64 bits so that they can't wrap and slip past the
    // check.
    const u32 capacity = vfrRead<u8>(block, 352), n = vfrRead<u8>(block, 355);
    u32 count = p.mHistoryNum < capacity ? p.mHistoryNum : capacity;
    // The history must lie in the particle record and the ribbon's points in the slice.
    if (count < 2 || g.mTypeOfs == 0 || u64(g.mTypeOfs) + 32 * u64(capacity) > g.mParticleSize ||
        32 * u64(n + 1) + 40 * u64(capacity) > unit.getDrawWorkSize())
        return;
    // Rail B starts at index `capacity` even while fewer points are in use, so it is reached by
    // capacity and not by count.
    const auto* history = reinterpret_cast<const ZeVector4*>(reinterpret_cast<const u8*>(&p) + g.mTypeOfs);
    // The slice holds the two curves, the two rails, then the lengths and shares. With n = 4 and
    // capacity 16 that is 160 + 512 + 128 = 800 bytes, the same sum as the check above; a change
    // to one needs the other.
    auto* curve = reinterpret_cast<ZeVector4*>(slice);  // rail A then rail B, n + 1 each
    ZeVector4* rail[2] = {curve + 2 * (n + 1), curve + 2 * (n + 1) + capacity};
    auto* lengths = reinterpret_cast<f32*>(rail[1] + capacity);
    f32* shares = lengths + capacity;
    const bool full = count == capacity;
    for (u32 r = 0; r < 2; ++r)
        rail[r][0] = history[r * capacity];
    if (unit.getStepRate() <= 1.0f) {
        for (u32 i = 1; i < count; ++i)
            for (u32 r = 0; r < 2; ++r) {
                const ZeVector4& point = history[r * capacity + i];
                // Once the history is full its last point is drawn part of the way to its
                // neighbour, so the tail draws in gradually: points at 8 and 4 with t = 0.25 give
                // 7.
                rail[r][i] =
                    i + 1 == count && full ? towards(point, history[r * capacity + i - 1], t) : point;
            }
    } else {
        u32 kept = 1;
        for (u32 i = 1; i < count; ++i) {
            ZeVector4 point[2];
            for (u32 r = 0; r < 2; ++r) {
                point[r] = history[r * capacity + i];
                if (i + 1 == count && !full)
                    point[r] = towards(point[r], history[r * capacity + i - 1], t);
            }
            // The rails keep or drop a point together, so equal indices still face each other;
            // more than 10 units of movement on either rail is enough. Measuring from the last
            // point kept lets small steps add up until one is kept.
            if (distanceSq(point[0], rail[0][kept - 1]) > kThinning ||
                distanceSq(point[1], rail[1][kept - 1]) > kThinning) {
                rail[0][kept] = point[0];
                rail[1][kept] = point[1];
                ++kept;
            }
        }
        count = kept;
    }
    // Thinning can leave the head point alone, which makes no span.
    if (count < 2)
        return;
    EffectPrimVertex corner[4] = {};
    if (cell)
        vfrPatternRectUV(*cell, corner, p.mPattern.mFlags, g.mpEntryRes->mTexelSize[0],
                         g.mpEntryRes->mTexelSize[1]);
    const bool turned = cell && (p.mPattern.mFlags & VfrPatternTurned);
    const u8 byte = vfrRead<u8>(block, 3);
    const s16 tag = s16(vfrRead<u32>(block, 12));
    const s16 value = s16(state.mValue);
    const u32 head = state.mColor[0], tail = state.mColor[1];
    EffectPrimVertex v[4];
    // Two points make one straight quad, with no curve or lengths to work out. Corners 0 and 1 run
    // from head to tail along rail A, 2 and 3 along rail B.
    if (count == 2) {
        setVertex(v[0], rail[0][0], head, value, corner[0].mU, corner[0].mV);
        setVertex(v[1], rail[0][1], tail, value, corner[1].mU, corner[1].mV);
        setVertex(v[2], rail[1][0], head, value, corner[2].mU, corner[2].mV);
        setVertex(v[3], rail[1][1], tail, value, corner[3].mU, corner[3].mV);
        effectAddLitQuadEx(batch, &v[0], &v[1], &v[2], &v[3], byte, header, tag, key);
        return;
    }
    // A three-point trail becomes four points, which a trail of capacity 3 has no room for in the slice.
    ZeVector4 grown[2][4];
    if (count == 3) {
        for (u32 r = 0; r < 2; ++r) {
            const ZeVector4 p0 = rail[r][0], p1 = rail[r][1], p2 = rail[r][2];
            grown[r][0] = p0;
            grown[r][1] = towards(p0, p1, 1.0f / 3.0f);
            grown[r][2] = towards(p1, p2, 1.0f / 3.0f);
            grown[r][3] = p2;
            // The rail pointer now aims at the local array, so later steps read it like the slice.
            // The lengths and shares need one entry per span, three here, which fits even a
            // capacity of 3.
            rail[r] = grown[r];
        }
        count = 4;
    }
    f32 total = 0.0f;
    for (u32 i = 0; i + 1 < count; ++i) {
        // A span's length is the mean of its two rails, so a bend with 4 on the inside and 6 on
        // the outside counts as 5 and both edges get the same fraction.
        lengths[i] =
            (pointDistance(rail[0][i], rail[0][i + 1]) + pointDistance(rail[1][i], rail[1][i + 1])) * 0.5f;
        total += lengths[i];
    }
    // When all points coincide there is no length to share out, and the division below would be
    // zero by zero.
    if (total == 0.0f)
        return;
    for (u32 i = 0; i + 1 < count; ++i)
        shares[i] = lengths[i] / total;
    // Gives the texture coordinate at fraction a of the ribbon, on rail A for `from` 0 and rail B
    // for 2. The length runs along U, or along V for a turned cell, while the other coordinate
    // stays on the rail's edge. Without a cell the corners are all zero.
    const auto texel = [&](u32 from, f32 a, f32& u, f32& w) {
        u = corner[from].mU;
        w = corner[from].mV;
        if (!cell)
            return;
        if (turned)
            w += (corner[from + 1].mV - corner[from].mV) * a;
        else
            u += (corner[from + 1].mU - corner[from].mU) * a;
    };
    f32 d = 0.0f;
    for (u32 i = 0; i + 1 < count; ++i) {
        // Both curves are refilled for each span, so the slice needs room for the points of one
        // span only.
        ZeVector4* curveA = curve;
        ZeVector4* curveB = curve + n + 1;
        spanCurve(rail[0], count, i, n, curveA);
        spanCurve(rail[1], count, i, n, curveB);
        // Fractions run from 0 to 1 over the whole ribbon: shares of 0.25 and 0.75 with n = 2 give
        // the second span a step of 0.375, and its quads meet at 0.625. With n = 0 the loop emits
        // nothing and the test avoids the division.
        const f32 step = n ? shares[i] / f32(n) : 0.0f;
        for (u32 k = 0; k < n; ++k) {
            const f32 a0 = d + step * f32(k), a1 = d + step * f32(k + 1);
            const u32 c0 = effectLerpColor(head, tail, a0), c1 = effectLerpColor(head, tail, a1);
            f32 u, w;
            texel(0, a0, u, w);
            setVertex(v[0], curveA[k], c0, value, u, w);
            texel(0, a1, u, w);
            setVertex(v[1], curveA[k + 1], c1, value, u, w);
            texel(2, a0, u, w);
            setVertex(v[2], curveB[k], c0, value, u, w);
            texel(2, a1, u, w);
            setVertex(v[3], curveB[k + 1], c1, value, u, w);
            if (cell)
                effectAddLitQuadEx(batch, &v[0], &v[1], &v[2], &v[3], byte, header, tag, key);
            else
                effectAddQuad(batch, &v[0], &v[1], &v[2], &v[3], tag, byte, header, key);
        }
        d += shares[i];
    }
}

void vfrDrawCurveRibbons(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawCurveRibbons<false, false>(unit, context, g, slice);
}
void vfrDrawCurveRibbonsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawCurveRibbons<true, false>(unit, context, g, slice);
}
void vfrDrawFadedCurveRibbons(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawCurveRibbons<false, true>(unit, context, g, slice);
}
void vfrDrawFadedCurveRibbonsLerp(U& unit, cTrans* context, U::Generator& g, u8* slice) {
    drawCurveRibbons<true, true>(unit, context, g, slice);
}
#endif
