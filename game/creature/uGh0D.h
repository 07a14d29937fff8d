#pragma once
// The generator creature of model 0D that releases winged creatures.
#include "uGharl.h"

class uGh0D : public uGharl {
    ZE_CLASS(uGh0D, uGharl)
public:
    uGh0D() = default;

    s32 mGenerationNum = 0;  // released creatures still alive
};
