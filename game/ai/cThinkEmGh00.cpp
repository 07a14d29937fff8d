#include "cThinkEmGh00.h"
#include "GameMath.h"
#include "ZeAngle.h"
#include "cPlayer.h"
#include "cThinkEmGhCommon.h"
#include "sPad.h"
#include "uCtrlCamera.h"
#include "uGh00.h"
#include "uOm8601.h"

#include <cmath>
#include <cstdlib>

HV_THINK_DEFINE(cThinkEmGh00, cThinkEnemy, 0x1A030000)
HV_THINK_DEFINE(cThinkEmGh80, cThinkEmGh00, 0x1A038000)
HV_THINK_DEFINE(cThinkEmGh16, cThinkEmGh00, 0x1A031600)
HV_THINK_DEFINE(cThinkEmGh96, cThinkEmGh16, 0x1A039600)

namespace {
namespace thinkGh00 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

enum Cond : u32 {
    kInLeapBand = 0,
    kFullLife = 1,
    kPartBroken = 2,
    kPartsBroken = 3,
    kCanLeap = 4,
    kGiant = 5,
    kAliveLonger = 6,
    kGiantLegsBroken = 7,
    kGroundMove = 8,
};
enum Cmd : u32 { kLeap = 0, kTateStick = 1 };
constexpr u32 kPartOf = 0x60000046;  // part N broken
constexpr u32 kStageIs = 0x6000005E;
constexpr u32 kHardest = 0x60000055;

constexpr u32 kAhead = 114;  // nearly straight ahead

u32 packLeap(u32 distance, u32 angle) { return distance << 16 | angle; }

/// `first` for part 0 broken, `second` for part 1, else by the target's side; at random when the target
/// stands within `spread` of the facing (outside it with `outside`).
void leftRight(Asm& a, u8 mode, u8 first, u8 second, u32 spread, bool outside = false) {
    a.when(kPartOf, 0).act(mode, first);
    a.otherwise().when(kPartOf, 1).act(mode, second);
    if (outside)
        a.otherwise().unless(CondTargetAngle, s32(spread));
    else
        a.otherwise().when(CondTargetAngle, s32(spread));
    a.chance(1, 2).act(mode, first);
    a.otherwise().act(mode, second);
    a.end().otherwise().when(CondTargetLeft).act(mode, first);
    a.otherwise().act(mode, second);
    a.end().end().end().end();
}

void crawl(Asm& a) {
    a.act(2, 12);
    a.w({cThinkProgram::OpWhile, cThinkProgram::CondAlways, 0});
    a.when(kGiant).when(CondTargetAngle, 227).when(CondTargetDist, 1550).act(1, 14).ret().end().end();
    a.otherwise().when(CondTargetAngle, 1024).when(CondTargetDist, 750).act(1, 14).ret().end().end().end();
    a.wait(1).endWhile();
}

void sideSweep(Asm& a) {
    pauseBetween(a, 1, 16);
    leftRight(a, 1, 10, 11, 1706, true);
}

void slowApproach(Asm& a) {
    a.w({cThinkProgram::OpTimedLoop, 600});
    a.when(CondTargetDist, 1200).leave().end().act(0, 1);
    a.w({cThinkProgram::OpEndTimedLoop});
}

void chargeTo(Asm& a, u32 stop) {
    a.w({cThinkProgram::OpTimedLoop, 150});
    a.when(CondTargetDist, s32(stop)).leave().end();
    a.unless(CondTargetAngle, 910).leave().end().act(0, 2);
    a.w({cThinkProgram::OpEndTimedLoop});
    a.act(2, 1);
}
void charge(Asm& a) { chargeTo(a, 1100); }
void giantCharge(Asm& a) { chargeTo(a, 1800); }

void clawPair(Asm& a) {
    a.chance(35, 100).cmd(kTateStick, 1).end();
    leftRight(a, 1, 2, 3, kAhead);
}
void claw(Asm& a) { leftRight(a, 1, 0, 1, kAhead); }

// Near the target: off to the side it roars or sweeps; within 500 it strikes (1, 9); otherwise, when allowed
// to attack, at times (1, 16) unless `kPartOf` 1 holds, else its claws.
void nearRoutine(Asm& a) {
    a.unless(CondTargetAngle, 1365);
    a.chance(18, 100).act(2, 19).call(face);
    a.otherwise().chance(35, 100).when(CondAttackPermit).call(sideSweep).ret().end().end().call(face).end();
    a.ret().end();
    a.call(face);
    a.when(CondTargetDist, 500).actForce(1, 9).ret().end();
    a.unless(CondAttackPermit);
    pauseBetween(a, 20, 30);
    a.ret().end();
    a.unless(kPartOf, 1).chance(15, 100).actForce(1, 16).ret().end().end();
    a.chance(65, 100).call(clawPair).otherwise().call(claw).end();
}

void walkShort(Asm& a) {
    a.w({cThinkProgram::OpTimedLoop, 120});
    a.when(CondTargetDist, 1100).leave().end();
    a.unless(CondTargetDist, 1400).leave().end();
    a.unless(CondTargetAngle, 1365).leave().end().act(0, 1);
    a.w({cThinkProgram::OpEndTimedLoop});
}

// In the middle band: off to the side it roars or sweeps, a broken claw approaches slowly, else it faces and
// charges when beyond 1400 and allowed, or walks a little.
void middleRoutine(Asm& a) {
    a.unless(CondTargetAngle, 1365);
    a.chance(20, 100).act(2, 19);
    a.otherwise().chance(40, 100).when(CondAttackPermit).call(sideSweep).ret().end().end().end();
    a.call(face).ret().end();
    a.when(kPartBroken).call(slowApproach).ret().end();
    a.call(face);
    a.unless(CondTargetDist, 1400).when(CondAttackPermit).call(charge).ret().end().end();
    a.call(walkShort);
}

void leap(Asm& a) {
    a.act(2, 3);
    a.chance(1, 6).cmd(kLeap, s32(packLeap(2000, 3072)));
    a.otherwise().chance(1, 5).cmd(kLeap, s32(packLeap(2000, 1024)));
    a.otherwise().cmd(kLeap, s32(packLeap(2000, 2048))).end().end();
    a.when(kGiant).when(CondTargetDist, 6000).act(1, 20).otherwise().act(2, 5).end();
    a.otherwise().act(2, 5).end();
}

// Beyond 5000 the creature only faces the target, except at the hardest difficulty on stage 0x105; nearer, a
// broken claw approaches slowly, else it may roar, then faces and leaps or charges.
void farRoutine(Asm& a) {
    a.unless(CondTargetDist, 5000);
    a.unless(kStageIs, 0x105).call(face);
    pause(a, 1);
    a.ret().end();
    a.unless(kHardest).call(face);
    pause(a, 1);
    a.ret().end().end();
    a.when(kPartBroken).call(slowApproach).ret().end();
    a.chance(20, 100).act(2, 19).end().call(face);
    a.unless(CondAttackPermit);
    holdFor(a, 0, 1, 120);
    a.ret().end();
    a.when(kCanLeap).chance(60, 100).call(leap).ret().end().end();
    a.call(charge);
}

void combatHead(Asm& a) {
    a.when(kGroundMove).act(2, 5).startOver().end();
    a.when(kPartsBroken).call(crawl).startOver().end();
}

void standardCombat(Asm& a) {
    a.call(combatHead);
    a.when(CondTargetDist, 1200).call(nearRoutine);
    a.otherwise().when(CondTargetDist, 2300).call(middleRoutine).otherwise().call(farRoutine).end().end();
}

void doubleSweep(Asm& a) {
    a.when(CondTargetLeft).actForce(1, 10).actForce(1, 10).otherwise().actForce(1, 11).actForce(1, 11).end();
}

void stomp(Asm& a) {
    a.actForce(1, 17);
    a.when(kGiant).repeat(4).act(1, 18).endRepeat().act(1, 19).startOver();
    a.otherwise().act(1, 18).act(1, 18).act(1, 19).act(2, 17).end();
}

void bodySlam(Asm& a) {
    a.actForce(1, 21).repeat(3).act(1, 22).endRepeat().act(1, 23).act(2, 17).startOver();
}

/// The heavy attacks of a band: the body slam below 70 % life with part 6 intact, the antenna with part 6
/// broken and part 1 intact, then the stomp or the forced attacks.
void heavyChoice(Asm& a, u32 slam, u32 stompOdds) {
    a.unless(CondLifePercent, 70).unless(kPartOf, 6).chance(slam, 100).call(bodySlam).end().end().end();
    a.when(kPartOf, 6).unless(kPartOf, 1).chance(40, 100).actForce(1, 15).startOver().end().end().end();
    a.chance(stompOdds, 100).call(stomp).ret().end();
    a.chance(50, 100).actForce(1, 12).otherwise().actForce(1, 16).end();
}

// The giant's battle by the target's distance: within 2000 it sweeps when the target is off to the side,
// claws or swings; within 4000 it charges or takes a heavy attack; within 7000 it leaps or charges; farther
// it roars and holds or charges. A human target draws the claw pair and the charge more often.
void giantCombat(Asm& a, bool human) {
    a.call(combatHead);
    a.when(CondTargetDist, 2000);
    a.unless(CondTargetAngle, 1365)
        .chance(70, 100)
        .call(doubleSweep)
        .otherwise()
        .call(face)
        .end()
        .ret()
        .end();
    a.when(CondLifePercent, 50).chance(human ? 65 : 55, 100).call(clawPair).otherwise().call(claw).end();
    a.otherwise().chance(30, 100).actForce(1, 9).otherwise();
    heavyChoice(a, 45, 35);
    a.end().end();
    a.otherwise().when(CondTargetDist, 4000);
    a.call(face);
    a.when(CondLifePercent, 75).chance(human ? 60 : 40, 100).call(giantCharge).otherwise();
    heavyChoice(a, 25, 50);
    a.end().otherwise();
    heavyChoice(a, 50, 30);
    a.end();
    a.otherwise().when(CondTargetDist, 7000);
    a.call(face);
    a.when(CondLifePercent, 75).when(kCanLeap).chance(50, 100).call(leap).ret().end().end().end();
    a.chance(80, 100).call(giantCharge).otherwise().actForce(1, 12).end();
    a.otherwise();
    a.act(2, 19);
    pause(a, 1);
    a.call(face);
    a.when(kPartBroken).chance(50, 100);
    holdFor(a, 0, 1, 120);
    a.otherwise().call(giantCharge).end().otherwise().call(giantCharge).end();
    a.end().end().end();
}

// The idle creature walks home inside its territory (not on stage 0x151), and while within 1500 of home plays
// its idle motions between pauses of 120.
void idleMain(Asm& a) {
    a.when(kGroundMove).act(2, 5).end();
    a.when(kPartsBroken).call(crawl).startOver().end();
    a.unless(kStageIs, 0x151).when(CondInTerritory).cmd(CmdGoalHome);
    a.whileNot(CondHomeDist, 500).when(CondActionDone).leave().end().act(0, 115).endWhile();
    a.end().end();
    a.w({cThinkProgram::OpWhile, CondHomeDist, 1500});
    pause(a, 120);
    a.chance(1, 3).act(2, 19);
    a.otherwise().chance(1, 2);
    a.chance(1, 3).act(2, 7).otherwise().chance(1, 2).act(2, 8).otherwise().act(2, 9).end().end();
    a.otherwise().act(2, 13).end().end();
    a.act(2, 18);
    pause(a, 120);
    a.endWhile();
    a.act(2, 13).act(2, 18);
    a.unless(CondHomeDist, 500);
    pause(a, 150);
    a.end();
}

void combatMain(Asm& a) { standardCombat(a); }
void giantHumanMain(Asm& a) { giantCombat(a, true); }
void giantOtherMain(Asm& a) { giantCombat(a, false); }

/// Waits with the player as target until it stands within `angle` and `range`, then `action` and combat.
void waitThenFight(Asm& a, u32 angle, u32 range, u8 action) {
    a.w({cThinkProgram::OpWhile, cThinkProgram::CondAlways, 0});
    a.cmd(CmdSelectTarget, 0);
    a.when(CondTargetAngle, s32(angle)).when(CondTargetFlatDist, s32(range)).leave().end().end();
    a.wait(1).endWhile();
    a.act(2, action).cmd(CmdSetMode, cThinkEnemy::ModeBattle).hold();
}

u32 appearRange(bool giant) { return giant ? 3800 : 1500; }

void start2(Asm& a, u32 range) {
    a.act(2, 6);
    waitThenFight(a, 1365, range, 5);
}
void start2Giant(Asm& a) { start2(a, appearRange(true)); }
void start2Stage(Asm& a) { start2(a, 3000); }
void start2Other(Asm& a) { start2(a, appearRange(false)); }
void start3(Asm& a) {
    a.act(2, 10);
    waitThenFight(a, 1365, 1500, 11);
}
void start4(Asm& a) {
    a.act(2, 15).act(2, 16).cmd(CmdSelectTarget, 0).cmd(CmdSetMode, cThinkEnemy::ModeBattle).hold();
}
void start5(Asm& a, u32 range) {
    a.act(2, 6);
    a.w({cThinkProgram::OpWhile, cThinkProgram::CondAlways, 0});
    a.cmd(CmdSelectTarget, 0);
    a.when(CondTargetAngle, 1024).when(CondTargetFlatDist, s32(range)).leave().end().end();
    a.wait(1).endWhile();
    a.cmd(kLeap, s32(packLeap(2500, 0))).cmd(CmdSetMode, cThinkEnemy::ModeBattle).hold();
}
void start5Giant(Asm& a) { start5(a, 12000); }
void start5Other(Asm& a) { start5(a, 6000); }
// Kind 6 waits in (2, 6) until the target comes within 1500, or within 3100 off its facing, then wakes and
// fights.
void start6(Asm& a) {
    a.act(2, 6);
    a.w({cThinkProgram::OpWhile, cThinkProgram::CondAlways, 0});
    a.cmd(CmdSelectTarget, 0);
    a.when(CondTargetAlive);
    a.when(CondTargetFlatDist, 1500).leave().end();
    a.unless(CondTargetAngle, 682).when(CondTargetFlatDist, 3100).leave().end().end();
    a.end().wait(1).endWhile();
    a.act(2, 5).cmd(CmdSetMode, cThinkEnemy::ModeBattle).hold();
}
void start7(Asm& a, u32 range) {
    a.act(2, 6);
    waitThenFight(a, 4096, range, 5);
}
void start7Giant(Asm& a) { start7(a, 3800); }
void start7Other(Asm& a) { start7(a, 1500); }
void startOther(Asm& a) {
    standardCombat(a);
    a.act(0, 0).cmd(CmdSetMode, cThinkEnemy::ModeSearch).hold();
}

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(combatProgram, combatMain)
HV_GH_PROGRAM(giantHumanProgram, giantHumanMain)
HV_GH_PROGRAM(giantOtherProgram, giantOtherMain)
HV_GH_PROGRAM(start2GiantProgram, start2Giant)
HV_GH_PROGRAM(start2StageProgram, start2Stage)
HV_GH_PROGRAM(start2Program, start2Other)
HV_GH_PROGRAM(start3Program, start3)
HV_GH_PROGRAM(start4Program, start4)
HV_GH_PROGRAM(start5GiantProgram, start5Giant)
HV_GH_PROGRAM(start5Program, start5Other)
HV_GH_PROGRAM(start6Program, start6)
HV_GH_PROGRAM(start7GiantProgram, start7Giant)
HV_GH_PROGRAM(start7Program, start7Other)
HV_GH_PROGRAM(startOtherProgram, startOther)

bool isGiantModel(const uCharacter* c) { return c->mId == 0x16 || c->mId == 0x96; }

/// The yaw the leap's angle turns from: the camera of the player whose character `target` is, else its
/// facing.
u32 leapBaseAngle(const uCharacter* target) {
    const s32 slot = cPlayer::findNoByChar(target);
    const cPlayer* player = slot >= 0 ? cPlayer::getSlot(slot) : nullptr;
    const uCtrlCamera* camera = player ? player->getCtrlCam() : nullptr;
    return isAlive(camera) ? u32(camera->getCameraAngleY()) : u32(target->getDirAngle());
}

}  // namespace thinkGh00
}  // namespace

bool cThinkEmGh00::isGiant(const uCharacter* character) {
    return character && character->mGroup == uCharacter::GroupCreature && thinkGh00::isGiantModel(character);
}

void cThinkEmGh00::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// The damage level by the weight of the hit taken: in the air heavy and medium hits both give 3; on the
// ground heavy 3, medium 2, electric 8. None while damage action 3 plays.
s16 cThinkEmGh00::classifyHit(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh00;
    if (!record || !record->Flag)
        return -1;
    s16 level = -1;
    if (isJumping(character)) {
        if (isHeavy(character) || isMedium(character))
            level = 3;
    } else if (isHeavy(character)) {
        level = 3;
    } else if (isMedium(character)) {
        level = 2;
    } else if (isSpecial(character)) {
        level = 8;
    }
    return isAct(character, 3, 3) ? -1 : level;
}

// The hit's level, overridden in turn by its source and attributes, the attack bits on models 00 and 80, a
// break of parts 0 to 3 (131 once both claws are broken), and 129 while down.
u16 cThinkEmGh00::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh00;
    const s16 level = classifyHit(character, record);
    if (level < 0)
        return kNoAction;
    u16 answer = u16(level);
    const auto* object = zeCast<uOm8601>(record->mpAttacker);
    if (object && object->isEnable())
        answer = 128;
    const u32 bits = recordBits(record);
    if (bits & 0x20000)
        answer = 130;
    if (bits & cHitAttr::LowElectric)
        answer = 8;
    if (character->mId == 0x00 || character->mId == 0x80) {
        if (attackBits(record) & 0x40)
            answer = 3;
        else if (attackBits(record) & 0x04)
            answer = 2;
    }
    if (partBrokeNow(character) && character->mPartsBreakNo >= 0 && character->mPartsBreakNo <= 3)
        answer = isBroken(character, 0) && isBroken(character, 1) ? 131 : 2;
    if (isDown(character))
        answer = 129;
    return answer;
}

// 128 when already down, 14 for an active hit and 15 frozen, the later ones winning.
u16 cThinkEmGh00::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    u16 answer = cThinkEnemy::selectDownAction(character, record);
    if (answer == kNoAction)
        return answer;
    if (cThinkEmGhCommon::isDown(character))
        answer = 128;
    if (character->testActiveHit())
        answer = 14;
    if (cThinkEmGhCommon::isFrozen(character))
        answer = 15;
    return answer;
}

// The creature's conditions: the leap band ahead of it (farther for the giant), full life, broken claws
// (parts 0 and 1) and giant legs (4 to 6), room to leap, its age and the ground move.
u8 cThinkEmGh00::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh00;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    if (!character)
        return 0;
    const uCharacter* target = mpTarget;
    auto* unit = zeCast<uGh00>(character);
    const bool giant = isGiant(character);
    switch (code) {
    case kInLeapBand: {
        if (!target || character->getAngleTo(target->getPos()) > 1024)
            return 0;
        const f32 d = length(target->getPos() - character->getPos());
        return giant ? d >= 2000.0f && d < 4500.0f : d >= 1000.0f && d < 2000.0f;
    }
    case kFullLife:
        return s32(character->mLife) == s32(character->mLifeMax);
    case kPartBroken:
        return isBroken(character, 0) || isBroken(character, 1);
    case kPartsBroken:
        return isBroken(character, 0) && isBroken(character, 1);
    case kCanLeap:
        return unit && unit->mUserWork[2] != 0 && unit->testGround(unit->getPos(), 100.0f, 100.0f) < 2;
    case kGiant:
        return giant;
    case kAliveLonger:
        return unit && unit->mAliveTimer > f32(argument);
    case kGiantLegsBroken:
        return giant && isBroken(character, 4) && isBroken(character, 5) && isBroken(character, 6);
    case kGroundMove:
        return unit && unit->mIsGroundMove;
    default:
        return 0;
    }
}

// The leap picks a landing point around the target (distance in the high half, angle off its player's camera
// yaw or its facing in the low half) and starts (2, 4); none yields.
u8 cThinkEmGh00::execCommand(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh00>(character);
    if (!unit)
        return 0;
    switch (code) {
    case thinkGh00::kLeap: {
        const uCharacter* target = mpTarget;
        if (!target)
            return 0;
        const f32 distance = f32(u32(argument) >> 16);
        const u32 angle = (thinkGh00::leapBaseAngle(target) + (u32(argument) & 0xFFFF)) & kZeAngleMask;
        const f32 yaw = f32(angle) * kZeAngleStep;
        unit->mGroundPos =
            target->getPos() + ZeVector3(distance * std::sin(yaw), 0.0f, distance * std::cos(yaw));
        requestAct(unit, 2, 4);
        return 0;
    }
    case thinkGh00::kTateStick:
        unit->mCheckTateStick = argument != 0;
        return 0;
    default:
        return 0;
    }
}

void cThinkEmGh00::modeStandby(uCharacter* character) {
    if (character->mKind >= 2 && character->mKind <= 7)
        return;
    cThinkEnemy::modeStandby(character);
}

// The standby by the placement kind: a plain stand (0), action (2, 2) (1), or the start program of kinds 2 to
// 7, some with their own giant or stage form.
void cThinkEmGh00::actStandby(uCharacter* character) {
    using namespace thinkGh00;
    const bool giant = isGiant(character);
    switch (character->mKind) {
    case 0:
        requestAct(character, 0, 0);
        loseTarget(character);
        break;
    case 1:
        requestAct(character, 2, 2);
        break;
    case 2:
        runMain(character, giant            ? start2GiantProgram()
                           : isStage(0x105) ? start2StageProgram()
                                            : start2Program());
        break;
    case 3:
        runMain(character, start3Program());
        break;
    case 4:
        runMain(character, start4Program());
        break;
    case 5:
        runMain(character, giant ? start5GiantProgram() : start5Program());
        break;
    case 6:
        runMain(character, start6Program());
        break;
    case 7:
        runMain(character, giant ? start7GiantProgram() : start7Program());
        break;
    default:
        runMain(character, startOtherProgram());
        break;
    }
}

void cThinkEmGh00::actSearch(uCharacter* character) { runMain(character, thinkGh00::idleProgram()); }

void cThinkEmGh00::actBattle(uCharacter* character) {
    using namespace thinkGh00;
    if (!isGiantModel(character)) {
        runMain(character, combatProgram());
        return;
    }
    const uCharacter* target = mpTarget;
    const bool human = target && target->mGroup == uCharacter::GroupHuman;
    runMain(character, human ? giantHumanProgram() : giantOtherProgram());
}

// Pad 0's button 0x20 points the player's camera at the creature, buttons 0x100 and 0x200 claw, and the left
// stick walks it from 12000 and runs it from 22000 while it turns to the camera's yaw.
void cThinkEmGh00::actScripted(uCharacter* character) {
    constexpr u32 kViewButton = 0x20, kClawButton = 0x100, kClawPairButton = 0x200;
    constexpr s32 kWalkStick = 12000, kRunStick = 22000, kTurnStep = 128;
    const u32 trigger = sPad::getTrg(0);
    uCtrlCamera* camera = cPlayer::getLocalCtrlCam();
    if ((trigger & kViewButton) && isAlive(camera))
        camera->setupForChar(character, 255, 0.0f);
    const bool busy = (character->mStatus & kStatusBusy) != 0;
    const bool attacking = inAction(character, 1, 0) || inAction(character, 1, 2);
    if (attacking && busy)
        return;
    bool attacked = false;
    if (!attacking && (trigger & (kClawButton | kClawPairButton))) {
        requestAct(character, 1, (trigger & kClawButton) ? 0 : 2);
        attacked = true;
    }
    if (isAlive(camera)) {
        const f32 yaw = f32(camera->getCameraAngleY()) * kZeAngleStep;
        character->turnTowardRaw(character->getPos() + ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw)),
                                 kTurnStep, 0);
    }
    if (attacked || !sPad::spInstance)
        return;
    const sPad::Pad& pad = sPad::spInstance->getPad(0);
    const s32 vertical = std::abs(pad.Ly);
    if (vertical < kWalkStick) {
        character->mMoveVec = ZeVector3(0.0f, 0.0f, 0.0f);
        requestAct(character, 0, 0);
        return;
    }
    character->mMoveVec = normalize(ZeVector3(f32(pad.Lx), 0.0f, -f32(pad.Ly)));
    const u8 action = vertical >= kRunStick ? 2 : 1;
    if (!(busy && inAction(character, 0, action)))
        requestAct(character, 0, action);
}
