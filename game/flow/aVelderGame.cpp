#include "aVelderGame.h"

ZE_CLASS_DEFINE(aVelderGame, cAreaBase, Area)

u32 aVelderGame::mMissionStageNo = 0;
aVelderGame::WaterState aVelderGame::mWater;

bool aVelderGame::isListedStage() {
    static constexpr u32 kListed[] = {0x401, 0x402, 0x411, 0x412, 0x413, 0x501, 0x502, 0x870, 0x921};
    const u32 stage = getStageNo();
    for (u32 listed : kListed) {
        if (stage == listed)
            return true;
    }
    return false;
}

bool aVelderGame::isUnderWater(const ZeVector3& position) {
    return mWater.mHasWater && position.y < mWater.mHeight;
}

bool aVelderGame::getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to) {
    if (!mWater.mHasWater)
        return false;
    const f32 above = from.y - mWater.mHeight, below = to.y - mWater.mHeight;
    if ((above > 0.0f && below > 0.0f) || (above < 0.0f && below < 0.0f) || above == below)
        return false;
    const f32 t = above / (above - below);
    out = from + (to - from) * t;
    return true;
}

bool aVelderGame::getWaterHeight(f32& height) {
    if (!mWater.mHasWater)
        return false;
    height = mWater.mHeight;
    return true;
}

s32 queryGamesRatingSystem() { return 0; }
