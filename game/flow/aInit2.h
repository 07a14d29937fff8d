#pragma once
// The second start-up area.
#include "cAreaBase.h"

class aInit2 : public cAreaBase {
    ZE_CLASS(aInit2, cAreaBase)
public:
    aInit2() = default;
    ~aInit2() override = default;
};
