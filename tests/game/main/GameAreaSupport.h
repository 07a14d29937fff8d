#pragma once
// Puts the area manager into the game area, whose water state the stage tests set.
#include "aVelderGame.h"
#include "sAreaManager.h"

/// Requests the game area and moves the manager through the hand-over until it is current.
inline bool enterGameArea(sAreaManager& areas) {
    for (u32 frame = 0; frame < 8 && !areas.getGameArea(); ++frame) {
        areas.jump(3);
        areas.move();
    }
    return areas.getGameArea() != nullptr;
}

/// Sets the game area's water surface; without water when `hasWater` is false.
inline void setStageWater(bool hasWater, f32 height = 0.0f) {
    aVelderGame::mWater.mHasWater = hasWater;
    aVelderGame::mWater.mHeight = height;
}
