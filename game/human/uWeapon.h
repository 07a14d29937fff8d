#pragma once
// A weapon: a character that another character holds, with the ammunition it carries.
#include "uCharacter.h"

class uWeapon : public uCharacter {
    ZE_CLASS(uWeapon, uCharacter)
public:
    uWeapon() = default;
    ~uWeapon() override = default;

    u16 mAmmoA = 0;  // ammunition counts kept with the player's equipment
    u16 mAmmoB = 0;
};
