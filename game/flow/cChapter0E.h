#pragma once
// The online chapter: the lobby, the loading and the synchronised start of a match, the host's timeline and
// verdict, half time, the results and the network-error path.
#include "cChapterBase.h"

class cChapter0E : public cChapterBase {
    ZE_CLASS(cChapter0E, cChapterBase)
public:
    /// The phases of `mRno`'s first byte.
    enum Phase : u32 { PhaseStart, PhaseLobby, PhaseFinalAnswer, PhaseMatch };

    cChapter0E() = default;
    ~cChapter0E() override = default;

    u32 getPhase() const { return mRno & 0xFF; }
    /// The step within the phase.
    u32 getStep() const { return (mRno >> 8) & 0xFF; }
    /// The match step, -1 outside the match phase.
    s32 getMatchStep() const { return getPhase() == PhaseMatch ? s32(getStep()) : -1; }
};
