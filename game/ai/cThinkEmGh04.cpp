/*
 * Picks acts by stage and by mKind. Standby requests single acts directly, while search and battle
 * share one script whose stage tests come back through checkCondition. Hits are answered with
 * kNoAction.
 */
#include "cThinkEmGh04.h"
#include "cThinkEmGhCommon.h"

HV_THINK_DEFINE(cThinkEmGh04, cThinkEnemy, 0x1A030400)

namespace {
namespace thinkGh04 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

enum Cond : u32 { kStage201 = 0, kStage211 = 1, kStage204 = 2 };

void stageMain(Asm& a) {
    // The tests nest through otherwise, so one branch runs per pass: stage 0x211 draws evenly
    // between acts 6 and 7, and a stage that matches none of the three gets act 0.
    a.when(kStage211).chance(1, 2).act(0, 6).otherwise().act(0, 7).end();
    a.otherwise().when(kStage201).actForce(0, 10);
    a.otherwise().when(kStage204).act(0, 8).otherwise().act(0, 0).end().end().end();
}

HV_GH_PROGRAM(stageProgram, stageMain)

bool runsStageProgram(const uCharacter* c) { return c->mKind == 0 || c->mKind == 2; }

}  // namespace thinkGh04
}  // namespace

void cThinkEmGh04::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

u16 cThinkEmGh04::selectDamageAction(uCharacter*, const cHit::DmgInfo*) { return kNoAction; }

u16 cThinkEmGh04::selectDownAction(uCharacter*, const cHit::DmgInfo*) { return 0; }

u8 cThinkEmGh04::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh04;
    switch (code) {
    case kStage201:
        return isStage(0x201);
    case kStage211:
        return isStage(0x211);
    case kStage204:
        return isStage(0x204);
    default:
        return cThinkEnemy::checkCondition(character, code, argument);
    }
}

void cThinkEmGh04::onAlive(uCharacter* character) {
    if (character->mKind == 1 || cThinkEmGhCommon::isStage(0x201))
        mIsForceAct = 1;
}

// On stage 0x201 the inherited mode logic is left out, so the change to battle rests on
// actStandby.
void cThinkEmGh04::modeStandby(uCharacter* character) {
    if (!cThinkEmGhCommon::isStage(0x201))
        cThinkEnemy::modeStandby(character);
}

void cThinkEmGh04::actStandby(uCharacter* character) {
    if (character->mKind == 1)
        requestAct(character, 0, 5);
    // Not an else: kind 1 on stage 0x201 requests act 5, then act 9, before the mode changes.
    if (cThinkEmGhCommon::isStage(0x201)) {
        requestAct(character, 0, 9);
        setMode(ModeBattle);
    }
}

// Kinds other than 0 and 2 run no script here or in actBattle.
void cThinkEmGh04::actSearch(uCharacter* character) {
    if (thinkGh04::runsStageProgram(character))
        runMain(character, thinkGh04::stageProgram());
}

void cThinkEmGh04::actBattle(uCharacter* character) {
    if (thinkGh04::runsStageProgram(character))
        runMain(character, thinkGh04::stageProgram());
}
