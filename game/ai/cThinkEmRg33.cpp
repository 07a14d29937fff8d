#include "cThinkEmRg33.h"
#include "GameMath.h"
#include "GameShared.h"
#include "ZeAngle.h"
#include "sPathFind.h"
#include "sVelderMain.h"
#include "uRg33.h"

#include <algorithm>
#include <cmath>

HV_THINK_DEFINE(cThinkEmRg33, cThinkEnemy, 0x1A023300)

namespace {
namespace thinkRg33 {

using Asm = cThinkAsm;
using C = uCharacter;

constexpr u32 kCondMode = 0;
constexpr u32 kPlayerBoxFilter = 0xE0000;
constexpr u32 kDashFilter = 0x10000;
constexpr f32 kFallY = -13350.0f;
constexpr f32 kDashSpeed = 110.0f;
constexpr f32 kDecayLimit = 0.05f;
constexpr f32 kTurnAside = -1.0471976f;
constexpr f32 kBoxProbe = 100.0f;

u32 roll() { return cThinkEmGhCommon::drawRandom() % 100; }

const cPathNode* nodeAround(const uCharacter* c, const ZeVector3& pos, u32 filter) {
    sPathFind* paths = sPathFind::spInstance;
    return paths ? paths->findNodeFiltered(u32(c->mPathMeshNo), pos, filter, 0, 10.0f, 10.0f, 1) : nullptr;
}

/// A short upright segment at `pos` meets the box of the nearest node of the player's filter.
bool isInRouteBox(const uCharacter* c, const ZeVector3& pos) {
    const cPathNode* node = nodeAround(c, pos, kPlayerBoxFilter);
    if (!node)
        return false;
    const cPathPoint::Region& box = node->mRegion;
    return pos.x >= box.minpos.x && pos.x <= box.maxpos.x && pos.z >= box.minpos.z && pos.z <= box.maxpos.z &&
           pos.y + kBoxProbe >= box.minpos.y && pos.y <= box.maxpos.y;
}

ZeVector3 flatUnit(const ZeVector3& v) {
    const ZeVector3 flat(v.x, 0.0f, v.z);
    const f32 l = length(flat);
    return l > 0.0f ? flat * (1.0f / l) : flat;
}

ZeVector3 forwardTurned(const uCharacter* c, f32 radians) {
    const f32 yaw = f32(c->getDirAngle() & kZeAngleMask) * kZeAngleStep + radians;
    return ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw));
}

/// `mSpd` of the dash speed toward `goal`, which becomes the goal point.
void dashTo(uCharacter* c, const ZeVector3& goal) {
    c->mGoalPos = goal;
    c->mSpd = flatUnit(goal - c->getPos()) * kDashSpeed;
}

void searchMain(Asm& a) {
    a.when(kCondMode, 1).cmd(cThinkEmRgCommon::CmdKick, 0).act(0, 98).end();
    cThinkEmGhCommon::pause(a, 30);
}

// ---- The battle scripts

using P = cThinkProgram;
using namespace cThinkEmRgCommon;

enum Cond33 : u32 {
    kPhase = 1,
    kKeepLong = 2,
    kKind3Count = 4,
    kCountOdds = 5,
    kLifeOdds = 6,
    kPattern = 7,
    kAttackLeft = 8,
    kFlagP4 = 10,
    kFlagP5 = 11,
    kFlagP3 = 12,
    kFlagP2 = 13,
    kPlayerInBox = 14,
    kFlagP1 = 15,
    kIntervalOut = 16,
    kWaitLeft = 17,
    kFallen = 18,
    kOwnInBox = 19,
    kLifeBelow = 20,
    kSideIs = 21,
    kFarFromPoint = 22,
    kUnchanged = 23,
    kStateIs = 24,
    kDecayDone = 25,
    kCountAbove = 26,
};
enum Cmd33 : u32 {
    cPhase = 0,
    cP3On = 1,
    cP3Off = 2,
    cP2Off = 3,
    cPattern = 4,
    cAttack = 7,
    cAttackByLife = 9,
    cAttackDown = 10,
    cP4On = 11,
    cP4Off = 12,
    cP5On = 13,
    cP1On = 14,
    cDash = 15,
    cNodeGoal = 16,
    cWaitDown = 18,
    cWaitSet = 19,
    cSpread = 20,
    cMoveTurn = 21,
    cRaise = 22,
    cPatternPick = 23,
    cSide = 24,
    cTargetWord = 25,
    cState = 26,
    cUnchanged = 27,
    cDecay = 28,
};
enum Base33 : u32 {
    CondNodeAround = 0x60000001,
    CondOdds = 0x60000005,
    CondRnoIs = 0x60000056,
    CondActionIs = 0x60000057,
    CondRouteGoalB = 0x60000058,
    CondRouteGoalA = 0x60000059,
    CondPlayerHuman = 0x6000005A,
    CondPlayerMoment200 = 0x40000010,
    CondWatched = 0x40000011,
    CmdTurnToTarget = 0x60000003,
    CmdNodeRoute = 0x60000019,
};
constexpr s32 kDashNodes = 65536;

void frames(Asm& a, u32 steps) { a.w({P::OpWaitTimeNoInterrupt, steps}); }
using blocks::oneFrame;
void turn(Asm& a) { a.cmd(CmdTurnToTarget, 0).act(0, 146); }
void turnByMode(Asm& a) {
    a.when(kCondMode, 0);
    turn(a);
    a.otherwise().cmd(CmdTurnToTarget, 0).act(0, 17).end();
}
void holdStill(Asm& a) {
    a.act(0, 0);
    frames(a, 30);
}
void backAway(Asm& a) {
    a.cmd(CmdMoveAngle, 2048).act(0, 145);
    frames(a, 60);
}
void toModeZero(Asm& a) { a.when(kCondMode, 1).cmd(CmdKick, 0).act(0, 98).end(); }
void whenDriving(Asm& a) { a.when(CondRnoIs, 0).when(CondActionIs, 114); }

void phaseSync(Asm& a) {
    a.when(kPhase, 1).when(kCondMode, 1).cmd(CmdKick, 0).act(0, 98).end().end();
    a.when(kPhase, 0).when(kCondMode, 0).cmd(CmdKick, 0).act(0, 97).cmd(cP3On).end().end();
}

void recovery(Asm& a);

void fallCheck(Asm& a) { a.when(kFallen).cmd(cP5On).call(recovery).end(); }
void countCheck(Asm& a) { a.when(kCountAbove, 90).cmd(cP5On).call(recovery).end(); }

// Shots of slot 2 spread wider the farther the target is, for a drawn number of seconds while the drill
// drives; it ends when the drive does, and turns toward the target during action 17.
void suppression(Asm& a) {
    a.cmd(cWaitSet, 3 << 16 | 6);
    a.w({P::OpWhile, kWaitLeft, 0});
    static constexpr s32 kBands[] = {3000, 4000, 5000};
    static constexpr s32 kSpreads[] = {100, 200, 400};
    for (u32 i = 0; i < 3; ++i)
        a.when(CondTargetFlatDist, kBands[i]).cmd(cSpread, kSpreads[i]).otherwise();
    a.cmd(cSpread, 600).end().end().end();
    a.when(CondTargetAngle, 682).when(kIntervalOut, 2).cmd(CmdShot, 2).end().end();
    a.cmd(cWaitDown);
    whenDriving(a);
    a.when(CondActionDone).ret().end().end().end();
    a.when(CondRnoIs, 0).when(CondActionIs, 17).cmd(CmdTurnToTarget, 0).end().end();
    fallCheck(a);
    countCheck(a);
    oneFrame(a);
    a.endWhile();
}

void barrageTurn(Asm& a) {
    a.cmd(CmdTurnToTarget, 0).when(kCondMode, 0).act(0, 146).otherwise().act(0, 17).end();
    oneFrame(a);
}

// One to three rounds by life and odds, each two forward shots with turns between and a still pause.
void barrage(Asm& a) {
    a.cmd(CmdKick, 0);
    a.when(kLifeBelow, 30).when(CondOdds, 30).cmd(cAttack, 3);
    a.otherwise().when(CondOdds, 30).cmd(cAttack, 2).otherwise().cmd(cAttack, 1).end().end();
    a.otherwise().when(kLifeBelow, 50).when(CondOdds, 50).cmd(cAttack, 2).otherwise().cmd(cAttack, 1).end();
    a.otherwise().cmd(cAttack, 1).end().end();
    a.w({P::OpWhile, kAttackLeft, 0});
    barrageTurn(a);
    a.cmd(CmdForwardAim, 0).cmd(CmdShot, 5);
    a.repeat(3);
    barrageTurn(a);
    a.endRepeat();
    frames(a, 8);
    a.cmd(CmdForwardAim, 0).cmd(CmdShot, 5);
    holdStill(a);
    holdStill(a);
    a.cmd(cAttackDown);
    a.endWhile();
}

// On a fall, a count above 90 or flag P4: the drill takes its standing form. Unless flag P5 is set (a fall
// and the count set it), it first drives off to a dash node under suppressing fire when outside the route
// box, and fires a barrage below half life. Then beyond 1500 it dashes along the route to the player, nearer
// to a dash node, and turns.
void recovery(Asm& a) {
    a.when(kCondMode, 0).cmd(CmdKick, 0).act(0, 97).end();
    a.unless(kFlagP5);
    a.unless(kOwnInBox).when(CondNodeAround, kDashNodes).cmd(cNodeGoal, kDashNodes).actForce(0, 114);
    a.call(suppression);
    a.whileNot(CondActionDone);
    a.unless(CondRnoIs, 0).leave().end();
    a.unless(CondActionIs, 114).leave().end();
    a.when(kFallen).leave().end();
    a.when(kCountAbove, 90).leave().end();
    oneFrame(a);
    a.endWhile();
    a.end().end();
    a.when(kLifeBelow, 50).call(barrage);
    holdStill(a);
    holdStill(a);
    a.end();
    a.unless(CondTargetFlatDist, 1500).cmd(CmdRouteToPlayer).cmd(cDash, 0).act(1, 3).cmd(cP5On);
    turnByMode(a);
    holdStill(a);
    a.end();
    a.otherwise().when(CondNodeAround, kDashNodes).cmd(CmdNodeRoute, kDashNodes).cmd(cDash, 1).act(1, 3);
    turnByMode(a);
    holdStill(a);
    a.end().end();
    a.cmd(cP4Off);
}

void pounceShot(Asm& a) {
    a.act(0, 17).act(0, 0);
    frames(a, 10);
    a.cmd(CmdForwardAim, 0).cmd(CmdShot, 4);
}

// The pounce: the drill takes its standing form, fires, then three times turns a twelfth of a turn to the
// player's side of the arena's point and fires again.
void pounce(Asm& a) {
    cThinkEmGhCommon::setVar(a, 0, 0);
    a.cmd(cTargetWord, 0).cmd(CmdKick, 0);
    a.when(kCondMode, 0).act(0, 97).end();
    a.cmd(CmdTurnToTarget, 0);
    pounceShot(a);
    a.cmd(cSide).act(0, 0);
    frames(a, 10);
    a.repeat(3).w({P::OpAddFree, 0, 1}).cmd(cTargetWord, 0);
    a.when(kSideIs, 0).cmd(cMoveTurn, 341).otherwise().cmd(cMoveTurn, 3755).end();
    pounceShot(a);
    a.act(0, 0);
    frames(a, 10);
    a.endRepeat();
    a.cmd(CmdMoveAngle, 0);
    holdStill(a);
}

void dashOut(Asm& a) {
    toModeZero(a);
    turn(a);
    a.cmd(CmdMoveAngle, 0).act(1, 0);
    a.when(kFallen);
    fallCheck(a);
    a.otherwise().when(kFarFromPoint, 5000).call(backAway).end().end();
}

// A drive to a route goal (A within 2000 when the player is in moment 0x200, else B) for up to 90 frames; a
// drive that ends in that time is followed by a dash out.
void chargeRun(Asm& a) {
    a.when(CondPlayerMoment200).when(CondRouteGoalA, 2000).cmd(cState, 1).end();
    a.otherwise().when(CondRouteGoalB).cmd(cState, 0).end().end();
    a.act(0, 114).w({P::OpTimedLoop, 90});
    a.when(CondActionDone).call(dashOut).leave().end();
    fallCheck(a);
    countCheck(a);
    oneFrame(a);
    a.w({P::OpEndTimedLoop});
}

void decayWait(Asm& a) {
    whenDriving(a);
    a.cmd(cDecay, 90).whileNot(kDecayDone);
    oneFrame(a);
    a.endWhile().cmd(cDecay, 100);
    a.end().end();
}

// Shots by the drawn attack count, each after a pause and a turn, left once the target comes within 4000.
void aimedVolley(Asm& a) {
    a.cmd(cAttackByLife).w({P::OpWhile, kAttackLeft, 0});
    a.act(0, 0);
    frames(a, 60);
    a.when(CondTargetFlatDist, 4000).leave().end();
    turn(a);
    frames(a, 8);
    a.when(CondTargetAngle, 113).cmd(CmdScatterAim, 99).cmd(CmdShot, 1).cmd(cAttackDown).end();
    a.endWhile();
}

void snapShot(Asm& a) { a.when(CondTargetAngle, 512).cmd(CmdScatterAim, 99).cmd(CmdShot, 1).end(); }

/// Within 3000: the decay wait in state 0, then route goal A; farther: the decay wait in state 1, then
/// route goal B.
void approachGoal(Asm& a) {
    a.when(CondTargetFlatDist, 3000).when(kStateIs, 0).call(decayWait).end();
    a.when(CondRouteGoalA, 3000).cmd(cState, 1).end();
    a.otherwise().when(kStateIs, 1).call(decayWait).end();
    a.when(CondRouteGoalB).cmd(cState, 0).end().end();
}

// The fight while kind-3 drills live: the drill keeps its caterpillar form, slows and drives to a route goal
// by the target's distance, then picks an aimed volley or a dash out by the count odds and range.
void firstStage(Asm& a) {
    phaseSync(a);
    toModeZero(a);
    a.when(CondTargetFlatDist, 3000).when(kStateIs, 0).call(decayWait).end();
    a.when(CondRouteGoalA, 3000).cmd(cState, 1).end();
    a.otherwise().when(CondTargetFlatDist, 6000);
    a.when(kStateIs, 1).when(CondRouteGoalA, 3000).end().otherwise().when(CondRouteGoalB).end().end();
    a.otherwise().when(kStateIs, 1).call(decayWait).end();
    a.when(CondRouteGoalB).cmd(cState, 0).end().end().end();
    a.act(0, 114).w({P::OpTimedLoop, 60});
    countCheck(a);
    toModeZero(a);
    a.when(CondActionDone);
    turnByMode(a);
    a.leave().end();
    oneFrame(a);
    a.w({P::OpEndTimedLoop});
    a.when(kCountOdds).when(CondTargetFlatDist, 4000).cmd(cPattern, 1);
    a.otherwise()
        .when(CondTargetFlatDist, 7000)
        .when(CondOdds, 70)
        .cmd(cPattern, 0)
        .otherwise()
        .cmd(cPattern, 1);
    a.end().otherwise().cmd(cPattern, 0).end().end();
    a.when(kPattern, 0).call(aimedVolley).otherwise().call(dashOut).end();
    a.end();
}

/// Against a human player the charge run, else the pattern pick of `zero` in mode 0 or `one`.
void pickOrCharge(Asm& a, s32 zero, s32 one) {
    a.when(CondPlayerHuman, 1).cmd(cPattern, 255).call(chargeRun);
    a.otherwise().when(kCondMode, 0).cmd(cPatternPick, zero).otherwise().cmd(cPatternPick, one).end().end();
}

// The battle once the kind-3 drills are gone (flag P1): the form follows the phase, a flagged recovery or
// pounce comes first, then the pattern is picked by life, range and form (a human player draws the charge
// run), the drill drives to a route goal, and a player whose life stays unchanged too long makes it switch
// phase. Last the chosen pattern's attack runs.
void secondStage(Asm& a) {
    phaseSync(a);
    a.when(kFlagP4).call(recovery).end();
    fallCheck(a);
    countCheck(a);
    a.when(kCondMode, 1).when(kFlagP3).call(pounce).end().cmd(cP3Off).end();
    a.when(kLifeOdds).when(CondTargetFlatDist, 4000);
    pickOrCharge(a, 0, 3);
    a.otherwise().when(CondTargetFlatDist, 7000);
    pickOrCharge(a, 1, 4);
    a.otherwise().when(kCondMode, 0).cmd(cPatternPick, 2).otherwise().cmd(cPatternPick, 5).end();
    a.end().end().otherwise().cmd(cPattern, 255).end();
    a.when(kOwnInBox);
    turnByMode(a);
    fallCheck(a);
    a.otherwise();
    approachGoal(a);
    a.act(0, 114).w({P::OpTimedLoop, 60});
    a.when(CondActionDone);
    turnByMode(a);
    a.end();
    fallCheck(a);
    countCheck(a);
    oneFrame(a);
    a.w({P::OpEndTimedLoop});
    a.end();
    a.when(CondTargetFlatDist, 3000).when(CondPlayerHuman, 1).cmd(cPattern, 255).call(chargeRun).end();
    a.when(kCondMode, 1).when(CondOdds, 100).cmd(cPattern, 1).end().end().end();
    a.when(kUnchanged, 60).when(kCondMode, 0).cmd(cPhase, 0);
    phaseSync(a);
    a.cmd(cP3Off).end().cmd(cPattern, 2).cmd(cUnchanged, 0).end();
    a.unless(kPattern, 255)
        .when(kPattern, 0)
        .when(kCondMode, 0)
        .call(aimedVolley)
        .otherwise()
        .call(snapShot)
        .end();
    a.otherwise().when(kPattern, 1).when(kCondMode, 0).call(dashOut).otherwise().call(suppression).end();
    a.otherwise().call(barrage).end().end().end();
}

// Once the player has stood in the watched regions too long: the drill drives to a route goal and backs away,
// then fires raised shots while it keeps facing the target and the watch still holds.
void finalStage(Asm& a) {
    toModeZero(a);
    a.when(CondTargetFlatDist, 5000).when(CondRouteGoalA, 5000).cmd(cState, 1).end();
    a.otherwise().when(CondRouteGoalB).cmd(cState, 0).end().end();
    a.act(0, 114).w({P::OpTimedLoop, 60});
    a.when(CondActionDone);
    turnByMode(a);
    a.call(backAway).leave().end();
    fallCheck(a);
    countCheck(a);
    toModeZero(a);
    oneFrame(a);
    a.w({P::OpEndTimedLoop});
    a.cmd(cAttackByLife).w({P::OpWhile, kAttackLeft, 0});
    a.act(0, 0);
    frames(a, 60);
    fallCheck(a);
    countCheck(a);
    toModeZero(a);
    turn(a);
    a.unless(CondWatched).leave().end();
    frames(a, 5);
    a.when(CondTargetAngle, 113).cmd(cRaise, 120).cmd(CmdShot, 1).cmd(cAttackDown).end();
    a.endWhile();
}

void battleMain(Asm& a) {
    a.when(CondWatched).call(finalStage);
    a.otherwise().when(kFlagP1).call(secondStage).otherwise().call(firstStage).end().end();
    a.wait(1);
}

// Between battle steps: with no kind-3 drill left the second stage opens; a phase request is taken; a player
// in the route box beyond 2500, or the drill in it, may call a recovery; a form kept too long switches phase.
void battleInterrupt(Asm& a) {
    a.when(kKind3Count, 0).cmd(cP1On);
    a.when(kFlagP2).when(kCondMode, 0).cmd(cPhase, 0).end().cmd(cP2Off);
    a.otherwise()
        .when(kPlayerInBox)
        .unless(CondTargetFlatDist, 2500)
        .when(CondOdds, 30)
        .cmd(cP4On)
        .end()
        .end();
    a.otherwise().when(kOwnInBox).when(CondOdds, 30).cmd(cP5On).cmd(cP4On).end();
    a.otherwise().when(kKeepLong).when(kCondMode, 0).cmd(cPhase, 0).otherwise().cmd(cPhase, 1).end().end();
    a.end().end().end();
    a.otherwise().when(kCondMode, 1).cmd(cPhase, 1).end().end();
    a.giveWay();
}

HV_GH_PROGRAM(searchProgram, searchMain)
HV_GH_PROGRAM(battleProgram, battleMain)
HV_GH_PROGRAM(battleInterruptProgram, battleInterrupt)

}  // namespace thinkRg33
}  // namespace

u16 cThinkEmRg33::selectDamageAction(uCharacter*, const cHit::DmgInfo*) { return kNoAction; }

void cThinkEmRg33::onAlive(uCharacter*) { mIsForceAct = 1; }

void cThinkEmRg33::actStandby(uCharacter* character) { requestAct(character, 0, 147); }

void cThinkEmRg33::actSearch(uCharacter* character) { runMain(character, thinkRg33::searchProgram()); }

// Counts how long the player's life stays the same, for the phase switch of the second stage.
void cThinkEmRg33::actBattle(uCharacter* character) {
    if (auto* drill = zeCast<uRg33>(character); drill && !(drill->mRno1 == 0 && drill->mRno2 == 114))
        drill->setMoveSpeedRate(1.0f);
    const uCharacter* player = localChar();
    const s32 life = player && player->isEnable() ? s32(player->mLife) : 0;
    if (life == mLastPlayerLife)
        mUnchangedTime += frameStep();
    else
        mUnchangedTime = 0.0f;
    runMainWithInterrupt(character, thinkRg33::battleProgram(), thinkRg33::battleInterruptProgram());
    mLastPlayerLife = life;
}

// The drill's phase, flags, pattern, timers and places; codes 5 and 6 roll against odds that grow as fewer
// kind-3 drills live or as the drill's life falls. The mode is the drill's form: 0 caterpillar, 1 standing.
u8 cThinkEmRg33::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg33;
    if (code > 27 || !character)
        return cThinkEnemy::checkCondition(character, code, argument);
    auto* drill = zeCast<uRg03>(character);
    auto* model33 = zeCast<uRg33>(character);
    const u8 mode = drill ? drill->mMode : 0;
    const f32 life = lifePercent(character);
    switch (code) {
    case 0:
        return argument == mode;
    case 1:
        return argument == mPhase;
    // Whether the drill has kept its form long enough; the time it keeps depends on its life and form.
    case 2: {
        const f32 t = drill ? drill->mModeKeepTimer : 0.0f;
        if (life < 30.0f)
            return t > (mode != 0 ? 300.0f : 600.0f);
        if (life > 60.0f)
            return t > (mode != 0 ? 450.0f : 240.0f);
        return t > 300.0f;
    }
    case 3:
        return drill && u32(argument) <= drill->mModeKeepDamage;
    case 4:
        return u32(argument) == uRg03::countKind3();
    case 5: {
        const u32 n = uRg03::countKind3();
        return roll() < (n == 3 ? 5u : n == 2 ? 10u : 30u);
    }
    case 6:
        return roll() < (life < 30.0f ? 80u : life > 60.0f ? 40u : 60u);
    case 7:
        return argument == mPattern;
    case 8:
        return mAttackCount >= 1;
    case 9:
        return mHoldTimer > 0;
    case 10:
        return mFlagP4 == 1;
    case 11:
        return mFlagP5 == 1;
    case 12:
        return mFlagP3 == 1;
    case 13:
        return mFlagP2 == 1;
    case 14: {
        const uCharacter* player = localChar();
        return player && isInRouteBox(character, player->getPos());
    }
    case 15:
        return mFlagP1 == 1;
    case 16:
        return drill && argument >= 0 && drill->isShootIntervalReady(u32(argument));
    case 17:
        return mWaitCounter >= 1;
    case 18:
        return character->getPos().y < kFallY;
    case 19:
        return isInRouteBox(character, character->getPos());
    case 20:
        return life < f32(argument);
    case 21:
        return argument == 0 ? mSideAngle > 0.0f : argument == 1 && mSideAngle < 0.0f;
    case 22:
        return length(character->getPos() - ZeVector3(kPointX, 0.0f, kPointZ)) > f32(argument);
    case 23:
        return f32(argument) * 30.0f < mUnchangedTime;
    case 24:
        return model33 && model33->getReverseWalkReq() == argument;
    case 25:
        if (!model33)
            return 0;
        model33->setMoveSpeedRate(model33->getMoveSpeedRate() * model33->getMoveSpeedDecay());
        return model33->getMoveSpeedRate() < kDecayLimit;
    case 26:
        return model33 && argument < s32(model33->mCountValue);
    default:
        return 0;
    }
}

u8 cThinkEmRg33::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkRg33;
    if (code > 29 || !character)
        return cThinkEnemy::execCommand(character, code, argument);
    // Every command draws, whether it uses the draw or not.
    const u32 r = roll();
    if (code < 15)
        return execStateCommand(character, code, argument, r);
    return execActionCommand(character, code, argument, r);
}

// The attack count is drawn by how many kind-3 drills live (8) or by the drill's life (9).
u8 cThinkEmRg33::execStateCommand(uCharacter* character, u32 code, s32 argument, u32 r) {
    using namespace thinkRg33;
    const f32 life = lifePercent(character);
    switch (code) {
    case 0:
        mPhase = u8(argument);
        return 1;
    case 1:
    case 2:
        mFlagP3 = code == 1;
        return 1;
    case 3:
        mFlagP2 = 0;
        return 1;
    case 4:
        mPattern = u8(argument);
        return 1;
    case 5:
        mHoldTimer = s16(argument);
        return 1;
    case 6:
        if (mHoldTimer > 0)
            mHoldTimer = s16(f32(mHoldTimer) - frameStep());
        return 1;
    case 7:
        mAttackCount = s8(argument);
        return 0;
    case 8: {
        const u32 n = uRg03::countKind3();
        if (n == 3)
            mAttackCount = r < 30 ? 4 : 3;
        else if (n == 2)
            mAttackCount = r < 30 ? 3 : r <= 40 ? 5 : 4;
        else
            mAttackCount = r <= 40 ? 5 : 4;
        return 1;
    }
    case 9:
        if (life < 30.0f)
            mAttackCount = r < 40 ? 1 : r < 80 ? 3 : 5;
        else if (life <= 60.0f)
            mAttackCount = r > 49 ? 3 : 1;
        else
            mAttackCount = r > 69 ? 3 : 1;
        return 1;
    case 10:
        if (mAttackCount > 0)
            --mAttackCount;
        return 1;
    case 11:
        mFlagP4 = 1;
        mFlagP5 = 0;
        return 1;
    case 12:
        mFlagP4 = 0;
        return 1;
    case 13:
        mFlagP5 = 1;
        return 1;
    case 14:
        mFlagP1 = 1;
        return 1;
    default:
        return 0;
    }
}

// The drill's moves and aims: a dash to the player or a dash node, a node goal near the player, the wait
// counter in seconds of the game's frame rate, a scattered shot point raised 170, the pattern's pick by the
// command's draw, the side the player stands on seen from the arena's point, and the walk's speed decay.
u8 cThinkEmRg33::execActionCommand(uCharacter* character, u32 code, s32 argument, u32 r) {
    using namespace thinkRg33;
    auto* model33 = zeCast<uRg33>(character);
    const u32 hi = u32(argument) >> 16;
    const u32 lo = u32(argument) & 0xFFFF;
    switch (code) {
    case 15:
        if (argument == 0) {
            const uCharacter* player = localChar();
            dashTo(character, player ? player->getPos() : ZeVector3());
        } else if (argument == 1) {
            if (const cPathNode* node = nodeAround(character, character->getPos(), kDashFilter))
                dashTo(character, node->mPos);
        }
        return 0;
    case 16: {
        const uCharacter* player = localChar();
        const cPathNode* node = nodeAround(character, player ? player->getPos() : ZeVector3(), u32(argument));
        if (!node)
            return 0;
        character->mGoalPos = node->mPos;
        return 1;
    }
    case 17:
        character->mMoveVec = forwardTurned(character, kTurnAside);
        return 0;
    case 18:
        if (mWaitCounter > 0)
            --mWaitCounter;
        return 0;
    case 19: {
        const sVelderMain* main = sVelderMain::getInstance();
        const u32 span = lo >= hi ? lo - hi + 1 : 1;
        const u32 seconds = hi + cThinkEmGhCommon::drawRandom() % span;
        mWaitCounter = s16(s32(seconds) * s32(main ? main->getFps() : 0.0f));
        return 0;
    }
    case 20: {
        const auto spread = [&] {
            return argument > 0 ? f32(cThinkEmGhCommon::drawRandom() % u32(argument)) - f32(argument) * 0.5f
                                : -f32(argument) * 0.5f;
        };
        const f32 x = spread();
        const f32 y = spread();
        const f32 z = spread();
        character->mShootTargetPos = character->mTargetPos + ZeVector3(x, y + 170.0f, z);
        return 0;
    }
    case 21:
        character->mMoveVec = forwardTurned(character, f32(argument & s32(kZeAngleMask)) * kZeAngleStep);
        return 0;
    case 22:
        character->mShootTargetPos = character->mTargetPos + ZeVector3(0.0f, f32(argument), 0.0f);
        return 0;
    case 23: {
        static constexpr u8 kKeep = 0xFF;
        const u8 picks[] = {1,
                            u8(r > 49 ? 1 : 0),
                            u8(r > 79 ? 1 : 0),
                            u8(r < 60 ? 1 : 2),
                            u8(r < 20 ? 1 : 2),
                            u8(r > 29 ? 2 : 0)};
        const u8 pick = u32(argument) < std::size(picks) ? picks[argument] : kKeep;
        if (pick != kKeep)
            mPattern = pick;
        return 0;
    }
    // The signed angle between the ways to the player and to the arena's point; 1 when they are the same.
    case 24: {
        const uCharacter* player = localChar();
        const ZeVector3 d1 = flatUnit((player ? player->getPos() : ZeVector3()) - character->getPos());
        const ZeVector3 d2 = flatUnit(ZeVector3(kPointX, 0.0f, kPointZ) - character->getPos());
        const f32 c = std::clamp(dot(d1, d2), -1.0f, 1.0f);
        const f32 angle = std::acos(c);
        if (angle > 0.0f)
            mSideAngle = d2.z * d1.x - d1.z * d2.x < 0.0f ? -angle : angle;
        else
            mSideAngle = 1.0f;
        return 0;
    }
    case 25:
        if (model33 && u32(argument) < cThinkScript::kFreeNum)
            model33->mTargetWord = s32(mThinkScript.mFree[argument]);
        return 0;
    case 26:
        if (model33)
            model33->setReverseWalkReq(argument);
        return 0;
    case 27:
        mUnchangedTime = f32(argument);
        return 0;
    case 28:
        if (model33) {
            model33->setMoveSpeedDecay(f32(argument) * 0.01f);
            model33->setMoveSpeedRate(model33->getMoveSpeedDecay());
        }
        return 0;
    default:
        return 0;
    }
}
