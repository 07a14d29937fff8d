#include "uShellModel01D.h"

#include "ZeProperty.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"

ZE_CLASS_DEFINE(uShellModel01D, uShellModel01, Unit)

namespace {

const u32 kEffects[] = {0x06000065, 0x06000066};
cResMan sResMan;

}  // namespace

uShellModel01D::uShellModel01D()
    : uShellModel01D(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    mKind = 0;
}

uShellModel01D::uShellModel01D(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type, bool isCopy)
    : uShellModel01(start, target, owner, group, type, isCopy) {
    setUnitCode(kModelId, type);
    mpResMan = &sResMan;
    setup(start, target, owner, group, type, isCopy);
    mpLinkCollision = nullptr;
    mIsContactSePlayed = 0;
}

uShellModel01D::~uShellModel01D() {
    if (mIsResRequested && !(mMomentFlag & kMomentReleased)) {
        releaseResources();
        mMomentFlag |= kMomentReleased;
    }
    mpLinkCollision = nullptr;
}

bool uShellModel01D::requestResources() {
    return sResMan.create(2) && sResMan.setModel("model\\sh\\sh16\\sh16") &&
           sResMan.setSe("WP\\WP_0816\\WP_0816", 0) && sResMan.setSe("SH\\SH_0108\\SH_0108", kLandSeSlot) &&
           sResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kCommonSeSlot) &&
           sResMan.setOtherSe(0, "MT\\MT_HAVOK_WP_0816\\MT_HAVOK_WP_0816") &&
           sResMan.setOther(1, &rHavokLinkCollisionLayout::sClassRecord,
                            "tool\\Havok\\LinkCollision\\ShMod01_Disc") &&
           sResMan.setEffectList(reinterpret_cast<const u8*>(kEffects), u32(sizeof(kEffects))) &&
           requestCommonResources();
}

void uShellModel01D::releaseResources() {
    sResMan.release();
    releaseCommonResources();
}

void uShellModel01D::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel01D", "ShellModel01D Param", &sResMan);
}

bool uShellModel01D::bindResources() {
    const MemberBinding binding = {&sResMan, 0xB, 29, PartsHideTwo, {100, 0}, kNodeRadius, true};
    return bindMember(binding, requestResources());
}
