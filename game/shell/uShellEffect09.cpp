#include "uShellEffect09.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellEffect09, uShellEffect, Effect)

namespace {

cResMan sResMan;

}  // namespace

uShellEffect09::uShellEffect09(const ZeVector3& launch, const ZeVector3& aim, const ZeVector3& direction,
                               cUnit* target, s32 targetJoint, cUnit* owner, cUnit* parent, u8 netMode)
    : mAimPos(aim), mDir(direction), mpTarget(target), mTargetJntNo(targetJoint), mpParentUnit(parent),
      mNetMode(netMode) {
    mStartPos = launch;
    mpOwner = owner;
    setPos(launch);
}

bool uShellEffect09::requestResources(u8 type) { return type >= kTypeNum || sResMan.create(0); }

void uShellEffect09::releaseResources(u8 type) {
    if (type < kTypeNum)
        sResMan.release();
}
