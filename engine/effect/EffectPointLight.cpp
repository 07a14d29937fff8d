// The point lights' initialiser, updates and element passes (type 15).
#include "EffectPointLight.h"

#include "EffectCurve.h"
#include "EffectKeyTrack.h"
#include "EffectParticleInit.h"
#include "EffectPrim.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "cEffectLight.h"
#include "sEffect.h"

#include <algorithm>

// Null until a light manager is installed; while it is null createParticleLight fails, so a
// particle that needs a new light dies.
cEffectLight* cEffectLight::spInstance = nullptr;

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectPointLight {
namespace {

// Curves.
constexpr u32 kScaleCurve = 6;
constexpr u32 kScaleSpeedCurve = 7;

/// Red, green and blue of `color` times alpha x `intensity` / (255 x 255).
ZeVector3 lightColor(u32 color, f32 intensity) {
    // One 255 scales the alpha and the other the colour byte, so full alpha, a full byte and
    // intensity 1 give 1.0. Alpha 128 with red 255 and intensity 1 gives a red of about 0.502.
    const f32 k = intensity * f32(color >> 24) / (255.0f * 255.0f);
    return {k * f32((color >> 16) & 0xFF), k * f32((color >> 8) & 0xFF), k * f32(color & 0xFF)};
}

// Fills only what the element block fixes for all its lights. The caller still has to set
// position, colour, start and end before passing the load on.
cEffectLight::Load lightLoad(const u8* block) {
    cEffectLight::Load load;
    load.mAttr = block[kAttr] | 0x40u;
    load.mGroup = read<u16>(block, ElementParam::kLightMask);
    return load;
}

}  // namespace
}  // namespace EffectPointLight

// Makes sure the particle holds a light: an existing one is kept untouched, otherwise one is
// requested with the values of the current slot. mKey0 and mKey1 must already be set, since
// effectFeedPointLight later presents the same pair. False means the particle has no light, and
// both callers then end its life.
bool uEffectEdit::createParticleLight(Particle& particle, const Element& element) {
    using namespace EffectPointLight;
    Part& p = part(particle);
    if (p.mpLight)
        return true;
    cEffectLight* lights = cEffectLight::spInstance;
    if (!lights)
        return false;
    const u32 c = particle.mCur & 1;
    cEffectLight::Load load = lightLoad(element.mpParam);
    load.mPos = particle.mPos[c];
    load.mColor = lightColor(p.mColor[c], p.mIntensity[c]);
    load.mStart = p.mReachStart[c];
    load.mEnd = p.mReachEnd[c];
    const u32 line = sEffect::spInstance ? sEffect::spInstance->getSideUnitLine() : 30;
    p.mpLight = lights->create(this, p.mKey0, p.mKey1, load, line);
    return p.mpLight != nullptr;
}

// Starts a point-light particle at birth: creates its light, keyed by the particle's address and the frame,
// then rolls its colour, intensity, scale and reach (start and end distances, times the scale). The
// particle dies at once when no light can be created. Seeds are kept when the element asks for them.
void uEffectEdit::initPointLight(Element& element, Particle& particle, f32 fade) {
    using namespace EffectPointLight;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    f32 seeds[4] = {};
    auto curveAt = [&](u32 n, u32 size) { return effectGetCurve(element, n, size); };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };

    p.mKey0 = reinterpret_cast<uintptr_t>(&particle);
    p.mKey1 = sEffect::spInstance ? sEffect::spInstance->getFrameCount() : 0;
    // The pointer must be cleared before the call below, which would otherwise take a leftover
    // value for a light already held and create nothing.
    p.mpLight = nullptr;
    if (!createParticleLight(particle, element)) {
        particle.mLive = 0;
        return;
    }

    p.mBaseColor = effectBirthColor(*this, element, particle, seeds[1], FlagColorCurve);
    // Both slots start out equal, here and for intensity and reach, so interpolation before the
    // first update yields the birth value whatever the rate.
    p.mColor[0] = p.mColor[1] = fadeColor(element, p.mBaseColor, fade);
    particle.mWaveValue = p.mIntensity[0] = p.mIntensity[1] =
        effectBirthWave(*this, element, particle, seeds[0], FlagWaveCurve);

    if (const u8* curve = curveAt(kScaleCurve, kFloatKeySize)) {
        seeds[2] = randFloat();
        p.mScale = effectCurveFloat(curve, time(curve), seeds[2]);
        particle.mPtclFlag |= effectHeldFlag(curve, FlagScaleCurve);
    } else {
        p.mScale = effectFloatPick(block, kScale, randFloat());
    }
    // A negative scale becomes 0 and is flagged as moving, so the next update tests it: unless a
    // speed or curve lifts it above 0, the particle dies there.
    if (p.mScale < 0.0f) {
        p.mScale = 0.0f;
        particle.mPtclFlag |= FlagScaleMoves;
    }
    if (const u8* curve = curveAt(kScaleSpeedCurve, kFloatKeySize)) {
        seeds[3] = randFloat();
        p.mScaleSpeed = effectCurveFloat(curve, time(curve), seeds[3]);
        particle.mPtclFlag |= effectHeldFlag(curve, FlagScaleSpeedCurve) | FlagScaleMoves;
    } else {
        p.mScaleSpeed = effectFloatPick(block, kScaleSpeed, randFloat());
        if (p.mScaleSpeed != 0.0f)
            particle.mPtclFlag |= FlagScaleMoves;
    }

    p.mStart = effectFloatPick(block, kReachStart, randFloat());
    p.mStartSpeed = effectFloatPick(block, kReachStartSpeed, randFloat());
    p.mEnd = effectFloatPick(block, kReachEnd, randFloat());
    p.mEndSpeed = effectFloatPick(block, kReachEndSpeed, randFloat());
    if (p.mStartSpeed != 0.0f || p.mEndSpeed != 0.0f)
        particle.mPtclFlag |= FlagReachMoves;
    // mStart and mEnd stay unscaled and the slots hold the product, so scale and reach can be
    // animated independently without compounding.
    p.mReachStart[0] = p.mReachStart[1] = p.mStart * p.mScale;
    p.mReachEnd[0] = p.mReachEnd[1] = p.mEnd * p.mScale;

    if (const u8 hook = block[ElementParam::kHookNo]) {
        // The hook works on slot 0 only; copying its colour and intensity keeps the two slots
        // equal. mBaseColor does not take the hook's colour, so a later update starts again from
        // the unhooked one.
        colorHook(hook, &p.mColor[0], 1, p.mIntensity[0], particle.mPos[0]);
        p.mColor[1] = p.mColor[0];
        p.mIntensity[1] = p.mIntensity[0];
    }
    // mSeeds exists only in the larger layout, so writing it without this bit would run past the
    // particle's part. Kept seeds let each update read the curves with the same random numbers as
    // at birth.
    if (element.mParamBits & 1)
        std::copy(seeds, seeds + 4, p.mSeeds);
}

void uEffectEdit::updatePointLights(Element& element) {
    stepParticles(element, &uEffectEdit::updatePointLight);
}

// Advances one particle by a step and writes the results into its current slot, leaving the other
// slot as the start of the interpolation in effectFeedPointLight. Any early exit through die()
// leaves the remaining values of this step unwritten.
void uEffectEdit::updatePointLight(Particle& particle, Element& element) {
    using namespace EffectPointLight;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    const u32 c = particle.mCur & 1;
    const u32 flags = particle.mPtclFlag;
    auto die = [&] { particle.mLive = 0; };
    // Without the larger layout the seeds have no room; such curves are read with seed 0.
    auto seed = [&](u32 i) { return (element.mParamBits & 1) ? p.mSeeds[i] : 0.0f; };
    auto curveAt = [&](u32 n, u32 size) { return effectGetCurve(element, n, size); };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };

    f32 fade = 1.0f;
    u32 result = 0;
    if (!effectStepMoveFade(*this, element, particle, nullptr, fade, result))
        return die();
    // Usually returns at once; it creates a light again, under the birth keys, after the feed or
    // drop pass has cleared the pointer.
    if (!createParticleLight(particle, element))
        return die();

    if (flags & FlagColorCurve) {
        if (const u8* curve = curveAt(ElementParam::kColorCurve, kColorKeySize))
            effectCurveColor(curve, time(curve), seed(1), p.mBaseColor);
    }
    // Fading is applied to a copy. Storing the faded colour in mBaseColor would fade it again on
    // every step.
    p.mColor[c] = (result & StepFaded) ? fadeColor(element, p.mBaseColor, fade) : p.mBaseColor;

    particle.mWaveValue = p.mIntensity[c] =
        effectStepWave(*this, element, particle, seed(0), FlagWaveCurve, particle.mWaveValue);

    if (flags & FlagScaleSpeedCurve) {
        if (const u8* curve = curveAt(kScaleSpeedCurve, kFloatKeySize))
            p.mScaleSpeed = effectCurveFloat(curve, time(curve), seed(3));
    }
    const u8* scaleCurve = (flags & FlagScaleCurve) ? curveAt(kScaleCurve, kFloatKeySize) : nullptr;
    if (scaleCurve || (flags & FlagScaleMoves)) {
        // With a curve the speed is added to the fresh curve value each time; without one it
        // accumulates. Scale 1 and speed -0.25 give 0.75, 0.5, 0.25, then 0, so the particle dies
        // on the fourth update.
        p.mScale =
            (scaleCurve ? effectCurveFloat(scaleCurve, time(scaleCurve), seed(2)) : p.mScale) + p.mScaleSpeed;
        if (p.mScale <= 0.0f)
            return die();
    }
    if (flags & FlagReachMoves) {
        p.mStart = std::max(0.0f, p.mStart + p.mStartSpeed);
        p.mEnd = std::max(0.0f, p.mEnd + p.mEndSpeed);
        // One distance may rest at 0 while the other still moves; the particle dies only once both
        // are 0.
        if (p.mStart == 0.0f && p.mEnd == 0.0f)
            return die();
    }
    p.mReachStart[c] = p.mStart * p.mScale;
    p.mReachEnd[c] = p.mEnd * p.mScale;

    if (const u8 hook = block[ElementParam::kHookNo])
        colorHook(hook, &p.mColor[c], 1, p.mIntensity[c], particle.mPos[c]);
}

// Runs over the live particles with one shared load, whose attributes and group come from the
// block while the position, colour and reach are overwritten for each particle. Values run from
// the other slot at rate 0 to the current slot at rate 1.
void effectFeedPointLight(const Element& element, uEffectEdit& unit) {
    using namespace EffectPointLight;
    cEffectLight* lights = cEffectLight::spInstance;
    const f32 t = unit.getTimeInterpolationRate();
    cEffectLight::Load load = lightLoad(element.mpParam);
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        Part& p = part(*particle);
        // The pointer is checked with isAlive before it is used, as the light may have ended since
        // the last pass. Clearing it makes the next updatePointLight try to create a new one.
        if (!p.mpLight || !lights || !lights->isAlive(p.mpLight)) {
            p.mpLight = nullptr;
            continue;
        }
        const u32 c = particle->mCur & 1, s = c ^ 1;
        load.mPos = effectParticleLerpPos(*particle, t);
        // The packed colours are blended byte by byte first and only then multiplied by the
        // blended intensity.
        load.mColor = lightColor(effectLerpColor(p.mColor[s], p.mColor[c], t),
                                 p.mIntensity[s] + (p.mIntensity[c] - p.mIntensity[s]) * t);
        load.mStart = p.mReachStart[s] + (p.mReachStart[c] - p.mReachStart[s]) * t;
        load.mEnd = p.mReachEnd[s] + (p.mReachEnd[c] - p.mReachEnd[s]) * t;
        lights->feed(p.mpLight, &unit, p.mKey0, p.mKey1, load);
    }
}

// Only forgets the pointers and tells the lights nothing. A later update of the same particles
// would request new lights.
void effectDropPointLights(const Element& element) {
    using namespace EffectPointLight;
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext)
        part(*particle).mpLight = nullptr;
}
