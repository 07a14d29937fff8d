#include "cThinkEmRg30.h"
#include "GameMath.h"
#include "cObjSetSpawner.h"
#include "uFighter.h"
#include "uRg01.h"

#include <algorithm>
#include <iterator>

HV_THINK_DEFINE(cThinkEmRg30, cThinkEnemy, 0x1A023000)

namespace {
namespace thinkRg30 {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

constexpr DamageRow kRow30{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartNone};
constexpr u8 kEscortModel = 0x31;
constexpr u8 kSoldierModel = 0x43;
constexpr f32 kSpeedLimit = 100.0f;
constexpr u8 kShotSelf = 7;
const ZeVector3 kP1(-16454.0f, -95977.0f, 97223.0f);
const ZeVector3 kP2(-16497.0f, -7000.0f, 96273.0f);
const ZeVector3 kP3(-16348.0f, -10837.0f, 98652.0f);
constexpr u32 kListA[] = {40, 54, 55, 56, 59, 60, 61, 62};  // entries of record list 0
constexpr u32 kListB[] = {17, 18};                          // entries of record list 1

enum Cond30 : u32 {
    kFewEscorts,
    kWayClear,
    kJumpStep,
    kGrounded,
    kFewSoldiers,
    kNodeByFree,
    kFallStart,
    kCondNum
};
enum Cmd30 : u32 {
    cMoveTurned,
    cTurnSpeed,
    cSpeedByFree,
    cNodeRouteByFree,
    cJumpOff,
    cSwitch,
    cDrawn,
    cSpawnA,
    cWeaponTable,
    cSpawnB,
    cAimP3,
    cToP1,
    cShotSelf,
    cClearTargets,
    cMoveToP2,
    cShotP2,
    cCmdNum
};
enum Base30 : u32 {
    CondNodeAround = 0x60000001,
    CondMayLeaveGround = 0x40000007,
    CmdNodeRoute = 0x60000019,
};

/// Spawns `entries` of record list `list` in order, up to the first that cannot be spawned.
void spawnList(u32 list, const u32* entries, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        if (!cObjSetSpawner::getInstance().spawnStageRecord(list, entries[i]))
            return;
    }
}

// ---- Scripts

using blocks::draw;
using blocks::oneFrame;
using blocks::setFree;
using blocks::shoot;
using blocks::waitSteps;
using blocks::whenIs;
using blocks::whileLeft;
void aim(Asm& a, s32 n) { a.cmd(CmdScatterAim, n); }
void firePrimary(Asm& a) {
    aim(a, 0);
    a.when(CondTargetInSight);
    shoot(a, 0);
    a.end();
}
void leg(Asm& a) { a.when(kFallStart).act(0, 10).end(); }
Asm& within(Asm& a, s32 d) { return a.when(CondTargetDist, d); }
void lowered(Asm& a, u32 index) { a.w({P::OpSubFree, index, 1}); }
/// `rounds` of aim `n`, shoot 1 and a wait of `gap` frame steps.
void rounds(Asm& a, u32 count, s32 n, u32 gap) {
    a.repeat(count);
    aim(a, n);
    shoot(a, 1);
    waitSteps(a, gap);
    a.endRepeat();
}
/// The route walk (0, 120) a frame at a time while `mFree[2]` lasts, up to the route's end.
void routeLegs(Asm& a) {
    whileLeft(a, 2);
    a.when(CondActionDone).leave().end();
    leg(a);
    a.act(0, 120);
    oneFrame(a);
    lowered(a, 2);
    a.endWhile();
}
void dashAway(Asm& a) { a.cmd(cMoveTurned, 2048).cmd(cSpeedByFree, 1); }

// The hidden reinforcement by the step in free word 3: hide and set a count of 3600 steps, wait for it to run
// out or for the escorts to fall, then appear at the second fixed point with its boss gauge and start battle.
void appearance(Asm& a) {
    a.w({P::OpSwitch, 3});
    a.w({P::OpCase, 0});
    a.cmd(cDrawn, 0).cmd(cSwitch, 0).cmd(cJumpOff, 0);
    setFree(a, 3, 1);
    setFree(a, 2, 3600);
    a.act(0, 0);
    oneFrame(a);
    a.leave();
    a.w({P::OpCase, 1});
    lowered(a, 2);
    a.w({P::OpIf, P::CondLess, 2, 1}).otherwise().when(kFewEscorts, 1).otherwise();
    oneFrame(a);
    a.startOver().end().end();
    a.act(0, 0).wait(30);
    setFree(a, 3, 2);
    a.leave();
    a.w({P::OpDefault});
    a.cmd(cShotP2).wait(20).cmd(cDrawn, 1).cmd(cSwitch, 1).cmd(cMoveToP2);
    setFree(a, 1, 0);
    a.act(0, 24);
    setFree(a, 3, 0);
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle);
    a.w({P::OpEndSwitch});
}

// A walk to a patrol point, three shots with pauses when free word 0 is 2, then a pause.
void routeRun(Asm& a) {
    a.cmd(0x60000018);
    routeLegs(a);
    whenIs(a, 0, 2).repeat(3);
    firePrimary(a);
    waitSteps(a, 45);
    a.endRepeat().act(0, 0);
    waitSteps(a, 60);
    a.end();
    a.act(0, 0);
    waitSteps(a, 10);
}

// A hop (0, 3), then a dash away and the landing (0, 7): half the time after a shot if within 4000, else
// after a drawn run of slot-1 shots while free word 0 is 2.
void dashStep(Asm& a) {
    a.act(0, 3).chance(1, 2);
    within(a, 4000);
    firePrimary(a);
    waitSteps(a, 20);
    a.end();
    dashAway(a);
    a.act(0, 7).ret().end();
    draw(a, 2, 10, 31);
    whileLeft(a, 2);
    whenIs(a, 0, 2);
    aim(a, 0);
    shoot(a, 1);
    a.end();
    oneFrame(a);
    lowered(a, 2);
    a.endWhile();
    dashAway(a);
    a.act(0, 7);
}

// `Rounds` walking legs ahead, then, where it may leave the ground, a dash away with a jump or a slide.
template <u32 Rounds, bool Jump>
void advance(Asm& a) {
    a.cmd(cTurnSpeed, 90).cmd(CmdMoveAngle, 0);
    a.repeat(Rounds);
    leg(a);
    a.act(0, 1).endRepeat();
    a.when(CondMayLeaveGround);
    dashAway(a);
    if (Jump)
        a.act(0, 5).act(0, 6);
    else
        a.act(0, 25);
    a.end().act(0, 0);
    waitSteps(a, 5);
}

// Where it may leave the ground the mech hops toward the first fixed point and keeps steering there until it
// lands, then hops on with the speed of free word 1 and walks a few legs.
void hopToP1(Asm& a) {
    a.when(CondMayLeaveGround).cmd(cTurnSpeed, 90).cmd(cToP1).act(0, 3);
    a.repeat(20).cmd(cToP1);
    oneFrame(a);
    a.endRepeat();
    a.whileNot(kGrounded).cmd(cToP1);
    oneFrame(a);
    a.endWhile();
    a.end();
    a.when(CondMayLeaveGround).cmd(cToP1).cmd(cMoveTurned, 0).cmd(cSpeedByFree, 1).act(0, 5).act(0, 6).end();
    a.repeat(5);
    leg(a);
    a.act(0, 1).endRepeat();
    a.cmd(CmdSelectTarget, 0);
    waitSteps(a, 2);
    a.act(0, 0);
}

void nodeRun(Asm& a) {
    a.act(0, 0);
    waitSteps(a, 2);
    a.when(kNodeByFree, 1).cmd(cNodeRouteByFree, 1);
    draw(a, 2, 120, 121);
    routeLegs(a);
    a.end();
}

// A run along the node route of free word 1, a hop toward the first fixed point, three bursts when free word
// 0 is 2, and a long pause.
void nodeSweep(Asm& a) {
    setFree(a, 1, 65536);
    a.call(nodeRun);
    setFree(a, 1, -20);
    a.call(hopToP1).act(0, 0);
    whenIs(a, 0, 2).repeat(3);
    firePrimary(a);
    rounds(a, 10, 150, 2);
    a.endRepeat().end();
    a.act(0, 0);
    waitSteps(a, 90);
}

// Two strafing legs of 45 steps at an eighth turn to either side, each followed by a drawn number of shots.
void strafeVolley(Asm& a) {
    const auto leg45 = [&](s32 angle) {
        a.cmd(CmdMoveAngle, angle).repeat(45).act(0, 2);
        leg(a);
        a.endRepeat();
        draw(a, 2, 2, 4);
    };
    a.cmd(cTurnSpeed, 30);
    leg45(512);
    whileLeft(a, 2);
    firePrimary(a);
    oneFrame(a);
    lowered(a, 2);
    a.endWhile();
    leg45(3584);
    whileLeft(a, 2);
    aim(a, 0);
    shoot(a, 1);
    oneFrame(a);
    lowered(a, 2);
    a.endWhile();
}

// The fight at half life or more: beyond 2800 the mech runs a route and dashes, nearer it advances; then it
// fires from a stand, sweeps the nodes, dashes, hops toward the first fixed point, fires again and dashes
// twice.
void healthy(Asm& a) {
    a.unless(CondTargetDist, 2800);
    setFree(a, 0, 1);
    draw(a, 2, 90, 91);
    a.call(routeRun);
    setFree(a, 0, 2);
    setFree(a, 1, 30);
    a.call(dashStep);
    a.otherwise().unless(CondTargetDist, 2000);
    setFree(a, 1, -40);
    a.call(advance<20, true>);
    a.otherwise();
    setFree(a, 1, 20);
    a.call(advance<10, false>);
    setFree(a, 1, -40);
    a.call(advance<20, true>);
    a.end().end();
    a.act(0, 0).repeat(2);
    firePrimary(a);
    rounds(a, 20, 180, 2);
    a.endRepeat();
    setFree(a, 0, 1);
    a.call(nodeSweep);
    setFree(a, 0, 2);
    setFree(a, 1, 30);
    a.call(dashStep);
    setFree(a, 1, 50);
    a.call(hopToP1);
    setFree(a, 1, -30);
    a.call(hopToP1).act(0, 0);
    waitSteps(a, 20);
    a.chance(3, 4).repeat(2);
    aim(a, 0);
    shoot(a, 0);
    waitSteps(a, 20);
    a.endRepeat().otherwise();
    rounds(a, 30, 80, 3);
    a.end().act(0, 0);
    waitSteps(a, 30);
    a.repeat(2);
    setFree(a, 0, 2);
    setFree(a, 1, 30);
    a.call(dashStep).endRepeat();
}

// The fight below half life: beyond 2800 it fires and strafes, closing in if then within 2000; beyond 2000 it
// walks at an angle firing; nearer it backs away, dashes and shoots, advancing again when it may leave the
// ground. Then a sweep, a strafing volley and a route run.
void wounded(Asm& a) {
    a.unless(CondTargetDist, 2800).act(0, 0).repeat(3);
    firePrimary(a);
    rounds(a, 10, 80, 2);
    a.endRepeat().cmd(cTurnSpeed, 90).call(strafeVolley);
    within(a, 2000).repeat(3);
    setFree(a, 1, 8);
    a.call(advance<10, false>).endRepeat().end();
    a.otherwise().unless(CondTargetDist, 2000).cmd(cTurnSpeed, 60).cmd(cMoveTurned, 800).act(0, 2).repeat(3);
    leg(a);
    firePrimary(a);
    rounds(a, 10, 80, 2);
    a.endRepeat().act(0, 0);
    waitSteps(a, 20);
    a.otherwise().cmd(cTurnSpeed, 10).cmd(CmdMoveAngle, 2048).repeat(120).act(0, 2);
    leg(a);
    a.endRepeat();
    setFree(a, 0, 2);
    setFree(a, 1, -10);
    a.call(dashStep).act(0, 0).repeat(3);
    aim(a, 80);
    a.when(CondTargetInSight);
    shoot(a, 0);
    waitSteps(a, 20);
    a.otherwise();
    shoot(a, 1);
    waitSteps(a, 2);
    a.end().endRepeat();
    a.when(CondMayLeaveGround);
    setFree(a, 1, 30);
    a.call(advance<20, true>).end().act(0, 0);
    waitSteps(a, 20);
    a.end().end();
    setFree(a, 0, 2);
    a.call(nodeSweep).call(strafeVolley).act(0, 0);
    waitSteps(a, 60);
    setFree(a, 0, 2);
    draw(a, 2, 90, 91);
    a.call(routeRun);
}

void battleMain(Asm& a) {
    a.cmd(CmdSelectTarget, 0);
    a.when(CondLifePercent, 50).call(healthy).otherwise().call(wounded).end();
}

void battleInterrupt(Asm& a) {
    within(a, 1000).chance(1, 4).cmd(cShotSelf);
    setFree(a, 1, -40);
    a.call(advance<20, true>);
    a.otherwise().chance(1, 3);
    setFree(a, 1, 10);
    a.call(advance<10, false>).end().end().end();
    a.giveWay();
}

HV_GH_PROGRAM(appearanceProgram, appearance)
HV_GH_PROGRAM(battleProgram, battleMain)
HV_GH_PROGRAM(battleInterruptProgram, battleInterrupt)

}  // namespace thinkRg30
}  // namespace

u16 cThinkEmRg30::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record), thinkRg30::kRow30);
}

void cThinkEmRg30::onAlive(uCharacter*) { mIsForceAct = 1; }

void cThinkEmRg30::actStandby(uCharacter* character) { runMain(character, thinkRg30::appearanceProgram()); }

void cThinkEmRg30::actSearch(uCharacter* character) {
    runMainWithInterrupt(character, thinkRg30::battleProgram(), thinkRg30::battleInterruptProgram());
}

void cThinkEmRg30::actBattle(uCharacter* character) {
    runMainWithInterrupt(character, thinkRg30::battleProgram(), thinkRg30::battleInterruptProgram());
}

f32 cThinkEmRg30::runFree(u32 index) const {
    const cThinkScript& runner = mpRunScript ? *mpRunScript : mThinkScript;
    return index < cThinkScript::kFreeNum ? runner.mFree[index] : 0.0f;
}

// The reinforcement's conditions: how few escorts and soldiers are left, the way aside, the jump, the ground,
// a route node near a free word's filter and the start of a fall.
u8 cThinkEmRg30::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg30;
    if (code >= kCondNum || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    switch (code) {
    case kFewEscorts:
        return s32(countEnemyControlled(uCharacter::GroupMech, kEscortModel)) <= argument;
    case kWayClear:
        return !isSideBlocked(character, argument);
    case kJumpStep:
        return zeCast<uFighter>(character) && cThinkEmGhCommon::isAct(character, 0, 3) &&
               character->mJump.mRno == 2;
    case kGrounded:
        return character->mJump.mRno == 1;
    case kFewSoldiers:
        return s32(countEnemyControlled(uCharacter::GroupHuman, kSoldierModel)) <= argument;
    case kNodeByFree:
        return u32(argument) < cThinkScript::kFreeNum &&
               cThinkEnemy::checkCondition(character, CondNodeAround, s32(runFree(u32(argument))));
    case kFallStart:
        return character->checkFallStart(500.0f);
    default:
        return 0;
    }
}

// The mech's moves, its boss gauge and look, the reinforcements it calls in, its weapon table and the fixed
// points of its stage. The move, turn-speed and both shot commands yield.
u8 cThinkEmRg30::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg30;
    if (code >= cCmdNum || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    switch (code) {
    case cMoveTurned:
        character->mMoveVec = turnedFacing(character, argument);
        return 1;
    case cTurnSpeed:
        character->mTurnSpeed = s16(argument);
        return 1;
    case cSpeedByFree: {
        const f32 speed = std::clamp(runFree(u32(argument)), -kSpeedLimit, kSpeedLimit);
        character->mSpd = turnedFacing(character, 0) * speed;
        return 0;
    }
    case cNodeRouteByFree:
        if (u32(argument) < cThinkScript::kFreeNum)
            cThinkEnemy::execCommand(character, CmdNodeRoute, s32(runFree(u32(argument))));
        return 0;
    case cJumpOff:
        character->mJump.mRno = 4;
        return 0;
    case cSwitch:
        if (auto* cannon = zeCast<uRg30>(character))
            cannon->setBossGauge(argument != 0);
        return 0;
    case cDrawn:
        character->setTrans(argument != 0);
        return 0;
    case cSpawnA:
        spawnList(0, kListA, u32(std::size(kListA)));
        return 0;
    case cWeaponTable:
        uRg30::applySpecialWeaponTable(*character);
        return 0;
    case cSpawnB:
        spawnList(1, kListB, u32(std::size(kListB)));
        return 0;
    case cAimP3:
        if (argument == 0)
            character->mShootTargetPos = kP3;
        return 0;
    case cToP1: {
        const ZeVector3 to(kP1.x - character->getPos().x, 0.0f, kP1.z - character->getPos().z);
        const f32 l = length(to);
        if (l > 0.0f)
            character->mMoveVec = to * (1.0f / l);
        character->mTargetPos = kP1;
        return 0;
    }
    case cShotSelf:
        character->mShootTargetPos = character->getPos();
        requestShotClear(character, kShotSelf);
        return 1;
    case cClearTargets:
        std::fill(std::begin(mpTargetChar), std::end(mpTargetChar), nullptr);
        mpTarget = nullptr;
        return 0;
    case cMoveToP2:
        character->setPos(kP2);
        return 0;
    case cShotP2:
        character->mShootTargetPos = kP2;
        requestShotClear(character, kShotSelf);
        return 1;
    default:
        return 0;
    }
}
