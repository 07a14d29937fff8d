/*
 * A boss runs on a route of points around its stage, driven by one script program per phase. Free
 * variable 0 holds the phase; actBattle picks the matching program, whose conditions go through
 * checkCondition to a table of small tests and whose commands go through execCommand to change the
 * route, waits and phase. Most phases begin by choosing the next route point and counting attack
 * waits down, then try attacks in order of priority and otherwise walk. The constructor must find
 * one of two known stages; without its tables the boss just stands.
 */
#include "cThinkEmGh10.h"
#include "GameMath.h"
#include "ThinkCondTable.h"
#include "ZeAngle.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cCharParam.h"
#include "cGameAreas.h"
#include "cMissionStage.h"
#include "cThinkEmGhCommon.h"
#include "sCollision.h"
#include "sInfoManager.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uGh10.h"
#include "uModel.h"

#include <cmath>
#include <iterator>

HV_THINK_DEFINE(cThinkEmGh10, cThinkEnemy, 0x1A031000)

namespace {
namespace thinkGh10 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using T10 = cThinkEmGh10;

constexpr u32 kStaticMask = 0x3FFFFF00;

/// A vertical rectangle from (x0, z0) to (x1, z1) between two heights, as two triangles.
struct WallRect {
    f32 x0, z0, x1, z1, yLow, yHigh;
};
// The rectangle is split along the diagonal from the low first corner to the high second one. Both
// halves wind the same way, so their normals agree. The fourth number of each vertex is filler
// that isLineBlocked does not read.
constexpr void toTriangles(const WallRect& r, T10::WallTriangle* out) {
    out[0] = {{{r.x0, r.yLow, r.z0, 0}, {r.x1, r.yLow, r.z1, 0}, {r.x1, r.yHigh, r.z1, 0}}};
    out[1] = {{{r.x0, r.yLow, r.z0, 0}, {r.x1, r.yHigh, r.z1, 0}, {r.x0, r.yHigh, r.z0, 0}}};
}
template <u32 N>
struct Walls {
    // Rectangle i fills triangles 2i and 2i + 1, so four rectangles give the 8 triangles that the
    // constructor sets as mWallNum. Adding a rectangle means raising that count by 2.
    constexpr explicit Walls(const WallRect (&rects)[N]) {
        for (u32 i = 0; i < N; ++i)
            toTriangles(rects[i], &mTriangles[2 * i]);
    }
    T10::WallTriangle mTriangles[2 * N] = {};
};

// ---- Stage 0x223

constexpr T10::RootPoint kRoot223[] = {
    {14437.0f, 71.4f, -54750.0f, 800}, {9152.3f, 71.4f, -53000.3f, 800}, {9472.0f, 71.4f, -57474.3f, 800},
    {9532.3f, 71.4f, -59194.3f, 800},  {2481.3f, 71.4f, -58514.3f, 800}, {2971.3f, 71.4f, -52951.0f, 800},
    {3051.3f, 71.4f, -49861.3f, 800},
};
constexpr T10::Area kArea223[] = {
    {5812.1f, -60765.2f, 7710.5f, -60416.4f, 1890.4f},
    {6295.8f, -56757.4f, 6591.8f, -55246.9f, 2365.4f},
    {-1227.0f, -55575.8f, 939.7f, -48138.7f, 65.0f},
};
constexpr WallRect kWallRect223[] = {
    {15951.4f, -57426.4f, 19957.4f, -57426.4f, -200.0f, 4200.0f},
    {15951.4f, -57426.4f, 15951.4f, -18637.1f, -200.0f, 4200.0f},
    {12108.5f, -60618.5f, 12108.5f, -55304.4f, -200.0f, 4200.0f},
    {6967.2f, -56817.1f, 6967.2f, -47671.1f, -200.0f, 4200.0f},
};
constexpr Walls<4> kWall223(kWallRect223);

// ---- Stage 0x224

constexpr T10::RootPoint kRoot224[] = {
    {7416.3f, 71.4f, -45292.2f, 843},
    {7580.7f, 71.4f, -34493.8f, 860},
    {14454.0f, 71.4f, -34552.2f, 917},
    {14828.5f, 71.4f, -45418.5f, 790},
};
constexpr T10::Area kArea224[] = {
    {15599.9f, -42258.0f, 17630.0f, -36887.0f, 0.0f},
    {11161.2f, -43942.3f, 13939.7f, -39171.6f, 0.0f},
    {8846.4f, -43438.6f, 11223.7f, -37756.3f, 0.0f},
};
// The index of a climb point matches the index of the area it leads to: climbs() tests area 1
// together with point 1. Reordering one table means reordering the other.
constexpr T10::ClimbPoint kClimb224[] = {
    {12208.5f, 71.0f, -35253.8f, 1024},
    {7906.9f, 71.0f, -40374.2f, 2048},
    {9748.1f, 71.0f, -34869.7f, 3072},
};
// jumpAcross tells the two points apart by index 0, so their order matters.
constexpr T10::RootPoint kCheck224[] = {{11446.0f, 71.4f, -45168.7f, 700}, {11446.0f, 71.4f, -34778.7f, 700}};
constexpr WallRect kWallRect224[] = {
    {11421.5f, -42124.3f, 11421.5f, -36916.6f, -10.0f, 4200.0f},
    {9509.9f, -36808.0f, 11900.6f, -36808.0f, -10.0f, 4200.0f},
};
constexpr Walls<2> kWall224(kWallRect224);

/// The body zones: x range, z range.
constexpr f32 kZones[T10::kZoneNum][4] = {
    {-2000, 2000, 0, 4000},    {-2000, 2000, -7000, -3000},  {-2500, 2500, 0, 50000},
    {-2500, 2500, 3000, 8000}, {-2500, 2500, -11000, -6000},
};

// Each code is also the row index into kConds, so a new condition needs a row in the same place.
// The codes must stay below CodeBase, above which checkCondition asks the base.
enum Cond : u32 {
    kNearBody = 0,
    kFrontZone = 1,
    kRearZone = 2,
    kLineFree = 3,
    kRootIs = 4,
    kNearJoint3 = 5,
    kStandsInRoot = 6,
    kClockwise = 7,
    kRootRight = 8,
    kRootLeft = 9,
    kNever = 10,
    kClimbFacing = 11,
    kPassBelow = 12,
    kNewRoot = 13,
    kRootNotFound = 14,
    kTargetAhead = 15,
    kWaiting = 16,
    kCoreIs = 17,
    kPhaseIs = 18,
    kPartsBroken = 19,
    kInArea = 20,
    kInSomeArea = 21,
    kTargetLow = 22,
    kInArea2 = 23,
    kGlobal3 = 24,
    kInSomeRoot = 25,
    kRayClear = 26,
    kLongBand = 27,
    kScrHit = 28,
    kMission5 = 29,
    kZAbove = 30,
    kXAbove = 31,
    kMidFront = 32,
    kFarRear = 33,
    kNearestFreeAhead = 34,
    kInSomeCheck = 35,
    kInCheck = 36,
    kIntactDiffer = 37,
    kRearWeaker = 38,
    kCeiling = 39,
    kAngleJoint8 = 40,
    kAngleJoint3 = 41,
    kKindIs = 42,
};
// execCommand switches on these codes. There is no command 13, and an unknown code falls through
// without effect.
enum Cmd : u32 {
    kPhase = 0,
    kNextRoot = 1,
    kScrAdj = 2,
    kClimb = 3,
    kSetClockwise = 4,
    kRootTarget = 5,
    kClearPass = 6,
    kAddPass = 7,
    kStartWait = 8,
    kCountWait = 9,
    kPlace0 = 10,
    kPlace1 = 11,
    kPlace2 = 12,
    kMissionFlag = 14,
    kMusic = 15,
    kBossCount = 16,
    kAnger = 17,
};

void standMain(Asm& a) { a.act(0, 0).wait(1); }
HV_GH_PROGRAM(standProgram, standMain)

/// The world position of joint `n`, or the unit's position without it.
ZeVector3 jointPos(const uCharacter* c, u32 n) {
    // The joint count is tested before the joint is fetched, so a model without joints falls back
    // to the unit's position.
    const uModel::Joint* joint = c->getJointNum() ? c->getJoint(n) : nullptr;
    return joint ? joint->mWorldMat.translation() : c->getPos();
}

/// The forward axis of joint `n`, or the unit's facing without it.
ZeVector3 jointForward(const uCharacter* c, u32 n) {
    const uModel::Joint* joint = c->getJointNum() ? c->getJoint(n) : nullptr;
    const ZeMatrix m = joint ? joint->mWorldMat : quatToMatrix(c->getQuat());
    return normalize(transformVector(ZeVector3(0.0f, 0.0f, 1.0f), m));
}

bool isStaticHit(const ZeVector3& a, const ZeVector3& b) {
    // Without a collision instance the segment counts as clear.
    const sCollision* collision = sCollision::spInstance;
    return collision && collision->isSegmentHit(ZeLineSegment(a, b), nullptr, 0, kStaticMask);
}

/// Radians between the boss's forward axis and the direction from `from` to `target`, horizontally.
f32 flatAngle(const uCharacter* c, const ZeVector3& from, const ZeVector3& target) {
    // Height is dropped from both vectors, so a target straight above or below does not widen the
    // angle.
    const ZeVector3 f = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), quatToMatrix(c->getQuat()));
    return angleBetween(ZeVector3(f.x, 0.0f, f.z), ZeVector3(target.x - from.x, 0.0f, target.z - from.z));
}

bool inPoint(const ZeVector3& p, const T10::RootPoint& point) {
    // The distance includes height, and a position exactly on the radius is outside.
    return length(p - ZeVector3(point.x, point.y, point.z)) < point.radius;
}

// Parts are grouped in fours, so `first` is 0, 4 or 8. The result runs from 0, a fully broken
// group, to 4.
u32 intact(const uCharacter* c, u32 first) {
    u32 n = 0;
    for (u32 part = first; part < first + 4; ++part)
        n += isBroken(c, part) ? 0 : 1;
    return n;
}

using P = cThinkProgram;
constexpr u32 kSelectTarget = 0x60000025;
constexpr u32 kSetSystemBit = 0x6000002D;
constexpr u32 kClearSystemBit = 0x6000002E;
constexpr u32 kSetMission5 = 0x6000002B;
constexpr u32 kMission3 = 0x4000000B;
constexpr u32 kTargetLeftSide = 0x6000002C;
// Script variables are shared by all the programs: 0 is the phase, 1 to 3 are cleared on a phase
// change, 4 counts pauses, 5 counts in the ray attack and 6 holds the difficulty. A new routine
// must not keep a value in 4 across a pause.
constexpr u32 kPauseVar4 = 4;

/// Stand while variable 4 counts down.
void standOut(Asm& a) {
    // With variable 4 at 0 or less the loop is skipped at once, so a pause of 0 costs nothing.
    a.w({P::OpWhile, P::CondGreater, kPauseVar4, 0})
        .act(0, 0)
        .w({P::OpSubFreeTime, kPauseVar4, 1})
        .endWhile();
}

void pauseFor(Asm& a, u32 ticks) {
    a.w({P::OpSetFree, kPauseVar4, ticks});
    standOut(a);
}

/// A pause by the difficulty, read into variable 6: the values for 0 to 3, `other` for any other.
void pauseByDifficulty(Asm& a, const u32 (&ticks)[4], u32 other) {
    // The fallback is written first and then overwritten by the one matching difficulty. With the
    // values 60, 30, 20, 1 and fallback 30, difficulty 2 pauses 20 while difficulty 7 keeps 30.
    a.cmd(cThinkEnemy::CmdFreeDifficulty, 6).w({P::OpSetFree, kPauseVar4, other});
    for (u32 d = 0; d < 4; ++d)
        a.freeIs(P::CondEqual, 6, s32(d)).w({P::OpSetFree, kPauseVar4, ticks[d]}).end();
    standOut(a);
}

/// The after-attack pause of `kind` 0 (short), 1 (medium) or 2 (long) in phase `phase`.
void afterPause(Asm& a, u32 phase, u32 kind) {
    // The phase is tested while the program is being built, so only the words for that phase enter
    // it. For kind 2 at difficulty 0 the pause is 120 in phase 2, 90 in phase 3 and absent in
    // phase 4.
    if (phase == 4)
        return;
    static constexpr u32 kPhase3[3][4] = {{60, 30, 20, 1}, {90, 60, 30, 1}, {90, 60, 30, 1}};
    static constexpr u32 kPhase3Other[3] = {30, 60, 60};
    static constexpr u32 kOthers[3][4] = {{80, 60, 30, 1}, {120, 80, 40, 1}, {120, 90, 40, 1}};
    static constexpr u32 kOthersOther[3] = {60, 80, 90};
    if (phase == 3)
        pauseByDifficulty(a, kPhase3[kind], kPhase3Other[kind]);
    else
        pauseByDifficulty(a, kOthers[kind], kOthersOther[kind]);
}

void leadIn(Asm& a, u32 phase) {
    // Phases 1 and 2 add no words here, which leaves the surrounding tests in leadInChance and
    // heavyAttack empty for them.
    if (phase == 1 || phase == 2)
        return;
    // The angle is taken from joint 3: a target within a quarter turn of the forward axis gets
    // action 4, another gets action 0.
    a.when(kAngleJoint3, 1024).act(1, 4).otherwise().act(1, 0).end();
}
void leadInChance(Asm& a, u32 phase, u32 percent) {
    // The lead-in is left out under a ceiling, and the chance is rolled only when there is none.
    a.unless(kCeiling).chance(percent, 100);
    leadIn(a, phase);
    a.end().end();
}

template <u32 Phase>
void attack1(Asm& a) {
    // The wait is started before the action, but commonHead is what counts it down, so it does not
    // run out while the script is busy with the attack and its pause.
    a.cmd(kStartWait, 1);
    leadInChance(a, Phase, 30);
    a.act(1, Phase == 4 ? 3 : 1);
    afterPause(a, Phase, 0);
}
template <u32 Phase>
void attack2(Asm& a) {
    a.cmd(kStartWait, 2).act(1, 2);
    afterPause(a, Phase, 0);
}
template <u32 Phase>
void sideSwipe(Asm& a) {
    a.cmd(kStartWait, 4);
    leadInChance(a, Phase, 35);
    // The side of the target picks one action of a pair, and phase 3 uses the pair 9 and 10 in
    // place of 7 and 8.
    a.when(kTargetLeftSide).act(1, Phase == 3 ? 9 : 7).otherwise().act(1, Phase == 3 ? 10 : 8).end();
    afterPause(a, Phase, 1);
}
/// Attack `Action` after wait `Kind`, forced twice more in phase 3.
template <u32 Phase, s32 Kind, u8 Action>
void thrust(Asm& a) {
    // The template order is phase, wait kind, action: thrust<3, 5, 6> starts wait 5 and plays
    // action 6, three times in all.
    a.cmd(kStartWait, Kind);
    leadInChance(a, Phase, 35);
    a.act(1, Action);
    if (Phase == 3)
        a.actForce(1, Action).actForce(1, Action);
    afterPause(a, Phase, 1);
}
template <u32 Phase, u8 Action, s32 Kind>
void heavyAttack(Asm& a) {
    // Here the template order is phase, action, wait kind, the reverse of thrust: heavyAttack<2,
    // 11, 6> plays action 11 and starts wait 6. The lead-in needs no chance roll, only the absence
    // of a ceiling.
    a.cmd(kStartWait, Kind);
    a.unless(kCeiling);
    leadIn(a, Phase);
    a.end().act(1, Action);
    afterPause(a, Phase, 2);
}
template <u32 Phase>
void climb0(Asm& a) {
    // The climb point is copied to the unit ahead of the action. Afterwards the route is set by
    // hand to point 0, since the climb leaves the boss away from where the route had it.
    a.cmd(kStartWait, 8)
        .cmd(kClimb, 0)
        .actForce(1, Phase == 4 ? 16 : 13)
        .cmd(kRootTarget, 0)
        .cmd(kAddPass, 1);
}
template <u32 Phase>
void climb1(Asm& a) {
    // This climb counts 3 passes instead of 1 and ends with a forced turn, the near step that
    // cornerStep uses when travelling clockwise.
    a.cmd(kStartWait, 8).cmd(kClimb, 1);
    if (Phase == 4)
        a.actForce(1, 17);
    else
        a.act(1, 14);
    a.cmd(kRootTarget, 0).cmd(kAddPass, 3).actForce(2, 7);
}
template <u32 Phase>
void climb2(Asm& a) {
    // This climb ends the clockwise run: the direction is reversed, the route goes on from point 1
    // and the pass count starts again at 0.
    a.cmd(kStartWait, 8).cmd(kClimb, 2);
    if (Phase == 4)
        a.actForce(1, 18);
    else
        a.act(1, 15);
    a.cmd(kSetClockwise, 0).cmd(kRootTarget, 1).cmd(kClearPass);
}
// The jump across to the route point on the far side (by the travel direction and the check area), with the
// jump's waiting time started.
void jumpAcross(Asm& a) {
    // Each jump skips the next route point. Travelling clockwise at check 0 the boss would go from
    // point 0 to 3 and then 2, so the target becomes 2; the other way it would go from 3 to 0 and
    // then 1, so it becomes 1. The target is set before the action starts.
    a.when(kClockwise).when(kInCheck, 0).cmd(kRootTarget, 2).otherwise().cmd(kRootTarget, 0).end().act(1, 27);
    a.otherwise()
        .when(kInCheck, 0)
        .cmd(kRootTarget, 1)
        .otherwise()
        .cmd(kRootTarget, 3)
        .end()
        .act(1, 28)
        .end();
    a.cmd(kStartWait, 10);
}
// The ray attack: it fires until it hits the stage, or until the target has been out of the long band for
// more than 32 frames while the boss stands at a route point.
template <u32 Phase>
void ray(Asm& a) {
    a.cmd(kStartWait, 11).act(1, Phase == 4 ? 26 : 25);
    // Variable 5 counts the passes with the target outside the band. It is cleared only here, so
    // separate spells add up: 20 passes out, a return, then 13 more make 33 and pass the limit of
    // 32.
    a.w({P::OpSetFree, 5, 0});
    a.w({P::OpWhile, P::CondAlways, 0});
    // Contact with a wall is tested first and ends the attack at once. Phase 4 then holds an
    // action for 50, the other phase plays its own and stands for 120.
    a.when(kScrHit).act(2, 21);
    if (Phase == 4)
        holdFor(a, 2, 19, 50);
    else {
        a.act(2, 22);
        pauseFor(a, 120);
    }
    a.leave().end();
    a.unless(kLongBand).w({P::OpAddFreeTime, 5, 1}).end();
    // Even past the limit the ray goes on until the boss is inside some route point's radius.
    a.when(kInSomeRoot).freeIs(P::CondGreater, 5, 32).act(2, 23).leave().end().end();
    a.wait(1).endWhile();
}

template <u32 Phase>
void turnAround(Asm& a) {
    // Used when no route point qualifies. Clockwise travel takes the odd action and forces it; the
    // other direction requests the even one without force. Phase 4 uses the far pair, 8 and 9.
    if (Phase == 4)
        a.when(kClockwise).actForce(2, 9).otherwise().act(2, 8).end();
    else
        a.when(kClockwise).actForce(2, 7).otherwise().act(2, 6).end();
}

template <u32 Phase>
void cornerTurnBody(Asm& a) {
    // The turn happens only at the ends of the route: clockwise at point 3 it reverses and heads
    // for 0, the other way at point 0 it reverses and heads for 3. In both cases the new target is
    // what stepRoot would give in the new direction on a route of four points. Wait 9 holds off
    // the next turn in the phases that test it.
    a.when(kClockwise).when(kStandsInRoot, 3).cmd(kSetClockwise, 0).cmd(kRootTarget, 0).cmd(kClearPass);
    a.actForce(2, 12).cmd(kStartWait, 9).end();
    a.otherwise().when(kStandsInRoot, 0).cmd(kSetClockwise, 1).cmd(kRootTarget, 3).cmd(kClearPass);
    a.actForce(2, 13).cmd(kStartWait, 9).end().end();
}

// The corner turn's gate: in phase 4 the target must be in an area that fits the travel direction; in the
// other phases the weaker side must lie the way it travels, or the nearest free point ahead, and no wait 9
// may run. Never in phase 1.
template <u32 Phase>
void cornerTurn(Asm& a) {
    if (Phase == 1)
        return;
    if (Phase == 4) {
        // A turn goes through when the present direction has no climb to the target's area:
        // clockwise with the target in area 0, or the other way with it in area 1 or 2. The other
        // pairings return early, as climbs() can serve them without turning.
        a.unless(kInSomeArea).ret().end();
        a.when(kInArea, 0).unless(kClockwise).ret().end().end();
        a.when(kClockwise).when(kInArea, 1).ret().end().when(kInArea, 2).ret().end().end();
    } else {
        // With 4 parts intact in the first group and 2 in the second, the second is weaker and
        // only clockwise travel may turn. With the first group weaker, only the other direction
        // may. Equal groups leave the choice to isNearestFreeRootAhead.
        a.when(kIntactDiffer);
        a.when(kRearWeaker).unless(kClockwise).ret().end().otherwise().when(kClockwise).ret().end().end();
        a.otherwise().unless(kNearestFreeAhead).ret().end().end();
        a.when(kWaiting, 9).ret().end();
    }
    cornerTurnBody<Phase>(a);
}

// A corner step: travelling clockwise with the route to the left, or the other way with it to the right, the
// boss steps round (the far step when the line is blocked, always in phase 4) and counts a pass; else it
// stands.
template <u32 Phase>
void cornerStep(Asm& a) {
    // The direction is read again here, so after a corner turn the step already follows the
    // reversed travel. A pass is counted only together with a step, not when the boss stands.
    a.when(kClockwise);
    a.when(kRootLeft);
    if (Phase == 4)
        a.actForce(2, 9);
    else
        a.when(kLineFree).actForce(2, 7).otherwise().actForce(2, 9).end();
    a.cmd(kAddPass, 1).otherwise().act(0, 0).end();
    a.otherwise().when(kRootRight);
    if (Phase == 4)
        a.actForce(2, 8);
    else
        a.when(kLineFree).actForce(2, 6).otherwise().actForce(2, 8).end();
    a.cmd(kAddPass, 1).otherwise().act(0, 0).end().end();
}

template <u32 Phase>
void routeCorner(Asm& a) {
    // A ret() in the turn leaves just that call. The step runs in either case, and it must come
    // second to see the direction the turn has chosen.
    a.call(cornerTurn<Phase>).call(cornerStep<Phase>);
}

template <u32 Phase>
void commonHead(Asm& a) {
    a.unless(CondTargetAlive).cmd(kSelectTarget, 0).end();
    // kNextRoot raises the flags that the next two tests read and clear, so it has to come first.
    // Waits drop by 1 for each run through this head, which makes them counts of script passes and
    // not of frames spent in attacks.
    a.cmd(kNextRoot).cmd(kCountWait, 1);
    a.when(kRootNotFound).call(turnAround<Phase>).startOver().end();
    a.when(kNewRoot).call(routeCorner<Phase>).startOver().end();
}

void walk(Asm& a) {
    // The first walk action needs a clear line and the target within 1280 of the forward axis as
    // measured from joint 8. Otherwise the second is used.
    a.when(kLineFree).when(kAngleJoint8, 1280).act(2, 0).otherwise().act(2, 1).end();
    a.otherwise().act(2, 1).end();
}

template <u32 Phase>
void climbs(Asm& a) {
    // Clockwise travel can climb to areas 1 and 2, the other direction to area 0. Both the
    // target's area and the boss's own place and facing at the climb point must fit. On a stage
    // without climb points kClimbFacing is false, so nothing happens.
    a.when(kClockwise);
    a.when(kInArea, 1).when(kClimbFacing, 1).call(climb1<Phase>).startOver().end().end();
    a.when(kInArea, 2).when(kClimbFacing, 2).call(climb2<Phase>).startOver().end().end();
    a.otherwise().when(kInArea, 0).when(kClimbFacing, 0).call(climb0<Phase>).startOver().end().end().end();
}

/// `routine` when condition `code` holds with `argument` and attack kind `kind` waits no more.
void attackIf(Asm& a, u32 code, s32 argument, s32 kind, cThinkAsm::Routine routine) {
    // startOver after the routine means the first attack that fits ends the pass. The order of the
    // attackIf calls in a phase is therefore their priority.
    a.when(code, argument).unless(kWaiting, kind).call(routine).startOver().end().end();
}

void phase0(Asm& a) {
    // Variable 2 is the step of this phase: 0 sets system bit 23, 1 clears it, 2 waits for a clear
    // line to the target and 3 pauses 10 before phase 1. Each run handles one step, and the phase
    // command resets the variable for the phases that follow.
    a.freeIs(P::CondEqual, 2, 0).cmd(kSetSystemBit, 23).act(0, 0).w({P::OpSetFree, 2, 1});
    a.otherwise().freeIs(P::CondEqual, 2, 1).cmd(kClearSystemBit, 23).w({P::OpSetFree, 2, 2}).wait(1);
    a.otherwise().freeIs(P::CondEqual, 2, 2).whileNot(kLineFree).wait(1).endWhile().w({P::OpSetFree, 2, 3});
    a.otherwise();
    pauseFor(a, 10);
    a.cmd(kPhase, 1).wait(1).end().end().end();
}

// The first phase until its pass count exceeds 3: side swipes when the target is near and no wait runs, else
// a walk.
void phase1(Asm& a) {
    // kPassBelow holds when its argument is below the count, so with 3 this fires once the count
    // is 4. Only corner steps add passes in this phase, one at a time.
    a.when(kPassBelow, 3).cmd(kPhase, 2).wait(1).end();
    a.call(commonHead<1>);
    a.when(kLineFree)
        .when(kNearBody, 3500)
        .unless(kWaiting, 4)
        .call(sideSwipe<1>)
        .startOver()
        .end()
        .end()
        .end();
    a.act(2, 0);
}

// The second phase until four parts are broken: a heavy attack once with the line clear, then attacks by
// where the target stands, else a walk on.
void phase2(Asm& a) {
    a.when(kPartsBroken, 4).cmd(kPhase, 3).wait(1).end();
    a.call(commonHead<2>);
    a.when(kLineFree);
    // The flag is set before the attack is tested, so this first-choice try is used up by the
    // first pass with a clear line even if the target is not ahead. Later the same attack is tried
    // at its normal place, after the front and rear attacks.
    a.freeIs(P::CondEqual, 2, 0).w({P::OpSetFree, 2, 1});
    attackIf(a, kTargetAhead, 341, 6, heavyAttack<2, 11, 6>);
    a.end();
    attackIf(a, kFrontZone, 0, 1, attack1<2>);
    attackIf(a, kRearZone, 0, 2, attack2<2>);
    attackIf(a, kTargetAhead, 341, 6, heavyAttack<2, 11, 6>);
    attackIf(a, kMidFront, 0, 4, thrust<2, 4, 5>);
    attackIf(a, kNearBody, 3500, 4, sideSwipe<2>);
    a.end();
    a.call(walk);
}

// The third phase until the core reaches 2 (then anger and phase 4): with a clear line the boss attacks by
// where the target stands, climbs unless waiting, at times jumps across, else walks on.
void phase3(Asm& a) {
    // The anger flag is set while still in this phase, before the phase command restarts the
    // script.
    a.when(kCoreIs, 2).cmd(kAnger, 1).cmd(kPhase, 4).wait(1).end();
    a.call(commonHead<3>);
    a.when(kLineFree);
    attackIf(a, kTargetAhead, 341, 7, heavyAttack<3, 12, 7>);
    attackIf(a, kMidFront, 0, 4, thrust<3, 4, 5>);
    attackIf(a, kNearBody, 3500, 4, sideSwipe<3>);
    attackIf(a, kFarRear, 0, 5, thrust<3, 5, 6>);
    attackIf(a, kRayClear, 0, 11, ray<3>);
    attackIf(a, kFrontZone, 0, 1, attack1<3>);
    attackIf(a, kRearZone, 0, 2, attack2<3>);
    a.end();
    // Climbs are tried outside the clear-line block, so a target behind a wall in one of the areas
    // can still be reached. Phase 4 puts the same call inside that block and does not test wait 8.
    a.unless(kWaiting, 8).call(climbs<3>).end();
    // The jump is the last choice before walking: the boss must be at a check point, the target
    // ahead and outside every area, and then 35 passes in 100 take it.
    a.when(kInSomeCheck).unless(kWaiting, 10).when(CondTargetAngle, 1024).unless(kInSomeArea).chance(35, 100);
    a.call(jumpAcross).startOver().end().end().end().end().end();
    a.call(walk);
}

void phase4(Asm& a) {
    a.call(commonHead<4>);
    a.when(kLineFree);
    // No wait is tested here, so unlike in phase 3 the ray can follow directly on another one.
    // This program has no phase command and repeats for the rest of the battle.
    a.when(kRayClear).call(ray<4>).startOver().end();
    attackIf(a, kFrontZone, 0, 1, attack1<4>);
    a.call(climbs<4>);
    a.end();
    a.act(2, 1);
}

void phase5(Asm& a) {
    // The kind picks the entry point: 1 goes to phase 6, 2 to phase 7, and any other plays the
    // entrance below and then joins phase 8.
    a.when(kKindIs, 1).cmd(kPhase, 6).wait(1).end();
    a.when(kKindIs, 2).cmd(kPhase, 7).wait(1).end();
    a.cmd(kPlace0).act(1, 24);
    pauseFor(a, 60);
    // Two different bits of the same mission word are involved: 0x40000 is set here, and the loop
    // stands until 0x200000 appears, which no command in this script sets.
    a.cmd(kMissionFlag).whileNot(kMission5).act(0, 0).endWhile();
    a.cmd(kMusic).cmd(kPhase, 8).wait(1);
}

// Joins the same phase 8 as the full entrance, without the action, the pause or the wait for a
// mission flag.
void phase6(Asm& a) { a.cmd(kPlace1).cmd(kMusic).cmd(kPhase, 8).wait(1); }
// Skips the scripted runs and goes straight to the last one.
void phase7(Asm& a) { a.cmd(kPlace2).cmd(kMusic).cmd(kPhase, 12).wait(1); }

/// (mode, action) once, then a frame's wait while `code` (with `argument`) holds (or does not, `until`).
void actWhile(Asm& a, u8 mode, u8 action, bool force, u32 code, s32 argument, bool until) {
    // The action is started once and then left to run. With `until` false it lasts while the
    // condition holds: kZAbove with -53633 ends the leg when z has fallen to -53633 or less. With
    // `until` true it ends when the condition becomes true.
    if (force)
        a.actForce(mode, action);
    else
        a.act(mode, action);
    if (until)
        a.whileNot(code, argument).wait(1).endWhile();
    else
        a.w({P::OpWhile, code, u32(argument)}).wait(1).endWhile();
}

// A scripted run: actions held until the boss stands on the route or crosses fixed lines of its stage, with
// pauses between, then phase 9.
void phase8(Asm& a) {
    a.actForce(1, 4);
    pauseFor(a, 150);
    // This leg ends on a route point's radius instead of a line, so moving point 0 in kRoot223
    // changes the scene as well as the route.
    actWhile(a, 2, 14, false, kStandsInRoot, 0, true);
    a.act(1, 1);
    pauseFor(a, 30);
    actWhile(a, 2, 16, false, kZAbove, -53633, false);
    pauseFor(a, 30);
    a.actForce(2, 11);
    pauseFor(a, 120);
    holdFor(a, 2, 16, 60);
    a.act(1, 1);
    pauseFor(a, 150);
    // The direction of the test changes here: the leg ends once x has risen above 10056, while the
    // z legs around it end on falling values.
    actWhile(a, 2, 16, false, kXAbove, 10056, true);
    a.actForce(2, 5);
    actWhile(a, 2, 14, false, kZAbove, -57474, false);
    pauseFor(a, 120);
    a.cmd(kPhase, 9).wait(1);
}

void phase9(Asm& a) {
    a.cmd(kSelectTarget, 0).actForce(1, 19);
    // Action 20 is requested again on each pass until the mission condition holds, so the scene's
    // length is set from outside the script.
    a.whileNot(kMission3, 2).actForce(1, 20).endWhile();
    pauseFor(a, 72);
    a.cmd(kPhase, 10).wait(1);
}

// A scripted run past fixed lines of the stage with pauses, then phase 11.
void phase10(Asm& a) {
    actWhile(a, 2, 15, false, kZAbove, -58000, false);
    a.actForce(2, 10);
    pauseFor(a, 120);
    // The leg ends when x is above 6187. Phase 11 then starts with a leg that needs x to fall to
    // 3587, so the run in between relies on the turn made by the closing action and the next
    // phase.
    actWhile(a, 2, 16, false, kXAbove, 6187, true);
    pauseFor(a, 30);
    a.actForce(1, 21);
    pauseFor(a, 110);
    a.cmd(kPhase, 11).wait(1);
}

void phase11(Asm& a) {
    actWhile(a, 2, 14, false, kXAbove, 3587, false);
    a.actForce(2, 4);
    pauseFor(a, 90);
    actWhile(a, 2, 16, false, kZAbove, -55118, false);
    pauseFor(a, 30);
    // This is the ordinary way into phase 12; a boss of kind 2 comes there directly from phase 7.
    a.actForce(1, 22).act(0, 0).cmd(kPhase, 12).wait(1);
}

// The boss's last run: it waits for flag 5 of mission event word 3, sets flag 26 of word 5, runs its escape
// legs and counts as defeated.
void phase12(Asm& a) {
    a.whileNot(kMission3, 5).act(0, 0).endWhile();
    a.cmd(kSetMission5, 26).act(1, 24);
    actWhile(a, 2, 16, true, kZAbove, -53121, false);
    a.actForce(1, 23).actForce(1, 1);
    actWhile(a, 2, 16, true, kZAbove, -53121, false);
    a.actForce(1, 23);
    actWhile(a, 2, 14, false, kZAbove, -50810, true);
    // hold() keeps the script at its end. Without it the program would begin again and the defeat
    // would be counted more than once.
    a.actForce(2, 24).cmd(kBossCount).hold();
}

HV_GH_PROGRAM(phase0Program, phase0)
HV_GH_PROGRAM(phase1Program, phase1)
HV_GH_PROGRAM(phase2Program, phase2)
HV_GH_PROGRAM(phase3Program, phase3)
HV_GH_PROGRAM(phase4Program, phase4)
HV_GH_PROGRAM(phase5Program, phase5)
HV_GH_PROGRAM(phase6Program, phase6)
HV_GH_PROGRAM(phase7Program, phase7)
HV_GH_PROGRAM(phase8Program, phase8)
HV_GH_PROGRAM(phase9Program, phase9)
HV_GH_PROGRAM(phase10Program, phase10)
HV_GH_PROGRAM(phase11Program, phase11)
HV_GH_PROGRAM(phase12Program, phase12)

/// The program of phase `n`; none past the phases.
const cThinkProgram* phaseProgram(s32 n) {
    // The index is the phase number, so the order here must follow the numbers given to kPhase. A
    // negative number or one from 13 up gives null, and actBattle then falls back to standing.
    static constexpr ProgramGetter kPhases[] = {phase0Program, phase1Program, phase2Program,  phase3Program,
                                                phase4Program, phase5Program, phase6Program,  phase7Program,
                                                phase8Program, phase9Program, phase10Program, phase11Program,
                                                phase12Program};
    return n >= 0 && n < s32(std::size(kPhases)) ? &kPhases[n]() : nullptr;
}

}  // namespace thinkGh10
}  // namespace

cThinkEmGh10::cThinkEmGh10() {
    using namespace thinkGh10;
    // The tables are constants with static lifetime, so the think keeps plain pointers and frees
    // nothing. The counts are written by hand and must match the tables.
    const u32 stage = cMissionStage::getStageNo();
    if (stage == 0x223) {
        mpRootTbl = kRoot223;
        mRootNum = 7;
        mpWallTbl = kWall223.mTriangles;
        mWallNum = 8;
        mpAreaTbl = kArea223;
        mAreaNum = 3;
        // This stage begins with the scripted entrance of phase 5, the other one with the fight at
        // phase 0.
        mThinkScript.setFree(0, 5);
    } else if (stage == 0x224) {
        mpRootTbl = kRoot224;
        mRootNum = 4;
        mpWallTbl = kWall224.mTriangles;
        mWallNum = 4;
        mpAreaTbl = kArea224;
        mAreaNum = 3;
        mpClimbTbl = kClimb224;
        mClimbNum = 3;
        mpCheckTbl = kCheck224;
        mCheckNum = 2;
        mThinkScript.setFree(0, 0);
    } else {
        // On any other stage no table is set, which is the state that selectNextRoot,
        // isLineBlocked and actBattle test for.
        return;
    }
    for (u32 i = 1; i <= 3; ++i)
        mThinkScript.setFree(i, 0);
}

void cThinkEmGh10::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    cThinkEnemy::registerProperties(list);
    list.addPage(this, "ThinkEmGh10");
    list.addPage(this, "ThinkEmGh10 Base");
    list.add(P("mRootTarget", P::TypeS32, 0, this, &mRootTarget));
    list.add(P("mRootTargetOld", P::TypeS32, 0, this, &mRootTargetOld));
    list.add(P("mRootClockwise", P::TypeBool, 0, this, &mRootClockwise));
    list.add(P("mScrCheckNormal", P::TypeBool, 0, this, &mScrCheckNormal));
    list.add(P("mPassCount", P::TypeS32, 0, this, &mPassCount));
    list.add(P("mNewRoot", P::TypeBool, 0, this, &mNewRoot));
    list.add(P("mRootNotFound", P::TypeBool, 0, this, &mRootNotFound));
    list.add(P("mAtckWaitTime", P::TypeS32, P::FlagArray, this, &mAtckWaitTime[0], kAttackKindNum));
    list.addPageEnd(this);
    list.addPageEnd(this);
}

void cThinkEmGh10::resetTargetSelect() {
    mTargetBit = TargetBitPl;
    mTargetPrio = 0;
}

u16 cThinkEmGh10::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)record;
    // Only a hit that has just broken a part can cause a reaction.
    if (!cThinkEmGhCommon::partBrokeNow(character))
        return kNoAction;
    const s32 part = character->mPartsBreakNo;
    if (part < 0 || part > 11)
        return kNoAction;
    // Parts 0 to 11 form three groups of four. If part 6 breaks, the group is 1 and parts 4 to 7
    // are counted: the reaction is 129 when none is left, and none while one still holds.
    const u32 group = u32(part) / 4;
    return thinkGh10::intact(character, group * 4) == 0 ? u16(128 + group) : kNoAction;
}

u16 cThinkEmGh10::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    // The frozen result takes priority. Otherwise the base decides only whether there is a down at
    // all, and whatever action it picks is replaced by 0.
    if (cThinkEmGhCommon::isFrozen(character))
        return 15;
    return cThinkEnemy::selectDownAction(character, record) == kNoAction ? kNoAction : 0;
}

// The stage's wall triangles stand in for the collision unless `mScrCheckNormal` is set.
bool cThinkEmGh10::isLineBlocked(const ZeVector3& a, const ZeVector3& b) const {
    if (mScrCheckNormal) {
        const sCollision* collision = sCollision::spInstance;
        // Both ends are raised by 100 so that a line between two points at floor height does not
        // run along the floor itself.
        const ZeVector3 up(0.0f, 100.0f, 0.0f);
        return collision &&
               collision->isSegmentHit(ZeLineSegment(a + up, b + up), nullptr, 0, thinkGh10::kStaticMask);
    }
    // With no table the loop does not run and the line counts as clear. On stage 0x223 a line from
    // (6000, 0, -50000) to (8000, 0, -50000) crosses the wall at x 6967.2 within its length and
    // height and is blocked.
    for (s32 i = 0; mpWallTbl && i < mWallNum; ++i) {
        const WallTriangle& t = mpWallTbl[i];
        const ZeVector3 v0(t.v[0][0], t.v[0][1], t.v[0][2]);
        const ZeVector3 v1(t.v[1][0], t.v[1][1], t.v[1][2]);
        const ZeVector3 v2(t.v[2][0], t.v[2][1], t.v[2][2]);
        ZePlane plane;
        planeFromNormalPoint(plane, cross(v1 - v0, v2 - v0), v0);
        ZeVector3 hit;
        if (!intersectSegmentPlane(hit, plane, a, b))
            continue;
        const f32 param = getSegmentParam(hit, a, b);
        if (param < 0.0f || param > 1.0f)
            continue;
        // The hit lies in the triangle when it is on the inner side of all three edges. The normal
        // comes from the same vertex order as the edges, so the signs agree whichever way the wall
        // faces. Zero counts as inside, which leaves no gap along the diagonal of a rectangle.
        const ZeVector3 n = plane.normal();
        if (dot(cross(v1 - v0, hit - v0), n) >= 0.0f && dot(cross(v2 - v1, hit - v1), n) >= 0.0f &&
            dot(cross(v0 - v2, hit - v2), n) >= 0.0f)
            return true;
    }
    return false;
}

s32 cThinkEmGh10::stepRoot(s32 index) const {
    if (mRootNum <= 0)
        return -1;
    // Clockwise travel goes down through the indices and wraps: with 4 points, 0 leads to 3. The
    // other direction goes up, and 3 leads to 0. An empty route gives -1.
    if (mRootClockwise)
        return index <= 0 ? mRootNum - 1 : index - 1;
    return index + 1 >= mRootNum ? 0 : index + 1;
}

void cThinkEmGh10::copyRootTarget(uCharacter* character, s32 index) const {
    auto* unit = zeCast<uGh10>(character);
    // The unit holds its own copy of the point, so each change of the index has to be followed by
    // this call. A bad index leaves the old copy in place.
    if (!unit || !mpRootTbl || index < 0 || index >= mRootNum)
        return;
    const RootPoint& p = mpRootTbl[index];
    unit->mRootTarget = {p.x, p.y, p.z, p.radius};
}

void cThinkEmGh10::selectNextRoot(uCharacter* character) {
    // Off the boss's stages there is no route: nothing changes.
    if (!character || !mpRootTbl)
        return;
    // This check also protects the table access below: with a valid target the route is not empty,
    // so stepRoot cannot return -1 for the neighbour.
    if (mRootTarget < 0 || mRootTarget >= mRootNum) {
        mRootNotFound = true;
        return;
    }
    // A point must be within 1536 of the boss's facing, in clear view and not yet reached. The
    // last test moves the route on: 500 away from a point of radius 860 the point no longer
    // qualifies, and its neighbour is tried.
    const auto qualifies = [&](s32 index) {
        const RootPoint& p = mpRootTbl[index];
        const ZeVector3 point(p.x, p.y, p.z);
        return character->getAngleTo(point) <= 1536 && !isLineBlocked(character->getPos(), point) &&
               length(point - character->getPos()) >= p.radius;
    };
    s32 found = qualifies(mRootTarget) ? mRootTarget : -1;
    // Only the neighbour in the travel direction is tried after `mRootTarget`.
    if (const s32 neighbour = stepRoot(mRootTarget); found < 0 && qualifies(neighbour))
        found = neighbour;
    // On failure the present target is kept, so the turn that follows in the script can bring the
    // same point back into view.
    if (found < 0) {
        mRootNotFound = true;
        return;
    }
    // mNewRoot is raised only on a change, and the script uses it to run a corner once per point.
    if (found != mRootTarget) {
        mRootTargetOld = mRootTarget;
        mNewRoot = true;
    }
    mRootTarget = found;
    copyRootTarget(character, found);
}

// The offset from the boss in its own frame (x to its side, z ahead) against the zone's ranges.
bool cThinkEmGh10::isInZone(const uCharacter* boss, Zone zone, const ZeVector3& position) {
    if (!boss || zone >= kZoneNum)
        return false;
    const ZeMatrix world = quatToMatrix(boss->getQuat());
    const ZeVector3 d = position - boss->getPos();
    const ZeVector3 side = transformVector(ZeVector3(1.0f, 0.0f, 0.0f), world);
    const ZeVector3 ahead = transformVector(ZeVector3(0.0f, 0.0f, 1.0f), world);
    // Only x and z enter the two projections, so height has no influence. With the boss at the
    // origin facing along z, a target at (1000, 900, 3000) gives x 1000 and z 3000, inside the
    // first row of kZones.
    const f32 x = d.x * side.x + d.z * side.z;
    const f32 z = d.x * ahead.x + d.z * ahead.z;
    const f32* r = thinkGh10::kZones[zone];
    return x >= r[0] && x <= r[1] && z >= r[2] && z <= r[3];
}

s32 cThinkEmGh10::findArea(const ZeVector3& p) const {
    // The first match wins where areas overlap. On stage 0x224 a target at x 11200, z -40000 and
    // height 100 lies in areas 1 and 2, and the result is 1. An area has a lowest height but no
    // upper limit.
    for (s32 i = 0; mpAreaTbl && i < mAreaNum; ++i) {
        const Area& a = mpAreaTbl[i];
        if (p.x >= a.xMin && p.x <= a.xMax && p.z >= a.zMin && p.z <= a.zMax && p.y >= a.yMin)
            return i;
    }
    return -1;
}

// Whether the route point nearest `target` with a clear line to it is one of the next two the boss will run
// to.
bool cThinkEmGh10::isNearestFreeRootAhead(const ZeVector3& target) const {
    s32 nearest = -1;
    f32 best = 0.0f;
    for (s32 i = 0; mpRootTbl && i < mRootNum; ++i) {
        const ZeVector3 p(mpRootTbl[i].x, mpRootTbl[i].y, mpRootTbl[i].z);
        if (isLineBlocked(target, p))
            continue;
        const f32 d = length(p - target);
        // On equal distances the lower index stays.
        if (nearest < 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest < 0)
        return false;
    // The present target itself does not count as ahead. Going up through four points with target
    // 1, the points 2 and 3 give true, while 0 and 1 give false.
    const s32 first = stepRoot(mRootTarget);
    return first == nearest || stepRoot(first) == nearest;
}

namespace {
namespace thinkGh10 {

using Query = ThinkCondQuery<cThinkEmGh10, uGh10>;

bool targetInZone(const Query& q, T10::Zone zone) {
    return q.mTarget && T10::isInZone(q.mCharacter, zone, q.mTarget->getPos());
}
// Reads the target without a null test, so callers put it after targetInZone, which has already
// checked.
bool targetInNoArea(const Query& q) { return q.mThink.findArea(q.mTarget->getPos()) < 0; }
const T10::RootPoint* rootTarget(const Query& q) {
    const T10& t = q.mThink;
    return t.mpRootTbl && t.mRootTarget >= 0 && t.mRootTarget < t.mRootNum ? &t.mpRootTbl[t.mRootTarget]
                                                                           : nullptr;
}
/// The first of `num` points of `table` that `p` stands in, or -1.
s32 pointAt(const ZeVector3& p, const T10::RootPoint* table, s32 num) {
    // Where radii overlap the lowest index is returned.
    for (s32 i = 0; table && i < num; ++i) {
        if (inPoint(p, table[i]))
            return i;
    }
    return -1;
}
/// Reads and clears a one-shot flag.
u8 takeFlag(bool& flag) {
    // Reading uses the flag up, so a script may test such a condition once per raise; a second
    // test in the same pass is false.
    const bool was = flag;
    flag = false;
    return was;
}
u8 rootOnSide(const Query& q, bool right) {
    const T10::RootPoint* p = rootTarget(q);
    if (!p)
        return 0;
    const ZeVector3 point(p->x, p->y, p->z);
    const s32 side = q.mCharacter->getSignedAngleTo(point);
    // The sign of the angle gives the side, and the gap must also be from 640 to 1408. A point
    // almost straight ahead or far behind is therefore on neither side, and cornerStep stands.
    const u32 gap = getYawGap(q.mCharacter->getQuat(), q.mPos, point);
    return (right ? side >= 1 : side <= -1) && gap >= 640 && gap <= 1408;
}
// The factor is a full turn divided by 4096, so an argument of 1024 means 1.5708 radians, a
// quarter turn. The comparison is strict, and no target gives false.
u8 targetAngleFromJoint(const Query& q, u32 joint) {
    return q.mTarget && flatAngle(q.mCharacter, jointPos(q.mCharacter, joint), q.mTarget->getPos()) <
                            f32(q.mArgument) * 0.0015339808f;
}

u8 nearBody(const Query& q) {
    if (!q.mTarget)
        return 0;
    // The body is taken as the line from joint 0 to joint 8. A target beyond either end fails the
    // range test on t even when it is close; otherwise the distance to the nearest point of the
    // line is compared.
    const ZeVector3 a = jointPos(q.mCharacter, 0), b = jointPos(q.mCharacter, 8);
    const f32 t = getSegmentParam(q.mTarget->getPos(), a, b);
    return t >= 0.0f && t <= 1.0f && length(q.mTarget->getPos() - (a + (b - a) * t)) <= f32(q.mArgument);
}
// A target inside one of the areas is left out even when it is in the zone, which leaves it to the
// climbs.
u8 frontZone(const Query& q) { return targetInZone(q, T10::ZoneFront) && targetInNoArea(q); }
u8 rearZone(const Query& q) { return targetInZone(q, T10::ZoneRear) && targetInNoArea(q); }
// A missing target counts as not free, so the attack blocks of the phases are skipped.
u8 lineFree(const Query& q) { return q.mTarget && !q.mThink.isLineBlocked(q.mPos, q.mTarget->getPos()); }
u8 rootIs(const Query& q) { return q.mThink.mRootTarget == q.mArgument; }
u8 nearJoint3(const Query& q) {
    if (!q.mTarget)
        return 0;
    const ZeVector3 d = q.mTarget->getPos() - jointPos(q.mCharacter, 3);
    // Height is ignored, unlike in nearBody.
    return std::hypot(d.x, d.z) <= f32(q.mArgument);
}
u8 standsInRoot(const Query& q) {
    const s32 at = pointAt(q.mPos, q.mThink.mpRootTbl, q.mThink.mRootNum);
    // The test against 0 keeps an argument of -1 from matching the result for standing nowhere.
    return at >= 0 && at == q.mArgument;
}
u8 clockwise(const Query& q) { return q.mThink.mRootClockwise; }
u8 rootRight(const Query& q) { return rootOnSide(q, true); }
u8 rootLeft(const Query& q) { return rootOnSide(q, false); }
u8 never(const Query&) { return 0; }
// Whether the boss stands within 1000 of climb point `argument` and faces within 682 of the point's
// direction.
u8 climbFacing(const Query& q) {
    const T10& t = q.mThink;
    if (!t.mpClimbTbl || q.mArgument < 0 || q.mArgument >= t.mClimbNum)
        return 0;
    const T10::ClimbPoint& c = t.mpClimbTbl[q.mArgument];
    const ZeVector3 point(c.x, c.y, c.z);
    const f32 yaw = c.direction * kZeAngleStep;
    // The direction is tested by aiming at a point 1000 beyond the climb point, so the facing is
    // measured from the boss's actual position and not compared as a plain yaw.
    const ZeVector3 ahead = point + ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * 1000.0f;
    return length(point - q.mPos) <= 1000.0f && q.mCharacter->getAngleTo(ahead) <= 682;
}
// True when the count is above the argument: 3 with a count of 4 holds, 3 with a count of 3 does
// not.
u8 passBelow(const Query& q) { return q.mArgument < q.mThink.mPassCount; }
u8 newRoot(const Query& q) { return takeFlag(q.mThink.mNewRoot); }
u8 rootNotFound(const Query& q) { return takeFlag(q.mThink.mRootNotFound); }
u8 targetAhead(const Query& q) {
    // A ceiling over the boss makes this false whatever the angle, which keeps the heavy attacks
    // from being chosen there.
    return q.mTarget && !q.mThink.checkCondition(q.mCharacter, kCeiling, 0) &&
           s32(q.mCharacter->getAngleTo(q.mTarget->getPos())) <= q.mArgument;
}
u8 waiting(const Query& q) {
    // Any value other than 0 means the attack still waits. An index outside the table counts as
    // not waiting.
    return q.mArgument >= 0 && q.mArgument < s32(T10::kAttackKindNum) &&
           q.mThink.mAtckWaitTime[q.mArgument] != 0;
}
u8 coreIs(const Query& q) { return q.mUnit && s32(q.mUnit->mCoreStatus) == q.mArgument; }
u8 phaseIs(const Query& q) { return q.mThink.mThinkScript.getFree(0) == q.mArgument; }
u8 partsBroken(const Query& q) {
    // Once the core status has left 0, all 8 parts of the first two groups count as broken. Before
    // that they are counted: 3 and 1 intact make 4 broken, which meets the limit in phase 2.
    if (q.mUnit && q.mUnit->mCoreStatus != 0)
        return q.mArgument <= 8;
    return s32(8 - intact(q.mCharacter, 0) - intact(q.mCharacter, 4)) >= q.mArgument;
}
u8 inArea(const Query& q) {
    return q.mTarget && q.mArgument >= 0 && q.mThink.findArea(q.mTarget->getPos()) == q.mArgument;
}
u8 inSomeArea(const Query& q) { return q.mTarget && q.mThink.findArea(q.mTarget->getPos()) >= 0; }
u8 targetLow(const Query& q) { return q.mTarget && q.mTarget->getPos().y < 1500.0f; }
u8 global3(const Query& q) {
    const sVelderMain* main = sVelderMain::getInstance();
    // Flags are numbered from the top bit, so argument 3 tests 0x10000000. The mask keeps the
    // shift within the word.
    return main && (main->mGlobalEventFlag[3] & (0x80000000u >> (u32(q.mArgument) & 31)));
}
u8 inSomeRoot(const Query& q) { return pointAt(q.mPos, q.mThink.mpRootTbl, q.mThink.mRootNum) >= 0; }
// The ray may fire when the target stands in the long band outside every area, has 7000 clear ahead, and the
// boss is bound for a route point of its travel direction's side.
u8 rayClear(const Query& q) {
    const T10& t = q.mThink;
    if (!q.mTarget || t.findArea(q.mTarget->getPos()) >= 0 || !targetInZone(q, T10::ZoneLongBand))
        return 0;
    // The clear stretch is measured from the target's joint 0 along the target's own facing, not
    // along the boss's.
    const ZeVector3 from = jointPos(q.mTarget, 0);
    if (isStaticHit(from, from + jointForward(q.mTarget, 0) * 7000.0f))
        return 0;
    return t.mRootClockwise ? t.mRootTarget == 0 || t.mRootTarget == 2
                            : t.mRootTarget == 1 || t.mRootTarget == 3;
}
u8 longBand(const Query& q) { return targetInZone(q, T10::ZoneLongBand); }
u8 scrHit(const Query& q) { return (q.mCharacter->mScrAdj.mHitFlag & cScrAdj::HitWall) != 0; }
u8 mission5(const Query&) {
    const sVelderMain* main = sVelderMain::getInstance();
    return main && (main->mMissionEventFlag[5] & 0x200000);
}
u8 zAbove(const Query& q) { return q.mPos.z > f32(q.mArgument); }
u8 xAbove(const Query& q) { return q.mPos.x > f32(q.mArgument); }
u8 midFront(const Query& q) { return targetInZone(q, T10::ZoneMidFront); }
u8 farRear(const Query& q) { return targetInZone(q, T10::ZoneFarRear); }
u8 nearestFreeAhead(const Query& q) {
    return q.mTarget && q.mThink.isNearestFreeRootAhead(q.mTarget->getPos());
}
u8 inSomeCheck(const Query& q) { return pointAt(q.mPos, q.mThink.mpCheckTbl, q.mThink.mCheckNum) >= 0; }
u8 inCheck(const Query& q) {
    const T10& t = q.mThink;
    // Unlike kInSomeCheck this tests one named point, and an index outside the table is false.
    return t.mpCheckTbl && q.mArgument >= 0 && q.mArgument < t.mCheckNum &&
           inPoint(q.mPos, t.mpCheckTbl[q.mArgument]);
}
u8 intactDiffer(const Query& q) { return intact(q.mCharacter, 0) != intact(q.mCharacter, 4); }
// The second group of four is compared with the first; the third group plays no part in the corner
// turn.
u8 rearWeaker(const Query& q) { return intact(q.mCharacter, 4) < intact(q.mCharacter, 0); }
u8 ceiling(const Query& q) {
    // The ray goes 3000 straight up from three joints, and one hit is enough. Without joints all
    // three start from the unit's position.
    for (u32 joint : {3u, 8u, 50u}) {
        const ZeVector3 from = jointPos(q.mCharacter, joint);
        if (isStaticHit(from, from + ZeVector3(0.0f, 3000.0f, 0.0f)))
            return 1;
    }
    return 0;
}
u8 angleJoint8(const Query& q) { return targetAngleFromJoint(q, 8); }
u8 angleJoint3(const Query& q) { return targetAngleFromJoint(q, 3); }
u8 kindIs(const Query& q) { return q.mCharacter->mKind == u8(q.mArgument); }

// kInArea and kInArea2 share one test, so a change to inArea affects both codes.
constexpr ThinkCondRow<Query> kConds[] = {
    {kNearBody, nearBody},
    {kFrontZone, frontZone},
    {kRearZone, rearZone},
    {kLineFree, lineFree},
    {kRootIs, rootIs},
    {kNearJoint3, nearJoint3},
    {kStandsInRoot, standsInRoot},
    {kClockwise, clockwise},
    {kRootRight, rootRight},
    {kRootLeft, rootLeft},
    {kNever, never},
    {kClimbFacing, climbFacing},
    {kPassBelow, passBelow},
    {kNewRoot, newRoot},
    {kRootNotFound, rootNotFound},
    {kTargetAhead, targetAhead},
    {kWaiting, waiting},
    {kCoreIs, coreIs},
    {kPhaseIs, phaseIs},
    {kPartsBroken, partsBroken},
    {kInArea, inArea},
    {kInSomeArea, inSomeArea},
    {kTargetLow, targetLow},
    {kInArea2, inArea},
    {kGlobal3, global3},
    {kInSomeRoot, inSomeRoot},
    {kRayClear, rayClear},
    {kLongBand, longBand},
    {kScrHit, scrHit},
    {kMission5, mission5},
    {kZAbove, zAbove},
    {kXAbove, xAbove},
    {kMidFront, midFront},
    {kFarRear, farRear},
    {kNearestFreeAhead, nearestFreeAhead},
    {kInSomeCheck, inSomeCheck},
    {kInCheck, inCheck},
    {kIntactDiffer, intactDiffer},
    {kRearWeaker, rearWeaker},
    {kCeiling, ceiling},
    {kAngleJoint8, angleJoint8},
    {kAngleJoint3, angleJoint3},
    {kKindIs, kindIs},
};
static_assert(isInCodeOrder(kConds), "a condition's row sits at its code");

}  // namespace thinkGh10
}  // namespace

u8 cThinkEmGh10::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh10;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    // An unknown code or a missing character gives false, so an `unless` on it goes ahead.
    if (!character || code >= std::size(kConds))
        return 0;
    // The cast may give null, so tests that read mUnit check it first. The position is taken once
    // and shared through the query.
    const Query query{*this, character, zeCast<uGh10>(character), mpTarget, character->getPos(), argument};
    return kConds[code].mTest(query);
}

// The boss's script commands, none of which makes the script wait: the phase (which restarts the script on
// its phase's program), the route, the climb point, pass counts, attack waiting times, the fixed places of
// its scripted entries, and the stage's flag, music and boss count.
u8 cThinkEmGh10::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh10;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh10>(character);
    // Height is kept, z is kept when no value is given, and the rotation is reset so that the boss
    // faces along positive z.
    const auto place = [&](f32 x, const f32* z) {
        if (!character)
            return;
        ZeVector3 p = character->getPos();
        p.x = x;
        if (z)
            p.z = *z;
        character->setPos(p);
        character->setQuat(ZeQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    };
    switch (code) {
    // The phase lives in free word 0; the other three start over with it.
    case kPhase:
        mThinkScript.setFree(0, argument);
        for (u32 i = 1; i <= 3; ++i)
            mThinkScript.setFree(i, 0);
        // The restart drops the position in the old program, which would mean nothing in the new
        // one that actBattle picks from variable 0.
        mThinkScript.restart();
        break;
    case kNextRoot:
        selectNextRoot(character);
        break;
    case kScrAdj:
        if (unit)
            unit->mScrAdjActive = argument != 0;
        break;
    case kClimb:
        // A stage without climb points leaves the unit's old climb data as it was.
        if (unit && mpClimbTbl && argument >= 0 && argument < mClimbNum) {
            const ClimbPoint& c = mpClimbTbl[argument];
            unit->mClimbWallPos = ZeVector3(c.x, c.y, c.z);
            unit->mClimbWallDir = s32(c.direction);
        }
        break;
    case kSetClockwise:
        mRootClockwise = argument != 0;
        break;
    case kRootTarget:
        if (mpRootTbl && argument >= 0 && argument < mRootNum) {
            // Setting the target by hand does not raise mNewRoot, so the script does not run a
            // corner for it.
            mRootTargetOld = mRootTarget;
            mRootTarget = argument;
            copyRootTarget(character, argument);
        }
        break;
    case kClearPass:
        mPassCount = 0;
        break;
    case kAddPass:
        mPassCount += argument;
        break;
    case kStartWait:
        if (argument >= 0 && argument < s32(kAttackKindNum))
            mAtckWaitTime[argument] = kAttackWait[argument];
        break;
    case kCountWait:
        // A finished wait stays at 0. The scripts subtract 1 at a time, so a running wait reaches
        // 0 exactly, as the test in `waiting` needs.
        for (s32& wait : mAtckWaitTime) {
            if (wait != 0)
                wait -= argument;
        }
        break;
    case kPlace0:
        place(14446.0f, nullptr);
        break;
    case kPlace1: {
        const f32 z = -57639.5f;
        place(14446.0f, &z);
        break;
    }
    case kPlace2: {
        const f32 z = -55131.465f;
        place(3060.1262f, &z);
        break;
    }
    case kMissionFlag:
        if (sVelderMain* main = sVelderMain::getInstance())
            main->setMissionEventFlag(0x40000, 5);
        break;
    case kMusic:
        if (sVelderSound* sound = sVelderSound::spInstance) {
            // The track starts only if it could be prepared, but the volume is set in both cases.
            if (sound->prepareBgm(-1, 7))
                sound->startBgm(-1, nullptr);
            sound->setBgmVolume(-1, 127, 0, 0);
        }
        break;
    case kBossCount:
        if (sInfoManager* info = sInfoManager::spInstance)
            info->addBossDefeat();
        break;
    case kAnger:
        if (unit)
            unit->mIsAngerIcicle = argument != 0;
        break;
    default:
        break;
    }
    return 0;
}

// In the trial battle the boss keeps switching to the best target while it sees one.
void cThinkEmGh10::modeBattle(uCharacter* character) {
    uCharacter* target = mpTarget;
    if (isValidTarget(target)) {
        // The sight test is left out on some frames, by unique id; in between, the last result in
        // mIsLostSight still counts.
        if (!skipThisFrame(5, mUniqueID, 5))
            mIsLostSight = !character->canSee(target, false, false);
        if (!mIsLostSight) {
            mLostTimer = 0;
            if (cGameAreas::isTrialBattle()) {
                if (uCharacter* best = selectBestTarget()) {
                    mpTarget = best;
                    copyTargetInfo(character);
                }
            }
            return;
        }
        // Losing sight does not drop the target at once: the boss returns with it kept until the
        // count exceeds the character's limit. A single frame in sight sets the count back to 0.
        mLostTimer = s16(mLostTimer + 1);
        if (mLostTimer <= character->getLostTimeLimit())
            return;
    }
    // Reached with an invalid target or after the limit. The character's target, its position and
    // its direction are cleared together so that no part of the old target is left behind.
    mLostTimer = 0;
    character->mpTarget = nullptr;
    character->mTargetPos = ZeVector3();
    character->setTargetDir(ZeVector3());
}

void cThinkEmGh10::actStandby(uCharacter* character) { requestAct(character, 0, 0); }
void cThinkEmGh10::actSearch(uCharacter* character) { runMain(character, thinkGh10::standProgram()); }
void cThinkEmGh10::actBattle(uCharacter* character) {
    // The phase is read on each call, so a change made by the script's phase command takes effect
    // on the next one. Without a route table the boss only stands.
    const cThinkProgram* program = mpRootTbl ? thinkGh10::phaseProgram(mThinkScript.getFree(0)) : nullptr;
    runMain(character, program ? *program : thinkGh10::standProgram());
}
