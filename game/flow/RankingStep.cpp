/*
 * Drives the leaderboard as a state machine that the caller steps once per frame, keeping `state`
 * and both unit pointers on the caller's side between calls. The normal path resets the network
 * layer, requests an archive, opens the screen once the queue is idle, then fades out. A lost link
 * while the screen is up branches to a notice, an alert and a fade before rejoining the normal
 * ending.
 */
#include "RankingStep.h"
#include "FlowShared.h"
#include "GameShared.h"

#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "sUnit.h"
#include "uFade.h"
#include "uIdRanking.h"
#include "vdNet.h"

namespace rankingstep {

namespace {

constexpr s32 kNoticeLink = 1;
constexpr s32 kAlertLink = 10;

// Hands the new unit to the unit system; the unit is deleted here only when `addUnit` refuses it,
// so a non-null result is always one that was registered.
template <class T, class... Args>
cUnit* open(u32 line, Args... args) {
    sUnit* units = sUnit::spInstance;
    auto* unit = units ? new T(args...) : nullptr;
    if (unit && !units->addUnit(line, unit)) {
        delete unit;
        unit = nullptr;
    }
    return unit;
}

bool isLobbyLinkUp() {
    const sNetwork* network = sNetwork::spInstance;
    return network && (network->mNetFlags & sNetwork::NetFlagLobbyMask) && vdNet::isLinkUp();
}

}  // namespace

bool run(s32& state, cUnit*& ranking, cUnit*& fade, u32 board, s32 value0, s32 value1) {
    // A unit may have ended since the last frame, so stale pointers are dropped before any state
    // casts or kills them.
    if (ranking && !isLive(ranking))
        ranking = nullptr;
    if (fade && !isLive(fade))
        fade = nullptr;
    sInfoManager* info = sInfoManager::spInstance;
    switch (state) {
    case StateReset: {
        vdNet::reset();
        vdNet::refreshUser(online::userIndex());
        state = StateArchive;
        return false;
    }
    case StateArchive:
        if (sDvdQueue* queue = sDvdQueue::spInstance)
            queue->requestTitleArchive();
        state = StateCreate;
        return false;
    // The screen waits for the queue to go idle because the archive was requested one state
    // earlier.
    case StateCreate:
        if (flow::queueBusy())
            return false;
        online::killOwned(ranking);
        ranking = open<uIdRanking>(flow::kScreenLine, board, value0, value1);
        state = StateShown;
        return false;
    case StateShown: {
        // The link is tested before the screen's status, so a drop wins even on the frame the
        // screen closes.
        if (!isLobbyLinkUp()) {
            state = StateErrorWait;
            return false;
        }
        const auto* screen = zeCast<uIdRanking>(ranking);
        // A null screen counts as closed, so a failed creation moves on to the fade instead of
        // waiting forever.
        if (screen && screen->mStatus != uIdRanking::StatusClosed)
            return false;
        online::killOwned(fade);
        fade = open<uFade>(flow::kFadeLine, u8(uFade::TypeOut), 30.0f);
        state = StateFadeOut;
        return false;
    }
    case StateFadeOut:
        if (!flow::fadeDone(fade))
            return false;
        online::killOwned(ranking);
        online::killOwned(fade);
        state = StateDone;
        return true;
    case StateErrorWait:
        if (flow::queueBusy())
            return false;
        online::killOwned(fade);
        if (info)
            info->requestNotice(kNoticeLink);
        state = StateErrorNotice;
        return false;
    case StateErrorNotice:
        if (info && info->mNoticeReq)
            return false;
        if (info)
            info->requestAlert(kAlertLink, true);
        state = StateErrorAlert;
        return false;
    case StateErrorAlert:
        // Leaves only when the alert state is back to 0 and its result is 1; without an info
        // manager there is nothing to wait for.
        if (info && (info->mAlertState != 0 || info->mAlertResult != 1))
            return false;
        fade = open<uFade>(flow::kFadeLine, u8(uFade::TypeOut), 30.0f);
        state = StateErrorFade;
        return false;
    case StateErrorFade:
        if (!flow::fadeDone(fade))
            return false;
        // Withdraws both requests before the units go, so neither message outlives the ranking.
        if (info) {
            info->requestAlert(0, false);
            info->requestNotice(0);
        }
        online::killOwned(fade);
        online::killOwned(ranking);
        state = StateFadeOut;
        return false;
    default:
        return true;
    }
}

}  // namespace rankingstep
