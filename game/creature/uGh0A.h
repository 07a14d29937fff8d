#pragma once
// The armoured boss of model 0A with its two sickle claws and opening core.
#include "uGharl.h"

class uGh0A : public uGharl {
    ZE_CLASS(uGh0A, uGharl)
public:
    uGh0A() = default;

    // The state the creature think reads and sets.
    bool mPowerUpReq = false;
    s32 mBreakFrameL = 0;  // frames since the left claw broke
    s32 mBreakFrameR = 0;
    s32 mBreakFrameClaw = 0;
    s32 mStaggerTimerMax = 0;
    s32 mDownTimerMax = 0;
    bool mNeedAdjustTurnWaist = false;
};
