/*
 * Interprets a character's event script, a flat array of words in which each operation word is
 * followed by its operands. setScript puts the program counter on the first word, and move then
 * runs operations through step until one yields, holds or ends the script. After the start the
 * counter moves through jump, which reloads mOp along with it. Offsets are checked against
 * mWordNum before a word is read, and a script that runs past its last word ends.
 */
#include "cThinkEventScript.h"
#include "GameShared.h"
#include "uCharacter.h"

ZE_CLASS_DEFINE(cThinkEventScript, cUnit, Unit)

namespace {

// The words carry signed whole numbers: 0xFFFFFFFF becomes -1.0, where a direct conversion from
// u32 would give about 4.29 billion.
ZeVector3 eventPoint(u32 x, u32 y, u32 z) { return ZeVector3(f32(s32(x)), f32(s32(y)), f32(s32(z))); }

}  // namespace

void cThinkEventScript::setScript(const u32* script, u32 wordNum) {
    mpScript = script;
    mpPc = script;
    mWordNum = script ? wordNum : 0;
    mWait = 0;
    mReturnNum = 0;
    mOp = script && wordNum ? *script : EvEnd;
}

bool cThinkEventScript::operand(u32 n, u32& word) const {
    const u32 at = offsetOfPc() + n;
    if (!mpScript || at >= mWordNum)
        return false;
    word = mpScript[at];
    return true;
}

bool cThinkEventScript::jump(u32 offset) {
    if (!mpScript || offset >= mWordNum)
        return false;
    mpPc = mpScript + offset;
    mOp = *mpPc;
    return true;
}

void cThinkEventScript::end() {
    if (mpChar)
        mpChar->mUCharFlag1 &= ~uCharacter::Flag1SkipThink;
    mIsFinished = 1;
    kill();
}

// The event script ends with its character; a wait counts down before the next step.
void cThinkEventScript::move() {
    if (!isLive(mpChar))
        mpChar = nullptr;
    if (!isLive(mpCtrl))
        mpCtrl = nullptr;
    // Without a character the unit is killed directly and not through end, so mIsFinished is not
    // set on this path.
    if (!mpChar) {
        kill();
        return;
    }
    // A wait of 3 set in frame N returns here with 2 and then 1 left, and steps in frame N+3.
    // Waits of 0 and 1 both resume in the next frame.
    if (mWait > 0 && --mWait > 0)
        return;
    step();
}

void cThinkEventScript::step() {
    for (u32 steps = 0; steps < kStepMax; ++steps) {
        if (!mpScript) {
            end();
            return;
        }
        u32 w[4] = {};
        if (mOp >= EvNum)
            return;  // an unknown word holds the script
        const u32 operands = kOpSize[mOp] - 1u;
        bool isCut = false;
        for (u32 i = 0; i < operands && !isCut; ++i)
            isCut = mOp != EvSkip && !operand(i + 1, w[i]);
        // The operand of EvSkip only has to lie inside the script; its value is not read.
        if (mOp == EvSkip)
            isCut = offsetOfPc() + 1 >= mWordNum;
        if (isCut) {
            end();
            return;
        }
        const u32 next = offsetOfPc() + 1 + operands;
        uCharacter* character = mpChar;
        bool isYield = false;
        switch (mOp) {
        case EvEnd:
            end();
            return;
        case EvWait:
            mWait = s32(w[0]);
            isYield = true;
            break;
        case EvWaitDemo:
            // Returning before the jump leaves the counter on this operation, so the flag is
            // tested again in the next frame.
            if (character && !(character->mUCharFlag1 & uCharacter::Flag1DemoDone))
                return;
            break;
        case EvDemo0:
            if (character)
                character->requestRealTimeDemo(0, ZeVector3());
            break;
        case EvDemo2:
        case EvDemo1:
            if (character)
                character->requestRealTimeDemo(mOp == EvDemo2 ? 2 : 1, eventPoint(w[0], w[1], w[2]));
            break;
        case EvDemo:
            if (character)
                character->requestRealTimeDemo(u8(w[0]), eventPoint(w[1], w[2], w[3]));
            break;
        case EvKill:
            if (mpCtrl)
                mpCtrl->kill();
            if (character)
                character->kill();
            isYield = true;
            break;
        case EvSetPos:
            if (character)
                character->setPos(eventPoint(w[0], w[1], w[2]));
            break;
        case EvSetYaw:
            if (character)
                character->setAngle(ZeVector3(0.0f, f32(s32(w[0])) * kDegree, 0.0f));
            break;
        case EvLand:
            if (character && w[0] == 0)
                character->setJumpRno4();
            break;
        case EvDemo4:
            if (character)
                character->requestRealTimeDemo(4, ZeVector3(f32(s32(w[0])), 0.0f, 0.0f));
            break;
        case EvJump:
            if (!jump(w[0])) {
                end();
                return;
            }
            continue;
        case EvCall:
            // Four calls may be nested, and a fifth ends the script. A call at word 10 saves 12,
            // the word after its operand.
            if (mReturnNum >= s8(kReturnNum) || !jump(w[0])) {
                end();
                return;
            }
            mReturn[mReturnNum++] = next;
            continue;
        case EvReturn:
            if (mReturnNum <= 0 || !jump(mReturn[--mReturnNum])) {
                end();
                return;
            }
            continue;
        default:
            break;
        }
        if (!jump(next)) {
            end();
            return;
        }
        if (isYield)
            return;
    }
}
