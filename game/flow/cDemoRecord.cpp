/*
 * Runs the records from the fade-in to the return to demo type 2, with the item and the online
 * switch choosing between the local record screen and the online ranking. A finished phase stores
 * its successor and raises gRecordStepDone, and the next move() takes both before running
 * anything. A failed connection check skips that hand-over and writes phase 3 directly, which ends
 * in the same leave phase.
 */
#include "cDemoRecord.h"
#include "FlowShared.h"

#include "sAreaManager.h"
#include "sDvdQueue.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sStorage.h"
#include "uFade.h"
#include "uIdRanking.h"
#include "uIdRecord00.h"
#include "vdNet.h"

ZE_CLASS_DEFINE(cDemoRecord, cDemoBase, Area)

namespace {

u8 demoParam() { return sAreaManager::getInstance() ? sAreaManager::getInstance()->mDemoParam : 0; }

}  // namespace

cDemoRecord::cDemoRecord() { mpFade = open<uFade>(kFadeLine, u8(uFade::TypeIn), 30.0f); }

cDemoRecord::~cDemoRecord() {
    close(mpRecord);
    close(mpRanking);
    close(mpFade);
}

bool cDemoRecord::isRankingView() {
    const sAreaManager* areas = sAreaManager::getInstance();
    return areas && (areas->mDemoParam == 2 || areas->mDemoParam == 3) && areas->mRecordOnline;
}

void cDemoRecord::finish(s32 next) {
    mNextPhase = next;
    gRecordStepDone = 1;
}

void cDemoRecord::checkConnection() {
    // The phase 3 test keeps a repeated call from restarting the alert sequence at sub-state 0.
    // Item 2 with the online switch off is a local view and is not checked; item 4 is checked
    // although isRankingView() is false for it.
    if (phase() == PhaseLinkLost || !(isRankingView() || demoParam() >= 4))
        return;
    const sNetwork* network = sNetwork::spInstance;
    if (network && (network->mNetFlags & sNetwork::NetFlagLobbyMask) && vdNet::isLinkUp())
        return;
    mRno = PhaseLinkLost;
    // A hand-over still pending would otherwise be taken by the next move() and replace phase 3.
    gRecordStepDone = 0;
}

void cDemoRecord::move() {
    takeDone(gRecordStepDone, u32(mNextPhase));
    // Must come before the phases, which read mIsEnd and mStatus through these pointers;
    // afterwards null means the unit was not made or has ended.
    forgetGone(mpRecord);
    forgetGone(mpRanking);
    forgetGone(mpFade);
    switch (phase()) {
    case PhaseFadeIn:
        if (subState() == 0) {
            if (!mpFade || mpFade->mIsEnd) {
                close(mpFade);
                setSubState(1);
            }
        } else {
            // The network layer starts afresh for the online views only: the local records never use it.
            if (isRankingView()) {
                vdNet::reset();
                vdNet::refreshUser(online::userIndex());
            }
            finish(PhaseScreen);
        }
        break;
    case PhaseScreen:
        checkConnection();
        // The check may just have switched to phase 3, whose steps then start on the next frame.
        if (phase() == PhaseScreen)
            moveScreen();
        break;
    case PhaseLeave:
        if (sAreaManager* areas = sAreaManager::getInstance())
            areas->mDemoType = 2;
        break;
    case PhaseLinkLost:
        moveLinkLost();
        break;
    default:
        break;
    }
}

void cDemoRecord::moveScreen() {
    if (!isRankingView()) {
        if (subState() == 0) {
            // The record screen picks its page by the game mode: the menu's item names it.
            if (sAreaManager* areas = sAreaManager::getInstance(); areas && demoParam() <= 3)
                areas->mGameMode = demoParam();
            mpRecord = open<uIdRecord00>(kScreenLine);
            // Set before the flag is raised, so a raise of gRecordStepDone from outside this class
            // also leads to the leave phase.
            mNextPhase = PhaseLeave;
            setSubState(1);
            if (!mpRecord)
                finish(PhaseLeave);
        } else if (!mpRecord) {
            // The screen ended without closing the phase (its layout was missing, say).
            finish(PhaseLeave);
        }
        return;
    }
    switch (subState()) {
    case 0:
        // isRankingView() admits items 2 and 3, which give 3 and 4 here. If no screen is made, the
        // next frame treats it as closed and fades out.
        mpRanking = open<uIdRanking>(kScreenLine, demoParam() == 2 ? 3u : 4u, 0, 0);
        setSubState(1);
        break;
    case 1:
        if (!mpRanking || mpRanking->mStatus == uIdRanking::StatusClosed) {
            close(mpFade);
            mpFade = open<uFade>(kFadeLine, u8(uFade::TypeOut), 30.0f);
            setSubState(2);
        }
        break;
    default:
        if (!mpFade || mpFade->mIsEnd) {
            close(mpRanking);
            close(mpFade);
            finish(PhaseLeave);
        }
        break;
    }
}

// When the link goes while the records are shown: once loading has stopped, the notice and the link
// alert; after it is answered, a fade-out and the leave.
void cDemoRecord::moveLinkLost() {
    sInfoManager* info = sInfoManager::spInstance;
    switch (subState()) {
    case 0:
        if (flow::queueBusy())
            break;
        // A fade-out begun by the ranking may still be held; closing it frees the pointer for the
        // fade opened in sub-state 2.
        close(mpFade);
        if (info)
            info->requestNotice(kNoticeLink);
        setSubState(1);
        break;
    case 1:
        if (!info || !info->mNoticeReq) {
            if (info)
                info->requestAlert(kAlertLink, true);
            setSubState(2);
        }
        break;
    case 2:
        if (!info || (info->mAlertState == 0 && info->mAlertResult == 1)) {
            mpFade = open<uFade>(kFadeLine, u8(uFade::TypeOut), 30.0f);
            setSubState(3);
        }
        break;
    default:
        if (!mpFade || mpFade->mIsEnd) {
            closeAlertAndNotice();
            close(mpFade);
            close(mpRanking);
            close(mpRecord);
            finish(PhaseLeave);
        }
        break;
    }
}
