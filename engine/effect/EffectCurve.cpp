/*
 * Evaluates keyed curves stored as raw bytes: a header with the key count, loop flag,
 * interpolation and time source, followed by the keys. A caller picks a time with one of the time
 * functions and hands it to the function for the curve's value type, with an input that varies the
 * result within each key's range. The typed functions pass through evaluate, which leaves the key
 * search and blending to effectEvalKeys and supplies it with a reader for that key layout. No
 * state is kept between calls.
 */
#include "EffectCurve.h"

#include "EffectKeyTrack.h"
#include "ElementParam.h"
#include "sEffect.h"

#include <cstring>

namespace EffectCurve {
namespace {

/// A signed 16-bit range value: base + (n mod (2 range + 1)) - range, or base for range 0.
f32 signedRange(s16 base, s16 range, u32 n) {
    const u16 modulus = u16(2 * range + 1);
    if (range == 0 || modulus == 0)
        return f32(base);
    return f32(s16(base + s32(n % modulus) - range));
}

EffectKeyValues floatValue(const void* key, const void* input) {
    const f32 r = *static_cast<const f32*>(input);
    // An input from 0 to 1 spans base minus range to base plus range. For base 10, range 4 and r =
    // 0.75 the result is 10 + 4 * 0.5 = 12.
    return {{ElementParam::read<f32>(key, 4) + ElementParam::read<f32>(key, 8) * (2.0f * r - 1.0f)}};
}

EffectKeyValues vectorValue(const void* key, const void* input) {
    const f32* r = static_cast<const f32*>(input);
    EffectKeyValues values;
    // Base and range alternate, so component c has its base at 4 + 8c and its range at 8 + 8c, and
    // each component uses its own input.
    for (u32 c = 0; c < 3; ++c)
        values.v[c] = ElementParam::read<f32>(key, 4 + 8 * c) +
                      ElementParam::read<f32>(key, 8 + 8 * c) * (2.0f * r[c] - 1.0f);
    return values;
}

EffectKeyValues shortVectorValue(const void* key, const void* input) {
    const u32* n = static_cast<const u32*>(input);
    EffectKeyValues values;
    for (u32 c = 0; c < 3; ++c)
        values.v[c] = signedRange(ElementParam::read<s16>(key, 4 + 4 * c),
                                  ElementParam::read<s16>(key, 6 + 4 * c), n[c]);
    return values;
}

EffectKeyValues u16Value(const void* key, const void* input) {
    const u16 base = ElementParam::read<u16>(key, 4), range = ElementParam::read<u16>(key, 6);
    const u32 m = *static_cast<const u16*>(input);
    // The range extends upwards only: base 100, range 9 and m = 25 give 100 + 5. Adding 1 in 32
    // bits keeps a range of 65535 from wrapping to a modulus of 0.
    return {{f32(range == 0 ? base : u32(base) + m % (u32(range) + 1))}};
}

EffectKeyValues s16Value(const void* key, const void* input) {
    return {{signedRange(ElementParam::read<s16>(key, 4), ElementParam::read<s16>(key, 6),
                         *static_cast<const u32*>(input))}};
}

/// Red, green, blue and alpha between the key's two colours.
EffectKeyValues colorValue(const void* key, const void* input) {
    // One input blends all four channels, so they move together between the two colours.
    const ZeVector4 c = effectColorKeyLerp(key, *static_cast<const f32*>(input));
    return {{c.x, c.y, c.z, c.w}};
}

// Each entry gives the key size, the number of values and the reader. The reader casts the untyped
// input, so the pointer given to evaluate must have the type and count its kind expects.
constexpr EffectKeyKind kFloat = {kFloatKeySize, 1, floatValue};
constexpr EffectKeyKind kVector = {kVectorKeySize, 3, vectorValue};
constexpr EffectKeyKind kShortVector = {kShortVectorKeySize, 3, shortVectorValue};
constexpr EffectKeyKind kU16 = {kU16KeySize, 1, u16Value};
constexpr EffectKeyKind kS16 = {kS16KeySize, 1, s16Value};
constexpr EffectKeyKind kColor = {kColorKeySize, 4, colorValue};

/// The values of a curve at `time`; zeros for an unknown interpolation between keys.
EffectKeyValues evaluate(const EffectKeyKind& kind, const u8* curve, u32 time, const void* input) {
    EffectKeyEval e;
    if (!effectEvalKeys(kind, curve + kHeaderSize, ElementParam::read<u16>(curve, 0), curve[kLoop] != 0,
                        curve[kInterpolation], time, input, true, e))
        return {};
    return e.mValues;
}

// Source 2 reads the element's step count, 3 the unit's timer and 5 the global frame count, or 0
// without an sEffect. Any other source uses the age passed in.
u32 sourceTime(u32 source, u32 age, const uEffectEdit& unit, const uEffectEdit::Element& element) {
    switch (source) {
    case 2:
        return element.mStepCount;
    case 3:
        return unit.getTimer();
    case 5:
        return sEffect::spInstance ? sEffect::spInstance->getFrameCount() : 0;
    default:
        return age;
    }
}

}  // namespace
}  // namespace EffectCurve

u32 effectCurveTime(const u8* curve, const uEffectEdit::Particle& particle, const uEffectEdit& unit,
                    const uEffectEdit::Element& element) {
    using namespace EffectCurve;
    return sourceTime(curve[kTimeSource], particle.mWork, unit, element);
}

u32 effectCurvePrevTime(const u8* curve, const uEffectEdit::Particle& particle, const uEffectEdit& unit,
                        const uEffectEdit::Element& element) {
    using namespace EffectCurve;
    const u32 source = curve[kTimeSource];
    // Only sources 0 and 1 step back by one; an age of 0 stays 0 and does not wrap to the largest
    // u32. The remaining sources give the same time as effectCurveTime.
    const u32 age = (source == 0 || source == 1) && particle.mWork ? particle.mWork - 1 : particle.mWork;
    return sourceTime(source, age, unit, element);
}

u32 effectKeyTime(const u8* curve, const uEffectEdit::Element& element, const uEffectEdit& unit) {
    using namespace EffectCurve;
    const u32 source = curve[kTimeSource];
    // No particle is at hand here, so sources based on age use the element's step count instead.
    return source == 3 || source == 5 ? sourceTime(source, 0, unit, element) : element.mStepCount;
}

// Finds the position between keys without reading a value. The key size must match the curve's
// kind, as the header is not consulted for it.
void effectCurveFindKey(const u8* curve, u32 time, u32 keySize, u32& index, f32& fraction) {
    using namespace EffectCurve;
    effectFindKey(curve + kHeaderSize, keySize, ElementParam::read<u16>(curve, 0), curve[kLoop] != 0, time,
                  index, fraction);
}

f32 effectCurveFloat(const u8* curve, u32 time, f32 r) {
    using namespace EffectCurve;
    return evaluate(kFloat, curve, time, &r).v[0];
}

ZeVector3 effectCurveVector3(const u8* curve, u32 time, f32 rx, f32 ry, f32 rz) {
    using namespace EffectCurve;
    const f32 r[3] = {rx, ry, rz};
    const EffectKeyValues v = evaluate(kVector, curve, time, r);
    return {v.v[0], v.v[1], v.v[2]};
}

ZeVector3 effectCurveShortVector3(const u8* curve, u32 time, const u32 (&n)[3]) {
    using namespace EffectCurve;
    const EffectKeyValues v = evaluate(kShortVector, curve, time, n);
    return {v.v[0], v.v[1], v.v[2]};
}

u16 effectCurveU16(const u8* curve, u32 time, u16 r) {
    using namespace EffectCurve;
    const f32 value = evaluate(kU16, curve, time, &r).v[0];
    // Negative results become 0, and the fraction is cut off.
    return value < 0.0f ? 0 : u16(s64(value));
}

s32 effectCurveS16(const u8* curve, u32 time, u32 n) {
    using namespace EffectCurve;
    // The conversion truncates towards zero, so -2.7 becomes -2.
    return s32(evaluate(kS16, curve, time, &n).v[0]);
}

u32& effectCurveColor(const u8* curve, u32 time, f32 r, u32& out) {
    using namespace EffectCurve;
    const EffectKeyValues v = evaluate(kColor, curve, time, &r);
    return effectPackColor(v.v[0], v.v[1], v.v[2], v.v[3], out);
}

u32& effectPackColor(f32 red, f32 green, f32 blue, f32 alpha, u32& out) {
    // Clamps to 0 to 255 before dropping the fraction, so that no channel spills into its
    // neighbour. Red 255, green 128, blue 0 and alpha 255 pack to 0xFFFF8000.
    auto channel = [](f32 value) { return value < 0.0f ? 0u : value > 255.0f ? 255u : u32(value); };
    out = channel(blue) | channel(green) << 8 | channel(red) << 16 | channel(alpha) << 24;
    return out;
}

ZeVector3 effectCurveAngles(const u8* curve, u32 time, const u32 (&n)[3]) {
    using namespace EffectCurve;
    // The range is applied in the key's integer units and the sum is scaled to an angle
    // afterwards.
    return effectCurveShortVector3(curve, time, n) * kEffectAngleUnit;
}
