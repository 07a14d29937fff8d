#include "uFighter.h"

#include "ZeProperty.h"
#include "uShellEffect.h"
#include "uShellModel.h"
#include "uWeapon.h"

ZE_CLASS_DEFINE(uFighter, uCharacter, Unit)

void uFighter::registerProperties(ZePropertyList& list) {
    uCharacter::registerProperties(list);
    using P = ZeProperty;
    list.add(P("Fighter", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mTrace", P::TypeClass, 0, this, &mTrace));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

uFighter* uFighter::getOwnerOf(cUnit* unit) {
    cUnit* owner = nullptr;
    if (zeCast<uFighter>(unit))
        owner = unit;
    if (const auto* shell = zeCast<uShellEffect>(unit))
        owner = shell->mpOwner;
    if (const auto* shell = zeCast<uShellModel>(unit))
        owner = shell->mpHitParent;
    if (const auto* weapon = zeCast<uWeapon>(unit))
        owner = weapon->getParent();
    auto* fighter = zeCast<uFighter>(owner);
    return fighter && fighter->isEnable() ? fighter : nullptr;
}
