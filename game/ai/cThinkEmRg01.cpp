#include "cThinkEmRg01.h"
#include "cThinkEmGhCommon.h"

HV_THINK_DEFINE(cThinkEmRg01, cThinkEnemy, 0x1A020100)
HV_THINK_DEFINE(cThinkEmRg34, cThinkEnemy, 0x1A023400)

namespace {
namespace thinkRg01 {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Gunner : u32 {
    CondLavaUnderMove = 0x6000000B,
    CondSideRoom = 0x60000048,
    CondOutOfTerritory = 0x40000009,
    CondMayLeaveGround = 0x40000007,
    CondIncomingShot = 0x4000000E,
    CmdAheadTarget = 0x6000000B,
    CmdGoalHome = 0x60000012,
    CmdPatrolPoint = 0x60000018,
};

/// The constants in which the two models' programs differ.
struct Tuning {
    s32 mStepKick;         // before step-aside, also in the ambush
    s32 mJumpKick;         // before dash, jump and leap
    bool mIsLoopByFrames;  // the firing loops count think frames, not frame steps
    bool mIsRunHoldWaits;  // a blocked run-hold still holds 30
    s32 mDodgeKick;
    s32 mThreatDist;
    s32 mLifeSplit;
    u32 mOddsHigh;
    u32 mOddsLow;
    s32 mEvadeKick;
    bool mIsSidestepBySteps;  // the sidestep counts frame steps, not frames
    bool mIsProbeAtZero;      // the search probes when its interval is 0, not below 1
};
constexpr Tuning k01{30, 20, false, true, 20, 800, 50, 50, 75, 30, true, true};
constexpr Tuning k34{40, 30, true, false, 30, 1200, 60, 60, 85, 40, false, false};

enum StepKind : u8 { WalkFire, RunFire, RunHold, StepAside, Dash, Jump, Leap };

void pause(Asm& a, u32 steps) { cThinkEmGhCommon::pause(a, steps); }
using blocks::aim;
using blocks::setFree;
using blocks::shoot;
void charge(Asm& a, s32 slot) {
    const u32 entry = u32(slot) + 1;
    a.freeIs(P::CondNotEqual, entry, 1).cmd(CmdCharge, slot);
    setFree(a, entry, 1);
    a.end();
}
void chargeWait(Asm& a) { a.w({P::OpWaitTime, 30}); }
void fired(Asm& a, s32 slot) { setFree(a, u32(slot) + 1, 0); }

/// A firing loop of one round a frame, out of the interrupt's reach unless `plain`.
template <const Tuning& T>
void roundsBegin(Asm& a) {
    if (T.mIsLoopByFrames)
        a.repeat(30);
    else
        a.w({P::OpTimedLoop, 30});
}
template <const Tuning& T>
void roundsEnd(Asm& a, bool plain) {
    a.w({plain ? u32(P::OpWaitFrames) : u32(P::OpWaitFramesNoInterrupt), 1});
    if (T.mIsLoopByFrames)
        a.endRepeat();
    else
        a.w({P::OpEndTimedLoop});
}

template <const Tuning& T>
void bothRounds(Asm& a) {
    roundsBegin<T>(a);
    aim(a);
    shoot(a, 0);
    shoot(a, 1);
    roundsEnd<T>(a, false);
}

template <const Tuning& T>
void slotRounds(Asm& a, s32 slot, bool plain) {
    roundsBegin<T>(a);
    aim(a);
    shoot(a, slot);
    roundsEnd<T>(a, plain);
}

// One attack with both weapons by their kinds: a charge weapon charges before its shot, a single-shot weapon
// fires once, the others fire rounds; a single shot goes first so the charge or rounds follow it.
template <const Tuning& T>
void firing(Asm& a) {
    a.when(CondChargeWeapon0, kChargeKind);
    a.when(CondChargeWeapon1, kChargeKind);
    charge(a, 0);
    charge(a, 1);
    chargeWait(a);
    aim(a);
    shoot(a, 0);
    fired(a, 0);
    shoot(a, 1);
    fired(a, 1);
    a.otherwise().when(CondSingleShot1, kSingleShotModel);
    aim(a);
    shoot(a, 1);
    charge(a, 0);
    chargeWait(a);
    aim(a);
    shoot(a, 0);
    fired(a, 0);
    a.otherwise();
    bothRounds<T>(a);
    a.end().end();
    a.otherwise().when(CondChargeWeapon1, kChargeKind);
    a.when(CondSingleShot0, kSingleShotModel);
    aim(a);
    shoot(a, 0);
    charge(a, 1);
    chargeWait(a);
    aim(a);
    shoot(a, 1);
    fired(a, 1);
    a.otherwise();
    charge(a, 1);
    slotRounds<T>(a, 0, true);
    aim(a);
    shoot(a, 1);
    fired(a, 1);
    a.end();
    a.otherwise().when(CondSingleShot1, kSingleShotModel);
    a.when(CondSingleShot0, kSingleShotModel);
    aim(a);
    shoot(a, 1);
    shoot(a, 0);
    a.w({P::OpWaitFramesNoInterrupt, 30});
    a.otherwise();
    aim(a);
    shoot(a, 1);
    slotRounds<T>(a, 0, false);
    a.end();
    a.otherwise().when(CondSingleShot0, kSingleShotModel);
    aim(a);
    shoot(a, 0);
    slotRounds<T>(a, 1, false);
    a.otherwise();
    bothRounds<T>(a);
    a.end().end().end().end();
}

/// One movement: the move angle, the action when the way is clear at `d`, (0, 0) when it is not, then
/// the step's tail.
template <const Tuning& T>
void step(Asm& a, StepKind kind, s32 angle) {
    struct Form {
        s32 mDist;
        u8 mAction;
        bool mIsKicked;
    };
    static constexpr Form kForms[] = {{200, 1, false}, {200, 2, false}, {200, 2, false}, {1000, 3, true},
                                      {2000, 8, true}, {2000, 5, true}, {2000, 25, true}};
    const Form& form = kForms[kind];
    const bool guarded = kind == Jump || kind == Leap;
    if (guarded)
        a.when(CondMayLeaveGround);
    a.cmd(CmdMoveAngle, angle);
    const auto blocked = [&] {
        a.act(0, 0);
        if (kind == RunHold && T.mIsRunHoldWaits)
            pause(a, 30);
    };
    a.unless(CondDropAhead, form.mDist).unless(CondLavaAhead, form.mDist);
    if (form.mIsKicked)
        a.cmd(CmdKick, kind == StepAside ? T.mStepKick : T.mJumpKick);
    a.act(0, form.mAction);
    if (kind == Jump)
        a.act(0, 6);
    if (kind == RunHold)
        pause(a, 30);
    a.otherwise();
    blocked();
    a.end().otherwise();
    blocked();
    a.end();
    if (kind == WalkFire || kind == RunFire)
        a.call(firing<T>);
    if (guarded)
        a.otherwise().act(0, 0).end();
}

/// `mFree[0]` passes of `body`: 2 to 4 (`spread` 3) or 2 or 3 (`spread` 2), or exactly `fixed`.
void passesBegin(Asm& a, u32 spread, u32 fixed = 0) {
    if (spread)
        a.w({P::OpRandomFree, 0, (spread - 1) << 16 | 2});
    else
        setFree(a, 0, s32(fixed));
    a.w({P::OpWhile, P::CondGreater, 0, 0});
}
void passesEnd(Asm& a) { a.w({P::OpSubFree, 0, 1}).endWhile(); }

template <const Tuning& T>
void either(Asm& a, StepKind kind, s32 first, s32 second) {
    a.chance(1, 2);
    step<T>(a, kind, first);
    a.otherwise();
    step<T>(a, kind, second);
    a.end();
}

template <const Tuning& T>
void healthyNear(Asm& a) {
    passesBegin(a, 3);
    step<T>(a, WalkFire, 2048);
    either<T>(a, WalkFire, 1024, 3072);
    passesEnd(a);
    step<T>(a, Leap, 0);
    pause(a, 30);
}

// Passes of a jump or step back and a run firing to a side, then a run holding, a pause and the firing.
template <const Tuning& T>
void healthyMiddle(Asm& a) {
    passesBegin(a, 3);
    a.chance(1, 2);
    step<T>(a, Jump, 2048);
    a.otherwise();
    step<T>(a, StepAside, 2048);
    a.end();
    either<T>(a, RunFire, 1024, 3072);
    passesEnd(a);
    either<T>(a, RunHold, 1024, 3072);
    pause(a, 15);
    a.call(firing<T>);
}

void shoulderShot(Asm& a) {
    aim(a);
    a.cmd(CmdShot, 7);
}

template <const Tuning& T>
void healthyFar(Asm& a) {
    passesBegin(a, 0, 2);
    step<T>(a, WalkFire, 1024);
    passesEnd(a);
    either<T>(a, RunHold, 1024, 3072);
    shoulderShot(a);
    step<T>(a, Jump, 2048);
}

template <const Tuning& T>
void woundedNear(Asm& a) {
    step<T>(a, Jump, 2048);
    passesBegin(a, 3);
    step<T>(a, RunFire, 2048);
    either<T>(a, RunFire, 1024, 3072);
    passesEnd(a);
    pause(a, 30);
}

// Passes of a dash or step aside to either side and a run firing, then a shoulder shot and three leaps.
template <const Tuning& T>
void woundedMiddle(Asm& a) {
    passesBegin(a, 2);
    a.chance(1, 2);
    either<T>(a, Dash, 1024, 3072);
    a.otherwise();
    either<T>(a, StepAside, 1024, 3072);
    a.end();
    step<T>(a, RunFire, 1024);
    passesEnd(a);
    step<T>(a, RunHold, 0);
    shoulderShot(a);
    step<T>(a, Leap, 0);
    step<T>(a, Leap, 1024);
    step<T>(a, Leap, 3072);
    pause(a, 30);
}

template <const Tuning& T>
void woundedFar(Asm& a) {
    passesBegin(a, 0, 2);
    shoulderShot(a);
    step<T>(a, Jump, 2048);
    step<T>(a, Jump, 1024);
    step<T>(a, Jump, 3072);
    step<T>(a, RunFire, 1024);
    passesEnd(a);
    step<T>(a, RunFire, 0);
}

/// Toward the player for at most 150 frame steps, probing the way every 5.
void approach(Asm& a) {
    a.cmd(CmdRouteToPlayer);
    setFree(a, 5, 5);
    a.w({P::OpTimedLoop, 150});
    a.when(CondActionDone).leave().end();
    a.when(CondTargetFlatDist, 500).leave().end();
    a.w({P::OpSubFreeTime, 5, 1});
    a.w({P::OpIf, P::CondLess, 5, 1});
    setFree(a, 5, 5);
    a.when(CondDropAhead, 200).leave().end();
    a.when(CondLavaAhead, 200).leave().end();
    a.end();
    a.act(0, 120);
    a.w({P::OpEndTimedLoop});
    pause(a, 30);
}

// The cannon mech's battle: the weapon check, an approach beyond the far range, else the fight by life (60 %)
// and range band.
template <const Tuning& T>
void battleMain(Asm& a) {
    weaponCheck(a);
    a.unless(CondFarRange).call(approach);
    a.otherwise().when(CondLifePercent, 60);
    a.when(CondNearRange).call(healthyNear<T>);
    a.otherwise().when(CondMiddleRange).call(healthyMiddle<T>).otherwise().call(healthyFar<T>).end().end();
    a.otherwise();
    a.when(CondNearRange).call(woundedNear<T>);
    a.otherwise().when(CondMiddleRange).call(woundedMiddle<T>).otherwise().call(woundedFar<T>).end().end();
    a.end().end();
    a.wait(1);
}

template <const Tuning& T>
void evade(Asm& a) {
    a.cmd(CmdKick, T.mEvadeKick).act(0, 3);
}

// A walk aside for 60 where there is room, left near the route point; `mIsSidestepBySteps` counts it in frame
// steps.
template <const Tuning& T>
void sidestep(Asm& a) {
    a.when(CondSideRoom);
    setFree(a, 4, 60);
    a.w({P::OpWhile, P::CondGreater, 4, 0});
    a.when(CondNearRoutePoint, 200).leave().end();
    a.act(0, 122);
    a.w({T.mIsSidestepBySteps ? u32(P::OpSubFreeTime) : u32(P::OpSubFree), 4, 1});
    a.endWhile();
    a.end();
}

/// The first of the four directions with room: a kick and a dash.
template <const Tuning& T>
void dodge(Asm& a, u32 at) {
    static constexpr s32 kAngles[] = {0, 2048, 3072, 1024};
    a.cmd(CmdMoveAngle, kAngles[at]);
    a.unless(CondLavaAhead, 500).cmd(CmdKick, T.mDodgeKick).act(0, 8);
    if (at + 1 < std::size(kAngles)) {
        a.otherwise();
        dodge<T>(a, at + 1);
    }
    a.end();
}

// Lava under the move makes the mech dodge; then an incoming shot makes it evade or sidestep, at odds by
// life.
template <const Tuning& T>
void battleInterrupt(Asm& a) {
    a.when(CondLavaUnderMove, 20);
    dodge<T>(a, 0);
    a.end();
    a.when(CondIncomingShot, T.mThreatDist);
    a.when(CondLifePercent, T.mLifeSplit).chance(T.mOddsHigh, 100);
    evade<T>(a);
    a.otherwise();
    sidestep<T>(a);
    a.end();
    a.otherwise().chance(T.mOddsLow, 100);
    evade<T>(a);
    a.otherwise();
    sidestep<T>(a);
    a.end().end();
    a.end();
    a.giveWay();
}

template <const Tuning& T>
void ambushMain(Asm& a) {
    a.cmd(CmdAheadTarget, 0).cmd(CmdMoveAngle, 0);
    a.unless(CondDropAhead, 1000).unless(CondLavaAhead, 1000).cmd(CmdKick, T.mStepKick).act(0, 3);
    a.otherwise().act(0, 0).end().otherwise().act(0, 0).end();
    pause(a, 30);
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle);
}

/// `action` every frame until it is done, for at most `limit` frame steps, probing every 5.
template <const Tuning& T>
void searchLeg(Asm& a, u8 action, s32 limit) {
    setFree(a, 5, 5);
    setFree(a, 6, limit);
    a.whileNot(CondActionDone);
    a.w({P::OpIf, P::CondLessEqual, 6, 0}).leave().end();
    a.w({P::OpSubFreeTime, 5, 1}).w({P::OpSubFreeTime, 6, 1});
    a.w({P::OpIf, T.mIsProbeAtZero ? u32(P::CondLessEqual) : u32(P::CondLess), 5,
         T.mIsProbeAtZero ? 0u : 1u});
    setFree(a, 5, 5);
    a.when(CondDropAhead, 200).leave().end();
    a.when(CondLavaAhead, 200).leave().end();
    a.end();
    a.act(0, action);
    a.endWhile();
}

template <const Tuning& T>
void searchMain(Asm& a) {
    a.when(CondOutOfTerritory).cmd(CmdGoalHome);
    searchLeg<T>(a, 120, 300);
    a.end();
    a.cmd(CmdPatrolPoint);
    searchLeg<T>(a, 114, 150);
    pause(a, 30);
}

HV_GH_PROGRAM(ambush01, ambushMain<k01>)
HV_GH_PROGRAM(search01, searchMain<k01>)
HV_GH_PROGRAM(battle01, battleMain<k01>)
HV_GH_PROGRAM(interrupt01, battleInterrupt<k01>)
HV_GH_PROGRAM(ambush34, ambushMain<k34>)
HV_GH_PROGRAM(search34, searchMain<k34>)
HV_GH_PROGRAM(battle34, battleMain<k34>)
HV_GH_PROGRAM(interrupt34, battleInterrupt<k34>)

constexpr DamageRow kRow01{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartStepAll};
constexpr DamageRow kRow34{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartBit};

}  // namespace thinkRg01
}  // namespace

#define HV_THINK_EM_RG_GUNNER_DEFINE(Name, Model)                                                            \
    void Name::registerProperties(ZePropertyList& list) {                                                    \
        cThinkEnemy::registerProperties(list);                                                               \
        cThinkEmRgCommon::addMemberPage(list, "ThinkEmRg" #Model, this);                                     \
    }                                                                                                        \
    u16 Name::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {                       \
        return cThinkEmRgCommon::mapDamage(character, record, classifyHit(character, record),                \
                                           thinkRg01::kRow##Model);                                          \
    }                                                                                                        \
    HV_THINK_EM_RG_SIMPLE_CODES(Name)                                                                        \
    void Name::modeStandby(uCharacter* character) {                                                          \
        if (character->mKind != 1)                                                                           \
            cThinkEnemy::modeStandby(character);                                                             \
    }                                                                                                        \
    void Name::actStandby(uCharacter* character) {                                                           \
        if (character->mKind == 1)                                                                           \
            runMain(character, thinkRg01::ambush##Model());                                                  \
    }                                                                                                        \
    void Name::actSearch(uCharacter* character) { runMain(character, thinkRg01::search##Model()); }          \
    void Name::actBattle(uCharacter* character) {                                                            \
        runMainWithInterrupt(character, thinkRg01::battle##Model(), thinkRg01::interrupt##Model());          \
    }
HV_THINK_EM_RG_GUNNER_DEFINE(cThinkEmRg01, 01)
HV_THINK_EM_RG_GUNNER_DEFINE(cThinkEmRg34, 34)
#undef HV_THINK_EM_RG_GUNNER_DEFINE
