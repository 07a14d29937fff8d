/*
 * One combat script picks a charge, a close action or a shot by range, and the three derived
 * thinks reuse it unchanged. Hits are sorted by the record's bits and by the character's damage
 * state, and the down leaves its cause on the unit. Conditions read the unit's charge flag, while
 * range tests go to the base.
 */
#include "cThinkEmGh0F.h"
#include "cThinkEmGhCommon.h"
#include "uGh0f.h"

HV_THINK_DEFINE(cThinkEmGh0F, cThinkEnemy, 0x1A030F00)
HV_THINK_DEFINE(cThinkEmGh8F, cThinkEmGh0F, 0x1A038F00)
HV_THINK_DEFINE(cThinkEmGh1D, cThinkEmGh0F, 0x1A031D00)
HV_THINK_DEFINE(cThinkEmGh9D, cThinkEmGh0F, 0x1A039D00)

namespace {
namespace thinkGh0F {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

enum Cond : u32 { kCharging = 0 };

void standMain(Asm& a) { pause(a, 1); }

// The first branch that holds wins, because each ends in startOver. The charge test therefore
// comes before range. A far shot adds a pause of 60 before the next choice; the middle one does
// not.
void combatMain(Asm& a) {
    a.when(kCharging).act(0, 3).startOver().end();
    a.when(CondNearRange).act(1, 7).startOver().end();
    a.when(CondMiddleRange).act(1, 5).cmd(CmdShot, 0).act(1, 6).act(0, 3).startOver().end();
    a.when(CondFarRange).act(1, 5).cmd(CmdShot, 1).act(1, 6);
    pause(a, 60);
    a.startOver().end();
    pause(a, 1);
}

HV_GH_PROGRAM(standProgram, standMain)
HV_GH_PROGRAM(combatProgram, combatMain)

}  // namespace thinkGh0F
}  // namespace

void cThinkEmGh0F::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

u16 cThinkEmGh0F::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh0F;
    if (!record || !record->Flag)
        return kNoAction;
    // The electric test comes first, so an electric hit gives 8 even when it is also medium or
    // heavy.
    if (recordBits(record) & cHitAttr::LowElectric)
        return 8;
    return isMedium(character) || isHeavy(character) ? 2 : kNoAction;
}

// The down remembers whether the core took the kill or an electric hit did, for the death that follows.
u16 cThinkEmGh0F::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh0F;
    if (!record || !record->Flag)
        return kNoAction;
    // A frozen character returns before the cause flags are touched.
    if (isFrozen(character))
        return 15;
    if (auto* unit = zeCast<uGh0f>(character)) {
        // Both flags are only ever raised here, so a later down record cannot clear a cause noted
        // earlier.
        unit->mIsCoreKill = unit->mIsCoreKill || recordKind(record) == 5;
        unit->mIsDieWithElectric =
            unit->mIsDieWithElectric || (recordBits(record) & cHitAttr::LowElectric) != 0;
    }
    return 0;
}

u8 cThinkEmGh0F::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code == thinkGh0F::kCharging) {
        const auto* unit = zeCast<uGh0f>(character);
        return unit && unit->mIsCharge;
    }
    return cThinkEnemy::checkCondition(character, code, argument);
}

void cThinkEmGh0F::onAlive(uCharacter*) { mIsForceAct = 1; }

void cThinkEmGh0F::actStandby(uCharacter* character) { requestAct(character, 0, 1); }
void cThinkEmGh0F::actSearch(uCharacter* character) { runMain(character, thinkGh0F::standProgram()); }
void cThinkEmGh0F::actBattle(uCharacter* character) { runMain(character, thinkGh0F::combatProgram()); }
