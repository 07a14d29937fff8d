#include "uShellEffect09.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellEffect09, uShellEffect, Effect)

namespace {

constexpr u32 kEffects[] = {0x0200000A, 0x0300001F, 0x04000112};
cResMan sResMan;

}  // namespace

uShellEffect09::uShellEffect09(const ZeVector3& launch, const ZeVector3& aim, const ZeVector3& direction,
                               cUnit* target, s32 targetJoint, cUnit* owner, cUnit* parent, u8 netMode)
    : mAimPos(aim), mDir(direction), mpTarget(target), mTargetJntNo(targetJoint), mpParentUnit(parent),
      mNetMode(netMode) {
    mStartPos = launch;
    mpOwner = owner;
    mShellType = netMode;
    setPos(launch);
    if (netMode >= kTypeNum)
        kill();
}

bool uShellEffect09::requestResources(u8 type) {
    if (type >= kTypeNum)
        return true;
    u8 list[sizeof(kEffects)];
    for (u32 i = 0; i < sizeof(kEffects) / sizeof(u32); ++i) {
        for (u32 b = 0; b < 4; ++b)
            list[4 * i + b] = u8(kEffects[i] >> (8 * b));
    }
    return sResMan.create(2) && sResMan.setSe("SH\\SH_0947\\SH_0947", 0) &&
           sResMan.setEffectList(list, sizeof(list));
}

void uShellEffect09::releaseResources(u8 type) {
    if (type < kTypeNum)
        sResMan.release();
}
