#include "aVelderGame.h"

#include "ZeProperty.h"
#include "cChapterBase.h"
#include "sAreaManager.h"

ZE_CLASS_DEFINE(aVelderGame, cAreaBase, Area)

u32 aVelderGame::mMissionStageNo = 0;
aVelderGame::WaterState aVelderGame::mWater;

aVelderGame::~aVelderGame() { delete mpChapter; }

void aVelderGame::registerProperties(ZePropertyList& list) {
    cAreaBase::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mpChapter", P::TypeClassRef, 0, this, &mpChapter));
    list.add(P("mMissionStageNo", P::TypeU32, 0, this, &mMissionStageNo));
}

cChapterBase* aVelderGame::getChapter() {
    const sAreaManager* areas = sAreaManager::getInstance();
    const aVelderGame* game = areas ? areas->getGameArea() : nullptr;
    return game ? game->mpChapter : nullptr;
}

u8 aVelderGame::getChapterMark() {
    const cChapterBase* chapter = getChapter();
    return chapter ? chapter->mIsContinue : 0;
}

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
