#pragma once
// The test chapter of the test mode's words and its one mission.
#include "cChapterBase.h"
#include "cMissionBase.h"

/// Runs one plain mission on the current word's stage, then ends with end code 1.
class cChapter0F : public cChapterBase {
    ZE_CLASS(cChapter0F, cChapterBase)
public:
    /// Player slot 0 activated with its user value cleared.
    cChapter0F();
    /// Every player slot reset.
    ~cChapter0F() override;

    bool init() override;
    /// Nothing while the phase byte is not 0; step 0 makes the mission, step 1 runs it to its end.
    void move() override;
};

/// A plain mission with nothing of its own.
class cMissionF0 : public cMissionBase {
    ZE_CLASS(cMissionF0, cMissionBase)
public:
    ~cMissionF0() override = default;

    bool init() override;
    bool move() override;
};
