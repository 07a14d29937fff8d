#pragma once
// The energy pick-up's brain: after the moves it merges a blob with its nearest mergeable neighbour, else
// lets the nearest player character in reach collect it.
#include "cThinkOm.h"

class uOm7000;

class cThinkOm7000 : public cThinkOm {
    ZE_CLASS(cThinkOm7000, cThinkOm)
public:
    static constexpr u32 kStickFrames = 3;

    void lateUpdate(uCharacter* character) override;
    /// The merge test, then the collect test.
    void updatePickup(uOm7000& blob);
};
