#include "cThinkEmRg31.h"
#include "ZeAngle.h"
#include "uRg32.h"

#include <algorithm>
#include <cmath>
#include <iterator>

HV_THINK_DEFINE(cThinkEmRg31, cThinkEnemy, 0x1A023100)
HV_THINK_DEFINE(cThinkEmRg32, cThinkEnemy, 0x1A023200)

namespace {
namespace thinkRg31 {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

constexpr u8 kModel31 = 0x31;
constexpr DamageRow kRow31{kPlain, 3, 8, 13, 14, kNone, PartBit};
constexpr DamageRow kRow32{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartBit};
constexpr u8 kSoldierModel = 0x43;
constexpr f32 kAimBack = 50.0f;
constexpr f32 kAimBackFrom = 200.0f;
constexpr u32 CmdAheadTarget = 0x6000000B;

enum Cond31 : u32 { kFewSoldiers = 2, kBlocked = 3 };
enum Cmd31 : u32 { kClearTargets = 0, kKickByFree = 1, kDrawn = 2, kAimAround = 3 };
constexpr u32 kSide = 2;  // the main runner's entry of the side and detour counts

using blocks::draw;
using blocks::oneFrame;
using blocks::setFree;
using blocks::waitSteps;
using blocks::whenIs;
s32 blockedAt(s32 angle) { return s32(300u << 16 | (u32(angle) & 0xFFFF)); }

/// For `steps` frame steps: aim `aim`, shoot slot 0 and wait `gap` steps.
void volley(Asm& a, u32 steps, s32 aim, u32 gap) {
    a.w({P::OpTimedLoop, steps}).cmd(CmdScatterAim, aim).cmd(CmdShotReady, 0);
    waitSteps(a, gap);
    a.w({P::OpEndTimedLoop});
}

/// A drawn side: 3072 unless blocked at -1024 (then 1024), or 1024 unless blocked at 1024 (then 3072).
void side(Asm& a) {
    a.w({P::OpRandomFree, kSide, 1u << 16});
    whenIs(a, kSide, 0);
    a.unless(kBlocked, blockedAt(-1024)).cmd(CmdMoveAngle, 3072).otherwise().cmd(CmdMoveAngle, 1024).end();
    a.otherwise();
    a.unless(kBlocked, blockedAt(1024)).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end();
    a.end();
}

void hop(Asm& a, s32 angle) { a.cmd(CmdMoveAngle, angle).act(0, 11).act(0, 0); }

// Without weapons the mech picks up a weapon target, or else walks toward the target for up to 60 steps.
void weaponCheck31(Asm& a) {
    a.unless(CondHasWeapon, 0).unless(CondHasWeapon, 1);
    a.when(CondTargetOfKind, 6);
    a.cmd(CmdSelectTarget, 518).act(0, 20).cmd(CmdPickUp, 0).cmd(kClearTargets).cmd(CmdSelectTarget, 0);
    a.otherwise();
    a.w({P::OpTimedLoop, 60}).when(CondTargetDist, 2000).leave().end();
    a.cmd(CmdMoveAngle, 0).act(0, 2).w({P::OpEndTimedLoop});
    a.act(0, 0);
    a.end().end().end();
}

// Round a wall: a walk along the route to the player for a drawn time, or until within 500.
void detour(Asm& a) {
    a.cmd(CmdRouteToPlayer);
    a.w({P::OpRandomFree, kSide, 90u << 16 | 90});
    a.w({P::OpWhile, P::CondGreater, kSide, 0});
    a.when(CondActionDone).leave().end();
    a.when(CondTargetFlatDist, 500).leave().end();
    a.act(0, 120).wait(1).w({P::OpSubFreeTime, kSide, 1});
    a.endWhile();
    a.act(0, 0);
    waitSteps(a, 10);
}

// A strafe to a drawn side with volleys, a short advance with more volleys, and a move back across to the
// other side firing again.
void strafe(Asm& a) {
    side(a);
    a.act(0, 2);
    waitSteps(a, 30);
    volley(a, 30, 300, 2);
    a.cmd(CmdMoveAngle, 0).act(0, 1);
    volley(a, 30, 400, 3);
    a.act(0, 0);
    volley(a, 60, 100, 2);
    whenIs(a, kSide, 0);
    a.cmd(CmdMoveAngle, 3072).otherwise().cmd(CmdMoveAngle, 1024).end();
    a.act(0, 1);
    waitSteps(a, 60);
    volley(a, 30, 300, 3);
    a.act(0, 0);
    waitSteps(a, 30);
}

/// The rifle of slot 1 (kind byte 3) fired at `odds` in `range`.
void rifleShot(Asm& a, u32 odds, u32 range) {
    a.when(CondChargeWeapon1, 3).chance(odds, range).cmd(CmdScatterAim, 1).cmd(CmdShotReady, 1).end().end();
}

// The model-31 fight at half life or more, by the target's distance: beyond 2600 it walks in for up to 150
// frames (detouring round walls) until within 1800; beyond 1600 it backs off with a rifle shot and strafes;
// nearer it backs off firing a volley or, with a wall behind, hops aside on a drawn side.
void healthy(Asm& a) {
    a.unless(CondTargetDist, 2600);
    a.w({P::OpTimedLoop, 150}).when(CondTargetDist, 1800).leave().end();
    a.when(kBlocked, blockedAt(0)).call(detour).end();
    a.cmd(CmdMoveAngle, 0).act(0, 2);
    waitSteps(a, 90);
    a.w({P::OpEndTimedLoop});
    a.act(0, 0);
    waitSteps(a, 45);
    a.otherwise().unless(CondTargetDist, 1600);
    a.cmd(CmdMoveAngle, 2048).act(0, 1);
    waitSteps(a, 60);
    rifleShot(a, 2, 3);
    strafe(a);
    a.otherwise().unless(kBlocked, blockedAt(2048));
    a.cmd(CmdMoveAngle, 2048).act(0, 2);
    waitSteps(a, 30);
    volley(a, 30, 10, 2);
    side(a);
    a.act(0, 2);
    waitSteps(a, 60);
    a.otherwise();
    a.w({P::OpRandomFree, kSide, 1u << 16});
    const auto byDraw = [&](s32 first, s32 second) {
        whenIs(a, kSide, 0);
        a.cmd(CmdMoveAngle, first).otherwise().cmd(CmdMoveAngle, second).end();
        a.act(0, 11).act(0, 0);
    };
    byDraw(3584, 512);
    waitSteps(a, 5);
    byDraw(3072, 1024);
    waitSteps(a, 5);
    hop(a, 2048);
    a.end().end().end();
}

// The model-31 fight below half life, by distance: beyond 2800 it hops in until within 2100; beyond 1700 it
// hops back with a rifle shot, hops aside and fires volleys; nearer it hops back at a diagonal, fires twice
// and hops back again.
void wounded(Asm& a) {
    a.unless(CondTargetDist, 2800);
    a.w({P::OpTimedLoop, 150}).when(CondTargetDist, 2100).leave().end();
    a.cmd(CmdMoveAngle, 0).actForce(0, 11).w({P::OpEndTimedLoop});
    a.act(0, 0);
    waitSteps(a, 90);
    a.otherwise().unless(CondTargetDist, 1700);
    a.cmd(CmdMoveAngle, 2048).act(0, 11);
    rifleShot(a, 4, 5);
    hop(a, 3072);
    volley(a, 20, 300, 3);
    a.cmd(CmdMoveAngle, 0).act(0, 2);
    waitSteps(a, 45);
    volley(a, 20, 100, 3);
    hop(a, 1024);
    volley(a, 20, 300, 3);
    a.otherwise();
    a.chance(1, 2).cmd(CmdMoveAngle, 2560).otherwise().cmd(CmdMoveAngle, 1536).end();
    a.act(0, 11).act(0, 0);
    a.repeat(2).cmd(CmdScatterAim, 100).cmd(CmdShotReady, 0);
    waitSteps(a, 30);
    a.endRepeat();
    hop(a, 2048);
    a.end().end();
}

void battle31(Asm& a) {
    a.call(weaponCheck31);
    a.when(CondLifePercent, 50).call(healthy).otherwise().call(wounded).end();
}

void ambush31(Asm& a) {
    a.cmd(CmdAheadTarget, 0).cmd(CmdMoveAngle, 0).cmd(CmdKick, 30).act(0, 3);
    cThinkEmGhCommon::pause(a, 30);
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle);
}

void alert31(Asm& a) {
    setFree(a, 3, 0);
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle);
}

void search31(Asm& a) { a.cmd(CmdMoveAngle, 0).act(0, 1); }

// ---- Model 32

enum Cond32 : u32 {
    kThreat = 0,
    kDropBehind = 1,
    kDodge = 2,
    kShotNear = 3,
    kLavaUnder = 4,
    kJumping = 5,
    kSteep = 6,
    kKindIs = 7,
    kHumanTarget = 8,
    kArrived = 9,
    kPatrolEnded = 10,
};
enum Cmd32 : u32 { kAdvancePatrol = 0, kAlert = 1 };
constexpr u32 kPatrolFlag = 7;  // either runner's entry that ends the patrol of kind 3
constexpr u32 kTime = 0;
constexpr f32 kDropBehind32 = 350.0f;
constexpr u32 CondStageIs = 0x6000005E;
constexpr u32 CondInTerritory = 0x6000002E;
constexpr u32 CmdPatrolPoint = 0x60000018;

void standFor(Asm& a, u32 steps) {
    a.act(0, 0);
    waitSteps(a, steps);
}

void ambush32(Asm& a) {
    a.cmd(CmdAheadTarget, 0).cmd(CmdMoveAngle, 0).cmd(CmdKick, 30).act(0, 3);
    standFor(a, 30);
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle);
}

void sentry32(Asm& a) {
    a.act(0, 0).cmd(CmdMoveAngle, 0).cmd(CmdForwardAim, 0);
    a.repeat(60).cmd(CmdShotReady, 1).cmd(CmdShotReady, 0).wait(1).endRepeat();
    a.cmd(CmdMoveAngle, 0).cmd(CmdAheadTarget, 0);
    a.when(CondStageIs, 545).cmd(CmdKick, 30).act(0, 3).otherwise().cmd(CmdKick, 35).act(0, 11).end();
    a.act(0, 0).cmd(CmdSetMode, cThinkEnemy::ModeBattle);
}

void patrolStart32(Asm& a) {
    a.cmd(CmdMoveAngle, 0).cmd(CmdKick, 30);
    standFor(a, 30);
    a.cmd(CmdSetMode, cThinkEnemy::ModeSearch);
}

// The plain frame wait, in which the patrol interrupt is tried.
void patrolMain(Asm& a) { a.cmd(CmdTurnSpeed, 16).act(0, 0).wait(1); }

void patrolInterrupt(Asm& a) {
    a.when(kJumping);
    setFree(a, kPatrolFlag, 1);
    a.end().giveWay();
}

// Kind 5 keeps (0, 144) along its patrol points, at each waiting for the mech's arrival and a drawn pause
// before the next, and restores its senses once the patrol has ended; the others go back into their
// territory and walk to patrol points with pauses.
void search32(Asm& a) {
    a.cmd(CmdTurnSpeed, 16);
    a.when(kKindIs, 5).unless(kPatrolEnded);
    a.whileNot(kPatrolEnded).act(0, 144);
    a.whileNot(kArrived);
    oneFrame(a);
    a.endWhile();
    draw(a, kTime, 15, 16);
    blocks::waitBlock(a);
    a.cmd(kAdvancePatrol);
    a.endWhile();
    a.cmd(kAlert);
    a.end().end();
    a.unless(CondInTerritory).cmd(CmdPatrolPoint).act(0, 114);
    a.whileNot(CondInTerritory);
    oneFrame(a);
    a.endWhile().end();
    a.cmd(CmdPatrolPoint).act(0, 114);
    a.whileNot(CondActionDone);
    oneFrame(a);
    a.endWhile();
    draw(a, kTime, 30, 16);
    blocks::waitBlock(a);
}

/// Against a human `human` + random modulo 16, else `other` + random modulo 16.
void coolDraw(Asm& a, u32 human, u32 other) {
    a.when(kHumanTarget);
    draw(a, kTime, human, 16);
    a.otherwise();
    draw(a, kTime, other, 16);
    a.end();
}

void heavyCoolDraw(Asm& a) { coolDraw(a, 90, 70); }

/// The cool-down after a volley: longer after the heavy weapons of slot 1, then slot 0.
void coolDown(Asm& a) {
    static constexpr s32 kHeavy[] = {67, 78, 69};
    for (const u32 slot : {CondSingleShot1, CondSingleShot0}) {
        for (const s32 model : kHeavy)
            a.when(slot, model).call(heavyCoolDraw).otherwise();
    }
    coolDraw(a, 45, 35);
    for (u32 i = 0; i < 6; ++i)
        a.end();
}

void standVolley(Asm& a) {
    setFree(a, kTime, 30);
    blocks::movingFire(a, 0, blocks::AimByKind);
    coolDown(a);
    blocks::waitBlock(a);
}

// A patrolling mech in battle stands its ground: three rounds of turning to the target and firing when it is
// in sight and not too steep, with drawn pauses.
void patrolBattle(Asm& a) {
    a.cmd(CmdTurnSpeed, 16);
    a.repeat(3).act(0, 0);
    a.whileNot(CondTargetAngle, 341);
    oneFrame(a);
    a.endWhile();
    a.when(kSteep, 170);
    draw(a, kTime, 2, 3);
    blocks::waitBlock(a);
    a.when(CondTargetInSight).call(standVolley).otherwise();
    blocks::waitFor(a, 30);
    a.end().end();
    draw(a, kTime, 30, 16);
    blocks::waitBlock(a);
    a.endRepeat();
    draw(a, kTime, 60, 61);
    blocks::waitBlock(a);
}

// ---- Model 32's general battle pair

constexpr u32 kDirection = 5;
constexpr u32 kPasses = 6;
constexpr u32 CondSideRoom = 0x60000048;
constexpr u32 CmdTurnMove = 0x60000005;
constexpr u32 CmdMoveToward = 0x60000004;

/// `action` unless the ground behind gives way or lava lies ahead at `dist`, else (0, 0).
void clearStep(Asm& a, s32 dist, u8 action) {
    a.unless(kDropBehind, dist).unless(CondLavaAhead, dist).act(0, action);
    a.otherwise().act(0, 0).end().otherwise().act(0, 0).end();
}
void walkStep(Asm& a) { clearStep(a, 400, 1); }
void runStep(Asm& a) { clearStep(a, 500, 2); }
void moveStep(Asm& a, bool run) {
    if (run)
        runStep(a);
    else
        walkStep(a);
}

template <bool Run>
void movingFire32(Asm& a) {
    blocks::chargeSetUp(a);
    blocks::whileLeft(a, kTime);
    blocks::directionStep(a);
    moveStep(a, Run);
    blocks::fireTick(a, blocks::AimByKind);
    oneFrame(a);
    blocks::keepWhileCharging(a);
    a.endWhile();
}

// A walk (a run with `Run`) for free word `kTime` steps in the drawn direction; `UntilTarget` stops it one
// step after the target comes into sight.
template <bool Run, bool UntilTarget>
void moving32(Asm& a) {
    blocks::whileLeft(a, kTime);
    blocks::directionStep(a);
    moveStep(a, Run);
    a.wait(1);
    blocks::lower(a, kTime);
    if (UntilTarget) {
        a.when(CondTargetInSight);
        blocks::directionStep(a);
        moveStep(a, Run);
        a.wait(1).leave().end();
    }
    a.endWhile();
}

/// One frame after another for `mFree[0]` steps, one more once the target is in sight; with `Arrived`
/// (and without the stand) also ending once the action is done.
template <bool Arrived>
void waitUntil(Asm& a) {
    if (!Arrived)
        a.act(0, 0);
    blocks::whileLeft(a, kTime);
    a.wait(1);
    blocks::lower(a, kTime);
    a.when(CondTargetInSight).wait(1).leave().end();
    if (Arrived)
        a.when(CondActionDone).leave().end();
    a.endWhile();
}

void routeRun32(Asm& a) {
    blocks::whileLeft(a, kTime);
    a.act(0, 122).when(CondActionDone).leave().end();
    blocks::lower(a, kTime);
    a.wait(1);
    a.endWhile();
    a.w({P::OpIf, P::CondGreater, kTime, 0});
    blocks::waitBlock(a);
    a.end();
}

// Fire while moving for free word `kTime` steps, stopping when the move ends, then the same standing; a
// charging weapon keeps the loop going.
void advancingFire(Asm& a) {
    blocks::chargeSetUp(a);
    for (const bool stops : {true, false}) {
        if (!stops)
            a.act(0, 0);
        blocks::whileLeft(a, kTime);
        oneFrame(a);
        blocks::fireTick(a, blocks::AimByKind);
        blocks::keepWhileCharging(a);
        if (stops)
            a.when(CondActionDone).leave().end();
        a.endWhile();
    }
}

/// `clear` when neither the ground behind gives way nor lava lies ahead at 1600, else `blocked`.
void byWayAt1600(Asm& a, void (*clear)(Asm&), void (*blocked)(Asm&)) {
    a.unless(kDropBehind, 1600).unless(CondLavaAhead, 1600);
    clear(a);
    a.otherwise();
    blocked(a);
    a.end().otherwise();
    blocked(a);
    a.end();
}
void stand(Asm& a) { a.act(0, 0); }
void jumpAwayClear(Asm& a) { a.actForce(0, 11).act(0, 0); }
void stepAsideClear(Asm& a) { a.cmd(CmdKick, 30).actForce(0, 3).act(0, 0); }
void jumpAway(Asm& a) { byWayAt1600(a, jumpAwayClear, stand); }
void stepAside32(Asm& a) { byWayAt1600(a, stepAsideClear, stand); }
void side32(Asm& a) { a.chance(50, 100).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end(); }

void walkVolley(Asm& a) {
    setFree(a, kTime, 30);
    a.call(movingFire32<false>).call(coolDown).call(moving32<false, false>);
}
void runVolley(Asm& a) {
    setFree(a, kTime, 30);
    a.call(movingFire32<true>).call(coolDown).call(moving32<true, false>);
}
void advanceVolley(Asm& a) {
    a.cmd(CmdRouteToPlayer).act(0, 122);
    setFree(a, kTime, 30);
    a.call(advancingFire).cmd(CmdRouteToPlayer).call(coolDown).call(routeRun32);
}

void rangeWait(Asm& a, u32 low, u32 high) {
    draw(a, kTime, low, high - low + 1);
    blocks::waitBlock(a);
}
void passesBegin(Asm& a, u32 low, u32 high) {
    draw(a, kPasses, low, high - low + 1);
    blocks::whileLeft(a, kPasses);
}
void passesEnd(Asm& a) { a.w({P::OpSubFree, kPasses, 1}).endWhile(); }
void times(Asm& a, u32 count, void (*routine)(Asm&)) { a.repeat(count).call(routine).endRepeat(); }
void inSight(Asm& a) { a.when(CondTargetInSight); }

// A run along the route to the player for up to 90 steps or until within 500, then volleys when in sight.
void approach32(Asm& a) {
    a.cmd(CmdRouteToPlayer).w({P::OpTimedLoop, 90}).act(0, 122);
    a.when(CondActionDone).leave().end();
    a.when(CondTargetFlatDist, 500).leave().end();
    a.wait(1).w({P::OpEndTimedLoop});
    rangeWait(a, 10, 15);
    inSight(a);
    a.call(standVolley);
    rangeWait(a, 15, 30);
    a.end();
}

/// In sight `volleys` stand volleys; else waiting for the target `steps`, then the stand volleys after a
/// 2..4 or 5..10 wait, and otherwise `elseLow`..`elseHigh`.
void standOrWait(Asm& a, u32 volleys, s32 steps, u32 low, u32 high, u32 elseLow, u32 elseHigh) {
    inSight(a);
    times(a, volleys, standVolley);
    a.otherwise();
    setFree(a, kTime, steps);
    a.call(waitUntil<false>);
    inSight(a);
    rangeWait(a, low, high);
    times(a, 3, standVolley);
    if (elseLow) {
        a.otherwise();
        rangeWait(a, elseLow, elseHigh);
    }
    a.end().end();
}

// The model-32 fight at 60 % life or more in the near band: it backs off, then for one or two passes moves
// aside with walking or standing volleys, and jumps away at the end.
void healthyNear32(Asm& a) {
    a.cmd(CmdMoveAngle, 2048);
    setFree(a, kDirection, 2);
    setFree(a, kTime, 30);
    a.call(moving32<false, false>);
    passesBegin(a, 1, 2);
    rangeWait(a, 10, 15);
    standOrWait(a, 3, 150, 2, 4, 10, 15);
    inSight(a);
    side32(a);
    setFree(a, kDirection, 4);
    times(a, 3, walkVolley);
    a.otherwise();
    side32(a);
    setFree(a, kDirection, 4);
    setFree(a, kTime, 90);
    a.call(moving32<false, true>);
    inSight(a);
    rangeWait(a, 5, 10);
    times(a, 3, standVolley);
    a.end().end();
    passesEnd(a);
    a.cmd(CmdMoveAngle, 0);
    jumpAway(a);
    rangeWait(a, 10, 15);
}

// The model-32 fight at 60 % life or more in the middle band: side moves with walking volleys, or a run along
// the route to the player first when out of sight; near it jumps away.
void healthyMiddle32(Asm& a) {
    passesBegin(a, 1, 2);
    inSight(a);
    side32(a);
    setFree(a, kDirection, 4);
    times(a, 3, walkVolley);
    a.otherwise();
    setFree(a, kTime, 90);
    a.cmd(CmdRouteToPlayer).act(0, 116).call(waitUntil<true>);
    inSight(a);
    rangeWait(a, 5, 10);
    side32(a);
    setFree(a, kDirection, 4);
    times(a, 3, walkVolley);
    a.end().end();
    a.when(CondNearRange).cmd(CmdMoveAngle, 2048);
    jumpAway(a);
    a.end();
    rangeWait(a, 15, 30);
    passesEnd(a);
    standOrWait(a, 3, 90, 5, 10, 0, 0);
}

// The model-32 fight at 60 % life or more in the far band: volleys while the target is in sight, then one or
// two passes of advancing along the route to the player and side moves, and a retreat once it comes near.
void healthyFar32(Asm& a) {
    rangeWait(a, 5, 10);
    inSight(a);
    a.call(standVolley);
    rangeWait(a, 10, 15);
    a.end();
    passesBegin(a, 1, 2);
    a.cmd(CmdRouteToPlayer);
    setFree(a, kTime, 60);
    a.act(0, 122).call(waitUntil<true>);
    inSight(a);
    times(a, 3, advanceVolley);
    rangeWait(a, 10, 15);
    a.otherwise().cmd(CmdMoveAngle, 0);
    stepAside32(a);
    a.end();
    rangeWait(a, 5, 10);
    side32(a);
    setFree(a, kDirection, 4);
    setFree(a, kTime, 30);
    a.call(moving32<true, false>);
    inSight(a);
    rangeWait(a, 2, 4);
    times(a, 3, standVolley);
    a.end();
    rangeWait(a, 5, 10);
    passesEnd(a);
    a.when(CondNearRange);
    rangeWait(a, 2, 4);
    a.cmd(CmdMoveAngle, 2048);
    setFree(a, kDirection, 2);
    a.repeat(2);
    inSight(a);
    a.call(walkVolley).otherwise();
    draw(a, kTime, 30, 16);
    a.call(moving32<false, false>).end();
    a.endRepeat().end();
    rangeWait(a, 10, 15);
}

// The model-32 fight below 60 % life in the near band: it jumps away, then for one to three passes advances
// firing or runs the route when there is room, or backs off firing, and moves aside with volleys.
void woundedNear32(Asm& a) {
    a.cmd(CmdMoveAngle, 2048);
    jumpAway(a);
    passesBegin(a, 1, 3);
    a.when(CondNearRange).act(0, 0).repeat(2);
    a.when(CondSideRoom);
    inSight(a);
    a.act(0, 122);
    setFree(a, kTime, 30);
    a.call(advancingFire).call(coolDown);
    blocks::waitBlock(a);
    a.otherwise();
    setFree(a, kTime, 45);
    a.call(routeRun32).end();
    a.otherwise().cmd(CmdMoveAngle, 2048);
    setFree(a, kDirection, 2);
    inSight(a);
    a.call(runVolley).otherwise();
    setFree(a, kTime, 30);
    a.call(moving32<true, false>).end().end();
    a.endRepeat();
    a.otherwise();
    standOrWait(a, 2, 90, 2, 4, 0, 0);
    a.end();
    rangeWait(a, 5, 10);
    side32(a);
    setFree(a, kDirection, 4);
    inSight(a);
    times(a, 2, runVolley);
    rangeWait(a, 5, 10);
    a.otherwise();
    setFree(a, kTime, 60);
    a.call(moving32<true, true>);
    inSight(a);
    draw(a, kTime, 2, 3);
    a.call(moving32<true, false>);
    setFree(a, kTime, 30);
    a.call(movingFire32<true>).call(coolDown);
    blocks::waitBlock(a);
    a.call(standVolley).end().end();
    passesEnd(a);
    rangeWait(a, 5, 10);
}

// The model-32 fight below 60 % life in the middle band: side moves with volleys, and beyond the band an
// advance along the route to the player with fire.
void woundedMiddle32(Asm& a) {
    rangeWait(a, 2, 4);
    inSight(a);
    a.call(standVolley).end();
    passesBegin(a, 1, 3);
    side32(a);
    for (const s32 steps : {30, 60}) {
        if (steps == 60)
            a.chance(50, 100).cmd(CmdTurnMove, 2048).end();
        setFree(a, kDirection, 4);
        setFree(a, kTime, steps);
        a.call(moving32<true, false>);
        inSight(a);
        times(a, 2, standVolley);
        a.otherwise();
        if (steps == 30) {
            rangeWait(a, 10, 20);
        } else {
            setFree(a, kTime, 15);
            blocks::waitBlock(a);
        }
        a.end();
    }
    a.unless(CondMiddleRange);
    rangeWait(a, 2, 4);
    a.cmd(CmdRouteToPlayer);
    inSight(a);
    a.act(0, 122);
    setFree(a, kTime, 30);
    a.call(advancingFire).cmd(CmdRouteToPlayer).call(coolDown).call(routeRun32);
    a.otherwise();
    draw(a, kTime, 60, 31);
    a.call(routeRun32).end();
    rangeWait(a, 5, 10);
    a.end();
    passesEnd(a);
    rangeWait(a, 2, 4);
}

void runOrMove(Asm& a) {
    inSight(a);
    a.call(runVolley).otherwise();
    draw(a, kTime, 15, 16);
    a.call(moving32<true, false>).end();
}

void sideJump(Asm& a) {
    a.chance(70, 100);
    side32(a);
    jumpAway(a);
    a.end();
}

// The model-32 fight below 60 % life in the far band: jumps aside and away, running volleys and side moves,
// and one more jump away once the target comes near.
void woundedFar32(Asm& a) {
    rangeWait(a, 2, 4);
    passesBegin(a, 1, 3);
    side32(a);
    jumpAway(a);
    a.cmd(CmdTurnMove, 2048);
    jumpAway(a);
    a.chance(20, 100).cmd(CmdMoveAngle, 0);
    jumpAway(a);
    a.otherwise().cmd(CmdMoveAngle, 0);
    setFree(a, kDirection, 4);
    runOrMove(a);
    a.cmd(CmdMoveAngle, 0);
    stepAside32(a);
    a.end();
    sideJump(a);
    side32(a);
    setFree(a, kDirection, 4);
    times(a, 3, runOrMove);
    a.when(CondNearRange).cmd(CmdMoveAngle, 2048);
    jumpAway(a);
    a.end();
    rangeWait(a, 5, 10);
    passesEnd(a);
    sideJump(a);
    inSight(a);
    a.cmd(CmdMoveAngle, 2048);
    setFree(a, kDirection, 4);
    a.call(runVolley);
    draw(a, kTime, 5, 6);
    a.call(moving32<true, false>).end();
}

// The model-32 battle: kind 5 restores its senses; without weapons it picks one up or leaves its ride; beyond
// the far range it closes in, else the fight by life (60 %) and range band.
void battle32(Asm& a) {
    a.when(kKindIs, 5).cmd(kAlert).end();
    a.unless(CondHasWeapon, 0).unless(CondHasWeapon, 1).when(CondTargetOfKind, 6);
    a.cmd(CmdTurnSpeed, 25).cmd(CmdSelectTarget, 518).act(0, 20).cmd(CmdPickUp, 1).cmd(CmdSelectTarget, 0);
    a.otherwise().when(CondHasRide).cmd(CmdDismount).end().end().end().end();
    a.when(CondLifePercent, 60).cmd(CmdTurnSpeed, 16).otherwise().cmd(CmdTurnSpeed, 20).end();
    a.unless(CondFarRange).call(approach32);
    a.otherwise().when(CondLifePercent, 60);
    a.when(CondNearRange).call(healthyNear32);
    a.otherwise().when(CondMiddleRange).call(healthyMiddle32).otherwise().call(healthyFar32).end().end();
    a.otherwise();
    a.when(CondNearRange).call(woundedNear32);
    a.otherwise().when(CondMiddleRange).call(woundedMiddle32).otherwise().call(woundedFar32).end().end();
    a.end().end();
}

void hopAgain(Asm& a) { a.cmd(CmdKick, 0).act(0, 3); }
void hopOnce(Asm& a) { a.act(0, 11).act(0, 0); }
void hopTurned(Asm& a) {
    oneFrame(a);
    a.cmd(CmdTurnMove, 2048);
    byWayAt1600(a, hopOnce, hopAgain);
}
void hopAway(Asm& a) {
    a.act(0, 0);
    byWayAt1600(a, hopOnce, hopTurned);
}

/// The evasion by life: the hop away, the step or the side run at the odds given, then the settle wait.
template <u32 HopOdds, u32 StepOdds, u32 Low, u32 High, u32 SettleLow, u32 SettleHigh>
void evasionBy(Asm& a) {
    a.chance(HopOdds, 100);
    rangeWait(a, Low, High);
    a.call(hopAway);
    a.otherwise().chance(StepOdds, 100).cmd(CmdKick, 0).act(0, 3);
    a.otherwise();
    rangeWait(a, Low, High);
    a.when(CondSideRoom);
    setFree(a, kTime, 30);
    a.call(routeRun32).end();
    a.end().end();
    rangeWait(a, SettleLow, SettleHigh);
}

void evasion(Asm& a) {
    a.when(CondLifePercent, 50).call(evasionBy<30, 50, 7, 17, 15, 20>);
    a.otherwise().call(evasionBy<50, 30, 5, 12, 10, 15>).end();
}

// Lava underfoot makes the mech hop toward the player until it is off; an incoming or near shot makes it
// evade.
void interrupt32(Asm& a) {
    a.when(kLavaUnder).cmd(CmdRouteToPlayer);
    rangeWait(a, 1, 2);
    a.w({P::OpWhile, kLavaUnder, 0}).cmd(CmdMoveToward, 0).cmd(CmdKick, 30).act(0, 3);
    rangeWait(a, 5, 10);
    a.endWhile().end();
    a.when(kDodge, 5000 << 16 | 1000).call(evasion);
    a.otherwise().when(kShotNear, 800).call(evasion).end().end();
    a.giveWay();
}

HV_GH_PROGRAM(battle32Program, battle32)
HV_GH_PROGRAM(interrupt32Program, interrupt32)

HV_GH_PROGRAM(ambush32Program, ambush32)
HV_GH_PROGRAM(sentry32Program, sentry32)
HV_GH_PROGRAM(patrolStart32Program, patrolStart32)
HV_GH_PROGRAM(patrol32Program, patrolMain)
HV_GH_PROGRAM(patrolInterrupt32Program, patrolInterrupt)
HV_GH_PROGRAM(search32Program, search32)
HV_GH_PROGRAM(patrolBattle32Program, patrolBattle)

HV_GH_PROGRAM(ambush31Program, ambush31)
HV_GH_PROGRAM(alert31Program, alert31)
HV_GH_PROGRAM(search31Program, search31)
HV_GH_PROGRAM(battle31Program, battle31)

}  // namespace thinkRg31
}  // namespace

u16 cThinkEmRg31::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkRg31;
    return mapDamage(character, record, classifyHit(character, record), kRow31, character->mId != kModel31);
}

u8 cThinkEmRg31::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg31;
    if (code >= CodeBase || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    switch (code) {
    case kFewSoldiers:
        return s32(countEnemyControlled(uCharacter::GroupHuman, kSoldierModel)) <= argument;
    case kBlocked:
        return isSideBlocked(character, argument);
    default:
        return 0;
    }
}

// The aim is the target's distance and height along the facing turned by the argument, pulled back by
// `kAimBack` at longer range.
u8 cThinkEmRg31::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg31;
    if (code >= CodeBase || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    switch (code) {
    case kClearTargets:
        std::fill(std::begin(mpTargetChar), std::end(mpTargetChar), nullptr);
        mpTarget = nullptr;
        break;
    case kKickByFree:
        if (u32(argument) < cThinkScript::kFreeNum)
            cThinkEnemy::execCommand(character, CmdKick, s32(mThinkScript.mFree[argument]));
        break;
    case kDrawn:
        character->setTrans(argument != 0);
        break;
    case kAimAround: {
        const ZeVector3 to = character->mTargetPos - character->getPos();
        f32 reach = length(ZeVector3(to.x, 0.0f, to.z));
        if (reach >= kAimBackFrom)
            reach -= kAimBack;
        character->mShootTargetPos =
            character->getPos() + turnedFacing(character, argument) * reach + ZeVector3(0.0f, to.y, 0.0f);
        break;
    }
    default:
        break;
    }
    return 0;
}

void cThinkEmRg31::actStandby(uCharacter* character) {
    runMain(character, character->mKind == 1 ? thinkRg31::ambush31Program() : thinkRg31::alert31Program());
}

void cThinkEmRg31::actSearch(uCharacter* character) { runMain(character, thinkRg31::search31Program()); }

void cThinkEmRg31::actBattle(uCharacter* character) { runMain(character, thinkRg31::battle31Program()); }

void cThinkEmRg31::modeStandby(uCharacter* character) {
    if (character->mKind != 1)
        cThinkEnemy::modeStandby(character);
}

void cThinkEmRg32::registerProperties(ZePropertyList& list) {
    cThinkEnemy::registerProperties(list);
    cThinkEmRgCommon::addMemberPage(list, "ThinkEmRg32", this);
}

u16 cThinkEmRg32::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record), thinkRg31::kRow32);
}

void cThinkEmRg32::modeStandby(uCharacter* character) {
    if (character->mKind < 1 || character->mKind > 3)
        cThinkEnemy::modeStandby(character);
}

// The steep test is true whenever the target is not below; the arrival at a patrol point answers once and
// clears itself.
u8 cThinkEmRg32::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg31;
    if (code >= CodeBase || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    auto* mech = zeCast<uRg32>(character);
    const auto* target = zeCast<uCharacter>(mpTarget);
    switch (code) {
    case kThreat:
        return isProjectileThreat(character, f32(argument));
    case kDropBehind: {
        ZeVector3 point;
        const s32 body = blocks::probeGround(character, f32(argument), true, point);
        return blocks::isNoGround(body) || point.y < character->getPos().y - kDropBehind32;
    }
    case kDodge:
        return isIncomingShot(character, argument, 2, ShotNotAlong);
    case kShotNear:
        return isIncomingShot(character, s32(u32(argument) << 16 | 0xFFFF), 2);
    case kLavaUnder:
        return character->testGround(character->getPos(), 100.0f, -100.0f) == blocks::kBodyLava;
    case kJumping: {
        const u32 jump = character->mJump.mRno;
        return jump >= 2 && jump <= 4;
    }
    case kSteep: {
        if (!target || target->getPos().y >= character->getPos().y)
            return 1;
        const ZeVector3 to = character->mTargetPos - character->getPos();
        const f32 flat = length(ZeVector3(to.x, 0.0f, to.z));
        const f32 angle = std::atan2(std::fabs(to.y), flat) * kZeAnglePerRadian;
        return angle < f32(argument);
    }
    case kKindIs:
        return character->mKind == (u32(argument) & 0xFF);
    case kHumanTarget:
        return target && target->mGroup == uCharacter::GroupHuman;
    case kArrived:
        if (!mech || !mech->mIsPatrolArrived)
            return 0;
        mech->mIsPatrolArrived = false;
        return 1;
    case kPatrolEnded:
        return mech && mech->mIsPatrolEnd;
    default:
        return 0;
    }
}

// Both codes yield; the senses are restored only once.
u8 cThinkEmRg32::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg31;
    if (code >= CodeBase || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* mech = zeCast<uRg32>(character);
    if (code == kAdvancePatrol && mech)
        mech->nextPatrolPoint();
    else if (code == kAlert && mech && !mech->mIsSenseRestored) {
        mech->restoreSenses();
        mech->mIsSenseRestored = true;
    }
    return code == kAdvancePatrol || code == kAlert;
}

bool cThinkEmRg32::isPatrolling(const uCharacter* character) const {
    if (character->mKind == 4)
        return true;
    return character->mKind == 3 && mThinkScript.mFree[thinkRg31::kPatrolFlag] == 0.0f &&
           mThinkScriptInt.mFree[thinkRg31::kPatrolFlag] == 0.0f;
}

void cThinkEmRg32::actStandby(uCharacter* character) {
    using namespace thinkRg31;
    switch (character->mKind) {
    case 1:
        runMain(character, ambush32Program());
        break;
    case 2:
        runMain(character, sentry32Program());
        break;
    case 3:
        runMain(character, patrolStart32Program());
        break;
    default:
        break;
    }
}

void cThinkEmRg32::actSearch(uCharacter* character) {
    using namespace thinkRg31;
    if (character->mKind == 4)
        runMain(character, patrol32Program());
    else if (isPatrolling(character))
        runMainWithInterrupt(character, patrol32Program(), patrolInterrupt32Program());
    else
        runMain(character, search32Program());
}

void cThinkEmRg32::actBattle(uCharacter* character) {
    using namespace thinkRg31;
    if (isPatrolling(character))
        runMainWithInterrupt(character, patrolBattle32Program(), patrolInterrupt32Program());
    else
        runMainWithInterrupt(character, battle32Program(), interrupt32Program());
}
