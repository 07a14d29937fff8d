#include "uShellEffect00.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellEffect00, uShellEffect, Effect)

namespace {

constexpr u32 kGroupNum = 9;
cResMan sGroupSet[kGroupNum];

}  // namespace

uShellEffect00::uShellEffect00(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* unit,
                               u8 type)
    : mTargetPos(target), mMuzzlePos(start), mpUnit(unit) {
    mStartPos = start;
    mShellType = type;
    mpOwner = owner;
    setPos(start);
}

s32 uShellEffect00::getTypeGroup(u8 type) {
    if (type <= 2 || type == 25)
        return 0;
    if (type <= 5)
        return 1;
    if (type <= 9 || type == 26)
        return 2;
    if (type <= 12 || type == 23 || type == 28 || type == 29)
        return 3;
    if (type <= 15 || type == 30)
        return 4;
    if (type <= 17)
        return 5;
    if (type <= 19 || type == 24)
        return 6;
    if (type <= 21)
        return 7;
    return type == 27 ? 8 : -1;
}

bool uShellEffect00::requestResources(u8 type) {
    const s32 group = getTypeGroup(type);
    return group < 0 || sGroupSet[group].create(0);
}

void uShellEffect00::releaseResources(u8 type) {
    const s32 group = getTypeGroup(type);
    if (group >= 0)
        sGroupSet[group].release();
}
