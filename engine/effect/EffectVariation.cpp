/*
 * Supplies the varying values of particles: fades, spawn offsets and directions, colours and
 * waves. At birth a value is drawn from a curve or from a base and range in the element's
 * parameter block, and what later steps need (seed, re-evaluation flag, wave frequency) is left
 * with the particle or the caller. The step functions rely on that state, so birth has to come
 * first. Fades keep their own state in a part of the particle whose layout follows from the
 * element's `mKindA`.
 */
#include "EffectVariation.h"

#include "EffectCurve.h"
#include "ElementParam.h"
#include "ZeAngle.h"
#include "sEffect.h"

#include <cmath>

namespace {

using Element = uEffectEdit::Element;

// Shared by birth and step, so that both evaluate the same wave curve.
constexpr u32 kWaveCurve = 17;

/// sin and cos of an angle in radians through the sine table.
struct SinCos {
    f32 s, c;
};
SinCos sinCos(f32 radians) {
    const u32 index = radianToAngleFast(radians);
    // The cosine is the sine a quarter turn further on; the mask wraps the index back into the
    // table.
    return {gZeSinTable[index], gZeSinTable[(index + kZeAngleQuarter) & kZeAngleMask]};
}

/// s(rho) = sin(rho pi / 2) from the table at the nearest integer to rho x 1024.
f32 quarterSine(f32 rho) { return gZeSinTable[u32(s32(std::lrint(rho * 1024.0f))) & kZeAngleMask]; }

constexpr f32 kTwoPi = 6.2831855f;
constexpr f32 kPi = 3.1415927f;

}  // namespace

f32 effectWaveFactor(const Element& element, const uEffectEdit::Particle& particle, uEffectEdit& unit) {
    // A frequency of 0 gives noise instead of an oscillation: a new draw on each call, with 0.25
    // becoming -0.5.
    if (particle.mWaveFreq == 0)
        return 2.0f * unit.randFloat() - 1.0f;
    const u32 kind = element.mpParam ? element.mpParam[ElementParam::kWaveInput] : 0;
    u32 t = 0;
    // The input byte picks the clock: the particle's own counter, the element's steps, the unit's
    // timer or the global frame count. Other values, and an element without parameters, give a
    // constant factor of 1.
    switch (kind) {
    case 1:
        t = particle.mWork;
        break;
    case 2:
        t = element.mStepCount;
        break;
    case 3:
        t = unit.getTimer();
        break;
    case 5:
        t = sEffect::spInstance ? sEffect::spInstance->getFrameCount() : 0;
        break;
    default:
        return 1.0f;
    }
    // The product is formed unsigned so that a long-running clock wraps instead of overflowing,
    // then read as signed so that a negative frequency keeps its sign.
    const s32 product = s32(t * u32(particle.mWaveFreq));
    const u32 index = radianToAngleFast(f32(product) * kZeAngleStep);
    // Reading a quarter turn ahead makes this a cosine, so the wave starts at its peak when the
    // clock is 0.
    return gZeSinTable[(index + kZeAngleQuarter) & kZeAngleMask];
}

// Steps a particle's timed fade one step: a linear fade in, a keep, then a linear fade out; adds `StepFaded`
// while fading and `StepEnd` once faded out. On a looping element a kept particle stays in its keep until
// its repeat count runs out or `StepEndKeep` releases it.
u32 effectFadeByTimeStep(const Element& element, uEffectEdit::TimedFade& fade, f32& factor, u32 flags) {
    using U = uEffectEdit;
    // Clearing bit 0 is lasting: from this step on the particle counts its keep down like one on
    // an element that does not loop.
    if (flags & U::StepEndKeep)
        fade.mKeepFlag &= ~1;
    const bool loops = (element.mFlag & U::FlagLoop) != 0;
    const bool endless = loops && (fade.mKeepFlag & 1);
    // With no fade-out time the particle goes straight to phase 3. `StepEnd` is then raised on the
    // following call, and the factor stays at 1.
    auto endKeep = [&] {
        if (fade.mFadeOut) {
            fade.mPhase = 2;
            fade.mCounter = fade.mFadeOut;
        } else {
            fade.mPhase = 3;
        }
    };
    switch (fade.mPhase) {
    case 0:
        ++fade.mCounter;
        flags |= U::StepFaded;
        // From a counter of 0, a fade-in of 4 gives 0.25, 0.5, 0.75 and then 1. A fade-in of 0 or
        // 1 reaches full strength on the first step.
        if (fade.mCounter < fade.mFadeIn) {
            fade.mFactor = f32(fade.mCounter) / f32(fade.mFadeIn);
            break;
        }
        fade.mFactor = 1.0f;
        if (fade.mKeep) {
            fade.mPhase = 1;
            fade.mCounter = fade.mKeep;
        } else if (endless) {
            // A held particle needs the keep phase even with no keep time. The counter of 1 lets
            // the first step after its release end the keep.
            fade.mPhase = 1;
            fade.mCounter = 1;
        } else {
            endKeep();
        }
        break;
    case 1:
        // While held, the counter stands still and only the repeat count falls, one per step: 3
        // ends the keep on the third step. A repeat count that is already 0 never runs out, so
        // only the release ends it.
        if (!endless) {
            --fade.mCounter;
        } else if (fade.mKeepRepeat && --fade.mKeepRepeat == 0) {
            fade.mCounter = 0;
        }
        if (fade.mCounter == 0)
            endKeep();
        break;
    case 2:
        // A fade-out of 4 gives 0.75, 0.5 and 0.25, then 0 together with `StepEnd`.
        --fade.mCounter;
        if (fade.mCounter) {
            fade.mFactor = f32(fade.mCounter) / f32(fade.mFadeOut);
            flags |= U::StepFaded;
        } else {
            fade.mFactor = 0.0f;
            fade.mPhase = 3;
            flags |= U::StepEnd;
        }
        break;
    case 3:
        flags |= U::StepEnd;
        break;
    default:
        break;
    }
    // Phases that compute nothing hand back the stored factor, so the keep goes on reporting 1.
    factor = fade.mFactor;
    return flags;
}

u32 effectFadeByCurve(const Element& element, const uEffectEdit::Particle& particle, const uEffectEdit& unit,
                      uEffectEdit::CurveFade& fade, f32& factor, u32 flags) {
    using namespace EffectCurve;
    const u8* curve = effectGetCurve(element, kFadeCurve, kFloatKeySize);
    // A missing curve ends the particle at once, with factor 0.
    if (!curve) {
        fade.mFactor = factor = 0.0f;
        return flags | uEffectEdit::StepEnd;
    }
    const u32 time = effectCurveTime(curve, particle, unit, element);
    // `mRandom` is only read here, so the curve is evaluated with the same random number on each
    // step. The clamp also lets a curve that ends below zero pass the test for exactly 0 further
    // down.
    fade.mFactor = std::max(0.0f, effectCurveFloat(curve, time, fade.mRandom));
    flags |= uEffectEdit::StepFaded;
    const u16 keys = ElementParam::read<u16>(curve, 0);
    // The curve starts with its key count, and each key starts with its time, so this is the time
    // of the last key.
    const u32 last = ElementParam::read<u32>(curve, kHeaderSize + (keys - 1u) * kFloatKeySize);
    // A curve that loops, or whose value at the end is above 0, never ends the particle here.
    if (!curve[kLoop] && time >= last && fade.mFactor == 0.0f)
        flags |= uEffectEdit::StepEnd;
    factor = fade.mFactor;
    return flags;
}

namespace {

/// The spread's phase: the serial's place among `count` regular places, or a float random.
f32 spreadPhase(const Element& element, uEffectEdit& unit, u32 serial) {
    const u32 count = element.mMoveWord;
    // With 8 places, serial 10 lands on 2 / 8 = 0.25. A count of 0 turns the regular spacing off.
    return count ? f32(serial % count) / f32(count) : unit.randFloat();
}

}  // namespace

ZeVector3 effectSpreadPosition(const Element& element, uEffectEdit& unit, u32 serial) {
    // Taken before the extents are checked, so a random phase uses up a draw even when there are
    // no extents.
    const f32 k = spreadPhase(element, unit, serial);
    const u8* extents = element.mpMoveParam;
    if (!extents)
        return {};
    // The extents hold a base and a range for each axis, 8 bytes apart.
    auto base = [&](u32 axis) { return ElementParam::read<f32>(extents, axis * 8); };
    auto range = [&](u32 axis) { return ElementParam::read<f32>(extents, axis * 8 + 4); };
    // Maps r from 0 .. 1 onto base - range .. base + range: base 10, range 4 and r = 0.25 give 8.
    auto value = [&](u32 axis, f32 r) { return base(axis) + range(axis) * (2.0f * r - 1.0f); };
    auto random = [&](u32 axis) { return value(axis, unit.randFloat()); };
    // Here the base acts as a radius, since the result is multiplied by a sine or cosine
    // afterwards: base 5 and range 1 give distances from 4 to 6 around the axis.
    auto radial = [&](u32 axis, f32 f) { return base(axis) + range(axis) * f; };
    const SinCos theta = sinCos(kTwoPi * k);
    ZeVector3 out;
    switch (element.mMoveByte[0]) {
    case 0:
        out.x = value(0, k);
        out.y = random(1);
        out.z = random(2);
        break;
    // A ring or tube around y. `f` runs from 1 down to -1 as the draw goes from 0 to 1, and x and
    // z share it so that the ring keeps its proportions.
    case 1: {
        const f32 f = 1.0f - 2.0f * quarterSine(unit.randFloat());
        out.y = random(1);
        out.x = radial(0, f) * theta.s;
        out.z = radial(2, f) * theta.c;
        break;
    }
    // A shell. The phase sets the angle from the y axis, so regular places run from one pole to
    // the other while the angle around the axis is random.
    case 2: {
        const SinCos phi = sinCos(kTwoPi * unit.randFloat());
        const f32 f = 1.0f - 2.0f * quarterSine(unit.randFloat());
        const SinCos alpha = sinCos(kPi * k);
        out.y = random(1) * alpha.c;
        out.x = radial(0, f) * phi.s * alpha.s;
        out.z = radial(2, f) * phi.c * alpha.s;
        break;
    }
    // The same ring around x; case 4 lays it around z.
    case 3: {
        const f32 f = 1.0f - 2.0f * quarterSine(unit.randFloat());
        out.x = random(0);
        out.y = radial(1, f) * theta.c;
        out.z = radial(2, f) * theta.s;
        break;
    }
    case 4: {
        const f32 f = 1.0f - 2.0f * quarterSine(unit.randFloat());
        out.z = random(2);
        out.x = radial(0, f) * theta.c;
        out.y = radial(1, f) * theta.s;
        break;
    }
    // Like case 0, but the phase is laid along y; case 6 lays it along z.
    case 5:
        out.x = random(0);
        out.z = random(2);
        out.y = value(1, k);
        break;
    case 6:
        out.x = random(0);
        out.y = random(1);
        out.z = value(2, k);
        break;
    // The shell of case 2 with the roles swapped: the phase runs around the y axis and the angle
    // from it is random.
    case 7: {
        const SinCos alpha = sinCos(kPi * unit.randFloat());
        const f32 f = 1.0f - 2.0f * quarterSine(unit.randFloat());
        out.y = random(1) * alpha.c;
        out.x = radial(0, f) * theta.s * alpha.s;
        out.z = radial(2, f) * theta.c * alpha.s;
        break;
    }
    default:
        break;
    }
    return out;
}

// The spawn offset inside the element's spread when its extents come from a vector curve at the element's
// key time. `mMoveByte[0]` picks the spread's form; the phase `k` takes the place of one random draw.
ZeVector3 effectSpreadPositionCurve(uEffectEdit& unit, const Element& element, u32 serial) {
    const f32 k = spreadPhase(element, unit, serial);
    const u8* curve = effectGetCurve(element, element.mTrackNo[1], EffectCurve::kVectorKeySize);
    if (!curve)
        return {};
    const u32 time = effectKeyTime(curve, element, unit);
    // The three arguments are the curve's random numbers for each axis, not multipliers.
    auto at = [&](f32 rx, f32 ry, f32 rz) { return effectCurveVector3(curve, time, rx, ry, rz); };
    const SinCos theta = sinCos(kTwoPi * k);
    switch (element.mMoveByte[0]) {
    case 0: {
        // Drawn into locals because the evaluation order of function arguments is unspecified;
        // this fixes the order as z, then y. Cases 5 and 6 do the same.
        const f32 rz = unit.randFloat();
        const f32 ry = unit.randFloat();
        return at(k, ry, rz);
    }
    case 1: {
        // Runs from 1 to 0 rather than from 1 to -1, because it goes to the curve as a random
        // number. Both radial axes get the same one and so stay in proportion.
        const f32 r = 1.0f - quarterSine(unit.randFloat());
        const ZeVector3 v = at(r, unit.randFloat(), r);
        return {v.x * theta.s, v.y, v.z * theta.c};
    }
    case 2: {
        const SinCos phi = sinCos(kTwoPi * unit.randFloat());
        const f32 r = 1.0f - quarterSine(unit.randFloat());
        const SinCos alpha = sinCos(kPi * k);
        const ZeVector3 v = at(r, unit.randFloat(), r);
        return {v.x * phi.s * alpha.s, v.y * alpha.c, v.z * phi.c * alpha.s};
    }
    case 3: {
        const f32 r = 1.0f - quarterSine(unit.randFloat());
        const ZeVector3 v = at(unit.randFloat(), r, r);
        return {v.x, v.y * theta.c, v.z * theta.s};
    }
    case 4: {
        const f32 r = 1.0f - quarterSine(unit.randFloat());
        const ZeVector3 v = at(r, r, unit.randFloat());
        return {v.x * theta.c, v.y * theta.s, v.z};
    }
    case 5: {
        const f32 rz = unit.randFloat();
        const f32 rx = unit.randFloat();
        return at(rx, k, rz);
    }
    case 6: {
        const f32 ry = unit.randFloat();
        const f32 rx = unit.randFloat();
        return at(rx, ry, k);
    }
    case 7: {
        const SinCos alpha = sinCos(kPi * unit.randFloat());
        const f32 r = 1.0f - quarterSine(unit.randFloat());
        const ZeVector3 v = at(r, unit.randFloat(), r);
        return {v.x * theta.s * alpha.s, v.y * alpha.c, v.z * theta.c * alpha.s};
    }
    default:
        return {};
    }
}

// Each of the four low mask bits rerolls one flag by a coin toss, which can also clear a flag that
// was set. Mask 5 rerolls 0x80 and 0x04; unselected flags keep their state and use no draw.
u32 uEffectEdit::randomizeParams(u32 flags, u32 mask) {
    static constexpr u32 kTarget[4] = {0x80, 0x01, 0x04, 0x08};
    for (u32 bit = 0; bit < 4; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        flags = (randInt() & 1) ? flags | kTarget[bit] : flags & ~kTarget[bit];
    }
    return flags;
}

u32 uEffectEdit::randomColor(const u32 (&pair)[2], u32 flags) {
    u32 out = pair[0];
    // The low four bits select the channels that vary. With none set the first colour is returned
    // without a draw.
    if (!(flags & 0x0F))
        return out;
    f32 r = randFloat();
    // Red, green and blue by their shifts in 0xAARRGGBB, then alpha.
    static constexpr u32 kShift[4] = {16, 8, 0, 24};
    for (u32 c = 0; c < 4; ++c) {
        if (!(flags & (1u << c)))
            continue;
        const f32 a = f32((pair[0] >> kShift[c]) & 0xFF), b = f32((pair[1] >> kShift[c]) & 0xFF);
        // r = 1 gives the first colour and r = 0 the second: 200 and 100 with r = 0.25 give 125.
        const u32 channel = u32((1.0f - r) * b + r * a);
        out = (out & ~(0xFFu << kShift[c])) | (channel & 0xFF) << kShift[c];
        // Without 0x10 the channels share one draw, so the result lies on the line between the two
        // colours. With it, a selected red, green or blue is followed by a new draw for the next
        // channel.
        if (c < 3 && (flags & 0x10))
            r = randFloat();
    }
    return out;
}

u32 uEffectEdit::fadeColor(const Element& element, u32 color, f32 factor) {
    auto scale = [&](u32 shift) {
        // 0x80 at factor 0.5 becomes 0x40. The mask keeps a result above 255 out of the
        // neighbouring channel.
        const u32 channel = u32(f32((color >> shift) & 0xFF) * factor);
        color = (color & ~(0xFFu << shift)) | (channel & 0xFF) << shift;
    };
    // Kinds 1 and 3 fade through alpha, 2 and 4 by darkening the colour; other kinds leave it
    // unchanged.
    switch (element.mKindA) {
    case 1:
    case 3:
        scale(24);
        break;
    case 2:
    case 4:
        scale(16);
        scale(8);
        scale(0);
        break;
    default:
        break;
    }
    return color;
}

u32 uEffectEdit::getFadeRate(const Element& element, Particle& particle, f32& factor, u32 flags) {
    u8* part = &partOf<u8>(particle, element.mPartAOffset);
    // The kind also decides how the part is read: timed state for 1 and 2, curve state for 3 and
    // 4. Kind and part offset must therefore be set up together. Offset 0 means no fade state,
    // which gives factor 1 and unchanged flags.
    switch (element.mKindA) {
    case 1:
    case 2:
        if (element.mPartAOffset)
            return effectFadeByTime(element, *reinterpret_cast<TimedFade*>(part), factor, flags);
        break;
    case 3:
    case 4:
        if (element.mPartAOffset)
            return effectFadeByCurve(element, particle, *this, *reinterpret_cast<CurveFade*>(part), factor,
                                     flags);
        break;
    default:
        break;
    }
    factor = 1.0f;
    return flags;
}

ZeVector3 uEffectEdit::getSpawnDirection(const Element& element, const ZeVector3& offset,
                                         const ZeVector3& fallback) {
    ZeVector3 out = fallback;
    // A zero offset has no direction to normalise, so the fallback stands.
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f) {
        if (element.mMoveByte[2] == 1)
            out = normalize(offset);
        else if (element.mMoveByte[2] == 2)
            out = -normalize(offset);
    }
    // Applied last, so it bends the outward (1) or inward (2) direction as well as the fallback
    // toward `mDir`.
    if (element.mMoveByte[3] & 0x02)
        out = normalize(out + mDir);
    return out;
}

// The range float follows the base: 3 and 2 with r = 0.75 give 4.
f32 effectFloatPick(const u8* block, u32 offset, f32 r) {
    return ElementParam::read<f32>(block, offset) +
           (2.0f * r - 1.0f) * ElementParam::read<f32>(block, offset + 4);
}

f32 effectSymmetricPick(const u8* block, u32 offset, u32 r) {
    const s16 base = ElementParam::read<s16>(block, offset),
              range = ElementParam::read<s16>(block, offset + 2);
    // There are 2 x range + 1 whole results, centred on the base: base 10, range 2 and r = 9 give
    // 9 % 5 = 4, hence 12.
    const u16 modulus = u16(2 * range + 1);
    return range == 0 || modulus == 0 ? f32(base) : f32(s16(base + s32(r % modulus) - range));
}

// One-sided, unlike the symmetric pick: base 10 and range 5 give 10 to 15, both ends included.
u32 effectBytePick(const u8* block, u32 offset, u32 r) {
    const u8 base = block[offset], range = block[offset + 1];
    return range == 0 ? base : base + r % (u32(range) + 1);
}

// Yields the flag only for a curve that is not held. `effectStepWave` takes the flag as the sign
// to evaluate the curve again.
u32 effectHeldFlag(const u8* curve, u32 flag) { return curve[EffectCurve::kHold] == 0 ? flag : 0; }

u32 effectBirthColor(uEffectEdit& unit, const Element& element, uEffectEdit::Particle& particle, f32& seed,
                     u32 flag) {
    const u8* block = element.mpParam;
    u32 color = 0;
    // A colour curve takes precedence over the colour pair. `seed` is written only on this path,
    // so otherwise the caller's value stays.
    if (const u8* curve = effectGetCurve(element, ElementParam::kColorCurve, EffectCurve::kColorKeySize)) {
        seed = unit.randFloat();
        effectCurveColor(curve, effectCurveTime(curve, particle, unit, element), seed, color);
        particle.mPtclFlag |= effectHeldFlag(curve, flag);
        return color;
    }
    const u32 pair[2] = {ElementParam::read<u32>(block, ElementParam::kColorPair),
                         ElementParam::read<u32>(block, ElementParam::kColorPair + 4)};
    return unit.randomColor(pair, block[ElementParam::kColorRandomMask]);
}

f32 effectBirthWave(uEffectEdit& unit, const Element& element, uEffectEdit::Particle& particle, f32& seed,
                    u32 flag) {
    const u8* block = element.mpParam;
    if (const u8* curve = effectGetCurve(element, kWaveCurve, EffectCurve::kFloatKeySize)) {
        seed = unit.randFloat();
        particle.mPtclFlag |= effectHeldFlag(curve, flag);
        return effectCurveFloat(curve, effectCurveTime(curve, particle, unit, element), seed);
    }
    if (block[ElementParam::kWaveInput] == 0)
        return effectFloatPick(block, ElementParam::kWaveValue, unit.randFloat());
    // The frequency must be stored before the factor is computed, which reads it from the
    // particle. A pick of 0 makes the factor random.
    particle.mWaveFreq = s32(effectSymmetricPick(block, ElementParam::kWaveFrequency, unit.randInt()));
    return effectWaveFactor(element, particle, unit) *
               ElementParam::read<f32>(block, ElementParam::kWaveValue + 4) +
           ElementParam::read<f32>(block, ElementParam::kWaveValue);
}

// `seed` should be the one `effectBirthWave` wrote, so that the curve keeps the particle's random
// choice from step to step. `previous` comes back when there is nothing to evaluate: the flagged
// curve is missing, or the flag is clear and the wave has no input.
f32 effectStepWave(uEffectEdit& unit, const Element& element, uEffectEdit::Particle& particle, f32 seed,
                   u32 flag, f32 previous) {
    const u8* block = element.mpParam;
    if (particle.mPtclFlag & flag) {
        const u8* curve = effectGetCurve(element, kWaveCurve, EffectCurve::kFloatKeySize);
        return curve ? effectCurveFloat(curve, effectCurveTime(curve, particle, unit, element), seed)
                     : previous;
    }
    if (block[ElementParam::kWaveInput] != 0)
        return effectWaveFactor(element, particle, unit) *
                   ElementParam::read<f32>(block, ElementParam::kWaveValue + 4) +
               ElementParam::read<f32>(block, ElementParam::kWaveValue);
    return previous;
}
