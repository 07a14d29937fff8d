#include "uShellModelAA.h"

ZE_CLASS_DEFINE_EX(uShellModelAA, uShellModel, Unit, uShellModelAA::kClassId, 0)

uShellModelAA::uShellModelAA(const ZeVector3& start, const ZeVector3& target, cUnit* owner, s32 value0,
                             s32 value1)
    : mTargetPos(target), mpOwnerUnit(owner), mValue0(value0), mValue1(value1) {
    setPos(start);
    setStartPos(start);
}
