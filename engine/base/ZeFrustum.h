#pragma once
// The view volume of a camera: the corners of its clip box in world space and its six bounding planes.
#include "ZeMatrix.h"
#include "ZeShapes.h"

/// Right, left, top, bottom, far and near; normals point into the volume.
enum ZeFrustumPlane : u32 {
    kZeFrustumRight,
    kZeFrustumLeft,
    kZeFrustumTop,
    kZeFrustumBottom,
    kZeFrustumFar,
    kZeFrustumNear,
    kZeFrustumPlaneNum,
};

/// The clip-box corners (x, y = ±1, depth 0 near and 1 far) through the inverse of `viewProj`, each
/// divided by its w, in the order (1, 1, 1), (1, 1, 0), (-1, 1, 1), (-1, 1, 0), (1, -1, 1), (1, -1, 0),
/// (-1, -1, 1), (-1, -1, 0). A singular matrix counts as the identity.
void frustumCorners(const ZeMatrix& viewProj, ZeVector3 (&corners)[8]);
/// The six planes of view x projection in `ZeFrustumPlane` order: points inside have
/// dot(normal, p) + dist >= 0.
void frustumPlanes(const ZeMatrix& view, const ZeMatrix& proj, ZePlane (&planes)[kZeFrustumPlaneNum]);
