#pragma once
// Shared pieces of the collision queries and the contact pass: boxes and the triangle geometry every
// per-triangle test starts from.
#include "sCollision.h"

/// The walks of the stage lists made so far by every collision system: one for each segment, sphere,
/// sweep and capsule query that reaches them.
u32 colQueryNum();

inline ZeAabb colWiden(const ZeAabb& box, f32 margin) {
    const ZeVector3 m(margin, margin, margin);
    return ZeAabb(box.min - m, box.max + m);
}

/// Closed test: touching boxes overlap.
inline bool colOverlaps(const ZeAabb& a, const ZeAabb& b) {
    for (u32 i = 0; i < 3; ++i) {
        if (a.min[i] > b.max[i] || b.min[i] > a.max[i])
            return false;
    }
    return true;
}

/// Whether `inner` lies inside `outer`, touching counting; false for bounds that are not numbers.
inline bool colContains(const ZeAabb& outer, const ZeAabb& inner) {
    for (u32 i = 0; i < 3; ++i) {
        if (!(outer.min[i] <= inner.min[i] && inner.max[i] <= outer.max[i]))
            return false;
    }
    return true;
}

inline ZeAabb colBounds(const ZeVector3& a, const ZeVector3& b) {
    return ZeAabb(minimum(a, b), maximum(a, b));
}

/// A query from `initQuery` that hands each triangle, and each part where `part` is given, to the
/// callbacks with the work `user`, over the attributes of `attrMask`.
inline sCollision::Query colQuery(sCollision::TriangleCallback triangle, void* user, u32 attrMask,
                                  sCollision::PartCallback part = nullptr) {
    sCollision::Query query;
    sCollision::initQuery(query);
    query.mpTriangleCallback = triangle;
    query.mpPartCallback = part;
    query.mpUser = user;
    query.mAttrMask = attrMask;
    return query;
}

/// A triangle's corners as stored, its normal (B − A) × (C − B), normalised unless too short, and its
/// plane distance.
struct ColTriangle {
    explicit ColTriangle(const sCollision::HitInfo& info) {
        for (u32 i = 0; i < 3; ++i) {
            const rCollision::Vertex& v = info.mpVertex[info.mpTriangle->mVertex[i]];
            corner[i] = ZeVector3(v.x, v.y, v.z);
        }
        n = normalize(cross(corner[1] - corner[0], corner[2] - corner[1]));
        d = -dot(n, corner[0]);
    }
    /// n · (E × (P − K)) for edge `e` (first corner K, edge vector E): 0 on the edge, growing inside.
    f32 edgeValue(u32 e, const ZeVector3& p) const {
        const ZeVector3& k = corner[e];
        return dot(n, cross(corner[(e + 1) % 3] - k, p - k));
    }
    bool isInside(const ZeVector3& p, f32 tolerance) const {
        return edgeValue(0, p) >= -tolerance && edgeValue(1, p) >= -tolerance &&
               edgeValue(2, p) >= -tolerance;
    }
    ZeTriangle shape() const { return ZeTriangle(corner[0], corner[1], corner[2]); }

    ZeVector3 corner[3];
    ZeVector3 n;
    f32 d = 0;
};
