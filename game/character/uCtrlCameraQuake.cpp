/*
 * Moves the camera over time in two ways: a blend from its old place to a new one, and shakes that
 * fade out. `ChangePos` is started by `setup` and then stepped once a frame until it returns
 * false. `QuakeControl` keeps a fixed pool of shakes; `addQuake` fills a slot, and each `update`
 * runs them all down and returns the strongest offsets, with the sign flipped every call. Those
 * offsets are handed back to the caller, whereas `ChangePos::step` writes to the camera itself.
 */
#include "ZeProperty.h"
#include "sVelderMain.h"
#include "uCamera.h"
#include "uCtrlCamera.h"

ZE_CLASS_DEFINE(uCtrlCamera::ChangePos, ZeObject, Unit)
ZE_CLASS_DEFINE(uCtrlCamera::Quake, ZeObject, Unit)
ZE_CLASS_DEFINE(uCtrlCamera::QuakeControl, ZeObject, Unit)

void uCtrlCamera::ChangePos::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mPosOld", P::TypeVector3, 0, this, &mPosOld));
    list.add(P("mPosNew", P::TypeVector3, 0, this, &mPosNew));
    list.add(P("mTgtOld", P::TypeVector3, 0, this, &mTgtOld));
    list.add(P("mTgtNew", P::TypeVector3, 0, this, &mTgtNew));
    list.add(P("mTime", P::TypeF32, 0, this, &mTime));
    list.add(P("mTimeMax", P::TypeF32, 0, this, &mTimeMax));
}

// Without a camera nothing is stored, so an earlier blend's values stay in place.
void uCtrlCamera::ChangePos::setup(const uCamera* camera, const ZeVector3& position, const ZeVector3& target,
                                   f32 frames) {
    if (!camera)
        return;
    mPosOld = camera->mCameraPos;
    mTgtOld = camera->mTargetPos;
    mPosNew = position;
    mTgtNew = target;
    mTime = frames;
    mTimeMax = frames;
}

bool uCtrlCamera::ChangePos::step(uCamera* camera) {
    if (mTime > 0.0f)
        countDown(mTime);
    // `t` is the share of the old view still left, falling from 1 to 0: with 4 of 10 frames to go
    // the camera is 40% old and 60% new. A blend of 0 frames gives 0 and lands on the new view in
    // its first step. The new end may be rewritten between steps, as `stepTransition` does, since
    // only the old end has to stay fixed.
    const f32 t = mTimeMax > 0.0f ? mTime / mTimeMax : 0.0f;
    if (camera) {
        camera->mCameraPos = mPosNew + (mPosOld - mPosNew) * t;
        camera->mTargetPos = mTgtNew + (mTgtOld - mTgtNew) * t;
    }
    return mTime > 0.0f;
}

void uCtrlCamera::Quake::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.add(P("mVec", P::TypeVector3, 0, this, &mVec));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("mTimerMax", P::TypeF32, 0, this, &mTimerMax));
    list.add(P("mDesScale", P::TypeF32, 0, this, &mDesScale));
}

void uCtrlCamera::Quake::update(const uCamera* camera, ZeVector3& positionOffset, ZeVector3& targetOffset) {
    if (mTimer <= 0.0f) {
        positionOffset = {};
        targetOffset = {};
        return;
    }
    f32 k = 1.0f;
    // The strength fades linearly with the time left, so a shake halfway through moves the camera
    // half as far.
    if (mTimerMax > 0.0f)
        k = countDown(mTimer) / mTimerMax;
    ZeMatrix view = ZeMatrix::identity();
    if (camera)
        camera->getViewMatrix(&view);
    // The inverse view turns camera axes into world axes, so `mVec` is given relative to the
    // screen. Clearing row 3 drops the camera's position and leaves only the rotation. Without a
    // camera, `mVec` is taken along the world axes.
    ZeMatrix rotation = inverse(view);
    rotation.setRow(3, {}, 1.0f);
    positionOffset = transformVector(mVec * k, rotation);
    // A scale of 1 shifts position and target alike, which keeps the viewing direction; other
    // values also tilt the view.
    targetOffset = positionOffset * mDesScale;
}

void uCtrlCamera::QuakeControl::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    // There must be one name per slot: a larger `kQuakeNum` would leave null names at the end, and
    // a smaller one won't compile.
    static constexpr const char* kNames[kQuakeNum] = {"mQuake[0]",  "mQuake[1]",  "mQuake[2]",  "mQuake[3]",
                                                      "mQuake[4]",  "mQuake[5]",  "mQuake[6]",  "mQuake[7]",
                                                      "mQuake[8]",  "mQuake[9]",  "mQuake[10]", "mQuake[11]",
                                                      "mQuake[12]", "mQuake[13]", "mQuake[14]", "mQuake[15]"};
    for (u32 i = 0; i < kQuakeNum; ++i)
        list.add(P(kNames[i], P::TypeClass, 0, this, &mQuake[i]));
    list.add(P("mRno", P::TypeU32, 0, this, &mRno));
}

void uCtrlCamera::QuakeControl::reset() {
    ZeScopedLock guard(mLock);
    for (Quake& quake : mQuake) {
        quake.mVec = {};
        quake.mTimer = 0.0f;
        quake.mTimerMax = 0.0f;
        quake.mDesScale = 1.0f;
    }
    mRno = 0;
}

bool uCtrlCamera::QuakeControl::isActive() const {
    for (const Quake& quake : mQuake) {
        if (quake.mTimer != 0.0f)
            return true;
    }
    return false;
}

void uCtrlCamera::QuakeControl::addQuake(const ZeVector3& vector, f32 desScale, f32 frames, bool resetPhase) {
    ZeScopedLock guard(mLock);
    Quake* chosen = nullptr;
    for (Quake& quake : mQuake) {
        if (quake.mTimer <= 0.0f) {
            chosen = &quake;
            break;
        }
    }
    // With every slot busy, the shake closest to its end gives way; among equals the lowest index
    // does.
    if (!chosen) {
        chosen = &mQuake[0];
        for (Quake& quake : mQuake) {
            if (quake.mTimer < chosen->mTimer)
                chosen = &quake;
        }
    }
    // `isActive` must be asked before the new timer is set, or it would always find this shake. It
    // takes no lock itself, so calling it under the guard is fine.
    if (resetPhase || !isActive())
        mRno = 0;
    // Halved because `update` flips the sign every call: a vector of 10 swings between +5 and -5,
    // 10 from end to end.
    chosen->mVec = vector * 0.5f;
    chosen->mTimer = frames;
    chosen->mTimerMax = frames;
    chosen->mDesScale = desScale;
}

void uCtrlCamera::QuakeControl::update(const uCamera* camera, ZeVector3& positionOffset,
                                       ZeVector3& targetOffset) {
    ZeVector3 bestPos;
    ZeVector3 bestTgt;
    // Shakes don't add up. Position and target are picked separately, since their scales differ: a
    // shake of 5 with scale 0.2 wins the position, while one of 3 with scale 1 wins the target (3
    // against 1). Losing shakes still count down.
    for (Quake& quake : mQuake) {
        ZeVector3 pos;
        ZeVector3 tgt;
        quake.update(camera, pos, tgt);
        if (length(pos) > length(bestPos))
            bestPos = pos;
        if (length(tgt) > length(bestTgt))
            bestTgt = tgt;
    }
    const u32 before = mRno;
    mRno ^= 1u;
    if (before == 1) {
        bestPos = -bestPos;
        bestTgt = -bestTgt;
    }
    positionOffset = bestPos;
    targetOffset = bestTgt;
}
