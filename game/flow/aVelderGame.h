#pragma once
// The game area: the running mission's stage and chapter.
#include "cArea.h"

class cChapter;

class aVelderGame : public cArea {
    ZE_CLASS(aVelderGame, cArea)
public:
    /// The current chapter table: entries of three words, the first a step name.
    struct ChapterTable {
        const u32* mpEntry = nullptr;
        u32 mStepNum = 0;
    };

    aVelderGame() = default;
    ~aVelderGame() override = default;

    const ZeClassInfo* getParentArea() const override { return &cArea::sClassRecord; }

    /// The running chapter, or null.
    cChapter* getChapter() const { return nullptr; }
    /// The running chapter's mark byte (0 or 1); 0 without a chapter.
    u8 getChapterMark() const { return 0; }
    ChapterTable getChapterTable() const { return {}; }
    /// Whether the mission stage is one of the listed stages.
    static bool isListedStage();
    /// Stage number of the mission-stage word (bits 8-19).
    static u32 getStageNo() { return (mMissionStageNo >> 8) & 0xFFF; }

    /// Stage number bits 8-19, game mode bits 20-23, story step bits 24-29.
    static u32 mMissionStageNo;
};

/// The parental controls' games rating system: 1 CERO, 2 ESRB, else 0.
s32 queryGamesRatingSystem();
