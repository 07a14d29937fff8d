#include "uShellModelB6.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelB6, uShellModel, Unit)

namespace {

cResMan sSet[1];
const ShellResDesc kDesc[1] = {{"model\\sh\\shaf\\shaf00", {"SH\\SH_B617\\SH_B617"}, nullptr, 0, nullptr, 0}};
const ShellResType kType[1] = {{0}};
const cShellResSets sResSets(sSet, kDesc, kType, false);

}  // namespace

uShellModelB6::uShellModelB6() {
    mpResMan = sResSets.getSet(0);
    setUnitCode(kModelId, 0);
}

uShellModelB6::uShellModelB6(const ZeVector3& start, const ZeVector3& target, cUnit* shooter, cUnit* owner,
                             u32 flag)
    : uShellModelB6(start, target, 0.0f, 10.0f, 0.0f, shooter, owner, flag) {}

uShellModelB6::uShellModelB6(const ZeVector3& start, const ZeVector3& target, f32 lift, f32 speed, f32 spin,
                             cUnit* shooter, cUnit* owner, u32 flag)
    : mTargetPos(target), mLift(lift), mLaunchSpeed(speed), mSpin(spin), mpShooter(shooter),
      mpOwnerUnit(owner), mFlag(flag) {
    mpResMan = sResSets.getSet(0);
    setUnitCode(kModelId, 0);
    mStartPos = start;
    mpHitParent = owner;
    setPos(start);
}

bool uShellModelB6::requestResources() { return sResSets.request(0); }

void uShellModelB6::releaseResources() { sResSets.release(0); }

bool uShellModelB6::bindResources() {
    if (!mHold.bind(sResSets, 0, this))
        return false;
    cResMan* set = sResSets.getSet(0);
    return set && set->applyModel(this);
}
