#include "ZeDistance.h"

namespace {

constexpr f32 kDegenerate = 1e-4f;   // squared length at or below which a direction has none
constexpr f32 kProjection = 0.001f;  // squared length below which a projection parameter is 0

f32 clamp01(f32 v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

void store(f32* out, f32 value) {
    if (out)
        *out = value;
}

f32 projectOnLine(const ZeVector3& p, const ZeVector3& origin, const ZeVector3& dir) {
    const f32 lenSq = lengthSq(dir);
    return lenSq < kProjection ? 0.0f : dot(p - origin, dir) / lenSq;
}

}  // namespace

f32 distanceSqPointLine(const ZeVector3& p, f32* t, const ZeLine& line) {
    const f32 s = projectOnLine(p, line.point, line.dir);
    store(t, s);
    return lengthSq(line.point + line.dir * s - p);
}

f32 distanceSqPointSegment(const ZeLineSegment& segment, const ZeVector3& p, f32* t) {
    const ZeVector3 d = segment.p1 - segment.p0;
    const f32 s = clamp01(projectOnLine(p, segment.p0, d));
    store(t, s);
    return lengthSq(segment.p0 + d * s - p);
}

f32 distanceSqLineLine(const ZeLine& a, const ZeLine& b, f32* ta, f32* tb) {
    const ZeVector3 d1 = a.dir, d2 = b.dir, r = a.point - b.point;
    const f32 aa = dot(d1, d1), e = dot(d2, d2);
    f32 s = 0.0f, t = 0.0f;
    if (aa <= kDegenerate && e <= kDegenerate) {
        // both parameters 0
    } else if (aa <= kDegenerate) {
        t = projectOnLine(a.point, b.point, d2);
    } else if (e <= kDegenerate) {
        s = projectOnLine(b.point, a.point, d1);
    } else {
        const f32 bb = dot(d1, d2), c = dot(d1, r), f = dot(d2, r);
        const f32 denom = aa * e - bb * bb;
        s = denom != 0.0f ? (bb * f - c * e) / denom : 0.0f;
        t = (bb * s + f) / e;
    }
    store(ta, s);
    store(tb, t);
    return lengthSq(a.point + d1 * s - (b.point + d2 * t));
}

f32 distanceSqSegmentLine(const ZeLineSegment& segment, const ZeLine& line, f32* tSegment, f32* tLine) {
    const ZeVector3 d1 = segment.p1 - segment.p0;
    f32 s = 0.0f;
    distanceSqLineLine(ZeLine(segment.p0, d1), line, &s, nullptr);
    s = lengthSq(d1) <= kDegenerate ? 0.0f : clamp01(s);
    const ZeVector3 point = segment.p0 + d1 * s;
    const f32 t = lengthSq(line.dir) <= kDegenerate ? 0.0f : projectOnLine(point, line.point, line.dir);
    store(tSegment, s);
    store(tLine, t);
    return lengthSq(point - (line.point + line.dir * t));
}

f32 distanceSqSegmentSegment(const ZeLineSegment& a, const ZeLineSegment& b, f32* tb, f32* ta) {
    const ZeVector3 d1 = a.p1 - a.p0, d2 = b.p1 - b.p0, r = a.p0 - b.p0;
    const f32 aa = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    f32 s = 0.0f, t = 0.0f;
    if (aa <= kDegenerate && e <= kDegenerate) {
        // both parameters 0
    } else if (aa <= kDegenerate) {
        t = clamp01(f / e);
    } else {
        const f32 c = dot(d1, r);
        if (e <= kDegenerate) {
            s = clamp01(-c / aa);
        } else {
            const f32 bb = dot(d1, d2);
            const f32 denom = aa * e - bb * bb;
            s = denom != 0.0f ? clamp01((bb * f - c * e) / denom) : 0.0f;
            t = (bb * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = clamp01(-c / aa);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = clamp01((bb - c) / aa);
            }
        }
    }
    store(tb, t);
    store(ta, s);
    return lengthSq(a.p0 + d1 * s - (b.p0 + d2 * t));
}
