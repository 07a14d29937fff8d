/*
 * Publishes the eye, target, up vector and projection values that all cameras share, by direct
 * pointer, so an edit takes effect with no setter run.
 */
#include "uCamera.h"

#include "ZeProperty.h"

// Flagged abstract because the two matrix getters are pure virtual.
ZE_CLASS_DEFINE_EX(uCamera, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

void uCamera::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Camera");
    list.add(P("mCameraPos", P::TypeVector3, 0, this, &mCameraPos));
    list.add(P("mTargetPos", P::TypeVector3, 0, this, &mTargetPos));
    list.add(P("mCameraUp", P::TypeVector3, 0, this, &mCameraUp));
    list.add(P("mNearPlane", P::TypeF32, 0, this, &mNearPlane));
    list.add(P("mFarPlane", P::TypeF32, 0, this, &mFarPlane));
    list.add(P("mFov", P::TypeF32, 0, this, &mFov));
    list.add(P("mAspect", P::TypeF32, 0, this, &mAspect));
    list.addGroupEnd(this);
}
