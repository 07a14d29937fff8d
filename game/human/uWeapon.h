#pragma once
// A weapon: a character that another character holds, with the ammunition it carries.
#include "uCharacter.h"

class uWeapon : public uCharacter {
    ZE_CLASS(uWeapon, uCharacter)
public:
    /// `mOwnerKind`: the kind of character that holds the weapon.
    enum OwnerKind : u8 { OwnerNone = 0, OwnerHuman = 1, OwnerMech = 2 };

    uWeapon() = default;
    ~uWeapon() override = default;

    u16 mAmmoA = 0;  // ammunition counts kept with the player's equipment
    u16 mAmmoB = 0;
    u8 mOwnerKind = OwnerNone;
};
