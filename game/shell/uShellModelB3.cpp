#include "uShellModelB3.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelB3, uShellModel40, Unit)

namespace {

cResMan sResSets[uShellModelB3::kTypeNum];

}  // namespace

uShellModelB3::uShellModelB3(const ZeVector3& start, const ZeVector3& aim, cUnit* owner, cUnit* group,
                             u8 selector)
    : uShellModel40(start, aim, owner, group, selector) {}

bool uShellModelB3::requestResources(u8 type) { return type < kTypeNum && sResSets[type].create(0); }

void uShellModelB3::releaseResources(u8 type) {
    if (type < kTypeNum)
        sResSets[type].release();
}
