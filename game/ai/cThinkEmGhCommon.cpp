/*
 * Boils character flags, the packed action number and the hit record down to small answers, turns
 * hit levels into action numbers, and emits common stretches of think program into a `cThinkAsm`.
 * The helpers keep no state per creature; callers pass in the character, the record or the move
 * angle to work on. In the functions that choose an action the order of the tests is the priority,
 * so moving a line changes the result. The program table near the end is filled by registration
 * objects during static initialisation and read back by index.
 */
#include "cThinkEmGhCommon.h"
#include "GameMath.h"
#include "cMissionStage.h"
#include "cThinkEnemy.h"
#include "sInfoManager.h"
#include "uFighter.h"
#include "uGh05.h"

namespace cThinkEmGhCommon {

using C = uCharacter;

const cHit::DmgInfo* activeRecord(const uCharacter* c) {
    const cHit::DmgInfo* record = c ? c->mHit.mpDmgInfo : nullptr;
    // A record with a zero `Flag` counts as absent, so callers need a single null test.
    return record && record->Flag ? record : nullptr;
}

// A null record reads as no bits, which lets `chargerDamageStart` test attack bits without a guard
// of its own.
u32 recordBits(const cHit::DmgInfo* record) { return record ? u32(record->Attribute) : 0; }
u32 attackBits(const cHit::DmgInfo* record) { return record ? record->AtckDestructionLevel : 0; }
u8 recordKind(const cHit::DmgInfo* record) { return record ? record->NodeNo : 0; }

bool isHeavy(const uCharacter* c) { return (c->mUCharFlag0 & C::Flag0BlownOut) != 0; }
bool isMedium(const uCharacter* c) { return (c->mUCharFlag0 & C::Flag0ShrinkOut) != 0; }
bool isSpecial(const uCharacter* c) { return (c->mUCharFlag0 & C::Flag0Electric) != 0; }
bool isFrozen(const uCharacter* c) { return (c->mStatus & C::StatusBodyHidden) != 0; }
bool isDown(const uCharacter* c) { return c->mDownTimer > 0.0f; }
bool partBrokeNow(const uCharacter* c) { return (c->mMomentFlag & C::MomentPartBroken) != 0; }
bool isBroken(const uCharacter* c, u32 part) { return c->isPartsBreak(part); }

// The action sits in the high byte and the mode in the low byte: (1, 65) is 0x4101.
bool isAct(const uCharacter* c, u8 mode, u8 action) { return c->mActNo == u16(u32(action) << 8 | mode); }

bool isActIn(const uCharacter* c, u8 mode, u8 first, u8 last) {
    const u8 action = u8(c->mActNo >> 8);
    // Both ends of the range count. `kNoAction` is excluded by name, since its two bytes could
    // otherwise pass for a mode and an action.
    return u8(c->mActNo) == mode && c->mActNo != C::kNoAction && action >= first && action <= last;
}

bool isRequested(const uCharacter* c, u8 mode, u8 action) {
    return c->mActReqNo == u16(u32(action) << 8 | mode);
}

bool isJumping(const uCharacter* c) { return c->mJump.mRno >= 2 && c->mJump.mRno <= 4; }

f32 lifeRatio(const uCharacter* c) { return c->mLifeMax > 0.0f ? c->mLife / c->mLifeMax : 0.0f; }

bool isStage(u32 stage) { return cMissionStage::getStageNo() == stage; }

u32 difficulty() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info ? info->mGame.mSingleWork.mDifficulty : 0;
}

u32 drawRandom() { return cThink::drawRandom(); }

u32 motionSequenceWord(const uCharacter* c) {
    const auto* fighter = zeCast<uFighter>(c);
    return fighter ? fighter->mMotSeq[0] : 0;
}

u16 plainDownAction(const uCharacter* c, const cHit::DmgInfo* record) {
    // Frozen is tested before the record, so 15 comes back even without an active hit;
    // `swellDownAction` tests the record first.
    if (isFrozen(c))
        return 15;
    return record && record->Flag ? 0 : cThink::kNoAction;
}

s16 classifyCreatureDown(const uCharacter* c, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    // The strongest case is tested first: a medium hit on a jumping creature gives 3, not 2.
    if (isJumping(c) || isHeavy(c))
        return 3;
    if (isMedium(c))
        return 2;
    return (c->mUCharFlag0 & C::Flag0Damaged) ? 1 : 0;
}

// The chargers' down: levels 0, 1, 9 and 10 give 0, levels 2 and 3 give 3; a down during an attack or dive is
// 128, and during attacks 14 and 15 129 or 128 by the motion word; 15 frozen.
u16 chargerDownAction(const uCharacter* c, s16 level, bool diveActs) {
    u16 answer = cThink::kNoAction;
    if (level == 0 || level == 1 || level == 9 || level == 10)
        answer = 0;
    else if (level == 2 || level == 3)
        answer = 3;
    // Leaving here keeps the overrides below from making a down out of a level that has none:
    // level 5 stays `kNoAction` even when frozen.
    if (answer == cThink::kNoAction)
        return answer;
    // From here on a later match replaces an earlier one: level 2 during (1, 8) goes from 3 to
    // 128, and to 15 if the creature is also frozen.
    if (isActIn(c, 1, 7, 9) || (diveActs && (isAct(c, 1, 65) || isAct(c, 1, 66))))
        answer = 128;
    if (isActIn(c, 1, 14, 15))
        answer = motionSequenceWord(c) == 1 ? 129 : 128;
    if (isFrozen(c))
        answer = 15;
    return answer;
}

u16 chargerDamageStart(const cHit::DmgInfo* record, s16 level) {
    // The level is checked before the attack bits, so level 1 gives no action even with bit 0x40
    // set. With both bits set, 0x40 wins and gives 3.
    if (level == 1 || level < 0)
        return cThink::kNoAction;
    if (attackBits(record) & 0x40)
        return 3;
    if (attackBits(record) & 0x04)
        return 0;
    return level == 2 ? 0 : u16(level);
}

u8 chargerCondition(const uCharacter* c, u32 code, s32 argument) {
    switch (code) {
    case kChargerKindIs:
        return c->mKind == u8(argument);
    case kChargerContact:
        // The argument masks only the screen hits; an object touch counts whatever the mask, so
        // argument 0 asks for object touches alone.
        return (c->mScrAdj.mHitFlag & u32(argument)) != 0 || c->mObjAdj.mAdjNum != 0;
    default:
        return 0;
    }
}

// The swelling creatures' shared commands: a turn of the move angle by `kTurnStep` each call, wrapping at a
// full turn, and the clearing of the ceiling and wall hits; none yields.
u8 swellCommand(cThinkEnemy& think, uCharacter* character, uGh05* unit, u32 code, u16& moveAngle) {
    if (code == kTurn) {
        if (!character)
            return 0;
        // The qualified call skips virtual dispatch, so it cannot come back into a member's own
        // `execCommand`. The current angle is used before it is stepped on.
        think.cThinkEnemy::execCommand(character, CmdMoveAngle, s32(moveAngle));
        moveAngle = u16(moveAngle + kTurnStep);
        // Eight steps of 512 make a full turn: 3584 + 512 = 4096 becomes 0. An angle off that grid
        // also restarts at 0 and loses its remainder.
        if (moveAngle > 4095)
            moveAngle = 0;
        return 0;
    }
    if (!unit)
        return 0;
    if (code == kClearCeiling) {
        unit->mIsHitCeiling = false;
        unit->mHitCeilingTimer = 0.0f;
    } else if (code == kClearWall) {
        // Both wall flags go together because `swellCondition` reports a wall while either is set.
        unit->mIsHitWallMv = unit->mIsHitWallWt = false;
        unit->mHitWallMvTimer = unit->mHitWallWtTimer = 0.0f;
    }
    return 0;
}

void targetEveryFoe(cThink& think) {
    think.mTargetBit = cThink::TargetBitPl | cThink::TargetBitNp | cThink::TargetBitHm | cThink::TargetBitRg2;
    think.mTargetPrio = 0;
}

bool requestKindAct(cThink& think, uCharacter* c, std::initializer_list<KindAct> rows) {
    for (const KindAct& row : rows) {
        if (row.mKind == c->mKind) {
            think.requestAct(c, row.mMode, row.mAction);
            return true;
        }
    }
    return false;
}

u8 swellCondition(const uGh05* unit, u32 code, const SwellConds& conds) {
    if (!unit)
        return 0;
    // The codes are run-time values supplied by the member, so they cannot be `switch` labels; if
    // two are equal, the earlier test answers.
    if (code == conds.mHitCeiling)
        return unit->mIsHitCeiling;
    if (code == conds.mHitWall)
        return unit->mIsHitWallMv || unit->mIsHitWallWt;
    if (code == conds.mContact)
        return unit->mIsContact != 0;
    return 0;
}

u16 swellDownAction(const uCharacter* c, const cHit::DmgInfo* record, u16 noRecord) {
    if (!record || !record->Flag)
        return noRecord;
    if (isFrozen(c))
        return 15;
    return recordKind(record) == 1 || (attackBits(record) & 0x20) ? 0 : 3;
}

void pause(cThinkAsm& a, u32 ticks) { a.act(0, 0).w({cThinkProgram::OpWaitTime, ticks}); }

void standOnce(cThinkAsm& a) {
    pause(a, 60);
    // The chance block holds only the second pause, so the stand lasts 60 or 120 ticks.
    a.chance(1, 2);
    pause(a, 60);
    a.end();
}

void pauseBetween(cThinkAsm& a, u32 low, u32 high) {
    // The upper half word is the span and the lower one the minimum: 60 to 180 packs as 120 << 16
    // | 60. `low` must not exceed `high`, or the unsigned difference wraps.
    a.w({cThinkProgram::OpRandomFree, kPauseVar, (high - low) << 16 | low});
    a.w({cThinkProgram::OpWhile, cThinkProgram::CondGreater, kPauseVar, 0});
    // The stand is requested again on each pass while variable 15 counts down, so a program using
    // this cannot keep a value of its own there.
    a.act(0, 0).w({cThinkProgram::OpSubFreeTime, kPauseVar, 1});
    a.endWhile();
}

void face(cThinkAsm& a) { a.unless(CondTargetAngle, 682).act(0, 17).end(); }

void holdFor(cThinkAsm& a, u8 mode, u8 action, u32 ticks) {
    // The request sits inside the loop and is renewed on each pass, whereas `pause` requests once
    // and then waits.
    a.w({cThinkProgram::OpTimedLoop, ticks}).act(mode, action).w({cThinkProgram::OpEndTimedLoop});
}

void chargerClaws(cThinkAsm& a) {
    a.chance(1, 2);
    // Each opening has a chance of 1/2 x 1/2 = 1 in 4. This `end()` closes only the inner draw, so
    // both openings run on into (1, 4) and (1, 5).
    a.chance(1, 2).act(1, 0).cmd(CmdShot, 1).otherwise().act(1, 2).cmd(CmdShot, 0).end();
    a.act(1, 4).cmd(CmdShot, 0).cmd(CmdShot, 1).act(1, 5);
    a.otherwise().chance(1, 2).act(1, 1).otherwise().act(1, 3).end().end();
}

namespace {

// The table and its count are constant-initialised, so registrations from other source files can
// run before this file's own dynamic initialisation.
ProgramEntry sPrograms[kProgramMax];
u32 sProgramNum = 0;

}  // namespace

u32 programCount() { return sProgramNum; }

const ProgramEntry& programAt(u32 index) {
    // An index past the end yields an entry with null name and getter, so test `mGet` before
    // calling it.
    static const ProgramEntry kNone;
    return index < sProgramNum ? sPrograms[index] : kNone;
}

ProgramRegistration::ProgramRegistration(const char* name, ProgramGetter get) {
    // Only the getter's address is stored; no program is assembled while registering.
    if (sProgramNum < kProgramMax)
        sPrograms[sProgramNum++] = {name, get};
}

// A negative value travels as its two's complement bits: -1 is stored as 0xFFFFFFFF.
void setVar(cThinkAsm& a, u32 index, s32 value) { a.w({cThinkProgram::OpSetFree, index, u32(value)}); }

}  // namespace cThinkEmGhCommon
