// The model particles' initialiser, updates and matrix refresh (type 5).
#include "EffectModelParticle.h"

#include "EffectCurve.h"
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectMotion.h"
#include "EffectParticleInit.h"
#include "EffectPrim.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "cModelData.h"
#include "cResource.h"

#include <cstring>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectModelParticle {
namespace {

// Curves.
constexpr u32 kSizeCurve = 6;
constexpr u32 kSizeSpeedCurve = 7;
constexpr u32 kRotationCurve = 8;

// The fourth component is dropped here and written as 0 by store, so it carries nothing between
// steps.
ZeVector3 vec(const f32 (&v)[4]) { return {v[0], v[1], v[2]}; }
void store(f32 (&to)[4], const ZeVector3& v) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
    to[3] = 0.0f;
}

}  // namespace
}  // namespace EffectModelParticle

// The cast gives null for a null model or another resource type, which ends in 0. A caller cannot
// tell that from a match at index 0: with parts 3, 5, 5, number 5 gives 1, while 3 and 7 both give
// 0.
u32 effectModelPrimitive(const cResource* model, u32 number) {
    const auto* data = dynamic_cast<const cModelData*>(model);
    if (!data || !data->getPrimitives())
        return 0;
    for (u32 i = 0; i < data->getPrimitiveNum(); ++i) {
        if (data->getPrimitives()[i].mPart == number)
            return i;
    }
    return 0;
}

// The slot's angles, scale and size must be set first. effectParticleMatrix brings each row to
// unit length before scaling it, so scale (1, 2, 1) with size 3 gives rows of length 3, 6 and 3.
void effectModelParticleMatrix(const uEffectEdit& unit, const Element& element, Particle& particle,
                               u32 slot) {
    using namespace EffectModelParticle;
    Part& p = part(particle);
    const ZeMatrix m = effectParticleMatrix(vec(p.mAngle[slot]), unit, element,
                                            read<EffectEulerRecord>(element.mpParam, kAttitude + 12),
                                            vec(p.mScale[slot]) * p.mSize[slot]);
    for (u32 row = 0; row < 3; ++row) {
        for (u32 c = 0; c < 3; ++c)
            p.mRow[slot][row][c] = m.m[row][c];
    }
}

// Both slots are rebuilt because effectParticleMatrixLerp blends them; a stale one would pull the
// drawn orientation back toward the old placement. Angles, sizes and scales are not advanced.
void effectModelParticleRefresh(uEffectEdit& unit, const Element& element) {
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        effectReplaceParticle(*particle, unit, element);
        const u32 c = particle->mCur & 1;
        effectModelParticleMatrix(unit, element, *particle, c ^ 1);
        effectModelParticleMatrix(unit, element, *particle, c);
    }
}

ZeMatrix effectParticleMatrixLerp(const Particle& particle, f32 t) {
    using namespace EffectModelParticle;
    const Part& p = part(particle);
    const u32 c = particle.mCur & 1, s = c ^ 1;
    ZeMatrix m = ZeMatrix::identity();
    for (u32 row = 0; row < 3; ++row) {
        // Each component moves in a straight line, so a turning row shortens on the way: from (1,
        // 0, 0) to (0, 1, 0), t = 0.5 gives (0.5, 0.5, 0), about 0.71 long.
        for (u32 k = 0; k < 3; ++k)
            m.m[row][k] = p.mRow[s][row][k] + (p.mRow[c][row][k] - p.mRow[s][row][k]) * t;
        m.m[row][3] = 0.0f;
    }
    m.setRow(3, effectParticleLerpPos(particle, t), 1.0f);
    return m;
}

// Both state slots start with the same values, so the first update has a valid previous slot and
// the first blend shows no jump. Random draws are taken in the order of the steps, so moving one
// changes the values the later ones get.
void uEffectEdit::initModelParticle(Element& element, Particle& particle, f32 fade) {
    using namespace EffectModelParticle;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    Seeds seeds = {};
    auto curveAt = [&](u32 n, u32 size) { return effectGetCurve(element, n, size); };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };

    p.mKey[0] = effectPackKey(0, block[ElementParam::kKeyBytes], block[ElementParam::kKeyBytes + 1],
                              block[ElementParam::kKeyBytes + 2], 0, element.mPrimFlag & 0xFFFF);

    // The unfaded colour is kept apart because every update fades from it again; fading the stored
    // result instead would compound, 0.5 twice giving 0.25.
    p.mBaseColor = effectBirthColor(*this, element, particle, seeds.mColor, FlagColorCurve);
    p.mColor[0] = p.mColor[1] = fadeColor(element, p.mBaseColor, fade);
    particle.mWaveValue = p.mWave[0] = p.mWave[1] =
        effectBirthWave(*this, element, particle, seeds.mWave, FlagWaveCurve);

    const f32 size = effectBirthSize(*this, element, particle, kSizeCurve, kSize, FlagSizeCurve,
                                     FlagSizeMoves, seeds.mSize);
    p.mSize[0] = p.mSize[1] = size;

    ZeVector3 scale;
    for (u32 axis = 0; axis < 3; ++axis)
        (&scale.x)[axis] = effectFloatPick(block, kScale + 16 * axis, randFloat());
    store(p.mScale[0], scale);
    store(p.mScale[1], scale);

    p.mSizeSpeed = effectBirthSizeSpeed(*this, element, particle, kSizeSpeedCurve, kSizeSpeed,
                                        FlagSizeSpeedCurve, FlagSizeMoves, seeds.mSizeSpeed);
    for (u32 axis = 0; axis < 3; ++axis)
        p.mScaleSpeed[axis] = effectFloatPick(block, kScaleSpeed + 16 * axis, randFloat());

    ZeVector3 angles;
    // The three draws are kept as seeds so that later readings of the curve use the same variation
    // instead of jumping at each step.
    if (const u8* curve = curveAt(kRotationCurve, kShortVectorKeySize)) {
        for (u32& r : seeds.mRotation)
            r = randInt();
        angles = effectCurveAngles(curve, time(curve), seeds.mRotation);
        particle.mPtclFlag |= effectHeldFlag(curve, FlagRotationCurve);
    } else {
        // Angle and speed are drawn in turn for each axis. The unit is 1/4096 of a turn, so a pick
        // of 1024 becomes a quarter turn, about 1.571 radians.
        for (u32 axis = 0; axis < 3; ++axis) {
            (&angles.x)[axis] =
                effectSymmetricPick(block, kAttitude + 4 * axis, randInt()) * kEffectAngleUnit;
            p.mRotationSpeed[axis] =
                effectSymmetricPick(block, kRotationSpeed + 4 * axis, randInt()) * kEffectAngleUnit;
        }
    }
    store(p.mAngle[0], angles);
    store(p.mAngle[1], angles);
    effectModelParticleMatrix(*this, element, particle, 0);
    // Slot 1 has the same angles, scale and size, so copying the rows equals building them again.
    std::memcpy(p.mRow[1], p.mRow[0], sizeof(p.mRow[0]));

    // The number is drawn even when there is no set entry; the lookup then gets a null model and
    // yields primitive 0.
    const u32 number = effectBytePick(block, kPrimitiveNo, randInt());
    p.mPrimitive = effectModelPrimitive(element.mpSetEntry ? element.mpSetEntry->mpAnim : nullptr, number);

    effectBirthHook(*this, block, p.mColor, p.mWave, particle.mPos[0]);
    // Without the larger layout there is no room for the seeds; such curves are read with seed 0.
    if (element.mParamBits & 1)
        p.mSeeds = seeds;
}

void uEffectEdit::updateModelParticles(Element& element) {
    stepParticles(element, &uEffectEdit::updateModelParticle);
}

// Steps one model particle into its current slot from the other: motion and fade, colour, wave, size, scale
// and rotation. It dies when its motion or fade ends or a moving size falls to zero or below; on a
// model-following element the other slot's matrix is rebuilt as well.
void uEffectEdit::updateModelParticle(Particle& particle, Element& element) {
    using namespace EffectModelParticle;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    // Slot s holds the last step's state and c receives the new one. The method relies on mCur
    // being switched between steps and does not change it itself.
    const u32 c = particle.mCur & 1, s = c ^ 1;
    u32& flags = particle.mPtclFlag;
    // Death just clears the live mark. The step returns at once, so slot c may be left partly
    // written.
    auto die = [&] { particle.mLive = 0; };
    // The layout bit must be tested before mSeeds is read, since the smaller layout has no room
    // for it.
    const Seeds seeds = (element.mParamBits & 1) ? p.mSeeds : Seeds{};
    auto curveAt = [&](u32 n, u32 size) { return effectGetCurve(element, n, size); };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };

    f32 fade = 1.0f;
    u32 result = 0;
    if (!effectStepMoveFade(*this, element, particle, nullptr, fade, result))
        return die();
    if (flags & FlagColorCurve) {
        if (const u8* curve = curveAt(ElementParam::kColorCurve, kColorKeySize))
            effectCurveColor(curve, time(curve), seeds.mColor, p.mBaseColor);
    }
    p.mColor[c] = (result & StepFaded) ? fadeColor(element, p.mBaseColor, fade) : p.mBaseColor;

    particle.mWaveValue = p.mWave[c] =
        effectStepWave(*this, element, particle, seeds.mWave, FlagWaveCurve, particle.mWaveValue);

    // A size curve gives a fresh start value each step, so the speed below is an offset to it:
    // curve 2 and speed 0.5 give 2.5 every time. Without a curve the size builds on the other
    // slot: 2, 2.5, 3.
    const u8* sizeCurve = (flags & FlagSizeCurve) ? curveAt(kSizeCurve, kFloatKeySize) : nullptr;
    f32 size = sizeCurve ? effectCurveFloat(sizeCurve, time(sizeCurve), seeds.mSize) : p.mSize[s];
    if (flags & FlagSizeSpeedCurve) {
        if (const u8* curve = curveAt(kSizeSpeedCurve, kFloatKeySize))
            p.mSizeSpeed = effectCurveFloat(curve, time(curve), seeds.mSizeSpeed);
    }
    // The death test applies just to moving sizes; a resting size of 0 lives on. From 0.25 at
    // speed -0.1 the particle has sizes 0.15 and 0.05, then dies on the third step.
    if (flags & (FlagSizeMoves | FlagSizeSpeedCurve)) {
        size += p.mSizeSpeed;
        if (size <= 0.0f)
            return die();
    }
    p.mSize[c] = size;

    // Scale has no death test: an axis that passes zero goes negative and its matrix row points
    // the other way.
    for (u32 axis = 0; axis < 3; ++axis)
        p.mScale[c][axis] = p.mScale[s][axis] + p.mScaleSpeed[axis];

    // effectCollideParticle returns this bit for a hit with no bounces left when the response has
    // 0x20. Both the curve flag and the speeds must be cleared, or the branch below would go on
    // turning the particle; the angles then stay as they were.
    if (result & 0x8) {
        flags &= ~u32(FlagRotationCurve);
        p.mRotationSpeed[0] = p.mRotationSpeed[1] = p.mRotationSpeed[2] = 0.0f;
    }
    const u8* rotationCurve =
        (flags & FlagRotationCurve) ? curveAt(kRotationCurve, kShortVectorKeySize) : nullptr;
    if (rotationCurve) {
        store(p.mAngle[c], effectCurveAngles(rotationCurve, time(rotationCurve), seeds.mRotation));
    } else {
        for (u32 axis = 0; axis < 3; ++axis)
            p.mAngle[c][axis] = p.mAngle[s][axis] + p.mRotationSpeed[axis];
    }

    // The other slot's rows were built with the element's earlier matrix. Rebuilding them with the
    // present one keeps the blend from mixing two model poses.
    if (element.mFlag & FlagFollowModel)
        effectModelParticleMatrix(*this, element, particle, s);
    effectModelParticleMatrix(*this, element, particle, c);

    if (const u8 hook = block[ElementParam::kHookNo])
        colorHook(hook, &p.mColor[c], 1, p.mWave[c], particle.mPos[c]);
}
