#pragma once
// The script of stage 0x223: the built-in event of the quake and the gate, and the mission's flag steps.
#include "cScr.h"

class cScr223 : public cScr {
    ZE_CLASS(cScr223, cScr)
public:
    static constexpr f32 kTimerA = 150.0f;  // frame steps
    static constexpr f32 kTimerB = 300.0f;
    static constexpr f32 kTimerC = 90.0f;

    /// The timers set, and the real-time event controller started on the built-in script.
    bool init() override;
    /// The six flag steps, then the script base's move.
    bool move() override;
    /// The built-in event script and its length in words.
    static const u32* getEventScript(u32& wordNum);

    f32 mTimerA = 0.0f;
    f32 mTimerB = 0.0f;
    f32 mTimerC = 0.0f;
    u8 mIsDone = 0;
};
