#pragma once
// The story step tables: chapter rows over flat step arrays whose words are complete mission-stage words (the
// row types are with cMissionStage).
#include "cMissionStage.h"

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
