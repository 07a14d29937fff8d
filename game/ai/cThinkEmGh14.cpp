/*
 * Runs a roaming creature through two looping programs, one for search and one for battle, both
 * built on the same timed wander. The hit, condition and command methods mostly pass their work to
 * helpers shared through cThinkEmGhCommon and keep only the code numbers and the move angle here.
 * cThinkEmGh24 adds nothing of its own, so a change here alters both.
 */
#include "cThinkEmGh14.h"
#include "cThinkEmGhCommon.h"
#include "uGh14.h"

HV_THINK_DEFINE(cThinkEmGh14, cThinkEnemy, 0x1A031400)
HV_THINK_DEFINE(cThinkEmGh24, cThinkEmGh14, 0x1A032400)

namespace {
namespace thinkGh14 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

enum Cond : u32 { kContact = 0, kHitCeiling = 1, kHitWall = 2 };

// Each pass deals with a ceiling or wall contact before it moves on with `action`. A ceiling
// contact is always turned from and cleared; a wall contact is cleared only in the 40 in 100 case,
// so otherwise the next pass can meet it again.
void wander(Asm& a, u8 action) {
    a.w({cThinkProgram::OpTimedLoop, 60});
    a.when(kHitCeiling).cmd(kTurn).act(0, 7).cmd(kClearCeiling).end();
    a.when(kHitWall).act(0, 9).chance(40, 100).cmd(kTurn).act(0, 7).cmd(kClearWall).end().end();
    a.act(0, action).w({cThinkProgram::OpEndTimedLoop});
}
void walkWander(Asm& a) { wander(a, 1); }
void fastWander(Asm& a) { wander(a, 3); }

// The idle creature walks home outside its territory, then stands, plays an idle and at times wanders.
void idleMain(Asm& a) {
    a.unless(CondTargetAlive);
    pause(a, 1);
    a.startOver().end();
    a.unless(CondInTerritory).cmd(CmdGoalHome);
    a.whileNot(CondActionDone).act(0, 121).endWhile().act(0, 8).end();
    // Half the rounds end here, which halves the odds below: the walk wander comes in 1/2 * 1/3,
    // or one round in six.
    a.chance(1, 2).call(standOnce).startOver().end();
    a.chance(1, 3).act(0, 5).otherwise().act(0, 4).end();
    a.chance(1, 3).call(walkWander).end();
    a.call(standOnce);
}

// The round: at times a stand; below 10 % life a fast wander; near, attack (1, 12), followed by 13 to 15 on
// contact; in the middle band a threat or a walk, else a fast wander.
void combatMain(Asm& a) {
    a.unless(CondTargetAlive);
    pause(a, 1);
    a.startOver().end();
    // This draw comes before the life test, so even a creature below 10 % life spends half its
    // rounds standing.
    a.chance(1, 2).call(standOnce).startOver().end();
    a.unless(CondLifePercent, 10).call(fastWander).startOver().end();
    a.when(CondNearRange).act(1, 12).when(kContact).act(1, 13).act(1, 14).act(1, 15).end();
    a.otherwise().when(CondMiddleRange).chance(1, 3).act(0, 6).otherwise().call(walkWander).end();
    a.otherwise().call(fastWander).end().end();
    a.call(standOnce);
}

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(combatProgram, combatMain)

}  // namespace thinkGh14
}  // namespace

void cThinkEmGh14::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

u16 cThinkEmGh14::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    if (!record || !record->Flag)
        return kNoAction;
    // Any other active hit gives 0, which is an action and not a refusal.
    return (cThinkEmGhCommon::recordBits(record) & cHitAttr::LowElectric) ? 8 : 0;
}

u16 cThinkEmGh14::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh14;
    return swellDownAction(character, record, 0);
}

u8 cThinkEmGh14::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh14;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    // The list is filled by position, ceiling, wall, contact, which is not the order of the enum.
    return swellCondition(zeCast<uGh14>(character), code, {kHitCeiling, kHitWall, kContact});
}

u8 cThinkEmGh14::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh14;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    return swellCommand(*this, character, zeCast<uGh14>(character), code, mMoveAngle);
}

void cThinkEmGh14::onAlive(uCharacter*) { mIsForceAct = 1; }

void cThinkEmGh14::actStandby(uCharacter* character) { requestAct(character, 0, 6); }
void cThinkEmGh14::actSearch(uCharacter* character) { runMain(character, thinkGh14::idleProgram()); }
void cThinkEmGh14::actBattle(uCharacter* character) { runMain(character, thinkGh14::combatProgram()); }
