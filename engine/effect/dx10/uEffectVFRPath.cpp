// The point tables of the variable-frame-rate path particles: a rope simulated between its pins, a bow laid
// from the particle to its target, and a bow with a random offset per inner point.
#include "uEffectVFR.h"

#if ZE_DX10
#include "ZeAngle.h"
#include "ZeCubic.h"
#include "sEffectVFR.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using U = uEffectVFR;

constexpr f32 kSmallest = 1e-8f;

template <class T>
T at(const u8* x, u32 offset) {
    T v;
    std::memcpy(&v, x + offset, sizeof(T));
    return v;
}

ZeVector3 vecAt(const u8* x, u32 offset) {
    ZeVector3 v;
    std::memcpy(&v.x, x + offset, 12);
    return v;
}

/// A two-state value of the block lerped by `t` from the previous slot to slot `s`.
ZeVector3 lerpVec(const u8* x, u32 offset, u32 s, f32 t) {
    const ZeVector3 a = vecAt(x, offset + 16 * (s ^ 1)), b = vecAt(x, offset + 16 * s);
    return a + (b - a) * t;
}

f32 lerpF(const u8* x, u32 offset, u32 s, f32 t) {
    const f32 a = at<f32>(x, offset + 4 * (s ^ 1)), b = at<f32>(x, offset + 4 * s);
    return a + (b - a) * t;
}

ZeVector3* points(U::PathRecord& r) { return reinterpret_cast<ZeVector3*>(r.mpPoints); }

/// The velocities (rope) or offsets (jagged bow) after the points.
ZeVector3* second(U::PathRecord& r) { return points(r) + r.mPointNum; }

/// The rope's pins: 0x80 clear only the start, 0x80 with 0x40 both, 0x80 alone only the end.
enum class Pin { Start, End, Both };

Pin pinOf(const u8* x) {
    const u16 flags = at<u16>(x, 80);
    return !(flags & 0x80) ? Pin::Start : (flags & 0x40) ? Pin::Both : Pin::End;
}

/// Point `i` pulled by `force` towards its neighbour `j` at rest length `h`; `wind` grows with `segments`.
void stepPoint(ZeVector3* p, ZeVector3* v, u32 i, u32 j, const ZeVector3& force, f32 h, f32 k,
               const ZeVector3* wind, f32 spacing, u32 segments) {
    v[i] += force;
    ZeVector3 d = p[j] - p[i];
    f32 w = length(d);
    if (w > h)
        v[i] += d * ((w - h) / w * k);
    p[i] += v[i];
    if (wind)
        p[i] += *wind * (spacing * f32(segments));
    d = p[j] - p[i];
    w = length(d);
    if (w > kSmallest) {
        const ZeVector3 c = d * ((w - h) / w);
        p[i] += c;
        v[i] += c * k;
    }
}

// One step of a rope path between `h` and `a`: damps every point's velocity, then pulls each free point,
// under the force, toward its neighbour on the pinned side at the rest length, sweeping out from the pinned
// end (both pinned: a sweep from the end, then one from the start).
void stepRope(U::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t, f32 rate,
              const ZeVector3* wind) {
    const u32 n = r.mPointNum;
    if (n < 2 || !r.mpPoints)
        return;
    ZeVector3* p = points(r);
    ZeVector3* v = second(r);
    const f32 rest = lerpF(x, 64, s, t) / f32(n - 1);
    const f32 f = at<f32>(x, 84) * rate, damping = at<f32>(x, 88), k = at<f32>(x, 92);
    const f32 spacing = at<f32>(x, 148);
    for (u32 i = 0; i < n; ++i)
        v[i] *= damping;
    const ZeVector3 f0 = lerpVec(x, 0, s, t) * f, f1 = lerpVec(x, 32, s, t) * f;
    switch (pinOf(x)) {
    case Pin::Start:
        p[0] = h;
        for (u32 i = 1; i < n; ++i)
            stepPoint(p, v, i, i - 1, f0, rest, k, wind, spacing, i);
        break;
    case Pin::End:
        p[n - 1] = a;
        for (u32 i = n - 1; i-- > 0;)
            stepPoint(p, v, i, i + 1, f1, rest, k, wind, spacing, n - 1 - i);
        break;
    case Pin::Both:
        p[0] = h;
        p[n - 1] = a;
        for (u32 i = n - 2; i >= 1 && n > 2; --i)
            stepPoint(p, v, i, i + 1, f1, rest, k, wind, spacing, n - 1 - i);
        for (u32 i = 1; i + 1 < n; ++i)
            stepPoint(p, v, i, i - 1, f0, rest, k, wind, spacing, i);
        break;
    }
}

void resetRope(U::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t,
               const ZeVector3* wind) {
    vfrLayRope(r, x, h, a, s, t);
    for (u32 i = at<u16>(x, 82); i > 0; --i)
        stepRope(r, x, h, a, s, t, 1.0f, wind);
}

/// The engine sine of pi u from the 4096-entry table, the index rounded by the float offset.
f32 sinPi(f32 u) {
    const f32 rounded = u * 2048.0f + 12582912.0f;
    u32 bits = 0;
    std::memcpy(&bits, &rounded, 4);
    return gZeSinTable[bits & kZeAngleMask];
}

}  // namespace

void vfrLayRope(U::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t) {
    const u32 n = r.mPointNum;
    if (n == 0 || !r.mpPoints)
        return;
    ZeVector3* p = points(r);
    ZeVector3* v = second(r);
    const f32 scale = at<f32>(x, 84);
    const ZeVector3 f0 = lerpVec(x, 0, s, t) * scale, f1 = lerpVec(x, 32, s, t) * scale;
    const f32 l = lerpF(x, 64, s, t);
    const Pin pin = pinOf(x);
    ZeVector3 inner0 = f0, inner1 = f0;
    switch (pin) {
    case Pin::Start:
        p[0] = h;
        p[n - 1] = h + vfrUnitOrSelf(f0) * l;
        v[0] = {};
        v[n - 1] = f0;
        break;
    case Pin::End:
        p[n - 1] = a;
        p[0] = a + vfrUnitOrSelf(f1) * l;
        v[n - 1] = {};
        v[0] = f1;
        inner0 = inner1 = f1;
        break;
    case Pin::Both:
        p[0] = h;
        p[n - 1] = a;
        v[0] = v[n - 1] = {};
        inner1 = f1;
        break;
    }
    for (u32 i = 1; i + 1 < n; ++i) {
        const f32 u = f32(i) / f32(n - 1);
        p[i] = p[0] * (1.0f - u) + p[n - 1] * u;
        v[i] = inner0 * (1.0f - u) + inner1 * u;
    }
}

void vfrResetRope(U::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t) {
    resetRope(r, x, h, a, s, t, nullptr);
}

void vfrResetRopeWind(U::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t,
                      const ZeVector3& wind) {
    resetRope(r, x, h, a, s, t, &wind);
}

void vfrStepRope(U::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t, f32 rate) {
    stepRope(r, x, h, a, s, t, rate, nullptr);
}

void vfrStepRopeWind(U::PathRecord& r, u8* x, const ZeVector3& h, const ZeVector3& a, u32 s, f32 t, f32 rate,
                     const ZeVector3& wind) {
    stepRope(r, x, h, a, s, t, rate, &wind);
}

// Lays a path's points from `h` to `e`, bowed sideways by the bow vector times the bend `d` (times the
// path's length when the mode block asks): a sine arch, or two Hermite halves meeting at the bowed middle.
void vfrShapeBow(u32 s, const ZeVector3& e, const ZeVector3& h, f32 t, U::PathRecord& r,
                 const ZeByteSpan& modeBlock, u8* x) {
    const u32 count = r.mPointNum;
    if (count == 0 || !r.mpPoints)
        return;
    ZeVector3* p = points(r);
    const u32 n = count - 1;
    const ZeVector3 bow = lerpVec(x, 0, s, t);
    f32 d = at<f32>(x, 56);
    if (vfrRead<u32>(modeBlock, 48) & (1u << 16))
        d *= length(e - h);
    if (at<u32>(x, 60) & 15) {
        for (u32 i = 1; i < n; ++i) {
            const f32 u = f32(i) / f32(n);
            p[i] = h * (1.0f - u) + e * u + bow * (sinPi(u) * d);
        }
    } else {
        const ZeVector3 m = (h + e) * 0.5f + bow * d;
        const ZeVector3 c = (e - h) * 0.5f, t0 = m - h, t1 = e - m;
        for (u32 j = 1; j < n; ++j) {
            const f32 u = f32(j) / f32(n);
            const bool first = u < 0.5f;
            const f32 v = first ? 2.0f * u : (u - 0.5f) * 2.0f;
            const f32 v2 = v * v, v3 = v2 * v;
            const f32 h00 = 2.0f * v3 - 3.0f * v2 + 1.0f, h10 = v3 - 2.0f * v2 + v,
                      h01 = 3.0f * v2 - 2.0f * v3, h11 = v3 - v2;
            p[j] = first ? h * h00 + t0 * h10 + m * h01 + c * h11 : m * h00 + c * h10 + e * h01 + t1 * h11;
        }
    }
    p[0] = h;
    p[n] = e;
}

// Lays out the bow from `h` to `e`, then moves each inner point by its kept offset; the two ends stay.
// When bit 0 of the work's flags asks, the offsets are rolled once: random in each axis times the amplitude,
// eased toward the ends with mode bit 24 and, with mode bit 25, their z held to the mean segment length and
// turned to lie along the bow.
void vfrShapeJaggedBow(U::PathRecord& r, const ZeByteSpan& modeBlock, u8* x, const ZeVector3& h,
                       const ZeVector3& e, u32 s, f32 t) {
    vfrShapeBow(s, e, h, t, r, modeBlock, x);
    const u32 n = r.mPointNum;
    if (n == 0 || !r.mpPoints)
        return;
    ZeVector3* p = points(r);
    ZeVector3* o = second(r);
    const u32 word = vfrRead<u32>(modeBlock, 48);
    u16 flags = at<u16>(x, 62);
    if (flags & 1) {
        const sEffectVFR* system = sEffectVFR::spInstance;
        const f32* table = system ? system->getRandomRateTable() : nullptr;
        u32 counter = at<u32>(x, 84);
        for (u32 i = 1; i + 1 < n; ++i) {
            for (u32 c = 0; c < 3; ++c)
                o[i][c] = (table ? table[++counter & 0xFFF] : 0.5f) - 0.5f;
        }
        std::memcpy(x + 84, &counter, 4);
        const f32 amplitude = at<f32>(x, 80);
        f32 az = amplitude;
        if (word & (1u << 25)) {
            f32 g = 0.0f;
            for (u32 i = 0; i + 1 < n; ++i)
                g += length(p[i + 1] - p[i]);
            if (n > 1)
                az = std::min(az, g / f32(n - 1));
        }
        const ZeEaseCurve curve{vfrRead<f32>(modeBlock, 112), vfrRead<f32>(modeBlock, 116)};
        const f32 c = f32(n - 1) * 0.5f;
        for (u32 i = 1; i + 1 < n; ++i) {
            f32 ease = 1.0f;
            if (word & (1u << 24)) {
                const f32 fi = f32(i);
                ease = evalEaseCurve(curve, fi < c ? fi / c : 1.0f - (fi - c) / c);
            }
            o[i] = {o[i].x * amplitude * ease, o[i].y * amplitude * ease, o[i].z * az * ease};
        }
        if (word & (1u << 25)) {
            const ZeVector3 dir = vfrUnitOrSelf(p[n - 1] - p[0]);
            ZeQuaternion q;
            if (dir.z < -0.999f) {
                q = {0.0f, 1.0f, 0.0f, 0.0f};
            } else {
                const f32 w = std::sqrt((dir.z + 1.0f) * 2.0f);
                q = {-dir.y / w, dir.x / w, 0.0f, w * 0.5f};
            }
            const ZeMatrix turn = quatToMatrix(q);
            for (u32 i = 1; i + 1 < n; ++i)
                o[i] = transformVector(o[i], turn);
        }
        flags &= ~u16(1);
        std::memcpy(x + 62, &flags, 2);
    }
    for (u32 i = 1; i + 1 < n; ++i)
        p[i] += o[i];
}
#endif
