#pragma once
// The charging creature of model 0F.
#include "uGharl.h"

class uGh0f : public uGharl {
    ZE_CLASS(uGh0f, uGharl)
public:
    uGh0f() = default;

    bool mIsCharge = false;
};
