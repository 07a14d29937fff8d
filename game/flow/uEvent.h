#pragma once
// The event character: a plain character that goes to its update routine as soon as it is set up.
#include "uCharacter.h"

class uEvent : public uCharacter {
    ZE_CLASS(uEvent, uCharacter)
public:
    uEvent() = default;
    ~uEvent() override = default;

    /// The character's set-up, then routine 1 at once.
    void initRoutine() override;
};
