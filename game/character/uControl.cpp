#include "uControl.h"
#include "uCamera.h"

ZE_CLASS_DEFINE(uControl, cUnit, Unit)

uControl* uControl::create(u32 type) {
    if (type != TypePlayer)
        return nullptr;
    const ZeClassInfo* record = ZeClassInfo::findByName("uCtrlPlayer");
    return record ? zeCast<uControl>(record->create()) : nullptr;
}

void uControl::getCameraPos(ZeVector3& out) const { out = mpCamera ? mpCamera->mCameraPos : ZeVector3(); }

void uControl::getTargetPos(ZeVector3& out) const { out = mpCamera ? mpCamera->mTargetPos : ZeVector3(); }
