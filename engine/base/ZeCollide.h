#pragma once
// Pairwise shape tests on the value records: closest points, overlaps with contacts, ray and line casts.
// "A contact for X" describes shape X: a point on X's surface and the normal from X toward the other
// shape. Every contact and out-parameter pointer may be null; tests then only compute their result.
#include "ZeShapes.h"

struct ZeContact {
    ZeVector3 point;
    ZeVector3 normal;        // unit, from this shape toward the other shape (or the query point)
    f32 dist = kZeFloatMax;  // signed separation: > 0 gap, < 0 penetration; kZeFloatMax = none found yet
    f32 param = 0;           // along the query's ray, line or segment, where a test reports one
    u8 flags = 0;            // the caller's; tests leave it alone
};

/// True when `p` is inside the box (the surface counts as inside); dist < 0 inside.
bool closestPointOnAabb(const ZeAabb& box, const ZeVector3& p, ZeContact* boxContact);
bool closestPointOnObb(const ZeObb& box, const ZeVector3& p, ZeContact* boxContact);

/// True when (rA + rB)^2 > the squared centre distance (touching spheres do not collide).
bool testSphereSphere(const ZeSphere& a, const ZeSphere& b, ZeContact* contactB, ZeContact* contactA);
// The following are true when the separation is < 0.
bool testSphereAabb(const ZeAabb& box, const ZeSphere& sphere, ZeContact* sphereContact,
                    ZeContact* boxContact);
bool testSphereObb(const ZeSphere& sphere, const ZeObb& box, ZeContact* sphereContact, ZeContact* boxContact);
bool testCapsuleSphere(ZeContact* sphereContact, const ZeCapsule& capsule, const ZeSphere& sphere,
                       ZeContact* capsuleContact);
bool testCapsuleCapsule(const ZeCapsule& a, const ZeCapsule& b, ZeContact* contactA);
bool testCapsuleAabb(const ZeCapsule& capsule, ZeContact* capsuleContact, const ZeAabb& box,
                     ZeContact* boxContact);
bool testCapsuleObb(const ZeCapsule& capsule, ZeContact* capsuleContact, const ZeObb& box,
                    ZeContact* boxContact);

/// True when the line passes through the box; `t` is the line parameter of the closest approach.
bool distanceLineAabb(const ZeAabb& box, const ZeLine& line, ZeContact* boxContact, f32* t);
/// True when the segment penetrates the box (contact dist < 0).
bool distanceSegmentAabb(const ZeAabb& box, const ZeLineSegment& segment, ZeContact* boxContact, f32* t);
bool distanceSegmentObb(const ZeObb& box, const ZeLineSegment& segment, ZeContact* boxContact, f32* t);

/// True when the half-line from the origin along the direction meets the box.
bool overlapRayAabb(const ZeAabb& box, const ZeRay& ray);
bool overlapCapsuleSphere(const ZeCapsule& capsule, const ZeSphere& sphere);
/// Touching capsules overlap.
bool overlapCapsuleCapsule(const ZeCapsule& a, const ZeCapsule& b);
bool overlapSphereSegment(const ZeSphere& sphere, const ZeLineSegment& segment);

#if ZE_DX10
/// Spheres moving by `motionA` and `motionB` over the time 0..1; `time` = the first touch.
bool sweepSphereSphere(const ZeSphere& a, const ZeVector3& motionA, const ZeVector3& motionB,
                       ZeContact* contact, const ZeSphere& b, f32* time);
#endif

// Ray casts: `t` is the ray parameter of the hit (t = 1 at origin + dir), not bounded above.
bool intersectRaySphere(const ZeRay& ray, const ZeSphere& sphere, f32* t, ZeContact* contact);
bool intersectRayCapsule(const ZeRay& ray, const ZeCapsule& capsule, f32* t, ZeContact* contact);
bool intersectRayAabb(const ZeRay& ray, const ZeAabb& box, f32* t, ZeContact* contact);
bool intersectRayOBB(const ZeRay& ray, const ZeObb& box, f32* t, ZeContact* contact);
/// A line in the plane hits with t = 0; a parallel line off the plane misses (contact dist = its offset).
bool intersectLinePlane(const ZeLine& line, const ZePlane& plane, f32* t, ZeContact* contact);

/// True when `p` projects inside the triangle and lies within 1e-4 of its plane.
bool closestPointOnTriangle(const ZeTriangle& triangle, const ZeVector3& p, ZeContact* triangleContact);
bool intersectLineTriangle(const ZeTriangle& triangle, const ZeLine& line, ZeContact* triangleContact,
                           f32* t);
bool intersectSegmentTriangle(const ZeTriangle& triangle, const ZeLineSegment& segment,
                              ZeContact* triangleContact, f32* t);
