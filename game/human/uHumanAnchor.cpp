// The on-foot human's side of the anchor: the anchor shot, being pulled and arriving, hanging on the rope
// and climbing it.
#include "GameShared.h"
#include "uHuman.h"

#include "ZeShapes.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "uWeapon.h"
#include "uWp00.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kShotAnchor = 1u << 6;
constexpr u32 kAnchorAimed = 1u << 16;
constexpr u32 kShotEffect = 0x5000003;
constexpr s32 kWireRun = 14;
constexpr f32 kRopeMin = 50.0f;
constexpr f32 kClimbUpStep = 10.0f;
constexpr f32 kClimbDownStep = 20.0f;
constexpr s32 kRopeFaceStep = 64;
constexpr u32 kHumanHandJoint = 19;
constexpr f32 kRetractTime = 1.5f;  // frames
constexpr f32 kRetractFrame = 12.0f;
constexpr u8 kCategoryRope = 1;  // the change's
constexpr s32 kWireFly = 13;
constexpr f32 kFlySpeed = 60.0f;
constexpr f32 kFlyNear = 300.0f;
constexpr f32 kSin30 = 0.5f;
constexpr f32 kSin60 = 0.8660254f;
constexpr f32 kObjectCeiling = 2.0943952f;  // 120 degrees from up
constexpr u32 kFlyMask = 0x185000;
constexpr f32 kBelowHook = 200.0f;
constexpr s32 kAirMotion = 23;
constexpr s32 kHeavyAirMotion = 228;
constexpr f32 kLeapForward = 4.0f;
constexpr f32 kLeapUpSpeed = 35.0f;
constexpr f32 kRopeLeapSpeed = 8.0f;
constexpr f32 kClimbOntoUpSpeed = 45.0f;
constexpr f32 kPuppetLeapTime = 36.0f;  // frames
constexpr f32 kFireStanceTime = 50.0f;  // frames
constexpr f32 kLeanReach = 200.0f;

}  // namespace

void uHuman::updateAnchorShot() {
    uCharacter* anchor = getAnchorWeapon();
    const bool requested = (mShotReq & kShotAnchor) && anchor;
    if (requested) {
        mStatus = (mStatus & ~kStatusFiring) | kStatusAnchorOut;
        anchor->requestAction(0, (anchor->mStatus & kAnchorAimed) ? 2 : 1);
        anchor->mTargetPos = mShootTargetPos;
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind5(kShotEffect, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        mUpperRno = 0;
    }
    if (!(mStatus & kStatusAnchorOut))
        return;
    // The anchor sets its bits when it runs, after the frame of the request.
    if (!requested && (!anchor || !(anchor->mStatus & (kStatusAnchorOut | kStatusAnchorHooked)))) {
        mStatus &= ~kStatusAnchorOut;
        mUpperRno = 0;
        stopUpperLayers();
        return;
    }
    if (anchor->mStatus & kStatusAnchorHooked)
        return;
    const bool running = mRno1 == ModeMove && mRno2 == 2;
    setFireLayers(running ? 6 : 5, mUpperRno == 0, kPlayOnce);
    mUpperRno = 1;
}

void uHuman::faceRope() {
    if (mControlStatus != ControlEnemy && !isPuppet())
        turnToward(mTargetPos, kRopeFaceStep, 0);
}

bool uHuman::isRopeBusyExempt() const { return isBusyExempt(); }

void uHuman::actFaceAnchor() {
    mSpd = ZeVector3();
    startUse(165, 0, kCategoryRope);
    ZeVector3 hook;
    getAnchorPos(hook);
    if (!isPuppet())
        turnToward(hook, mTurnSpeed, 0);
    endUseAtMotionEnd();
}

void uHuman::actAnchorRecall() {
    mSpd = ZeVector3();
    if (startUse(144, kPlayOnce, kCategoryRope))
        releaseAnchor();
    endUseAtMotionEnd();
}

void uHuman::uprightYaw() { setYawDegrees(f32(getDirAngle()) * (360.0f / 4096.0f)); }

// Arrives at the hook with a jolt of the pad; `outside` poses the human where the anchor holds it.
void uHuman::runArrive(s32 motion, f32 freezeFrame, bool outside) {
    mRate = mSpd = ZeVector3();
    if (mRno3 == 0) {
        startUse(motion, outside ? 0 : kPlayOnce, kCategoryRope);
        if (outside)
            mStatus |= kStatusBusy | kStatusExternalPose;
        uprightYaw();
        stopWireSound();
        requestPadVibIfPlayer(0, 60000, 50000, 16, 0);
    }
    freezeFromFrame(freezeFrame);
}

void uHuman::actAnchorArrive() { runArrive(166, 14.0f, true); }

void uHuman::actAnchorArriveAlt() { runArrive(161, 10.0f, false); }

void uHuman::reelRope() {
    ZeVector3 hook;
    getAnchorPos(hook);
    const sCollision* collision = sCollision::spInstance;
    const ZeVector3 below(hook.x, hook.y - (mAnchorLength + 180.0f), hook.z);
    if (collision && collision->isSegmentHit(ZeLineSegment(below, hook), nullptr, 0, 0x18F400))
        mAnchorLength -= 5.0f;
    mAnchorLength -= 1.0f;
}

f32 uHuman::getHandToHook() const {
    ZeVector3 hook;
    getAnchorPos(hook);
    ZeVector3 hand;
    getJointWorldPos(hand, kHumanHandJoint);
    return length(hook - hand);
}

void uHuman::hangOnRope() {
    mUCharFlag0 |= kFlag0RopeHang;
    mJump.mRno = cJump::PhaseOff;
    mSpd = ZeVector3();
}

// Grabs the rope at its current length and reels it in while the motion plays.
void uHuman::actRopeGrab() {
    hangOnRope();
    if (mRno3 == 0) {
        mAnchorLength = getHandToHook();
        startUse(-1, 0, kCategoryRope);
        startMotion(161, kBlend, 10.0f, mBaseMotSpd, kPlayOnce);
    }
    reelRope();
    endUseAtMotionEnd();
}

void uHuman::actRopeReelIn() {
    hangOnRope();
    startUse(161, kPlayOnce, kCategoryRope);
    reelRope();
    endUseAtMotionEnd();
}

// Lands off the rope and lets go of the anchor.
void uHuman::actRopeLand() {
    if (mRno3 == 0) {
        mUCharFlag0 &= ~(kFlag0RopeHang | kFlag0Airborne);
        releaseAnchor();
        mJump.mRno = cJump::PhaseGround;
        startUse(164, kPlayOnce, kCategoryRope);
        requestJumpEffect(true, false);
    }
    mSpd = ZeVector3();
    endBusyAction();
}

void uHuman::startRopeMotion(s32 motion) {
    if (mRno3 == 0) {
        mRno3 = 1;
        mActionCategory = kCategoryRope;
        if (!isRopeBusyExempt())
            mStatus |= kStatusBusy;
    }
    if (getMotion(0).mMotionNo != u16(motion))
        startMotion(motion, kBlend, 0.0f, mBaseMotSpd, 0);
}

// Hangs still on the rope, facing it.
void uHuman::actRopeHang() {
    const bool fresh = getMotion(0).mMotionNo != 182;
    mRappelClimbStartTimer = 0.0f;
    startRopeMotion(182);
    if (fresh)
        stopUpperLayers();
    stopWireSound();
    faceRope();
    endUseAtMotionEnd();
}

// Climbs the rope toward the hook down to the shortest rope; held at the top, the time there counts up
// for the climb onto the ledge.
void uHuman::actRopeClimbUp() {
    const bool fresh = mRno3 == 0;
    startRopeMotion(162);
    if (fresh)
        playWireSound(kWireRun, true);
    faceRope();
    if (mAnchorLength >= kRopeMin)
        mAnchorLength -= kClimbUpStep * frameStep();
    if (mAnchorLength < kRopeMin) {
        stopWireSound();
        mAnchorLength = kRopeMin;
        mRappelClimbStartTimer += frameStep();
    } else {
        mRappelClimbStartTimer = 0.0f;
    }
}

// Slides down the rope as far as the anchor's range.
void uHuman::actRopeClimbDown() {
    const bool fresh = mRno3 == 0;
    mRappelClimbStartTimer = 0.0f;
    startRopeMotion(163);
    if (fresh)
        playWireSound(kWireRun, true);
    faceRope();
    const auto* anchor = zeCast<uWeapon>(getAnchorWeapon());
    const f32 range = anchor ? anchor->getRange() : kRopeMin;
    mAnchorLength += kClimbDownStep * frameStep();
    if (mAnchorLength >= range) {
        mAnchorLength = range;
        stopWireSound();
    }
}

// Calls the anchor back; busy until `kRetractTime` frames after the motion reaches `kRetractFrame`.
void uHuman::actRopeRetract() {
    if (startUse(169, kPlayOnce, kCategoryRope)) {
        if (uCharacter* anchor = getAnchorWeapon())
            anchor->requestAction(0, 10);
        mFTimer0 = -1.0f;
    }
    if (mFTimer0 < 0.0f && getMotion(0).mFrame >= kRetractFrame)
        mFTimer0 = kRetractTime;
    if (mFTimer0 < 0.0f)
        return;
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f)
        mStatus &= ~kStatusBusy;
}

// Fires the anchor as an aimed shot at the shot target, without stopping the human.
void uHuman::actAnchorFire() {
    mStatus &= ~kStatusBusy;
    if (mRno3 != 0)
        return;
    mRno3 = 1;
    uCharacter* anchor = getAnchorWeapon();
    if (!anchor)
        return;
    anchor->requestAction(0, 2);
    anchor->mStatus = kAnchorAimed;
    anchor->mTargetPos = mShootTargetPos;
    if (sVelderEffect* effect = sVelderEffect::getInstance())
        effect->requestEffectKind5(kShotEffect, nullptr, nullptr, this, 0, 0, 0, 0, -1);
}

// Takes hold of the rope where the hand is and hangs from it once the current motion ends.
void uHuman::actRopeAttach() {
    mJump.mRno = cJump::PhaseOff;
    mUCharFlag0 = (mUCharFlag0 & ~kFlag0Airborne) | kFlag0RopeHang;
    mSpd = ZeVector3();
    if (mRno3 == 0) {
        mRno3 = 1;
        mStatus |= kStatusBusy;
        mAnchorLength = getHandToHook();
    }
    if (getMotion(0).mMotionNo == 182 || !isLayerEnded(0))
        return;
    startMotion(182, kBlend, 0.0f, mBaseMotSpd, 0);
    stopUpperLayers();
    mStatus &= ~kStatusBusy;
}

void uHuman::actFireReadyAnchor() {
    mSpd = ZeVector3();
    if (startUse(-1, 0, kCategoryRope))
        startMotion(230, kBlend, 19.0f, mBaseMotSpd, kPlayOnce);
    updateAnchorShot();
    const uCharacter* anchor = getAnchorWeapon();
    if (!anchor || !(anchor->mStatus & (kStatusAnchorOut | kStatusAnchorHooked)))
        mStatus &= ~kStatusBusy;
}

// Braces against the hook, held where the anchor holds it, from frame 12 of the motion.
void uHuman::actHookBrace() {
    mRate = mSpd = ZeVector3();
    if (mRno3 == 0) {
        startUse(158, 0, kCategoryRope);
        mStatus |= kStatusBusy | kStatusExternalPose;
        stopWireSound();
        requestPadVibIfPlayer(0, 60000, 50000, 16, 0);
    }
    freezeFromFrame(12.0f);
}

// The flight to the hook.

void uHuman::actAnchorFly() {
    ZeVector3 hook;
    getAnchorPos(hook);
    switch (mRno3) {
    case 0:
        mUCharFlag0 &= ~kFlag0Airborne;
        mStatus |= kStatusBusy;
        mJump.mRno = cJump::PhaseStand;
        mSpd = ZeVector3();
        startMotion(155, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        mAnchorFlyKind = kFlyWall;
        mRno3 = 1;
        return;
    case 1: {
        if (!isPuppet())
            turnToward(hook, mTurnSpeed, 0);
        if (!isLayerEnded(0) && !(mUCharFlag0 & kFlag0RopeHang))
            return;
        mUCharFlag0 &= ~kFlag0RopeHang;
        const ZeVector3 d = hook - getPos();
        const f32 reach = length(d);
        mSpd = reach > 0.0f ? d * (kFlySpeed / reach) : ZeVector3();
        mFTimer0 = reach / kFlySpeed + 3.0f;
        mJump.mRno = cJump::PhaseOff;
        startMotion(156, kBlend, 0.0f, mBaseMotSpd * 2.0f, kPlayOnce);
        playWireSound(kWireFly, false);
        mRno3 = 2;
        return;
    }
    case 2:
        if (!isPuppet())
            turnToward(hook, mTurnSpeed, 0);
        if (!isLayerEnded(0))
            return;
        startMotion(157, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        if (const Joint* root = getJoint(0))
            mAnchorPullQuat = root->mQuat;
        playWireSound(kWireRun, false);
        mRno3 = 3;
        return;
    case 3:
        updateAnchorFlight(hook);
        return;
    case 4:
        settleAnchorFlight(hook);
        return;
    default:
        return;
    }
}

// One frame of the flight to the hook: the human flies straight at it at the fly speed, turning toward it
// while it lies ahead. Near the hook a wall or a unit ends the flight by where it struck; farther off,
// running into something head-on, passing the hook or running out of time ends it without a landing.
void uHuman::updateAnchorFlight(const ZeVector3& hook) {
    const ZeVector3 toHook = hook - getPos();
    const f32 reach = length(toHook);
    const ZeVector3 d = reach > 0.0f ? toHook * (1.0f / reach) : ZeVector3();
    const ZeVector3 forward = quatToMatrix(getQuat()).row(2);
    const f32 ahead = d.x * forward.x + d.y * forward.y + d.z * forward.z;
    if (!isPuppet() && ahead >= 0.0f)
        turnToward(hook, mTurnSpeed, 0);
    const bool near = reach < kFlyNear;
    const auto against = [&](const ZeVector3& normal) {
        return normal.x * d.x + normal.y * d.y + normal.z * d.z < -kSin30;
    };
    if (mScrAdj.mHitFlag) {
        const ZeVector3 normal(mScrAdj.mHitPlane.x, mScrAdj.mHitPlane.y, mScrAdj.mHitPlane.z);
        if (near) {
            endAnchorFlight(kFlyWall, hook);
            return;
        }
        if (against(normal)) {
            endAnchorFlight(kFlyNone, hook);
            return;
        }
    } else if (mObjAdj.mAdjNum > 0) {
        const f32 push = length(mObjAdj.mAdjVec);
        const ZeVector3 normal = push > 0.0f ? mObjAdj.mAdjVec * (1.0f / push) : ZeVector3();
        if (near) {
            // Pushed by a unit near the hook: a live object pushing from `kObjectCeiling` or more off
            // straight up, or hooked facing down over open space, ends the flight on the object; anything
            // else on the unit.
            const auto* anchor = zeCast<uWp00>(getAnchorWeapon());
            const auto* target = anchor ? zeCast<uCharacter>(anchor->mpTarget) : nullptr;
            bool onObject = false;
            if (target && target->mGroup == GroupObject && target->getState() == StateAlive) {
                const f32 fromUp = std::acos(std::clamp(normal.y, -1.0f, 1.0f));
                bool hangs = false;
                const sCollision* collision = sCollision::spInstance;
                if (anchor && collision && quatToMatrix(anchor->getQuat()).row(2).y < -kSin60) {
                    const ZeVector3 at = anchor->getPos();
                    hangs = !collision->isSegmentHit(ZeLineSegment(ZeVector3(at.x, at.y - 1.0f, at.z),
                                                                   ZeVector3(at.x, at.y - 170.0f, at.z)),
                                                     nullptr, 0, kFlyMask);
                }
                onObject = fromUp >= kObjectCeiling || hangs;
            }
            endAnchorFlight(onObject ? kFlyObject : kFlyTarget, hook);
            return;
        }
        if (against(normal)) {
            endAnchorFlight(kFlyNone, hook);
            return;
        }
    }
    if (ahead < 0.0f || mFTimer0 <= 0.0f) {
        endAnchorFlight(kFlyNone, hook);
        return;
    }
    mFTimer0 -= frameStep();
    mSpd = d * kFlySpeed;
}

bool uHuman::placeOnSegment(const ZeVector3& target, ZeVector3& hit) const {
    const sCollision* collision = sCollision::spInstance;
    return collision &&
           collision->checkSegment(ZeLineSegment(getPos(), target), &hit, nullptr, nullptr, 0, kFlyMask) != 0;
}

// Ends the flight by what it met: against a wall or a unit it stands just off the hook and settles; under
// a ceiling or an object it hangs below the hook. Where the stage is in the way it drops instead.
void uHuman::endAnchorFlight(u8 kind, const ZeVector3& hook) {
    mAnchorFlyKind = kind;
    const f32 speed = length(mSpd);
    const ZeVector3 v = speed > 0.0f ? mSpd * (1.0f / speed) : ZeVector3();
    ZeVector3 hit;
    switch (kind) {
    case kFlyWall: {
        const f32 r = mScrAdj.mRadius;
        const ZeVector3 target = hook - v * r;
        if (!placeOnSegment(target, hit)) {
            setPos(target);
        } else if (length(hit - hook) < 2.0f * r) {
            setPos(hit - v * r);
        } else {
            mAnchorFlyKind = kFlyNone;
            finishAnchorFlight();
            return;
        }
        mSpd = ZeVector3();
        mRno3 = 4;
        return;
    }
    case kFlyTarget: {
        const cObjAdjTree::Node* node = mObjAdj.getNode(0);
        const f32 r = 1.05f * (node ? node->mRadius : mScrAdj.mRadius);
        const ZeVector3 target = hook - v * r;
        if (!placeOnSegment(target, hit)) {
            setPos(target);
            mSpd = ZeVector3();
            finishAnchorFlight();
        } else if (length(hit - hook) < r) {
            setPos(hit);
            mSpd = ZeVector3();
            mRno3 = 4;
        } else {
            mAnchorFlyKind = kFlyNone;
            finishAnchorFlight();
        }
        return;
    }
    case kFlyCeiling:
    case kFlyObject:
        placeBelowHook(hook);
        finishAnchorFlight();
        return;
    default:
        finishAnchorFlight();
        return;
    }
}

// Hangs the human below the hook, unless something blocks the way there.
void uHuman::placeBelowHook(const ZeVector3& hook) {
    const ZeVector3 below(hook.x, hook.y - kBelowHook, hook.z);
    sHavok* havok = sHavok::spInstance;
    if (havok && havok->isRayBlocked(getPos(), below)) {
        mAnchorFlyKind = kFlyNone;
        return;
    }
    setPos(below);
    mSpd = ZeVector3();
}

// The step after a wall or unit stop: on a ceiling hook with something above and room under the hook the
// human hangs below it; either way the flight then ends.
void uHuman::settleAnchorFlight(const ZeVector3& hook) {
    const auto* anchor = zeCast<uWp00>(getAnchorWeapon());
    const sCollision* collision = sCollision::spInstance;
    if (anchor && collision && anchor->mStickType == uWp00::StickCeiling && mScrAdj.mHitPlane.y < 0.0f) {
        const ZeVector3 at = getPos();
        if (collision->isSegmentHit(ZeLineSegment(at, ZeVector3(at.x, at.y + 250.0f, at.z)), nullptr, 0,
                                    kFlyMask)) {
            const bool blocked =
                collision->isSegmentHit(ZeLineSegment(ZeVector3(hook.x, hook.y - 1.0f, hook.z),
                                                      ZeVector3(hook.x, hook.y - 190.0f, hook.z)),
                                        nullptr, 0, kFlyMask);
            mAnchorFlyKind = blocked ? kFlyNone : kFlyCeiling;
            if (!blocked)
                placeBelowHook(hook);
        }
    }
    finishAnchorFlight();
}

void uHuman::finishAnchorFlight() {
    uprightYaw();
    startMotion(166, kBlend, 0.0f, mBaseMotSpd, 0);
    mStatus &= ~kStatusBusy;
    mRno3 = 5;
}

// Moving on the hooked rope, shooting from it and leaving it.

void uHuman::runAnchorStrafe(const u16 (&motions)[4]) {
    mSpd = ZeVector3();
    ZeVector3 hook;
    getAnchorPos(hook);
    if (!isPuppet())
        turnToward(hook, mTurnSpeed, 0);
    const bool first = startUse(-1, 0, kCategoryRope);
    const f32 across[2] = {mMoveVec.x, mMoveVec.z};
    for (u32 layer = 0; layer < 2; ++layer) {
        const f32 amount = across[layer];
        if (amount != 0.0f) {
            const u16 motion = motions[layer * 2 + (amount > 0.0f ? 1 : 0)];
            playLayer(layer, motion, first ? kBlend : 0.0f, first ? 0.0f : getMotion(layer).mFrame, 0, false);
        }
        getMotion(layer).mBlend = std::fabs(amount);
    }
    endUseAtMotionEnd();
}

void uHuman::actAnchorStrafe() {
    static constexpr u16 kMotions[4] = {150, 149, 147, 148};
    runAnchorStrafe(kMotions);
}

void uHuman::actAnchorStrafeFast() {
    static constexpr u16 kMotions[4] = {154, 153, 151, 152};
    runAnchorStrafe(kMotions);
}

// Faces the target, then throws the anchor at the shot target with the shot effect; free once the anchor
// is no longer out or hooked.
void uHuman::actAnchorShoot() {
    mSpd = ZeVector3();
    if (startUse(160, kPlayOnce, kCategoryRope))
        return;
    uCharacter* anchor = getAnchorWeapon();
    if (mRno3 >= 2 && (!anchor || !(anchor->mStatus & (kStatusAnchorOut | kStatusAnchorHooked))))
        mStatus &= ~kStatusBusy;
    switch (mRno3) {
    case 1:
        if (!faceTarget(mTargetPos) || !isLayerEnded(0))
            return;
        startMotion(146, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        if (anchor) {
            anchor->requestAction(0, uWp00::ActionThrow);
            anchor->mTargetPos = mShootTargetPos;
        }
        if (sVelderEffect* effect = sVelderEffect::getInstance())
            effect->requestEffectKind5(kShotEffect, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        mRno3 = 2;
        return;
    case 2:
        if (!isLayerEnded(0))
            return;
        startMotion(165, kBlend, 0.0f, mBaseMotSpd, 0);
        mRno3 = 3;
        return;
    default:
        return;
    }
}

// Lands from the hooked rope toward the way it moves: the forward landing and the sideways or turning one
// blended by the angle; the forward one frees the human at frame 18 and holds the pose.
void uHuman::actAnchorLand() {
    mStatus &= ~kStatusExternalPose;
    mRate = mSpd = ZeVector3();
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mActionCategory = kCategoryRope;
        const f32 f = getAngleYDiff(getAngleToPos(getPos() + mMoveVec));
        const f32 turn = std::fabs(f);
        constexpr f32 kHalfPi = 1.5707964f;
        constexpr u32 kLandFlags = kPlayOnce | 8;
        f32 weight = 0.0f;
        if (turn < kHalfPi) {
            startMotion(166, kBlend, 15.0f, mBaseMotSpd, kLandFlags);
            weight = 1.0f - turn / kHalfPi;
            mRno3 = 2;
        } else {
            startMotion(f < 0.0f ? 179 : 188, kBlend, 0.0f, mBaseMotSpd, kLandFlags);
            weight = (turn - kHalfPi) / kHalfPi;
            mRno3 = 1;
        }
        startMotionOnLayer(1, f < 0.0f ? 180 : 181, kBlend, 0.0f, mBaseMotSpd, kLandFlags);
        getMotion(0).mBlend = weight;
        getMotion(1).mBlend = 1.0f - weight;
        stopWireSound();
        releaseAnchor();
        return;
    }
    if (mRno3 == 1) {
        endUseAtMotionEnd();
        return;
    }
    if (getMotion(0).mFrame < 18.0f)
        return;
    getMotion(0).mAttr |= Motion::AttrHold;
    getMotion(1).mAttr |= Motion::AttrHold;
    mStatus &= ~kStatusBusy;
}

// Lets go of the rope into the air at `upSpeed`; a heavy weapon's holder uses the heavy air motion.
void uHuman::leaveRope(f32 upSpeed, s32 motion, f32 heavyStart) {
    mStatus = (mStatus | kStatusBusy) & ~kStatusExternalPose;
    mActionCategory = kCategoryRope;
    mJump.mRno = cJump::PhaseRise;
    mJump.mSpd = upSpeed;
    mUCharFlag0 |= kFlag0Airborne;
    const bool heavy = hasHeavyWeapon();
    startMotion(heavy ? kHeavyAirMotion : motion, kBlend, heavy ? heavyStart : 0.0f, mBaseMotSpd, kPlayOnce);
    stopWireSound();
    releaseAnchor();
    mRno3 = 1;
}

// The fall from the rope until a soft or hard landing by the fall speed; true once free.
bool uHuman::updateRopeLanding() {
    static constexpr PadVibration kSoftVib = {40000, 30000, 8};
    static constexpr PadVibration kHardVib = {60000, 50000, 16};
    if (mRno3 == 1) {
        if (mJump.mRno != cJump::PhaseGround)
            return false;
        mUCharFlag0 &= ~kFlag0Airborne;
        mSpd = ZeVector3();
        landWith(24, kSoftVib, 168, kHardVib, false);
        mRno3 = 2;
        return false;
    }
    return endBusyAction();
}

// Leaps off the hooked rope forward and up, then falls and lands; a puppet keeps its own leap timer.
void uHuman::actAnchorLeap() {
    if (mRno3 == 0) {
        mRate = mSpd = ZeVector3();
        ZeVector3 facing = quatToMatrix(getQuat()).row(2);
        facing.y = 0.0f;
        const f32 reach = length(facing);
        if (reach > 0.0f)
            mSpd = facing * (kLeapForward / reach);
        leaveRope(kLeapUpSpeed, kAirMotion, 0.0f);
        if (isPuppet())
            mFTimer0 = kPuppetLeapTime;
        return;
    }
    if (isPuppet() && mRno3 == 1 && mFTimer0 > 0.0f)
        mFTimer0 = std::max(mFTimer0 - frameStep(), 0.0f);
    updateRopeLanding();
}

// Drops off the rope with half its swing speed; until it lands its vertical speed is halved each frame.
void uHuman::actAnchorDrop() {
    if (mRno3 == 0) {
        mSpd.x *= 0.5f;
        mSpd.z *= 0.5f;
        leaveRope(0.0f, 160, 20.0f);
        return;
    }
    if (mRno3 == 1)
        mSpd.y *= 0.5f;
    updateRopeLanding();
}

// Leaps off the swinging rope along the way it swings, at a set speed.
void uHuman::actRopeLeap() {
    if (mRno3 == 0) {
        mRate = ZeVector3();
        const f32 across = std::sqrt(mSpd.x * mSpd.x + mSpd.z * mSpd.z);
        mSpd = across > 0.0f ? ZeVector3(mSpd.x, 0.0f, mSpd.z) * (kRopeLeapSpeed / across) : ZeVector3();
        leaveRope(kLeapUpSpeed, kAirMotion, 0.0f);
        requestPadVibIfPlayer(0, 50000, 35000, 8, 0);
        return;
    }
    updateRopeLanding();
}

// Climbs off the rope onto the ledge: faces the hook's wall, lets go of the rope, leaps over onto the
// ledge and lands.
void uHuman::actRopeClimbOnto() {
    switch (mRno3) {
    case 0:
        mRate = mSpd = ZeVector3();
        mRappelClimbStartTimer = 0.0f;
        startUse(197, kHold, kCategoryRope);
        return;
    case 1: {
        ZeVector3 hook;
        getAnchorPos(hook);
        if (const uCharacter* anchor = getAnchorWeapon()) {
            ZeVector3 back = quatToMatrix(anchor->getQuat()).row(2);
            back.y = 0.0f;
            const f32 reach = length(back);
            if (reach > 0.0f)
                hook = hook - back * (1.0f / reach);
        }
        if (!faceTarget(hook))
            return;
        mUCharFlag0 &= ~kFlag0RopeHang;
        mRate = mSpd = ZeVector3();
        startMotion(166, kBlend, 5.0f, mBaseMotSpd, kPlayOnce);
        mRno3 = 2;
        return;
    }
    case 2: {
        if (!isLayerEnded(0))
            return;
        ZeVector3 facing = quatToMatrix(getQuat()).row(2);
        facing.y = 0.0f;
        const f32 reach = length(facing);
        mSpd = reach > 0.0f ? facing * (kRopeLeapSpeed / reach) : ZeVector3();
        leaveRope(kClimbOntoUpSpeed, kAirMotion, 0.0f);
        mRno3 = 3;
        return;
    }
    case 3:
        if (mJump.mRno != cJump::PhaseGround)
            return;
        mUCharFlag0 &= ~kFlag0Airborne;
        mSpd = ZeVector3();
        startMotion(24, kBlend, 0.0f, mBaseMotSpd, kPlayOnce);
        requestJumpEffect(true, false);
        mRno3 = 4;
        return;
    default:
        endBusyAction();
        return;
    }
}

// The mode-1 actions on the hook.

void uHuman::actAnchorFireStance() {
    mRate = mSpd = ZeVector3();
    const uWeapon* weapon = zeCast<uWeapon>(mpWp[0]);
    if (!weapon)
        return;
    if (mRno3 == 0) {
        mRno3 = 1;
        mActionCategory = kCategoryRope;
        mStatus |= kStatusBusy | kStatusFiring | kStatusExternalPose;
        const bool recoil = weapon->mReaction != 0;
        const u16 motion = weapon->isParamFlag2() ? (recoil ? 187 : 186) : (recoil ? 185 : 184);
        const u32 flags = recoil ? kPlayOnce | 8 : 8;
        startMotion(motion, kBlend, 0.0f, mBaseMotSpd, flags);
        startMotionOnLayer(4, motion, kBlend, 0.0f, mBaseMotSpd, flags);
        stopWireSound();
        mFTimer0 = kFireStanceTime;
        return;
    }
    if (finishUpperFire())
        mStatus &= ~kStatusBusy;
}

// Jumps off the hook (and, for the throw, lobs a grenade back at the hook first), then falls and lands as
// from the rope.
void uHuman::runHookJump(bool throwing) {
    if (mRno3 == 0) {
        mStatus = (mStatus | kStatusBusy) & ~kStatusExternalPose;
        mActionCategory = kCategoryRope;
        mRate = ZeVector3();
        ZeVector3 hook;
        getAnchorPos(hook);
        startMotion(158, kBlend, 12.0f, mBaseMotSpd, kPlayOnce);
        stopWireSound();
        releaseAnchor();
        auto* grenade = zeCast<uWeapon>(mpWp[1]);
        if (throwing && !isPuppet() && isAlive(grenade)) {
            grenade->requestShot(1);
            mShootTargetPos = hook;
            grenade->mTargetPos = hook;
            grenade->setShellType(2);
            if (mShotCnt[1] > 0)
                --mShotCnt[1];
        }
        mRno3 = 5;
        return;
    }
    if (mRno3 == 5) {
        if (!isLayerEnded(0))
            return;
        leaveRope(0.0f, kAirMotion, 0.0f);
        return;
    }
    if (mRno3 == 1)
        updateUpperWeapon();
    updateRopeLanding();
}

void uHuman::actHookJump() { runHookJump(false); }

void uHuman::actHookThrow() { runHookJump(true); }

void uHuman::beforeJointUpdate() {
    uFighter::beforeJointUpdate();
    leanTowardAnchor();
}

// Before the joints update, in the hanging motion: the root joint leans toward the hook while the rope is
// longer than `kLeanReach`, and keeps its last lean otherwise.
void uHuman::leanTowardAnchor() {
    if (getMotion(0).mMotionNo != 157)
        return;
    const u8* map = getJointMap();
    const u8 entry = map ? map[0] : kNoJoint;
    Joint* joint = entry < getJointNum() ? &getJoints()[entry] : nullptr;
    if (!joint)
        return;
    if (mAnchorLength > kLeanReach) {
        ZeVector3 hook;
        getAnchorPos(hook);
        const ZeVector3 toHook = hook - joint->mWorldMat.translation();
        const f32 reach = length(toHook);
        if (reach > 0.0f) {
            const f32 half = 0.5f * std::acos(std::clamp(toHook.y / reach, -1.0f, 1.0f));
            mAnchorPullQuat = ZeQuaternion(std::sin(half), 0.0f, 0.0f, std::cos(half));
        }
    }
    joint->mQuat = mAnchorPullQuat;
}
