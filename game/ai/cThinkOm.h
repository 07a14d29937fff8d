#pragma once
// The stage-object brains: the base that stands aside while its object is busy, and the standard brain
// of the breakable props.
#include "cThink.h"

class cThinkOm : public cThink {
    ZE_CLASS(cThinkOm, cThink)
public:
    cThinkOm() = default;
    ~cThinkOm() override = default;

    /// True when the object's own logic must not run this frame: no object, its think switched off or a
    /// reaction running.
    bool think(uCharacter* character) override;
    /// The standard object think: a received break, else idle, a hit reaction or the break (sent to the
    /// other machines online); false after it requested an action.
    bool thinkStandard(uCharacter* character);
};

/// The standard brain of the breakable props; the members' brains derive from it.
class cThinkOm86xx : public cThinkOm {
    ZE_CLASS(cThinkOm86xx, cThinkOm)
public:
    bool think(uCharacter* character) override { return thinkStandard(character); }
};
