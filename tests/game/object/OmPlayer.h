#pragma once
// A player's character for the stage-object tests: it binds nothing, stands where it is put and counts
// its once-after-a-flag step; placed on the character line with a player controller in its slot.
#include "ZeVector.h"
#include "uFighter.h"

class OmPlayer : public uFighter {
    ZE_CLASS(OmPlayer, uFighter)
public:
    static constexpr u32 kLine = 12;

    OmPlayer();
    void preStepOnce() override { ++mPreSteps; }

    /// The character of player slot `slot` (activated when it is not) at `position`.
    static OmPlayer* place(s32 slot, const ZeVector3& position);
    /// The characters and the player controllers off their lines.
    static void clearAll();

    u32 mPreSteps = 0;
};
