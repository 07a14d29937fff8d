#include "cThinkEmGh11.h"
#include "GameMath.h"
#include "cThinkEmGhCommon.h"
#include "uGh11.h"

HV_THINK_DEFINE(cThinkEmGh11, cThinkEnemy, 0x1A031100)

namespace {
namespace thinkGh11 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond : u32 {
    kWallHit = 0,
    kLavaDieEfc = 1,
    kInAct13 = 2,
    kPartOf = 3,
    kSmallKind = 4,
    kKinNear = 5,
    kKinAhead = 6,
    kPartsIntact = 7,
};
constexpr u32 kStageIs = 0x6000005E;

// A small one with both parts whole whose leap stopped at a wall falls (0, 6) and leaps back.
void chain(Asm& a) {
    a.when(kSmallKind).when(kPartsIntact).when(kWallHit).act(0, 6);
    a.chance(1, 2).act(0, 7).otherwise().chance(1, 2).act(0, 8).otherwise().act(0, 9).end().end();
    a.end().end().end();
}

void bite(Asm& a) {
    a.when(kKinAhead, 1000).act(0, 17);
    a.otherwise().when(CondAttackPermit).act(0, 16).otherwise().act(0, 0).end().end();
}

void walkHome(Asm& a) { a.cmd(CmdGoalHome).whileNot(CondActionDone).act(0, 115).endWhile().act(0, 0); }

void walkNear(Asm& a) {
    a.w({P::OpTimedLoop, 120}).when(CondTargetDist, 600).leave().end().act(0, 1);
    a.w({P::OpEndTimedLoop});
}

void strafe(Asm& a) {
    a.when(CondTargetRight).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end();
    a.w({P::OpRandomFree, kPauseVar, 90u << 16 | 90u});
    a.w({P::OpWhile, P::CondGreater, kPauseVar, 0}).unless(CondTargetDist, 1400).leave().end();
    a.act(0, 32).w({P::OpSubFreeTime, kPauseVar, 1}).endWhile();
}

/// A step of the turn toward the target's side.
void turnBySide(Asm& a) { a.when(CondTargetLeft).act(0, 4).otherwise().act(0, 5).end(); }

void turnToSide(Asm& a) {
    a.w({P::OpTimedLoop, 60}).when(CondTargetAngle, 341).leave().end();
    turnBySide(a);
    a.w({P::OpEndTimedLoop});
}

// Outside its territory the creature walks home; otherwise it pauses, holds its idles, and the small kind
// chains an attack at times.
void patrolMain(Asm& a) {
    a.unless(CondInTerritory).call(walkHome).startOver().end();
    a.unless(CondTargetAlive);
    pause(a, 1);
    a.startOver().end();
    a.chance(1, 2);
    holdFor(a, 0, 4, 30);
    a.otherwise();
    holdFor(a, 0, 5, 30);
    a.end();
    holdFor(a, 0, 1, 60);
    a.when(kSmallKind).act(0, 3).call(chain).end();
    pause(a, 1);
}

void display13Main(Asm& a) { a.act(0, 13); }

// Up to three rounds while the target is within 1400: at times a turn toward it, then a walk, a strafe,
// action 17 or a bite; then it turns to face the target and bites or takes (1, 12), and at times the small
// kind chains an attack.
void nearFight(Asm& a) {
    a.repeat(3).unless(CondTargetDist, 1400).leave().end();
    a.chance(1, 2).w({P::OpTimedLoop, 30});
    turnBySide(a);
    a.w({P::OpEndTimedLoop}).end();
    a.chance(20, 100).call(walkNear);
    a.otherwise().chance(30, 80).call(strafe);
    a.otherwise().chance(1, 3).act(0, 17).otherwise().call(bite).end().end().end();
    a.endRepeat();
    a.call(turnToSide);
    a.unless(kPartOf, 2).when(CondAttackPermit).when(CondTargetDist, 1200).call(bite).otherwise().act(1, 12);
    a.end().otherwise().act(0, 17).end();
    a.otherwise().chance(4, 5).act(0, 17).otherwise().call(bite).end().end();
    a.chance(1, 2);
    a.chance(30, 100).when(kSmallKind).act(0, 3).call(chain).end();
    a.otherwise().chance(20, 70).call(walkNear);
    a.otherwise().chance(20, 50).call(strafe);
    a.otherwise().chance(2, 5).act(0, 17).otherwise().call(bite).end().end().end().end();
    a.end();
}

// A far round, after facing the target, by a drawn choice: a walk, a bite, or a chain after (0, 3), (1, 14)
// or (1, 15). Other than the small kind it only walks or bites; a small one with broken parts may also take
// the chain after (0, 3).
void farChoice(Asm& a) {
    a.call(turnToSide);
    a.w({P::OpRandomFree, kPauseVar, 4u << 16});
    a.unless(kSmallKind).w({P::OpRandomFree, kPauseVar, 1u << 16}).otherwise();
    a.unless(kPartsIntact).w({P::OpRandomFree, kPauseVar, 2u << 16}).end().end();
    a.freeIs(P::CondEqual, kPauseVar, 0).call(walkNear);
    a.otherwise().freeIs(P::CondEqual, kPauseVar, 1).call(bite);
    a.otherwise().freeIs(P::CondEqual, kPauseVar, 2).act(0, 3).call(chain);
    a.otherwise().freeIs(P::CondEqual, kPauseVar, 3).act(1, 14).call(chain);
    a.otherwise().when(CondTargetDist, 4700).unless(CondTargetDist, 3600).act(1, 15);
    a.otherwise().act(1, 14).end().otherwise().act(1, 14).end().call(chain);
    a.end().end().end().end();
}

// The round: after action 13 one of motions 7 to 9; outside its territory a walk home; beyond the far range
// it faces the target, then the small kind chains an attack and the other walks in; else the near fight or
// the far choice.
void combatMain(Asm& a) {
    a.when(kInAct13).when(kStageIs, 0x402).act(0, 9).otherwise().chance(1, 2).act(0, 7);
    a.otherwise().chance(1, 2).act(0, 8).otherwise().act(0, 9).end().end().end().end();
    a.unless(CondInTerritory).call(walkHome).startOver().end();
    a.unless(CondTargetAlive);
    pause(a, 1);
    a.startOver().end();
    a.unless(CondFarRange).call(turnToSide).when(kSmallKind).act(0, 3).call(chain);
    a.otherwise().w({P::OpTimedLoop, 120}).when(CondNearRange).leave().end().act(0, 1);
    a.w({P::OpEndTimedLoop}).end().startOver().end();
    a.when(CondNearRange).call(nearFight).otherwise().call(farChoice).end();
}

HV_GH_PROGRAM(patrolProgram, patrolMain)
HV_GH_PROGRAM(display13Program, display13Main)
HV_GH_PROGRAM(combatProgram, combatMain)

/// Kinds 3 and 19 hold the display (0, 13) while they run it.
bool runsDisplay(const uCharacter* c) { return (c->mKind == 3 || c->mKind == 19) && isAct(c, 0, 13); }

}  // namespace thinkGh11
}  // namespace

void cThinkEmGh11::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// Blows, a break of its third part and hits in its special state become 20 while jumping; otherwise the
// special state gives 8, and heavy hits react by the node hit (6 and 8 their own).
u16 cThinkEmGh11::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh11;
    if (!record || !record->Flag)
        return kNoAction;
    const bool jumping = isJumping(character);
    if (isSpecial(character) && !isDown(character))
        return jumping ? 20 : 8;
    if (partBrokeNow(character) && character->mPartsBreakNo == 2)
        return jumping ? 20 : 3;
    const s16 level = classifyHit(character, record);
    if (level == 2) {
        const u8 kind = recordKind(record);
        return kind == 6 ? 18 : kind == 8 ? 19 : 2;
    }
    if (level == 3)
        return jumping ? 20 : 3;
    return level == 5 ? 5 : kNoAction;
}

// 15 frozen, 14 for an active hit, 32 while jumping, else 0 when already down and 3 otherwise.
u16 cThinkEmGh11::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh11;
    if (!record || !record->Flag)
        return kNoAction;
    if (isFrozen(character))
        return 15;
    if (character->testActiveHit())
        return 14;
    if (isJumping(character))
        return 32;
    return isDown(character) ? 0 : 3;
}

u8 cThinkEmGh11::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh11;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    const auto kin = [&](bool ahead) {
        return findLiveChar<uCharacter>(character, [&](const uCharacter* other) {
                   return other->mGroup == uCharacter::GroupCreature && other->mId == 0x11 &&
                          length(other->getPos() - character->getPos()) < f32(argument) &&
                          (!ahead || character->getAngleTo(other->getPos()) <= 1365);
               }) != nullptr;
    };
    auto* unit = zeCast<uGh11>(character);
    switch (code) {
    case kWallHit:
        return unit && unit->mIsWallHit;
    case kLavaDieEfc:
        return unit && unit->mIsLavaDieEfc;
    case kInAct13:
        return isAct(character, 0, 13);
    case kPartOf:
        return argument >= 0 && isBroken(character, u32(argument));
    case kSmallKind:
        return character->mKind < 16;
    case kKinNear:
        return kin(false);
    case kKinAhead:
        return kin(true);
    case kPartsIntact:
        return !isBroken(character, 0) && !isBroken(character, 1);
    default:
        return 0;
    }
}

u8 cThinkEmGh11::execCommand(uCharacter* character, u32 code, s32 argument) {
    return code == 0 ? 1 : cThinkEnemy::execCommand(character, code, argument);
}

void cThinkEmGh11::actStandby(uCharacter* character) {
    if (!cThinkEmGhCommon::requestKindAct(
            *this, character, {{1, 0, 3}, {17, 0, 3}, {2, 1, 14}, {18, 1, 14}, {3, 0, 13}, {19, 0, 13}}))
        requestAct(character, 0, 0);
}

void cThinkEmGh11::actSearch(uCharacter* character) {
    using namespace thinkGh11;
    runMain(character, runsDisplay(character) ? display13Program() : patrolProgram());
}

void cThinkEmGh11::actBattle(uCharacter* character) { runMain(character, thinkGh11::combatProgram()); }
