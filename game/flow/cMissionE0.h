#pragma once
// The online match's mission: the stage, the network-object table, the match time and the checks that end
// the match.
#include "cMissionBase.h"

class cMissionE0 : public cMissionBase {
    ZE_CLASS(cMissionE0, cMissionBase)
public:
    static constexpr u32 kNetObjectMax = 1024;
    static constexpr f32 kFinishWait = 149.8495f;
    static constexpr u32 kPlayingStep = 7;
    static constexpr s32 kTimerStill = 9;  // the `maxMinutes` of 999 minutes: the timer stands still

    /// End reasons raised as application errors.
    enum EndReason : s32 {
        EndNone = 0,
        EndSession = 7,  // too few members, the host gone, or a side left empty
        EndDropped = 15,
        EndLimitBreak = 16,
        EndStall = 17,
    };

    /// The game info in an online mission with its online counters and the mission timer reset; the
    /// object table from the area heap.
    cMissionE0();
    /// Out of the online mission; the table freed.
    ~cMissionE0() override;

    /// The player loadouts, the stage, the fade-in and the match time; true.
    bool init() override;
    /// Phase 0 waits for the chapter's playing step; phase 1 plays, checks the end reasons and conditions
    /// and reports status 3 after the wait; true once over.
    bool move() override;

    /// The object of `index`; null with bit 0x8000 or an index past the count.
    void* getNetObject(u16 index) const override;
    /// The index of `object`; -1 when it is not registered.
    s32 findNetObject(const void* object) const override;
    /// Appends `object`; false when the table is full or missing or the object is registered already.
    bool registerNetObject(void* object) override;

    /// The match time in frames for the session rule: the minutes of `maxMinutes` x 1800, halved for two
    /// halves; an unknown setting takes the first entry.
    static f32 getMatchTime(s32 maxMinutes, bool halfTime);
    /// The reason the match cannot go on, 0 when it can.
    static s32 getEndReason();
    /// One frame's end conditions; true when the match is decided.
    bool checkEndConditions();

    void** mpNetObjectTable = nullptr;  // owned, from the area heap
    s16 mNetObjectNum = 0;
    f32 mFinishWaitFrame = 0.0f;
    bool mIsFinished = false;
    bool mIsTimeOut = false;
    bool mIsTimeHold = false;
    bool mIsDown = false;

private:
    void movePlay();
    bool checkTimeLimit();
    void storeDataPostTeams();
    bool checkHostFirst();
    void moveEggTimes();
    bool checkHostSecond();
};
