#pragma once
// A character that fights on foot or in a mech: its routine, mode and action bytes.
#include "uCharacter.h"

class uFighter : public uCharacter {
    ZE_CLASS(uFighter, uCharacter)
public:
    uFighter() = default;
    ~uFighter() override = default;

    /// The fighter a unit's hits count for: the unit itself when it is a fighter, else null.
    static uFighter* getOwnerOf(cUnit* unit) { return zeCast<uFighter>(unit); }

    u8 mRoutine = 0;
    u8 mMode = 0;
    u8 mAction = 0;
};
