/*
 * On top of the base tick this routes game messages both ways. Received packets are checked and
 * handed to the item manager, the rule mediator or an inbox per player, which
 * takeCharacterMessages() empties into that player's controller. Outgoing character messages are
 * filled by packState() or packMove(), stamped by sendAction(), then converted and queued by
 * sendPacket() for the base class's flush. The tick also ends a session whose main loop has
 * stalled and rates each player's connection, while two callbacks from vdNet handle members who
 * join or leave. The inboxes are used under the system lock.
 */
#include "sVelderNetwork.h"

#include "GameShared.h"
#include "OnlineShared.h"
#include "ZeProperty.h"
#include "cCharacterState.h"
#include "cNetCharacterControl.h"
#include "cPilotedMech.h"
#include "cPlayer.h"
#include "cPlayerControls.h"
#include "sApp.h"
#include "sDvdQueue.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderStorage.h"
#include "uModel.h"
#include "uNetMessage.h"
#include "vdNet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(sVelderNetwork, sNetwork, System)

namespace {

using NetMsg = cNetGameMessage;

constexpr f32 kDelayFair = 0.08f;
constexpr f32 kDelayPoor = 0.450000018f;  // the float nearest 0.45 from above
constexpr f32 kVelderNetworkDirScale = 32767.0f;
constexpr f32 kDirMinLength = 1.0f / 8388608.0f;  // 2^-23
// Places in the character's weapon array whose items travel in bytes 0, 1 and 2 of the weapon
// word.
constexpr u32 kWeaponSlot[3] = {0, 1, 7};
// Three bits for each charge, which is the room the weapon word has at bits 26 and 29.
constexpr u32 kChargeMask = 7;
constexpr s32 kPeerLeftMessage = 40;
constexpr u32 kReceiveBufferSize = 1024;

// A missing weapon, a missing item manager and a weapon the table does not know all give kNone, so
// the receiver sees one value for "no weapon".
u8 weaponItemIndex(const uCharacter* weapon) {
    const sItemManager* items = sItemManager::spInstance;
    if (!weapon || !items)
        return NetMsg::kNone;
    const s32 index = items->findItemIndex(sItemManager::TableWeapon, cCharacterState::asModel(weapon));
    return index < 0 ? NetMsg::kNone : u8(index);
}

u32 weaponCharge(const uCharacter* weapon) {
    return weapon ? cCharacterState::of(weapon)->getChargeLevel() & kChargeMask : 0;
}

}  // namespace

sVelderNetwork::sVelderNetwork() {
    // The callbacks are static functions and carry no object; they look the network system up when
    // called.
    vdNet::setPeerLeftHandler(&sVelderNetwork::onPeerLeft);
    vdNet::setPeerJoinedHandler(&sVelderNetwork::onPeerJoined);
    for (u32 i = 0; i < kPlayerNum; ++i) {
        // One second stands for "not measured": getDelayLevel() rates it poor for any other player
        // until a real time arrives.
        mPacketRTT[i] = 1.0f;
        mPacketConditionPts[i] = kConditionStart;
    }
}

sVelderNetwork::~sVelderNetwork() {
    // The base destructor clears spInstance only after this one, so the test still tells whether
    // this object is the current one. An older instance must not remove the callbacks a newer one
    // has set.
    if (sNetwork::spInstance == this) {
        vdNet::setPeerLeftHandler(nullptr);
        vdNet::setPeerJoinedHandler(nullptr);
    }
}

void sVelderNetwork::registerProperties(ZePropertyList& list) {
    sNetwork::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mIsAppliErrorOccured", P::TypeBool, 0, this, &mIsAppliErrorOccured));
    list.add(P("mAppNetErrorCode", P::TypeS32, 0, this, &mAppNetErrorCode));
    list.add(P("mIsLobby", P::TypeBool, P::FlagReadOnly, this, &mIsLobby));
    list.add(P("mIsInMissionE0", P::TypeBool, P::FlagReadOnly, this, &mIsInMissionE0));
    list.add(P("mIsAllInstanceCreated", P::TypeBool, P::FlagReadOnly, this, &mIsAllInstanceCreated));
    list.add(P("mIsInviteReq", P::TypeBool, P::FlagReadOnly, this, &mIsInviteReq));
    list.add(P("mNowInvite", P::TypeBool, P::FlagReadOnly, this, &mNowInvite));
    list.addGroup(this, "PacketRTT", 0);
    list.add(P("mPacketRTT", P::TypeF32, P::FlagArray, this, mPacketRTT, kPlayerNum));
    list.addGroup(this, "PacketRecvNum", 0);
    list.add(P("mPacketDelayCheckIntervalTimer", P::TypeF32, 0, this, &mPacketDelayCheckIntervalTimer));
    list.add(P("mPacketRecvNum", P::TypeS32, P::FlagArray, this, mPacketRecvNum, kPlayerNum));
    list.add(P("mPacketConditionPts", P::TypeS32, P::FlagArray, this, mPacketConditionPts, kPlayerNum));
}

void sVelderNetwork::move() {
    // Runs first, so the member count and the messages of this tick are already up to date for the
    // checks below.
    sNetwork::move();
    const u64 previous = mMainClock;
    if (const sVelderMain* main = sVelderMain::getInstance())
        mMainClock = main->getFrameClock();
    if (vdNet::getMemberCount() >= 2) {
        // The clock has not moved since the last tick, which means the main loop made no frame in
        // between.
        const bool stalled = mMainClock == previous;
        if (mustEndSession(stalled)) {
            vdNet::leave();
            vdNet::clearSession();
        }
    }
    // Runs also when the session has just been left; it returns at once while the machines are not
    // synchronized.
    checkPacketDelay();
}

bool sVelderNetwork::mustEndSession(bool stalled) {
    bool end = false;
    const sDvdQueue* files = sDvdQueue::spInstance;
    if (files && files->isBusy()) {
        // Time adds up only while files are loading and the clock stands still. One loading tick
        // with a moving clock sets it back to zero, so only an unbroken stall reaches kStallLimit.
        if (stalled) {
            mStallTimer += sVelderMain::getStepDelta();
            end = mStallTimer >= kStallLimit;
        } else {
            mStallTimer = 0.0f;
        }
    }
    // This cause and the window loops below end the session at once, without waiting for the stall
    // limit.
    if (const sVelderPad* pad = sVelderPad::spVelderInstance; pad && pad->mIsAltEnter)
        end = true;
    if (const sApp* app = sApp::spInstance; app && (app->isMenuLoop() || app->isSizeMove()))
        end = true;
    return end;
}

void sVelderNetwork::checkInvite() {
    // One invite at a time: while one is requested or being handled, no other is taken from the
    // layer, so its user and flag are not overwritten.
    if (mNowInvite || mIsInviteReq)
        return;
    u32 user = 0;
    u32 flag = 0;
    if (!vdNet::takeInvite(nullptr, user, flag)) {
        mIsInviteReq = mInviteFlag = false;
        return;
    }
    mIsInviteReq = true;
    mInviteFlag = flag != 0;
    // The storage system gets the user and the flag as well; without it the request still stands
    // here.
    if (auto* storage = zeCast<sVelderStorage>(sStorage::spInstance)) {
        storage->mInviteUserIndex = s32(user);
        storage->mInviteFlag = mInviteFlag;
    }
}

void sVelderNetwork::checkPacketDelay() {
    if (!mIsSynchronized)
        return;
    const sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    // Refreshed every synchronized tick, unlike the points below. Slots without a valid player go
    // back to one second.
    for (u32 i = 0; i < kPlayerNum; ++i)
        mPacketRTT[i] = rules && rules->isValidPlayer(i) ? vdNet::getPeerRoundTrip(s32(i)) : 1.0f;
    // Counts calls, not seconds, so kDelayCheckInterval is a number of ticks.
    mPacketDelayCheckIntervalTimer += 1.0f;
    if (mPacketDelayCheckIntervalTimer < kDelayCheckInterval)
        return;
    mPacketDelayCheckIntervalTimer = 0.0f;
    for (u32 i = 0; i < kPlayerNum; ++i) {
        // Points move by one per interval and stay within 0 and kConditionMax, so a single bad
        // interval costs one point and a steady connection wins it back. The count covers only
        // messages the inbox accepted.
        if (f32(mPacketRecvNum[i]) >= kRecvNumGood)
            mPacketConditionPts[i] = std::min(mPacketConditionPts[i] + 1, kConditionMax);
        else
            mPacketConditionPts[i] = std::max(mPacketConditionPts[i] - 1, 0);
        mPacketRecvNum[i] = 0;
    }
}

bool sVelderNetwork::receiveAll() {
    bool result = false;
    u8 received[kReceiveBufferSize];
    u8 message[NetMsg::kSize];
    for (;;) {
        // Reads until the layer has nothing left, so no packet waits for the next tick.
        const u32 size = vdNet::receive(received);
        if (size == 0)
            break;
        // Only a member of the session speaks, whatever its message claims.
        if (!NetMsg::takeReceived(message, received, size, vdNet::getHostIndex()) ||
            !vdNet::isPeerConnected(s32(NetMsg::getU8(message, NetMsg::kLayerSender))))
            continue;
        result = dispatch(message);
    }
    // The answer of the last message dispatched; refused packets do not change it, and it is false
    // when nothing was dispatched.
    return result;
}

bool sVelderNetwork::dispatch(u8* message) {
    switch (NetMsg::getDestination(message)) {
    case NetMsg::DestItem: {
        sItemManager* items = sItemManager::spInstance;
        // A full list is an application error, whereas a missing manager only gives false. The
        // rule messages below work the same way.
        if (items && !items->appendReceived(message)) {
            setAppError(AppErrorItemListFull);
            return false;
        }
        return items != nullptr;
    }
    case NetMsg::DestRule: {
        sNetRuleMediator* rules = sNetRuleMediator::spInstance;
        if (rules && !rules->appendReceived(message)) {
            setAppError(AppErrorRuleListFull);
            return false;
        }
        return rules != nullptr;
    }
    case NetMsg::DestCharacter: {
        const u32 player = NetMsg::getSenderSlot(message);
        // No peer speaks for this machine's player, but a peer reports the hits it computed on it; the
        // indices a kind carries are checked first.
        if (!NetMsg::isAcceptable(message, NetMsg::kSize) ||
            (isMyIndex(s32(player)) && NetMsg::getKind(message) != NetMsg::KindDamage))
            return false;
        bool isTaken = false;
        {
            cSystemLock guard(*this);
            isTaken = mInbox[player].append(message);
            // Counted only once it is stored; checkPacketDelay() judges the connection by this
            // number.
            if (isTaken)
                ++mPacketRecvNum[player];
        }
        // A full inbox drops a message quietly, with one exception: a lost death raises the
        // application error.
        if (!isTaken && NetMsg::getKind(message) == NetMsg::KindDeath)
            setAppError(AppErrorMessage);
        return isTaken;
    }
    default:
        return false;
    }
}

// Drains the player's inbox into the controller and returns true when there was at least one
// message. Each message is copied under the lock and handled without it, so the controller's calls
// do not hold up whoever appends.
bool sVelderNetwork::takeCharacterMessages(s32 player, cNetCharacterControl& controller) {
    if (player < 0 || u32(player) >= kPlayerNum)
        return false;
    u8 message[NetMsg::kSize];
    for (u32 i = 0;; ++i) {
        {
            cSystemLock guard(*this);
            // The number is read again every round, so messages that arrive during the handling
            // are taken too. Clearing under the same lock as this test means none can slip in
            // between and be lost.
            if (i >= mInbox[player].getNum()) {
                mInbox[player].clear();
                if (i > 0)
                    controller.markReady();
                return i > 0;
            }
            std::memcpy(message, mInbox[player].get(i), NetMsg::kSize);
        }
        // The order matters. A score message is handled first and marked done, so the copy queued
        // below already carries that mark; then the queue is emptied if everything in it is done,
        // which makes room before the new message is added.
        controller.handleScoreMessage(message);
        controller.clearMessageQueue();
        controller.queueMessage(message);
    }
}

void sVelderNetwork::clearCharacterMessages(s32 player) {
    if (player < 0 || u32(player) >= kPlayerNum)
        return;
    cSystemLock guard(*this);
    mInbox[player].clear();
}

// Changes `message` in place, so the caller must not read it as a normal message afterwards.
// sendAction() passes its own copy for this reason.
bool sVelderNetwork::sendPacket(u8* message, bool reliable) {
    cNetGameMessage out(message);
    // The process bits describe handling on one machine and are cleared before the message leaves.
    out.setU32(NetMsg::OffHeader, out.getU32(NetMsg::OffHeader) & ~u32(NetMsg::HeaderProcessMask));
    // The kind is read before convert() rewrites the block. The length depends on the kind, and
    // kWireHead is added below for the head that goes with every body.
    const u32 length = NetMsg::getBodyLength(NetMsg::getKind(message));
    NetMsg::convert(message, false);
    if (queueSend(message, length + NetMsg::kWireHead, reliable))
        return true;
    mIsAppliErrorOccured = true;
    mAppNetErrorCode = AppErrorSendQueueFull;
    return false;
}

void sVelderNetwork::clearErrors() {
    // Clears the flags of both the network and the application failure, so a caller needs no
    // second call to clearError().
    cSystemLock guard(*this);
    mErrorOccured = false;
    mIsAppliErrorOccured = false;
    mAppNetErrorCode = 0;
}

void sVelderNetwork::setAppError(s32 code) {
    cSystemLock guard(*this);
    // The latest error replaces the one before; only one code is kept.
    mIsAppliErrorOccured = true;
    mAppNetErrorCode = code;
}

u32 sVelderNetwork::getDelayLevel(s32 index) const {
    if (isMyIndex(index))
        return DelayGood;
    if (index < 0 || u32(index) >= kPlayerNum)
        return DelayGood;
    const f32 rtt = mPacketRTT[index];
    if (rtt < kDelayFair)
        return DelayGood;
    return rtt > kDelayPoor ? DelayPoor : DelayFair;
}

bool sVelderNetwork::sendAction(u32 type, u32 subKind, const cNetCharacterControl* controller, u32 thinkPlNo,
                                const uCharacter* body, bool reliable, const u8* message) {
    // Having nobody to send to is no failure, so callers can send without asking first whether a
    // match is online.
    if (vdNet::getMemberCount() < 2 || !mIsSynchronized)
        return true;
    u8 packet[NetMsg::kSize];
    // Works on a copy, because the stamping and the conversion would otherwise alter the caller's
    // message. Without one, every field not stamped is zero.
    if (message)
        std::memcpy(packet, message, sizeof(packet));
    else
        std::memset(packet, 0, sizeof(packet));
    cNetGameMessage stamp(packet);
    const cCharacterState* character = cCharacterState::of(body);
    stamp.setControl(NetMsg::DestCharacter, type, subKind, reliable);
    stamp.setU32(NetMsg::OffKeySeed, character ? character->mKeySeed : 0);
    const sVelderMain* main = sVelderMain::getInstance();
    stamp.setU32(NetMsg::OffClock, main ? main->getSystemTimerVF() : 0);
    // Only the stamped fields are cleared; the bits packMove() put in the same word stay.
    u32 word = stamp.getU32(NetMsg::OffWord40) & ~u32(NetMsg::WordStampMask);
    word |= character ? character->mGroup : 0;
    // The ride index fills the second byte, and -1 for "no mech" becomes 0xFF. Group 2 with ride
    // index 5 gives 0x0502 in the low half.
    word |= u32(u8(controller ? controller->getLastRideRG() : -1)) << 8;
    word |= u32(character ? character->mControlStatus & 7 : 0) << NetMsg::WordStatusShift;
    // Four bits, enough for players 0 to 15.
    word |= (thinkPlNo & 0xF) << NetMsg::WordSlotShift;
    word |= u32(controller ? controller->getRideOffReason() & 7 : 0) << NetMsg::WordReasonShift;
    stamp.setU32(NetMsg::OffWord40, word);
    return sendPacket(packet, NetMsg::isReliable(packet));
}

void sVelderNetwork::packState(u8* message, const uCharacter* body) {
    if (!message || !body)
        return;
    const cCharacterState* character = cCharacterState::of(body);
    cNetGameMessage out(message);
    // The 16-bit action request is split: 0x0312 sends 0x12 as the mode and 0x03 as the action.
    out.setU8(NetMsg::OffMode, u8(character->mActReqNo));
    out.setU8(NetMsg::OffAction, u8(character->mActReqNo >> 8));
    // The fraction is dropped, so a life of 99.9 is sent as 99 and one of 0.5 as 0.
    out.setU32(NetMsg::OffLife, u32(online::truncateToS32(character->mLife)));
    // Fills the rest of the message; a caller that needs only the movement can call packMove()
    // alone.
    packMove(message, body);
}

// Writes the moving part of a character message: place, turn, aim, the move direction at unit length, the
// status word, the body kind with its mech index and the three weapons' items and charges.
void sVelderNetwork::packMove(u8* message, const uCharacter* body) {
    if (!message || !body)
        return;
    const cCharacterState* character = cCharacterState::of(body);
    const uModel* model = character->asModel();
    cNetGameMessage out(message);
    out.setVector(NetMsg::OffPos, model->getPos());
    out.setVector(NetMsg::OffAngle, model->getAngle());
    out.setVector(NetMsg::OffTarget, character->mTargetPos);
    ZeVector3 dir = character->mMoveVec;
    const f32 length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    // A shorter vector is left as it is, which avoids dividing by zero; the scaling below then
    // turns it into 0.
    if (length >= kDirMinLength)
        dir = {dir.x / length, dir.y / length, dir.z / length};
    // At unit length each part lies between -1 and 1 and fits 16 bits: 1 becomes 32767 and -0.5
    // becomes -16383, the fraction being cut off.
    out.setS16(NetMsg::OffMoveVec, s16(dir.x * kVelderNetworkDirScale));
    out.setS16(NetMsg::OffMoveVec + 2, s16(dir.y * kVelderNetworkDirScale));
    out.setS16(NetMsg::OffMoveVec + 4, s16(dir.z * kVelderNetworkDirScale));

    // The four bits written here are cleared first, so a reused message does not keep an old
    // state; the other fields of the word are left alone.
    u32 word = out.getU32(NetMsg::OffWord40) & ~u32(NetMsg::WordStatusBit9 | NetMsg::WordLight |
                                                    NetMsg::WordHumanHook | NetMsg::WordMechByte);
    if (character->mStatus & (1u << 9))
        word |= NetMsg::WordStatusBit9;
    if (character->mStatus & cCharacterState::StatusAnchorPull)
        word |= NetMsg::WordHumanHook;
    // The light state is read from the local player's controller, not from `body`.
    const cPlayer* local = cPlayer::getLocal();
    const uCtrlPlayer* controller = local ? local->getCtrlPl() : nullptr;
    if (controller && cPlayerControls::isLightOn(*controller))
        word |= NetMsg::WordLight;
    const cPilotedMech* mech = character->getPilotedMech();
    if (mech && mech->getNetModeByte())
        word |= NetMsg::WordMechByte;
    out.setU32(NetMsg::OffWord40, word);

    const sItemManager* items = sItemManager::spInstance;
    // Only a piloted mech is looked up; -1, for no mech or one the table lacks, is sent as kNone.
    const s32 mechIndex = mech && items ? items->findItemIndex(sItemManager::TableMech, model) : -1;
    out.setU8(NetMsg::OffMoveByte0, mech ? NetMsg::kBodyMech : NetMsg::kBodyOther);
    out.setU8(NetMsg::OffMoveByte1, mechIndex < 0 ? NetMsg::kNone : u8(mechIndex));

    // The items take bits 0 to 23, the mech's extra bits 24 and 25, and the charges of weapon
    // places 0 and 1 bits 26 to 28 and 29 to 31. Items 4, 9 and 2 with charges 2 and 3 and no mech
    // give 0x68020904.
    u32 weapons = 0;
    for (u32 i = 0; i < 3; ++i)
        weapons |= u32(weaponItemIndex(character->mpWp[kWeaponSlot[i]])) << (8 * i);
    weapons |= mech ? u32(mech->getNetExtraBits() & 3) << 24 : 0;
    weapons |= weaponCharge(character->mpWp[0]) << 26;
    weapons |= weaponCharge(character->mpWp[1]) << 29;
    out.setU32(NetMsg::OffWeapon, weapons);
}

void sVelderNetwork::onPeerJoined(s32 index) {
    (void)index;
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    const sVelderNetwork* net = online::velderNetwork();
    if (!rules || !net)
        return;
    // Every machine sends its own player's rule again so that the newcomer gets it; the session
    // rule comes from the host alone.
    rules->requestSendMyPersonalRule();
    if (net->isHost())
        rules->requestSendSessionRule();
}

// The leaver's record goes invalid. Once the match's characters exist, another player's slot goes inactive
// (the local player's own leaving is only marked), and a puppet drops what it holds, stops and counts as dead
// with its pilot. In net play the message list tells of the leaver.
void sVelderNetwork::onPeerLeft(s32 index, s32 host) {
    (void)host;
    sVelderNetwork* net = online::velderNetwork();
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    if (!net || index < 0 || u32(index) >= kPlayerNum)
        return;
    if (rules) {
        // The record is copied, changed and set again, so its other fields survive.
        cPersonalRule rule = rules->getPersonalRule(u32(index));
        rule.isValid = 0;
        rule.lobbyProcess = 0;
        rules->setPersonalRule(rule, u32(index));
    }
    cPlayer* slot = cPlayer::getSlot(index);
    if (net->mIsAllInstanceCreated && slot) {
        if (net->isMyIndex(index))
            net->mIsOwnPlayerLeft = true;
        else
            slot->mInfo.mPlayStatus &= u16(~cPlayer::StatusActive);
        uCtrlPlayer* controller = slot->mpCtrlPl;
        // The controller is tested for being live before its character is read from it.
        uCharacter* body =
            isLive(cPlayerControls::getUnit(controller)) ? cPlayerControls::getChar(*controller) : nullptr;
        cCharacterState* character = cCharacterState::of(body);
        // Only a puppet, moved by messages that no longer come, is stopped here.
        if (character && (character->mUCharFlag0 & cCharacterState::Flag0Puppet)) {
            if (sItemManager* items = sItemManager::spInstance)
                items->releaseAllHeldBy(cPlayerControls::getUnit(controller));
            cPlayerControls::stopForLeftPlayer(*controller);
            character->mStatus |= cCharacterState::StatusCountsDead;
            // In a mech the pilot is a character of its own and has to be marked too, or it would
            // still count as living.
            if (cCharacterState* pilot = cCharacterState::of(cPlayerControls::getSubChar(*controller)))
                pilot->mStatus |= cCharacterState::StatusCountsDead;
        }
    }
    if (net->mpNetMessage && net->mIsInNetPlay)
        uNetMessage::postMessage(kPeerLeftMessage, index);
}

uNetMessage* sVelderNetwork::getShownVersusMessage() const {
    // Also null while versus messages are switched off, so resetVersusMessages() leaves a hidden
    // unit alone.
    return isLive(mpNetMessage) && mIsVersusMessageDisp ? mpNetMessage : nullptr;
}

void sVelderNetwork::noticeKill(u32 player, u32 attacker, u32 rideCode) {
    // The number grows with every notice, so two equal kills in a row can still be told apart.
    mKillNotice = {mKillNotice.mNum + 1, s32(player), attacker, rideCode};
}

void sVelderNetwork::setPlayerValue(s32 player, s32 value) {
    if (player < 0 || u32(player) >= kPlayerNum)
        return;
    cSystemLock guard(*this);
    mPlayerValue[player] = value;
}

void sVelderNetwork::pushNetMessage(s32 msgNo, const s32 (&params)[8], s32 weight) {
    if (!mpNetMessage)
        return;
    cSystemLock guard(*this);
    mpNetMessage->pushEntry(msgNo, params, weight);
}

void sVelderNetwork::postTakeMessage(u32 taker, u32 loser, s32 objectId) {
    // Messages about taken objects appear only during a match, while pushNetMessage() needs just
    // the unit.
    if (mpNetMessage && mIsInNetPlay)
        mpNetMessage->postTakeMessage(taker, loser, objectId);
}

void sVelderNetwork::resetVersusMessages() {
    uNetMessage* unit = getShownVersusMessage();
    if (!unit)
        return;
    cSystemLock guard(*this);
    // Only raises the flag; the entries are not touched here.
    unit->mReviveFlag = 1;
}
