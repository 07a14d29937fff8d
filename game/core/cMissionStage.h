#pragma once
// The mission-stage word: the game area (aVelderGame) sets it, every folder reads the running mode, step,
// chapter and stage from it.
#include "ZeTypes.h"

class cMissionStage {
public:
    /// Stage number of the mission-stage word (bits 8-19).
    static u32 getStageNo() { return (mMissionStageNo >> 8) & 0xFFF; }

    /// Mode bits 30-31, step 24-29, chapter 20-23, stage 8-19, sub-area 0-7.
    static inline u32 mMissionStageNo = 0;
};
