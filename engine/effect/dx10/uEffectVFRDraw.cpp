// The draw dispatch of the variable-frame-rate effect unit and the interpolation routines that the per-type
// draws, the particle updates and the births share: particle matrices and states, texture pattern animation,
// strip texture coordinates and alpha, and the distance fade.
#include "uEffectVFR.h"

#if ZE_DX10
#include "EffectKeyTrack.h"
#include "EffectMesh.h"
#include "EffectPrim.h"
#include "sEffectVFR.h"
#include "uEffectEdit.h"

#include <algorithm>
#include <cmath>

namespace {

using U = uEffectVFR;
using G = U::Generator;
using P = U::Particle;

// Sizes the routine table for codes 0 to 26. Code 27 lies just past it and has its own branch in
// uEffectVFR::draw.
constexpr u32 kDrawCodeNum = 27;

// Both entries start null, and the dispatch skips a null routine, so a code that was never
// registered draws nothing.
struct DrawPair {
    VfrDraw mPlain = nullptr;
    VfrDraw mLerp = nullptr;
};
DrawPair sDraw[kDrawCodeNum];

ZeVector4 mix(const ZeVector4& a, const ZeVector4& b, f32 t) {
    return {effectLerp(a.x, b.x, t), effectLerp(a.y, b.y, t), effectLerp(a.z, b.z, t),
            effectLerp(a.w, b.w, t)};
}

/// Rows 0-2 from the orientation rows, the position row from `pos`.
ZeMatrix drawFrameOf(const ZeVector3 (&rows)[3], const ZeVector3& pos) {
    // The rows carry 0 in the fourth column and the position carries 1, which keeps the matrix
    // affine.
    ZeMatrix m = ZeMatrix::identity();
    for (u32 r = 0; r < 3; ++r)
        m.setRow(r, rows[r], 0.0f);
    m.setRow(3, pos, 1.0f);
    return m;
}

// Only the orientation rows go through `m`. The caller's `pos` lands in the matrix as given, so it
// must already be in the target space.
ZeMatrix rowsTimes(const ZeVector3 (&rows)[3], const ZeMatrix& m, const ZeVector3& pos) {
    ZeVector3 turned[3];
    for (u32 r = 0; r < 3; ++r)
        turned[r] = transformVector(rows[r], m);
    return drawFrameOf(turned, pos);
}

void lerpRows(const ZeVector3 (&rows)[2][3], u32 state, f32 t, ZeVector3 (&out)[3]) {
    // Bit 0 of the state names the current slot and the other slot is the previous one, so t = 0
    // gives the previous rows and t = 1 the current ones.
    const u32 c = state & 1, v = c ^ 1;
    for (u32 r = 0; r < 3; ++r)
        out[r] = lerp(rows[v][r], rows[c][r], t);
}

// Converts to fixed point with eight fraction bits and cuts toward zero, so 1.5 becomes 384 and
// -0.001 becomes 0.
s32 fixed88(f32 v) { return s32(v * 256.0f); }

// Blends a scroll offset that wraps over a span of 2, from -1 to 1. An offset that is not animated
// stays at its previous value even if the current one differs.
f32 scroll(f32 prev, f32 cur, bool isAnimated, bool isNegative, f32 t) {
    if (!isAnimated || prev == cur)
        return prev;
    // A positive scroll whose value dropped has wrapped, so the target is moved up by 2 to keep
    // the motion going forward. From 0.9 to -0.9 at t = 0.75 the target is 1.1, the blend 1.05,
    // and the result -0.95.
    if (!isNegative && cur < prev) {
        const f32 v = effectLerp(prev, cur + 2.0f, t);
        return v > 1.0f ? v - 2.0f : v;
    }
    // The mirror case: a negative scroll that rose has wrapped below -1. From -0.9 to 0.9 at t =
    // 0.75 it blends toward -1.1, reaches -1.05 and comes back as 0.95.
    if (isNegative && cur > prev) {
        const f32 v = effectLerp(prev, cur - 2.0f, t);
        return v < -1.0f ? v + 2.0f : v;
    }
    return effectLerp(prev, cur, t);
}

}  // namespace

// Dispatch.

void vfrSetDrawRoutines(u32 code, VfrDraw plain, VfrDraw lerp) {
    // A code outside the table is ignored, which includes 27.
    if (code < kDrawCodeNum)
        sDraw[code] = {plain, lerp};
}

// This list must agree with what the registered routines expect: the dispatch skips a listed code
// when there is no scratch, and hands every other code a null pointer.
bool vfrDrawTakesScratch(u32 code) {
    switch (code) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 12:
    case 13:
    case 14:
    case 15:
    case 17:
    case 19:
    case 20:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        return true;
    default:
        return false;
    }
}

// Cheap flag tests come first, then a sphere around the generator's position is tested against six
// planes. `planes` must be null or point to at least six entries.
bool vfrGeneratorVisible(const G& g, u8 passMask, const ZePlane* planes) {
    if (!(g.mGenFlags & U::GenDrawable) || !(g.mDrawFlags & passMask & U::DrawPassMask) || !g.mpActiveHead)
        return false;
    const f32 radius = vfrRead<f32>(g.mCommon, 0xc8);
    // Written as a negated comparison so that a NaN radius also counts as unset. Without a
    // positive radius or without planes the generator is not culled.
    if (!(radius > 0.0f) || !planes)
        return true;
    const ZeVector3 p = g.getPos();
    for (u32 i = 0; i < 6; ++i) {
        const ZePlane& plane = planes[i];
        // The inner side of a plane is positive. With unit normals and a radius of 2, a distance
        // of -1.5 still touches the volume and is kept, while -2.5 is rejected.
        if (plane.nx * p.x + plane.ny * p.y + plane.nz * p.z + plane.dist < -radius)
            return false;
    }
    return true;
}

void uEffectVFR::draw(cTrans* context) {
    cEffectRenderer* renderer = cEffectRenderer::spInstance;
    if (isSleepMode() || isHost() || !renderer)
        return;
    const cEffectRenderer::View view = renderer->getView(context);
    // The slice is chosen by the view's job number. It stays null when the unit asks for no work
    // memory or the system does not exist.
    u8* scratch = mDrawWorkSize != 0 && sEffectVFR::spInstance
                      ? sEffectVFR::spInstance->getWorkSlice(view.mJobNo, mDrawWorkSize)
                      : nullptr;
    const bool isLerp = (mUnitState & UnitInterpolating) != 0;
    for (u32 i = 0; i < mGeneratorNum; ++i) {
        Generator& g = mpGenerator[i];
        if (!vfrGeneratorVisible(g, view.mPassMask, view.mpPlane))
            continue;
        const u32 code = g.mDrawType;
        // This has to come before the range check, which would otherwise drop code 27.
        if (code == 27) {
            if (isLerp)
                drawCustomLerp(context, g);
            else
                drawCustom(context, g);
            continue;
        }
        if (code >= kDrawCodeNum)
            continue;
        const bool takesScratch = vfrDrawTakesScratch(code);
        // The routines that build their vertices in the scratch draw nothing without it.
        if (takesScratch && !scratch)
            continue;
        if (VfrDraw routine = isLerp ? sDraw[code].mLerp : sDraw[code].mPlain)
            routine(*this, context, g, takesScratch ? scratch : nullptr);
    }
}

// Particle matrices and states.

ZeMatrix vfrParticleMatrixLerp(const P& p, const ZeVector3 (&rows)[2][3], f32 t) {
    // Each row is blended component by component and not normalised again here, so rows a quarter
    // turn apart have a length of about 0.71 at t = 0.5.
    ZeVector3 r[3];
    lerpRows(rows, p.mState, t, r);
    return drawFrameOf(r, lerp(vfrSlotPos(p, p.mState ^ 1), vfrSlotPos(p, p.mState), t));
}

ZeMatrix vfrParticleMatrixIn(const P& p, const ZeVector3 (&rows)[2][3], const ZeMatrix& m) {
    // Takes rows and position from the previous slot, which is what the blended version below
    // gives at t = 0.
    return rowsTimes(rows[(p.mState & 1) ^ 1], m, vfrSlotPos(p, p.mState ^ 1));
}

ZeMatrix vfrParticleMatrixInLerp(const P& p, const ZeVector3 (&rows)[2][3], const ZeMatrix& m, f32 t) {
    ZeVector3 r[3];
    // The blend happens before the turn by `m`, so `m` is applied once to the blended rows. The
    // blended position is not transformed.
    lerpRows(rows, p.mState, t, r);
    return rowsTimes(r, m, lerp(vfrSlotPos(p, p.mState ^ 1), vfrSlotPos(p, p.mState), t));
}

// The top four bits of `word` steer the scroll: 28 and 29 switch it on for U and V, 30 and 31 mark
// it as negative for U and V.
void vfrParticleUVScroll(u32 word, const f32 (&u)[2], const f32 (&v)[2], u32 state, f32 t, f32& outU,
                         f32& outV) {
    const u32 c = state & 1, p = c ^ 1;
    outU = scroll(u[p], u[c], (word >> 28) & 1, (word >> 30) & 1, t);
    outV = scroll(v[p], v[c], (word >> 29) & 1, (word >> 31) & 1, t);
}

// Copies the previous slot without blending, the same state the blended version yields at t = 0.
void vfrParticleStatePrev(const ZeVector4 (&vector)[2], const u32 (&colors)[2][2], const f32 (&value)[2],
                          u32 state, VfrDrawState& out) {
    const u32 p = (state & 1) ^ 1;
    out.mVector = vector[p];
    out.mColor[0] = colors[p][0];
    out.mColor[1] = colors[p][1];
    out.mValue = fixed88(value[p]);
}

void vfrParticleStateLerp(const ZeVector4 (&vector)[2], const u32 (&colors)[2][2], const f32 (&value)[2],
                          u32 state, f32 t, VfrDrawState& out) {
    const u32 c = state & 1, p = c ^ 1;
    out.mVector = mix(vector[p], vector[c], t);
    out.mColor[0] = effectLerpColor(colors[p][0], colors[c][0], t);
    out.mColor[1] = effectLerpColor(colors[p][1], colors[c][1], t);
    // The value is blended as a float and converted last, so no fraction is lost early: 1.0 to 2.0
    // at t = 0.25 gives 1.25, stored as 320.
    out.mValue = fixed88(effectLerp(value[p], value[c], t));
}

void vfrTrailStatePrev(const U::TrailParticle& p, VfrDrawState& out) {
    // A trail keeps no separate value. The x of its draw vector serves as one, so it goes out both
    // in the vector and as fixed point.
    const f32 value[2] = {p.mDraw[0].x, p.mDraw[1].x};
    vfrParticleStatePrev(p.mDraw, p.mColor, value, p.mState, out);
}

void vfrTrailStateLerp(const U::TrailParticle& p, f32 t, VfrDrawState& out) {
    const f32 value[2] = {p.mDraw[0].x, p.mDraw[1].x};
    vfrParticleStateLerp(p.mDraw, p.mColor, value, p.mState, t, out);
}

// Texture pattern animation.

bool vfrPatternStep(U::PatternRecord& r) {
    // The result is false only when an animation without wrap runs off its end and the kill flag
    // is set. A pattern that is not animated never ends.
    if (!(r.mFlags & VfrPatternAnimated))
        return true;
    const f32 count = f32(r.mCellNum);
    const bool isWrap = (r.mFlags & VfrPatternWrap) != 0, isKill = (r.mFlags & VfrPatternKills) != 0;
    if (r.mFlags & VfrPatternBackwards) {
        r.mPosition -= r.mSpeed;
        if (r.mPosition >= 0.0f)
            return true;
        if (isWrap) {
            // One cell count is added once, so the speed must stay below the count for the
            // position to land in range. With 8 cells, 0.25 less 0.5 is -0.25 and becomes 7.75.
            r.mPosition += count;
            return true;
        }
        r.mPosition = 0.0f;
        return !isKill;
    }
    r.mPosition += r.mSpeed;
    if (r.mPosition < count)
        return true;
    if (isWrap) {
        r.mPosition -= count;
        return true;
    }
    // Holds the position inside the last cell: with last cell 7 it becomes 7.9, which still
    // truncates to 7. Later steps run over the end again and are put back here.
    r.mPosition = f32(r.mLastCell) + 0.9f;
    return !isKill;
}

// Places the position directly, with the same wrap, hold and kill rules as the step. Both ends are
// checked whatever the direction, and the animated flag is not consulted.
bool vfrPatternSet(U::PatternRecord& r, f32 value) {
    const f32 count = f32(r.mCellNum);
    r.mPosition = value;
    if (r.mFlags & VfrPatternWrap) {
        // Wraps by a single cell count, so a value more than one count outside the range stays
        // outside it.
        if (value < 0.0f)
            r.mPosition = value + count;
        else if (value >= count)
            r.mPosition = value - count;
        return true;
    }
    const bool isKill = (r.mFlags & VfrPatternKills) != 0;
    if (value >= count) {
        r.mPosition = f32(r.mLastCell) + 0.9f;
        return !isKill;
    }
    if (value < 0.0f) {
        r.mPosition = 0.0f;
        return !isKill;
    }
    return true;
}

// Picks the cell to show between two positions. An unchanged or unanimated position is truncated,
// while a blended one is rounded to the nearest cell.
u32 effectPatternIndex(const U::PatternRecord& r, f32 previous, f32 current, f32 t) {
    if (!(r.mFlags & VfrPatternAnimated) || previous == current)
        return u32(std::max(0.0f, previous));
    const f32 count = f32(r.mCellNum);
    f32 d = 0.0f;
    if (r.mFlags & VfrPatternPlain) {
        d = effectLerp(previous, current, t);
    } else if (!(r.mFlags & VfrPatternBackwards)) {
        // A forward position that dropped has wrapped. With 8 cells, 7.5 to 0.5 at t = 0.75 blends
        // toward 8.5, reaches 8.25 and is brought back to 0.25.
        d = effectLerp(previous, current < previous ? current + count : current, t);
        if (d >= count)
            d -= count;
    } else {
        // Backwards, a rise means a wrap: 0.5 to 7.5 at t = 0.75 blends toward -0.5, reaches -0.25
        // and becomes 7.75.
        d = effectLerp(previous, current > previous ? current - count : current, t);
        if (d < 0.0f)
            d += count;
    }
    const u32 n = u32(std::max(0.0f, d));
    if (d - f32(n) < 0.5f)
        return n;
    // From half a cell on, the next cell is taken, so 2.6 shows cell 3. Past the last cell, a
    // wrapping pattern shows cell 0 and any other stays on the last.
    if (n < r.mLastCell)
        return n + 1;
    return (r.mFlags & VfrPatternWrap) ? 0 : r.mLastCell;
}

// Strip vertices.

void vfrPatternUV(const s16 (&cell)[4], u32 flags, EffectPrimVertex* vertices, u32 count, f32 uScale,
                  f32 vScale) {
    const f32 x = cell[0] * uScale, y = cell[1] * vScale, w = cell[2] * uScale, h = cell[3] * vScale;
    const bool isTurned = (flags & VfrPatternTurned) != 0;
    f32 from = isTurned ? x : y, to = isTurned ? x + w : y + h;
    // The mirror flag tested is the one for the axis the strip runs along; the other mirror flag
    // has no effect here.
    if (flags & (isTurned ? VfrPatternMirrorU : VfrPatternMirrorV))
        std::swap(from, to);
    for (u32 i = 0; i < count; ++i) {
        const f32 f = i == 0 ? 0.0f : i + 1 == count ? 1.0f : f32(i) / f32(count);
        const f32 along = effectLerp(from, to, f);
        vertices[i].mU = isTurned ? along : x;
        vertices[i].mV = isTurned ? y : along;
    }
}

bool vfrPatternRectUV(const s16 (&cell)[4], EffectPrimVertex (&corners)[4], u32 flags, f32 uScale,
                      f32 vScale) {
    f32 uA = cell[0] * uScale, uB = (cell[0] + cell[2]) * uScale;
    f32 vA = cell[1] * vScale, vB = (cell[1] + cell[3]) * vScale;
    // Mirroring swaps the edges before the corners are laid out, so it acts on the texture's own
    // axes even when the cell is turned.
    if (flags & VfrPatternMirrorU)
        std::swap(uA, uB);
    if (flags & VfrPatternMirrorV)
        std::swap(vA, vB);
    const f32 plain[4][2] = {{uA, vA}, {uB, vA}, {uA, vB}, {uB, vB}};
    // The same four corner pairs, shifted round by a quarter turn.
    const f32 turned[4][2] = {{uB, vA}, {uB, vB}, {uA, vA}, {uA, vB}};
    const auto& uv = (flags & VfrPatternTurned) ? turned : plain;
    for (u32 i = 0; i < 4; ++i) {
        corners[i].mU = uv[i][0];
        corners[i].mV = uv[i][1];
    }
    return true;
}

void vfrStripSegmentAlpha(const ZeVector3 (&ends)[4], const f32 (&fade)[2], u32 k,
                          EffectPrimVertex (&vertices)[4], f32 step) {
    // The segment must be filled first, since the loop below scales the alpha already held in the
    // vertex colours.
    vfrStripSegment(ends, k, vertices, step);
    const f32 t[2] = {f32(k) * step, f32(k + 1) * step};
    for (u32 i = 0; i < 4; ++i) {
        // Vertices 0 and 1 take the segment's start, 2 and 3 its end. With step 0.25, k = 1 and a
        // fade from 1 to 0, the factors are 0.75 and 0.5, so an alpha of 200 becomes 150 and 100.
        const f32 f = effectLerp(fade[0], fade[1], t[i >> 1]);
        const u32 alpha = u32(std::clamp(f32(vertices[i].mColor >> 24) * f, 0.0f, 255.0f));
        vertices[i].mColor = (vertices[i].mColor & 0x00FFFFFF) | alpha << 24;
    }
}

// The fade of a point `d` away. With bit 0x10 it is 0 outside the near start and far end, ramps up to the
// near end and down from the far start (bits 0x40 and 0x80 hide those ramps instead); with bit 0x20 it falls
// to 0 as the angle between `e` and `n` reaches the limit (radians).
f32 vfrDistanceFade(const ZeByteSpan& block, f32 d, const ZeVector3& e, const ZeVector3& n) {
    const u32 flags = vfrRead<u32>(block, 0);
    f32 f = 1.0f;
    if (flags & 0x10) {
        const f32 nearStart = vfrRead<f32>(block, 0x10), nearEnd = vfrRead<f32>(block, 0x14);
        const f32 farStart = vfrRead<f32>(block, 0x18), farEnd = vfrRead<f32>(block, 0x1c);
        // With both limits excluded here, a distance that reaches either ramp lies strictly
        // between its ends, so the divisors below cannot be zero.
        if (d <= nearStart || d >= farEnd)
            return 0.0f;
        if (d < nearEnd) {
            if (flags & 0x40)
                return 0.0f;
            // With a near band from 10 to 20, a distance of 15 gives 0.5. This band is tested
            // first, so it wins where the two bands overlap.
            f = (d - nearStart) / (nearEnd - nearStart);
        } else if (d > farStart) {
            if (flags & 0x80)
                return 0.0f;
            f = 1.0f - (d - farStart) / (farEnd - farStart);
        }
    }
    if (flags & 0x20) {
        const f32 limit = vfrRead<f32>(block, 0x20);
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
        // return NaN.
        const f32 a = std::acos(std::clamp(dot(e, n), -1.0f, 1.0f));
        // The negated test also rejects a zero or NaN limit before the division. An angle of 0.25
        // with a limit of 1 scales the distance fade by 0.75.
        if (!(a < limit))
            return 0.0f;
        f *= 1.0f - a / limit;
    }
    return f;
}
#endif
