#pragma once
// The caterpillar drill mech; its class record is what the attacker identification tests (the registry
// does not list it yet).
#include "uRigant.h"

class uRg03 : public uRigant {
    ZE_CLASS(uRg03, uRigant)
public:
    uRg03() = default;
};
