#pragma once
// The planes that bound a camera's view volume, from its inverse view-projection.
#include "ZeMatrix.h"
#include "ZeShapes.h"

/// Plane order: the six sides, then the horizontal plane through the centre line.
enum ZeFrustumPlane : u32 {
    kZeFrustumRight,
    kZeFrustumLeft,
    kZeFrustumTop,
    kZeFrustumBottom,
    kZeFrustumFar,
    kZeFrustumNear,
    kZeFrustumCentre,
};
constexpr u32 kZeFrustumSideNum = 6;
constexpr u32 kZeFrustumPlaneMax = 7;

/// The clip-space point (x, y, depth, 1) through `inverseViewProj`, divided by its w (a w of 0 counts as 1).
ZeVector3 unprojectPoint(const ZeMatrix& inverseViewProj, f32 x, f32 y, f32 depth);
/// The first `count` (at most 7) planes in `ZeFrustumPlane` order, through the clip-box corners (depth 0
/// near, 1 far) with `ZePlane::setFromPoints`: points inside the volume have dot(normal, p) + dist >= 0.
/// The centre plane passes through (1, 0, 0), (-1, 0, 0) and (-1, 0, 1).
void frustumPlanes(const ZeMatrix& inverseViewProj, ZePlane* planes, u32 count);
