#pragma once
// The creature of model 05 that grows, shrinks and explodes, and its variant 25.
#include "uGharl.h"

class uGh05 : public uGharl {
    ZE_CLASS(uGh05, uGharl)
public:
    uGh05() = default;

    // The contacts the creature think reacts to.
    bool mIsHitCeiling = false;
    f32 mHitCeilingTimer = 0.0f;
    bool mIsHitWallMv = false;
    bool mIsHitWallWt = false;
    f32 mHitWallMvTimer = 0.0f;
    f32 mHitWallWtTimer = 0.0f;
};

class uGh25 : public uGh05 {
    ZE_CLASS(uGh25, uGh05)
};
