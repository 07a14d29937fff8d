/*
 * Tests a point against a four-cornered ground outline by the signs of cross products.
 */
#include "ZoneOutline.h"

namespace {

f32 crossXZ(const ZeVector3& a, const ZeVector3& b) { return a.x * b.z - a.z * b.x; }

}  // namespace

bool isInZoneOutline(const ZeVector3* corner, const ZeVector3& p) {
    // The signs fix the winding: (0,0), (0,1), (1,1), (1,0) in x and z works, the reverse order
    // rejects inner points.
    return crossXZ(corner[1] - corner[0], p - corner[0]) <= 0.0f &&
           crossXZ(corner[3] - corner[0], p - corner[0]) >= 0.0f &&
           crossXZ(corner[1] - corner[2], p - corner[2]) >= 0.0f &&
           crossXZ(corner[3] - corner[2], p - corner[2]) <= 0.0f;
}

bool isInZonePrism(const ZeVector3* corner, f32 floor, f32 height, const ZeVector3& p) {
    return floor <= p.y && p.y <= floor + height && isInZoneOutline(corner, p);
}
