#pragma once
// The pause screen of a mission.
#include "cUnit.h"

class uIdPause00 : public cUnit {
    ZE_CLASS(uIdPause00, cUnit)
public:
    /// `mStatus` once the player has chosen.
    static constexpr u8 kStatusChosen = 3;
    /// `mSelect` choices the mission acts on.
    enum Select : u8 { SelectRestart = 2, SelectQuit = 3 };

    uIdPause00() = default;
    ~uIdPause00() override = default;

    u8 mStatus = 0;
    u8 mSelect = 0;
};
