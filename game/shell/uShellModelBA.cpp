#include "uShellModelBA.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelBA, uShellModel40, Unit)

namespace {

cResMan sSet;

}  // namespace

uShellModelBA::uShellModelBA(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 netMode)
    : uShellModel40(start, target, owner, group, kEntry), mNetMode(netMode) {}

bool uShellModelBA::requestResources() { return sSet.create(0); }

void uShellModelBA::releaseResources() { sSet.release(); }
