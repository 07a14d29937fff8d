/*
 * Fills the caller's matrices from the camera's fields, turning mFov from degrees into radians (50
 * becomes about 0.873).
 */
#include "uVelderCamera.h"

ZE_CLASS_DEFINE(uVelderCamera, uCamera, Unit)

ZeMatrix* uVelderCamera::getViewMatrix(ZeMatrix* out) const {
    out->setLookAt(mCameraPos, mTargetPos, mCameraUp);
    return out;
}

ZeMatrix* uVelderCamera::getProjMatrix(ZeMatrix* out) const {
    out->setPerspective(mNearPlane, mFarPlane, mFov * 0.017453292f, mAspect);
    return out;
}
