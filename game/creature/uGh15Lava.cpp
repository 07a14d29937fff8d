// The lava creature's lava actions: the rolling entrances, the dive, hiding and swimming under the lava,
// the surfacing, the crawl along the surface and the boss's falling stones.
#include "GameShared.h"
#include "GharlModel.h"
#include "cMissionStage.h"
#include "cObjSetSpawner.h"
#include "cPlayer.h"
#include "sCollision.h"
#include "sVelderEffect.h"
#include "uGh15.h"

#include <cmath>

namespace {

/// The rotation taking unit `from` onto unit `to`; a half turn about an axis across `from` when they are
/// nearly opposite.
ZeQuaternion shortestArc(const ZeVector3& from, const ZeVector3& to) {
    const f32 d = dot(from, to);
    if (d < -0.999f) {
        ZeVector3 axis;
        if (std::fabs(from.x) < 0.01f)
            axis = cross(from, ZeVector3(1.0f, 0.0f, 0.0f));
        else if (std::fabs(from.y) < 0.01f)
            axis = cross(from, ZeVector3(0.0f, 1.0f, 0.0f));
        else
            axis = cross(from, ZeVector3(0.0f, 0.0f, 1.0f));
        axis = normalize(axis);
        return ZeQuaternion(axis.x, axis.y, axis.z, 0.0f);
    }
    const ZeVector3 c = cross(from, to);
    return normalize(ZeQuaternion(c.x, c.y, c.z, 1.0f + d));
}

}  // namespace

const cObjSetRecord uGh15::sStoneTemplate = gharl_model::stageObjectRecord(0x06862E00);

// The rolling entrance A (mode 1 action 16): it rolls at the local player for up to 900 frames (on stage
// 0x402 turning after the player), uncurls when blocked for 15 frames, ends its roll at the time, then
// turns toward the target.
void uGh15::actAppearRollA() {
    targetLocalChar();
    switch (mAppearRno) {
    case 0:
        mStatus |= kStatusBusy;
        mFTimerGh09 = 900.0f;
        mIsAppearRolling = true;
        mContactCounter = 0.0f;
        mAppearRno = 1;
        [[fallthrough]];
    case 1:
        roll();
        if (cMissionStage::getStageNo() == 0x402 && mpTarget) {
            if (const auto* target = zeCast<uCoord>(mpTarget))
                mTargetPos = target->getPos();
            turnTowardPlayer(5, 0);
        }
        if (isBlocked()) {
            mContactCounter += frameStep();
            if (mContactCounter >= 15.0f) {
                restartAppear(3);
                break;
            }
        } else {
            mContactCounter = 0.0f;
        }
        mFTimerGh09 -= frameStep();
        if (mFTimerGh09 <= 0.0f)
            restartAppear(2);
        break;
    case 2:
        rollEnd(true);
        break;
    case 3:
        uncurl();
        advanceAppear(4);
        break;
    default:
        act17();
        break;
    }
}

// The rolling entrance B (mode 1 action 17): a homing roll at the local player for up to 600 frames or
// until blocked, then a rolling turn toward the target's side.
void uGh15::actAppearRollB() {
    targetLocalChar();
    switch (mAppearRno) {
    case 0:
        mStatus |= kStatusBusy;
        mIsAppearRolling = true;
        mFTimerGh09 = 600.0f;
        mTimer0 = 0;
        mAppearRno = 1;
        [[fallthrough]];
    case 1:
        rollAttack(7);
        mFTimerGh09 -= frameStep();
        if (isBlocked() || mFTimerGh09 <= 0.0f)
            restartAppear(2);
        break;
    default: {
        const bool isLeft = !mpTarget || getSignedAngleTo(mTargetPos) <= 0;
        rollTurn(isLeft ? 138 : 139);
        break;
    }
    }
}

void uGh15::modeHandler1() {
    switch (mRno2) {
    case 64:
        actDive();
        break;
    case 65:
        actHidden();
        break;
    case 66:
        actSwim();
        break;
    case 67:
        actSurface();
        break;
    default:
        uGh09::modeHandler1();
        break;
    }
}

// The dive into the lava (mode 1 action 64): its effect, and a rumble at the motion's event mark 7.
void uGh15::actDive() {
    switch (mRno3) {
    case 0:
        getMotion(2).mBlend = 0.0f;
        uModel::setMotion(0, 80, 4.0f, 0.0f, mBaseMotSpd, kAttrAction);
        if (sVelderEffect* fx = sVelderEffect::getInstance())
            fx->requestEffectKind5(0x5000081, nullptr, nullptr, this, 0, 0, 0, 0, -1);
        enterBusy(1);
        break;
    case 1:
        if (!(mMotSeqTri[1] & EventFree7))
            break;
        rumble(35000, 25000, 8, 60.0f);
        mRno3 = 2;
        break;
    default:
        endBusyWithMotion();
        break;
    }
}

// Hidden under the lava (mode 1 action 65): rolling in place with the lava's rumble, its roll shells out,
// turning toward the player.
void uGh15::actHidden() {
    mMomentFlag |= kMomentHidden;
    if (mRno3 == 0) {
        uModel::setMotion(0, 63, 4.0f, 0.0f, mBaseMotSpd * 1.5f, Motion::AttrNoRoot);
        mFTimer0 = mFTimer1 = 0.0f;
        updateRollGroundEffect();
        lavaQuake();
        spawnRollHitShells();
        if (mpCharParam)
            mpCharParam->addShrinkPoint(2000);
        mRno3 = 1;
        return;
    }
    setPos(mOldPos);
    updateRollGroundEffect();
    lavaQuake();
    turnTowardPlayer(6, 0);
}

// Swimming under the lava (66): the crawl with the lava's rumble, a new attack id every 10 frames and,
// for the boss, the falling stones.
void uGh15::actSwim() {
    if (mRno3 == 0) {
        mFTimer0 = mFTimer1 = 0.0f;
        updateRollGroundEffect();
        lavaQuake();
        uModel::setMotion(0, 63, 4.0f, 0.0f, mBaseMotSpd * 1.5f, 0);
        mSynchroFlag |= kSynchroSlopeOff;
        crawlMove();
        mContactCounter = 0.0f;
        mStoneTimer = 30.0f;
        mRno3 = 1;
        return;
    }
    mSynchroFlag |= kSynchroSlopeOff;
    updateRollGroundEffect();
    lavaQuake();
    crawlMove();
    mContactCounter += frameStep();
    if (mContactCounter >= 10.0f) {
        renewRollAttackId();
        mContactCounter = 0.0f;
    }
    if (isCockpitChar())
        tickStones();
}

// The surfacing (67): 90 frames hidden, 300 swimming toward the player, then the roll's end, the uncurl,
// the turn, and 15-24 frames of standing before it is free.
void uGh15::actSurface() {
    if (uCharacter* player = localChar())
        mpTarget = player;
    switch (mAppearRno) {
    case 0:
        mStatus |= kStatusBusy;
        mIsAppearRolling = true;
        mFTimerGh09 = 90.0f;
        mAppearRno = 1;
        mRno3 = 0;
        [[fallthrough]];
    case 1:
        actHidden();
        mFTimerGh09 -= frameStep();
        if (mFTimerGh09 <= 0.0f) {
            mAppearRno = 2;
            mFTimerGh09 = 300.0f;
            mRno3 = 0;
        }
        break;
    case 2:
        actSwim();
        if (const auto* target = zeCast<uCoord>(mpTarget); target && getAngleTo(target->getPos()) > 60)
            turnTowardPlayer(6, 0);
        mFTimerGh09 -= frameStep();
        if (mFTimerGh09 <= 0.0f)
            restartAppear(3);
        break;
    case 3:
        rollEnd(true);
        advanceAppear(4);
        break;
    case 4:
        uncurl();
        advanceAppear(5);
        break;
    case 5:
        act17();
        if (advanceAppear(6))
            mFTimerGh09 = drawUnit() * 10.0f + 15.0f;
        break;
    default:
        act0();
        mFTimerGh09 -= frameStep();
        if (mFTimerGh09 <= 0.0f)
            mStatus &= ~kStatusBusy;
        break;
    }
}

bool uGh15::probeCrawl(f32 scale, u32 listMask, ZePlane* plane, ZeVector3& direction) const {
    const ZeMatrix m = quatToMatrix(mQuat);
    const ZeVector3 probe = m.row(2) * (mScrAdj.mRadius + 400.0f) + m.row(1) * 65.0f;
    direction = normalize(probe);
    const sCollision* collision = sCollision::spInstance;
    ZeVector3 point;
    return collision &&
           collision->checkSegment(ZeLineSegment(mPos, mPos + probe * scale), plane ? &point : nullptr, plane,
                                   nullptr, listMask, kScrAdjAttribute) != 0;
}

void uGh15::dampTilt(f32 x, f32 z) {
    ZeQuaternion q = mQuat;
    q.x *= x;
    q.z *= z;
    setQuat(normalize(q));
}

bool uGh15::touchGroundOrWall(f32 step) {
    if (!(mScrAdj.mHitFlag & (kScrAdjGround | kScrAdjWallA)))
        return false;
    const f32 damp = std::pow(0.95f, step);
    dampTilt(damp, damp);
    if (mJump.mRno == cJump::PhaseOff) {
        turnTowardPlayer(80, 0);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
    } else {
        turnTowardPlayer(6, 0);
    }
    return true;
}

void uGh15::walkForward(f32 speed) {
    const ZeVector3 forward = quatToMatrix(mQuat).row(2);
    mSpd = ZeVector3(forward.x, 0.0f, forward.z) * speed;
}

void uGh15::tiltToward(const ZeVector3& direction, const ZeVector3& normal) {
    const ZeVector3 goal = normalize(direction * 16.0f + normal);
    setQuat(normalize(shortestArc(direction, goal) * mQuat));
}

void uGh15::crawlMove() {
    ZePlane plane;
    ZeVector3 direction;
    const f32 step = frameStep();
    if (!probeCrawl(1.0f, 1, &plane, direction)) {
        dampTilt(1.0f - 0.5f * step, 1.0f - 0.05f * step);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
        walkForward(6.0f);
        return;
    }
    if (touchGroundOrWall(step))
        return;
    ZeVector3 unused;
    if (probeCrawl(1.5f, 2, nullptr, unused)) {
        tiltToward(direction, plane.normal());
        mJump.mRno = cJump::PhaseOff;
    } else {
        turnTowardPlayer(64, 0);
        mJump.mRno = cJump::PhaseFall;
        mJump.mFallContinueTimer = 0.0f;
    }
}

void uGh15::tickStones() {
    mStoneTimer -= frameStep();
    if (mStoneTimer <= 0.0f) {
        mStoneTimer += 30.0f;
        dropStone();
    }
}

void uGh15::dropStone() {
    cObjSetRecord record = sStoneTemplate;
    record.mParam[1] = (nextRandomOr10() % 7 + 1) | kStoneWordKind;
    record.mParam[2] = 1;
    uCharacter* stone = nullptr;
    if (!spawnFromSetRecord(record, &stone) || !stone)
        return;
    const f32 px = f32(s32(nextRandomOr10() % 3000)) - 1500.0f - 280.0f;
    const f32 pz = f32(s32(nextRandomOr10() % 3000)) - 1500.0f - 33600.0f;
    stone->setPos(ZeVector3(px, 5000.0f, pz));
    const f32 x = drawUnit();
    const f32 y = drawUnit();
    const f32 z = drawUnit();
    stone->setQuat(makeStoneQuat(x, y, z));
    stone->mpGenerator = this;
}

ZeQuaternion uGh15::makeStoneQuat(f32 x, f32 y, f32 z) {
    const f32 sum = x * x + y * y + z * z;
    return normalize(ZeQuaternion(x, y, z, sum > 1.0f ? 0.0f : std::sqrt(1.0f - sum)));
}
