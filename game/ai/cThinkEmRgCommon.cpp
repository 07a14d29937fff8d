#include "cThinkEmRgCommon.h"
#include "ZeProperty.h"
#include "uRigant.h"

namespace cThinkEmRgCommon {

constexpr u16 kNoReaction = 0xFFFF;

s16 plainReaction(const uCharacter* c) { return (c->mMomentFlag & kMomentHeavy) ? 15 : 1; }

bool isAirborne(const uCharacter* c) {
    const u8 jump = c->mJump.mRno;
    return jump == 0 || jump == 2 || jump == 3 || c->isHovering();
}

s16 airReaction(const uCharacter* c, s16 grounded) { return isAirborne(c) ? 20 : grounded; }

u16 partStep(uCharacter* c, const cHit::DmgInfo* record, s16 action, u32 step, bool allowBreak) {
    if (step == PartNone || !record || !c->isPartHit(record->NodeNo))
        return u16(action);
    if (step & PartBit)
        c->mMomentFlag |= kMomentPartHit;
    if (auto* mech = zeCast<uRigant>(c); mech && (step & PartByte))
        mech->mIsPartHit = 1;
    return allowBreak && c->isPartsBreakDone() ? kPartBreak : u16(action);
}

s16 classifyMechDown(uCharacter* c, const cHit::DmgInfo* record) {
    if (!record || !record->Flag)
        return -1;
    if (c->isDownExempt(record->NodeNo))
        return 2;
    if (c->mJump.mRno != 1 || (c->mUCharFlag0 & kFlag0NoDown))
        return 0;
    return cThinkEmGhCommon::drawRandom() % 3 != 0 ? 17 : 0;
}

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

s16 modeDown(uCharacter* c, const cHit::DmgInfo* record, u8 mode) {
    if (!record || !record->Flag)
        return -1;
    if (mode == 1 && c->mJump.mRno == 1 && !(c->mUCharFlag0 & kFlag0NoDown) &&
        cThinkEmGhCommon::drawRandom() % 3 != 0)
        return 17;
    return 0;
}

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
    using P = ZeProperty;
    list.add(P(caption, P::TypePageBegin, P::FlagNoWrite | P::FlagSection, owner));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, owner));
}

void dismountUnarmed(cThinkAsm& a) {
    a.unless(CondHasWeapon, 0).unless(CondHasWeapon, 1).when(CondHasRide).cmd(CmdDismount).end().end().end();
}

void weaponCheck(cThinkAsm& a) {
    constexpr s32 kWeaponTarget = 6;
    constexpr s32 kWeaponTargetPick = 518;  // weapon slot 6 with the empty-mech option
    a.unless(CondHasWeapon, 0).unless(CondHasWeapon, 1);
    a.when(CondTargetOfKind, kWeaponTarget);
    a.cmd(CmdSelectTarget, kWeaponTargetPick).act(0, 20).cmd(CmdPickUp, 1).cmd(CmdSelectTarget, 0);
    a.otherwise().when(CondHasRide).cmd(CmdDismount).end().end();
    a.end().end();
}

void countDown(f32& timer) {
    timer -= uCharacter::getFrameStep();
    if (timer < 0.0f)
        timer = 0.0f;
}

}  // namespace cThinkEmRgCommon
