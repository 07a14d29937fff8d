// The four-legged lava creature's actions: the waits, walks, leaps, turns and drops of mode 0, the
// attacks of mode 1 and the leaps' wall probe.
#include "GameShared.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "sCollision.h"
#include "sHavok.h"
#include "sVelderEffect.h"
#include "uGh11.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr u32 kFlag0Leap = 1u << 28;
constexpr u32 kGh11MomentDown = 0x200;
constexpr u32 kMomentDownHeld = 0x880;
constexpr u32 kGh11WaterMaterial = 9, kDeepMaterial = 33;
constexpr u32 kLedgeMask = 0x63000;
constexpr f32 kCos45 = 0.70710678f;
constexpr f32 kAimScale = 1.4323945f;  // one over 40 degrees
constexpr f32 kGh11AimBack = 770.0f;
constexpr f32 kStreamRestart = 102.0f;
constexpr f32 kSlamStuck = 25.0f;
constexpr u32 kDripWindow = 1u << 12;

ZeVector3 gh11FacingOf(const uCharacter& unit) {
    const ZeVector3 f = quatToMatrix(unit.getQuat()).row(2);
    ZeVector3 flat(f.x, 0.0f, f.z);
    const f32 l = length(flat);
    return l > 0.0f ? flat * (1.0f / l) : ZeVector3(0.0f, 0.0f, 1.0f);
}

void effect4(u32 id, s32 material, const ZeVector3& at, const ZeVector3* dir = nullptr) {
    if (sVelderEffect* fx = effects())
        fx->requestEffectKind4(id, material, &at, dir, nullptr, 0, 0, 0, 0);
}

}  // namespace

// Mode 0: waits, walks and turns, the leaps (2, 3, 7-9), the fall and the ledge drop (6, 13), the lunges
// (16, 17), lying down (18), the creep (32) and the route walk (112-123).
void uGh11::modeAction() {
    const u8 action = mRno2;
    switch (action) {
    case 0:
        actWait();
        break;
    case 1:
        actWalkTurn();
        break;
    case 2:
        actShortLeap();
        break;
    case 3:
        actLongLeap();
        break;
    case 4:
    case 5:
        actTurnInPlace();
        break;
    case 6:
        actFallDown();
        break;
    case 7:
    case 8:
    case 9:
        actBackLeap();
        break;
    case 13:
        actLedgeDrop();
        break;
    case 16:
    case 17:
        actLunge(action == 17, true);
        break;
    case 18:
        actDown();
        break;
    case 32:
        actCreep();
        break;
    default:
        if (action >= 112 && action <= 123)
            actRouteWalk();
        else
            dispatchAction();
        break;
    }
}

// Mode 1: the drop stance (10), the hop (11), the streams (12, 35), the pounce (14), the leap and dive
// (15), the lunges (33, 34), the lava drips (36-38) and the body slam (39).
void uGh11::modeHandler1() {
    const u8 action = mRno2;
    switch (action) {
    case 10:
        actDropStance();
        break;
    case 11:
        actHop();
        break;
    case 12:
    case 35:
        actStream(action == 35);
        break;
    case 14:
        actPounce();
        break;
    case 15:
        actLeapDive();
        break;
    case 33:
    case 34:
        actLunge(action == 34, false);
        break;
    case 36:
    case 37:
    case 38:
        actLavaDrip(u16(54 + (action - 36)));
        break;
    case 39:
        actBodySlam();
        break;
    default:
        return;
    }
    turnTowardRaw(mTargetPos, mTurnSpeed, 0);
}

// Mode 0.

void uGh11::actWait() {
    if (mJump.mRno == cJump::PhaseOff) {
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
    }
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        play(0, 10.0f, 0);
        mStatus |= kStatusBusy;
        mScrOfsZTarget = kZBack;
        stand();
        mRno3 = 1;
    } else {
        endBusyWithMotion();
    }
}

void uGh11::actWalkTurn() {
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        play(16, 5.0f, 0);
        mScrOfsZTarget = kZForward;
        stand();
        mRno3 = 1;
    }
    turnBy(8);
}

// A leap, short or long: the crouch, the take-off at 60 or 120, the falling motion once it drops, ahead at
// 20 or 30 a frame (the long one probing for walls), and the landing's dust.
void uGh11::leap(bool isLong) {
    switch (mRno3) {
    case 0:
        crouchForLeap(-5.0f);
        break;
    case 1:
        springFromCrouch(0, isLong ? 120.0f : 60.0f);
        break;
    case 2:
    case 3:
        if (mRno3 == 2 && mJump.mSpd < 0.0f) {
            play(30, 5.0f, isLong ? 4 : 0);
            mRno3 = 3;
        }
        turnBy(8);
        if (mJump.mRno != cJump::PhaseGround) {
            forward(isLong ? 30.0f : 20.0f);
            if (isLong && mRno3 == 3)
                wallProbe(false);
            break;
        }
        mSpd = ZeVector3();
        play(31, 5.0f, 4, isLong ? 1.0f : 2.0f);
        groundEffect(0x4000085, groundBody());
        mRno3 = 4;
        break;
    default:
        endBusyWithMotion();
        break;
    }
}

void uGh11::actTurnInPlace() {
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        play(16, 5.0f, 1);
        mScrOfsZTarget = kZBack;
        stand();
        mRno3 = 1;
    }
    if (mpTarget)
        turnBy(40);
    else
        rotateY(mRno2 == 4 ? 40 : -40);
}

// The fall (mode 0 action 6): off the slope adjuster and out of the jump, with the dust of the ground ahead.
void uGh11::actFallDown() {
    mSlopeAdj.mSleep = true;
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        play(4, 5.0f, 4);
        mStatus |= kStatusBusy;
        mScrOfsZTarget = kZNeutral;
        mJump.mGravity = mJump.mSpd = -1.96f;
        mJump.mRno = cJump::PhaseOff;
        groundEffect(0x4000086, testLine(getPos(), ZeVector3(), gh11FacingOf(*this) * kProbeReach));
        mRno3 = 1;
    } else {
        endBusyWithMotion();
    }
}

// The back leaps (7-9): the jump at 10, 40 or 0 with its ground puff, turning in the air toward the target
// offset by a half turn; at the motion's end the half turn, then ahead at 100 until it lands, and it rises.
void uGh11::actBackLeap() {
    switch (mRno3) {
    case 0: {
        static constexpr u16 kMotions[3] = {5, 6, 7};
        static constexpr f32 kSpeeds[3] = {10.0f, 40.0f, 0.0f};
        const u32 k = u32(mRno2 - 7) % 3;
        mSpd = ZeVector3();
        mUCharFlag0 &= ~kFlag0Leap;
        mScrOfsZTarget = kZNeutral;
        mJump.mRno = cJump::PhaseStand;
        mJump.mGravity = mJump.mSpd = -2.0f;
        play(kMotions[k], 5.0f, 4);
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = kSpeeds[k];
        mUCharFlag0 |= kFlag0Leap;
        mStatus |= kStatusBusy;
        groundEffect(0x4000087, testLine(getPos(), ZeVector3(), gh11FacingOf(*this) * kProbeReach));
        mRno3 = 1;
        break;
    }
    case 1:
        mSlopeAdj.mSleep = true;
        turnTowardTargetScaled(16, 2048);
        if (isMotionEnded()) {
            play(17, 5.0f, 0);
            halfTurn();
            mRno3 = 2;
        }
        break;
    case 2:
    case 3:
        if (mJump.mRno != cJump::PhaseGround) {
            turnBy(8);
            forward(100.0f);
            mRno3 = 3;
            break;
        }
        landWith(64);
        mRno3 = 4;
        break;
    default:
        riseAfterLanding(4);
        break;
    }
}

// Lying down (18): for a blow from quarters 1 and 3 it turns half about first; the down motion holds
// until the down timer runs out (at once for a player's creature), then plays on, slower for a player's.
void uGh11::actDown() {
    mMomentFlag |= kGh11MomentDown;
    const f32 speed = isPlayer() ? 0.8f : 1.0f;
    switch (mRno3) {
    case 0: {
        mSpd = ZeVector3();
        mScrOfsZTarget = kZNeutral;
        const u32 q = ((u32(mBlowAngle) + 0x200) >> 10) & 3;
        if (mBlowAngle != kNoBlowAngle && (q == 1 || q == 3)) {
            halfTurn();
            mBlowAngle = kNoBlowAngle;
        }
        mRno3 = 1;
        [[fallthrough]];
    }
    case 1:
        mStatus |= kStatusBusy;
        play(33, 5.0f, uModel::Motion::AttrHold, speed);
        if (isPlayer())
            setDownTimer(0.0f);
        mRno3 = 2;
        break;
    case 2:
        if (mDownTimer > 0.0f) {
            tickDownTimer();
            break;
        }
        play(33, 5.0f, 4, speed);
        mRno3 = 3;
        break;
    default:
        endBusyWithMotion();
        break;
    }
    if (mDownTimer <= 0.0f)
        mMomentFlag |= kMomentDownHeld;
}

// The creep (mode 0 action 32): moving by `mMoveVec` at 7 a frame in the body's frame, turning toward the
// target.
void uGh11::actCreep() {
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        play(16, 5.0f, 1);
        mScrOfsZTarget = kZNeutral;
        stand();
        mRno3 = 1;
        return;
    }
    mSpd = transformVector(mMoveVec * 7.0f, quatToMatrix(getQuat()));
    turnTowardTargetScaled(32, 0);
}

// The route walk (112-123): the route's moves, then back toward `mGoalPos` until inside the territory,
// where it stops.
void uGh11::actRouteWalk() {
    static constexpr u8 kTerritoryStep = 100, kDone = 3;
    if (mRno3 == kTerritoryStep) {
        if (!isInTerritory()) {
            moveToward(mGoalPos, false, false);
            return;
        }
        playMotion(getStopMotion(), 0, false);
        mSpd = ZeVector3();
        mRno3 = kDone;
        return;
    }
    if (mRno3 == kDone)
        return;
    actRouteMove();
    if (mRno3 == kDone) {
        mRno3 = kTerritoryStep;
        moveToward(mGoalPos, false, true);
    }
}

// The drop off a ledge (13): the fall motion from frame 42, set 100 short of the ledge found ahead; on one
// stage two spots far down are fixed and the detection range widened.
void uGh11::actLedgeDrop() {
    mMomentFlag |= kMomentDownHeld;
    mSlopeAdj.mSleep = true;
    mScrAdj.mSleep = true;
    if (mRno3 != 0) {
        endBusyWithMotion();
        return;
    }
    mSpd = ZeVector3();
    startMotion(4, 0.0f, 42.0f, mBaseMotSpd, 4);
    mStatus |= kStatusBusy;
    mScrOfsZTarget = kZNeutral;
    stand();
    mJump.mRno = cJump::PhaseOff;
    ZeVector3 v = getPos();
    if (cMissionStage::getStageNo() == kStageTerritoryA && v.z < -74000.0f) {
        v = v.x < -13000.0f ? ZeVector3(-14215.0f, -5169.0f, -75699.0f)
                            : ZeVector3(-12439.0f, -6792.0f, -75326.0f);
        setDetectionRange(7000);
    }
    const ZeVector3 f = gh11FacingOf(*this);
    const sCollision* collision = sCollision::spInstance;
    if (collision && collision->checkSegment(ZeLineSegment(v - f * 200.0f, v + f * 500.0f), &mProbeHitPos,
                                             nullptr, nullptr, 1, kLedgeMask))
        setPos(mProbeHitPos - f * 100.0f);
    mRno3 = 1;
}

// A lunge forward or back: the wind-up, a leap of 140 along the facing, the recovery; in mode 0 it turns
// during the wind-up.
void uGh11::actLunge(bool isBack, bool turn) {
    static constexpr u16 kForward[3] = {9, 10, 11}, kBack[3] = {12, 13, 14};
    const u16* motions = isBack ? kBack : kForward;
    switch (mRno3) {
    case 0:
        mSpd = ZeVector3();
        play(motions[0], 5.0f, 4);
        mStatus |= kStatusBusy;
        mScrOfsZTarget = kZBack;
        mRno3 = 1;
        break;
    case 1:
        if (turn)
            turnBy(16);
        if (isMotionEnded()) {
            forward(isBack ? -140.0f : 140.0f);
            play(motions[1], 5.0f, 0);
            mScrOfsZTarget = isBack ? kZBack : kZForward;
            mRno3 = 2;
        }
        break;
    case 2:
        if (isMotionEnded()) {
            mSpd = ZeVector3();
            play(motions[2], 5.0f, 0);
            mScrOfsZTarget = isBack ? kZBack : kZNeutral;
            mRno3 = 3;
        }
        break;
    default:
        endBusyWithMotion();
        break;
    }
}

// The airborne probe.

void uGh11::wallProbe(bool isPounce) {
    mProbeTimer -= frameStep();
    if (mProbeTimer > 0.0f)
        return;
    mProbeTimer += 3.0f;
    const ZeVector3 f = gh11FacingOf(*this);
    const ZeVector3 a = getPos() + f * kProbeReach;
    sHavok* havok = sHavok::spInstance;
    const bool isFree = !havok || !havok->isRayBlocked(a, a - ZeVector3(0.0f, 1000.0f, 0.0f));
    if (!isFree && !(isPounce && mFTimer0 <= 0.0f))
        return;
    const sCollision* collision = sCollision::spInstance;
    if (!collision ||
        !collision->checkSegment(ZeLineSegment(a, getPos()), &mProbeHitPos, nullptr, nullptr, 1, kGroundMask))
        return;
    ZeVector3 u = mProbeHitPos - getPos();
    const f32 l = length(u);
    if (l > 0.0f)
        u = u * (1.0f / l);
    // The hit lies ahead within 45 degrees of the flight.
    if (dot(f, u) > kCos45 || (isPounce && mFTimer1 <= 0.0f))
        mIsWallHit = 1;
    if (!mIsWallHit)
        return;
    if (isPounce && cMissionStage::getStageNo() == kStagePounce && mKind >= 16)
        return;
    mStatus &= ~kStatusBusy;
}

// Mode 1.

void uGh11::actDropStance() {
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        play(48, 5.0f, 4);
        mStatus |= kStatusBusy;
        mScrOfsZTarget = kZForward;
        stand();
        mJump.mRno = cJump::PhaseOff;
        mRno3 = 1;
    } else {
        endBusyWithMotion();
    }
    turnBy(16);
}

// The drop from the stance (mode 1 action 11): it falls at gravity -5 until it lands.
void uGh11::actHop() {
    if (mRno3 == 0) {
        mSpd = ZeVector3();
        play(49, 5.0f, 0);
        mStatus |= kStatusBusy;
        mScrOfsZTarget = kZForward;
        mJump.mGravity = -5.0f;
        mJump.mRno = cJump::PhaseRise;
        mJump.mSpd = -10.0f;
        mUCharFlag0 |= kFlag0Leap;
        mRno3 = 1;
    } else if (mRno3 == 1) {
        if (mJump.mRno == cJump::PhaseGround) {
            landWith(31);
            mRno3 = 2;
        }
    } else {
        endBusyWithMotion();
    }
}

void uGh11::updateAimBlend(const ZeVector3& target) {
    const ZeVector3 origin = getPos() - gh11FacingOf(*this) * kGh11AimBack;
    const f32 dy = target.y - getPos().y;
    if (!(dy > 0.0f)) {
        mAimBlend = 0.0f;
        return;
    }
    f32 dxz = std::sqrt((target.x - origin.x) * (target.x - origin.x) +
                        (target.z - origin.z) * (target.z - origin.z));
    if (dxz == 0.0f)
        dxz = 0.001f;
    mAimBlend = std::clamp((std::atan(dy / dxz) + getAngle().x) * kAimScale, 0.0f, 1.0f);
}

// The stream from the mouth (12, or 35 for the lava stream at the shot point): the aim layer blended by
// the target's height, its effect, turning until frame 50.
void uGh11::actStream(bool isLava) {
    const u16 body = isLava ? 57 : 51, aim = isLava ? 58 : 52;
    if (mRno3 == 0) {
        ZeVector3 target = mTargetPos;
        if (isLava) {
            target = mShootTargetPos;
            setShootAimPoint(mShootTargetPos);
            mShotReq2 |= kLavaShotBit;
        }
        updateAimBlend(target);
        playLayer(0, body, 5.0f, 4, 1.0f);
        playLayer(1, aim, 5.0f, 4, mAimBlend);
        if (sVelderEffect* fx = effects())
            fx->requestEffectKind5(0x500011F, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        mStatus |= kStatusBusy;
        mScrOfsZTarget = kZBack;
        mSpd = ZeVector3();
        mRno3 = 1;
    } else if (mRno3 == 1) {
        turnBy(16);
        if (getMotion(0).mFrame >= 50.0f)
            mRno3 = 2;
    } else {
        endBusyWithMotion();
    }
    streamContact(isLava);
}

// Each frame the stream meets the stage: the motion held at frame 102 and the splash of what it hits
// (lava, water or ground); the lava stream also splashes where it crosses the water.
void uGh11::streamContact(bool isLava) {
    cHitTree::Node* node = mHit.getNode(kStreamNode);
    if (!node || !node->mEntry || !node->mResult)
        return;
    const cAtckParam* record = node->mType == cHitTree::Node::TypeDamage ? nullptr : node->getAtckParam();
    if (!record || !record->mScrHitFlag || !(record->mScrAttr & 0xF))
        return;
    const u16 body = isLava ? 57 : 51, aim = isLava ? 58 : 52;
    playLayer(0, body, 5.0f, 4, 1.0f, kStreamRestart);
    playLayer(1, aim, 5.0f, 4, mAimBlend, kStreamRestart);
    const ZeVector3 at = record->mScrHitPos;
    const ZeVector3 normal = record->mScrNormal;
    const cGameAreas* area = cGameAreas::getInstance();
    if (!isLava) {
        effect4(0x4000089, record->mScrMaterial, at, &normal);
        return;
    }
    if (record->mScrMaterial == s32(kLavaMaterial))
        effect4(0xB000020, record->mScrMaterial, at, &normal);
    else if (area && area->isUnderWater(at))
        effect4(0x4000190, kGh11WaterMaterial, at, &normal);
    else
        effect4(0x4000089, record->mScrMaterial, at, &normal);
    ZeVector3 cross;
    if (area && getJoint(kMouthJoint)) {
        ZeVector3 mouth;
        getJointWorldPos(mouth, kMouthJoint);
        if (area->getWaterCrossing(cross, mouth, at))
            effect4(0x4000183, kGh11WaterMaterial, cross, &kUp);
    }
}

// The lava drips (mode 1 actions 36-38): a drip each frame of the motion's drip window.
void uGh11::actLavaDrip(u16 motion) {
    if (mRno3 == 0) {
        play(motion, 12.0f, 4);
        enterBusy(1);
        return;
    }
    if (getMotPrevSeq(1) & kDripWindow)
        dripStep();
    endBusyWithMotion();
}

// One lava drip under the mouth along the body's up axis: a splash where it crosses water, and where it
// lands the lava's effect and sound, the ground's, or deep under water its own.
void uGh11::dripStep() {
    if (!getJoint(kMouthJoint))
        return;
    ZeVector3 j;
    getJointWorldPos(j, kMouthJoint);
    ZeVector3 up = quatToMatrix(getQuat()).row(1);
    const f32 l = length(up);
    up = l > 0.0f ? up * (1.0f / l) : kUp;
    const ZeVector3 q = j - up * dot(j - getPos(), up);
    const ZeVector3 top = q + ZeVector3(0.0f, 200.0f, 0.0f), bottom = q - ZeVector3(0.0f, 200.0f, 0.0f);
    const cGameAreas* area = cGameAreas::getInstance();
    ZeVector3 cross;
    if (area && area->getWaterCrossing(cross, top, bottom))
        effect4(0x4000183, kGh11WaterMaterial, cross, &kUp);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 hit;
    if (!collision ||
        !collision->checkSegment(ZeLineSegment(top, bottom), &hit, nullptr, nullptr, 1, kGroundMask))
        return;
    ZeVector3 rayHit = hit;
    const s32 material = castRay(top, bottom, &rayHit);
    if (material == s32(kLavaMaterial)) {
        effect4(0x4000185, s32(kLavaMaterial), hit, &kUp);
        playMagmaSe(20, hit);
    } else if (!area || !area->isUnderWater(hit)) {
        effect4(0x4000044, material, hit, &kUp);
    } else if (area->isDeepUnderWater(hit)) {
        effect4(0x4000184, kDeepMaterial, hit, &kUp);
    }
}

// The pounce (14): the crouch, a spring of 120 at a human target (160 otherwise), the falling motion at
// gravity -3, then ahead at 180 with the wall probe until it lands, and it rises; on one stage kind 18
// starts 500 lower.
void uGh11::actPounce() {
    switch (mRno3) {
    case 0:
        if (cMissionStage::getStageNo() == kStagePounce && mKind == 18)
            setPos(getPos() - ZeVector3(0.0f, 500.0f, 0.0f));
        crouchForLeap(-5.0f);
        mFTimer0 = mFTimer1 = 150.0f;
        break;
    case 1:
        springFromCrouch(0, isTargetHuman() ? 120.0f : 160.0f);
        break;
    case 2:
        if (mJump.mSpd < 0.0f) {
            play(18, 5.0f, 4);
            mJump.mGravity = -3.0f;
            mRno3 = 3;
        }
        turnBy(8);
        forward(20.0f);
        break;
    case 3:
        if (isMotionEnded()) {
            play(17, 5.0f, 0);
            mRno3 = 4;
        }
        break;
    case 4:
        if (mJump.mRno != cJump::PhaseGround) {
            turnBy(8);
            forward(180.0f);
            mFTimer0 = std::max(0.0f, mFTimer0 - frameStep());
            mFTimer1 = std::max(0.0f, mFTimer1 - frameStep());
            wallProbe(true);
            break;
        }
        landWith(64);
        mRno3 = 5;
        break;
    default:
        riseAfterLanding(5);
        break;
    }
}

// The leap and dive (15): a spring of 100 (140 at a non-human), the dive's stance at the top, then the
// dive ahead at 100 with the wall probe, landing with motion 50.
void uGh11::actLeapDive() {
    switch (mRno3) {
    case 0:
        crouchForLeap(-3.0f);
        break;
    case 1:
        springFromCrouch(4, isTargetHuman() ? 100.0f : 140.0f);
        break;
    case 2:
        if (mJump.mSpd < 0.0f) {
            play(48, 5.0f, 4);
            mJump.mRno = cJump::PhaseOff;
            mRno3 = 3;
        }
        turnBy(8);
        forward(10.0f);
        break;
    case 3:
        if (isMotionEnded()) {
            diveDown();
            mUCharFlag0 |= kFlag0Leap;
            mRno3 = 4;
        }
        break;
    case 4:
        if (mJump.mRno != cJump::PhaseGround) {
            turnBy(8);
            forward(100.0f);
            wallProbe(false);
            break;
        }
        landWith(50);
        mRno3 = 5;
        break;
    default:
        endBusyWithMotion();
        break;
    }
}

// The body slam (39): a spring of 80 and the dive; held up in the air (under 25 in a frame) it falls
// instead (action 245); the landing's effect by water, lava or ground.
void uGh11::actBodySlam() {
    switch (mRno3) {
    case 0:
        crouchForLeap(-3.0f);
        break;
    case 1:
        if (isMotionEnded()) {
            springUp(4, 80.0f);
            mRno3 = 2;
        }
        break;
    case 2:
        if (mJump.mSpd < 0.0f) {
            diveDown();
            mRno3 = 3;
        }
        break;
    case 3:
        if (mJump.mRno == cJump::PhaseGround) {
            mSpd = ZeVector3();
            play(50, 5.0f, 4);
            landingEffect();
            mRno3 = 4;
            break;
        }
        forward(100.0f);
        if (length(getPos() - mPrevFramePos) < kSlamStuck) {
            mSpd = ZeVector3();
            requestActionForce(0, 245);
        }
        break;
    default:
        endBusyWithMotion();
        break;
    }
    mPrevFramePos = getPos();
}

void uGh11::crouchForLeap(f32 gravity) {
    mSpd = ZeVector3();
    mUCharFlag0 &= ~kFlag0Leap;
    mJump.mRno = cJump::PhaseStand;
    mStatus |= kStatusBusy;
    play(28, 5.0f, 4);
    mScrOfsZTarget = kZForward;
    mJump.mGravity = mJump.mSpd = gravity;
    groundEffect(0x4000081, groundBody());
    mRno3 = 1;
}

void uGh11::springUp(u32 attr, f32 speed) {
    play(29, 5.0f, attr);
    mJump.mRno = cJump::PhaseRise;
    mJump.mSpd = speed;
    mUCharFlag0 |= kFlag0Leap;
}

void uGh11::springFromCrouch(u32 attr, f32 speed) {
    turnBy(16);
    if (isMotionEnded()) {
        springUp(attr, speed);
        mRno3 = 2;
    }
}

void uGh11::diveDown() {
    play(49, 5.0f, 0);
    mJump.mFallContinueTimer = 0.0f;
    mJump.mRno = cJump::PhaseRise;
    mJump.mSpd = -150.0f;
}

// The landing's effect by water, lava or ground, with the player's camera shake and pad vibration.
void uGh11::landingEffect() {
    const cGameAreas* area = cGameAreas::getInstance();
    if (area && area->isUnderWater(getPos())) {
        effect4(0x400011F, kDeepMaterial, getPos());
    } else if (mUCharFlag0 & Flag0Lava) {
        ZeVector3 lava;
        getLavaPos(lava);
        effect4(0x4000166, s32(kLavaMaterial), lava);
        playMagmaSe(8, lava);
    } else {
        groundEffect(0x4000084, groundBody());
    }
    requestCamQuakeIfPlayer(kUp, 10, 35.0f, 4);
    requestPadVibIfPlayer(1, 30000, 20000, 10, 0);
}
