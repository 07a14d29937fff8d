/*
 * Sets up a uShellModelAF shell on the family's MemberBB resource set. The constructor without a
 * height factor passes 0 on to the full one, which picks the set, sets the unit code and runs
 * setup().
 */
#include "uShellModelBB.h"

#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModelBB, uShellModelAF, Unit)

namespace {

const u32 kShBBEffects[] = {0x02000002, 0x03000000};

}  // namespace

uShellModelBB::uShellModelBB() {
    mpResMan = &getMemberSet(MemberBB);
    setUnitCode(kModelId, 0);
    if (!setup(ZeVector3(), ZeVector3(), 0.0f, 0.0f, 0, nullptr, nullptr, 0))
        kill();
}

uShellModelBB::uShellModelBB(const ZeVector3& start, const ZeVector3& target, f32 speed, u8 scatter,
                             cUnit* owner, cUnit* group, u8 selector)
    : uShellModelBB(start, target, 0.0f, speed, scatter, owner, group, selector) {}

// The kind from kindOf() goes to both the unit code and setup(), so the two agree. When setup()
// fails the object still exists but has called kill().
uShellModelBB::uShellModelBB(const ZeVector3& start, const ZeVector3& target, f32 heightFactor, f32 speed,
                             u8 scatter, cUnit* owner, cUnit* group, u8 selector) {
    mpResMan = &getMemberSet(MemberBB);
    const u8 kind = kindOf(selector);
    setUnitCode(kModelId, kind);
    if (!setup(start, target, heightFactor, speed, scatter, owner, group, kind))
        kill();
}

uShellModelBB::~uShellModelBB() { releaseMember(MemberBB); }

bool uShellModelBB::requestResources() {
    cResMan& set = getMemberSet(MemberBB);
    // Each step runs only if the one before succeeded, and the effect list's size is given in
    // bytes, 8 here.
    return set.create(0) && set.setModel("model\\sh\\shaf\\shaf00") && set.setSe("SH\\SH_AF1A\\SH_AF1A", 0) &&
           set.setEffectList(reinterpret_cast<const u8*>(kShBBEffects), u32(sizeof(kShBBEffects)));
}

void uShellModelBB::releaseResources() { getMemberSet(MemberBB).release(); }

bool uShellModelBB::bindResources() { return bindMember(MemberBB, &requestResources); }
