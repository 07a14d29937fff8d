#include "uShellModel01D.h"

#include "cResMan.h"
#include "uWp08.h"

ZE_CLASS_DEFINE(uShellModel01D, uShellModel01, Unit)

namespace {

cResMan sResMan;

}  // namespace

uShellModel01D::uShellModel01D(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB,
                               u8 type, bool isRemote)
    : mTargetPos(target), mpUnitA(unitA), mpUnitB(unitB), mIsRemote(isRemote),
      mTimer(f32(uWp08::getShellValue(type))) {
    mStartPos = start;
    mShellType = type;
    setPos(start);
}

bool uShellModel01D::requestResources() { return sResMan.create(0); }

void uShellModel01D::releaseResources() { sResMan.release(); }
