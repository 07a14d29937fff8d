#pragma once
// A think program: a view of a bank of 32-bit script words, and the check of its form (operations,
// operands, closers, call targets). Portable: the words may come from outside data.
#include "ZeTypes.h"

/// A bank of words, its word count and the entry offset. `Call` operands are word offsets from the bank's
/// first word.
struct cThinkProgram {
    /// Operation words.
    enum Op : u32 {
        OpRestartRoutine,
        OpIf,
        OpIfNot,
        OpElse,
        OpEndIf,
        OpWhile,
        OpWhileNot,
        OpEndWhile,
        OpWaitFrames,
        OpAction,
        OpActionForce,
        OpCommand,
        OpNop,
        OpCall,
        OpReturn,
        OpRestart,
        OpRepeat,
        OpEndRepeat,
        OpBreak,
        OpWaitFramesNoInterrupt,
        OpEndInterrupt,
        OpSetFree,
        OpRandomFree,
        OpAddFree,
        OpSubFree,
        OpSwitch,
        OpEndSwitch,
        OpCase,
        OpDefault,
        OpNote,
        OpContinue,
        OpWaitTime,
        OpWaitTimeNoInterrupt,
        OpAddFreeTime,
        OpSubFreeTime,
        OpTimedLoop,
        OpEndTimedLoop,
        OpNum,
    };
    /// The interpreter's own condition codes; codes below `CondNone` go to the owner's `checkCondition`.
    enum Cond : u32 {
        CondNone = 0x70000000,
        CondAlways = 0x70000001,
        CondRandom = 0x70000002,  // argument: threshold << 16 | range
        CondEqual = 0x70000003,   // these six take a variable index and a value
        CondNotEqual = 0x70000004,
        CondGreater = 0x70000005,
        CondGreaterEqual = 0x70000006,
        CondLess = 0x70000007,
        CondLessEqual = 0x70000008,
    };

    bool operator==(const cThinkProgram& other) const {
        return mpBank == other.mpBank && mEntry == other.mEntry;
    }
    bool isValid() const { return mpBank && mEntry < mWordNum; }

    /// The operations whose first operand is a condition code.
    static bool isConditionForm(u32 op) {
        return op == OpIf || op == OpIfNot || op == OpWhile || op == OpWhileNot;
    }
    /// The interpreter's comparisons, which take a variable index and a value.
    static bool isComparison(u32 code) { return code >= CondEqual && code <= CondLessEqual; }
    /// Operand words of `op` other than the condition form's; -1 for an unknown operation.
    static s32 fixedOperands(u32 op);
    /// The operand words that follow the operation word at `offset`; -1 when unknown or cut.
    s32 operandCount(u32 offset) const;
    /// Whether the program is well formed: operations known, operands inside the bank, closers matched,
    /// call targets inside the bank.
    bool validate() const;

    const u32* mpBank = nullptr;
    u32 mWordNum = 0;
    u32 mEntry = 0;
};
