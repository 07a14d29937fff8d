#pragma once
// Parameter curves of an element's key table: the record header, the time a curve is read at, the key
// search and the six typed evaluators.
#include "uEffectEdit.h"

namespace EffectCurve {

constexpr u32 kHeaderSize = 8;  // key count u16, loop u8, interpolation u8, -, time source u8, hold u8, -
constexpr u32 kLoop = 2;
constexpr u32 kInterpolation = 3;
constexpr u32 kTimeSource = 5;
constexpr u32 kHold = 6;
constexpr u32 kFloatKeySize = 12;
constexpr u32 kVectorKeySize = 28;
constexpr u32 kShortVectorKeySize = 16;
constexpr u32 kU16KeySize = 8;
constexpr u32 kS16KeySize = 8;
constexpr u32 kColorKeySize = 12;
constexpr u32 kFadeCurve = 10;

}  // namespace EffectCurve

/// The time a curve is read at by its time source: 2 the element's steps, 3 the unit's timer, 5 the
/// system's frame count, any other the particle's age.
u32 effectCurveTime(const u8* curve, const uEffectEdit::Particle& particle, const uEffectEdit& unit,
                    const uEffectEdit::Element& element);
/// The time of the previous step: the age less one (not below 0) for the sources 0 and 1.
u32 effectCurvePrevTime(const u8* curve, const uEffectEdit::Particle& particle, const uEffectEdit& unit,
                        const uEffectEdit::Element& element);
/// The time of an element's key track: 3 the unit's timer, 5 the system's frame count, else its steps.
u32 effectKeyTime(const u8* curve, const uEffectEdit::Element& element, const uEffectEdit& unit);
/// The key segment of `time`: key `index` and the fraction toward the next key (0 on a key).
void effectCurveFindKey(const u8* curve, u32 time, u32 keySize, u32& index, f32& fraction);

f32 effectCurveFloat(const u8* curve, u32 time, f32 r);
ZeVector3 effectCurveVector3(const u8* curve, u32 time, f32 rx, f32 ry, f32 rz);
ZeVector3 effectCurveShortVector3(const u8* curve, u32 time, const u32 (&n)[3]);
/// Negative results give 0; the rest is truncated and kept modulo 65536.
u16 effectCurveU16(const u8* curve, u32 time, u16 r);
s32 effectCurveS16(const u8* curve, u32 time, u32 n);
/// The packed colour (0xAARRGGBB) into `out`, which it returns.
u32& effectCurveColor(const u8* curve, u32 time, f32 r, u32& out);
/// Channels clamped to 0-255 and truncated, packed as 0xAARRGGBB.
u32& effectPackColor(f32 red, f32 green, f32 blue, f32 alpha, u32& out);
/// The short-vector curve in radians (1/4096 turn units).
ZeVector3 effectCurveAngles(const u8* curve, u32 time, const u32 (&n)[3]);
