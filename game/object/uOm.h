#pragma once
// Stage objects. Until their subsystem is built only the pick-up spawn that screens call is here, and it
// spawns nothing.
#include "ZeVector.h"

class cUnit;

class uOm {
public:
    /// One pick-up object at `position` with `amount`, thrown at `velocity`, living `lifetime` frames; the
    /// special flag marks pick-ups of the loading screen. Null while no pick-up class exists.
    static cUnit* spawnPickup(const ZeVector3& position, f32 amount, const ZeVector3& velocity, f32 lifetime,
                              bool special);
};
