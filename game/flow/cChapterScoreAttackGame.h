#pragma once
// The score-attack chapter: one mission for score, the story's movies skipped and three of them replaced
// by short scripted scenes inside their missions.
#include "cChapterBase.h"

class cMoveInterMission;

/// Game mode 3. Ends with code 2 past the last step or once a step moved the word to another chapter.
class cChapterScoreAttackGame : public cChapterBase {
    ZE_CLASS(cChapterScoreAttackGame, cChapterBase)
public:
    static constexpr u32 kFadeLine = 30;

    /// As the story chapters; the trial flag cleared.
    cChapterScoreAttackGame();
    /// Every player slot reset, the step player deleted and the scene's fade killed.
    ~cChapterScoreAttackGame() override;

    void registerProperties(ZePropertyList& list) override;
    /// The current step's archive asked for with the file wait; the ended-by-death byte and the scene
    /// state cleared.
    bool init() override;
    void move() override;

    cMoveInterMission* mpMoveInterMission = nullptr;  // owned
    s32 mSceneState = 0;                              // the mid-mission scene of steps 9, 12 and 24: 0-4
    u8 mIsWait = 0;
    cUnit* mpSceneFade = nullptr;  // weak

private:
    /// A 'd' step in two frames: its word taken, then the next step's archive and the step advanced.
    bool skipMovie();
    /// The scripted scene of the current mission step, before the mission runner.
    void runScene();
};
