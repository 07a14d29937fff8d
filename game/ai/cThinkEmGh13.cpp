#include "cThinkEmGh13.h"
#include "GameMath.h"
#include "cThinkEmGhCommon.h"
#include "uGh13.h"

#include <cmath>
#include <iterator>

HV_THINK_DEFINE(cThinkEmGh13, cThinkEnemy, 0x1A031300)

namespace {
namespace thinkGh13 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond : u32 {
    kWire = 0,
    kLegPain = 1,
    kCooldown = 2,
    kTargetStaggered = 3,
    kTargetInBox = 4,
    kPointAngle = 5,
    kPointDist = 6,
    kReachState = 7,
};
enum Cmd : u32 { kSetCooldown = 0, kRoar = 1, kSetPoint = 2 };

/// The walker's points.
const ZeVector3 kPoints[] = {ZeVector3(-1350.0f, -20750.0f, -25000.0f)};

void waitStep(Asm& a) { a.wait(1).act(0, 0); }

void idleMain(Asm& a) {
    a.when(CondTargetAlive).chance(1, 2).act(1, 40).otherwise().act(1, 41).end().end();
    pauseBetween(a, 30, 60);
}

/// Phase `n`: toward its point, the walk (1, 42) and a pause while not there; the stomps within the near
/// range, each after a roar.
void phase(Asm& a, u32 n) {
    a.cmd(kSetPoint, s32(n % std::size(kPoints)));
    a.unless(kPointDist, 500).act(1, 42);
    pauseBetween(a, 30, 60);
    a.end();
    a.when(CondNearRange).cmd(kRoar, 0).act(1, 45).cmd(kRoar, 1).act(1, 46).end();
}

template <u32 N>
void phaseMain(Asm& a) {
    phase(a, N);
}

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(waitProgram, waitStep)

HV_GH_PROGRAM(phase0Program, phaseMain<0>)
HV_GH_PROGRAM(phase1Program, phaseMain<1>)
HV_GH_PROGRAM(phase2Program, phaseMain<2>)
HV_GH_PROGRAM(phase3Program, phaseMain<3>)
HV_GH_PROGRAM(phase4Program, phaseMain<4>)
HV_GH_PROGRAM(phase5Program, phaseMain<5>)
HV_GH_PROGRAM(phase6Program, phaseMain<6>)
HV_GH_PROGRAM(phase7Program, phaseMain<7>)

const cThinkProgram& phaseProgram(u32 n) {
    static constexpr ProgramGetter kPhases[cThinkEmGh13::kPhaseNum] = {
        phase0Program, phase1Program, phase2Program, phase3Program,
        phase4Program, phase5Program, phase6Program, phase7Program};
    return kPhases[n < cThinkEmGh13::kPhaseNum ? n : 0]();
}

}  // namespace thinkGh13
}  // namespace

cThinkEmGh13::cThinkEmGh13() {
    for (u32 i = 0; i < 3; ++i)
        mThinkScript.setFree(i, 0);
}

void cThinkEmGh13::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// A walker that cannot take a hit ignores it; a part break answers by the part (parts 4 to 7 their own 128 to
// 131), heavy hits 2, and kinds 19 to 22 only a break of parts 0 to 3.
u16 cThinkEmGh13::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh13;
    if (!record || !record->Flag)
        return kNoAction;
    const s16 level = classifyHit(character, record);
    if (level == 5)
        return 5;
    if (const auto* unit = zeCast<uGh13>(character); unit && !unit->canTakeHit())
        return kNoAction;
    u16 answer = kNoAction;
    if (partBrokeNow(character)) {
        const s32 part = character->mPartsBreakNo;
        answer = part >= 4 && part <= 7 ? u16(128 + part - 4) : part > 7 ? 2 : 3;
    } else if (isHeavy(character)) {
        answer = 2;
    }
    const u8 kind = recordKind(record);
    if (kind >= 19 && kind <= 22 && answer != 3)
        return kNoAction;
    const bool passes =
        answer == 0 || answer == 2 || answer == 3 || answer == 5 || (answer >= 128 && answer <= 131);
    return passes ? answer : kNoAction;
}

u16 cThinkEmGh13::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmGhCommon::plainDownAction(character, record);
}

// The walker's conditions: its wire and leg flags, the think's cooldown, a player target in damage action 14,
// the target inside the stage's fixed box, the angle and flat distance to its target point, and its foot
// reach state.
u8 cThinkEmGh13::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh13;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* unit = zeCast<uGh13>(character);
    const uCharacter* target = mpTarget;
    switch (code) {
    case kWire:
        return unit && unit->mIsWire;
    case kLegPain:
        return unit && unit->mIsLegPain;
    case kCooldown:
        return unit && unit->mThinkTimer > 0.0f;
    case kTargetStaggered:
        return target && target->mControlStatus == uCharacter::ControlPlayer && isAct(target, 3, 14);
    case kTargetInBox: {
        if (!target)
            return 0;
        const ZeVector3& p = target->getPos();
        return p.x >= -3800.0f && p.x <= -1700.0f && p.y >= -19500.0f && p.z < -29500.0f;
    }
    case kPointAngle:
        return unit && s32(unit->getAngleTo(unit->mTargetPoint)) <= argument;
    case kPointDist: {
        if (!unit)
            return 0;
        const ZeVector3 d = unit->mTargetPoint - unit->getPos();
        return std::hypot(d.x, d.z) <= f32(argument);
    }
    case kReachState:
        return unit && unit->mIKFlag == u32(argument);
    default:
        return 0;
    }
}

// The cooldown and the roar yield; the target point from the stage's list does not.
u8 cThinkEmGh13::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh13;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    switch (code) {
    case kSetCooldown:
        if (auto* unit = zeCast<uGh13>(character))
            unit->mThinkTimer = f32(argument);
        return 1;
    case kRoar:
        if (auto* unit = zeCast<uGh13>(character); unit && argument >= 0)
            unit->roar(u32(argument));
        return 1;
    case kSetPoint:
        if (auto* unit = zeCast<uGh13>(character); unit && u32(argument) < std::size(kPoints))
            unit->mTargetPoint = kPoints[argument];
        return 0;
    default:
        return 0;
    }
}

void cThinkEmGh13::onAlive(uCharacter*) { mIsForceAct = 1; }

void cThinkEmGh13::actStandby(uCharacter* character) {
    if (character->mKind == 0)
        requestAct(character, 0, 5);
    else
        runMain(character, thinkGh13::waitProgram());
}

void cThinkEmGh13::actSearch(uCharacter* character) { runMain(character, thinkGh13::idleProgram()); }

// A walker in leg pain (not in a heavy reaction or down) limps (0, 7) and starts its program over at phase 0.
void cThinkEmGh13::actBattle(uCharacter* character) {
    if (const auto* unit = zeCast<uGh13>(character);
        unit && unit->mIsLegPain && !unit->mIsHeavyReaction && !cThinkEmGhCommon::isDown(unit)) {
        requestActForce(character, 0, 7);
        mThinkScript.setFree(0, 0);
        mThinkScript.restart();
        return;
    }
    runMain(character, thinkGh13::phaseProgram(u32(mThinkScript.getFree(0))));
}
