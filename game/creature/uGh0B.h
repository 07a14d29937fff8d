#pragma once
// The wall-walking creature of model 0B.
#include "uGharl.h"

class uGh0B : public uGharl {
    ZE_CLASS(uGh0B, uGharl)
public:
    uGh0B() = default;

    f32 mAliveTimer = 0.0f;  // game ticks since the creature appeared
};
