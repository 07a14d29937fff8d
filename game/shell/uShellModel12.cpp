#include "uShellModel12.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModel12, uShellModel, Unit)

namespace {

cResMan sResMan;

}  // namespace

uShellModel12::uShellModel12(const ZeVector3& start, const ZeVector3& end, cUnit* holder, cUnit* unit)
    : mEndPos(end), mpHolder(holder), mpUnit(unit) {
    mStartPos = start;
    setPos(start);
}

bool uShellModel12::requestResources() { return sResMan.create(0); }

void uShellModel12::releaseResources() { sResMan.release(); }
