#pragma once
// The word-coded think-script interpreter: structured programs of 32-bit words run a few steps a frame
// for one character, asking their think for conditions and commands.
#include "ZeObject.h"
#include "cThinkProgram.h"

class cThink;
class uCharacter;

class cThinkScript : public ZeObject {
    ZE_CLASS(cThinkScript, ZeObject)
public:
    using Op = cThinkProgram::Op;
    using enum cThinkProgram::Op;
    using Cond = cThinkProgram::Cond;
    using enum cThinkProgram::Cond;
    static constexpr u32 kFreeNum = 16;
    static constexpr u32 kCallDepthMax = 10;
    static constexpr u32 kBlockDepthMax = 16;
    static constexpr u32 kEndlessLoopMax = 3000;
    /// Answer of `exec` when the program cannot run, and of a `WaitFrames`.
    static constexpr u32 kCannotRun = OpWaitFrames;

    cThinkScript() = default;
    ~cThinkScript() override = default;

    void registerProperties(ZePropertyList& list) override;

    void setOwner(cThink* owner) { mpOwner = owner; }
    /// Runs `program` for this frame; the last operation executed, or 8 when it cannot run.
    u32 exec(uCharacter* character, const cThinkProgram& program);
    /// Runs `program` as the main program with `interrupt` polled while it waits: the interrupt's result
    /// while it holds control, else the main program's.
    u32 execWithInterrupt(uCharacter* character, const cThinkProgram& program, cThinkScript& interrupt,
                          const cThinkProgram& interruptProgram);
    /// Resets the blocks and the calls and starts `program` from its entry.
    void load(const cThinkProgram& program);
    /// Starts the current program again.
    void restart() { load(mProgram); }
    /// Variable `index` truncated toward zero; 0 for an index of 16 or more.
    s32 getFree(u32 index) const;
    void setFree(u32 index, s32 value);

    bool mIsInterruptStop = false;  // the interrupt program runs instead of the main one
    u32 mLastExecOp = 0;
    f32 mFree[kFreeNum] = {};
    u32 mFreeIndex = 0;
    u32 mEndlessLoopCount = 0;
    u32 mEndlessLoopMax = kEndlessLoopMax;

private:
    struct Block {
        u32 mState = 0;
        u32 mLoopBack = 0;
        u32 mRepeat = 0;
        f32 mLoopTime = 0.0f;
        u32 mSwitchIndex = 0;
    };
    struct CallFrame {
        u32 mRoutineStart = 0;
        u32 mReturn = 0;
        Block mBlock;  // the loop time in whole units
        u8 mBlockDepth = 0;
        Block mStack[kBlockDepthMax];
    };

    /// An operation at word `at`, its fixed operands fetched.
    struct Operation {
        u32 op = 0;
        u32 at = 0;
        u32 a = 0;
        u32 b = 0;
    };
    /// One operation's step, by its code: true when it yields.
    using OpStep = bool (cThinkScript::*)(const Operation& operation);
    static const OpStep kOpSteps[];  // by the operation's code

    /// One operation; true when it yields.
    bool step();
    bool execute(u32 op, u32 at);
    bool opRestartRoutine(const Operation& operation);
    bool opIf(const Operation& operation);
    bool opWhile(const Operation& operation);
    bool opClose(const Operation& operation);
    bool opOutsideSwitch(const Operation& operation);
    bool opWaitFrames(const Operation& operation);
    bool opAction(const Operation& operation);
    bool opCommand(const Operation& operation);
    bool opNothing(const Operation& operation);
    bool opCall(const Operation& operation);
    bool opReturn(const Operation& operation);
    bool opRestart(const Operation& operation);
    bool opLoop(const Operation& operation);
    bool opBreak(const Operation& operation);
    bool opEndInterrupt(const Operation& operation);
    bool opSetFree(const Operation& operation);
    bool opRandomFree(const Operation& operation);
    bool opAddFree(const Operation& operation);
    bool opSubFree(const Operation& operation);
    bool opAddFreeTime(const Operation& operation);
    bool opSubFreeTime(const Operation& operation);
    bool opSwitch(const Operation& operation);
    bool opWaitTime(const Operation& operation);
    bool skip(u32 op, u32 at);
    bool close(u32 op);
    bool fetch(u32& word);
    bool condition(bool& holds);
    bool compare(u32 code, u32 index, s32 value);
    bool push(u32 state);
    bool leave();
    bool breakOut(bool isContinue);
    void resetBlocks();
    /// An error: the program starts again; the step does not yield.
    bool fail() {
        restart();
        return false;
    }

    uCharacter* mpChar = nullptr;  // not owned
    cThink* mpOwner = nullptr;     // not owned
    CallFrame mCall[kCallDepthMax];
    cThinkProgram mProgram;
    u32 mRoutineStart = 0;
    u32 mPc = 0;
    Block mBlock;
    u32 mWhileAt = 0;
    u32 mCode = CondNone;
    s32 mArgument = 0;
    s32 mWaitFrames = 0;
    f32 mWaitTime = 0.0f;
    Block mStack[kBlockDepthMax];
    u8 mBlockDepth = 0;
    u8 mCallDepth = 0;
    u8 mIsContinue = 0;
};
