/*
 * Steps a program counter through a think program's words, one operation at a time, until one
 * yields the frame. By the state of the open block, `step` either runs a word through the
 * `kOpSteps` table or passes over it in `skip`; both hand closing words to `close`. The innermost
 * block lives in `mBlock`, the outer ones in `mStack`, and a call saves them all in a `CallFrame`.
 * Errors share one path: `fail` reloads the program and stepping goes on in the same frame, so a
 * program that keeps failing stops at the step limit. `exec` needs an owner, which answers
 * conditions and commands.
 */
#include "cThinkScript.h"
#include "GameShared.h"
#include "ZeClassInfo.h"
#include "ZeProperty.h"
#include "cThink.h"
#include "sVelderMain.h"
#include "uCharacter.h"

#include <cmath>
#include <iterator>

ZE_CLASS_DEFINE(cThinkScript, ZeObject, Unit)

namespace {

// The order of the values matters: `close` accepts an endif for states 1 to 5 and an endswitch for
// 11 to 13 by range. Zero is the state outside all blocks, which a fresh `Block` has.
enum ScriptState : u32 {
    StatePlain = 0,
    StateThen = 1,
    StateElse = 2,
    // The condition failed; an else at this level opens the other branch.
    StateSkipThen = 3,
    // The if block is done with: an else at this level changes nothing and only the endif ends the
    // skip.
    StateSkipToEndIf = 4,
    StateThenNot = 5,
    StateWhile = 6,
    StateWhileNot = 7,
    StateSkipWhile = 8,
    StateLoop = 9,
    StateSkipLoop = 10,
    // No case has matched yet; words are passed over while each case value met is compared.
    StateSwitch = 11,
    StateCase = 12,
    StateSkipSwitch = 13,
};

// `StateSwitch` counts as skipping, so words between a switch and its first matching case do not
// run.
bool isSkipping(u32 state) {
    return state == StateSkipThen || state == StateSkipToEndIf || state == StateSkipWhile ||
           state == StateSkipLoop || state == StateSwitch || state == StateSkipSwitch;
}

/// The variable truncated toward zero, saturated to the 32-bit range.
s32 truncateToS32(f32 value) {
    // Only NaN differs from itself. It needs its own answer, since it would pass both range tests
    // below and reach the cast.
    if (!(value == value))
        return 0;
    // The literal rounds to 2147483648.0f. The next f32 below it, 2147483520, still fits an s32,
    // while a cast from outside the range is undefined.
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return s32(-2147483647 - 1);
    return s32(value);
}

}  // namespace

void cThinkScript::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    ZeObject::registerProperties(list);
    list.addPage(this, "Base");
    list.add(P("mLastExecOp", P::TypeU32, 0, this, &mLastExecOp));
    list.add(P("mIsInterruptStop", P::TypeBool, 0, this, &mIsInterruptStop));
    list.add(P("mFree", P::TypeF32, P::FlagArray, this, &mFree[0], kFreeNum));
    list.add(P("mFreeIndex", P::TypeU32, 0, this, &mFreeIndex));
    list.add(P("mEndlessLoopCount", P::TypeU32, 0, this, &mEndlessLoopCount));
    list.add(P("mEndlessLoopMax", P::TypeU32, 0, this, &mEndlessLoopMax));
    list.addPageEnd(this);
}

s32 cThinkScript::getFree(u32 index) const { return index < kFreeNum ? truncateToS32(mFree[index]) : 0; }

// Large values lose their low bits in the f32: 16777217 is stored, and read back, as 16777216. An
// index of 16 or more is ignored.
void cThinkScript::setFree(u32 index, s32 value) {
    if (index < kFreeNum)
        mFree[index] = f32(value);
}

// Leaves the call stack, the program counter and the free variables alone, so each caller sets the
// counter itself. Clearing `mIsInterruptStop` here is what lets a restarted main script run again.
void cThinkScript::resetBlocks() {
    mBlock = Block();
    mBlockDepth = 0;
    mIsContinue = 0;
    mWaitFrames = 0;
    mWaitTime = 0.0f;
    mIsInterruptStop = false;
    mCode = CondNone;
}

// The free variables keep their values over a restart. The program is held as a view, so its bank
// must stay alive while the script uses it.
void cThinkScript::load(const cThinkProgram& program) {
    resetBlocks();
    mCallDepth = 0;
    mProgram = program;
    mRoutineStart = program.mEntry;
    mPc = program.mEntry;
}

// One frame of the script: a wait counts down, else operations step until one yields; a program that never
// yields starts over after `mEndlessLoopMax` steps. Answers the last operation run.
u32 cThinkScript::exec(uCharacter* character, const cThinkProgram& program) {
    if (!mpOwner || !program.isValid() || !character || mIsInterruptStop)
        return kCannotRun;
    // Programs are told apart by bank pointer and entry only. Passing the same one each frame
    // resumes it; passing another drops the old one's calls, blocks and waits.
    if (!(program == mProgram) || !mProgram.isValid())
        load(program);
    // A waiting frame returns with `mLastExecOp` still naming the wait, so `execWithInterrupt` can
    // poll the interrupt on each such frame and not just on the first.
    if (mWaitFrames != 0) {
        --mWaitFrames;
        return mLastExecOp;
    }
    if (mWaitTime > 0.0f) {
        mWaitTime -= frameStep();
        return mLastExecOp;
    }
    // The last countdown can pass zero (0.5 left less a step of 1.0 gives -0.5); the excess is
    // dropped, not carried into the next wait.
    mWaitTime = 0.0f;
    mpChar = character;
    mEndlessLoopCount = 0;
    // Set only while operations run, so the owner's `checkCondition` and `execCommand` are called
    // with it pointing at this script.
    mpOwner->mpRunScript = this;
    while (!step()) {
        // With a limit of 3000, the 3000th step in a row that does not yield ends the frame, and
        // the program begins again at its entry on the next one.
        if (++mEndlessLoopCount >= mEndlessLoopMax) {
            restart();
            break;
        }
    }
    mpOwner->mpRunScript = nullptr;
    return mLastExecOp;
}

// While the main script waits, the interrupt runs; when it takes over (does not end with its end operation)
// the main script stops until the interrupt ends, and then starts over.
u32 cThinkScript::execWithInterrupt(uCharacter* character, const cThinkProgram& program,
                                    cThinkScript& interrupt, const cThinkProgram& interruptProgram) {
    if (mIsInterruptStop) {
        const u32 answer = interrupt.exec(character, interruptProgram);
        if (answer != OpEndInterrupt)
            return answer;
        // Besides rewinding the main script this clears `mIsInterruptStop`; with the flag still
        // set, the `exec` below would refuse to run.
        restart();
    }
    const u32 answer = exec(character, program);
    // The two NoInterrupt waits have their own codes and so return here without a poll.
    if (answer != OpWaitFrames && answer != OpWaitTime)
        return answer;
    if (interrupt.exec(character, interruptProgram) != OpEndInterrupt)
        mIsInterruptStop = true;
    return answer;
}

// Each word read while stepping passes this bound check, so running off the bank's end or into a
// cut operand is reported, with `mPc` unmoved.
bool cThinkScript::fetch(u32& word) {
    if (mPc >= mProgram.mWordNum)
        return false;
    word = mProgram.mpBank[mPc++];
    return true;
}

bool cThinkScript::step() {
    // Taken before the fetch moves `mPc`: a while stores the address of its own word to jump back
    // to, and `skip` measures operands from it.
    const u32 at = mPc;
    u32 op = 0;
    if (!fetch(op))
        return fail();
    return isSkipping(mBlock.mState) ? skip(op, at) : execute(op, at);
}

// Free word `index`, truncated, against `value`, both as unsigned words.
bool cThinkScript::compare(u32 code, u32 index, s32 value) {
    // A bad index fails every comparison, `CondNotEqual` included.
    if (index >= kFreeNum)
        return false;
    mFreeIndex = index;
    // As an unsigned word -1 is 4294967295, so a variable of -1 compares greater than 5.
    const u32 left = u32(truncateToS32(mFree[index]));
    const u32 right = u32(value);
    switch (code) {
    case CondEqual:
        return left == right;
    case CondNotEqual:
        return left != right;
    case CondGreater:
        return left > right;
    case CondGreaterEqual:
        return left >= right;
    case CondLess:
        return left < right;
    default:
        return left <= right;
    }
}

// Reads a condition's code and argument (and a compared value): the think's own codes, always, a random
// chance of the high half in the low half, or a comparison with a free word.
bool cThinkScript::condition(bool& holds) {
    // The return value only tells whether the words could be read; the condition's outcome goes to
    // `holds`.
    u32 code = 0;
    u32 argument = 0;
    if (!fetch(code) || !fetch(argument))
        return false;
    mCode = code;
    mArgument = s32(argument);
    if (code < CondNone) {
        holds = mpOwner->checkCondition(mpChar, code, s32(argument)) != 0;
    } else if (code == CondAlways) {
        holds = true;
    } else if (code == CondRandom) {
        // Argument 0x00030004 means threshold 3, range 4: remainders 0, 1 and 2 hold, about three
        // draws in four. A range of 0 never holds, and testing it first avoids a division by zero.
        const u32 range = argument & 0xFFFF;
        holds = range != 0 && (cThink::drawRandom() & 0xFFFF) % range < (argument >> 16);
    } else if (cThinkProgram::isComparison(code)) {
        u32 value = 0;
        if (!fetch(value))
            return false;
        holds = compare(code, argument, s32(value));
    } else {
        // An unknown code counts as not holding, with its argument word already consumed.
        holds = false;
    }
    return true;
}

// Only the state is replaced; the other fields are copies of the outer block's. A caller that
// needs its own loop or switch values must write them after the push, or they would be saved as
// the outer block's.
bool cThinkScript::push(u32 state) {
    if (mBlockDepth >= kBlockDepthMax)
        return false;
    mStack[mBlockDepth++] = mBlock;
    mBlock.mState = state;
    return true;
}

bool cThinkScript::leave() {
    if (mBlockDepth == 0)
        return false;
    mBlock = mStack[--mBlockDepth];
    return true;
}

// A break or continue: if-blocks up the stack skip to their ends until the nearest loop (or case, for a
// break) is reached, which skips to its end; false without one.
bool cThinkScript::breakOut(bool isContinue) {
    // For a break in an if inside a while, at depth 2, `mBlock` is the if and turns to
    // `StateSkipToEndIf`, then `mStack[1]` is the while and turns to `StateSkipWhile`. `mStack[0]`
    // is the state outside all blocks and gives false; blocks changed by then do not matter,
    // because `opBreak` restarts the program.
    for (s32 i = mBlockDepth; i >= 0; --i) {
        u32& state = i == mBlockDepth ? mBlock.mState : mStack[i].mState;
        switch (state) {
        case StateThen:
        case StateElse:
        case StateThenNot:
            state = StateSkipToEndIf;
            break;
        case StateWhile:
        case StateWhileNot:
            state = StateSkipWhile;
            return true;
        case StateLoop:
            state = StateSkipLoop;
            return true;
        // A continue abandons the switch as well, but searches on for a loop around it.
        case StateCase:
            state = StateSkipSwitch;
            if (!isContinue)
                return true;
            break;
        default:
            return false;
        }
    }
    return false;
}

// A closing word met while its block runs: else turns the branch, the loop ends jump back or pop the block,
// and a `continue` pending in a skipped loop resumes it; false when the word does not fit the open block.
bool cThinkScript::close(u32 op) {
    Block& block = mBlock;
    switch (op) {
    case OpElse:
        if (block.mState == StateThen || block.mState == StateThenNot || block.mState == StateSkipToEndIf)
            block.mState = StateSkipToEndIf;
        else if (block.mState == StateSkipThen)
            block.mState = StateElse;
        else
            return false;
        return true;
    case OpEndIf:
        return block.mState >= StateThen && block.mState <= StateThenNot && leave();
    case OpEndWhile:
        if (block.mState == StateWhile || block.mState == StateWhileNot) {
            // The target is the while word itself, which tests the condition again and pushes a
            // new block, so this one is popped below. The address must be read first, because
            // `leave` overwrites `block`.
            mPc = block.mLoopBack;
        } else if (block.mState == StateSkipWhile) {
            if (mIsContinue) {
                mIsContinue = 0;
                mPc = block.mLoopBack;
            }
        } else {
            return false;
        }
        return leave();
    case OpEndRepeat:
    case OpEndTimedLoop:
        if (block.mState == StateSkipLoop && mIsContinue) {
            mIsContinue = 0;
            // Back to the running state, so the count or time below is charged for this pass as
            // for a complete one.
            block.mState = StateLoop;
        } else if (block.mState == StateSkipLoop) {
            return leave();
        }
        if (block.mState != StateLoop)
            return false;
        // A repeat of 3 counts to 2 and 1, jumping back each time, and leaves at 0 after its third
        // pass.
        if (op == OpEndRepeat) {
            if (block.mRepeat > 0)
                --block.mRepeat;
            if (block.mRepeat == 0)
                return leave();
        } else {
            // One frame step is charged per pass, however many frames the body waited: a time of 2
            // with a step of 1.0 gives two passes.
            block.mLoopTime -= frameStep();
            if (block.mLoopTime <= 0.0f)
                return leave();
        }
        // The target is the first word of the body, so the block stays open, unlike a while's.
        mPc = block.mLoopBack;
        return true;
    case OpEndSwitch:
        return block.mState >= StateSwitch && block.mState <= StateSkipSwitch && leave();
    default:
        return false;
    }
}

// Never yields: each path answers false, and a misplaced word restarts the program on the way.
bool cThinkScript::skip(u32 op, u32 at) {
    const u32 state = mBlock.mState;
    u32 word = 0;
    switch (op) {
    case OpElse:
    case OpEndIf:
        if (state != StateSkipThen && state != StateSkipToEndIf)
            return fail();
        return close(op) ? false : fail();
    case OpEndWhile:
        return state == StateSkipWhile && close(op) ? false : fail();
    case OpEndRepeat:
    case OpEndTimedLoop:
        return state == StateSkipLoop && close(op) ? false : fail();
    case OpEndSwitch:
        return (state == StateSwitch || state == StateSkipSwitch) && close(op) ? false : fail();
    case OpCase:
        if (state == StateSwitch) {
            if (!fetch(word))
                return fail();
            mFreeIndex = mBlock.mSwitchIndex;
            // A switch on an index of 16 or more matches no case, which leaves only the default.
            if (compare(CondEqual, mBlock.mSwitchIndex, s32(word)))
                mBlock.mState = StateCase;
            return false;
        }
        if (state != StateSkipSwitch)
            return fail();
        return fetch(word) ? false : fail();
    case OpDefault:
        // Taken as soon as it is met, so cases placed after a default are never compared.
        if (state == StateSwitch)
            mBlock.mState = StateCase;
        else if (state != StateSkipSwitch)
            return fail();
        return false;
    default:
        break;
    }
    // Skipped blocks are pushed too, so that their closers pair with them. A nested if gets
    // `StateSkipToEndIf` rather than `StateSkipThen`, or its else would start running inside the
    // skipped region.
    u32 nested = 0;
    if (op == OpIf || op == OpIfNot)
        nested = StateSkipToEndIf;
    else if (op == OpWhile || op == OpWhileNot)
        nested = StateSkipWhile;
    else if (op == OpRepeat || op == OpTimedLoop)
        nested = StateSkipLoop;
    else if (op == OpSwitch)
        nested = StateSkipSwitch;
    if (nested != 0 && mBlockDepth >= kBlockDepthMax) {
        mPc = at;  // no progress: the step limit restarts the program
        return false;
    }
    // The length depends on the condition code as well as the operation, since a comparison
    // carries one word more than the other conditions.
    const s32 operands = mProgram.operandCount(at);
    if (operands < 0)
        return fail();
    mPc = at + 1 + u32(operands);
    if (nested != 0)
        push(nested);
    return false;
}

// Indexed directly by the operation word, so the entries must follow the order of
// `cThinkProgram::Op`; the assertion in `execute` checks only their number.
const cThinkScript::OpStep cThinkScript::kOpSteps[] = {
    &cThinkScript::opRestartRoutine,  // OpRestartRoutine
    &cThinkScript::opIf,              // OpIf
    &cThinkScript::opIf,              // OpIfNot
    &cThinkScript::opClose,           // OpElse
    &cThinkScript::opClose,           // OpEndIf
    &cThinkScript::opWhile,           // OpWhile
    &cThinkScript::opWhile,           // OpWhileNot
    &cThinkScript::opClose,           // OpEndWhile
    &cThinkScript::opWaitFrames,      // OpWaitFrames
    &cThinkScript::opAction,          // OpAction
    &cThinkScript::opAction,          // OpActionForce
    &cThinkScript::opCommand,         // OpCommand
    &cThinkScript::opNothing,         // OpNop
    &cThinkScript::opCall,            // OpCall
    &cThinkScript::opReturn,          // OpReturn
    &cThinkScript::opRestart,         // OpRestart
    &cThinkScript::opLoop,            // OpRepeat
    &cThinkScript::opClose,           // OpEndRepeat
    &cThinkScript::opBreak,           // OpBreak
    &cThinkScript::opWaitFrames,      // OpWaitFramesNoInterrupt
    &cThinkScript::opEndInterrupt,    // OpEndInterrupt
    &cThinkScript::opSetFree,         // OpSetFree
    &cThinkScript::opRandomFree,      // OpRandomFree
    &cThinkScript::opAddFree,         // OpAddFree
    &cThinkScript::opSubFree,         // OpSubFree
    &cThinkScript::opSwitch,          // OpSwitch
    &cThinkScript::opClose,           // OpEndSwitch
    &cThinkScript::opOutsideSwitch,   // OpCase
    &cThinkScript::opOutsideSwitch,   // OpDefault
    &cThinkScript::opNothing,         // OpNote
    &cThinkScript::opBreak,           // OpContinue
    &cThinkScript::opWaitTime,        // OpWaitTime
    &cThinkScript::opWaitTime,        // OpWaitTimeNoInterrupt
    &cThinkScript::opAddFreeTime,     // OpAddFreeTime
    &cThinkScript::opSubFreeTime,     // OpSubFreeTime
    &cThinkScript::opLoop,            // OpTimedLoop
    &cThinkScript::opClose,           // OpEndTimedLoop
};
bool cThinkScript::execute(u32 op, u32 at) {
    static_assert(std::size(kOpSteps) == OpNum);
    if (op >= OpNum)
        return fail();
    Operation operation{op, at};
    // Condition forms read their operands later, in `condition`. Fixed ones are fetched here, so
    // `mPc` is already past them when the step runs; `opCall` and `opLoop` rely on that for the
    // return and loop addresses.
    const s32 fixed = cThinkProgram::fixedOperands(op);
    if (fixed >= 1 && !fetch(operation.a))
        return fail();
    if (fixed >= 2 && !fetch(operation.b))
        return fail();
    mLastExecOp = op;
    return (this->*kOpSteps[op])(operation);
}

// Returns to the start of the current routine and keeps the open calls, where `opRestart` drops
// them and goes back to the program's entry.
bool cThinkScript::opRestartRoutine(const Operation&) {
    resetBlocks();
    mPc = mRoutineStart;
    return false;
}

bool cThinkScript::opIf(const Operation& o) {
    bool holds = false;
    if (!condition(holds))
        return fail();
    // An if-not that holds starts in `StateSkipThen`, so its else branch is the one that runs.
    const u32 state =
        o.op == OpIf ? (holds ? StateThen : StateSkipThen) : (holds ? StateSkipThen : StateThenNot);
    return push(state) ? false : fail();
}

// A while-not that holds skips its body; the loop comes back to this operation each time round.
bool cThinkScript::opWhile(const Operation& o) {
    mWhileAt = o.at;
    bool holds = false;
    if (!condition(holds))
        return fail();
    const u32 state =
        o.op == OpWhile ? (holds ? StateWhile : StateSkipWhile) : (holds ? StateSkipWhile : StateWhileNot);
    if (!push(state))
        return fail();
    mBlock.mLoopBack = o.at;
    return false;
}

bool cThinkScript::opClose(const Operation& o) { return close(o.op) ? false : fail(); }

// Reached when a case or default is met while words are being run. A case body must therefore
// break before the next one, or the program restarts; the last body may run into the endswitch.
bool cThinkScript::opOutsideSwitch(const Operation&) { return fail(); }

// The frame that meets the wait counts: 3 sets `mWaitFrames` to 2, two more frames count it down,
// and the script goes on in the third frame after this one. A 0 does not yield.
bool cThinkScript::opWaitFrames(const Operation& o) {
    if (o.a == 0)
        return false;
    mWaitFrames = s32(o.a) - 1;
    return true;
}

// The two low bytes are passed separately, so 0x0305 requests (5, 3); the upper half is not used.
bool cThinkScript::opAction(const Operation& o) {
    if (mpChar) {
        if (o.op == OpAction)
            mpChar->requestAction(u8(o.a), u8(o.a >> 8));
        else
            mpChar->requestActionForce(u8(o.a), u8(o.a >> 8));
    }
    mArgument = s32(o.a);
    return true;
}

// The owner decides whether the frame ends: a non-zero answer yields, zero lets the next operation
// run at once.
bool cThinkScript::opCommand(const Operation& o) {
    mCode = o.a;
    mArgument = s32(o.b);
    return mpOwner->execCommand(mpChar, o.a, s32(o.b)) != 0;
}

bool cThinkScript::opNothing(const Operation&) { return false; }

// The caller's blocks are saved (the open block's loop time truncated); the routine starts with none.
bool cThinkScript::opCall(const Operation& o) {
    if (mCallDepth >= kCallDepthMax || o.a >= mProgram.mWordNum)
        return fail();
    CallFrame& frame = mCall[mCallDepth++];
    frame.mRoutineStart = mRoutineStart;
    frame.mReturn = mPc;
    frame.mBlock = mBlock;
    frame.mBlock.mLoopTime = std::trunc(mBlock.mLoopTime);
    frame.mBlockDepth = mBlockDepth;
    for (u32 i = 0; i < kBlockDepthMax; ++i)
        frame.mStack[i] = mStack[i];
    resetBlocks();
    // Until the return, a routine restart leads back to this address and not to the caller's.
    mRoutineStart = o.a;
    mPc = o.a;
    return false;
}

// The waits need no restoring, since operations run only when none is pending.
bool cThinkScript::opReturn(const Operation&) {
    if (mCallDepth == 0)
        return fail();
    const CallFrame& frame = mCall[--mCallDepth];
    mRoutineStart = frame.mRoutineStart;
    mPc = frame.mReturn;
    mBlock = frame.mBlock;
    mBlockDepth = frame.mBlockDepth;
    for (u32 i = 0; i < kBlockDepthMax; ++i)
        mStack[i] = frame.mStack[i];
    return false;
}

bool cThinkScript::opRestart(const Operation&) {
    restart();
    return false;
}

bool cThinkScript::opLoop(const Operation& o) {
    // A count or time of 0 skips the body. Otherwise the loop address lies past the operand, so
    // jumping back does not load it afresh.
    if (!push(o.a == 0 ? StateSkipLoop : StateLoop))
        return fail();
    mBlock.mLoopBack = mPc;
    if (o.op == OpRepeat)
        mBlock.mRepeat = o.a;
    else
        mBlock.mLoopTime = f32(o.a);
    return false;
}

// `close` reads the flag at the loop's closing word, where it tells a continue from a break.
bool cThinkScript::opBreak(const Operation& o) {
    if (o.op == OpContinue)
        mIsContinue = 1;
    return breakOut(o.op == OpContinue) ? false : fail();
}

// Yields with `mLastExecOp` at `OpEndInterrupt`, the answer `execWithInterrupt` looks for, and
// rewinds so that the next poll starts the routine over.
bool cThinkScript::opEndInterrupt(const Operation&) {
    resetBlocks();
    mPc = mRoutineStart;
    return true;
}

bool cThinkScript::opSetFree(const Operation& o) {
    setFree(o.a, s32(o.b));
    return false;
}

bool cThinkScript::opRandomFree(const Operation& o) {
    // The low half is the base and the high half the span, ends included: 0x00050002 gives 2 +
    // draw % 6, so 2 to 7. The added 1 also keeps the modulus above zero.
    if (o.a < kFreeNum)
        mFree[o.a] = f32((o.b & 0xFFFF) + cThink::drawRandom() % ((o.b >> 16) + 1));
    return false;
}

// The operand is taken as unsigned, unlike in `opAddFreeTime`: 0xFFFFFFFF adds about 4.29 billion.
bool cThinkScript::opAddFree(const Operation& o) {
    if (o.a < kFreeNum)
        mFree[o.a] += f32(o.b);
    return false;
}

bool cThinkScript::opSubFree(const Operation& o) {
    // The result stops at zero: 3 less 5 gives 0.
    if (o.a < kFreeNum)
        mFree[o.a] = f32(o.b) > mFree[o.a] ? 0.0f : mFree[o.a] - f32(o.b);
    return false;
}

// The operand is a signed rate: 2 at a frame step of 0.5 adds 1.0, and a negative one lowers the
// variable with no floor at zero.
bool cThinkScript::opAddFreeTime(const Operation& o) {
    if (o.a < kFreeNum)
        mFree[o.a] += f32(s32(o.b)) * frameStep();
    return false;
}

bool cThinkScript::opSubFreeTime(const Operation& o) {
    if (o.a < kFreeNum) {
        mFree[o.a] -= f32(s32(o.b)) * frameStep();
        if (mFree[o.a] < 0.0f)
            mFree[o.a] = 0.0f;
    }
    return false;
}

bool cThinkScript::opSwitch(const Operation& o) {
    if (!push(StateSwitch))
        return fail();
    mBlock.mSwitchIndex = o.a;
    return false;
}

// This frame's step is charged at once, so with a step of 1.0 a wait of 3 covers this frame and
// the next two.
bool cThinkScript::opWaitTime(const Operation& o) {
    mWaitTime = f32(o.a);
    if (mWaitTime > 0.0f) {
        mWaitTime -= frameStep();
        return true;
    }
    mWaitTime = 0.0f;
    return false;
}
