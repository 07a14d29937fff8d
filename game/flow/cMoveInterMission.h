#pragma once
// The screen step players between missions: the briefing, the trial battle's briefing and the staff roll.
// Each shows its screen for one step and reports when the screen is done.
#include "ZeObject.h"

class cUnit;

/// The 'I' step: the briefing screen until it closes (state 3) or is gone.
class cMoveInterMission : public ZeObject {
    ZE_CLASS(cMoveInterMission, ZeObject)
public:
    /// Takes the step's word and shows the screen; the game info is out of a mission.
    cMoveInterMission();
    /// Kills the screen, stops the sound effects and releases the music.
    ~cMoveInterMission() override;

    void registerProperties(ZePropertyList& list) override;
    /// 0 while running, 1 when done.
    s32 move();

    u32 mRno = 0;
    cUnit* mpIdInterMission00 = nullptr;  // weak
};

/// The trial battle's 'I' step: 1 to go on (state 4 or the screen gone), 2 on the screen's second exit
/// (state 6).
class cMoveTrialInterMission : public ZeObject {
    ZE_CLASS(cMoveTrialInterMission, ZeObject)
public:
    cMoveTrialInterMission();
    ~cMoveTrialInterMission() override;

    void registerProperties(ZePropertyList& list) override;
    s32 move();

    u32 mRno = 0;
    cUnit* mpIdTrialBattle00 = nullptr;  // weak
};

/// The 'S' step: the staff roll until it finishes (state 1) or is gone; its end releases every archive.
class cMoveStaffRoll : public ZeObject {
    ZE_CLASS(cMoveStaffRoll, ZeObject)
public:
    cMoveStaffRoll();
    ~cMoveStaffRoll() override;

    void registerProperties(ZePropertyList& list) override;
    s32 move();

    u32 mRno = 0;
    cUnit* mpIdStaffRoll00 = nullptr;  // weak
};
