/*
 * Builds four scripts from small routines and picks one by mode and mKind: kinds 1 and 3 stand
 * while searching and at most blast in battle, the others idle, wander and fight. While a script
 * runs, its own tests and commands come back through checkCondition and execCommand, which pass
 * codes from CodeBase up to cThinkEnemy. Model 25 inherits all of this unchanged.
 */
#include "cThinkEmGh05.h"
#include "cThinkEmGhCommon.h"
#include "uGh05.h"

HV_THINK_DEFINE(cThinkEmGh05, cThinkEnemy, 0x1A030500)
HV_THINK_DEFINE(cThinkEmGh25, cThinkEmGh05, 0x1A032500)

namespace {
namespace thinkGh05 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

// These values must stay below CodeBase, or checkCondition would hand them to the base class.
enum Cond : u32 { kContact = 0, kCanSpawn = 1, kHitCeiling = 2, kHitWall = 3 };

void contacts(Asm& a) {
    a.when(kHitCeiling).cmd(kTurn).act(0, 7).cmd(kClearCeiling).end();
    a.when(kHitWall).act(0, 9).chance(40, 100).cmd(kTurn).act(0, 7).cmd(kClearWall).end().end();
}

void wander(Asm& a, u8 action) {
    a.w({cThinkProgram::OpTimedLoop, 60});
    // Contacts are tested ahead of the act on each pass, so a ceiling or wall is answered during
    // the wander and not after it.
    a.call(contacts).act(0, action);
    a.w({cThinkProgram::OpEndTimedLoop});
}
void walkWander(Asm& a) { wander(a, 1); }
void fastWander(Asm& a) { wander(a, 3); }

// One time in four it sets one of four headings a quarter turn apart, each at 1 in 16 overall, and
// wanders fast; otherwise it walks and leaves the heading alone.
void wanderByChoice(Asm& a) {
    a.chance(25, 100);
    a.chance(1, 2).chance(1, 2).cmd(CmdMoveAngle, 0).otherwise().cmd(CmdMoveAngle, 1024).end();
    a.otherwise().chance(1, 2).cmd(CmdMoveAngle, 2048).otherwise().cmd(CmdMoveAngle, 3072).end().end();
    a.call(fastWander).otherwise().call(walkWander).end();
}

void idleMain(Asm& a) {
    // Outside its territory it first goes home, repeating act 121 until the action is done, before
    // the usual idle draws.
    a.unless(CondInTerritory).cmd(CmdGoalHome);
    a.whileNot(CondActionDone).act(0, 121).endWhile().act(0, 8).end();
    a.chance(30, 100).act(0, 5).otherwise().act(0, 4).end();
    a.chance(30, 100).call(wanderByChoice).end();
    a.call(standOnce);
}

void standMain(Asm& a) { pause(a, 60); }

// The two draws are independent: when a child can be spawned, both happen in 4 of 100 passes and
// neither in 64.
void blast(Asm& a) {
    a.chance(20, 100).act(0, 6).end();
    a.when(kCanSpawn).chance(20, 100).act(1, 10).cmd(CmdShot, 0).act(1, 11).end().end();
}

// The swelling creature by life: below 10 % it wanders fast; below 30 % it blasts when near; above it blasts
// near, wanders in the middle band and at times fast far off.
void combatMain(Asm& a) {
    a.unless(CondTargetAlive);
    pause(a, 1);
    a.startOver().end();
    // The 10 % test must precede the 30 % one, since life of 8 % would pass both; startOver then
    // skips the range choices and the closing stand.
    a.unless(CondLifePercent, 10).call(fastWander).startOver().end();
    a.unless(CondLifePercent, 30);
    a.when(CondNearRange).call(blast).chance(70, 100).call(walkWander).end();
    a.otherwise().call(walkWander).end();
    a.otherwise().when(CondNearRange).call(blast).chance(1, 2).call(walkWander).end();
    a.otherwise().when(CondMiddleRange).chance(30, 100).call(walkWander).end();
    a.otherwise().chance(1, 2).call(fastWander).end().end().end().end();
    a.call(standOnce);
}

void blastOnlyMain(Asm& a) {
    a.when(CondNearRange).call(blast).end();
    // Outside the range test, so a pass with the target far off still pauses.
    pause(a, 1);
}

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(standProgram, standMain)
HV_GH_PROGRAM(combatProgram, combatMain)
HV_GH_PROGRAM(blastOnlyProgram, blastOnlyMain)

bool onlyStands(const uCharacter* c) { return c->mKind == 1 || c->mKind == 3; }

}  // namespace thinkGh05
}  // namespace

void cThinkEmGh05::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

u16 cThinkEmGh05::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoAction;
    // The electric answer is limited to these two ids; other active records give 0, which is an
    // answer and not kNoAction.
    if ((character->mId == 0x05 || character->mId == 0x14) &&
        (cThinkEmGhCommon::recordBits(record) & cHitAttr::LowElectric))
        return 8;
    return 0;
}

u16 cThinkEmGh05::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh05;
    return swellDownAction(character, record, 3);
}

u8 cThinkEmGh05::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh05;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* unit = zeCast<uGh05>(character);
    if (unit && code == kCanSpawn)
        return unit->canSpawnChild();
    // The braces tell the shared helper this class's own codes, so their order matters: ceiling,
    // wall, contact. It also receives a null unit when the cast fails.
    return swellCondition(unit, code, {kHitCeiling, kHitWall, kContact});
}

u8 cThinkEmGh05::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh05;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    return swellCommand(*this, character, zeCast<uGh05>(character), code, mMoveAngle);
}

void cThinkEmGh05::onAlive(uCharacter* character) {
    if (character->mKind == 2)
        mIsForceAct = 1;
}

void cThinkEmGh05::actStandby(uCharacter* character) {
    requestAct(character, 0, character->mKind == 2 ? 16 : 0);
}

void cThinkEmGh05::actSearch(uCharacter* character) {
    using namespace thinkGh05;
    runMain(character, onlyStands(character) ? standProgram() : idleProgram());
}

void cThinkEmGh05::actBattle(uCharacter* character) {
    using namespace thinkGh05;
    runMain(character, onlyStands(character) ? blastOnlyProgram() : combatProgram());
}
