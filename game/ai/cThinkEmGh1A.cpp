#include "cThinkEmGh1A.h"
#include "cThinkEmGhCommon.h"
#include "uGh1A.h"

HV_THINK_EM_GH_DEFINE(cThinkEmGh1A, cThinkEnemy, 0x1A031A00)
HV_THINK_EM_GH_DEFINE(cThinkEmGh1B, cThinkEnemy, 0x1A031B00)

namespace {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond1A : u32 { kLowTargetPos = 2, kArmsReady = 4, kHurt = 5 };
enum Cmd1A : u32 { kBulletType = 0, kSpawnType = 1 };
enum Cond1B : u32 { kKind0 = 1, kKind1 = 2, kOwnerShoots = 3 };
constexpr u32 kBusy = 0x102;

void waitStep(Asm& a) { a.wait(1).act(0, 0); }
void standMain(Asm& a) { pause(a, 1); }

void bulletAttack(Asm& a) {
    a.w({P::OpRandomFree, kPauseVar, 4u << 16});
    for (u32 type = 0; type < 5; ++type)
        a.freeIs(P::CondEqual, kPauseVar, s32(type)).cmd(kBulletType, s32(type)).end();
    a.act(1, 49);
}

void spawnAttack(Asm& a) { a.cmd(kSpawnType, 4).act(1, 51); }

/// Attacks only while `mTargetPos` stands above the low floor.
void phase0(Asm& a) {
    a.when(kLowTargetPos).startOver().end();
    a.w({P::OpTimedLoop, 30});
    a.unless(CondLifePercent, 90).when(CondTargetDist, 3000).act(1, 52).end().end();
    a.act(0, 0).w({P::OpEndTimedLoop});
    a.unless(CondLifePercent, 80).chance(1, 8).call(bulletAttack).end().end();
    a.when(0).w({P::OpSetFree, 0, 1}).wait(1).end();
}

void phase1(Asm& a) {
    a.when(kLowTargetPos).startOver().end();
    a.chance(1, 5).act(1, 52).otherwise().call(spawnAttack).end();
    a.when(CondTargetDist, 3000).act(1, 52).end();
    a.chance(1, 5).call(bulletAttack).end();
    a.when(1).w({P::OpSetFree, 0, 2}).wait(1).end();
}

void phase2(Asm& a) {
    a.when(kLowTargetPos).startOver().end();
    a.repeat(3).chance(1, 5).act(1, 52).otherwise().act(1, 50).end().endRepeat();
    a.call(spawnAttack).call(bulletAttack);
}

void phase3(Asm& a) {
    a.freeIs(P::CondGreater, 1, 0).when(3).act(0, 3).w({P::OpSubFreeTime, 1, 1}).startOver().end().end();
    a.w({P::OpSetFree, 0, 2}).act(0, 33).wait(1);
}

void armMain(Asm& a) {
    a.freeIs(P::CondEqual, 0, 0).act(0, 0);
    a.chance(1, 2);
    pauseBetween(a, 60, 180);
    a.otherwise();
    pauseBetween(a, 60, 90);
    a.end().act(1, 30);
    a.otherwise().freeIs(P::CondEqual, 0, 1).act(1, 31);
    a.otherwise().act(0, 3).act(1, 32).end().end();
}

HV_GH_PROGRAM(waitProgram, waitStep)
HV_GH_PROGRAM(standProgram, standMain)
HV_GH_PROGRAM(phase0Program, phase0)
HV_GH_PROGRAM(phase1Program, phase1)
HV_GH_PROGRAM(phase2Program, phase2)
HV_GH_PROGRAM(phase3Program, phase3)
HV_GH_PROGRAM(armProgram, armMain)

const cThinkProgram& phaseProgram(s32 phase) {
    switch (phase) {
    case 1:
        return phase1Program();
    case 2:
        return phase2Program();
    case 3:
        return phase3Program();
    default:
        return phase0Program();
    }
}

f32 armRatio(const uGh1B* arm) { return arm && arm->isEnable() ? lifeRatio(arm) : 0.0f; }

}  // namespace

// ---- cThinkEmGh1A

cThinkEmGh1A::cThinkEmGh1A() {
    mThinkScript.setFree(0, 0);
    mThinkScript.setFree(1, 0);
}

void cThinkEmGh1A::resetTargetSelect() {
    mTargetBit = TargetBitPl | TargetBitNp | TargetBitHm | TargetBitRg2;
    mTargetPrio = 0;
}

f32 cThinkEmGh1A::recomputeLife(uCharacter* character) {
    auto* unit = zeCast<uGh1A>(character);
    if (!unit || !(unit->mLife > 0.7f * unit->mLifeMax))
        return 0.0f;
    const f32 life =
        (0.7f + 0.15f * armRatio(unit->mpArm[0]) + 0.15f * armRatio(unit->mpArm[1])) * unit->mLifeMax;
    const f32 drop = unit->mLife - life;
    unit->mLife = life;
    return drop;
}

u16 cThinkEmGh1A::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoAction;
    if (isDown(character))
        return 5;
    const u8 kind = recordKind(record);
    if (kind == 14 || kind == 15)
        return u16(classifyHit(character, record));
    if (kind == 17 && classifyHit(character, record) == 3)
        return 3;
    return kNoAction;
}

u16 cThinkEmGh1A::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (isFrozen(character))
        return 15;
    return record && record->Flag ? 0 : kNoAction;
}

u8 cThinkEmGh1A::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* unit = zeCast<uGh1A>(character);
    if (!unit)
        return 0;
    switch (code) {
    case kLowTargetPos:
        return unit->mTargetPos.y <= kLowTarget;
    case kArmsReady:
        return unit->mpArm[0] && unit->mpArm[1] && !(unit->mpArm[0]->mStatus & kBusy) &&
               !(unit->mpArm[1]->mStatus & kBusy);
    case kHurt:
        return unit->mLife < unit->mLifeMax;
    default:
        return 0;  // the generation counts, the timer and the arms' view answer no until the unit gives them
    }
}

u8 cThinkEmGh1A::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh1A>(character);
    if (!unit)
        return 0;
    if (code == kBulletType)
        unit->mBulletType = u8(argument);
    else if (code == kSpawnType)
        unit->mGh01Type = u8(argument);
    return 0;
}

void cThinkEmGh1A::actStandby(uCharacter* character) {
    if (character->mKind == 0)
        requestAct(character, 0, 5);
    else
        runMain(character, waitProgram());
}

void cThinkEmGh1A::actSearch(uCharacter* character) { runMain(character, standProgram()); }

void cThinkEmGh1A::actBattle(uCharacter* character) {
    recomputeLife(character);
    if (character->mTargetPos.y <= kLowTarget)
        return;
    runMain(character, phaseProgram(mThinkScript.getFree(0)));
}

// ---- cThinkEmGh1B

cThinkEmGh1B::cThinkEmGh1B() {
    mThinkScript.setFree(0, 0);
    mThinkScript.setFree(1, 0);
}

void cThinkEmGh1B::resetTargetSelect() {
    mTargetBit = TargetBitPl | TargetBitNp | TargetBitHm | TargetBitRg2;
    mTargetPrio = 0;
}

u16 cThinkEmGh1B::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoAction;
    const u8 kind = recordKind(record);
    u16 answer = kNoAction;
    if (partBrokeNow(character) && character->mPartsBreakNo == 0) {
        answer = 2;
    } else if (isDown(character)) {
        if (kind > 10)
            answer = 5;
    } else if (kind < 11) {
        if (isAct(character, 0, 0) || isAct(character, 3, 1))
            answer = 1;
    } else if (kind == 19) {
        answer = 2;
    }
    return answer == 0 || answer == 2 || answer == 3 || answer == 5 ? answer : kNoAction;
}

u16 cThinkEmGh1B::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (isFrozen(character))
        return 15;
    return record && record->Flag ? 0 : kNoAction;
}

u8 cThinkEmGh1B::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    switch (code) {
    case kKind0:
        return character->mKind == 0;
    case kKind1:
        return character->mKind == 1;
    case kOwnerShoots: {
        const auto* arm = zeCast<uGh1B>(character);
        return arm && arm->mpGh1A && isAct(arm->mpGh1A, 1, 49);
    }
    default:
        return 0;  // the unit's count, test and words answer no until the unit gives them
    }
}

void cThinkEmGh1B::actStandby(uCharacter* character) {
    if (character->getUserWork(0) == 0)
        requestAct(character, 0, 5);
    else
        runMain(character, waitProgram());
}

void cThinkEmGh1B::actSearch(uCharacter* character) { runMain(character, standProgram()); }
void cThinkEmGh1B::actBattle(uCharacter* character) { runMain(character, armProgram()); }
