#include "uIdCockpit00.h"

ZE_CLASS_DEFINE(uIdCockpit00, cUnit, Unit)

void uIdCockpit00::setDamageMark(const ZeVector3& vector, s32 power) {
    mIsHitMarkReq = 1;
    mIsCursorReq = 1;
    mDamageVec = vector;
    mIsHeavyHit = power > kHeavyHit ? 1 : 0;
}
