/*
 * Playback, input and matrix building are kept apart. Each move samples the current cut into the
 * camera's position, target, up and field of view, then steps the frame, and after that either
 * reads the free control or watches for its unlock sequence. The matrix getters combine those
 * sampled fields with the offsets, tracks, zoom, roll and free values when asked, and store
 * nothing back. A property changed between moves therefore shows in the next matrix without
 * touching the sampled pose.
 */
#include "uMotionCamera.h"

#include "ZeProperty.h"
#include "rCameraList.h"
#include "sKeyboard.h"
#include "sPad.h"

#include <algorithm>
#include <cmath>

ZE_CLASS_DEFINE(uMotionCamera, uCamera, Unit)

namespace {

constexpr f32 kFreeFovMax = 30.0f;
constexpr f32 kFreeRollMax = 90.0f;
// Degrees per stick unit, 0.0003125: a reading of 32000 turns the view by 10 degrees.
constexpr f32 kStickDegrees = 10.0f * 3.125e-5f;
constexpr f32 kFovMin = 0.01f;
constexpr f32 kFovMax = 179.99f;

ZeVector3 toVector(const ZeFloat3& v) { return {v.x, v.y, v.z}; }

/// The camera frame of a look-at: right, up and backward axes in world space, and the eye.
struct Frame {
    ZeVector3 mAxis[3];
    ZeVector3 mEye;
};

Frame lookAtFrame(const ZeVector3& eye, const ZeVector3& target, const ZeVector3& up) {
    ZeMatrix view;
    view.setLookAt(eye, target, up);
    Frame frame;
    // A view matrix holds the inverse rotation, which is the transpose, so the world-space axes
    // are read from its columns.
    for (u32 i = 0; i < 3; ++i)
        frame.mAxis[i] = {view.m[0][i], view.m[1][i], view.m[2][i]};
    frame.mEye = eye;
    return frame;
}

/// Rotation matrix of `degrees` about the (unit) axis.
ZeMatrix rotationAboutDegrees(const ZeVector3& axis, f32 degrees) {
    const f32 half = degrees * kZeDegree * 0.5f;
    const f32 s = std::sin(half);
    return quatToMatrix(ZeQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(half)));
}

/// The pad and keyboard state the free control reads; all clear without the systems.
struct Input {
    Input() {
        if (sPad::spInstance) {
            const sPad::Pad& pad = sPad::spInstance->getPad(0);
            mButtons = pad.mButtons.On;
            mNewButtons = pad.mButtons.Trg;
            mLx = pad.Lx;
            mLy = pad.Ly;
        }
        mpKeys = sKeyboard::spInstance ? &sKeyboard::spInstance->mKey : nullptr;
    }
    bool isHeld(u32 button, u32 key) const {
        return (mButtons & button) != 0 || (mpKeys && mpKeys->isOn(key));
    }
    bool isNewKey(u32 key) const { return mpKeys && ZeKeyBits::test(mpKeys->Trg, key); }

    u32 mButtons = 0;
    u32 mNewButtons = 0;
    s32 mLx = 0;
    s32 mLy = 0;
    const ZeKeyBits* mpKeys = nullptr;
};

}  // namespace

uMotionCamera::~uMotionCamera() { setCameraList(nullptr); }

void uMotionCamera::registerProperties(ZePropertyList& list) {
    uCamera::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mFovType", P::TypeU32, 0, this, &mFovType));
    list.addGroup(this, "Offset");
    list.add(P("mOffsetPos", P::TypeVector3, 0, this, &mOffsetPos));
    list.add(P("mTrackPos", P::TypeVector3, 0, this, &mTrackPos));
    list.add(P("mTrackTarget", P::TypeVector3, 0, this, &mTrackTarget));
    list.add(P("mTrackLink", P::TypeBool, 0, this, &mTrackLink));
    list.add(P("mZoom", P::TypeF32, 0, this, &mZoom));
    list.add(P("mRoll", P::TypeF32, 0, this, &mRoll));
    list.addGroup(this, "Resource");
    list.addResource(this, "mpCameraList", zePropertyGetter<&uMotionCamera::getCameraListResource>,
                     zePropertySetter<&uMotionCamera::setCameraListResource>);
    list.addGroup(this, "Motion");
    list.add(P("mCut", P::TypeU32, 0, this, &mCut));
    list.add(P("mFrame", P::TypeF32, 0, this, &mFrame));
    list.add(P("mSpeed", P::TypeF32, 0, this, &mSpeed));
    list.add(P("mRepeat", P::TypeBool, 0, this, &mRepeat));
    list.add(P("mCutRepeat", P::TypeBool, 0, this, &mCutRepeat));
    list.add(P("mShowPath", P::TypeBool, 0, this, &mShowPath));
}

void uMotionCamera::setCameraList(rCameraList* list) { cResource::holdRef(mpCameraList, list); }

void uMotionCamera::setCameraListResource(cResource* resource) {
    setCameraList(zeCast<rCameraList>(resource));
}

cResource* uMotionCamera::getCameraListResource() const { return mpCameraList; }

void uMotionCamera::move() {
    // A failed play ends the move here, so the track link, the input and the base move are skipped
    // too. Without a list, or with drawing off, play is not called and the rest still runs.
    if (mpCameraList && (getAttr() & AttrDrawEnable) && !play())
        return;
    if (mTrackLink)
        mTrackTarget = mTrackPos;
    if (mIsFreeControl)
        freeControl();
    else
        watchUnlock();
    uCamera::move();
}

bool uMotionCamera::play() {
    const rCameraList::Cut* cut = mpCameraList->getCut(mCut);
    if (!cut || cut->mFrameNum == 0)
        return false;
    const u32 frames = cut->mFrameNum;
    const f32 last = f32(frames - 1);
    // The negated test also catches NaN, which would pass a plain less-than-zero check and reach
    // the index below.
    if (!(mFrame >= 0.0f))
        mFrame = 0.0f;
    if (!mRepeat && mFrame > last)
        mFrame = last;
    // A frame set past the end while repeating plays from the start, as the wrap below does.
    if (!(mFrame < f32(frames)))
        mFrame = 0.0f;
    mFovType = cut->mFovType;

    // For very large counts f32(frames) can round up, so the truncated frame is capped again to
    // stay inside the arrays.
    const u32 e = std::min(u32(mFrame), frames - 1);
    const f32 t = mFrame - f32(e);
    f32 fov = cut->mpFov[e];
    ZeVector3 pos = toVector(cut->mpPos[e]);
    ZeVector3 target = toVector(cut->mpTarget[e]);
    const ZeFloat4& qe = cut->mpQuat[e];
    ZeQuaternion q(qe.x, qe.y, qe.z, qe.w);
    if (t > 0.0f) {
        // The last frame blends towards frame 0 of the same cut: with 30 frames, 29.25 mixes
        // frames 29 and 0 at 0.25. This happens only while repeating, since otherwise the frame
        // was held at 29.
        const u32 n = e + 1 == frames ? 0 : e + 1;
        fov = fov + (cut->mpFov[n] - fov) * t;
        pos = lerp(pos, toVector(cut->mpPos[n]), t);
        target = lerp(target, toVector(cut->mpTarget[n]), t);
        const ZeFloat4& qn = cut->mpQuat[n];
        q = slerp(q, ZeQuaternion(qn.x, qn.y, qn.z, qn.w), t);
    }
    // The rotation's -z is the view direction; the recorded target gives only the distance.
    mFov = fov;
    mCameraPos = pos;
    const f32 dist = length(target - pos);
    // Up is the rotated y axis and back the rotated z axis, for a unit quaternion. The identity
    // gives up (0, 1, 0) and back (0, 0, 1), so a distance of 5 puts the target at z - 5.
    mCameraUp = {2.0f * (q.x * q.y - q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z),
                 2.0f * (q.y * q.z + q.w * q.x)};
    const ZeVector3 back(2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                         1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    mTargetPos = pos - back * dist;

    mFrame += mSpeed * getDeltaTime();
    // The overshoot is dropped on a wrap: 29.5 plus 1 in a 30-frame cut restarts at 0, not 0.5.
    // Unless the cut itself repeats, the next one follows, and cut 0 comes after the last.
    if (mFrame >= f32(frames)) {
        if (mRepeat) {
            mFrame = 0.0f;
            if (!mCutRepeat)
                mCut = mpCameraList->getCut(mCut + 1) ? mCut + 1 : 0;
        } else {
            mFrame = last;
        }
    }
    return true;
}

void uMotionCamera::freeControl() {
    const Input input;
    // The step applies per move and is not scaled by delta time.
    const f32 step = input.isHeld(ButtonFine, KeyFine) ? 0.1f : 1.0f;
    if (input.isHeld(ButtonZoomIn, KeyZoomIn))
        mFreeFov = std::min(mFreeFov + step, kFreeFovMax);
    else if (input.isHeld(ButtonZoomOut, KeyZoomOut))
        mFreeFov = std::max(mFreeFov - step, -kFreeFovMax);
    if (input.isHeld(ButtonRollLeft, KeyRollLeft))
        mFreeRoll = std::min(mFreeRoll + step, kFreeRollMax);
    else if (input.isHeld(ButtonRollRight, KeyRollRight))
        mFreeRoll = std::max(mFreeRoll - step, -kFreeRollMax);
    // Yaw and pitch are assigned rather than accumulated, so they return to 0 with the stick,
    // while zoom and roll keep their values.
    mFreeYaw = f32(input.mLx) * -kStickDegrees;
    mFreePitch = f32(input.mLy) * kStickDegrees;
    if (input.isHeld(ButtonReset, KeyReset)) {
        mFreeFov = 0.0f;
        mFreePitch = 0.0f;
        mFreeYaw = 0.0f;
        mFreeRoll = 0.0f;
    }
}

void uMotionCamera::watchUnlock() {
    const s32* pad = kUnlockSequence[SequencePad];
    const s32* keys = kUnlockSequence[SequenceKey];
    // Finishing either sequence is enough. Testing for the end mark first also keeps both
    // positions inside their arrays.
    if (pad[mPadSeqPos] == kSequenceEnd || keys[mKeySeqPos] == kSequenceEnd) {
        // Free control starts with the next move.
        mIsFreeControl = true;
        return;
    }
    const Input input;
    const u32 pressed = input.mNewButtons & kSequenceMask;
    // The whole word must match, so two watched buttons pressed in the same move reset the count.
    // A wrong press resets to 0 even if it equals the first entry: a third 0x1000 in a row does
    // not count as a new start.
    if (pressed != 0)
        mPadSeqPos = pressed == u32(pad[mPadSeqPos]) ? u8(mPadSeqPos + 1) : 0;
    bool isSequenceKey = false;
    // Keys outside the sequence are ignored and do not reset the progress.
    for (const s32* key = keys; *key != kSequenceEnd; ++key)
        isSequenceKey |= input.isNewKey(u32(*key));
    if (isSequenceKey)
        mKeySeqPos = input.isNewKey(u32(keys[mKeySeqPos])) ? u8(mKeySeqPos + 1) : 0;
}

ZeMatrix* uMotionCamera::getViewMatrix(ZeMatrix* out) const {
    const ZeVector3 eye = mCameraPos + mOffsetPos;
    const ZeVector3 target = mTargetPos + mOffsetPos;
    const Frame first = lookAtFrame(eye, target, mCameraUp);
    auto along = [&first](const ZeVector3& offset) {
        return first.mAxis[0] * offset.x + first.mAxis[1] * offset.y + first.mAxis[2] * offset.z;
    };
    // The track offsets use the axes of the untracked view. The frame is then rebuilt, because
    // different eye and target offsets change the viewing direction.
    const Frame frame = lookAtFrame(eye + along(mTrackPos), target + along(mTrackTarget), mCameraUp);
    // Pitch, yaw and roll about the frame's own axes, in that order.
    const ZeMatrix turn = rotationAboutDegrees(frame.mAxis[0], mFreePitch) *
                          rotationAboutDegrees(frame.mAxis[1], mFreeYaw) *
                          rotationAboutDegrees(frame.mAxis[2], mFreeRoll + mRoll);
    // Only the axes are turned and the eye row stays as it was, so the camera rotates in place.
    ZeMatrix world = ZeMatrix::identity();
    for (u32 i = 0; i < 3; ++i)
        world.setRow(i, transformVector(frame.mAxis[i], turn), 0.0f);
    world.setRow(3, frame.mEye, 1.0f);
    *out = rigidInverse(world);
    return out;
}

ZeMatrix* uMotionCamera::getProjMatrix(ZeMatrix* out) const {
    const f32 fov = std::clamp(mFreeFov + mZoom + mFov, kFovMin, kFovMax);
    out->setPerspective(mNearPlane, mFarPlane, fov * kZeDegree, mAspect);
    // Multiplying both scales by the aspect moves the angle from the height to the width: at 90
    // degrees and 16:9 the scales go from 0.5625 and 1 to 1 and about 1.78.
    if (mFovType != 0) {
        out->m[0][0] *= mAspect;
        out->m[1][1] *= mAspect;
    }
    return out;
}
