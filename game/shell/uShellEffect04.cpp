/*
 * Flies a shot that steers toward a unit's joint while the unit lives and stays within the row's
 * cone, then goes straight on. setup fixes the row, the heading and the target; moveShell spends
 * its first call waiting and afterwards hands over to moveHoming, which counts the timer, steers,
 * moves the hit node and splashes at water. mpTarget is a plain pointer to a unit that may die, so
 * move3 and fetchForce clear it when that happens. The hit handlers show the impact and, like the
 * timeout and the destructor, stop the looping sound.
 */
#include "uShellEffect04.h"

#include "GameShared.h"
#include "cGameAreas.h"
#include "cHitParam.h"
#include "cShellResSets.h"
#include "rEffectSetDataList.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uShellEffect04, uShellEffect, Effect)

namespace {

constexpr u8 kFx04UnderWaterMaterial = 33;
constexpr s32 kFx04WaterMaterial = 9;

constexpr cShell04Param fx04Row(s32 point, s16 shrink, s16 blown, s16 stop, s16 back, f32 backSpeed,
                                u64 attribute, u32 destruction, f32 timer, f32 radius, f32 speed, f32 turn,
                                f32 cone, f32 retarget) {
    cShell04Param r = {};
    r.mParam =
        cHitParamRecord::attack(point, shrink, blown, stop, back, backSpeed, 0, attribute, destruction);
    r.mMoveTimer = timer;
    r.mHitRadius = radius;
    r.mSpeed = speed;
    r.mTurnRate = turn;
    r.mConeAngle = cone;
    r.mRetargetInterval = retarget;
    return r;
}

// Types go in threes, matching the groups. The last four columns are radius and speed, then the
// turn limit in degrees, the cone and the retarget interval, preceded by the timer: type 0 can fly
// 180 x 80 = 14400 and type 6 150 x 500 = 75000.
constexpr cShell04Param kFx04Rows[uShellEffect04::kTypeNum] = {
    fx04Row(200, 200, 30, 0, 0, 20, 0x40000000001, 2, 180, 15, 80, 60, 90, 3),
    fx04Row(80, 60, 30, 0, 0, 20, 0x1, 2, 180, 15, 80, 60, 90, 3),
    fx04Row(80, 60, 30, 0, 0, 20, 0x1, 2, 180, 15, 80, 60, 90, 3),
    fx04Row(500, 1000, 2500, 3, 3, 40, 0x40000200001, 32, 180, 35, 60, 60, 120, 3),
    fx04Row(500, 1000, 2500, 3, 3, 30, 0x200001, 32, 180, 35, 60, 60, 120, 3),
    fx04Row(500, 1000, 2500, 3, 3, 30, 0x200001, 32, 180, 35, 80, 60, 120, 3),
    fx04Row(600, 1200, 200, 2, 2, 20, 0x42000000001, 32, 150, 15, 500, 10, 150, 2),
    fx04Row(450, 630, 200, 0, 0, 20, 0x8002400000001, 32, 150, 20, 500, 10, 150, 2),
    fx04Row(300, 250, 200, 0, 0, 20, 0x2000000001, 32, 150, 15, 300, 10, 150, 2),
};

/// What each group shows and plays.
struct GroupLook {
    u32 mBound;     // the set-data list bound to the shot
    u32 mUnitHit;   // kind 3
    u32 mSceneHit;  // kind 4, or kind 3 when `mIsSceneKind3`
    u32 mWater;     // kind 4
    // The sound's number within the group's slot-0 request.
    s32 mImpactSound;
    bool mIsSceneKind3;
};
// Indexed by type / 3. The third look shows its unit effect on scenery too, as kind 3, so the
// surface material plays no part in it.
constexpr GroupLook kFx04Looks[3] = {{0x0B00001A, 0x0300001B, 0x040000E1, 0x0400010F, 0, false},
                                     {0x0B00001B, 0x0300001C, 0x040000E2, 0x04000110, 1, false},
                                     {0x0B000019, 0x0300001D, 0x0300001D, 0x04000111, 5, true}};

constexpr u32 kEffects0[] = {0x0300001B, 0x040000E1, 0x0B00001A, 0x0400010F};
constexpr u32 kEffects1[] = {0x0300001C, 0x040000E2, 0x0B00001B, 0x04000110};
constexpr u32 kEffects2[] = {0x0300001D, 0x040000E3, 0x0B000019, 0x04000111};
cResMan sFx04Sets[3];
const ShellResDesc kFx04Descs[3] = {{nullptr, {"SH\\SH_0403\\SH_0403"}, kEffects0, 4, nullptr, 0},
                                    {nullptr, {"SH\\SH_0403\\SH_0403"}, kEffects1, 4, nullptr, 0},
                                    {nullptr, {"SH\\SH_0406\\SH_0406"}, kEffects2, 4, nullptr, 0}};
const ShellResType kFx04Types[uShellEffect04::kTypeNum] = {{0}, {0}, {0}, {1}, {1}, {1}, {2}, {2}, {2}};
const cShellResSets sFx04ResSets(sFx04Sets, kFx04Descs, kFx04Types, true);

// Type 4 reads look 1. A type past the table is held to the last type and reads look 2, unlike
// getRow, which falls back to row 0.
const GroupLook& fx04LookOf(u8 type) {
    return kFx04Looks[std::min<u32>(type, uShellEffect04::kTypeNum - 1) / 3];
}

/// The slot-0 request of the type's group; null for a type past the table or a set not loaded.
rSoundRequest* groupSound(u8 type) {
    cResMan* set = sFx04ResSets.getSet(type);
    return set && set->getItem() ? set->getSound(0) : nullptr;
}

}  // namespace

uShellEffect04::uShellEffect04()
    : uShellEffect04(ZeVector3(), ZeVector3(0, 0, 1), nullptr, 0, nullptr, nullptr, 0) {}

uShellEffect04::uShellEffect04(const ZeVector3& start, const ZeVector3& target, cUnit* targetUnit,
                               s32 targetJoint, cUnit* owner, cUnit* group, u8 type) {
    if (!setup(start, target, targetUnit, targetJoint, owner, group, type))
        kill();
}

// Covers a shot that is removed without timing out or hitting anything, whose loop would otherwise
// play on.
uShellEffect04::~uShellEffect04() { stopLoopSound(); }

bool uShellEffect04::requestResources(u8 type) { return sFx04ResSets.request(type); }

void uShellEffect04::releaseResources(u8 type) { sFx04ResSets.release(type); }

const cShell04Param& uShellEffect04::getRow(u8 type) { return kFx04Rows[type < kTypeNum ? type : 0]; }

bool uShellEffect04::isReady() { return mHold.bind(sFx04ResSets, mShellType, this); }

bool uShellEffect04::setup(const ZeVector3& start, const ZeVector3& target, cUnit* targetUnit,
                           s32 targetJoint, cUnit* owner, cUnit* group, u8 type) {
    if (type >= kTypeNum)
        return false;  // no row to read
    if (!setupHit(start, &kFx04Rows[type], type, owner, group))
        return false;
    setPos(start);
    setDir(normalisedOrSelf(target - start));
    // A null or dead unit leaves the shot without a target: it keeps the heading toward the given
    // point and the first moveHoming call turns homing off.
    mpTarget = targetUnit && isLive(targetUnit) ? targetUnit : nullptr;
    mTargetJoint = targetJoint;
    mTargetPos = target;
    mMoveTimer = getRow(type).mMoveTimer;
    mIsHoming = true;
    // Zero makes the first homing step read the joint's position at once instead of waiting an
    // interval.
    mRetargetTimer = 0.0f;
    if (type >= kLoopTypeFirst) {
        sVelderSound* sound = sVelderSound::spInstance;
        if (rSoundRequest* request = sound ? groupSound(type) : nullptr) {
            sound->playSeAt(request, 0, this, mPos, nullptr, 0);
            sound->setSeParam14(request, 0, this, 10.0f, 0);
        }
    }
    // The bound effect is optional: without a path or a list the set-up still succeeds. The
    // reference gained by loading is given back after the list has been handed to the shot.
    if (const char* path = sVelderEffect::getFilePath(fx04LookOf(type).mBound)) {
        if (auto* list = static_cast<rEffectSetDataList*>(
                velderLoadOptional(&rEffectSetDataList::sClassRecord, path, sResource::RequestLoad))) {
            setSetDataList(list);
            list->release();
        }
    }
    return true;
}

void uShellEffect04::stopLoopSound() {
    if (mShellType < kLoopTypeFirst)
        return;
    sVelderSound* sound = sVelderSound::spInstance;
    if (rSoundRequest* request = sound ? groupSound(mShellType) : nullptr)
        sound->stopSe(request, 0, this);
}

// Nothing here picks a new target, so once the pointer is dropped the next homing step ends the
// steering for good.
void uShellEffect04::dropDeadTarget() {
    if (mpTarget && !isLive(mpTarget))
        mpTarget = nullptr;
}

void uShellEffect04::move3() {
    uShellEffect::move3();
    dropDeadTarget();
}

void uShellEffect04::fetchForce() {
    uShellEffect::fetchForce();
    dropDeadTarget();
}

// Without a target the last known point stays in mTargetPos.
void uShellEffect04::refreshTarget() {
    if (mpTarget)
        readTargetPos(mpTarget, mTargetJoint, mTargetPos);
}

bool uShellEffect04::moveShell() {
    if (rSoundRequest* request = groupSound(kLoopTypeFirst); request && sSoundN::spInstance)
        sSoundN::spInstance->setPosition(request, 0, this, mPos);
    // The first call only changes the state, so the shot stays at its start for one call and its
    // timer does not run.
    if (mFlightState == 0) {
        mFlightState = 1;
        return true;
    }
    return moveHoming();
}

bool uShellEffect04::moveHoming() {
    const f32 dt = getDeltaTime();
    const cShell04Param& row = getRow(mShellType);
    // Tested before the countdown, so a timer of 180 gives 180 steps at a dt of 1 and the
    // following call ends the shot.
    if (mMoveTimer <= 0.0f) {
        stopLoopSound();
        return false;
    }
    mMoveTimer -= dt;
    cHitTree::Node* node = mHit.getNode(0);
    // A hit ends the shot before it moves again. The loop is not stopped on this path; the hit
    // handlers and the destructor see to that.
    if (isNodeHit(node))
        return false;
    if (mIsHoming) {
        // The point is refreshed on the first step and then every interval.
        if (mRetargetTimer <= 0.0f) {
            refreshTarget();
            // Adding the interval instead of assigning it carries any overshoot into the next
            // wait. With an interval of 3 and a dt of 1 the point is read on steps 1, 4 and 7.
            mRetargetTimer += row.mRetargetInterval;
        }
        mRetargetTimer -= dt;
        if (!mpTarget) {
            mIsHoming = false;
        } else {
            const ZeVector3 to = normalisedOrSelf(mTargetPos - mPos);
            // A zero vector means that the shot is exactly on the point, so there is no direction
            // to turn to and the heading is kept.
            if (to.x != 0.0f || to.y != 0.0f || to.z != 0.0f) {
                // Rounding can push the dot product of two unit vectors slightly past 1, where
                // acos would return NaN.
                const f32 c = std::clamp(dot(getDir(), to), -1.0f, 1.0f);
                // The limit is linear in the cone value, not its cosine: 90 gives 0, 120 gives
                // -0.33 and 150 gives -0.67, so a cone of 120 lets go at about 109 degrees off the
                // heading. A target lost this way is not taken up again.
                if (c < (90.0f - row.mConeAngle) * 0.011111111f) {
                    mIsHoming = false;
                } else {
                    const f32 a = std::fabs(std::acos(c));
                    const f32 m = row.mTurnRate * kDegree;
                    // The turn limit applies per call and is not scaled by dt. Blending by m / a
                    // only approximates it: for type 6 and a target 40 degrees off, t is 10 / 40 =
                    // 0.25 and the heading turns by about 9.7 degrees.
                    if (a > m) {
                        const f32 t = m / a;
                        setDir(normalisedOrSelf(getDir() * (1.0f - t) + to * t));
                    } else {
                        setDir(to);
                    }
                }
            }
        }
    }
    const ZeVector3 old = mPos;
    const ZeVector3 next = old + getDir() * (row.mSpeed * dt);
    // The node covers the whole path of this step, so a shot moving 500 at a time does not jump
    // over what lies between the two points.
    if (node && node->getAtckParam()) {
        node->setPoint(0, old);
        node->setPoint(1, next);
        node->setAtckVec(getDir());
    }
    setPos(next);
    ZeVector3 at;
    if (cGameAreas* areas = uShellEffect::water(); areas && areas->getWaterCrossing(at, old, next)) {
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind4(fx04LookOf(mShellType).mWater, kFx04WaterMaterial, &at, nullptr,
                                       nullptr, 0, 0, 0, kEffectLine);
        if (sVelderSound* sound = sVelderSound::spInstance) {
            // One sound is placed 20 above the surface and the other 20 below it.
            sound->playSeByNameAt(kShellWaterBank, 20, this, at + ZeVector3(0, 20, 0), nullptr, 0);
            sound->playSeByNameAt(kShellWaterBank, 31, this, at - ZeVector3(0, 20, 0), nullptr, 0);
        }
    }
    return true;
}

void uShellEffect04::playImpact(const ZeVector3& pos, bool underWater) {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!sound)
        return;
    // The water sound is played along with the impact sound, not in its place.
    if (underWater)
        sound->playSeByNameAt(kShellWaterBank, 28, this, pos, nullptr, 0);
    if (rSoundRequest* request = groupSound(mShellType))
        sound->playSeAt(request, fx04LookOf(mShellType).mImpactSound, this, pos, nullptr, 0);
}

void uShellEffect04::onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit,
                                    u8 material) {
    (void)unit;
    (void)material;
    stopLoopSound();
    const cGameAreas* areas = uShellEffect::water();
    const bool underWater = areas && areas->isUnderWater(pos);
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind3(fx04LookOf(mShellType).mUnitHit, &pos, &reversed, nullptr, 0, 0, 0,
                                   kEffectLine);
    playImpact(pos, underWater);
}

// A wall hit: the loop sound stops and the look's scene effect shows, with the under-water material
// below the surface.
void uShellEffect04::onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) {
    (void)attr;
    stopLoopSound();
    const cGameAreas* areas = uShellEffect::water();
    const bool underWater = areas && areas->isUnderWater(pos);
    // This matters only to the looks that request kind 4, since the kind 3 request takes no
    // material.
    if (underWater)
        material = kFx04UnderWaterMaterial;
    const GroupLook& look = fx04LookOf(mShellType);
    if (sVelderEffect* effect = sVelderEffect::getInstance()) {
        if (look.mIsSceneKind3)
            effect->requestEffectKind3(look.mSceneHit, &pos, &normal, nullptr, 0, 0, 0, kEffectLine);
        else
            effect->requestEffectKind4(look.mSceneHit, material, &pos, &normal, nullptr, 0, 0, 0,
                                       kEffectLine);
    }
    playImpact(pos, underWater);
}
