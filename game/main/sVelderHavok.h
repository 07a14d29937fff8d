#pragma once
// The game's physics world: the world with the two extra bodies of the boss stage.
#include "sHavok.h"

class sVelderHavok : public sHavok {
    ZE_CLASS(sVelderHavok, sHavok)
public:
    sVelderHavok() = default;
    /// Removes the extra bodies that are set.
    ~sVelderHavok() override;

    cPhysicsBody* mpExtraBody[2] = {};
};
