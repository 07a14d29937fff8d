#include "cThinkEmGh1A.h"
#include "cPlayer.h"
#include "cThinkEmGhCommon.h"
#include "sCamera.h"
#include "uGh1A.h"

HV_THINK_DEFINE(cThinkEmGh1A, cThinkEnemy, 0x1A031A00)
HV_THINK_DEFINE(cThinkEmGh1B, cThinkEnemy, 0x1A031B00)

namespace {
namespace thinkGh1A {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond1A : u32 {
    kArmLost = 0,
    kArmsLost = 1,
    kLowTargetPos = 2,
    kCoreOpen = 3,
    kArmsReady = 4,
    kHurt = 5,
    kArmInView = 6
};
enum Cmd1A : u32 { kBulletType = 0, kSpawnType = 1, kArmAttack = 2, kArmOrder = 3 };
enum Cond1B : u32 {
    kCoreArmLost = 0,
    kKind0 = 1,
    kKind1 = 2,
    kOwnerShoots = 3,
    kDangerPassed = 4,
    kOrderIs = 5,
    kOrderFlagIs = 6
};
enum Cmd1B : u32 { kTakeOrder = 0 };
constexpr u32 kBusy = 0x102;
constexpr u32 kKindVar = 14;      // the drawn arm attack kind
constexpr u32 kOrderVar = 2;      // the arm's taken order
constexpr u32 kOrderFlagVar = 3;  // and its flag
constexpr u32 kRideVar = 1;

void waitStep(Asm& a) { a.wait(1).act(0, 0); }
void standMain(Asm& a) { pause(a, 1); }

void bulletAttack(Asm& a) {
    a.w({P::OpRandomFree, kPauseVar, 4u << 16});
    for (u32 type = 0; type < 5; ++type)
        a.freeIs(P::CondEqual, kPauseVar, s32(type)).cmd(kBulletType, s32(type)).end();
    a.act(1, 49);
}

void spawnAttack(Asm& a) { a.cmd(kSpawnType, 4).act(1, 51); }

/// Command 2 with a kind drawn from `first` to `last`.
void armAttack(Asm& a, u32 first, u32 last) {
    a.w({P::OpRandomFree, kKindVar, (last - first) << 16 | first});
    for (u32 kind = first; kind <= last; ++kind)
        a.freeIs(P::CondEqual, kKindVar, s32(kind)).cmd(kArmAttack, s32(kind)).end();
}
void armAttackLow(Asm& a) { armAttack(a, 1, 2); }
void armAttackAny(Asm& a) { armAttack(a, 1, 5); }

/// Stands 30 steps; below 90 % life it fires whenever the target is within 3000.
void phase0Stand(Asm& a) {
    a.repeat(30);
    a.unless(CondLifePercent, 90).when(CondTargetDist, 3000).act(1, 52).otherwise().act(0, 0).end();
    a.otherwise().act(0, 0).end();
    a.endRepeat();
}

// The first phase until an arm is lost: arm attacks (low ones at high life) and at times bullets below 80 %
// life, with pauses; a low target point only waits.
void phase0(Asm& a) {
    a.when(kLowTargetPos).startOver().end();
    a.call(phase0Stand);
    a.when(CondLifePercent, 90).chance(1, 3).call(armAttackLow);
    pauseBetween(a, 60, 90);
    a.end();
    a.otherwise().chance(1, 2).call(armAttackAny).end().chance(1, 3);
    pauseBetween(a, 60, 90);
    a.end().end();
    a.unless(CondLifePercent, 80).chance(1, 8).call(bulletAttack).end().end();
    a.when(kArmLost).w({P::OpSetFree, 0, 1}).wait(1).end();
}

void phase1(Asm& a) {
    a.when(kLowTargetPos).startOver().end();
    a.chance(1, 5).act(1, 52).otherwise().call(spawnAttack).end();
    a.when(CondTargetDist, 3000).act(1, 52).end();
    a.chance(1, 5).call(bulletAttack).end();
    a.chance(1, 5).chance(1, 2).cmd(kArmOrder, 6).otherwise().cmd(kArmOrder, 7).end().end();
    a.when(kArmsLost).w({P::OpSetFree, 0, 2}).wait(1).end();
}

void phase2(Asm& a) {
    a.when(kLowTargetPos).startOver().end();
    a.repeat(3).chance(1, 5).act(1, 52).otherwise().act(1, 50).end().endRepeat();
    a.call(spawnAttack).call(bulletAttack);
}

// While free word 1 runs and the core is open the generator holds (0, 3); then phase 2 comes back with action
// 33.
void phase3(Asm& a) {
    a.freeIs(P::CondGreater, 1, 0)
        .when(kCoreOpen)
        .act(0, 3)
        .w({P::OpSubFreeTime, 1, 1})
        .startOver()
        .end()
        .end();
    a.w({P::OpSetFree, 0, 2}).act(0, 33).wait(1);
}

// ---- the arm

/// An order of the core is taken into variables 2 and 3 (it lasts one frame); 6 and 7 start the ride of
/// 300 or 600 ticks.
void takeOrder(Asm& a) {
    for (u32 order = 1; order <= 7; ++order)
        a.when(kOrderIs, s32(order)).w({P::OpSetFree, kOrderVar, order}).end();
    a.when(kOrderFlagIs, 1)
        .w({P::OpSetFree, kOrderFlagVar, 1})
        .otherwise()
        .w({P::OpSetFree, kOrderFlagVar, 0});
    a.end().cmd(kTakeOrder);
    a.freeIs(P::CondEqual, kOrderVar, 6).w({P::OpSetFree, kRideVar, 300}).end();
    a.freeIs(P::CondEqual, kOrderVar, 7).w({P::OpSetFree, kRideVar, 600}).end();
    a.freeIs(P::CondGreaterEqual, kOrderVar, 6).w({P::OpSetFree, kOrderVar, 0}).w({P::OpSetFree, 0, 2});
    a.wait(1).end();
}

/// The arm waits while its danger blend rises, until the blend passes its danger point (60 steps at most:
/// a full blend passes no more).
void opening(Asm& a) { a.repeat(60).when(kDangerPassed).leave().end().act(0, 0).endRepeat(); }

/// The ordered attack: kinds 1 to 5, the flag choosing the variant that ends standing.
void orderedAttack(Asm& a) {
    constexpr u8 kPlain[] = {33, 34, 35, 36, 40};
    constexpr u8 kStanding[] = {41, 42, 37, 43, 38};
    for (u32 kind = 1; kind <= 5; ++kind) {
        a.freeIs(P::CondEqual, kOrderVar, s32(kind));
        a.freeIs(P::CondEqual, kOrderFlagVar, 1)
            .act(1, kStanding[kind - 1])
            .otherwise()
            .act(1, kPlain[kind - 1]);
        a.end().end();
    }
    a.w({P::OpSetFree, kOrderVar, 0});
}

void soloAttack(Asm& a) {
    a.chance(1, 3).act(1, 33).otherwise().chance(1, 2).act(1, 35).otherwise().act(1, 36).end().end();
}

void armMain(Asm& a) {
    a.call(takeOrder);
    a.freeIs(P::CondEqual, kOrderVar, 0).act(0, 0).otherwise().call(opening);
    a.chance(1, 2);
    pauseBetween(a, 60, 180);
    a.otherwise();
    pauseBetween(a, 60, 90);
    a.end().call(orderedAttack).end();
}

void armSolo(Asm& a) {
    a.call(takeOrder).call(opening);
    pauseBetween(a, 60, 90);
    a.call(soloAttack);
}

void armRide(Asm& a) {
    a.w({P::OpWhile, P::CondGreater, kRideVar, 0});
    a.when(kDangerPassed).leave().end().act(0, 3).w({P::OpSubFreeTime, kRideVar, 1});
    a.endWhile();
    a.w({P::OpSetFree, kRideVar, 0});
    a.when(kCoreArmLost).w({P::OpSetFree, 0, 1}).otherwise().w({P::OpSetFree, 0, 0}).end();
    a.act(1, 32).wait(1);
}

HV_GH_PROGRAM(waitProgram, waitStep)
HV_GH_PROGRAM(standProgram, standMain)
HV_GH_PROGRAM(phase0Program, phase0)
HV_GH_PROGRAM(phase1Program, phase1)
HV_GH_PROGRAM(phase2Program, phase2)
HV_GH_PROGRAM(phase3Program, phase3)
HV_GH_PROGRAM(armProgram, armMain)
HV_GH_PROGRAM(armSoloProgram, armSolo)
HV_GH_PROGRAM(armRideProgram, armRide)

const cThinkProgram& phaseProgram(s32 phase) {
    return phaseProgramOf({phase0Program, phase1Program, phase2Program, phase3Program}, phase);
}

const cThinkProgram& armPhaseProgram(s32 phase) {
    return phaseProgramOf({armProgram, armSoloProgram, armRideProgram}, phase);
}

f32 armRatio(const uGh1B* arm) { return arm && arm->isEnable() ? lifeRatio(arm) : 0.0f; }

bool isArmBusy(const uGh1B* arm) {
    return (arm->mStatus & kBusy) || (arm->mUCharFlag0 & uCharacter::Flag0Damaged) || arm->mIsCore;
}

}  // namespace thinkGh1A
}  // namespace

// ---- cThinkEmGh1A

cThinkEmGh1A::cThinkEmGh1A() {
    mThinkScript.setFree(0, 0);
    mThinkScript.setFree(1, 0);
}

void cThinkEmGh1A::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// Above 70 % the generator's life follows its arms: 70 % plus 15 % for each arm's own share; answers the life
// taken off.
f32 cThinkEmGh1A::recomputeLife(uCharacter* character) {
    auto* unit = zeCast<uGh1A>(character);
    if (!unit || !(unit->mLife > 0.7f * unit->mLifeMax))
        return 0.0f;
    const f32 life =
        (0.7f + 0.15f * thinkGh1A::armRatio(unit->mpArm[0]) + 0.15f * thinkGh1A::armRatio(unit->mpArm[1])) *
        unit->mLifeMax;
    const f32 drop = unit->mLife - life;
    unit->mLife = life;
    return drop;
}

// The generator reacts only to hits on its mouths, nodes 14 and 15 (by level), and to blows on its core,
// node 17 (3); 5 when down.
u16 cThinkEmGh1A::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoAction;
    if (cThinkEmGhCommon::isDown(character))
        return 5;
    const u8 kind = cThinkEmGhCommon::recordKind(record);
    if (kind == 14 || kind == 15)
        return u16(classifyHit(character, record));
    if (kind == 17 && classifyHit(character, record) == 3)
        return 3;
    return kNoAction;
}

u16 cThinkEmGh1A::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmGhCommon::plainDownAction(character, record);
}

// The generator's conditions: the target point's height, its two arms free, lost or in view, its hurt and the
// open core.
u8 cThinkEmGh1A::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh1A;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* unit = zeCast<uGh1A>(character);
    if (!unit)
        return 0;
    switch (code) {
    case kLowTargetPos:
        return unit->mTargetPos.y <= kLowTarget;
    case kArmsReady:
        return unit->mpArm[0] && unit->mpArm[1] && !(unit->mpArm[0]->mStatus & kBusy) &&
               !(unit->mpArm[1]->mStatus & kBusy);
    case kHurt:
        return unit->mLife < unit->mLifeMax;
    case kArmLost:
        return unit->countLiveArms() < 2;
    case kArmsLost:
        return unit->countLiveArms() < 1;
    case kCoreOpen:
        return unit->mCoreOpenTimer > 0.0f;
    case kArmInView:
        return isArmInView(unit, argument);
    default:
        return 0;
    }
}

// Whether the arm's joint, as a sphere of `kArmViewRadius`, shows in the local player's viewport.
bool cThinkEmGh1A::isArmInView(const uGh1A* unit, s32 arm) {
    if (!unit || arm < 0 || u32(arm) >= uGh1A::kArmNum || !unit->mpArm[arm])
        return false;
    const cPlayer* player = cPlayer::getLocal();
    sCamera* camera = sCamera::spInstance;
    if (!player || !camera)
        return false;
    const ZeMatrix* joint = unit->mpArm[arm]->getWorldMatrix(kArmViewJoint);
    const ZeVector3 at = joint ? joint->row(3) : unit->mpArm[arm]->getPos();
    ZeSphere sphere;
    sphere.x = at.x;
    sphere.y = at.y;
    sphere.z = at.z;
    sphere.r = kArmViewRadius;
    return camera->isSphereVisible(player->mInfo.mViewportNo, sphere);
}

// Both arms take the attack `kind`; which one leads is drawn, unless only one arm is in view, which then
// leads. Nothing while an arm is busy.
void cThinkEmGh1A::orderArmAttack(uGh1A* unit, s32 kind) {
    uGh1B* first = unit->mpArm[0];
    uGh1B* second = unit->mpArm[1];
    if (!first || !second || thinkGh1A::isArmBusy(first) || thinkGh1A::isArmBusy(second))
        return;
    const bool seen0 = isArmInView(unit, 0), seen1 = isArmInView(unit, 1);
    bool flag = (cThinkEmGhCommon::drawRandom() & 1) != 0;
    if (seen0 != seen1)
        flag = seen1;
    first->mFramePair[0] = u32(kind);
    first->mFramePair[1] = flag ? 1 : 0;
    second->mFramePair[0] = u32(kind);
    second->mFramePair[1] = flag ? 0 : 1;
}

// The generator's bullet and spawn types, an arm attack order and the order number every arm keeps; none
// yields.
u8 cThinkEmGh1A::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh1A;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh1A>(character);
    if (!unit)
        return 0;
    switch (code) {
    case kBulletType:
        unit->mBulletType = u8(argument);
        break;
    case kSpawnType:
        unit->mGh01Type = u8(argument);
        break;
    case kArmAttack:
        orderArmAttack(unit, argument);
        break;
    case kArmOrder:
        for (uGh1B* arm : unit->mpArm) {
            if (arm)
                arm->mFramePair[0] = u32(argument);
        }
        break;
    default:
        break;
    }
    return 0;
}

void cThinkEmGh1A::actStandby(uCharacter* character) {
    if (character->mKind == 0)
        requestAct(character, 0, 5);
    else
        runMain(character, thinkGh1A::waitProgram());
}

void cThinkEmGh1A::actSearch(uCharacter* character) { runMain(character, thinkGh1A::standProgram()); }

// Each frame the generator's life follows its arms (the cockpit flashes by the life taken off). A target
// point below `kLowTarget` runs no program; with the arm on its side idle the local player is put back.
void cThinkEmGh1A::actBattle(uCharacter* character) {
    character->cockpitDamageFlash(s32(recomputeLife(character)));
    if (character->mTargetPos.y <= kLowTarget) {
        const auto* unit = zeCast<uGh1A>(character);
        if (unit && unit->classifyTargetArm(nullptr) == 3)
            putPlayerBack();
        return;
    }
    runMain(character, thinkGh1A::phaseProgram(mThinkScript.getFree(0)));
}

void cThinkEmGh1A::putPlayerBack() {
    const cPlayer* player = cPlayer::getLocal();
    uCharacter* character = player ? player->getChar() : nullptr;
    if (!character)
        return;
    ZeVector3 at = character->getPos();
    at.y = kPlayerBackHeight;
    character->setPos(at);
}

// ---- cThinkEmGh1B

cThinkEmGh1B::cThinkEmGh1B() {
    mThinkScript.setFree(0, 0);
    mThinkScript.setFree(1, 0);
}

void cThinkEmGh1B::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// An arm answers only 0, 2, 3 or 5: a break of its first part (which also sets its down time), kinds above 10
// while down, a guard break for lighter kinds, and kind 19. The 1 of a hit while idle or in damage 1 is
// dropped with the other answers.
u16 cThinkEmGh1B::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh1A;
    if (!record || !record->Flag)
        return kNoAction;
    const u8 kind = recordKind(record);
    const auto* arm = zeCast<uGh1B>(character);
    u16 answer = kNoAction;
    if (partBrokeNow(character) && character->mPartsBreakNo == 0) {
        answer = 2;
        if (arm && isDown(character))
            character->setDownTimer(arm->mDownTime);
    } else if (isDown(character)) {
        if (kind > 10)
            answer = 5;
    } else if (kind < 11) {
        if (arm && arm->isGuardBroken())
            answer = 2;
        else if (isAct(character, 0, 0) || isAct(character, 3, 1))
            answer = 1;
    } else if (kind == 19) {
        answer = 2;
    }
    return answer == 0 || answer == 2 || answer == 3 || answer == 5 ? answer : kNoAction;
}

u16 cThinkEmGh1B::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return cThinkEmGhCommon::plainDownAction(character, record);
}

// The arm's conditions: its kind, the core arms left, the generator firing (1, 49), its place in the order;
// the danger test also raises the arm's danger blend as it answers.
u8 cThinkEmGh1B::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh1A;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    switch (code) {
    case kKind0:
        return character->mKind == 0;
    case kKind1:
        return character->mKind == 1;
    default:
        break;
    }
    auto* arm = zeCast<uGh1B>(character);
    if (!arm)
        return 0;
    switch (code) {
    case kCoreArmLost:
        return arm->countCoreArms() < 2;
    case kOwnerShoots:
        return arm->mpGh1A && isAct(arm->mpGh1A, 1, 49);
    case kDangerPassed:
        return arm->raiseDangerBlend();
    case kOrderIs:
        return arm->mFramePair[0] == u32(argument);
    case kOrderFlagIs:
        return arm->mFramePair[1] == u32(argument);
    default:
        return 0;
    }
}

u8 cThinkEmGh1B::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* arm = zeCast<uGh1B>(character);
    if (arm && code == thinkGh1A::kTakeOrder)
        arm->mFramePair[0] = 0;
    return 0;
}

void cThinkEmGh1B::actStandby(uCharacter* character) {
    if (character->getUserWork(0) == 0)
        requestAct(character, 0, 5);
    else
        runMain(character, thinkGh1A::waitProgram());
}

void cThinkEmGh1B::actSearch(uCharacter* character) { runMain(character, thinkGh1A::standProgram()); }
void cThinkEmGh1B::actBattle(uCharacter* character) {
    runMain(character, thinkGh1A::armPhaseProgram(mThinkScript.getFree(0)));
}
