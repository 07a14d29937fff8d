#pragma once
// The sectioned rock structures' brains: every counted hit requests the break step, sections broken on
// another machine are taken over once, and the sections broken here are reported once.
#include "cThinkOm.h"

class cThinkOm8654 : public cThinkOm {
    ZE_CLASS(cThinkOm8654, cThinkOm)
public:
    static constexpr u32 kSectionMax = 9;

    /// Runs without the base think.
    bool think(uCharacter* character) override;

    u8 mSectionSynced[kSectionMax] = {};  // taken from the network or reported to it
};

class cThinkOm8655 : public cThinkOm8654 {
    ZE_CLASS(cThinkOm8655, cThinkOm8654)
};
