#include "uShellModel18.h"

#include "cResMan.h"
#include "uWp08.h"

ZE_CLASS_DEFINE(uShellModel18, uShellModel, Unit)

namespace {

cResMan sResMan;

}  // namespace

uShellModel18::uShellModel18(const ZeVector3& start, const ZeVector3& target, cUnit* unitA, cUnit* unitB,
                             u8 type, bool isRemote)
    : mTargetPos(target), mpUnitA(unitA), mpUnitB(unitB), mIsRemote(isRemote),
      mTimer(f32(uWp08::getShellValue(type))) {
    mStartPos = start;
    mShellType = type;
    setPos(start);
}

bool uShellModel18::requestResources() { return sResMan.create(0); }

void uShellModel18::releaseResources() { sResMan.release(); }
