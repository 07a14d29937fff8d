#pragma once
// The ground outline of stage zones: four corners in the x-z plane, edges inside, and the vertical prism
// over it.
#include "ZeVector.h"

/// Whether `p` lies inside the outline of `corner` 0 to 3 (x and z; edges count as inside).
bool isInZoneOutline(const ZeVector3* corner, const ZeVector3& p);
/// Whether `p` lies inside the outline and `floor` <= y <= `floor` + `height`.
bool isInZonePrism(const ZeVector3* corner, f32 floor, f32 height, const ZeVector3& p);
