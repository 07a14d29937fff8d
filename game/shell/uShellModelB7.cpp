/*
 * Sets up a uShellModelB1 shell on the family's MemberB7 resource set. The constructors choose the
 * set and the unit code before setup(), kill the shell if setup() fails, and the destructor calls
 * releaseMember() for that member.
 */
#include "uShellModelB7.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelB7, uShellModelB1, Unit)

namespace {

const u32 kShB7Effects[] = {0x02000001, 0x03000003};

}  // namespace

uShellModelB7::uShellModelB7() {
    mpResMan = &getMemberSet(MemberB7);
    setUnitCode(kModelId, 0);
    if (!setup(ZeVector3(), ZeVector3(), nullptr, nullptr, 3))
        kill();
}

uShellModelB7::uShellModelB7(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 argument) {
    mpResMan = &getMemberSet(MemberB7);
    const u8 kind = kindOf(argument);
    setUnitCode(kModelId, kind);
    if (!setup(start, target, owner, group, kind))
        kill();
}

uShellModelB7::~uShellModelB7() { releaseMember(MemberB7); }

// Argument 0 gives kind 3, while 1 or 200 gives kind 0.
u8 uShellModelB7::kindOf(u8 argument) { return argument == 0 ? 3 : 0; }

bool uShellModelB7::requestResources() {
    cResMan& set = getMemberSet(MemberB7);
    // A failing step skips the ones after it and makes the request return false; the list size is
    // in bytes.
    return set.create(0) && set.setModel("model\\sh\\shaf\\shaf00") && set.setSe("SH\\SH_B718\\SH_B718", 0) &&
           set.setEffectList(reinterpret_cast<const u8*>(kShB7Effects), u32(sizeof(kShB7Effects)));
}

void uShellModelB7::releaseResources() { getMemberSet(MemberB7).release(); }

bool uShellModelB7::bindResources() { return bindMember(MemberB7, &requestResources); }
