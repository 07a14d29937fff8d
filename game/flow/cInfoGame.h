#pragma once
// The game progress: the working save data and its committed copy, the unlock tables and the counters
// that the game info reports through.
#include "ZeObject.h"

class cInfoGame : public ZeObject {
    ZE_CLASS(cInfoGame, ZeObject)
public:
    static constexpr u32 kSaveDataSize = 3328;
    static constexpr u32 kMissionNum = 12;
    static constexpr u32 kMissionRecordOffset = 512;
    static constexpr u32 kMissionRecordSize = 32;
    static constexpr u32 kClearFlagOffset = 20;  // 4 u16, one per difficulty
    static constexpr u32 kUnlockOffset = 1034;
    static constexpr u32 kNetCharNoOffset = 1280;
    static constexpr u32 kBestTimeOffset = 3104;
    static constexpr f32 kBestTimeDefault = 1078886.0f;
    static constexpr u32 kUnlock1Num = 12;
    static constexpr u32 kUnlock2Num = 11;
    static constexpr u32 kMissionCounterNum = 11;
    static constexpr u32 kTeamNum = 4;
    static constexpr u32 kPlayerNum = 16;

    cInfoGame();
    ~cInfoGame() override = default;

    /// Bit 0 of any ClearFlag of missions 1-11.
    bool hasAnyClear() const;
    /// Clears the working save data and writes its defaults.
    void resetSaveData();

    // Steps the flow fills.
    void stepFrame0() {}
    void stepFrame1() {}
    void stepFrame2() {}
    void checkOncePerGame() {}
    void storeEquipment() {}
    void storeCheckpoint() {}
    void restoreAreaValues() {}
    void restoreCheckpoint(u32 mode) { (void)mode; }
    /// Rebuilds the game state from the game data of a loaded save.
    void rebuildFromSaveData() {}
    void report(u32 slot, u32 other, u32 kind, s32 v0, s32 v1, s32 v2, s32 v3, s32 v4) {
        (void)slot, (void)other, (void)kind, (void)v0, (void)v1, (void)v2, (void)v3, (void)v4;
    }
    void report2(s32 v0, s32 v1, s32 v2, s32 v3, s32 v4) { (void)v0, (void)v1, (void)v2, (void)v3, (void)v4; }

    u8 mSaveMark = 0;
    u8 mTrialEventFlag = 0;
    u32 mStageEventCount = 0;
    u8 mUnlock1[kUnlock1Num] = {};  // 4 bits each
    u8 mUnlock2[kUnlock2Num] = {};
    s32 mMissionCounter[kMissionCounterNum] = {};
    s32 mWarPotentialTeam[kTeamNum] = {};
    s32 mKillContinuous[kPlayerNum] = {};  // "mNetWork.killContinuous"
    u8 mSaveData[kSaveDataSize] = {};
    u8 mCommittedSaveData[kSaveDataSize] = {};
};
