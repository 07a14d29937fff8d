#include "cThinkEmRg31.h"
#include "ZeAngle.h"
#include "ZeShapes.h"
#include "cPlayer.h"
#include "sCollision.h"
#include "sUnit.h"
#include "uCtrlEnemy.h"
#include "uRg32.h"

#include <algorithm>
#include <cmath>
#include <iterator>

HV_THINK_EM_GH_DEFINE(cThinkEmRg31, cThinkEnemy, 0x1A023100)
HV_THINK_EM_GH_DEFINE(cThinkEmRg32, cThinkEnemy, 0x1A023200)

namespace {

using namespace cThinkEmRgCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

constexpr u8 kModel31 = 0x31;
constexpr DamageRow kRow31{kPlain, 3, 8, 13, 14, kNone, PartBit};
constexpr DamageRow kRow32{kAirOr1, kAirOr3, 8, 13, 14, kNone, PartBit};
constexpr u8 kSoldierModel = 0x43;
constexpr u32 kBlockMask = 0x18F400;
constexpr f32 kProbeRise = 100.0f;
constexpr f32 kAimBack = 50.0f;
constexpr f32 kAimBackFrom = 200.0f;
constexpr u32 CmdAheadTarget = 0x6000000B;

enum Cond31 : u32 { kFewSoldiers = 2, kBlocked = 3 };
enum Cmd31 : u32 { kClearTargets = 0, kKickByFree = 1, kDrawn = 2, kAimAround = 3 };
constexpr u32 kSide = 2;  // the main runner's entry of the side and detour counts

/// The enemy controllers' humans of model 0x43.
u32 countSoldiers() {
    const sUnit* units = sUnit::spInstance;
    u32 count = 0;
    for (cUnit* unit = units ? units->getLine(cPlayer::kCtrlLine).getTop() : nullptr; unit;
         unit = unit->getNext()) {
        const auto* control = zeCast<uCtrlEnemy>(unit);
        const uCharacter* c = control && unit->isEnable() ? control->mpChar : nullptr;
        if (c && c->mGroup == uCharacter::GroupHuman && c->mId == kSoldierModel)
            ++count;
    }
    return count;
}

ZeVector3 turnedFacing(const uCharacter* c, s32 angle) {
    const f32 yaw = f32((c->getDirAngle() + angle) & kZeAngleMask) * kZeAngleStep;
    return ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw));
}

void setFree(Asm& a, u32 index, s32 value) { cThinkEmGhCommon::setVar(a, index, value); }
void whenIs(Asm& a, u32 index, s32 value) { a.w({P::OpIf, P::CondEqual, index, u32(value)}); }
void waitSteps(Asm& a, u32 steps) { a.w({P::OpWaitTime, steps}); }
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

HV_GH_PROGRAM(ambush31Program, ambush31)
HV_GH_PROGRAM(alert31Program, alert31)
HV_GH_PROGRAM(search31Program, search31)
HV_GH_PROGRAM(battle31Program, battle31)

}  // namespace

u16 cThinkEmRg31::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow31, character->mId != kModel31);
}

u8 cThinkEmRg31::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    switch (code) {
    case kFewSoldiers:
        return s32(countSoldiers()) <= argument;
    case kBlocked: {
        const sCollision* collision = sCollision::spInstance;
        const ZeVector3 start = character->getPos() + ZeVector3(0.0f, kProbeRise, 0.0f);
        const ZeVector3 way = turnedFacing(character, s16(u32(argument) & 0xFFFF)) * f32(u32(argument) >> 16);
        return collision && (collision->checkSegment(ZeLineSegment(start, start + way), nullptr, nullptr,
                                                     nullptr, 0, kBlockMask) &
                             (sCollision::HitSlope | sCollision::HitWall));
    }
    default:
        return 0;
    }
}

u8 cThinkEmRg31::execCommand(uCharacter* character, u32 code, s32 argument) {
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
    runMain(character, character->mKind == 1 ? ambush31Program() : alert31Program());
}

void cThinkEmRg31::actSearch(uCharacter* character) { runMain(character, search31Program()); }

void cThinkEmRg31::actBattle(uCharacter* character) { runMain(character, battle31Program()); }

void cThinkEmRg31::modeStandby(uCharacter* character) {
    if (character->mKind != 1)
        cThinkEnemy::modeStandby(character);
}

void cThinkEmRg32::registerProperties(ZePropertyList& list) {
    cThinkEnemy::registerProperties(list);
    addMemberPage(list, "ThinkEmRg32", this);
}

u16 cThinkEmRg32::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow32);
}

u8 cThinkEmRg32::execCommand(uCharacter* character, u32 code, s32 argument) {
    auto* mech = zeCast<uRg32>(character);
    if (!mech || code > 1)
        return cThinkEnemy::execCommand(character, code, argument);
    if (code == 0) {
        mech->nextPatrolPoint();
    } else if (!mech->mIsSenseRestored) {
        mech->restoreSenses();
        mech->mIsSenseRestored = true;
    }
    return 0;
}

void cThinkEmRg32::modeStandby(uCharacter* character) {
    if (character->mKind < 1 || character->mKind > 3)
        cThinkEnemy::modeStandby(character);
}
