// The ribbon elements' initialiser and updates.
#include "EffectRibbon.h"

#include "EffectCurve.h"
#include "EffectParticleInit.h"
#include "EffectRope.h"
#include "EffectTrail.h"
#include "EffectVariation.h"
#include "ElementParam.h"

#include <algorithm>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

}  // namespace

namespace EffectRibbon {
namespace {

// Block offsets of the ribbon types.
constexpr u32 kTailWidthMode = 0x124;
constexpr u32 kHeadWidth = 0x130;
// The tail width and tail speed are read only when the kTailWidthMode byte is nonzero; otherwise
// the tail copies the head.
constexpr u32 kTailWidth = 0x138;
constexpr u32 kHeadSpeed = 0x140;
constexpr u32 kTailSpeed = 0x148;
constexpr u32 kAttitude = 0x160;
// Curves.
constexpr u32 kWidthCurve = 6;
// Scales the speed at which the widths change, not the motion of the particle.
constexpr u32 kSpeedCurve = 7;

/// The attitude slots of a facing ribbon; null for the other types.
ZeVector4* attitudeSlots(const Element& element, Particle& particle) {
    // A type 13 element whose mExt2Offset is 0 also gets null, so callers test the pointer and not
    // the type.
    return element.mType == 13 && element.mExt2Offset
               ? &uEffectEdit::partOf<ZeVector4>(particle, element.mExt2Offset)
               : nullptr;
}

}  // namespace
}  // namespace EffectRibbon

// Fills both slots alike, so interpolation before the first update sees no jump, and starts the
// trail points last, once the particle's own state is complete. `flags` and `local` matter only to
// the types that call effectTrailStart; the rope of type 6 takes neither.
void uEffectEdit::initTrailRibbon(Element& element, Particle& particle, f32 fade, u32 flags,
                                  const ZeVector3& local) {
    using namespace EffectRibbon;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    Seeds seeds = {};
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };
    u32& ptcl = particle.mPtclFlag;

    effectInitPattern(*this, element, p.mCursor, p.mKey);
    const EffectTrailColors colors =
        effectInitTrailColors(*this, element, particle, kTailColor, seeds.mColor);
    p.mHeadColor = colors.mHead;
    p.mTailColor = colors.mTail;
    // Birth passes true so that the fade is applied whatever it is, while the update passes it
    // only when the step reports StepFaded. The unfaded pair stays in mHeadColor and mTailColor.
    effectTrailSlotColors(element, kTailColor, colors, true, fade, p.mColor[0]);
    p.mColor[1][0] = p.mColor[0][0];
    p.mColor[1][1] = p.mColor[0][1];

    // mWaveValue keeps the wave as it was before the colour hook. The next step continues from it,
    // so what the hook does to a slot's wave does not feed into later steps.
    particle.mWaveValue = p.mState[0].mWave = p.mState[1].mWave =
        effectBirthWave(*this, element, particle, seeds.mWave, FlagWaveCurve);

    f32 head = effectFloatPick(block, kHeadWidth, randFloat());
    p.mHeadSpeed = effectFloatPick(block, kHeadSpeed, randFloat());
    ptcl |= p.mHeadSpeed != 0.0f ? u32(FlagHeadMoves) : 0u;
    // Without its own tail settings the ribbon changes width evenly: head 4 with speed -1 gives a
    // tail of 4 with speed -1. FlagTailMoves is not needed then, as FlagHeadMoves alone already
    // enables the width step.
    f32 tail = head;
    p.mTailSpeed = p.mHeadSpeed;
    if (block[kTailWidthMode]) {
        tail = effectFloatPick(block, kTailWidth, randFloat());
        p.mTailSpeed = effectFloatPick(block, kTailSpeed, randFloat());
        ptcl |= p.mTailSpeed != 0.0f ? u32(FlagTailMoves) : 0u;
    }
    if (const u8* curve = effectGetCurve(element, kWidthCurve, kFloatKeySize)) {
        seeds.mWidth = randFloat();
        const f32 v = effectCurveFloat(curve, time(curve), seeds.mWidth);
        ptcl |= effectHeldFlag(curve, FlagWidthCurve);
        // The widths are stored before scaling, because the update multiplies these bases by each
        // new curve value instead of rescaling the last result.
        seeds.mHeadWidth = head;
        seeds.mTailWidth = tail;
        head *= v;
        tail *= v;
    }
    if (const u8* curve = effectGetCurve(element, kSpeedCurve, kFloatKeySize)) {
        seeds.mWidthSpeed = randFloat();
        const f32 v = effectCurveFloat(curve, time(curve), seeds.mWidthSpeed);
        ptcl |= effectHeldFlag(curve, FlagSpeedCurve);
        // The move flags above were set from the unscaled speeds, so a birth curve value of 0
        // leaves the width step enabled.
        seeds.mHeadSpeed = p.mHeadSpeed;
        seeds.mTailSpeed = p.mTailSpeed;
        p.mHeadSpeed *= v;
        p.mTailSpeed *= v;
    }
    for (EffectRibbon::State& state : p.mState) {
        state.mHeadWidth = head;
        state.mTailWidth = tail;
    }
    if (const u8 hook = block[ElementParam::kHookNo]) {
        // The hook works on the head and tail colours and the wave of slot 0; the results are then
        // copied to slot 1 to keep the slots equal.
        colorHook(hook, p.mColor[0], 2, p.mState[0].mWave, particle.mPos[0]);
        p.mState[1].mWave = p.mState[0].mWave;
        p.mColor[1][0] = p.mColor[0][0];
        p.mColor[1][1] = p.mColor[0][1];
    }
    if (ZeVector4* attitude = attitudeSlots(element, particle))
        attitude[0] = attitude[1] = effectAttitudeDirection(*this, element, kAttitude);
    // Without the larger layout there is no room for the seeds; such particles with curves die on their first
    // update.
    if (element.mParamBits & 1)
        p.mSeeds = seeds;
    if (element.mType == 6)
        effectParticleRopeBirth(*this, element, particle, effectTrailPointNum(element));
    else
        effectTrailStart(*this, element, particle, flags, local);
}

void uEffectEdit::updateTrailRibbons(Element& element) {
    stepParticles(element, &uEffectEdit::updateTrailRibbon);
}

// Steps one trail-ribbon particle: motion and fade, head and tail colours, wave and widths into the current
// slot, then moves its trail points (a rope for type 6). The ribbon dies when its motion or fade ends or
// both moving widths shrink to zero.
void uEffectEdit::updateTrailRibbon(Particle& particle, Element& element) {
    using namespace EffectRibbon;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    // Slot s holds the previous step and slot c is written now, so mCur has to be flipped before
    // this runs.
    const u32 c = particle.mCur & 1, s = c ^ 1;
    auto die = [&] { particle.mLive = 0; };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };
    u32& flags = particle.mPtclFlag;

    f32 fade;
    u32 result;
    if (!effectStepMoveFade(*this, element, particle, &p.mCursor, fade, result))
        return die();
    // A ribbon driven by curves reads its kept seeds; without them it is dropped.
    if (!(element.mParamBits & 1) && (flags & FlagCurves))
        return die();
    // The base colours are carried from step to step without the fade, and only slot c gets the
    // faded pair. Fading the stored bases would darken them again at every step.
    EffectTrailColors colors = {p.mHeadColor, p.mTailColor};
    effectStepTrailColors(*this, element, particle, kTailColor, p.mSeeds.mColor, colors);
    p.mHeadColor = colors.mHead;
    p.mTailColor = colors.mTail;
    effectTrailSlotColors(element, kTailColor, colors, (result & StepFaded) != 0, fade, p.mColor[c]);

    particle.mWaveValue = p.mState[c].mWave =
        effectStepWave(*this, element, particle, p.mSeeds.mWave, FlagWaveCurve, particle.mWaveValue);

    f32 head = p.mState[s].mHeadWidth, tail = p.mState[s].mTailWidth;
    // The curve discards the width carried over from slot s, so a speed is added once per step and
    // does not accumulate: base 4, curve 0.5 and speed 0.25 give 2.25.
    if (flags & FlagWidthCurve) {
        if (const u8* curve = effectGetCurve(element, kWidthCurve, kFloatKeySize)) {
            const f32 v = effectCurveFloat(curve, time(curve), p.mSeeds.mWidth);
            head = p.mSeeds.mHeadWidth * v;
            tail = p.mSeeds.mTailWidth * v;
        }
    }
    if (flags & FlagSpeedCurve) {
        if (const u8* curve = effectGetCurve(element, kSpeedCurve, kFloatKeySize)) {
            const f32 w = effectCurveFloat(curve, time(curve), p.mSeeds.mWidthSpeed);
            p.mHeadSpeed = p.mSeeds.mHeadSpeed * w;
            p.mTailSpeed = p.mSeeds.mTailSpeed * w;
        }
    }
    // The mask covers both move flags and both width curves, so a ribbon of constant width is not
    // tested for zero. Each side is clamped separately: head 0.2 with speed -0.5 becomes 0, and
    // with a tail of 1 the ribbon lives on, pointed at the head.
    if (flags & FlagWidthsMove) {
        head = std::max(0.0f, head + p.mHeadSpeed);
        tail = std::max(0.0f, tail + p.mTailSpeed);
        if (head == 0.0f && tail == 0.0f)
            return die();
    }
    p.mState[c].mHeadWidth = head;
    p.mState[c].mTailWidth = tail;

    if (const u8 hook = block[ElementParam::kHookNo])
        colorHook(hook, p.mColor[c], 2, p.mState[c].mWave, particle.mPos[c]);
    if (ZeVector4* attitude = attitudeSlots(element, particle))
        attitude[c] = effectAttitudeDirection(*this, element, kAttitude);
    // Runs after the death tests, so a ribbon that ended above does not move its points again.
    // Only the trail step receives the motion result.
    if (element.mType == 6)
        effectParticleRopeStep(*this, element, particle, effectTrailPointNum(element));
    else
        effectTrailStep(*this, element, particle, result);
}
