// The sprite elements' initialiser and updates.
#include "EffectSprite.h"

#include "EffectParticleInit.h"

#include "EffectCurve.h"
#include "EffectKeyTrack.h"
#include "EffectMotion.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "SetDataRefs.h"

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectSprite {
namespace {

// Block offsets of the sprite types.
constexpr u32 kAngle = 0x118;
constexpr u32 kAngleSpeed = 0x11C;
constexpr u32 kScale = 0x120;
constexpr u32 kScaleSpeed = 0x128;
constexpr u32 kIntensity = 0x130;
constexpr u32 kIntensitySpeed = 0x138;
constexpr u32 kAttitude = 0x150;
// Curves.
constexpr u32 kAngleCurve = 4;
constexpr u32 kAngleSpeedCurve = 5;
constexpr u32 kScaleCurve = 6;
constexpr u32 kScaleSpeedCurve = 7;

// The two attitude vectors, indexed like the state slots, or null for an element that has none.
ZeVector4* attitudeSlots(const Element& element, Particle& particle) {
    return element.mType == 12 && element.mExt2Offset
               ? &uEffectEdit::partOf<ZeVector4>(particle, element.mExt2Offset)
               : nullptr;
}

}  // namespace
}  // namespace EffectSprite

// Writes the same birth values to both state slots, since the first update reads one as the
// previous state and may leave some values of the other untouched. For each curve a seed is drawn,
// and a flag left in mPtclFlag makes stepSprite read that curve again with the same seed.
void uEffectEdit::initSprite(Element& element, Particle& particle, f32 fade) {
    using namespace EffectSprite;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    // Collected locally because the particle may have no room for them; they are stored at the
    // very end.
    Seeds seeds = {};
    auto curveAt = [&](u32 n, u32 size) { return effectGetCurve(element, n, size); };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };

    effectInitPattern(*this, element, p.mCursor, p.mKey);

    // The base colour stays unfaded. Each step fades from it afresh, so fades do not pile up on
    // one another.
    p.mBaseColor = effectBirthColor(*this, element, particle, seeds.mColor, FlagColorCurve);
    p.mColor[0] = p.mColor[1] = fadeColor(element, p.mBaseColor, fade);
    particle.mWaveValue = p.mState[0].mWave = p.mState[1].mWave =
        effectBirthWave(*this, element, particle, seeds.mWave, FlagWaveCurve);

    if (const u8* curve = curveAt(kAngleCurve, kS16KeySize)) {
        seeds.mAngle = u16(randInt());
        p.mState[0].mAngle = f32(effectCurveS16(curve, time(curve), seeds.mAngle));
        particle.mPtclFlag |= effectHeldFlag(curve, FlagAngleCurve);
    } else {
        p.mState[0].mAngle = effectSymmetricPick(block, kAngle, randInt());
    }
    p.mState[1].mAngle = p.mState[0].mAngle;
    if (const u8* curve = curveAt(kAngleSpeedCurve, kS16KeySize)) {
        seeds.mAngleSpeed = u16(randInt());
        p.mAngleSpeed = f32(effectCurveS16(curve, time(curve), seeds.mAngleSpeed));
        particle.mPtclFlag |= effectHeldFlag(curve, FlagAngleSpeedCurve);
    } else {
        p.mAngleSpeed = effectSymmetricPick(block, kAngleSpeed, randInt());
    }

    // FlagScaleMoves is handed to both the size and the speed call. If neither it nor
    // FlagScaleCurve ends up set, stepSprite skips the scale and both slots keep this value.
    const f32 scale = effectBirthSize(*this, element, particle, kScaleCurve, kScale, FlagScaleCurve,
                                      FlagScaleMoves, seeds.mScale);
    p.mState[0].mScale = p.mState[1].mScale = scale;
    p.mScaleSpeed = effectBirthSizeSpeed(*this, element, particle, kScaleSpeedCurve, kScaleSpeed,
                                         FlagScaleSpeedCurve, FlagScaleMoves, seeds.mScaleSpeed);
    p.mState[0].mIntensity = p.mState[1].mIntensity = effectFloatPick(block, kIntensity, randFloat());
    p.mIntensitySpeed = effectFloatPick(block, kIntensitySpeed, randFloat());

    if (const u8 hook = block[ElementParam::kHookNo]) {
        // The hook runs once, on slot 0, after colour and wave are set. Copying its slot to the
        // other keeps the two equal without a second call.
        colorHook(hook, &p.mColor[0], 1, p.mState[0].mWave, particle.mPos[0]);
        p.mColor[1] = p.mColor[0];
        p.mState[1].mWave = p.mState[0].mWave;
    }
    if (ZeVector4* attitude = attitudeSlots(element, particle))
        attitude[0] = attitude[1] = effectAttitudeDirection(*this, element, kAttitude);
    // Without the larger layout there is no room for the seeds; such particles die on their first update.
    if (element.mParamBits & 1)
        p.mSeeds = seeds;
}

namespace EffectSprite {
namespace {

/// What the sprite step reads of its element, decided once per element and step.
struct SpriteStep {
    const rEffectAnimation* mpTable;
    u16 mTimedFade;  // the offset of the timed fade part; 0: the unit's fade rule
    bool mIsFree;    // free flight: its move called directly
    bool mUpdateMove;
    // The same bit that decided at birth whether the seeds were stored.
    bool mHasSeeds;
    bool mWaveInput;
    bool mAttitude;
    u8 mHook;
};

SpriteStep spriteStep(const Element& element) {
    SpriteStep step;
    step.mpTable = effectPatternTable(element);
    // Both the kind and a nonzero offset are required, so offset 0 can double as the mark for an
    // untimed fade.
    const bool timed = (element.mKindA == 1 || element.mKindA == 2) && element.mPartAOffset;
    step.mTimedFade = timed ? element.mPartAOffset : 0;
    step.mIsFree = element.mShapeKind == 1 || element.mShapeKind == 2;
    step.mUpdateMove = (element.mParamBits & 2) != 0;
    step.mHasSeeds = (element.mParamBits & 1) != 0;
    step.mWaveInput = element.mpParam[ElementParam::kWaveInput] != 0;
    step.mAttitude = element.mType == 12 && element.mExt2Offset;
    step.mHook = element.mpParam[ElementParam::kHookNo];
    return step;
}

/// One step of a sprite particle: false when it dies.
[[gnu::always_inline]] inline bool stepSprite(uEffectEdit& unit, Element& element, const SpriteStep& step,
                                              Particle& particle) {
    using namespace EffectCurve;
    Part& p = part(particle);
    // `c` is the slot this step writes and `s` the one the previous step left: with mCur = 1, slot
    // 1 is built from slot 0.
    const u32 c = particle.mCur & 1, s = c ^ 1;
    auto curveAt = [&](u32 n, u32 size) { return effectGetCurve(element, n, size); };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, unit, element); };
    u32& flags = particle.mPtclFlag;

    u32 moved;
    if (step.mIsFree) {
        // Flight goes on from the previous slot's position, so that is carried over before the
        // move.
        particle.mPos[c] = particle.mPos[s];
        moved = unit.moveFree(element, particle, step.mUpdateMove);
    } else {
        moved = unit.moveParticle(element, particle);
    }
    if (moved & uEffectEdit::StepEnd)
        return false;
    f32 fade = 1.0f;
    const u32 result =
        step.mTimedFade
            ? effectFadeByTime(element,
                               uEffectEdit::partOf<uEffectEdit::TimedFade>(particle, step.mTimedFade), fade,
                               moved)
            : unit.getFadeRate(element, particle, fade, moved);
    if (result & uEffectEdit::StepEnd)
        return false;
    // The curve reads below would take seeds from memory this particle does not have.
    // FlagScaleMoves is not in the mask, so a plain scale speed does not end the particle here.
    if (!step.mHasSeeds && (flags & FlagCurves))
        return false;
    // Must come before the pattern step, so that the cursor is already stopped in this same
    // update.
    if (result & 0x4)
        p.mCursor.mMode &= ~EffectPatternCursor::ModePlaying;
    // A false return from the pattern step ends the particle; an element without a table skips the
    // test.
    if (step.mpTable && !effectPatternStep(p.mCursor, *step.mpTable))
        return false;
    if (flags & FlagColorCurve) {
        if (const u8* curve = curveAt(ElementParam::kColorCurve, kColorKeySize))
            effectCurveColor(curve, time(curve), p.mSeeds.mColor, p.mBaseColor);
    }
    // The faded colour goes to the slot only and never back into mBaseColor, which the next step
    // starts from.
    p.mColor[c] = (result & uEffectEdit::StepFaded) ? uEffectEdit::fadeColor(element, p.mBaseColor, fade)
                                                    : p.mBaseColor;

    // The running wave is kept in mWaveValue rather than read from the other slot. With neither a
    // curve nor wave input it is just carried over.
    particle.mWaveValue = p.mState[c].mWave =
        (flags & FlagWaveCurve) || step.mWaveInput
            ? effectStepWave(unit, element, particle, p.mSeeds.mWave, FlagWaveCurve, particle.mWaveValue)
            : particle.mWaveValue;

    // Stops the rotation for good: with both flags cleared and the speed at zero, the angle below
    // repeats the previous slot's value on this and later steps.
    if (result & 0x8) {
        flags &= ~(FlagAngleCurve | FlagAngleSpeedCurve);
        p.mAngleSpeed = 0.0f;
    }
    if (flags & FlagAngleSpeedCurve) {
        if (const u8* curve = curveAt(kAngleSpeedCurve, kS16KeySize))
            p.mAngleSpeed = f32(effectCurveS16(curve, time(curve), p.mSeeds.mAngleSpeed));
    }
    const u8* angleCurve = (flags & FlagAngleCurve) ? curveAt(kAngleCurve, kS16KeySize) : nullptr;
    // Without an angle curve the speed adds up: 1000 with speed 16 gives 1016, then 1032. With a
    // curve the speed is only an offset on the value just read, so a curve resting at 1000 gives
    // 1016 each time.
    p.mState[c].mAngle = (angleCurve ? f32(effectCurveS16(angleCurve, time(angleCurve), p.mSeeds.mAngle))
                                     : p.mState[s].mAngle) +
                         p.mAngleSpeed;

    if (flags & FlagScaleSpeedCurve) {
        if (const u8* curve = curveAt(kScaleSpeedCurve, kFloatKeySize))
            p.mScaleSpeed = effectCurveFloat(curve, time(curve), p.mSeeds.mScaleSpeed);
    }
    if (flags & (FlagScaleCurve | FlagScaleMoves)) {
        // Follows the angle's rule: the speed accumulates on the previous scale, or offsets the
        // value read from the curve.
        const u8* scaleCurve = (flags & FlagScaleCurve) ? curveAt(kScaleCurve, kFloatKeySize) : nullptr;
        const f32 v = (scaleCurve ? effectCurveFloat(scaleCurve, time(scaleCurve), p.mSeeds.mScale)
                                  : p.mState[s].mScale) +
                      p.mScaleSpeed;
        // A sprite that shrinks to nothing dies: scale 0.5 with speed -0.25 lives one step at 0.25
        // and ends on the next, at 0.
        if (v <= 0.0f)
            return false;
        p.mState[c].mScale = v;
    }
    // Intensity has no curve, so its speed is the one rolled at birth and always accumulates.
    // Reaching zero ends the particle.
    const f32 intensity = p.mState[s].mIntensity + p.mIntensitySpeed;
    if (intensity <= 0.0f)
        return false;
    // The clamped value is what the next step starts from: 15.5 with speed 0.5 would be 16 and is
    // stored as 15.9375.
    p.mState[c].mIntensity = std::min(intensity, kIntensityMax);

    // Runs after colour, wave and position of slot `c` are final, since it is given all three.
    if (step.mHook)
        unit.colorHook(step.mHook, &p.mColor[c], 1, p.mState[c].mWave, particle.mPos[c]);
    // The flag was set by the same test attitudeSlots makes, so the pointer is not null here.
    if (step.mAttitude)
        attitudeSlots(element, particle)[c] = effectAttitudeDirection(unit, element, kAttitude);
    return true;
}

}  // namespace
}  // namespace EffectSprite

void uEffectEdit::updateSprites(Element& element) {
    using namespace EffectSprite;
    const SpriteStep step = spriteStep(element);
    stepParticlesWith(element, [&](Particle& particle) {
        // A false return can leave the current slot half written, so the particle is marked dead
        // and its state should not be read.
        if (!stepSprite(*this, element, step, particle))
            particle.mLive = 0;
    });
}

// The single-particle form of updateSprites: the element's settings are gathered again on each
// call, which the loop version does once for all particles.
void uEffectEdit::updateSprite(Particle& particle, Element& element) {
    using namespace EffectSprite;
    if (!stepSprite(*this, element, spriteStep(element), particle))
        particle.mLive = 0;
}
