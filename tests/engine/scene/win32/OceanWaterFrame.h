// The ocean water on the device through real frames: a still green rectangle over the frame's floor.
#pragma once

#include "WaterFrame.h"
#include "uOceanWater.h"

class OceanWaterFrame : public WaterFrame {
protected:
    void SetUp() override {
        WaterFrame::SetUp();
        mpWater = place(new uOceanWater);
        // A still rectangle (-400, -400)-(400, 400) at height 0 in its shallow colour, green at half scale,
        // a quarter of the way toward the deep colour at the distance of the picture's centre (781) and half
        // transparent there without refraction.
        mpWater->mPos = {-400.0f, 0.0f, -400.0f};
        mpWater->mSize_X = mpWater->mSize_Z = 800.0f;
        mpWater->mWaveAmp = 0.0f;
        mpWater->mShallowColor = mpWater->mDeepColor = 0xFF008000;
        mpWater->mOutScattering = 4.0f * 781.0f;
        mpWater->mTransparency = 2.0f * 781.0f;
        mpWater->init();
        mpWater->move();
    }
    uOceanWater* mpWater = nullptr;
};
