// The controller's unit messages: what this machine's player sends the others,
// and how a remote player's messages are queued, picked and applied to its
// puppet.
#include "GameShared.h"
#include "cAnchorState.h"
#include "cItemPost.h"
#include "cModelShell.h"
#include "cPilotedMech.h"
#include "cPlayer.h"
#include "cPlayerHuman.h"
#include "cThinkNetPuppetState.h"
#include "cThinkState.h"
#include "cWeaponState.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "uCloth.h"
#include "uControl.h"
#include "uCtrlPlayer.h"
#include "uFighter.h"
#include "uNetMessage.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using M = cNetGameMessage;

// Direction components travel as signed 16-bit values: the sender multiplies by 32767 and the
// receiver by 1 / 32767. A component of 0.5 goes out as 16383 and comes back as about 0.49998, so
// both ends must use the same scale.
constexpr f32 kNetDirScale = 32767.0f;
// Compared with a squared length, which spares the square root. The test is strict, so a character
// exactly 300 units away does not count as far.
constexpr f32 kSendDistanceSq = 90000.0f;  // 300 units
// The test in `sendMoveStep` is strict too: after a send at tick 100, the time rule first allows
// the next one at tick 111.
constexpr u32 kMoveSendInterval = 10;
// A fast move is held back while fewer than 4 ticks have passed: after a send at tick 100 it is
// dropped at 103 and goes out at 104.
constexpr u32 kFastActionInterval = 4;
constexpr u32 kSmoothMin = 10;
constexpr u32 kSmoothMax = 60;
constexpr u32 kStatusBit9 = 1u << 9;
constexpr u32 kStatusKeepPos = 1u << 21;
constexpr u32 kFlag0Reload = 1u << 25;
constexpr u32 kFlag0Give = 1u << 19;
constexpr u32 kFlag1MechHold = 1u << 8;
constexpr u32 kMomentReborn = 1u << 20;
constexpr u8 kCodeGiveUp = 4;
constexpr u32 kLockSlots = 2;  // the shot state's eight lock targets: those of weapon slots 0 and 1
// The lock targets are two parallel byte rows: for lock k, byte 148 + k and byte 156 + k belong
// together. With eight locks the rows fill 148 to 155 and 156 to 163 without touching.
constexpr u32 kNetLockFirst = 148;
constexpr u32 kNetLockSecond = 156;
constexpr u32 kBombJoint = 10;
// Offsets into the part of the message whose meaning depends on its kind, which starts at 100. The
// same offset serves different fields: 104 is the attacker's byte in a die message but a 32-bit
// word in a give-up message, so read them only after the kind is known.
constexpr u32 kPayloadB = 101;
constexpr u32 kPayloadC = 102;
constexpr u32 kPayloadD = 104;
constexpr u32 kPayloadE = 108;
constexpr u32 kPayloadF = 112;
constexpr u32 kNoDamageEntry = 0xFFFFFFFF;  // a hit whose attack has no record among the network objects
constexpr u32 kKillOnFoot = 0;              // the kill kinds a death's war potential goes by
constexpr u32 kKillInMech = 1;

// Null both when the network object is of another class and when the game is offline. The senders
// here rely on this one check to do nothing offline.
sVelderNetwork* getNetwork() {
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    return network && network->isOnlineMode() ? network : nullptr;
}

// The clock falls back to 0 without a main object. Callers subtract an earlier value in unsigned
// arithmetic, which stays right when the counter wraps round.
u32 getClock() {
    const sVelderMain* main = sVelderMain::getInstance();
    return main ? main->getSystemTimerVF() : 0;
}

// Rejects NaN and infinities before they reach positions and angles, where one such value would
// spread through later arithmetic and make comparisons come out false.
bool isFiniteVector(const ZeVector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isIndexOrNone(u8 index) { return index == M::kNone || index < sItemManager::kTableSize; }

// "None" gives null before the tables are asked, so callers can pass a message byte straight in
// and test one pointer for both "no item named" and "no item there".
cUnit* getItem(s32 kind, u8 index) {
    const sItemManager* items = sItemManager::spInstance;
    return items && index != M::kNone ? items->getItem(kind, index) : nullptr;
}

// A negative index, or no character, becomes the "none" byte. Without this test a -1 cast to a
// byte would depend on the value chosen for "none".
u8 getItemIndex(const uCharacter* character) {
    return character && character->mItemStatus.mItemIndex >= 0 ? u8(character->mItemStatus.mItemIndex)
                                                               : M::kNone;
}

/// The hit record of the character's last damage; null without one.
const cHit::DmgInfo* getHitRecord(const uCharacter* character) {
    // The record's storage can exist without holding a hit; `Flag` tells the two apart, and
    // `applyHit` sets it for hits that come from the network.
    const cHit::DmgInfo* info = character->mHit.mpDmgInfo;
    return info && info->Flag ? info : nullptr;
}

// A missing weapon and four ids do not ask for reliable delivery; other ids do. `sendState` asks
// for both weapon slots, and one yes is enough for the whole message.
bool isAlwaysReliableWeapon(const uCharacter* weapon) {
    if (!weapon)
        return false;
    switch (weapon->mId) {
    case 0x01:
    case 0x41:
    case 0x0F:
    case 0x62:
        return false;
    default:
        return true;
    }
}

/// Whether the charges of mechs with `id` travel in the extra bits of byte 91.
bool hasNetExtraBits(u8 id) {
    // The same list of ids has to hold on both ends, since for other mechs the receiver ignores
    // the low two bits of that byte.
    switch (id) {
    case 3:
    case 19:
    case 66:
    case 83:
    case 6:
    case 86:
        return true;
    default:
        return false;
    }
}

bool hasNetModeByte(u8 id) { return id == 0 || id == 8 || id == 80; }

/// The killer a death report names when it is a player of the session; else none.
u8 sessionKiller(u8 killer) {
    // Offline the number passes through unchanged. Online a killer who is neither this machine's
    // player nor a connected peer becomes "none", so the death is still recorded but credited to
    // nobody.
    const sVelderNetwork* network = getNetwork();
    if (!network || killer == M::kNone)
        return killer;
    return network->isMyIndex(killer) || vdNet::isPeerConnected(killer) ? killer : M::kNone;
}

/// The team a death counts for: the dying player's, from its rule record (none without the rules). The
/// report's word at 100 is its attacker's unit code, which names no team.
u32 victimTeam(s32 plNo) {
    // The number is cast to unsigned for the rules, so callers must have ruled out a negative
    // player number first, as `recordDeath` and `recordKill` do.
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    return rules ? u32(rules->getTeamKind(u32(plNo))) : M::kNone;
}

}  // namespace

// Appends to the queue, so the blocks stand in order of arrival. `pickSideMessage` and
// `pickMessage` rely on that order when they let a later message replace an earlier one.
bool uControl::queueMessage(const u8* message) {
    if (!message)
        return false;
    // A full queue refuses the new message and keeps the old ones. Losing a death message would
    // leave the character alive on this machine, which is why that kind also raises the
    // application error.
    if (mMessageNum >= kMessageNum) {
        sVelderNetwork* network = getNetwork();
        if (network && M::getKind(message) == M::KindDeath)
            network->setAppError(sVelderNetwork::AppErrorMessage);
        return false;
    }
    // The blocks are null for a controller built offline, so the pointer is tested even though the
    // index is in range.
    u8* block = mpMessage[mMessageNum];
    if (!block)
        return false;
    // The full block size is copied whatever the kind, so the caller's buffer must hold at least
    // `kMessageSize` bytes.
    std::memcpy(block, message, kMessageSize);
    ++mMessageNum;
    return true;
}

// Empties the queue all at once or not at all. Because `mMessageNum` is also the place of the next
// append, a single message not yet done keeps the others too: with five queued and one open, the
// next message goes to block 5.
void uControl::clearMessageQueue() {
    for (u32 i = 0; i < mMessageNum; ++i) {
        if (!M::isDone(mpMessage[i]))
            return;
    }
    mMessageNum = 0;
}

// Takes the score out of a die or give-up message without waiting for the frame in which it is
// applied to the puppet. The filter leaves side channels and messages already dealt with alone.
bool uControl::handleScoreMessage(u8* message) {
    if (!message || !zeCast<uCtrlPlayer>(this) || M::getSubChannel(message) != 0 || M::isTaken(message) ||
        M::isDone(message))
        return false;
    const u32 kind = M::getKind(message);
    if (kind == M::KindDie)
        recordDeath(message);
    else if (kind == M::KindGiveUp)
        recordKill(message);
    else
        return false;
    // The done mark makes a second call with the same message fail at the test above.
    M(message).setDone();
    return true;
}

// The attacker is the byte at 104 and the weapon word is at 108. This runs for both sides: on the
// dying player's machine from `sendActionStep`, elsewhere from `handleScoreMessage`, so both read
// the same fields of the same message.
void uControl::recordDeath(const u8* message) {
    const s32 plNo = getPlayerNo();
    if (plNo < 0 || mIsDeathRecorded)
        return;
    // The flag is shared with `recordKill`. A life that ends with both a die and a give-up message
    // is therefore counted once, by whichever comes first.
    mIsDeathRecorded = true;
    const u8 attacker = sessionKiller(M::getU8(message, kPayloadD));
    // The state's body bytes say how the player died: in the mech of the item index it names, by the mech's
    // unit code, or on foot.
    const auto* mech =
        M::getU8(message, M::OffMoveByte0) == M::kBodyMech
            ? zeCast<uCharacter>(getItem(sItemManager::TableMech, M::getU8(message, M::OffMoveByte1)))
            : nullptr;
    // If the named mech is not in the table, the cast gives null and the death is reported as one
    // on foot with unit code 0.
    if (sInfoManager* info = sInfoManager::spInstance) {
        info->reportEventA(u32(plNo), attacker, victimTeam(plNo), M::getU32(message, kPayloadE),
                           mech ? kKillInMech : kKillOnFoot, mech ? mech->getUnitCode() : 0,
                           M::getU8(message, M::OffMode), M::getU8(message, M::OffAction));
    }
    // Offline there is no versus message to fill, so the statistics above are the whole record.
    const sVelderNetwork* network = getNetwork();
    if (uNetMessage* versus = network ? network->getShownVersusMessage() : nullptr)
        versus->setDeathReport(u8(plNo), attacker, s32(M::getU32(message, M::OffPayload)));
}

// The layout differs from a die message: here the attacker's byte is at 108 and the word at 104.
// Reading one kind with the other's offsets would credit the wrong player.
void uControl::recordKill(const u8* message) {
    const s32 plNo = getPlayerNo();
    sInfoManager* info = sInfoManager::spInstance;
    if (plNo < 0 || !info || mIsDeathRecorded)
        return;
    mIsDeathRecorded = true;
    constexpr u32 kKillKind = 2;
    const u8 attacker = sessionKiller(M::getU8(message, kPayloadE));
    info->reportEventA(u32(plNo), attacker, victimTeam(plNo), M::getU32(message, kPayloadD), kKillKind, 0, 0,
                       0);
    const sVelderNetwork* network = getNetwork();
    if (uNetMessage* versus = network ? network->getShownVersusMessage() : nullptr)
        versus->setDeathReport(u8(plNo), attacker, s32(M::getU32(message, M::OffPayload)));
}

// Receiving.

void uControl::receiveStep() {
    // Messages are collected before the character is looked at, so they can wait in the queue
    // through frames in which the early return below is taken.
    if (sVelderNetwork* network = getNetwork())
        network->takeCharacterMessages(getPlayerNo(), *this);
    if (!mpChar || mpChar->mControlStatus != uCharacter::ControlPlayer)
        return;
    // While a respawn is pending, the timer is topped up to at least 2 each frame; taking the
    // maximum keeps a longer one from being cut short. This ends when `applyState` clears
    // `mIsRebornWaiting`.
    if (mpChar->isPuppet() && mIsRebornWaiting) {
        mpChar->mMutekiTimer = std::max(mpChar->mMutekiTimer, 2.0f);
        mpChar->mMomentFlag |= kMomentReborn;
    }
    // The side channels go first and the main message last, so where both set the action, place or
    // weapons, the main message's values are the ones that remain.
    for (u32 sub = 1; sub <= 3; ++sub) {
        if (u8* message = pickSideMessage(sub))
            applyMessage(message);
    }
    if (u8* message = pickMessage())
        applyMessage(message);
    // Whatever was taken this frame is closed here, including messages that were passed over or
    // refused. Without this step `clearMessageQueue` would find them open and the queue would fill
    // up.
    for (u32 i = 0; i < mMessageNum; ++i) {
        if (M::isTaken(mpMessage[i]))
            M(mpMessage[i]).setTakenDone();
    }
}

u8* uControl::pickSideMessage(u32 subChannel) {
    u8* last = nullptr;
    for (u32 i = 0; i < mMessageNum; ++i) {
        u8* message = mpMessage[i];
        if (M::isTaken(message) || M::getSubChannel(message) != subChannel)
            continue;
        // Marked even when a later message replaces it, so that an older message of the channel
        // cannot come back in the next frame.
        M(message).setTaken();
        last = message;
    }
    return last;
}

// The frame's main message: the last reliable one, a death outranking the rest; else the unreliable one
// of the highest kind, dropped when older than the last action applied (a damage report never is). Every
// message looked at is marked taken.
u8* uControl::pickMessage() {
    u8* chosen = nullptr;
    for (u32 i = 0; i < mMessageNum; ++i) {
        u8* message = mpMessage[i];
        if (M::isTaken(message) || M::getSubChannel(message) != 0 || !M::isReliable(message))
            continue;
        M(message).setTaken();
        // Once a death is chosen nothing replaces it. For a reliable action, a death and then a
        // reliable hit in the queue, the result is the death; without the death it would be the
        // hit, the last one.
        if (!chosen || M::getKind(chosen) != M::KindDeath)
            chosen = message;
    }
    // Returns before the second pass, so unreliable messages stay untaken until the next frame. By
    // then the time set here lets the clock test drop those that are older than this message.
    if (chosen) {
        mLastActionTimeStamp = M::getClock(chosen);
        return chosen;
    }
    for (u32 i = 0; i < mMessageNum; ++i) {
        u8* message = mpMessage[i];
        if (M::isTaken(message) || M::getSubChannel(message) != 0 || M::isReliable(message))
            continue;
        M(message).setTaken();
        // With equal kinds the later one wins, because the comparison includes equality: two
        // movement messages in one frame leave the newer.
        if (!chosen || M::getKind(message) >= M::getKind(chosen))
            chosen = message;
    }
    // Damage reports are sent by a machine on which this player is a puppet, not by the player's
    // own. They skip the clock test and leave `mLastActionTimeStamp` alone, so they cannot make
    // the player's own actions look out of date.
    if (!chosen || M::getKind(chosen) == M::KindDamage)
        return chosen;
    // An equal clock still passes, so an unreliable message of the same tick as the last action is
    // applied.
    if (M::getClock(chosen) < mLastActionTimeStamp)
        return nullptr;
    mLastActionTimeStamp = M::getClock(chosen);
    return chosen;
}

// Runs before a message changes the character, so that the apply methods can use the indices and
// floats tested here without testing them again. The general test comes first because the reads
// below assume a well-formed block.
bool uControl::isMessageInRange(const u8* message) const {
    if (!M::isAcceptable(message, kMessageSize))
        return false;
    for (u32 i = 0; i < 3; ++i) {
        if (!isIndexOrNone(M::getU8(message, M::OffWeapon + i)))
            return false;
    }
    // The orientation is skipped for a damage report because its bytes there are integers, which
    // as floats could look like NaN and get a good report refused.
    if (!isFiniteVector(M::getVector(message, M::OffPos)) ||
        // A damage report carries its record and hit id where the others carry the orientation.
        (M::getKind(message) != M::KindDamage && !isFiniteVector(M::getVector(message, M::OffAngle))) ||
        !isFiniteVector(M::getVector(message, M::OffTarget)))
        return false;
    switch (M::getKind(message)) {
    case M::KindShot:
    case M::KindShotState:
        if (!isFiniteVector(M::getVector(message, M::OffPayload)) ||
            !isFiniteVector(M::getVector(message, kPayloadF)) || !isFiniteVector(M::getVector(message, 124)))
            return false;
        for (u32 k = 0; k < kLockSlots * uCharacter::kMultiLockNum; ++k) {
            const u8 first = M::getU8(message, kNetLockFirst + k);
            const u8 second = M::getU8(message, kNetLockSecond + k);
            // When the second byte is "none", the first is a player slot, which `applyShot` tests
            // itself. Otherwise the pair is a table and an index, and both must lie within the
            // item tables.
            if (second != M::kNone && (first < sItemManager::TableWeapon || first > sItemManager::TableBomb ||
                                       second >= sItemManager::kTableSize))
                return false;
        }
        return true;
    case M::KindTake: {
        const u8 kind = M::getU8(message, M::OffPayload);
        return kind >= sItemManager::TableWeapon && kind <= sItemManager::TableBomb &&
               M::getU8(message, kPayloadB) < sItemManager::kTableSize;
    }
    case M::KindReEquip:
    case M::KindWeapons:
        return isIndexOrNone(M::getU8(message, 45)) && isIndexOrNone(M::getU8(message, 47)) &&
               isIndexOrNone(M::getU8(message, 49));
    case M::KindWeaponDrop:
        return M::getU8(message, 45) < sItemManager::kTableSize;
    case M::KindMechWeapon:
        return M::getU8(message, 45) < sItemManager::kTableSize &&
               M::getU8(message, 47) < sItemManager::kTableSize;
    case M::KindPartsBreak: {
        // A mask may name parts the character has and no others. With 5 parts 0x1F passes, while
        // 0x20 shifted right by 5 leaves 1 and is refused. The test for 32 comes first because
        // shifting a 32-bit value by 32 or more is undefined.
        const u32 parts = mpChar ? std::min(mpChar->getPartsNum(), uCharacter::kPartsNum) : 0;
        const u32 mask = M::getU32(message, M::OffPos);
        return parts >= 32 || (mask >> parts) == 0;
    }
    case M::KindAnchor: {
        if (!isFiniteVector(M::getVector(message, M::OffPayload)))
            return false;
        const u32 target = M::getU32(message, 128);
        const u8 index = M::getU8(message, 132);
        if ((target == 1 || target == 2) && index >= sItemManager::kTableSize)
            return false;
        // Kinds 1, 2 and 6 hook onto a unit, so its joint must exist. A unit that is not here
        // passes, and `applyAnchor` then leaves the anchor as it is.
        if (target == 1 || target == 2 || target == 6) {
            const cPlayer* slot = cPlayer::getSlot(index);
            const cUnit* unit =
                target == 6 ? (slot ? slot->getChar() : nullptr) : getItem(s32(target), index);
            const auto* model = zeCast<uModel>(unit);
            if (model && !model->getJoint(M::getU8(message, 133)))
                return false;
        }
        return true;
    }
    case M::KindPlace:
        return isFiniteVector(M::getVector(message, M::OffPayload)) &&
               std::isfinite(M::getF32(message, kPayloadF));
    case M::KindDamage:
        return isFiniteVector(M::getVector(message, M::OffPos));
    default:
        return true;
    }
}

// A damage report must come from another player, carry a hit id of that player and name an attack
// record that a weapon of one of its characters holds (or no record).
bool uControl::isPossibleDamage(const u8* message) const {
    // The attacker must be a valid slot and not the player who was hit. The slot is tested before
    // it is used to look up the player below.
    const u8 attacker = M::getU8(message, 66);
    if (attacker >= M::kPlayerNum || s32(attacker) == getPlayerNo())
        return false;
    const u32 hitId = M::getU32(message, 60);
    // The upper bits of a hit id hold the number of the player who made it, so they must match the
    // attacker. An id of 0 carries no player and is let through.
    if (hitId != 0 && hitId >> sNetRuleMediator::kNetIdKindShift != attacker)
        return false;
    const u32 entry = M::getU32(message, M::OffAngle);
    if (entry == kNoDamageEntry)
        return true;
    const cPlayer* slot = cPlayer::getSlot(attacker);
    const uControl* controller = slot ? slot->getCtrlPl() : nullptr;
    if (!controller)
        return false;
    // A player in a mech has two bodies, the mech and the pilot, and a weapon of either can own
    // the record. The loop condition skips a body that is null.
    for (const uCharacter* character : {controller->mpChar, controller->mpSubChar}) {
        for (u32 i = 0; character && i < uCharacter::kWeaponSlotNum; ++i) {
            if (character->mpWp[i] && character->mpWp[i]->hasNetEntry(entry))
                return true;
        }
    }
    return false;
}

// A puppet's other body takes only a ride change, which the puppet follows at once. After a death only
// die, death and give-up reliable messages may come (but for mechs); another is an application error.
bool uControl::admitMessage(const u8* message) {
    const uCharacter* character = mpChar;
    if (!message || !character || !isMessageInRange(message))
        return false;
    const u8 group = M::getU8(message, M::OffGroup);
    const u32 kind = M::getKind(message);
    // Messages about a mech are dropped while the mech here is held or idle, since applying them
    // would force an action onto it.
    if (group == uCharacter::GroupMech &&
        ((character->mUCharFlag1 & kFlag1MechHold) || character->mRno1 == uCharacter::ModeMechIdle))
        return false;
    // A group that differs from the puppet's means the player changed bodies. Movement and damage
    // messages are refused rather than taken as a ride change.
    if (character->isPuppet() && group != character->mGroup) {
        if (kind == M::KindMove || kind == M::KindDamage || !followRemoteRide(message))
            return false;
        // `followRemoteRide` may have swapped `mpChar`, so the pointer is read again; the old one
        // is now the other body.
        character = mpChar;
        if (!character)
            return false;
    }
    // Unreliable messages after a die message still pass, since they may simply have been under
    // way. A reliable one of another kind means the two machines disagree about the life, hence
    // the error.
    if (mIsDieReceived && M::isReliable(message) && kind != M::KindDie && kind != M::KindDeath &&
        kind != M::KindGiveUp && character->mGroup != uCharacter::GroupMech) {
        if (sVelderNetwork* network = getNetwork())
            network->setAppError(sVelderNetwork::AppErrorMessage);
        return false;
    }
    return true;
}

// Called by `receiveStep` for each side channel's last message and the frame's picked main message; each
// kind drives the puppet's action, movement, shot, weapons or ride. A death message ends the controller.
bool uControl::applyMessage(u8* message) {
    if (!admitMessage(message))
        return false;
    // Read after `admitMessage`, which can change the character by following a ride. Fetched
    // earlier, this pointer would apply the message to the body just left.
    uCharacter* character = mpChar;
    const u32 kind = M::getKind(message);
    cThinkNetPuppetState* puppet = cThinkNetPuppetState::of(mpThink);
    const u8 byte100 = M::getU8(message, M::OffPayload);
    switch (kind) {
    case M::KindMove:
        applyMovement(message, true);
        return true;
    case M::KindAction:
    case M::KindState:
    case M::KindGuard:
    case M::KindStep:
        applyState(message);
        return true;
    // Unlike the shot state below, this kind does not force the sender's action or life; it brings
    // the movement and the shot alone.
    case M::KindShot:
        applyMovement(message, false);
        applyShot(message);
        return true;
    case M::KindShotState:
        // A dead soldier's shooting state is dropped: applying it would force the death action away.
        if (character->mGroup == uCharacter::GroupHuman && character->mRno1 == uCharacter::ModeDie)
            return true;
        applyState(message);
        applyShot(message);
        return true;
    case M::KindCharge:
        character->mChargeReq = byte100;
        return true;
    case M::KindChargeState:
        applyState(message);
        character->mChargeReq = byte100;
        return true;
    case M::KindReloadState:
        applyState(message);
        [[fallthrough]];
    case M::KindReload:
        // The byte sets the bit when it is not 0 and clears it when it is, so one message kind can
        // both start and stop a reload. The state variant falls through to here after applying its
        // state.
        character->mUCharFlag0 =
            byte100 ? character->mUCharFlag0 | kFlag0Reload : character->mUCharFlag0 & ~kFlag0Reload;
        return true;
    case M::KindHit:
        applyHit(*character, message);
        return true;
    case M::KindThrownOut:
        if (puppet)
            puppet->startThrownOut();
        applyState(message);
        return true;
    case M::KindDie:
        applyState(message);
        // From here on `admitMessage` holds a reliable message for a human to the death kinds. It
        // is set after the state, so this message itself was not judged by that rule.
        mIsDieReceived = true;
        return true;
    case M::KindDeath:
        // The weapons keep the ammunition counts the death reports.
        applyDeathAmmunition(message);
        // The step change ends the controller, so the ammunition has to be written first, while
        // the message is still being handled.
        setStep(StepEnd);
        return true;
    case M::KindGiveUp:
        if (puppet)
            puppet->startGiveUp();
        applyMovement(message, false);
        return true;
    case M::KindAnchor:
        applyState(message);
        applyAnchor(*character, message);
        return true;
    case M::KindItemGet:
        applyMovement(message, false);
        if (puppet)
            puppet->mSmoothWindow = 0;
        return true;
    case M::KindTake:
        return applyTake(*character, message, puppet);
    case M::KindLeave:
        if (puppet)
            puppet->startLeave();
        applyState(message);
        return true;
    case M::KindFlag19:
        character->mUCharFlag0 |= kFlag0Give;
        return true;
    case M::KindPartsBreak:
        applyPartsBreak(*character, message);
        return true;
    case M::KindReEquip:
    case M::KindWeapons:
        setPuppetWeapons(M::getU8(message, 45), M::getU8(message, 47), M::getU8(message, 49));
        return true;
    case M::KindWeaponDrop:
        if (!puppet)
            return false;
        applyWeaponDrop(*character, message);
        return true;
    case M::KindMechWeapon:
        return applyMechWeapon(*character, message);
    case M::KindPlace:
        applyState(message);
        applyPlace(*character, message);
        return true;
    case M::KindDamage:
        return applyDamage(message);
    default:
        // The remaining kinds are the mech events; a kind outside their range makes the result
        // false.
        return applyMechEvent(*character, kind);
    }
}

bool uControl::applyTake(uCharacter& character, const u8* message, cThinkNetPuppetState* puppet) {
    // The item is looked up before anything changes, so a take of an item that is not there leaves
    // the puppet as it was.
    cUnit* item = getItem(M::getU8(message, M::OffPayload), M::getU8(message, kPayloadB));
    if (!item)
        return false;
    if (puppet)
        puppet->startTake();
    applyState(message);
    character.onNetPickUp(item);
    return true;
}

// The mask holds all parts broken so far, not just the new ones. `mIsPartsBreakEnd` filters out
// the old: after 0x1, a mask of 0x3 starts the break of part 1 alone.
void uControl::applyPartsBreak(uCharacter& character, const u8* message) {
    const u32 mask = M::getU32(message, M::OffPos);
    for (u32 part = 0; part < uCharacter::kPartsNum; ++part) {
        if ((mask & (1u << part)) && !character.mIsPartsBreakEnd[part])
            character.mIsPartsBreakReq[part] = character.mIsPartsBreakEnd[part] = true;
    }
}

bool uControl::applyMechEvent(uCharacter& character, u32 kind) {
    if (kind < M::KindMechEvent1 || kind > M::KindMechEvent6)
        return false;
    // The distance from the first event kind is the latch number, the reverse of the sum in
    // `sendMechEvent`. The kind counts as handled even when the character has no piloted mech.
    if (cPilotedMech* mech = character.getPilotedMech())
        mech->answerEvent(kind - M::KindMechEvent1);
    return true;
}

void uControl::applyHit(uCharacter& character, const u8* message) {
    // Tested before `applyState`, which would force the hit action onto a body that is already
    // dead or idle.
    if (character.mRno1 == uCharacter::ModeDie || character.mRno1 == uCharacter::ModeMechIdle)
        return;
    applyState(message);
    // The record is filled in after the state so that the reaction has a direction and an
    // attribute. The direction is unpacked from three 16-bit values: 32767, 0, 0 becomes 1, 0, 0.
    if (cHit::DmgInfo* info = character.mHit.mpDmgInfo) {
        info->Flag = true;
        info->DmgVec = ZeVector3(f32(M::getS16(message, M::OffPayload)), f32(M::getS16(message, kPayloadC)),
                                 f32(M::getS16(message, kPayloadD))) *
                       (1.0f / kNetDirScale);
        info->Attribute = M::getU32(message, kPayloadE);
    }
}

void uControl::applyDeathAmmunition(const u8* message) {
    // The two counts are 16-bit values at 100 and 102, in the order of the weapon bytes. A byte
    // that names no weapon is skipped without shifting the other.
    for (u32 i = 0; i < 2; ++i) {
        auto* weapon =
            cWeaponState::of(getItem(sItemManager::TableWeapon, M::getU8(message, M::OffWeapon + i)));
        if (!weapon || !weapon->mpParam)
            continue;
        const s32 count = M::getU16(message, M::OffPayload + 2 * i);
        const s32 limit = weapon->mpParam->BulletMax;
        // A weapon with a negative limit keeps -1 whatever was reported; otherwise the count is
        // cut to the limit. With a limit of 120, a report of 200 gives 120 and a report of 45
        // gives 45.
        weapon->mBulletMax = s16(limit < 0 ? -1 : std::min(count, limit));
        if (!(weapon->mpParam->Status & 0x4)) {
            // The loaded count is capped by the new total or, for a weapon without a limit, by one
            // reload. With a reload of 30 and a report of 45, the unlimited weapon gets 30.
            const s32 cap = limit < 0 ? weapon->mpParam->BulletReload : weapon->mBulletMax;
            weapon->mBulletNum = s16(std::min(count, cap));
        }
    }
}

void uControl::applyAnchor(uCharacter& character, const u8* message) {
    auto* anchor = cAnchorState::of(character.getAnchorWeapon());
    if (!anchor)
        return;
    const ZeVector3 position = M::getVector(message, M::OffPayload);
    const ZeQuaternion turn(M::getF32(message, kPayloadF), M::getF32(message, kPayloadF + 4),
                            M::getF32(message, kPayloadF + 8), M::getF32(message, kPayloadF + 12));
    const u32 target = M::getU32(message, 128);
    const u8 index = M::getU8(message, 132);
    if (target == 4 || target == 5 || target == 3) {
        // The target kinds are turned back into the weapon's `mRno2`, the inverse of `sendAnchor`:
        // state 4 is sent as 5 and becomes 4 again, and state 5 is sent as 3 and becomes 5. Kind
        // 4, the sender's fallback, becomes 3. Change both tables together.
        anchor->placeAnchor(u8(target == 4 ? 3 : target == 5 ? 4 : 5), position, turn);
    } else {
        const cPlayer* slot = cPlayer::getSlot(index);
        cUnit* unit = target == 6 ? (slot ? slot->getChar() : nullptr) : getItem(s32(target), index);
        if (unit)
            anchor->hookAnchor(unit, M::getU8(message, 133), position, turn);
    }
}

void uControl::applyWeaponDrop(uCharacter& character, const u8* message) {
    const u8 slot = M::getU8(message, 46);
    cUnit* item = getItem(M::getU8(message, M::OffPos), M::getU8(message, 45));
    // The slot is emptied only if it still holds the named item. A report that comes late, after
    // the slot was given another weapon, must not drop the new one.
    if (item && item == character.mpWp[slot])
        character.dropWeaponSlot(slot);
}

bool uControl::applyMechWeapon(uCharacter& character, const u8* message) {
    auto* mech = zeCast<uCharacter>(getItem(sItemManager::TableMech, M::getU8(message, 45)));
    auto* weapon = zeCast<uCharacter>(getItem(sItemManager::TableWeapon, M::getU8(message, 47)));
    if (!mech || !weapon)
        return false;
    const cUnit* holder = weapon->getParent();
    // A weapon held by some other unit is refused, so that it does not end up with two holders. A
    // free weapon or one of this character's own may move to the mech.
    if (holder && holder != &character)
        return false;
    // The character lets go of the weapon before the mech takes it, so that slot 0 does not keep
    // pointing at a weapon that now belongs to the mech.
    if (holder == &character && character.mpWp[0] == weapon)
        character.dropWeaponSlot(0);
    mech->changeWeapon(weapon, M::getU8(message, 48), true);
    return true;
}

void uControl::applyPlace(uCharacter& character, const u8* message) {
    const ZeVector3 position = M::getVector(message, M::OffPayload);
    // Overwrites the place that `applyState` has just set. The action requested at the end is the
    // same mode 2, action 27 for which `sendNewAction` sends this message.
    character.setPos(position);
    if (cPlayerHuman* human = character.getPlayerHuman()) {
        human->setUsePos(position);
        human->setUseAngle(M::getF32(message, kPayloadF));
    }
    character.requestAction(2, 27);
}

bool uControl::applyDamage(const u8* message) {
    const sVelderNetwork* network = getNetwork();
    const u8 attacker = M::getU8(message, 66);
    if (!isPossibleDamage(message))
        return false;
    // With no think, or with a poor connection to the attacker, the report counts as handled but
    // does no damage.
    if (!mpThink || (network && network->getDelayLevel(attacker) == sVelderNetwork::DelayPoor))
        return true;
    cThinkState* think = cThinkState::of(mpThink);
    // The damage is not dealt here but left as a request in the think, along with a mark that it
    // came from a puppet on another machine. The think holds one request, so a second report
    // before it is used replaces the first.
    think->mIsDmgReqFromPuppet = 1;
    cThinkState::DamageRequest& request = think->mDamageReq;
    request.mVector = M::getVector(message, M::OffPos);
    request.mWord0 = M::getU32(message, M::OffAngle);
    request.mWord1 = M::getU32(message, 60);
    request.mHitNo = u32(s32(M::getS16(message, 64)));
    request.mByte0 = attacker;
    request.mByte1 = M::getU8(message, 67);
    return true;
}

// Aim point, muzzles, the shot weapons' network ids, charge levels and the lock-on targets of the two
// weapon slots; a lock names a player by slot, or an item by table and index.
void uControl::applyShot(const u8* message) {
    // `applyMessage` calls this after the movement or the state, once `admitMessage` has made sure
    // of a character; the pointer is not tested again here.
    uCharacter* character = mpChar;
    character->mShootTargetPos = M::getVector(message, M::OffPayload);
    character->mShootFirePos[0] = M::getVector(message, kPayloadF);
    character->mShootFirePos[1] = M::getVector(message, 124);
    const u8 shot = M::getU8(message, 144);
    for (u32 slot = 0; slot < 2; ++slot) {
        // Bits 0 and 1 of the shot byte stand for the two weapon slots, with ids at 136 and 140. A
        // weapon that did not fire keeps its old id, because the sender wrote none for it.
        if (!(shot & (1u << slot)))
            continue;
        auto* weapon =
            zeCast<uCharacter>(getItem(sItemManager::TableWeapon, M::getU8(message, M::OffWeapon + slot)));
        if (weapon)
            weapon->mNetUniqueId = M::getU32(message, 136 + 4 * slot);
    }
    const u8 levels[2] = {M::getU8(message, 146), M::getU8(message, 147)};
    character->setWepChargeLevels(levels, 2);
    for (u32 k = 0; k < kLockSlots * uCharacter::kMultiLockNum; ++k) {
        // One running number covers both weapon slots. With four locks a slot, k = 5 is slot 1,
        // entry 1; `sendState` splits it the same way.
        const u32 slot = k / uCharacter::kMultiLockNum, entry = k % uCharacter::kMultiLockNum;
        const u8 first = M::getU8(message, kNetLockFirst + k);
        const u8 second = M::getU8(message, kNetLockSecond + k);
        cUnit* target = nullptr;
        s16 joint = 0;
        // A player is named by slot with "none" as second byte. An unused lock has "none" in both
        // bytes and ends up as a null target, which also clears a lock left from an earlier shot.
        if (second == M::kNone) {
            const cPlayer* player = first < M::kPlayerNum ? cPlayer::getSlot(first) : nullptr;
            target = player ? player->getChar() : nullptr;
        } else {
            cUnit* bomb = getItem(first, second);
            if (isLive(bomb)) {
                target = bomb;
                const auto* model = zeCast<uModel>(bomb);
                // A bomb is aimed at by joint 10 if its model has one, else by joint 0. The joint
                // is not sent, so both ends have to find it by the same rule.
                joint = model && model->getJoint(kBombJoint) ? s16(kBombJoint) : 0;
            }
        }
        character->mpMultiLockTarget[slot][entry] = target;
        character->mMultiLockJntNo[slot][entry] = joint;
    }
    character->mShotReq = shot;
    character->saveKeySeed();
}

// The action forced, the life and the movement; a state that is no death shows the character again, and
// the first one after a respawn finishes the rebirth.
void uControl::applyState(const u8* message) {
    uCharacter* character = mpChar;
    if (!character)
        return;
    const u8 mode = M::getU8(message, M::OffMode);
    // The action is forced before the movement is applied, because `applyMovement` looks at the
    // character's action to decide how much of the sent place to use.
    character->requestActionForce(mode, M::getU8(message, M::OffAction));
    character->mLife = f32(s32(M::getU32(message, M::OffLife)));
    applyMovement(message, false);
    // A death leaves the display and a pending rebirth alone, so a late death state cannot finish
    // the respawn that waits for the first living one.
    if (mode == uCharacter::ModeDie)
        return;
    character->setTrans(true);
    character->mEndDisplay[0] = character->mEndDisplay[1] = 0;
    if (!mIsRebornWaiting)
        return;
    if (cPlayerHuman* human = character->getPlayerHuman())
        human->onReborn();
    const s32 plNo = getPlayerNo();
    if (sInfoManager* info = sInfoManager::spInstance; info && plNo >= 0)
        info->setKillContinuous(u32(plNo), 0);
    // The respawn moves the body a long way at once, so the cloth starts afresh at the new place
    // instead of being dragged there.
    if (character->mpCloth)
        character->mpCloth->reset();
    // Cleared last: `applyMovement` above still saw it set and so placed the character at once,
    // and `receiveStep` stops renewing the timer from the next frame on.
    mIsRebornWaiting = false;
}

// Smoothing: a movement message of a smoothed action feeds the puppet's position buffer over the frames
// since the last one arrived, at least 10 and the frames the running glide still has, at most 60; anything
// else places it at once.
void uControl::applyMovement(const u8* message, bool isMoveMessage) {
    uCharacter* character = mpChar;
    if (!character)
        return;
    auto* fighter = zeCast<uFighter>(character);
    cThinkNetPuppetState* puppet = cThinkNetPuppetState::of(mpThink);
    // Four things must hold for a glide. During a pending rebirth the puppet is placed at once, as
    // it would otherwise slide from where it died to where it respawned.
    const bool smooth = isMoveMessage && puppet && uFighter::isPuppetMoveAction(fighter) && !mIsRebornWaiting;
    if (puppet) {
        if (smooth) {
            const sVelderMain* main = sVelderMain::getInstance();
            const u32 now = main ? main->getSystemTimerVF() : 0;
            const u32 since = now - u32(puppet->mPacketTime);
            puppet->mPacketTime = f32(now);
            puppet->mSenderClock = M::getClock(message);
            // The lower bound is applied before the upper: 4 frames since the last message with
            // none left to glide give 10, 25 with 30 left give 30, and 200 give 60.
            puppet->mSmoothWindow =
                std::min(kSmoothMax, std::max({since, kSmoothMin, u32(puppet->mRemainFrames)}));
        } else {
            // Placing at once also ends a glide still running, which would otherwise pull the
            // puppet back towards older positions.
            puppet->mSmoothWindow = 0;
            puppet->mRemainFrames = puppet->mTotalFrames = 0.0f;
        }
    }

    // An action that holds its height keeps the puppet's height on a movement message; action 13 of mode 0
    // (a soldier's roll) or the position-keeping status keeps its whole place.
    ZeVector3 position = M::getVector(message, M::OffPos);
    // The low byte of the request is the mode and the next one the action: 0x0D02 is mode 2,
    // action 13.
    const u8 mode = u8(character->mActReqNo), action = u8(character->mActReqNo >> 8);
    const bool keepStatus = (character->mStatus & kStatusKeepPos) != 0;
    // This branch comes first, so an action that holds its height does not reach the rule below.
    // For messages other than movement it takes the sent place in full, height included.
    if (fighter && fighter->isKeepHeightAction(mode, action)) {
        if (isMoveMessage)
            position.y = character->getPos().y;
    } else if ((character->mRno1 == uCharacter::ModeAction && character->mRno2 == 13) || keepStatus) {
        position = character->getPos();
    }
    // The roll keeps its place but still turns with the sender; the orientation is kept only under
    // the position-keeping status.
    const ZeVector3 angles = keepStatus ? character->getAngle() : M::getVector(message, M::OffAngle);
    if (smooth)
        puppet->mRecvAim = M::getVector(message, M::OffTarget);
    else
        character->mTargetPos = M::getVector(message, M::OffTarget);
    if (smooth) {
        // The sender's clock goes with the position, so the buffer orders samples by when they
        // were made, not by when they arrived.
        puppet->pushPosition(position, angles, M::getClock(message));
    } else {
        character->setPos(position);
        character->setAngle(angles);
    }
    character->mMoveVec =
        ZeVector3(f32(M::getS16(message, M::OffMoveVec)), f32(M::getS16(message, M::OffMoveVec + 2)),
                  f32(M::getS16(message, M::OffMoveVec + 4))) *
        (1.0f / kNetDirScale);

    // The state word: status bit 9, the owner's light, the soldier's hook and the mech's mode byte.
    const u32 word = M::getWord40(message);
    character->mStatus =
        (word & M::WordStatusBit9) ? character->mStatus | kStatusBit9 : character->mStatus & ~kStatusBit9;
    // The light belongs to the sender's player controller, found by the slot in the message, and
    // not to the character. It is tested for being live because that player may already be gone.
    const cPlayer* owner = cPlayer::getSlot(s32(M::getSenderSlot(message)));
    if (uCtrlPlayer* lit = owner ? owner->mpCtrlPl : nullptr; isLive(lit))
        lit->mIsLightOn = (word & M::WordLight) ? 1 : 0;
    // The hook runs when the bit is clear, and then only if the soldier asks for it, so repeated
    // messages with a clear bit depend on `wantsStateHook` to stop.
    if (cPlayerHuman* human = character->getPlayerHuman();
        human && !(word & M::WordHumanHook) && human->wantsStateHook())
        human->onStateHook();
    const u8 extra = M::getU8(message, M::OffExtra);
    if (cPilotedMech* mech = character->getPilotedMech()) {
        if (hasNetModeByte(character->mId))
            mech->setNetModeByte((word & M::WordMechByte) ? 1 : 0);
        if (hasNetExtraBits(character->mId))
            mech->setNetExtraBits(extra & 3);
    }
    // Taking over the sender's seed lets random choices made from this generator come out the same
    // on both machines.
    mTinyRandom.mSeed = M::getU32(message, M::OffKeySeed);
    setPuppetWeapons(M::getU8(message, M::OffWeapon), M::getU8(message, M::OffWeapon + 1),
                     M::getU8(message, M::OffWeapon + 2));
    // A weapon charging on the sender starts charging here; one the sender stopped drops its charge.
    for (u32 slot = 0; slot < 2; ++slot) {
        auto* weapon = cWeaponState::of(character->mpWp[slot]);
        if (!weapon)
            continue;
        // The extra byte holds the mech's bits in 0 and 1, slot 0's charge in 2 to 4 and slot 1's
        // in 5 to 7. For 0x20, slot 0 reads 0 and slot 1 reads 1: a charge on slot 0 is dropped
        // and one on slot 1 is started.
        const bool reported = ((extra >> (2 + 3 * slot)) & 7) != 0;
        // Only starting and stopping are matched here. A weapon already charging is left to run
        // on; the exact levels come with the shot in `applyShot`.
        if (reported && !weapon->mChargeLevel)
            character->mChargeReq |= u8(1u << slot);
        else if (!reported && weapon->mChargeLevel)
            weapon->resetCharge();
    }
}

void uControl::setPuppetWeapons(u8 index0, u8 index1, u8 index2) {
    // The weapons are noted as pending in the puppet's think and not changed here. Without a
    // puppet think, the call does nothing.
    cThinkNetPuppetState* puppet = cThinkNetPuppetState::of(mpThink);
    if (!puppet)
        return;
    const u8 indices[] = {index0, index1, index2};
    for (u32 i = 0; i < cThinkNetPuppetState::kPendingWeaponNum; ++i) {
        auto* weapon = zeCast<uCharacter>(getItem(sItemManager::TableWeapon, indices[i]));
        // An index that is "none", out of date or not a weapon leaves null, which also removes a
        // weapon noted by an earlier message.
        puppet->mpPendingWeapon[i] = cWeaponState::of(weapon) ? weapon : nullptr;
    }
}

// The other body's message means the remote player left or boarded a mech. Leaving: the mech acts out the
// ride-off reason (thrown out; given up, when it dies; or stepped out) and the pilot is set down at the
// mech's place.
bool uControl::followRemoteRide(const u8* message) {
    uCharacter* character = mpChar;
    if (!message || !character || !mpThink)
        return false;
    const u8 group = M::getU8(message, M::OffGroup);
    const s8 rideRG = s8(M::getU8(message, M::OffRideRG));
    // Leaving the mech.
    if (group == uCharacter::GroupHuman && character->mGroup == uCharacter::GroupMech) {
        uCharacter* pilot = cThinkState::of(mpThink)->mpPilot;
        // Checked before anything changes: without a ride number or a live pilot the mech keeps
        // its driver, and the message is refused.
        if (rideRG == -1 || !isLive(pilot))
            return false;
        switch ((M::getWord40(message) >> M::WordReasonShift) & 7) {
        case 2:
            character->requestAction(5, 3);
            break;
        case 3:
        case 4:
            // A mech that already died here, perhaps from its own death message, must not start
            // its death a second time.
            if (character->mRno1 != uCharacter::ModeDie && character->mRno1 != uCharacter::ModeMechIdle)
                character->requestAction(uCharacter::ModeDie, 0);
            break;
        default:
            character->requestAction(2, 15);
            break;
        }
        // The marks come off the mech here and off the pilot below, while `mpChar` is still the
        // mech. `getOff` comes last because it changes which body the controller drives.
        character->mUCharFlag0 &= ~uCharacter::Flag0Puppet;
        character->resetWeaponCharge();
        pilot->setTrans(true);
        pilot->setParent(nullptr, -1);
        if (cPlayerHuman* human = pilot->getPlayerHuman())
            human->onLeaveMech();
        pilot->setPos(character->getPos());
        const ZeQuaternion& turn = character->getQuat();
        // Keeping just y and w leaves the turn about the vertical axis, so the pilot stands
        // upright even if the mech was leaning.
        pilot->setQuat(ZeQuaternion(0.0f, turn.y, 0.0f, turn.w));
        character->mStatus &= ~uCharacter::StatusAboard;
        pilot->mStatus &= ~uCharacter::StatusAboard;
        getOff();
        return true;
    }
    // Boarding: false for a dead mech; a mech a player already holds is not boarded again (true when it is
    // this machine's player).
    if (group == uCharacter::GroupMech && character->mGroup == uCharacter::GroupHuman) {
        // A negative ride number names no mech. The chain of null pointers then ends at the
        // `isAlive` test, so a wrong number and a unit that is no piloted mech are refused alike.
        auto* ride = zeCast<uCharacter>(rideRG < 0 ? nullptr : getItem(sItemManager::TableMech, u8(rideRG)));
        cPilotedMech* seat = ride ? ride->getPilotedMech() : nullptr;
        uCharacter* mech = seat ? ride : nullptr;
        if (!isAlive(mech))
            return false;
        const s32 owner = cPlayer::findNoByChar(mech);
        // The mech may have been claimed here first. For another player's mech the message is
        // refused; for this machine's player it is let through without any change of bodies.
        if (owner >= 0)
            return owner == cPlayer::getLocalNo();
        // An idle mech has to be brought back, parts included, before an action is requested of
        // it.
        if (mech->mRno1 == uCharacter::ModeMechIdle) {
            seat->restoreMode10();
            seat->restoreMode10Parts();
        }
        cThinkState::of(mpThink)->mpPilot = character;
        character->requestAction(5, 0);
        mech->requestActionForce(0, 0);
        if (cPlayerHuman* human = character->getPlayerHuman())
            human->onBoardMech();
        cThinkState::of(mpThink)->mpRide = mech;
        seat->attachPilot(character);
        character->resetWeaponCharge();
        character->mStatus |= uCharacter::StatusAboard;
        mech->mStatus = (mech->mStatus | uCharacter::StatusAboard) & ~uCharacter::StatusBoardable;
        // The pilot is saved as the sub character before the mech takes its place, and both must
        // be set before `rideOn`, which expects the mech to be the character already.
        mpSubChar = character;
        mpChar = mech;
        rideOn();
        // Both bodies draw from the controller's generator, whose seed `applyMovement` renews, so
        // pilot and mech follow the sender's random sequence.
        character->setTinyRandom(&mTinyRandom);
        mech->setTinyRandom(&mTinyRandom);
        return true;
    }
    return false;
}

// Sending.

bool uControl::send(u32 kind, u32 subChannel, bool reliable, const u8* message) {
    sVelderNetwork* network = getNetwork();
    // A failed send leaves `mIsSentThisFrame` as it was, so `sendMoveStep` can still report the
    // character's movement this frame.
    if (!network || !network->sendAction(kind, subChannel, this, getThinkPlNo(), mpChar, reliable, message))
        return false;
    mIsSentThisFrame = 1;
    return true;
}

void uControl::sendDamageReport() {
    u8 block[kMessageSize] = {};
    M out(block);
    const cHit::DmgInfo* info = getHitRecord(mpChar);
    // Stays -1 without a hit record, and the test at the end then sends nothing. The receiver
    // reads these same offsets in `applyDamage`.
    s16 hitNo = -1;
    out.setU8(66, M::kNone);
    if (info) {
        out.setVector(M::OffPos, info->DmgVec);
        out.setU32(M::OffAngle, u32(mpChar->mDamageEntry));
        hitNo = info->NodeNo;
        const s8 attacker = mpChar->mDmgPlayerNo;
        out.setU8(66, attacker < 0 ? M::kNone : u8(attacker));
    }
    out.setU32(60, mpChar->mNetDmgUniqueId);
    out.setS16(64, hitNo);
    if (hitNo >= 0)
        send(M::KindDamage, 0, false, block);
}

// Each frame for this machine's player: its death, then one of new action, reload or charge, then the time
// and place of the last send. Another machine's player only sends the damage its puppet took here.
void uControl::sendActionStep() {
    uCharacter* character = mpChar;
    sVelderNetwork* network = getNetwork();
    if (!character || !network || character->mControlStatus != uCharacter::ControlPlayer)
        return;
    if (!network->isMyIndex(getPlayerNo())) {
        if (character->mUCharFlag0 & uCharacter::Flag0DamageSent) {
            sendDamageReport();
            // Cleared whether or not the send worked, so one hit gives at most one report.
            character->mUCharFlag0 &= ~uCharacter::Flag0DamageSent;
        }
        return;
    }
    // The die message goes out before the new action of the same frame, and both can be sent. The
    // payload is written after `packState` so that packing cannot overwrite it.
    if ((character->mStatus & uCharacter::StatusMechDied) && mpThink) {
        u8 block[kMessageSize] = {};
        M out(block);
        sVelderNetwork::packState(block, character);
        const cThinkState& source = *cThinkState::of(mpThink);
        out.setU8(kPayloadD, source.mAttackerPlNo);
        out.setU32(M::OffPayload, u32(source.mAttackerCode));
        out.setU32(kPayloadE, source.mAttackerWeaponId);
        send(M::KindDie, 0, true, block);
        // The player's own machine gets no copy of its message back, so it records the death from
        // the block it has just built.
        if (!character->isPuppet())
            recordDeath(block);
    }
    // A new action comes before a lone reload or charge. Nothing is lost by this, as
    // `sendNewAction` has kinds of its own that carry both.
    if (mpThink && cThinkState::of(mpThink)->mActReqFlag) {
        sendNewAction();
    } else if (character->mUCharFlag0 & kFlag0Reload) {
        u8 block[kMessageSize] = {};
        M(block).setU8(M::OffPayload, 1);
        send(M::KindReload, 0, false, block);
    } else if (character->mChargeReq) {
        u8 block[kMessageSize] = {};
        M(block).setU8(M::OffPayload, character->mChargeReq);
        send(M::KindCharge, 0, false, block);
    }
    // `sendMoveStep` measures time and distance from here, so an action message, which also
    // carries the place, puts off the next movement message.
    if (mIsSentThisFrame) {
        mLastSendFrame = getClock();
        mLastSendPos = mpChar ? mpChar->getPos() : mLastSendPos;
    }
}

// The request (mode, action) picks the message kind, first match winning: give-up, thrown out, hit, anchor,
// step, reload, charge, take, leave, guard, place, fast move and plain action. Boarding and getting off
// send nothing; `mRideOffReason` goes out in the state word instead.
bool uControl::sendNewAction() {
    uCharacter* character = mpChar;
    u8 block[kMessageSize] = {};
    M out(block);
    const u8 mode = u8(character->mActReqNo), action = u8(character->mActReqNo >> 8);
    // Used without a null test: the caller has checked the character and the think, and another
    // caller must do the same.
    const cThinkState& source = *cThinkState::of(mpThink);
    auto withState = [&] { sVelderNetwork::packState(block, character); };

    if (source.mActKind == kCodeGiveUp) {
        // 1 stepped out, 2 thrown out, 3 given up; the receiving mech acts these out in `followRemoteRide`.
        mRideOffReason = 3;
        withState();
        out.setU32(M::OffPayload, u32(source.mAttackerCode));
        out.setU32(kPayloadD, mRidedRgGITK);
        out.setU8(kPayloadE, source.mAttackerPlNo);
        // Recorded after the payload is complete, because `recordKill` reads the attacker and the
        // words from this block.
        if (!character->isPuppet())
            recordKill(block);
        const bool sent = send(M::KindGiveUp, 0, true, block);
        if (sVelderNetwork* network = getNetwork(); network && getPlayerNo() >= 0)
            network->noticeKill(u32(getPlayerNo()), source.mAttackerPlNo, mRidedRgGITK);
        return sent;
    }
    // Has to stand before the general test for mode 3, which would send this action as an ordinary
    // hit.
    if (mode == 3 && action == 12) {
        mRideOffReason = 2;
        withState();
        return send(M::KindThrownOut, 0, true, block);
    }
    if (mode == 3 || mode == 4) {
        withState();
        if (const cHit::DmgInfo* info = getHitRecord(character)) {
            // Normalised first, so that each component lies between -1 and 1 and fits 16 bits
            // after scaling: 0, 0, -2 becomes 0, 0, -1 and is sent as 0, 0, -32767.
            const ZeVector3 dir = normalize(info->DmgVec);
            out.setS16(M::OffPayload, s16(dir.x * kNetDirScale));
            out.setS16(kPayloadC, s16(dir.y * kNetDirScale));
            out.setS16(kPayloadD, s16(dir.z * kNetDirScale));
            out.setU32(kPayloadE, u32(info->Attribute));
        }
        return send(M::KindHit, 0, true, block);
    }
    if (mode == 0 && (action == 37 || action == 71)) {
        withState();
        sendAnchor(block);
        return send(M::KindAnchor, 0, true, block);
    }
    if (mode == 0 && action >= 3 && action <= 10) {
        withState();
        return send(M::KindStep, 0, false, block);
    }
    // The variant with state is used here because a new action goes with the reload;
    // `sendActionStep` sends the short kind when there is none.
    if (character->mUCharFlag0 & kFlag0Reload) {
        withState();
        out.setU8(M::OffPayload, 1);
        return send(M::KindReloadState, 0, false, block);
    }
    if (character->mChargeReq) {
        withState();
        out.setU8(M::OffPayload, character->mChargeReq);
        return send(M::KindChargeState, 0, false, block);
    }
    if (mode == 2 && action == 13) {
        withState();
        const cItemPost& post = source.mItemPost;
        const auto* item = zeCast<uCharacter>(post.getItem());
        // The item's own status is preferred; the numbers stored in the post serve when the item
        // object cannot be had.
        out.setU8(M::OffPayload, u8(item ? item->mItemStatus.mItemKind : post.mItemKind));
        out.setU8(kPayloadB, u8(item ? item->mItemStatus.mItemIndex : post.mItemIndex));
        return send(M::KindTake, 0, true, block);
    }
    if (mode == 5 && action == 0)
        return false;
    if (mode == 5 && action == 2) {
        mRideOffReason = 1;
        withState();
        return send(M::KindLeave, 0, true, block);
    }
    if (mode == 2 && (action == 15 || action == 16))
        return false;
    if (mode == 0 && action == 13) {
        withState();
        return send(M::KindGuard, 0, false, block);
    }
    withState();
    if (mode == 2 && action == 27) {
        ZeVector3 position;
        character->getPos(position);
        out.setVector(M::OffPayload, position);
        const cPlayerHuman* human = character->getPlayerHuman();
        out.setF32(kPayloadF, human ? human->getUseAngle() : 0.0f);
        return send(M::KindPlace, 0, true, block);
    }
    // The fast moves go out at most every 4 clock ticks.
    if (mode == 2 && action >= 17 && action <= 20) {
        // Measured from the last send of any kind that set the time, not from the last fast move.
        if (getClock() - mLastSendFrame < kFastActionInterval)
            return false;
        return send(M::KindAction, 0, false, block);
    }
    // A creature's mode-1 actions are reliable, but for two creatures' actions 11 and 20.
    const bool creatureAction =
        character->mGroup == uCharacter::GroupCreature && mode == 1 &&
        !((character->mId == 0xA2 || character->mId == 0xA3) && (action == 20 || action == 11));
    return send(M::KindAction, 0, creatureAction, block);
}

// Target kinds: 1 a mech, 2 a weapon, 6 a player's creature (by item index or player slot), 3 to 5 a
// point in the world by the anchor's state. A hooked anchor sends the hook's point and joint.
void uControl::sendAnchor(u8* block) {
    M out(block);
    const uCharacter* weapon = mpChar->getAnchorWeapon();
    const auto* anchor = cAnchorState::of(weapon);
    // Kind 4 is the fallback: it covers a missing anchor, the other states, and a state 6 whose
    // target is dead or cannot be named to the other machines.
    u32 target = 4;
    u8 index = 0;
    if (anchor) {
        switch (weapon->mRno2) {
        case 4:
            target = 5;
            break;
        case 5:
            target = 3;
            break;
        case 6: {
            const auto* aimed = zeCast<uCharacter>(weapon->mpTarget);
            if (isAlive(aimed)) {
                if (aimed->mGroup == uCharacter::GroupMech && getItemIndex(aimed) != M::kNone)
                    target = 1, index = getItemIndex(aimed);
                else if (aimed->mGroup == uCharacter::GroupWeapon && getItemIndex(aimed) != M::kNone)
                    target = 2, index = getItemIndex(aimed);
                else if (aimed->mGroup == uCharacter::GroupCreature && cPlayer::findNoByChar(aimed) >= 0)
                    target = 6, index = u8(cPlayer::findNoByChar(aimed));
            }
            break;
        }
        default:
            break;
        }
    }
    out.setU32(128, target);
    out.setU8(132, index);
    out.setU8(133, 0);
    if (!anchor)
        return;
    // For a target unit the hook's own point and turn are sent, otherwise the weapon's. The
    // receiver makes the same split between `hookAnchor` and `placeAnchor`.
    const bool hooked = target == 1 || target == 2 || target == 6;
    const ZeVector3 position = hooked ? anchor->mAnchorHookPos : weapon->getPos();
    const ZeQuaternion turn = hooked ? anchor->mAnchorHookQuat : weapon->getQuat();
    out.setVector(M::OffPayload, position);
    out.setF32(kPayloadF, turn.x);
    out.setF32(kPayloadF + 4, turn.y);
    out.setF32(kPayloadF + 8, turn.z);
    out.setF32(kPayloadF + 12, turn.w);
    if (hooked)
        out.setU8(133, anchor->mAnchorJoint);
}

// Each frame nothing else went out: a movement message once the player is 300 units from the last sent
// place, or every 10 clock ticks during an action whose movement is synchronised.
void uControl::sendMoveStep() {
    uCharacter* character = mpChar;
    sVelderNetwork* network = getNetwork();
    if (!character || !network || character->mControlStatus != uCharacter::ControlPlayer ||
        !network->isMyIndex(getPlayerNo()) || mIsSentThisFrame)
        return;
    const ZeVector3 d = character->getPos() - mLastSendPos;
    const bool far = d.x * d.x + d.y * d.y + d.z * d.z > kSendDistanceSq;
    const auto* fighter = zeCast<uFighter>(character);
    const bool due =
        getClock() - mLastSendFrame > kMoveSendInterval && fighter && fighter->isSyncMoveAction();
    if (!far && !due)
        return;
    u8 block[kMessageSize] = {};
    sVelderNetwork::packMove(block, character);
    // After a failed send the time and place stay old, so the same condition holds again next
    // frame and the message is retried.
    if (!send(M::KindMove, 0, false, block))
        return;
    mLastSendFrame = getClock();
    mLastSendPos = character->getPos();
}

// Each shooting frame of this machine's player: aim, muzzles, shot bits and their weapons' network ids,
// charge levels and lock-on targets. A soldier's shot with its second weapon goes on side channel 3.
void uControl::sendState() {
    uCharacter* character = mpChar;
    sVelderNetwork* network = getNetwork();
    if (!character || !network || character->mControlStatus != uCharacter::ControlPlayer ||
        !network->isMyIndex(getPlayerNo()))
        return;
    u8 block[kMessageSize] = {};
    M out(block);
    // The levels are refreshed from the live weapons before the state is packed. A slot with no
    // live weapon keeps its earlier level.
    for (u32 slot = 0; slot < 2; ++slot) {
        const auto* weapon = cWeaponState::of(character->mpWp[slot]);
        if (weapon && isAlive(character->mpWp[slot]))
            character->mWepChargeLevel[slot] = weapon->mChargeLevel;
    }
    sVelderNetwork::packState(block, character);
    out.setVector(M::OffPayload, character->mShootTargetDir);
    out.setVector(kPayloadF, character->mShootFirePos[0]);
    out.setVector(124, character->mShootFirePos[1]);
    const u8 shot = character->mShotReq2;
    for (u32 slot = 0; slot < 2; ++slot) {
        // An empty slot whose bit is set sends id 0 instead of reading through a null pointer.
        if (shot & (1u << slot))
            out.setU32(136 + 4 * slot, character->mpWp[slot] ? character->mpWp[slot]->mNetUniqueId : 0);
    }
    out.setU8(144, shot);
    out.setU8(146, character->mWepChargeLevel[0]);
    out.setU8(147, character->mWepChargeLevel[1]);
    for (u32 k = 0; k < kLockSlots * uCharacter::kMultiLockNum; ++k) {
        const cUnit* target =
            character->mpMultiLockTarget[k / uCharacter::kMultiLockNum][k % uCharacter::kMultiLockNum];
        u8 first = M::kNone, second = M::kNone;
        const s32 player = cPlayer::findNoByChar(target);
        if (player >= 0) {
            // For a player the second byte stays "none", which is how the receiver tells a slot
            // number from a table number. Targets other than players and crawling mines go out as
            // no lock.
            first = u8(player);
        } else if (const auto* bomb = zeCast<uCharacter>(target); bomb && cModelShell::isCrawlingMine(bomb)) {
            first = u8(bomb->mItemStatus.mItemKind);
            second = getItemIndex(bomb);
        }
        out.setU8(kNetLockFirst + k, first);
        out.setU8(kNetLockSecond + k, second);
    }
    const bool isHuman = character->mGroup == uCharacter::GroupHuman;
    // The receiver applies one main message a frame, so a second-weapon shot on the main channel
    // could be displaced by another action. On a channel of its own it is applied beside it.
    const u32 subChannel = isHuman && (shot & 0x2) ? 3 : 0;
    const bool reliable = isAlwaysReliableWeapon(character->mpWp[0]) ||
                          isAlwaysReliableWeapon(character->mpWp[1]) || (isHuman && (shot & 0x40));
    const u32 kind = mpThink && cThinkState::of(mpThink)->mSubWork == 1 ? M::KindShot : M::KindShotState;
    mIsSentThisFrame =
        network->sendAction(kind, subChannel, this, getThinkPlNo(), character, reliable, block) ? 1 : 0;
}

// Each frame for a player's soldier or mech: the weapons it let go return to the item manager and leave
// their slots; this machine's player reports each drop on side channel 1.
void uControl::sendWeaponDrops() {
    uCharacter* character = mpChar;
    if (!character || !getNetwork() || character->mControlStatus != uCharacter::ControlPlayer ||
        (character->mGroup != uCharacter::GroupHuman && character->mGroup != uCharacter::GroupMech))
        return;
    for (u32 slot = 0; slot < uCharacter::kWeaponSlotNum; ++slot) {
        uCharacter* weapon = character->mpWp[slot];
        // Handled when the request is exactly 1 and there is a weapon; a request on an empty slot
        // stays as it is.
        if (character->mWepDropReq[slot] != 1 || !weapon)
            continue;
        // The release and the report both need the weapon, so they come before `dropWeaponSlot`
        // takes it from the slot.
        if (sItemManager* items = sItemManager::spInstance)
            items->requestRelease(weapon, this, character);
        if (!character->isPuppet()) {
            u8 block[kMessageSize] = {};
            M out(block);
            out.setU8(M::OffPos, u8(cItemStatus::KindWeapon));
            out.setU8(45, getItemIndex(weapon));
            out.setU8(46, u8(slot));
            send(M::KindWeaponDrop, 1, true, block);
        }
        character->dropWeaponSlot(slot);
        character->mWepDropReq[slot] = 0;
    }
}

void uControl::sendPartsBreak() {
    uCharacter* character = mpChar;
    if (!character || character->isPuppet() || !character->mpCharParam)
        return;
    // A local player's breaks are also reported online; a puppet takes its own from those reports.
    const bool isReported = getNetwork() && character->mControlStatus == uCharacter::ControlPlayer;
    if (!isReported && !character->hasBreakableParts())
        return;
    const u32 parts = std::min(character->getPartsNum(), uCharacter::kPartsNum);
    bool changed = false;
    u32 mask = 0;
    for (u32 part = 0; part < parts; ++part) {
        if (character->isPartsBreak(part) && !character->mIsPartsBreakEnd[part]) {
            character->mIsPartsBreakReq[part] = character->mIsPartsBreakEnd[part] = true;
            changed = true;
        }
        // The mask gathers all parts broken so far. The receiver keeps just the last message of a
        // side channel, so if part 0 broke earlier and part 2 breaks now, 0x5 still tells it about
        // both.
        if (character->mIsPartsBreakEnd[part])
            mask |= 1u << part;
    }
    if (!changed || !isReported)
        return;
    u8 block[kMessageSize] = {};
    M(block).setU32(M::OffPos, mask & 0xFFFF);
    send(M::KindPartsBreak, 2, true, block);
}

void uControl::sendItemGet() {
    uCharacter* character = mpChar;
    if (!character || !getNetwork() || character->mControlStatus != uCharacter::ControlPlayer ||
        (character->mGroup != uCharacter::GroupHuman && character->mGroup != uCharacter::GroupMech) ||
        character->mGetItemId == -1)
        return;
    if (!character->isPuppet()) {
        u8 block[kMessageSize] = {};
        sVelderNetwork::packMove(block, character);
        // The item's id takes the place of the life bytes and must be written after `packMove`.
        // The receiver handles this kind with `applyMovement`, which does not read the life.
        M(block).setU8(M::OffLife, u8(character->mGetItemId));
        send(M::KindItemGet, 0, false, block);
    }
    // Cleared for a puppet as well, which reports nothing but must not keep the id for later
    // frames.
    character->mGetItemId = -1;
}

// Each frame for a mech, whoever drives it: every end its actions or its think asked for is answered once;
// online, this machine's player reports each answer to the others.
void uControl::sendMechEvent() {
    uCharacter* character = mpChar;
    cPilotedMech* mech = character ? character->getPilotedMech() : nullptr;
    if (!mech)
        return;
    const bool isReported = getNetwork() && character->mControlStatus == uCharacter::ControlPlayer;
    for (u32 latch = 0; latch < cPilotedMech::kEventLatchNum; ++latch) {
        // The answered mark keeps an event from being repeated while its request stays set.
        if (!mech->isEventRequested(latch) || mech->isEventAnswered(latch))
            continue;
        mech->answerEvent(latch);
        if (isReported && !character->isPuppet()) {
            const u8 block[kMessageSize] = {};
            // The kind itself names the event, so the block stays empty: latch 2 is sent as the
            // first event kind plus 2, and `applyMechEvent` subtracts it again.
            send(M::KindMechEvent1 + latch, 0, false, block);
        }
    }
}
