#pragma once
// The moving pillar: a stage object whose hits on a player show on the cockpit as a mech's do.
#include "uOm.h"

class uOmMovePillar : public uOm {
    ZE_CLASS(uOmMovePillar, uOm)
public:
    static constexpr u32 kClassId = 0x06831100;

    uOmMovePillar() = default;
    ~uOmMovePillar() override = default;
};
