#pragma once
// Base of the water units: drawn in a viewport's main scene only, never in the refraction and reflection
// sub-scenes they record themselves.
#include "cUnit.h"

class uWater : public cUnit {
    ZE_CLASS(uWater, cUnit)
public:
    /// Draw-pass byte 1, view mask 15.
    uWater();
    ~uWater() override = default;

    /// The unit's list, then "mFog" and "mRenderType".
    void registerProperties(ZePropertyList& list) override;

    u8 mIsReady = 0;
    bool mFog = true;
    u32 mRenderType = 2;
};
