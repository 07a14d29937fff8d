#include "cThinkProgram.h"

// The operand words of the operations that take a fixed number; condition forms count theirs in
// `operandCount`, and an unknown operation answers -1.
s32 cThinkProgram::fixedOperands(u32 op) {
    switch (op) {
    case OpWaitFrames:
    case OpAction:
    case OpActionForce:
    case OpCall:
    case OpRepeat:
    case OpWaitFramesNoInterrupt:
    case OpCase:
    case OpNote:
    case OpWaitTime:
    case OpWaitTimeNoInterrupt:
    case OpTimedLoop:
    case OpSwitch:
        return 1;
    case OpCommand:
    case OpSetFree:
    case OpRandomFree:
    case OpAddFree:
    case OpSubFree:
    case OpAddFreeTime:
    case OpSubFreeTime:
        return 2;
    default:
        return op < OpNum ? 0 : -1;
    }
}

s32 cThinkProgram::operandCount(u32 offset) const {
    if (!mpBank || offset >= mWordNum)
        return -1;
    const u32 op = mpBank[offset];
    if (!isConditionForm(op))
        return fixedOperands(op);
    if (offset + 1 >= mWordNum)
        return -1;
    return isComparison(mpBank[offset + 1]) ? 3 : 2;
}

// One pass over the words with a stack of up to 64 open blocks, so a program from outside data cannot run off
// its bank or close a block it did not open.
bool cThinkProgram::validate() const {
    if (!isValid())
        return false;
    constexpr u32 kOpenerMax = 64;
    u32 opener[kOpenerMax];
    u32 depth = 0;
    const auto opens = [](u32 op) {
        return op == OpIf || op == OpIfNot || op == OpWhile || op == OpWhileNot || op == OpRepeat ||
               op == OpTimedLoop || op == OpSwitch;
    };
    for (u32 at = 0; at < mWordNum;) {
        const s32 operands = operandCount(at);
        if (operands < 0 || at + 1 + u32(operands) > mWordNum)
            return false;
        const u32 op = mpBank[at];
        if (op == OpCall && mpBank[at + 1] >= mWordNum)
            return false;
        const u32 top = depth ? mpBank[opener[depth - 1]] : OpNum;
        if (opens(op)) {
            if (depth >= sizeof(opener) / sizeof(opener[0]))
                return false;
            opener[depth++] = at;
        } else if (op == OpElse) {
            if (top != OpIf && top != OpIfNot)
                return false;
        } else if (op == OpCase || op == OpDefault) {
            if (top != OpSwitch)
                return false;
        } else if (op == OpEndIf || op == OpEndWhile || op == OpEndRepeat || op == OpEndTimedLoop ||
                   op == OpEndSwitch) {
            const bool matched = (op == OpEndIf && (top == OpIf || top == OpIfNot)) ||
                                 (op == OpEndWhile && (top == OpWhile || top == OpWhileNot)) ||
                                 (op == OpEndRepeat && top == OpRepeat) ||
                                 (op == OpEndTimedLoop && top == OpTimedLoop) ||
                                 (op == OpEndSwitch && top == OpSwitch);
            if (!matched)
                return false;
            --depth;
        }
        at += 1 + u32(operands);
    }
    return depth == 0;
}
