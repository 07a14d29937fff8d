#pragma once
// The online flow: the online sounds, the match options of the kind chosen in the start-up menu and the
// online word, then the game-main area, which starts the online chapter.
#include "cDemoBase.h"

class cDemoXboxLive : public cDemoBase {
    ZE_CLASS(cDemoXboxLive, cDemoBase)
public:
    static constexpr u32 kOnlineWord = 0x40080000;
    /// The start-up menu's match-kind bits in the network system's session flags.
    static constexpr u32 kMatchPlayer = 0x4;
    static constexpr u32 kMatchLink = 0x8;
    static constexpr u32 kMatchRanked = 0x10;
    static u8 sPhaseDone;

    cDemoXboxLive() = default;
    ~cDemoXboxLive() override = default;

    void move() override;

    s32 mNextPhase = 0;
};
