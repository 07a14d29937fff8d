#include "GameMath.h"
#include "GameShared.h"
#include "sBattle.h"
#include "sHavok.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCamera.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"

#include <cmath>

namespace {

constexpr f32 kAbyssNear = 15.0f;  // horizontal distance the abyss view stops at
constexpr f32 kAbyssStep = 10.0f;  // per frame

/// Raises the yaw atan2(x, z) of `v` by `a`.
ZeVector3 turnYaw(const ZeVector3& v, f32 a) {
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

ZeVector3 flattened(const ZeVector3& v) { return {v.x, 0.0f, v.z}; }

f32 yawOfVector(const ZeVector3& v) { return std::atan2(v.x, v.z); }

f32 wrapToPi(f32 a) {
    while (a > kZePi)
        a -= (2.0f * kZePi);
    while (a <= -kZePi)
        a += (2.0f * kZePi);
    return a;
}

}  // namespace

void uCtrlCamera::followModel(u32 eventCode) {
    (void)eventCode;
    if (!mpModel)
        return;
    updateCentre();
    const ZeMatrix orientation = quatToMatrix(mpModel->getQuat());
    const ZeVector3 position = mCenterPos + transformVector({0.0f, 0.0f, -1.0f}, orientation) * mPosDist;
    mSightPos = mCenterPos + transformVector({0.0f, 0.0f, 1.0f}, orientation) * mTgtDist;
    mFireTgt = mSightPos;
    mpFireUnit = nullptr;
    writeCamera(position, mSightPos);
}

ZeVector3 uCtrlCamera::setFixedView(const ZeVector3& position, const ZeVector3& target) {
    mMode = ModeFixedView;
    mFixedPos = position;
    mFixedTgt = target;
    return target;
}

void uCtrlCamera::setFixedTarget(const ZeVector3& target) {
    mMode = ModeFixedTarget;
    mFixedTgt = target;
}

void uCtrlCamera::setRotLimit(bool on, const ZeQuaternion* orientation, u32 rangeDegrees) {
    mRotLimit = on;
    if (!on)
        return;
    ZeVector3 direction;
    if (orientation) {
        direction = transformVector({0.0f, 0.0f, 1.0f}, quatToMatrix(*orientation));
    } else if (mpCam) {
        direction = normalize(mpCam->mTargetPos - mpCam->mCameraPos);
    }
    mRotLimitBase = yawOfVector(direction);
    mRotLimitHalf = f32(rangeDegrees >> 1) * kDegree;
}

bool uCtrlCamera::applyRotLimit() {
    const ZeVector3 offset = mSightPos - mCenterPos;
    const f32 a = wrapToPi(yawOfVector(offset) - mRotLimitBase);
    if (a >= -mRotLimitHalf && a <= mRotLimitHalf)
        return false;
    mSightPos = mCenterPos + turnYaw(offset, a < 0.0f ? -(a + mRotLimitHalf) : -(a - mRotLimitHalf));
    return true;
}

// For a turn of the camera: the yaw from the aim to the nearest living character within `maxYaw` of the
// aim turned by `yawOffset`, and within `maxPitch` too unless it stands within `minHeight` of the centre's
// height; `yawOffset` without one.
f32 uCtrlCamera::findLockTarget(f32 yawOffset, f32 maxYaw, f32 maxPitch, f32 minHeight,
                                ZeVector3* target) const {
    const ZeVector3 aim = flattened(mSightPos - mCenterPos);
    const ZeVector3 reference = turnYaw(aim, yawOffset);
    const sUnit* units = sUnit::spInstance;
    const uCharacter* best = nullptr;
    ZeVector3 bestPoint;
    f32 bestDistance = kZeFloatMax;
    for (cUnit* unit = units ? units->getLine(sBattle::kCharacterLine).getTop() : nullptr; unit;
         unit = unit->getNext()) {
        const auto* character = zeCast<uCharacter>(unit);
        if (!character || unit->getState() != cUnit::StateAlive)
            continue;
        const ZeVector3 point = baseOf(character, character->getJointNum() > 0 ? 0 : 255);
        const ZeVector3 offset = point - mCenterPos;
        const ZeVector3 horizontal = flattened(offset);
        if (angleBetween(reference, horizontal) > maxYaw)
            continue;
        if (angleBetween(reference, offset) > maxPitch && std::fabs(offset.y) > minHeight)
            continue;
        const f32 distance = length(offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = character;
            bestPoint = point;
        }
    }
    if (!best) {
        if (target)
            *target = mCenterPos + reference;
        return yawOffset;
    }
    if (target)
        *target = bestPoint;
    return wrapToPi(yawOfVector(flattened(bestPoint - mCenterPos)) - yawOfVector(aim));
}

// A quick turn of the camera by `yawOffset` over `frames` frames, drawn onto the nearest character near
// that direction (wider with auto lock offline); `level` also brings the aim level with the centre.
void uCtrlCamera::startTurn(f32 frames, f32 yawOffset, bool level) {
    if (mMode != ModeFollow && mMode != ModeTurn)
        return;
    f32 maxYaw = 0.17453292f;
    f32 maxPitch = 0.5235988f;
    const sInfoManager* info = sInfoManager::spInstance;
    if (info && info->mConfig.mTmpData.mIsAutoLock && !sNetwork::isOnlinePlay()) {
        maxYaw = 0.5235988f;
        maxPitch = 0.6981317f;
    }
    const f32 angle = findLockTarget(yawOffset, maxYaw, maxPitch, 500.0f, nullptr);
    if (frames <= 0.0f)
        frames = 1.0f;
    mRot.Rad = angle / frames;
    mRot.Time = frames;
    mRot.Add = level ? ZeVector3(0.0f, -(mSightPos.y - mCenterPos.y) / frames, 0.0f) : ZeVector3();
    mMode = ModeTurn;
}

// Each frame of the turn: the aim is kicked before the centre's move carries it, then turns its share of
// the yaw; the turn ends with its time or at the rotation limit.
void uCtrlCamera::stepTurn() {
    ZeVector3 target = readViewAndCentre().mTarget;
    kickAim();
    carryCentre(target);
    const f32 b = std::fmin(sVelderMain::getStepDelta(), mRot.Time);
    mSightPos = mCenterPos + turnYaw(mSightPos - mCenterPos, mRot.Rad * b) + mRot.Add * b;
    mRot.Time -= b;
    if (mRot.Time <= 0.0f)
        mMode = ModeFollow;
    if (mRotLimit && applyRotLimit())
        mMode = ModeFollow;
    limitSightMove(target, 0.1f);
    placeBehind(target);
}

void uCtrlCamera::startTransition(f32 frames) {
    const auto [position, target] = readViewAndCentre();
    const ZeVector3 aim = mCenterPos + normalize(target - mCenterPos) * mTgtDist;
    const ZeVector3 end = mCenterPos + normalize(mCenterPos - aim) * getViewDist();
    mMode = ModeTransition;
    mChangePos.setup(mpCam, end, aim, frames);
}

void uCtrlCamera::stepTransition() {
    const auto [position, target] = readViewAndCentre();
    mChangePos.mTgtNew = mCenterPos + normalize(target - mCenterPos) * mTgtDist;
    mChangePos.mPosNew = mCenterPos + normalize(mCenterPos - mChangePos.mTgtNew) * getViewDist();
    const bool running = mChangePos.step(mpCam);
    mSightPos = mChangePos.mTgtNew;
    if (!running)
        mMode = ModeFollow;
}

void uCtrlCamera::orbitAround(const ZeVector3& point, const ZeVector3& carry) {
    mSightPos = mSightPos + carry;
    mCenterOld = mCenterPos;
    mCenterPos = point;
    const bool scope = mZoomCtrl.mIsDispScope || mZoomCtrl.mIsSniperMode;
    const f32 s = scope ? 0.8f : 1.0f;
    const f32 zoom = mZoomCtrl.mZoomNow;
    mSightCtrl.update(getCameraMatrix(), mSightPos, mCenterPos, mTgtDist, zoom != 0.0f ? s / zoom : s);
    mSightCtrl.mPadX = 0;
    mSightCtrl.mPadY = 0;
}

// The camera keeps its place and looks at the model; the pad still moves the aim around the centre.
void uCtrlCamera::stepLookAtModel() {
    auto [position, target] = readViewAndCentre();
    const ZeVector3 look = mpModel->getPos() + mFollowTgtOfs;
    if (length(flattened(position - look)) < kZeEpsilon) {
        ZeVector3 away = normalize(flattened(target - look));
        if (length(away) < kZeEpsilon)
            away = {0.0f, 0.0f, 1.0f};
        position = position + away;
    }
    writeCamera(position, look);
    orbitAround(target, mCenterPos - mCenterOld);
}

void uCtrlCamera::stepOffsetFollow() {
    const ZeVector3 look = mpModel->getPos() + mFollowTgtOfs;
    writeCamera(mpModel->getPos() + mFollowPosOfs, look);
    orbitAround(look, look - mCenterPos);
}

void uCtrlCamera::stepFacing() {
    updateCentre();
    ZeVector3 facing = flattened(transformVector({0.0f, 0.0f, 1.0f}, quatToMatrix(mpModel->getQuat())));
    if (length(facing) < kZeEpsilon)
        facing = {0.0f, 0.0f, 1.0f};
    mSightPos = mCenterPos + normalize(facing) * mTgtDist;
    placeBehind(mSightPos);
}

void uCtrlCamera::stepFixedView() {
    ZeVector3 position = mFixedPos;
    if (length(flattened(position - mFixedTgt)) < kZeEpsilon && mpCam) {
        ZeVector3 away = normalize(flattened(mpCam->mTargetPos - mFixedTgt));
        if (length(away) < kZeEpsilon)
            away = {0.0f, 0.0f, 1.0f};
        position = position + away;
    }
    writeCamera(position, mFixedTgt);
    orbitAround(mFixedTgt, mFixedTgt - mCenterPos);
}

void uCtrlCamera::stepFixedTarget() {
    const auto [position, target] = readViewAndCentre();
    mSightPos = target + (mFixedTgt - target) * (0.2f * sVelderMain::getStepDelta());
    placeBehind(mSightPos);
}

void uCtrlCamera::enterAbyssView() {
    mMode = ModeAbyss;
    mFollowTgtOfs = mCenterOfs;
    if (mpCam)
        mpCam->mCameraPos.y += 10.0f;
    restartZoom();
    mIsAbyss = true;
    mAbyssRno = 0;
}

// Each frame of a fall into the abyss: the camera watches the falling model until its death is handled,
// then holds its aim, closing in flat to `kAbyssNear`.
void uCtrlCamera::stepAbyss() {
    auto [position, target] = readViewAndCentre();
    ZeVector3 look = target;
    if (mAbyssRno == 0) {
        look = mpModel->getPos() + mFollowTgtOfs;
        const auto* character = zeCast<uCharacter>(mpModel);
        if (character && (character->mStatus & uCharacter::StatusDeathHandled)) {
            look = target;
            mAbyssRno = 1;
        }
    }
    const ZeVector3 toward = flattened(look - position);
    const f32 h = length(toward);
    if (h > kAbyssNear)
        position = position +
                   normalize(toward) * std::fmin(kAbyssStep * sVelderMain::getStepDelta(), h - kAbyssNear);
    writeCamera(position, look);
    orbitAround(target, mCenterPos - mCenterOld);
}

// Into the lava view: the camera rises onto the lava surface above it (5 units over it) at once.
void uCtrlCamera::enterLavaView() {
    const auto [position, target] = readViewAndCentre();
    ZeVector3 placed = position;
    if (sHavok* havok = sHavok::spInstance) {
        ZeVector3 hit;
        if (havok->castRay(&hit, position + ZeVector3(0.0f, 1.0f, 0.0f),
                           position + ZeVector3(0.0f, 1000.0f, 0.0f)) == uCharacter::kLavaBody)
            placed = hit + ZeVector3(0.0f, 5.0f, 0.0f);
    }
    mMode = ModeLava;
    mChangePos.setup(mpCam, placed, target, 0.0f);
    restartZoom();
    mIsLava = true;
}
