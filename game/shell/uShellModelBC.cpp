/*
 * Sets up a uShellModelB1 shell on the family's MemberBC resource set. The constructors pick the
 * set and unit code before setup() and kill the shell when it fails; the destructor calls
 * releaseMember() for the same member.
 */
#include "uShellModelBC.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelBC, uShellModelB1, Unit)

namespace {

const u32 kShBCEffects[] = {0x02000004, 0x03000004};

}  // namespace

uShellModelBC::uShellModelBC() {
    mpResMan = &getMemberSet(MemberBC);
    setUnitCode(kModelId, 0);
    if (!setup(ZeVector3(), ZeVector3(), nullptr, nullptr, 0))
        kill();
}

uShellModelBC::uShellModelBC(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 argument) {
    mpResMan = &getMemberSet(MemberBC);
    const u8 kind = kindOf(argument);
    setUnitCode(kModelId, kind);
    if (!setup(start, target, owner, group, kind))
        kill();
}

uShellModelBC::~uShellModelBC() { releaseMember(MemberBC); }

// Only the exact value 1 picks kind 1; 0 and 2 both give kind 0.
u8 uShellModelBC::kindOf(u8 argument) { return argument == 1 ? 1 : 0; }

bool uShellModelBC::requestResources() {
    cResMan& set = getMemberSet(MemberBC);
    // The first failing step ends the request with false, leaving the later ones undone.
    return set.create(0) && set.setModel("model\\sh\\shaf\\shaf00") &&
           set.setEffectList(reinterpret_cast<const u8*>(kShBCEffects), u32(sizeof(kShBCEffects))) &&
           set.setSe("SH\\SH_B108\\SH_B108", 0);
}

void uShellModelBC::releaseResources() { getMemberSet(MemberBC).release(); }

bool uShellModelBC::bindResources() { return bindMember(MemberBC, &requestResources); }
