#pragma once
// The mission's result screen of a type (0 cleared, 1 ended, 2 left); the mission reads the player's choice
// in its state (1 go on, 2 the ranking).
#include "cUnit.h"

class uIdResult00 : public cUnit {
    ZE_CLASS(uIdResult00, cUnit)
public:
    uIdResult00() = default;
    explicit uIdResult00(u32 type) : mType(type) {}

    void registerProperties(ZePropertyList& list) override;

    u32 mType = 0;
    s32 mStatus = 0;
};
