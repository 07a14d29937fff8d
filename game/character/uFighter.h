#pragma once
// A character that fights on foot, in a mech or as a creature.
#include "cPathTrace.h"
#include "uCharacter.h"

class uFighter : public uCharacter {
    ZE_CLASS(uFighter, uCharacter)
public:
    uFighter() = default;
    ~uFighter() override = default;

    void registerProperties(ZePropertyList& list) override;

    /// The fighter a unit's hits count for: a fighter itself, an effect projectile's owner, a model
    /// projectile's hit parent or a weapon's holder; null unless that is a created or alive fighter.
    static uFighter* getOwnerOf(cUnit* unit);

    ZeVector3 mLavaPos;  // the lava surface the character last stood in
    cPathTrace mTrace;   // the route walk's follower while route tables are off
};
