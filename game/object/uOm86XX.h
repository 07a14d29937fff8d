#pragma once
// The registry parent of the breakable props.
#include "uOm.h"

class uOm86XX : public uOm {
    ZE_CLASS(uOm86XX, uOm)
public:
    uOm86XX() = default;
    ~uOm86XX() override = default;
};
