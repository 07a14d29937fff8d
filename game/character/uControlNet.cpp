// The controller's unit messages: what this machine's player sends the others, and how a remote player's
// messages are queued, picked and applied to its puppet.
#include "cUnitMessage.h"
#include "sInfoManager.h"
#include "sVelderNetwork.h"
#include "uControl.h"
#include "uCtrlPlayer.h"

#include <cstring>

namespace {

using M = cUnitMessage;

constexpr u32 kPayloadD = 104;
constexpr u32 kPayloadE = 108;

sVelderNetwork* getNetwork() {
    auto* network = zeCast<sVelderNetwork>(sNetwork::spInstance);
    return network && network->isSession() ? network : nullptr;
}

}  // namespace

bool uControl::queueMessage(const u8* message) {
    if (!message)
        return false;
    if (mMessageNum >= kMessageNum) {
        sVelderNetwork* network = getNetwork();
        if (network && M::getKind(message) == M::KindDeath)
            network->setAppError(sVelderNetwork::AppErrorMessage);
        return false;
    }
    u8* block = mpMessage[mMessageNum];
    if (!block)
        return false;
    std::memcpy(block, message, kMessageSize);
    ++mMessageNum;
    return true;
}

void uControl::clearMessageQueue() {
    for (u32 i = 0; i < mMessageNum; ++i) {
        if (!M::isDone(mpMessage[i]))
            return;
    }
    mMessageNum = 0;
}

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
    M(message).setDone();
    return true;
}

void uControl::recordDeath(const u8* message) {
    const s32 plNo = getPlayerNo();
    if (plNo < 0)
        return;
    const u8 attacker = M::getU8(message, kPayloadD);
    if (sInfoManager* info = sInfoManager::spInstance) {
        info->reportEventA(u32(plNo), attacker, M::getU32(message, M::OffPayload),
                           M::getU32(message, kPayloadE), M::getU8(message, M::OffMoveByte0),
                           M::getU8(message, M::OffMoveByte1), M::getU8(message, M::OffMode),
                           M::getU8(message, M::OffAction));
    }
    sVelderNetwork* network = getNetwork();
    if (network && network->getShownVersusMessage())
        network->tellVersusDeath(u32(plNo), attacker, M::getU32(message, M::OffPayload));
}

void uControl::recordKill(const u8* message) {
    const s32 plNo = getPlayerNo();
    sInfoManager* info = sInfoManager::spInstance;
    if (plNo < 0 || !info)
        return;
    constexpr u32 kKillKind = 2;
    info->reportEventA(u32(plNo), M::getU8(message, kPayloadE), M::getU32(message, M::OffPayload),
                       M::getU32(message, kPayloadD), kKillKind, 0, 0, 0);
}
