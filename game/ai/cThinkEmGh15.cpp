#include "cThinkEmGh15.h"
#include "cThinkEmGhCommon.h"
#include "sVelderMain.h"
#include "uGharl.h"

HV_THINK_DEFINE(cThinkEmGh15, cThinkEnemy, 0x1A031500)
HV_THINK_DEFINE(cThinkEmGh95, cThinkEmGh15, 0x1A039500)
HV_THINK_DEFINE(cThinkEmGh40, cThinkEmGh15, 0x1A034000)

namespace {
namespace thinkGh15 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond : u32 {
    kKindIs = kChargerKindIs,
    kInAttack = 1,
    kContact = kChargerContact,
    kStepsOver = 3,
    kPauseDue = 4,
    kPhaseIs = 5,
    kRecovering = 6,
    kInDamage137 = 7,
    kPartsBroken = 8,
};
enum Cmd : u32 { kTurnToPlayer = 0, kSetSteps = 1, kSetDeadline = 2, kSetPhase = 3 };
constexpr u32 kPatrolPoint = 0x60000018;

void recovery(Asm& a) {
    pause(a, 1);
    for (u32 stage = 0; stage < 4; ++stage) {
        static constexpr u32 kWait[] = {30, 20, 10, 1};
        a.freeIs(P::CondEqual, 1, s32(stage)).w({P::OpWaitFrames, kWait[stage]}).end();
    }
    a.untilChance(10).act(0, 0).endWhile();
}

void claws(Asm& a) {
    chargerClaws(a);
    a.call(recovery);
}

void dive(Asm& a) {
    a.unless(CondTargetAngle, 682).act(0, 148).end();
    pause(a, 1);
    for (u32 stage = 0; stage < 3; ++stage) {
        static constexpr u32 kWait[] = {15, 5, 1};
        a.freeIs(P::CondEqual, 1, s32(stage)).w({P::OpWaitFrames, kWait[stage]}).end();
    }
}

// The lava creature on the ground: it recovers, rests after damage 137, dives at 2 in 10 (and always beyond
// 8000 but in the variant), else turns toward the target for a while and recovers.
void groundMain(Asm& a, bool variant40) {
    a.when(kRecovering).act(2, 2).act(2, 3).call(recovery).startOver().end();
    a.when(kInDamage137);
    pause(a, 60);
    a.startOver().end();
    if (variant40)
        a.chance(2, 10).call(dive).startOver().end();
    else
        a.unless(CondTargetDist, 8000)
            .call(dive)
            .startOver()
            .end()
            .chance(2, 10)
            .call(dive)
            .startOver()
            .end();
    a.w({P::OpTimedLoop, variant40 ? 240u : 150u});
    a.unless(CondTargetAngle, 568).act(0, 148).end().act(0, 147);
    a.w({P::OpEndTimedLoop});
    a.call(recovery);
}

// The lava creature risen: with three parts broken it drops back at once; else it turns toward the player
// (faster the farther off it faces) for up to 300 steps, then (1, 12), its sinking and the recovery.
void riseMain(Asm& a) {
    a.act(1, 65);
    a.when(kPartsBroken, 3).w({P::OpWaitTime, 30}).cmd(kSetPhase, 0).cmd(kSetSteps, 0).act(3, 131);
    a.wait(1).end();
    a.w({P::OpWaitTime, 90}).act(1, 66);
    a.w({P::OpTimedLoop, 300});
    a.unless(CondTargetAngle, 2048).cmd(kTurnToPlayer, 48);
    a.otherwise().unless(CondTargetAngle, 1365).cmd(kTurnToPlayer, 32);
    a.otherwise().unless(CondTargetAngle, 1024).cmd(kTurnToPlayer, 16);
    a.otherwise().unless(CondTargetAngle, 682).cmd(kTurnToPlayer, 8).end().end().end().end();
    a.wait(1).w({P::OpEndTimedLoop});
    a.act(1, 12).act(2, 2).act(2, 3).call(recovery).cmd(kSetPhase, 0).cmd(kSetSteps, 0).wait(1);
}

// Between attacks: once the pause is due in phase 0, phase 1 starts with (1, 6) and (1, 65); a target close
// ahead draws (1, 64) when it is straight ahead, else mostly the claws or a turn attack by its side.
void interruptMain(Asm& a) {
    a.unless(kInAttack);
    a.when(kPhaseIs, 0).when(kPauseDue).cmd(kSetPhase, 1).unless(CondTargetAngle, 341).act(0, 148).end();
    a.act(1, 6).act(1, 65).cmd(kSetSteps, 0).giveWay().end().end();
    a.when(CondTargetAngle, 398).when(CondNearRange);
    a.when(CondTargetAngle, 68).chance(4, 5).act(1, 64).act(0, 144).otherwise().call(claws).end();
    a.otherwise().chance(2, 3).call(claws).otherwise().when(CondTargetLeft).act(1, 1).otherwise().act(1, 3);
    a.end().end().end().end().end();
    a.end().giveWay();
}

void idleMain(Asm& a) {
    a.act(0, 144).w({P::OpWaitTime, 120});
    a.cmd(kPatrolPoint).act(0, 148).act(0, 145);
}
void ground15Main(Asm& a) { groundMain(a, false); }
void ground40Main(Asm& a) { groundMain(a, true); }

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(ground15Program, ground15Main)
HV_GH_PROGRAM(ground40Program, ground40Main)
HV_GH_PROGRAM(riseProgram, riseMain)
HV_GH_PROGRAM(interruptProgram, interruptMain)

bool isLavaAttack(const uCharacter* c) {
    return isActIn(c, 1, 6, 9) || isAct(c, 1, 11) || isActIn(c, 1, 13, 15) || isAct(c, 1, 65) ||
           isAct(c, 1, 66);
}

}  // namespace thinkGh15
}  // namespace

bool cThinkEmGh15::think(uCharacter* character) {
    if (mThinkMode == ModeBattle || (countsIdleSteps() && mThinkMode == ModeSearch))
        ++mCombatStepCount;
    return cThinkEnemy::think(character);
}

void cThinkEmGh15::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

void cThinkEmGh15::setPauseDeadline(s32 frames) {
    const sVelderMain* main = sVelderMain::getInstance();
    const f32 speed = main && main->getBaseFps() > 0.0f ? main->getBaseFps() / 60.0f : 1.0f;
    mPauseDeadline = s32(f32(frames - 90 + s32(cThinkEmGhCommon::drawRandom() % 180)) * speed);
}

bool cThinkEmGh15::isDamageLocked(uCharacter* character) {
    if (!character || !(character->mUCharFlag0 & uCharacter::Flag0Lava))
        return cThinkEnemy::isDamageLocked(character);
    return !cThinkEmGhCommon::isActIn(character, 1, 65, 67) &&
           !cThinkEmGhCommon::isRequested(character, 1, 67);
}

s16 cThinkEmGh15::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmGhCommon::classifyCreatureDown(character, record);
}

// The charger's answer by what it is doing: a fresh part break is 3, hits in its attacks and recoveries keep
// their follow-ups (131, 132, 137), and none during 137 or, in lava, attacks 66 and 67. Any reaction ends
// phase 1 and clears script variable 2.
u16 cThinkEmGh15::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh15;
    if (!record || !record->Flag)
        return kNoAction;
    u16 answer = chargerDamageStart(record, classifyHit(character, record));
    const u32 word = motionSequenceWord(character);
    if (answer != kNoAction) {
        if (partBrokeNow(character))
            answer = 3;
        if ((isActIn(character, 1, 6, 9) || isAct(character, 1, 65) || isAct(character, 1, 66)) &&
            word == 256)
            answer = 131;
        if (isActIn(character, 1, 14, 15) && word == 1)
            answer = 132;
        if ((isAct(character, 3, 130) || isAct(character, 3, 131)) && word != 32)
            answer = 137;
        if (isAct(character, 3, 137))
            answer = kNoAction;
    }
    if ((character->mUCharFlag0 & uCharacter::Flag0Lava) &&
        (isAct(character, 1, 66) || isAct(character, 1, 67) || isRequested(character, 1, 67)))
        answer = kNoAction;
    if (answer != kNoAction) {
        if (mThinkScript.getFree(0) == 1)
            mThinkScript.setFree(0, 0);
        mThinkScript.setFree(2, 0);
    }
    return answer;
}

u16 cThinkEmGh15::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh15;
    return chargerDownAction(character, classifyDown(character, record), true);
}

// The lava creature's conditions: its lava attack, the combat step count against the argument or the pause
// deadline, the phase, its recovery and damage 137, and how many of parts 0 to 4 are broken; the rest are the
// chargers' shared ones.
u8 cThinkEmGh15::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh15;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    switch (code) {
    case kInAttack:
        return isLavaAttack(character);
    case kStepsOver:
        return mCombatStepCount > argument;
    case kPauseDue:
        return mCombatStepCount > mPauseDeadline;
    case kPhaseIs:
        return mThinkScript.getFree(0) == argument;
    case kRecovering:
        return isAct(character, 3, 130) || isAct(character, 3, 131);
    case kInDamage137:
        return isAct(character, 3, 137);
    case kPartsBroken: {
        s32 broken = 0;
        for (u32 part = 0; part < 5; ++part)
            broken += isBroken(character, part) ? 1 : 0;
        return broken >= argument;
    }
    default:
        return chargerCondition(character, code, argument);
    }
}

// The turn to the player, the combat step count, the pause deadline and the phase; none yields.
u8 cThinkEmGh15::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh15;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    switch (code) {
    case kTurnToPlayer:
        if (character)
            character->turnTowardPlayer(argument, 0);
        break;
    case kSetSteps:
        mCombatStepCount = argument;
        break;
    case kSetDeadline:
        setPauseDeadline(argument);
        break;
    case kSetPhase:
        mThinkScript.setFree(0, argument);
        break;
    default:
        break;
    }
    return 0;
}

void cThinkEmGh15::actStandby(uCharacter* character) {
    if (!cThinkEmGhCommon::requestKindAct(*this, character, {{2, 1, 17}, {3, 1, 16}, {4, 1, 67}}))
        requestAct(character, 0, 144);
}

void cThinkEmGh15::actSearch(uCharacter* character) { runMain(character, thinkGh15::idleProgram()); }

void cThinkEmGh15::actBattle(uCharacter* character) {
    using namespace thinkGh15;
    const bool rising = mThinkScript.getFree(0) == 1;
    runMainWithInterrupt(character, rising ? riseProgram() : ground15Program(), interruptProgram());
}

// ---- cThinkEmGh40

u16 cThinkEmGh40::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const u16 answer = cThinkEmGh15::selectDamageAction(character, record);
    const f32 life = cThinkEmGhCommon::lifeRatio(character);
    if (life >= 0.7f) {
        mThinkScript.setFree(1, 0);
        setPauseDeadline(900);
    } else {
        mThinkScript.setFree(1, life >= 0.5f ? 1 : life >= 0.2f ? 2 : 3);
        setPauseDeadline(600);
    }
    return answer;
}

u16 cThinkEmGh40::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)record;
    const auto* unit = zeCast<uGharl>(character);
    return unit && unit->isDyingOrDead() ? kNoAction : 64;
}

void cThinkEmGh40::actStandby(uCharacter* character) {
    requestAct(character, 2, 64);
    execCommand(character, cThinkEmGhCommon::CmdSelectTarget, 0);
}

void cThinkEmGh40::actBattle(uCharacter* character) {
    using namespace thinkGh15;
    const bool rising = mThinkScript.getFree(0) == 1;
    runMainWithInterrupt(character, rising ? riseProgram() : ground40Program(), interruptProgram());
}
