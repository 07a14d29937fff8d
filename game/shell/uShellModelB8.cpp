/*
 * Sets up a uShellModelB1 shell on the family's MemberB8 resource set. The creator's argument is
 * mapped to a kind, which serves as both the unit code's second part and the kind given to
 * setup(); a failed setup() kills the shell.
 */
#include "uShellModelB8.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelB8, uShellModelB1, Unit)

namespace {

const u32 kShB8Effects[] = {0x02000000, 0x03000002, 0x02000089, 0x04000125, 0x04000115};

}  // namespace

uShellModelB8::uShellModelB8() {
    mpResMan = &getMemberSet(MemberB8);
    setUnitCode(kModelId, 0);
    if (!setup(ZeVector3(), ZeVector3(), nullptr, nullptr, 2))
        kill();
}

uShellModelB8::uShellModelB8(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 argument) {
    mpResMan = &getMemberSet(MemberB8);
    const u8 kind = kindOf(argument);
    setUnitCode(kModelId, kind);
    if (!setup(start, target, owner, group, kind))
        kill();
}

uShellModelB8::~uShellModelB8() { releaseMember(MemberB8); }

u8 uShellModelB8::kindOf(u8 argument) {
    constexpr u8 kKinds[] = {2, 4, 5, 6};
    // The entries are bytes, so sizeof is also their count: argument 3 gives kind 6, and 4 falls
    // outside and gives 0.
    return argument < sizeof(kKinds) ? kKinds[argument] : 0;
}

bool uShellModelB8::requestResources() {
    cResMan& set = getMemberSet(MemberB8);
    // Stops at the first step that fails. The list size is in bytes, 20 for five entries.
    return set.create(0) && set.setModel("model\\sh\\shaf\\shaf00") && set.setSe("SH\\SH_B116\\SH_B116", 0) &&
           set.setEffectList(reinterpret_cast<const u8*>(kShB8Effects), u32(sizeof(kShB8Effects)));
}

void uShellModelB8::releaseResources() { getMemberSet(MemberB8).release(); }

bool uShellModelB8::bindResources() { return bindMember(MemberB8, &requestResources); }
