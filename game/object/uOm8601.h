#pragma once
// The prop whose every damaging hit may award its score.
#include "uOmBases.h"

class uOm8601 : public uOm86XX {
    ZE_CLASS(uOm8601, uOm86XX)
public:
    uOm8601() = default;
    ~uOm8601() override = default;
};
