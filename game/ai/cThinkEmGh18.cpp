#include "cThinkEmGh18.h"
#include "cCharParam.h"
#include "cHitParam.h"
#include "cThinkEmGhCommon.h"
#include "uGh18.h"
#include "uShellEffectA3.h"
#include "uVelderEffectEdit.h"

HV_THINK_DEFINE(cThinkEmGh18, cThinkEnemy, 0x1A031800)

namespace {
namespace thinkGh18 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond : u32 { kMoment25 = 0, kNever = 1, kPartOf = 2, kHitActive = 3 };
enum Cmd : u32 { kSetTerritory = 0, kBlast = 1 };

// The blast at the creature: a quick burst that grows from 20 to over 1200 in five frames.
constexpr cShellA3Param blastRow() {
    cShellA3Param r{};
    r.mParam = cHitParamRecord::attack(2400, 3000, 3500, 5, 5, 10.0f, 20, 0x2, 4);
    r.mMoveTimer = 5.0f;
    r.mHitRadius = 20.0f;
    r.mSpeed = 230.0f;
    r.mAcceleration = 5.0f;
    return r;
}
constexpr cShellA3Param kBlastRow = blastRow();

void partCheck(Asm& a) {
    a.when(kPartOf, 0).cmd(CmdSetMode, cThinkEnemy::ModeBattle).end();
    a.when(kPartOf, 1).cmd(CmdSetMode, cThinkEnemy::ModeBattle).end();
}

template <u8 N>
void startMain(Asm& a) {
    a.call(partCheck).act(2, N);
    if (N == 5)
        a.cmd(CmdSelectTarget, 0);
    a.act(2, 0);
    if (N == 5)
        a.cmd(kSetTerritory, 50000);
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle).hold();
}

// Kind 7 waits in (2, 7) until hit, until the target comes ahead within 10000, or, at 1 in 30 a frame, until
// it is within 4000 on any side; then it wakes with a wide territory and fights.
void start7Main(Asm& a) {
    a.w({P::OpWhile, P::CondAlways, 0});
    a.act(2, 7).cmd(CmdSelectTarget, 0);
    a.when(kHitActive).leave().end();
    a.when(CondTargetAngle, 967).when(CondTargetDist, 10000).leave().end();
    a.otherwise().when(CondTargetDist, 4000).chance(1, 30).leave().end().end().end();
    a.endWhile();
    a.act(2, 8).cmd(kSetTerritory, 50000);
    a.unless(CondTargetAlive).act(0, 1).act(2, 0).end();
    a.cmd(CmdSetMode, cThinkEnemy::ModeBattle).hold();
}

void start8Main(Asm& a) { a.act(2, 0).cmd(CmdSetMode, cThinkEnemy::ModeBattle).hold(); }

void startOtherMain(Asm& a) {
    a.call(partCheck).act(2, 1).act(0, 0).cmd(CmdSetMode, cThinkEnemy::ModeSearch).hold();
}

void breakRoutine(Asm& a) { a.act(2, 9); }

void idleMain(Asm& a) {
    a.when(kMoment25).call(breakRoutine).end();
    a.unless(CondHomeDist, 500).act(0, 21).startOver().end();
    a.when(CondTargetAngle, 1365).when(CondTargetDist, 30000).cmd(CmdSetMode, cThinkEnemy::ModeBattle);
    a.end().end();
    pause(a, 1);
}

/// The six attack routines: by life (60 % and up, or below) and by the range of `mTargetPos`.
void attack(Asm& a, u8 first, u8 second) {
    a.call(face).when(CondAttackPermit).act(1, first).act(1, second);
    a.otherwise();
    pauseBetween(a, 20, 40);
    a.end();
}
void attackHighNear(Asm& a) { attack(a, 0, 1); }
void attackHighMiddle(Asm& a) { attack(a, 2, 3); }
void attackHighFar(Asm& a) { attack(a, 4, 5); }
void attackLowNear(Asm& a) { attack(a, 6, 7); }
void attackLowMiddle(Asm& a) { attack(a, 8, 9); }
void attackLowFar(Asm& a) { attack(a, 10, 11); }

void approach(Asm& a) {
    a.call(face).w({P::OpTimedLoop, 120}).when(CondFarRange).leave().end().act(0, 1);
    a.w({P::OpEndTimedLoop});
}

// The creature's round: a part check, a pause without a target, an approach beyond the far range, then the
// attacks of its life (60 %) and range band.
void combatMain(Asm& a) {
    a.call(partCheck);
    a.unless(CondTargetAlive);
    pause(a, 1);
    a.startOver().end();
    a.unless(CondFarRange).call(approach).startOver().end();
    a.when(CondLifePercent, 60);
    a.when(CondNearRange).call(attackHighNear).otherwise().when(CondMiddleRange).call(attackHighMiddle);
    a.otherwise().call(attackHighFar).end().end();
    a.otherwise();
    a.when(CondNearRange).call(attackLowNear).otherwise().when(CondMiddleRange).call(attackLowMiddle);
    a.otherwise().call(attackLowFar).end().end();
    a.end();
}

HV_GH_PROGRAM(start1Program, startMain<1>)
HV_GH_PROGRAM(start2Program, startMain<2>)
HV_GH_PROGRAM(start3Program, startMain<3>)
HV_GH_PROGRAM(start4Program, startMain<4>)
HV_GH_PROGRAM(start5Program, startMain<5>)
HV_GH_PROGRAM(start6Program, startMain<6>)
HV_GH_PROGRAM(start7Program, start7Main)
HV_GH_PROGRAM(start8Program, start8Main)
HV_GH_PROGRAM(startOtherProgram, startOtherMain)
HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(combatProgram, combatMain)

const cThinkProgram& startProgram(u8 kind) {
    switch (kind) {
    case 1:
        return start1Program();
    case 2:
        return start2Program();
    case 3:
        return start3Program();
    case 4:
        return start4Program();
    case 5:
        return start5Program();
    case 6:
        return start6Program();
    case 7:
        return start7Program();
    case 8:
        return start8Program();
    default:
        return startOtherProgram();
    }
}

}  // namespace thinkGh18
}  // namespace

void cThinkEmGh18::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

bool cThinkEmGh18::isMoment25(const uCharacter* character) const {
    return character && (character->mMomentFlag & uGh18::kMomentCrash);
}

bool cThinkEmGh18::testNever(const uCharacter* character) const {
    (void)character;
    return false;
}

bool cThinkEmGh18::isPartBroken(const uCharacter* character, s32 part) const {
    return character && part >= 0 && cThinkEmGhCommon::isBroken(character, u32(part));
}

// The damage level by the weight of the hit taken: heavy 3, medium 1 (2 during another damage action),
// electric 8; none while damage action 3 plays, and 5 when down.
s16 cThinkEmGh18::classifyHit(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh18;
    if (!record || !record->Flag)
        return -1;
    if (isDown(character))
        return 5;
    const bool in33 = isAct(character, 3, 3);
    const bool inDamage = u8(character->mActNo) == 3 && character->mActNo != uCharacter::kNoAction;
    if (isHeavy(character))
        return in33 ? -1 : 3;
    if (isMedium(character))
        return inDamage && !in33 ? 2 : 1;
    if (isSpecial(character))
        return in33 ? -1 : 8;
    return -1;
}

// Light hits react by the node hit (3 and 4 their own, up to 5 plain); a creature down always gives 3.
u16 cThinkEmGh18::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 level = classifyHit(character, record);
    if (level < 0)
        return kNoAction;
    const u8 kind = cThinkEmGhCommon::recordKind(record);
    u16 answer = u16(level);
    if (level == 0 || level == 1) {
        if (kind == 3)
            answer = 132;
        else if (kind == 4)
            answer = 133;
        else if (kind <= 5)
            answer = 0;
    }
    if (cThinkEmGhCommon::isDown(character))
        answer = 3;
    return answer;
}

// The down by what the creature does: 130 in action 10, 128 on a break of its first two parts, 129 or 14 for
// an active hit, 15 frozen and 14 during (2, 7), the later ones winning.
u16 cThinkEmGh18::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh18;
    u16 answer = cThinkEnemy::selectDownAction(character, record);
    if (answer == kNoAction)
        return answer;
    if (isAct(character, 0, 10))
        answer = 130;
    if (partBrokeNow(character) && (character->mPartsBreakNo == 0 || character->mPartsBreakNo == 1))
        answer = 128;
    if (character->testActiveHit())
        answer = character->mJump.mRno == 4 ? 129 : 14;
    if (isFrozen(character))
        answer = 15;
    if (isAct(character, 2, 7))
        answer = 14;
    return answer;
}

u8 cThinkEmGh18::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh18;
    switch (code) {
    case kMoment25:
        return isMoment25(character);
    case kNever:
        return testNever(character);
    case kPartOf:
        return isPartBroken(character, argument);
    case kHitActive:
        return cThinkEmGhCommon::activeRecord(character) != nullptr;
    default:
        return cThinkEnemy::checkCondition(character, code, argument);
    }
}

// The creature's territory, and the blast it sets off where it stands as a shell of its own side; none
// yields.
u8 cThinkEmGh18::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh18;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    if (!character)
        return 0;
    if (code == kSetTerritory && character->mpCharParam) {
        character->mpCharParam->mTerritory = argument;
    } else if (code == kBlast) {
        sUnit* units = sUnit::spInstance;
        void* memory = units ? uVelderEffectEdit::allocUnit(sizeof(uShellEffectA3)) : nullptr;
        if (memory) {
            const ZeVector3& at = character->getPos();
            auto* blast = new (memory) uShellEffectA3(at, at, character, character, &kBlastRow, kBlastType, 0,
                                                      0, uShellEffectA3::kOwnRadius);
            blast->mControlStatus = character->mControlStatus;
            units->addUnit(kShotLine, blast);
        }
    }
    return 0;
}

void cThinkEmGh18::modeStandby(uCharacter* character) {
    if (character->mKind > 8)
        cThinkEnemy::modeStandby(character);
}

void cThinkEmGh18::actStandby(uCharacter* character) {
    if (character->mKind == 0) {
        loseTarget(character);
        return;
    }
    runMain(character, thinkGh18::startProgram(character->mKind));
}

void cThinkEmGh18::actSearch(uCharacter* character) { runMain(character, thinkGh18::idleProgram()); }
void cThinkEmGh18::actBattle(uCharacter* character) { runMain(character, thinkGh18::combatProgram()); }
