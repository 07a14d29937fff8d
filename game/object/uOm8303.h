#pragma once
// The invisible hazard stage object.
#include "uOmBases.h"

class uOm8303 : public uOm83XX {
    ZE_CLASS(uOm8303, uOm83XX)
public:
    uOm8303() = default;
    ~uOm8303() override = default;
};
