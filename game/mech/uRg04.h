#pragma once
// The eight-part ramming mech; its class record is what the after-glow's dash rule tests.
#include "uRigant.h"

class uRg04 : public uRigant {
    ZE_CLASS(uRg04, uRigant)
public:
    uRg04() = default;
};
