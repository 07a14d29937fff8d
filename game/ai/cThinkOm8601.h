#pragma once
// The hard-metal prop's brain: the first counted hit breaks it unless its attack carries a stagger bit
// (`cHitAttr::LowStaggerMask`); life never decides and nothing is sent online.
#include "cHitParam.h"
#include "cThinkOm.h"

class cThinkOm8601 : public cThinkOm {
    ZE_CLASS(cThinkOm8601, cThinkOm)
public:
    static constexpr u64 kSparedAttacks = cHitAttr::LowStaggerMask;

    bool think(uCharacter* character) override;
};
