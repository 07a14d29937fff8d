#include "uShellModelBB.h"

#include "cShellResSets.h"

ZE_CLASS_DEFINE(uShellModelBB, uShellModel, Unit)

namespace {

const u32 kEffects[] = {0x2000002, 0x3000000};
cResMan sSet[1];
const ShellResDesc kDesc[1] = {
    {"model\\sh\\shaf\\shaf00", {"SH\\SH_AF1A\\SH_AF1A"}, kEffects, 2, nullptr, 0}};
const ShellResType kType[1] = {{0}};
const cShellResSets sResSets(sSet, kDesc, kType, false);

}  // namespace

uShellModelBB::uShellModelBB() {
    mpResMan = sResSets.getSet(0);
    setUnitCode(kModelId, 0);
}

uShellModelBB::uShellModelBB(const ZeVector3& start, const ZeVector3& target, f32 speed, u8 scatter,
                             cUnit* owner, cUnit* group, u8 selector)
    : mTargetPos(target), mSpeed(speed), mScatter(scatter), mpOwnerUnit(owner), mpGroupUnit(group) {
    mpResMan = sResSets.getSet(0);
    setUnitCode(kModelId, selector == 1 ? 2 : 0);
    setPos(start);
    mStartPos = start;
}

bool uShellModelBB::requestResources() { return sResSets.request(0); }

void uShellModelBB::releaseResources() { sResSets.release(0); }
