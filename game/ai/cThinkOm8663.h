#pragma once
// The crumbling concrete props' brain: the object's damage flags become its break request, and online the
// break goes to the other machines once with the hit's direction and strength, or comes from them once.
#include "cThinkOm.h"

class cThinkOm8663 : public cThinkOm {
    ZE_CLASS(cThinkOm8663, cThinkOm)
public:
    static constexpr u32 kWordBreak = 2;

    /// Runs without the base think and never requests mode 0.
    bool think(uCharacter* character) override;

    u8 mDone = 0;  // the break was sent or received
};

class cThinkOm8664 : public cThinkOm8663 {
    ZE_CLASS(cThinkOm8664, cThinkOm8663)
};
