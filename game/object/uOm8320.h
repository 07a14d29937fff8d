#pragma once
// The stage object of move line 10 that a player steps up to.
#include "uOm.h"

class uOm8320 : public uOm {
    ZE_CLASS(uOm8320, uOm)
public:
    uOm8320() = default;
    ~uOm8320() override = default;
};
