#pragma once
// The game's keyboard: the engine's, under a class of the game's own.
#include "sKeyboard.h"

class sVelderKeyboard : public sKeyboard {
    ZE_CLASS(sVelderKeyboard, sKeyboard)
public:
    sVelderKeyboard() = default;
};
