/*
 * Drives a charging enemy by running small script programs and by turning hits into reaction
 * numbers. The builder functions write opcodes into a cThinkAsm, and actSearch and actBattle
 * choose which finished program runs. Running programs come back through checkCondition and
 * execCommand, where codes from CodeBase up go to cThinkEnemy and lower ones are answered here.
 * The charge builders share script variable 1 as a contact counter. Hits take a separate path
 * through selectDamageAction and selectDownAction.
 */
#include "cThinkEmGh09.h"
#include "cCharParam.h"
#include "cMissionStage.h"
#include "cThinkEmGhCommon.h"
#include "sVelderMain.h"
#include "uGh09.h"

HV_THINK_DEFINE(cThinkEmGh09, cThinkEnemy, 0x1A030900)
HV_THINK_DEFINE(cThinkEmGh89, cThinkEmGh09, 0x1A038900)

namespace {
namespace thinkGh09 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

enum Cond : u32 {
    // The two shared values must stay different from 1, 3 and 4, because checkCondition tries its
    // own cases first and passes just the remainder to chargerCondition.
    kKindIs = kChargerKindIs,
    kInCharge = 1,
    kContact = kChargerContact,
    kStatusIs = 3,
    kRecovering = 4
};
enum Cmd : u32 { kTurnToPlayer = 0 };
constexpr u32 kStatus24 = 0x60000032;
constexpr u32 kPatrolPoint = 0x60000018;
constexpr u32 kContactVar = 1;

void walkHome(Asm& a) {
    a.when(CondInTerritory).cmd(CmdTargetHome).act(0, 148);
    a.whileNot(CondActionDone).act(0, 121).endWhile().end();
}

void idleMain(Asm& a) {
    // Both charge builders also finish with action 1/11, so a charge still running when this
    // program takes over gets its closing action before the walk home.
    a.when(kInCharge).act(1, 11).end();
    a.call(walkHome);
    a.act(0, 144).w({cThinkProgram::OpWaitTime, 120});
    a.cmd(kPatrolPoint).act(0, 148).act(0, 145);
}

void idleStandMain(Asm& a) { a.act(0, 144); }

void claws(Asm& a) {
    chargerClaws(a);
    pause(a, 65);
}

// Meant to be called once per pass of a charge loop. It counts passes with contact in a row: 14
// passes followed by one without contact go back to 0, while the 15th in a row breaks off the
// charge, holds for 45 and restarts the program. The caller must zero the variable first, or an
// old count would end the new charge early.
void countContact(Asm& a) {
    a.when(kContact, 4).w({cThinkProgram::OpAddFree, kContactVar, 1});
    a.otherwise().w({cThinkProgram::OpSetFree, kContactVar, 0}).end();
    a.freeIs(cThinkProgram::CondGreaterEqual, kContactVar, 15);
    a.act(1, 13).act(0, 148);
    holdFor(a, 0, 147, 45);
    a.startOver().end();
}

void charge(Asm& a) {
    a.act(1, 6).act(1, 7).w({cThinkProgram::OpSetFree, kContactVar, 0});
    // The wait(1) makes each pass last one tick, so the limit of 15 in countContact is measured in
    // time.
    a.w({cThinkProgram::OpWhile, CondTargetAngle, 1024}).call(countContact).wait(1).endWhile();
    a.act(1, 11);
}

// Unlike charge, this one steers on every pass and stops by distance, so that claws can follow.
// The angle is tested before the turn, so a target that slips outside 455 ends the run without a
// correction.
void runUpCharge(Asm& a) {
    a.act(1, 6).act(1, 7).w({cThinkProgram::OpSetFree, kContactVar, 0});
    a.whileNot(CondTargetDist, 1400).unless(CondTargetAngle, 455).leave().end();
    a.cmd(kTurnToPlayer, 8).call(countContact).wait(1).endWhile();
    a.act(1, 11);
}

// The charger's round: it rests while recovering or the target is gone, turns to face the target, and in the
// middle range charges at times, else keeps facing the target for up to 90 frames while it stays within 1200;
// facing within 341 it charges or runs up and claws.
void combatMain(Asm& a, bool human) {
    // The guards form a priority list: each ends in a restart, so a later step is reached just
    // when the earlier conditions did not hold.
    a.when(kRecovering);
    pause(a, 60);
    a.startOver().end();
    a.unless(CondTargetAlive);
    pause(a, human ? 15 : 1);
    a.startOver().end();
    a.when(kStatus24).act(2, 0).act(2, 1).startOver().end();
    a.unless(CondTargetAngle, 910)
        .act(0, 148)
        .act(0, 147)
        .w({cThinkProgram::OpWaitTime, 45})
        .startOver()
        .end();
    // The whole middle range block ends in a restart, so the closer attacks below are for a target
    // outside that range. A failed roll or a refused permit drops into the timed facing loop.
    a.when(CondMiddleRange);
    a.chance(1, 3).when(CondAttackPermit).call(charge).startOver().end().end();
    a.w({cThinkProgram::OpTimedLoop, 90});
    a.unless(CondTargetDist, 1200).leave().end();
    a.unless(CondTargetAngle, 910).act(0, 148).end().act(0, 147);
    a.w({cThinkProgram::OpEndTimedLoop}).startOver().end();
    a.when(CondTargetAngle, 341).when(CondAttackPermit);
    // With the permit given, 5 in 8 rounds charge at once and the other 3 run up and claw.
    a.chance(5, 8).call(charge).otherwise().call(runUpCharge).call(claws).end().startOver().end().end();
    // Reached when the target passed the 910 test but not the narrower 341 one, or when the attack
    // permit was refused.
    holdFor(a, 0, 147, 60);
}
// The flag is read while the program is being built, not while it runs, so each kind of target
// needs its own program.
void combatHumanMain(Asm& a) { combatMain(a, true); }
void combatOtherMain(Asm& a) { combatMain(a, false); }

// Leaves a running charge alone. With a close target in front and the permit given, it claws in 2
// of 3 cases and otherwise strikes by side: 1/1 to the left, 1/3 to the right. Without the permit
// it pauses for 10. The giveWay stands outside all the conditions, so every branch that runs
// through hands control back.
void interruptMain(Asm& a) {
    a.unless(kInCharge).when(CondTargetAngle, 341).when(CondNearRange);
    a.when(CondAttackPermit).chance(2, 3).call(claws);
    a.otherwise().when(CondTargetLeft).act(1, 1).otherwise().act(1, 3).end().end();
    a.otherwise();
    pause(a, 10);
    a.end().end().end().end();
    a.giveWay();
}

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(idleStandProgram, idleStandMain)
HV_GH_PROGRAM(combatHumanProgram, combatHumanMain)
HV_GH_PROGRAM(combatOtherProgram, combatOtherMain)
HV_GH_PROGRAM(interruptProgram, interruptMain)

bool isChargeAct(const uCharacter* c) {
    // Action 1/13, requested by countContact, counts as charging here, although selectDamageAction
    // leaves it out of its attack test. Actions 1/10 and 1/12 count in neither.
    return isActIn(c, 1, 6, 9) || isAct(c, 1, 11) || isActIn(c, 1, 13, 15);
}

}  // namespace thinkGh09
}  // namespace

cThinkEmGh09::cThinkEmGh09() { mThinkScript.setFree(0, 0); }

void cThinkEmGh09::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// The charger's answer is turned by what it is doing: hits in charge actions and damage chains keep their own
// follow-ups (130, 132, 137) by the motion word, and in its special state every hit is 8 or the special's own
// (134, 135). Any reaction clears script variable 0.
u16 cThinkEmGh09::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh09;
    if (!record || !record->Flag)
        return kNoAction;
    u16 answer = chargerDamageStart(record, classifyHit(character, record));
    const u32 word = motionSequenceWord(character);
    // These overrides just replace a reaction that was already due; a hit the shared charger rules
    // ignore stays ignored here.
    if (answer != kNoAction) {
        if (isActIn(character, 1, 6, 9) && word == 256)
            answer = 130;
        if (isActIn(character, 1, 14, 15) && word == 1)
            answer = 132;
        if (isActIn(character, 3, 130, 137)) {
            // The action number sits in the high byte of mActNo, above its group: 3/134 is 0x8603.
            // Such a hit becomes 137 unless the word is 32, whereas 136 and 137 swallow it and 132
            // and 133 keep the shared answer.
            const u8 current = u8(character->mActNo >> 8);
            if (current == 136 || current == 137)
                answer = kNoAction;
            else if (current != 132 && current != 133 && word != 32)
                answer = 137;
        }
    }
    // Overwrites the choice above even when that was no action. For example, 1/7 with word 256
    // gives 134, but 1/10 gives 8.
    if (isSpecial(character)) {
        answer = 8;
        const bool attack = isActIn(character, 1, 6, 15) && !isAct(character, 1, 10) &&
                            !isAct(character, 1, 12) && !isAct(character, 1, 13);
        if (attack && (word == 256 || word == 1))
            answer = 134;
        if (isAct(character, 3, 135))
            answer = 135;
    }
    if (answer != kNoAction)
        mThinkScript.setFree(0, 0);
    return answer;
}

void cThinkEmGh09::raiseChapterFlags() {
    sVelderMain* main = sVelderMain::getInstance();
    if (!main || cMissionStage::getChapterNo() != 0)
        return;
    main->setMissionEventFlag(0x10000, 5);
    main->setMissionEventFlag(0x40000000, 11);
}

s16 cThinkEmGh09::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmGhCommon::classifyCreatureDown(character, record);
}

u16 cThinkEmGh09::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh09;
    // Raised before the down is classified, so the flags do not depend on which action is chosen
    // below.
    raiseChapterFlags();
    return chargerDownAction(character, classifyDown(character, record), false);
}

// The charger's own conditions (its charge, status and recovery); the rest are the chargers' shared ones.
u8 cThinkEmGh09::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh09;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    switch (code) {
    case kInCharge:
        return isChargeAct(character);
    case kStatusIs: {
        const auto* unit = zeCast<uGh09>(character);
        // The argument is cut to a byte before the comparison, so 256 would match status 0. A
        // character of another class fails the cast and answers 0.
        return unit && unit->mGh09Status == u8(argument);
    }
    case kRecovering:
        // Both numbers are answers of selectDamageAction, for a hit during a charge and during a
        // damage chain; combatMain waits until they are over.
        return isAct(character, 3, 130) || isAct(character, 3, 137);
    default:
        return chargerCondition(character, code, argument);
    }
}

u8 cThinkEmGh09::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    if (character && code == thinkGh09::kTurnToPlayer)
        character->turnTowardPlayer(argument, 0);
    return 0;
}

void cThinkEmGh09::modeSearch(uCharacter* character) {
    // The base search must run first, since the test below reads the mode and target it leaves
    // behind.
    cThinkEnemy::modeSearch(character);
    if (mThinkMode == ModeSearch || !mpTarget || !character->mpCharParam)
        return;
    character->mpCharParam->mTerritory = s32(character->getUserWork(2));
    character->mpCharParam->mPatrolArea = s32(character->getUserWork(3));
}

void cThinkEmGh09::actStandby(uCharacter* character) {
    if (character->mKind >= 16 && character->mKind <= 18)
        return;  // these kinds stand by as placed
    // Each row is a kind, an action group and a number, so kind 2 gets 1/17. Kinds without a row
    // fall back to 0/144.
    if (!cThinkEmGhCommon::requestKindAct(*this, character,
                                          {{1, 0, 149}, {7, 0, 149}, {2, 1, 17}, {3, 1, 16}, {6, 1, 18}}))
        requestAct(character, 0, 144);
}

void cThinkEmGh09::actSearch(uCharacter* character) {
    const u8 kind = character->mKind;
    if (kind >= 16 && kind <= 18)
        return;
    // Kind 5 just stands: its program has neither the walk home nor the patrol step.
    runMain(character, kind == 5 ? thinkGh09::idleStandProgram() : thinkGh09::idleProgram());
}

void cThinkEmGh09::actBattle(uCharacter* character) {
    using namespace thinkGh09;
    const uCharacter* target = mpTarget;
    // Without a target the non-human program is chosen, and its own test for a living target makes
    // it rest.
    const bool human = target && target->mGroup == uCharacter::GroupHuman;
    runMainWithInterrupt(character, human ? combatHumanProgram() : combatOtherProgram(), interruptProgram());
}
