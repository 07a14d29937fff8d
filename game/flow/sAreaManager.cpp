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

bool sAreaManager::getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) const {
    if (!mHasWater)
        return false;
    const f32 above = from.y - mWaterHeight, below = to.y - mWaterHeight;
    if ((above > 0.0f && below > 0.0f) || (above < 0.0f && below < 0.0f) || above == below)
        return false;
    const f32 t = above / (above - below);
    out = from + (to - from) * t;
    return true;
}
