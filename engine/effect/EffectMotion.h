#pragma once
// Particle creation and motion of the effect elements: the motion blocks of the emitter shapes, the start
// fades, the births, the moves, the orientation matrix and the collision step.
#include "EffectDirection.h"
#include "uEffectEdit.h"

#include <cstddef>

namespace EffectMotion {

/// A particle's spawn place: its local position and the spawn path's part, point and weights.
struct SpawnPoint {
    ZeVector3 mPos;
    u32 mPart;
    u32 mPoint;
    f32 mWeight0;
    f32 mWeight1;
};
static_assert(sizeof(SpawnPoint) == 32);

enum State : u8 { StateStopped, StateCollide, StateFly, StateEnded };
enum Flag : u16 {
    FlagOnPath = 0x1,
    FlagAngleCurve = 0x10,
    FlagSpeedCurve = 0x20,
    FlagAccelCurve = 0x40,
    FlagGravityCurve = 0x80,
    FlagOffsetCurve = 0x100,
    FlagCurves = 0x1F0,
};

/// The head of every flying kind's block.
struct Head {
    u8 mState;
    u8 mUnused;
    u16 mCooldown;
    f32 mWindRate;
    u16 mBounces;
    u16 mFlags;
    f32 mRestitution;
};
static_assert(sizeof(Head) == 16);

/// Kinds 1 and 2; the block of every path kind after its release.
struct Free {
    Head mHead;
    ZeVector3 mVelocity;
    ZeVector3 mAccel;
    f32 mSpeed;
    f32 mAccelMag;
    f32 mGravityBias;
    f32 mSpeedRandom;
    u32 mDirRandom[3];
    f32 mGravityRandom;
};
static_assert(offsetof(Free, mDirRandom) == 64 && sizeof(Free) == 80);  // the rows of kinds 1 and 2

/// Kinds 3 and 4.
struct Falling {
    Head mHead;
    ZeVector3 mVelocity;
    f32 mSpeed;
    f32 mDrag;
    f32 mFallSpeed;
    f32 mGravity;
    u32 mDirRandom[3];
    f32 mSpeedRandom;
    f32 mGravityRandom;
};
static_assert(offsetof(Falling, mDirRandom) == 48 && sizeof(Falling) <= 80);  // rows 48 and 80

/// Kinds 5 and 8 on their path.
struct StripPath {
    Head mHead;
    ZeVector3 mOffset;  // the spawn point on the path; the velocity after release
    u32 mCountdown;
    f32 mPathSpeed;
    f32 mPathAccel;
    f32 mSpeedRandom;
    ZeVector3 mAngles;
    f32 mParam[2];
    f32 mDistance[2];
    u32 mAngleRandom[3];
};
static_assert(sizeof(StripPath) <= 96);

/// Kinds 6 and 9 on their path.
struct CurvePath {
    Head mHead;
    ZeVector3 mBase;
    u32 mCountdown;
    ZeVector3 mAngles;
    u32 mAngleRandom[3];
    f32 mOffsetRandom[3];
};
static_assert(sizeof(CurvePath) <= 96);

/// Kinds 7 and 10 on their path.
struct RopePath {
    Head mHead;
    ZeVector3 mOffset;  // the spread offset; the velocity after release
    u32 mCountdown;
    f32 mPathSpeed;
    f32 mPathAccel;
    f32 mSpeedRandom;
    f32 mDistance[2];
};
static_assert(sizeof(RopePath) <= 64);

// Collision record offsets.
constexpr u32 kCollisionResponse = 0;
constexpr u32 kCollisionRadius = 4;
constexpr u32 kCollisionCooldown = 8;
constexpr u32 kBounceCode = 10;
constexpr u32 kHitCode = 11;
constexpr u32 kBounceRange = 12;
constexpr u32 kRestitutionRange = 16;

/// The motion block of a particle.
template <class T>
T& block(const uEffectEdit::Element& element, uEffectEdit::Particle& particle) {
    return uEffectEdit::partOf<T>(particle, element.mShapeOffset);
}

}  // namespace EffectMotion

/// All three components exactly 0.
inline bool effectIsZero(const ZeVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

/// base + range x (2r - 1) of the pair at `offset`, one float draw.
f32 effectFloatRange(uEffectEdit& unit, const u8* record, u32 offset);
/// An attitude record's three angles (value and variation in 1/4096 turns) drawn x, y, z, in radians.
ZeVector3 effectDrawAttitude(uEffectEdit& unit, const u8* attitude);
/// Whether particles turn toward the element's direction: not in space mode 1, else the unit's tracked
/// direction bit.
bool effectUseElementDir(const uEffectEdit& unit, const uEffectEdit::Element& element);
/// The element's first section C record (the spawn base point); zero without one.
ZeVector3 effectBasePoint(const uEffectEdit::Element& element);

f32 effectInitTimedFade(uEffectEdit& unit, const uEffectEdit::Element& element,
                        uEffectEdit::Particle& particle);
f32 effectInitCurveFade(uEffectEdit& unit, const uEffectEdit::Element& element,
                        uEffectEdit::Particle& particle);
u32 effectBirthFree(uEffectEdit& unit, const uEffectEdit::Element& element, uEffectEdit::Particle& particle,
                    const ZeVector3& dir, u32 flags);
u32 effectBirthFalling(const ZeVector3& dir, uEffectEdit& unit, const uEffectEdit::Element& element,
                       uEffectEdit::Particle& particle, u32 flags);
/// The set-up of a strip-path particle and its place on the strip; the placement's step flags.
u32 effectBirthPathStrip(const ZeVector3& point, uEffectEdit& unit, const uEffectEdit::Element& element,
                         uEffectEdit::Particle& particle, ZeVector3& out);
u32 effectBirthPathCurve(const ZeVector3& point, uEffectEdit& unit, const uEffectEdit::Element& element,
                         uEffectEdit::Particle& particle, ZeVector3& out);
/// The set-up of a rope-path particle and its place on the rope; the placement's step flags.
u32 effectBirthPathRope(const ZeVector3& offset, uEffectEdit& unit, const uEffectEdit::Element& element,
                        uEffectEdit::Particle& particle, ZeVector3& out);
void effectBirthCollision(const uEffectEdit::Element& element, uEffectEdit& unit, EffectMotion::Head& head);
/// The curve-path point `point` turned by the path angles (plus `mOffset2`), at the unit unless a root mover.
u32 effectPlacePathCurve(const ZeVector3& point, const EffectMotion::CurvePath& path, const uEffectEdit& unit,
                         const uEffectEdit::Element& element, ZeVector3& out);

/// Shape kind 0: the spawn offset, or the spawn-path point, in the element's space; `place` adds 0x800.
u32 effectMoveAttached(const uEffectEdit::Element& element, const uEffectEdit& unit,
                       uEffectEdit::Particle& particle, bool place);
void effectUpdateFreeParams(const uEffectEdit& unit, const uEffectEdit::Element& element,
                            uEffectEdit::Particle& particle, EffectMotion::Free& motion);
void effectUpdateFallingParams(const uEffectEdit& unit, const uEffectEdit::Element& element,
                               uEffectEdit::Particle& particle, EffectMotion::Falling& motion);

/// The refresh's placement of a particle by its element's shape kind: attached particles with the place
/// flag (0x800 added), path particles while on their path; flying ones keep their place (0).
u32 effectReplaceParticle(uEffectEdit::Particle& particle, uEffectEdit& unit,
                          const uEffectEdit::Element& element);

/// Rotation of `angles` in the attitude's order, turned toward the element and scaled per row; row 3
/// (0, 0, 0, 1).
ZeMatrix effectParticleMatrix(const ZeVector3& angles, const uEffectEdit& unit,
                              const uEffectEdit::Element& element, const EffectEulerRecord& attitude,
                              const ZeVector3& scale);

/// The collision step of a flying particle: bounce, final hit or nothing; the collision step flags.
u32 effectCollideParticle(ZeVector3& velocity, const ZeVector3& oldPos, uEffectEdit& unit,
                          const uEffectEdit::Element& element, EffectMotion::Head& head,
                          const ZeVector3& step, ZeVector3& newPos);
/// Starts the effect of a set data list (as a generator when `generator`) at a hit point on the unit's move
/// line; null when none is made.
uEffectEdit* effectStartHitEffect(rEffectSetDataList* list, const ZeVector3& point, const ZeVector3& normal,
                                  uEffectEdit& unit, bool generator = false);
