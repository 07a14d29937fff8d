#pragma once
// The unit that steps one character's event script on the event-think move line.
#include "cUnit.h"

class uCharacter;

class cThinkEventScript : public cUnit {
    ZE_CLASS(cThinkEventScript, cUnit)
public:
    cThinkEventScript() = default;
    ~cThinkEventScript() override = default;

    /// Starts `script` (words in constant data, not owned) from its first word.
    void setScript(const u32* script);

    uCharacter* mpChar = nullptr;  // set by the creator; not owned
    cUnit* mpCtrl = nullptr;       // the character's controller; not owned
    const u32* mpScript = nullptr;
    const u32* mpPc = nullptr;
    s32 mWait = 0;  // frames
    u32 mOp = 0;    // the word at the program counter
};
