#include "uShellModel0B.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModel0B, uShellModel, Unit)

namespace {

cResMan sModel0BSet;

}  // namespace

uShellModel0B::uShellModel0B(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB,
                             bool isRemote)
    : mTargetPos(target), mpUnitA(unitA), mpUnitB(unitB), mIsRemote(isRemote) {
    mStartPos = start;
    setPos(start);
}

bool uShellModel0B::requestResources() { return sModel0BSet.create(0); }

void uShellModel0B::releaseResources() { sModel0BSet.release(); }
