#include "cThinkEmGh02.h"
#include "cThinkEmGhCommon.h"
#include "uGh02.h"

HV_THINK_DEFINE(cThinkEmGh02, cThinkEnemy, 0x1A030200)

namespace {
namespace thinkGh02 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

enum Cond : u32 {
    kHiding = 0,
    kTail = 1,
    kInitAppear = 2,
    kInitThreat = 3,
    kEatSuccess = 4,
    kDamaged = 5,
    kAppearFailed = 6,
    kDrawA = 7,
    kDrawB = 8,
    kDrawC = 9,
    kOtherBites = 10,
};
enum Cmd : u32 { kClearAppear = 0, kClearThreat = 1, kReleaseEaten = 2 };

/// The odds in percent of draws A, B and C by difficulty.
constexpr u8 kDrawOdds[3][4] = {{60, 40, 70, 70}, {40, 90, 80, 90}, {40, 70, 80, 90}};

void submerge(Asm& a) {
    a.unless(kHiding).when(kTail).act(0, 10).otherwise().act(0, 5).end().end();
    pause(a, 1);
}

void surface(Asm& a) {
    a.when(kHiding).when(kDrawA).act(0, 8).otherwise().act(0, 4).end();
    a.when(kAppearFailed);
    pause(a, 1);
    a.startOver().end().end();
}

// The idle burrower surfaces, holds with its tail out or threatens, and sinks again after a pause.
void idleMain(Asm& a) {
    a.unless(CondTargetAlive).call(submerge).startOver().end();
    a.call(surface);
    a.when(kTail);
    holdFor(a, 0, 9, 60);
    a.act(0, 10);
    a.otherwise().chance(1, 3).act(0, 6).otherwise();
    holdFor(a, 0, 1, 60);
    a.end().act(0, 5).end();
    pause(a, 60);
}

void biteChain(Asm& a) {
    a.act(1, 16).when(kEatSuccess).act(1, 17).otherwise().act(1, 18).end();
    holdFor(a, 0, 2, 60);
}

// The burrower's round: it submerges when the target is gone and surfaces; with its tail out it holds and
// fires in the middle range; otherwise it threatens, bites in the near range (while no other burrower bites)
// or fires from farther off.
void combatMain(Asm& a) {
    a.unless(CondTargetAlive).call(submerge).startOver().end();
    a.when(kHiding).unless(kInitThreat).act(0, 3).end().end();
    a.call(surface);
    a.when(kTail);
    a.chance(1, 2);
    holdFor(a, 0, 9, 30);
    a.end();
    a.when(CondMiddleRange).act(1, 14).cmd(CmdShot, 0).act(1, 15).end();
    holdFor(a, 0, 9, 60);
    a.act(0, 10);
    a.otherwise();
    a.chance(1, 2);
    holdFor(a, 0, 1, 30);
    a.end();
    a.when(kInitThreat).act(0, 6).cmd(kClearThreat).otherwise().chance(60, 100).act(0, 6).end().end();
    a.when(CondNearRange);
    a.unless(kOtherBites).when(kDrawB).call(biteChain).otherwise().when(kDrawC).call(biteChain);
    a.otherwise().act(1, 11).end().end().otherwise().act(1, 11).end();
    a.otherwise().cmd(CmdShot, 1).act(1, 12).act(1, 13);
    holdFor(a, 0, 2, 60);
    a.end();
    holdFor(a, 0, 1, 60);
    a.act(0, 5).end();
}

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(combatProgram, combatMain)

/// Draw `table` by the difficulty; never above the last difficulty.
bool draw(u32 table) {
    const u32 roll = drawRandom() % 100;
    const u32 level = difficulty();
    return level < 4 && roll < kDrawOdds[table][level];
}

}  // namespace thinkGh02
}  // namespace

void cThinkEmGh02::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

// None while it surfaces or sinks (actions 5 and 10); heavy hits 2 and medium 1, both 3 with the tail out.
u16 cThinkEmGh02::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    using namespace thinkGh02;
    if (!record || !record->Flag || isAct(character, 0, 5) || isAct(character, 0, 10))
        return kNoAction;
    const auto* unit = zeCast<uGh02>(character);
    const bool tail = unit && unit->mIsTail;
    if (isHeavy(character))
        return tail ? 3 : 2;
    if (isMedium(character))
        return tail ? 3 : 1;
    return kNoAction;
}

u16 cThinkEmGh02::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoAction;
    if (cThinkEmGhCommon::isFrozen(character))
        return 15;
    const auto* unit = zeCast<uGh02>(character);
    return unit && unit->mIsTail ? 2 : 0;
}

// The burrower's conditions read its own flags (hiding, tail out, appearing, eating, damage), draw one of
// three odds, or ask whether another burrower is biting or about to bite.
u8 cThinkEmGh02::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh02;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* unit = zeCast<uGh02>(character);
    if (!unit)
        return 0;
    switch (code) {
    case kHiding:
        return unit->mIsHiding;
    case kTail:
        return unit->mIsTail;
    case kInitAppear:
        return unit->mIsInitAppear;
    case kInitThreat:
        return unit->mIsInitThreat;
    case kEatSuccess:
        return unit->mIsEatSuccess;
    case kDamaged:
        return unit->mIsDamaged;
    case kAppearFailed:
        return unit->mIsAppearFailed;
    case kDrawA:
    case kDrawB:
    case kDrawC:
        return draw(code - kDrawA);
    case kOtherBites:
        return uGh02::isOtherEating(unit);
    default:
        return 0;
    }
}

// The appearance and threat flags' ends and the release of what it has eaten; none yields.
u8 cThinkEmGh02::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh02;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh02>(character);
    if (!unit)
        return 0;
    switch (code) {
    case kClearAppear:
        unit->mIsInitAppear = false;
        break;
    case kClearThreat:
        unit->mIsInitThreat = false;
        break;
    case kReleaseEaten:
        unit->releaseEaten();
        break;
    default:
        break;
    }
    return 0;
}

void cThinkEmGh02::onAlive(uCharacter*) { mIsForceAct = 1; }

void cThinkEmGh02::actStandby(uCharacter* character) {
    requestAct(character, 0, character->mKind == 1 ? 7 : 0);
    loseTarget(character);
}

void cThinkEmGh02::actSearch(uCharacter* character) { runMain(character, thinkGh02::idleProgram()); }
void cThinkEmGh02::actBattle(uCharacter* character) { runMain(character, thinkGh02::combatProgram()); }
