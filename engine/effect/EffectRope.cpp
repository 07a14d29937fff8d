/*
 * Simulates chains of points whose positions are kept relative to an anchor. Birth rolls the
 * physical parameters and lays the points out. A step then shifts point 0 by the anchor's
 * movement, relaxes the other points toward it under the force and recentres the chain. A particle
 * rope works in slot 0 and copies the result into the particle's trail arrays, while an element
 * rope alternates between two slots by parity. The flags and point count must be set before any
 * point is touched, because they decide which slot is used and where it lies in memory.
 */
#include "EffectRope.h"

#include "EffectCurve.h"
#include "EffectDirection.h"
#include "EffectMotion.h"
#include "ElementParam.h"

#include <algorithm>
#include <cstring>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;
namespace P = EffectRopeParam;

constexpr u32 kLengthCurve = 16;

/// The slot a rope steps: the element's parity for an element rope, else 0.
u32 ropeSlot(const EffectRope& rope, const Element& element) {
    // The masked bit serves directly as a slot index and `slot ^ 1` as the other slot, which works
    // only while FlagParity is bit 0.
    return (rope.mFlags & EffectRope::FlagElement) ? (element.mFlag & uEffectEdit::FlagParity) : 0;
}

/// The direction of attitude `at` of the parameter record with `angles`.
ZeVector3 forceDirection(const uEffectEdit& unit, const Element& element, const u8* params, u32 at,
                         const ZeVector3& angles) {
    // The attitude record is picked by `at`, but the direct bit comes from the rope record itself,
    // so both directions of a rope share it.
    return effectRopeDirection(params + at, angles, (params[P::kDirect] & 1) != 0,
                               effectUseElementDir(unit, element), element);
}

/// One segment of `total` split over the rope's N - 1 segments; 0 for fewer than two points.
f32 segmentOf(f32 total, u32 num) { return num < 2 ? 0.0f : total / f32(num - 1); }

/// The relax pass with the force of point i given by `force`.
template <class Force>
void relax(EffectRope& rope, u32 slot, Force force) {
    // The pass starts at point 1, so point 0 stays where the caller put it and the rest of the
    // chain follows it.
    rope.mTotal = effectRelaxChain(rope.points(slot), rope.velocities(), rope.mNum, rope.mSegment,
                                   rope.mStiffness, rope.mDamping, nullptr, 0.0f, force);
}

/// The length curve of a type 6 element; null without it.
const u8* lengthCurve(const Element& element) {
    return effectGetCurve(element, kLengthCurve, EffectCurve::kFloatKeySize);
}

}  // namespace

ZeVector3 effectRopeDirection(const u8* attitude, const ZeVector3& angles, bool direct, bool reference,
                              const Element& element) {
    const EffectEulerRecord record = read<EffectEulerRecord>(attitude, 12);
    ZeVector3 d = effectEulerDir(angles, record, direct && reference, element.mWorldDir, nullptr);
    // In the direct case the reference went into effectEulerDir above; here it is applied
    // afterwards, and only for an aligned record. Normalising drops any scale in the matrix, so
    // the rope's mForce alone sets the strength.
    if (!direct && reference && record.mAlign)
        d = normalize(transformVector(d, element.mWorldMat));
    return d;
}

ZeVector3 effectBlendDirection(const ZeVector3& a, const ZeVector3& b, f32 bias, u32 i, u32 n) {
    // The two exact cases are shortcuts: the formulas below reach the same weights at bias 0 and
    // 1.
    if (bias == 0.0f)
        return a;
    if (bias == 1.0f)
        return b;
    f32 t = n ? f32(i) / f32(n) : 0.0f;
    f32 u = 1.0f - t;
    // Bias 0.5 keeps the plain linear blend. A lower bias holds the chain nearer to `a`: at bias
    // 0.25 the middle point (t = 0.5) gets u = 0.5 * 0.5 + 0.5 = 0.75, and the last point still
    // has u = 0.5. A higher bias mirrors this toward `b`, so at 0.75 point 0 already starts with t
    // = 0.5.
    if (bias < 0.5f) {
        u = (1.0f - 2.0f * bias) * t + u;
        t = 1.0f - u;
    } else if (bias > 0.5f) {
        t = 2.0f * (bias - 0.5f) * u + t;
        u = 1.0f - t;
    }
    // The sum is not normalised: halfway between two perpendicular unit vectors its length is
    // about 0.71.
    return a * u + b * t;
}

void effectRopeRelax(EffectRope& rope, u32 slot, const ZeVector3& force) {
    relax(rope, slot, [&](u32) { return force; });
}

void effectRopeRelaxBlend(EffectRope& rope, u32 slot, const ZeVector3& forceA, const ZeVector3& forceB) {
    // Guards against the unsigned wrap of 0 - 1 on an empty rope.
    const u32 last = rope.mNum ? rope.mNum - 1u : 0u;
    relax(rope, slot, [&](u32 i) { return effectBlendDirection(forceA, forceB, rope.mBias, i, last); });
}

void effectRopeRecentre(EffectRope& rope, u32 slot) {
    if (rope.mNum == 0)
        return;
    ZeVector3* p = rope.points(slot);
    // This has to be a copy: the first turn of the loop zeroes p[0], and a reference would then
    // leave the other points unshifted.
    const ZeVector3 origin = p[0];
    for (u32 i = 0; i < rope.mNum; ++i)
        p[i] -= origin;
}

// At birth the rope rolls its damping, stiffness and force and lies still, its points offsets from the first:
// straight along its first direction, or bending from the first toward the second direction and then relaxed
// once per point under both forces.
void effectRopeBirth(uEffectEdit& unit, const Element& element, const u8* params, EffectRope& rope,
                     const ZeVector3& anchor) {
    const u32 slot = ropeSlot(rope, element);
    rope.mDamping = effectFloatRange(unit, params, P::kDamping);
    rope.mStiffness = effectFloatRange(unit, params, P::kStiffness);
    rope.mForce = effectFloatRange(unit, params, P::kForce);
    rope.mAnglesA = effectDrawAttitude(unit, params + P::kAttitudeA);
    // Without this the first step would take the anchor's whole position for movement.
    rope.mPrevAnchor = anchor;
    const u32 n = rope.mNum;
    ZeVector3* v = rope.velocities();
    ZeVector3* p = rope.points(slot);
    std::fill(v, v + n, ZeVector3());
    const ZeVector3 a = forceDirection(unit, element, params, P::kAttitudeA, rope.mAnglesA);
    if (params[P::kTwoDirections] == 0) {
        for (u32 i = 0; i < n; ++i)
            p[i] = a * (f32(i) * rope.mSegment);
        // No relax pass runs on a straight rope, so the length is set by hand: 4 points at 0.5
        // give 1.5.
        rope.mTotal = n < 2 ? 0.0f : f32(n - 1) * rope.mSegment;
    } else {
        rope.mFlags |= EffectRope::FlagTwoDirections;
        rope.mAnglesB = effectDrawAttitude(unit, params + P::kAttitudeB);
        rope.mBias = effectFloatRange(unit, params, P::kBias);
        const ZeVector3 b = forceDirection(unit, element, params, P::kAttitudeB, rope.mAnglesB);
        if (n)
            p[0] = ZeVector3();
        // Each point builds on the one before, so the changing blend bends the chain. Blended
        // directions can be shorter than 1, and the relax passes below bring the segments back to
        // the rest length.
        for (u32 i = 1; i < n; ++i)
            p[i] = p[i - 1] + effectBlendDirection(a, b, rope.mBias, i, n - 1) * rope.mSegment;
        const ZeVector3 forceA = a * rope.mForce, forceB = b * rope.mForce;
        // Point 0 is zero and stays so during these passes, which is why no recentring follows.
        // The velocities they build up carry over into the first step.
        for (u32 k = 0; k < n; ++k)
            effectRopeRelaxBlend(rope, slot, forceA, forceB);
        // With no points the loop above never runs, so the length would otherwise stay unset.
        if (n < 2)
            rope.mTotal = 0.0f;
    }
    // The first step copies from the other slot, so that one needs the birth shape too.
    if (rope.mFlags & EffectRope::FlagElement)
        std::memcpy(static_cast<void*>(rope.points(slot ^ 1)), p, sizeof(ZeVector3) * n);
}

void effectRopeStep(const uEffectEdit& unit, const Element& element, const u8* params, EffectRope& rope,
                    const ZeVector3& anchor) {
    if (rope.mNum == 0)
        return;
    const u32 slot = ropeSlot(rope, element);
    // The points are still relative to the old anchor, so the anchor's new place in that frame is
    // its movement. If it moves by (1, 0, 0), point 0 goes there, the relax pass drags the rest
    // along, and the recentring below turns the lag into offsets from the new anchor.
    rope.points(slot)[0] = anchor - rope.mPrevAnchor;
    rope.mPrevAnchor = anchor;
    // The angles and strength stay as rolled at birth, but the direction is worked out again each
    // step and so can follow the element.
    const ZeVector3 a = forceDirection(unit, element, params, P::kAttitudeA, rope.mAnglesA) * rope.mForce;
    if (rope.mFlags & EffectRope::FlagTwoDirections) {
        const ZeVector3 b = forceDirection(unit, element, params, P::kAttitudeB, rope.mAnglesB) * rope.mForce;
        effectRopeRelaxBlend(rope, slot, a, b);
    } else {
        effectRopeRelax(rope, slot, a);
    }
    effectRopeRecentre(rope, slot);
}

EffectRope& effectParticleRope(const Element& element, Particle& particle) {
    const u32 n = element.mpParam ? element.mpParam[ElementParam::kTrailPointNum] : 0;
    // The rope lies behind two arrays of n points; with 16-byte vectors and n = 8 that is 256
    // bytes past mExtOffset. The `num` passed to birth and step must match this n, or the trail
    // copies would run into the rope.
    return uEffectEdit::partOf<EffectRope>(particle, element.mExtOffset + 2 * sizeof(ZeVector3) * n);
}

void effectParticleRopeBirth(uEffectEdit& unit, const Element& element, Particle& particle, u32 num) {
    EffectRope& rope = effectParticleRope(element, particle);
    const u8* params = element.mpParam + P::kInElementBlock;
    rope.mFlags = 0;
    rope.mNum = u16(num);
    if (const u8* curve = lengthCurve(element)) {
        // Kept so that later steps read the curve with the same random value instead of jumping to
        // another length.
        rope.mLengthRandom = unit.randFloat();
        const f32 value =
            effectCurveFloat(curve, effectCurveTime(curve, particle, unit, element), rope.mLengthRandom);
        rope.mSegment = segmentOf(value, num);
        if (curve[EffectCurve::kHold] == 0)
            rope.mFlags |= EffectRope::FlagAnimatedLength;
    } else {
        rope.mSegment = segmentOf(effectFloatRange(unit, params, P::kLength), num);
    }
    effectRopeBirth(unit, element, params, rope, particle.mPos[0]);
    ZeVector3* trail = &uEffectEdit::partOf<ZeVector3>(particle, element.mExtOffset);
    // Both trail arrays get the birth shape, so either one can be read before the first step.
    std::memcpy(static_cast<void*>(trail), rope.points(0), sizeof(ZeVector3) * num);
    std::memcpy(static_cast<void*>(trail + num), rope.points(0), sizeof(ZeVector3) * num);
}

void effectParticleRopeStep(uEffectEdit& unit, const Element& element, Particle& particle, u32 num) {
    EffectRope& rope = effectParticleRope(element, particle);
    if (rope.mFlags & EffectRope::FlagAnimatedLength) {
        if (const u8* curve = lengthCurve(element))
            rope.mSegment = segmentOf(
                effectCurveFloat(curve, effectCurveTime(curve, particle, unit, element), rope.mLengthRandom),
                num);
    }
    const u32 cur = particle.mCur & 1;
    effectRopeStep(unit, element, element.mpParam + P::kInElementBlock, rope, particle.mPos[cur]);
    ZeVector3* trail = &uEffectEdit::partOf<ZeVector3>(particle, element.mExtOffset);
    // The rope has a single slot, so the history of two states lives in the trail arrays: only the
    // current one is overwritten.
    std::memcpy(static_cast<void*>(trail + size_t(cur) * num), rope.points(0), sizeof(ZeVector3) * num);
}

void effectElementRopeBirth(uEffectEdit& unit, EffectRope& rope, const Element& element) {
    const u8* params = element.mpShape + P::kInShape;
    // Assigned before effectRopeBirth, which picks the parity slot and fills the second one by
    // this flag.
    rope.mFlags = EffectRope::FlagElement;
    rope.mNum = element.mpShape[P::kShapePointNum];
    rope.mSegment = segmentOf(effectFloatRange(unit, params, P::kLength), rope.mNum);
    effectRopeBirth(unit, element, params, rope, element.mWorldPos);
}

void effectElementRopeStep(const uEffectEdit& unit, const Element& element, EffectRope& rope) {
    const u32 slot = ropeSlot(rope, element);
    // Steps a copy of the previous state and leaves that state intact. This relies on the parity
    // having flipped since the last step; otherwise older points would replace the newest.
    std::memcpy(static_cast<void*>(rope.points(slot)), rope.points(slot ^ 1), sizeof(ZeVector3) * rope.mNum);
    effectRopeStep(unit, element, element.mpShape + P::kInShape, rope, element.mWorldPos);
}
