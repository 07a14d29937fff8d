#pragma once
// The player controller: turns a player's input into its character's actions.
#include "uControl.h"

class uCharacter;

class uCtrlPlayer : public uControl {
    ZE_CLASS(uCtrlPlayer, uControl)
public:
    uCtrlPlayer() = default;
    ~uCtrlPlayer() override = default;

    /// Creates the player's characters.
    virtual void createCharacters(uCtrlPlayer* controller, u32 kind, void* param0, void* param1) {
        (void)controller;
        (void)kind;
        (void)param0;
        (void)param1;
    }
    /// Starts the controller once its characters exist.
    void start() {}

    s32 mPlNo = -1;
    uCharacter* mpChar = nullptr;
    uCharacter* mpSubChar = nullptr;  // the pilot while the main character is a mech
    u8 mIsHiddenStart = 0;
};
