/*
 * Drives a flying creature through small act programs that are picked by state and `mKind`. The
 * programs' conditions and commands are numbered by `Cond` and `Cmd`, which checkCondition and
 * execCommand resolve against the uGh01 unit. The unit's `mIsReturn` flag and target point carry
 * state from one step to the next, so a command sets the point before the acts that follow it.
 * Hits take a separate path: selectDamageAction goes through classifyHit, while selectDownAction
 * reads the record itself.
 */
#include "cThinkEmGh01.h"
#include "cThinkEmGhCommon.h"
#include "uGh01.h"

HV_THINK_DEFINE(cThinkEmGh01, cThinkEnemy, 0x1A030100)

namespace {
namespace thinkGh01 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

enum Cond : u32 { kReturning = 0, kHasGenerator = 1 };
enum Cmd : u32 { kWanderPoint = 0, kNearTarget = 1, kRingPoint = 2, kTargetPoint = 3, kSetReturn = 4 };
constexpr u32 kStatus25 = 0x60000033;
constexpr u32 kHeightGap = 0x6000001D;  // the height difference to the target below the argument

void flyOff(Asm& a) { a.cmd(kWanderPoint).act(0, 10).act(0, 2).act(0, 4); }

void idleMain(Asm& a) {
    // The flag is cleared only after the act, so the return branch is taken once and a later pass
    // falls to flyOff.
    a.when(kReturning).cmd(kWanderPoint).act(0, 1).cmd(kSetReturn, 0);
    a.otherwise().call(flyOff).end();
}

// In status 25 the small flyer wanders near its generator and rests. Returning and within the far range, it
// turns toward the target and attacks when permitted (else flies off); beyond it wanders off and stops
// returning. Otherwise it wanders.
void combatMain(Asm& a) {
    a.when(kStatus25).cmd(kWanderPoint).act(0, 10).act(0, 2).act(0, 6).act(0, 11);
    // Starting over here keeps the rest of the program out of reach for as long as the status
    // holds.
    a.w({cThinkProgram::OpWaitTime, 240}).startOver().end();
    a.when(kReturning);
    a.when(CondFarRange);
    a.unless(CondTargetAngle, 341).when(CondTargetLeft).act(0, 9).otherwise().act(0, 8).end().end();
    a.untilChance(30).act(0, 0).endWhile();
    a.when(CondAttackPermit);
    // The extra act comes first only when the gap is not below 600: at 700 both acts run, at 200
    // only the attack that follows.
    a.unless(kHeightGap, 600).act(1, 0).end();
    // Only a permitted attack ends the return here; the flyOff branch leaves the flag set, so the
    // next pass tries again.
    a.act(1, 1).cmd(kSetReturn, 0);
    a.otherwise().call(flyOff).end();
    a.otherwise().cmd(kWanderPoint).act(0, 1).cmd(kSetReturn, 0).end();
    a.otherwise().cmd(kWanderPoint).act(0, 10).act(0, 2).act(0, 6).end();
}

void kind3Main(Asm& a) { a.act(0, 2).act(0, 7); }

HV_GH_PROGRAM(idleProgram, idleMain)
HV_GH_PROGRAM(combatProgram, combatMain)
HV_GH_PROGRAM(kind3Program, kind3Main)

}  // namespace thinkGh01
}  // namespace

void cThinkEmGh01::resetTargetSelect() { cThinkEmGhCommon::targetEveryFoe(*this); }

s16 cThinkEmGh01::classifyHit(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    if (cThinkEmGhCommon::isSpecial(character))
        return 8;
    // Only the low byte is compared, so 0x0103 counts as 3 just as 0x0003 does.
    return u8(character->mActNo) == 3 && character->mActNo != uCharacter::kNoAction ? -1 : 0;
}

u16 cThinkEmGh01::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 level = classifyHit(character, record);
    // These two kinds react to nothing but level 8; for other kinds a level of -1 becomes 0xFFFF
    // in the cast below.
    if ((character->mKind == 16 || character->mKind == 17) && level != 8)
        return kNoAction;
    return u16(level);
}

u16 cThinkEmGh01::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoAction;
    if (cThinkEmGhCommon::isFrozen(character))
        return 15;
    // Either bit is enough: 0x04 or 0x40 gives 3, while 0x03 gives 0, which is an action and not a
    // refusal.
    return (cThinkEmGhCommon::attackBits(record) & 0x44) ? 3 : 0;
}

u8 cThinkEmGh01::checkCondition(uCharacter* character, u32 code, s32 argument) {
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    const auto* unit = zeCast<uGh01>(character);
    if (!unit)
        return 0;
    switch (code) {
    case thinkGh01::kReturning:
        return unit->mIsReturn;
    case thinkGh01::kHasGenerator:
        return unit->mpGenerator != nullptr;
    default:
        return 0;
    }
}

// The small flyer's target points (near its generator, near the player or around the target, or the target
// point raised 100) and its return flag; none yields.
u8 cThinkEmGh01::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh01;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh01>(character);
    if (!unit)
        return 0;
    switch (code) {
    case kWanderPoint:
        unit->setTargetNearGenerator();
        break;
    case kNearTarget:
        unit->setTargetNearPlayer();
        break;
    case kRingPoint:
        unit->setTargetAroundTarget();
        break;
    case kTargetPoint:
        unit->mTargetPoint = unit->mTargetPos + ZeVector3(0.0f, 100.0f, 0.0f);
        break;
    case kSetReturn:
        unit->mIsReturn = argument != 0;
        break;
    default:
        break;
    }
    return 0;
}

void cThinkEmGh01::actStandby(uCharacter* character) {
    if (!cThinkEmGhCommon::requestKindAct(*this, character, {{2, 1, 3}, {16, 1, 2}, {17, 1, 2}}))
        requestAct(character, 0, 12);
}

void cThinkEmGh01::actSearch(uCharacter* character) {
    // Kind 3 runs the same program here as in battle, so finding a target does not change its
    // acts.
    runMain(character, character->mKind == 3 ? thinkGh01::kind3Program() : thinkGh01::idleProgram());
}

void cThinkEmGh01::actBattle(uCharacter* character) {
    runMain(character, character->mKind == 3 ? thinkGh01::kind3Program() : thinkGh01::combatProgram());
}
