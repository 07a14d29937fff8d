#include "GameMath.h"
#include "GameShared.h"
#include "uGh12.h"

#include <cmath>

namespace {

constexpr f32 kIdleWait = 5.0f;
constexpr f32 kSpinTime = 45.0f;
constexpr s32 kGh12SpinStep = 15;
constexpr f32 kHitLookTime = 250.0f;
constexpr f32 kGh12RadToDeg = 57.29578f;

}  // namespace

void uGh12::modeAction() {
    if (mRno2 >= 112 && mRno2 <= 123) {
        actRouteWalk();
        return;
    }
    switch (mRno2) {
    case 0:
        actIdle();
        break;
    case 1:
        actOpenWatch();
        break;
    case 2:
    case 3:
        actTravel();
        break;
    case 4:
        actDodge();
        break;
    case 5:
        actSpin();
        break;
    case 6:
        actHeightAdjust();
        break;
    case 7:
        actClose();
        break;
    case 8:
        actMotionUntilEnd(13, false, mIsTurnToPlayer);
        break;
    case 9:
        actMotionUntilEnd(48, true, false);
        break;
    case 10:
        actAim();
        break;
    case 11:
        actFirePose();
        break;
    case 12:
        actCarried();
        break;
    case 13:
        actMotionUntilEnd(52, false, false);
        break;
    case 14:
        actPatrolTravel();
        break;
    case 15:
        actPatrolLook();
        break;
    case 19:
    case 26:
        actReposition();
        break;
    case 21:
        actAlertTurn();
        break;
    case 22:
        actLookAtHit();
        break;
    case 23:
        actLookHome();
        break;
    case 24:
    case 25:
        actExit();
        break;
    default:
        break;
    }
}

void uGh12::actIdle() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        stopMove();
        setMotion(mIsOpen ? 1 : 0, kBlend, 0.0f, mBaseMotSpd, 0);
        mFTimer0 = kIdleWait;
        mRno3 = 1;
        return;
    }
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f && mRno3 == 1)
        finishAction(2);
}

// Watching with the shields open or shut: still, turning to the player, until `mOpenTimer` runs out.
void uGh12::actOpenWatch() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        setMotion(mIsOpen ? 1 : 0, kBlend, 0.0f, mBaseMotSpd, 0);
        stopMove();
        mIsTurnToPlayer = true;
        mTurnStep = 120;
        mRno3 = 1;
    }
    if (mRno3 != 1)
        return;
    mOpenTimer -= frameStep();
    if (mOpenTimer <= 0.0f) {
        mIsTurnToPlayer = false;
        finishAction(2);
    }
}

// A spin in place by `kGh12SpinStep` a frame for as long as the action lasts; busy for `kSpinTime` frames.
void uGh12::actSpin() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        stopMove();
        setMotion(mIsOpen ? 1 : 0, kBlend, 0.0f, mBaseMotSpd, 0);
        mFTimer0 = kSpinTime;
        mRno3 = 1;
    }
    rotateY(kGh12SpinStep);
    if (mRno3 != 1)
        return;
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f || isMotionEnded())
        finishAction(2);
}

// Rising or sinking to 300 above the target at up to 5 a frame, turning to the player, until within 2 a
// frame of it.
void uGh12::actHeightAdjust() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        stopMove();
        setMotion(8, kBlend, 0.0f, mBaseMotSpd, 0);
        startTravelLoop();
        mIsTurnToPlayer = true;
        mTurnStep = 40;
        mRno3 = 1;
    }
    if (mRno3 != 1)
        return;
    const f32 speed = mpTarget ? std::clamp((mTargetPos.y + 300.0f - getPos().y) * 0.1f, -5.0f, 5.0f) : 0.0f;
    mSpd = ZeVector3(0.0f, speed, 0.0f);
    if (!mpTarget || std::fabs(speed) <= 2.0f) {
        stopMove();
        endTravelLoop();
        finishAction(2);
    }
}

void uGh12::actClose() { actMotionUntilEnd(10, false, mIsTurnToPlayer); }

void uGh12::actMotionUntilEnd(u16 motion, bool open, bool turnToPlayer) {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mIsOpen = open;
        mIsTurnToPlayer = turnToPlayer;
        setMotion(motion, kBlend, 0.0f, mBaseMotSpd, kAttrAction);
        mRno3 = 1;
        return;
    }
    if (mRno3 == 1 && isMotionEnded())
        finishAction(2);
}

// The aim: the shields open and the sentry turns to the player for `kIdleWait` frames; done as the aim
// motion ends.
void uGh12::actAim() {
    const bool isNoGun = mKind == 2 || mKind == 5 || mKind == 8;
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        stopMove();
        mTurnStep = 25;
        mIsOpen = true;
        mIsTurnToPlayer = true;
        mFTimer0 = kIdleWait;
        setMotion(isNoGun ? 49 : 50, kBlend, 0.0f, mBaseMotSpd, kAttrAction);
        mRno3 = 1;
        return;
    }
    if (mRno3 != 1)
        return;
    mFTimer0 -= frameStep();
    if (mFTimer0 <= 0.0f)
        mIsTurnToPlayer = false;
    if ((isPlaying(49) || isPlaying(50) || isPlaying(51)) && isMotionNearEnd(2.0f))
        finishAction(2);
}

// The firing pose of its gun, with the shields open.
void uGh12::actFirePose() {
    if (mRno3 != 0)
        return;
    stopMove();
    mIsOpen = true;
    mIsTurnToPlayer = false;
    const u32 gun = mKind % 3u;
    setMotion(mKind == kKindMax || gun == 0 ? 51
              : gun == 1                    ? 50
                                            : 49,
              kBlend, 0.0f, mBaseMotSpd, kAttrAction);
    mRno3 = 1;
}

// At a patrol point (mode 0 action 15): the turn to the point's look direction, which becomes the home
// direction; done at once without a look or once locked on.
void uGh12::actPatrolLook() {
    const PatrolPoint* list = getPatrolList();
    const s32 look = list && mPatrolCnt >= 0 ? list[mPatrolCnt].mLook : LookNone;
    if (mRno3 == 0) {
        enterBusy(1);
    }
    if (mRno3 != 1)
        return;
    ZeVector3 dir;
    switch (look) {
    case LookPlusZ:
        dir = ZeVector3(0.0f, 0.0f, 1.0f);
        break;
    case LookPlusX:
        dir = ZeVector3(1.0f, 0.0f, 0.0f);
        break;
    case LookMinusZ:
        dir = ZeVector3(0.0f, 0.0f, -1.0f);
        break;
    case LookMinusX:
        dir = ZeVector3(-1.0f, 0.0f, 0.0f);
        break;
    default:
        break;
    }
    bool isDone = look < LookPlusZ || look > LookMinusX || mIsLockOn;
    if (!isDone && turnToward(getPos() + dir, 14, 0)) {
        if (const ZeMatrix* world = getWorldMatrix(-1))
            mHomeDir = world->row(2);
        isDone = true;
    }
    if (isDone)
        finishAction(2);
}

// The alert turn (mode 0 action 21): locked on, turning to the player until it faces the player.
void uGh12::actAlertTurn() {
    if (mRno3 == 0) {
        enterBusy(1);
    }
    if (mRno3 != 1)
        return;
    mIsTurnToPlayer = true;
    mIsLockOn = true;
    if (mIsFacingPlayer) {
        mTurnStep = 40;
        finishAction(2);
    }
}

// A look toward where the last hit came from (its elevation kept for the sight); done once facing it, or at
// once when passive, which forgets the hit.
void uGh12::actLookAtHit() {
    if (mRno3 == 0) {
        mStatus |= kStatusBusy;
        mIsTurnToPlayer = false;
        const cHit::DmgInfo* info = mHit.mpDmgInfo;
        mHitSourcePos = info && info->Flag ? getPos() - info->DmgVec : mHitSourcePos;
        mHitLookTimer = kHitLookTime;
        const ZeVector3 d = mHitSourcePos - getPos();
        const f32 flat = std::sqrt(d.x * d.x + d.z * d.z);
        mHitElevation = std::atan2(d.y, flat) * kGh12RadToDeg;
        mRno3 = 1;
    }
    if (mRno3 != 1)
        return;
    if (mThinkMode == kPassiveMode || turnToward(mHitSourcePos, 100, 20)) {
        mDamageRemain = mAttackRemain = mHitInfoRemain = 0.0f;
        finishAction(2);
    }
}

void uGh12::actLookHome() {
    if (mRno3 == 0) {
        enterBusy(1);
    }
    if (mRno3 != 1)
        return;
    if (mIsLockOn || turnToward(getPos() + mHomeDir, mTurnStep, 0))
        finishAction(2);
}

void uGh12::actRouteWalk() {
    mIsTurnToPlayer = false;
    actRouteMove();
}
