#include "uShellModelB8.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelB8, uShellModel, Unit)

namespace {

cResMan sSet[1];
const ShellResDesc kDesc[1] = {{"model\\sh\\shaf\\shaf00", {"SH\\SH_B116\\SH_B116"}, nullptr, 0, nullptr, 0}};
const ShellResType kType[1] = {{0}};
const cShellResSets sResSets(sSet, kDesc, kType, false);

}  // namespace

uShellModelB8::uShellModelB8() {
    mpResMan = sResSets.getSet(0);
    setUnitCode(kModelId, 0);
}

uShellModelB8::uShellModelB8(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* second,
                             u8 type)
    : mTargetPos(target), mpOwnerUnit(owner), mpSecondUnit(second) {
    mpResMan = sResSets.getSet(0);
    setUnitCode(kModelId, 0);
    mShellType = type < kTypeNum ? type : 0;
    mStartPos = start;
    mpHitParent = owner;
    setPos(start);
}

bool uShellModelB8::requestResources() { return sResSets.request(0); }

void uShellModelB8::releaseResources() { sResSets.release(0); }

bool uShellModelB8::bindResources() {
    if (!mHold.bind(sResSets, 0, this))
        return false;
    cResMan* set = sResSets.getSet(0);
    return set && set->applyModel(this);
}
