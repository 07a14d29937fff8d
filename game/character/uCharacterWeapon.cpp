// What a character carries: the eight weapon slots, changing and dropping weapons, the pick-up and
// boarding searches, reservations and the anchor's rope.
#include "GameShared.h"
#include "uCharacter.h"

#include "cAnchorState.h"
#include "cGameMission.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "cWeaponState.h"
#include "sCollision.h"
#include "sNetRuleMediator.h"
#include "sNetwork.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uNetMessage.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr u32 kSpareSlot = 7;
// Lies above every slot index, so it cannot be mistaken for a real slot. In the weapon search it
// means that one willing slot is enough.
constexpr u32 kAnySlot = 255;
constexpr u8 kKindModel = 8;  // weapons of this model differ by kind
constexpr u8 kRuleWeaponModel = 100;
constexpr f32 kReachHeight = 100.0f;
constexpr f32 kDropAbove = 30.0f;
constexpr f32 kDropBelow = 2000.0f;
constexpr u32 kHandJoints[] = {3, 6};  // the joint points of a human's slots 0 and 1
constexpr u8 kNoWeaponMechs[] = {3, 19, 51, 83};
constexpr u8 kEnemySkippedMechs[] = {0, 8, 80};
constexpr u32 kDigStage = 0x905;
constexpr f32 kWeaponDigReach = 400.0f;
// The versus messages of a weapon change.
constexpr u32 kMsgWeapon = 80;
constexpr u32 kMsgRuleItem = 60;
constexpr u32 kMsgRuleItemTeamA = 62;
constexpr u32 kMsgRuleItemTeamB = 64;

bool isInNetPlay() {
    const sNetwork* network = sNetwork::spInstance;
    return network && network->mIsInNetPlay;
}

template <size_t N>
bool isWeaponListed(const u8 (&list)[N], u8 value) {
    for (u8 listed : list) {
        if (listed == value)
            return true;
    }
    return false;
}

// Takes the unit off its present line before adding it to the new one. A unit already on the line
// is left alone and so keeps its place in the order.
void moveWeaponToLine(cUnit* unit, u32 line) {
    sUnit* units = sUnit::spInstance;
    if (!units || unit->getMoveLine() == line)
        return;
    units->removeUnit(unit);
    units->addUnit(line, unit);
}

bool isDrawnItem(const uCharacter* unit) {
    // All bits of the mask must be set, and a unit already asked to be deleted no longer counts
    // even though its state is still alive.
    return unit->getState() == cUnit::StateAlive &&
           (unit->getAttr() & uCharacter::kDrawn) == uCharacter::kDrawn && !unit->mIsDeleteUnitReq;
}

f32 flatDistance(const ZeVector3& a, const ZeVector3& b) {
    const f32 dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

s32 uCharacter::getWeaponJoint(u32 slot) const {
    if (!mpWepJointTable || slot >= kWeaponSlotNum)
        return -1;
    // The table holds a signed 16-bit number per slot, low byte first. Slot 1 reads bytes 2 and 3:
    // 06 00 gives joint 6, and FF FF gives -1, the same value as for no joint.
    return s16(u16(mpWepJointTable[slot * 2] | mpWepJointTable[slot * 2 + 1] << 8));
}

// Puts the weapon into the slot and attaches it to this character. It does not release what the
// slot held before, so a caller has to do that first, as `changeWeapon` does.
void uCharacter::equipWeapon(uCharacter* weapon, u32 slot) {
    if (!weapon || slot >= kWeaponSlotNum)
        return;
    auto* wp = cWeaponState::of(weapon);
    if (wp && wp->isParamFlag2()) {
        // A weapon with this flag may still be mounted on another living mech, which has to let go
        // first. Its release clears the weapon's parent, so the online check below can pass.
        auto* mech = zeCast<uCharacter>(weapon->getParent());
        if (mech && mech != this && mech->mGroup == GroupMech && isLive(mech) && !mech->isDeadState()) {
            for (u32 i = 0; i < kWeaponSlotNum; ++i) {
                if (mech->mpWp[i] == weapon)
                    mech->releaseWeapon(wp->mHandType == 0 ? 1 : 0, false);
            }
        }
    }
    // Online, a weapon that still hangs on a live unit stays with that unit, and this call changes
    // nothing in the slots.
    if (sNetwork::isOnlinePlay() && isLive(weapon->getParent()))
        return;
    mpWp[slot] = weapon;
    weapon->mUCharFlag1 &= ~Flag1Bit10;
    weapon->setControlStatus(mControlStatus);
    if (wp) {
        if (mGroup == GroupHuman)
            wp->mOwnerKind = cWeaponState::OwnerHuman;
        else if (mGroup == GroupMech)
            wp->mOwnerKind = cWeaponState::OwnerMech;
        // Slots 1 and 3 give hand type 0, the others 1. `setWeaponSlotFlag` uses the same pairing
        // for slots 0 and 1.
        wp->mHandType = (slot == 1 || slot == 3) ? 0 : 1;
    }
    // The position is cleared before the parent is set because from then on it is an offset from
    // the joint; an old world position would place the weapon far from the hand.
    weapon->setPos(ZeVector3());
    if (mpWepJointTable)
        weapon->setParent(this, getWeaponJoint(slot));
    else
        weapon->setParent(nullptr, -1);
    weapon->requestActionForce(0, 1);
    if (weapon->getParent())
        weapon->mAreaGroup = mAreaGroup;
    // Leaving the item line takes the weapon out of the pick-up searches, which walk only that
    // line.
    moveWeaponToLine(weapon, kCarriedLine);
}

// A soldier keeps the weapon it held as its spare when that still has bullets or the new one is a large
// weapon. In net play a player's change is announced: a plain weapon by its unit code, the rule item by the
// rule's message (the egg-carry rule names the egg's team; a puppet's is the next message).
void uCharacter::changeWeapon(uCharacter* weapon, u32 slot, bool quiet) {
    // The steps depend on their order: the old weapon is noted and the new one drawn while its
    // holder is still known, then both are released, then the old one may come back as the spare,
    // and only then is the slot filled.
    if (slot >= kWeaponSlotNum)
        return;
    uCharacter* previous = mpWp[slot];
    if (weapon && weapon->isEnable()) {
        if (auto* wp = cWeaponState::of(weapon)) {
            const auto* holder = zeCast<uCharacter>(weapon->getParent());
            // A weapon that is its holder's spare is handled by `holster`, any other by `takeOff`.
            // This must come before the releases below, which clear the parent and the slot it is
            // judged by.
            if (holder && holder->mpWp[kSpareSlot] == weapon)
                wp->holster();
            else
                wp->takeOff();
        }
    }
    // The old weapon and the new one leave whatever slots held them, the spare too.
    for (u32 i = 0; i < kWeaponSlotNum; ++i) {
        // The test for an occupied slot comes first because `previous` or `weapon` may be null,
        // and empty slots would otherwise match. Releasing with `remember` notes the model, which
        // `canPickFromSlot` then refuses for that slot.
        if (mpWp[i] && (mpWp[i] == previous || mpWp[i] == weapon))
            releaseWeapon(i, true);
    }
    // The old weapon was just put on the item line, so keeping it means equipping it again. With
    // 12 bullets left it goes to the spare slot; with none left it stays on the ground unless the
    // new weapon is a large one.
    if (mGroup == GroupHuman && previous && weapon && weapon->mId != kKindModel && !mpWp[kSpareSlot] &&
        slot != kSpareSlot) {
        const auto* old = cWeaponState::of(previous);
        const auto* next = cWeaponState::of(weapon);
        if ((old && old->mBulletNum > 0) || (next && next->isParamFlag2()))
            equipWeapon(previous, kSpareSlot);
    }
    // An empty hand takes out the spare.
    if (!weapon) {
        uCharacter* spare = mpWp[kSpareSlot];
        if (!spare)
            return;
        if (spare->isEnable()) {
            // Released without `remember`, so the spare's model is not noted as the last one
            // dropped from that slot.
            releaseWeapon(kSpareSlot, false);
            if (auto* wp = cWeaponState::of(spare))
                wp->takeOff();
            weapon = spare;
        }
    }
    equipWeapon(weapon, slot);
    // Only changes made by a player-controlled character in net play go on to the messages;
    // everything else ends here.
    if (!weapon || mControlStatus != ControlPlayer || !isInNetPlay())
        return;
    const s32 player = cPlayer::findNoByChar(this);
    if (weapon->mId != kRuleWeaponModel) {
        if (!quiet)
            uNetMessage::postMessage(kMsgWeapon, player, s32(weapon->getUnitCode()));
        return;
    }
    if (getClassGroup() != GroupHuman || refusesPickupMessage() || refusesPickupMessage2())
        return;
    u32 no = kMsgRuleItem;
    const sNetRuleMediator* rule = sNetRuleMediator::spInstance;
    if (rule && rule->mSessionRule.gameRule == kRuleEggCarry)
        no = weapon->getUserWork(0) == 1 ? kMsgRuleItemTeamA : kMsgRuleItemTeamB;
    // The rule item's numbers are spaced two apart to leave room for this: with 62 chosen, a
    // puppet posts 63.
    if (isPuppet() && player >= 0)
        ++no;
    uNetMessage::postMessage(no, player);
}

// Takes the weapon out of the slot, ends its charge and locks, and lays it down where it can be
// found again. `remember` notes its model as the last one dropped from this slot.
void uCharacter::releaseWeapon(u32 slot, bool remember) {
    if (slot >= kWeaponSlotNum || !mpWp[slot])
        return;
    uCharacter* weapon = mpWp[slot];
    auto* wp = cWeaponState::of(weapon);
    mWepChargeLevel[slot] = 0;
    if (wp) {
        wp->resetCharge();
        if (mGroup == GroupMech || weapon->mId == kRuleWeaponModel)
            wp->onDrop();
    }
    clearMultiLock(slot);
    weapon->setControlStatus(ControlNone);
    u8 dropKind = 0;
    // Worked out from the weapon's user work for the rule weapon only; other weapons keep drop
    // kind 0. The value goes to the weapon's state and, online, into the choice of spawn place.
    if (weapon->mId == kRuleWeaponModel)
        dropKind = cGameMission::ruleWeaponSpawnMode(weapon->getUserWork(0));
    moveWeaponToLine(weapon, kItemLine);
    mpWp[slot] = nullptr;
    // On the ground the weapon is free to be picked up again.
    weapon->setParent(nullptr, -1);
    if (wp) {
        // `findNearestWeapon` skips weapons with an owner, so without this reset the dropped
        // weapon could not be found by it.
        wp->mOwnerKind = cWeaponState::OwnerNone;
        wp->mDropKind = dropKind;
    }

    // The character's own position is the fallback when neither a hand joint, nor the ground, nor
    // a running mission supplies a better one.
    ZeVector3 position = getPos();
    if (!sNetwork::isOnlinePlay() || isMove()) {
        if (mGroup == GroupHuman && slot < 2) {
            // The joint count is checked first because a character without joints has no hand to
            // drop from. Only slots 0 and 1 have an entry in `kHandJoints`.
            if (const Joint* joint = getJointNum() ? getJoint(kHandJoints[slot]) : nullptr)
                position = joint->mWorldMat.translation();
        }
        const sCollision* collision = sCollision::spInstance;
        if (isDeadState() && !(mUCharFlag0 & Flag0OnAdjustPlane) && collision) {
            // For a dead character off the ground the weapon goes straight down to the floor. The
            // ray starts 30 above the drop point and ends 2000 below it, so from height 500 it
            // runs from 530 to -1500.
            const ZeLineSegment segment(position + ZeVector3(0.0f, kDropAbove, 0.0f),
                                        position - ZeVector3(0.0f, kDropBelow, 0.0f));
            ZeVector3 point;
            ZePlane plane;
            // Only surfaces facing upward are accepted; after a hit on a wall or ceiling the
            // position stays as it was.
            if (collision->checkSegment(segment, &point, &plane, nullptr, 0, kCollisionMask) &&
                plane.normal().y > 0.0f)
                position = point;
        }
    } else if (const cGameMission* mission = cGameMission::getRunning()) {
        mission->pickNetSpawnPos(cGameMission::NetSpawnWeapon, position, dropKind);
    }
    if (wp)
        wp->dropAt(position);
    else
        weapon->setPos(position);
    // The bit is copied in both states, so a weapon dropped by a character without it also loses
    // an old one.
    weapon->mUCharFlag0 = (weapon->mUCharFlag0 & ~Flag0Abyss) | (mUCharFlag0 & Flag0Abyss);
    if (remember)
        mWeaponLastId[slot] = weapon->mId;
}

// Lighter than `releaseWeapon`: it marks the weapon's state as released and empties the slot, but
// does not itself move, unparent or place the weapon. The cast requires that this state belongs to
// a `uCharacter`.
void cCharacterState::dropWeaponSlot(u32 slot) {
    if (slot >= kWeaponSlotNum)
        return;
    if (auto* wp = cWeaponState::of(mpWp[slot]))
        wp->mRelease = 1;
    mpWp[slot] = nullptr;
    static_cast<uCharacter*>(this)->mWeaponSlotFlag[slot] = 0;
}

void uCharacter::setWeaponSlotFlag(u32 flag, const uCharacter* weapon) {
    if (!weapon)
        return;
    // The flag is a hand type rather than a slot: 1 belongs to slot 0 and 0 to slot 1. Nothing is
    // set if the weapon is not in the matching slot.
    if (flag == 1 && mpWp[0] == weapon)
        mWeaponSlotFlag[0] = 1;
    else if (flag == 0 && mpWp[1] == weapon)
        mWeaponSlotFlag[1] = 1;
}

void uCharacter::resetWeaponCharge() {
    for (u32 i = 0; i < kWeaponSlotNum; ++i) {
        mWepChargeLevel[i] = 0;
        if (auto* wp = cWeaponState::of(mpWp[i]); wp && mpWp[i]->isEnable())
            wp->resetCharge();
    }
}

// Target and joint number are cleared as a pair; -1 means no joint, since 0 is a valid joint.
void uCharacter::clearMultiLock(u32 slot) {
    if (slot >= kWeaponSlotNum)
        return;
    for (u32 i = 0; i < kMultiLockNum; ++i) {
        mpMultiLockTarget[slot][i] = nullptr;
        mMultiLockJntNo[slot][i] = -1;
    }
}

// Weeds out locks that no longer hold and returns the slot's row of targets, or null for a slot
// out of range. Entries are cleared in place without closing the gaps, so a caller must expect
// nulls between valid targets.
cUnit** uCharacter::refreshMultiLockTargets(u32 group) {
    if (group >= kWeaponSlotNum)
        return nullptr;
    constexpr u32 kDrawn = cUnit::AttrTrans | cUnit::AttrDrawEnable;
    for (u32 i = 0; i < kMultiLockNum; ++i) {
        cUnit*& target = mpMultiLockTarget[group][i];
        if (!target)
            continue;
        const u32 state = target->getState();
        bool keep = (state == StateCreated || state == StateAlive) && (target->getAttr() & kDrawn) == kDrawn;
        if (keep) {
            const auto* character = zeCast<uCharacter>(target);
            // Targets that are not characters have no lock settings and are kept on state and
            // visibility alone.
            keep = !character || (character->getLockableByte(group) == 1 && character->getLockState() != 5);
        }
        if (!keep) {
            target = nullptr;
            mMultiLockJntNo[group][i] = -1;
        }
    }
    return mpMultiLockTarget[group];
}

bool uCharacter::isSameWeapon(u32 slot, const uCharacter* unit) const {
    if (slot >= kWeaponSlotNum || !mpWp[slot] || !unit)
        return false;
    const uCharacter* held = mpWp[slot];
    // The kind counts only for model 8: two weapons of another model match even when their kinds
    // differ.
    return held->mGroup == unit->mGroup && held->mId == unit->mId && held->mType == unit->mType &&
           (held->mId != kKindModel || held->mKind == unit->mKind);
}

bool uCharacter::isWeaponInSlot(u32 slot, const uCharacter* unit) const {
    return slot < kWeaponSlotNum && unit && mpWp[slot] == unit;
}

bool uCharacter::canTakeWeapon(u32 slot, const uCharacter* unit) const {
    if (!isSameWeapon(slot, unit))
        return true;
    const auto* held = cWeaponState::of(mpWp[slot]);
    // More of the same weapon is useful only while bullets are missing: with a `BulletReload` of
    // 30, 20 bullets allow the pick-up and 30 do not.
    return held && held->mpParam && held->mBulletNum < held->mpParam->BulletReload;
}

bool uCharacter::canPickFromSlot(const uCharacter* character, const uCharacter* weapon, u32 slot) {
    if (!character || !weapon || slot >= kWeaponSlotNum)
        return false;
    const auto* held = cWeaponState::of(character->mpWp[slot]);
    if (held && held->mpParam && (held->mpParam->Status & cWeaponParam::StatusNoRepick))
        return false;
    // Refuses the model last dropped from this slot, so that a weapon just swapped out is not
    // picked straight back up. The comparison is by model, so another weapon of the same model is
    // refused too.
    return weapon->mId != character->mWeaponLastId[slot];
}

bool uCharacter::isHeldWeapon(u32 slot) const {
    const auto* parent = zeCast<uCharacter>(getParent());
    // The link must hold from both sides: the weapon hangs on a live parent, and that parent's
    // slot names this weapon.
    return slot < kWeaponSlotNum && isLive(parent) && parent->mpWp[slot] == this;
}

void uCharacter::reserveWeapon(uCharacter* weapon) {
    if (!weapon)
        return;
    // Setting the owner now, before the weapon is in a slot, keeps other characters' searches from
    // choosing it. `releaseReservedWeapon` takes the claim back.
    if (auto* wp = cWeaponState::of(weapon))
        wp->mOwnerKind = mGroup == GroupMech ? cWeaponState::OwnerMech : cWeaponState::OwnerHuman;
    mpGetReservedWep = weapon;
}

void uCharacter::releaseReservedWeapon() {
    if (auto* wp = cWeaponState::of(mpGetReservedWep))
        wp->mOwnerKind = cWeaponState::OwnerNone;
    mpGetReservedWep = nullptr;
    mStatus &= ~(StatusKeepLayer2 | StatusKeepLayer3);
    mPickupStep = 0;
}

void uCharacter::clearReservedWeapon() {
    releaseReservedWeapon();
    mUCharFlag0 &= ~Flag0Damaged;
}

void uCharacter::setRideReserved(uCharacter* mech) {
    // A null mech does not cancel; the earlier reservation stays.
    if (mech)
        mpRideReservedRg = mech;
}

// For a soldier or a mech looking for a weapon to take: the nearest free, drawn weapon on the item line
// within reach height, across the ground; `out` is its distance. Soldiers take only weapons in a takeable
// place and rule items of their team; mechs only large weapons, never rule items.
uCharacter* uCharacter::findNearestWeapon(const uCharacter* c, f32& out, bool needSight, u32 slot,
                                          bool sightFlag, bool ignoreTeam) {
    // Serves as the distance to beat during the search and stays at the maximum when nothing is
    // found.
    out = FLT_MAX;
    const sUnit* units = sUnit::spInstance;
    if (!c || !units || (slot != kAnySlot && slot >= kWeaponSlotNum))
        return nullptr;
    const bool human = c->mGroup == GroupHuman;
    const bool mech = c->mGroup == GroupMech;
    if (!human && !mech)
        return nullptr;
    // Some mechs carry none, nor does the second special character offline, nor the fox team online.
    if (mech && isWeaponListed(kNoWeaponMechs, c->mId))
        return nullptr;
    const bool online = sNetwork::isOnlinePlay();
    const sVelderMain* main = sVelderMain::getInstance();
    if (!online && main && main->isSpChar2(c))
        return nullptr;
    const s32 player = cPlayer::findNoByChar(c);
    const sNetRuleMediator* rule = sNetRuleMediator::spInstance;
    if (online && human && rule && player >= 0 && rule->mSessionRule.gameRule == kRuleFox &&
        rule->isFoxTeamPlayer(u32(player)))
        return nullptr;
    const bool sightMode = (c->mUCharFlag0 & Flag0SightMode) != 0;
    // A search over any slot tries 0 and 1 for soldiers and 0 to 5 for mechs, so the spare in slot
    // 7 takes no part.
    const u32 lastSlot = human ? 1 : 5;
    uCharacter* best = nullptr;
    for (cUnit* unit = units->getLine(kItemLine).getTop(); unit; unit = unit->getNext()) {
        auto* weapon = zeCast<uCharacter>(unit);
        const auto* wp = cWeaponState::of(unit);
        if (!wp || !isDrawnItem(weapon) || wp->mOwnerKind != cWeaponState::OwnerNone)
            continue;
        if (human) {
            if (!wp->mIsInTakeablePosition || wp->mIsTaken)
                continue;
            // User work 0 means the item is open to everyone; otherwise it is the team kind plus
            // one, so a value of 2 belongs to team kind 1.
            const u32 team = weapon->getUserWork(0);
            if (!ignoreTeam && weapon->mId == kRuleWeaponModel && team != 0 &&
                (!rule || player < 0 || s32(team) != rule->getTeamKind(u32(player)) + 1))
                continue;
        } else if (!wp->isParamFlag2() || weapon->mId == kRuleWeaponModel) {
            continue;
        }
        if (std::fabs(weapon->getPos().y - c->getPos().y) >= kReachHeight)
            continue;
        const f32 distance = flatDistance(weapon->getPos(), c->getPos());
        // Checked before the line of sight, so sight is tested only for weapons nearer than the
        // best so far. At equal distance the earlier one on the line wins.
        if (distance >= out)
            continue;
        if (needSight && !c->canSee(weapon, sightMode, sightFlag))
            continue;
        bool pickable = false;
        if (slot == kAnySlot) {
            for (u32 i = 0; i <= lastSlot && !pickable; ++i)
                pickable = canPickFromSlot(c, weapon, i);
        } else {
            pickable = canPickFromSlot(c, weapon, slot);
        }
        if (!pickable)
            continue;
        // The distance is taken over only after every test has passed; otherwise a weapon that is
        // hidden or refused would shut out a usable one farther away.
        out = distance;
        best = weapon;
    }
    return best;
}

uCharacter* uCharacter::findWeaponInReach(const uCharacter* c, f32 range, bool ignoreTeam) {
    f32 distance = FLT_MAX;
    uCharacter* weapon = findNearestWeapon(c, distance, false, kAnySlot, false, ignoreTeam);
    if (!weapon)
        return nullptr;
    // This stage's weapons with a dig count have a fixed reach of 400 for players online, which
    // replaces the caller's range whether that was larger or smaller.
    if (sNetwork::isOnlinePlay() && c->mControlStatus == ControlPlayer &&
        cMissionStage::getStageNo() == kDigStage && weapon->mItemDigCnt)
        range = kWeaponDigReach;
    return distance < range ? weapon : nullptr;
}

uCharacter* uCharacter::findNearestRideRigant(const uCharacter* c, f32& out, bool needSight, bool sightMode) {
    out = FLT_MAX;
    const sUnit* units = sUnit::spInstance;
    if (!c || !units)
        return nullptr;
    const bool enemy = c->mControlStatus == ControlEnemy;
    uCharacter* best = nullptr;
    for (cUnit* unit = units->getLine(kItemLine).getTop(); unit; unit = unit->getNext()) {
        auto* mech = zeCast<uCharacter>(unit);
        if (!mech || !isDrawnItem(mech) || !(mech->mStatus & StatusBoardable) ||
            mech->getClassGroup() != GroupMech)
            continue;
        // Enemies pass over certain mechs and any mech with a dig count during the search itself,
        // so they can still find the next nearest one.
        if (enemy && (isWeaponListed(kEnemySkippedMechs, mech->mId) || mech->mItemDigCnt))
            continue;
        if (std::fabs(mech->getPos().y - c->getPos().y) >= kReachHeight)
            continue;
        const f32 distance = flatDistance(mech->getPos(), c->getPos());
        if (distance >= out || (needSight && !c->canSee(mech, sightMode, false)))
            continue;
        out = distance;
        best = mech;
    }
    return best;
}

uCharacter* uCharacter::findRigantInReach(const uCharacter* c, f32 range) {
    f32 distance = FLT_MAX;
    uCharacter* mech = findNearestRideRigant(c, distance, false, false);
    if (!mech || distance >= range)
        return nullptr;
    // The dig count is tested again here because the search applies it only to enemies; characters
    // that are neither enemy nor player are turned away at this point.
    return c->mControlStatus == ControlPlayer || !mech->mItemDigCnt ? mech : nullptr;
}

uCharacter* uCharacter::getAnchorWeapon() const {
    for (uCharacter* weapon : mpWp) {
        const auto* wp = cWeaponState::of(weapon);
        if (wp && weapon->isEnable() && wp->isAnchor())
            return weapon;
    }
    return nullptr;
}

s32 uCharacter::getThrowCount() const {
    const auto* grenade = cWeaponState::of(mpWp[1]);
    // -1 means that slot 1 holds no weapon of this model, while 0 means it does but none are left
    // to throw.
    return grenade && mpWp[1]->mId == 0x08 ? grenade->mBulletNum : -1;
}

bool uCharacter::isAnchorLocked() const {
    const uCharacter* anchor = getAnchorWeapon();
    return anchor && (anchor->mStatus & StatusAnchorPull);
}

namespace {

/// The anchor weapon's parent joint in the world; false without a parent.
bool getRopeRoot(const uCharacter* anchor, ZeVector3& out) {
    const cUnit* parent = anchor->getParent();
    const auto* coord = zeCast<uCoord>(parent);
    if (!coord)
        return false;
    const ZeMatrix* matrix = coord->getWorldMatrix(anchor->getParentNo());
    // When the parent offers no matrix for the joint number, its own position stands in as the
    // root.
    out = matrix ? matrix->translation() : coord->getPos();
    return true;
}

}  // namespace

f32 uCharacter::getAnchorLength() const {
    const uCharacter* anchor = getAnchorWeapon();
    ZeVector3 root;
    // An anchor that is neither out nor pulling has a rope length of 0, however far it is from its
    // root.
    if (!anchor || !(anchor->mStatus & (StatusAnchorOut | StatusAnchorPull)) || !getRopeRoot(anchor, root))
        return 0.0f;
    return length(anchor->getPos() - root);
}

bool uCharacter::isAnchorFree() const { return !getAnchorWeapon() || getAnchorLength() >= mAnchorLength; }

ZeVector3 uCharacter::getAnchorPull() const {
    const uCharacter* anchor = getAnchorWeapon();
    ZeVector3 root;
    if (!anchor || !getRopeRoot(anchor, root))
        return {};
    const f32 rope = getAnchorLength();
    if (rope >= mAnchorLength)
        return {};
    const ZeVector3 along = anchor->getPos() - root;
    const f32 size = length(along);
    // Points from the root to the anchor, as long as the rope left unused: with a limit of 300 and
    // 200 out, the result has length 100. The size check avoids dividing by zero when the anchor
    // sits on its root.
    return size > kZeEpsilon ? along * ((mAnchorLength - rope) / size) : ZeVector3();
}

void uCharacter::getAnchorPos(ZeVector3& out) const {
    const uCharacter* weapon = getAnchorWeapon();
    out = cAnchorState::of(weapon) ? weapon->getPos() : ZeVector3();
}

void uCharacter::getAnchorQuat(ZeQuaternion& out) const {
    const auto* anchor = cAnchorState::of(getAnchorWeapon());
    out = anchor ? anchor->mAnchorQuat : ZeQuaternion::identity();
}

void uCharacter::getWp00Quat(const uCharacter* weapon, ZeQuaternion& out) {
    // Without an anchor state `out` keeps the caller's value, whereas `getAnchorQuat` gives the
    // identity.
    if (const auto* anchor = cAnchorState::of(weapon))
        out = anchor->mAnchorQuat;
}

// Takes over charge levels from outside. Slots beyond `count` keep theirs, and a larger count is
// cut to the number of slots.
void uCharacter::setWepChargeLevels(const u8* levels, u32 count) {
    if (!levels)
        return;
    count = count < kWeaponSlotNum ? count : kWeaponSlotNum;
    for (u32 i = 0; i < count; ++i) {
        mWepChargeLevel[i] = levels[i];
        auto* wp = cWeaponState::of(mpWp[i]);
        // The level is stored for every slot copied, but only a weapon of the charge type has it
        // applied.
        if (wp && wp->mpParam && wp->mpParam->IsShotType == cWeaponParam::ShotCharge)
            wp->setCharge(levels[i]);
    }
}
