#pragma once
// Squared distances between points, lines and segments, with the parameters of the closest points.
// A line is origin + t * dir; a segment is p0 + t * (p1 - p0). Every parameter pointer may be null.
#include "ZeShapes.h"

/// t = the projection parameter of `p` on the line (not clamped; 0 when |dir|^2 < 0.001).
f32 distanceSqPointLine(const ZeVector3& p, f32* t, const ZeLine& line);
/// t clamped to [0, 1] (0 when the squared length is below 0.001).
f32 distanceSqPointSegment(const ZeLineSegment& segment, const ZeVector3& p, f32* t);
/// Closest points of two unbounded lines. A line with |dir|^2 <= 1e-4 is a point: its parameter is 0;
/// the parameter on `a` is 0 as well when the lines are parallel.
f32 distanceSqLineLine(const ZeLine& a, const ZeLine& b, f32* ta, f32* tb);
/// The segment parameter is clamped to [0, 1]; the line parameter is then recomputed.
f32 distanceSqSegmentLine(const ZeLineSegment& segment, const ZeLine& line, f32* tSegment, f32* tLine);
/// Clamped closest points of two segments; note the parameter on `b` comes first.
f32 distanceSqSegmentSegment(const ZeLineSegment& a, const ZeLineSegment& b, f32* tb, f32* ta);
