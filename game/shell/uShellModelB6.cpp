/*
 * Sets up a uShellModelAF shell that takes its resources from the family's MemberB6 set. Each
 * constructor path points mpResMan at that set, sets the unit code and then runs the base class's
 * setup(), and the destructor calls releaseMember() for the same member.
 */
#include "uShellModelB6.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelB6, uShellModelAF, Unit)

namespace {

const u32 kShB6Effects[] = {0x02000003, 0x03000001};

}  // namespace

uShellModelB6::uShellModelB6() {
    mpResMan = &getMemberSet(MemberB6);
    setUnitCode(kModelId, 0);
    if (!setup(ZeVector3(), ZeVector3(), 0.0f, 0.0f, 0, nullptr, nullptr, 1))
        kill();
}

uShellModelB6::uShellModelB6(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                             u8 selector)
    : uShellModelB6(start, target, 0.0f, 10.0f, 0, owner, group, selector) {}

// A shell whose setup() fails is still constructed but calls kill() on itself. Selector 0 gives
// kind 1, and selector 5 gives kind 0.
uShellModelB6::uShellModelB6(const ZeVector3& start, const ZeVector3& target, f32 heightFactor, f32 speed,
                             u8 scatter, cUnit* owner, cUnit* group, u8 selector) {
    mpResMan = &getMemberSet(MemberB6);
    const u8 kind = kindOf(selector);
    setUnitCode(kModelId, kind);
    if (!setup(start, target, heightFactor, speed, scatter, owner, group, kind))
        kill();
}

uShellModelB6::~uShellModelB6() { releaseMember(MemberB6); }

bool uShellModelB6::requestResources() {
    cResMan& set = getMemberSet(MemberB6);
    // The steps stop at the first failure and return false. The effect list's size is in bytes, 8
    // for the two entries.
    return set.create(0) && set.setModel("model\\sh\\shaf\\shaf00") && set.setSe("SH\\SH_B617\\SH_B617", 0) &&
           set.setEffectList(reinterpret_cast<const u8*>(kShB6Effects), u32(sizeof(kShB6Effects)));
}

void uShellModelB6::releaseResources() { getMemberSet(MemberB6).release(); }

bool uShellModelB6::bindResources() { return bindMember(MemberB6, &requestResources); }
