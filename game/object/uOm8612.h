#pragma once
// The rock pile stage object.
#include "uOmBases.h"

class uOm8612 : public uOm86XX {
    ZE_CLASS(uOm8612, uOm86XX)
public:
    uOm8612() = default;
    ~uOm8612() override = default;
};
