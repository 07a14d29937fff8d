// The oriented and glare quads' initialiser, updates and quad pass.
#include "EffectQuad.h"

#include "EffectCurve.h"
#include "EffectDirection.h"
#include "EffectKeyTrack.h"
#include "EffectMotion.h"
#include "EffectParticleInit.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "SetDataRefs.h"

#include <cmath>

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectQuad {
namespace {

// Block offsets.
constexpr u32 kWidth = 288;
constexpr u32 kHeight = 296;
constexpr u32 kWidthRate = 304;
constexpr u32 kHeightRate = 312;
// One entry per axis, 4 bytes apart, read in step with kAttitude: axis 2 reads 320 + 8 = 328 there
// and 336 + 8 = 344 here, just below kPivot at 348.
constexpr u32 kVelocity = 336;
// Curves.
constexpr u32 kSizeCurve = 6;
constexpr u32 kRateCurve = 7;
constexpr u32 kAngleCurve = 8;

// Null when mExt2Offset is 0, so callers test the pointer. Otherwise it points at two directions,
// indexed by mCur & 1 like the other slot pairs.
ZeVector3* attitudeSlots(const Element& element, Particle& particle) {
    return element.mExt2Offset ? &uEffectEdit::partOf<ZeVector3>(particle, element.mExt2Offset) : nullptr;
}

// The Euler record is read 12 bytes past kAttitude, at 332, so it starts on the same bytes as
// kAxisMode, kOrder and the two reference offsets.
ZeVector3 attitudeOf(const uEffectEdit& unit, const Element& element, const ZeVector3& angles) {
    const u8* record = element.mpParam + kAttitude;
    return effectEulerDir(angles, read<EffectEulerRecord>(record, 12), effectUseElementDir(unit, element),
                          element.mWorldDir, nullptr);
}

ZeVector3 normalised(const ZeVector3& v) {
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector shorter than the float epsilon is returned unchanged, which avoids dividing by
    // zero; the zero axes that effectAxisFrame gives for an unknown code therefore stay zero.
    return length < 1.1920929e-07f ? v : v * (1.0f / length);
}

}  // namespace
}  // namespace EffectQuad

void effectQuadPatternStart(uEffectEdit& unit, const Element& element, EffectPatternCursor& cursor,
                            u32 (&key)[2]) {
    effectInitPattern(unit, element, cursor, key);
    // Cleared after effectInitPattern, so whatever that call leaves in the second key is dropped.
    // The ribbons call effectInitPattern directly and keep both keys.
    key[1] = 0;
}

// Fills both state slots with the same values, so a frame drawn before the first update
// interpolates between equal ends. Curve randoms and unscaled sizes gather in a local Stored,
// which reaches the particle only if the element has the larger layout.
void uEffectEdit::initOrientedQuad(Element& element, Particle& particle, f32 fade) {
    using namespace EffectQuad;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    Stored stored = {};
    auto curveAt = [&](u32 n, u32 size) { return effectGetCurve(element, n, size); };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };

    effectQuadPatternStart(*this, element, p.mCursor, p.mKey);

    p.mBaseColor = effectBirthColor(*this, element, particle, stored.mColor, FlagColorCurve);
    // The faded colour goes into the slots while mBaseColor stays unfaded. Each update fades from
    // that base again, so fades do not multiply up from step to step.
    p.mColor[0] = p.mColor[1] = fadeColor(element, p.mBaseColor, fade);
    p.mValue[0] = p.mValue[1] = effectBirthWave(*this, element, particle, stored.mValue, FlagValueCurve);

    f32 width = effectFloatPick(block, kWidth, randFloat());
    p.mWidthRate = effectFloatPick(block, kWidthRate, randFloat());
    // The flag records a nonzero rate before the rate curve scales it, so a curve that reads 0 at
    // birth does not switch off the growth step in updateOrientedQuad.
    if (p.mWidthRate != 0.0f)
        particle.mPtclFlag |= FlagWidthRate;
    f32 height = effectFloatPick(block, kHeight, randFloat());
    p.mHeightRate = effectFloatPick(block, kHeightRate, randFloat());
    if (p.mHeightRate != 0.0f)
        particle.mPtclFlag |= FlagHeightRate;
    if (const u8* curve = curveAt(kSizeCurve, kFloatKeySize)) {
        stored.mSize = randFloat();
        const f32 s = effectCurveFloat(curve, time(curve), stored.mSize);
        // The update evaluates this curve again only if FlagSizeCurve gets set here; otherwise the
        // size scaled at birth is the starting point for all later steps.
        particle.mPtclFlag |= effectHeldFlag(curve, FlagSizeCurve);
        // Kept unscaled because later curve values apply to the birth size. With width 10, a curve
        // value of 0.5 gives 5 now and a later 0.8 gives 8; scaling the stored 5 would give 4.
        stored.mBaseWidth = width;
        stored.mBaseHeight = height;
        width *= s;
        height *= s;
    }
    if (const u8* curve = curveAt(kRateCurve, kFloatKeySize)) {
        stored.mRate = randFloat();
        const f32 r = effectCurveFloat(curve, time(curve), stored.mRate);
        particle.mPtclFlag |= effectHeldFlag(curve, FlagRateCurve);
        stored.mBaseWidthRate = p.mWidthRate;
        stored.mBaseHeightRate = p.mHeightRate;
        p.mWidthRate *= r;
        p.mHeightRate *= r;
    }
    p.mWidth[0] = p.mWidth[1] = width;
    p.mHeight[0] = p.mHeight[1] = height;

    ZeVector3 angles;
    // Stays zero when an angle curve exists, since the curve yields whole angles rather than
    // increments. If that curve is not held, the birth angles then simply persist.
    p.mAngularVelocity = {};
    if (const u8* curve = curveAt(kAngleCurve, kShortVectorKeySize)) {
        for (u32& r : stored.mAngle)
            r = randInt();
        angles = effectCurveAngles(curve, time(curve), stored.mAngle);
        particle.mPtclFlag |= effectHeldFlag(curve, FlagAngleCurve);
    } else {
        // The loop indexes x, y and z through a pointer to x, so both vector types must keep the
        // three floats adjacent and in that order.
        f32* a = &angles.x;
        f32* v = &p.mAngularVelocity.x;
        for (u32 axis = 0; axis < 3; ++axis) {
            a[axis] = effectSymmetricPick(block, kAttitude + 4 * axis, randInt()) * kEffectAngleUnit;
            v[axis] = effectSymmetricPick(block, kVelocity + 4 * axis, randInt()) * kEffectAngleUnit;
        }
    }
    p.mAngle[0] = p.mAngle[1] = toFloat3(angles);

    effectBirthHook(*this, block, p.mColor, p.mValue, particle.mPos[0]);
    if (ZeVector3* attitude = attitudeSlots(element, particle))
        attitude[0] = attitude[1] = attitudeOf(*this, element, angles);
    // The stored randoms live in the larger layout only.
    if (element.mParamBits & 1)
        p.mStored = stored;
}

void uEffectEdit::updateOrientedQuads(Element& element) {
    stepParticles(element, &uEffectEdit::updateOrientedQuad);
}

// Reads the previous slot s and writes the current slot c, so mCur must already have been flipped
// for this step. An early exit leaves slot c partly written, which is acceptable only because the
// particle is marked dead at the same time.
void uEffectEdit::updateOrientedQuad(Particle& particle, Element& element) {
    using namespace EffectQuad;
    using namespace EffectCurve;
    const u8* block = element.mpParam;
    Part& p = part(particle);
    const u32 c = particle.mCur & 1, s = c ^ 1;
    auto die = [&] { particle.mLive = 0; };
    auto curveAt = [&](u32 n, u32 size) { return effectGetCurve(element, n, size); };
    auto time = [&](const u8* curve) { return effectCurveTime(curve, particle, *this, element); };
    u32& flags = particle.mPtclFlag;
    // Curve randoms are read only from the larger layout; without it the curves read 0.
    const Stored stored = (element.mParamBits & 1) ? p.mStored : Stored{};

    f32 fade = 1.0f;
    u32 result = 0;
    if (!effectStepMoveFade(*this, element, particle, &p.mCursor, fade, result))
        return die();

    if (flags & FlagColorCurve) {
        if (const u8* curve = curveAt(ElementParam::kColorCurve, kColorKeySize))
            effectCurveColor(curve, time(curve), stored.mColor, p.mBaseColor);
    }
    // Only the slot receives the fade. A held colour curve has just replaced mBaseColor, and
    // without one the birth colour is still there.
    p.mColor[c] = (result & StepFaded) ? fadeColor(element, p.mBaseColor, fade) : p.mBaseColor;

    p.mValue[c] = effectStepWave(*this, element, particle, stored.mValue, FlagValueCurve, p.mValue[s]);

    f32 w = p.mWidth[s], h = p.mHeight[s];
    // The curve replaces the width and height carried over from slot s, so growth does not build
    // up under it. With base 10, a steady curve value of 0.5 and rate 1, each step gives 5 + 1 =
    // 6; without the curve, 10 becomes 11, then 12.
    if (flags & FlagSizeCurve) {
        if (const u8* curve = curveAt(kSizeCurve, kFloatKeySize)) {
            const f32 k = effectCurveFloat(curve, time(curve), stored.mSize);
            w = k * stored.mBaseWidth;
            h = k * stored.mBaseHeight;
        }
    }
    if (flags & FlagRateCurve) {
        if (const u8* curve = curveAt(kRateCurve, kFloatKeySize)) {
            const f32 r = effectCurveFloat(curve, time(curve), stored.mRate);
            p.mWidthRate = r * stored.mBaseWidthRate;
            p.mHeightRate = r * stored.mBaseHeightRate;
        }
    }
    // A quad with no size curve, rate curve or rate skips this block, so one born with zero size
    // is not ended here. The others die only when both sides reach zero: width 0 with height 3
    // lives on.
    if (flags & (FlagRateCurve | FlagSizeCurve | FlagWidthRate | FlagHeightRate)) {
        w += p.mWidthRate;
        h += p.mHeightRate;
        w = w > 0.0f ? w : 0.0f;
        h = h > 0.0f ? h : 0.0f;
        if (w == 0.0f && h == 0.0f)
            return die();
    }
    p.mWidth[c] = w;
    p.mHeight[c] = h;

    // Stops the rotation for good: with the curve flag cleared and the velocity zero, each later
    // step copies the previous angle unchanged.
    if (result & 0x8) {
        flags &= ~u32(FlagAngleCurve);
        p.mAngularVelocity = {};
    }
    const u8* angleCurve = (flags & FlagAngleCurve) ? curveAt(kAngleCurve, kShortVectorKeySize) : nullptr;
    // The sum is not wrapped at a full turn. A step of 0.1 from 6.25 gives 6.35, and
    // effectQuadFrame blends across that small gap; a wrapped 0.07 would make it sweep almost a
    // whole turn backwards.
    p.mAngle[c] = toFloat3(angleCurve ? effectCurveAngles(angleCurve, time(angleCurve), stored.mAngle)
                                      : toVector(p.mAngle[s]) + toVector(p.mAngularVelocity));

    if (const u8 hook = block[ElementParam::kHookNo])
        colorHook(hook, &p.mColor[c], 1, p.mValue[c], particle.mPos[c]);
    if (ZeVector3* attitude = attitudeSlots(element, particle))
        attitude[c] = attitudeOf(*this, element, toVector(p.mAngle[c]));
}

// Builds the quad around its pivot at the local origin and leaves the rotation separate, so the
// caller can combine it with its own matrices. Widths and heights are blended from slot s to slot
// c before the pivot is applied.
void effectQuadFrame(const uEffectEdit& unit, const Element& element, const Particle& particle,
                     ZeVector3 (&corners)[4], ZeMatrix& rotation) {
    using namespace EffectQuad;
    const u8* block = element.mpParam;
    const Part& p = part(particle);
    const u32 c = particle.mCur & 1, s = c ^ 1;
    const f32 t = unit.getTimeInterpolationRate();
    const f32 w = effectLerp(p.mWidth[s], p.mWidth[c], t), h = effectLerp(p.mHeight[s], p.mHeight[c], t);
    // x0, x1, y0, y1 of each pivot in units of W and H.
    static const s8 kExtents[9][4] = {{-1, 1, -1, 1}, {-2, 0, -2, 0}, {0, 2, -2, 0},
                                      {-2, 0, 0, 2},  {0, 2, 0, 2},   {-1, 1, -2, 0},
                                      {-1, 1, 0, 2},  {-2, 0, -1, 1}, {0, 2, -1, 1}};
    const u8 pivot = block[kPivot];
    f32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // The table has nine rows, and a larger pivot leaves all extents at 0, collapsing the quad to
    // a point. The stored sizes act as half extents: pivot 6 with w 3 and h 2 gives x from -3 to 3
    // and y from 0 to 4.
    if (pivot < 9) {
        x0 = kExtents[pivot][0] * w;
        x1 = kExtents[pivot][1] * w;
        y0 = kExtents[pivot][2] * h;
        y1 = kExtents[pivot][3] * h;
    }
    // Corners 0 and 1 form one edge of the strip and 2 and 3 the opposite one. Modes 1, 3 and 5
    // swap x0 and x1 of the mode before, which reverses the winding. effectAxisFrame takes the
    // same code and flips its normal for those modes, so the two switches must change together.
    switch (block[kAxisMode]) {
    case 0:
        corners[0] = {0, y1, x1};
        corners[1] = {0, y1, x0};
        corners[2] = {0, y0, x1};
        corners[3] = {0, y0, x0};
        break;
    case 1:
        corners[0] = {0, y1, x0};
        corners[1] = {0, y1, x1};
        corners[2] = {0, y0, x0};
        corners[3] = {0, y0, x1};
        break;
    case 2:
        corners[0] = {x0, 0, y0};
        corners[1] = {x1, 0, y0};
        corners[2] = {x0, 0, y1};
        corners[3] = {x1, 0, y1};
        break;
    case 3:
        corners[0] = {x1, 0, y0};
        corners[1] = {x0, 0, y0};
        corners[2] = {x1, 0, y1};
        corners[3] = {x0, 0, y1};
        break;
    case 4:
    case 6:
        corners[0] = {x0, y1, 0};
        corners[1] = {x1, y1, 0};
        corners[2] = {x0, y0, 0};
        corners[3] = {x1, y0, 0};
        break;
    case 5:
        corners[0] = {x1, y1, 0};
        corners[1] = {x0, y1, 0};
        corners[2] = {x1, y0, 0};
        corners[3] = {x0, y0, 0};
        break;
    default:
        corners[0] = corners[1] = corners[2] = corners[3] = {};
        break;
    }
    // Scaling happens about the pivot and follows the corner numbering of the chosen mode. In mode
    // 4 the example above has corner 0 at (-3, 4, 0); a scale of 0.5 moves it to (-1.5, 2, 0).
    for (u32 i = 0; i < 4; ++i)
        corners[i] = corners[i] * read<f32>(block, kCornerScale + 4 * i);
    rotation.setRotation(block[kOrder], lerp(toVector(p.mAngle[s]), toVector(p.mAngle[c]), t));
}

// For positive sizes, the plain tangent points from corner 0 to corner 1 of effectQuadFrame's
// layout, and the turned one from corner 2 to corner 0. In code 0, for instance, those are -z and
// +y.
void effectAxisFrame(u32 code, u32 flags, ZeVector3& normal, ZeVector3& tangent) {
    const bool turned = (flags & 0x02) != 0;
    const ZeVector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    switch (code) {
    case 0:
        normal = x;
        tangent = turned ? y : z * -1.0f;
        break;
    case 1:
        normal = x * -1.0f;
        tangent = turned ? y : z;
        break;
    case 2:
        normal = y;
        tangent = turned ? z * -1.0f : x;
        break;
    case 3:
        normal = y * -1.0f;
        tangent = turned ? z * -1.0f : x * -1.0f;
        break;
    case 4:
    case 6:
        normal = z;
        tangent = turned ? y : x;
        break;
    case 5:
        normal = z * -1.0f;
        tangent = turned ? y : x * -1.0f;
        break;
    default:
        normal = tangent = {};
        break;
    }
}

void effectQuadPass(const Element& element, const uEffectEdit& unit) {
    using namespace EffectQuad;
    const u8* block = element.mpParam;
    const f32 t = unit.getTimeInterpolationRate();
    const bool lit = read<u16>(block, ElementParam::kLightMask) != 0;
    const bool follow = element.getSpaceMode() != 1 && (unit.mDirectionFlag & uEffectEdit::DirTracked);
    // Computed once, as neither matrix depends on the particle. At most one of turn and align
    // differs from identity: turn needs a nonzero mShapeKind, align needs 0 and no model.
    const ZeMatrix turn = element.mShapeKind != 0 && follow && block[kReference]
                              ? effectAlignMatrix(block[kReferenceAxis], element.mWorldDir)
                              : ZeMatrix::identity();
    const ZeMatrix align = element.mShapeKind == 0 && follow && !unit.getModel()
                               ? effectAlignMatrix(block[kAxisMode], element.mWorldDir)
                               : ZeMatrix::identity();
    for (Particle* particle = element.mpActiveTop; particle; particle = particle->mpNext) {
        Part& p = part(*particle);
        ZeVector3 k[4];
        ZeMatrix r;
        effectQuadFrame(unit, element, *particle, k, r);
        const u32 c = particle->mCur & 1, s = c ^ 1;
        const ZeVector3 pos = lerp(particle->mPos[s], particle->mPos[c], t);
        ZeVector3 n(0, 0, 1), tangent(0, 0, 1);
        if (lit)
            effectAxisFrame(block[kAxisMode], p.mCursor.mMode, n, tangent);
        ZeMatrix frame = r;  // what turns the local corners and the axes
        ZeVector3 origin = pos;
        // In this branch the quad is placed from the element's base and the particle's spawn point
        // and then carried by mWorldMat; the interpolated position is not used.
        if (element.mShapeKind == 0 && unit.getModel()) {
            ZeVector3 base = effectBasePoint(element) +
                             EffectMotion::block<EffectMotion::SpawnPoint>(element, *particle).mPos;
            if (unit.getParentMatrix())
                base += unit.getOffsetVec();
            // The order matters: the corner turns about its pivot, moves to the base point, and
            // only then goes through the world matrix.
            for (ZeVector3& corner : k)
                corner = transformPoint(transformPoint(corner, r) + base, element.mWorldMat);
            // Used for the normal and tangent alone here. They are directions, so the base offset
            // is left out.
            frame = r * element.mWorldMat;
        } else {
            frame = element.mShapeKind == 0 ? r * align : r * turn;
            for (ZeVector3& corner : k)
                corner = transformVector(corner, frame) + origin;
        }
        for (u32 i = 0; i < 4; ++i)
            p.mCorner[i] = toFloat3(k[i]);
        if (lit) {
            // Normalised after the transform because mWorldMat may carry scale.
            p.mNormal = toFloat3(normalised(transformVector(n, frame)));
            p.mTangent = toFloat3(normalised(transformVector(tangent, frame)));
        } else {
            p.mNormal = p.mTangent = {0, 0, 1};
        }
    }
}
