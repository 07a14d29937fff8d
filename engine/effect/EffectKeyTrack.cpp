/*
 * Evaluates key tracks of integers, floats, colours, vectors and angles at a frame. Each typed
 * evaluator hands its kind, a key size, component count and value function, to effectEvalKeys.
 * That asks effectFindKey for the key or segment, turns the keys it needs into floats with the
 * caller's random input, and blends them linearly, by Hermite or by cubic. The evaluators then
 * convert the floats to their own type. The remaining functions read single keys or records
 * without a track.
 */
#include "EffectKeyTrack.h"

#include "ZeCubic.h"

#include <algorithm>
#include <cstring>

namespace {

// Where a segment starts within a group of four keys spread evenly over 0 to 1: at the second key,
// or at the third.
constexpr f32 kThird = 0.33333334f;
constexpr f32 kTwoThirds = 0.6666667f;

// Copies the bytes, so keys need no alignment in the data.
template <class T>
T readAt(const void* base, u32 offset) {
    T value;
    std::memcpy(&value, static_cast<const u8*>(base) + offset, sizeof(T));
    return value;
}

u32 frameOf(const void* keys, u32 keySize, u32 k) { return readAt<u32>(keys, k * keySize); }

/// A value evaluated from outside data as an integer: truncated toward zero, saturated at the range of s32;
/// 0 for NaN, which keys out of frame order can give.
s32 toInteger(f32 v) {
    if (!(v == v))
        return 0;
    // The literal rounds to 2147483648 as a float, so every value that passes both tests fits the
    // cast.
    if (v >= 2147483647.0f)
        return 0x7FFFFFFF;
    if (v <= -2147483648.0f)
        return s32(0x80000000u);
    return s32(v);
}

// Hermite and cubic blends can overshoot their keys, hence the clamp: 300 gives 255, -3 gives 0
// and 254.9 gives 254.
u8 toByte(f32 v) {
    const s32 value = toInteger(v);
    return u8(value < 0 ? 0 : value > 255 ? 255 : value);
}

EffectKeyValues intValue(const void* key, const void* input) {
    return {{f32(effectIntKeyValue(static_cast<const u8*>(key) + 4, *static_cast<const u32*>(input)))}};
}

// Base plus spread times the input: base 10, spread 4 and input 0.5 give 12.
EffectKeyValues trackFloatValue(const void* key, const void* input) {
    return {{readAt<f32>(key, 4) + readAt<f32>(key, 8) * *static_cast<const f32*>(input)}};
}

EffectKeyValues trackColorValue(const void* key, const void* input) {
    const f32 x = *static_cast<const f32*>(input);
    EffectKeyValues values;
    for (u32 c = 0; c < 4; ++c)
        values.v[c] = f32(readAt<u8>(key, 4 + c)) * (1.0f - x) + f32(readAt<u8>(key, 8 + c)) * x;
    return values;
}

EffectKeyValues trackVectorValue(const void* key, const void* input) {
    const auto& x = *static_cast<const ZeVector3*>(input);
    EffectKeyValues values;
    for (u32 c = 0; c < 3; ++c)
        values.v[c] = readAt<f32>(key, 4 + 8 * c) + readAt<f32>(key, 8 + 8 * c) * x[c];
    return values;
}

// The spread is inclusive: base 100, spread 10 and r = 25 give 100 + 25 % 11 = 103. Negative bases
// work through u32 wraparound: -5 plus a draw of 8 gives 3.
s32 angleUnits(const void* key, u32 c, u32 r) {
    const u32 base = readAt<u32>(key, 4 + 8 * c), spread = readAt<u32>(key, 8 + 8 * c);
    // The largest spread takes every r: spread + 1 is reckoned in 64 bits.
    return s32(spread == 0 ? base : base + u32(r % (u64(spread) + 1)));
}

EffectKeyValues angleValue(const void* key, const void* input) {
    const auto& r = *static_cast<const u32(*)[3]>(input);
    EffectKeyValues values;
    for (u32 c = 0; c < 3; ++c)
        values.v[c] = f32(angleUnits(key, c, r[c]));
    return values;
}

constexpr EffectKeyKind kIntKind = {kEffectIntKeySize, 1, intValue};
constexpr EffectKeyKind kFloatKind = {kEffectFloatKeySize, 1, trackFloatValue};
constexpr EffectKeyKind kColorKind = {kEffectColorKeySize, 4, trackColorValue};
constexpr EffectKeyKind kVectorKind = {kEffectVectorKeySize, 3, trackVectorValue};
constexpr EffectKeyKind kAngleKind = {kEffectAngleKeySize, 3, angleValue};

EffectKeyValues lerp(const EffectKeyValues& a, const EffectKeyValues& b, f32 t, u32 n) {
    EffectKeyValues r;
    for (u32 c = 0; c < n; ++c)
        r.v[c] = a.v[c] * (1.0f - t) + b.v[c] * t;
    return r;
}

}  // namespace

// An interpolation code above cubic fails at once, or with keyFirst only when the frame falls
// between two keys, since a single key's value needs no blend. A track without keys succeeds with
// default values.
bool effectEvalKeys(const EffectKeyKind& kind, const void* keys, u32 count, bool loop, u32 interp, u32 frame,
                    const void* input, bool keyFirst, EffectKeyEval& out) {
    if (interp > EffectInterpCubic && !keyFirst)
        return false;
    u32 i = 0;
    f32 t = 0.0f;
    out.mCode = effectFindKey(keys, kind.mSize, count, loop, frame, i, t);
    // The same input goes to every key, so one random draw follows one consistent curve along the
    // track.
    auto value = [&](u32 k) { return kind.mValue(static_cast<const u8*>(keys) + k * kind.mSize, input); };
    if (out.mCode != EffectKeyBetween || count < 2) {
        out.mValues = count ? value(i) : EffectKeyValues();
        return true;
    }
    if (interp > EffectInterpCubic)
        return false;
    // A track read as looping has distinct first and last frames (effectFindKey reads the rest as not).
    loop = loop && frameOf(keys, kind.mSize, 0) != frameOf(keys, kind.mSize, count - 1);
    out.mIsInterpolated = true;
    const u32 n = kind.mComponents;
    // In a loop the last key marks the same moment as the first, so the segment leading to it ends
    // on key 0: with four keys, segment 2 runs from key 2 to key 0.
    const u32 linearNext = loop && i + 1 == count - 1 ? 0 : i + 1;
    if (interp == EffectInterpHermite) {
        u32 j = i + 1, k = i + 2;
        if (loop) {
            j = i + 2 < count ? i + 1 : 0;
            k = j + 2 < count ? j + 1 : 0;
        }
        // The last segment of a track that does not loop has no third key to take the end slope
        // from, so it is linear.
        if (k >= count) {
            out.mValues = lerp(value(i), value(j), t, n);
            return true;
        }
        // The slope is p1 - p0 at the start and p2 - p1 at the end, which is also the next
        // segment's start slope, so segments join smoothly in t. Keys 0, 10, 10 at t = 0.5 give
        // 1.25 + 5 = 6.25.
        const EffectKeyValues p0 = value(i), p1 = value(j), p2 = value(k);
        const f32 t2 = t * t, t3 = t2 * t;
        const f32 h00 = 2.0f * t3 - 3.0f * t2 + 1.0f, h10 = t3 - 2.0f * t2 + t, h01 = 3.0f * t2 - 2.0f * t3,
                  h11 = t3 - t2;
        for (u32 c = 0; c < n; ++c)
            out.mValues.v[c] =
                h00 * p0.v[c] + h10 * (p1.v[c] - p0.v[c]) + h01 * p1.v[c] + h11 * (p2.v[c] - p1.v[c]);
        return true;
    }
    // Too few keys for a cubic: linear between the segment's keys.
    if (interp == EffectInterpLinear || count < (loop ? 3u : 4u)) {
        out.mValues = lerp(value(i), value(linearNext), t, n);
        return true;
    }
    // The four keys around the segment, with e its start among them. In a loop the key before key
    // 0 is count - 2, because count - 1 repeats key 0: five keys give 3, 0, 1, 2 for segment 0 and
    // 2, 3, 0, 1 for segment 3.
    u32 s[4];
    f32 e = kThird;
    if (loop) {
        if (i == 0)
            s[0] = count - 2, s[1] = 0, s[2] = 1, s[3] = 2;
        else if (i == count - 3)
            s[0] = i - 1, s[1] = i, s[2] = i + 1, s[3] = 0;
        else if (i == count - 2)
            s[0] = i - 1, s[1] = i, s[2] = 0, s[3] = 1;
        else
            s[0] = i - 1, s[1] = i, s[2] = i + 1, s[3] = i + 2;
    } else if (i == 0) {
        // No key lies before the first segment, so it starts the group; the count test above
        // guarantees key 3.
        s[0] = 0, s[1] = 1, s[2] = 2, s[3] = 3;
        e = 0.0f;
    } else if (i == count - 2) {
        // No key lies after the last segment, so it is the third span of the group.
        s[0] = i - 2, s[1] = i - 1, s[2] = i, s[3] = i + 1;
        e = kTwoThirds;
    } else {
        s[0] = i - 1, s[1] = i, s[2] = i + 1, s[3] = i + 2;
    }
    const EffectKeyValues v0 = value(s[0]), v1 = value(s[1]), v2 = value(s[2]), v3 = value(s[3]);
    // This comes to t plus 0, 1 or 2, a position counted in keys: t = 0.25 in the last segment
    // gives 2.25. The frame distances of the neighbouring keys play no part.
    const f32 u = (t * kThird + e) * 3.0f;
    for (u32 c = 0; c < n; ++c) {
        ZeCubicCoefs coefs;
        makeCubicCoefs(ZeVector4(v0.v[c], v1.v[c], v2.v[c], v3.v[c]), coefs);
        out.mValues.v[c] = coefs.c[0][0] + (coefs.c[0][1] + (coefs.c[0][2] + coefs.c[0][3] * u) * u) * u;
    }
    return true;
}

// Outside a loop, frames before the first key or after the last hold that key. The index is always
// usable when there are keys, and t is nonzero only for a frame between two of them.
u32 effectFindKey(const void* keys, u32 keySize, u32 count, bool loop, u32 frame, u32& index, f32& t) {
    index = 0;
    t = 0.0f;
    if (count < 2)
        return EffectKeyFirst;
    const u32 first = frameOf(keys, keySize, 0), last = frameOf(keys, keySize, count - 1);
    if (loop && last != first) {
        if (frame == first || frame == last)
            return EffectKeyFirst;
        // Frames outside the track wrap by its length: with keys from 10 to 40, frame 95 becomes
        // 10 + 85 % 30 = 35 and frame 5 becomes 40 - 5 = 35. Frame 70 becomes 10 and is reported
        // as segment 0 with t = 0.
        const u32 period = last - first;
        if (frame < first)
            frame = last - (first - frame) % period;
        else if (frame > last)
            frame = first + (frame - last) % period;
    } else if (frame <= first) {
        return EffectKeyFirst;
    } else if (frame >= last) {
        index = count - 1;
        return EffectKeyLast;
    }
    u32 i = 1;
    for (; i < count; ++i) {
        const u32 at = frameOf(keys, keySize, i);
        if (frame == at) {
            index = i;
            return EffectKeyOn;
        }
        if (frame < at)
            break;
    }
    // Keys out of frame order (a looping track whose last frame lies below its first) may leave the frame
    // past every key, or between two keys of one frame: the last key, or the segment's start.
    if (i == count) {
        index = count - 1;
        return EffectKeyLast;
    }
    index = i - 1;
    const u32 from = frameOf(keys, keySize, i - 1), to = frameOf(keys, keySize, i);
    // The comparisons keep the unsigned differences from wrapping and the divisor from being 0.
    // Frame 23 between keys at 20 and 30 gives 0.3.
    t = frame > from && to > from ? std::min(f32(frame - from) / f32(to - from), 1.0f) : 0.0f;
    return EffectKeyBetween;
}

s32 effectEvalKeyInt(const void* keys, u32 count, bool loop, u32 interp, u32 frame, u32 r) {
    EffectKeyEval e;
    if (!effectEvalKeys(kIntKind, keys, count, loop, interp, frame, &r, false, e))
        return 0;
    // The fraction is dropped after the blend: halfway from 10 to 15 gives 12.
    return toInteger(e.mValues.v[0]);
}

f32 effectEvalKeyFloat(const void* keys, u32 count, bool loop, u32 interp, u32 frame, f32 x) {
    EffectKeyEval e;
    return effectEvalKeys(kFloatKind, keys, count, loop, interp, frame, &x, false, e) ? e.mValues.v[0] : 0.0f;
}

void effectEvalKeyColor(u8 (&out)[4], const void* keys, u32 count, bool loop, u32 interp, u32 frame, f32 x) {
    EffectKeyEval e;
    // Cleared first, so a track that cannot be evaluated yields four zero bytes.
    std::memset(out, 0, sizeof(out));
    if (!effectEvalKeys(kColorKind, keys, count, loop, interp, frame, &x, false, e))
        return;
    for (u32 c = 0; c < 4; ++c)
        out[c] = toByte(e.mValues.v[c]);
}

void effectEvalKeyVector3(ZeVector3& out, const void* keys, u32 count, bool loop, u32 interp, u32 frame,
                          const ZeVector3& x, u32* code) {
    EffectKeyEval e;
    out = ZeVector3();
    const bool isKnown = effectEvalKeys(kVectorKind, keys, count, loop, interp, frame, &x, false, e);
    // The code is handed out even when the evaluation fails and the vector stays zero.
    if (code)
        *code = e.mCode;
    if (isKnown)
        out = {e.mValues.v[0], e.mValues.v[1], e.mValues.v[2]};
}

void effectEvalKeyAngle(ZeVector3& out, const void* keys, u32 count, bool loop, u32 interp, u32 frame,
                        const u32 (&r)[3]) {
    EffectKeyEval e;
    out = ZeVector3();
    if (effectEvalKeys(kAngleKind, keys, count, loop, interp, frame, &r, false, e))
        out = ZeVector3(e.mValues.v[0], e.mValues.v[1], e.mValues.v[2]) * kEffectAngleUnit;
}

// Base 10, spread 5 and r = 17 give 10 + 17 % 6 = 15, the top of the range. Widening the spread
// first keeps 65535 + 1 from becoming a modulus of 0.
u16 randomInRangeU16(const EffectRangeU16& range, u32 r) {
    return range.mSpread == 0 ? range.mBase : u16(range.mBase + r % (u32(range.mSpread) + 1));
}

// The pointer is to the range itself, past the frame word; intValue adds those 4 bytes before
// calling.
u16 effectIntKeyValue(const void* key, u32 r) { return randomInRangeU16(readAt<EffectRangeU16>(key, 0), r); }

ZeVector4 effectColorKeyLerp(const void* record, f32 x) {
    const EffectKeyValues values = trackColorValue(record, &x);
    // The first and third bytes change places, and the results stay on the 0 to 255 scale without
    // a clamp.
    return {values.v[2], values.v[1], values.v[0], values.v[3]};
}

void effectColorKeyLerpBytes(u8 (&out)[4], const void* record, f32 x) {
    const EffectKeyValues values = trackColorValue(record, &x);
    for (u32 c = 0; c < 4; ++c)
        out[c] = toByte(values.v[c]);
}

ZeVector3 effectAngleKeyValue(const void* key, const u32 (&r)[3]) {
    const EffectKeyValues values = angleValue(key, &r);
    return ZeVector3(values.v[0], values.v[1], values.v[2]) * kEffectAngleUnit;
}

// The u16 at offset 6 counts from the record's own start: record 64 with 32 there gives 96. A
// result equal to the data's size is accepted, so reads at ext still need their own bounds check.
bool effectRecordExt(const ZeByteSpan& data, u32 record, u32& ext) {
    u16 delta = 0;
    ext = 0;
    if (!data.read(record + 6, delta) || delta == 0 || u64(record) + delta > data.size())
        return false;
    ext = record + delta;
    return true;
}
