/*
 * Builds a search and a battle program and hands each to runMain from the matching act method. The
 * routines taking an Asm write program steps and do not move the mech themselves. Battle chooses
 * by range band, and engage then chooses by the target's angle.
 */
#include "cThinkEmRg00.h"
#include "ZeProperty.h"

HV_THINK_DEFINE(cThinkEmRg00, cThinkEnemy, 0x1A020000)

namespace {
namespace thinkRg00 {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;

void searchMain(Asm& a) { a.cmd(CmdMoveAngle, 0).act(0, 1); }

void fire(Asm& a) {
    a.act(0, 0);
    a.repeat(30).cmd(CmdScatterAim, 100).cmd(CmdShotReady, 0).cmd(CmdShotReady, 1).wait(1).endRepeat();
    a.wait(60).act(0, 0);
}

// Outside angle 256 an even draw picks either up to 60 passes of action 2, left early within 2000,
// or one action 3.
void engage(Asm& a) {
    a.when(CondTargetAngle, 256).call(fire);
    a.otherwise().chance(1, 2);
    a.repeat(60).when(CondTargetDist, 2000).leave().end().cmd(CmdMoveAngle, 0).act(0, 2).endRepeat();
    a.act(0, 0);
    a.otherwise().act(0, 3).act(0, 0).end().end();
}

void battleMain(Asm& a) {
    a.call(dismountUnarmed);
    // CondFarRange holds inside the far range, so this branch closes in from beyond it.
    a.unless(CondFarRange).cmd(CmdMoveAngle, 0).act(0, 2);
    a.otherwise().when(CondNearRange).cmd(CmdMoveAngle, 2048).act(0, 1);
    // The dismount draw follows engage, so it happens only between the near and far ranges.
    a.otherwise().call(engage).chance(1, 10).when(CondHasRide).cmd(CmdDismount).end().end().end().end();
}

HV_GH_PROGRAM(searchProgram, searchMain)
HV_GH_PROGRAM(battleProgram, battleMain)

}  // namespace thinkRg00
}  // namespace

void cThinkEmRg00::registerProperties(ZePropertyList& list) {
    cThinkEnemy::registerProperties(list);
    cThinkEmRgCommon::addMemberPage(list, "ThinkEmRg00", this);
}

u16 cThinkEmRg00::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record),
                                       cThinkEmRgCommon::kRowPlain);
}

HV_THINK_EM_RG_SIMPLE_CODES(cThinkEmRg00)

void cThinkEmRg00::actSearch(uCharacter* character) { runMain(character, thinkRg00::searchProgram()); }

void cThinkEmRg00::actBattle(uCharacter* character) { runMain(character, thinkRg00::battleProgram()); }
