#include "cThinkEmRg06.h"
#include "ZeAngle.h"
#include "ZeShapes.h"
#include "sCollision.h"
#include "uRg06.h"

#include <cmath>

HV_THINK_DEFINE(cThinkEmRg06, cThinkEnemy, 0x1A020600)
HV_THINK_DEFINE(cThinkEmRg16, cThinkEmRg06, 0x1A021600)

namespace {
namespace thinkRg06 {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

constexpr f32 kHitTime = 10.0f;
constexpr u32 kDriveMask = 0x18F400;
constexpr f32 kProbeRise = 100.0f;
constexpr u32 kHuman = 1;

enum Cond06 : u32 { kMode0 = 0, kMode1 = 1, kHitTimer = 4, kDriveBlocked = 5, kModel06 = 6 };
enum Cmd06 : u32 { kDrive = 0 };
constexpr u32 kCondTargetAlive = 0x6000001B;
constexpr u32 kCondTargetRight = 0x6000002D;
constexpr u32 CmdAheadTarget = 0x6000000B;
enum Entry : u32 { Passes, Case, Shots, Idle = 4, Charging };

u8 mechMode(const uCharacter* c) {
    const auto* wheels = zeCast<uRg06>(c);
    return wheels ? wheels->mMode : 0;
}

/// The end of the line-of-drive probe of `type`; false without a target.
bool driveEnd(const uCharacter* c, s32 type, ZeVector3& end) {
    const auto* target = zeCast<uCharacter>(c->mpTarget);
    if (!target)
        return false;
    const ZeVector3& me = c->getPos();
    const ZeVector3& it = target->getPos();
    const auto unit = [](const ZeVector3& v) {
        const f32 l = length(v);
        return l > 0.0f ? v * (1.0f / l) : v;
    };
    switch (type) {
    case 0:
        end = me + unit(me - it) * 3000.0f;
        break;
    case 1:
        end = it + unit(it - me) * 1000.0f;
        break;
    case 3: {
        const f32 yaw = f32(c->getDirAngle() & kZeAngleMask) * kZeAngleStep + kZePi;
        end = me + ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)) * 2000.0f;
        break;
    }
    default:
        end = it + unit(me - it) * 1000.0f;
        break;
    }
    return true;
}

using blocks::draw;
using blocks::setFree;
using blocks::whenIs;
void stopAndStand(Asm& a) { a.cmd(CmdMoveAngle, 0).act(0, 0); }
void vehicleForm(Asm& a) { a.when(kMode0).act(0, 97).end(); }

void walk(Asm& a) { a.unless(CondDropAhead, 300).act(0, 1).otherwise().act(0, 0).end(); }
void run(Asm& a) { a.unless(CondDropAhead, 500).act(0, 2).otherwise().act(0, 0).end(); }
void side(Asm& a) { a.chance(1, 2).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end(); }
void sideBySense(Asm& a) {
    a.when(kCondTargetRight).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end();
}
void sideOrBack(Asm& a, s32 back) {
    a.chance(2, 3);
    side(a);
    a.otherwise().cmd(CmdMoveAngle, back).end();
}
void backSpread(Asm& a) {
    draw(a, Case, 0, 3);
    whenIs(a, Case, 0);
    a.cmd(CmdMoveAngle, 2048).otherwise();
    whenIs(a, Case, 1);
    a.cmd(CmdMoveAngle, 1536).otherwise().cmd(CmdMoveAngle, 2560).end().end();
}

/// `mFree[2]` shots by a drawn case and the weapon of slot 0: charge, single-shot, other.
void shotCount(Asm& a, const s32 (&table)[3][3]) {
    draw(a, Case, 0, 3);
    const auto byCase = [&](u32 column) {
        whenIs(a, Case, 0);
        setFree(a, Shots, table[0][column]);
        a.otherwise();
        whenIs(a, Case, 1);
        setFree(a, Shots, table[1][column]);
        a.otherwise();
        setFree(a, Shots, table[2][column]);
        a.end().end();
    };
    a.when(CondChargeWeapon0, kChargeKind);
    byCase(0);
    a.otherwise().when(CondSingleShot0, kSingleShotModel);
    byCase(1);
    a.otherwise();
    byCase(2);
    a.end().end();
}
constexpr s32 kCountA[3][3] = {{5, 4, 15}, {7, 4, 15}, {10, 5, 20}};
constexpr s32 kCountB[3][3] = {{3, 3, 12}, {5, 2, 12}, {7, 2, 18}};
constexpr s32 kCountC[3][3] = {{7, 6, 24}, {10, 6, 24}, {15, 7, 32}};

// After a hit: at times a hop aside or back, else a run aside.
void hitDodge(Asm& a) {
    a.chance(30, 100).chance(2, 3);
    sideBySense(a);
    a.otherwise().cmd(CmdMoveAngle, 2048).end();
    a.cmd(CmdKick, 15).act(0, 3);
    a.otherwise();
    sideBySense(a);
    run(a);
    a.end();
}

/// Shots while `mFree[2]` lasts, aimed by the band with `aims` (near, middle, far); a charge weapon
/// charged once and fired after 60 steps.
void fireLoop(Asm& a, const s32 (&aims)[3], bool dodges) {
    a.w({P::OpWhile, P::CondGreater, Shots, 0});
    if (dodges)
        a.unless(CondLifePercent, 60).when(kHitTimer).chance(1, 2).call(hitDodge).end().end().end();
    a.when(CondTargetAngle, 568);
    a.when(CondNearRange).cmd(CmdScatterAim, aims[0]).otherwise();
    a.when(CondMiddleRange).cmd(CmdScatterAim, aims[1]).otherwise().cmd(CmdScatterAim, aims[2]).end().end();
    a.when(CondChargeWeapon0, kChargeKind);
    a.w({P::OpIf, P::CondNotEqual, Charging, 1}).cmd(CmdCharge, 0);
    setFree(a, Charging, 1);
    a.end();
    a.w({P::OpWaitTime, 60}).cmd(CmdShotReady, 0);
    setFree(a, Charging, 0);
    a.otherwise().cmd(CmdShotReady, 0).end();
    a.end();
    a.wait(1).w({P::OpSubFree, Shots, 1});
    a.endWhile();
}
constexpr s32 kBattleAims[3] = {30, 80, 100};
constexpr s32 kStandAims[3] = {80, 100, 200};
/// A battle volley: the shots `counts` draws, fired with the dodge.
void volley(Asm& a, const s32 (&counts)[3][3]) {
    shotCount(a, counts);
    fireLoop(a, kBattleAims, true);
}

void drive(Asm& a, s32 type) {
    a.unless(kDriveBlocked, type).cmd(kDrive, type).act(0, 17);
    a.when(kMode1).act(0, 96).end();
    a.act(0, 19);
    vehicleForm(a);
    a.act(0, 17).end();
}

void idle(Asm& a, u32 low, u32 high) {
    draw(a, Idle, low, high - low + 1);
    a.w({P::OpWhile, P::CondGreater, Idle, 0}).wait(1).w({P::OpSubFreeTime, Idle, 1}).endWhile();
}

enum Band : s32 { Near, Middle, Far };
/// With the mech of model 06 the drive of the band's type, else a run: back near, by sense in the middle,
/// ahead far.
void driveOrRun(Asm& a, Band band) {
    a.when(kModel06);
    drive(a, band);
    a.otherwise();
    if (band == Middle)
        sideBySense(a);
    else
        a.cmd(CmdMoveAngle, band == Near ? 2048 : 0);
    run(a);
    a.end();
}
/// At `odds` in `of` the band's drive or run, else an idle of `low` to `high` ticks.
void driveElseIdle(Asm& a, Band band, u32 odds, u32 of, u32 low, u32 high) {
    a.chance(odds, of);
    driveOrRun(a, band);
    a.otherwise();
    idle(a, low, high);
    a.end();
}
void maybeDrive(Asm& a, Band band) {
    a.chance(1, 6);
    driveOrRun(a, band);
    a.end();
}
void maybeStand(Asm& a, u32 odds) {
    a.chance(1, odds);
    stopAndStand(a);
    a.end();
}
void leaveUnless(Asm& a, u32 code) { a.unless(code).ret().end(); }
void leaveWhen(Asm& a, u32 code) { a.when(code).ret().end(); }
void leaveOutsideMiddle(Asm& a) {
    leaveWhen(a, CondNearRange);
    leaveUnless(a, CondMiddleRange);
}

void passesBegin(Asm& a) {
    draw(a, Passes, 2, 3);
    a.w({P::OpWhile, P::CondGreater, Passes, 0});
}
void passesEnd(Asm& a) { a.w({P::OpSubFree, Passes, 1}).endWhile(); }

// The wounded wheeled mech near the target: passes of backing walks with volleys, drives or idles and a stop,
// left once the target leaves the near band.
void woundedNear(Asm& a) {
    passesBegin(a);
    sideOrBack(a, 2048);
    walk(a);
    volley(a, kCountA);
    maybeStand(a, 2);
    driveElseIdle(a, Near, 40, 100, 30, 120);
    sideOrBack(a, 2048);
    walk(a);
    volley(a, kCountB);
    stopAndStand(a);
    leaveUnless(a, CondNearRange);
    idle(a, 60, 150);
    passesEnd(a);
}

// The wounded wheeled mech in the middle band: passes of a side walk or run with volleys, stands and drives,
// left once the target leaves the band.
void woundedMiddle(Asm& a) {
    passesBegin(a);
    sideBySense(a);
    a.chance(1, 2);
    walk(a);
    a.otherwise();
    run(a);
    a.end();
    volley(a, kCountA);
    maybeStand(a, 2);
    leaveOutsideMiddle(a);
    driveElseIdle(a, Middle, 1, 6, 30, 120);
    passesEnd(a);
}

// The wounded wheeled mech far off: passes of walking volleys, side or back moves and drives, each left as
// soon as the target comes into the middle band.
void woundedFar(Asm& a) {
    passesBegin(a);
    a.cmd(CmdMoveAngle, 0);
    walk(a);
    volley(a, kCountA);
    leaveWhen(a, CondMiddleRange);
    sideOrBack(a, 0);
    walk(a);
    leaveWhen(a, CondMiddleRange);
    maybeDrive(a, Far);
    volley(a, kCountB);
    maybeStand(a, 2);
    leaveWhen(a, CondMiddleRange);
    driveElseIdle(a, Far, 1, 6, 60, 180);
    passesEnd(a);
}

// Near a human target: passes of side walks with volleys, stands, drives or idles, left once the target
// leaves the near band.
void healthyNearHuman(Asm& a) {
    passesBegin(a);
    side(a);
    walk(a);
    volley(a, kCountA);
    maybeStand(a, 2);
    driveElseIdle(a, Near, 1, 2, 30, 120);
    sideOrBack(a, 2048);
    walk(a);
    volley(a, kCountB);
    maybeStand(a, 2);
    leaveUnless(a, CondNearRange);
    idle(a, 30, 120);
    passesEnd(a);
}

void healthyMiddleHuman(Asm& a) {
    passesBegin(a);
    sideOrBack(a, 0);
    run(a);
    volley(a, kCountA);
    maybeStand(a, 2);
    leaveOutsideMiddle(a);
    driveElseIdle(a, Middle, 1, 6, 30, 120);
    passesEnd(a);
}

void healthyFarHuman(Asm& a) {
    passesBegin(a);
    a.cmd(CmdMoveAngle, 0);
    run(a);
    volley(a, kCountA);
    maybeStand(a, 3);
    leaveWhen(a, CondMiddleRange);
    driveElseIdle(a, Far, 1, 6, 60, 180);
    passesEnd(a);
}

// Near a target that is no human: passes of backing off with spread shots, a hop at times, a run with
// volleys, stands and drives, left once the target leaves the near band.
void healthyNearOther(Asm& a) {
    passesBegin(a);
    backSpread(a);
    a.chance(1, 2).cmd(CmdKick, 20).act(0, 3).end();
    run(a);
    volley(a, kCountB);
    maybeStand(a, 3);
    leaveUnless(a, CondNearRange);
    driveElseIdle(a, Near, 1, 2, 30, 120);
    passesEnd(a);
}

void healthyMiddleOther(Asm& a) {
    passesBegin(a);
    backSpread(a);
    run(a);
    volley(a, kCountB);
    leaveOutsideMiddle(a);
    maybeDrive(a, Middle);
    passesEnd(a);
}

void healthyFarOther(Asm& a) {
    passesBegin(a);
    side(a);
    run(a);
    volley(a, kCountA);
    maybeStand(a, 3);
    leaveWhen(a, CondMiddleRange);
    driveElseIdle(a, Far, 1, 6, 30, 120);
    passesEnd(a);
}

/// Slot 0 empty: take up the weapon in sight, else a mech with a ride dismounts.
void slotCheck(Asm& a) {
    a.unless(CondHasWeapon, 0).when(CondTargetOfKind, 6);
    a.cmd(CmdSelectTarget, 518).act(0, 20).cmd(CmdPickUp, 0).cmd(CmdSelectTarget, 0);
    a.otherwise().when(CondHasRide).cmd(CmdDismount).end().end().end();
}

// The wheeled mech's battle: its vehicle form and weapon check, a run in beyond the far range, else the fight
// by life (60 %) and band, with its own set against a human target.
template <bool Human>
void battle(Asm& a) {
    vehicleForm(a);
    slotCheck(a);
    a.unless(CondFarRange).cmd(CmdMoveAngle, 0).act(0, 2);
    a.otherwise().when(CondLifePercent, 60);
    a.when(CondNearRange).call(Human ? healthyNearHuman : healthyNearOther);
    a.otherwise().when(CondMiddleRange).call(Human ? healthyMiddleHuman : healthyMiddleOther);
    a.otherwise().call(Human ? healthyFarHuman : healthyFarOther).end().end();
    a.otherwise();
    a.when(CondNearRange).call(woundedNear);
    a.otherwise().when(CondMiddleRange).call(woundedMiddle).otherwise().call(woundedFar).end().end();
    a.end().end();
}

// Placement kind 1 keeps its vehicle form and only fires from where it stands, within 10000.
void kind1(Asm& a) {
    a.act(0, 0);
    vehicleForm(a);
    a.unless(CondHasWeapon, 0).when(CondHasRide).cmd(CmdDismount).end().end();
    a.unless(CondTargetDist, 10000);
    stopAndStand(a);
    a.otherwise();
    shotCount(a, kCountC);
    fireLoop(a, kStandAims, false);
    idle(a, 30, 120);
    a.end();
}

void search(Asm& a) {
    vehicleForm(a);
    a.unless(kCondTargetAlive).act(0, 0);
    a.otherwise().cmd(CmdMoveAngle, 1024).act(0, 22).act(0, 0).wait(30);
    a.cmd(CmdMoveAngle, 3072).act(0, 22).wait(30).end();
}

void driveAway(Asm& a, u32 frames) { a.cmd(CmdMoveAngle, 0).cmd(kDrive, 3).act(0, 2).wait(frames); }

// Kind 3 stands until the target comes within 2000, drives away, hops, drives on and takes its vehicle form
// for battle.
void start3(Asm& a) {
    a.cmd(CmdAheadTarget, 0);
    a.when(kMode1).act(0, 96).end();
    a.act(0, 0);
    a.cmd(CmdSelectTarget, 0).whileNot(CondTargetDist, 2000).wait(1).cmd(CmdSelectTarget, 0).endWhile();
    driveAway(a, 60);
    a.act(0, 3);
    driveAway(a, 30);
    vehicleForm(a);
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle);
}

void start4(Asm& a) {
    a.cmd(CmdAheadTarget, 0);
    a.when(kMode1).act(0, 96).end();
    a.act(0, 0).act(0, 3);
    vehicleForm(a);
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle);
}

HV_GH_PROGRAM(start3Program, start3)
HV_GH_PROGRAM(start4Program, start4)
HV_GH_PROGRAM(kind1Program, kind1)
HV_GH_PROGRAM(searchProgram, search)
HV_GH_PROGRAM(battleHumanProgram, battle<true>)
HV_GH_PROGRAM(battleOtherProgram, battle<false>)

}  // namespace thinkRg06
}  // namespace

u16 cThinkEmRg06::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkRg06;
    const s16 category = classifyHit(character, record);
    s16 action = kNone;
    switch (category) {
    case 2:
        action = kPlain;
        break;
    case 3:
        action = mechMode(character) == 0 ? kPartBreak : kPlain;
        break;
    case 1:
        mHitTimer = kHitTime;
        break;
    case 8:
    case 12:
    case 13:
    case 14:
        action = category;
        break;
    default:
        break;
    }
    return mapDamage(character, record, category, {action, action, action, action, action, action, PartBit});
}

u16 cThinkEmRg06::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    return u16(cThinkEmRgCommon::modeDown(character, record, thinkRg06::mechMode(character)));
}

void cThinkEmRg06::modeStandby(uCharacter* character) {
    if (character->mKind != 3 && character->mKind != 4)
        cThinkEnemy::modeStandby(character);
}

// The wheeled mech's conditions: its form, the hit timer, a wall on the drive ahead (true too when the drive
// has no end point) and the model.
u8 cThinkEmRg06::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg06;
    if (code >= CodeBase || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    switch (code) {
    case kMode0:
        return mechMode(character) == 0;
    case kMode1:
        return mechMode(character) == 1;
    case kHitTimer:
        return mHitTimer > 0.0f;
    case kDriveBlocked: {
        ZeVector3 end;
        if (!driveEnd(character, argument, end))
            return 1;
        const sCollision* collision = sCollision::spInstance;
        const ZeVector3 rise(0.0f, kProbeRise, 0.0f);
        return collision && (collision->checkSegment(ZeLineSegment(character->getPos() + rise, end + rise),
                                                     nullptr, nullptr, nullptr, 0, kDriveMask) &
                             sCollision::HitWall);
    }
    case kModel06:
        return character->mId == 0x06 || character->mId == 0x56;
    default:
        return 0;
    }
}

u8 cThinkEmRg06::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code != thinkRg06::kDrive || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    ZeVector3 end;
    if (auto* wheels = zeCast<uRg06>(character); wheels && thinkRg06::driveEnd(character, argument, end))
        wheels->mDestination = end;
    return 0;
}

void cThinkEmRg06::actStandby(uCharacter* character) {
    if (character->mKind == 3)
        runMain(character, thinkRg06::start3Program());
    else if (character->mKind == 4)
        runMain(character, thinkRg06::start4Program());
}

void cThinkEmRg06::actSearch(uCharacter* character) {
    runMain(character, character->mKind == 1 ? thinkRg06::kind1Program() : thinkRg06::searchProgram());
}

// Kind 1 keeps its own program; the others fight by whether the target is human.
void cThinkEmRg06::actBattle(uCharacter* character) {
    using namespace thinkRg06;
    countDown(mHitTimer);
    if (character->mKind == 1) {
        runMain(character, kind1Program());
        return;
    }
    const auto* target = zeCast<uCharacter>(character->mpTarget);
    runMain(character, !target || target->mGroup == kHuman ? battleHumanProgram() : battleOtherProgram());
}

void cThinkEmRg06::onAlive(uCharacter*) { mIsForceAct = 1; }
