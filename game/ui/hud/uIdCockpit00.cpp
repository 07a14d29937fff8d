#include "uIdCockpit00.h"

ZE_CLASS_DEFINE(uIdCockpit00, cUnit, Unit)

void uIdCockpit00::setDamageMark(const ZeVector3& vector, s32 power) {
    mIsHitMarkReq = 1;
    mIsCursorReq = 1;
    mDamageVec = vector;
    mIsHeavyHit = power > kHeavyHit ? 1 : 0;
}

bool uIdCockpit00::addRadarEntry(u8 allyType, u8 group, bool mode1, const ZeVector3& position, u32 extra) {
    if (mRadarEntryNum >= kRadarEntryMax)
        return false;
    RadarEntry& entry = mRadarEntry[mRadarEntryNum++];
    entry.mAllyType = allyType;
    entry.mGroup = group;
    entry.mIsMode1 = mode1;
    entry.mPos = position;
    entry.mExtra = extra;
    return true;
}
