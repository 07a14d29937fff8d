#pragma once
// The stage object the armoured boss's jump attack needs.
#include "uOmBases.h"

class uOm8304 : public uOm83XX {
    ZE_CLASS(uOm8304, uOm83XX)
public:
    uOm8304() = default;
    ~uOm8304() override = default;
};
