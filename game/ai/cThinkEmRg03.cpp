#include "cThinkEmRg03.h"
#include "GameMath.h"
#include "ThinkCondTable.h"
#include "ZeAngle.h"
#include "ZeShapes.h"
#include "sCollision.h"
#include "uRg03.h"

#include <cmath>
#include <iterator>

HV_THINK_DEFINE(cThinkEmRg03, cThinkEnemy, 0x1A020300)
HV_THINK_DEFINE(cThinkEmRg13, cThinkEmRg03, 0x1A021300)

namespace {
namespace thinkRg03 {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

constexpr DamageRow kRow03{kPlain, 3, 8, 13, kPlain, kNone, PartByte};
constexpr u8 kModel13 = 0x13;
constexpr u32 kWallMask = 0x3FFFFF00;
constexpr f32 kWallProbe = 600.0f;

/// The member's condition codes.
enum Cond03 : u32 {
    kMode,
    kStart,
    kKeepTimer,
    kKeepDamage,
    kKind3Count,
    kLifeOdds,
    kCountOdds,
    kChoiceLeft,
    kSelector,
    kTimerFRuns,
    kOctant,
    kIntervalOut,
    kTimerARuns,
    kTimerBOut,
    kSameArea,
    kOdds,
    kWallAhead,
    kGunBlocked,
    kHuman,
    kCrossArea,
    kEast,
    kTargetAtRally,
    kTargetAnyRally,
    kAtRally,
    kContacts10,
    kNever,
    kQuads,
    kCtrlIs,
    kStates,
    kHalfSide,
    kDodge,
    kScriptFlag,
    kContacts40,
    kGoalFar,
    kTimerCOut,
    kDriveZero,
    kFlag4,
    kSteps,
    kTimerEOut,
    kState1Clear,
    kCondNum
};

/// The member's command codes.
enum Cmd03 : u32 {
    cCtrl,
    cStart,
    cChoiceByLife,
    cChoiceByCount,
    cChoiceDown,
    cSelector,
    cTimerF,
    cCountF,
    cOctant,
    cTimerA,
    cTimerB,
    cCountA,
    cCountB,
    cCountReq,
    cAimRaise,
    cAimSpread,
    cSpeed,
    cGoalTable,
    cOddsWord,
    cChoice,
    cFloatsG,
    cFlag1,
    cGoalX,
    cFloatH,
    cLane,
    cTargetLane,
    cGoalRally,
    cContact,
    cPulse,
    cState2,
    cState3,
    cHalf,
    cHalfGoal,
    cLead,
    cScriptFlag,
    cAimPoint,
    cTimerC,
    cCountC,
    cArena,
    cDrive,
    cTimerD,
    cFreeRange,
    cSkip,
    cStep,
    cStepClear,
    cAimLow,
    cGoalFixed,
    cJumpState,
    cTimerE,
    cCmdNum
};

enum Base03 : u32 {
    CmdTurnToTarget = 0x60000003,
    CmdAheadTarget = 0x6000000B,
    CmdGoalSearch = 0x60000010,
    CmdGoalHome = 0x60000012,
    CmdPatrolPoint = 0x60000018,
    CondTargetHeight = 0x6000001D,
    CondContact = 0x60000022,
    CondOutOfTerritory = 0x40000009,
    CondWatched = 0x40000011,
};

/// Arena rectangles: X-min, Z-min, X-max, Z-max, bounds excluded; a row starting with -1 ends them.
constexpr f32 kAreas[][4] = {{-56410.0f, 138348.0f, -54610.0f, 144848.0f},
                             {-54246.0f, 138100.0f, -52446.0f, 144850.0f},
                             {-56410.0f, 138348.0f, -52410.0f, 139898.0f},
                             {-56410.0f, 143552.0f, -52410.0f, 145102.0f},
                             {-1.0f, 0.0f, 0.0f, 0.0f}};
constexpr u32 kAreaMissLimit = 3;
constexpr f32 kRally[cThinkEmRg03::kRallyNum][3] = {
    {-54410.0f, -12516.0f, 140268.0f}, {-54410.0f, -12516.0f, 141693.0f}, {-54410.0f, -12516.0f, 143142.0f}};
constexpr f32 kRallyHalfX = 240.0f;
constexpr f32 kRallyHalfZ = 355.0f;
constexpr f32 kRallyBelow = 50.0f;
constexpr f32 kLaneZ0 = 141041.0f;
constexpr f32 kLaneZ2 = 142451.0f;
constexpr f32 kHalfGoalEast = -53321.0f;
constexpr f32 kHalfGoalWest = -55705.0f;
constexpr f32 kGoalFixed[3] = {-55528.0f, -12728.0f, 139266.0f};
constexpr f32 kGoalTable[3][3] = {{2000.0f, 0.0f, 200.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

u32 roll() { return cThinkEmGhCommon::drawRandom(); }

/// hi + random modulo (lo - hi + 1) of the argument's two halves; hi alone when lo is below it.
s32 randomRange(s32 argument) {
    const s32 hi = s32(u32(argument) >> 16);
    const s32 lo = s32(u32(argument) & 0xFFFF);
    const s32 span = lo - hi + 1;
    return span > 0 ? hi + s32(roll() % u32(span)) : hi;
}

bool inArea(const ZeVector3& p, const f32 (&area)[4]) {
    return p.x > area[0] && p.z > area[1] && p.x < area[2] && p.z < area[3];
}

/// An area holds both points; after `kAreaMissLimit` areas that hold only `mech` the search gives up.
bool isSameArea(const ZeVector3& mech, const ZeVector3& target) {
    u32 misses = 0;
    for (const auto& area : kAreas) {
        if (area[0] == -1.0f)
            return false;
        if (!inArea(mech, area))
            continue;
        if (inArea(target, area))
            return true;
        if (++misses >= kAreaMissLimit)
            return false;
    }
    return false;
}

bool isSegmentHit(const ZeVector3& from, const ZeVector3& to) {
    const sCollision* collision = sCollision::spInstance;
    return collision &&
           (collision->checkSegment(ZeLineSegment(from, to), nullptr, nullptr, nullptr, 0, kWallMask) &
            0xF) != 0;
}

ZeVector3 gunPos(const uRg03* drill) {
    ZeVector3 pos;
    drill->getMuzzlePos(pos, !drill->isStanding());
    return pos;
}

/// Each axis (X and Z only unless `upright`) moved by (random modulo `spread`) - `spread` / 2; no move for
/// a spread of 0 or less.
ZeVector3 spreadAround(const ZeVector3& point, s32 spread, bool upright = true) {
    if (spread <= 0)
        return point;
    const auto axis = [&] { return f32(roll() % u32(spread)) - f32(spread) * 0.5f; };
    const f32 x = axis();
    const f32 y = upright ? axis() : 0.0f;
    const f32 z = axis();
    return point + ZeVector3(x, y, z);
}

/// The rally point of `lane`, a lane past 2 falling back to 0 or 1 at even odds.
u32 fallBackLane(u32 lane) { return lane > 2 ? roll() & 1 : lane; }

// ---- Script blocks

void waitSteps(Asm& a, u32 steps) { a.w({P::OpWaitTimeNoInterrupt, steps}); }
using blocks::aim;
using blocks::oneFrame;
void standHold(Asm& a) {
    a.act(0, 0);
    waitSteps(a, 30);
}
void turn(Asm& a) { a.cmd(CmdTurnToTarget, 0).act(0, 146); }
void fireA(Asm& a) { a.when(CondTargetAngle, 682).cmd(CmdShot, 1).end(); }
void fireB(Asm& a) {
    a.when(CondTargetAngle, 682).when(kIntervalOut, 0).cmd(CmdShot, 0).cmd(cStep).end().end();
}
void stance(Asm& a) { a.cmd(CmdMoveAngle, 0).act(1, 0); }
void timedLoop(Asm& a, u32 steps) { a.w({P::OpTimedLoop, steps}); }
void endTimed(Asm& a) { a.w({P::OpEndTimedLoop}); }

void modeSync(Asm& a) {
    a.when(kStart, 1).when(kMode, 1).cmd(CmdKick, 0).act(0, 98).end().end();
    a.when(kStart, 0).when(kMode, 0).cmd(CmdKick, 0).act(0, 97).end().end();
}

void toStanding(Asm& a) { a.when(kMode, 0).act(0, 97).end(); }

/// `action` when clear at `dist`, else (0, 0).
void clearAct(Asm& a, s32 dist, u8 action) {
    a.unless(CondDropAhead, dist).unless(CondLavaAhead, dist).act(0, action);
    a.otherwise().act(0, 0).end().otherwise().act(0, 0).end();
}

/// (0, 0) when clear at 200, else `action` and the wait.
void blockedAct(Asm& a, u8 action, u32 steps) {
    a.unless(CondDropAhead, 200).unless(CondLavaAhead, 200).act(0, 0);
    a.otherwise().act(0, action);
    waitSteps(a, steps);
    a.end().otherwise().act(0, action);
    waitSteps(a, steps);
    a.end();
}

void sideWalk(Asm& a) {
    a.chance(50, 100).cmd(CmdMoveAngle, 3072).otherwise().cmd(CmdMoveAngle, 1024).end();
    clearAct(a, 200, 1);
    waitSteps(a, 45);
}

/// The route order, the action, then up to `steps` frame steps until it is done or the target is near.
void advance(Asm& a, u32 steps, u8 action, bool search, bool fire) {
    if (search)
        a.cmd(CmdGoalSearch, 0);
    else
        a.cmd(CmdRouteToPlayer);
    a.act(0, action);
    timedLoop(a, steps);
    a.when(CondActionDone).leave().end();
    a.when(CondTargetFlatDist, 1500).leave().end();
    if (fire) {
        a.chance(30, 100);
        aim(a);
        fireB(a);
        a.end();
    }
    oneFrame(a);
    endTimed(a);
}

/// The firing for `steps` frame steps: aim, fire B and one frame.
void fireFor(Asm& a, u32 steps) {
    timedLoop(a, steps);
    aim(a);
    fireB(a);
    oneFrame(a);
    endTimed(a);
}

void searchMain(Asm& a) {
    modeSync(a);
    a.when(CondOutOfTerritory).cmd(CmdGoalHome);
    a.whileNot(CondActionDone).act(0, 120).endWhile();
    a.end();
    a.cmd(CmdPatrolPoint);
    a.whileNot(CondActionDone).act(0, 114).endWhile();
    standHold(a);
}

void searchKind3(Asm& a) {
    a.act(0, 0);
    waitSteps(a, 30);
}

void entranceKind1(Asm& a) {
    a.cmd(cJumpState, 1).cmd(cGoalFixed).cmd(cSpeed, 32).cmd(cFloatH, 77);
    waitSteps(a, 2);
    a.act(1, 3).cmd(cJumpState, 0).cmd(CmdSetMode, 133);
}

void standbyKind4(Asm& a) {
    a.cmd(CmdAheadTarget, 0);
    toStanding(a);
    a.cmd(CmdMoveAngle, 0).cmd(CmdKick, 10).act(0, 3);
    standHold(a);
    oneFrame(a);
    a.cmd(CmdSetMode, 133);
}

void standbyKind5(Asm& a) {
    toStanding(a);
    a.cmd(CmdMoveAngle, 0).cmd(CmdKick, 10).act(0, 3).act(0, 98);
    stance(a);
    a.cmd(CmdSetMode, 133);
}

/// The start flag set by the form kept too long or hit too hard.
template <s32 Damage0, s32 Time0, s32 Damage1, s32 Time1>
void formInterrupt(Asm& a) {
    a.when(kMode, 0).when(kKeepDamage, Damage0).cmd(cStart, 0);
    a.otherwise().when(kKeepTimer, Time0).cmd(cStart, 0).end().end().end();
    a.when(kMode, 1).when(kKeepDamage, Damage1).cmd(cStart, 1);
    a.otherwise().when(kKeepTimer, Time1).cmd(cStart, 1).end().end().end();
    a.giveWay();
}

// One battle routine: an advance in the current form, then, when the life odds pass, an attack by range:
// bursts of the drawn length or a stance held for 360 frames in the caterpillar form, a stop and shots in the
// standing form.
void routineG1(Asm& a) {
    a.when(kMode, 0);
    advance(a, 120, 114, false, false);
    a.otherwise();
    advance(a, 120, 116, false, false);
    a.end();
    a.when(kLifeOdds);
    a.when(CondTargetFlatDist, 3000).cmd(cSelector, 0).when(kMode, 0).cmd(cChoiceByLife).end();
    a.otherwise().when(CondTargetFlatDist, 5000);
    a.chance(70, 100).cmd(cSelector, 0).otherwise().cmd(cSelector, 1).end();
    a.otherwise().cmd(cSelector, 1).end().end();
    a.when(kSelector, 1).when(kMode, 0).cmd(cTimerF, 360).end().end();
    a.when(kSelector, 0).when(kMode, 0);
    a.w({P::OpWhile, kChoiceLeft, 0}).cmd(cChoiceDown);
    turn(a);
    aim(a);
    fireA(a);
    standHold(a);
    a.endWhile();
    a.otherwise().cmd(CmdMoveAngle, 0);
    clearAct(a, 200, 1);
    waitSteps(a, 90);
    aim(a);
    fireA(a);
    waitSteps(a, 90);
    a.end();
    a.otherwise().when(kSelector, 1).when(kMode, 0);
    a.w({P::OpWhile, kTimerFRuns, 0}).cmd(cCountF);
    turn(a);
    stance(a);
    standHold(a);
    a.endWhile();
    a.otherwise().cmd(CmdMoveAngle, 0);
    clearAct(a, 200, 1);
    waitSteps(a, 90);
    fireFor(a, 60);
    waitSteps(a, 90);
    a.end().end().end();
    a.end();
}

void forwardMove(Asm& a) {
    a.cmd(CmdMoveAngle, 0);
    blockedAct(a, 144, 90);
}

void backMove(Asm& a, u32 steps) {
    a.cmd(CmdMoveAngle, 2048);
    blockedAct(a, 145, steps);
}

// The other battle routine, by the target's range band: beyond far the drill closes in, near it strikes and
// backs off, and between it braces or fires aimed shots, walking aside when standing.
void routineG2(Asm& a) {
    a.when(kMode, 0);
    a.unless(CondFarRange);
    turn(a);
    forwardMove(a);
    a.otherwise().when(CondNearRange);
    turn(a);
    a.cmd(CmdMoveAngle, 0).act(1, 1);
    backMove(a, 30);
    stance(a);
    backMove(a, 90);
    standHold(a);
    a.otherwise().when(CondMiddleRange).repeat(3);
    turn(a);
    stance(a);
    a.endRepeat();
    standHold(a);
    a.otherwise().repeat(3);
    turn(a);
    aim(a);
    fireA(a);
    standHold(a);
    a.endRepeat();
    turn(a);
    forwardMove(a);
    a.end().end().end();
    a.otherwise();
    a.unless(CondFarRange);
    advance(a, 150, 122, false, true);
    standHold(a);
    a.otherwise().when(CondNearRange).cmd(CmdMoveAngle, 2048);
    clearAct(a, 200, 1);
    fireFor(a, 20);
    sideWalk(a);
    aim(a);
    fireA(a);
    advance(a, 120, 122, true, true);
    sideWalk(a);
    a.otherwise().chance(1, 3).chance(1, 2).act(0, 0);
    waitSteps(a, 10);
    a.repeat(4);
    aim(a);
    fireA(a);
    waitSteps(a, 20);
    a.endRepeat();
    sideWalk(a);
    advance(a, 120, 116, false, true);
    sideWalk(a);
    a.otherwise().chance(1, 2).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end();
    a.cmd(CmdKick, 10).act(0, 3).end();
    a.act(0, 0);
    waitSteps(a, 30);
    a.otherwise().act(0, 0);
    fireFor(a, 30);
    sideWalk(a);
    aim(a);
    fireA(a);
    a.act(0, 0);
    waitSteps(a, 30);
    a.end().end().end();
    a.end();
}

void battleMain(Asm& a) {
    modeSync(a);
    a.chance(1, 2).call(routineG1).otherwise().call(routineG2).end();
    a.wait(1);
}

/// The shot point's spread by the horizontal distance to the target: `spreads[i]` within `bands[i]`, the
/// last spread beyond them all.
template <size_t N>
void spreadByDistance(Asm& a, const s32 (&bands)[N], const s32 (&spreads)[N + 1]) {
    for (size_t i = 0; i < N; ++i)
        a.when(CondTargetFlatDist, bands[i]).cmd(cAimSpread, spreads[i]).otherwise();
    a.cmd(cAimSpread, spreads[N]);
    for (size_t i = 0; i < N; ++i)
        a.end();
}

// The kind-3 drill's battle. A player who has stood in the watched regions too long draws raised shots on the
// drive; otherwise, after a drive, the selector drawn by the count odds and range picks turning shots, a
// charge along the route to the player, or a spread burst while timer A runs.
void battleKind3(Asm& a) {
    a.when(CondWatched);
    a.when(kMode, 0).cmd(CmdKick, 0).act(0, 97).end();
    a.act(0, 114).w({P::OpWaitTime, 90}).cmd(cAimRaise, 170).cmd(CmdShot, 1);
    a.otherwise();
    modeSync(a);
    a.act(0, 114);
    waitSteps(a, 60);
    a.when(kCountOdds).when(CondTargetFlatDist, 4000).cmd(cSelector, 1);
    a.otherwise().when(CondTargetFlatDist, 7000);
    a.chance(20, 100).cmd(cSelector, 0).otherwise().cmd(cSelector, 1).end();
    a.otherwise().cmd(cSelector, 0).end().end();
    a.otherwise().cmd(cSelector, 255).end();
    a.when(kSelector, 0).when(kMode, 0).repeat(3);
    turn(a);
    a.act(0, 0);
    waitSteps(a, 30);
    a.when(CondTargetAngle, 512).cmd(CmdScatterAim, 99).cmd(CmdShot, 1).chance(1, 2).leave().end().end();
    a.endRepeat();
    a.otherwise().when(CondTargetAngle, 512).cmd(CmdScatterAim, 99).cmd(CmdShot, 1).end().end();
    a.otherwise().when(kSelector, 1).when(kMode, 0).cmd(CmdRouteToPlayer).act(1, 4);
    standHold(a);
    a.otherwise().cmd(cTimerA, 3 << 16 | 6);
    a.w({P::OpWhile, kTimerARuns, 0});
    spreadByDistance<3>(a, {300, 1000, 1500}, {350, 500, 600, 700});
    a.when(CondTargetAngle, 1365).when(kIntervalOut, 0).cmd(CmdShot, 0).end().end();
    a.cmd(cCountA);
    oneFrame(a);
    a.endWhile();
    a.end().end().end();
    a.end();
    a.wait(1);
}

// ---- The kind-1 arena fight

void gunTick(Asm& a) {
    a.when(kTimerBOut).when(kTimerARuns);
    a.when(kSteps, 3);
    spreadByDistance<4>(a, {450, 700, 1000, 1500}, {80, 180, 300, 450, 600});
    a.otherwise().cmd(cAimLow, 250).end();
    fireB(a);
    a.cmd(cCountA);
    a.otherwise().cmd(cStepClear);
    a.when(kHuman).cmd(cTimerB, 2 << 16 | 4).cmd(cTimerA, 2 << 16 | 3);
    a.otherwise().cmd(cTimerB, 2 << 16 | 3).cmd(cTimerA, 3 << 16 | 4).end();
    a.end();
    a.otherwise().cmd(cCountB).end();
}

// Five shots led farther ahead each time, faster below 40 % life.
void leadSalvo(Asm& a) {
    for (s32 k = 1; k <= 5; ++k) {
        a.cmd(cLead, k);
        fireA(a);
        a.when(CondLifePercent, 40);
        waitSteps(a, 10);
        a.otherwise();
        waitSteps(a, 8);
        a.end();
    }
}

void cannonShot(Asm& a) {
    a.when(CondTargetHeight, 100).cmd(cAimRaise, -130).otherwise().cmd(cAimSpread, 100).end();
    a.cmd(cTimerE, 50).cmd(cChoice, 1);
    fireA(a);
}

void salvo(Asm& a) { a.cmd(cChoice, 0).cmd(cAimPoint).call(leadSalvo); }

// Unless the gun is blocked: a wait for timer E, a run of action 148, then gun ticks within 400, beyond 900 a
// cannon shot at 3 in 5, else a salvo.
void volley(Asm& a) {
    a.cmd(cAimRaise, 10);
    a.unless(kGunBlocked);
    a.whileNot(kTimerEOut).act(0, 148).endWhile();
    timedLoop(a, 30);
    a.cmd(cCountReq, 25).act(0, 148);
    endTimed(a);
    a.when(CondTargetFlatDist, 400);
    timedLoop(a, 35);
    a.call(gunTick);
    oneFrame(a);
    endTimed(a);
    a.otherwise().unless(CondTargetFlatDist, 900).chance(3, 5).call(cannonShot);
    a.otherwise().call(salvo).end();
    a.otherwise().call(salvo).end().end();
    waitSteps(a, 30);
    a.end();
}

void areaRush(Asm& a) {
    timedLoop(a, 20);
    a.cmd(cCountReq, 25).act(0, 0);
    endTimed(a);
    a.cmd(cTimerD).cmd(cFloatsG, 65299).cmd(CmdMoveAngle, 0).act(1, 2);
}

template <s32 Style>
void drive(Asm& a) {
    a.cmd(cDrive, Style).cmd(cTimerC, 60 << 16 | 200).cmd(cArena);
    a.whileNot(CondActionDone).cmd(cCountC).call(gunTick);
    a.when(kDriveZero).act(0, 114).otherwise().act(0, 120).end();
    a.wait(1);
    a.endWhile();
}

void goalByTarget(Asm& a) { a.when(kHuman).cmd(CmdRouteToPlayer).otherwise().cmd(CmdGoalSearch, 0).end(); }

void charge(Asm& a) {
    a.unless(kTargetAnyRally);
    toStanding(a);
    a.cmd(CmdRouteToPlayer).cmd(cSpeed, 32).cmd(cFloatH, 25).act(1, 3);
    a.end();
}

void flagDash(Asm& a) { a.cmd(cFlag1, 1).act(1, 3).cmd(cFlag1, 0); }

void goalDash(Asm& a) {
    toStanding(a);
    a.cmd(cSpeed, 50).cmd(cFloatH, 48);
    flagDash(a);
}

void rallyDash(Asm& a) {
    a.cmd(cSpeed, 50).cmd(cFloatH, 51);
    flagDash(a);
}

void halfDash(Asm& a) {
    toStanding(a);
    a.when(kEast).cmd(cGoalX, s32(kHalfGoalWest)).otherwise().cmd(cGoalX, s32(kHalfGoalEast)).end();
    a.cmd(cSpeed, 50).cmd(cFloatH, 51).cmd(cCountReq, 25);
    flagDash(a);
}

void rallyRun(Asm& a) {
    for (s32 n = 0; n < 3; ++n)
        a.when(kTargetAtRally, n).cmd(cLane, n).call(rallyDash).otherwise();
    a.end().end().end();
}

void laneDash(Asm& a) { a.cmd(cTargetLane).call(rallyDash); }

void hop(Asm& a, s32 angle) { a.cmd(CmdMoveAngle, angle).act(0, 11); }

void flagHop(Asm& a, s32 angle) {
    a.unless(kWallAhead).cmd(cFlag1, 1);
    hop(a, angle);
    a.cmd(cFlag1, 0).end();
}

void oddsHop(Asm& a) {
    a.when(kOdds).chance(1, 2);
    flagHop(a, 3072);
    a.otherwise();
    flagHop(a, 1024);
    a.end().end();
}

// A shot nearer than 1200 whose path passes within 700 makes the drill hop to a drawn side, or the other side
// when a wall is ahead.
void dodge(Asm& a) {
    const auto pair = [&](s32 free, s32 blocked) {
        a.unless(kWallAhead);
        hop(a, free);
        a.otherwise();
        hop(a, blocked);
        a.end();
    };
    a.when(kDodge, 1200 << 16 | 700).chance(1, 2);
    pair(3072, 1024);
    a.otherwise();
    pair(1024, 3072);
    a.end().end();
}

void stageWait(Asm& a) {
    a.when(CondLifePercent, 40);
    waitSteps(a, 30);
    a.otherwise();
    waitSteps(a, 45);
    a.end();
}

// Control command 1 for up to 110 steps: once two of the mech's quads are set it pulses four times and ends;
// it also ends when state 1 clears.
void command1Sequence(Asm& a) {
    a.cmd(cCtrl, 1).cmd(cCountReq, 25).cmd(cFlag1, 1).act(0, 148);
    timedLoop(a, 110);
    a.when(kState1Clear).cmd(cCtrl, 0).leave().end();
    a.when(kQuads, 2).act(0, 148).cmd(cState2, 1);
    waitSteps(a, 30);
    a.cmd(cState2, 0).cmd(cCountReq, 3);
    a.repeat(4).cmd(cPulse, 0);
    stageWait(a);
    a.cmd(cPulse, 1);
    oneFrame(a);
    a.endRepeat();
    a.cmd(cPulse, 0);
    waitSteps(a, 10);
    a.cmd(cCtrl, 0).leave();
    a.otherwise();
    oneFrame(a);
    a.end();
    endTimed(a);
    a.cmd(cFlag1, 0);
}

/// Returns early for "the end" of the command-3 sequence.
void command3Body(Asm& a) {
    a.cmd(cCtrl, 3).cmd(cHalf).act(0, 148);
    timedLoop(a, 250);
    a.when(kState1Clear).ret().end();
    a.when(kQuads, 2).cmd(cState2, 1);
    waitSteps(a, 30);
    a.cmd(cState2, 0).cmd(cState3, 1).leave();
    a.otherwise().cmd(cCountReq, 13).call(gunTick);
    oneFrame(a);
    a.end();
    endTimed(a);
    a.when(kHalfSide).cmd(cHalfGoal).call(goalDash).end();
    a.act(0, 148).chance(2, 3).call(volley).end();
    timedLoop(a, 650);
    a.call(gunTick).cmd(cCountReq, 13).unless(kStates).ret().end();
    oneFrame(a);
    endTimed(a);
    a.call(volley).unless(kStates).ret().end();
    a.when(kSameArea).call(areaRush).end();
}

void command3Sequence(Asm& a) { a.call(command3Body).cmd(cCtrl, 0); }

template <u32 A, u32 B>
void opening(Asm& a) {
    a.chance(A, B).when(kHuman).call(charge).otherwise().call(volley).end();
    a.otherwise().when(kSameArea).call(areaRush).otherwise().call(volley).end().end();
}

void whenSameAreaRush(Asm& a) { a.when(kSameArea).call(areaRush).end(); }
void chanceRush(Asm& a, u32 odds, u32 of) {
    a.chance(odds, of);
    whenSameAreaRush(a);
    a.end();
}
void whenCrossHalfDash(Asm& a) { a.when(kCrossArea).call(halfDash).end(); }
void humanGoalDashElseVolley(Asm& a) {
    a.when(kHuman).cmd(CmdRouteToPlayer).call(goalDash).otherwise().call(volley).end();
}
void rallyVolleyChance(Asm& a) { a.when(kAtRally).act(0, 148).chance(3, 4).call(volley).end().end(); }

// A near routine of the arena fight: an opening or a volley, drives toward the target, a hop at its odds, and
// a charge and rally run against a human target.
void routineN1(Asm& a) {
    a.chance(4, 7).call(opening<5, 7>).otherwise().call(volley).end();
    a.cmd(cCtrl, 2);
    goalByTarget(a);
    a.cmd(cCountReq, 13).call(drive<0>);
    a.cmd(cOddsWord, 769).call(oddsHop);
    a.when(kHuman).chance(4, 5).call(charge).end().end();
    a.cmd(cCtrl, 0);
    a.when(kHuman).call(rallyRun).when(kAtRally).call(volley).end().end();
    a.cmd(CmdGoalSearch, 0).cmd(cCountReq, 13).call(drive<0>);
}

// A near routine of the arena fight: drives toward the target with volleys between, a charge and a rally run
// against a human target, and the first command sequence at its odds.
void routineN2(Asm& a) {
    a.chance(2, 3).call(command3Sequence).end();
    a.cmd(cCtrl, 2);
    chanceRush(a, 3, 4);
    goalByTarget(a);
    a.cmd(cCountReq, 25).call(drive<1>);
    a.chance(6, 7).call(opening<4, 5>).otherwise().call(volley).end();
    a.call(volley);
    goalByTarget(a);
    a.cmd(cCountReq, 25).call(drive<1>);
    a.cmd(cCtrl, 0);
    chanceRush(a, 4, 5);
    a.when(kHuman).call(charge).end();
    a.chance(1, 3).call(command1Sequence).end();
    a.when(kHuman).call(rallyRun).when(kAtRally).call(volley).call(volley).end();
    a.otherwise().call(volley).end();
    a.cmd(CmdGoalSearch, 0).cmd(cCountReq, 25).call(drive<0>);
    whenSameAreaRush(a);
    a.chance(3, 5).call(command1Sequence).end();
}

// A far routine of the arena fight: a drive along the route to the player, a rally run (human target) or a
// dash to rally point 0, the first command sequence at even odds, and a last drive.
void routineF1(Asm& a) {
    a.chance(7, 9).cmd(cCtrl, 2).end();
    whenCrossHalfDash(a);
    a.cmd(CmdRouteToPlayer).cmd(cCountReq, 13).call(drive<1>);
    humanGoalDashElseVolley(a);
    a.act(0, 148);
    whenSameAreaRush(a);
    a.when(kHuman).call(rallyRun).otherwise().cmd(cGoalRally, 0).call(goalDash).end();
    rallyVolleyChance(a);
    whenCrossHalfDash(a);
    a.chance(1, 2).call(command1Sequence).end();
    whenCrossHalfDash(a);
    a.act(0, 148);
    chanceRush(a, 3, 4);
    a.cmd(CmdRouteToPlayer).cmd(cCountReq, 25).call(drive<0>);
    humanGoalDashElseVolley(a);
}

// A far routine of the arena fight: a drive, a burst of gun ticks, a rush or volleys, then a rally run for a
// human target or a lane dash otherwise, and a last dash or rush.
void routineF2(Asm& a) {
    a.cmd(cCountReq, 13);
    goalByTarget(a);
    a.call(drive<1>).act(0, 148).cmd(cCtrl, 2);
    a.chance(1, 2);
    whenCrossHalfDash(a);
    a.end();
    timedLoop(a, 45);
    a.cmd(cCountReq, 13).call(gunTick);
    oneFrame(a);
    endTimed(a);
    a.chance(4, 5).when(kSameArea).call(areaRush).otherwise().call(volley).end();
    a.otherwise().call(volley).end();
    a.when(kHuman).call(rallyRun).otherwise().call(laneDash);
    rallyVolleyChance(a);
    a.end();
    a.chance(2, 3).call(command1Sequence).end();
    a.chance(3, 5);
    goalByTarget(a);
    a.call(goalDash);
    a.otherwise().when(kHuman);
    whenSameAreaRush(a);
    a.otherwise().call(volley).end().end();
}

// A far routine of the arena fight: a rally run with volleys or a charge, drives and dashes toward the
// target, rushes within its area or lane dashes with volleys, each at its odds.
void routineF3(Asm& a) {
    a.chance(4, 5).cmd(cCtrl, 2).end();
    a.call(rallyRun);
    a.when(kAtRally).act(0, 148).call(volley).call(volley).chance(1, 4).call(volley).end().call(charge).end();
    a.cmd(cCountReq, 25);
    goalByTarget(a);
    a.call(drive<1>);
    a.chance(5, 7).call(command3Sequence).end();
    chanceRush(a, 3, 4);
    a.cmd(cCtrl, 2).cmd(cCountReq, 25);
    goalByTarget(a);
    a.call(goalDash).cmd(CmdRouteToPlayer).call(goalDash);
    a.when(kSameArea).call(areaRush).otherwise().call(laneDash).when(kAtRally).act(0, 148).repeat(2);
    a.cmd(cCountReq, 13).call(volley);
    oneFrame(a);
    a.endRepeat();
    goalByTarget(a);
    a.call(goalDash).end().end();
    a.call(rallyRun);
    whenCrossHalfDash(a);
    whenSameAreaRush(a);
    a.chance(3, 5).call(command1Sequence).otherwise().call(volley).end();
    a.chance(2, 5).cmd(cCtrl, 2).end();
    a.cmd(cCountReq, 25);
    goalByTarget(a);
    a.call(drive<1>);
    humanGoalDashElseVolley(a);
    a.act(0, 148);
}

// A far routine of the kind-1 arena fight: rally runs, lane dashes, volleys and drives toward the player,
// each at its odds; a human target draws fewer volleys.
void routineF4(Asm& a) {
    a.chance(3, 5).call(command3Sequence).end();
    a.call(rallyRun);
    a.when(kAtRally).act(0, 148).chance(3, 4).call(volley).end();
    a.otherwise().call(laneDash).when(kAtRally).act(0, 148);
    a.when(kHuman).call(volley).otherwise().call(volley).call(volley).end();
    goalByTarget(a);
    a.call(goalDash).end().end();
    a.cmd(cCtrl, 2).cmd(cCountReq, 25).cmd(CmdRouteToPlayer).call(drive<1>);
    a.unless(kHuman).call(volley).end();
    a.chance(2, 3);
    whenCrossHalfDash(a);
    a.end();
    a.chance(3, 5).call(command1Sequence).end();
    a.cmd(cCtrl, 0);
    a.when(kHuman).call(rallyRun).end();
    a.chance(4, 5).cmd(cCtrl, 2).end();
    humanGoalDashElseVolley(a);
    a.cmd(cCountReq, 25);
    a.chance(1, 2).cmd(CmdRouteToPlayer).otherwise().cmd(CmdGoalSearch, 0).end();
    a.call(drive<1>);
    whenCrossHalfDash(a);
    a.chance(2, 7).call(command1Sequence).otherwise().call(command3Sequence);
    whenSameAreaRush(a);
    a.end();
    a.cmd(cCountReq, 25);
    goalByTarget(a);
    a.call(drive<1>);
    whenCrossHalfDash(a);
}

// The arena fight: below 40 % life the drill switches its control once; then a near or far routine by range
// and life.
void arenaMain(Asm& a) {
    a.cmd(cStart, 0);
    modeSync(a);
    a.unless(CondLifePercent, 40).unless(kScriptFlag).cmd(cScriptFlag, 1).cmd(cCtrl, 4);
    waitSteps(a, 10);
    a.cmd(cSkip, 1).end().end();
    a.when(CondNearRange).when(CondLifePercent, 40).call(routineN1).otherwise().call(routineN2).end();
    a.otherwise().when(CondLifePercent, 40).chance(1, 3).call(routineF1).otherwise().call(routineF2).end();
    a.otherwise().chance(1, 3).call(routineF3).otherwise().call(routineF4).end().end();
    a.end();
}

// Between the arena's steps: a dodge at even odds, a dash after 40 contacts, and when timer C runs out a move
// picked by the interrupt's free word 0; ten contacts make it search a new goal.
void arenaInterrupt(Asm& a) {
    a.chance(1, 2).call(dodge).end();
    a.when(kContacts40).call(goalDash).end();
    a.when(kTimerCOut);
    a.freeIs(P::CondEqual, 0, 0).when(kSameArea).call(areaRush);
    a.otherwise().chance(1, 2).call(volley).otherwise().when(kGoalFar).call(goalDash).end().end().end();
    a.otherwise().freeIs(P::CondEqual, 0, 1).call(volley);
    a.otherwise().freeIs(P::CondEqual, 0, 2).when(kGoalFar).call(goalDash);
    a.otherwise().chance(1, 2);
    whenSameAreaRush(a);
    a.otherwise().call(volley).end().end().end().end().end();
    a.end();
    a.when(CondContact, 14).cmd(cContact).when(kContacts10).cmd(CmdGoalSearch, 0).end().end();
    a.giveWay();
}

HV_GH_PROGRAM(entranceProgram, entranceKind1)
HV_GH_PROGRAM(standby4Program, standbyKind4)
HV_GH_PROGRAM(standby5Program, standbyKind5)
HV_GH_PROGRAM(searchProgram, searchMain)
HV_GH_PROGRAM(search3Program, searchKind3)
HV_GH_PROGRAM(battleProgram, battleMain)
HV_GH_PROGRAM(battleInterruptProgram, (formInterrupt<300, 450, 1000, 900>))
HV_GH_PROGRAM(battle3Program, battleKind3)
HV_GH_PROGRAM(battle3InterruptProgram, (formInterrupt<1500, 150, 1500, 900>))
HV_GH_PROGRAM(arenaProgram, arenaMain)
HV_GH_PROGRAM(arenaInterruptProgram, arenaInterrupt)

}  // namespace thinkRg03
}  // namespace

cThinkEmRg03::cThinkEmRg03() { mThinkScript.mFree[0] = 0.0f; }

void cThinkEmRg03::registerProperties(ZePropertyList& list) {
    cThinkEnemy::registerProperties(list);
    cThinkEmRgCommon::addMemberPage(list, "ThinkEmRg03", this);
}

bool cThinkEmRg03::think(uCharacter* character) {
    const bool result = cThinkEnemy::think(character);
    if (character && character->mId == thinkRg03::kModel13) {
        cThinkEmRgCommon::countDown(mTimerD);
        cThinkEmRgCommon::countDown(mTimerE);
    }
    return result;
}

u16 cThinkEmRg03::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record), thinkRg03::kRow03);
}

s16 cThinkEmRg03::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    const auto* drill = zeCast<uRg03>(character);
    return cThinkEmRgCommon::modeDown(character, record, drill ? drill->mMode : 0);
}

void cThinkEmRg03::modeStandby(uCharacter* character) {
    const u8 kind = character->mKind;
    if (kind != 1 && kind != 4 && kind != 5)
        cThinkEnemy::modeStandby(character);
}

// Kind 1 makes its entrance (the control command skipped once, no detection); kinds 4 and 5 run their standby
// programs.
void cThinkEmRg03::actStandby(uCharacter* character) {
    using namespace thinkRg03;
    switch (character->mKind) {
    case 1:
        mStartFlag = 0;
        mSkipCount = 1;
        character->setDetectionRange(-1);
        runMain(character, entranceProgram());
        break;
    case 4:
        runMain(character, standby4Program());
        break;
    case 5:
        runMain(character, standby5Program());
        break;
    default:
        break;
    }
}

// Kind 1 already runs the arena fight while searching.
void cThinkEmRg03::actSearch(uCharacter* character) {
    using namespace thinkRg03;
    const u8 kind = character->mKind;
    if (kind == 1)
        runMainWithInterrupt(character, arenaProgram(), arenaInterruptProgram());
    else if (kind == 3)
        runMain(character, search3Program());
    else if (kind < 6)
        runMain(character, searchProgram());
}

// Kind 1 fights the arena battle, kind 3 its own, kinds below 6 the common one; the mech's control command is
// kept for the frame first.
void cThinkEmRg03::actBattle(uCharacter* character) {
    using namespace thinkRg03;
    if (auto* drill = zeCast<uRg03>(character))
        drill->mCtrlCommandCopy = drill->mCtrlCommand;
    const u8 kind = character->mKind;
    if (kind == 1)
        runMainWithInterrupt(character, arenaProgram(), arenaInterruptProgram());
    else if (kind == 3)
        runMainWithInterrupt(character, battle3Program(), battle3InterruptProgram());
    else if (kind < 6)
        runMainWithInterrupt(character, battleProgram(), battleInterruptProgram());
}

ZeVector3 cThinkEmRg03::rallyPoint(u32 index) {
    const f32* p = thinkRg03::kRally[index < kRallyNum ? index : 0];
    return ZeVector3(p[0], p[1], p[2]);
}

bool cThinkEmRg03::isAtRally(const ZeVector3& pos, u32 index) {
    using namespace thinkRg03;
    if (index >= kRallyNum)
        return false;
    const ZeVector3 point = rallyPoint(index);
    return std::fabs(pos.x - point.x) <= kRallyHalfX && std::fabs(pos.z - point.z) <= kRallyHalfZ &&
           pos.y >= point.y - kRallyBelow;
}

namespace {
namespace thinkRg03 {

using Query = ThinkCondQuery<cThinkEmRg03, uRg03>;

bool atAnyRally(const ZeVector3& p) {
    return cThinkEmRg03::isAtRally(p, 0) || cThinkEmRg03::isAtRally(p, 1) || cThinkEmRg03::isAtRally(p, 2);
}

u8 modeIs(const Query& q) { return q.mUnit && q.mArgument == q.mUnit->mMode; }
u8 startIs(const Query& q) { return q.mArgument == q.mThink.mStartFlag; }
u8 keptLong(const Query& q) { return q.mUnit && q.mUnit->mModeKeepTimer >= f32(q.mArgument); }
u8 keptDamage(const Query& q) { return q.mUnit && q.mUnit->mModeKeepDamage >= f32(q.mArgument); }
u8 kind3CountIs(const Query& q) { return u32(q.mArgument) == uRg03::countKind3(); }
u8 lifeOdds(const Query& q) {
    const f32 life = lifePercent(q.mCharacter);
    return roll() % 100 < (life >= 80.0f ? 10u : life >= 50.0f ? 30u : 60u);
}
u8 countOdds(const Query&) {
    const u32 r = roll() % 100;
    const u32 n = uRg03::countKind3();
    return r < (n == 3 ? 10u : n == 2 ? 30u : 50u);
}
u8 choiceLeft(const Query& q) { return q.mThink.mAttackChoice >= 1; }
u8 selectorIs(const Query& q) { return q.mArgument == q.mThink.mSelector; }
u8 timerFRuns(const Query& q) { return q.mThink.mTimerF > 0.0f; }
u8 octantIs(const Query& q) { return q.mArgument == q.mThink.mOctant; }
u8 intervalOut(const Query& q) { return q.mUnit && q.mUnit->isShootIntervalReady(u32(q.mArgument)); }
u8 timerARuns(const Query& q) { return q.mThink.mTimerA > 0.0f; }
u8 timerBOut(const Query& q) { return q.mThink.mTimerB == 0.0f; }
u8 sameArea(const Query& q) {
    return q.mThink.mTimerD <= 0.0f && q.mTarget && isSameArea(q.mPos, q.mTarget->getPos()) &&
           length(q.mTarget->getPos() - q.mPos) > 500.0f;
}
u8 odds(const Query& q) {
    const u32 denominator = q.mThink.mOdds >> 8;
    if (denominator == 0)
        return 0;
    const s32 percent = s32(f32(q.mThink.mOdds & 0xFF) / f32(denominator) * 100.0f);
    return percent + s32(roll() % 100) >= 100;
}
u8 wallAhead(const Query& q) {
    return isSegmentHit(q.mPos, q.mPos + turnedFacing(q.mCharacter, 0) * kWallProbe);
}
u8 gunBlocked(const Query& q) {
    return q.mUnit && isSegmentHit(gunPos(q.mUnit), q.mCharacter->mShootTargetPos);
}
u8 targetHuman(const Query& q) { return q.mTarget && q.mTarget->mGroup == uCharacter::GroupHuman; }
u8 crossArea(const Query& q) {
    if (!q.mTarget)
        return 0;
    const ZeVector3& t = q.mTarget->getPos();
    return (inArea(q.mPos, kAreas[0]) && !inArea(t, kAreas[1])) ||
           (inArea(q.mPos, kAreas[1]) && !inArea(t, kAreas[0]));
}
u8 east(const Query& q) { return q.mPos.x > cThinkEmRg03::kDivideX; }
u8 targetAtRally(const Query& q) {
    return q.mTarget && q.mArgument >= 0 && cThinkEmRg03::isAtRally(q.mTarget->getPos(), u32(q.mArgument));
}
u8 targetAnyRally(const Query& q) { return q.mTarget && atAnyRally(q.mTarget->getPos()); }
u8 atRally(const Query& q) { return atAnyRally(q.mPos); }
u8 contacts10(const Query& q) { return q.mUnit && q.mUnit->mCounterK >= 10; }
u8 never(const Query&) { return 0; }
u8 quads(const Query& q) {
    if (!q.mUnit)
        return 0;
    s32 set = 0;
    for (const u8 quad : q.mUnit->mQuad)
        set += quad != 0;
    return set >= q.mArgument;
}
u8 ctrlIs(const Query& q) { return q.mUnit && q.mUnit->mCtrlCommand == q.mArgument; }
u8 states(const Query& q) { return q.mUnit && q.mUnit->mState1 && q.mUnit->mIsState3; }
u8 halfSide(const Query& q) {
    if (!q.mUnit)
        return 0;
    if (q.mUnit->mHalf == 2 || q.mUnit->mHalf == 3)
        return q.mPos.x > cThinkEmRg03::kDivideX;
    return q.mUnit->mHalf <= 1 && q.mPos.x <= cThinkEmRg03::kDivideX;
}
u8 dodge(const Query& q) { return q.mThink.isShotIncomingInFront(q.mCharacter, q.mArgument); }
u8 scriptFlag(const Query& q) { return q.mUnit && q.mUnit->mIsScriptFlag; }
u8 contacts40(const Query& q) { return q.mUnit && q.mUnit->mCounterK >= 40; }
u8 goalFar(const Query& q) {
    ZeVector3 goal;
    q.mCharacter->getGoalPos(goal);
    return length(goal - q.mPos) >= 700.0f;
}
u8 timerCOut(const Query& q) { return q.mThink.mTimerC <= 0.0f; }
u8 driveZero(const Query& q) { return q.mThink.mDriveStyle == 0; }
u8 flag4(const Query& q) { return q.mUnit && q.mUnit->mIsFlag4; }
u8 steps(const Query& q) { return q.mThink.mStepCount >= s16(q.mArgument); }
u8 timerEOut(const Query& q) { return q.mThink.mTimerE <= 0.0f; }
u8 state1Clear(const Query& q) { return q.mUnit && !q.mUnit->mState1; }

constexpr ThinkCondRow<Query> kConds[] = {
    {kMode, modeIs},
    {kStart, startIs},
    {kKeepTimer, keptLong},
    {kKeepDamage, keptDamage},
    {kKind3Count, kind3CountIs},
    {kLifeOdds, lifeOdds},
    {kCountOdds, countOdds},
    {kChoiceLeft, choiceLeft},
    {kSelector, selectorIs},
    {kTimerFRuns, timerFRuns},
    {kOctant, octantIs},
    {kIntervalOut, intervalOut},
    {kTimerARuns, timerARuns},
    {kTimerBOut, timerBOut},
    {kSameArea, sameArea},
    {kOdds, odds},
    {kWallAhead, wallAhead},
    {kGunBlocked, gunBlocked},
    {kHuman, targetHuman},
    {kCrossArea, crossArea},
    {kEast, east},
    {kTargetAtRally, targetAtRally},
    {kTargetAnyRally, targetAnyRally},
    {kAtRally, atRally},
    {kContacts10, contacts10},
    {kNever, never},
    {kQuads, quads},
    {kCtrlIs, ctrlIs},
    {kStates, states},
    {kHalfSide, halfSide},
    {kDodge, dodge},
    {kScriptFlag, scriptFlag},
    {kContacts40, contacts40},
    {kGoalFar, goalFar},
    {kTimerCOut, timerCOut},
    {kDriveZero, driveZero},
    {kFlag4, flag4},
    {kSteps, steps},
    {kTimerEOut, timerEOut},
    {kState1Clear, state1Clear},
};
static_assert(std::size(kConds) == kCondNum);
static_assert(isInCodeOrder(kConds), "a condition's row sits at its code");

}  // namespace thinkRg03
}  // namespace

bool cThinkEmRg03::isShotIncomingInFront(uCharacter* character, s32 argument) {
    return isIncomingShot(character, argument, 0, ShotInFront);
}

u8 cThinkEmRg03::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg03;
    if (code >= kCondNum || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* drill = zeCast<uRg03>(character);
    const auto* target = zeCast<uCharacter>(mpTarget);
    const Query query{*this, character, drill, target, character->getPos(), argument};
    return kConds[code].mTest(query);
}

u8 cThinkEmRg03::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code >= thinkRg03::cCmdNum || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    if (!execScriptCommand(character, code, argument) && !execTimerCommand(code, argument) &&
        !execAimCommand(character, code, argument) && !execMoveCommand(character, code, argument))
        execDrillCommand(character, code, argument);
    return 0;
}

// The attack choice is drawn by the drill's life or by how many kind-3 drills live; the arena's pick in the
// interrupt script's free word 0 is 0, 2 or 1 at odds of 3, 5 and 2 in 10.
bool cThinkEmRg03::execScriptCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg03;
    switch (code) {
    case cStart:
        mStartFlag = u8(argument);
        return true;
    case cChoiceByLife: {
        const f32 life = lifePercent(character);
        const u32 r = roll() % 100;
        const u32 three = life >= 80.0f ? 5 : life >= 50.0f ? 10 : 30;
        const u32 two = life >= 80.0f ? 25 : life >= 50.0f ? 40 : 70;
        mAttackChoice = r < three ? 3 : r < two ? 2 : 1;
        return true;
    }
    case cChoiceByCount: {
        const u32 n = uRg03::countKind3();
        const u32 r = roll() % 100;
        if (n == 3)
            mAttackChoice = r < 70 ? 1 : 2;
        else if (n == 2)
            mAttackChoice = r < 30 ? 1 : r > 70 ? 3 : 2;
        else
            mAttackChoice = r > 60 ? 3 : 2;
        return true;
    }
    case cChoiceDown:
        if (mAttackChoice > 0)
            --mAttackChoice;
        return true;
    case cSelector:
        mSelector = u8(argument);
        return true;
    case cOctant:
        mOctant = u8(roll() & 7);
        return true;
    case cOddsWord:
        mOdds = u16(argument);
        return true;
    case cArena: {
        const u32 r = roll() % 10;
        mThinkScriptInt.mFree[0] = r <= 2 ? 0.0f : r <= 7 ? 2.0f : 1.0f;
        return true;
    }
    case cDrive:
        if (u32(argument) <= 2)
            mDriveStyle = u8(argument);
        return true;
    case cFreeRange:
        mThinkScript.mFree[0] = f32(randomRange(argument));
        return true;
    case cSkip:
        mSkipCount = u8(argument);
        return true;
    case cStep:
        ++mStepCount;
        return true;
    case cStepClear:
        mStepCount = 0;
        return true;
    default:
        return false;
    }
}

// Timers A and B take a span drawn from the argument's range times 30, C a span drawn from it as it is, E and
// F the argument itself and D a fixed 380; the count codes run them down.
bool cThinkEmRg03::execTimerCommand(u32 code, s32 argument) {
    using namespace thinkRg03;
    switch (code) {
    case cTimerF:
        mTimerF = f32(argument);
        return true;
    case cCountF:
        if (mTimerF > 0.0f)
            countDown(mTimerF);
        return true;
    case cTimerA:
        mTimerA = f32(randomRange(argument)) * 30.0f;
        return true;
    case cTimerB:
        mTimerB = f32(randomRange(argument)) * 30.0f;
        return true;
    case cCountA:
        countDown(mTimerA);
        return true;
    case cCountB:
        countDown(mTimerB);
        return true;
    case cTimerC:
        mSpare = 0;
        mTimerC = f32(randomRange(argument));
        return true;
    case cCountC:
        countDown(mTimerC);
        return true;
    case cTimerD:
        mTimerD = 380.0f;
        return true;
    case cTimerE:
        mTimerE = f32(argument);
        return true;
    default:
        return false;
    }
}

// Shot points raised or scattered about the target point, led toward the stored aim point (argument 5 at it,
// higher for a target aboard; 1 to 4 ahead of the gun by fifths of its distance, 600 at least), or set low
// and scattered.
bool cThinkEmRg03::execAimCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg03;
    auto* drill = zeCast<uRg03>(character);
    const auto* target = zeCast<uCharacter>(mpTarget);
    switch (code) {
    case cAimRaise:
        character->mShootTargetPos = character->mTargetPos + ZeVector3(0.0f, f32(argument), 0.0f);
        return true;
    case cAimSpread:
        character->mShootTargetPos = spreadAround(character->mTargetPos, argument);
        return true;
    case cLead:
        if (argument == 5) {
            const bool aboard = target && (target->mStatus & kStatusAboard);
            character->mShootTargetPos = mAimPoint + ZeVector3(0.0f, aboard ? 200.0f : 60.0f, 0.0f);
        } else if (argument < 5 && drill) {
            const ZeVector3 gun = gunPos(drill);
            const ZeVector3 flat(mAimPoint.x - gun.x, 0.0f, mAimPoint.z - gun.z);
            const f32 dist = std::fmax(0.2f * f32(argument) * length(flat), 600.0f);
            character->mShootTargetPos =
                gun + turnedFacing(character, 0) * dist + ZeVector3(0.0f, mAimPoint.y - gun.y, 0.0f);
        }
        return true;
    case cAimPoint:
        mAimPoint = target ? target->getPos() : ZeVector3();
        return true;
    case cAimLow: {
        const ZeVector3 low = character->mTargetPos - ZeVector3(0.0f, 300.0f, 0.0f);
        const ZeVector3 spread = spreadAround(ZeVector3(), argument, false);
        character->mShootTargetPos = low + spread;
        return true;
    }
    default:
        return false;
    }
}

// Goals from the tables, the rally lanes (a lane the drill already stands at passes to the next), the half of
// the arena and the speed toward the goal; the jump state forces a fall (3) or phase 4.
bool cThinkEmRg03::execMoveCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg03;
    auto* drill = zeCast<uRg03>(character);
    const auto* target = zeCast<uCharacter>(mpTarget);
    const ZeVector3& pos = character->getPos();
    const auto setGoal = [&](f32 x, f32 y, f32 z) { character->setGoalPos(ZeVector3(x, y, z)); };
    const auto toRally = [&](u32 lane) {
        if (isAtRally(pos, lane))
            lane = fallBackLane(lane + 1);
        character->setGoalPos(rallyPoint(lane));
    };
    switch (code) {
    case cSpeed: {
        if (drill)
            drill->mSteerSpeed = f32(argument);
        ZeVector3 goal;
        character->getGoalPos(goal);
        const ZeVector3 way = goal - pos;
        const f32 l = length(way);
        character->mSpd = l > 0.0f ? way * (f32(argument) / l) : ZeVector3();
        return true;
    }
    case cGoalTable:
        if (u32(argument) < 3)
            setGoal(kGoalTable[argument][0], kGoalTable[argument][1], kGoalTable[argument][2]);
        return true;
    case cGoalX:
        setGoal(f32(argument), pos.y, pos.z);
        return true;
    case cLane:
        if (u32(argument) < kRallyNum)
            toRally(u32(argument));
        return true;
    case cTargetLane:
        if (target) {
            const f32 z = target->getPos().z;
            toRally(z <= kLaneZ0 ? 0 : z >= kLaneZ2 ? 2 : 1);
        }
        return true;
    case cGoalRally:
        if (target && u32(argument) < kRallyNum)
            character->setGoalPos(rallyPoint(u32(argument)));
        return true;
    case cHalfGoal:
        if (drill) {
            const f32 x = drill->mHalf <= 1 ? kHalfGoalEast : drill->mHalf <= 3 ? kHalfGoalWest : 0.0f;
            setGoal(x, pos.y, pos.z);
        }
        return true;
    case cGoalFixed:
        setGoal(kGoalFixed[0], kGoalFixed[1], kGoalFixed[2]);
        return true;
    case cJumpState:
        if (argument != 0) {
            character->mJump.mRno = 4;
        } else {
            character->mJump.mRno = 3;
            character->mJump.mFallContinueTimer = 0.0f;
        }
        return true;
    default:
        return false;
    }
}

// The control command sends 0 instead while `mSkipCount` runs down; the half is drawn on the side of the
// divide the target stands on.
bool cThinkEmRg03::execDrillCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg03;
    auto* drill = zeCast<uRg03>(character);
    const auto* target = zeCast<uCharacter>(mpTarget);
    switch (code) {
    case cCtrl:
        if (mSkipCount == 0) {
            if (drill)
                drill->setCtrlCommand(s8(argument));
        } else {
            if (drill)
                drill->setCtrlCommand(0);
            --mSkipCount;
        }
        return true;
    case cCountReq:
        if (drill) {
            drill->mIsCountReq = 1;
            drill->mCountWord = s16(argument);
        }
        return true;
    case cChoice:
        if (drill)
            drill->mShellKind = (argument & 0xFF) < 2 ? u8(argument) : 0;
        return true;
    case cFloatsG:
        if (drill) {
            drill->mFloatG1 = f32(argument & 0xFF);
            drill->mFloatG2 = f32((argument >> 8) & 0xFF);
        }
        return true;
    case cFlag1:
        if (drill)
            drill->mIsFlag1 = argument != 0;
        return true;
    case cFloatH:
        if (drill)
            drill->mFloatH = f32(argument);
        return true;
    case cContact:
        if (drill)
            ++drill->mCounterK;
        return true;
    case cPulse:
        if (drill)
            drill->mIsPulse = argument != 0;
        return true;
    case cState2:
        if (drill)
            drill->mState2 = u8(argument);
        return true;
    case cState3:
        if (drill)
            drill->mIsState3 = argument != 0;
        return true;
    case cHalf:
        if (drill) {
            if (!target)
                drill->mHalf = 0;
            else if (target->getPos().x > kDivideX)
                drill->mHalf = u8((roll() & 1) + 2);
            else
                drill->mHalf = u8(roll() & 1);
        }
        return true;
    case cScriptFlag:
        if (drill)
            drill->mIsScriptFlag = argument != 0;
        return true;
    default:
        return false;
    }
}
