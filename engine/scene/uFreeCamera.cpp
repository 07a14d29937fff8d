#include "uFreeCamera.h"

#include "ZeProperty.h"
#include "sPad.h"
#include "uCoord.h"

#include <cmath>

ZE_CLASS_DEFINE(uFreeCamera, uCamera, Unit)

namespace {

constexpr f32 kTurnRate = 0.33333334f;  // steps of a third of a degree

/// The world matrix `unit` gives for `number`; null for a unit that is not positioned.
const ZeMatrix* worldMatrixOf(cUnit* unit, s32 number) {
    const uCoord* coord = zeCast<uCoord>(unit);
    return coord ? coord->getWorldMatrix(number) : nullptr;
}

/// Rotation matrix of `angle` radians about the (unit) axis.
ZeMatrix rotationAbout(const ZeVector3& axis, f32 angle) {
    const f32 s = std::sin(angle * 0.5f);
    return quatToMatrix(ZeQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)));
}

}  // namespace

void uFreeCamera::registerProperties(ZePropertyList& list) {
    uCamera::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Coord");
    list.add(P("mpParent", P::TypeClassRef, P::FlagReference, this, &mpParent));
    list.add(P("mParentNo", P::TypeS32, 0, this, &mParentNo));
    list.add(P("mpTarget", P::TypeClassRef, P::FlagReference, this, &mpTarget));
    list.add(P("mTargetNo", P::TypeS32, 0, this, &mTargetNo));
    list.addGroupEnd(this);
    list.addGroup(this, "Control");
    list.add(P("mControlPad", P::TypeS32, 0, this, &mControlPad));
    list.add(P("mControlSpeed", P::TypeVector3, 0, this, &mControlSpeed));
}

ZeMatrix* uFreeCamera::getViewMatrix(ZeMatrix* out) const {
    ZeVector3 eye = mCameraPos;
    ZeVector3 target = mTargetPos;
    if (const ZeMatrix* parent = worldMatrixOf(mpParent, mParentNo)) {
        eye = transformPoint(mCameraPos, *parent);
        if (!mpTarget)
            target = transformPoint(mTargetPos, *parent);
    }
    if (const ZeMatrix* carrier = worldMatrixOf(mpTarget, mTargetNo))
        target = transformPoint(mTargetPos, *carrier);
    out->setLookAt(eye, target, mCameraUp);
    return out;
}

ZeMatrix* uFreeCamera::getProjMatrix(ZeMatrix* out) const {
    out->setPerspective(mNearPlane, mFarPlane, mFov * kZeDegree, mAspect);
    return out;
}

void uFreeCamera::move() {
    if (mpParent && !mpParent->isEnable())
        mpParent = nullptr;
    if (mpTarget && !mpTarget->isEnable())
        mpTarget = nullptr;
    // The pad system maps numbers it does not have to pad 0: those count as no pad control.
    if (mControlPad >= 0 && u32(mControlPad) < sPad::kPadNum && sPad::spInstance) {
        const sPad::Pad& pad = sPad::spInstance->getPad(u32(mControlPad));
        fly(pad.mButtons.On, pad.Lx, pad.Ly, pad.Rx, pad.Ry);
    }
    uCamera::move();
}

void uFreeCamera::fly(u32 buttons, s32 lx, s32 ly, s32 rx, s32 ry) {
    ZeMatrix view;
    getViewMatrix(&view);
    const f32 dt = getDeltaTime();

    // Whole steps: integer division truncates toward zero.
    const ZeVector3 steps = (buttons & ButtonForward)
                                ? ZeVector3(0.0f, 0.0f, -f32(ly / kStickStep))
                                : ZeVector3(f32(lx / kStickStep), f32(ly / kStickStep), 0.0f);
    ZeVector3 velocity(steps.x * 2.0f * mControlSpeed.x, steps.y * 2.0f * mControlSpeed.y,
                       steps.z * 10.0f * mControlSpeed.z);
    if (buttons & ButtonFaster)
        velocity *= 4.0f;
    if (buttons & ButtonFast)
        velocity *= 4.0f;
    // Rows 0 to 2 of the inverse view are the camera's right, up and backward axes in world space.
    const ZeMatrix axes = inverse(view);
    const ZeVector3 offset =
        (axes.row(0) * velocity.x + axes.row(1) * velocity.y + axes.row(2) * velocity.z) * dt;
    mCameraPos += offset;
    mTargetPos += offset;

    const ZeVector3 pitchAxis = normalize(cross(mTargetPos - mCameraPos, mCameraUp));
    const f32 turn = kZeDegree * dt * kTurnRate;
    const f32 pitch = f32(ry / kStickStep) * turn;
    const f32 yaw = -f32(rx / kStickStep) * turn;
    const ZeMatrix rotation = rotationAbout(pitchAxis, pitch) * rotationAbout({0.0f, 1.0f, 0.0f}, yaw);
    mTargetPos = mCameraPos + transformVector(mTargetPos - mCameraPos, rotation);
    mCameraUp = transformVector(mCameraUp, rotation);
}
