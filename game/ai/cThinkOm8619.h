#pragma once
// The toppling wooden structures' brain: a break taken from another machine happens once, and the whole
// break and the parts broken here are sent once; the machine that received a break never sends it back.
#include "cThinkOm.h"

class cThinkOm8619 : public cThinkOm {
    ZE_CLASS(cThinkOm8619, cThinkOm)
public:
    static constexpr u32 kPartNum = 3;

    /// Runs without the base think.
    bool think(uCharacter* character) override;

    u8 mDone = 0;                 // the whole break was sent or received
    u8 mPartDone[kPartNum] = {};  // per part
};

class cThinkOm866b : public cThinkOm8619 {
    ZE_CLASS(cThinkOm866b, cThinkOm8619)
};
