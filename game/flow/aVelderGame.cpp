#include "aVelderGame.h"

ZE_CLASS_DEFINE(aVelderGame, cArea, Unit)

u32 aVelderGame::mMissionStageNo = 0;

bool aVelderGame::isListedStage() {
    static constexpr u32 kListed[] = {0x401, 0x402, 0x411, 0x412, 0x413, 0x501, 0x502, 0x870, 0x921};
    const u32 stage = getStageNo();
    for (u32 listed : kListed) {
        if (stage == listed)
            return true;
    }
    return false;
}

s32 queryGamesRatingSystem() { return 0; }
