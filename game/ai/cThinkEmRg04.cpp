#include "cThinkEmRg04.h"
#include "ZeAngle.h"

#include <cmath>

HV_THINK_DEFINE(cThinkEmRg04, cThinkEnemy, 0x1A020400)
HV_THINK_DEFINE(cThinkEmRg05, cThinkEnemy, 0x1A020500)

namespace {
namespace thinkRg04 {

using namespace cThinkEmRgCommon;
using namespace cThinkEmRgCommon::blocks;
using P = cThinkProgram;

constexpr f32 kAhead = 1000.0f;
constexpr DamageRow kRow04{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartBit};
constexpr DamageRow kRow05{kPlain, 3, 8, 13, 14, kNone, PartBit};
constexpr s32 kFace = 113;
constexpr s32 kFaceClose = 56;
constexpr u32 kHuman = 1;

// The model-04 conditions.
enum Cond04 : u32 {
    kCondThreat = 0,
    kCondDodge = 1,
    kCondNoGroundAhead = 2,
    kCondLavaAhead = 3,
    kCondDropBehind = 4,
    kCondLavaUnder = 5,
};
constexpr u32 kCondDropAround = 0x60000008;
constexpr u32 kCondInTerritory = 0x6000002E;
constexpr u32 CmdTurnMove = 0x60000005;
constexpr u32 CmdAheadTarget = 0x6000000B;
constexpr u32 CmdPatrolPoint = 0x60000018;
constexpr f32 kDropBehind = 300.0f;
void walkFor(Asm& a, s32 direction, s32 steps) {
    setFree(a, Direction, direction);
    setFree(a, Time, steps);
    moving(a, 1);
}

/// Charged and fired from the stance, without aiming in the ticks.
void firingStance(Asm& a, s32 steps) {
    setFree(a, Time, steps);
    chargeSetUp(a);
    a.act(1, 0);
    whileLeft(a, Time);
    fireTick(a, AimNone);
    a.w({P::OpWaitFramesNoInterrupt, 1});
    keepWhileCharging(a);
    a.endWhile();
}

void turnUntil(Asm& a, s32 within) { a.whileNot(CondTargetAngle, within).wait(1).endWhile(); }

void face(Asm& a) {
    a.unless(CondTargetAngle, kFace).act(0, 0);
    turnUntil(a, kFace);
    a.end();
}

void aimedStance(Asm& a, s32 steps) {
    aim(a);
    firingStance(a, steps);
}

// Faces and aims, then walks the route to the player for up to 150 steps (or until near its route point),
// then faces and aims again.
void approach05(Asm& a) {
    face(a);
    aimedStance(a, 30);
    waitFor(a, 30);
    a.cmd(CmdRouteToPlayer);
    setFree(a, Time, 150);
    whileLeft(a, Time);
    a.when(CondNearRoutePoint, 200).leave().end();
    a.act(0, 116);
    lower(a, Time);
    a.wait(1);
    a.endWhile();
    face(a);
    aimedStance(a, 30);
    waitFor(a, 30);
}

// An aimed stance facing the target, then a short walk forward and a pause.
void healthyNear05(Asm& a) {
    a.when(CondTargetAngle, kFace);
    aimedStance(a, 15);
    face(a);
    a.otherwise();
    face(a);
    aimedStance(a, 15);
    a.end();
    a.cmd(CmdMoveAngle, 0);
    walkFor(a, 4, 30);
    waitFor(a, 15);
}

void healthyMiddle05(Asm& a) {
    face(a);
    aimedStance(a, 30);
    waitFor(a, 30);
}

/// The turn toward a far target, the stance and, at `odds` in `range`, a walk ahead.
void farShot05(Asm& a, u32 odds, u32 range) {
    a.unless(CondTargetAngle, kFaceClose).act(0, 0);
    turnUntil(a, kFace);
    a.end();
    aimedStance(a, 30);
    waitFor(a, 60);
    a.chance(odds, range).cmd(CmdMoveAngle, 0);
    walkFor(a, 0, 30);
    a.end();
}

void healthyFar05(Asm& a) {
    a.cmd(CmdTurnSpeed, 13);
    a.unless(CondTargetAngle, kFaceClose);
    waitFor(a, 60);
    a.end();
    farShot05(a, 2, 3);
}

// The wounded mech backs away firing, first turning to face the target when it does not.
void woundedNear05(Asm& a) {
    a.cmd(CmdMoveAngle, 2048);
    walkFor(a, 2, 30);
    const auto backOff = [&] {
        aim(a);
        a.cmd(CmdMoveAngle, 2048);
        setFree(a, Direction, 2);
        setFree(a, Time, 15);
        movingFire(a, 1, AimNone);
        setFree(a, Time, 15);
        moving(a, 1);
    };
    a.when(CondTargetAngle, kFace);
    backOff();
    face(a);
    a.otherwise().act(0, 0).cmd(CmdTurnSpeed, 23);
    turnUntil(a, kFace);
    backOff();
    a.end();
}

void woundedMiddle05(Asm& a) {
    a.cmd(CmdTurnSpeed, 20);
    face(a);
    aimedStance(a, 20);
    waitFor(a, 15);
    a.cmd(CmdMoveAngle, 2048).cmd(CmdKick, 20);
    walkFor(a, 2, 30);
}

void woundedFar05(Asm& a) {
    a.cmd(CmdTurnSpeed, 14);
    farShot05(a, 2, 5);
}

/// Script A (`Reach` 0x6000002A, split 50) or B (0x6000002B, split 75) of model 05.
template <u32 Reach, s32 Split>
void battle05(Asm& a) {
    weaponCheck(a);
    a.unless(Reach).call(approach05);
    a.otherwise().when(CondLifePercent, Split);
    a.when(CondNearRange).call(healthyNear05);
    a.otherwise().when(CondMiddleRange).call(healthyMiddle05).otherwise().call(healthyFar05).end().end();
    a.otherwise();
    a.when(CondNearRange).call(woundedNear05);
    a.otherwise().when(CondMiddleRange).call(woundedMiddle05).otherwise().call(woundedFar05).end().end();
    a.end().end();
}

void jumpAway(Asm& a) {
    a.unless(CondDropAhead, 950).unless(CondLavaAhead, 1350).act(0, 0).act(0, 11).act(0, 0);
    a.otherwise().act(0, 0).end().otherwise().act(0, 0).end();
}

void stepAside(Asm& a) {
    a.unless(CondDropAhead, 1550).unless(CondLavaAhead, 1550).act(0, 0).cmd(CmdKick, 30).act(0, 3).act(0, 0);
    a.otherwise().act(0, 0).end().otherwise().act(0, 0).end();
}

void sideAngle(Asm& a) {
    a.chance(50, 100).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end();
}

void passesBegin(Asm& a, u32 low, u32 spread) {
    draw(a, Passes, low, spread);
    whileLeft(a, Passes);
}
void passesEnd(Asm& a) { a.w({P::OpSubFree, Passes, 1}).endWhile(); }

/// A move of `steps` frame steps in direction mode `direction`: 1 walks, 2 runs, 0 stands; firing or not.
void move(Asm& a, s32 direction, s32 steps, u8 action, bool fires) {
    if (direction >= 0)
        setFree(a, Direction, direction);
    setFree(a, Time, steps);
    if (fires)
        movingFire(a, action, AimPlain);
    else
        moving(a, action);
}
constexpr s32 kKeep = -1;  // the direction mode stays

void healthyNear04(Asm& a) {
    move(a, 2, 20, 1, true);
    move(a, kKeep, 15, 1, false);
    passesBegin(a, 2, 3);
    move(a, 2, 10, 1, true);
    move(a, kKeep, 15, 1, false);
    sideAngle(a);
    move(a, 4, 10, 1, true);
    move(a, kKeep, 15, 1, false);
    passesEnd(a);
    a.cmd(CmdMoveAngle, 0);
    jumpAway(a);
    waitFor(a, 60);
}

// A jump back, passes of side moves with fire, a last move and a long wait.
void healthyMiddle04(Asm& a) {
    a.cmd(CmdMoveAngle, 2048);
    jumpAway(a);
    passesBegin(a, 2, 3);
    sideAngle(a);
    move(a, 4, 15, 2, true);
    move(a, kKeep, 15, 2, false);
    passesEnd(a);
    move(a, kKeep, 15, 0, true);
    waitFor(a, 150);
}

// Two passes of side moves with fire and pauses, a last side move and a jump forward.
void healthyFar04(Asm& a) {
    passesBegin(a, 2, 2);
    sideAngle(a);
    move(a, 4, 20, 1, true);
    move(a, kKeep, 15, 1, false);
    waitFor(a, 15);
    passesEnd(a);
    sideAngle(a);
    move(a, 4, 20, 2, false);
    a.cmd(CmdMoveAngle, 0);
    jumpAway(a);
}

// A jump back, then passes of backing and side moves with fire, and a long wait.
void woundedNear04(Asm& a) {
    a.cmd(CmdMoveAngle, 2048);
    jumpAway(a);
    passesBegin(a, 2, 3);
    a.cmd(CmdMoveAngle, 2048);
    move(a, 2, 15, 2, true);
    move(a, kKeep, 15, 2, false);
    sideAngle(a);
    move(a, 4, 15, 2, true);
    move(a, kKeep, 15, 2, false);
    passesEnd(a);
    waitFor(a, 150);
}

// Passes of stepping aside and moving with and without fire, then three jumps away (back, left, right).
void woundedMiddle04(Asm& a) {
    passesBegin(a, 2, 2);
    waitFor(a, 30);
    a.cmd(CmdMoveAngle, 0);
    stepAside(a);
    sideAngle(a);
    move(a, 4, 15, 2, true);
    move(a, kKeep, 15, 2, false);
    passesEnd(a);
    for (const s32 angle : {2048, 1024, 3072}) {
        a.cmd(CmdMoveAngle, angle);
        jumpAway(a);
    }
    waitFor(a, 30);
}

// Passes of jumping left and right and moving aside firing, then a move ahead firing.
void woundedFar04(Asm& a) {
    passesBegin(a, 1, 2);
    a.cmd(CmdMoveAngle, 1024);
    jumpAway(a);
    a.cmd(CmdMoveAngle, 3072);
    jumpAway(a);
    sideAngle(a);
    move(a, 4, 30, 1, true);
    move(a, kKeep, 15, 1, false);
    passesEnd(a);
    a.cmd(CmdMoveAngle, 0);
    move(a, 4, 30, 1, true);
    move(a, kKeep, 15, 1, false);
}

void approach04(Asm& a) {
    a.cmd(CmdRouteToPlayer).act(0, 122);
    a.w({P::OpTimedLoop, 90});
    a.when(CondActionDone).leave().end();
    a.when(CondTargetFlatDist, 500).leave().end();
    a.wait(1);
    a.w({P::OpEndTimedLoop});
    draw(a, Time, 10, 6);
    waitBlock(a);
}

// The mech's battle: the weapon check, an approach beyond the far range, else the fight by life (60 %) and
// range band.
void battle04(Asm& a) {
    a.cmd(CmdTurnSpeed, 16);
    weaponCheck(a);
    a.unless(CondFarRange).call(approach04);
    a.otherwise().when(CondLifePercent, 60);
    a.when(CondNearRange).call(healthyNear04);
    a.otherwise().when(CondMiddleRange).call(healthyMiddle04).otherwise().call(healthyFar04).end().end();
    a.otherwise();
    a.when(CondNearRange).call(woundedNear04);
    a.otherwise().when(CondMiddleRange).call(woundedMiddle04).otherwise().call(woundedFar04).end().end();
    a.end().end();
}

/// The hop tried again after half a turn; a step when there is still no room.
void hopTurned(Asm& a) {
    a.wait(1).cmd(CmdTurnMove, 2048);
    a.unless(CondDropAhead, 1350).unless(CondLavaAhead, 1350).act(0, 11).act(0, 0);
    a.otherwise().cmd(CmdKick, 0).act(0, 3).end().otherwise().cmd(CmdKick, 0).act(0, 3).end();
}

/// Away from a shot: a hop when there is room, else half a turn and another try.
void hopAway(Asm& a) {
    a.act(0, 0);
    a.unless(CondDropAhead, 1350).unless(CondLavaAhead, 1350).act(0, 11).act(0, 0);
    a.otherwise().call(hopTurned).end().otherwise().call(hopTurned).end();
}

// Lava underfoot makes the mech step ahead and walk the route to the player for up to 60 frames; a shot
// within 5000 whose path passes within 1000 makes it hop away, step or move aside, more often hopping below
// half life.
void interrupt04(Asm& a) {
    a.when(kCondLavaUnder).cmd(CmdMoveAngle, 0).cmd(CmdKick, 30).act(0, 3).cmd(CmdRouteToPlayer);
    a.w({P::OpTimedLoop, 60}).when(CondActionDone).leave().end().act(0, 120).w({P::OpEndTimedLoop});
    a.w({P::OpWaitTime, 30});
    a.otherwise().when(kCondDodge, 5000 << 16 | 1000);
    const auto evade = [&](u32 hop, u32 step) {
        a.chance(hop, 100).call(hopAway);
        a.otherwise().chance(step, 100).cmd(CmdKick, 0).act(0, 3);
        a.otherwise();
        move(a, 4, 30, 2, false);
        a.end().end();
    };
    a.when(CondLifePercent, 50);
    evade(50, 50);
    a.otherwise();
    evade(75, 30);
    a.end();
    draw(a, Time, 5, 6);
    waitBlock(a);
    a.end().end();
    a.giveWay();
}

/// `mFree[7]` rounds of both hand weapons drawn as `low` + a draw modulo `spread`, one round a frame.
void burst(Asm& a, u32 low, u32 spread) {
    aim(a);
    draw(a, Rounds, low, spread);
    whileLeft(a, Rounds);
    a.act(1, 1).cmd(CmdShotReady, 0).cmd(CmdShotReady, 1);
    a.w({P::OpSubFree, Rounds, 1});
    a.endWhile();
}

void turnTo(Asm& a, s32 within) { a.whileNot(CondTargetAngle, within).act(0, 0).endWhile(); }

void faceThenBurst(Asm& a, s32 within, u32 low, u32 spread) {
    a.unless(CondTargetAngle, within);
    turnTo(a, within);
    a.end();
    burst(a, low, spread);
}

void approachK(Asm& a) {
    faceThenBurst(a, kFace, 30, 6);
    a.cmd(CmdRouteToPlayer);
    a.w({P::OpTimedLoop, 150});
    a.when(CondActionDone).leave().end();
    a.when(CondTargetFlatDist, 500).leave().end();
    a.act(0, 114);
    a.w({P::OpEndTimedLoop});
    faceThenBurst(a, kFace, 30, 6);
}

/// Turned first when the target is off the facing, else fired first; then one frame.
void turnAndBurst(Asm& a, u32 low, u32 spread, s32 turnSpeed) {
    a.unless(CondTargetAngle, kFace);
    if (turnSpeed)
        a.cmd(CmdTurnSpeed, turnSpeed);
    turnTo(a, kFace);
    burst(a, low, spread);
    a.wait(1);
    a.otherwise();
    burst(a, low, spread);
    turnTo(a, kFace);
    a.wait(1);
    a.end();
}

void charge(Asm& a, s32 kick) {
    a.cmd(CmdMoveAngle, kick ? 2048 : 0);
    if (kick)
        a.cmd(CmdKick, kick);
    a.act(0, 22);
}

void healthyNearK(Asm& a) {
    turnAndBurst(a, 30, 7, 0);
    charge(a, 0);
}

void healthyMiddleK(Asm& a) {
    faceThenBurst(a, kFace, 30, 6);
    a.w({P::OpWaitTime, 3});
}

// Faces the target (holding still while it turns), fires a burst and at times charges.
void healthyFarK(Asm& a) {
    a.cmd(CmdTurnSpeed, 13);
    a.unless(CondTargetAngle, kFaceClose);
    cThinkEmGhCommon::holdFor(a, 0, 0, 90);
    a.end();
    faceThenBurst(a, kFaceClose, 30, 9);
    a.w({P::OpWaitTime, 10});
    a.chance(2, 3);
    charge(a, 0);
    a.end();
}

void woundedNearK(Asm& a) {
    charge(a, 25);
    turnAndBurst(a, 30, 6, 23);
}

void woundedMiddleK(Asm& a) {
    a.cmd(CmdTurnSpeed, 20);
    faceThenBurst(a, kFace, 20, 6);
    a.w({P::OpWaitTime, 3});
    charge(a, 20);
}

void woundedFarK(Asm& a) {
    a.cmd(CmdTurnSpeed, 14);
    faceThenBurst(a, kFaceClose, 20, 3);
    a.w({P::OpWaitTime, 10});
    a.chance(2, 5);
    charge(a, 0);
    a.end();
}

/// Script K1 (`Reach` 0x6000002A, split 50) or K2 (0x6000002B, split 75) of a kind-3 mech.
template <u32 Reach, s32 Split>
void kind3(Asm& a) {
    weaponCheck(a);
    a.unless(Reach).call(approachK);
    a.otherwise().when(CondLifePercent, Split);
    a.when(CondNearRange).call(healthyNearK);
    a.otherwise().when(CondMiddleRange).call(healthyMiddleK).otherwise().call(healthyFarK).end().end();
    a.otherwise();
    a.when(CondNearRange).call(woundedNearK);
    a.otherwise().when(CondMiddleRange).call(woundedMiddleK).otherwise().call(woundedFarK).end().end();
    a.end().end();
}

void ambush04(Asm& a) {
    a.cmd(CmdAheadTarget, 0);
    a.unless(kCondDropAround, 1000 << 16).cmd(CmdMoveAngle, 0).cmd(CmdKick, 30).act(0, 3);
    a.otherwise();
    cThinkEmGhCommon::pause(a, 30);
    a.end();
    cThinkEmGhCommon::pause(a, 30);
    a.wait(1).cmd(CmdSetMode, cThinkEnemy::ModeBattle);
}

void search04(Asm& a) {
    a.cmd(CmdTurnSpeed, 16);
    a.unless(kCondInTerritory).cmd(CmdPatrolPoint).whileNot(kCondInTerritory).act(0, 114).endWhile().end();
    a.cmd(CmdPatrolPoint).whileNot(CondNearRoutePoint, 200).act(0, 114).endWhile();
    draw(a, Time, 30, 31);
    waitBlock(a);
}

HV_GH_PROGRAM(ambush04Program, ambush04)
HV_GH_PROGRAM(search04Program, search04)
HV_GH_PROGRAM(battle04Program, battle04)
HV_GH_PROGRAM(interrupt04Program, interrupt04)
HV_GH_PROGRAM(kind3HumanProgram, (kind3<CondFarRange, 50>))
HV_GH_PROGRAM(kind3OtherProgram, (kind3<CondFlatFar, 75>))

void idleMain(Asm& a) { cThinkEmGhCommon::pause(a, 60); }

HV_GH_PROGRAM(idle05, idleMain)
HV_GH_PROGRAM(battle05A, (battle05<CondFarRange, 50>))
HV_GH_PROGRAM(battle05B, (battle05<CondFlatFar, 75>))

}  // namespace thinkRg04
}  // namespace

u16 cThinkEmRg04::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record), thinkRg04::kRow04);
}

// The mech's probes: shells and shots coming at it, no ground or lava ahead, a drop behind and lava under it.
u8 cThinkEmRg04::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg04;
    if (code >= CodeBase || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    ZeVector3 point;
    switch (code) {
    case kCondThreat:
        return isProjectileThreat(character, f32(argument));
    case kCondDodge:
        return isIncomingShot(character, argument, 0, ShotNotAlong);
    case kCondNoGroundAhead:
        return isNoGround(probeGround(character, f32(argument), false, point));
    case kCondLavaAhead:
        return probeGround(character, f32(argument), false, point) == kBodyLava;
    case kCondDropBehind: {
        const s32 body = probeGround(character, f32(argument), true, point);
        return isNoGround(body) || point.y < character->getPos().y - kDropBehind;
    }
    case kCondLavaUnder:
        return character->testGround(character->getPos(), 100.0f, -100.0f) == kBodyLava;
    default:
        return 0;
    }
}

u8 cThinkEmRg04::execCommand(uCharacter* character, u32 code, s32 argument) {
    return code == cThinkEmRgCommon::kYield ? 1 : cThinkEnemy::execCommand(character, code, argument);
}

void cThinkEmRg04::modeStandby(uCharacter* character) {
    if (character->mKind != 1)
        cThinkEnemy::modeStandby(character);
}

u16 cThinkEmRg05::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record), thinkRg04::kRow05);
}

u8 cThinkEmRg05::checkCondition(uCharacter* character, u32 code, s32 argument) {
    return code == cThinkEmRgCommon::kTrue ? 1 : cThinkEnemy::checkCondition(character, code, argument);
}

// Code 0 sets the target point ahead of the mech; it does not yield.
u8 cThinkEmRg05::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code != 0)
        return cThinkEnemy::execCommand(character, code, argument);
    if (character) {
        const f32 yaw = f32(character->getDirAngle() & kZeAngleMask) * kZeAngleStep;
        character->mTargetPos = character->getPos() + ZeVector3(thinkRg04::kAhead * std::sin(yaw), 0.0f,
                                                                thinkRg04::kAhead * std::cos(yaw));
    }
    return 0;
}

void cThinkEmRg05::actSearch(uCharacter* character) {
    if (character->mKind == 0 || character->mKind == 1)
        runMain(character, thinkRg04::idle05());
}

void cThinkEmRg04::actStandby(uCharacter* character) {
    if (character->mKind == 1)
        runMain(character, thinkRg04::ambush04Program());
}

void cThinkEmRg04::actSearch(uCharacter* character) { runMain(character, thinkRg04::search04Program()); }

void cThinkEmRg04::actBattle(uCharacter* character) {
    using namespace thinkRg04;
    if (character->mKind != 3) {
        runMainWithInterrupt(character, battle04Program(), interrupt04Program());
        return;
    }
    const auto* target = zeCast<uCharacter>(character->mpTarget);
    runMain(character, target && target->mGroup == kHuman ? kind3HumanProgram() : kind3OtherProgram());
}

void cThinkEmRg05::actBattle(uCharacter* character) {
    using namespace thinkRg04;
    const u8 kind = character->mKind;
    if (kind > 1)
        return;
    const auto* target = zeCast<uCharacter>(character->mpTarget);
    const bool human = target && target->mGroup == kHuman;
    runMain(character, kind == 1 || human ? battle05A() : battle05B());
}
