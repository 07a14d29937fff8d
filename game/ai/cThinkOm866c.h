#pragma once
// The sounding metal prop's brain: a received sounding (code 2) plays under the same cool-down, a local one
// is sent to the other machines, and the prop otherwise stays idle.
#include "cThinkOm.h"

class cThinkOm866c : public cThinkOm {
    ZE_CLASS(cThinkOm866c, cThinkOm)
public:
    /// Runs without the base think.
    bool think(uCharacter* character) override;
};
