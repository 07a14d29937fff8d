#pragma once
// The ring tower controller: a creature without a body that carries the tower's mounted weapons.
#include "uGharl.h"

class uWeapon;

class uGh30 : public uGharl {
    ZE_CLASS(uGh30, uGharl)
public:
    static constexpr u32 kCarriedSlotNum = 4;

    uGh30() = default;

    /// Carries `weapon` in weapon slot `slot` (0-3) at the joint of `slot` + 1; nothing for another slot or
    /// without a weapon.
    void attachWeapon(u32 slot, uWeapon* weapon);

    bool mIsLive = false;        // set by the creature, read by the model-42 mech
    bool mIsWepGiveReq[2] = {};  // weapon hand-over requests of the model-42 mech
};
