#pragma once
// The wheeled mech; its class record is what the player think's air control reads (the registry does not
// list it yet).
#include "uRigant.h"

class uRg06 : public uRigant {
    ZE_CLASS(uRg06, uRigant)
public:
    uRg06() = default;

    u8 mMode = 0;            // 0 the vehicle form
    ZeVector3 mDestination;  // where the enemy think drives it
};
