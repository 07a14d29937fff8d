// The mesh elements' initialiser, updates, refresh, draw shapes and matrices, and the strip segments.
#include "EffectMesh.h"

#include "EffectCurve.h"
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectMotion.h"
#include "EffectParticleInit.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "SetDataRefs.h"

#include <algorithm>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectMesh {
namespace {

// Block offsets.
constexpr u32 kScale = 0xc0;
constexpr u32 kScaleSpeed = 0xc8;
// The speed of y, for example, is at 0xd0 + 16 + 8 = 0xe8.
constexpr u32 kAxisScale = 0xd0;  // x, y, z groups of 16 bytes: scale, scale range, speed, speed range
// Three 4-byte picks for x, y and z, ending where kAnimBase begins.
constexpr u32 kAngularSpeed = 0x110;
constexpr u32 kAnimBase = 0x11c;
constexpr u32 kFrameBase = 0x11e;
constexpr u32 kMode = 0x168;
constexpr u32 kModeMask = 0x169;
constexpr u32 kAnimCap = 0x16a;
constexpr u32 kRadiusA = 0x190;
constexpr u32 kRadiusB = 0x198;
constexpr u32 kRadiusSpeedA = 0x1a0;
constexpr u32 kRadiusSpeedB = 0x1a8;
constexpr u32 kHeightA = 0x1b0;
constexpr u32 kHeightB = 0x1b8;
// Curves.
constexpr u32 kScaleCurve = 6;
constexpr u32 kSpeedCurve = 7;
constexpr u32 kRotationCurve = 8;
constexpr u32 kColorBCurve = 19;

ZeVector3 toVector(const ZeFloat3& v) { return {v.x, v.y, v.z}; }
ZeFloat3 toFloat3(const ZeVector3& v) { return {v.x, v.y, v.z}; }

/// The orientation rows of the rotation, the attitude record's order and reference, and the scales.
ZeFloat3x3 meshRows(const uEffectEdit& unit, const Element& element, const ZeFloat3& rotation, f32 scale,
                    const ZeFloat3& axisScale) {
    // The record follows the three 4-byte angle picks at kAttitude.
    const EffectEulerRecord attitude = read<EffectEulerRecord>(element.mpParam, kAttitude + 12);
    // The uniform scale multiplies each axis scale: 2 with axes (1, 0.5, 1) gives (2, 1, 2).
    const ZeMatrix m =
        effectParticleMatrix(toVector(rotation), unit, element, attitude, toVector(axisScale) * scale);
    ZeFloat3x3 rows;
    // Only the rotation and scale part is kept; effectMeshMatrixLerp supplies the position when
    // the full matrix is wanted.
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c)
            rows.m[r][c] = m.m[r][c];
    }
    return rows;
}

// Reads the slot's rotation, scale and axis scale, so these must be written before the call.
void rebuildSlot(const uEffectEdit& unit, const Element& element, Part& p, u32 slot) {
    p.mMatrix[slot] = meshRows(unit, element, p.mRotation[slot], p.mScale[slot], p.mAxisScale[slot]);
}

u32 blockColor(uEffectEdit& unit, const u8* block, u32 offset) {
    const u32 pair[2] = {read<u32>(block, offset), read<u32>(block, offset + 4)};
    return unit.randomColor(pair, block[ElementParam::kColorRandomMask]);
}

}  // namespace
}  // namespace EffectMesh

// Draws the birth values and puts them in both slots, so either can be read before the first
// update. The random draws happen in statement order, so moving a block changes which draw each
// value receives.
void uEffectEdit::initMesh(Element& element, Particle& particle, f32 fade) {
    using namespace EffectMesh;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    Seeds seeds = {};
    u32& flags = particle.mPtclFlag;
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };
    const u8 keyBytes[3] = {block[ElementParam::kKeyBytes], block[ElementParam::kKeyBytes + 1],
                            block[ElementParam::kKeyBytes + 2]};

    if (const rEffectAnimation* table = effectPatternTable(element)) {
        u32 anim, frame = 0;
        // A curve chooses just the animation and leaves the frame at 0; the block's picks choose
        // both.
        if (const u8* curve = effectGetCurve(element, ElementParam::kAnimCurve, kU16KeySize)) {
            anim = effectCurveU16(curve, effectKeyTime(curve, element, *this), u16(randInt()));
            // The curve's value is limited to the cap byte: 9 with a cap of 5 gives 5. The picked
            // animation below does not pass through this cap.
            anim = std::min<u32>(anim, block[kAnimCap]);
        } else {
            anim = effectBytePick(block, kAnimBase, randInt());
            frame = effectBytePick(block, kFrameBase, randInt());
        }
        // The same mode goes to the cursor and into the key, so the two agree from birth.
        const u8 mode = u8(randomizeParams(block[kMode], block[kModeMask]));
        effectPatternStart(p.mCursor, *table, anim, frame, mode);
        p.mKey[0] =
            effectPackKey(mode, keyBytes[0], keyBytes[1], keyBytes[2], mode, element.mPrimFlag & 0xFFFF);
    } else {
        p.mKey[0] = effectPackKey(0, keyBytes[0], keyBytes[1], keyBytes[2], 0, element.mPrimFlag & 0xFFFF);
    }
    p.mKey[1] = 0;

    // The base colours stay unfaded and the slot colours hold the faded result, so fades do not
    // build up from step to step.
    p.mBaseColor[0] = effectBirthColor(*this, element, particle, seeds.mColor, FlagColorCurve);
    p.mColor[0][0] = p.mColor[1][0] = fadeColor(element, p.mBaseColor[0], fade);
    // Without a gradient colour B is a copy of A, so the shape can read two colours in either
    // case.
    if (block[kGradientMode] == 0) {
        p.mBaseColor[1] = p.mBaseColor[0];
        p.mColor[0][1] = p.mColor[1][1] = p.mColor[0][0];
    } else {
        if (const u8* curve = effectGetCurve(element, kColorBCurve, kColorKeySize)) {
            // An animated colour A shares its seed with colour B.
            if (!(flags & FlagColorCurve))
                seeds.mColor = randFloat();
            effectCurveColor(curve, time(curve), seeds.mColor, p.mBaseColor[1]);
            // The update evaluates the curve again only while this flag is set; otherwise the
            // colour found here stays.
            flags |= effectHeldFlag(curve, FlagColorBCurve);
        } else {
            p.mBaseColor[1] = blockColor(*this, block, kColorB);
        }
        p.mColor[0][1] = p.mColor[1][1] = fadeColor(element, p.mBaseColor[1], fade);
    }

    const f32 wave = effectBirthWave(*this, element, particle, seeds.mWave, FlagWaveCurve);
    particle.mWaveValue = p.mWave[0] = p.mWave[1] = wave;

    const f32 scale = effectBirthSize(*this, element, particle, kScaleCurve, kScale, FlagScaleCurve,
                                      FlagScaleMoves, seeds.mScale);
    p.mScale[0] = p.mScale[1] = scale;
    ZeFloat3 axisScale;
    f32* axis = &axisScale.x;
    // The picks for x, y and z are at 0xd0, 0xe0 and 0xf0. Writing through a pointer to x relies
    // on the three floats being adjacent.
    for (u32 k = 0; k < 3; ++k)
        axis[k] = effectFloatPick(block, kAxisScale + 16 * k, randFloat());
    p.mAxisScale[0] = p.mAxisScale[1] = axisScale;

    p.mScaleSpeed = effectBirthSizeSpeed(*this, element, particle, kSpeedCurve, kScaleSpeed, FlagSpeedCurve,
                                         FlagScaleMoves, seeds.mScaleSpeed);
    f32* axisSpeed = &p.mAxisScaleSpeed.x;
    for (u32 k = 0; k < 3; ++k)
        axisSpeed[k] = effectFloatPick(block, kAxisScale + 16 * k + 8, randFloat());

    ZeVector3 rotation;
    // Cleared first so that a rotation curve leaves no speed behind. If its flag is not held, the
    // update then adds zero and the angles stay still.
    p.mAngularSpeed = {};
    if (const u8* curve = effectGetCurve(element, kRotationCurve, kShortVectorKeySize)) {
        for (u32& r : seeds.mRotation)
            r = randInt();
        rotation = effectCurveAngles(curve, time(curve), seeds.mRotation);
        flags |= effectHeldFlag(curve, FlagRotationCurve);
    } else {
        f32* angle = &rotation.x;
        f32* speed = &p.mAngularSpeed.x;
        for (u32 k = 0; k < 3; ++k) {
            // The picks are in 1/4096 turns: 1024 times the unit is about 1.5708 radians, a
            // quarter turn.
            angle[k] = effectSymmetricPick(block, kAttitude + 4 * k, randInt()) * kEffectAngleUnit;
            speed[k] = effectSymmetricPick(block, kAngularSpeed + 4 * k, randInt()) * kEffectAngleUnit;
        }
    }
    p.mRotation[0] = p.mRotation[1] = toFloat3(rotation);
    // Needs the rotation, scale and axis scale set above. Slot 1 has the same inputs, so its rows
    // are copied instead of built again.
    rebuildSlot(*this, element, p, 0);
    p.mMatrix[1] = p.mMatrix[0];

    Dimensions& d = p.mDimensions[0];
    d.mRadiusA = effectFloatPick(block, kRadiusA, randFloat());
    d.mHeightA = effectFloatPick(block, kHeightA, randFloat());
    // The radius speeds are held once per particle, not per slot. The heights have no speed and
    // keep their birth values.
    p.mRadiusSpeed[0] = effectFloatPick(block, kRadiusSpeedA, randFloat());
    d.mRadiusB = effectFloatPick(block, kRadiusB, randFloat());
    d.mHeightB = effectFloatPick(block, kHeightB, randFloat());
    p.mRadiusSpeed[1] = effectFloatPick(block, kRadiusSpeedB, randFloat());
    p.mDimensions[1] = d;

    // The hook is handed slot 0, so its colours and wave are copied to slot 1 once more to keep
    // the slots equal.
    if (const u8 hook = block[ElementParam::kHookNo]) {
        colorHook(hook, p.mColor[0], 2, p.mWave[0], particle.mPos[0]);
        p.mColor[1][0] = p.mColor[0][0];
        p.mColor[1][1] = p.mColor[0][1];
        p.mWave[1] = p.mWave[0];
    }
    // The curve seeds live in the larger layout only.
    if (element.mParamBits & 1)
        p.mSeeds = seeds;
}

void uEffectEdit::updateMeshes(Element& element) { stepParticles(element, &uEffectEdit::updateMesh); }

// Advances one particle by writing slot c from slot o, which holds the previous step. Each early
// exit clears mLive and may leave slot c partly written, so a dead particle's slot c is not a
// complete state.
void uEffectEdit::updateMesh(Particle& particle, Element& element) {
    using namespace EffectMesh;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    const u32 c = particle.mCur & 1, o = c ^ 1;
    auto die = [&] { particle.mLive = 0; };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };
    u32& flags = particle.mPtclFlag;
    // Curve seeds are read only from the larger layout; without it the curves read 0.
    const Seeds seeds = (element.mParamBits & 1) ? p.mSeeds : Seeds{};
    const bool gradient = block[kGradientMode] != 0;

    const u32 moved = moveParticle(element, particle);
    if (moved & StepEnd)
        return die();
    f32 fade = 1.0f;
    const u32 result = getFadeRate(element, particle, fade, moved);
    if (result & StepEnd)
        return die();
    if (const rEffectAnimation* table = effectPatternTable(element)) {
        // Cleared before the pattern is stepped, so the step already sees the cursor as not
        // playing.
        if (result & 0x4)
            p.mCursor.mMode &= ~EffectPatternCursor::ModePlaying;
        // A false result from the pattern ends the particle, even if its movement and fade would
        // go on.
        if (!effectPatternStep(p.mCursor, *table))
            return die();
    }

    if (flags & FlagColorCurve) {
        // If the curve is not found, the last base colour stays in use.
        if (const u8* curve = effectGetCurve(element, ElementParam::kColorCurve, kColorKeySize))
            effectCurveColor(curve, time(curve), seeds.mColor, p.mBaseColor[0]);
        if (!gradient)
            p.mBaseColor[1] = p.mBaseColor[0];
    }
    if (flags & FlagColorBCurve) {
        if (const u8* curve = effectGetCurve(element, kColorBCurve, kColorKeySize))
            effectCurveColor(curve, time(curve), seeds.mColor, p.mBaseColor[1]);
    }
    // Without StepFaded the base colours go to the slot unchanged.
    const bool faded = (result & StepFaded) != 0;
    p.mColor[c][0] = faded ? fadeColor(element, p.mBaseColor[0], fade) : p.mBaseColor[0];
    p.mColor[c][1] = !gradient ? p.mColor[c][0]
                     : faded   ? fadeColor(element, p.mBaseColor[1], fade)
                               : p.mBaseColor[1];

    const f32 wave = effectStepWave(*this, element, particle, seeds.mWave, FlagWaveCurve, p.mWave[o]);
    particle.mWaveValue = p.mWave[c] = wave;

    // With a scale curve the size starts afresh from the curve at each step, so a speed is added
    // once: curve 2 and speed 0.5 give 2.5 each time. Without one the speed accumulates: 2, 2.5,
    // 3.
    f32 scale = p.mScale[o];
    if (flags & FlagScaleCurve) {
        const u8* curve = effectGetCurve(element, kScaleCurve, kFloatKeySize);
        scale = curve ? effectCurveFloat(curve, time(curve), seeds.mScale) : 0.0f;
    }
    if (flags & FlagSpeedCurve) {
        if (const u8* curve = effectGetCurve(element, kSpeedCurve, kFloatKeySize))
            p.mScaleSpeed = effectCurveFloat(curve, time(curve), seeds.mScaleSpeed);
    }
    // A moving scale ends the particle once it is no longer positive: 0.5 with speed -0.25 becomes
    // 0.25, then 0, and the particle dies. The negated test also catches NaN. A scale with neither
    // flag set is not tested.
    if (flags & (FlagScaleMoves | FlagSpeedCurve)) {
        scale += p.mScaleSpeed;
        if (!(scale > 0.0f))
            return die();
    }
    p.mScale[c] = scale;
    // The axis scales change by their own speeds, and reaching zero does not end the particle.
    p.mAxisScale[c] = toFloat3(toVector(p.mAxisScale[o]) + toVector(p.mAxisScaleSpeed));

    // This bit stops the rotation for good. With the curve flag and the speed cleared, the branch
    // below just carries the previous angles over, in this step and in later ones.
    if (moved & 0x08) {
        flags &= ~u32(FlagRotationCurve);
        p.mAngularSpeed = {};
    }
    if (flags & FlagRotationCurve) {
        if (const u8* curve = effectGetCurve(element, kRotationCurve, kShortVectorKeySize))
            p.mRotation[c] = toFloat3(effectCurveAngles(curve, time(curve), seeds.mRotation));
    } else {
        p.mRotation[c] = toFloat3(toVector(p.mRotation[o]) + toVector(p.mAngularSpeed));
    }
    // The rows depend on the unit and element as well as on the slot. Rebuilding the previous slot
    // too puts both ends of the draw interpolation under the same current state.
    if (element.mFlag & FlagFollowModel)
        rebuildSlot(*this, element, p, o);
    // Comes after the slot's scale, axis scale and rotation are written, since the rows are built
    // from them.
    rebuildSlot(*this, element, p, c);

    Dimensions& d = p.mDimensions[c];
    // Copies all four dimensions so that the heights carry over, then the radii grow by their
    // speeds.
    d = p.mDimensions[o];
    d.mRadiusA += p.mRadiusSpeed[0];
    d.mRadiusB += p.mRadiusSpeed[1];

    if (const u8 hook = block[ElementParam::kHookNo])
        colorHook(hook, p.mColor[c], 2, p.mWave[c], particle.mPos[c]);
}

// Rebuilds the rows of both slots of every active particle from the stored rotations and scales,
// without advancing them. An empty list does nothing. Each particle is replaced first, before its
// rows are built.
void effectMeshRefresh(uEffectEdit& unit, const Element& element) {
    using namespace EffectMesh;
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        effectReplaceParticle(*particle, unit, element);
        Part& p = part(*particle);
        rebuildSlot(unit, element, p, (particle->mCur & 1) ^ 1);
        rebuildSlot(unit, element, p, particle->mCur & 1);
    }
}

// Takes the previous slot, the same state effectMeshShapeLerp gives at t = 0. The wave becomes a
// whole number of 1/256 steps, cut toward zero: 0.5 gives 128.
void effectMeshShape(MeshShape& shape, const Particle& particle) {
    using namespace EffectMesh;
    const Part& p = part(particle);
    const u32 o = (particle.mCur & 1) ^ 1;
    const Dimensions& d = p.mDimensions[o];
    shape = {d.mRadiusA,
             d.mRadiusB,
             d.mHeightA,
             d.mHeightB,
             p.mColor[o][0],
             p.mColor[o][1],
             s32(p.mWave[o] * 256.0f)};
}

// Blends from the previous slot at t = 0 to the current one at t = 1. The wave is blended before
// it is scaled and cut: 0.5 and 1.0 at t = 0.5 give 0.75 * 256 = 192.
void effectMeshShapeLerp(MeshShape& shape, const Particle& particle, f32 t) {
    using namespace EffectMesh;
    const Part& p = part(particle);
    const u32 c = particle.mCur & 1, o = c ^ 1;
    const Dimensions& a = p.mDimensions[o];
    const Dimensions& b = p.mDimensions[c];
    shape = {effectLerp(a.mRadiusA, b.mRadiusA, t),
             effectLerp(a.mRadiusB, b.mRadiusB, t),
             effectLerp(a.mHeightA, b.mHeightA, t),
             effectLerp(a.mHeightB, b.mHeightB, t),
             effectLerpColor(p.mColor[o][0], p.mColor[c][0], t),
             effectLerpColor(p.mColor[o][1], p.mColor[c][1], t),
             s32(effectLerp(p.mWave[o], p.mWave[c], t) * 256.0f)};
}

// Blends the rows element by element, so they are not kept at full length between two rotations:
// halfway through a quarter turn the turning rows shrink to about 0.71. The position goes in row
// 3, and the last column stays that of the identity.
ZeMatrix effectMeshMatrixLerp(const Particle& particle, f32 t) {
    using namespace EffectMesh;
    const Part& p = part(particle);
    const u32 c = particle.mCur & 1, o = c ^ 1;
    ZeMatrix m = ZeMatrix::identity();
    for (u32 r = 0; r < 3; ++r) {
        for (u32 k = 0; k < 3; ++k)
            m.m[r][k] = effectLerp(p.mMatrix[o].m[r][k], p.mMatrix[c].m[r][k], t);
    }
    const ZeVector3 pos = effectParticleLerpPos(particle, t);
    m.m[3][0] = pos.x;
    m.m[3][1] = pos.y;
    m.m[3][2] = pos.z;
    return m;
}

ZeMatrix effectMeshMatrix(const Particle& particle) { return effectMeshMatrixLerp(particle, 0.0f); }

u32 effectMeshScratchSize(const u8* block) {
    using namespace EffectMesh;
    // Signed, so that first - 1 is -1 for a first division of 0 and does not wrap.
    const s32 first = read<u16>(block, kFirstDivision), last = read<u16>(block, kLastDivision);
    const bool sphere = block[kKind] == 2 || block[kKind] == 3;
    const u16 rows = read<u16>(block, kRows);
    // A zero size marks a block with nothing to build: no divisions, a last index more than one
    // below the first, or a sphere kind with fewer than 2 rows.
    if (read<u16>(block, kDivisions) == 0 || last < first - 1 || (sphere && rows < 2) ||
        s32(read<u16>(block, kLastRow)) < s32(read<u16>(block, kFirstRow)) - 1)
        return 0;
    // First 2 and last 5 give 5 - 2 + 2 = 5 entries of 32 bytes, 160 in all. A last division of
    // first - 1 still passes the test and gives one entry.
    return u32(last - first + 2) * 32;
}

// Ends 0 and 1 are the strip's near edge, 2 and 3 its far edge. Vertices 0 and 1 lie at k * step
// and 2 and 3 at (k + 1) * step: k = 1 with step 0.25 covers 0.25 to 0.5. Neighbouring segments
// compute their shared edge from the same product, so they meet without a gap.
void vfrStripSegment(const ZeVector3 (&ends)[4], u32 k, EffectPrimVertex (&vertices)[4], f32 step) {
    const f32 t[2] = {f32(k) * step, f32(k + 1) * step};
    for (u32 i = 0; i < 4; ++i) {
        const ZeVector3& a = ends[i & 1];
        const ZeVector3& b = ends[2 + (i & 1)];
        vertices[i].mPos = a + (b - a) * t[i >> 1];
    }
}

// Writes one coordinate per vertex, U when turned and V otherwise. The other is left as it was, so
// the caller must have set it.
void vfrStripSegmentUV(const EffectPrimVertex (&corners)[4], u32 k, EffectPrimVertex (&vertices)[4], f32 step,
                       bool turned) {
    using namespace EffectMesh;
    const f32 t[2] = {f32(k) * step, f32(k + 1) * step};
    for (u32 i = 0; i < 4; ++i) {
        // Bit 0 of i picks the side and bit 1 the near or far end, the same vertex order as in
        // vfrStripSegment, so coordinates and positions match.
        const EffectPrimVertex& a = corners[i & 1];
        const EffectPrimVertex& b = corners[2 + (i & 1)];
        if (turned)
            vertices[i].mU = effectLerp(a.mU, b.mU, t[i >> 1]);
        else
            vertices[i].mV = effectLerp(a.mV, b.mV, t[i >> 1]);
    }
}
