/*
 * Builds the disc member of the bomb family: it supplies a resource set and a binding, and leaves
 * flight, contact and explosion to the base class. The constructor points the shell at a set
 * shared by the disc instances, then runs the family set-up. bindResources requests that set and
 * passes the outcome to bindMember, and the destructor ties the release to mIsResRequested.
 */
#include "uShellModel01D.h"

#include "ZeProperty.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"

ZE_CLASS_DEFINE(uShellModel01D, uShellModel01, Unit)

namespace {

const u32 kSh01DEffects[] = {0x06000065, 0x06000066};
cResMan sSh01DResMan;

}  // namespace

uShellModel01D::uShellModel01D()
    : uShellModel01D(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    // Cleared after the delegated constructor has finished, so it stands over whatever the set-up
    // stored.
    mKind = 0;
}

uShellModel01D::uShellModel01D(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type, bool isCopy)
    : uShellModel01(start, target, owner, group, type, isCopy) {
    setUnitCode(kModelId, type);
    mpResMan = &sSh01DResMan;
    setup(start, target, owner, group, type, isCopy);
    mpLinkCollision = nullptr;
    mIsContactSePlayed = 0;
}

uShellModel01D::~uShellModel01D() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
    mpLinkCollision = nullptr;
}

bool uShellModel01D::requestResources() {
    // The chain stops at the first failure, so the common resources are requested only once the
    // disc's own set is filled.
    return sSh01DResMan.create(2) && sSh01DResMan.setModel("model\\sh\\sh16\\sh16") &&
           sSh01DResMan.setSe("WP\\WP_0816\\WP_0816", 0) &&
           sSh01DResMan.setSe("SH\\SH_0108\\SH_0108", kLandSeSlot) &&
           sSh01DResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kCommonSeSlot) &&
           sSh01DResMan.setOtherSe(0, "MT\\MT_HAVOK_WP_0816\\MT_HAVOK_WP_0816") &&
           sSh01DResMan.setOther(1, &rHavokLinkCollisionLayout::sClassRecord,
                                 "tool\\Havok\\LinkCollision\\ShMod01_Disc") &&
           sSh01DResMan.setEffectList(reinterpret_cast<const u8*>(kSh01DEffects),
                                      u32(sizeof(kSh01DEffects))) &&
           requestCommonResources();
}

void uShellModel01D::releaseResources() {
    sSh01DResMan.release();
    releaseCommonResources();
}

void uShellModel01D::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel01D", "ShellModel01D Param", &sSh01DResMan);
}

bool uShellModel01D::bindResources() {
    // Mask 0xB is bits 0, 1 and 3, the three slots filled by setSe above; a new sound slot needs
    // its bit here as well.
    const MemberBinding binding = {&sSh01DResMan, 0xB, 29, PartsHideTwo, {100, 0}, kNodeRadius, true};
    return bindMember(binding, requestResources());
}
