#pragma once
// Puts the area manager into the game area and gives it a chapter, mission, stage and a script whose water
// the tests set.
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cMissionBase.h"
#include "cScr.h"
#include "cStageBase.h"
#include "sAreaManager.h"

/// Requests the game area and moves the manager through the hand-over until it is current.
inline bool enterGameArea(sAreaManager& areas) {
    for (u32 frame = 0; frame < 12 && !areas.getGameArea(); ++frame) {
        areas.jump(3);
        areas.move();
    }
    return areas.getGameArea() != nullptr;
}

/// A stage script whose water surface stands where the test puts it.
class StageWaterScr : public cScr {
public:
    bool hasWater() const override { return mIsWater; }
    bool getWaterHeight(f32& height) override {
        height = mHeight;
        return mIsWater;
    }
    uFlatWater* getWaterUnit() const override { return mpUnit; }

    bool mIsWater = false;
    f32 mHeight = 0.0f;
    uFlatWater* mpUnit = nullptr;
};

/// The water script of the game area's running stage, made with its chapter, mission and stage on first
/// use; null outside the game area.
inline StageWaterScr* stageWaterScript() {
    const sAreaManager* areas = sAreaManager::getInstance();
    aVelderGame* game = areas ? areas->getGameArea() : nullptr;
    if (!game)
        return nullptr;
    if (!game->mpChapter)
        game->mpChapter = new cChapterBase;
    cMissionBase*& mission = game->mpChapter->mpMission;
    if (!mission)
        mission = new cMissionBase;
    if (!mission->mpStage)
        mission->mpStage = new cStageBase;
    cScr*& script = mission->mpStage->mpScr;
    if (!script)
        script = new StageWaterScr;
    return static_cast<StageWaterScr*>(script);
}

/// Sets the game area's water surface; without water when `hasWater` is false.
inline void setStageWater(bool hasWater, f32 height = 0.0f) {
    if (StageWaterScr* script = stageWaterScript()) {
        script->mIsWater = hasWater;
        script->mHeight = height;
    }
}

/// The stage's water unit.
inline void setStageWaterUnit(uFlatWater* unit) {
    if (StageWaterScr* script = stageWaterScript())
        script->mpUnit = unit;
}
