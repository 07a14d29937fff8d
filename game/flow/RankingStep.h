#pragma once
// The leaderboard shown after a result: the network layer reset, the title archive, the ranking screen
// until it closes, and the notice and alert when the link is down.
#include "ZeTypes.h"

class cUnit;

namespace rankingstep {

/// States of `run`.
enum : s32 {
    StateReset = 0,
    StateArchive = 1,
    StateCreate = 2,
    StateShown = 3,
    StateFadeOut = 4,
    StateDone = 5,
    StateErrorWait = 10,
    StateErrorNotice = 11,
    StateErrorAlert = 12,
    StateErrorFade = 13,
};

/// One frame of the ranking of board `board` with `value0` and `value1`; true on the frame it has ended
/// (the screen and the fade killed). `state` starts at 0.
bool run(s32& state, cUnit*& ranking, cUnit*& fade, u32 board, s32 value0, s32 value1);

}  // namespace rankingstep
