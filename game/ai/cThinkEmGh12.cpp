/*
 * Drives a unit that either holds a post or patrols, with the alert of a patrol route shared
 * through static flags of uGh12. think settles that shared alert, or a post's formation change,
 * before it hands over to cThinkEnemy::think. The mode methods decide when the mode changes,
 * largely through watch, while the act methods choose among the small programs built here.
 * mIsReturning and mReturnTimer link the two sides: watch runs the countdown, modeBattle leaves
 * battle unless it has run out, and actSearch clears mIsReturning on a new mode.
 */
#include "cThinkEmGh12.h"
#include "cThinkEmGhCommon.h"
#include "sVelderMain.h"
#include "uGh12.h"
#include "uRg03.h"

HV_THINK_DEFINE(cThinkEmGh12, cThinkEnemy, 0x1A031200)

namespace {
namespace thinkGh12 {

using namespace cThinkEmGhCommon;
using Asm = cThinkAsm;

// The formation and carrier codes must stay consecutive, since checkCondition subtracts the first
// of each run to get the state asked for.
enum Cond : u32 {
    kShield = 0,
    kOpen = 1,
    kFormation0 = 2,  // to 6: the formation mode is 0 to 4
    kFormation4 = 6,
    kLongUnalerted = 8,
    kAlarmOut = 16,
    kActionDone = 9,
    kPathBlocked = 10,
    kAttackedByPlayer = 11,
    kCarrierState0 = 12,  // to 14: the carrier's state is 0 to 2
    kCarrierState2 = 14,
    kStepPast2 = 15,
    kKind147 = 17,
    kHeldPost = 18,
    kRoutePatrol = 19,
    kRouteFlag = 20,
};
enum Cmd : u32 {
    kGoToRoutePoint = 0,
    kStepRoute = 1,
    kSetAlarm = 2,
    kRandomOpenTime = 3,
    kSetDodgeEnd = 4,
    kSetCarryHold = 5,
    kRandomAlarm = 6,
    kCountAlarm = 7,
    kSetSensor = 8,
    kClearFormation = 10,
    kSetAlarmMark = 11
};
constexpr u8 kPatrolRouteKind = 1;
constexpr u32 kLongFormationFrames = 650;

void patrolMain(Asm& a) {
    a.when(CondTargetAlive).call(face).end();
    holdFor(a, 0, 1, 120);
    pause(a, 60);
}

// While a sentry patrols, the player's attack turns it to look where the hit came from.
void patrolInterruptMain(Asm& a) {
    // Asking this condition also clears it, so one attack turns the sentry once.
    a.when(kAttackedByPlayer).act(0, 22).end();
    a.giveWay();
}

void postMain(Asm& a) {
    a.when(CondTargetAlive).call(face).end();
    pause(a, 30);
}

void combatMain(Asm& a) {
    // The start over closes this block, so the facing and the attack below are reached only with a
    // living target.
    a.unless(CondTargetAlive);
    pause(a, 1);
    a.startOver().end();
    a.call(face).when(CondAttackPermit).act(1, 0).end();
    pause(a, 30);
}

// The height adjust of a held sentry, a stand, then idle.
void heightMain(Asm& a) { a.act(0, 6).act(0, 0).cmd(CmdSetMode, cThinkEnemy::ModeSearch).hold(); }

HV_GH_PROGRAM(heightProgram, heightMain)
HV_GH_PROGRAM(patrolProgram, patrolMain)
HV_GH_PROGRAM(patrolInterruptProgram, patrolInterruptMain)
HV_GH_PROGRAM(postProgram, postMain)
HV_GH_PROGRAM(combatProgram, combatMain)

/// A random value between the argument's high and low halves.
s16 between(s32 argument) {
    // The halves may come in either order and both ends can be drawn: 0x003C001E gives 60 and 30,
    // so lo is 30, the span is 31 and the result is 30 to 60. Equal halves give that value, as the
    // remainder by 1 is 0. Keep both within the s16 range.
    const u32 high = u32(argument) >> 16, low = u32(argument) & 0xFFFF;
    const u32 lo = low < high ? low : high, hi = low < high ? high : low;
    return s16(lo + drawRandom() % (hi - lo + 1));
}

}  // namespace thinkGh12
}  // namespace

bool cThinkEmGh12::isPost(const uCharacter* character) {
    return character->mKind >= 6 && character->mKind <= 8;
}

u8* cThinkEmGh12::routeAlertFlag(s32 route) {
    // The size in bytes is also the number of entries, because an entry is one u8. With four
    // entries, routes 0 to 3 point into the table and route 4 gets the separate byte.
    constexpr s32 kTableNum = s32(sizeof(uGh12::sThinkTable));
    if (route < 0 || route >= s32(kRouteFlagNum))
        return nullptr;
    return route < kTableNum ? &uGh12::sThinkTable[route] : &uGh12::sThinkByte;
}

s32 cThinkEmGh12::routeIndex(const uCharacter* character) {
    // Read as unsigned, a negative slot value becomes a huge index, so the single upper test turns
    // it away too.
    const u32 index = character->getUserWork(9);
    return index < kRouteFlagNum ? s32(index) : -1;
}

// A route sentry that is alert raises its route's flag (route 0 never does); a sentry on a flagged route that
// is not yet alert starts its alarm at once. A post starts its script over when its formation mode changes.
bool cThinkEmGh12::think(uCharacter* character) {
    auto* unit = zeCast<uGh12>(character);
    if (unit && !isPost(unit)) {
        const s32 route = routeIndex(unit);
        u8* flag = routeAlertFlag(route);
        // The flag is written on each think while the sentry is alert. Nothing in this class
        // lowers it again for routes 1 to 4, so it outlasts the sentry that raised it.
        if (flag && unit->mPatrolKind == thinkGh12::kPatrolRouteKind && unit->mIsAlert)
            *flag = route != 0;
        if (flag && !unit->mIsAlert && *flag && !unit->isDyingOrDead()) {
            requestAct(unit, 0, 21);
            mThinkScript.restart();
            unit->mStatus &= ~kStatusBusy;
            unit->mIsAlarmMark = true;
            // Its own position becomes the goal, which replaces the patrol point it was heading
            // for.
            unit->mGoalPos = unit->getPos();
        }
    } else if (unit && unit->mFormationMode != mFormationMode) {
        if (!unit->isDyingOrDead())
            mThinkScript.restart();
        // The mode is noted even for a dying post, which skips the restart, so the same change is
        // not met again on the next think.
        mFormationMode = unit->mFormationMode;
    }
    return cThinkEnemy::think(character);
}

void cThinkEmGh12::resetTargetSelect() {
    mTargetBit = TargetBitPl | TargetBitNp | TargetBitGh;
    mTargetPrio = 0;
}

// An electric hit gives 8; blows give 20 on the shield nodes 4 to 7, else 0.
u16 cThinkEmGh12::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return kNoAction;
    // Tested before the hit level, so an electric hit gives 8 whatever its level or the node it
    // struck.
    if (cThinkEmGhCommon::recordBits(record) & cHitAttr::LowElectric)
        return 8;
    const s16 level = classifyHit(character, record);
    if (level == 2 || level == 3) {
        const u8 kind = cThinkEmGhCommon::recordKind(record);
        return kind >= 4 && kind <= 7 ? 20 : 0;
    }
    return kNoAction;
}

s16 cThinkEmGh12::classifyDown(uCharacter* character, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    const auto* unit = zeCast<uGh12>(character);
    if (unit && unit->mIsOpen)
        return 28;
    return cThinkEmGhCommon::drawRandom() % 2 ? 29 : 0;
}

u16 cThinkEmGh12::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    const s16 level = classifyDown(character, record);
    // The -1 of a missing or inactive record becomes kNoAction here; 0 is a real answer and passes
    // through.
    return level < 0 ? kNoAction : u16(level);
}

u8 cThinkEmGh12::checkCondition(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh12;
    if (code >= CodeBase)
        return cThinkEnemy::checkCondition(character, code, argument);
    auto* unit = zeCast<uGh12>(character);
    if (!unit)
        return 0;
    // Code 4, for example, asks whether the formation mode is 4 - 2 = 2.
    if (code >= kFormation0 && code <= kFormation4)
        return unit->mFormationMode == code - kFormation0;
    if (code >= kCarrierState0 && code <= kCarrierState2)
        return unit->getCarrierState() == code - kCarrierState0;
    switch (code) {
    case kActionDone:
        return unit->mIsActionDone;
    case kPathBlocked:
        return unit->mIsPathBlocked;
    case kAttackedByPlayer: {
        // Read and cleared in one go: a second question before the next attack answers false, so a
        // program should ask once and act on the answer.
        const bool attacked = unit->mIsAttackedByPlayer;
        unit->mIsAttackedByPlayer = false;
        return attacked;
    }
    case kShield:
        return unit->mIsShield;
    case kOpen:
        return unit->mIsOpen;
    case kAlarmOut:
        return mAlarmCount <= 0;
    case kStepPast2:
        return unit->mRno3 >= 3;
    case kLongUnalerted:
        return !unit->mIsAlert && unit->mpCtrlChar && unit->mpCtrlChar->mSentryFrame >= kLongFormationFrames;
    case kKind147:
        return unit->mKind == 1 || unit->mKind == 4 || unit->mKind == 7;
    case kHeldPost:
        return (unit->mKind == 6 || unit->mKind == 8) && !unit->mIsReleased;
    case kRoutePatrol:
        return unit->mPatrolKind == kPatrolRouteKind;
    case kRouteFlag: {
        const u8* flag = routeAlertFlag(routeIndex(unit));
        return flag && *flag;
    }
    default:
        return 0;
    }
}

// The sentry's commands, none of which yields: its patrol points, the sensor's sight, the open time, the
// dodge's end and the carry hold (set to the argument), the formation mode's reset, and the alarm count and
// mark.
u8 cThinkEmGh12::execCommand(uCharacter* character, u32 code, s32 argument) {
    using namespace thinkGh12;
    if (code >= CodeBase)
        return cThinkEnemy::execCommand(character, code, argument);
    auto* unit = zeCast<uGh12>(character);
    if (!unit)
        return 0;
    switch (code) {
    case kGoToRoutePoint:
        unit->setPatrolTarget();
        break;
    case kStepRoute:
        unit->nextPatrolPoint();
        unit->setPatrolTarget();
        break;
    case kSetSensor:
        unit->mIsSightOnPlayer = true;
        break;
    case kSetDodgeEnd:
        unit->mIsDodgeEnd = argument != 0;
        break;
    case kSetCarryHold:
        unit->mIsCarryHold = argument != 0;
        break;
    case kClearFormation:
        unit->mFormationMode = 0;
        break;
    case kSetAlarm:
        mAlarmCount = s16(argument);
        break;
    case kRandomOpenTime:
        unit->mOpenTimer = f32(between(argument));
        break;
    case kRandomAlarm:
        mAlarmCount = between(argument);
        break;
    case kCountAlarm:
        // The count stops at 0, where kAlarmOut already holds, so further commands do no harm to
        // it.
        if (mAlarmCount > 0)
            --mAlarmCount;
        break;
    case kSetAlarmMark:
        unit->mIsAlarmMark = true;
        break;
    default:
        break;
    }
    return 0;
}

void cThinkEmGh12::modeStandby(uCharacter* character) {
    // The height program started by actStandby ends this mode itself by setting ModeSearch.
    // Without this return the base's standby step would run alongside it.
    if (!isPost(character) && character->getUserWork(2) == 1)
        return;
    cThinkEnemy::modeStandby(character);
}

void cThinkEmGh12::modeSearch(uCharacter* character) {
    if (auto* unit = zeCast<uGh12>(character))
        watch(unit, 1.0f);
    else
        cThinkEnemy::modeSearch(character);
}

void cThinkEmGh12::modeAlert(uCharacter* character) {
    if (auto* unit = zeCast<uGh12>(character))
        watch(unit, isPost(unit) ? 1.5f : 1.0f);
    else
        cThinkEnemy::modeAlert(character);
}

// The frame of a searching or alerted sentry; `swayScale` speeds the sensor's sway (a post in alert sways
// half again as fast). Seeing the player starts the return countdown, whose end means battle.
void cThinkEmGh12::watch(uGh12* unit, f32 swayScale) {
    // The countdown comes before sight and target choice, so once the player has been seen no
    // other target can interrupt it from here.
    if (mIsReturning) {
        mReturnTimer -= sVelderMain::getStepDelta();
        if (mReturnTimer > 0.0f)
            return;
        // mIsReturning stays 1 beside the zeroed timer; that pair is what modeBattle looks for to
        // let the unit stay in battle.
        mReturnTimer = 0.0f;
        // Without a local player the earlier target is kept and battle still starts.
        if (uCharacter* player = uGh12::getLocalPlayerUnit()) {
            mpTarget = player;
            copyTargetInfo(unit);
        }
        if (!unit->isDyingOrDead()) {
            setMode(ModeBattle);
            unit->raiseShrinkPoint();
        }
        return;
    }
    unit->sweepSight(f32(unit->getUserWork(kSweepWidthSlot)),
                     unit->mWorkRatio * swayScale * sVelderMain::getStepDelta());
    // The unit stays in its mode while the timer runs from kReturnTime: with a step delta of 1,
    // the 45th later call brings it to 0 and sets ModeBattle. mIsAlert, set here, is also what
    // lets think raise the route's flag.
    if (unit->mIsSightOnPlayer) {
        mThinkScript.restart();
        unit->mStatus &= ~kStatusBusy;
        unit->mIsAlert = true;
        mReturnTimer = kReturnTime;
        mIsReturning = 1;
        return;
    }
    if (uCharacter* best = selectBestTarget(); best && isValidTarget(best)) {
        takeTarget(unit, best, ModeAlert);
        // A unit with mRno1 at 3 still takes the target, but its current act is not replaced by
        // the alarm (0, 21).
        if (!unit->isDyingOrDead() && unit->mRno1 != 3) {
            mAlarmCount = kAlarmStart;
            unit->mIsAlarmMark = true;
            unit->mStatus &= ~kStatusBusy;
            requestAct(unit, 0, 21);
        }
        return;
    }
    // The attacker is considered only when no valid best target was found, and only while the hit
    // information has time left.
    auto* attacker = zeCast<uCharacter>(unit->mpHitInfoChar);
    if (unit->mHitInfoRemain > 0.0f && isValidTarget(attacker))
        takeTarget(unit, attacker, ModeAlert);
}

void cThinkEmGh12::modeBattle(uCharacter* character) {
    cThinkEnemy::modeBattle(character);
    // The base may already have changed the mode, hence the first test. With mIsReturning at 0, or
    // with 12 ticks still on the timer, the unit drops to ModeAlert.
    if (mThinkMode == ModeBattle && !(mIsReturning && mReturnTimer <= 0.0f))
        setMode(ModeAlert);
}

// A post goes straight to battle, its return countdown already over; a sentry with user word 2 set adjusts
// its height and stands before it goes idle.
void cThinkEmGh12::actStandby(uCharacter* character) {
    if (isPost(character)) {
        if (auto* unit = zeCast<uGh12>(character))
            unit->raiseShrinkPoint();
        // mReturnTimer starts at 0, so setting this alone gives the finished countdown that
        // modeBattle requires; otherwise the post would fall back to ModeAlert.
        mIsReturning = 1;
        requestAct(character, 0, 24);
        setMode(ModeBattle);
        return;
    }
    if (character->getUserWork(2) == 1) {
        runMain(character, thinkGh12::heightProgram());
        return;
    }
    requestAct(character, 0, 0);
}

void cThinkEmGh12::actSearch(uCharacter* character) {
    // The unit's copy of the mode differs only when a new mode is entered, so this runs once per
    // change. Since actAlert comes through here too, going from search to alert also forgets the
    // sighting and picks the nearest patrol point afresh.
    if (auto* unit = zeCast<uGh12>(character); unit && unit->mThinkMode != mThinkMode) {
        unit->mThinkMode = mThinkMode;
        unit->mIsSightOnPlayer = false;
        mIsReturning = 0;
        unit->findNearestPatrolPoint();
    }
    if (isPost(character))
        runMain(character, thinkGh12::postProgram());
    else
        runMainWithInterrupt(character, thinkGh12::patrolProgram(), thinkGh12::patrolInterruptProgram());
}

void cThinkEmGh12::actAlert(uCharacter* character) { actSearch(character); }

void cThinkEmGh12::actBattle(uCharacter* character) {
    // A non-post of patrol kind 2 gets no program in battle. Posts are tested first, so their
    // patrol kind does not matter.
    const auto* unit = zeCast<uGh12>(character);
    if (isPost(character))
        runMain(character, thinkGh12::postProgram());
    else if (!unit || unit->mPatrolKind != 2)
        runMain(character, thinkGh12::combatProgram());
}
