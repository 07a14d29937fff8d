#include "uShellModel01G.h"

#include "ZeProperty.h"
#include "cResMan.h"

ZE_CLASS_DEFINE(uShellModel01G, uShellModel01, Unit)

namespace {

const u32 kEffects[] = {0x0600005F, 0x06000060};
cResMan sResMan;

}  // namespace

uShellModel01G::uShellModel01G()
    : uShellModel01G(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    mKind = 0;
}

uShellModel01G::uShellModel01G(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type, bool isCopy)
    : uShellModel01(start, target, owner, group, type, isCopy) {
    setUnitCode(kModelId, type);
    mpResMan = &sResMan;
    setup(start, target, owner, group, type, isCopy);
    mpLinkCollision = nullptr;
    mIsContactSePlayed = 0;
}

uShellModel01G::~uShellModel01G() {
    if (mIsResRequested && !(mMomentFlag & kMomentReleased)) {
        releaseResources();
        mMomentFlag |= kMomentReleased;
    }
    mpLinkCollision = nullptr;
}

bool uShellModel01G::requestResources() {
    return sResMan.create(1) && sResMan.setModel("model\\sh\\sh01\\sh01") &&
           sResMan.setSe("SH\\SH_0108\\SH_0108", kLandSeSlot) &&
           sResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kCommonSeSlot) &&
           sResMan.setEffectList(reinterpret_cast<const u8*>(kEffects), u32(sizeof(kEffects))) &&
           requestCommonResources();
}

void uShellModel01G::releaseResources() {
    sResMan.release();
    releaseCommonResources();
}

void uShellModel01G::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel01G", "ShellModel01G Param", &sResMan);
}

bool uShellModel01G::bindResources() {
    const MemberBinding binding = {&sResMan, 0xA, -1, PartsHideTwo, {100, 101}, kNodeRadius, false};
    return bindMember(binding, requestResources());
}
