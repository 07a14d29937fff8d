/*
 * Builds the heavy member of the bomb family, giving it a model, sounds and a link collision
 * layout while the base class does the flying and exploding. The set is shared by the heavy
 * instances: the constructor selects it, bindResources requests it for bindMember, and the
 * destructor hands it back according to mIsResRequested.
 */
#include "uShellModel01H.h"

#include "ZeProperty.h"
#include "cResMan.h"
#include "rHavokLinkCollisionLayout.h"

ZE_CLASS_DEFINE(uShellModel01H, uShellModel01, Unit)

namespace {

const u32 kSh01HEffects[] = {0x06000061, 0x06000062};
cResMan sSh01HResMan;

}  // namespace

uShellModel01H::uShellModel01H()
    : uShellModel01H(ZeVector3(), ZeVector3(), nullptr, nullptr, kDefaultType, false) {
    mKind = 0;
}

uShellModel01H::uShellModel01H(const ZeVector3& start, const ZeVector3& target, cUnit* owner, cUnit* group,
                               u8 type, bool isCopy)
    : uShellModel01(start, target, owner, group, type, isCopy) {
    setUnitCode(kModelId, type);
    mpResMan = &sSh01HResMan;
    // The base constructor stores the fields without any set-up, so the throw starts here. The
    // answer can be dropped because a type past the tables already kills the shell.
    setup(start, target, owner, group, type, isCopy);
    mpLinkCollision = nullptr;
    mIsContactSePlayed = 0;
}

uShellModel01H::~uShellModel01H() {
    releaseOnce(mIsResRequested, [] { releaseResources(); });
    mpLinkCollision = nullptr;
}

bool uShellModel01H::requestResources() {
    return sSh01HResMan.create(2) && sSh01HResMan.setModel("model\\sh\\sh14\\sh14") &&
           sSh01HResMan.setSe("WP\\WP_0814\\WP_0814", 0) &&
           sSh01HResMan.setSe("WP_COMMON\\WP_COMMON_00\\WP_COMMON_00", kCommonSeSlot) &&
           sSh01HResMan.setOtherSe(0, "MT\\MT_HAVOK_WP_0814\\MT_HAVOK_WP_0814") &&
           sSh01HResMan.setOther(1, &rHavokLinkCollisionLayout::sClassRecord,
                                 "tool\\Havok\\LinkCollision\\ShMod01_Heavy") &&
           sSh01HResMan.setEffectList(reinterpret_cast<const u8*>(kSh01HEffects),
                                      u32(sizeof(kSh01HEffects))) &&
           requestCommonResources();
}

void uShellModel01H::releaseResources() {
    sSh01HResMan.release();
    releaseCommonResources();
}

void uShellModel01H::registerProperties(ZePropertyList& list) {
    uShellModel01::registerProperties(list);
    registerMemberPage(list, "ShellModel01H", "ShellModel01H Param", &sSh01HResMan);
}

bool uShellModel01H::bindResources() {
    // Mask 0x9 is bits 0 and 3, the two sound slots requested above. Table 28 takes the contact
    // sound in other slot 0, with the layout in other slot 1 as the body's shape.
    const MemberBinding binding = {&sSh01HResMan, 0x9, 28, PartsHideTwo, {100, 101}, kNodeRadius, true};
    return bindMember(binding, requestResources());
}
