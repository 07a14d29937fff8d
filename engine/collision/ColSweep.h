#pragma once
// Swept contact tests of the collision queries: a sphere moving against a triangle, a point moving
// against a capsule.
#include "ZeShapes.h"

/// First contact of a sphere whose centre moves from `centre` by `motion` with the front of `triangle`
/// (its face, else its edges as capsules of the sphere's radius): the time (in units of `motion`) and
/// the contact normal. False when there is none.
bool sweepSphereTriangle(const ZeTriangle& triangle, const ZeVector3& centre, const ZeVector3& motion,
                         f32 radius, f32& time, ZeVector3& normal);
/// First contact of a point moving along `path` (time 0 at its start, 1 at its end) with `capsule`: the
/// time and the normal from the capsule's axis towards the point. False when there is none.
bool sweepPointCapsule(const ZeLineSegment& path, const ZeCapsule& capsule, f32& time, ZeVector3& normal);
