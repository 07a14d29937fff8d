/*
 * Builds the grenade member of the bomb family, which differs from the base class only in its
 * resource set, binding and property page. Construction selects the shared set and starts the
 * throw; bindResources requests the resources and lets bindMember attach them to this instance.
 */
#include "uShellModel01G.h"

#include "ZeProperty.h"
#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModel01G, uShellModel01, Unit)

namespace {

const u32 kSh01GEffects[] = {0x0600005F, 0x06000060};
cResMan sSh01GResMan;

}  // namespace

uShellModel01G::uShellModel01G()
    : uShellModel01G(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    mKind = 0;
}

uShellModel01G::uShellModel01G(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type, bool isCopy)
    : uShellModel01(start, target, owner, group, type, isCopy) {
    // The unit code and the set are in place before setup runs; the two fields below are cleared
    // after it, so nothing it stores in them survives.
    setUnitCode(kModelId, type);
    mpResMan = &sSh01GResMan;
    setup(start, target, owner, group, type, isCopy);
    mpLinkCollision = nullptr;
    mIsContactSePlayed = 0;
}

uShellModel01G::~uShellModel01G() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
    mpLinkCollision = nullptr;
}

bool uShellModel01G::requestResources() {
    return sSh01GResMan.create(1) && sSh01GResMan.setModel("model\\sh\\sh01\\sh01") &&
           sSh01GResMan.setSe("SH\\SH_0108\\SH_0108", kLandSeSlot) &&
           sSh01GResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kCommonSeSlot) &&
           sSh01GResMan.setEffectList(reinterpret_cast<const u8*>(kSh01GEffects),
                                      u32(sizeof(kSh01GEffects))) &&
           requestCommonResources();
}

void uShellModel01G::releaseResources() {
    sSh01GResMan.release();
    releaseCommonResources();
}

void uShellModel01G::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel01G", "ShellModel01G Param", &sSh01GResMan);
}

bool uShellModel01G::bindResources() {
    // Mask 0xA is bits 1 and 3, matching the two sounds requested above. The table is -1 because
    // this set holds no body shape or contact sound, and a failed hit set does not kill the shell.
    const MemberBinding binding = {&sSh01GResMan, 0xA, -1, PartsHideTwo, {100, 101}, kNodeRadius, false};
    return bindMember(binding, requestResources());
}
