#pragma once
// The game area: the running mission's stage and chapter.
#include "ZeVector.h"
#include "cAreaBase.h"

class cChapterBase;
class uFlatWater;

class aVelderGame : public cAreaBase {
    ZE_CLASS(aVelderGame, cAreaBase)
public:
    /// The current chapter table: entries of three words, the first a step name and the third the step's
    /// mission-stage word, and the first step of each chapter row.
    struct ChapterTable {
        const u32* mpEntry = nullptr;
        u32 mStepNum = 0;
        const u32* mpRowFirstStep = nullptr;
        u32 mRowNum = 0;
    };
    /// The current stage's water surface.
    struct WaterState {
        bool mHasWater = false;
        f32 mHeight = 0.0f;
        uFlatWater* mpUnit = nullptr;  // not owned
    };

    /// The class factory's game area starts on word 0.
    aVelderGame() { mMissionStageNo = 0; }
    /// Starts the game area on the mission-stage word `missionStageNo`, which becomes the current one.
    explicit aVelderGame(u32 missionStageNo) { mMissionStageNo = missionStageNo; }
    ~aVelderGame() override;

    void registerProperties(ZePropertyList& list) override;

    /// The game area's running chapter, or null.
    static cChapterBase* getChapter();
    /// The running chapter's continue flag (0 or 1); 0 without a chapter.
    static u8 getChapterMark();
    ChapterTable getChapterTable() const { return {}; }
    /// Whether the mission stage is one of the listed stages.
    static bool isListedStage();
    /// Stage number of the mission-stage word (bits 8-19).
    static u32 getStageNo() { return (mMissionStageNo >> 8) & 0xFFF; }

    // The current stage's water.
    static bool hasWater() { return mWater.mHasWater; }
    /// Whether the water surface lies above `position`.
    static bool isUnderWater(const ZeVector3& position);
    /// The point where the segment crosses the water surface; false when it does not.
    static bool getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to);
    static bool getWaterHeight(f32& height);
    static uFlatWater* getWaterUnit() { return mWater.mpUnit; }

    /// Stage number bits 8-19, game mode bits 20-23, story step bits 24-29.
    static u32 mMissionStageNo;
    static WaterState mWater;

    cChapterBase* mpChapter = nullptr;  // owned
};

/// The parental controls' games rating system: 1 CERO, 2 ESRB, else 0.
s32 queryGamesRatingSystem();
