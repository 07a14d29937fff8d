#pragma once
// The event ring of the ring tower; the weapon rings hand their mounted beam guns over.
#include "uOmBases.h"

class uOmEvRing : public uOmEtc {
    ZE_CLASS(uOmEvRing, uOmEtc)
public:
    static constexpr u8 kWeaponRing = 2;  // `mKind` of a ring that carries weapons

    uOmEvRing() = default;

    /// Hands the first fixed beam (`second` set) or spread beam of weapon slots 0-3 to `character`, which
    /// equips it in weapon slot 5 or 4; false without a character, for another kind or without such a gun.
    bool giveWeapon(bool second, uCharacter* character);
};
