#pragma once
// The large walker of model 13.
#include "uGharl.h"

class uGh13 : public uGharl {
    ZE_CLASS(uGh13, uGharl)
public:
    uGh13() = default;

    bool mIsWire = false;
    s32 mGenerationNum = 0;  // wall walkers released and still alive
    ZeVector3 mTargetPoint;  // where the walker's phases lead it
};
