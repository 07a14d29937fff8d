#pragma once
// The nest stage object.
#include "uOmBases.h"

class uOm8300 : public uOm83XX {
    ZE_CLASS(uOm8300, uOm83XX)
public:
    uOm8300() = default;
    ~uOm8300() override = default;
};
