#include "cThinkEmGh0A.h"
#include "cThinkEmGhCommon.h"
#include "uGh0A.h"
#include "uOm8304.h"

#include <algorithm>

HV_THINK_DEFINE(cThinkEmGh0A, cThinkEnemy, 0x1A030A00)

namespace {
namespace thinkGh0A {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond : u32 {
    kTargetHigher = 0,
    kClawsBroken = 1,
    kClawBroken = 2,
    kObjectsLeft = 3,
    kPowerUp = 4,
    kBothBrokenFor = 5,
    kLeftBrokenFor = 6,
    kRightBrokenFor = 7,
    kClawBrokenFor = 8,
    kLeftLonger = 9,
    kTargetStatus15 = 10,
};
enum Cmd : u32 {
    kSetPhase = 0,
    kSetPowerUp = 1,
    kStaggerLimit = 2,
    kDownLimit = 3,
    kClearHit = 4,
    kWaitTime = 5,
};
enum Var : u32 { kPhase = 0, kStep = 2, kPauseLen = 4, kStance = 5, kRepeat = 6, kWait = 7 };

/// The added amounts by difficulty 0 to 3 of the stagger, down and waiting limits.
constexpr s32 kStaggerAdd[4] = {50, 0, -30, -60};
constexpr s32 kDownAdd[4] = {40, 0, -30, -60};
constexpr s32 kWaitAdd[4] = {30, 0, -10, -20};

void stance(Asm& a) {
    a.freeIs(P::CondEqual, kStance, 0);
    a.when(kClawsBroken).act(2, 2).otherwise().when(kLeftBrokenFor, 7).act(2, 1);
    a.otherwise().when(kRightBrokenFor, 7).act(2, 2);
    a.otherwise().when(kClawBrokenFor, 7).act(2, 4).end().end().end().end();
    setVar(a, kStance, 1);
    a.end();
}

void slash(Asm& a) { a.call(face).act(1, 5); }

/// A pause by difficulty: `ticks` of the difficulties 0 to 3; each turn toward the target shortens it.
void pauseByDifficulty(Asm& a, const u32 (&ticks)[4]) {
    a.w({P::OpSetFree, kPauseLen, ticks[1]});
    for (u32 d = 0; d < 4; ++d) {
        a.when(0x60000052 + d);
        a.w({P::OpSetFree, kPauseLen, ticks[d]});
        a.end();
    }
    a.w({P::OpWhile, P::CondGreater, kPauseLen, 0});
    a.unless(CondTargetAngle, 682).act(0, 17).w({P::OpSubFree, kPauseLen, 120});
    a.otherwise().act(0, 0).w({P::OpSubFreeTime, kPauseLen, 1}).end();
    a.endWhile();
}

constexpr u32 kPause1Short[4] = {60, 40, 20, 1};
constexpr u32 kPause1Long[4] = {100, 80, 40, 1};
constexpr u32 kPause2Short[4] = {50, 30, 15, 1};
constexpr u32 kPause2Middle[4] = {60, 30, 15, 1};
constexpr u32 kPause2Long[4] = {100, 70, 30, 1};
constexpr u32 kPause3Short[4] = {30, 10, 7, 1};
constexpr u32 kPause3Long[4] = {90, 60, 30, 1};

void phase0(Asm& a) {
    a.call(stance);
    a.freeIs(P::CondEqual, kStep, 0).cmd(kClearHit).cmd(kStaggerLimit, 120).cmd(kDownLimit, 120);
    a.cmd(kWaitTime, 240).act(2, 5);
    setVar(a, kStep, 1);
    a.otherwise().freeIs(P::CondEqual, kStep, 1).call(slash);
    pause(a, 60);
    setVar(a, kStep, 2);
    a.otherwise().cmd(kSetPhase, 1).wait(1).end().end();
}

// The first phase until life falls below 75 % (then lower limits and phase 2): claw attacks toward the
// target's side or a slash; a repeat follows after the short pause, else the long pause draws 0 or 1 more.
void phase1(Asm& a) {
    a.call(stance);
    a.unless(CondLifePercent, 75).cmd(kStaggerLimit, 110).cmd(kDownLimit, 100).cmd(kWaitTime, 200);
    a.cmd(kSetPhase, 2).wait(1).end();
    a.chance(40, 100).when(CondTargetLeft).act(1, 2).otherwise().act(1, 3).end();
    a.otherwise().chance(35, 60).when(CondTargetLeft).act(1, 0).otherwise().act(1, 1).end();
    a.otherwise().call(slash).end().end();
    a.freeIs(P::CondGreater, kRepeat, 0).w({P::OpSubFree, kRepeat, 1});
    pauseByDifficulty(a, kPause1Short);
    a.otherwise().w({P::OpRandomFree, kRepeat, 1u << 16});
    pauseByDifficulty(a, kPause1Long);
    a.end();
}

// The second phase until life falls below 45 % (then lower limits and phase 3): slashes and attacks at odds,
// with pauses by difficulty.
void phase2(Asm& a) {
    a.call(stance);
    a.unless(CondLifePercent, 45).cmd(kStaggerLimit, 100).cmd(kDownLimit, 90).cmd(kWaitTime, 170);
    a.cmd(kSetPhase, 3).wait(1).end();
    a.call(slash);
    pauseByDifficulty(a, kPause2Short);
    a.chance(35, 100).act(1, 6);
    a.otherwise().chance(10, 65).call(slash);
    a.otherwise().chance(20, 55).act(1, 7);
    a.otherwise().chance(10, 35).act(1, 2).otherwise().act(1, 8).act(1, 8).end().end().end().end();
    pauseByDifficulty(a, kPause2Middle);
    a.chance(70, 100).act(1, 9).otherwise().call(slash).end();
    pauseByDifficulty(a, kPause2Long);
}

// The last phase: a power-up once, then combos and attacks at odds (one needs a live object 8304), with
// pauses by difficulty.
void phase3(Asm& a) {
    a.call(stance);
    a.freeIs(P::CondEqual, kStep, 0).cmd(kSetPowerUp, 1).act(2, 0);
    setVar(a, kStep, 1);
    a.end();
    a.act(1, 2).act(1, 3);
    pauseByDifficulty(a, kPause3Short);
    a.chance(30, 100).act(1, 10);
    a.otherwise().chance(20, 70).act(1, 2);
    a.otherwise().when(kObjectsLeft, 1).act(1, 11).otherwise().act(1, 8).end().end().end();
    pauseByDifficulty(a, kPause3Long);
}

void idleMain(Asm& a) {
    pause(a, 300);
    a.chance(1, 3);
    pause(a, 150);
    a.otherwise().chance(1, 2).act(2, 0).otherwise().act(1, 17).end().end();
}

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(phase0Program, phase0)
HV_GH_PROGRAM(phase1Program, phase1)
HV_GH_PROGRAM(phase2Program, phase2)
HV_GH_PROGRAM(phase3Program, phase3)

/// The phase programs, indexed by script variable 0.
const cThinkProgram& phaseProgram(u32 phase) {
    return phaseProgramOf({phase0Program, phase1Program, phase2Program, phase3Program}, phase);
}

s32 scaled(s32 value, const s32 (&add)[4]) { return std::max(0, value + add[difficulty() & 3]); }

bool allBroken(const uCharacter* c, u32 first, u32 last) {
    for (u32 part = first; part <= last; ++part) {
        if (!isBroken(c, part))
            return false;
    }
    return true;
}

bool isHeavyKind(u8 kind) {
    switch (kind) {
    case 13:
    case 22:
    case 31:
    case 33:
    case 35:
    case 37:
    case 39:
    case 41:
    case 43:
    case 45:
        return true;
    default:
        return false;
    }
}

}  // namespace thinkGh0A
}  // namespace

cThinkEmGh0A::cThinkEmGh0A() {
    for (u32 i = 0; i <= thinkGh0A::kRepeat; ++i)
        mThinkScript.setFree(i, 0);
    mThinkScript.setFree(thinkGh0A::kWait, 300);
}

void cThinkEmGh0A::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// A claw break answers 2 (3 once both claws are broken), a break of parts 2 to 5 or 6 to 9 only when it
// completes its group; a claw stuck in a wall reacts only to its own break. Other hits react by their weight
// and the node hit (its part nodes and its core 71), and a boss that is down always gives 5.
u16 cThinkEmGh0A::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh0A;
    if (!record || !record->Flag)
        return kNoAction;
    const u32 moment = character->mMomentFlag;
    const s32 part = character->mPartsBreakNo;
    u16 answer = kNoAction;
    bool partAnswer = false;
    if (moment & uCharacter::MomentPartBroken) {
        partAnswer = true;
        if (part == 0 || part == 1)
            answer = allBroken(character, 0, 1) ? 3 : 2;
        else if (part >= 2 && part <= 5 && allBroken(character, 2, 5))
            answer = 2;
        else if (part >= 6 && part <= 9 && allBroken(character, 6, 9))
            answer = 2;
    }
    if (moment & (uGh0A::kMomentStuckLeft | uGh0A::kMomentStuckRight)) {
        const bool keeps = partAnswer && (((moment & uGh0A::kMomentStuckLeft) && part == 0) ||
                                          ((moment & uGh0A::kMomentStuckRight) && part == 1));
        if (!keeps)
            answer = kNoAction;
    } else if (!partAnswer || answer == kNoAction) {
        const u8 kind = recordKind(record);
        const bool attack40 = (attackBits(record) & 0x40) != 0;
        if (isHeavy(character))
            answer = (moment & uGh0A::kMomentStagger) ? 3 : 2;
        else if (isMedium(character))
            answer = 1;
        else if (attack40 && isHeavyKind(kind))
            answer = (moment & 1) ? kNoAction : 1;
        else if (attack40 && kind == 71)
            answer = (moment & 1) ? 2 : 1;
    }
    if (auto* unit = zeCast<uGh0A>(character); unit && (moment & uGh0A::kMomentTurn))
        unit->mNeedAdjustTurnWaist = true;
    if (isDown(character))
        answer = 5;
    return answer;
}

u16 cThinkEmGh0A::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmGhCommon::plainDownAction(character, record);
}

// The boss's conditions: the target's height and status, the claws' breaks and how long each has been broken
// (against a script variable), the live objects of class 8304 and the power-up request.
u8 cThinkEmGh0A::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh0A;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    const auto* unit = zeCast<uGh0A>(character);
    const auto var = [&](s32 n) { return mThinkScript.getFree(u32(n)); };
    const uCharacter* target = mpTarget;
    switch (code) {
    case kTargetHigher:
        return target && target->getPos().y - character->getPos().y > f32(argument);
    case kClawsBroken:
        return allBroken(character, 0, 1);
    case kClawBroken:
        return isBroken(character, 0) || isBroken(character, 1);
    case kObjectsLeft:
        return argument >= 0 && countLive<uOm8304>() >= u32(argument);
    case kPowerUp:
        return unit && unit->mPowerUpReq;
    case kBothBrokenFor:
        return unit && unit->mBreakFrameL >= var(argument) && unit->mBreakFrameR >= var(argument);
    case kLeftBrokenFor:
        return unit && unit->mBreakFrameL >= var(argument);
    case kRightBrokenFor:
        return unit && unit->mBreakFrameR >= var(argument);
    case kClawBrokenFor:
        return unit && unit->mBreakFrameClaw >= var(argument);
    case kLeftLonger:
        return unit && unit->mBreakFrameL > unit->mBreakFrameR;
    case kTargetStatus15:
        return target && (target->mStatus & (1u << 15));
    default:
        return 0;
    }
}

// The phase restarts its variables and stance with a stand; the waiting, stagger and down times get the
// difficulty's offset (longer at difficulty 0, shorter at 2 and 3). None yields.
u8 cThinkEmGh0A::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh0A;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh0A>(character);
    switch (code) {
    case kSetPhase:
        if (u32(argument) >= kPhaseNum)
            return 0;
        mThinkScript.setFree(kPhase, argument);
        for (u32 i : {1u, 2u, 3u, u32(kStance)})
            mThinkScript.setFree(i, 0);
        requestAct(character, 0, 0);
        return 0;
    case kWaitTime:
        mThinkScript.setFree(kWait, scaled(argument, kWaitAdd));
        return 0;
    default:
        break;
    }
    if (!unit)
        return 0;
    switch (code) {
    case kSetPowerUp:
        unit->mPowerUpReq = argument != 0;
        break;
    case kStaggerLimit:
        unit->mStaggerTimerMax = scaled(argument, kStaggerAdd);
        break;
    case kDownLimit:
        unit->mDownTimerMax = scaled(argument, kDownAdd);
        break;
    case kClearHit:
        if (unit->mHit.mpDmgInfo)
            unit->mHit.mpDmgInfo->Flag = false;
        break;
    default:
        break;
    }
    return 0;
}

void cThinkEmGh0A::modeStandby(uCharacter* character) {
    uCharacter* best = selectBestTarget();
    if (best && isValidTarget(best))
        takeTarget(character, best, ModeBattle);
}

void cThinkEmGh0A::actSearch(uCharacter* character) { runMain(character, thinkGh0A::idleProgram()); }

void cThinkEmGh0A::actBattle(uCharacter* character) {
    runMain(character, thinkGh0A::phaseProgram(u32(mThinkScript.getFree(thinkGh0A::kPhase))));
}
