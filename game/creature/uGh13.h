#pragma once
// The large walker of model 13.
#include "uGharl.h"

class uGh13 : public uGharl {
    ZE_CLASS(uGh13, uGharl)
public:
    uGh13() = default;

    u32 mAnchorCmd = 0;  // to the wires it threw: bit 1 cuts them
    bool mIsWire = false;
    s32 mGenerationNum = 0;  // wall walkers released and still alive
    ZeVector3 mTargetPoint;  // where the walker's phases lead it
};
