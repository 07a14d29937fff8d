#pragma once
// The charging creature of model 09 and its variant 89.
#include "uGharl.h"

class uGh09 : public uGharl {
    ZE_CLASS(uGh09, uGharl)
public:
    uGh09() = default;

    u8 mGh09Status = 0;  // the state the creature think tests
};

class uGh89 : public uGh09 {
    ZE_CLASS(uGh89, uGh09)
};
