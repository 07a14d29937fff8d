#include "cThinkEmRg40.h"
#include "ZeProperty.h"
#include "uRg40.h"
#include "uRg41.h"

HV_THINK_EM_GH_DEFINE(cThinkEmRg40, cThinkEnemy, 0x1A024000)
HV_THINK_EM_GH_DEFINE(cThinkEmRg41, cThinkEnemy, 0x1A024100)
HV_THINK_EM_GH_DEFINE(cThinkEmRg42, cThinkEnemy, 0x1A024200)

namespace {

using namespace cThinkEmRgCommon;

constexpr u32 kStatusDownGuard = 0x10000000;
constexpr DamageRow kRow40{1, 3, 8, 13, 14, kNone, PartNone};
constexpr DamageRow kRow41{1, 3, kNone, 13, 14, kNone, PartNone};
constexpr DamageRow kRow42{2, 3, kNone, kNone, kNone, kNone, PartNone};

using Asm = cThinkAsm;
using P = cThinkProgram;

enum Cond40 : u32 { kBandIs, kBandChoice, kBand2Choice, kLanded, kHeld, kLowLife, kFront, kCond40Num };
enum Cmd40 : u32 { cBand, cBand2, cHoldOn, cHoldOff, cCmd40Num };
enum Base40 : u32 {
    CondNodeAround = 0x60000001,
    CondTargetHuman = 0x6000005C,
    CmdGoalSearch = 0x60000010,
    CmdNodeRoute = 0x60000019,
};
constexpr f32 kBands[] = {-55254.0f, -49781.0f, -43396.0f, -39846.0f, -35526.0f};
constexpr s32 kJumpNodes = 512;
constexpr u32 kTurnWork = 1;

void oneFrame(Asm& a) { a.w({P::OpWaitFramesNoInterrupt, 1}); }
void heldStand(Asm& a, u32 steps) { a.act(0, 0).w({P::OpWaitTime, steps}); }
void aim(Asm& a) { a.cmd(CmdScatterAim, 100); }
void shot0(Asm& a) {
    aim(a);
    a.cmd(CmdShotReady, 0);
}

void farShotChance(Asm& a) {
    a.when(CondTargetFlatDist, 5000).chance(1, 3);
    shot0(a);
    a.end().end();
}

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
void landing8(Asm& a) { landing(a, 8); }
void landing10(Asm& a) { landing(a, 10); }

void jumpAttack(Asm& a) {
    a.cmd(cHoldOff).cmd(cBand2, 1);
    a.when(CondNodeAround, kJumpNodes).cmd(CmdNodeRoute, kJumpNodes);
    a.whileNot(CondActionDone).act(0, 122);
    farShotChance(a);
    a.endWhile();
    a.otherwise().cmd(cHoldOn).end();
    a.unless(kHeld);
    heldStand(a, 15);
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

void sideMove(Asm& a) {
    a.chance(1, 2).cmd(CmdMoveAngle, 1024).otherwise().cmd(CmdMoveAngle, 3072).end();
    a.when(kLowLife).act(0, 2).otherwise().act(0, 1).end();
    a.call(volley);
}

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
void hop(Asm& a, s32 angle) { a.cmd(CmdMoveAngle, angle).act(0, 11); }
void hopEither(Asm& a) {
    a.chance(1, 2);
    hop(a, 1024);
    a.otherwise();
    hop(a, 3072);
    a.end();
}
void latchedBackShot(Asm& a) { a.when(kLowLife).call(shot6).call(backStep).end(); }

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

void nearB(Asm& a) {
    a.call(closeIn)
        .call(sideMove)
        .call(stanceShot)
        .call(doubleShot)
        .call(backStep)
        .call(sideMove)
        .call(shot6);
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

void battle40(Asm& a) {
    a.unless(CondFarRange);
    a.when(kLowLife).chance(60, 100).call(approach).otherwise().call(jumpAttack).end();
    a.otherwise().chance(90, 100).call(approach).otherwise().call(jumpAttack).end().end();
    a.otherwise().when(CondNearRange).chance(1, 2).call(nearA).otherwise().call(nearB).end();
    a.otherwise().when(CondMiddleRange).chance(1, 2).call(middleA).otherwise().call(middleB).end();
    a.otherwise().when(kLowLife).chance(10, 100).call(jumpAttack).otherwise().call(farPick).end();
    a.otherwise().call(farPick).end();
    a.end().end().end();
    heldStand(a, 15);
}

void turnAround40(Asm& a) {
    hop(a, 1024);
    hop(a, 3072);
    a.act(1, 2).cmd(CmdScatterAim, 0).cmd(CmdShot, 2).cmd(CmdShot, 3).act(1, 3).cmd(CmdMoveAngle, 0);
    heldStand(a, 30);
}

void stand40(Asm& a) { heldStand(a, 30); }

HV_GH_PROGRAM(battle40Program, battle40)
HV_GH_PROGRAM(turnAround40Program, turnAround40)
HV_GH_PROGRAM(stand40Program, stand40)

}  // namespace

u8 cThinkEmRg40::checkCondition(uCharacter* character, u32 code, s32 argument) {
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
        if (!mech->mIsLowLife && character->mLifeMax > 0.0f && character->mLife / character->mLifeMax < 0.6f)
            mech->mIsLowLife = 1;
        return mech->mIsLowLife;
    case kFront:
        return mech && target && mech->isFront(target->getPos());
    default:
        return 0;
    }
}

u8 cThinkEmRg40::execCommand(uCharacter* character, u32 code, s32 argument) {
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
    default:
        mIsHold = 0;
        break;
    }
    return 0;
}

void cThinkEmRg40::actSearch(uCharacter* character) {
    runMain(character, character->mUserWork[kTurnWork] ? turnAround40Program() : stand40Program());
}

void cThinkEmRg40::actBattle(uCharacter* character) {
    runMain(character, character->mUserWork[kTurnWork] ? turnAround40Program() : battle40Program());
}

u16 cThinkEmRg40::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow40);
}

s16 cThinkEmRg40::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    return character->isDownExempt(record->NodeNo) ? 2 : 0;
}

u16 cThinkEmRg40::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    const u16 action = foldDown(classifyDown(character, record));
    if (action != kNoAction && (character->mStatus & kStatusDownGuard) && character->isDownCancel())
        return 0;
    return action;
}

u16 cThinkEmRg41::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 category = classifyHit(character, record);
    const bool notice = category == 2 || category == 3 || category == 13 || category == 14;
    if (auto* mech = zeCast<uRg41>(character); mech && notice)
        mech->mIsDamageNotice = 1;
    return mapDamage(character, record, category, kRow41);
}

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
    list.add(P("ThinkEmRg42", P::TypePageBegin, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mIsHalfBreak", P::TypeBool, 0, this, &mIsHalfBreak));
    list.add(P("mIsLimitBreak", P::TypeBool, 0, this, &mIsLimitBreak));
    list.add(P("mIsHalfBreakReq", P::TypeBool, 0, this, &mIsHalfBreakReq));
    list.add(P("mIsLimitBreakReq", P::TypeBool, 0, this, &mIsLimitBreakReq));
    list.add(P("mIsNearAttack", P::TypeBool, 0, this, &mIsNearAttack));
    list.add(P("mIsDashAttack", P::TypeBool, 0, this, &mIsDashAttack));
    list.add(P("mIsReversalReq", P::TypeBool, 0, this, &mIsReversalReq));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

u16 cThinkEmRg42::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    return mapDamage(character, record, classifyHit(character, record), kRow42);
}
