/*
 * Builds and runs the battle scripts of three mechs, models 40, 41 and 42. Routines taking an
 * `Asm` append steps to a program, and the act methods hand the finished program to `runMain`;
 * while it runs, its tests go through `checkCondition` and its orders through `execCommand`. The
 * code numbers start at 0 for each model, so a program fits the class it was written for, and
 * numbers past that class's count go to `cThinkEnemy`. Script and C++ share state through think
 * members, such as the picks and break flags, and through fields of the mech, such as its
 * formation and mode. The damage methods work outside the scripts and can reach them through a
 * flag like `mIsDamageNotice`.
 */
#include "cThinkEmRg40.h"
#include "GameMath.h"
#include "GameShared.h"
#include "ZeProperty.h"
#include "cThinkEmGhCommon.h"
#include "sVelderMain.h"
#include "uRg40.h"
#include "uRg41.h"
#include "uRg42.h"

#include <cmath>
#include <initializer_list>

HV_THINK_DEFINE(cThinkEmRg40, cThinkEnemy, 0x1A024000)
HV_THINK_DEFINE(cThinkEmRg41, cThinkEnemy, 0x1A024100)
HV_THINK_DEFINE(cThinkEmRg42, cThinkEnemy, 0x1A024200)

namespace {
namespace thinkRg40 {

using namespace cThinkEmRgCommon;

constexpr u32 kStatusDownGuard = 0x10000000;
constexpr DamageRow kRow40{1, 3, 8, 13, 14, kNone, PartNone};
constexpr DamageRow kRow41{1, 3, kNone, 13, 14, kNone, PartNone};
constexpr DamageRow kRow42{2, 3, kNone, kNone, kNone, kNone, PartNone};

using Asm = cThinkAsm;
using P = cThinkProgram;

// The numbers overlap with the other models: 0 is `kBandIs` here, `kCoreBroken` for model 41 and
// `kHope` for model 42. `kCond40Num` must stay last, since `checkCondition` takes it as the limit
// of its own codes.
enum Cond40 : u32 { kBandIs, kBandChoice, kBand2Choice, kLanded, kHeld, kLowLife, kFront, kCond40Num };
enum Cmd40 : u32 { cBand, cBand2, cHoldOn, cHoldOff, cCmd40Num };
// Codes of the parent think. They lie far above `kCond40Num` and `cCmd40Num`, so the range tests
// pass them on.
enum Base40 : u32 {
    CondNodeAround = 0x60000001,
    CondTargetHuman = 0x6000005C,
    CmdGoalSearch = 0x60000010,
    CmdNodeRoute = 0x60000019,
};
// Rising x edges of six bands, tested on `mTargetPos.x`: below the first edge is band 0, above the
// last is band 5. An x of -41000 lies between the edges at index 2 and 3, which is band 3. The
// comparisons are strict, so an x equal to an edge is in no band.
constexpr f32 kBands[] = {-55254.0f, -49781.0f, -43396.0f, -39846.0f, -35526.0f};
constexpr s32 kJumpNodes = 512;
// Index into `mUserWork`; a non-zero value there puts `turnAround40` in place of the search and
// battle scripts.
constexpr u32 kTurnWork = 1;

using blocks::aim;
using blocks::oneFrame;
void heldStand(Asm& a, u32 steps) { a.act(0, 0).w({P::OpWaitTime, steps}); }
void shot0(Asm& a) {
    aim(a);
    a.cmd(CmdShotReady, 0);
}

// The callers place this inside a loop, so the draw of one in three is made anew on each pass, not
// once per move.
void farShotChance(Asm& a) {
    a.when(CondTargetFlatDist, 5000).chance(1, 3);
    shot0(a);
    a.end().end();
}

// Drives toward the player for at most 150 frame steps. The loop ends earlier when the action is
// done or the 500 distance test holds, so a caller can't count on having arrived.
void approach(Asm& a) {
    a.cmd(CmdRouteToPlayer).act(0, 122).w({P::OpTimedLoop, 150});
    oneFrame(a);
    farShotChance(a);
    a.when(CondActionDone).leave().end();
    a.when(CondTargetFlatDist, 500).leave().end();
    a.w({P::OpEndTimedLoop});
}

void kindShot(Asm& a) {
    a.cmd(CmdScatterAim, 0).when(CondTargetHuman).cmd(CmdShot, 5).otherwise().cmd(CmdShot, 4).end();
}

/// The jump's landing attack `action`, its shot, then frames until the mech reports the landing.
void landing(Asm& a, u8 action) {
    a.act(1, action);
    kindShot(a);
    a.whileNot(kLanded);
    oneFrame(a);
    a.endWhile();
}
// `call` takes a routine whose sole argument is the `Asm`, so the landing's action number is bound
// in a small wrapper. The templates further down serve the same end.
void landing8(Asm& a) { landing(a, 8); }
void landing10(Asm& a) { landing(a, 10); }

// A jump along a node route with far shots, then a landing attack by the target's band; without a route the
// mech holds.
void jumpAttack(Asm& a) {
    // The hold flag is a member and outlives the round. Clearing it first keeps a hold left by an
    // earlier round from skipping this landing.
    a.cmd(cHoldOff).cmd(cBand2, 1);
    a.when(CondNodeAround, kJumpNodes).cmd(CmdNodeRoute, kJumpNodes);
    a.whileNot(CondActionDone).act(0, 122);
    farShotChance(a);
    a.endWhile();
    a.otherwise().cmd(cHoldOn).end();
    // The flag carries the outcome of the route test down to here: clear, the mech goes on to its
    // landing attack; set, the other branch just clears it.
    a.unless(kHeld);
    heldStand(a, 15);
    // Bands 0 and 1 use landing 8, bands 3 and 4 landing 10; in bands 2 and 5 no test matches and
    // no attack follows. A `when` after `otherwise` opens a new block inside the old one, so the
    // four tests need four `end` calls.
    a.when(kBandIs, 0).call(landing8).otherwise().when(kBandIs, 1).call(landing8);
    a.otherwise().when(kBandIs, 3).call(landing10).otherwise().when(kBandIs, 4).call(landing10);
    a.end().end().end().end();
    a.otherwise().cmd(cHoldOff).end();
    heldStand(a, 30);
}

void volley(Asm& a) {
    a.repeat(30);
    shot0(a);
    oneFrame(a);
    a.endRepeat();
}

// Move angles count 4096 to a full turn: 0 is forward, 2048 back, 1024 and 3072 the two sides. One
// draw picks the side, and low life swaps the step action (0, 1) for (0, 2).
void sideMove(Asm& a) {
    a.chance(1, 2).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end();
    a.when(kLowLife).act(0, 2).otherwise().act(0, 1).end();
    a.call(volley);
}

// A shape shared by several attacks: one action opens the stance, aim and shot come between, a
// second action closes it. Here the pair is (1, 0) and (1, 1), in `doubleShot` 2 and 3, in
// `rocketShot` 4 and 5.
void stanceShot(Asm& a) {
    a.act(1, 0);
    aim(a);
    a.cmd(CmdShot, 7).act(1, 1);
}
void shot6(Asm& a) {
    aim(a);
    a.cmd(CmdShot, 6);
}
void doubleShot(Asm& a) { a.act(1, 2).cmd(CmdScatterAim, 0).cmd(CmdShot, 2).cmd(CmdShot, 3).act(1, 3); }
void rocketShot(Asm& a) {
    a.act(1, 4);
    kindShot(a);
    a.act(1, 5);
}
void backStep(Asm& a) { a.cmd(CmdMoveAngle, 2048).cmd(CmdKick, 20).act(0, 3); }
void stepAside(Asm& a) {
    a.chance(1, 2).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end();
    a.cmd(CmdKick, 20).act(0, 3);
}
// `angle` is written into the program while it is being built. That works because `hop` is called
// directly and copies its steps into the caller instead of going through `call`.
void hop(Asm& a, s32 angle) { a.cmd(CmdMoveAngle, angle).act(0, 11); }
void hopEither(Asm& a) {
    a.chance(1, 2);
    hop(a, 1024);
    a.otherwise();
    hop(a, 3072);
    a.end();
}
// Adds nothing to a round until `kLowLife` has latched on the mech.
void latchedBackShot(Asm& a) { a.when(kLowLife).call(shot6).call(backStep).end(); }

// The whole move lies inside the 500 distance test, closed by the last `end`, so a failed test
// goes straight on to the caller's next step.
void closeIn(Asm& a) {
    a.when(CondTargetFlatDist, 500).cmd(CmdGoalSearch, 1000).act(0, 122).w({P::OpTimedLoop, 90});
    oneFrame(a);
    a.chance(50, 100);
    shot0(a);
    a.end();
    a.when(CondActionDone).leave().end();
    a.w({P::OpEndTimedLoop}).end();
}

void nearA(Asm& a) {
    a.call(closeIn).act(0, 0).call(volley).call(stanceShot).call(shot6).call(backStep).call(sideMove);
}

// A near round: close in, move aside, fire in stance and twice, step back, move aside, fire, then two hops to
// one side.
void nearB(Asm& a) {
    a.call(closeIn)
        .call(sideMove)
        .call(stanceShot)
        .call(doubleShot)
        .call(backStep)
        .call(sideMove)
        .call(shot6);
    // One draw covers both hops, so they go the same way. Two `hopEither` in a row, as in
    // `middleA`, draw separately and go opposite ways half the time.
    a.chance(1, 2);
    hop(a, 1024);
    hop(a, 1024);
    a.otherwise();
    hop(a, 3072);
    hop(a, 3072);
    a.end();
}

void middleA(Asm& a) {
    a.call(sideMove);
    heldStand(a, 15);
    a.call(stanceShot).call(doubleShot);
    hopEither(a);
    hopEither(a);
    a.call(sideMove).call(sideMove).call(stanceShot);
    latchedBackShot(a);
    a.call(rocketShot);
}

void middleB(Asm& a) {
    heldStand(a, 15);
    a.call(stanceShot).call(shot6).call(stepAside).call(rocketShot).call(approach).call(shot6).call(backStep);
}

void farA(Asm& a) { a.call(approach).repeat(2).call(shot6).call(stepAside).call(sideMove).endRepeat(); }

void farB(Asm& a) {
    a.call(approach).repeat(2);
    hopEither(a);
    a.call(stanceShot);
    latchedBackShot(a);
    a.call(rocketShot).endRepeat();
}

void farPick(Asm& a) { a.chance(1, 2).call(farA).otherwise().call(farB).end(); }

// Beyond the far range the mech approaches or jumps in (more jumps at low life); near and in the middle band
// one of two rounds each; farther a far pick.
void battle40(Asm& a) {
    // The range tests form one chain, so a single branch runs per round. In this first branch the
    // mech jumps in 40 rounds of 100 at low life and in 10 of 100 otherwise.
    a.unless(CondFarRange);
    a.when(kLowLife).chance(60, 100).call(approach).otherwise().call(jumpAttack).end();
    a.otherwise().chance(90, 100).call(approach).otherwise().call(jumpAttack).end().end();
    a.otherwise().when(CondNearRange).chance(1, 2).call(nearA).otherwise().call(nearB).end();
    a.otherwise().when(CondMiddleRange).chance(1, 2).call(middleA).otherwise().call(middleB).end();
    a.otherwise().when(kLowLife).chance(10, 100).call(jumpAttack).otherwise().call(farPick).end();
    a.otherwise().call(farPick).end();
    // Closes the middle, near and far range tests; the low life test inside them was closed just
    // above.
    a.end().end().end();
    heldStand(a, 15);
}

// The second hop goes the opposite way to the first. The move angle is put back to 0 at the end so
// that later moves don't inherit the sideways one.
void turnAround40(Asm& a) {
    hop(a, 1024);
    hop(a, 3072);
    a.act(1, 2).cmd(CmdScatterAim, 0).cmd(CmdShot, 2).cmd(CmdShot, 3).act(1, 3).cmd(CmdMoveAngle, 0);
    heldStand(a, 30);
}

void stand40(Asm& a) { heldStand(a, 30); }

constexpr u32 CondContact = 0x60000014;

/// For `steps` frame steps one frame, stopping on contact when `contact`.
void framesFor(Asm& a, u32 steps, bool contact) {
    // `contact` is tested in C++ while the program is built, so with false the loop holds no such
    // test at all. `leave` ends the timed loop alone; the caller's next steps still run.
    a.w({P::OpTimedLoop, steps});
    if (contact)
        a.when(CondContact).leave().end();
    oneFrame(a);
    a.w({P::OpEndTimedLoop});
}

// ---- Model 41

enum Cond41 : u32 {
    kCoreBroken,
    kWeaponFree,
    kStunOut,
    kDanceOut,
    kNotice,
    kPillarsRetreated,
    kPillarsArrived,
    kFormationIs,
    kFormationNowIs,
    kWaitOver,
    kPickAIs,
    kPickBIs,
    kFewEscorts,
    kTargetFarZ,
    kManyHits,
    kMechReady,
    kCond41Num
};
enum Cmd41 : u32 {
    // Has no case of its own in `execCommand`, so it reaches the default there and changes
    // nothing.
    cNothing,
    cPillarsRetreat,
    cPillarFormation,
    cFormation,
    cFormationNow,
    cWaitClear,
    cWaitCount,
    cDrawA,
    cDrawB,
    cEscort,
    cNoticeClear,
    cPickA8,
    cPickANear,
    cPickAFar,
    cPickBNear,
    cPickBFar,
    cCmd41Num
};
constexpr u32 CondFacesGoal = 0x60000004;

void podShot(Asm& a, s32 n) {
    a.chance(1, 2).when(kWeaponFree, n).cmd(CmdForwardAim, 0).cmd(CmdShot, n).end().end();
}
// The two shots are drawn apart, so with both weapons ready a pass fires neither, one or both, and
// both in a quarter of the passes.
void podShots(Asm& a) {
    podShot(a, 5);
    podShot(a, 3);
}
// The stun interval, the distance, a draw of one in three and the angle must all pass. A failed
// test leaves the current action as it was.
void stunCheck(Asm& a) {
    a.when(kStunOut).when(CondTargetDist, 500).chance(1, 3).when(CondTargetAngle, 1365).act(1, 5);
    a.end().end().end().end();
}
void closeHit(Asm& a) {
    // `sideRun` leaves the move angle at 1024 or 3072, so it is put back to 0 before the blow.
    a.when(CondTargetDist, 1200).chance(1, 3).when(CondTargetAngle, 1137).cmd(CmdMoveAngle, 0).act(1, 4);
    a.end().end().end();
}
// Needs the dance interval at 0 or below and weapon 7 ready. Otherwise it does nothing, which lets
// the rounds include it without a test of their own.
void missileDance(Asm& a) {
    a.when(kDanceOut)
        .when(kWeaponFree, 7)
        .cmd(CmdForwardAim, 0)
        .actForce(1, 0)
        .cmd(CmdShot, 7)
        .actForce(1, 1);
    a.end().end();
}
// Uses the opening and closing actions of `missileDance` but asks for weapon 2 alone, with no
// interval.
void forcedShot2(Asm& a) {
    a.when(kWeaponFree, 2).cmd(CmdForwardAim, 0).actForce(1, 0).cmd(CmdShot, 2).actForce(1, 1).end();
}
void forcedShot4(Asm& a) { a.when(kWeaponFree, 4).actForce(1, 6).cmd(CmdShot, 4).actForce(1, 7).end(); }
void stance41(Asm& a) {
    a.cmd(CmdMoveAngle, 0).act(1, 2);
    framesFor(a, 100, false);
    a.act(1, 3);
}

// The angle is a template parameter because `call` and `byPick` take a routine with no further
// argument. The compiler settles the actions of the side: run 147 and end 151 for 1024, run 146
// and end 150 for the other.
template <s32 Angle>
void sideRun(Asm& a) {
    constexpr u8 run = Angle == 1024 ? 147 : 146;
    a.cmd(CmdMoveAngle, Angle).w({P::OpTimedLoop, 17}).act(0, run).w({P::OpEndTimedLoop});
    // Three stretches of 15 frame steps with shot 2 tried after each; an unready weapon skips its
    // shot and doesn't hold up the run.
    a.repeat(3).act(0, run);
    framesFor(a, 15, false);
    a.when(kWeaponFree, 2).cmd(CmdForwardAim, 0).cmd(CmdShot, 2).end();
    oneFrame(a);
    a.endRepeat().act(0, Angle == 1024 ? 151 : 150);
}

// Drives to the node set `Filter`, given as a single bit. When `CondNodeAround` fails nothing
// happens and the caller goes on from where the mech stands. The drive is also given up once
// `kManyHits` holds, from the 30th object hit, so arrival is not certain.
template <s32 Filter>
void go41(Asm& a) {
    a.when(CondNodeAround, Filter).cmd(CmdNodeRoute, Filter);
    // Puts a frame between the route order and the first test of `CondActionDone`.
    oneFrame(a);
    a.whileNot(CondActionDone).act(0, 116);
    podShot(a, 5);
    stunCheck(a);
    a.when(kManyHits).leave().end();
    a.endWhile().end();
}

// Turns on the spot toward the node set until `CondFacesGoal` holds with 64. Unlike `go41`, the
// loop has no exit on object hits.
template <s32 Filter>
void face41(Asm& a) {
    a.when(CondNodeAround, Filter).act(0, 0).cmd(CmdNodeRoute, Filter);
    a.whileNot(CondFacesGoal, 64);
    podShots(a);
    stunCheck(a);
    // The stand is ordered again on each pass because `stunCheck` may have started (1, 5).
    a.act(0, 0);
    oneFrame(a);
    a.endWhile().end();
}

template <u32 Steps>
void pause41(Asm& a) {
    a.act(0, 0);
    framesFor(a, Steps, false);
}

/// Until every pillar reports `ready`, or `mWaitTimer` passes 120; `Retreat` sends the pillars on first.
template <u32 Ready, bool Retreat>
void podWait(Asm& a) {
    // Runs before the timer is cleared, so these 30 steps and the dance don't count toward the
    // 120.
    a.act(0, 152).w({P::OpWaitTimeNoInterrupt, 30}).call(missileDance);
    if (Retreat)
        a.cmd(cPillarsRetreat);
    // The timer lives on the mech and serves both waits; without the clear a second wait would
    // begin with the first one's count and could end at once. Each pass adds `frameStep()`: at 1.0
    // a pass, pass 121 is the first above 120. The caller isn't told which way the wait ended.
    a.cmd(cWaitClear).whileNot(Ready).cmd(cWaitCount).when(kWaitOver).leave().end();
    podShots(a);
    stunCheck(a);
    a.act(0, 152);
    oneFrame(a);
    a.endWhile();
}

template <s32 N>
void formation41(Asm& a) {
    // Skipped when formation `N` is already current. Otherwise the pillars get the new formation
    // and are waited for, then are sent on and waited for again; formations 4 and 5 leave out that
    // second leg. The number is recorded last, so a change cut short is tried again.
    a.unless(kFormationNowIs, N).cmd(cPillarFormation, N).call(podWait<kPillarsRetreated, false>);
    if (N != 4 && N != 5)
        a.call(podWait<kPillarsArrived, true>);
    a.cmd(cFormationNow, N).end();
}

void formationReset(Asm& a) {
    a.cmd(cPillarFormation, 0).call(podWait<kPillarsRetreated, false>).call(podWait<kPillarsArrived, true>);
}

template <s32 N>
void escort41(Asm& a) {
    // A test and not a loop: with `N` 4 and one escort alive, a round gives one summon order, not
    // three.
    a.when(kFewEscorts, N).cmd(cEscort).act(0, 128).end();
}

// The pod mech drives along the route to the player with pod shots until its drive ends (or, rushing, within
// 500), then a close attack; a walk without the rush ends in the missile dance.
template <bool Rush>
void closeIn41(Asm& a) {
    a.cmd(CmdRouteToPlayer);
    oneFrame(a);
    a.whileNot(CondActionDone).act(0, 122);
    if (Rush)
        podShot(a, 5);
    else
        podShots(a);
    stunCheck(a);
    // `ret` leaves the whole routine, so many object hits also skip the close attack, the dance
    // and the pause. In `go41` the same test uses `leave`, which ends the drive alone.
    a.when(kManyHits).ret().end();
    if (Rush)
        a.when(CondTargetFlatDist, 500).leave().end();
    a.endWhile().call(closeHit);
    if (!Rush)
        a.call(missileDance).call(pause41<60>);
}

// The picks are paths of drives, turns and attacks over node sets. A0 and A1 are a pair: sets
// 0x400 and 0x4000 with a run at 1024, against 0x800 and 0x8000 with a run at 3072.
void pickA0(Asm& a) { a.call(go41<0x400>).call(face41<0x4000>).call(sideRun<1024>); }
void pickA1(Asm& a) { a.call(go41<0x800>).call(face41<0x8000>).call(sideRun<3072>); }
// `attackA` sends the mech to the set 0x100000 facing 0x200000 first. The pick takes its stance
// that way, drives across and takes it again facing back.
void pickA2(Asm& a) {
    a.call(face41<0x200000>).call(stance41).call(go41<0x200000>).call(face41<0x100000>).call(stance41);
}
void pickA3(Asm& a) {
    a.call(go41<0x800>).call(face41<0x400>).call(stance41).call(go41<0x1000>).call(face41<0x2000>);
    a.call(stance41).call(go41<0x8000>).call(face41<0x4000>).call(stance41);
}
void pickA4(Asm& a) {
    a.call(go41<0x40>)
        .call(face41<0x10>)
        .call(forcedShot2)
        .call(go41<0x80>)
        .call(face41<0x20>)
        .call(forcedShot2);
}
// A round of the node sets 0x10, 0x40, 0x80 and 0x20, facing the next set and firing shot 4 at each, then out
// to the set 0x200.
void pickA5(Asm& a) {
    a.call(go41<0x100>)
        .call(go41<0x10>)
        .call(face41<0x40>)
        .call(forcedShot4)
        .call(go41<0x40>)
        .call(face41<0x80>);
    a.call(forcedShot4)
        .call(go41<0x80>)
        .call(face41<0x20>)
        .call(forcedShot4)
        .call(go41<0x20>)
        .call(go41<0x10>);
    a.call(forcedShot4).call(go41<0x200>);
}
void pickA6(Asm& a) { a.call(go41<0x4000>).call(face41<0x100>).call(sideRun<3072>); }
void pickA7(Asm& a) { a.call(go41<0x8000>).call(face41<0x200>).call(sideRun<1024>); }
void pickA8(Asm& a) { a.call(closeIn41<true>); }
// The path of `pickA4` with the missile dance in place of the forced shot 2.
void pickA9(Asm& a) {
    a.call(go41<0x40>).call(face41<0x10>).call(missileDance).call(go41<0x80>).call(face41<0x20>);
    a.call(missileDance);
}
// The path of `pickA2` with a missile dance, and a new turn to the same set, before each stance.
void pickA10(Asm& a) {
    a.call(face41<0x200000>).call(missileDance).call(face41<0x200000>).call(stance41).call(go41<0x200000>);
    a.call(face41<0x100000>).call(missileDance).call(face41<0x100000>).call(stance41);
}

void pickB0(Asm& a) { a.call(go41<0x10000>).call(formation41<2>).call(face41<0x20000>).call(sideRun<3072>); }
void pickB1(Asm& a) { a.call(go41<0x20000>).call(formation41<2>).call(face41<0x10000>).call(sideRun<1024>); }
void pickB2(Asm& a) { a.call(go41<0x40000>).call(formation41<3>).call(face41<0x80000>).call(forcedShot2); }
void pickB3(Asm& a) { a.call(go41<0x80000>).call(formation41<3>).call(face41<0x40000>).call(forcedShot2); }
// Starts without a drive, since `attackB` has just sent the mech to the set 0x100000.
template <s32 N>
void pickBStance(Asm& a) {
    a.call(formation41<N>).call(face41<0x200000>).call(stance41).call(go41<0x200000>).call(face41<0x100000>);
    a.call(stance41).call(face41<0x200000>);
}
void pickB6(Asm& a) {
    a.call(go41<0x400000>).call(formation41<5>).call(face41<0x800000>).call(stance41).call(go41<0x800000>);
    a.call(face41<0x400000>).call(stance41).call(face41<0x800000>);
}
// B7 and B8 follow the paths of B2 and B3 but close with a missile dance instead of the forced
// shot 2.
void pickB7(Asm& a) { a.call(go41<0x40000>).call(formation41<3>).call(face41<0x80000>).call(missileDance); }
void pickB8(Asm& a) { a.call(go41<0x80000>).call(formation41<3>).call(face41<0x40000>).call(missileDance); }

/// The pattern of the pick `code` names, one routine per value.
void byPick(Asm& a, u32 code, std::initializer_list<void (*)(Asm&)> patterns) {
    // The position in the list is the pick number, so the order must match the values drawn in
    // `execCommand`. Three patterns give tests for 0, 1 and 2, each nested in the `otherwise` of
    // the one before, then three `end` calls. A value past the list runs nothing.
    s32 value = 0;
    for (const auto pattern : patterns)
        a.when(code, value++).call(pattern).otherwise();
    for (s32 i = 0; i < value; ++i)
        a.end();
}

void attackA(Asm& a) {
    a.when(kTargetFarZ).cmd(cPickANear).otherwise().cmd(cPickAFar).end();
    // Must follow the draw above, whose result it replaces: when the 4500 distance test holds, two
    // rounds in three become pick 8, the rush.
    a.when(CondTargetDist, 4500).chance(2, 3).cmd(cPickA8).end().end();
    // Sets up a known start for the picks: formation 0, the set 0x100000, facing 0x200000. The
    // routine's last line goes back to that place.
    a.call(pause41<30>).call(formation41<0>).call(go41<0x100000>).call(face41<0x200000>).call(pause41<30>);
    byPick(a, kPickAIs,
           {pickA0, pickA1, pickA2, pickA3, pickA4, pickA5, pickA6, pickA7, pickA8, pickA9, pickA10});
    a.call(pause41<30>).call(go41<0x100000>).call(face41<0x200000>);
}

void attackB(Asm& a) {
    // Drawn before the drive, so the pick rests on the target's depth at the start of the round,
    // not on arrival.
    a.when(kTargetFarZ).cmd(cPickBNear).otherwise().cmd(cPickBFar).end();
    a.call(go41<0x100000>);
    byPick(a, kPickBIs,
           {pickB0, pickB1, pickB2, pickB3, pickBStance<4>, pickBStance<6>, pickB6, pickB7, pickB8});
    // The B picks leave the pillars in formations 2 to 6, so formation 0 is ordered again before
    // the mech returns.
    a.call(pause41<30>).call(formationReset).call(go41<0x100000>).call(face41<0x200000>);
}

void search41(Asm& a) {
    // `startOver` sends the script back to its first step, so until `isBattleStarted()` holds the
    // mech stands and nothing below is reached.
    a.unless(kMechReady).act(0, 0).startOver().end();
    a.call(pause41<60>);
}

void battle41(Asm& a) {
    a.unless(kMechReady).act(0, 0).startOver().end();
    // The notice comes from `selectDamageAction`. It is cleared before the dance, so a hit during
    // the dance raises it again for a later round instead of being wiped out afterwards.
    a.when(kNotice).cmd(cNoticeClear).act(0, 152).w({P::OpWaitTimeNoInterrupt, 30}).call(missileDance).end();
    // With the life test holding, the round tops up to two escorts and goes straight to an A pick.
    // Otherwise it tops up to four, walks in first and draws evenly between an A and a B pick, so
    // formations other than 0 belong to that branch alone.
    a.when(CondLifePercent, 60).call(escort41<2>).act(0, 152).w({P::OpWaitTimeNoInterrupt, 15}).call(attackA);
    a.otherwise().call(escort41<4>).act(0, 152).w({P::OpWaitTimeNoInterrupt, 15}).call(closeIn41<false>);
    a.call(pause41<30>).chance(1, 2).call(attackA).otherwise().call(attackB).end().end();
    a.wait(1);
}

HV_GH_PROGRAM(search41Program, search41)
HV_GH_PROGRAM(battle41Program, battle41)

// ---- Model 42

enum Cond42 : u32 {
    kHope,
    kModeIs,
    kCarrierReady,
    kIntervalOut,
    kTargetAbove,
    kTargetBelow,
    kHasWeapon,
    kSideSlots,
    kManyBroken,
    kPartBroken,
    kArmsWhole,
    kBackWhole,
    kHeadBroken,
    kAnyWing,
    kAllWings,
    kHighAlone,
    kLowAlone,
    kCastOff,
    kHomingAbove,
    kHomingBelow,
    kHomingNearY,
    kHomingNearXZ,
    kRequest,
    kHalfBroke,
    kLimitBroke,
    kLifeHalf,
    kLifeLimit,
    kHalfReq,
    kLimitReq,
    kMineOut,
    kNearAttack,
    kLifeNear,
    kDashAttack,
    kLifeDash,
    kPartnerShot,
    kReversal,
    kCond42Num
};
enum Cmd42 : u32 {
    cHope,
    cCarrierRequest,
    cCastOffStep,
    cCastOff,
    cHoming,
    cClearRequest,
    cHalfReq,
    cLimitReq,
    cHalfDone,
    cLimitDone,
    cMine,
    cNearAttack,
    cDashAttack,
    cReversalOn,
    cReversalOff,
    cCmd42Num
};
constexpr u32 CondDifficulty0 = 0x60000052;
constexpr u32 CondDifficulty1 = 0x60000053;
constexpr u32 CondDifficulty2 = 0x60000054;
// Index into `mUserWork`. A non-zero value turns off the height corrections of `byHeight`, lets
// `kPartnerShot` hold back shot 6 and makes `actBattle` raise the break requests.
constexpr u32 kPartnerWork = 11;

/// The break guard: the routine returns once the limit break is on or asked for, or the life is low.
void guard(Asm& a) {
    // Must be called as C++, not through `call`: its steps are copied into the routine, so `ret`
    // leaves that routine, where a called guard would leave only itself. Guarded routines that
    // come next stop at their own guards in turn, and control gets back to `battle42`, which
    // serves the request.
    a.when(kLimitBroke).ret().end();
    a.when(kLimitReq).ret().end();
    a.when(kLifeLimit).ret().end();
}

/// For T(d0, d1, d2, other) frame steps, by the game's difficulty: `body` (when given) and one frame,
/// stopping on contact when `contact`.
void framesByDifficulty(Asm& a, u32 d0, u32 d1, u32 d2, u32 other, bool contact = false,
                        void (*body)(Asm&) = nullptr) {
    // Writes four copies of the loop, three behind a difficulty test and the last as the fallback,
    // so one of them runs. With 60, 30, 20 and 10, as in `pause42`, the first difficulty waits 60
    // steps and one outside the three waits 10.
    const u32 counts[] = {d0, d1, d2, other};
    const u32 tests[] = {CondDifficulty0, CondDifficulty1, CondDifficulty2};
    for (u32 i = 0; i < 4; ++i) {
        if (i < 3)
            a.when(tests[i]);
        a.w({P::OpTimedLoop, counts[i]});
        if (contact)
            a.when(CondContact).leave().end();
        if (body)
            body(a);
        oneFrame(a);
        a.w({P::OpEndTimedLoop});
        if (i < 3)
            a.otherwise();
    }
    a.end().end().end();
}

void pause42(Asm& a) {
    a.act(0, 0);
    framesByDifficulty(a, 60, 30, 20, 10);
}
void longPause(Asm& a) {
    a.act(0, 0);
    framesByDifficulty(a, 90, 60, 40, 20);
}
// An unready weapon skips the aim as well as the shot, so this can stand in a frame loop and fire
// when the slot comes ready.
void readyShot(Asm& a, s32 n) {
    a.when(kIntervalOut, n);
    aim(a);
    a.cmd(CmdShot, n).end();
}

// Contact cuts the 40 steps short, but the closing action (0, 2) runs either way.
template <s32 Angle>
void walk42(Asm& a) {
    a.cmd(CmdMoveAngle, Angle).act(0, 1);
    framesFor(a, 40, true);
    a.act(0, 2);
}

template <s32 Angle>
void jet42(Asm& a) {
    a.cmd(CmdMoveAngle, Angle).act(1, 3).act(1, 4).w({P::OpTimedLoop, 40});
    a.when(CondContact).leave().end();
    // Slot 0 fires on the 1024 side; the 3072 side and the forward jet at 0 use slot 1.
    readyShot(a, Angle == 1024 ? 0 : 1);
    oneFrame(a);
    a.w({P::OpEndTimedLoop}).act(0, 5);
}

template <s32 Angle>
void sideStep42(Asm& a) {
    a.chance(50, 100).call(walk42<Angle>).otherwise().call(jet42<Angle>).end();
    a.call(pause42);
}

// The side is drawn once for both steps, while walk or jet is drawn inside each, so a walk can
// follow a jet the same way.
void sideSteps(Asm& a) {
    a.chance(1, 2).call(sideStep42<3072>).call(sideStep42<3072>);
    a.otherwise().call(sideStep42<1024>).call(sideStep42<1024>).end();
}

void reversal(Asm& a) {
    // The request is taken back first, so it is answered once. Shot 2 belongs to mode 0; the side
    // steps stand outside that inner test and follow in the other modes too.
    a.when(kReversal).cmd(cReversalOff).when(kModeIs, 0);
    aim(a);
    a.cmd(CmdShot, 2).end().call(sideSteps).end();
}

void opening42(Asm& a) { a.call(reversal).chance(50, 100).call(longPause).end(); }

// <4, 5> is the rise and <6, 7> the sink. The closing action runs whether the 20 steps are used up
// or contact ends them.
template <u8 Up, u8 Down>
void riseOrSink(Asm& a) {
    a.act(0, Up);
    framesFor(a, 20, true);
    a.act(0, Down);
}

// Held back while a partner's special is active, so the two don't overlap. The actions 14 and 15
// lie inside both tests and so come as a pair.
void shot6_42(Asm& a) {
    a.when(kIntervalOut, 6).unless(kPartnerShot).act(1, 14);
    aim(a);
    a.cmd(CmdShot, 6).act(1, 15).end().end();
}
// Until the half break has been served this is a pair of side steps, after it shot 6.
void halfShot(Asm& a) { a.when(kHalfBroke).call(shot6_42).otherwise().call(sideSteps).end(); }
// Needs parts 0 and 1 both unbroken and slot 7 ready. Once either part breaks, the shot drops out
// of the rounds that call it while the pauses around it stay.
void shot7_42(Asm& a) {
    a.unless(kPartBroken, 0).unless(kPartBroken, 1).when(kIntervalOut, 7).act(1, 12);
    aim(a);
    a.cmd(CmdShot, 7).act(1, 13).end().end().end();
}

void standFire(Asm& a) {
    a.act(1, 0).act(1, 1).w({P::OpTimedLoop, 30});
    readyShot(a, 0);
    oneFrame(a);
    a.w({P::OpEndTimedLoop}).act(0, 2);
}

template <u8 First, u8 Second, u8 Last>
void hoverFire(Asm& a) {
    a.act(1, First).act(1, Second).w({P::OpTimedLoop, 30});
    a.when(CondContact).leave().end();
    readyShot(a, 0);
    readyShot(a, 1);
    oneFrame(a);
    a.w({P::OpEndTimedLoop}).act(0, Last);
}

void spread42(Asm& a) {
    a.act(0, 21).act(0, 22);
    framesFor(a, 60, false);
    a.act(0, 23);
}

/// Up to 60 frame steps, ending once `code` holds with 3000.
void homingLeg(Asm& a, u32 code) {
    // Capped at 60 steps, so the leg can end without `code` holding.
    a.w({P::OpTimedLoop, 60});
    a.when(code, 3000).leave().end();
    oneFrame(a);
    a.w({P::OpEndTimedLoop});
}

// A move toward the homing point: up or down until level with it, then across until near it.
void homingMove(Asm& a) {
    a.act(0, 8);
    framesFor(a, 40, false);
    // A height leg starts beyond 5000 and aims to end under 3000. A point 8000 above calls for a
    // climb until less than 3000 is left; a point 4000 above calls for none.
    a.when(kHomingAbove).act(0, 9);
    homingLeg(a, kHomingNearY);
    a.otherwise().when(kHomingBelow).act(0, 11);
    homingLeg(a, kHomingNearY);
    a.end().end();
    a.act(0, 13);
    homingLeg(a, kHomingNearXZ);
}

// Does nothing until part 2 is broken. `cHoming` must come before `homingMove`, whose tests read
// the point it sets on the mech. The blow (1, 26) also needs a broken wing.
void homingAttack(Asm& a) {
    a.when(kPartBroken, 2).cmd(cHoming, 1).call(homingMove).act(1, 24);
    a.when(kPartBroken, 2).act(1, 25).when(kAnyWing).act(1, 26).end().end();
    a.end();
}

void mine(Asm& a) { a.when(kMineOut).when(CondTargetDist, 10000).call(shot7_42).cmd(cMine).end().end(); }

void call5(Asm& a) { a.unless(kHasWeapon, 5).cmd(cCarrierRequest, 1).act(0, 20).end(); }
void call4(Asm& a) { a.unless(kHasWeapon, 4).cmd(cCarrierRequest, 0).act(0, 20).end(); }
// Requests what is missing, then plays (0, 20) once for both. With both side slots filled the
// outer test fails and nothing happens.
void callBoth(Asm& a) {
    a.when(kSideSlots, 1).unless(kHasWeapon, 5).cmd(cCarrierRequest, 1).end();
    a.unless(kHasWeapon, 4).cmd(cCarrierRequest, 0).end().act(0, 20).end();
}
// `kSideSlots` with 0 holds when slot 4 or 5 has a weapon, so the stance is not taken with both
// empty. With both filled, both fire in the one stance.
void followUp(Asm& a) {
    a.when(kSideSlots, 0).act(1, 21).act(1, 22).cmd(CmdScatterAim, 0);
    a.when(kHasWeapon, 5).cmd(CmdShotReady, 5).end();
    a.when(kHasWeapon, 4).cmd(CmdShotReady, 4).end();
    a.act(1, 23).end();
}

// No wait in half the cases, a long pause in a quarter, a short one in a quarter.
void wait42(Asm& a) {
    a.chance(50, 100).chance(50, 100).call(longPause).otherwise().call(pause42).end().end();
}
void setHead(Asm& a) { a.call(reversal).call(wait42); }
void homingEnd(Asm& a) { a.call(jet42<0>).call(homingAttack).call(longPause); }

// The five sets serve the fight after the limit break. They hold no guard, because a guard returns
// at once when `mIsLimitBreak` is set and would cut them off at the first step.
void set1(Asm& a) {
    a.call(setHead).call(sideSteps).call(shot6_42).call(pause42).call(hoverFire<6, 7, 8>).call(shot6_42);
    a.call(pause42).call(homingEnd);
}
void set2(Asm& a) {
    a.call(setHead).call(sideSteps).call(shot6_42).call(pause42).call(shot7_42).call(pause42);
    a.call(hoverFire<9, 10, 11>).call(shot6_42).call(pause42).call(homingEnd);
}
void set3(Asm& a) {
    a.call(setHead).call(shot6_42).call(pause42).call(jet42<0>).call(pause42).call(shot6_42).call(pause42);
    a.call(homingEnd);
}
void set4(Asm& a) {
    a.call(setHead).call(shot6_42).call(pause42).call(spread42).call(pause42).call(sideSteps).call(shot6_42);
    a.call(sideSteps).call(shot6_42).call(pause42).call(homingEnd);
}
void set5(Asm& a) {
    a.call(setHead).call(shot7_42).call(jet42<0>).call(pause42).call(shot6_42).call(callBoth).call(sideSteps);
    a.call(followUp).call(sideSteps).call(followUp).call(pause42).call(homingEnd);
}

/// The rise when low, else the sink when high; `otherwise` in between.
void byHeight(Asm& a, void (*otherwise)(Asm&)) {
    // Below 27000 the mech rises and above 45000 it sinks, and the round is left out for that
    // pass. With `mUserWork[kPartnerWork]` set neither test holds, so `otherwise` runs at any
    // height.
    a.when(kLowAlone).call(riseOrSink<4, 5>).otherwise().when(kHighAlone).call(riseOrSink<6, 7>);
    a.otherwise().call(otherwise).end().end();
}

void limitSets(Asm& a) {
    // The draw doesn't exclude what follows: with the target above, half the rounds run set 1 and
    // then still set 3 and set 4 or 5.
    a.when(kTargetAbove).chance(1, 2).call(set1).end().end();
    a.when(kTargetBelow).chance(1, 2).call(set2).end().end();
    a.call(set3).chance(1, 2).call(set4).otherwise().call(set5).end();
}
void limitAttack(Asm& a) { byHeight(a, limitSets); }

// The largest mech's round for a target above it (at times drawn anyway): side steps, half shots, a walk
// back, hover fire with its high shots and a spread, each after a guard.
void highTarget(Asm& a) {
    guard(a);
    a.call(opening42).call(sideSteps);
    guard(a);
    a.call(halfShot);
    guard(a);
    a.call(pause42).call(walk42<2048>);
    guard(a);
    a.call(hoverFire<6, 7, 8>);
    guard(a);
    a.call(halfShot);
    guard(a);
    a.call(pause42).call(spread42).call(longPause);
}

// The largest mech's round for a target below it (at times drawn anyway): side steps, half shots, a shot of
// slot 7, a walk back, and hover fire with its low shots, each after a guard.
void lowTarget(Asm& a) {
    guard(a);
    a.call(opening42).call(sideSteps);
    guard(a);
    a.call(halfShot);
    guard(a);
    a.call(pause42).call(shot7_42);
    guard(a);
    a.call(pause42).call(walk42<2048>);
    guard(a);
    a.call(hoverFire<9, 10, 11>);
    guard(a);
    a.call(halfShot).call(longPause);
}

void heightChances(Asm& a) {
    // The drawn round comes back here when done, so it is an extra one before the caller's own
    // pick.
    a.when(kTargetAbove).chance(1, 2).call(highTarget).end().end();
    a.when(kTargetBelow).chance(1, 2).call(lowTarget).end().end();
}

/// The guarded steps of a routine, a guard before each.
void guarded(Asm& a, std::initializer_list<void (*)(Asm&)> steps) {
    // Both calls happen while the program is built, so the steps land in the routine that called
    // `guarded`, and a guard's `ret` leaves that routine. Calls grouped in one lambda have no
    // guard between them.
    for (const auto step : steps) {
        guard(a);
        step(a);
    }
}

void near1(Asm& a) {
    guarded(a, {[](Asm& b) { b.call(opening42).call(walk42<2048>); },
                [](Asm& b) { b.call(pause42).call(jet42<0>); },
                [](Asm& b) { b.call(homingAttack).call(longPause); }});
}
void near2(Asm& a) {
    guarded(a, {[](Asm& b) { b.call(opening42).call(shot7_42); },
                [](Asm& b) { b.call(pause42).call(walk42<2048>); },
                [](Asm& b) { b.call(pause42).call(spread42); },
                [](Asm& b) { b.call(pause42).call(walk42<3072>); }, [](Asm& b) { b.call(walk42<1024>); },
                [](Asm& b) { b.call(pause42).call(jet42<3072>); },
                [](Asm& b) { b.call(pause42).call(jet42<0>); },
                [](Asm& b) { b.call(homingAttack).call(longPause); }});
}
void shot6OrJet(Asm& a) {
    a.when(kHalfBroke).call(shot6_42).otherwise().chance(50, 100).call(jet42<1024>);
    a.otherwise().call(jet42<3072>).end().end();
}
void near3(Asm& a) {
    guarded(a, {[](Asm& b) { b.call(opening42).call(riseOrSink<4, 5>); }, [](Asm& b) { b.call(shot6OrJet); },
                [](Asm& b) { b.call(walk42<2048>); }, [](Asm& b) { b.call(pause42).call(riseOrSink<6, 7>); },
                [](Asm& b) { b.call(pause42).call(walk42<3072>); }, [](Asm& b) { b.call(walk42<1024>); },
                [](Asm& b) { b.call(pause42).call(jet42<1024>); },
                [](Asm& b) { b.call(pause42).call(jet42<0>); },
                [](Asm& b) { b.call(homingAttack).call(longPause); }});
}

void nearPick(Asm& a) {
    a.call(heightChances).chance(30, 100).call(mine).end();
    // With the near attack flag up, half the rounds add `near1`; `near2` or `near3` follows
    // whether it ran or not.
    a.when(kNearAttack).chance(1, 2).call(near1).end().end();
    a.chance(1, 2).call(near2).otherwise().call(near3).end();
}
void near42(Asm& a) {
    guard(a);
    byHeight(a, nearPick);
}

void middle1(Asm& a) {
    guarded(a, {[](Asm& b) { b.call(opening42).call(sideSteps); },
                [](Asm& b) { b.call(pause42).call(standFire); }, [](Asm& b) { b.call(shot6OrJet); },
                [](Asm& b) { b.call(pause42).call(spread42); },
                [](Asm& b) { b.call(jet42<0>).call(longPause); }});
}
void middle2(Asm& a) {
    guarded(a, {[](Asm& b) { b.call(opening42).call(riseOrSink<4, 5>); },
                [](Asm& b) { b.call(pause42).call(halfShot); }, [](Asm& b) { b.call(sideSteps); },
                [](Asm& b) { b.call(pause42).call(shot7_42); },
                [](Asm& b) { b.call(pause42).call(walk42<2048>); },
                [](Asm& b) { b.call(pause42).call(riseOrSink<6, 7>); },
                [](Asm& b) { b.call(pause42).call(standFire); }, [](Asm& b) { b.call(halfShot); },
                [](Asm& b) { b.call(jet42<0>).call(longPause); }});
}
// Moves to the homing point of argument 0 without a blow; `homingAttack` asks for the point of
// argument 1.
void homingChance(Asm& a) { a.chance(1, 2).cmd(cHoming, 0).call(homingMove).end(); }
void middlePick(Asm& a) {
    a.call(heightChances).call(homingChance).chance(1, 2).call(middle1).otherwise().call(middle2).end();
}
void middle42(Asm& a) {
    guard(a);
    byHeight(a, middlePick);
}

void far1(Asm& a) {
    guarded(a, {[](Asm& b) { b.call(opening42).call(standFire); }, [](Asm& b) { b.call(halfShot); },
                [](Asm& b) { b.call(pause42).call(spread42); }, [](Asm& b) { b.call(sideSteps); },
                [](Asm& b) { b.call(halfShot); }, [](Asm& b) { b.call(pause42).call(jet42<0>); },
                [](Asm& b) { b.call(pause42).call(riseOrSink<4, 5>); },
                [](Asm& b) { b.call(pause42).call(sideSteps); }, [](Asm& b) { b.call(halfShot); },
                [](Asm& b) { b.call(pause42).call(riseOrSink<6, 7>); },
                [](Asm& b) { b.call(jet42<0>).call(longPause); }});
}
// A far round of the largest mech: jets, side steps, half shots, standing fire, rises and sinks, a shot of
// slot 7 and a walk back, each after a guard.
void far2(Asm& a) {
    guarded(a, {[](Asm& b) { b.call(opening42).call(jet42<0>); },
                [](Asm& b) { b.call(pause42).call(sideSteps); }, [](Asm& b) { b.call(halfShot); },
                [](Asm& b) { b.call(pause42).call(standFire); }, [](Asm& b) { b.call(halfShot); },
                [](Asm& b) { b.call(pause42).call(riseOrSink<4, 5>); },
                [](Asm& b) { b.call(pause42).call(shot7_42); },
                [](Asm& b) { b.call(pause42).call(walk42<2048>); },
                [](Asm& b) { b.call(pause42).call(riseOrSink<6, 7>); },
                [](Asm& b) { b.call(pause42).call(standFire); }, [](Asm& b) { b.call(halfShot); },
                [](Asm& b) { b.call(jet42<0>).call(longPause); }});
}
void callEither(Asm& a) { a.chance(50, 100).call(call5).otherwise().call(call4).end(); }
// `followUp` tests the side slots when it is reached, so the second one can fire a weapon that
// arrived after the first.
void far3(Asm& a) {
    guarded(a, {[](Asm& b) { b.call(opening42).call(walk42<2048>); },
                [](Asm& b) { b.call(pause42).call(halfShot); },
                [](Asm& b) { b.call(callEither).call(followUp); },
                [](Asm& b) { b.call(pause42).call(sideSteps); }, [](Asm& b) { b.call(halfShot); },
                [](Asm& b) { b.call(pause42).call(followUp); },
                [](Asm& b) { b.call(jet42<0>).call(longPause); }});
}
void farPick42(Asm& a) {
    // `far1` and `far2` get a quarter of the rounds each, `far3` the other half.
    a.call(homingChance).chance(1, 2).chance(1, 2).call(far1).otherwise().call(far2).end();
    a.otherwise().call(far3).end();
}
void far42(Asm& a) {
    guard(a);
    byHeight(a, farPick42);
}

void hold42(Asm& a) {
    a.act(0, 0);
    framesFor(a, 30, false);
}
void readyShot3(Asm& a) { readyShot(a, 3); }
// Copied into the caller like `guard`, so `ret` leaves the caller.
void endOnRequest(Asm& a) { a.when(kRequest).ret().end(); }
// Draws a pass count into free variable 0, from `low` to `low + spread - 1`. The span less one
// goes in the high half: 1 and 2 pack to 0x00010001, one or two passes. `spread` must be at least
// 1 or the subtraction wraps, and `low` must fit in 16 bits.
void passes42(Asm& a, u32 low, u32 spread) { a.w({P::OpRandomFree, 0, (spread - 1) << 16 | low}); }
// Opens the loop that `passDone` closes, so the two go in pairs. Both use free variable 0, so one
// such loop can't hold another in the same routine.
void passesLeft(Asm& a) { a.w({P::OpWhile, P::CondGreater, 0, 0}); }
void passDone(Asm& a) { a.w({P::OpSubFree, 0, 1}).endWhile(); }

// The largest mech's mode 1: one or two passes of holding with a ready shot for a time by difficulty, then,
// when the near attack is flagged, a hold and, if any wing is broken, a wing attack.
void mode1(Asm& a) {
    guard(a);
    endOnRequest(a);
    a.call(pause42);
    passes42(a, 1, 2);
    passesLeft(a);
    // Repeated inside the loop so that a break asked for during one pass ends the mode before the
    // next.
    guard(a);
    framesByDifficulty(a, 120, 90, 60, 30, false, readyShot3);
    a.call(hold42);
    passDone(a);
    guard(a);
    a.when(kNearAttack).call(hold42).when(kAnyWing).act(1, 27);
    framesByDifficulty(a, 25, 40, 55, 70, true);
    a.end().end();
}

// A flying mech's pass: a guard, at times a side hop, a forward flight for a time by difficulty, a rise or a
// sink, and at times a shot of slot 2.
void cruise(Asm& a) {
    // `cruises` reaches this through `call`, so the guard's `ret` ends one pass; the passes left
    // over stop at the same guard.
    guard(a);
    a.chance(1, 2)
        .chance(1, 2)
        .cmd(CmdMoveAngle, 1024)
        .otherwise()
        .cmd(CmdMoveAngle, 3072)
        .end()
        .act(0, 3)
        .end();
    // Puts the angle back to forward, since the hop above may have left it sideways.
    a.cmd(CmdMoveAngle, 0).act(0, 15);
    framesByDifficulty(a, 90, 60, 40, 30, true);
    a.chance(1, 2).chance(1, 2).call(riseOrSink<4, 5>).otherwise().call(riseOrSink<6, 7>).end().end();
    a.chance(1, 2).act(1, 18).when(kIntervalOut, 2);
    aim(a);
    a.cmd(CmdShot, 2).act(1, 19).end().end();
}

void cruises(Asm& a) {
    passes42(a, 2, 2);
    passesLeft(a);
    a.call(cruise);
    passDone(a);
}

void mode2(Asm& a) {
    guard(a);
    endOnRequest(a);
    byHeight(a, cruises);
}

// Modes past 2: passes of changing forms and a wing attack ((1, 17) instead of (1, 16) once all wings are
// broken), each between holds.
void modeOther(Asm& a) {
    guard(a);
    endOnRequest(a);
    passes42(a, 1, 2);
    // Action 17 leads toward mode 1, and from there 16, 18 and 19 lead to modes 0, 2 and 3, as
    // `battle42` uses them. The mech is brought to mode 0 here; each pass then goes to mode 3 for
    // the wing attack and back.
    a.unless(kModeIs, 0).actForce(0, 17).actForce(0, 16).end();
    passesLeft(a);
    guard(a);
    a.call(hold42).unless(kModeIs, 3).actForce(0, 17).actForce(0, 19).end();
    a.cmd(CmdMoveAngle, 0).unless(kAllWings).act(1, 16).otherwise().act(1, 17).end();
    a.unless(kModeIs, 0).actForce(0, 17).actForce(0, 16).end();
    a.call(hold42);
    passDone(a);
}

void mode0(Asm& a) {
    // After the limit break `limitAttack` replaces the range rounds, which sit in this
    // `otherwise`.
    a.when(kLimitBroke).call(limitAttack).otherwise();
    a.when(kRequest).when(kTargetAbove).call(highTarget).otherwise().when(kTargetBelow).call(lowTarget);
    a.otherwise().chance(50, 100).call(highTarget).otherwise().call(lowTarget).end().end().end().end();
    a.when(CondNearRange).call(near42).otherwise().when(CondMiddleRange).call(middle42);
    a.otherwise().call(far42).end().end();
    a.end();
}

/// The forced change toward mode `to` through action 17, the pause and action `through`.
void modeChange(Asm& a, s32 from1, s32 from2, u8 through) {
    // Mode 1 lies between the others: from two of them the mech goes through action 17 and a
    // pause, from mode 1 straight on. Hoping for mode 2 in mode 0 gives 17, the pause, 18. In the
    // hoped mode already, no test matches and nothing is forced.
    a.when(kModeIs, from1).actForce(0, 17).call(pause42).actForce(0, through);
    a.otherwise().when(kModeIs, from2).actForce(0, 17).call(pause42).actForce(0, through);
    a.otherwise().when(kModeIs, 1).actForce(0, through).end().end().end();
}

// The largest mech's battle each step: the mode change it hopes for, the cast-off at the limit break, the
// limit and half breaks' attacks once requested, then the routine of its current mode.
void battle42(Asm& a) {
    a.wait(1);
    a.when(kHope, 0);
    modeChange(a, 2, 3, 16);
    a.otherwise().when(kHope, 1).unless(kModeIs, 1).actForce(0, 17).end();
    a.otherwise().when(kHope, 2);
    modeChange(a, 0, 3, 18);
    a.otherwise();
    modeChange(a, 2, 0, 19);
    a.end().end().end();
    // The cast-off sets the flag it is tested by, so a later request doesn't play it again while
    // `mIsCastOff` stays set.
    a.when(kLimitReq).unless(kCastOff).cmd(cCastOffStep).cmd(cCastOff).act(1, 21).end();
    a.when(kModeIs, 0);
    aim(a);
    // The follow-up comes after the carrier call because it fires what slots 4 and 5 hold by then.
    a.cmd(CmdShot, 2).end().call(call5).cmd(cLimitDone).call(followUp).end();
    a.when(kHalfReq).call(call4).cmd(cHalfDone).call(followUp).end();
    a.when(kModeIs, 0).call(mode0);
    a.otherwise().when(kModeIs, 1).call(mode1);
    a.otherwise().when(kModeIs, 2).call(mode2).otherwise().call(modeOther).end().end().end();
}

// Life thresholds raise the break and attack requests; a pending break or a hit reaction turns the mech back
// to mode 0 with a reversal, else the hoped-for mode is drawn anew.
void interrupt42(Asm& a) {
    a.when(kLifeHalf).cmd(cHalfReq).end();
    a.when(kLifeLimit).cmd(cLimitReq).end();
    a.when(kLifeNear).cmd(cNearAttack).end();
    a.when(kLifeDash).cmd(cDashAttack).end();
    const auto turnBack = [&] { a.cmd(cHope, 0).cmd(cClearRequest).cmd(cReversalOn).giveWay(); };
    a.when(kLimitReq);
    turnBack();
    a.otherwise().when(kHalfReq);
    turnBack();
    a.otherwise().when(kLimitBroke);
    turnBack();
    a.end().end().end();
    // A hit reaction fixes the hope at mode 0. Otherwise it is drawn by halves: mode 0 in half the
    // cases, mode 3 in a quarter, modes 2 and 1 in an eighth each.
    a.when(kRequest).cmd(cHope, 0).cmd(cClearRequest).cmd(cReversalOn);
    a.otherwise().chance(1, 2).cmd(cHope, 0).otherwise().chance(1, 2).cmd(cHope, 3);
    a.otherwise().chance(1, 2).cmd(cHope, 2).otherwise().cmd(cHope, 1).end().end().end().end();
    a.giveWay();
}

void stand42(Asm& a) { heldStand(a, 30); }

HV_GH_PROGRAM(battle42Program, battle42)
HV_GH_PROGRAM(interrupt42Program, interrupt42)
HV_GH_PROGRAM(stand42Program, stand42)

HV_GH_PROGRAM(battle40Program, battle40)
HV_GH_PROGRAM(turnAround40Program, turnAround40)
HV_GH_PROGRAM(stand40Program, stand40)

}  // namespace thinkRg40
}  // namespace

u8 cThinkEmRg40::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg40;
    if (code >= kCond40Num || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    auto* mech = zeCast<uRg40>(character);
    const auto* target = zeCast<uCharacter>(mpTarget);
    switch (code) {
    case kBandIs: {
        const f32 x = character->mTargetPos.x;
        if (argument == 0)
            return x < kBands[0];
        if (argument == 5)
            return x > kBands[4];
        // The limits on `argument` are tested first, since they guard the reads at `argument - 1`
        // and `argument`.
        return argument > 0 && argument < 5 && x > kBands[argument - 1] && x < kBands[argument];
    }
    case kBandChoice:
        return argument == mBand;
    case kBand2Choice:
        return argument == mBand2;
    case kLanded:
        return mech && mech->mIsFlag2;
    case kHeld:
        return mIsHold;
    case kLowLife:
        if (!mech)
            return 0;
        // The test itself sets the latch: once life has been seen below 60 percent, this code
        // keeps `mIsLowLife` up even if life rises again. A share of 59 percent sets it, 61 does
        // not. A life maximum of 0 skips the division.
        if (!mech->mIsLowLife && character->mLifeMax > 0.0f && character->mLife / character->mLifeMax < 0.6f)
            mech->mIsLowLife = 1;
        return mech->mIsLowLife;
    case kFront:
        return mech && target && mech->isInFront(mech->getPos(), target->getPos());
    default:
        return 0;
    }
}

// The two band choices and the hold flag; `cHoldOff` clears it. None yields.
u8 cThinkEmRg40::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg40;
    if (code >= cCmd40Num || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    switch (code) {
    case cBand:
        mBand = u8(argument);
        break;
    case cBand2:
        mBand2 = u8(argument);
        break;
    case cHoldOn:
        mIsHold = 1;
        break;
    // After the range test above, `cHoldOff` is the one code left for this case. A command added
    // to the enum without its own case would clear the hold.
    default:
        mIsHold = 0;
        break;
    }
    return 0;
}

void cThinkEmRg40::actSearch(uCharacter* character) {
    using namespace thinkRg40;
    runMain(character, character->mUserWork[kTurnWork] ? turnAround40Program() : stand40Program());
}

void cThinkEmRg40::actBattle(uCharacter* character) {
    using namespace thinkRg40;
    runMain(character, character->mUserWork[kTurnWork] ? turnAround40Program() : battle40Program());
}

u16 cThinkEmRg40::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record), thinkRg40::kRow40);
}

// No record, or one with `Flag` at 0, gives -1 for no down. A hit on a leg node gives 2, another
// hit 0.
s16 cThinkEmRg40::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    return character->isLegNodeKind(record->NodeNo) ? 2 : 0;
}

u16 cThinkEmRg40::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    const u16 action = cThinkEmRgCommon::foldDown(classifyDown(character, record));
    // Replaces a chosen action by 0 while the guard status is set and the character reports a down
    // cancel. `kNoAction` passes unchanged, so a hit without a down doesn't become action 0.
    if (action != kNoAction && (character->mStatus & thinkRg40::kStatusDownGuard) &&
        character->isDownCancel())
        return 0;
    return action;
}

u16 cThinkEmRg41::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 category = classifyHit(character, record);
    // These four categories raise the notice that `battle41` answers with a missile dance. The
    // flag does not depend on the action `mapDamage` picks.
    const bool notice = category == 2 || category == 3 || category == 13 || category == 14;
    if (auto* mech = zeCast<uRg41>(character); mech && notice)
        mech->mIsDamageNotice = 1;
    return cThinkEmRgCommon::mapDamage(character, record, category, thinkRg40::kRow41);
}

// The pod mech's state for its battle script: the core, weapons and intervals, whether every pillar has
// reached its first or its second place, the formations, the two drawn picks, the live escorts (demo units
// left out), the target's depth, the object hits and the mech's readiness.
u8 cThinkEmRg41::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg40;
    if (code >= kCond41Num || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    // Null when the character is not a `uRg41`. The tests on the mech then answer 0, while those
    // on the picks, the escorts and the target still work.
    const auto* mech = zeCast<uRg41>(character);
    const auto* target = zeCast<uCharacter>(mpTarget);
    switch (code) {
    case kCoreBroken:
        return character->mIsPartsBreakEnd[2];
    case kWeaponFree:
        return mech && mech->isWeaponReady(argument);
    case kStunOut:
        return mech && mech->mStangunInterval <= 0.0f;
    case kDanceOut:
        return mech && mech->mMissileDanceActInterval <= 0.0f;
    case kNotice:
        return mech && mech->mIsDamageNotice;
    case kPillarsRetreated:
        return mech && mech->arePillarsRetreated();
    case kPillarsArrived:
        return mech && mech->arePillarsArrived();
    case kFormationIs:
        return mech && argument == mech->mFormationNo;
    case kFormationNowIs:
        return mech && argument == mech->mFormationNoNow;
    case kWaitOver:
        return mech && mech->mWaitTimer > 120.0f;
    case kPickAIs:
        return (argument & 0xFF) == mPickA;
    case kPickBIs:
        return (argument & 0xFF) == mPickB;
    case kFewEscorts:
        return uRg41::countSummons() < argument;
    case kTargetFarZ:
        return target && target->getPos().z > 34800.0f;
    case kManyHits:
        return mech && mech->mObjHitCnt > 29;
    case kMechReady:
        return mech && mech->isBattleStarted();
    default:
        return 0;
    }
}

// The pod mech's orders: the pillars' formation and retreat, its own formation numbers, the wait timer, the
// escorts' summons and the two picks, drawn from every choice or from its near or far set.
u8 cThinkEmRg41::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg40;
    if (code >= cCmd41Num || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* mech = zeCast<uRg41>(character);
    // `count` must be the table's length, as the modulo keeps the index within it: a draw of 13
    // over the 7 entries of `kFarA` reads index 6, which is pick 10.
    const auto pick = [](const u8* values, u32 count) {
        return values[cThinkEmGhCommon::drawRandom() % count];
    };
    // The values are positions in the lists given to `byPick`, 0 to 10 for A and 0 to 8 for B, so
    // the tables must change along with those lists.
    static constexpr u8 kNearA[] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
    static constexpr u8 kFarA[] = {0, 1, 2, 3, 5, 8, 10};
    static constexpr u8 kNearB[] = {0, 1, 4, 5, 6};
    static constexpr u8 kFarB[] = {2, 3, 4, 5, 7, 8};
    switch (code) {
    case cPillarsRetreat:
        if (mech)
            mech->retreatPillars();
        break;
    case cPillarFormation:
        if (mech)
            mech->setPillarFormation(u32(argument));
        break;
    case cFormation:
        if (mech)
            mech->mFormationNo = u8(argument);
        break;
    case cFormationNow:
        if (mech)
            mech->mFormationNoNow = u8(argument);
        break;
    case cWaitClear:
        if (mech)
            mech->mWaitTimer = 0.0f;
        break;
    case cWaitCount:
        if (mech)
            mech->mWaitTimer += frameStep();
        break;
    case cDrawA:
        // The 11 must equal the number of patterns listed in `attackA`, as the 9 below must equal
        // that in `attackB`.
        mPickA = u8(cThinkEmGhCommon::drawRandom() % 11);
        break;
    case cDrawB:
        mPickB = u8(cThinkEmGhCommon::drawRandom() % 9);
        break;
    case cEscort:
        if (mech)
            mech->summonCreature();
        break;
    case cNoticeClear:
        if (mech)
            mech->mIsDamageNotice = 0;
        break;
    case cPickA8:
        mPickA = 8;
        break;
    case cPickANear:
        mPickA = pick(kNearA, 9);
        break;
    case cPickAFar:
        mPickA = pick(kFarA, 7);
        break;
    case cPickBNear:
        mPickB = pick(kNearB, 5);
        break;
    case cPickBFar:
        mPickB = pick(kFarB, 6);
        break;
    default:
        break;
    }
    return 1;
}

void cThinkEmRg41::actSearch(uCharacter* character) { runMain(character, thinkRg40::search41Program()); }

void cThinkEmRg41::actBattle(uCharacter* character) { runMain(character, thinkRg40::battle41Program()); }

// The arm break goes first when both flags are 1; with neither at 1 no action is requested.
void cThinkEmRg41::startReactionB(uCharacter* character) {
    const auto* mech = zeCast<uRg41>(character);
    if (mech && mech->mIsGuardBreakArm == 1)
        character->requestActionForce(3, 16);
    else if (mech && mech->mIsGuardBreakBody == 1)
        character->requestActionForce(3, 17);
}

u16 cThinkEmRg41::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return classifyDown(character, record) < 0 ? kNoAction : 0;
}

void cThinkEmRg42::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    cThinkEnemy::registerProperties(list);
    list.addPage(this, "ThinkEmRg42");
    list.add(P("mIsHalfBreak", P::TypeBool, 0, this, &mIsHalfBreak));
    list.add(P("mIsLimitBreak", P::TypeBool, 0, this, &mIsLimitBreak));
    list.add(P("mIsHalfBreakReq", P::TypeBool, 0, this, &mIsHalfBreakReq));
    list.add(P("mIsLimitBreakReq", P::TypeBool, 0, this, &mIsLimitBreakReq));
    list.add(P("mIsNearAttack", P::TypeBool, 0, this, &mIsNearAttack));
    list.add(P("mIsDashAttack", P::TypeBool, 0, this, &mIsDashAttack));
    list.add(P("mIsReversalReq", P::TypeBool, 0, this, &mIsReversalReq));
    list.addPageEnd(this);
}

namespace {
namespace thinkRg40 {

/// D(w, x, y, z) of the single-player game's difficulty; 0 for any other.
f32 byDifficulty(f32 w, f32 x, f32 y, f32 z) {
    const f32 values[] = {w, x, y, z};
    const u32 d = cThinkEmGhCommon::difficulty();
    // A difficulty outside the four gives a threshold of 0. A life share of 0 or more can't be
    // below it, so the life tests then fail.
    return d < 4 ? values[d] : 0.0f;
}

}  // namespace thinkRg40
}  // namespace

// The largest mech's state for its scripts: its hoped and current modes, the partner carrier, weapons and
// parts, heights against the target and the homing point, the break and attack flags, and life shares whose
// thresholds rise with the difficulty.
u8 cThinkEmRg42::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg40;
    if (code >= kCond42Num || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* mech = zeCast<uRg42>(character);
    const bool* broken = character->mIsPartsBreakEnd;
    // Life in percent; a maximum of 0 counts as 0 percent instead of being divided by.
    const f32 life = character->mLifeMax > 0.0f ? character->mLife / character->mLifeMax * 100.0f : 0.0f;
    const ZeVector3& pos = character->getPos();
    // The offset runs from the mech to the point, so a positive y means the point is above.
    const auto homing = [&] { return mech ? mech->mHomingTargetPos - pos : ZeVector3(); };
    // The limits come before the read, so a slot number outside 0 to 7 counts as empty.
    const auto weaponIn = [&](s32 slot) { return slot >= 0 && slot < 8 && character->mpWp[slot] != nullptr; };
    switch (code) {
    case kHope:
        return mech && (argument & 0xFF) == mech->mHopeMode;
    case kModeIs:
        return mech && (argument & 0xFF) == mech->mMode;
    case kCarrierReady:
        return mech && mech->isPartnerLive();
    case kIntervalOut:
        return mech && argument >= 0 && mech->isWeaponReady(u32(argument));
    case kTargetAbove:
        return character->mTargetPos.y - pos.y > 5000.0f;
    case kTargetBelow:
        return pos.y - character->mTargetPos.y > 5000.0f;
    case kHasWeapon:
        return weaponIn(argument);
    case kSideSlots:
        // A non-zero argument asks for an empty side slot, 0 for a filled one. Both hold when just
        // one of slots 4 and 5 is filled.
        return argument != 0 ? (!weaponIn(4) || !weaponIn(5)) : (weaponIn(4) || weaponIn(5));
    case kManyBroken:
        return mech && mech->isHalfBroken();
    case kPartBroken:
        return argument >= 0 && character->isPartsBreak(u32(argument));
    case kArmsWhole:
        // Still true with one of the two parts broken; it turns false when both are. `kBackWhole`
        // works the same way over three parts.
        return !(broken[0] && broken[1]);
    case kBackWhole:
        return !(broken[4] && broken[5] && broken[6]);
    case kHeadBroken:
        return broken[2] || broken[3];
    case kAnyWing:
        return broken[7] || broken[8] || broken[9];
    case kAllWings:
        return broken[7] && broken[8] && broken[9];
    case kHighAlone:
        return character->mUserWork[kPartnerWork] == 0 && pos.y > 45000.0f;
    case kLowAlone:
        return character->mUserWork[kPartnerWork] == 0 && pos.y < 27000.0f;
    case kCastOff:
        return mech && mech->mIsCastOff;
    case kHomingAbove:
        return mech && homing().y > 5000.0f;
    case kHomingBelow:
        return mech && -homing().y > 5000.0f;
    case kHomingNearY:
        return mech && std::fabs(homing().y) < f32(argument);
    case kHomingNearXZ: {
        const ZeVector3 h = homing();
        return mech && length(ZeVector3(h.x, 0.0f, h.z)) < f32(argument);
    }
    case kRequest:
        return mech && mech->mIsHitReact;
    case kHalfBroke:
        return mIsHalfBreak;
    case kLimitBroke:
        return mIsLimitBreak;
    case kLifeHalf:
        // At difficulty 2 the half break is due below 80 percent and the limit break below 45. The
        // limit value is the lower one at each of the four difficulties, so falling life reaches
        // the half break first.
        return life < byDifficulty(50, 70, 80, 90);
    case kLifeLimit:
        return life < byDifficulty(20, 35, 45, 55);
    case kHalfReq:
        return mIsHalfBreakReq;
    case kLimitReq:
        return mIsLimitBreakReq;
    case kMineOut:
        return mech && mech->isIntMineReady();
    case kNearAttack:
        return mIsNearAttack;
    // One threshold serves both, so `interrupt42` raises the near and dash flags together.
    case kLifeNear:
    case kLifeDash:
        return life < byDifficulty(30, 50, 60, 80);
    case kDashAttack:
        return mIsDashAttack;
    case kPartnerShot:
        return character->mUserWork[kPartnerWork] != 0 && mech && mech->isOtherSpecialActive();
    case kReversal:
        return mIsReversalReq;
    default:
        return 0;
    }
}

// The largest mech's orders: its hoped mode, the carrier's weapon, the cast-off, the homing point and the
// break and attack flags; a request flag becomes its done flag once the script has run the break.
u8 cThinkEmRg42::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg40;
    if (code >= cCmd42Num || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* mech = zeCast<uRg42>(character);
    switch (code) {
    case cHope:
        if (mech)
            mech->mHopeMode = u8(argument);
        break;
    case cCarrierRequest:
        if (mech && argument >= 0)
            mech->requestPartnerWeapon(u32(argument));
        break;
    case cCastOffStep:
        if (mech)
            mech->startCastOff();
        break;
    case cCastOff:
        if (mech)
            mech->mIsCastOff = 1;
        break;
    case cHoming:
        if (mech)
            mech->setHomingTargetPos(argument);
        break;
    case cClearRequest:
        if (mech)
            mech->mIsHitReact = false;
        break;
    case cHalfReq:
        mIsHalfBreakReq = true;
        break;
    case cLimitReq:
        mIsLimitBreakReq = true;
        break;
    // From this order on, `halfShot` and `shot6OrJet` use shot 6.
    case cHalfDone:
        mIsHalfBreakReq = false;
        mIsHalfBreak = true;
        break;
    // From this order on, `guard` ends the range rounds and `mode0` turns to `limitAttack`.
    case cLimitDone:
        mIsLimitBreakReq = false;
        mIsLimitBreak = true;
        break;
    case cMine:
        if (mech)
            mech->addIntMineInterval();
        break;
    case cNearAttack:
        mIsNearAttack = true;
        break;
    case cDashAttack:
        mIsDashAttack = true;
        break;
    case cReversalOn:
        mIsReversalReq = true;
        break;
    // `cReversalOff` is the one code left for this case; an order added without its own case would
    // clear the reversal.
    default:
        mIsReversalReq = false;
        break;
    }
    return 0;
}

void cThinkEmRg42::actSearch(uCharacter* character) { runMain(character, thinkRg40::stand42Program()); }

void cThinkEmRg42::actBattle(uCharacter* character) {
    using namespace thinkRg40;
    // With the partner slot set, the breaks and the near attack don't wait for the life
    // thresholds. The flags are written at each call, before the scripts run, so a request taken
    // back by `cHalfDone` or `cLimitDone` is up again at the next call.
    if (character->mUserWork[kPartnerWork] != 0) {
        mIsHalfBreakReq = true;
        mIsLimitBreakReq = true;
        mIsNearAttack = true;
    }
    // The interrupt program raises the requests and draws `mHopeMode`, which `battle42` turns into
    // a mode change at the start of its round.
    runMainWithInterrupt(character, battle42Program(), interrupt42Program());
}

u16 cThinkEmRg42::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record), thinkRg40::kRow42);
}
