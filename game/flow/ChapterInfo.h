#pragma once
// The story step tables: chapter rows over flat step arrays whose words are complete mission-stage words.
#include "ZeTypes.h"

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

// Flat step arrays: 57 story steps, an end entry, "Bench" at 58 and an end entry; 57 score-attack steps
// and an end entry; 60 trial-battle steps and an end entry.
extern const StepInfo kStorySteps[60];
extern const StepInfo kScoreAttackSteps[58];
extern const StepInfo kTrialSteps[61];
extern const StepInfo kOnlineSteps[7];
extern const StepInfo kTestSteps[8];

extern const ChapterInfo kStoryChapters[15];
extern const ChapterInfo kScoreAttackChapters[13];
extern const ChapterInfo kTrialChapters[15];
