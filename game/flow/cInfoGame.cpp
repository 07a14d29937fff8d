/*
 * Fills the save data with its defaults at construction and searches its mission records for a
 * clear, using memcpy at byte offsets into mSaveData.
 */
#include "cInfoGame.h"

#include <cstring>

ZE_CLASS_DEFINE(cInfoGame, ZeObject, System)

cInfoGame::cInfoGame() { resetSaveData(); }

bool cInfoGame::hasAnyClear() const {
    for (u32 mission = 1; mission < kMissionNum; ++mission) {
        // Mission 1 gives 512 + 32 * 1 + 20 = 564, so its four u16 flags fill bytes 564 to 571.
        const u32 at = kMissionRecordOffset + kMissionRecordSize * mission + kClearFlagOffset;
        for (u32 difficulty = 0; difficulty < 4; ++difficulty) {
            u16 flag = 0;
            std::memcpy(&flag, &mSaveData[at + 2 * difficulty], sizeof(flag));
            if (flag & 1)
                return true;
        }
    }
    return false;
}

void cInfoGame::resetSaveData() {
    std::memset(mSaveData, 0, sizeof(mSaveData));
    mSaveData[kUnlockOffset] = 7;
    const s32 noChar = -1;
    std::memcpy(&mSaveData[kNetCharNoOffset], &noChar, sizeof(noChar));
    for (u32 i = 0; i < 4; ++i)
        std::memcpy(&mSaveData[kBestTimeOffset + 4 * i], &kBestTimeDefault, sizeof(f32));
}
