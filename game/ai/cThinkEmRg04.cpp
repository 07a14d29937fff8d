#include "cThinkEmRg04.h"
#include "ZeAngle.h"

#include <cmath>

HV_THINK_EM_GH_DEFINE(cThinkEmRg04, cThinkEnemy, 0x1A020400)
HV_THINK_EM_GH_DEFINE(cThinkEmRg05, cThinkEnemy, 0x1A020500)

namespace {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

constexpr f32 kAhead = 1000.0f;
constexpr DamageRow kRow04{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartBit};
constexpr DamageRow kRow05{kPlain, 3, 8, 13, 14, kNone, PartBit};
constexpr u32 kCondNoCharge = 0x4000000F;
constexpr s32 kLongChargeModel = 71;
constexpr s32 kFront = 341;
constexpr s32 kFace = 113;
constexpr s32 kFaceClose = 56;
constexpr u32 kHuman = 1;

// The entries of the main runner.
enum Entry : u32 { Time, Charge1, Charge0, State1, State0, Direction, Passes };

void setFree(Asm& a, u32 index, s32 value) { cThinkEmGhCommon::setVar(a, index, value); }
void lower(Asm& a, u32 index) { a.w({P::OpSubFreeTime, index, 1}); }
/// While `mFree[index]` is above 0.
void whileLeft(Asm& a, u32 index) { a.w({P::OpWhile, P::CondGreater, index, 0}); }
/// When the whole part of `mFree[index]` is 0.
void whenSpent(Asm& a, u32 index) { a.w({P::OpIf, P::CondLess, index, 1}); }
void whenIs(Asm& a, u32 index, s32 value) { a.w({P::OpIf, P::CondEqual, index, u32(value)}); }
void aim(Asm& a) { a.cmd(CmdScatterAim, 100); }

/// The weapon conditions of a hand slot and its charge entries.
struct Slot {
    s32 mSlot;
    u32 mChargeCond;
    u32 mModelCond;
    u32 mState;
    u32 mTime;
};
constexpr Slot kSlots[] = {{1, CondChargeWeapon1, CondSingleShot1, State1, Charge1},
                           {0, CondChargeWeapon0, CondSingleShot0, State0, Charge0}};

void chargeSetUp(Asm& a) {
    for (const Slot& s : kSlots) {
        a.when(s.mChargeCond, kChargeKind).cmd(CmdCharge, s.mSlot);
        setFree(a, s.mState, 1);
        a.when(s.mModelCond, kLongChargeModel);
        setFree(a, s.mTime, 60);
        a.otherwise();
        setFree(a, s.mTime, 45);
        a.end().otherwise();
        setFree(a, s.mState, 0);
        setFree(a, s.mTime, 0);
        a.end();
    }
}

/// The frame's shots: a charge fired once its time is spent and the target is in front, then its
/// cool-down; a plain weapon fired whenever the target is in front.
template <bool Aims>
void fireTick(Asm& a) {
    for (const Slot& s : kSlots) {
        a.when(s.mChargeCond, kChargeKind);
        whenIs(a, s.mState, 1);
        lower(a, s.mTime);
        whenSpent(a, s.mTime);
        setFree(a, s.mTime, 1);
        a.when(CondTargetAngle, kFront);
        if (Aims)
            aim(a);
        a.cmd(CmdShotReady, s.mSlot);
        a.when(s.mModelCond, kLongChargeModel);
        setFree(a, s.mState, 2);
        setFree(a, s.mTime, 30);
        a.otherwise();
        setFree(a, s.mState, 0);
        setFree(a, s.mTime, 0);
        a.end().end().end();
        a.otherwise();
        whenIs(a, s.mState, 2);
        a.w({P::OpIf, P::CondGreater, s.mTime, 0});
        lower(a, s.mTime);
        whenSpent(a, s.mTime);
        setFree(a, s.mState, 0);
        a.end().otherwise();
        setFree(a, s.mState, 0);
        a.end().end().end();
        a.otherwise().when(CondTargetAngle, kFront);
        if (Aims)
            aim(a);
        a.cmd(CmdShotReady, s.mSlot).end().end();
    }
}

void directionStep(Asm& a) {
    static constexpr s32 kAngles[] = {1024, 2048, 3072};
    for (u32 i = 0; i < 3; ++i) {
        whenIs(a, Direction, s32(i + 1));
        a.cmd(CmdMoveAngle, kAngles[i]).otherwise();
    }
    a.w({P::OpIf, P::CondNotEqual, Direction, 4}).cmd(CmdMoveAngle, 0).end();
    a.end().end().end();
}

void edgeStop(Asm& a) {
    a.when(CondDropAhead, 500).act(0, 0).otherwise().when(CondLavaAhead, 500).act(0, 0).end().end();
}

/// The frame count held at 1 while a charge is still pending.
void keepWhileCharging(Asm& a) {
    lower(a, Time);
    whenSpent(a, Time);
    a.unless(kCondNoCharge);
    setFree(a, Time, 1);
    a.end().end();
}

/// Walk (1), run (2) or stand (0) for `mFree[0]` frame steps, firing every frame.
template <bool Aims>
void movingFire(Asm& a, u8 action) {
    chargeSetUp(a);
    a.act(0, action);
    whileLeft(a, Time);
    if (action != 0) {
        directionStep(a);
        edgeStop(a);
    }
    fireTick<Aims>(a);
    a.w({P::OpWaitFramesNoInterrupt, 1});
    keepWhileCharging(a);
    a.endWhile();
}

void moving(Asm& a, u8 action) {
    a.act(0, action);
    whileLeft(a, Time);
    directionStep(a);
    edgeStop(a);
    a.wait(1);
    lower(a, Time);
    a.endWhile();
}

void waitBlock(Asm& a) {
    a.act(0, 0);
    whileLeft(a, Time);
    lower(a, Time);
    a.wait(1);
    a.endWhile();
}

void waitFor(Asm& a, s32 steps) {
    setFree(a, Time, steps);
    waitBlock(a);
}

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
    fireTick<false>(a);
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

void woundedNear05(Asm& a) {
    a.cmd(CmdMoveAngle, 2048);
    walkFor(a, 2, 30);
    const auto backOff = [&] {
        aim(a);
        a.cmd(CmdMoveAngle, 2048);
        setFree(a, Direction, 2);
        setFree(a, Time, 15);
        movingFire<false>(a, 1);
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

void idleMain(Asm& a) { cThinkEmGhCommon::pause(a, 60); }

HV_GH_PROGRAM(idle05, idleMain)
HV_GH_PROGRAM(battle05A, (battle05<CondFarRange, 50>))
HV_GH_PROGRAM(battle05B, (battle05<CondFlatFar, 75>))

}  // namespace

u16 cThinkEmRg04::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow04);
}

u8 cThinkEmRg04::execCommand(uCharacter* character, u32 code, s32 argument) {
    return code == kYield ? 1 : cThinkEnemy::execCommand(character, code, argument);
}

void cThinkEmRg04::modeStandby(uCharacter* character) {
    if (character->mKind != 1)
        cThinkEnemy::modeStandby(character);
}

u16 cThinkEmRg05::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow05);
}

u8 cThinkEmRg05::checkCondition(uCharacter* character, u32 code, s32 argument) {
    return code == kTrue ? 1 : cThinkEnemy::checkCondition(character, code, argument);
}

u8 cThinkEmRg05::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code != 0)
        return cThinkEnemy::execCommand(character, code, argument);
    if (character) {
        const f32 yaw = f32(character->getDirAngle() & kZeAngleMask) * kZeAngleStep;
        character->mTargetPos =
            character->getPos() + ZeVector3(kAhead * std::sin(yaw), 0.0f, kAhead * std::cos(yaw));
    }
    return 0;
}

void cThinkEmRg05::actSearch(uCharacter* character) {
    if (character->mKind == 0 || character->mKind == 1)
        runMain(character, idle05());
}

void cThinkEmRg05::actBattle(uCharacter* character) {
    const u8 kind = character->mKind;
    if (kind > 1)
        return;
    const auto* target = zeCast<uCharacter>(character->mpTarget);
    const bool human = target && target->mGroup == kHuman;
    runMain(character, kind == 1 || human ? battle05A() : battle05B());
}
