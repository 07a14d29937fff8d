/*
 * Derives plane and cone records from points; both plane builders pick dist so that dot(n, p) +
 * dist is 0 at the given point.
 */
#include "ZeShapes.h"

void ZePlane::setFromPoints(const ZeVector3& p0, const ZeVector3& p1, const ZeVector3& p2) {
    const ZeVector3 n = normalize(cross(p1 - p0, p2 - p0));
    set(n, -dot(n, p0));
}

ZePlane makePlane(const ZeVector3& normal, const ZeVector3& point) {
    const ZeVector3 n = normalize(normal);
    ZePlane plane;
    plane.set(n, -dot(n, point));
    return plane;
}

ZeCone makeConeFromAngle(const ZeVector3& tip, const ZeVector3& base, f32 angle) {
    ZeCone cone;
    cone.x0 = base.x;
    cone.y0 = base.y;
    cone.z0 = base.z;
    // Half the opening angle lies between axis and side: height 2 and angle pi/2 give 2 *
    // tan(pi/4) = 2.
    cone.r0 = length(tip - base) * zeTan(angle * 0.5f);
    cone.x1 = tip.x;
    cone.y1 = tip.y;
    cone.z1 = tip.z;
    return cone;
}
