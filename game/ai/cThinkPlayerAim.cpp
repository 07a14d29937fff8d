// The player think's lock-on: the automatic lock, the multi-lock and the scored target searches.
#include "GameShared.h"
#include "cPlayer.h"
#include "cThinkPlayer.h"
#include "cWeaponParam.h"
#include "sCollision.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "uCtrlCamera.h"
#include "uIdCockpit00.h"
#include "uShellModel.h"
#include "uShellModel0B.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>

namespace {

// Picks the target a player character locks on to and writes it, with its joint number, into the
// character. updateLockOn drops the old lock, chooses the longest-ranged weapon that may lock and
// hands it to one of two searches: autoLockOn takes the nearest enemy inside the aim cone,
// multiLockOn the highest score from scoreCandidate. Both measure from the local camera's centre,
// not from the character, with mShootTargetPos as the aim. The scored searches keep their winner
// in a ScoredBest, whose rising score is the bar for later candidates. probeReach stands apart and
// tests whether ground lies below a character.
constexpr u32 kOtherCharLine = 12;
constexpr u32 kPlayerCharLine = 7;
constexpr u8 kParamLockable = 1u << 3;
constexpr f32 kFarDist = 3.4028235e38f;
constexpr f32 kDegreesPerRadian = 57.295776f;
constexpr f32 kSightLimit = 8000.0f;
constexpr u32 kAimSightMask = 0x63000;
constexpr u32 kAimShellJoint = 10;
constexpr f32 kShellBonus = 15.0f;

// A vector too short to normalize comes back as it is, which avoids a division by almost zero.
ZeVector3 aimUnitOrZero(const ZeVector3& v) { return length(v) > kZeEpsilon ? normalize(v) : v; }

/// Degrees between the directions from `centre` to `point` and to `aim`.
f32 angleDegrees(const ZeVector3& centre, const ZeVector3& point, const ZeVector3& aim) {
    // A point on the centre gives a dot product near 0 and so reads as about 90 degrees off the
    // aim.
    const f32 c = dot(aimUnitOrZero(point - centre), aimUnitOrZero(aim - centre));
    // Rounding can push the dot product of two unit vectors just past 1, where acos would give
    // NaN, hence the clamp.
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * kDegreesPerRadian;
}

/// A live target of the searches: drawn, an enemy in its update routine with life and a joint 0.
const uCharacter* lockCandidate(const cUnit* unit, u8 control) {
    const auto* character = zeCast<uCharacter>(unit);
    if (!character || !character->isTrans())
        return nullptr;
    // The caller picks the control status: enemies for the offline searches, players for the
    // online one. The negated life test also turns away a NaN.
    if (character->mControlStatus != control || !character->getJoint(0) ||
        character->mRno0 != uCharacter::RoutineUpdate || !(character->mLife > 0.0f))
        return nullptr;
    return character;
}

/// The world position of `joint`, the unit's position without it.
ZeVector3 jointPoint(const uCharacter* character, u32 joint) {
    ZeVector3 point = character->getPos();
    if (character->getJoint(joint))
        character->getJointWorldPos(point, joint);
    return point;
}

bool isBehindWall(const ZeVector3& from, const ZeVector3& to) {
    const sCollision* collision = sCollision::spInstance;
    // Without a collision instance nothing counts as a wall, so the point is taken as visible.
    return collision && collision->isSegmentHit(ZeLineSegment(from, to), nullptr, 0, kAimSightMask);
}

/// The best candidate of a scored search so far: its score, and its point and distance from `mCentre`
/// into the search's answers.
struct ScoredBest {
    // Refers to the camera's own position, while mPoint and mDistance refer to the caller's
    // variables. All three must outlive this object, and the two answers stay untouched until a
    // candidate wins.
    const ZeVector3& mCentre;
    ZeVector3& mPoint;
    f32& mDistance;
    uCharacter* mpFound = nullptr;
    f32 mScore = 0.0f;

    /// Keeps `candidate` at `at` when `score` beats the best; true when it does.
    bool offer(uCharacter* candidate, const ZeVector3& at, f32 score) {
        // The strict comparison keeps the earlier of two equal scores, and the starting score of 0
        // turns away the -1 that scoreCandidate gives a rejected candidate.
        if (!(score > mScore))
            return false;
        mScore = score;
        mDistance = length(at - mCentre);
        mPoint = at;
        mpFound = candidate;
        return true;
    }
};

/// Offers the lock candidates of `line` under `control` but `skip` to `best`, at joint 0 and scored by
/// `score(unit, at)`; true when one of them won.
template <class Score>
bool offerCandidates(ScoredBest& best, const sUnit& units, u32 line, u8 control, const uCharacter* skip,
                     Score&& score) {
    bool won = false;
    for (cUnit* unit = units.getLine(line).getTop(); unit; unit = unit->getNext()) {
        const uCharacter* candidate = lockCandidate(unit, control);
        if (!candidate || candidate == skip)
            continue;
        const ZeVector3 at = jointPoint(candidate, 0);
        // Scored afresh for each unit, since the callers' lambdas read best.mScore, which the
        // offer below may have just raised.
        const f32 value = score(unit, at);
        if (best.offer(const_cast<uCharacter*>(candidate), at, value))
            won = true;
    }
    return won;
}

}  // namespace

void cThinkPlayer::updateLockOn(uCharacter* character) {
    if (!character)
        return;
    // The lock is rebuilt from nothing on each call, so any early return below leaves the
    // character without a target.
    character->mpLockTarget = nullptr;
    character->mLockTargetJntNo = 0;
    for (u32 group = 0; group < uCharacter::kWeaponSlotNum; ++group)
        character->refreshMultiLockTargets(group);
    const u32 slots = character->mGroup == uCharacter::GroupMech ? 2 : 1;
    bool multi = false;
    uWeapon* best = nullptr;
    // The smallest normal positive float, so a weapon with a range of 0 is never chosen.
    f32 bestRange = 1.17549435e-38f;
    for (u32 slot = 0; slot < slots; ++slot) {
        auto* weapon = zeCast<uWeapon>(character->mpWp[slot]);
        if (!isAlive(weapon) || !weapon->mpParam || !(weapon->mpParam->Status & kParamLockable))
            continue;
        const u32 held = weapon->getSlotNo();
        // The flag stays set for the rest of the loop. Set by slot 0 of a mech, it also lets slot
        // 1 compete without a shot request, and the multi-lock then runs with whichever weapon
        // reaches farther.
        if ((weapon->mId == 0x03 && character->mGroup == uCharacter::GroupHuman && held == 0) ||
            (weapon->mId == 0x47 && held <= 1))
            multi = true;
        if (!(character->mShotReq & (1u << slot)) && !multi)
            continue;
        const f32 range = weapon->getRange();
        if (range > bestRange) {
            best = weapon;
            bestRange = range;
        }
    }
    if (!best)
        return;
    if (multi)
        multiLockOn(character, best, bestRange);
    else
        autoLockOn(character, best, bestRange);
}

void cThinkPlayer::autoLockOn(uCharacter* character, uWeapon* weapon, f32 range) {
    const sInfoManager* info = sInfoManager::spInstance;
    if (!character || !weapon || !info || !info->mConfig.mTmpData.mIsAutoLock || weapon->mZoomLevel >= 2)
        return;
    ZeVector3 point;
    f32 best = kFarDist;
    s32 joint = 0;
    // The lock range is passed as an angle limit in degrees, while the weapon's range limits the
    // distance.
    uCharacter* target = findLockOnTarget(character, weapon->getLockRange(), range, point, best, joint);
    if (!isAlive(target)) {
        character->mpLockTarget = nullptr;
        character->mLockTargetJntNo = 0;
        return;
    }
    // Moves the aim itself onto the target. The searches measure their angles from this position,
    // so the next one starts from the locked point unless something else moves it.
    character->mShootTargetPos = point;
    character->mpLockTarget = target;
    character->mLockTargetJntNo = joint;
    const cPlayer* local = cPlayer::getLocal();
    if (local && local->mpCockpit)
        local->mpCockpit->setAimTarget(point);
}

// The nearest enemy on the other characters' line within `range` and `angleLimit` degrees of the aim, seen
// from the camera; the unit the camera already fires at is left out.
uCharacter* cThinkState::findLockOnTarget(const uCharacter* shooter, f32 angleLimit, f32 range,
                                          ZeVector3& point, f32& best, s32& joint) {
    const uCtrlCamera* camera = getLocalCamera();
    const sUnit* units = sUnit::spInstance;
    if (!shooter || !camera || !units)
        return nullptr;
    uCharacter* found = nullptr;
    for (cUnit* unit = units->getLine(kOtherCharLine).getTop(); unit; unit = unit->getNext()) {
        const uCharacter* candidate = lockCandidate(unit, uCharacter::ControlEnemy);
        if (!candidate || unit == camera->mpFireUnit)
            continue;
        const ZeVector3 at = jointPoint(candidate, 0);
        const f32 d = length(at - camera->mCenterPos);
        // The bounds differ at the edge: a distance equal to the range passes, an angle equal to
        // the limit does not. The caller must preset best, here to kFarDist, or no candidate could
        // be nearer.
        if (d > range || !(angleDegrees(camera->mCenterPos, at, shooter->mShootTargetPos) < angleLimit) ||
            !(d < best))
            continue;
        found = const_cast<uCharacter*>(candidate);
        point = at;
        best = d;
        joint = 0;
    }
    return found;
}

// Online the other players and homing shells are scored, offline the enemies; the shoot target stays.
void cThinkPlayer::multiLockOn(uCharacter* character, uWeapon* weapon, f32 range) {
    if (!character)
        return;
    // The point and distance only satisfy the searches' signatures here; just the target and joint
    // are used afterwards.
    ZeVector3 point(kFarDist, kFarDist, kFarDist);
    f32 best = kFarDist;
    s32 joint = 0;
    uCharacter* target = sNetwork::isOnlinePlay()
                             ? findScoredTargetOnline(character, weapon, range, point, best, joint)
                             : findScoredTarget(character, weapon, range, point, best, joint);
    if (isAlive(target)) {
        character->mpLockTarget = target;
        character->mLockTargetJntNo = joint;
    } else {
        character->mpLockTarget = nullptr;
        character->mLockTargetJntNo = 0;
    }
}

// Returns -1 for a rejected candidate and at least 1 otherwise, so an accepted one always beats
// the empty best of 0. The callers must have checked that the local camera exists, because it is
// used here without a test.
f32 cThinkPlayer::scoreCandidate(const uCharacter* shooter, const uWeapon& weapon, const cUnit* unit,
                                 const ZeVector3& point, f32 range, f32 bestScore, bool sightAlways,
                                 f32 bonus) const {
    const uCtrlCamera* camera = getLocalCamera();
    const f32 d = length(point - camera->mCenterPos);
    if (d > range)
        return -1.0f;
    f32 score = weapon.getDistanceScore(d);
    const f32 angle = angleDegrees(camera->mCenterPos, point, shooter->mShootTargetPos);
    if (angle > weapon.getLockRange())
        return -1.0f;
    score += weapon.getAngleScore(angle);
    // The lock count only adjusts a candidate that has already earned something for distance or
    // angle.
    if (score != 0.0f)
        score += weapon.getLockCountScore(shooter, unit);
    // The unit the camera fires at gets a small edge here, whereas findLockOnTarget leaves it out.
    if (unit == camera->mpFireUnit)
        score += 1.0f;
    score += bonus;
    // Leaves before the costly wall test when the candidate could not win even unobstructed, as
    // the penalty below only lowers a score of 1 or more.
    if (score < bestScore)
        return -1.0f;
    // An obstructed candidate loses 10 points but stays eligible. With a best of 12, a score of 18
    // passes the check above, drops to 8 and loses the offer; with no best yet, a score of 6 drops
    // to -4, is raised to 1 and wins. Past the sight limit the wall test is skipped, as the
    // penalty already applies.
    if ((!sightAlways && d > kSightLimit) || isBehindWall(camera->mCenterPos, point))
        score -= 10.0f;
    return std::max(score, 1.0f);
}

uCharacter* cThinkPlayer::findScoredTarget(uCharacter* shooter, uCharacter* weaponUnit, f32 range,
                                           ZeVector3& point, f32& distance, s32& joint) {
    const auto* weapon = zeCast<uWeapon>(weaponUnit);
    const uCtrlCamera* camera = getLocalCamera();
    const sUnit* units = sUnit::spInstance;
    if (!shooter || !weapon || !camera || !units)
        return nullptr;
    ScoredBest best{camera->mCenterPos, point, distance};
    if (offerCandidates(best, *units, kOtherCharLine, uCharacter::ControlEnemy, nullptr,
                        [&](const cUnit* unit, const ZeVector3& at) {
                            return scoreCandidate(shooter, *weapon, unit, at, range, best.mScore, false,
                                                  0.0f);
                        }))
        joint = 0;
    return best.mpFound;
}

uCharacter* cThinkPlayer::findScoredTargetOnline(uCharacter* shooter, uCharacter* weaponUnit, f32 range,
                                                 ZeVector3& point, f32& distance, s32& joint) {
    const auto* weapon = zeCast<uWeapon>(weaponUnit);
    const uCtrlCamera* camera = getLocalCamera();
    const sUnit* units = sUnit::spInstance;
    if (!shooter || !weapon || !camera || !units)
        return nullptr;
    ScoredBest best{camera->mCenterPos, point, distance};
    // The shooter is skipped so that it cannot lock on to itself. The result is ignored because a
    // winning player keeps the joint the caller passed in, which multiLockOn sets to 0.
    offerCandidates(best, *units, kPlayerCharLine, uCharacter::ControlPlayer, shooter,
                    [&](const cUnit* unit, const ZeVector3& at) {
                        return scoreCandidate(shooter, *weapon, unit, at, range, best.mScore, true, 0.0f);
                    });
    // Shells must come after the players: only a shell's win writes the joint, so a player winning
    // later would keep the shell's joint number.
    for (cUnit* unit = units->getLine(kShellLine).getTop(); unit; unit = unit->getNext()) {
        auto* shell = zeCast<uShellModel0B>(unit);
        if (!shell || shell->mRno0 != uCharacter::RoutineUpdate)
            continue;
        const ZeVector3 at = jointPoint(shell, kAimShellJoint);
        // The bonus favours shells strongly: one that earns 5 reaches 20 and beats a player at 18.
        // It is added before the wall penalty, so the same shell behind a wall falls to 10.
        const f32 score = scoreCandidate(shooter, *weapon, unit, at, range, best.mScore, true, kShellBonus);
        if (best.offer(shell, at, score))
            joint = shell->getJoint(kAimShellJoint) ? s32(kAimShellJoint) : 0;
    }
    return best.mpFound;
}

// Returns true when no floor or slope is found within reach below the character, and false when
// one is found or there is no character. The probe starts 10 units above the position, goes
// straight down and bends around walls, using up the reach as it moves.
bool cThinkPlayer::probeReach(uCharacter* character, f32 reach) {
    constexpr u32 kSegmentMax = 101;
    constexpr f32 kStep = 50.0f;
    constexpr u32 kProbeMask = 0x18F400;
    const sCollision* collision = sCollision::spInstance;
    if (!character)
        return false;
    ZeVector3 start = character->getPos() + ZeVector3(0.0f, 10.0f, 0.0f);
    f32 remaining = reach;
    ZeVector3 segment(0.0f, -remaining, 0.0f);
    for (u32 n = 0; n < kSegmentMax; ++n) {
        ZeVector3 hit;
        ZePlane plane;
        const u32 kind = collision ? collision->checkSegment(ZeLineSegment(start, start + segment), &hit,
                                                             &plane, nullptr, 0, kProbeMask)
                                   : 0;
        // Tested before the wall, so a hit that reports both counts as ground.
        if (kind & (sCollision::HitFloor | sCollision::HitSlope))
            return false;
        const ZeVector3 dir = aimUnitOrZero(segment);
        ZeVector3 next;
        ZeVector3 moved;
        if (kind & sCollision::HitWall) {
            // Backs off 50 units from the wall so that the next segment does not start on its
            // surface. With a reach of 300 and a wall hit 200 below the start, the probe moves
            // down 150 and has 150 left.
            moved = hit - dir * kStep;
            remaining -= length(moved - start);
            // The direction turned by 45 degrees about the axis across it and the surface normal.
            const ZeVector3 axis = aimUnitOrZero(cross(dir, plane.normal()));
            const f32 c = std::cos(0.7853982f), s = std::sin(0.7853982f);
            // Rodrigues' rotation formula, which turns the probe away from the wall. Going
            // straight down at a wall whose normal is +x, the axis is +z and the new direction is
            // about (0.71, -0.71, 0).
            const ZeVector3 turned = dir * c + cross(axis, dir) * s + axis * (dot(axis, dir) * (1.0f - c));
            next = aimUnitOrZero(turned) * remaining;
        } else {
            // A vertical segment covers the whole remaining reach, so a miss settles the answer. A
            // slanted one only advances 50 units and then looks straight down again.
            if (segment.x == 0.0f && segment.z == 0.0f)
                return true;
            moved = start + dir * kStep;
            remaining -= kStep;
            next = ZeVector3(0.0f, -remaining, 0.0f);
        }
        start = moved;
        segment = next;
        // Stops once the next segment no longer leads down, which also happens when the remaining
        // reach is spent and its sign flips.
        if (!(start.y > start.y + segment.y))
            return true;
    }
    // The segment limit ends a probe that keeps meeting walls, and this counts as no ground found.
    return true;
}
