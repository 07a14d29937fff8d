#pragma once
// The unit that steps one character's event script on the event-think move line.
#include "cUnit.h"

class uCharacter;

class cThinkEventScript : public cUnit {
    ZE_CLASS(cThinkEventScript, cUnit)
public:
    /// Operation words of an event script.
    enum Op : u32 {
        EvEnd,
        EvWait,
        EvWaitDemo,
        EvDemo0,
        EvDemo2,
        EvDemo1,
        EvDemo,
        EvKill,
        EvSetPos,
        EvSetYaw,
        EvLand,
        EvDemo4,
        EvJump,
        EvCall,
        EvReturn,
        EvSkip,
        EvNum,
    };
    /// Operation sizes in words, the operation's own word included.
    static constexpr u8 kOpSize[EvNum] = {1, 2, 1, 1, 4, 4, 5, 1, 4, 2, 3, 2, 2, 2, 1, 2};
    static constexpr u32 kReturnNum = 4;
    /// Operations one frame runs at most; a script that never waits goes on in the next frame.
    static constexpr u32 kStepMax = 4096;

    cThinkEventScript() = default;
    ~cThinkEventScript() override = default;

    /// Starts the `wordNum` words of `script` (constant data, not owned) from the first one. `EvJump` and
    /// `EvCall` operands are word offsets from that word.
    void setScript(const u32* script, u32 wordNum);
    /// The frame: drops dead links, ends without a character, counts the wait down, then steps.
    void move() override;

    uCharacter* mpChar = nullptr;  // set by the creator; not owned
    cUnit* mpCtrl = nullptr;       // the character's controller; not owned
    const u32* mpScript = nullptr;
    const u32* mpPc = nullptr;
    s32 mWait = 0;  // frames
    u32 mOp = 0;    // the word at the program counter
    u32 mIsFinished = 0;
    u32 mReturn[kReturnNum] = {};  // word offsets
    s8 mReturnNum = 0;
    u32 mWordNum = 0;

private:
    void step();
    /// The script ends as at `EvEnd`.
    void end();
    /// Operand `n` (1 the first) of the operation at the program counter; false outside the script.
    bool operand(u32 n, u32& word) const;
    /// The program counter to word `offset`; false outside the script.
    bool jump(u32 offset);
    u32 offsetOfPc() const { return u32(mpPc - mpScript); }
};
