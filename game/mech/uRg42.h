#pragma once
// The mech of model 42; its class record and the display request its billboard reads.
#include "uRigant.h"

class uRg42 : public uRigant {
    ZE_CLASS(uRg42, uRigant)
public:
    uRg42() = default;

    u8 mIsBarrierReq = 0;  // raised to start the billboard's display; the billboard clears it
};
