#pragma once
// The giant route-running creature of model 10.
#include "uGharl.h"

class uGh10 : public uGharl {
    ZE_CLASS(uGh10, uGharl)
public:
    /// A route point: its position and radius.
    struct RootPoint {
        f32 x = 0.0f, y = 0.0f, z = 0.0f, radius = 0.0f;
    };

    uGh10() = default;

    // The state the creature think reads and sets.
    RootPoint mRootTarget;  // the route point the boss runs to
    s32 mCoreStatus = 0;
    ZeVector3 mClimbWallPos;
    s32 mClimbWallDir = 0;  // 12-bit angle
    bool mScrAdjActive = false;
    bool mIsAngerIcicle = false;
};
