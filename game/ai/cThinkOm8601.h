#pragma once
// The hard-metal prop's brain: the first counted hit breaks it unless its attack carries bit 0x01000000
// or 0x20000000; life never decides and nothing is sent online.
#include "cThinkOm.h"

class cThinkOm8601 : public cThinkOm {
    ZE_CLASS(cThinkOm8601, cThinkOm)
public:
    static constexpr u64 kSparedAttacks = 0x01000000u | 0x20000000u;

    bool think(uCharacter* character) override;
};
