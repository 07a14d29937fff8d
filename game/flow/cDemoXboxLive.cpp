#include "cDemoXboxLive.h"

#include "aVelderGame.h"
#include "sAreaManager.h"
#include "sInfoManager.h"
#include "sNetwork.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "vdNet.h"

ZE_CLASS_DEFINE(cDemoXboxLive, cDemoBase, Area)

u8 cDemoXboxLive::sPhaseDone = 0;

// Once, on entering online play: a system link plays without the online service, a ranked match with the
// server mode and a player match without it; the word becomes the online word and the next frame hands
// over to the game area.
void cDemoXboxLive::move() {
    takeDone(sPhaseDone, u32(mNextPhase));
    if (phase() != 0) {
        if (sAreaManager* areas = sAreaManager::getInstance()) {
            areas->mDemoType = 7;
            areas->mDemoParam = 255;
        }
        return;
    }
    if (subState() != 0) {
        sPhaseDone = 1;
        return;
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->loadSystem01();
    if (sInfoManager* info = sInfoManager::spInstance)
        info->resetSelections();
    const u32 kind = sNetwork::spInstance ? sNetwork::spInstance->mNetFlags : 0;
    if (kind & kMatchLink) {
        vdNet::setLiveMode(0);
        vdNet::setServerMode(0);
    } else {
        vdNet::setLiveMode(1);
        vdNet::setServerMode((kind & kMatchPlayer) == 0);
    }
    aVelderGame::mMissionStageNo = kOnlineWord;
    vdNet::closeNotifyListener();
    vdNet::createNotifyListener();
    mNextPhase = 1;
    setSubState(1);
}
