#pragma once
// What the enemy mech thinks share: the damage and knock-down choices of their families, the frame-step
// timers and the member codes every simple member answers.
#include "cHit.h"
#include "cThinkAsm.h"
#include "cThinkEmGhCommon.h"
#include "uCharacter.h"

class ZePropertyList;
class ZeObject;

namespace cThinkEmRgCommon {

/// What the part step of a member's damage choice does once the hit part answers.
enum PartStep : u32 {
    PartNone = 0,
    PartBit = 1 << 0,   // `kMomentPartHit` in `mMomentFlag`
    PartByte = 1 << 1,  // the mech's part-hit byte
    PartStepAll = PartBit | PartByte,
};
constexpr u32 kMomentPartHit = 0x80000;
constexpr u32 kMomentHeavy = 0x8000;
constexpr u32 kFlag0NoDown = 1u << 22;
constexpr u16 kPartBreak = 12;

/// The think base's and the enemy's codes the mech programs use.
enum Code : u32 {
    CondActionDone = 0x60000000,
    CondNearRoutePoint = 0x60000002,
    CondDropAhead = 0x6000000D,  // the probes along the move vector
    CondLavaAhead = 0x6000000E,
    CondSingleShot0 = 0x60000010,  // the weapon of slot 0 or 1 is of the model the argument names
    CondSingleShot1 = 0x60000011,
    CondChargeWeapon0 = 0x60000018,  // the weapon of slot 0 or 1 is of the kind the argument names
    CondChargeWeapon1 = 0x60000019,
    CondTargetDist = 0x6000001C,      // 3D distance to the target below the argument
    CondTargetFlatDist = 0x6000001E,  // horizontal distance below the argument
    CondTargetAngle = 0x6000001F,     // the target within the argument of the facing
    CondTargetInSight = 0x60000025,   // a sight line to the target position
    CondNearRange = 0x60000026,
    CondFlatNear = 0x60000027,
    CondMiddleRange = 0x60000028,
    CondFarRange = 0x6000002A,
    CondFlatFar = 0x6000002B,
    CondLifePercent = 0x60000031,
    CondTargetOfKind = 0x60000034,
    CondHasWeapon = 0x6000003B,
    CondHasRide = 0x6000003C,
    CmdMoveAngle = 0x60000002,
    CmdTurnSpeed = 0x60000006,
    CmdKick = 0x60000007,
    CmdRouteToPlayer = 0x6000000F,
    CmdCharge = 0x60000020,
    CmdShot = 0x60000022,
    CmdScatterAim = 0x6000000C,
    CmdForwardAim = 0x6000000D,
    CmdShotReady = 0x60000021,  // shot request of a weapon slot whose interval has run out
    CmdDismount = 0x60000024,
    CmdSelectTarget = 0x60000025,
    CmdPickUp = 0x60000028,
    CmdSetMode = 0x60000029,
};

/// What a member's damage choice gives per category; the negative markers below choose by the mech.
struct DamageRow {
    s16 mCat2;
    s16 mCat3;
    s16 mCat8;
    s16 mCat13;
    s16 mCat14;
    s16 mOther;
    u32 mStep;
};
constexpr u32 kSingleShotModel = 67;
constexpr u32 kChargeKind = 2;
constexpr s16 kNone = -1;
constexpr s16 kPlain = -2;   // 1, or 15 with `kMomentHeavy` in `mMomentFlag`
constexpr s16 kAirOr1 = -3;  // 20 in the air, else `kPlain`
constexpr s16 kAirOr3 = -4;  // 20 in the air, else 3
constexpr s16 kSame = -5;    // the category itself
constexpr DamageRow kRowPlain{kPlain, 3, 8, 13, 14, kNone, PartStepAll};

/// The category mapped by `row`, then its part step; -1 (none) for no valid hit.
u16 mapDamage(uCharacter* c, const cHit::DmgInfo* record, s16 category, const DamageRow& row,
              bool allowBreak = true);
/// The member's page: opened with `caption` and closed at once.
void addMemberPage(ZePropertyList& list, const char* caption, ZeObject* owner);
/// Without weapons in slots 0 and 1, a mech with a ride dismounts.
void dismountUnarmed(cThinkAsm& a);
/// Without hand weapons: take up the weapon in sight, else a mech with a ride dismounts.
void weaponCheck(cThinkAsm& a);

/// Action 1, or 15 with `kMomentHeavy` in `mMomentFlag`.
s16 plainReaction(const uCharacter* c);
/// The jump state is 0, 2 or 3, or the mech hovers.
bool isAirborne(const uCharacter* c);
/// 20 in the air, else `grounded`.
s16 airReaction(const uCharacter* c, s16 grounded);
/// The part step over `action`: the bits and bytes `step` names, and 12 once the part break is done
/// (unless `allowBreak` is false).
u16 partStep(uCharacter* c, const cHit::DmgInfo* record, s16 action, u32 step, bool allowBreak = true);
/// The shared down category: -1 without a hit, 2 for an exempt part, 17 at 2 in 3 while jumping.
s16 classifyMechDown(uCharacter* c, const cHit::DmgInfo* record);
/// Categories 1, 3, 9 and 10 become 0; -1 stays none.
u16 foldDown(s16 category);
/// The down of the two-mode mechs: 17 at 2 in 3 while jumping in mode 1, else 0; -1 without a hit.
s16 modeDown(uCharacter* c, const cHit::DmgInfo* record, u8 mode);
/// `mLife` over `mLifeMax` in percent; 0 without a maximum.
f32 lifePercent(const uCharacter* c);
/// Counts `timer` down by the frame step, not below 0.
void countDown(f32& timer);
/// The live enemy controllers whose character is of `group` and model `model`.
u32 countEnemyControlled(u8 group, u8 model);
/// The flat unit direction of the facing turned by the 12-bit `angle`.
ZeVector3 turnedFacing(const uCharacter* c, s32 angle);
/// A slope or a wall on the probe from 100 above `c` by `packed`: the distance in the high half, the turn
/// from the facing in the low one.
bool isSideBlocked(const uCharacter* c, s32 packed);

/// Code 0 of the simple members: the condition that always holds and the command that yields.
constexpr u32 kTrue = 0;
constexpr u32 kYield = 0;

}  // namespace cThinkEmRgCommon

/// The overrides of the members that share the mech down choice.
#define HV_THINK_EM_RG_SHARED_DOWN                                                                           \
    s16 classifyDown(uCharacter* c, const cHit::DmgInfo* r) override {                                       \
        return cThinkEmRgCommon::classifyMechDown(c, r);                                                     \
    }                                                                                                        \
    u16 selectDownAction(uCharacter* c, const cHit::DmgInfo* r) override {                                   \
        return cThinkEmRgCommon::foldDown(classifyDown(c, r));                                               \
    }

/// The definitions of code 0 of the simple members: the condition that always holds and the command that
/// yields; other codes go to the enemy base.
#define HV_THINK_EM_RG_SIMPLE_CODES(Name)                                                                    \
    u8 Name::checkCondition(uCharacter* character, u32 code, s32 argument) {                                 \
        return code == cThinkEmRgCommon::kTrue ? 1 : cThinkEnemy::checkCondition(character, code, argument); \
    }                                                                                                        \
    u8 Name::execCommand(uCharacter* character, u32 code, s32 argument) {                                    \
        return code == cThinkEmRgCommon::kYield ? 1 : cThinkEnemy::execCommand(character, code, argument);   \
    }

/// The overrides every member shares: no damage lock, and the target choice of the mech enemies.
#define HV_THINK_EM_RG_COMMON                                                                                \
    bool isDamageLocked(uCharacter*) override { return false; }                                              \
    void resetTargetSelect() override {                                                                      \
        mTargetBit = TargetBitPl | TargetBitNp | TargetBitGh;                                                \
        mTargetPrio = 3;                                                                                     \
    }

/// The program blocks of the gunners that fire on the move, over the main runner's entries.
namespace cThinkEmRgCommon::blocks {

using Asm = cThinkAsm;

enum Entry : u32 { Time, Charge1, Charge0, State1, State0, Direction, Passes, Rounds };
/// How a fire tick aims: not at all, plainly, or closer for a mech of placement kind 3.
enum AimRule : u8 { AimNone, AimPlain, AimByKind };
constexpr s32 kBodyLava = 19;

/// The ground code of the physics ray from 500 above to 2000 below the point `dist` along the facing
/// (turned half a turn when `behind`); the hit point into `point`.
s32 probeGround(const uCharacter* c, f32 dist, bool behind, ZeVector3& point);
/// Nothing hit, or the code of no ground.
bool isNoGround(s32 code);

void setFree(Asm& a, u32 index, s32 value);
/// `mFree[index]` lowered by the frame step.
void lower(Asm& a, u32 index);
/// While `mFree[index]` is above 0.
void whileLeft(Asm& a, u32 index);
/// When the whole part of `mFree[index]` is 0.
void whenSpent(Asm& a, u32 index);
Asm& whenIs(Asm& a, u32 index, s32 value);
/// `mFree[entry]` = `low` + random modulo `spread`.
void draw(Asm& a, u32 entry, u32 low, u32 spread);
/// A wait of one frame that the interrupt program does not cut.
void oneFrame(Asm& a);
/// A wait of `steps` frame steps.
void waitSteps(Asm& a, u32 steps);
/// The shot request of `slot` once its interval has run out.
void shoot(Asm& a, s32 slot);
void aim(Asm& a);
void aimBy(Asm& a, AimRule rule);
/// Each hand slot's charge started with its time, or its entries cleared.
void chargeSetUp(Asm& a);
/// The frame's shots: a charge fired once its time is spent and the target is in front, then its
/// cool-down; a plain weapon fired whenever the target is in front.
void fireTick(Asm& a, AimRule rule);
/// The move angle by `mFree[5]`: 1, 2, 3 a quarter turn each, 4 kept, else 0.
void directionStep(Asm& a);
/// Action (0, 0) unless the way is clear at 500.
void edgeStop(Asm& a);
/// The frame count held at 1 while a charge is still pending.
void keepWhileCharging(Asm& a);
/// Walk (1), run (2) or stand (0) for `mFree[0]` frame steps, firing every frame.
void movingFire(Asm& a, u8 action, AimRule rule);
/// Walk or run for `mFree[0]` frame steps.
void moving(Asm& a, u8 action);
/// Stand for `mFree[0]` frame steps.
void waitBlock(Asm& a);
void waitFor(Asm& a, s32 steps);

}  // namespace cThinkEmRgCommon::blocks
