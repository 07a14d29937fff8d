#pragma once
// The front-end area.
#include "cAreaBase.h"

class aVelderDemo : public cAreaBase {
    ZE_CLASS(aVelderDemo, cAreaBase)
public:
    aVelderDemo() = default;
    ~aVelderDemo() override = default;
};
