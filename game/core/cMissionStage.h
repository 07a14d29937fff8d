#pragma once
// The mission-stage word: the game area (aVelderGame) sets it, every folder reads the running mode, step,
// chapter and stage from it, and the game area's running chapter and the tables of the game mode through it,
// whose rows of steps and stages are declared here.
#include "ZeTypes.h"
#include "ZeVector.h"

class cChapterBase;

/// A stage a step may pass through; lists end with (null, 0, -1).
struct StageInfo {
    const char* mpName;
    u32 mReserved;
    s32 mWord;  // stage number << 8 | sub-area
};

/// One step; the first letter of its name selects the step kind.
struct StepInfo {
    const char* mpName;
    const StageInfo* mpStages;  // or null
    u32 mWord;                  // the step's mission-stage word, its own index in the step field
};

/// A row of steps; tables end with (null, null, -1).
struct ChapterInfo {
    const char* mpName;
    const StepInfo* mpSteps;
    s32 mStepCount;
};

class cMissionStage {
public:
    /// Stage number of the mission-stage word (bits 8-19).
    static u32 getStageNo() { return (mMissionStageNo >> 8) & 0xFFF; }
    /// Chapter of the mission-stage word (bits 20-23).
    static u32 getChapterNo() { return (mMissionStageNo >> 20) & 0xF; }
    /// Step of the mission-stage word (bits 24-29).
    static u32 getStepNo() { return (mMissionStageNo >> 24) & 0x3F; }
    /// Mode of the mission-stage word (bits 30 and 31): 0 the story, 1 an online match.
    static u32 getMissionMode() { return mMissionStageNo >> 30; }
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

    // Defined with the game area.
    /// The game area's running chapter, or null.
    static cChapterBase* getChapter();
    /// The running chapter's continue flag (0 or 1); 0 without a chapter.
    static u8 getChapterMark();
    /// The chapter rows of the game mode: trial battle, score attack or the story.
    static const ChapterInfo* getChapterTable();
    /// The flat step array of the game mode; its first `getStepCount()` entries are steps.
    static const StepInfo* getStepArray();
    /// 60 in trial battle, else 57.
    static u32 getStepCount();
    /// The name of step `step` of the step array; null past the steps.
    static const char* getStepName(u32 step) {
        return step < getStepCount() ? getStepArray()[step].mpName : nullptr;
    }
    /// Letter `position` (1-based) of the chapter's code word as 0-25; -1 for a chapter past the table or a
    /// position outside its word.
    static s32 getCodeLetter(u32 chapter, u32 position);
    /// The chapters' code words, spelled by the stage's letter plates.
    static constexpr u32 kCodeWordNum = 12;
    static const char* const kCodeWords[kCodeWordNum];

    /// Mode bits 30-31, step 24-29, chapter 20-23, stage 8-19, sub-area 0-7.
    static inline u32 mMissionStageNo = 0;
};
