/*
 * Turns the local player's pad into orders for a ridden mech and picks the action number with
 * which the mech answers a hit. Each frame think() runs the base think, then steers either a
 * standing or a downed mech, and last refreshes the lock-on. For hits, classifyMechHit() reduces
 * the damage record and the mech's state to a level, chooseDamage() or selectAirDamage() maps that
 * level to an action, and applyPartHit() has the last word. Throughout the hit code 0xFFFF means
 * no reaction. The leaf classes at the end differ in how they choose the action for going down.
 */
#include "cThinkPlRg.h"
#include "GameShared.h"
#include "ZeClassInfo.h"
#include "cGameAreas.h"
#include "cPlayer.h"
#include "cThinkEmRgCommon.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sVelderSound.h"
#include "uRg03.h"
#include "uRg06.h"
#include "uRigant.h"
#include "uWeapon.h"

ZE_CLASS_DEFINE_EX(cThinkPlRg, cThinkPlayer, Unit, 0, ZeClassInfo::FlagAbstract)

#define HV_THINK_PL_RG_DEFINE(Name, Group, Id, Spec, Hooks) HV_THINK_DEFINE(Name, Group, Id)
HV_THINK_PL_RG_LEAVES(HV_THINK_PL_RG_DEFINE)
#undef HV_THINK_PL_RG_DEFINE

namespace {

constexpr u32 kStatusBodyOff = 1u << 1;
constexpr u32 kFlag0Falling = 1u << 15;
constexpr u32 kFlag0Lock = 1u << 26;

// The accessor is negated, so an object that is not a uWeapon has to be ruled out first; it counts
// as lacking the flag.
bool hasFlag4(const uCharacter* unit) {
    const auto* weapon = zeCast<uWeapon>(unit);
    return weapon && !weapon->isNotParamFlag4();
}

// Covers the null record too, so callers may read the record's fields once this has returned true.
bool isRecordActive(const cHit::DmgInfo* record) { return record && record->Flag; }

}  // namespace

// Only two model classes carry a mode; the others report 0. As 0 is also a real mode of uRg06,
// chooseDamage() checks the model id before it relies on the value.
u8 cThinkPlRg::formOf(const uCharacter* mech) {
    if (const auto* drill = zeCast<uRg03>(mech))
        return drill->mMode;
    if (const auto* car = zeCast<uRg06>(mech))
        return car->mMode;
    return 0;
}

bool cThinkPlRg::busy(const uCharacter* mech) { return (mech->mStatus & kStatusBusy) != 0; }

// Without the info manager the answer is no, which blocks both the dismount and the bail-out.
bool cThinkPlRg::stageAllows() {
    const sInfoManager* info = sInfoManager::spInstance;
    return info && info->mGame.checkStageCondition();
}

// A downed mech (mode 4) may only bail out or fire its weapons.
bool cThinkPlRg::think(uCharacter* character) {
    // A true answer from the base ends the frame here, before the controls and the lock-on.
    if (cThinkPlayer::think(character))
        return true;
    if (!character)
        return false;
    if (character->mRno1 == 4)
        operateDownedMech(character);
    else
        operateMech(character);
    updateLockOn(character);
    return false;
}

// Accepts null, so the result of a cast can be passed straight in; a null mech counts as not
// locked.
bool cThinkPlRg::isLocked(const uRigant* mech) {
    return mech && (mech->mUCharFlag0 & kFlag0Lock) && !mech->isLockExempt();
}

// With no local player the stick reads as being at rest.
s32 cThinkPlRg::stickMagnitude() {
    const cPlayer* local = cPlayer::getLocal();
    return local ? local->mPad.mMagnitude[0] : 0;
}

ZeVector3 cThinkPlRg::stickDir() {
    const cPlayer* local = cPlayer::getLocal();
    return local ? local->mPad.mDir[0] : ZeVector3(0.0f, 0.0f, 0.0f);
}

// A weapon within 400 on the left goes to mount 0 and on the right to mount 1, each where the model's `mSpec`
// allows; none while jumping or blocked, and a weapon that may not be picked up again, lying there or already
// in the mount, only shows the mount.
void cThinkPlRg::findActionObject(uCharacter* character) {
    // Cleared before any test, so that an early return cannot leave the previous frame's object on
    // offer.
    mpActionObject = nullptr;
    mActObjFlag = 0;
    if (!character)
        return;
    // In this state no weapon is searched for. The one possible offer is flag 0x2000, with no
    // object attached, under the same spec and stage conditions that operateDownedMech() sets for
    // leaving.
    if (character->mStatus & kStatusBodyOff) {
        if (!(character->mUCharFlag0 & (kFlag0Falling | kFlag0Leaving)) && isSpec(0x4) && stageAllows())
            mActObjFlag |= 0x2000;
        return;
    }
    const u32 jump = character->mJump.mRno;
    if (jump >= 2 && jump <= 4)
        return;
    if (const auto* mech = zeCast<uRigant>(character); mech && mech->isPickUpBlocked())
        return;
    uCharacter* weapon = uCharacter::findWeaponInReach(character, 400.0f, false);
    // A buried weapon is passed over, whereas a character on foot gets a dig offer for it.
    if (!weapon || weapon->mItemDigCnt != 0)
        return;
    // The side alone picks the mount, and there is no fallback to the other one. A negative angle
    // means slot 0 and needs spec 0x10; an angle of 0, straight ahead, already counts as right, so
    // it means slot 1 and needs 0x8.
    const bool left = character->getSignedAngleTo(weapon->getPos()) < 0;
    const u32 slot = left ? 0 : 1;
    if (!isSpec(left ? 0x10 : 0x8))
        return;
    if (hasFlag4(weapon)) {
        mActObjFlag |= ActObjMountOnly;
        return;
    }
    if (!character->canTakeWeapon(slot, weapon))
        return;
    // In the offline addictive mode a weapon of the kind already mounted is not offered.
    const cGameAreas* area = cGameAreas::getInstance();
    if (!sNetwork::isOnlinePlay() && area && area->mGameMode == cGameAreas::GameModeAddictive &&
        character->isSameWeapon(slot, weapon))
        return;
    // With mount 0 empty, a weapon on the left gives ActObjSlot0 | ActObjTake and becomes the
    // action object. The other branch leaves mpActionObject null, so the mount is only shown.
    if (!character->mpWp[slot] || !hasFlag4(character->mpWp[slot])) {
        mpActionObject = weapon;
        mActObjFlag |= left ? ActObjSlot0 | ActObjTake : ActObjSlot1 | ActObjTake;
    } else {
        mActObjFlag |= ActObjMountOnly;
    }
}

// Button 0x1 picks up into either mount where `mSpec` allows, else asks for the action; the eject trigger
// dismounts where the stage and the mech allow it, else a refusal sound plays.
bool cThinkPlRg::checkEjectButton(uCharacter* character) {
    auto* mech = zeCast<uRigant>(character);
    if (!mech)
        return false;
    // Model 0x20 is never held back by the lock. Any other locked mech ignores both buttons until
    // its motion opens the kCancelLv3 window.
    const bool locked = isLocked(mech) && mech->mId != 0x20;
    if (locked && !(mech->getMotion(0).mSequence[0] & kCancelLv3))
        return false;
    if (isTrg(0x1)) {
        // Mount 0 is tried before mount 1, and a successful pick-up ends the check. While the
        // weapons are held both tries are skipped, but the action request below can still be made.
        if (!mech->isWeaponHold()) {
            if (isSpec(0x10) && tryPickUp(mech, 0))
                return true;
            if (isSpec(0x8) && tryPickUp(mech, 1))
                return true;
        }
        if (isSpec(0x20))
            if (cPlayer* local = cPlayer::getLocal())
                local->mActionRequest = 1;
    }
    if (!isTrigger1Alt())
        return false;
    // The sound below belongs to a failed condition here; if startDismount() itself declines, its
    // answer is returned without a sound.
    if (isSpec(0x4) && stageAllows() && !mech->isDismountBlocked() && !(mech->mUCharFlag0 & kFlag0Leaving))
        return startDismount(mech);
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->playSeByName("SYSTEM\\SYSTEM_00\\SYSTEM_00", 38, nullptr, nullptr, 0);
    return false;
}

void cThinkPlRg::operateDownedMech(uCharacter* character) {
    if (!character || (character->mUCharFlag0 & (kFlag0Falling | kFlag0Leaving)))
        return;
    // startLeaveRide() stands last so that it runs only when all the conditions hold. If it
    // declines, the weapons may still fire this frame.
    if (isSpec(0x4) && stageAllows() && isGesture6() && startLeaveRide(character))
        return;
    auto* mech = zeCast<uRigant>(character);
    if (mech && isSpec(0x40) && !mech->isWeaponHold())
        fireMechWeapons(mech, false, isLocked(mech));
}

u32 cThinkPlRg::fireMechWeapons(uCharacter* character, bool isForced, bool isLocked) {
    return fireSlots(character, {0, 1}, isForced, isLocked);
}

u32 cThinkPlRg::fireSlots(uCharacter* character, std::initializer_list<u32> slots, bool isForced,
                          bool isLocked) {
    // An unlocked mech always shoots with force; a locked one does so only when the caller asks
    // for it.
    const bool force = isForced || !isLocked;
    u32 result = kFireNone;
    bool fired = false;
    // An answer does not stop the loop, so every slot gets its try. One answer is enough to set
    // mSubWork, while the returned value is that of the last slot in the list.
    for (const u32 slot : slots) {
        result = shootWeapon(character, slot, force);
        fired = fired || result != kFireNone;
    }
    if (fired)
        mSubWork = 1;
    return result;
}

void cThinkPlRg::steerByStick(uCharacter* character, u32 flag) {
    (void)flag;
    // Without a local player the old move vector stays, rather than being overwritten by the zero
    // vector of stickDir().
    if (cPlayer::getLocal())
        character->mMoveVec = stickDir();
}

void cThinkPlRg::setIdleMoveVec(uCharacter* character) { character->mMoveVec = ZeVector3(0.0f, 0.0f, 1.0f); }

// Requests action (0, 1) only when it is not already running, so calling this every frame does not
// restart the motion.
void cThinkPlRg::startIdleMove(uCharacter* character) {
    if (!(character->mActNo == actNo(0, 1) && (character->mStatus & kStatusBusy)))
        requestAct(character, 0, 1);
}

// Damage and knock-down choice.

u16 cThinkPlRg::classifyMechHit(uCharacter* character, const cHit::DmgInfo* record) {
    // The order of the tests decides the level, as the first match wins. Levels 1 and 5 have no
    // case in chooseDamage(), so they cause no reaction unless applyPartHit() supplies one.
    if (!character || !isRecordActive(record))
        return 0xFFFF;
    const u32 f = u32(record->Attribute);
    const u32 flag0 = character->mUCharFlag0;
    const bool inHold = character->mRno1 == 3 && character->mRno2 == 3;
    const u32 jump = character->mJump.mRno;
    // Off the ground a shrink-out counts as much as a blow-out and gives 3; on the ground it gives
    // only 2.
    if (jump == 0 || (jump >= 2 && jump <= 4) || character->isHovering()) {
        if (f & cHitAttr::LowStaggerMask)
            return 0xFFFF;
        if (flag0 & (uCharacter::Flag0BlownOut | uCharacter::Flag0ShrinkOut))
            return inHold ? 0xFFFF : 3;
        return 0xFFFF;
    }
    if (character->mDownTimer > 0.0f)
        return 5;
    if (flag0 & uCharacter::Flag0BlownOut)
        return inHold ? 0xFFFF : 3;
    if (flag0 & uCharacter::Flag0ShrinkOut)
        return inHold ? 0xFFFF : 2;
    if (!(flag0 & uCharacter::Flag0Damaged))
        return 0xFFFF;
    // A mech already in step 2 or 3 of mode 3 is not interrupted by ordinary damage.
    if (character->mRno1 == 3 && (character->mRno2 == 2 || character->mRno2 == 3))
        return 0xFFFF;
    // A hit carrying both LowBlowOff and LowElectric gives 2, not 8.
    if (f & cHitAttr::LowBlowOff)
        return 2;
    if (f & cHitAttr::LowElectric)
        return 8;
    if (f & cHitAttr::LowAcid)
        return 14;
    if (f & cHitAttr::LowStagger)
        return 13;
    if (f & (cHitAttr::LowStaggerNoMech | cHitAttr::LowKnockBack))
        return 0xFFFF;
    return 1;
}

// A hit on a part marks the moment; once its parts are done breaking the answer is 12. Not in the online
// leader-mech rule.
u16 cThinkPlRg::applyPartHit(uCharacter* character, const cHit::DmgInfo* record, u16 answer) {
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (sNetwork::isOnlinePlay() && rules && rules->mSessionRule.gameRule == kRuleLeaderMech)
        return answer;
    // Reads the record unchecked, so callers must have tested it. A finished break replaces
    // whatever answer came in, even 0xFFFF.
    if (character->isPartHit(record->NodeNo)) {
        character->mMomentFlag |= cThinkEmRgCommon::kMomentPartHit;
        if (character->isPartsBreakDone())
            return 12;
    }
    return answer;
}

// Level 2 flinches (15 on a mech-node hit), 3 is a blow (12 for the wheeled mech in its vehicle form), 14
// flinches a drill and stays 14 on the others, and 8, 12 and 13 stay as they are.
u16 cThinkPlRg::chooseDamage(uCharacter* character, const cHit::DmgInfo* record, u16 level) {
    const u8 id = character->mId;
    const bool car = id == 0x06 || id == 0x16 || id == 0x56 || id == 0x66;
    const bool drill = id == 0x03 || id == 0x13 || id == 0x33 || id == 0x53;
    const u16 flinch = (character->mMomentFlag & uCharacter::MomentMechNode) ? 15 : 1;
    u16 answer = 0xFFFF;
    switch (level) {
    case 2:
        answer = flinch;
        break;
    case 3:
        // Id 0x16 in mode 0 gives 12; in any other mode it gives 3.
        answer = car && formOf(character) == 0 ? 12 : 3;
        break;
    case 8:
    case 12:
    case 13:
        answer = level;
        break;
    case 14:
        answer = drill ? flinch : 14;
        break;
    default:
        break;
    }
    return applyPartHit(character, record, answer);
}

u16 cThinkPlRg::selectDamageAction(uCharacter* character, const cHit::DmgInfo* record) {
    if (!character || !isRecordActive(record))
        return 0xFFFF;
    return chooseDamage(character, record, classifyMechHit(character, record));
}

u16 cThinkPlRg::selectDownAction(uCharacter* character, const cHit::DmgInfo* record) {
    (void)character;
    // The default for leaves without their own version: any active record gives 0.
    return isRecordActive(record) ? 0 : 0xFFFF;
}

u16 cThinkPlRg::selectPartHitDamage(uCharacter* character, const cHit::DmgInfo* record) {
    if (!character || !isRecordActive(record))
        return 0xFFFF;
    if (auto* mech = zeCast<uRigant>(character); mech && mech->isPartHit(record->NodeNo))
        mech->mIsPartHit = 1;
    // The qualified name bypasses a leaf's override, so an override that calls this function
    // cannot loop back into itself.
    return cThinkPlRg::selectDamageAction(character, record);
}

// In the air flinches and blows become 20; a hit on a part node marks the part hit.
u16 cThinkPlRg::selectAirDamage(uCharacter* character, const cHit::DmgInfo* record) {
    if (!character || !isRecordActive(record))
        return 0xFFFF;
    const u16 level = classifyMechHit(character, record);
    const u32 jump = character->mJump.mRno;
    // Phase 4 is airborne for classifyMechHit() but not here: unless the mech hovers, a blow gives
    // 20 in phase 2 and 3 in phase 4.
    const bool air = jump == 0 || jump == 2 || jump == 3 || character->isHovering();
    u16 answer = 0xFFFF;
    // Unlike chooseDamage() this has no model cases, so level 14 stays 14 for a drill as well.
    if (level == 2)
        answer = air ? 20 : ((character->mMomentFlag & uCharacter::MomentMechNode) ? 15 : 1);
    else if (level == 3)
        answer = air ? 20 : 3;
    else if (level == 8 || level == 13 || level == 14)
        answer = level;
    if (auto* mech = zeCast<uRigant>(character); mech && mech->isPartHit(record->NodeNo))
        mech->mIsPartHit = 1;
    return applyPartHit(character, record, answer);
}

// The s16 cast turns the 0xFFFF of no reaction into -1 before foldDown() sees it. Keeping
// classifyDown() apart leaves the unfolded answer available.
#define HV_THINK_PL_RG_SHARED_DOWN(Name)                                                                     \
    u16 Name::selectDownAction(uCharacter* c, const cHit::DmgInfo* r) {                                      \
        return cThinkEmRgCommon::foldDown(s16(classifyDown(c, r)));                                          \
    }                                                                                                        \
    u16 Name::classifyDown(uCharacter* c, const cHit::DmgInfo* r) {                                          \
        return u16(cThinkEmRgCommon::classifyMechDown(c, r));                                                \
    }
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg00)
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg01)
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg04)
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg05)
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg08)
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg30)
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg31)
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg32)
HV_THINK_PL_RG_SHARED_DOWN(cThinkPlRg34)
#undef HV_THINK_PL_RG_SHARED_DOWN

u16 cThinkPlRg03::selectDownAction(uCharacter* c, const cHit::DmgInfo* r) {
    return cThinkEmRgCommon::foldDown(s16(classifyDown(c, r)));
}

u16 cThinkPlRg03::classifyDown(uCharacter* c, const cHit::DmgInfo* r) {
    // The drill's current mode takes part in the choice, which the shared version does not pass
    // on.
    return u16(cThinkEmRgCommon::modeDown(c, r, formOf(c)));
}

u16 cThinkPlRg40::selectDownAction(uCharacter* c, const cHit::DmgInfo* r) {
    return cThinkEmRgCommon::foldDown(s16(classifyDown(c, r)));
}

u16 cThinkPlRg40::classifyDown(uCharacter* c, const cHit::DmgInfo* r) {
    if (!isRecordActive(r))
        return 0xFFFF;
    // A hit on a leg node gives 2 and any other node 0, before folding.
    return c->isLegNodeKind(r->NodeNo) ? 2 : 0;
}

u16 cThinkPlRg06::selectDownAction(uCharacter* c, const cHit::DmgInfo* r) {
    // The modeDown() answer is returned as it is, without a fold.
    return u16(cThinkEmRgCommon::modeDown(c, r, formOf(c)));
}
