#pragma once
// A flat water surface whose height swings with a sine wave, and whether the camera is below it.
#include "cUnit.h"

class uFlatWater : public cUnit {
    ZE_CLASS(uFlatWater, cUnit)
public:
    uFlatWater() = default;
    ~uFlatWater() override = default;

    /// The surface height now: the base height plus the amplitude times the sine of the wave's phase.
    f32 getWaveHeight() const;
    void setCameraUnderWater(bool under) { mIsCameraUnderWater = under ? 1 : 0; }
    bool isCameraUnderWater() const { return mIsCameraUnderWater != 0; }

    f32 mBaseHeight = 0.0f;
    f32 mAmplitude = 0.0f;
    f32 mFrequency = 0.0f;  // waves per timer unit
    f32 mTimer = 0.0f;
    u8 mIsCameraUnderWater = 0;
};
