/*
 * Two kinds of helper for the mech thinks: functions that read the live character at once, and
 * functions taking an assembler, which only append script instructions that run later. On the
 * damage side a category goes through `mapDamage`, which picks a column, turns its marker into a
 * reaction by the mech's state and hands it to `partStep` for the part effects. The script blocks
 * share free variables: `Time` must be set before a block that loops on it, and `chargeSetUp` must
 * come before `fireTick`, which reads the state and time words it writes. An `if` or `for` in C++
 * here decides what is written, not what the script does.
 */
#include "cThinkEmRgCommon.h"
#include "GameShared.h"
#include "ZeAngle.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cPlayer.h"
#include "sCollision.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCtrlEnemy.h"
#include "uRigant.h"

#include <cmath>

namespace cThinkEmRgCommon {

// Equal to `u16(-1)`, so a category of -1 that is merely cast reads as the same value.
constexpr u16 kNoReaction = 0xFFFF;

s16 plainReaction(const uCharacter* c) { return (c->mMomentFlag & kMomentHeavy) ? 15 : 1; }

// A hovering mech counts as airborne whatever its jump state is.
bool isAirborne(const uCharacter* c) {
    const u8 jump = c->mJump.mRno;
    return jump == 0 || jump == 2 || jump == 3 || c->isHovering();
}

s16 airReaction(const uCharacter* c, s16 grounded) { return isAirborne(c) ? 20 : grounded; }

// Gives `action` back untouched when the row asks for no step, there is no record or the node hit
// is not a part. Otherwise it leaves its marks on the character first, so they stay even when the
// break replaces the reaction.
u16 partStep(uCharacter* c, const cHit::DmgInfo* record, s16 action, u32 step, bool allowBreak) {
    if (step == PartNone || !record || !c->isPartHit(record->NodeNo))
        return u16(action);
    if (step & PartBit)
        c->mMomentFlag |= kMomentPartHit;
    if (auto* mech = zeCast<uRigant>(c); mech && (step & PartByte))
        mech->mIsPartHit = 1;
    return allowBreak && c->isPartsBreakDone() ? kPartBreak : u16(action);
}

// The leg test comes before the jump and no-down tests, so a leg hit gives 2 even in the air. The
// random number is drawn only for a grounded mech that may go down; two of the three remainders
// give 17.
s16 classifyMechDown(uCharacter* c, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    if (c->isLegNodeKind(record->NodeNo))
        return 2;
    if (c->mJump.mRno != 1 || (c->mUCharFlag0 & kFlag0NoDown))
        return 0;
    return cThinkEmGhCommon::drawRandom() % 3 != 0 ? 17 : 0;
}

// Categories 1, 3, 9 and 10 become 0 and the rest pass through; -1 comes out as 0xFFFF, not as 0.
u16 foldDown(s16 category) {
    switch (category) {
    case 1:
    case 3:
    case 9:
    case 10:
        return 0;
    default:
        return u16(category);
    }
}

// Unlike `classifyMechDown` this takes no account of the node hit, and a mode other than 1 gives 0
// for every flagged hit without drawing a random number.
s16 modeDown(uCharacter* c, const cHit::DmgInfo* record, u8 mode) {
    if (!record || !record->Flag)
        return -1;
    if (mode == 1 && c->mJump.mRno == 1 && !(c->mUCharFlag0 & kFlag0NoDown) &&
        cThinkEmGhCommon::drawRandom() % 3 != 0)
        return 17;
    return 0;
}

// Categories without a column of their own take `mOther`; the markers then pick by the mech's state.
u16 mapDamage(uCharacter* c, const cHit::DmgInfo* record, s16 category, const DamageRow& row,
              bool allowBreak) {
    if (category < 0)
        return kNoReaction;
    s16 pick = row.mOther;
    switch (category) {
    case 2:
        pick = row.mCat2;
        break;
    case 3:
        pick = row.mCat3;
        break;
    case 8:
        pick = row.mCat8;
        break;
    case 13:
        pick = row.mCat13;
        break;
    case 14:
        pick = row.mCat14;
        break;
    default:
        break;
    }
    // The markers must be resolved before `partStep`, which casts what it gets straight to the
    // reaction number. For example, category 3 with `kAirOr3` in its column gives 20 in the air
    // and 3 on the ground; a value that is no marker is used as it stands.
    switch (pick) {
    case kPlain:
        pick = plainReaction(c);
        break;
    case kAirOr1:
        pick = airReaction(c, plainReaction(c));
        break;
    case kAirOr3:
        pick = airReaction(c, 3);
        break;
    case kSame:
        pick = category;
        break;
    default:
        break;
    }
    return partStep(c, record, pick, row.mStep, allowBreak);
}

void addMemberPage(ZePropertyList& list, const char* caption, ZeObject* owner) {
    list.addPage(owner, caption);
    list.addPageEnd(owner);
}

void dismountUnarmed(cThinkAsm& a) {
    a.unless(CondHasWeapon, 0).unless(CondHasWeapon, 1).when(CondHasRide).cmd(CmdDismount).end().end().end();
}

// Written for a mech with neither weapon slot filled. If a target of kind 6 exists it is selected,
// picked up from, and the selection is put back to 0; the dismount is tried only when there is
// none.
void weaponCheck(cThinkAsm& a) {
    constexpr s32 kWeaponTarget = 6;
    constexpr s32 kWeaponTargetPick = 518;  // weapon slot 6 with the empty-mech option
    a.unless(CondHasWeapon, 0).unless(CondHasWeapon, 1);
    a.when(CondTargetOfKind, kWeaponTarget);
    a.cmd(CmdSelectTarget, kWeaponTargetPick).act(0, 20).cmd(CmdPickUp, 1).cmd(CmdSelectTarget, 0);
    a.otherwise().when(CondHasRide).cmd(CmdDismount).end().end();
    a.end().end();
}

f32 lifePercent(const uCharacter* c) { return ::cThinkEmGhCommon::lifeRatio(c) * 100.0f; }

// Stops at exactly 0, so a timer of 0.4 with a frame step of 1 ends at 0 and not at -0.6.
void countDown(f32& timer) {
    timer -= frameStep();
    if (timer < 0.0f)
        timer = 0.0f;
}

// The live enemy controllers whose characters are of `group` and `model`.
u32 countEnemyControlled(u8 group, u8 model) {
    const sUnit* units = sUnit::spInstance;
    u32 count = 0;
    for (cUnit* unit = units ? units->getLine(cPlayer::kCtrlLine).getTop() : nullptr; unit;
         unit = unit->getNext()) {
        const auto* control = zeCast<uCtrlEnemy>(unit);
        const uCharacter* c = control && unit->isEnable() ? control->mpChar : nullptr;
        if (c && c->mGroup == group && c->mId == model)
            ++count;
    }
    return count;
}

// The sum is masked before it is scaled, so negative angles and sums past a full turn wrap round.
// A yaw of 0 gives +Z.
ZeVector3 turnedFacing(const uCharacter* c, s32 angle) {
    const f32 yaw = f32((c->getDirAngle() + angle) & kZeAngleMask) * kZeAngleStep;
    return ZeVector3(std::sin(yaw), 0.0f, std::cos(yaw));
}

// `packed` holds the distance in its high 16 bits and a signed angle in its low 16: 0x0064FC00
// means 100 units at -1024. The ray starts 100 above the character's position, and hits other than
// slope or wall do not count. Without a collision system the answer is false.
bool isSideBlocked(const uCharacter* c, s32 packed) {
    constexpr u32 kBlockMask = 0x18F400;
    const sCollision* collision = sCollision::spInstance;
    const ZeVector3 start = c->getPos() + ZeVector3(0.0f, 100.0f, 0.0f);
    const ZeVector3 way = turnedFacing(c, s16(u32(packed) & 0xFFFF)) * f32(u32(packed) >> 16);
    return collision && (collision->checkSegment(ZeLineSegment(start, start + way), nullptr, nullptr, nullptr,
                                                 0, kBlockMask) &
                         (sCollision::HitSlope | sCollision::HitWall));
}

}  // namespace cThinkEmRgCommon

namespace cThinkEmRgCommon::blocks {

using P = cThinkProgram;

namespace {

constexpr u32 kCondNoCharge = 0x4000000F;
constexpr s32 kLongChargeModel = 71;
constexpr s32 kFront = 341;
constexpr u32 kCondKind = 7;  // the patrolling mech's kind test

/// The weapon conditions of a hand slot and its charge entries.
struct Slot {
    s32 mSlot;
    u32 mChargeCond;
    u32 mModelCond;
    u32 mState;
    u32 mTime;
};
constexpr Slot kSlots[] = {{1, CondChargeWeapon1, CondSingleShot1, State1, Charge1},
                           {0, CondChargeWeapon0, CondSingleShot0, State0, Charge0}};

}  // namespace

constexpr s32 kBodyNone = 254;

// `point` is written whatever the result, at the character's own height. The half turn is added
// after the mask, which sine and cosine accept.
s32 probeGround(const uCharacter* c, f32 dist, bool behind, ZeVector3& point) {
    const f32 yaw = f32(c->getDirAngle() & kZeAngleMask) * kZeAngleStep + (behind ? kZePi : 0.0f);
    point = c->getPos() + ZeVector3(dist * std::sin(yaw), 0.0f, dist * std::cos(yaw));
    return c->checkGround(point, 500.0f, -2000.0f);
}

bool isNoGround(s32 code) { return code == -1 || code == kBodyNone; }

void setFree(Asm& a, u32 index, s32 value) { ::cThinkEmGhCommon::setVar(a, index, value); }
void lower(Asm& a, u32 index) { a.w({P::OpSubFreeTime, index, 1}); }
// This test and `whenSpent` split whole numbers between them: above 0 is left, below 1 is spent.
void whileLeft(Asm& a, u32 index) { a.w({P::OpWhile, P::CondGreater, index, 0}); }
void whenSpent(Asm& a, u32 index) { a.w({P::OpIf, P::CondLess, index, 1}); }
Asm& whenIs(Asm& a, u32 index, s32 value) { return a.w({P::OpIf, P::CondEqual, index, u32(value)}); }
// The operand carries `spread - 1` in its high half and `low` in its low half, so `low` must fit
// in 16 bits and `spread` must be at least 1, as 0 would wrap to 0xFFFF.
void draw(Asm& a, u32 entry, u32 low, u32 spread) { a.w({P::OpRandomFree, entry, (spread - 1) << 16 | low}); }
void oneFrame(Asm& a) { a.w({P::OpWaitFramesNoInterrupt, 1}); }
void waitSteps(Asm& a, u32 steps) { a.w({P::OpWaitTime, steps}); }
void shoot(Asm& a, s32 slot) { a.cmd(CmdShotReady, slot); }
void aim(Asm& a) { a.cmd(CmdScatterAim, 100); }

// A rule other than these two writes no aim command, so the shot follows without one.
void aimBy(Asm& a, AimRule rule) {
    if (rule == AimPlain)
        aim(a);
    else if (rule == AimByKind)
        a.when(kCondKind, 3).cmd(CmdScatterAim, 50).otherwise().cmd(CmdScatterAim, 100).end();
}

// For each weapon slot with a charge weapon: the charge request, its state word set and its charge time (60
// for the long-charge model, else 45); slots without one clear both words.
void chargeSetUp(Asm& a) {
    for (const Slot& s : kSlots) {
        a.when(s.mChargeCond, kChargeKind).cmd(CmdCharge, s.mSlot);
        setFree(a, s.mState, 1);
        a.when(s.mModelCond, kLongChargeModel);
        setFree(a, s.mTime, 60);
        a.otherwise();
        setFree(a, s.mTime, 45);
        a.end().otherwise();
        setFree(a, s.mState, 0);
        setFree(a, s.mTime, 0);
        a.end();
    }
}

/// The frame's shots: a charge fired once its time is spent and the target is in front, then its
/// cool-down; a plain weapon fired whenever the target is in front.
void fireTick(Asm& a, AimRule rule) {
    // State 1 is charging, 2 cooling down and 0 finished. A charge weapon in state 0 does nothing
    // here, so it fires once for each run of `chargeSetUp`.
    for (const Slot& s : kSlots) {
        a.when(s.mChargeCond, kChargeKind);
        whenIs(a, s.mState, 1);
        lower(a, s.mTime);
        whenSpent(a, s.mTime);
        // Puts the time back to 1 so that the next pass lowers it to 0 and tries again, until the
        // target is in front. A shot then overwrites it below.
        setFree(a, s.mTime, 1);
        a.when(CondTargetAngle, kFront);
        aimBy(a, rule);
        a.cmd(CmdShotReady, s.mSlot);
        a.when(s.mModelCond, kLongChargeModel);
        setFree(a, s.mState, 2);
        setFree(a, s.mTime, 30);
        a.otherwise();
        setFree(a, s.mState, 0);
        setFree(a, s.mTime, 0);
        a.end().end().end();
        a.otherwise();
        whenIs(a, s.mState, 2);
        a.w({P::OpIf, P::CondGreater, s.mTime, 0});
        lower(a, s.mTime);
        whenSpent(a, s.mTime);
        setFree(a, s.mState, 0);
        a.end().otherwise();
        setFree(a, s.mState, 0);
        a.end().end().end();
        a.otherwise().when(CondTargetAngle, kFront);
        aimBy(a, rule);
        a.cmd(CmdShotReady, s.mSlot).end().end();
    }
}

// Directions 1, 2 and 3 turn the move by 1024, 2048 and 3072; 4 sends no angle, and other values,
// 0 among them, send 0. Each round of the loop leaves its `otherwise` open, so the three closing
// `end` calls must match the three angles.
void directionStep(Asm& a) {
    static constexpr s32 kAngles[] = {1024, 2048, 3072};
    for (u32 i = 0; i < 3; ++i) {
        whenIs(a, Direction, s32(i + 1));
        a.cmd(CmdMoveAngle, kAngles[i]).otherwise();
    }
    a.w({P::OpIf, P::CondNotEqual, Direction, 4}).cmd(CmdMoveAngle, 0).end();
    a.end().end().end();
}

void edgeStop(Asm& a) {
    a.when(CondDropAhead, 500).act(0, 0).otherwise().when(CondLavaAhead, 500).act(0, 0).end().end();
}

/// The frame count held at 1 while a charge is still pending.
void keepWhileCharging(Asm& a) {
    lower(a, Time);
    whenSpent(a, Time);
    a.unless(kCondNoCharge);
    setFree(a, Time, 1);
    a.end().end();
}

/// Walk (1), run (2) or stand (0) for `mFree[0]` frame steps, firing every frame.
void movingFire(Asm& a, u8 action, AimRule rule) {
    chargeSetUp(a);
    a.act(0, action);
    whileLeft(a, Time);
    if (action != 0) {
        directionStep(a);
        edgeStop(a);
    }
    fireTick(a, rule);
    a.w({P::OpWaitFramesNoInterrupt, 1});
    keepWhileCharging(a);
    a.endWhile();
}

// The action is started once, before the loop, while direction and edges are checked on every
// pass.
void moving(Asm& a, u8 action) {
    a.act(0, action);
    whileLeft(a, Time);
    directionStep(a);
    edgeStop(a);
    a.wait(1);
    lower(a, Time);
    a.endWhile();
}

void waitBlock(Asm& a) {
    a.act(0, 0);
    whileLeft(a, Time);
    lower(a, Time);
    a.wait(1);
    a.endWhile();
}

// Overwrites `Time`, so a count still running in it is lost.
void waitFor(Asm& a, s32 steps) {
    setFree(a, Time, steps);
    waitBlock(a);
}

}  // namespace cThinkEmRgCommon::blocks
