#include "cThinkScript.h"
#include "GameShared.h"
#include "ZeClassInfo.h"
#include "ZeProperty.h"
#include "cThink.h"
#include "sVelderMain.h"
#include "uCharacter.h"

#include <cmath>

ZE_CLASS_DEFINE(cThinkScript, ZeObject, Unit)

namespace {

enum ScriptState : u32 {
    StatePlain = 0,
    StateThen = 1,
    StateElse = 2,
    StateSkipThen = 3,
    StateSkipToEndIf = 4,
    StateThenNot = 5,
    StateWhile = 6,
    StateWhileNot = 7,
    StateSkipWhile = 8,
    StateLoop = 9,
    StateSkipLoop = 10,
    StateSwitch = 11,
    StateCase = 12,
    StateSkipSwitch = 13,
};

bool isSkipping(u32 state) {
    return state == StateSkipThen || state == StateSkipToEndIf || state == StateSkipWhile ||
           state == StateSkipLoop || state == StateSwitch || state == StateSkipSwitch;
}

/// The variable truncated toward zero, saturated to the 32-bit range.
s32 truncateToS32(f32 value) {
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0f)
        return 2147483647;
    if (value <= -2147483648.0f)
        return s32(-2147483647 - 1);
    return s32(value);
}

u32 scriptRandom() {
    sVelderMain* main = sVelderMain::getInstance();
    return main ? main->rand() : 0;
}

}  // namespace

void cThinkScript::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    ZeObject::registerProperties(list);
    list.add(P("Base", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mLastExecOp", P::TypeU32, 0, this, &mLastExecOp));
    list.add(P("mIsInterruptStop", P::TypeBool, 0, this, &mIsInterruptStop));
    list.add(P("mFree", P::TypeF32, P::FlagArray, this, &mFree[0], kFreeNum));
    list.add(P("mFreeIndex", P::TypeU32, 0, this, &mFreeIndex));
    list.add(P("mEndlessLoopCount", P::TypeU32, 0, this, &mEndlessLoopCount));
    list.add(P("mEndlessLoopMax", P::TypeU32, 0, this, &mEndlessLoopMax));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

s32 cThinkScript::getFree(u32 index) const { return index < kFreeNum ? truncateToS32(mFree[index]) : 0; }

void cThinkScript::setFree(u32 index, s32 value) {
    if (index < kFreeNum)
        mFree[index] = f32(value);
}

void cThinkScript::resetBlocks() {
    mBlock = Block();
    mBlockDepth = 0;
    mIsContinue = 0;
    mWaitFrames = 0;
    mWaitTime = 0.0f;
    mIsInterruptStop = false;
    mCode = CondNone;
}

void cThinkScript::load(const cThinkProgram& program) {
    resetBlocks();
    mCallDepth = 0;
    mProgram = program;
    mRoutineStart = program.mEntry;
    mPc = program.mEntry;
}

u32 cThinkScript::exec(uCharacter* character, const cThinkProgram& program) {
    if (!mpOwner || !program.isValid() || !character || mIsInterruptStop)
        return kCannotRun;
    if (!(program == mProgram) || !mProgram.isValid())
        load(program);
    if (mWaitFrames != 0) {
        --mWaitFrames;
        return mLastExecOp;
    }
    if (mWaitTime > 0.0f) {
        mWaitTime -= frameStep();
        return mLastExecOp;
    }
    mWaitTime = 0.0f;
    mpChar = character;
    mEndlessLoopCount = 0;
    mpOwner->mpRunScript = this;
    while (!step()) {
        if (++mEndlessLoopCount >= mEndlessLoopMax) {
            restart();
            break;
        }
    }
    mpOwner->mpRunScript = nullptr;
    return mLastExecOp;
}

u32 cThinkScript::execWithInterrupt(uCharacter* character, const cThinkProgram& program,
                                    cThinkScript& interrupt, const cThinkProgram& interruptProgram) {
    if (mIsInterruptStop) {
        const u32 answer = interrupt.exec(character, interruptProgram);
        if (answer != OpEndInterrupt)
            return answer;
        restart();
    }
    const u32 answer = exec(character, program);
    if (answer != OpWaitFrames && answer != OpWaitTime)
        return answer;
    if (interrupt.exec(character, interruptProgram) != OpEndInterrupt)
        mIsInterruptStop = true;
    return answer;
}

bool cThinkScript::fetch(u32& word) {
    if (mPc >= mProgram.mWordNum)
        return false;
    word = mProgram.mpBank[mPc++];
    return true;
}

bool cThinkScript::step() {
    const u32 at = mPc;
    u32 op = 0;
    if (!fetch(op))
        return fail();
    return isSkipping(mBlock.mState) ? skip(op, at) : execute(op, at);
}

bool cThinkScript::compare(u32 code, u32 index, s32 value) {
    if (index >= kFreeNum)
        return false;
    mFreeIndex = index;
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

bool cThinkScript::condition(bool& holds) {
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
        const u32 range = argument & 0xFFFF;
        holds = range != 0 && (scriptRandom() & 0xFFFF) % range < (argument >> 16);
    } else if (cThinkProgram::isComparison(code)) {
        u32 value = 0;
        if (!fetch(value))
            return false;
        holds = compare(code, argument, s32(value));
    } else {
        holds = false;
    }
    return true;
}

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

bool cThinkScript::breakOut(bool isContinue) {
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
            block.mState = StateLoop;
        } else if (block.mState == StateSkipLoop) {
            return leave();
        }
        if (block.mState != StateLoop)
            return false;
        if (op == OpEndRepeat) {
            if (block.mRepeat > 0)
                --block.mRepeat;
            if (block.mRepeat == 0)
                return leave();
        } else {
            block.mLoopTime -= frameStep();
            if (block.mLoopTime <= 0.0f)
                return leave();
        }
        mPc = block.mLoopBack;
        return true;
    case OpEndSwitch:
        return block.mState >= StateSwitch && block.mState <= StateSkipSwitch && leave();
    default:
        return false;
    }
}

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
            if (compare(CondEqual, mBlock.mSwitchIndex, s32(word)))
                mBlock.mState = StateCase;
            return false;
        }
        if (state != StateSkipSwitch)
            return fail();
        return fetch(word) ? false : fail();
    case OpDefault:
        if (state == StateSwitch)
            mBlock.mState = StateCase;
        else if (state != StateSkipSwitch)
            return fail();
        return false;
    default:
        break;
    }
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
    const s32 operands = mProgram.operandCount(at);
    if (operands < 0)
        return fail();
    mPc = at + 1 + u32(operands);
    if (nested != 0)
        push(nested);
    return false;
}

bool cThinkScript::execute(u32 op, u32 at) {
    if (op >= OpNum)
        return fail();
    u32 a = 0;
    u32 b = 0;
    const s32 fixed = cThinkProgram::fixedOperands(op);
    if (fixed >= 1 && !fetch(a))
        return fail();
    if (fixed >= 2 && !fetch(b))
        return fail();
    mLastExecOp = op;
    const f32 step = frameStep();
    bool holds = false;
    switch (op) {
    case OpRestartRoutine:
        resetBlocks();
        mPc = mRoutineStart;
        return false;
    case OpIf:
    case OpIfNot:
        if (!condition(holds))
            return fail();
        if (!push(op == OpIf ? (holds ? StateThen : StateSkipThen) : (holds ? StateSkipThen : StateThenNot)))
            return fail();
        return false;
    case OpWhile:
    case OpWhileNot:
        mWhileAt = at;
        if (!condition(holds))
            return fail();
        if (!push(op == OpWhile ? (holds ? StateWhile : StateSkipWhile)
                                : (holds ? StateSkipWhile : StateWhileNot)))
            return fail();
        mBlock.mLoopBack = at;
        return false;
    case OpElse:
    case OpEndIf:
    case OpEndWhile:
    case OpEndRepeat:
    case OpEndSwitch:
    case OpEndTimedLoop:
        return close(op) ? false : fail();
    case OpCase:
    case OpDefault:
        return fail();
    case OpWaitFrames:
    case OpWaitFramesNoInterrupt:
        if (a == 0)
            return false;
        mWaitFrames = s32(a) - 1;
        return true;
    case OpAction:
    case OpActionForce:
        if (mpChar) {
            if (op == OpAction)
                mpChar->requestAction(u8(a), u8(a >> 8));
            else
                mpChar->requestActionForce(u8(a), u8(a >> 8));
        }
        mArgument = s32(a);
        return true;
    case OpCommand:
        mCode = a;
        mArgument = s32(b);
        return mpOwner->execCommand(mpChar, a, s32(b)) != 0;
    case OpNop:
    case OpNote:
        return false;
    case OpCall: {
        if (mCallDepth >= kCallDepthMax || a >= mProgram.mWordNum)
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
        mRoutineStart = a;
        mPc = a;
        return false;
    }
    case OpReturn: {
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
    case OpRestart:
        restart();
        return false;
    case OpRepeat:
    case OpTimedLoop:
        if (!push(a == 0 ? StateSkipLoop : StateLoop))
            return fail();
        mBlock.mLoopBack = mPc;
        if (op == OpRepeat)
            mBlock.mRepeat = a;
        else
            mBlock.mLoopTime = f32(a);
        return false;
    case OpBreak:
    case OpContinue:
        if (op == OpContinue)
            mIsContinue = 1;
        return breakOut(op == OpContinue) ? false : fail();
    case OpEndInterrupt:
        resetBlocks();
        mPc = mRoutineStart;
        return true;
    case OpSetFree:
        setFree(a, s32(b));
        return false;
    case OpRandomFree:
        if (a < kFreeNum)
            mFree[a] = f32((b & 0xFFFF) + scriptRandom() % ((b >> 16) + 1));
        return false;
    case OpAddFree:
        if (a < kFreeNum)
            mFree[a] += f32(b);
        return false;
    case OpSubFree:
        if (a < kFreeNum)
            mFree[a] = f32(b) > mFree[a] ? 0.0f : mFree[a] - f32(b);
        return false;
    case OpAddFreeTime:
        if (a < kFreeNum)
            mFree[a] += f32(s32(b)) * step;
        return false;
    case OpSubFreeTime:
        if (a < kFreeNum) {
            mFree[a] -= f32(s32(b)) * step;
            if (mFree[a] < 0.0f)
                mFree[a] = 0.0f;
        }
        return false;
    case OpSwitch:
        if (!push(StateSwitch))
            return fail();
        mBlock.mSwitchIndex = a;
        return false;
    case OpWaitTime:
    case OpWaitTimeNoInterrupt:
        mWaitTime = f32(a);
        if (mWaitTime > 0.0f) {
            mWaitTime -= step;
            return true;
        }
        mWaitTime = 0.0f;
        return false;
    default:
        return fail();
    }
}
