#include "uShellEffect04.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellEffect04, uShellEffect, Effect)

namespace {

cResMan sResMan;

}  // namespace

uShellEffect04::uShellEffect04(const ZeVector3& start, const ZeVector3& end, cUnit* target, s32 targetJoint,
                               cUnit* owner, cUnit* unit, u8 type)
    : mEndPos(end), mpTarget(target), mTargetJntNo(targetJoint), mpUnit(unit) {
    mStartPos = start;
    mShellType = type;
    mpOwner = owner;
    setPos(start);
}

bool uShellEffect04::requestResources(u8 /*type*/) { return sResMan.create(0); }

void uShellEffect04::releaseResources(u8 /*type*/) { sResMan.release(); }
