#pragma once
// The message window of the local player.
#include "cUnit.h"

class uIdMessage00 : public cUnit {
    ZE_CLASS(uIdMessage00, cUnit)
public:
    uIdMessage00() = default;
    ~uIdMessage00() override = default;
};
