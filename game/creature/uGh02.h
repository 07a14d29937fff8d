#pragma once
// The burrowing creature; its class record is what the mech knock-off rule tests.
#include "uGharl.h"

class uGh02 : public uGharl {
    ZE_CLASS(uGh02, uGharl)
public:
    uGh02() = default;
};
