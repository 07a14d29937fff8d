#pragma once
// The mission-select screen's seam: the campaign flow reads the choice it reports. Its layout and input
// come with the screen itself; until then it waits for `mStatus` to be written.
#include "cUnit.h"

class uIdMissionSelect00 : public cUnit {
    ZE_CLASS(uIdMissionSelect00, cUnit)
public:
    enum Status : u8 { StatusSelecting, StatusChosen, StatusCancelled };

    uIdMissionSelect00() = default;
    /// For game mode `mode`: 1 mission select (the addictive switch shown), 3 score attack.
    explicit uIdMissionSelect00(u8 mode) : mMode(mode) {}
    ~uIdMissionSelect00() override = default;

    void registerProperties(ZePropertyList& list) override;

    u8 mMode = 1;
    u8 mStatus = StatusSelecting;
    u32 mStageNo = 0;           // the chosen mission-stage word
    bool mIsAddictive = false;  // the addictive switch is on
};
