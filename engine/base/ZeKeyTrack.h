#pragma once
// Keyed float tracks: the key fields and the rule that evaluates the segment between two keys.
#include "ZeTypes.h"

/// How the segment from a key to the next one is evaluated.
enum ZeKeyInterpolation : u32 {
    kZeKeyDefault = 0,  // the track's default value
    kZeKeyStep = 1,
    kZeKeyLinear = 2,
    kZeKeyBezier = 3,  // Bezier in frame and value
    kZeKeyHermite = 4,
};

/// One key as raw tracks store it (36 bytes, no object header).
struct ZeKeyRecord {
    f32 frame = 0;
    u32 interpolation = 0;
    f32 value = 0;
    f32 rtany = 0;  // Bezier: value offset of the control point after the key; Hermite: slope leaving it
    f32 ltany = 0;  // Bezier: value offset of the control point before the key; Hermite: slope arriving
    f32 right = 0;  // value just after the key (Hermite start of the segment that begins here)
    f32 left = 0;   // value just before the key (Hermite end of the segment that ends here)
    f32 rtanx = 0;  // Bezier: frame offset of the control point after the key
    f32 ltanx = 0;  // Bezier: frame offset of the control point before the key (normally negative)
};
static_assert(sizeof(ZeKeyRecord) == 36);

/// Index of the first key whose frame is above `frame` (the count of keys at or below it when the
/// frames ascend); `frameOf(i)` gives key i's frame.
template <class FrameOf>
u32 findKeySegment(u32 count, FrameOf frameOf, f32 frame) {
    u32 i = 0;
    while (i + 4 <= count && frameOf(i + 3) <= frame)
        i += 4;
    while (i < count && frameOf(i) <= frame)
        ++i;
    return i;
}

/// The value at `frame` of the segment from k0 to k1, by k0's interpolation.
f32 evalKeySegment(const ZeKeyRecord& k0, const ZeKeyRecord& k1, f32 frame, f32 defaultValue);

/// Value of a track of keys in ascending frame order: the default value before the first key, the
/// last key's value at or after the last key.
f32 evalKeyTrack(const ZeKeyRecord* keys, u32 count, f32 frame, f32 defaultValue);
