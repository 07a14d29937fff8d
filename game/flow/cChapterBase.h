#pragma once
// The chapter: walks the story steps of one game mode and runs the mission of each mission step.
#include "ZeObject.h"

class cMissionBase;
class cUnit;

class cChapterBase : public ZeObject {
    ZE_CLASS(cChapterBase, ZeObject)
public:
    static constexpr u32 kUnitNum = 3;

    /// Clears the routine, the result, the unit slots and the continue flag; resets the chapter flags.
    cChapterBase();
    /// Deletes the mission, kills the unit slots, resets the chapter flags and clears the benchmark bit.
    ~cChapterBase() override;

    void registerProperties(ZePropertyList& list) override;
    /// Clears `mRno`; true.
    virtual bool init();
    /// The chapter type's step runner; nothing in the base.
    virtual void move() {}

    /// One frame of the current mission step; true on the frame the mission ended and the next step is
    /// decided.
    bool runMission();
    /// The mission step's start: the mission data reset on a fresh odd sub-area, the warm-up bit, the
    /// presence, the chapter flags, and the mission made and initialised.
    void startMission();
    /// The step decided by the ended mission's `mStatus` (the mission is still held).
    void finishMission();
    /// The benchmark step: two camera flights over crowded stages, measured, repeated until cancelled;
    /// true on the frame a run ended (the chapter ends on a cancel with `mEndCode` 1).
    bool runBenchmark();
    /// The benchmark run's start: its flags, its mission, its score, the first flight and the creatures.
    void startBenchmarkRun();
    /// A flight moved on, measured and recorded at its end; a cancel asked for ends the run.
    void stepBenchmarkFlight();
    /// Once faded out: after the first flight the second stage loads (false, as while the fade runs); after
    /// the second the run ends (true).
    bool stepBenchmarkNextStage();
    /// The mission moved; its end cancels the run.
    void moveBenchmarkMission();
    /// The next frame starts over from state 0: the mission, the units and the fade gone.
    void endBenchmarkRun();
    /// The signed-in user's presence: 15 in trial battle, the chapter + 1 for chapters 0-11, else 0.
    static void updatePresence();
    /// Clears the five player-dead status bits, system bits 0x400 and 0x200 and the battle's caution flag.
    static void resetChapterFlags();

    u32 mRno = 0;      // byte 0 the chapter's phase, byte 1 the step's sub-state
    s32 mEndCode = 0;  // 0 running; 1 start-up menu, 2 the mission select, 3 the title
    u8 mIsSkip = 0;    // the benchmark step's cancel
    f32 mTimer = 0.0f;
    cMissionBase* mpMission = nullptr;  // owned
    cUnit* mpUnit[kUnitNum] = {};       // the benchmark step's units
    cUnit* mpFade = nullptr;
    s32 mBenchPass = 0;        // 0 the first stage, 1 the second
    f32 mTimer2 = 0.0f;        // the second flight's settle and measure counter
    u8 mIsContinue = 0;        // the next mission restores the checkpoint
    u8 mIsRetryFromStart = 0;  // a retry without a checkpoint: the next mission keeps the retry count
};
