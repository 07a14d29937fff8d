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
cResMan sModel06Sets[uShellModel06::kTypeNum];
cResMan sModelB2Sets[uShellModelB2::kTypeNum];

}  // namespace

uShellModel0B::uShellModel0B(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB,
                             bool isRemote)
    : mStartPos(start), mTargetPos(target), mpUnitA(unitA), mpUnitB(unitB), mIsRemote(isRemote) {
    setPos(start);
}

bool uShellModel0B::requestResources() { return sModel0BSet.create(0); }

void uShellModel0B::releaseResources() { sModel0BSet.release(); }

uShellModel06::uShellModel06(const ZeVector3& position, const ZeVector3& aim, f32 speed, s32 valueA,
                             s32 valueB, f32 value, cUnit* owner, cUnit* target, u8 type)
    : mStartPos(position), mAimPos(aim), mSpeed(speed), mValueA(valueA), mValueB(valueB), mValue(value),
      mpOwnerUnit(owner), mpTargetUnit(target), mShellType(type) {
    setPos(position);
}

bool uShellModel06::requestResources(u8 type) { return type < kTypeNum && sModel06Sets[type].create(0); }

void uShellModel06::releaseResources(u8 type) {
    if (type < kTypeNum)
        sModel06Sets[type].release();
}

uShellModelB2::uShellModelB2(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 type)
    : mStartPos(start), mTargetPos(target), mpOwnerUnit(owner), mpGroupUnit(group),
      mShellType(type < kTypeNum ? type : 0) {
    setPos(start);
}

bool uShellModelB2::requestResources(u8 type) { return type < kTypeNum && sModelB2Sets[type].create(0); }

void uShellModelB2::releaseResources(u8 type) {
    if (type < kTypeNum)
        sModelB2Sets[type].release();
}

uShellModel40::uShellModel40(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 type)
    : mStartPos(start), mAimPos(aim), mpOwnerUnit(owner), mpGroupUnit(group), mShellType(type) {
    setPos(start);
}
