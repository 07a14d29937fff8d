#pragma once
// Geometric value records (line, segment, ray, plane, sphere, capsule, boxes, ...) and their builders.
#include "ZeMatrix.h"

#include <algorithm>

struct ZeLine {
    ZeLine() = default;
    /// Copies x, y, z of each vector; the fourth floats stay as they are.
    ZeLine(const ZeVector3& p, const ZeVector3& d) : point(p.x, p.y, p.z), dir(d.x, d.y, d.z) {}
    ZeVector3 point;
    ZeVector3 dir;
};

struct ZeLineSegment {
    ZeLineSegment() = default;
    ZeLineSegment(const ZeVector3& a, const ZeVector3& b) : p0(a.x, a.y, a.z), p1(b.x, b.y, b.z) {}
    ZeVector3 p0;
    ZeVector3 p1;
};

struct ZeRay {
    ZeRay() = default;
    ZeRay(const ZeVector3& o, const ZeVector3& d) : origin(o.x, o.y, o.z), dir(d.x, d.y, d.z) {}
    ZeVector3 origin;
    ZeVector3 dir;  // t = 1 at origin + dir
};

/// Points on the plane satisfy dot(n, p) + dist = 0.
struct alignas(16) ZePlane {
    ZeVector3 normal() const { return {nx, ny, nz}; }
    /// dot(n, p) + dist: positive on the side the normal points to.
    f32 distance(const ZeVector3& p) const { return dot(normal(), p) + dist; }
    /// Normal = (p1 - p0) x (p2 - p0), normalised unless shorter than epsilon; zero for collinear points.
    void setFromPoints(const ZeVector3& p0, const ZeVector3& p1, const ZeVector3& p2);
    /// The normal `n`, taken as given, and the distance `d`.
    void set(const ZeVector3& n, f32 d) {
        nx = n.x;
        ny = n.y;
        nz = n.z;
        dist = d;
    }

    f32 nx = 0, ny = 0, nz = 0;
    f32 dist = 0;
};

struct alignas(16) ZeSphere {
    ZeVector3 center() const { return {x, y, z}; }
    f32 x = 0, y = 0, z = 0;
    f32 r = 0;
};

struct alignas(16) ZeCapsule {
    ZeCapsule() = default;
    ZeCapsule(const ZeVector3& a, const ZeVector3& b, f32 radius) : p0(a), p1(b), r(radius) {}
    ZeVector3 p0;
    ZeVector3 p1;
    f32 r = 0;
};

struct ZeAabb {
    ZeAabb() = default;
    ZeAabb(const ZeVector3& lo, const ZeVector3& hi) : min(lo.x, lo.y, lo.z), max(hi.x, hi.y, hi.z) {}
    ZeVector3 min;
    ZeVector3 max;
};

/// Orientation rows and the centre (row 3) in `matrix`; `extent` holds the half extents.
struct ZeObb {
    ZeObb() = default;
    ZeObb(const ZeVector3& halfExtents, const ZeMatrix& m) : matrix(m), extent(halfExtents) {}
    ZeMatrix matrix;
    ZeVector3 extent;
};

struct alignas(16) ZeCylinder {
    f32 x0 = 0, y0 = 0, z0 = 0;
    f32 r = 0;
    f32 x1 = 0, y1 = 0, z1 = 0;
    f32 pad = 0;
};

struct ZeTriangle {
    ZeTriangle() = default;
    ZeTriangle(const ZeVector3& a, const ZeVector3& b, const ZeVector3& c)
        : p0(a.x, a.y, a.z), p1(b.x, b.y, b.z), p2(c.x, c.y, c.z) {}
    ZeVector3 p0;
    ZeVector3 p1;
    ZeVector3 p2;
};

/// Radius r0 at the first end and r1 at the second.
struct alignas(16) ZeCone {
    f32 x0 = 0, y0 = 0, z0 = 0;
    f32 r0 = 0;
    f32 x1 = 0, y1 = 0, z1 = 0;
    f32 r1 = 0;
};

struct alignas(16) ZeTorus {
    f32 x = 0, y = 0, z = 0;
    f32 r = 0;
    f32 ax = 0, ay = 0, az = 0;
    f32 cr = 0;
};

struct ZeEllipsoid {
    ZeVector3 center;
    ZeVector3 radius;
};

struct ZeRange {
    s32 s = 0, r = 0;
};
struct ZeRangeF {
    f32 s = 0, r = 0;
};
/// `s` in the low half and `r` in the high half of one 32-bit word.
struct ZeRangeU16 {
    u16 s = 0, r = 0;
};

static_assert(sizeof(ZeLine) == 32 && sizeof(ZeLineSegment) == 32 && sizeof(ZeRay) == 32);
static_assert(sizeof(ZePlane) == 16 && sizeof(ZeSphere) == 16 && sizeof(ZeCapsule) == 48);
static_assert(sizeof(ZeAabb) == 32 && sizeof(ZeObb) == 80 && sizeof(ZeCylinder) == 32);
static_assert(sizeof(ZeTriangle) == 48 && sizeof(ZeCone) == 32 && sizeof(ZeTorus) == 32);
static_assert(sizeof(ZeEllipsoid) == 32 && sizeof(ZeRange) == 8 && sizeof(ZeRangeF) == 8);
static_assert(sizeof(ZeRangeU16) == 4);

inline ZeSphere sphereAt(const ZeVector3& center, f32 r) {
    ZeSphere s;
    s.x = center.x;
    s.y = center.y;
    s.z = center.z;
    s.r = r;
    return s;
}
/// Normal normalised unless shorter than epsilon; dist = -dot(normal, point).
ZePlane makePlane(const ZeVector3& normal, const ZeVector3& point);
/// First end at the base centre with r0 = |tip - base| * tan(angle / 2), second end at the tip with r1 = 0.
/// `angle` is the full opening angle in radians.
ZeCone makeConeFromAngle(const ZeVector3& tip, const ZeVector3& base, f32 angle);

/// The reach tests of a region known by its bounding sphere `bound`: true when the sphere `s` overlaps it
/// (touching does not count).
inline bool boundOverlapsSphere(const ZeSphere& bound, const ZeSphere& s) {
    const f32 reach = s.r + bound.r;
    return reach * reach > lengthSq(s.center() - bound.center());
}
/// True when the box holds a point within `bound` (touching counts).
inline bool boundOverlapsBox(const ZeSphere& bound, const ZeAabb& box) {
    const ZeVector3 c = bound.center();
    const ZeVector3 q(std::clamp(c.x, box.min.x, box.max.x), std::clamp(c.y, box.min.y, box.max.y),
                      std::clamp(c.z, box.min.z, box.max.z));
    return bound.r * bound.r >= lengthSq(c - q);
}
