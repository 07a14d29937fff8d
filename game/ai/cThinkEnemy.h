#pragma once
// The think of an enemy: its behaviour mode and the script it may run.
#include "cThink.h"

class cThinkEnemy : public cThink {
    ZE_CLASS(cThinkEnemy, cThink)
public:
    cThinkEnemy() = default;
    ~cThinkEnemy() override = default;

    /// Stores `mode` and stops the script; modes 131 and 133 also clear the byte after the mode.
    void setMode(u8 mode);

    u8 mMode = 0;
    u8 mModeSub = 0;
    u8 mIsScriptRunning = 0;
};
