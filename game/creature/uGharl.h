#pragma once
// The hostile creature: the fighter family of group 3.
#include "uFighter.h"

class uGharl : public uFighter {
    ZE_CLASS(uGharl, uFighter)
public:
    uGharl() = default;
    ~uGharl() override = default;

    s32 mCoreDamage = 0;  // damage taken on core nodes
};
