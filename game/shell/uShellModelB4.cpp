#include "uShellModelB4.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelB4, uShellModel40, Unit)

namespace {

cResMan sMissileSet;  // type 4
cResMan sPodSet;      // type 11

cResMan& setOf(u8 selector) { return uShellModelB4::getTypeOf(selector) == 11 ? sPodSet : sMissileSet; }

}  // namespace

uShellModelB4::uShellModelB4(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 selector)
    : uShellModel40(start, aim, owner, group, getTypeOf(selector)) {}

bool uShellModelB4::requestResources(u8 selector) { return setOf(selector).create(0); }

void uShellModelB4::releaseResources(u8 selector) { setOf(selector).release(); }
