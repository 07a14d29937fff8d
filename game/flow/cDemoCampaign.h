#pragma once
// The campaign flow: the mission-stage word and game mode of a single-player game from the start-up menu's
// item, with the mission-select screen for missions and score attack, then the game-main area.
#include "cDemoBase.h"

class uIdMissionSelect00;

class cDemoCampaign : public cDemoBase {
    ZE_CLASS(cDemoCampaign, cDemoBase)
public:
    static constexpr u32 kTrialWord = 0x05111100;
    static constexpr u32 kDevButton = 0x1000;
    static constexpr u32 kDevInput = 88;
    static constexpr u32 kStorySkip = 0x4;
    static u8 sPhaseDone;

    cDemoCampaign() = default;
    /// Kills the mission-select screen.
    ~cDemoCampaign() override;

    void move() override;

    s32 mNextPhase = 0;
    uIdMissionSelect00* mpMissionSelect = nullptr;  // on the screen line

private:
    void choose();
    /// Items 2 and 4: the screen until it reports a choice or a cancel; a screen gone is a cancel.
    void selectMission(s32 mode);
    void finish(s32 next);
};
