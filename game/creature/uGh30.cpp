#include "uGh30.h"

#include "sUnit.h"
#include "uWeapon.h"

ZE_CLASS_DEFINE_EX(uGh30, uGharl, Unit, 0x03300000, 0)

namespace {

constexpr u32 kCarriedLine = 14;

}  // namespace

void uGh30::attachWeapon(u32 slot, uWeapon* weapon) {
    if (slot >= kCarriedSlotNum || !weapon)
        return;
    mpWp[slot] = weapon;
    weapon->mAllyType = mAllyType;
    weapon->mAreaGroup = mAreaGroup;
    weapon->setControlStatus(mControlStatus);
    weapon->mOwnerKind = uWeapon::OwnerMech;
    weapon->mHandType = 1;
    weapon->setPos(ZeVector3());
    weapon->mUserWork[0] = slot + 1;
    if (weapon->mGroup == GroupWeapon && (weapon->mId == 0x49 || weapon->mId == 0x4A))
        weapon->setOwnerLink(this);
    weapon->requestAction(0, 1);
    if (sUnit* units = sUnit::spInstance; units && weapon->getMoveLine() != kCarriedLine) {
        units->removeUnit(weapon);
        units->addUnit(kCarriedLine, weapon);
    }
}
