#include "uShellModelBC.h"

#include "cShellResSets.h"

ZE_CLASS_DEFINE(uShellModelBC, uShellModel, Unit)

namespace {

const u32 kEffects[] = {0x2000004, 0x3000004};
cResMan sSet[1];
const ShellResDesc kDesc[1] = {
    {"model\\sh\\shaf\\shaf00", {"SH\\SH_B108\\SH_B108"}, kEffects, 2, nullptr, 0}};
const ShellResType kType[1] = {{0}};
const cShellResSets sResSets(sSet, kDesc, kType, false);

}  // namespace

uShellModelBC::uShellModelBC() {
    mpResMan = sResSets.getSet(0);
    setUnitCode(kModelId, 0);
}

uShellModelBC::uShellModelBC(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 flag)
    : mTargetPos(target), mpOwnerUnit(owner), mpGroupUnit(group) {
    mpResMan = sResSets.getSet(0);
    setUnitCode(kModelId, flag == 1 ? 1 : 0);
    setPos(start);
    mStartPos = start;
}

bool uShellModelBC::requestResources() { return sResSets.request(0); }

void uShellModelBC::releaseResources() { sResSets.release(0); }
