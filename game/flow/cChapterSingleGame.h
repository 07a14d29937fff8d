#pragma once
// The story chapters of the offline modes: the campaign (and a chapter replayed from the mission select)
// and the addictive replay of one chapter, walking the story steps with their step players.
#include "cChapterBase.h"

class cMoveInterMission;
class cMovePuppetDemo;
class cMoveStaffRoll;
class cMoveTrialInterMission;

/// The campaign and mission select. Ends with code 1 past the last story step (59 with the benchmark bit),
/// and in mission select with code 2 once the story leaves the chapter it was in.
class cChapterSingleGame : public cChapterBase {
    ZE_CLASS(cChapterSingleGame, cChapterBase)
public:
    /// The continue flag of a resumed campaign on a mission step, slot 0 active, the stage archives
    /// released, the trial flag and the ended-by-death byte cleared.
    cChapterSingleGame();
    /// Every player slot reset and the step players deleted.
    ~cChapterSingleGame() override;

    void registerProperties(ZePropertyList& list) override;
    /// The current step's archive asked for; the first step waits for the file queue.
    bool init() override;
    void move() override;

    cMovePuppetDemo* mpMovePuppetDemo = nullptr;      // owned
    cMoveInterMission* mpMoveInterMission = nullptr;  // owned
    cMoveStaffRoll* mpMoveStaffRoll = nullptr;        // owned
    u8 mIsWait = 0;  // a step finished: the next move waits for the file queue
};

/// Game mode 4: one chapter of the story without saving; ends with code 2 as soon as the story leaves it.
class cChapterAddictiveGame : public cChapterBase {
    ZE_CLASS(cChapterAddictiveGame, cChapterBase)
public:
    cChapterAddictiveGame();
    ~cChapterAddictiveGame() override;

    void registerProperties(ZePropertyList& list) override;
    bool init() override;
    void move() override;

    cMovePuppetDemo* mpMovePuppetDemo = nullptr;
    cMoveInterMission* mpMoveInterMission = nullptr;
    cMoveStaffRoll* mpMoveStaffRoll = nullptr;
    u8 mIsWait = 0;
};

/// The chapters' shared steps.
namespace chapterstep {
/// The current step of the mission-stage word.
u32 current();
/// Its name, or null past the step array.
const char* currentName();
/// The chapter's sub-state (bits 8-15 of its routine number), and setting it.
u32 subState(const cChapterBase& chapter);
void setSubState(cChapterBase& chapter, u32 state);
/// Construction's common part: the continue flag, slot 0 and the stage archives.
void construct(cChapterBase& chapter);
/// While `wait` is set: the loading bit while the file queue works, then `wait` and the bits cleared.
/// True while the wait took the frame.
bool waitQueue(u8& wait);
/// Advances the word to the next step and takes that step's word.
void advance();
/// The 'I' step: the inter-mission archive (with the presence 0 for a signed-in user when `presence`),
/// the player once the queue is idle, then the player until done; true on the frame the step advanced.
bool runInterMission(cChapterBase& chapter, cMoveInterMission*& player, bool presence);
/// The trial battle's 'I' step as `runInterMission` with the presence 15; the trial flag cleared and the
/// player's answer (1 go on, 2 the second exit) on the frame the step advanced, else 0.
s32 runTrialInterMission(cChapterBase& chapter, cMoveTrialInterMission*& player);
/// The 'd' step: the movie until done, then its archive released and the step advanced (or, with the
/// development skip on, the story moved on by it and the new step's archive asked for).
bool runMovie(cChapterBase& chapter, cMovePuppetDemo*& player);
/// The 'S' step: the staff roll until done, then its archive released and the step advanced.
bool runStaffRoll(cChapterBase& chapter, cMoveStaffRoll*& player);
}  // namespace chapterstep
