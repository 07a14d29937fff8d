#pragma once
// Key tracks of the effect records (a header word, then keys in increasing frame order, each starting with
// an unsigned frame) with their evaluators, and the small value functions of the effect data.
#include "ZeOffset.h"
#include "ZeVector.h"

/// Header word fields of a key track.
struct EffectKeyHeader {
    static u32 count(u32 word) { return word & 0xFF; }
    static u32 interpolation(u32 word) { return (word >> 27) & 7; }
    static bool isLoop(u32 word) { return (word >> 30) & 1; }
};

/// Interpolations of a key track; other values give the evaluators' defaults.
enum EffectInterp : u32 { EffectInterpLinear, EffectInterpHermite, EffectInterpCubic };

/// Result codes of `effectFindKey`.
enum EffectKeyCode : u32 { EffectKeyBetween, EffectKeyOn, EffectKeyFirst, EffectKeyLast };

/// Key sizes by kind.
constexpr u32 kEffectIntKeySize = 8;
constexpr u32 kEffectFloatKeySize = 12;
constexpr u32 kEffectColorKeySize = 12;
constexpr u32 kEffectVectorKeySize = 28;
constexpr u32 kEffectAngleKeySize = 28;
constexpr f32 kEffectAngleUnit = 0.0015339808f;  // radians per 1/4096 turn

/// Up to four float components of one key.
struct EffectKeyValues {
    f32 v[4] = {};
};
/// One kind of key: its size, component count and the values of a key for the caller's random input.
struct EffectKeyKind {
    u32 mSize;
    u32 mComponents;
    EffectKeyValues (*mValue)(const void* key, const void* input);
};
/// An evaluation: the find result and the values.
struct EffectKeyEval {
    u32 mCode = EffectKeyFirst;
    bool mIsInterpolated = false;  // the values were blended between keys
    EffectKeyValues mValues;
};
/// The values at `frame` by the linear, Hermite and four-key cubic rules; false for an unknown
/// interpolation, which with `keyFirst` still answers a frame on a key.
bool effectEvalKeys(const EffectKeyKind& kind, const void* keys, u32 count, bool loop, u32 interp, u32 frame,
                    const void* input, bool keyFirst, EffectKeyEval& out);

/// The segment of `frame` in `count` keys of `keySize` bytes: its first key `index` and the fraction `t`.
/// A looping track whose first and last frames are equal is read as not looping.
u32 effectFindKey(const void* keys, u32 keySize, u32 count, bool loop, u32 frame, u32& index, f32& t);

s32 effectEvalKeyInt(const void* keys, u32 count, bool loop, u32 interp, u32 frame, u32 r);
f32 effectEvalKeyFloat(const void* keys, u32 count, bool loop, u32 interp, u32 frame, f32 x);
/// Four colour bytes in the keys' stored order.
void effectEvalKeyColor(u8 (&out)[4], const void* keys, u32 count, bool loop, u32 interp, u32 frame, f32 x);
void effectEvalKeyVector3(ZeVector3& out, const void* keys, u32 count, bool loop, u32 interp, u32 frame,
                          const ZeVector3& x, u32* code = nullptr);
/// Three angles in radians.
void effectEvalKeyAngle(ZeVector3& out, const void* keys, u32 count, bool loop, u32 interp, u32 frame,
                        const u32 (&r)[3]);

/// u16 base and u16 spread.
struct EffectRangeU16 {
    u16 mBase;
    u16 mSpread;
};
static_assert(sizeof(EffectRangeU16) == 4);

/// a + (b - a) t.
inline f32 effectLerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }

/// base + (r mod (spread + 1)); base when the spread is 0.
u16 randomInRangeU16(const EffectRangeU16& range, u32 r);
/// The same on an integer key's fields after its frame.
u16 effectIntKeyValue(const void* key, u32 r);
/// Colours A (bytes 4-7) and B (bytes 8-11) of a record blended by x: red, green, blue and alpha on the
/// 0-255 scale (bytes 2, 1, 0, 3).
ZeVector4 effectColorKeyLerp(const void* record, f32 x);
/// The same blend as bytes in the stored order, each truncated.
void effectColorKeyLerpBytes(u8 (&out)[4], const void* record, f32 x);
/// An angle key's three values (the key with its frame) in radians.
ZeVector3 effectAngleKeyValue(const void* key, const u32 (&r)[3]);
/// Offset of the extension block of the record at `record` in `data`: the record's offset plus its u16 at
/// +6; false when there is none or the word is outside the data.
bool effectRecordExt(const ZeByteSpan& data, u32 record, u32& ext);
