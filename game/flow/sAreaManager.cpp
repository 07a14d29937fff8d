#include "sAreaManager.h"

#include "ZeVector.h"
#include "cPlayer.h"

ZE_CLASS_DEFINE(sAreaManager, sArea, System)

sAreaManager* sAreaManager::spInstance = nullptr;

sAreaManager::sAreaManager() {
    spInstance = this;
    for (cPlayer*& player : mpPlayer)
        player = new cPlayer;
}

sAreaManager::~sAreaManager() {
    for (cPlayer*& player : mpPlayer) {
        delete player;
        player = nullptr;
    }
    cPlayer::releaseBenchCameraList();
    if (spInstance == this)
        spInstance = nullptr;
}

bool sAreaManager::isUnderWater(const ZeVector3& position) const {
    return mHasWater && position.y < mWaterHeight;
}
