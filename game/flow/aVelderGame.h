#pragma once
// The game area: runs the chapter of the current game mode and sets the mission-stage word (cMissionStage)
// through which the whole game reaches the running chapter, its mission's stage and the stage's water.
#include "ZeVector.h"
#include "cAreaBase.h"
#include "cMissionStage.h"

class cChapterBase;
class uFlatWater;

class aVelderGame : public cAreaBase, public cMissionStage {
    ZE_CLASS(aVelderGame, cAreaBase)
public:
    /// Leave codes of step 3, in the sub-step byte: the front-end flow the area returns to.
    enum Leave : u32 { LeaveTitle, LeaveStartUp, LeaveCampaign, LeaveOnline, LeaveScoreAttack };

    /// The class factory's game area starts on word 0.
    aVelderGame() { mMissionStageNo = 0; }
    /// Starts the game area on the mission-stage word `missionStageNo`, which becomes the current one.
    explicit aVelderGame(u32 missionStageNo) { mMissionStageNo = missionStageNo; }
    /// Deletes the chapter.
    ~aVelderGame() override;

    void registerProperties(ZePropertyList& list) override;
    /// Viewport 0 back to the whole screen unless a title menu entry is chosen.
    bool initPhase() override;
    /// Creates and runs the chapter; when it ends, returns to the front end.
    bool mainPhase() override;
    /// Deletes the chapter, cleans up the cameras and kills every unit.
    bool exitPhase() override;
    /// The development jump menu: a page per chapter row, an entry per step or per listed stage.
    virtual void registerStageMenu(ZePropertyList& list);

    /// Replaces the word with its current step's word from the step array of its mode; a step outside
    /// the array leaves it.
    static void loadStepWord();
    static void setStep(u32 step);
    /// Adds 1 to the step field; the new step.
    static u32 nextStep(s32 how);
    /// The first step's word of the next chapter row; 0 outside the game area or from chapter 11 on.
    static u32 getNextChapterWord();

    // The running stage script's water; false or null when a link of chapter, mission, stage, script is
    // missing.
    static bool hasWater();
    /// Whether the water surface lies above `position`.
    static bool isUnderWater(const ZeVector3& position);
    /// Under water at `position` and 250 above it.
    static bool isDeepUnderWater(const ZeVector3& position);
    /// The point where the segment crosses the water surface; false when it does not.
    static bool getWaterCrossing(ZeVector3& out, const ZeVector3& from, const ZeVector3& to);
    static bool getWaterHeight(f32& height);
    static uFlatWater* getWaterUnit();

    /// Deletes the chapter and creates the one of `word` a few frames later, without leaving the area.
    static void restartWithWord(u32 word);

    cChapterBase* mpChapter = nullptr;  // owned

private:
    /// The chapter class of the word's mode and the game mode, initialised; none for mode 3 or a name that
    /// is not a chapter.
    void createChapter();
    void deleteChapter();
    static void restartEvent(ZeObject* owner, u32 word);
};
