#pragma once
// The common creature: the benchmark fills its stages with it and turns each one by its quaternion.
#include "uGharl.h"

class uGh01 : public uGharl {
    ZE_CLASS(uGh01, uGharl)
public:
    uGh01() = default;
};
