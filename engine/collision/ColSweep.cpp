/*
 * Finds when a moving sphere or point first touches a triangle or a capsule. The triangle test
 * tries the face first and then treats each edge as a capsule of the sphere's radius, which
 * reduces the sphere to its centre point; the capsule test in turn falls back to a sphere at
 * either end of the axis. Times are fractions of the motion vector, and the outputs are written
 * only when a contact is found.
 */
#include "ColSweep.h"

#include "ZeCollide.h"
#include "ZeDistance.h"

namespace {

constexpr f32 kShortSq = 0.00001f;  // squared lengths below this do not move or have no axis

/// Contact of the path's ray with the sphere of `radius` around `centre`.
bool sweepPointSphere(const ZeLineSegment& path, const ZeVector3& centre, f32 radius, f32& time,
                      ZeVector3& normal) {
    // The ray does not stop at the path's end, so callers that need a contact within the motion
    // check the time against 1 themselves.
    ZeContact contact;
    f32 t = 0.0f;
    if (!intersectRaySphere(ZeRay(path.p0, path.p1 - path.p0), sphereAt(centre, radius), &t, &contact))
        return false;
    time = t;
    normal = contact.normal;
    return true;
}

}  // namespace

bool sweepPointCapsule(const ZeLineSegment& path, const ZeCapsule& capsule, f32& time, ZeVector3& normal) {
    const ZeVector3 d = path.p1 - path.p0;
    if (lengthSq(d) < kShortSq)
        return false;
    const ZeVector3 axis = capsule.p1 - capsule.p0;
    const f32 axisSq = lengthSq(axis);
    if (axisSq < kShortSq)
        return sweepPointSphere(path, capsule.p0, capsule.r, time, normal);
    const ZeVector3 across = cross(d, axis);
    // For a path nearly parallel to the axis the closest point of the two lines is ill-defined.
    // The end met first decides: an axis of (0, 0, 2) and a motion of (0, 0, 5) have a positive
    // dot product, so it is p0.
    if (lengthSq(across) < 0.0001f)
        return sweepPointSphere(path, dot(d, axis) > 0.0f ? capsule.p0 : capsule.p1, capsule.r, time, normal);
    f32 tPath = 0.0f;
    f32 tAxis = 0.0f;
    const f32 distSq = distanceSqLineLine(ZeLine(path.p0, d), ZeLine(capsule.p0, axis), &tPath, &tAxis);
    const f32 rr = capsule.r * capsule.r;
    // A negative tPath puts the closest approach behind the start, so the point is already moving
    // away.
    if (distSq > rr || tPath < 0.0f)
        return false;
    // Back from the closest approach to where the path enters the infinite cylinder.
    const f32 pathLength = length(d);
    // The half chord across the cylinder is divided by the sine to get a length along the path,
    // then by the path's length to get a time. A path of length 10 crossing the axis at right
    // angles at tPath 0.5, with radius 1, enters at 0.5 - 1 / 10 = 0.4.
    const f32 sine = length(across) / (pathLength * zeSqrt(axisSq));
    const f32 entryTime = tPath - zeSqrt(rr - distSq) / sine / pathLength;
    const ZeVector3 entry = path.p0 + d * entryTime;
    const f32 along = dot(entry - capsule.p0, axis) / axisSq;
    // Entering the infinite cylinder beyond an end means the capsule can only be met first at that
    // end's sphere.
    if (along < 0.0f)
        return sweepPointSphere(path, capsule.p0, capsule.r, time, normal);
    if (along > 1.0f)
        return sweepPointSphere(path, capsule.p1, capsule.r, time, normal);
    if (entryTime < 0.0f)
        return false;
    time = entryTime;
    normal = normalize(entry - (capsule.p0 + axis * along));
    return true;
}

bool sweepSphereTriangle(const ZeTriangle& triangle, const ZeVector3& centre, const ZeVector3& motion,
                         f32 radius, f32& time, ZeVector3& normal) {
    if (lengthSq(motion) < kShortSq)
        return false;
    // Relative to the centre, which then starts at the origin.
    const ZeVector3 corner[3] = {triangle.p0 - centre, triangle.p1 - centre, triangle.p2 - centre};
    const ZeVector3 n = normalize(cross(corner[1] - corner[0], corner[2] - corner[0]));
    const f32 planeDist = -dot(n, corner[0]);
    const f32 approach = dot(n, motion);
    // planeDist is the centre's signed distance from the plane: a centre behind the face, or one
    // moving away from it, has no contact.
    if (planeDist < 0.0f || approach > 0.0f)
        return false;
    if (zeAbs(approach) > 0.0001f) {
        // Gaps between sphere and plane at the start and end of the motion. With planeDist 3,
        // radius 1 and approach -4 they are 2 and -2, so t = 2 / 4 = 0.5.
        const f32 a = planeDist - radius;
        const f32 b = approach + planeDist - radius;
        if (a >= 0.0f && b <= 0.0f) {
            const f32 t = a / (a - b);
            const ZeVector3 p = motion * t;
            bool isInside = true;
            for (u32 e = 0; e < 3 && isInside; ++e) {
                const ZeVector3& k = corner[e];
                // p is the centre, not the touching point; its offset along n drops out of this
                // product, so it need not be projected onto the plane first.
                isInside = dot(n, cross(corner[(e + 1) % 3] - k, p - k)) >= -0.001f;
            }
            if (isInside) {
                time = t;
                normal = n;
                return true;
            }
        }
    }
    // Reached when the face is missed, the motion runs along the plane or the sphere already cuts
    // the plane at the start. Accepted times are at most 1, so the initial value also marks that
    // no edge was hit.
    f32 best = kZeFloatMax;
    const ZeLineSegment path(ZeVector3(), motion);
    for (u32 e = 0; e < 3; ++e) {
        f32 t = 0.0f;
        ZeVector3 edgeNormal;
        if (sweepPointCapsule(path, ZeCapsule(corner[e], corner[(e + 1) % 3], radius), t, edgeNormal) &&
            t <= 1.0f && t <= best) {
            best = t;
            normal = edgeNormal;
        }
    }
    if (best == kZeFloatMax)
        return false;
    time = best;
    return true;
}
