#include "EffectMotion.h"

#include "EffectCurve.h"
#include "EffectKeyTrack.h"
#include "EffectPath.h"
#include "EffectVariation.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "sCollision.h"
#include "sEffect.h"
#include "sUnit.h"
#include "uEffectGenerator.h"

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;
using ElementParam::read;

}  // namespace

namespace EffectMotion {
namespace {

/// x, y and z of a flight's new position, one by one: copied whole, the vector would be read back at once
/// from the smaller stores that built it, which stalls.
void setPosition(ZeVector3& out, const ZeVector3& v) {
    out.x = v.x;
    out.y = v.y;
    out.z = v.z;
}

/// base, or base + (n mod (range + 1)); one integer draw either way.
u16 countRange(uEffectEdit& unit, const u8* record, u32 offset) {
    const u16 base = read<u16>(record, offset), range = read<u16>(record, offset + 2);
    const u32 n = unit.randInt();
    return range == 0 ? base : u16(base + n % (u32(range) + 1));
}

/// An angle and its variation in 1/4096 turns, in radians; one integer draw either way.
f32 angleRange(uEffectEdit& unit, const u8* record, u32 offset) {
    const s16 value = read<s16>(record, offset), variation = read<s16>(record, offset + 2);
    const u32 n = unit.randInt();
    const u16 modulus = u16(2 * variation + 1);
    const s16 angle = variation == 0 || modulus == 0 ? value : s16(value + s32(n % modulus) - variation);
    return f32(angle) * kEffectAngleUnit;
}

EffectEulerRecord attitudeOf(const u8* shape) { return read<EffectEulerRecord>(shape, 12); }

/// A curve channel of the animated motion parameters: `mTrackNo[k]` when the element is animated.
const u8* channel(const Element& element, u32 k, u32 keySize) {
    return (element.mParamBits & 2) ? effectGetCurve(element, element.mTrackNo[k], keySize) : nullptr;
}

/// `flag` when the curve is read again every step.
u16 heldFlag(const u8* curve, u16 flag) { return curve[EffectCurve::kHold] == 0 ? flag : 0; }

/// Three integer draws into `randoms`, then the angle curve at the particle's time.
ZeVector3 drawCurveAngles(uEffectEdit& unit, const Element& element, const Particle& particle,
                          const u8* curve, u32 (&randoms)[3]) {
    for (u32& r : randoms)
        r = unit.randInt();
    return effectCurveAngles(curve, effectCurveTime(curve, particle, unit, element), randoms);
}

/// The launch direction of the flying kinds; `fromCurve` tells whether the angle curve gave it.
ZeVector3 launchDirection(uEffectEdit& unit, const Element& element, Particle& particle, const ZeVector3& dir,
                          u32 flags, u32 (&randoms)[3], u16& motionFlags, bool& fromCurve) {
    const u8* shape = element.mpShape;
    const bool follow = effectUseElementDir(unit, element);
    const u8* curve = element.mpShapeData ? nullptr : channel(element, 3, EffectCurve::kShortVectorKeySize);
    fromCurve = curve != nullptr;
    if (curve) {
        const ZeVector3 angles = element.mOffset2 + drawCurveAngles(unit, element, particle, curve, randoms);
        motionFlags |= heldFlag(curve, FlagAngleCurve);
        return effectEulerDir(angles, attitudeOf(shape), follow, element.mWorldDir, nullptr);
    }
    if (flags & 0x100)
        return dir;
    const ZeVector3 angles = element.mOffset2 + effectDrawAttitude(unit, shape);
    return effectEulerDir(angles, attitudeOf(shape), follow, element.mWorldDir,
                          effectIsZero(dir) ? nullptr : &dir);
}

/// A float curve's value with a fresh draw stored in `random`.
f32 drawCurveFloat(uEffectEdit& unit, const Element& element, const Particle& particle, const u8* curve,
                   f32& random) {
    random = unit.randFloat();
    return effectCurveFloat(curve, effectCurveTime(curve, particle, unit, element), random);
}

/// The release countdown: the countdown curve with one integer draw, else the count range at `offset`.
u32 drawCountdown(uEffectEdit& unit, const Element& element, const Particle& particle, u32 offset) {
    if (const u8* curve = channel(element, 7, EffectCurve::kU16KeySize)) {
        const u32 n = unit.randInt();
        return effectCurveU16(curve, effectCurveTime(curve, particle, unit, element), u16(n));
    }
    return countRange(unit, element.mpShape, offset);
}

/// The float curve of channel `k` with a fresh draw, marking `flag` when held; else the range at `offset`.
f32 drawFloatOrRange(uEffectEdit& unit, const Element& element, const Particle& particle, u32 k, u32 offset,
                     f32& random, u16 flag, u16& motionFlags) {
    if (const u8* curve = channel(element, k, EffectCurve::kFloatKeySize)) {
        motionFlags |= heldFlag(curve, flag);
        return drawCurveFloat(unit, element, particle, curve, random);
    }
    return effectFloatRange(unit, element.mpShape, offset);
}

/// The angle curve with fresh draws, marking the angle flag when held; else the shape's attitude.
ZeVector3 drawAnglesOrAttitude(uEffectEdit& unit, const Element& element, const Particle& particle,
                               u32 (&randoms)[3], u16& motionFlags) {
    if (const u8* curve = channel(element, 3, EffectCurve::kShortVectorKeySize)) {
        motionFlags |= heldFlag(curve, FlagAngleCurve);
        return drawCurveAngles(unit, element, particle, curve, randoms);
    }
    return effectDrawAttitude(unit, element.mpShape);
}

/// Float channel `k` read again at the particle's time into `value`, which stays when the curve is gone.
void rereadCurveFloat(const uEffectEdit& unit, const Element& element, const Particle& particle, u32 k,
                      f32 random, f32& value) {
    if (const u8* curve = effectGetCurve(element, element.mTrackNo[k], EffectCurve::kFloatKeySize))
        value = effectCurveFloat(curve, effectCurveTime(curve, particle, unit, element), random);
}

/// The launch direction read again from the angle curve with the stored draws.
ZeVector3 rereadCurveDir(const uEffectEdit& unit, const Element& element, const Particle& particle,
                         const u8* angles, const u32 (&randoms)[3]) {
    const ZeVector3 a = element.mOffset2 +
                        effectCurveAngles(angles, effectCurveTime(angles, particle, unit, element), randoms);
    return effectEulerDir(a, attitudeOf(element.mpShape), effectUseElementDir(unit, element),
                          element.mWorldDir, nullptr);
}

/// Path speed and acceleration of the strip and rope kinds.
void drawPathSpeed(uEffectEdit& unit, const Element& element, const Particle& particle, u32 speedAt,
                   f32& speed, f32& accel, f32& random, u16& motionFlags) {
    if (const u8* curve = channel(element, 4, EffectCurve::kFloatKeySize)) {
        speed = drawCurveFloat(unit, element, particle, curve, random);
        motionFlags |= heldFlag(curve, FlagSpeedCurve);
        accel = 0.0f;
        return;
    }
    speed = effectFloatRange(unit, element.mpShape, speedAt);
    accel = drawFloatOrRange(unit, element, particle, 5, speedAt + 8, random, FlagAccelCurve, motionFlags);
}

}  // namespace
}  // namespace EffectMotion

f32 effectFloatRange(uEffectEdit& unit, const u8* record, u32 offset) {
    using namespace EffectMotion;
    const f32 base = read<f32>(record, offset), range = read<f32>(record, offset + 4);
    return base + range * (2.0f * unit.randFloat() - 1.0f);
}

ZeVector3 effectDrawAttitude(uEffectEdit& unit, const u8* attitude) {
    using namespace EffectMotion;
    const f32 x = angleRange(unit, attitude, 0);
    const f32 y = angleRange(unit, attitude, 4);
    const f32 z = angleRange(unit, attitude, 8);
    return {x, y, z};
}

bool effectUseElementDir(const uEffectEdit& unit, const Element& element) {
    return element.getSpaceMode() != 1 && (unit.mDirectionFlag & uEffectEdit::DirTracked);
}

ZeVector3 effectBasePoint(const Element& element) {
    if (!element.mpParamC || (element.mpParam && element.mpParam[ElementParam::kOffsetNum] == 0))
        return {};
    return {read<f32>(element.mpParamC, 0), read<f32>(element.mpParamC, 4), read<f32>(element.mpParamC, 8)};
}

// Rolls a particle's timed fade at birth: fade-in, keep (from curve 9 when the element has one) and fade-out
// counts, and the keep's repeat count. Returns the starting fade: 0 when it fades in, else 1 with the keep
// or the fade-out running; a counter of 0 becomes 1, as the step counts it down before testing it.
f32 effectInitTimedFade(uEffectEdit& unit, const Element& element, Particle& particle) {
    using namespace EffectMotion;
    const u8* record = element.mpParamA;
    if (!record || !element.mPartAOffset)
        return 1.0f;
    auto& fade = uEffectEdit::partOf<uEffectEdit::TimedFade>(particle, element.mPartAOffset);
    fade.mFadeIn = countRange(unit, record, 0);
    if (const u8* curve = effectGetCurve(element, 9, EffectCurve::kU16KeySize)) {
        const u32 n = unit.randInt();
        fade.mKeep = effectCurveU16(curve, effectKeyTime(curve, element, unit), u16(n));
    } else {
        fade.mKeep = countRange(unit, record, 4);
    }
    fade.mFadeOut = countRange(unit, record, 8);
    fade.mKeepRepeat = record[12] ? read<u16>(record, 14) : 0;
    fade.mKeepFlag = u8((fade.mKeepFlag & ~1) | ((element.mFlag & uEffectEdit::FlagLoop) ? 1 : 0));
    if (fade.mFadeIn) {
        fade.mPhase = 0;
        fade.mCounter = 0;
        fade.mFactor = 0.0f;
        return 0.0f;
    }
    if (fade.mKeep || fade.mKeepRepeat) {
        fade.mPhase = 1;
        fade.mCounter = fade.mKeep;
    } else {
        fade.mPhase = 2;
        fade.mCounter = fade.mFadeOut;
    }
    if (fade.mCounter == 0)
        fade.mCounter = 1;
    fade.mFactor = 1.0f;
    return 1.0f;
}

f32 effectInitCurveFade(uEffectEdit& unit, const Element& element, Particle& particle) {
    using namespace EffectMotion;
    if (!element.mPartAOffset)
        return 0.0f;
    auto& fade = uEffectEdit::partOf<uEffectEdit::CurveFade>(particle, element.mPartAOffset);
    const u8* curve = effectGetCurve(element, EffectCurve::kFadeCurve, EffectCurve::kFloatKeySize);
    fade.mFactor = curve ? drawCurveFloat(unit, element, particle, curve, fade.mRandom) : 0.0f;
    return fade.mFactor;
}

// Birth of a free flight: launch direction, speed (from curve 4, which drops the acceleration, else the
// shape's range with its acceleration), gravity taken off the acceleration's y, wind rate and collision.
u32 effectBirthFree(uEffectEdit& unit, const Element& element, Particle& particle, const ZeVector3& dir,
                    u32 flags) {
    using namespace EffectMotion;
    Free& m = block<Free>(element, particle);
    const u8* shape = element.mpShape;
    m.mHead.mFlags = 0;
    bool fromCurve = false;
    const ZeVector3 d =
        launchDirection(unit, element, particle, dir, flags, m.mDirRandom, m.mHead.mFlags, fromCurve);
    if (const u8* curve = channel(element, 4, EffectCurve::kFloatKeySize)) {
        m.mSpeed = drawCurveFloat(unit, element, particle, curve, m.mSpeedRandom);
        m.mHead.mFlags |= heldFlag(curve, FlagSpeedCurve);
        m.mAccelMag = 0.0f;
        m.mAccel = ZeVector3();
    } else {
        m.mSpeed = effectFloatRange(unit, shape, 16);
        m.mAccelMag =
            drawFloatOrRange(unit, element, particle, 5, 24, m.mSpeedRandom, FlagAccelCurve, m.mHead.mFlags);
        m.mAccel = d * m.mAccelMag;
    }
    m.mVelocity = d * m.mSpeed;
    m.mGravityBias =
        drawFloatOrRange(unit, element, particle, 6, 32, m.mGravityRandom, FlagGravityCurve, m.mHead.mFlags);
    m.mAccel.y -= m.mGravityBias;
    m.mHead.mWindRate = effectFloatRange(unit, shape, 40);
    effectBirthCollision(element, unit, m.mHead);
    return flags;
}

u32 effectBirthFalling(const ZeVector3& dir, uEffectEdit& unit, const Element& element, Particle& particle,
                       u32 flags) {
    using namespace EffectMotion;
    Falling& m = block<Falling>(element, particle);
    const u8* shape = element.mpShape;
    m.mHead.mFlags = 0;
    bool fromCurve = false;
    const ZeVector3 d =
        launchDirection(unit, element, particle, dir, flags, m.mDirRandom, m.mHead.mFlags, fromCurve);
    m.mSpeed =
        drawFloatOrRange(unit, element, particle, 4, 16, m.mSpeedRandom, FlagSpeedCurve, m.mHead.mFlags);
    m.mVelocity = d * m.mSpeed;
    m.mDrag = effectFloatRange(unit, shape, 24);
    m.mFallSpeed = 0.0f;
    m.mGravity = fromCurve ? 0.0f
                           : drawFloatOrRange(unit, element, particle, 6, 32, m.mGravityRandom,
                                              FlagGravityCurve, m.mHead.mFlags);
    m.mHead.mWindRate = effectFloatRange(unit, shape, 40);
    effectBirthCollision(element, unit, m.mHead);
    return flags;
}

u32 effectBirthPathStrip(const ZeVector3& point, uEffectEdit& unit, const Element& element,
                         Particle& particle, ZeVector3& out) {
    using namespace EffectMotion;
    StripPath& m = block<StripPath>(element, particle);
    const u8* shape = element.mpShape;
    m.mHead.mFlags = FlagOnPath;
    m.mOffset = point;
    m.mAngles = drawAnglesOrAttitude(unit, element, particle, m.mAngleRandom, m.mHead.mFlags);
    drawPathSpeed(unit, element, particle, 16, m.mPathSpeed, m.mPathAccel, m.mSpeedRandom, m.mHead.mFlags);
    m.mCountdown = drawCountdown(unit, element, particle, 120);
    m.mDistance[0] = m.mDistance[1] = effectFloatRange(unit, shape, 32);
    m.mParam[0] = m.mParam[1] = effectFloatRange(unit, shape, 136);
    effectBirthCollision(element, unit, m.mHead);
    return effectPlacePathStrip(particle.mCur & 1, unit, element, m, out);
}

u32 effectBirthPathCurve(const ZeVector3& point, uEffectEdit& unit, const Element& element,
                         Particle& particle, ZeVector3& out) {
    using namespace EffectMotion;
    CurvePath& m = block<CurvePath>(element, particle);
    m.mHead.mFlags = FlagOnPath;
    m.mBase = point;
    ZeVector3 c = point;
    m.mAngles = drawAnglesOrAttitude(unit, element, particle, m.mAngleRandom, m.mHead.mFlags);
    if (const u8* curve = channel(element, 2, EffectCurve::kVectorKeySize)) {
        for (f32& r : m.mOffsetRandom)
            r = unit.randFloat();
        c += effectCurveVector3(curve, effectCurveTime(curve, particle, unit, element), m.mOffsetRandom[0],
                                m.mOffsetRandom[1], m.mOffsetRandom[2]);
        m.mHead.mFlags |= heldFlag(curve, FlagOffsetCurve);
    }
    m.mCountdown = drawCountdown(unit, element, particle, 16);
    effectBirthCollision(element, unit, m.mHead);
    return effectPlacePathCurve(c, m, unit, element, out);
}

u32 effectBirthPathRope(const ZeVector3& offset, uEffectEdit& unit, const Element& element,
                        Particle& particle, ZeVector3& out) {
    using namespace EffectMotion;
    RopePath& m = block<RopePath>(element, particle);
    m.mHead.mFlags = FlagOnPath;
    m.mOffset = offset;
    drawPathSpeed(unit, element, particle, 0, m.mPathSpeed, m.mPathAccel, m.mSpeedRandom, m.mHead.mFlags);
    m.mCountdown = drawCountdown(unit, element, particle, 24);
    m.mDistance[0] = m.mDistance[1] = effectFloatRange(unit, element.mpShape, 16);
    effectBirthCollision(element, unit, m.mHead);
    const u32 slot = particle.mCur & 1;
    return effectPlacePathRope(element.mFlag & uEffectEdit::FlagParity, element, m, out, slot);
}

void effectBirthCollision(const Element& element, uEffectEdit& unit, EffectMotion::Head& head) {
    using namespace EffectMotion;
    const u8* record = element.mpShapeData;
    head.mBounces = 0;
    head.mRestitution = 0.0f;
    if (!record) {
        head.mState = StateFly;
        head.mCooldown = 0;
        return;
    }
    head.mState = StateCollide;
    head.mCooldown = read<u16>(record, kCollisionCooldown);
    if (read<u32>(record, kCollisionResponse) & 0x01) {
        head.mBounces = countRange(unit, record, kBounceRange);
        head.mRestitution = effectFloatRange(unit, record, kRestitutionRange);
    }
}

u32 effectPlacePathCurve(const ZeVector3& point, const EffectMotion::CurvePath& path, const uEffectEdit& unit,
                         const Element& element, ZeVector3& out) {
    using namespace EffectMotion;
    const ZeVector3 angles = path.mAngles + element.mOffset2;
    out = effectEulerDir(angles, attitudeOf(element.mpShape), effectUseElementDir(unit, element),
                         element.mWorldDir, &point);
    if (!(element.mEmitFlag & uEffectEdit::EmitIsRoot))
        out += unit.getPos();
    return 0;
}

u32 effectMoveAttached(const Element& element, const uEffectEdit& unit, Particle& particle, bool place) {
    using namespace EffectMotion;
    SpawnPoint& spawn = block<SpawnPoint>(element, particle);
    ZeVector3 local = effectBasePoint(element);
    u32 flags = 0;
    if (element.mpSetEntry && element.mpSetEntry->mpStrip) {
        ZeVector3 q, dir;
        // Reading the choice back draws nothing: the unit is left as it is.
        if (const_cast<uEffectEdit&>(unit).spawnOnPath(element, false, particle.mSerial, spawn, q, dir)) {
            particle.mPos[0] = particle.mPos[1] = local + q;
            return place ? 0x1980 : 0x1180;
        }
        local += q;
        flags = 0x80;
    } else {
        local += spawn.mPos;
    }
    if (unit.getParentMatrix())
        local += unit.getOffsetVec();
    particle.mPos[0] = particle.mPos[1] = transformPoint(local, element.mWorldMat);
    return place ? flags | 0x800 : flags;
}

// Re-reads a free particle's curves each step. With an angle curve the velocity turns to the curve's
// direction, at the speed curve's value or its old speed, and an acceleration curve sets the acceleration
// along it; otherwise the speed or acceleration curve changes only a size, and a gravity curve swaps the old
// gravity out of the acceleration for the new.
void effectUpdateFreeParams(const uEffectEdit& unit, const Element& element, Particle& particle,
                            EffectMotion::Free& m) {
    using namespace EffectMotion;
    using namespace EffectCurve;
    auto curveAt = [&](u32 k, u32 size) { return effectGetCurve(element, element.mTrackNo[k], size); };
    const u16 flags = m.mHead.mFlags;
    if (flags & FlagAngleCurve) {
        const u8* angles = curveAt(3, kShortVectorKeySize);
        if (!angles)
            return;
        const ZeVector3 d = rereadCurveDir(unit, element, particle, angles, m.mDirRandom);
        if (flags & FlagSpeedCurve) {
            rereadCurveFloat(unit, element, particle, 4, m.mSpeedRandom, m.mSpeed);
        } else if (flags & FlagAccelCurve) {
            m.mSpeed = length(m.mVelocity);
            rereadCurveFloat(unit, element, particle, 5, m.mSpeedRandom, m.mAccelMag);
            m.mAccel = d * m.mAccelMag;
        }
        m.mVelocity = d * m.mSpeed;
        return;
    }
    if (flags & FlagSpeedCurve) {
        rereadCurveFloat(unit, element, particle, 4, m.mSpeedRandom, m.mSpeed);
        m.mVelocity = normalize(m.mVelocity) * m.mSpeed;
    } else if (flags & FlagAccelCurve) {
        rereadCurveFloat(unit, element, particle, 5, m.mSpeedRandom, m.mAccelMag);
        m.mAccel = normalize(m.mAccel) * m.mAccelMag;
    }
    if (flags & FlagGravityCurve) {
        m.mAccel += ZeVector3(m.mGravityBias, m.mGravityBias, m.mGravityBias);
        rereadCurveFloat(unit, element, particle, 6, m.mGravityRandom, m.mGravityBias);
        m.mAccel -= ZeVector3(m.mGravityBias, m.mGravityBias, m.mGravityBias);
    }
}

void effectUpdateFallingParams(const uEffectEdit& unit, const Element& element, Particle& particle,
                               EffectMotion::Falling& m) {
    using namespace EffectMotion;
    using namespace EffectCurve;
    const u16 flags = m.mHead.mFlags;
    if (!(flags & FlagAngleCurve))
        return;
    if (const u8* angles = effectGetCurve(element, element.mTrackNo[3], kShortVectorKeySize)) {
        const ZeVector3 d = rereadCurveDir(unit, element, particle, angles, m.mDirRandom);
        if (flags & FlagSpeedCurve)
            rereadCurveFloat(unit, element, particle, 4, m.mSpeedRandom, m.mSpeed);
        else
            m.mSpeed = length(m.mVelocity);
        m.mVelocity = d * m.mSpeed;
        return;
    }
    if (flags & FlagSpeedCurve) {
        rereadCurveFloat(unit, element, particle, 4, m.mSpeedRandom, m.mSpeed);
        m.mVelocity = normalize(m.mVelocity) * m.mSpeed;
    }
    if (flags & FlagGravityCurve)
        rereadCurveFloat(unit, element, particle, 6, m.mGravityRandom, m.mGravity);
}

ZeMatrix effectParticleMatrix(const ZeVector3& angles, const uEffectEdit& unit, const Element& element,
                              const EffectEulerRecord& attitude, const ZeVector3& scale) {
    using namespace EffectMotion;
    ZeMatrix r = ZeMatrix::identity();
    if (attitude.mOrder <= 5)
        r.setRotation(attitude.mOrder, angles);
    if (element.mShapeKind == 0 && unit.getModel()) {
        r = r * element.mWorldMat;
    } else if (element.getSpaceMode() != 1 && (unit.mDirectionFlag & uEffectEdit::DirTracked) &&
               attitude.mAlign) {
        r = r * effectAlignMatrix(attitude.mAlignAxis, element.mWorldDir);
    }
    for (u32 row = 0; row < 3; ++row) {
        const f32 len = zeSqrt(r.m[row][0] * r.m[row][0] + r.m[row][1] * r.m[row][1] +
                               r.m[row][2] * r.m[row][2] + r.m[row][3] * r.m[row][3]);
        const f32 k = (len < kZeEpsilon ? 1.0f : 1.0f / len) * scale[row];
        for (u32 c = 0; c < 4; ++c)
            r.m[row][c] *= k;
    }
    r.m[3][0] = r.m[3][1] = r.m[3][2] = 0.0f;
    r.m[3][3] = 1.0f;
    return r;
}

// Tests a particle's step from `oldPos` to `newPos`, stretched by the collision radius, against the world. A
// hit with bounces left uses one up (reflecting the step, with the first child effect, when the response
// bounces); after the last one the second child effect starts and the response ends, stops or frees the
// motion. Returns 0x10 and the result bits on a hit; the test then rests `kCollisionCooldown` steps.
u32 effectCollideParticle(ZeVector3& velocity, const ZeVector3& oldPos, uEffectEdit& unit,
                          const Element& element, EffectMotion::Head& head, const ZeVector3& step,
                          ZeVector3& newPos) {
    using namespace EffectMotion;
    const u8* record = element.mpShapeData;
    if (head.mCooldown) {
        --head.mCooldown;
        return 0;
    }
    const sCollision* collision = sCollision::spInstance;
    const sEffect* system = sEffect::spInstance;
    if (!record || !collision || !system)
        return 0;
    const f32 r = read<f32>(record, kCollisionRadius);
    const ZeVector3 e = normalize(velocity) * r;
    ZeVector3 hit;
    ZePlane plane;
    if (!collision->checkSegment(ZeLineSegment(oldPos - e, newPos + e), &hit, &plane, nullptr,
                                 system->getCollisionFilterA(), system->getCollisionFilterB()))
        return 0;
    const ZeVector3 n = plane.normal();
    const u32 response = read<u32>(record, kCollisionResponse);
    const SetDataRefs* refs = element.mpSetEntry;
    u32 result = 0;
    if (head.mBounces) {
        if (response & 0x01) {
            const ZeVector3 d = normalize(step);
            velocity = (d - n * (2.0f * dot(d, n))) * (length(step) * head.mRestitution);
            newPos = hit + n * (r + 0.1f);
            if (refs && refs->mpChildList[0])
                effectStartHitEffect(refs->mpChildList[0], hit, n, unit, (response & 0x40) != 0);
            unit.onParticleBounce(record[kBounceCode], hit, n);
            result = 0x20;
        }
        --head.mBounces;
    } else {
        if (refs && refs->mpChildList[1])
            effectStartHitEffect(refs->mpChildList[1], hit, n, unit, (response & 0x80) != 0);
        unit.onParticleHit(record[kHitCode], hit, n);
        if (response & 0x02) {
            newPos = hit + n * r;
            head.mState = StateEnded;
        } else if (response & 0x04) {
            newPos = hit + n * r;
            head.mState = StateStopped;
        } else {
            head.mState = StateFly;
        }
        if (response & 0x08)
            result |= 0x04;
        if (response & 0x20)
            result |= 0x08;
        if (response & 0x10)
            result |= 0x02;
    }
    head.mCooldown = read<u16>(record, kCollisionCooldown);
    return result | 0x10;
}

uEffectEdit* effectStartHitEffect(rEffectSetDataList* list, const ZeVector3& point, const ZeVector3& normal,
                                  uEffectEdit& unit, bool generator) {
    sEffect* system = sEffect::spInstance;
    if (!system)
        return nullptr;
    uEffectEdit* effect =
        generator
            ? system->createGenerator(list, &point, &normal, nullptr, 0, 0, unit.mGroupNo, unit.mMaterialNo)
            : system->createEdit(list, &point, &normal, nullptr, 0, 0, unit.mGroupNo, unit.mMaterialNo, -1);
    if (!effect)
        return nullptr;
    effect->mDeltaTimeCoef = unit.mDeltaTimeCoef;
    if (sUnit::spInstance)
        sUnit::spInstance->addUnit(unit.getMoveLine(), effect);
    return effect;
}

// Gives a newly taken particle its fade, spawn point, direction and motion when its element emits it,
// then runs the element type's initialiser. The spawn point comes from the entry's strip when it has one,
// else from the element's position spread; both end in world space. Returns the particle's birth flags.
u32 uEffectEdit::createParticle(Element& element, Particle& particle) {
    using namespace EffectMotion;
    f32 fade = 1.0f;
    if (element.mKindA == 1 || element.mKindA == 2)
        fade = effectInitTimedFade(*this, element, particle);
    else if (element.mKindA == 3 || element.mKindA == 4)
        fade = effectInitCurveFade(*this, element, particle);
    SpawnPoint spawn = {};
    spawn.mPos = element.mOffset;
    u32 flags = 0;
    ZeVector3 offset, dir, q, pos;
    if (element.mpSetEntry && element.mpSetEntry->mpStrip) {
        ZeVector3 d0;
        const bool world = spawnOnPath(element, true, particle.mSerial, spawn, q, d0);
        const ZeVector3 d = getSpawnDirection(element, world ? ZeVector3() : q, d0);
        const bool none = d.x == 0.0f && d.y == 0.0f && d.z == 0.0f;
        if (world) {
            flags = 0x1000;
            dir = none ? element.mWorldDir : d;
            pos = q + effectBasePoint(element);
        } else {
            dir = none ? element.mWorldDir : normalize(transformVector(d, element.mWorldMat));
            ZeVector3 local = q + effectBasePoint(element);
            if (mpParentMatrix)
                local += mOffsetVec;
            pos = transformPoint(local, element.mWorldMat);
        }
        flags |= none ? 0 : 0x100;
    } else {
        offset = (element.mState & StateKeySecond)
                     ? effectSpreadPositionCurve(*this, element, particle.mSerial)
                     : effectSpreadPosition(element, *this, particle.mSerial);
        dir = getSpawnDirection(element, offset, ZeVector3());
        q = spawn.mPos = offset + element.mOffset;
        ZeVector3 local = q + effectBasePoint(element);
        if (mpParentMatrix)
            local += mOffsetVec;
        pos = transformPoint(local, element.mWorldMat);
    }
    // The shape kind picks the motion's birth: a still point, free or falling flight, or a path.
    switch (element.mShapeKind) {
    case 0:
        block<SpawnPoint>(element, particle) = spawn;
        break;
    case 1:
    case 2:
        flags |= effectBirthFree(*this, element, particle, dir, flags);
        break;
    case 3:
    case 4:
        flags |= effectBirthFalling(dir, *this, element, particle, flags);
        break;
    case 5:
    case 8:
        flags |= effectBirthPathStrip(q, *this, element, particle, pos);
        break;
    case 6:
    case 9:
        flags |= effectBirthPathCurve(q, *this, element, particle, pos);
        break;
    case 7:
    case 10:
        flags |= effectBirthPathRope(offset, *this, element, particle, pos);
        break;
    default:
        break;
    }
    particle.mPos[0] = particle.mPos[1] = pos;
    initParticleType(element, particle, fade, flags, spawn.mPos);
    return flags;
}

// The element types' initialisers join this table with their types.
void uEffectEdit::initParticleType(Element& element, Particle& particle, f32 fade, u32 flags,
                                   const ZeVector3& local) {
    if (!element.mpParam)
        return;
    switch (element.mType) {
    case 0:
    case 12:
        initSprite(element, particle, fade);
        break;
    case 1:
    case 6:
    case 13:
        initTrailRibbon(element, particle, fade, flags, local);
        break;
    case 2:
    case 14:
        initOrientedQuad(element, particle, fade);
        break;
    case 3:
        initLineTrail(element, particle, fade, flags, local);
        break;
    case 4:
        initPlainTrail(element, particle, fade, flags, local);
        break;
    case 7:
        initLensFlare(element, particle, fade);
        break;
    case 9:
        initGpuSprite(element, particle, fade);
        break;
    case 10:
        initMesh(element, particle, fade);
        break;
    case 11:
        initRadialBlur(element, particle, fade);
        break;
    case 5:
        initModelParticle(element, particle, fade);
        break;
    case 15:
        initPointLight(element, particle, fade);
        break;
    case 8: {
        // Hit spheres have no initialiser: both radius slots start at the block's start radius.
        f32* radius = &uEffectEdit::partOf<f32>(particle);
        radius[0] = radius[1] = read<f32>(element.mpParam, 192);
        break;
    }
    default:
        break;
    }
}

// One motion step of a particle by its element's shape kind, starting from the previous slot's position;
// returns the motion's step flags.
u32 uEffectEdit::moveParticle(Element& element, Particle& particle) {
    particle.mPos[particle.mCur & 1] = particle.mPos[(particle.mCur & 1) ^ 1];
    const bool update = (element.mParamBits & 2) != 0;
    switch (element.mShapeKind) {
    case 0:
        return effectMoveAttached(element, *this, particle, false);
    case 1:
    case 2:
        return moveFree(element, particle, update);
    case 3:
    case 4:
        return moveFalling(element, particle, update);
    case 5:
    case 8:
        return effectMovePathStrip(*this, element, particle, false);
    case 6:
    case 9:
        return effectMovePathCurve(*this, element, particle, false);
    case 7:
    case 10:
        return effectMovePathRope(*this, element, particle, false);
    default:
        return 0;
    }
}

u32 uEffectEdit::moveFree(const Element& element, Particle& particle, bool update) {
    using namespace EffectMotion;
    Free& m = block<Free>(element, particle);
    if (m.mHead.mState == StateStopped || m.mHead.mState == StateEnded)
        return m.mHead.mState == StateEnded ? 1 : 0;
    const bool collide = m.mHead.mState == StateCollide && element.mpShapeData;
    if ((update && (m.mHead.mFlags & FlagCurves)) || element.mPathByte[3] || collide)
        return moveFreeFull(element, particle, update);
    // Without parameter curves, wind and collision the flight is the step alone, kept in registers.
    ZeVector3& cur = particle.mPos[particle.mCur & 1];
    setPosition(cur, cur + m.mVelocity);
    m.mVelocity += m.mAccel;
    return 0x180;
}

[[gnu::noinline]] u32 uEffectEdit::moveFreeFull(const Element& element, Particle& particle, bool update) {
    using namespace EffectMotion;
    Free& m = block<Free>(element, particle);
    if (update && (m.mHead.mFlags & FlagCurves))
        effectUpdateFreeParams(*this, element, particle, m);
    ZeVector3& cur = particle.mPos[particle.mCur & 1];
    const ZeVector3 old = cur;
    const ZeVector3 step = m.mVelocity;
    ZeVector3 next = cur + step;
    u32 flags = flightWind(element, m.mHead, m.mVelocity, next);
    m.mVelocity += m.mAccel;
    if (m.mHead.mState == StateCollide && element.mpShapeData)
        flags |= effectCollideParticle(m.mVelocity, old, *this, element, m.mHead, step, next);
    setPosition(cur, next);
    return flags;
}

// One step of a falling particle: it moves by its velocity less its fall speed and by the wind, then the
// velocity takes the drag and the fall speed the gravity. A bounce sets the fall speed back to 0; a stopped
// or ended motion stays put.
u32 uEffectEdit::moveFalling(const Element& element, Particle& particle, bool update) {
    using namespace EffectMotion;
    Falling& m = block<Falling>(element, particle);
    if (m.mHead.mState == StateStopped || m.mHead.mState == StateEnded)
        return m.mHead.mState == StateEnded ? 1 : 0;
    if (update && (m.mHead.mFlags & FlagCurves))
        effectUpdateFallingParams(*this, element, particle, m);
    ZeVector3& cur = particle.mPos[particle.mCur & 1];
    const ZeVector3 old = cur;
    const ZeVector3 velocity = m.mVelocity;
    ZeVector3 next = cur + ZeVector3(velocity.x, velocity.y - m.mFallSpeed, velocity.z);
    u32 flags = flightWind(element, m.mHead, m.mVelocity, next);
    m.mVelocity *= m.mDrag;
    m.mFallSpeed += m.mGravity;
    if (m.mHead.mState == StateCollide && element.mpShapeData) {
        const ZeVector3 step(velocity.x, velocity.y - m.mFallSpeed, velocity.z);
        const u32 hit = effectCollideParticle(m.mVelocity, old, *this, element, m.mHead, step, next);
        if (hit & 0x20)
            m.mFallSpeed = 0.0f;
        flags |= hit;
    }
    setPosition(cur, next);
    return flags;
}

u32 uEffectEdit::flightWind(const Element& element, const EffectMotion::Head& head, ZeVector3& velocity,
                            ZeVector3& next) {
    using namespace EffectMotion;
    u32 flags = 0x180;
    if (element.mPathByte[3]) {
        flags |= applyWind(element, head, next);
        if (flags & 0x20000)
            velocity += (mForce - velocity) * head.mWindRate;
    }
    return flags;
}

u32 uEffectEdit::applyWind(const Element& element, const EffectMotion::Head& head, ZeVector3& newPos) {
    using namespace EffectMotion;
    switch (element.mPathByte[3]) {
    case 1:
        newPos += mForce * head.mWindRate;
        return 0;
    case 2:
        return 0x20000;
    default:
        return 0;
    }
}
