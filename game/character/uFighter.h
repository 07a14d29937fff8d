#pragma once
// A character that fights on foot or in a mech: its routine, mode and action bytes.
#include "cPathTrace.h"
#include "uCharacter.h"

class uFighter : public uCharacter {
    ZE_CLASS(uFighter, uCharacter)
public:
    uFighter() = default;
    ~uFighter() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// The fighter a unit's hits count for: the unit itself when it is a fighter, else null.
    static uFighter* getOwnerOf(cUnit* unit) { return zeCast<uFighter>(unit); }

    cPathTrace mTrace;  // the route walk's follower while route tables are off
    u8 mRoutine = 0;
    u8 mMode = 0;
    u8 mAction = 0;
};
