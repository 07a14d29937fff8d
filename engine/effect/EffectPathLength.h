#pragma once
// Arc lengths of path segments sampled in equal parameter steps, written as running sums.
#include "ZeVector.h"

/// The Hermite segment from `p0` to `p1` (tangents p1 - p0 and p2 - p1) in `c` steps: `c` running lengths
/// from `running` into `out`; the new running length.
f32 vfrHermiteLengths(const ZeVector3& p0, const ZeVector3& p1, const ZeVector3& p2, u32 c, f32* out,
                      f32 running);
/// Span `span` (0-2) of the cubic through `w` at t = 0, 1, 2, 3, from w[span] to w[span + 1], in `c` steps.
f32 vfrCubicLengths(const ZeVector3 (&w)[4], u32 span, f32* out, f32 running, u32 c);
/// The fractional sample at `distance` in a cumulative-length table of `end` entries, scanned from sample
/// trunc(`start`): j + (distance - entry[j - 1]) / (entry[j] - entry[j - 1]) for the first entry j above the
/// distance (entry[-1] = 0); `end` when none is.
f32 effectArcLookup(const f32* table, u32 end, f32 distance, f32 start);
