#pragma once
// The mech of model 41; its class record and the facts its enemy think reads (the registry does not list
// it yet).
#include "uRigant.h"

class uRg41 : public uRigant {
    ZE_CLASS(uRg41, uRigant)
public:
    uRg41() = default;

    u8 mIsDamageNotice = 0;  // set by the enemy think on a flinch, a blow or a heavy hit
    u8 mIsBarrierReq = 0;    // raised to start the billboard's display; the billboard clears it
};
