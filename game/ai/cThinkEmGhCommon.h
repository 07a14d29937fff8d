#pragma once
// What the creature thinks share: the queries of the hit record and the creature's state, the think
// base's codes their programs use, and the building blocks of those programs.
#include "ZeClassInfo.h"
#include "cHit.h"
#include "cObjSetSpawner.h"
#include "cThinkAsm.h"
#include "sUnit.h"
#include "uCharacter.h"

#include <initializer_list>

class cThink;
class cThinkEnemy;
class uGh05;

/// A member's program `Name`, assembled by `Main` on first use and listed for the checks.
#define HV_GH_PROGRAM(Name, Main)                                                                            \
    const cThinkProgram& Name() {                                                                            \
        static const cThinkAsm::Bank bank(Main);                                                             \
        return bank.mProgram;                                                                                \
    }                                                                                                        \
    const cThinkEmGhCommon::ProgramRegistration s##Name##Entry{__FILE__ ":" #Name, Name};

namespace cThinkEmGhCommon {

/// The think base's codes the creature programs use.
enum Base : u32 {
    CondRandomPercent = 0x60000005,  // a draw of 0-99 below the argument
    CondTargetAlive = 0x6000001B,
    CondTargetDist = 0x6000001C,      // 3D distance below the argument
    CondTargetFlatDist = 0x6000001E,  // horizontal distance below the argument
    CondTargetAngle = 0x6000001F,     // the target within the argument of the facing
    CondNearRange = 0x60000026,
    CondMiddleRange = 0x60000028,
    CondFarRange = 0x6000002A,
    CondTargetLeft = 0x6000002C,
    CondTargetRight = 0x6000002D,
    CondInTerritory = 0x6000002E,
    CondLifePercent = 0x60000031,  // life at least the argument in percent
    CondHomeAngle = 0x6000005F,
    CondHomeDist = 0x60000060,  // the spawn point nearer than the argument
    CondActionDone = 0x60000000,
    CmdMoveAngle = 0x60000002,  // the move direction by a 12-bit angle
    CmdTargetHome = 0x6000000A,
    CmdGoalHome = 0x60000012,
    CmdShot = 0x60000022,  // shot request of a weapon slot
    CmdSelectTarget = 0x60000025,
    CmdSetMode = 0x40000000,
    CondAttackPermit = 0x40000008,
};

/// The variable the pauses count down.
constexpr u32 kPauseVar = 15;

// ---- The hit record and the creature's state

/// The character's damage record when it is active, else null.
const cHit::DmgInfo* activeRecord(const uCharacter* c);
/// The record's own bits (the attribute's low word).
u32 recordBits(const cHit::DmgInfo* record);
/// The attack bits of the record.
u32 attackBits(const cHit::DmgInfo* record);
/// The record's kind byte: the number of the hit node.
u8 recordKind(const cHit::DmgInfo* record);
bool isHeavy(const uCharacter* c);
bool isMedium(const uCharacter* c);
/// A special hit: `Flag0Electric` in `mUCharFlag0`.
bool isSpecial(const uCharacter* c);
/// `StatusBodyHidden` in `mStatus`.
bool isFrozen(const uCharacter* c);
bool isDown(const uCharacter* c);
/// A part broke this frame.
bool partBrokeNow(const uCharacter* c);
bool isBroken(const uCharacter* c, u32 part);
/// The current action is (mode, action).
bool isAct(const uCharacter* c, u8 mode, u8 action);
bool isActIn(const uCharacter* c, u8 mode, u8 first, u8 last);
bool isRequested(const uCharacter* c, u8 mode, u8 action);
/// The jump state is 2, 3 or 4.
bool isJumping(const uCharacter* c);
/// `mLife` over `mLifeMax`; 0 without a maximum.
f32 lifeRatio(const uCharacter* c);
/// The stage number of the mission word is `stage`.
bool isStage(u32 stage);
/// The game's difficulty, 0 without a game info.
u32 difficulty();
/// The main object's next random number; 0 without one.
u32 drawRandom();
/// The word of layer 0's current motion sequence; 0 without a model.
u32 motionSequenceWord(const uCharacter* c);
/// The down action of the creatures that only fall: 15 frozen, else 0 with an active record, else none.
u16 plainDownAction(const uCharacter* c, const cHit::DmgInfo* record);
/// The down level of the charging creatures: none without an active record, 3 while jumping or for a
/// heavy hit, 2 for a medium one, 1 for a plain damage, else 0.
s16 classifyCreatureDown(const uCharacter* c, const cHit::DmgInfo* record);
/// The down action of the charging creature and its kin by the down `level`: 0 or 3 (else none), then 128
/// or 129 in the charge acts and 15 frozen; `diveActs` counts (1, 65) and (1, 66) among the charge acts.
u16 chargerDownAction(const uCharacter* c, s16 level, bool diveActs);
/// The damage action the charging creature and its kin start from by the hit `level`: none for 1 or below
/// 0, then 3 for attack bit 0x40, 0 for bit 0x04 or level 2, else the level.
u16 chargerDamageStart(const cHit::DmgInfo* record, s16 level);
/// The condition codes the charging creature and its kin share.
enum ChargerCond : u32 { kChargerKindIs = 0, kChargerContact = 2 };
/// Their shared conditions: the placement kind is the argument, or the argument's screen hit bits or any
/// object touch `c`; 0 for another code.
u8 chargerCondition(const uCharacter* c, u32 code, s32 argument);

/// The target choice of most creatures: the player, the partners, the soldiers and the mechs, with no kind
/// preferred.
void targetEveryFoe(cThink& think);

/// The action a creature of one kind (`mKind`) stands by with.
struct KindAct {
    u8 mKind;
    u8 mMode;
    u8 mAction;
};
/// Requests the action of the first row of `rows` with `c`'s kind; false when no row has it.
bool requestKindAct(cThink& think, uCharacter* c, std::initializer_list<KindAct> rows);

/// The character line.
constexpr u32 kCharLine = 12;

/// The live units of class `T` on the object sets' live lines: a stage object of control status 0, 4 or 5
/// lies off the character line.
template <class T>
u32 countLive() {
    const sUnit* units = sUnit::spInstance;
    u32 count = 0;
    for (u32 line : cObjSetSpawner::kLiveLines) {
        for (cUnit* unit = units ? units->getLine(line).getTop() : nullptr; unit; unit = unit->getNext()) {
            if (zeCast<T>(unit) && unit->isEnable())
                ++count;
        }
    }
    return count;
}

/// The first live character of class `T` on the character line, other than `self`, for which `pred`
/// holds; null for none.
template <class T, class Pred>
T* findLiveChar(const uCharacter* self, Pred pred) {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return nullptr;
    for (cUnit* unit = units->getLine(kCharLine).getTop(); unit; unit = unit->getNext()) {
        auto* other = zeCast<T>(unit);
        if (other && other != self && other->isEnable() && pred(other))
            return other;
    }
    return nullptr;
}

// ---- The codes of the swelling creature and its kin (model 05, model 14)

/// Their own command codes below the think base's.
enum SwellCmd : u32 { kClearCeiling = 0, kClearWall = 1, kTurn = 2 };
constexpr u16 kTurnStep = 512;
/// Runs one of their commands: `kTurn` moves `character` by `moveAngle` (12-bit) and steps it on, the others
/// clear the ceiling or wall contact of `unit` (the character as the member's unit class, or null).
u8 swellCommand(cThinkEnemy& think, uCharacter* character, uGh05* unit, u32 code, u16& moveAngle);
/// Their condition codes for the ceiling, a wall and any contact.
struct SwellConds {
    u32 mHitCeiling;
    u32 mHitWall;
    u32 mContact;
};
/// Their contact conditions of `unit` (null: none holds) by the member's `conds`; 0 for another code.
u8 swellCondition(const uGh05* unit, u32 code, const SwellConds& conds);
/// Their down action: `noRecord` without an active record, 15 frozen, else 0 for a record of kind 1 or an
/// attack with bit 0x20 and 3 for the rest.
u16 swellDownAction(const uCharacter* c, const cHit::DmgInfo* record, u16 noRecord);

// ---- Program building blocks

/// Stand and count `ticks` down.
void pause(cThinkAsm& a, u32 ticks);
/// Stand 60 ticks, at 1 in 2 another 60.
void standOnce(cThinkAsm& a);
/// Stand a random pause of `low` to `high` ticks.
void pauseBetween(cThinkAsm& a, u32 low, u32 high);
/// Turn (0, 17) while the target is not within 682 of the facing.
void face(cThinkAsm& a);
/// Request (mode, action) every step for `ticks`.
void holdFor(cThinkAsm& a, u8 mode, u8 action, u32 ticks);
/// The chargers' claws: a drawn pair, (1, 0) with shot 1 or (1, 2) with shot 0, then (1, 4) with both shots
/// and (1, 5); else (1, 1) or (1, 3).
void chargerClaws(cThinkAsm& a);
/// The phase variable of a member that runs phases.
void setVar(cThinkAsm& a, u32 index, s32 value);

/// The program banks of a member: assembled once on first use.
using Bank = cThinkAsm::Bank;
using ProgramGetter = const cThinkProgram& (*)();
/// The program of `phase` from a member's phase programs; the first for a phase outside them.
template <size_t N>
const cThinkProgram& phaseProgramOf(const ProgramGetter (&programs)[N], s64 phase) {
    return programs[phase > 0 && phase < s64(N) ? phase : 0]();
}

/// Every creature program by name, for the checks of their form.
struct ProgramEntry {
    const char* mpName = nullptr;
    ProgramGetter mGet = nullptr;
};
constexpr u32 kProgramMax = 256;
u32 programCount();
const ProgramEntry& programAt(u32 index);
/// Lists a program during static initialisation; a full list keeps the first `kProgramMax`.
struct ProgramRegistration {
    ProgramRegistration(const char* name, ProgramGetter get);
};

}  // namespace cThinkEmGhCommon
