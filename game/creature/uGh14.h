#pragma once
// The creature of model 14 built like the swelling creature, and its variant 24.
#include "uGharl.h"

class uGh14 : public uGharl {
    ZE_CLASS(uGh14, uGharl)
public:
    uGh14() = default;

    // The contacts the creature think reacts to.
    bool mIsHitCeiling = false;
    f32 mHitCeilingTimer = 0.0f;
    bool mIsHitWallMv = false;
    bool mIsHitWallWt = false;
    f32 mHitWallMvTimer = 0.0f;
    f32 mHitWallWtTimer = 0.0f;
};

class uGh24 : public uGh14 {
    ZE_CLASS(uGh24, uGh14)
};
