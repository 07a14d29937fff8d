#include "uOmEvRing.h"

#include "uWeapon.h"
#include "uWp49.h"
#include "uWp4A.h"

ZE_CLASS_DEFINE_EX(uOmEvRing, uOmEtc, Unit, 0x06831300, 0)

bool uOmEvRing::giveWeapon(bool second, uCharacter* character) {
    if (!character || mKind != kWeaponRing)
        return false;
    for (u32 slot = 0; slot < 4; ++slot) {
        auto* weapon = zeCast<uWeapon>(mpWp[slot]);
        const bool wanted = second ? zeCast<uWp4A>(weapon) != nullptr : zeCast<uWp49>(weapon) != nullptr;
        if (!wanted)
            continue;
        mpWp[slot] = nullptr;
        weapon->setParent(character, 0);
        weapon->setOwnerLink(character);
        character->equipWeapon(weapon, second ? 5 : 4);
        return true;
    }
    return false;
}
