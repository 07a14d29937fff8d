#pragma once
// A character: a physics model under a player's or the AI's control.
#include "uHavokModel.h"

class uCharacter : public uHavokModel {
    ZE_CLASS(uCharacter, uHavokModel)
public:
    uCharacter() = default;
    ~uCharacter() override = default;

    u8 mControlStatus = 0;  // 1: under local control
};
