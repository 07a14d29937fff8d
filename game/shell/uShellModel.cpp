#include "uShellModel.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uShellModel, uCharacter, Unit, 0, ZeClassInfo::FlagAbstract)
ZE_CLASS_DEFINE(uShellModel01, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel0B, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel03, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel06, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel0A, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel0D, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel0E, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModel40, uShellModel, Unit)
ZE_CLASS_DEFINE(uShellModelB2, uShellModel, Unit)

namespace {

cResMan sModel0BSet;

}  // namespace

uShellModel0B::uShellModel0B(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB,
                             bool isRemote)
    : mStartPos(start), mTargetPos(target), mpUnitA(unitA), mpUnitB(unitB), mIsRemote(isRemote) {
    setPos(start);
}

bool uShellModel0B::requestResources() { return sModel0BSet.create(0); }

void uShellModel0B::releaseResources() { sModel0BSet.release(); }
