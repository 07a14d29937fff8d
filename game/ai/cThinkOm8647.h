#pragma once
// The two-pane glass prop's brain: each pane's break is taken from the other machines or reported to them
// once; a break taken over is never sent back.
#include "cThinkOm.h"

class cThinkOm8647 : public cThinkOm {
    ZE_CLASS(cThinkOm8647, cThinkOm)
public:
    /// Bits of word 1 of the block: the pane of damage part 0, that of damage part 1.
    static constexpr u32 kBlockPart0 = 0x01;
    static constexpr u32 kBlockPart1 = 0x02;

    bool think(uCharacter* character) override;

    bool mPart0Synced = false;
    bool mPart1Synced = false;
};
