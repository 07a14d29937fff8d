/*
 * Builds, sends and receives the fixed-size unit messages of a match, and keeps the errors, link
 * measures and notices that the screens poll. Outgoing data is written by packState or packMove
 * into a caller's buffer, then sendAction copies it, stamps the sender's fields and hands it to
 * the session. Incoming data goes through routeUnitMessage to the controller of the sender's slot.
 * Errors and player values are written under the system lock.
 */
#include "sVelderNetwork.h"

#include "cPlayer.h"
#include "cThink.h"
#include "sVelderMain.h"
#include "uCharacter.h"
#include "uControl.h"
#include "uCtrlPlayer.h"
#include "uNetMessage.h"
#include "uRigant.h"
#include "uWeapon.h"
#include "vdNet.h"

#include <algorithm>
#include <cstring>

ZE_CLASS_DEFINE(sVelderNetwork, sNetwork, System)

namespace {

constexpr f32 kLinkFair = 0.08f;
constexpr f32 kLinkPoor = 0.45f;
constexpr f32 kDirScale = 32767.0f;
constexpr u32 kHandWeaponNum = 3;
constexpr u32 kChargeMax = 7;
constexpr u32 kChargeShift0 = 2;
constexpr u32 kChargeShift1 = 5;

// A unit in another state, such as one being deleted, counts as absent even though its pointer is
// not null.
bool isPresent(const cUnit* unit) {
    return unit && (unit->getState() == cUnit::StateCreated || unit->getState() == cUnit::StateAlive);
}

// The clamp keeps the product within s16; 0.5 becomes 16383, as the cast drops the fraction.
s16 packDir(f32 value) { return s16(std::clamp(value, -1.0f, 1.0f) * kDirScale); }

u8 weaponItemIndex(const uCharacter* weapon) {
    // A negative index must be caught here, because the cast to u8 would turn it into a plausible
    // item number.
    if (!weapon || weapon->mItemStatus.mItemKind != cItemStatus::KindWeapon ||
        weapon->mItemStatus.mItemIndex < 0)
        return cNetGameMessage::kNone;
    return u8(weapon->mItemStatus.mItemIndex);
}

u8 weaponCharge(const uCharacter* weapon) {
    const auto* held = zeCast<uWeapon>(weapon);
    // Capped at 7 so that the level fits the three bits packMove gives it.
    return held ? u8(std::min<u32>(held->mChargeLevel, kChargeMax)) : 0;
}

}  // namespace

s32 sVelderNetwork::sendAction(u32 kind, u32 subChannel, const uControl* controller, const cThink* think,
                               const uCharacter* character, bool reliable, const u8* message) {
    // The copies form a ring: the 65th message overwrites the first.
    u8* copy = mSent[mSentNum % kSentKeep];
    if (message)
        std::memcpy(copy, message, cNetGameMessage::kSize);
    else
        std::memset(copy, 0, cNetGameMessage::kSize);
    cNetGameMessage stamp(copy);
    stamp.setHeader(kind, subChannel, reliable);
    stamp.setU32(cNetGameMessage::OffKeySeed, character ? character->mKeySeed : 0);
    const sVelderMain* main = sVelderMain::getInstance();
    stamp.setU32(cNetGameMessage::OffClock, main ? main->getSystemTimerVF() : 0);
    // The caller's buffer may hold old stamp bits, and the fields below are merged with OR, so
    // they are cleared first.
    u32 word = stamp.getU32(cNetGameMessage::OffWord40) & ~u32(cNetGameMessage::WordStampMask);
    word |= character ? character->mGroup : 0;
    // Without a controller the byte is 0xFF. The cast to u8 stops -1 from spreading its sign into
    // the higher fields.
    word |= u32(u8(controller ? controller->mLastRideRG : -1)) << 8;
    word |= u32(character ? character->mControlStatus & 7 : 0) << cNetGameMessage::WordStatusShift;
    word |= u32(think ? think->mMsgPlNo & 0xF : 0) << cNetGameMessage::WordSlotShift;
    word |= u32(controller ? controller->mRideOffReason & 7 : 0) << cNetGameMessage::WordReasonShift;
    stamp.setU32(cNetGameMessage::OffWord40, word);
    ++mSentNum;
    // The copy is already kept at this point, so getSent also shows messages that had nobody to go
    // to.
    if (!isSession() || vdNet::getMemberCount() < 2)
        return 1;
    const s32 sent = reliable ? vdNet::sendReliable(copy, cNetGameMessage::kSize)
                              : vdNet::sendUnreliable(copy, cNetGameMessage::kSize);
    return sent > 0 ? 1 : 0;
}

void sVelderNetwork::packState(u8* message, const uCharacter* character) {
    if (!message || !character)
        return;
    cNetGameMessage out(message);
    out.setF32(cNetGameMessage::OffLife, character->mLife);
    // The request number is split by byte: 0x0203 gives mode 3 and action 2.
    out.setU8(cNetGameMessage::OffMode, u8(character->mActReqNo));
    out.setU8(cNetGameMessage::OffAction, u8(character->mActReqNo >> 8));
    packMove(message, character);
}

void sVelderNetwork::packMove(u8* message, const uCharacter* character) {
    if (!message || !character)
        return;
    cNetGameMessage out(message);
    out.setVector(cNetGameMessage::OffPos, character->getPos());
    out.setVector(cNetGameMessage::OffAngle, character->getAngle());
    out.setVector(cNetGameMessage::OffTarget, character->mTargetPos);
    out.setS16(cNetGameMessage::OffMoveVec, packDir(character->mMoveVec.x));
    out.setS16(cNetGameMessage::OffMoveVec + 2, packDir(character->mMoveVec.y));
    out.setS16(cNetGameMessage::OffMoveVec + 4, packDir(character->mMoveVec.z));

    // Only the three bits rewritten below are cleared; the rest of the word keeps what the buffer
    // held.
    u32 word = out.getU32(cNetGameMessage::OffWord40) &
               ~u32(cNetGameMessage::WordStatusBit9 | cNetGameMessage::WordLight | cNetGameMessage::WordMechByte);
    if (character->mStatus & (1u << 9))
        word |= cNetGameMessage::WordStatusBit9;
    // A character no player controls has no light bit to report, so both the slot and its
    // controller may be null.
    const cPlayer* slot = cPlayer::getSlot(cPlayer::findNoByChar(character));
    const uCtrlPlayer* controller = slot ? slot->getCtrlPl() : nullptr;
    if (controller && controller->mIsLightOn)
        word |= cNetGameMessage::WordLight;
    const auto* mech = zeCast<uRigant>(character);
    if (mech && mech->mNetModeByte)
        word |= cNetGameMessage::WordMechByte;
    out.setU32(cNetGameMessage::OffWord40, word);

    for (u32 i = 0; i < kHandWeaponNum; ++i)
        out.setU8(cNetGameMessage::OffWeapon + i, weaponItemIndex(character->mpWp[i]));
    // Bits 0-1 come from the mech, 2-4 from the first weapon's charge and 5-7 from the second's.
    // Mech bits 2 with charges 3 and 7 give 2 + 12 + 224 = 238.
    u8 extra = mech ? u8(mech->mNetExtraBits & 3) : 0;
    extra |= u8(weaponCharge(character->mpWp[0]) << kChargeShift0);
    extra |= u8(weaponCharge(character->mpWp[1]) << kChargeShift1);
    out.setU8(cNetGameMessage::OffExtra, extra);
}

bool sVelderNetwork::routeUnitMessage(const u8* message, u32 size) {
    // Must come first, since the slot is read out of the message itself.
    if (!cNetGameMessage::isAcceptable(message, size))
        return false;
    const s32 slotNo = s32(cNetGameMessage::getSenderSlot(message));
    if (isMyIndex(slotNo))
        return false;
    const cPlayer* slot = cPlayer::getSlot(slotNo);
    uCtrlPlayer* controller = slot ? slot->mpCtrlPl : nullptr;
    if (!isPresent(controller))
        return false;
    // The receiver's marks are its own: a sender's are cleared.
    u8 copy[cNetGameMessage::kSize];
    std::memcpy(copy, message, sizeof(copy));
    cNetGameMessage received(copy);
    received.setU32(cNetGameMessage::OffHeader, received.getU32(cNetGameMessage::OffHeader) &
                                                 ~u32(cNetGameMessage::HeaderTaken | cNetGameMessage::HeaderDone));
    // Runs before queueing, so the score part is handled even when the queue then refuses the
    // message.
    controller->handleScoreMessage(copy);
    controller->clearMessageQueue();
    if (!controller->queueMessage(copy))
        return false;
    // The first message queued for a controller marks it ready.
    if (!controller->mIsReady)
        controller->mIsReady = 1;
    return true;
}

void sVelderNetwork::setAppError(s32 code) {
    cSystemLock guard(*this);
    mIsAppliErrorOccured = 1;
    mAppNetErrorCode = code;
}

void sVelderNetwork::clearError() {
    // The base call takes and releases the lock by itself before the guard here takes it again.
    sNetwork::clearError();
    cSystemLock guard(*this);
    mIsAppliErrorOccured = 0;
    mAppNetErrorCode = 0;
}

u32 sVelderNetwork::getLinkRating(s32 player) const {
    if (player < 0 || u32(player) >= kPlayerNum || isMyIndex(player))
        return LinkGood;
    const f32 value = mLinkValue[player];
    // 0.08 itself is already fair, 0.45 is still fair, and anything above is poor.
    if (value < kLinkFair)
        return LinkGood;
    return value <= kLinkPoor ? LinkFair : LinkPoor;
}

uNetMessage* sVelderNetwork::getShownVersusMessage() const {
    return isPresent(mpVersusMessage) && mIsVersusMessageDisp ? mpVersusMessage : nullptr;
}

void sVelderNetwork::tellVersusDeath(u32 player, u32 attacker, u32 unitCode) {
    // The count rises with each notice, so two deaths with equal values can still be told apart.
    mVersusDeath = {mVersusDeath.mNum + 1, s32(player), attacker, unitCode};
}

void sVelderNetwork::noticeKill(u32 player, u32 attacker, u32 rideCode) {
    mKillNotice = {mKillNotice.mNum + 1, s32(player), attacker, rideCode};
}

void sVelderNetwork::setPlayerValue(s32 player, s32 value) {
    if (player < 0 || u32(player) >= kPlayerNum)
        return;
    cSystemLock guard(*this);
    mPlayerValue[player] = value;
}

void sVelderNetwork::resetVersusMessages() {
    // With no message unit shown the request is dropped, not kept for later.
    if (!getShownVersusMessage())
        return;
    cSystemLock guard(*this);
    mIsVersusReset = 1;
}
