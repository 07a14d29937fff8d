#pragma once
// The first start-up area.
#include "cAreaBase.h"

class aInit : public cAreaBase {
    ZE_CLASS(aInit, cAreaBase)
public:
    aInit() = default;
    ~aInit() override = default;
};
