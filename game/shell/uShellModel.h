#pragma once
// Model projectiles: characters whose hits count for the unit that fired them.
#include "uCharacter.h"

class uShellModel : public uCharacter {
    ZE_CLASS(uShellModel, uCharacter)
public:
    uShellModel() = default;
};

class uShellModel0B : public uShellModel {
    ZE_CLASS(uShellModel0B, uShellModel)
public:
    uShellModel0B() = default;
};
