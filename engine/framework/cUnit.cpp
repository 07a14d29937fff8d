#include "cUnit.h"

ZE_CLASS_DEFINE_EX(cUnit, ZeObject, Unit, 0, ZeClassInfo::FlagAbstract)

bool cUnit::isEnable() const {
    const u32 state = getState();
    return state == StateCreated || state == StateAlive;
}

void cUnit::draw(cTrans*) {}

bool cUnit::getBoundingSphere(ZeSphere&) const { return false; }

const char* cUnit::getUnitName() const { return getClassInfo()->getName(); }

void cUnit::kill() {
    if (!isFix() && isEnable())
        setState(StateKillRequested);
}

bool cUnit::isTrans() const {
    constexpr u32 kBits = AttrTrans | AttrDrawEnable;
    return getState() == StateAlive && (mAttr & kBits) == kBits;
}

bool cUnit::isDrawable(u32 viewportNo, u8 passMask) const {
    return isTrans() && viewportNo < 8 && (getTransView() >> viewportNo & 1) != 0 &&
           (getTransMode() & passMask) != 0;
}
