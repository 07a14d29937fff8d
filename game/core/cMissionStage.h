#pragma once
// The mission-stage word: the game area (aVelderGame) sets it, every folder reads the running mode, step,
// chapter and stage from it.
#include "ZeTypes.h"
#include "ZeVector.h"

class cMissionStage {
public:
    /// Stage number of the mission-stage word (bits 8-19).
    static u32 getStageNo() { return (mMissionStageNo >> 8) & 0xFFF; }
    /// Only kind 1 on stage 0x502 beyond x -80200 and y -10400.
    static bool isInStageZone(s32 kind, const ZeVector3& position) {
        return kind == 1 && getStageNo() == 0x502 && position.x < -80200.0f && position.y < -10400.0f;
    }

    /// Whether the mission stage is one of the listed stages.
    static bool isListedStage() {
        static constexpr u32 kListed[] = {0x401, 0x402, 0x411, 0x412, 0x413, 0x501, 0x502, 0x870, 0x921};
        const u32 stage = getStageNo();
        for (u32 listed : kListed) {
            if (stage == listed)
                return true;
        }
        return false;
    }

    /// Mode bits 30-31, step 24-29, chapter 20-23, stage 8-19, sub-area 0-7.
    static inline u32 mMissionStageNo = 0;
};
