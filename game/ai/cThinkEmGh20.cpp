/*
 * Assembles short think programs and has the search and battle callbacks hand them to `runMain`. A
 * program reaches back into its class by small codes: `checkCondition` and `execCommand` answer
 * the ones a class owns and pass the rest to `cThinkEnemy`. The programs are shared static data,
 * so what differs between creatures lives in the unit or the think object. The spawner's think
 * keeps such state, a countdown and a program pointer, which its standby sets up before battle
 * uses them.
 */
#include "cThinkEmGh20.h"
#include "GameShared.h"
#include "cCharParam.h"
#include "cThinkEmGhCommon.h"
#include "uGh20.h"
#include "uGh30.h"
#include "uGh31.h"

HV_THINK_DEFINE(cThinkEmGh20, cThinkEnemy, 0x1A032000)
HV_THINK_DEFINE(cThinkEmGh21, cThinkEnemy, 0x1A032100)
HV_THINK_DEFINE(cThinkEmGh30, cThinkEnemy, 0x1A033000)
HV_THINK_DEFINE(cThinkEmGh31, cThinkEnemy, 0x1A033100)

namespace {
namespace thinkGh20 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

constexpr u32 kSeesTargetPos = 0x60000025;
constexpr u32 kScatterAim = 0x6000000C;

void standMain(Asm& a) { pause(a, 1); }

void idle20Main(Asm& a) { a.when(kSeesTargetPos).act(0, 1).otherwise().act(0, 0).end(); }

void combat20Main(Asm& a) {
    // The partner test encloses the whole program: without a partner it goes straight to the
    // `otherwise` branch and requests (0, 2).
    a.when(0);
    a.when(kSeesTargetPos).when(CondFarRange).act(0, 1);
    a.repeat(2).cmd(kScatterAim, 100).cmd(CmdShot, 0).w({cThinkProgram::OpWaitTime, 10}).endRepeat();
    // One volley waits 2 x 10 + 60 = 80 ticks. Starting over here keeps the (0, 0) request below
    // for passes that fired nothing.
    a.w({cThinkProgram::OpWaitTime, 60}).startOver().end().end();
    a.act(0, 0).otherwise().act(0, 2).end();
}

/// Stand, then 30 ticks of ring commands 0 with `a` and `b` on alternate steps, stand, command 1.
void ringRound(Asm& a, s32 first, s32 second, s32 ring) {
    pause(a, 30);
    // Command 0 arrives in `cThinkEmGh30::execCommand` as a core ring order, command 1 after the
    // loop as a weapon ring order.
    a.w({cThinkProgram::OpTimedLoop, 30}).cmd(0, first).wait(1).cmd(0, second).wait(1);
    a.w({cThinkProgram::OpEndTimedLoop});
    pause(a, 1);
    a.cmd(1, ring);
}

// Round n passes the values 2n and 2n + 1 to command 0 and n to command 1, so the last round uses
// 4, 5 and 2.
void combat30Main(Asm& a) {
    ringRound(a, 0, 1, 0);
    ringRound(a, 2, 3, 1);
    ringRound(a, 4, 5, 2);
}

// Testing condition 1 has a side effect: it moves `mpProgram` to the fire program, so the next
// `actBattle` passes that one on.
void ready31Main(Asm& a) { a.when(1).act(0, 1).end(); }
void fire31Main(Asm& a) { a.when(0).act(0, 1).otherwise().act(0, 0).end(); }

// Each getter assembles its bank on the first call and returns the same bank afterwards, so the
// `Main` functions must not depend on a particular unit.
HV_GH_PROGRAM(standProgram, standMain)
HV_GH_PROGRAM(idle20Program, idle20Main)
HV_GH_PROGRAM(combat20Program, combat20Main)
HV_GH_PROGRAM(combat30Program, combat30Main)
HV_GH_PROGRAM(ready31Program, ready31Main)
HV_GH_PROGRAM(fire31Program, fire31Main)

constexpr u8 kSideMechs = cThink::TargetBitPl | cThink::TargetBitNp | cThink::TargetBitGh;

}  // namespace thinkGh20
}  // namespace

// ---- cThinkEmGh20

void cThinkEmGh20::resetTargetSelect() {
    // Unlike `targetEveryFoe`, this mask holds the Gh bit and leaves out the Hm and Rg2 bits.
    mTargetBit = thinkGh20::kSideMechs;
    mTargetPrio = 0;
}

u16 cThinkEmGh20::selectDamageAction(uCharacter*, const cHit::DmgInfo*) { return kNoAction; }

u16 cThinkEmGh20::selectDownAction(uCharacter*, const cHit::DmgInfo*) { return 0; }

u8 cThinkEmGh20::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code == 0) {
        // A character that is not a `uGh20` counts as having no partner.
        const auto* unit = zeCast<uGh20>(character);
        return unit && unit->mpPartner;
    }
    return cThinkEnemy::checkCondition(character, code, argument);
}

u8 cThinkEmGh20::execCommand(uCharacter* character, u32 code, s32 argument) {
    return code == 0 ? 0 : cThinkEnemy::execCommand(character, code, argument);
}

void cThinkEmGh20::actStandby(uCharacter* character) {
    character->mTurnSpeed = 1;
    requestAct(character, 0, 0);
}

void cThinkEmGh20::actSearch(uCharacter* character) { runMain(character, thinkGh20::idle20Program()); }
void cThinkEmGh20::actBattle(uCharacter* character) { runMain(character, thinkGh20::combat20Program()); }

// ---- cThinkEmGh21

void cThinkEmGh21::resetTargetSelect() {
    mTargetBit = thinkGh20::kSideMechs;
    mTargetPrio = 0;
}

u16 cThinkEmGh21::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 level = classifyHit(character, record);
    // Levels 1 to 3 share action 1 and other levels pass through as the action number: 2 gives 1,
    // 5 gives 5, and -1 would become 0xFFFF.
    return level >= 1 && level <= 3 ? 1 : u16(level);
}

u16 cThinkEmGh21::selectDownAction(uCharacter*, const cHit::DmgInfo*) { return 0; }

u8 cThinkEmGh21::checkCondition(uCharacter* character, u32 code, s32 argument) {
    return code == 0 ? 1 : cThinkEnemy::checkCondition(character, code, argument);
}

u8 cThinkEmGh21::execCommand(uCharacter* character, u32 code, s32 argument) {
    return code == 0 ? 1 : cThinkEnemy::execCommand(character, code, argument);
}

void cThinkEmGh21::actStandby(uCharacter* character) { requestAct(character, 0, 0); }
void cThinkEmGh21::actSearch(uCharacter* character) { runMain(character, thinkGh20::standProgram()); }
void cThinkEmGh21::actBattle(uCharacter* character) { runMain(character, thinkGh20::standProgram()); }

// ---- cThinkEmGh30

u16 cThinkEmGh30::selectDamageAction(uCharacter*, const cHit::DmgInfo*) { return kNoAction; }

u16 cThinkEmGh30::selectDownAction(uCharacter*, const cHit::DmgInfo*) { return 0; }

u8 cThinkEmGh30::checkCondition(uCharacter* character, u32 code, s32 argument) {
    return code == 0 ? 1 : cThinkEnemy::checkCondition(character, code, argument);
}

u8 cThinkEmGh30::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code != 0 && code != 1)
        return cThinkEnemy::execCommand(character, code, argument);
    // Other codes have already left, so the second branch means code 1. When the cast fails
    // nothing is ordered, yet the command still answers 1.
    if (auto* unit = zeCast<uGh30>(character); unit && code == 0)
        unit->orderCoreRingShot(u32(argument));
    else if (unit)
        unit->orderWepRingShot(u32(argument));
    return 1;
}

void cThinkEmGh30::actStandby(uCharacter* character) { requestAct(character, 0, 0); }
void cThinkEmGh30::actSearch(uCharacter* character) { runMain(character, thinkGh20::standProgram()); }
void cThinkEmGh30::actBattle(uCharacter* character) { runMain(character, thinkGh20::combat30Program()); }

// ---- cThinkEmGh31

u8 cThinkEmGh31::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code == 0) {
        const auto* unit = zeCast<uGh31>(character);
        // This test comes before the countdown, so the timer stands still while the unit cannot
        // spawn.
        if (!unit || !unit->canSpawn())
            return 0;
        // Each test of condition 0 takes one frame step off the timer, so a program testing it
        // twice in a step would halve the period.
        mShotTimer -= frameStep();
        if (mShotTimer > 0.0f)
            return 0;
        // The full period is reloaded and any overshoot dropped: with a period of 100, a timer of
        // 0.5 and a step of 1, the next countdown starts at 100, not 99.5.
        mShotTimer = mShotPeriod;
        return 1;
    }
    if (code == 1) {
        // The bank is static, so the pointer stays valid. The fire program stays selected until
        // `actStandby` puts the ready one back.
        mpProgram = &thinkGh20::fire31Program();
        return 1;
    }
    return cThinkEnemy::checkCondition(character, code, argument);
}

// The shot period comes from user word 5 (twice as long on stage 0x151); on stage 0x131 the spawner detects
// nothing by itself.
void cThinkEmGh31::actStandby(uCharacter* character) {
    using namespace thinkGh20;
    mShotPeriod = f32(character->getUserWork(5));
    if (isStage(0x151))
        mShotPeriod *= 2.0f;
    if (isStage(0x131) && character->mpCharParam)
        character->mpCharParam->mDetectionRange = -1;
    // Copied after the doubling, so the first spawn also waits a full period: user word 300 on
    // stage 0x151 gives 600 ticks.
    mShotTimer = mShotPeriod;
    mpProgram = &ready31Program();
}

void cThinkEmGh31::actBattle(uCharacter* character) {
    // Without an earlier standby the pointer is still null, and combat falls back to the ready
    // program.
    runMain(character, mpProgram ? *mpProgram : thinkGh20::ready31Program());
}
